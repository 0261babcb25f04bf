// The sample cockpit in fixed simulator states (fixtures/*.set, as `simserver --scenario none
// --set-file` serves them): each state's offsets go through the link's decoders, the panel's
// tick and one display cycle into the pictures of the sample gauges. The pictures are read as
// a pilot reads them: where the horizon stands, which way it leans, where a needle points
// against the label it should point at, whether the compass card turned; where a picture
// cannot tell, the gauge's members.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/PrivateProfile.h"
#include "tools/gaugeart/GaugeLayout.h"
#include "tools/gaugeart/GlassLayout.h"
#include "tools/simserver/OffsetSpace.h"
#include "tools/simserver/ScriptedFlight.h"
#include "tests/support/PanelReadings.h"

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
    // The flight director's bars and the PFD's bugs.
    bool Magenta(double x, double y) const {
        const Rgb c = At(x, y);
        return c.r > 170 && c.b > 170 && c.g < 120;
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

// --- the flight director through both link forms ---------------------------------------------

// The director's bars on the PFD: where they stand off the aircraft symbol, degrees of the
// command (the gauge takes the needles' values in degrees and gives them back in radians).
double BarDegrees(UserVistrel& pfd, int16_t needle) {
    pfd.NeedleID(needle);
    EXPECT_TRUE(pfd.NeedleOn()) << "needle " << needle;
    return pfd.NeedleValue() * 180 / kPi;
}

// While the stand-in's autopilot flies what the director commands, its bars stand centred on
// the PFD, in a turn, a climb, a descent and on the glideslope; they lean the way to go while
// the aircraft rolls into a turn or pitches up to a climb: a pilot reads "roll right", "pitch
// up" where the autopilot rolls right and pitches up.
TEST_P(SampleStates, TheDirectorsBarsStandCentredWhileTheCommandIsFlown) {
    using simserver::ScriptedFlight;
    namespace pfd = glass::el::pfd;
    const ScriptedFlight::Events& ev = ScriptedFlight::Timeline();
    for (double t : {230.0, (ev.overFlw + ev.turnBack) / 2, ev.topOfDescent + 60, ev.glideslope + 60}) {
        SCOPED_TRACE(t);
        const ScriptedFlight::State state = ScriptedFlight::At(t);
        ASSERT_NEAR(state.fdBank, state.bank, 0.2) << "the autopilot flies the command";
        ASSERT_NEAR(state.fdPitch, state.pitch, 0.2);
        frmPanel& p = sampletest::ShowFlight(t, GetParam());
        UserVistrel& g = p.PFD.Gauge();
        EXPECT_NEAR(BarDegrees(g, pfd::kFdBank), 0, 1) << "bank " << state.bank;
        EXPECT_NEAR(BarDegrees(g, pfd::kFdPitch), 0, 1) << "pitch " << state.pitch;
    }
    namespace L = gaugeart::glasslayout::pfd;
    // The first second of the turn back after take-off: the command is 25 degrees right, the
    // bank still small. The roll bar stands right of the symbol.
    double rollIn = ev.liftoff;
    while (ScriptedFlight::At(rollIn).fdBank - ScriptedFlight::At(rollIn).bank < 12) rollIn += 0.5;
    {
        const Picture pic = PictureOf(sampletest::ShowFlight(rollIn, GetParam()).PFD, kGlassHalf);
        double sum = 0;
        int n = 0;
        for (double x = -8; x <= 8; x += 0.05)
            if (pic.Magenta(x, L::kAttY + 3)) sum += x, ++n;
        ASSERT_GT(n, 0) << "no roll bar";
        EXPECT_GT(sum / n, 1) << "the roll bar at " << sum / n;
    }
    // Half a second after lift-off the nose is still coming up to the climb: the pitch bar
    // stands above the symbol.
    {
        const double t = ev.liftoff + 0.5;
        ASSERT_GT(ScriptedFlight::At(t).fdPitch - ScriptedFlight::At(t).pitch, 2);
        const Picture pic = PictureOf(sampletest::ShowFlight(t, GetParam()).PFD, kGlassHalf);
        double sum = 0;
        int n = 0;
        for (double y = L::kAttY - 5; y <= L::kAttY + 5; y += 0.05)
            if (pic.Magenta(3, y)) sum += y, ++n;
        ASSERT_GT(n, 0) << "no pitch bar";
        EXPECT_GT(sum / n - L::kAttY, 0.3) << "the pitch bar at " << sum / n;
    }
}

// --- the drift, through both link forms -------------------------------------------------------

// The ND's track line stands where the stand-in flies: the drift it shows is the heading less
// the track over the ground that the stand-in's wind makes, in the climb, the cruise and the
// descent, where the true airspeed is far above the indicated.
TEST_P(SampleStates, TheDriftIsTheHeadingLessTheTrackFlown) {
    using simserver::ScriptedFlight;
    const ScriptedFlight::Events& ev = ScriptedFlight::Timeline();
    double most = 0, thin = 0;
    for (double t : {(ev.overFlw + ev.turnBack) / 2, ev.topOfDescent - 60, ev.topOfDescent + 90}) {
        SCOPED_TRACE(t);
        const ScriptedFlight::State state = ScriptedFlight::At(t);
        thin = std::max(thin, state.tas - state.ias);
        frmPanel& p = sampletest::ShowFlight(t, GetParam());
        UserVistrel& nd = p.ND.Gauge();
        glass::DisplayND(nd);
        const double flown = Wrap(state.trueHeading - state.track);
        EXPECT_NEAR(glass::State().DriftAngle, flown, 0.5)
            << "heading " << state.trueHeading << ", track " << state.track << ", wind "
            << state.windDir << "/" << state.windKt;
        nd.NeedleID(glass::el::nd::kDrift);
        EXPECT_NEAR(nd.NeedleValue() * 180 / kPi, flown, 0.5) << "the track line";
        most = std::max(most, std::abs(flown));
    }
    EXPECT_GT(most, 2) << "the wind is felt";
    EXPECT_GT(thin, 40) << "the true airspeed well above the indicated";
}

// --- the altitude tape ------------------------------------------------------------------------

// The bright glyphs of a picture's rectangle (gauge units), each a box of connected bright
// pixels, sorted top to bottom, left to right.
struct Glyph {
    int left, top, right, bottom;  // pixels, inclusive
    bool cut = false;              // touches the rectangle's top or bottom
    int Height() const { return bottom - top + 1; }
    int Width() const { return right - left + 1; }
};
std::vector<Glyph> GlyphsIn(const d3d8::Image& image, double half, double x0, double x1, double y0,
                            double y1) {
    auto px = [&](double x) { return static_cast<int>(std::lround(image.width / 2.0 + x / half * image.width / 2)); };
    auto py = [&](double y) { return static_cast<int>(std::lround(image.height / 2.0 - y / half * image.height / 2)); };
    const int l = std::max(px(x0), 0), r = std::min(px(x1), image.width - 1);
    const int t = std::max(py(y1), 0), b = std::min(py(y0), image.height - 1);
    auto bright = [&](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
        return image.rgba[i] > 170 && image.rgba[i + 1] > 170 && image.rgba[i + 2] > 170;
    };
    std::vector<char> seen(static_cast<size_t>(image.width) * image.height, 0);
    std::vector<Glyph> out;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x) {
            if (seen[static_cast<size_t>(y) * image.width + x] || !bright(x, y)) continue;
            Glyph g{x, y, x, y};
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[static_cast<size_t>(y) * image.width + x] = 1;
            while (!stack.empty()) {
                auto [cx, cy] = stack.back();
                stack.pop_back();
                g = {std::min(g.left, cx), std::min(g.top, cy), std::max(g.right, cx), std::max(g.bottom, cy)};
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < l || nx > r || ny < t || ny > b) continue;
                    char& s = seen[static_cast<size_t>(ny) * image.width + nx];
                    if (s || !bright(nx, ny)) continue;
                    s = 1;
                    stack.push_back({nx, ny});
                }
            }
            g.cut = g.top <= t || g.bottom >= b;
            out.push_back(g);
        }
    return out;
}

