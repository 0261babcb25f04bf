// The sample cockpit in fixed simulator states (fixtures/*.set, as `simserver --scenario none
// --set-file` serves them): each state's offsets go through the link's decoders, the panel's
// tick and one display cycle into the pictures of the sample gauges. The pictures are read as
// a pilot reads them: where the horizon stands, which way it leans, where a needle points
// against the label it should point at, whether the compass card turned; where a picture
// cannot tell, the gauge's members.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelGauge.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/PrivateProfile.h"
#include "tools/simserver/OffsetSpace.h"

namespace {

using simserver::SimKind;
constexpr double kPi = 3.14159265358979323846;
// What the camera of a gauge shows of its plane, either side of the centre: the round dials
// look at 45 degrees, the glass gauges at 10 (tools/gaugeart's layouts).
const double kDialHalf = 50 * std::tan(22.5 * kPi / 180);
const double kGlassHalf = 50 * std::sin(kPi / 4) / std::sin(10 * kPi / 180) * std::tan(5 * kPi / 180);

struct Picture {
    const d3d8::Image& image;
    double half;  // plane units either side of the centre
    struct Rgb {
        int r, g, b;
    };
    Rgb At(double x, double y) const {
        const int px = static_cast<int>(std::lround(image.width / 2.0 + x / half * image.width / 2));
        const int py =
            static_cast<int>(std::lround(image.height / 2.0 - y / half * image.height / 2));
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) return {0, 0, 0};
        const size_t i = (static_cast<size_t>(py) * image.width + px) * 4;
        return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
    }
    bool Sky(double x, double y) const {
        const Rgb c = At(x, y);
        return c.b > 120 && c.b > c.r + 60;
    }
    // Brown earth, not the orange of an aircraft symbol or a bug.
    bool Ground(double x, double y) const {
        const Rgb c = At(x, y);
        return c.r > 80 && c.r < 190 && c.g > 40 && c.g < c.r - 20 && c.b < c.g;
    }
    bool Bright(double x, double y) const {
        const Rgb c = At(x, y);
        return c.r > 170 && c.g > 170 && c.b > 170;
    }
    // The height at which the ground begins in a column, scanning down from `top`.
    double HorizonAt(double x, double top, double bottom) const {
        for (double y = top; y >= bottom; y -= 0.05)
            if (Ground(x, y)) return y;
        return bottom - 1;
    }
    // The direction (degrees clockwise from twelve o'clock, -180 to 180) of the bright needle
    // crossing the circle of radius r about (cx, cy), searched from `from` to `to` degrees.
    double NeedleAngle(double r, double from, double to, double cx = 0, double cy = 0) const {
        double sx = 0, sy = 0;
        int n = 0;
        for (double a = from; a <= to; a += 0.5) {
            const double rad = a * kPi / 180;
            if (!Bright(cx + r * std::sin(rad), cy + r * std::cos(rad))) continue;
            sx += std::sin(rad);
            sy += std::cos(rad);
            ++n;
        }
        return n == 0 ? 999 : std::atan2(sx, sy) * 180 / kPi;
    }
};

Picture PictureOf(panel::VistrelControl& c, double half) {
    return {VistrelRender::PresentedImage(c.Gauge()), half};
}

double Wrap(double deg) {
    return std::remainder(deg, 360.0);
}

// Where a tic ring's label stands on its dial, degrees clockwise from twelve o'clock, read from
// the gauge file the panel loaded (the numbers of a numeric ring, or a ring's label texts).
double LabelAngle(const std::string& file, int ring, const std::string& label) {
    const std::string ini = (sampletest::Sample().Root() / "Cockpits/Generic/gauges1" / (file + ".ini")).string();
    auto key = [&](const std::string& section, const std::string& k) {
        return vb::CDbl(std::string_view(win32::GetPrivateProfileString(section, k, "0", ini)));
    };
    const std::string tic = "Tic" + std::to_string(ring);
    const double start = key(tic, "TicStartValue"), delta = key(tic, "TicDelta");
    const int labels = static_cast<int>(key(tic, "TicLabels"));
    double value = vb::CDbl(std::string_view(label));
    for (int k = 0; k < labels; ++k)
        if (win32::GetPrivateProfileString(tic, "LabelValue" + std::to_string(k), "", ini) == label)
            value = start + k * delta;
    const double min = key("Scale0", "ScaleMinValue"), max = key("Scale0", "ScaleMaxValue");
    const double a0 = key("Scale0", "ScaleStartAngle") * 180 / kPi;
    const double a1 = key("Scale0", "ScaleStopAngle") * 180 / kPi;
    return Wrap(a0 + (value - min) / (max - min) * (a1 - a0));
}

