// The gauge widget: it shows what the control presents and turns the mouse into the control's
// Click, DblClick and MouseDown events.

// The gauge library's headers first: Qt defines "slots" as a keyword macro.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/vb/Conversions.h"
#include "tests/d3d8/ReadLaterDevice.h"

#include <cstring>
#include <memory>
#include <vector>

// Qt from here on.
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

#include "gaugelib/qt/UserVistrelWidget.h"

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_render_widget";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

struct Event {
    int32_t id;
    std::vector<vb::Variant> args;
};

class GaugeWidget : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        rendertest::ResetModuleValues();
        c.SetEventSink([this](int32_t id, std::vector<vb::Variant>& args) {
            events.push_back({id, args});
        });
        widget = std::make_unique<UserVistrelWidget>(c);
    }
    void Send(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPointF at) {
        QMouseEvent e(type, at, widget->mapToGlobal(at), button, button, mods);
        QApplication::sendEvent(widget.get(), &e);
    }
    rendertest::RecordingDevices devices;
    UserVistrel c;
    std::vector<Event> events;
    std::unique_ptr<UserVistrelWidget> widget;
};

struct PressCase {
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    int16_t code, shift;
};

TEST_F(GaugeWidget, MouseDownCarriesButtonShiftAndTwips) {
    widget->resize(100, 100);
    const PressCase cases[] = {
        {Qt::LeftButton, Qt::NoModifier, 1, 0},
        {Qt::RightButton, Qt::ShiftModifier, 2, 1},
        {Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, 4, 6},
    };
    for (const auto& k : cases) {
        events.clear();
        Send(QEvent::MouseButtonPress, k.button, k.mods, QPointF(10, 20));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].id, 3);
        EXPECT_EQ(vb::CInt(events[0].args[0]), k.code);
        EXPECT_EQ(vb::CInt(events[0].args[1]), k.shift);
        EXPECT_FLOAT_EQ(vb::CSng(events[0].args[2]), 150.0f);
        EXPECT_FLOAT_EQ(vb::CSng(events[0].args[3]), 300.0f);
        Send(QEvent::MouseButtonRelease, k.button, k.mods, QPointF(10, 20));
    }
}

TEST_F(GaugeWidget, ClickAndDoubleClick) {
    widget->resize(100, 100);
    Send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, QPointF(5, 5));
    std::vector<int32_t> ids;
    for (const auto& e : events) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 1, 2}));
    // A right press and release is no click.
    events.clear();
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoModifier, QPointF(5, 5));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, 3);
    // A quick second right press is another MouseDown, not a double-click.
    events.clear();
    Send(QEvent::MouseButtonPress, Qt::RightButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::NoModifier, QPointF(5, 5));
    Send(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoModifier, QPointF(5, 5));
    ids.clear();
    for (const auto& e : events) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 3}));
}

TEST_F(GaugeWidget, ShowsEachPresentedFrameOverItsPictureArea) {
    rendertest::SetUpGauge(c, "Speed1", 64);
    EXPECT_TRUE(widget->Shown().isNull());
    c.Render();
    ASSERT_FALSE(widget->Shown().isNull());
    EXPECT_EQ(widget->Shown().width(), 64);
}

// A frame drawn in part is copied into the picture kept only where it changed: after each
// present the picture shown is the image presented, also across a new size of the back buffer.
TEST_F(GaugeWidget, KeepsThePresentedImageAcrossFramesDrawnInPart) {
    RENDERTEST_REQUIRE_GL();
    widget->resize(200, 200);
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        const d3d8::Image& image = VistrelRender::PresentedImage(c);
        const QImage& shown = widget->Shown();
        ASSERT_EQ(shown.width(), image.width);
        ASSERT_EQ(shown.height(), image.height);
        const size_t row = size_t(image.width) * 4;
        for (int y = 0; y < image.height; ++y)
            ASSERT_EQ(std::memcmp(shown.constScanLine(y), image.rgba.data() + size_t(y) * row, row),
                      0)
                << "row " << y;
    };
    for (int16_t size : {int16_t(128), int16_t(96)}) {
        SCOPED_TRACE(size);
        rendertest::SetUpSpeedGauge(c, size);
        c.Render();
        same("the first frame at a size");
        // Of the five moves at least three are drawn in part at every size (a long swing, as
        // 130 to 180, may be drawn whole when its region costs more than the whole picture),
        // so the picture kept is checked after partial copies at the new size too.
        int partial = 0;
        for (double speed : {130.0, 180.0, 60.0, 65.0, 250.0}) {
            c.NeedleID(0);
            c.NeedleValue(speed);
            c.Render();
            same("the needle moved");
            const auto& rects = VistrelRender::PresentedRects(c);
            if (!(rects.size() == 1 && rects[0] == d3d8::Rect{0, 0, size, size})) ++partial;
        }
        EXPECT_GE(partial, 3);
    }
}