// The labels of the PFD's altitude tape read as a pilot reads them: the two digits of the
// thousands, larger, then the three of the hundreds beside them ("10" "400", "01" "000"), the
// groups apart, each hundreds digit whole, none cut by the tape's edge. Measured on the
// picture, glyph box by glyph box, at 10,000 ft, 3,000 ft, FL350 and 1,400 ft on the ILS.
TEST(SampleStatesTape, TheAltitudeLabelsReadWhole) {
    namespace L = gaugeart::glasslayout::pfd;
    auto check = [](frmPanel& p) {
        const d3d8::Image& image = VistrelRender::PresentedImage(p.PFD.Gauge());
        // Right of the tape's marks, clear of the readout box and its drums.
        const double left = L::kAltX - 1.65, right = L::kAltRight + 0.1;
        std::vector<Glyph> glyphs = GlyphsIn(image, kGlassHalf, left, right, L::kAttY + 2.3, L::kTapeTop - 0.2);
        const std::vector<Glyph> below = GlyphsIn(image, kGlassHalf, left, right, L::kTapeBottom + 0.2, L::kAttY - 2.3);
        glyphs.insert(glyphs.end(), below.begin(), below.end());
        const int rightEdge = static_cast<int>(std::lround(image.width / 2.0 + L::kAltRight / kGlassHalf * image.width / 2));
        // The glyphs of one label share their rows.
        struct Label {
            int top, bottom;
            std::vector<Glyph> glyphs;
        };
        std::vector<Label> labels;
        for (const Glyph& g : glyphs) {
            auto same = std::find_if(labels.begin(), labels.end(),
                                     [&](const Label& l) { return g.top <= l.bottom && g.bottom >= l.top; });
            if (same == labels.end()) {
                labels.push_back({g.top, g.bottom, {g}});
            } else {
                same->top = std::min(same->top, g.top);
                same->bottom = std::max(same->bottom, g.bottom);
                same->glyphs.push_back(g);
            }
        }
        int read = 0;
        for (Label& label : labels) {
            std::vector<Glyph>& l = label.glyphs;
            // A label the tape's window cuts is not read.
            if (std::any_of(l.begin(), l.end(), [](const Glyph& g) { return g.cut; })) continue;
            std::sort(l.begin(), l.end(), [](const Glyph& a, const Glyph& b) { return a.left < b.left; });
            std::string boxes;
            for (const Glyph& g : l)
                boxes += " [" + std::to_string(g.left) + "-" + std::to_string(g.right) + " x " +
                         std::to_string(g.top) + "-" + std::to_string(g.bottom) + "]";
            SCOPED_TRACE("label at rows " + std::to_string(label.top) + "-" + std::to_string(label.bottom) + ":" + boxes);
            const int tallest = std::max_element(l.begin(), l.end(), [](const Glyph& a, const Glyph& b) {
                                    return a.Height() < b.Height();
                                })->Height();
            std::vector<Glyph> thousands, hundreds;
            for (const Glyph& g : l) (g.Height() >= tallest - 1 ? thousands : hundreds).push_back(g);
            ASSERT_FALSE(thousands.empty());
            ASSERT_EQ(hundreds.size(), 3u) << "three digits of hundreds, each whole";
            for (size_t i = 1; i < 3; ++i) EXPECT_GT(hundreds[i].left, hundreds[i - 1].right);
            const int thousandsRight = thousands.back().right;
            EXPECT_LT(thousandsRight, hundreds[0].left) << "the thousands left of the hundreds, apart";
            EXPECT_LE(hundreds[0].left - thousandsRight, 2 * hundreds[0].Width()) << "the hundreds beside the thousands";
            EXPECT_GE(thousandsRight - thousands.front().left + 1, 2 * hundreds[1].Width()) << "two digits of thousands";
            EXPECT_GE(thousands[0].Height(), hundreds[1].Height() + 2) << "the thousands larger";
            EXPECT_LT(hundreds[2].right, rightEdge) << "cut by the tape's edge";
            ++read;
        }
        EXPECT_GE(read, 3);
    };
    for (const char* state : {"cruise", "descent-turn", "fl350"}) {
        SCOPED_TRACE(state);
        check(sampletest::Show(state, SimKind::FS));
    }
    // On the glideslope at 1,400 ft: the 1,000 ft label is "01" "000".
    using simserver::ScriptedFlight;
    double t = ScriptedFlight::Timeline().glideslope;
    while (ScriptedFlight::At(t).altitudeFt > 1400) t += 1;
    SCOPED_TRACE("1400 ft");
    check(sampletest::ShowFlight(t, SimKind::FS));
}

