// Every sample gauge and every fixture gauge drawn both ways, layered (every draw as the passes
// make it) and composited (draws that change no pixel left out, layers composed, an underlay in
// place of what held still), over a run of frames in which values move, layers turn and change
// and hold still again: no pixel of any frame may part by more than one step in any channel
// (both paths cut an element's quad to where its texture shows the same way, so both read the
// same texels from the same corners). The fixture cases between them put the mask, the captions,
// the icons, the nav-map layer and each scale in every pass of a two-pass gauge.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "tests/render/ImageCompare.h"

namespace {

using Sets = std::vector<std::string>;  // Member=Value, in order

const std::string kData = std::string(SKYREND_SOURCE_DIR) + "/data";
const std::string kFixtures = std::string(SKYREND_SOURCE_DIR) + "/tests/render/fixtures/data";

// What a value input writes when the gauge's main value moves to v.
using Mover = Sets (*)(double v);

Sets Needle(double v) {
    return {"NeedleID=0", "NeedleValue=" + std::to_string(v)};
}
// The attitude drum: every ring turns with pitch, the pointer with bank.
Sets Attitude(double v) {
    Sets s;
    for (int ring = 0; ring < 5; ++ring) {
        s.push_back("TicID=" + std::to_string(ring));
        s.push_back("TicValue=" + std::to_string(-v / 10));
        s.push_back("TicOrthoValue=" + std::to_string(-v / 4));
    }
    s.push_back("NeedleID=0");
    s.push_back("NeedleValue=" + std::to_string(v / 4));
    return s;
}
// The heading card turns the back picture.
Sets Heading(double v) {
    return {"BackPicValue=" + std::to_string(-v)};
}

// Two wide rings of one colour each over the same sweep, that turn a hair and trade colours on
// every move: each colour still covers nearly every pixel it covered, yet which lies on top
// changed colour. Drawn large, so that what changed is not all bridged into one rectangle.
Sets TradingRings(double v) {
    const bool odd = int(v / 15) % 2 != 0;
    const std::string turn = "AnnularValue=" + std::to_string(v / 1000);
    return {"AnnularID=0", turn, std::string("AnnularColor=") + (odd ? "255" : "16711680"),
            "AnnularID=1", turn, std::string("AnnularColor=") + (odd ? "16711680" : "255")};
}
const Sets kTwoRings = {"Annulars=2",
                        "AnnularID=0",
                        "AnnularInnerRadius=1",
                        "AnnularOuterRadius=17",
                        "AnnularStartValue=40",
                        "AnnularStopValue=130",
                        "AnnularID=1",
                        "AnnularOn=True",
                        "AnnularScaleID=0",
                        "AnnularInnerRadius=1",
                        "AnnularOuterRadius=17",
                        "AnnularStartValue=40",
                        "AnnularStopValue=130"};

// A hairline ring (thinner than two pixels) and a wide sector of one colour, both turning a
// fraction of a pixel on every move, the other way round from each other: the pixels that change
// lie along the hairline and the sector's edges, where a cell holds a few of them, and a cell
// marked too narrowly, or a cell taken for settled where an edge moved, keeps a stale pixel.
Sets Hairs(double v) {
    return {"AnnularID=0", "AnnularValue=" + std::to_string(v / 300), "AnnularID=1",
            "AnnularValue=" + std::to_string(-v / 400)};
}
const Sets kHairs = {"Annulars=2",
                     "AnnularID=0",
                     "AnnularInnerRadius=18.9",
                     "AnnularOuterRadius=19",
                     "AnnularColor=16777215",
                     "AnnularID=1",
                     "AnnularOn=True",
                     "AnnularScaleID=0",
                     "AnnularColor=255",
                     "AnnularInnerRadius=2",
                     "AnnularOuterRadius=16",
                     "AnnularStartValue=40",
                     "AnnularStopValue=130"};

Sets Plus(Sets a, const Sets& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Two wide sectors of one colour, a quarter of the dial each on opposite sides of its centre, their
// straight edges about along its axes, turned a few tenths of a degree either way: an edge moves by
// more the farther it lies from the centre, so that along a stretch of it the edge lies in the last
// column (or row) of pixels of a cell in one frame and short of it in the next, or crosses the cell
// edge, and that column changes. A cell counted covered where a sector falls a pixel short of its
// last column or of its first or last row is taken for settled and keeps the stale pixels.
Sets SquareEdges(double v) {
    // Degrees by the frame's value (60, 75, 90, 100 and on by tens).
    constexpr double kTurn[] = {0.3, 0.5, 0, 0.3, -0.3, -0.5, -0.3, 0, -0.5, 0.5, 0.3};
    const double turn = kTurn[(int(v) - 60) / 10];
    return {"AnnularID=0", "AnnularValue=" + std::to_string(turn), "AnnularID=1",
            "AnnularValue=" + std::to_string(180 + turn)};
}
Sets Quarter(int id) {
    return {"AnnularID=" + std::to_string(id),
            "AnnularOn=True",
            "AnnularScaleID=0",
            "AnnularColor=255",
            "AnnularInnerRadius=2",
            "AnnularOuterRadius=16",
            "AnnularStartValue=33.3333333",
            "AnnularStopValue=100"};
}
const Sets kQuarters = Plus(Plus({"Annulars=2"}, Quarter(0)), Quarter(1));

// The backlight overlay and the dark glare as the panel program sets them at night.
const Sets kLit = {"Overlays=1",          "OverlayID=0", "OverlayOn=True", "OverlayColor=4235519",
                   "BacklightOpacity=60", "Glares=1",    "GlareID=0",      "GlareOn=True",
                   "DarkGlareOpacity=25"};

// A nav-map layer around scale 0: two symbols, a dashed and a plain line, a label.
void AddMap(UserVistrel& c) {
    c.InitData();
    std::vector<int16_t> opa{255, 200};
    std::vector<int32_t> clr{0x00FFFF, 0xFF00FF};
    std::vector<float> x{-6, 5}, y{4, -3}, rot{0, 30}, length{0, 2};
    std::vector<std::string> type{"VOR", "NDB"};
    std::vector<bool> valid{true, true};
    c.SetSymbols_6(opa, clr, x, y, type, rot, 20, length, valid);
    std::vector<float> x1{-10, 2}, y1{-10, 0}, x2{10, 12}, y2{8, 6}, crs{40, 60};
    std::vector<int16_t> lopa{255, 255}, multi{1, 0};
    std::vector<int32_t> lclr{0x00FF00, 0xFFFFFF};
    std::vector<std::string> id{"A", "B"};
    c.SetLines_6(x1, y1, x2, y2, crs, lopa, lclr, id, multi, valid);
    std::vector<int32_t> back{0, 0};
    std::vector<std::string> ids{"ABC", "XY"}, types{"VOR", "NDB"};
    float course = 20;
    c.SetMapLabels(clr, back, x, y, ids, types, course, valid);
    c.SetMapTransformationXYR(1, 2, 20);
}

// What the composited control is expected to reuse over the frames: an underlay for the draws
// that hold still beneath the moving value, a composed run of layers over changing content.
enum Reuse { kNone = 0, kUnderlay = 1, kLayer = 2 };

struct Case {
    const char* name;
    const std::string* root;
    const char* cockpit;
    const char* file;
    Sets sets;  // after the scene build, before the first frame
    Mover move;
    int reuse;
    void (*setup)(UserVistrel&) = nullptr;
    int16_t pixels = 256;
};

const Case kCases[] = {
    {"Asi", &kData, "\\Cockpits\\Generic\\gauges1\\", "Asi", {}, Needle, kUnderlay},
    {"AsiLit", &kData, "\\Cockpits\\Generic\\gauges1\\", "Asi", kLit, Needle, kUnderlay},
    {"Hori", &kData, "\\Cockpits\\Generic\\gauges1\\", "Hori", {}, Attitude, kNone},
    {"HoriLit", &kData, "\\Cockpits\\Generic\\gauges1\\", "Hori", kLit, Attitude, kNone},
    {"DirInd", &kData, "\\Cockpits\\Generic\\gauges1\\", "DirInd", {}, Heading, kNone},
    {"DirIndLit", &kData, "\\Cockpits\\Generic\\gauges1\\", "DirInd", kLit, Heading, kNone},
    {"Speed", &kFixtures, "\\Cockpits\\Test\\", "Speed1", {}, Needle, kUnderlay},
    {"SpeedTradingRings", &kFixtures, "\\Cockpits\\Test\\", "Speed1", kTwoRings, TradingRings,
     kNone, nullptr, 640},
    {"SpeedHairs", &kFixtures, "\\Cockpits\\Test\\", "Speed1", kHairs, Hairs, kNone, nullptr, 640},
    {"SpeedSquareEdges", &kFixtures, "\\Cockpits\\Test\\", "Speed1", kQuarters, SquareEdges, kNone,
     nullptr, 640},
    {"SpeedLit", &kFixtures, "\\Cockpits\\Test\\", "Speed1", kLit, Needle, kUnderlay},
    {"Compass", &kFixtures, "\\Cockpits\\Test\\", "Compass1", kLit, Needle, kUnderlay},
    {"Hub", &kFixtures, "\\Cockpits\\Test\\", "Hub1", kLit, Heading, kNone},
    // Two passes: scale 0 in the first, scale 1, the mask and the icon in the second.
    {"Speed2", &kFixtures, "\\Cockpits\\Test\\", "Speed2", {}, Needle, kUnderlay},
    {"Speed2Lit", &kFixtures, "\\Cockpits\\Test\\", "Speed2", kLit, Needle, kUnderlay},
    {"Speed2MaskFirst", &kFixtures, "\\Cockpits\\Test\\", "Speed2", Plus({"MaskDrawOrder=0"}, kLit),
     Needle, kUnderlay},
    {"Speed2MaskNever", &kFixtures, "\\Cockpits\\Test\\", "Speed2", Plus({"MaskDrawOrder=2"}, kLit),
     Needle, kUnderlay},
    {"Speed2CaptionsLastIconsFirst", &kFixtures, "\\Cockpits\\Test\\", "Speed2",
     Plus({"CaptionDrawOrder=1", "IconDrawOrder=0"}, kLit), Needle, kUnderlay},
    {"Speed2ScalesSwapped", &kFixtures, "\\Cockpits\\Test\\", "Speed2",
     Plus({"ScaleID=0", "ScaleDrawOrder=1", "ScaleID=1", "ScaleDrawOrder=0"}, kLit), Needle,
     kUnderlay},
    {"Speed2ScalesTogether", &kFixtures, "\\Cockpits\\Test\\", "Speed2",
     Plus({"ScaleID=1", "ScaleDrawOrder=0", "MaskDrawOrder=0"}, kLit), Needle, kUnderlay},
    {"Speed2MapFirst", &kFixtures, "\\Cockpits\\Test\\", "Speed2",
     Plus({"SymbolDrawOrder=0"}, kLit), Needle, kUnderlay, AddMap},
    {"Speed2MapLast", &kFixtures, "\\Cockpits\\Test\\", "Speed2", Plus({"SymbolDrawOrder=1"}, kLit),
     Needle, kUnderlay, AddMap},
    // The bezel grown past the mask's edge: the two compose exactly, over the first pass's moving
    // needle. Grown by 1.1, not more: from about 1.55 up the bezel's rim lies outside the view,
    // the frame picture changes no pixel and is left out, and nothing is left to compose.
    {"Speed2WideFrame",
     &kFixtures,
     "\\Cockpits\\Test\\",
     "Speed2",
     {"FramePicScale=1.1", "FrameFlag=True"},
     Needle,
     kUnderlay | kLayer},
};

// The frames after the first: the value moves and holds still, a ring turns under the layers,
// the background colour changes, the mask turns, the backlight dims, the frame grows.
std::vector<Sets> Frames(const Case& k) {
    return {k.move(60),
            k.move(75),
            k.move(90),
            Plus({"TicID=0", "TicValue=10"}, k.move(90)),
            k.move(100),
            {"BackColor=4210752"},
            k.move(110),
            {"MaskpicValue=15"},
            k.move(120),
            k.move(130),
            {"BacklightOpacity=120"},
            k.move(140),
            {"FramePicScale=1.2", "FrameFlag=True"},
            k.move(150),
            k.move(160)};
}

vb::Variant ValueOf(const std::string& text) {
    if (!text.empty() && vb::IsNumeric(text)) return vb::Variant(vb::Val(text));
    if (text == "True") return vb::Variant(true);
    if (text == "False") return vb::Variant(false);
    return vb::Variant(text);
}

void Apply(UserVistrel& c, const Sets& sets) {
    for (const std::string& s : sets) {
        size_t eq = s.find('=');
        c.Let(s.substr(0, eq), ValueOf(s.substr(eq + 1)));
    }
}

std::unique_ptr<UserVistrel> Make(const Case& k, VistrelRender::DrawPath path) {
    auto c = std::make_unique<UserVistrel>();
    VistrelRender::SetDrawPath(*c, path);
    c->AvionelPath(*k.root);
    c->CockpitPath(k.cockpit);
    c->ReadIniFile(k.file);
    c->RenderWidth(k.pixels);
    c->RenderHeight(k.pixels);
    c->RelativeResolution(1.0f);
    c->DirectionX(0);
    c->DirectionY(1);
    EXPECT_TRUE(c->Initialise());
    c->InitScale();
    if (k.setup) k.setup(*c);
    Apply(*c, k.sets);
    return c;
}

class CompositedGauge : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        if (!d3d8::gl::Available())
            GTEST_SKIP() << "no OpenGL ES context: " << d3d8::gl::UnavailableReason();
        d3d8::gl::UseGlDevices();
    }
    void TearDown() override { d3d8::SetDeviceFactory({}); }
};