// After a present drawn in part the widget repaints every screen pixel the new picture changes,
// its smooth stretch included: the pixels of the whole widget drawn afresh after the present
// differ from those before only within what was repainted. Stretched up, each picture pixel
// spreads over several on screen; shrunk, several share one.
TEST_F(GaugeWidget, RepaintsWhereverThePictureChangedOnScreen) {
    RENDERTEST_REQUIRE_GL();
    struct Recorder : QObject {
        bool on = false;
        QRegion painted;
        bool eventFilter(QObject*, QEvent* e) override {
            if (on && e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } recorder;
    widget->installEventFilter(&recorder);
    widget->show();
    for (int side : {300, 90}) {
        SCOPED_TRACE(side);
        int partial = 0;  // repaints of less than the whole widget
        widget->resize(side, side);
        rendertest::SetUpSpeedGauge(c, 128);
        c.Render();
        QApplication::processEvents();
        for (double speed : {130.0, 180.0, 60.0}) {
            const QImage before = widget->grab().toImage();
            c.NeedleID(0);
            c.NeedleValue(speed);
            c.Render();
            recorder.painted = QRegion();
            recorder.on = true;
            QApplication::processEvents();
            recorder.on = false;
            const QImage after = widget->grab().toImage();
            ASSERT_EQ(before.size(), after.size());
            int changed = 0, outside = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (before.pixel(x, y) != after.pixel(x, y)) {
                        ++changed;
                        if (!recorder.painted.contains(QPoint(x, y))) ++outside;
                    }
            EXPECT_GT(changed, 0);
            EXPECT_EQ(outside, 0);
            int64_t area = 0;
            for (const QRect& r : recorder.painted) area += int64_t(r.width()) * r.height();
            if (area < int64_t(side) * side) ++partial;
        }
        // Stretched up and shrunk alike, a small move repaints only part of the widget (the
        // swing to 180 may repaint all of it).
        EXPECT_GE(partial, 1);
    }
    widget->removeEventFilter(&recorder);
}

// A recorder whose pictures are noise, a few pixels of them translucent: where two ways of
// smoothing a picture round apart, noise shows it.
class NoiseDevice : public d3d8::RecordingDevice {
  public:
    using RecordingDevice::RecordingDevice;

  protected:
    void DoReadBack(d3d8::Image& image) override {
        RecordingDevice::DoReadBack(image);
        for (size_t i = 0; i < image.rgba.size(); ++i) {
            seed_ = seed_ * 1664525u + 1013904223u;
            image.rgba[i] = uint8_t(seed_ >> 24);
            if (i % 4 == 3 && image.rgba[i] > 40) image.rgba[i] = 255;
        }
    }

  private:
    uint32_t seed_ = 1;
};

// The widget shows the presented picture as Qt stretches the image presented over the picture
// area, smoothly: at half the picture's size (a panel's gauges, drawn at twice their resolution),
// at its own size, stretched up, shrunk by less and by more than half, after frames drawn in part
// and after a resize that changes the factor without a new frame; a gauge's pictures, and noise.
TEST_F(GaugeWidget, ShowsThePictureAsQtSmoothsTheImagePresented) {
    RENDERTEST_REQUIRE_GL();
    widget->show();
    // What the widget should show: black, and the image presented stretched over the picture
    // area as the widget drew it from the device's own pixels.
    auto expected = [&](QImage::Format format) {
        const d3d8::Image& image = VistrelRender::PresentedImage(c);
        QImage out(widget->size(), format);
        QPainter p(&out);
        p.fillRect(out.rect(), Qt::black);
        if (image.empty()) return out;
        const QImage picture(image.rgba.data(), image.width, image.height, image.width * 4,
                             QImage::Format_RGBA8888);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(widget->PictureRect(), picture);
        return out;
    };
    // Painted whole, and on screen as the repaints of what changed left it. A repaint that starts
    // within a row steps across the picture from there, which at a factor other than a half or a
    // whole rounds a few pixels a step apart from a paint of the whole row: the screen is
    // compared at those two.
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        std::vector<bool> ways{true};
        if (widget->width() * 2 == 128 || widget->width() == 128) ways.push_back(false);
        for (bool whole : ways) {
            SCOPED_TRACE(whole ? "painted whole" : "on screen");
            const QImage shown =
                (whole ? widget->grab() : widget->screen()->grabWindow(widget->winId())).toImage();
            const QImage want = expected(shown.format());
            ASSERT_EQ(shown.size(), want.size());
            int differ = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixel(x, y) != want.pixel(x, y)) ++differ;
            EXPECT_EQ(differ, 0) << "of " << shown.width() * shown.height() << " pixels";
        }
    };
    for (bool noise : {false, true}) {
        SCOPED_TRACE(noise ? "noise" : "the speed gauge");
        if (noise)
            d3d8::SetDeviceFactory(
                [](const d3d8::PresentParameters& p) { return std::make_unique<NoiseDevice>(p); });
        rendertest::SetUpSpeedGauge(c, 128);
        c.ShowNames(false);
        c.Render();
        double speed = 60;
        for (int side : {64, 128, 300, 77, 50, 64}) {
            SCOPED_TRACE(side);
            widget->resize(side, side);
            same("resized");
            for (int k = 0; k < 3; ++k) {
                speed += 17;
                c.NeedleID(0);
                c.NeedleValue(speed);
                c.Render();
                same("the needle moved");
            }
        }
    }
}