// --- the attitude, through both link forms --------------------------------------------------

class SampleStates : public ::testing::TestWithParam<SimKind> {};

// A right bank with the nose up: on both attitude displays the horizon stands below the
// aircraft symbol, and it leans for a right bank, higher on the right than on the left.
TEST_P(SampleStates, ARightBankNoseUpShowsTheHorizonLowAndLeaningRight) {
    frmPanel& p = sampletest::Show("climb-turn", GetParam());
    {
        SCOPED_TRACE("attitude indicator");
        const Picture hori = PictureOf(p.Hori, kDialHalf);
        EXPECT_TRUE(hori.Sky(0, 2)) << "sky above the aircraft symbol";
        const double centre = hori.HorizonAt(0, 12, -12);
        const double left = hori.HorizonAt(-7, 12, -12), right = hori.HorizonAt(7, 12, -12);
        EXPECT_LT(centre, -1) << "the horizon below the aircraft symbol";
        EXPECT_GT(right - left, 3) << "the horizon higher on the right (left " << left
                                   << ", right " << right << ")";
        EXPECT_TRUE(hori.Sky(-7, centre + 0.5)) << "sky on the left at the horizon's middle";
        EXPECT_TRUE(hori.Ground(7, centre - 0.5)) << "ground on the right at the horizon's middle";
    }
    {
        SCOPED_TRACE("primary flight display");
        const Picture pfd = PictureOf(p.PFD, kGlassHalf);
        EXPECT_TRUE(pfd.Sky(0, 4)) << "sky above the aircraft symbol";
        const double centre = pfd.HorizonAt(0, 8.5, -6.5);
        const double left = pfd.HorizonAt(-6, 8.5, -6.5), right = pfd.HorizonAt(6, 8.5, -6.5);
        EXPECT_LT(centre, 0.4) << "the horizon below the aircraft symbol (at 1)";
        EXPECT_GT(right - left, 2.5) << "the horizon higher on the right (left " << left
                                     << ", right " << right << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Links, SampleStates, ::testing::Values(SimKind::FS, SimKind::XPlane),
                         [](const auto& info) {
                             return info.param == SimKind::FS ? "FS" : "XPlane";
                         });

// --- needles and cards ----------------------------------------------------------------------

// The flap indicator's needle points at the label of the detent flown, from the position the
// link reports as a part of the largest angle.
TEST(SampleStatesFlaps, TheNeedlePointsAtTheDetentFlown) {
    const struct {
        const char* state;
        const char* label;  // "" is the unlabelled flaps-up mark, the ring's start
    } kCases[] = {{"cruise", ""}, {"climb-turn", "5"}, {"descent-turn", "15"}};
    // The labels that show are the detents' (the ring the flap set-up writes them to).
    const std::string ini =
        (sampletest::Sample().Root() / "Cockpits/Generic/gauges1/FlapInd.ini").string();
    EXPECT_EQ(win32::GetPrivateProfileString("Tic0", "TicLabel", "", ini), "True");
    for (int ring = 1; ring < 3; ++ring) {
        const std::string tic = "Tic" + std::to_string(ring);
        EXPECT_TRUE(win32::GetPrivateProfileString(tic, "TicON", "", ini) == "False" ||
                    win32::GetPrivateProfileString(tic, "TicLabel", "", ini) == "False")
            << tic << " shows labels of its own";
    }
    for (SimKind kind : {SimKind::FS, SimKind::XPlane})
        for (const auto& c : kCases) {
            SCOPED_TRACE(std::string(c.state) + (kind == SimKind::FS ? " FS" : " X-Plane"));
            frmPanel& p = sampletest::Show(c.state, kind);
            const double want = std::string(c.label).empty()
                                    ? LabelAngle("FlapInd", 0, "0")
                                    : LabelAngle("FlapInd", 0, c.label);
            // The dial's arc, clear of its captions under the hub.
            const double got = PictureOf(p.FlapInd, kDialHalf).NeedleAngle(5, -155, 35);
            EXPECT_NEAR(Wrap(got - want), 0, 6) << "needle at " << got << ", label at " << want;
        }
}

// The linear flap gauge's bar, lever mark and lever number stand at the label of the detent.
TEST(SampleStatesFlaps, TheLinearGaugeLinesUpWithItsLabels) {
    frmPanel& p = sampletest::Show("descent-turn", SimKind::FS);
    agauge::AGauge& a = p.FlapLin;
    ASSERT_TRUE(a.Visible());
    const auto& captions = a.CaptionList();
    ASSERT_GE(captions.size(), 6u);
    EXPECT_EQ(vb::CStr(captions[5].Text), "15");
    int labels = 0;
    for (int i = 1; i <= 4; ++i)
        if (vb::CStr(captions[static_cast<size_t>(i)].Text) == "15") {
            ++labels;
            EXPECT_NEAR(captions[static_cast<size_t>(i)].Y, captions[5].Y, 0.01);
        }
    EXPECT_EQ(labels, 1);
    const auto& tics = a.TicList();
    ASSERT_GE(tics.size(), 4u);
    // The bar ends where the lever's mark stands, the mark 0.15 above the number's middle.
    EXPECT_NEAR(tics[2].OuterRadius, tics[3].InnerRadius, 0.01);
    EXPECT_NEAR(tics[3].InnerRadius - captions[5].Y, 0.15, 0.01);
}

// The airspeed needle reads against the scale's labels up to the maximum operating speed, and
// rests on the scale's start when the aircraft stands still.
TEST(SampleStatesAirspeed, TheNeedleReadsTheSpeedFlown) {
    const struct {
        const char* state;
        double kt;
        double lowLabel, highLabel;
    } kCases[] = {{"parked", 40, 40, 80}, {"descent-turn", 180, 160, 200},
                  {"cruise", 250, 240, 280}, {"fl350", 280, 280, 320}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.state);
        frmPanel& p = sampletest::Show(c.state, SimKind::FS);
        const double a = LabelAngle("Asi", 2, vb::CStr(c.lowLabel));
        const double b = LabelAngle("Asi", 2, vb::CStr(c.highLabel));
        const double want = a + (c.kt - c.lowLabel) / (c.highLabel - c.lowLabel) * Wrap(b - a);
        // Inside the numbers and outside the captions, where only the needle passes.
        const double got = PictureOf(p.Asi, kDialHalf).NeedleAngle(10, 25, 335);
        EXPECT_NEAR(Wrap(got - want), 0, 4) << "needle at " << got << ", " << c.kt << " kt at "
                                            << want;
    }
    // The scale reaches past the maximum operating speed.
    UserVistrel& asi = sampletest::Sample().Panel().Asi.Gauge();
    asi.ScaleID(0);
    EXPECT_GE(asi.ScaleMaxValue(), 340);
}