TEST_P(CompositedGauge, DrawsWhatTheLayersDraw) {
    const Case& k = GetParam();
    std::unique_ptr<UserVistrel> layered, composited;
    try {
        layered = Make(k, VistrelRender::DrawPath::Layered);
        composited = Make(k, VistrelRender::DrawPath::Composited);
    } catch (const vb::Error& e) {
        FAIL() << k.file << " does not load: " << e.Number() << " " << e.Description();
    }
    std::vector<Sets> frames = Frames(k);
    frames.insert(frames.begin(), Sets{});
    for (size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        Apply(*layered, frames[f]);
        Apply(*composited, frames[f]);
        layered->Render();
        composited->Render();
        const d3d8::Image& a = VistrelRender::PresentedImage(*layered);
        const d3d8::Image& b = VistrelRender::PresentedImage(*composited);
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        const rendertest::Worst worst = rendertest::WorstChannel(a, b);
        EXPECT_LE(worst.diff, 1) << worst;
    }
    auto counts = VistrelRender::Counts(*composited);
    if (k.reuse & kUnderlay) {
        EXPECT_GT(counts.underlaysReused, 0u);
    }
    if (k.reuse & kLayer) {
        EXPECT_GT(counts.layersReused, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(SamplesAndFixtures, CompositedGauge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
