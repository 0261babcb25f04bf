// Whole gauges drawn on the OpenGL ES device: pictures compared with references checked by eye,
// exact pixels where the geometry is exact, and the gaugeshot tool end to end.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "ImageCompare.h"
#include "RenderTestSupport.h"

namespace {

using rendertest::Fixture;

class GaugeImage : public ::testing::Test {
  protected:
    void SetUp() override { rendertest::ResetModuleValues(); }
    void TearDown() override { d3d8::SetDeviceFactory({}); }
};

TEST_F(GaugeImage, SpeedGaugeLooksLikeItsReference) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel c;
    rendertest::SetUpSpeedGauge(c, 256);
    c.Render();
    rendertest::ExpectLooksLike(VistrelRender::PresentedImage(c), Fixture("speed_256.png"));
}

TEST_F(GaugeImage, SpeedGaugeWithBacklightAndOtherValues) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel c;
    rendertest::SetUpSpeedGauge(c, 192, 0, 200);
    c.OverlayOn(true);
    c.BacklightOpacity(90);
    c.Render();
    rendertest::ExpectLooksLike(VistrelRender::PresentedImage(c), Fixture("speed_lit_192.png"));
}

// The caption "KNOTS" of the speed gauge moved across: by a thousandth of a step of the sub-pixel
// grid the corners are drawn on it draws nothing new; by one step it does, and each frame shown is
// the one a fresh gauge draws for the same place. At 256 pixels a gauge unit is
// 2.4142 / 50 x 128 = 6.18 pixels (a 45 degree field of view from 50 units).
TEST_F(GaugeImage, ACaptionMovedLessThanTheGridDrawsNothingNew) {
    RENDERTEST_REQUIRE_GL();
    const double step = 1.0 / VistrelRender::kPixelGrid / (2.41421356 / 50 * 128);
    auto at = [](UserVistrel& g, double x) {
        g.CaptionID(0);
        g.CaptionX(x);
        g.CaptionFlag(true);  // placed again at the next render
        g.Render();
    };
    auto fresh = [&](double x) {
        UserVistrel f;
        rendertest::SetUpSpeedGauge(f, 256);
        at(f, x);
        return VistrelRender::PresentedImage(f);
    };
    UserVistrel c;
    rendertest::SetUpSpeedGauge(c, 256);
    const double x0 = 0.3;
    at(c, x0);
    const VistrelRender::RenderCounts first = VistrelRender::Counts(c);
    for (int k = 1; k <= 5; ++k) at(c, x0 + k * step / 1000);
    EXPECT_EQ(VistrelRender::Counts(c).drawn, first.drawn) << "a drift inside a step drew";
    EXPECT_EQ(VistrelRender::Counts(c).skipped, first.skipped + 5);
    EXPECT_LE(rendertest::WorstChannel(VistrelRender::PresentedImage(c), fresh(x0 + step / 200)).diff,
              1);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("steps " + std::to_string(k));
        at(c, x0 + k * step);
        EXPECT_EQ(VistrelRender::Counts(c).drawn, first.drawn + k) << "a move of a step drew nothing";
        EXPECT_LE(rendertest::WorstChannel(VistrelRender::PresentedImage(c), fresh(x0 + k * step)).diff,
                  1);
    }
}

// A needle drifting by a hair (about 1/40 of a grid step at its tip each render): most renders
// draw nothing, some draw where the drift crossed a step, and every frame shown, drawn or kept,
// is the one a fresh gauge draws for the same value.
TEST_F(GaugeImage, AHairsDriftShowsWhatAFreshDrawShows) {
    RENDERTEST_REQUIRE_GL();
    auto set = [](UserVistrel& g, double v) {
        g.NeedleID(0);
        g.NeedleValue(v);
        g.Render();
    };
    UserVistrel c;
    rendertest::SetUpSpeedGauge(c, 256);
    double v = 120.5;
    set(c, v);
    const VistrelRender::RenderCounts first = VistrelRender::Counts(c);
    uint64_t drawn = first.drawn;
    for (int k = 1; k <= 90; ++k) {
        v += 2e-4;
        set(c, v);
        const bool newFrame = VistrelRender::Counts(c).drawn != drawn;
        drawn = VistrelRender::Counts(c).drawn;
        if (!newFrame && k % 15 != 0) continue;
        SCOPED_TRACE("render " + std::to_string(k));
        UserVistrel f;
        rendertest::SetUpSpeedGauge(f, 256);
        set(f, v);
        EXPECT_LE(rendertest::WorstChannel(VistrelRender::PresentedImage(c),
                                           VistrelRender::PresentedImage(f))
                      .diff,
                  1);
    }
    EXPECT_GT(VistrelRender::Counts(c).skipped, first.skipped + 45);
    EXPECT_GT(VistrelRender::Counts(c).drawn, first.drawn) << "the drift never showed";
}

TEST_F(GaugeImage, CompassWithTextLabelsOnAReversedScale) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel c;
    rendertest::SetUpGauge(c, "Compass1", 256);
    c.NeedleID(0);
    c.NeedleValue(30);
    c.Render();
    rendertest::ExpectLooksLike(VistrelRender::PresentedImage(c), Fixture("compass_256.png"));
}