// The wet compass's card turns with the heading: what shows at the lubber line differs between
// 090 and 270, and comes back with the heading.
TEST(SampleStatesCompass, TheCardTurnsWithTheHeading) {
    auto card = [](const char* state) {
        frmPanel& p = sampletest::Show(state, SimKind::FS);
        const Picture c = PictureOf(p.WetComp, kDialHalf);
        std::vector<Picture::Rgb> window;
        for (double y = -1.5; y <= 1.5; y += 0.25)
            for (double x = -4; x <= 4; x += 0.25) window.push_back(c.At(x, y));
        return window;
    };
    auto differ = [](const std::vector<Picture::Rgb>& a, const std::vector<Picture::Rgb>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 150)
                ++n;
        return n;
    };
    const auto east = card("cruise"), west = card("parked"), eastAgain = card("cruise");
    EXPECT_GT(differ(east, west), 20) << "the card shows the same at 090 and 270";
    EXPECT_LT(differ(east, eastAgain), 5);
}

// --- labels and annunciators ----------------------------------------------------------------

TEST(SampleStatesLabels, BattShowsTheBatteryAndTheGearItsState) {
    frmPanel& p = sampletest::Show("descent-turn", SimKind::FS);
    ASSERT_TRUE(p.CustomVal.Exists(0));
    EXPECT_EQ(p.CustomVal(0).Caption(), "28.1");
    agauge::AGauge& gear = p.GearInd;
    ASSERT_TRUE(gear.Visible());
    const auto& captions = gear.CaptionList();
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ(vb::CStr(captions[0].Text), "DOWN");
    EXPECT_EQ(vb::CStr(captions[1].Text), "GEAR");
    sampletest::Show("parked", SimKind::FS);
    EXPECT_EQ(p.CustomVal(0).Caption(), "24.2");
}

}  // namespace