// --- the readouts ------------------------------------------------------------------------------

// The readouts' drums show their digits in their boxes: at rest one digit, whole; rolling, the
// digits coming and going, inside the box; never a neighbour across the box's frame or beyond
// it. The speed's ones and the altitude's hundreds, at rest (240 kt, 10,000 ft) and rolling
// (240.5 kt, 10,050 ft), where no tape label or mark stands beside the box.
TEST(SampleStatesReadout, TheDrumsShowTheirDigitsInsideTheirBoxes) {
    namespace L = gaugeart::glasslayout::pfd;
    struct Column {
        const char* name;
        double x0, x1;  // the drum's digit, clear of the tapes' marks and the tens' window
    };
    const Column columns[] = {{"speed ones", -12.7, -12.0},
                              {"altitude hundreds", L::kAltX - 0.5, L::kAltX + 0.4}};
    struct State {
        const char* name;
        bool rest;
        std::vector<std::string> sets;
    };
    const State states[] = {
        {"at rest", true, {"02BC=U32:30720", "0574=S32:3048", "0570=U32:0"}},
        {"rolling", false, {"02BC=U32:30784", "0574=S32:3063", "0570=U32:1030792151"}},
    };
    const double box = L::kBoxHalfHeight, frame = 0.14;
    for (const State& st : states) {
        SCOPED_TRACE(st.name);
        frmPanel& p = sampletest::ShowWith("cruise", SimKind::FS, st.sets,
                                           std::string("readout-") + (st.rest ? "rest" : "rolling"));
        const d3d8::Image& image = VistrelRender::PresentedImage(p.PFD.Gauge());
        const double ay = L::kAttY;
        for (const Column& c : columns) {
            SCOPED_TRACE(c.name);
            // Inside the frame.
            const std::vector<Glyph> in = GlyphsIn(image, kGlassHalf, c.x0, c.x1, ay - box + frame + 0.05,
                                                   ay + box - frame - 0.05);
            ASSERT_FALSE(in.empty()) << "no digit";
            if (st.rest) {
                std::string boxes;
                for (const Glyph& g : in)
                    boxes += " [" + std::to_string(g.left) + "-" + std::to_string(g.right) + " x " +
                             std::to_string(g.top) + "-" + std::to_string(g.bottom) + "]";
                EXPECT_EQ(in.size(), 1u) << "one digit at rest:" << boxes;
                EXPECT_FALSE(in[0].cut) << "the digit whole";
            }
            // Beyond the frame, above and below.
            for (double y0 : {ay + box + 0.1, ay - box - 0.9}) {
                const std::vector<Glyph> out = GlyphsIn(image, kGlassHalf, c.x0, c.x1, y0, y0 + 0.8);
                EXPECT_TRUE(out.empty()) << out.size() << " glyphs at the box's " << (y0 > ay ? "top" : "bottom")
                                         << ", the first rows " << (out.empty() ? 0 : out[0].top) << "-"
                                         << (out.empty() ? 0 : out[0].bottom);
            }
        }
    }
}

