// The painter view of the 2D gauge control: one reference picture per family of the panel's 2D
// gauges, drawn from the shipped design files with values as the displays set them, exact
// pixels where the geometry is exact, and redraws only after a member changed.
//
// SKYREND_UPDATE_REFERENCES=1 writes the pictures anew (look at them before committing).

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/agauge/AGauge.h"
#include "platform/agauge/qt/AGaugePainter.h"
#include "platform/agauge/qt/AGaugeWidget.h"
#include "platform/forms/Form.h"
#include "tests/qt/QtTestApp.h"

namespace {

std::string Design(const std::string& name) {
    return std::string(SKYREND_SOURCE_DIR) + "/data/AGauge/" + name;
}

std::string Reference(const std::string& name) {
    return std::string(SKYREND_AGAUGE_FIXTURES) + "/" + name;
}

// Pixels that differ by more than a little in any channel, as a share of the picture (text
// rendering differs a little between font versions).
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

struct Family {
    const char* name;
    const char* control;
    int16_t index;
    const char* design;
    std::function<void(agauge::AGauge&)> values;
};

const Family kFamilies[] = {
    {"radio", "NavCom", 0, "NavCom0.ini",
     [](agauge::AGauge& g) {
         g.Let(66, int16_t(0));
         g.Let(77, std::string("118.95"));
         g.Let(66, int16_t(1));
         g.Let(77, std::string("121.5"));
     }},
    {"markers", "NavCom", 7, "NavCom7.ini",
     [](agauge::AGauge& g) {
         g.TicID(2);
         g.TicColor(0x00C0FF);  // the middle marker lit
     }},
    {"dme", "NavCom", 6, "NavCom6.ini",
     [](agauge::AGauge& g) {
         g.NeedleID(0);
         g.NeedleValue(12.4);
         g.NeedleID(1);
         g.NeedleValue(245.0);
         g.NeedleID(2);
         g.NeedleValue(3.0);
     }},
    {"digital", "dgN1", 0, "Digital.ini",
     [](agauge::AGauge& g) {
         g.CaptionID(0);
         g.Caption(std::string("92.4"));
     }},
    {"tape_n1", "tpN1", 0, "TapeEPR.ini",
     [](agauge::AGauge& g) {
         g.TicID(2);
         g.TicOuterRadius(0.9f);  // the bar up to 80 %
         g.TicID(3);
         g.TicInnerRadius(1.6f);
         g.TicOuterRadius(1.7f);
         g.CaptionID(0);
         g.Caption(std::string("80.2"));
     }},
    {"tape_oil", "tpOilP", 0, "TapeOil.ini",
     [](agauge::AGauge& g) {
         g.PointerID(2);
         g.PointerPosition(0.6f);
         g.CaptionID(0);
         g.Caption(std::string("52"));
     }},
    {"engine_indicator", "EngInd", 0, "EngInd.ini",
     [](agauge::AGauge& g) {
         g.TicID(0);
         g.TicColor(0x40A2FF);
         g.CaptionID(0);
         g.Caption(std::string("Mag Both"));
         g.CaptionID(1);
         g.Caption(std::string("Anti-Ice"));
         g.CaptionID(2);
         g.Caption(std::string("L-Main"));
     }},
    {"engine_annunciator", "EngAnn", 0, "EngAnn.ini",
     [](agauge::AGauge& g) {
         g.TicID(0);
         g.TicColor(0x00FFFF);
         g.CaptionID(0);
         g.CaptionColor(0);
     }},
    {"autopilot", "AutoP", -1, "AutoP.ini",
     [](agauge::AGauge& g) {
         g.TicID(1);
         g.TicColor(0x00FF00);
         g.CaptionID(1);
         g.CaptionColor(0);
         g.CaptionID(17);
         g.Caption(35000.0);
     }},
    {"controls_bar", "Cntls", -1, "Cntls.ini",
     [](agauge::AGauge& g) {
         g.CaptionID(0);
         g.Caption(std::string("GEAR"));
         g.CaptionID(24);
         g.Caption(std::string("DOWN"));
         g.TicID(0);
         g.TicColor(0x00FF00);
     }},
    {"trim", "TrimInd", -1, "TrimInd.ini",
     [](agauge::AGauge& g) {
         g.PointerID(1);
         g.PointerPosition(0.9f);
     }},
    {"flaps", "FlapLin", -1, "FlapLin.ini",
     [](agauge::AGauge& g) {
         g.TicID(2);
         g.TicOuterRadius(2.2f);
         g.TicID(3);
         g.TicInnerRadius(2.2f);
         g.TicOuterRadius(2.2f);
     }},
    {"status", "GenAnn", -1, "GenAnn.ini",
     [](agauge::AGauge& g) {
         g.CaptionID(0);
         g.Caption(std::string("SKYREND 737"));
         g.CaptionID(2);
         g.CaptionColor(0x40A2FF);
         g.Caption(std::string("AUTOBRAKES  2"));
     }},
};

class Families : public ::testing::TestWithParam<Family> {};

TEST_P(Families, DrawAsTheirReferencePicture) {
    TestApp();
    const Family& f = GetParam();
    forms::Form form("frmPanel");
    agauge::AGauge g(&form, f.control, f.index);
    std::string error;
    ASSERT_TRUE(g.LoadDesign(Design(f.design), &error)) << error;
    f.values(g);
    QImage shot = agauge::Render(g);
    ASSERT_FALSE(shot.isNull());
    const std::string reference = Reference(std::string("agauge_") + f.name + ".png");
    if (std::getenv("SKYREND_UPDATE_REFERENCES")) {
        std::filesystem::create_directories(SKYREND_AGAUGE_FIXTURES);
        ASSERT_TRUE(shot.save(QString::fromStdString(reference), "PNG"));
    }
    QImage expected(QString::fromStdString(reference));
    ASSERT_FALSE(expected.isNull()) << reference;
    EXPECT_LT(DifferentShare(shot, expected), 0.01) << f.name;
}

INSTANTIATE_TEST_SUITE_P(AGauge, Families, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// A tic of a scale at 90 degrees runs to the right from its origin: its pixels are where the
// units say, in its colour, and a parked tic leaves the back colour.
TEST(AGaugePaint, TicsStandWhereTheirUnitsSay) {
    TestApp();
    forms::Form form("frmPanel");
    agauge::AGauge g(&form, "Test");
    g.SetPixelWidth(340);
    g.SetPixelHeight(100);  // 1 unit = 100 / 3.4 pixels
    g.SetBackColor(0);
    g.Scales(1);
    g.ScaleID(0);
    g.ScaleStartAngle(90);
    g.Tics(2);
    g.TicID(0);
    g.TicInnerRadius(1);
    g.TicOuterRadius(3);
    g.TicWidth(0.5f);
    g.TicColor(0x0000FF);  // red
    g.TicID(1);
    g.TicInnerRadius(-99);
    g.TicOuterRadius(-99);
    g.TicWidth(1);
    g.TicColor(0x00FF00);
    QImage shot = agauge::Render(g);
    const double u = 100 / 3.4;
    const QRgb inside = shot.pixel(static_cast<int>(170 + 2 * u), 50);
    EXPECT_EQ(qRed(inside), 255);
    EXPECT_EQ(qGreen(inside), 0);
    EXPECT_EQ(qRed(shot.pixel(static_cast<int>(170 + 0.5 * u), 50)), 0);  // before its inner end
    EXPECT_EQ(qRed(shot.pixel(static_cast<int>(170 + 2 * u), static_cast<int>(50 + 0.5 * u))),
              0);  // beyond its width
    for (int x = 0; x < shot.width(); x += 7) EXPECT_EQ(qGreen(shot.pixel(x, 20)), 0);
    // Blanked, only the back colour shows.
    g.SetBackColor(0x404040);
    g.RenderBlank(1);
    QImage blank = agauge::Render(g);
    EXPECT_EQ(blank.pixel(static_cast<int>(170 + 2 * u), 50), QColor(0x40, 0x40, 0x40).rgb());
}

TEST(AGaugeWidget, RedrawsOnlyAfterAMemberChanged) {
    TestApp();
    forms::Form form("frmPanel");
    agauge::AGauge g(&form, "Test");
    g.LoadDesign(Design("Digital.ini"));
    agauge::AGaugeWidget w(g);
    w.resize(80, 30);
    w.show();
    PumpUntil([&] { return w.Draws() > 0; });
    ASSERT_EQ(w.Draws(), 1);
    w.repaint();
    g.CaptionID(0);
    g.Caption(std::string("0"));  // the value it already shows
    w.repaint();
    EXPECT_EQ(w.Draws(), 1);
    g.Caption(std::string("55.1"));
    w.repaint();
    EXPECT_EQ(w.Draws(), 2);
}

}  // namespace
