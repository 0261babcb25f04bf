// The engine instruments of the sample cockpit as the panel draws them after display cycles
// over the simulator stand-in's cruise frame: reference pictures of one tape, one readout and
// one needle gauge, and pictures of the engine column and the engine row along the bottom edge
// (left in <build>/engine-shots/ to look at, not compared).
//
// SKYREND_UPDATE_REFERENCES=1 writes the reference pictures anew (look at them before
// committing).

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineState.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "platform/agauge/qt/AGaugePainter.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "tests/displays/engine/EngineTestSupport.h"
#include "tests/qt/QtTestApp.h"

namespace {

std::string Reference(const std::string& name) {
    return std::string(SKYREND_FIXTURES) + "/" + name;
}

// Pixels that differ by more than a little in any channel, as a share of the picture (text
// and anti-aliasing differ a little between font and driver versions).
double DifferentShare(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 1.0;
    QImage x = a.convertToFormat(QImage::Format_RGB32);
    QImage y = b.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > 40 || std::abs(qGreen(p) - qGreen(q)) > 40 ||
                std::abs(qBlue(p) - qBlue(q)) > 40)
                ++differing;
        }
    return static_cast<double>(differing) / (x.width() * x.height());
}

QImage FromDevice(const d3d8::Image& image) {
    QImage q(image.rgba.data(), image.width, image.height, image.width * 4,
             QImage::Format_RGBA8888);
    return q.copy();
}

void Keep(const QImage& shot, const std::string& name) {
    std::filesystem::create_directories(SKYREND_ENGINE_SHOTS);
    shot.save(QString::fromStdString(std::string(SKYREND_ENGINE_SHOTS) + "/" + name), "PNG");
}

void CompareWithReference(const QImage& shot, const std::string& name) {
    Keep(shot, name);
    const std::string reference = Reference(name);
    if (std::getenv("SKYREND_UPDATE_REFERENCES")) {
        ASSERT_TRUE(shot.save(QString::fromStdString(reference), "PNG"));
        return;
    }
    QImage expected(QString::fromStdString(reference));
    ASSERT_FALSE(expected.isNull()) << reference;
    EXPECT_LT(DifferentShare(shot, expected), 0.01) << name;
}

class Pictures : public enginetest::EngineFolder {
  protected:
    void SetUp() override {
        TestApp();
        enginetest::EngineFolder::SetUp();
        engine::SetRenderHook(nullptr);
        d3d8::gl::UseGlDevices();
        CopySample();
        shell::G().Fmc.HasMaster = true;
        ASSERT_TRUE(Load()) << testing::PrintToString(Log());
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                         "/tests/simlink/fixtures/fs_cruise.point.frame");
        std::string frame, token;
        while (in >> token) frame += token + " ";
        panel::FrameIntakeActions actions;
        ASSERT_TRUE(panel::TakeFrame(frame, panel::State(), {}, actions));
        // Long enough for the smoothed values to settle.
        for (int cycle = 0; cycle < 60; ++cycle) engine::DisplayEng();
    }
    // The 2D engine gauges inside a panel region, each drawn at its place, three times the size.
    QImage Region(int left, int top, int width, int height) {
        constexpr int k = 3;
        QImage out(width * k, height * k, QImage::Format_RGB32);
        out.fill(QColor(40, 40, 40));
        QPainter painter(&out);
        frmPanel& p = Panel();
        for (panel::GaugeCollection* c : {&p.colEngGauges, &p.colDigGauges, &p.colTapeGauges})
            for (panel::PanelGauge g : *c) {
                agauge::AGauge* a = g.AGauge();
                if (!a || !g.Visible()) continue;
                const QSize size(static_cast<int>(g.Width() * k), static_cast<int>(g.Height() * k));
                painter.drawImage(QPoint(static_cast<int>((g.Left() - left) * k),
                                         static_cast<int>((g.Top() - top) * k)),
                                  agauge::Render(*a, size));
            }
        return out;
    }
};

TEST_F(Pictures, OneTapeOneReadoutAndOneNeedleGauge) {
    if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
    frmPanel& p = Panel();
    CompareWithReference(agauge::Render(p.tpN1(0), QSize(144, 420)), "engine_tape_n1.png");
    CompareWithReference(agauge::Render(p.dgEGT(0), QSize(156, 60)), "engine_readout_egt.png");
    UserVistrel& n1 = p.N1(0).Gauge();
    CompareWithReference(FromDevice(VistrelRender::PresentedImage(n1)), "engine_needle_n1.png");
}

TEST_F(Pictures, TheEngineColumnAndTheBottomRow) {
    Keep(Region(515, 0, 255, 262), "engine_column.png");
    Keep(Region(570, 695, 202, 73), "engine_bottom_row.png");
    frmPanel& p = Panel();
    for (const auto& [name, control] :
         {std::pair{"n2", &p.N2}, std::pair{"oil_pressure", &p.OilPress},
          std::pair{"egt", &p.Egtemp}, std::pair{"fuel_flow", &p.FFlow}})
        Keep(FromDevice(VistrelRender::PresentedImage((*control)(0).Gauge())),
             std::string("engine_needle_") + name + ".png");
    for (const std::string& line : Log()) EXPECT_EQ(line.find(": "), std::string::npos) << line;
}

}  // namespace