// The radio heads show a frequency as a radio does, with two decimals, though the link hands
// them the frame's text ("121.9"): the sample's COM 1, NAV 1 and ADF on the approach.
TEST(SampleStatesRadios, FrequenciesReadAsARadioShowsThem) {
    frmPanel& p = sampletest::ShowFlight(simserver::ScriptedFlight::Timeline().glideslope + 30, SimKind::FS);
    const struct {
        int16_t display, element;
        const char* shown;
    } kCases[] = {{0, 0, "121.90"}, {0, 1, "122.80"}, {1, 0, "110.30"}, {1, 1, "114.20"}, {3, 0, "375.0"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.display) + "/" + std::to_string(c.element));
        ASSERT_TRUE(p.NavCom.Exists(c.display));
        agauge::AGauge& radio = p.NavCom(c.display);
        radio.NeedleID(c.element);
        EXPECT_EQ(radio.NeedleText(), c.shown) << "given " << vb::CStr(radio.NeedleValue());
    }
}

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

// NAV 1 tuned to BARLEY (BRL, 115.50), a VOR without a DME, and heard: its receiver gives the
// module's "no station" ";;.;" for the DME. No display of the sample shows a distance for it:
// the PFD's, the ND's VOR 1 block and corner, the HSI's and the radio DME head's; the ident
// and the "DME" labels stay.
TEST(SampleStatesRadios, AReceiverWithoutDmeShowsNoDistanceAnywhere) {
    frmPanel& p = sampletest::ShowWith(
        "cruise", SimKind::FS,
        {"0350=U16:5456", "3000=STR:6:BRL", "0C4B=U8:1", "0C29=STR:4:;;.;", "0C2E=STR:4:;;;."},
        "no-dme");
    panel::PanelState& s = panel::State();
    ASSERT_EQ(s.NavRadios[1].ToFrom, 1) << "the VOR heard";
    s.DmeStatus = 1;
    s.EfisNavSwitchL = 0;
    instruments::DisplayRadio(p, s);
    glass::DisplayND(p.ND.Gauge());
    auto caption = [](UserVistrel& g, int16_t id) {
        g.CaptionID(id);
        return g.Caption();
    };
    namespace pe = glass::el::pfd;
    namespace nd = glass::el::nd;
    EXPECT_EQ(vb::Trim(caption(p.PFD.Gauge(), pe::kNavIdent)), "BRL");
    EXPECT_EQ(caption(p.PFD.Gauge(), pe::kNavDme), "") << "the PFD";
    EXPECT_EQ(caption(p.ND.Gauge(), nd::kSelector1 + 2), "DME");
    EXPECT_EQ(caption(p.ND.Gauge(), nd::kSelector1 + 3), "") << "the ND's VOR 1 block";
    EXPECT_EQ(caption(p.ND.Gauge(), nd::kCorner0 + 4), "") << "the ND's corner";
    EXPECT_EQ(caption(p.HSInd.Gauge(), 1), "") << "the HSI";
    ASSERT_TRUE(p.NavCom.Exists(6));
    agauge::AGauge& head = p.NavCom(6);
    for (int16_t n = 0; n <= 2; ++n) {
        head.NeedleID(n);
        EXPECT_EQ(head.NeedleText(), "") << "the DME head's needle " << n;
    }
}