// The widget leaves a present's pixels to be read at its paint, so the render returns while the
// frame is still being made; what it shows then is the frame presented. A read that fails keeps
// what was shown and is raised by the control's next render, which draws the whole picture
// again.
TEST_F(GaugeWidget, TakesThePixelsAtItsPaintAndKeepsItsPictureWhenTheyCannotBeRead) {
    auto log = std::make_shared<d3d8::ReadLog>();
    d3d8::SetDeviceFactory(d3d8::ReadLaterDevice::Factory(log));
    rendertest::SetUpSpeedGauge(c, 64);
    c.Render();
    EXPECT_EQ(log->reads, 0);
    ASSERT_FALSE(widget->Shown().isNull());
    EXPECT_EQ(log->reads, 1);
    const QImage first = widget->Shown();
    EXPECT_EQ(first.width(), 64);

    c.NeedleID(0);
    c.NeedleValue(200);
    c.Render();
    EXPECT_EQ(log->reads, 1);
    log->failNextRead = true;
    EXPECT_EQ(widget->Shown(), first);
    EXPECT_EQ(log->reads, 2);
    try {
        c.Render();
        ADD_FAILURE() << "the failed read was not raised";
    } catch (const d3d8::Error& e) {
        EXPECT_EQ(e.code(), d3d8::D3DERR_DEVICELOST);
    }
    c.Render();
    EXPECT_EQ(VistrelRender::PresentedRects(c), (std::vector<d3d8::Rect>{{0, 0, 64, 64}}));
    EXPECT_FALSE(widget->Shown().isNull());
    EXPECT_EQ(log->reads, 3);
}

TEST_F(GaugeWidget, ItsResizeIsTheControlsResize) {
    widget->resize(200, 100);
    widget->show();
    EXPECT_EQ(widget->PictureRect(), QRect(0, 0, 200, 100));
    EXPECT_EQ(c.SurfaceWidth(), 3000);
    EXPECT_EQ(c.SurfaceHeight(), 1500);
    // The factors apply from the next resize on; an aspect below 1 makes the picture taller than
    // the widget.
    c.AspectRatio(0.5f);
    EXPECT_EQ(widget->PictureRect(), QRect(0, 0, 200, 100));
    widget->resize(210, 100);
    EXPECT_EQ(widget->PictureRect(), QRect(0, 0, 210, 200));
    EXPECT_EQ(c.SurfaceWidth(), 3150);
    EXPECT_EQ(c.SurfaceHeight(), 1500);
}

}  // namespace