TEST_F(GaugeImage, ExactPixelsOfAFlatHub) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel c;
    rendertest::SetUpGauge(c, "Hub1", 256);
    c.Render();
    const d3d8::Image& image = VistrelRender::PresentedImage(c);
    ASSERT_EQ(image.width, 256);
    // A square of side 10 at the gauge centre, seen from 50 units with a 45 degree field of
    // view, spans 128 -+ 5 x 2.4142 / 50 x 128 = 97.1 .. 158.9 pixels: yellow (0x00FFFF) on the
    // dark blue background (0x400000).
    const d3d8::D3DCOLOR yellow = 0xFFFFFF00u, blue = 0xFF000040u;
    struct Probe {
        int x, y;
        d3d8::D3DCOLOR argb;
    } probes[] = {{128, 128, yellow}, {98, 98, yellow}, {157, 157, yellow}, {98, 157, yellow},
                  {96, 128, blue},    {128, 96, blue},  {160, 128, blue},   {128, 160, blue},
                  {0, 0, blue},       {255, 255, blue}};
    for (const auto& p : probes) EXPECT_EQ(image.ArgbAt(p.x, p.y), p.argb) << p.x << "," << p.y;
}

TEST_F(GaugeImage, BacklightOverlayBlendsByItsOpacity) {
    RENDERTEST_REQUIRE_GL();
    UserVistrel c;
    rendertest::SetUpGauge(c, "Hub1", 64);
    c.Overlays(1);
    c.OverlayID(0);
    c.OverlayOn(true);
    c.OverlayColor(0x0000FF);
    c.BacklightOpacity(128);
    c.InitScale();
    c.Render();
    // The overlay lies under the hub (hubs come later in a pass): the hub stays yellow, and the
    // background is red at 128/255 over dark blue.
    const d3d8::Image& image = VistrelRender::PresentedImage(c);
    EXPECT_EQ(image.ArgbAt(32, 32), 0xFFFFFF00u);
    d3d8::D3DCOLOR corner = image.ArgbAt(2, 2);
    EXPECT_NEAR(int((corner >> 16) & 0xFF), 128, 1);
    EXPECT_NEAR(int((corner >> 8) & 0xFF), 0, 1);
    EXPECT_NEAR(int(corner & 0xFF), 32, 1);
}

TEST_F(GaugeImage, TheUntexturedNeedlePointsAtItsValue) {
    RENDERTEST_REQUIRE_GL();
    // The scale runs from -135 to +135 degrees for 0 to 200, clockwise on screen. A point 8
    // units out along needle 1 (orange, 0x0080FF, 0.6 units wide) lies 8 x 2.4142 / 50 x 128 =
    // 49.4 pixels from the centre of a 256 px picture.
    struct Case {
        double value, degrees;
    } cases[] = {{100, 0}, {200, 135}, {50, -67.5}, {0, -135}};
    for (const auto& k : cases) {
        UserVistrel c;
        rendertest::SetUpSpeedGauge(c, 256, 0, k.value);
        c.Glares(0);
        c.Render();
        const d3d8::Image& image = VistrelRender::PresentedImage(c);
        double a = k.degrees * 3.14159265358979 / 180.0, r = 8 * 2.4142136 / 50 * 128;
        int x = static_cast<int>(std::floor(128 + r * std::sin(a)));
        int y = static_cast<int>(std::floor(128 - r * std::cos(a)));
        EXPECT_EQ(image.ArgbAt(x, y), 0xFFFF8000u) << k.value << " at " << x << "," << y;
        // Turned by a quarter the same point is not on the needle.
        int xq = static_cast<int>(std::floor(128 + r * std::sin(a + 1.5707963)));
        int yq = static_cast<int>(std::floor(128 - r * std::cos(a + 1.5707963)));
        EXPECT_NE(image.ArgbAt(xq, yq), 0xFFFF8000u) << k.value;
    }
}

// gaugeshot, run as a user runs it.
class GaugeShot : public ::testing::Test {
  protected:
    static std::string Tool() { return std::string(SKYREND_BIN_DIR) + "/gaugeshot"; }
    static int Run(const std::string& args) {
        std::string command = "'" + Tool() + "' " + args + " >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    void SetUp() override {
        if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "gaugeshot is not built";
        out = (std::filesystem::temp_directory_path() /
               ("gaugeshot-" + std::to_string(::getpid()) + ".png"))
                  .string();
    }
    void TearDown() override { std::filesystem::remove(out); }
    std::string out;
};

TEST_F(GaugeShot, RendersAGaugeFileWithMemberValues) {
    if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
    std::string gauge = rendertest::DataRoot() + "/Cockpits/Test/Speed1.ini";
    ASSERT_EQ(Run("'" + gauge + "' -o '" + out +
                  "' --size 200 --set NeedleID=0 --set NeedleValue=120 --set NeedleID=1 "
                  "--set NeedleValue=45.5"),
              0);
    d3d8::Image image = rendertest::ReadPng(out);
    EXPECT_EQ(image.width, 200);
    rendertest::ExpectLooksLike(image, Fixture("gaugeshot_speed_200.png"));
}

TEST_F(GaugeShot, RefusesWhatItCannotDo) {
    std::string gauge = rendertest::DataRoot() + "/Cockpits/Test/Speed1.ini";
    struct Case {
        std::string args;
        int rc;
    } cases[] = {
        {"'" + gauge + "'", 2},                                        // no output
        {"-o '" + out + "'", 2},                                       // no gauge
        {"'" + gauge + "' -o '" + out + "' --size 5", 2},              // size out of range
        {"'" + gauge + "' -o '" + out + "' --set NoSuchMember=1", 2},  // unknown member
        {"'" + gauge + "' -o '" + out + "' --set NeedleValue", 2},     // no value
        {"'" + gauge + "x' -o '" + out + "'", 1},                      // no such file
        {"'" + rendertest::DataRoot() + "/MBmp/Generic/symbol.dat' -o '" + out + "'", 2},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(Run(k.args), k.rc) << k.args;
        EXPECT_FALSE(std::filesystem::exists(out)) << k.args;
    }
}

}  // namespace