// The readout at 9,996 ft, a few feet below the level-off at 10,000: the sample PFD's thousands
// in the box read 10, as its drums have rolled into 10,000.
TEST(SampleStatesReadout, At9996FeetTheReadoutHasRolledInto10000) {
    // 9,996 ft in metres: 3046 and a part of 2^32.
    frmPanel& p = sampletest::ShowWith("cruise", SimKind::FS, {"0574=S32:3046", "0570=U32:3353091718"},
                                       "readout-9996");
    ASSERT_NEAR(panel::State().SmoothAlt, 9996, 1);
    UserVistrel& pfd = p.PFD.Gauge();
    pfd.CaptionID(glass::el::pfd::kAltThousands);
    EXPECT_EQ(pfd.Caption(), "10");
}

// In a left turn of 35 degrees the pitch ladder's numbers stay inside the attitude window: the
// two tapes, their readout boxes left out, look as they do with the wings level (the ladder's
// rungs far up and down the drum, turned with the bank, printed their numbers over the
// altitude tape).
TEST(SampleStatesAttitude, TheLadderStaysOffTheTapesInASteepTurn) {
    namespace L = gaugeart::glasslayout::pfd;
    auto pfdAt = [](const char* bank) {
        return VistrelRender::PresentedImage(
            sampletest::ShowWith("descent-turn", SimKind::FS, {bank}, "ladder").PFD.Gauge());
    };
    const d3d8::Image level = pfdAt("057C=U32:0");
    const d3d8::Image turn = pfdAt("057C=U32:417566880");  // 35 degrees, left wing down
    ASSERT_EQ(level.width, turn.width);
    auto differing = [&](double x0, double x1) {
        int n = 0;
        const Picture a{level, kGlassHalf}, b{turn, kGlassHalf};
        const double step = 2 * kGlassHalf / level.width;
        for (double y = L::kTapeBottom; y <= L::kTapeTop; y += step) {
            if (std::abs(y - L::kAttY) < L::kBoxHalfHeight + 0.3) continue;  // the readout box
            for (double x = x0; x <= x1; x += step) {
                const Picture::Rgb p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(differing(L::kAltLeft + 0.1, L::kAltRight - 0.1), 0) << "the altitude tape";
    EXPECT_EQ(differing(L::kSpdLeft + 0.1, L::kSpdRight - 0.1), 0) << "the speed tape";
}

// --- a round of reading: an engine out, a go-around, a cruise with an imbalance, a low ILS ------

// Where a dial's needle points, read against the labels of its ring 2 as a pilot reads it: the
// value between the two labels about it.
double DialReading(panel::VistrelControl& c, const std::string& file, double r, double from,
                   double to, const std::vector<double>& labels) {
    const double got = PictureOf(c, kDialHalf).NeedleAngle(r, from, to);
    for (size_t i = 0; i + 1 < labels.size(); ++i) {
        const double a = LabelAngle(file, 2, vb::CStr(labels[i]));
        const double b = LabelAngle(file, 2, vb::CStr(labels[i + 1]));
        const double part = Wrap(got - a) / Wrap(b - a);
        if (part >= 0 && part <= 1) return labels[i] + part * (labels[i + 1] - labels[i]);
    }
    return -1;
}

// The middle of the runs of pixels along a line of the picture, from `from` to `to` plane
// units: the point at t is origin + t * direction.
std::vector<double> RunsAlong(const Picture& pic, double ox, double oy, double dx, double dy,
                              double from, double to, bool (Picture::*is)(double, double) const) {
    std::vector<double> middles;
    double start = 0;
    bool in = false;
    const double step = 0.02;
    for (double t = from; t <= to + step / 2; t += step) {
        const bool hit = (pic.*is)(ox + t * dx, oy + t * dy) && t < to;
        if (hit && !in) start = t;
        if (!hit && in) middles.push_back((start + t - step) / 2);
        in = hit;
    }
    return middles;
}

// The ILS of 25L flown one dot left and 1.5 dots low, in 25 kt of crosswind: the HSI's bar
// stands one dot left of its centre and its glideslope pointer 1.5 dots up, each measured on
// the picture against the dots the dial draws; two dots right bring the bar to the outer dot.
// The PFD shows both pointers too.
TEST(SampleStatesRound, TheHsiShowsTheDeviationInDotsAsThePfdDoes) {
    const struct {
        const char* name;
        std::vector<std::string> sets;
        double barDots, gsDots;
    } kCases[] = {{"one dot left, 1.5 dots low", {}, -64 / 63.5, 89 / 59.5},
                  {"two dots right, on the glideslope", {"0C48=S8:127", "0C49=S8:0"}, 2, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        frmPanel& p = sampletest::ShowWith("ils-low", SimKind::FS, c.sets, "ils-low");
        const panel::PanelState& s = panel::State();
        ASSERT_EQ(s.NavRadios[1].ToFrom, 1) << "the localiser heard";
        const Picture hsi = PictureOf(p.HSInd, kDialHalf);
        // The course stands 249 - 260 degrees from the lubber line; across it, to the right.
        const double across = (249.0 - 260.0 + 90) * kPi / 180;
        const double dx = std::sin(across), dy = std::cos(across);
        const std::vector<double> bar = RunsAlong(hsi, 0, 0, dx, dy, -9, 9, &Picture::Magenta);
        ASSERT_EQ(bar.size(), 1u) << "one deviation bar across the course";
        // The dots of the side the bar is not on.
        const double side = bar[0] < 0 ? 1 : -1;
        std::vector<double> dots = RunsAlong(hsi, 0, 0, side * dx, side * dy, 2, 9, &Picture::Bright);
        ASSERT_GE(dots.size(), 2u) << "the dots at one and two dots";
        const double dot = std::abs(c.barDots) < 1.5 ? dots[0] : dots[1];
        const double want = std::abs(c.barDots) < 1.5 ? c.barDots : c.barDots / 2;
        EXPECT_NEAR(bar[0] / dot, want, 0.12) << "the bar at " << bar[0] << ", the dots at "
                                              << dots[0] << " and " << dots[1];
        // The glideslope's pointer over its column of dots right of the centre.
        namespace L = gaugeart::layout;
        const std::vector<double> gs =
            RunsAlong(hsi, L::kHsiGsX, 0, 0, 1, -6.5, 6.5, &Picture::Magenta);
        const std::vector<double> gsDots =
            RunsAlong(hsi, L::kHsiGsX, 0, 0, 1, -6.5, 6.5, &Picture::Bright);
        ASSERT_EQ(gs.size(), 1u) << "one glideslope pointer";
        std::string seen;
        for (double y : gsDots) seen += " " + vb::CStr(y);
        // The pointer may cover one of the five.
        ASSERT_GE(gsDots.size(), 4u) << "the glideslope's dots:" << seen;
        const double spacing = (gsDots.back() - gsDots.front()) / 4;
        EXPECT_NEAR(gs[0] / spacing, c.gsDots, 0.12) << "the pointer at " << gs[0];
        UserVistrel& pfd = p.PFD.Gauge();
        for (int16_t n : {glass::el::pfd::kLocaliser, glass::el::pfd::kGlideslope}) {
            pfd.NeedleID(n);
            EXPECT_TRUE(pfd.NeedleOn()) << "the PFD's pointer " << n;
        }
    }
}

// The cruise at FL370 with 7,000 lb in the left main tank and 6,000 lb in the right: the fuel
// dials, marked "LB x1000", read 7 and 6 against their labels, a 1,000-lb imbalance.
TEST(SampleStatesRound, TheFuelDialsReadThousandsOfPounds) {
    frmPanel& p = sampletest::Show("fl370-tailwind", SimKind::FS);
    const std::vector<double> labels = {0, 2, 4, 6, 8};
    const double left = DialReading(p.Fuel(0), "Fuel1", 9, -135, 135, labels);
    const double right = DialReading(p.Fuel(1), "Fuel2", 9, -135, 135, labels);
    EXPECT_NEAR(left, 7.0, 0.15);
    EXPECT_NEAR(right, 6.0, 0.15);
    EXPECT_NEAR(left - right, 1.0, 0.2) << "the imbalance";
    const std::string ini =
        (sampletest::Sample().Root() / "Cockpits/Generic/gauges1/Fuel1.ini").string();
    EXPECT_EQ(win32::GetPrivateProfileString("Caption1", "Caption", "", ini), "LB x1000");
    // A full tank stands at the scale's end: 1,200 gallons of 6.7 lb.
    UserVistrel& g = p.Fuel(0).Gauge();
    g.ScaleID(0);
    EXPECT_NEAR(g.ScaleMaxValue(), 1200 * 6.7 / 1000, 1e-9);
}

// Engine 2 shut down in a descent, a go-around at TOGA thrust: the N1 readouts read each
// engine, the airspeed needle the speed flown.
TEST(SampleStatesRound, TheEnginesAndTheAirspeedReadTheStateFlown) {
    const struct {
        const char* state;
        const char* n1[2];
        double kt, low, high;
    } kCases[] = {{"engine-out-descent", {"45", "12"}, 280, 280, 320},
                  {"go-around", {"95", "95"}, 150, 120, 160}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.state);
        frmPanel& p = sampletest::Show(c.state, SimKind::FS);
        engine::DisplayEng();
        for (int16_t e = 0; e < 2; ++e)
            EXPECT_EQ(readings::Readout(p.dgN1(e)), c.n1[e]) << "N1 " << e + 1;
        const double a = LabelAngle("Asi", 2, vb::CStr(c.low));
        const double b = LabelAngle("Asi", 2, vb::CStr(c.high));
        const double want = a + (c.kt - c.low) / (c.high - c.low) * Wrap(b - a);
        const double got = PictureOf(p.Asi, kDialHalf).NeedleAngle(10, 25, 335);
        EXPECT_NEAR(Wrap(got - want), 0, 4) << "needle at " << got << ", " << c.kt << " kt at " << want;
    }
}

// --- the start ---------------------------------------------------------------------------------

// The first seconds of a start, as the program's loop runs them: the panel window comes to the
// front (it sets the flaps to 10 until the first frame), the display cycle runs on its timer
// before the link's first frame or only after it, then the panel takes the frames of the
// stand-in's flight, from the gate and in flight (335 s in, the demo's start). Neither the
// flaps of the window nor anything else the panel holds before its first frame raises an
// error: no error text in the log, which takes every text the status bar shows.
TEST(SampleStart, NoErrorTextInTheFirstSecondsFromTheGateOrInFlight) {
    frmPanel& p = sampletest::Sample().Panel();
    for (const double startAt : {0.0, 335.0})
        for (const bool displayFirst : {true, false}) {
            SCOPED_TRACE(std::string(startAt == 0 ? "from the gate" : "in flight") +
                         (displayFirst ? ", the display cycle first" : ", the frame first"));
            // The state of a panel just loaded: no frame yet, so no flap step from the link.
            panel::State().ResetForLoad();
            panel::FlapIncrement() = 0;
            panel::ResetErrorLog();
            const size_t before = sampletest::LogText().size();
            p.Form_Activate();
            if (displayFirst) p.display();
            simserver::ScriptedFlight flight(SimKind::FS, sampletest::SampleStations());
            for (double t = startAt; t < startAt + 2; t += 0.5) {
                simserver::OffsetSpace space(SimKind::FS);
                flight.Update(t, space);
                sampletest::ServeSpace(space, SimKind::FS);
                p.StartPanel();
                p.display();
            }
            const std::string added = sampletest::LogText().substr(before);
            EXPECT_EQ(added.find("Error"), std::string::npos) << added;
            EXPECT_EQ(added.find("Overflow"), std::string::npos) << added;
        }
}

}  // namespace
