// The sample glass displays over a run of changing states (the aircraft moving in one value or
// in all, holding still, a map moving and turning, a new range, a CDU line or its scratchpad
// typed, then the scripted standard-rate turn as the display cycle draws it): each
// frame drawn as the display cycle draws it, only where it changed since the last one, is the
// same frame drawn afresh in full, pixel for pixel, and the frame the layered path draws (every
// draw of the passes in their order); on Mesa's default path and again without SSE (ctest's
// test_displays_glass_nosse), whose sums round otherwise. The runs go through the display routines from
// a fresh state, so their scenes are the same frame by frame.

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "GlassFlight.h"
#include "GlassTestSupport.h"
#include "gaugelib/RenderState.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "tests/render/ImageCompare.h"

namespace {

using namespace glasstest;

using Step = std::function<void(panel::PanelState&, UserVistrel&)>;

void Climb(panel::PanelState& s) {
    glassflight::Fly(s, glassflight::kClimb);
}

// The states after the first, one change (or none) each.
const std::vector<Step>& Steps() {
    static const std::vector<Step> steps = {
        [](panel::PanelState& s, UserVistrel&) { s.SmoothIAS = s.CurrentIAS = 237.1f; },
        [](panel::PanelState& s, UserVistrel&) { s.SmoothAlt = s.CurrentAlt = 12372; },
        [](panel::PanelState&, UserVistrel&) {},
        [](panel::PanelState& s, UserVistrel&) { s.SmoothHeading = 59.4f; },
        [](panel::PanelState& s, UserVistrel&) {
            s.SmoothBank = 16;
            s.SmoothPitch = 7;
        },
        [](panel::PanelState& s, UserVistrel&) { s.CurrentVS = 1400; },
        [](panel::PanelState& s, UserVistrel&) {
            s.MapLatValue = 49.79;
            s.MapLonValue = 8.29;
        },
        [](panel::PanelState& s, UserVistrel&) {
            s.SmoothIAS = s.CurrentIAS = 241;
            s.SmoothAlt = s.CurrentAlt = 12500;
            s.SmoothHeading = 61;
            s.SmoothBank = 9;
            s.SmoothPitch = 5;
            s.MapLatValue = 49.80;
        },
        [](panel::PanelState& s, UserVistrel&) { s.NdRange = 80; },
        [](panel::PanelState& s, UserVistrel&) { s.FdSwitch = 0; },
        [](panel::PanelState&, UserVistrel& g) {
            g.CaptionID(glass::el::cdu::kScratchpad);
            g.Caption("ZXFA");
        },
        [](panel::PanelState&, UserVistrel& g) {
            g.CaptionID(glass::el::cdu::kScratchpad);
            g.Caption("ZXF");
        },
        [](panel::PanelState&, UserVistrel& g) {
            g.CaptionID(glass::el::cdu::kTitle);
            g.Caption("ROUTE");
        },
        [](panel::PanelState& s, UserVistrel&) { Climb(s); },
    };
    return steps;
}

// Then the scripted turn as the display cycle draws it, with bank and heading changing on every
// tick and a render with the values held between two ticks.
std::vector<Step> AllSteps() {
    std::vector<Step> steps = Steps();
    for (int64_t i = 60; i < 68; ++i)
        steps.push_back([i](panel::PanelState& s, UserVistrel&) { glassflight::Turn(s, i); });
    return steps;
}

struct Display {
    const char* name;
    const char* file;
    const char* gauges;
    std::function<void(UserVistrel&)> cycle;
};

const Display kDisplays[] = {
    {"BoeingPfd", "PFD", "gauges1", [](UserVistrel& g) { glass::DisplayPfdBoeing(g); }},
    {"CessnaPfd", "PFD", "gauges2", [](UserVistrel& g) { glass::DisplayPfdCessna(g); }},
    {"NdMap", "ND3", "gauges1", [](UserVistrel& g) { glass::DisplayND(g); }},
    {"NdCentred", "ND6", "gauges1", [](UserVistrel& g) { glass::DisplayND(g); }},
    {"Cdu", "CDU", "gauges1", [](UserVistrel& g) { glass::DisplayCDU(g); }},
};

// How a run draws its frames: as the display cycle does (only where they changed), each afresh
// in full on the composited path, or every draw as the passes make it (the layered path).
enum class Way { Cycle, Afresh, Layered };

// One frame of `g` drawn the way a run draws it (`draw` renders it), its picture kept: afresh,
// the composited path is set again first, which forgets the frame before.
template <class Draw>
void DrawFrameInto(std::vector<d3d8::Image>& frames, UserVistrel& g, Way way, Draw&& draw) {
    if (way == Way::Afresh) {
        VistrelRender::SetDrawPath(g, VistrelRender::DrawPath::Layered);
        VistrelRender::SetDrawPath(g, VistrelRender::DrawPath::Composited);
    }
    draw(g);
    frames.push_back(VistrelRender::PresentedImage(g));
}

class GlassRedraw : public GlassTest,
                    public ::testing::WithParamInterface<std::tuple<Display, int16_t>> {
  protected:
    std::vector<d3d8::Image> Run(Way way, VistrelRender::RenderCounts& counts) {
        return Run(way, counts, AllSteps());
    }
    std::vector<d3d8::Image> Run(Way way, VistrelRender::RenderCounts& counts,
                                 const std::vector<Step>& steps) {
        SetUp();
        const Display& d = std::get<0>(GetParam());
        MapFolder folder;
        folder.UseSampleNavData();
        Climb(S());
        UserVistrel g;
        LoadSample(g, d.file, std::get<1>(GetParam()), d.gauges);
        if (g.HasNavMap()) glass::SetUpNavMap(g);
        if (way == Way::Layered) VistrelRender::SetDrawPath(g, VistrelRender::DrawPath::Layered);
        std::vector<d3d8::Image> frames;
        auto frame = [&] { DrawFrameInto(frames, g, way, d.cycle); };
        frame();
        for (const Step& step : steps) {
            step(S(), g);
            frame();
        }
        counts = VistrelRender::Counts(g);
        TearDown();
        return frames;
    }

    // Every frame of one run the same frame of the other, pixel for pixel.
    static void ExpectSame(const std::vector<d3d8::Image>& one,
                           const std::vector<d3d8::Image>& other) {
        ASSERT_EQ(one.size(), other.size());
        for (size_t f = 0; f < one.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const d3d8::Image &a = one[f], &b = other[f];
            ASSERT_EQ(a.rgba.size(), b.rgba.size());
            ASSERT_FALSE(a.rgba.empty());
            const rendertest::Worst worst = rendertest::WorstChannel(a, b);
            EXPECT_EQ(worst.diff, 0) << worst;
        }
    }
};

// Drawn only where it changed, a frame is the frame drawn afresh, and the frame every draw of
// the passes gives.
TEST_P(GlassRedraw, DrawingWhatChangedGivesTheFullFrame) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    VistrelRender::RenderCounts cycle, full, layered;
    std::vector<d3d8::Image> drawn = Run(Way::Cycle, cycle);
    {
        SCOPED_TRACE("against each frame drawn afresh");
        ExpectSame(drawn, Run(Way::Afresh, full));
    }
    {
        SCOPED_TRACE("against the layered path");
        ExpectSame(drawn, Run(Way::Layered, layered));
    }
    // The cycle did draw some frames only in part, and the afresh run none.
    EXPECT_GT(cycle.partial, 0u);
    EXPECT_EQ(full.partial, 0u);
}

// The simulator's attitude drifts by a hair from frame to frame in a steady turn. Each frame drawn
// along a slow drift, where most renders move the attitude's corners by less than the sub-pixel
// grid they are put on and some move a few across it, is the frame drawn afresh and the layered
// one: what is drawn follows from the state alone, not from the frames drawn before.
TEST_P(GlassRedraw, ASlowDriftIsDrawnAsItsStateAlone) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    std::vector<Step> steps;
    for (int k = 1; k <= 12; ++k)
        steps.push_back([k](panel::PanelState& s, UserVistrel&) {
            s.SmoothPitch = 5.0f + 0.0004f * static_cast<float>(k);
            s.SmoothBank = 12.0f + 0.0003f * static_cast<float>(k);
            s.SmoothHeading = 61.0f + 0.0002f * static_cast<float>(k);
        });
    VistrelRender::RenderCounts cycle, full, layered;
    std::vector<d3d8::Image> drawn = Run(Way::Cycle, cycle, steps);
    {
        SCOPED_TRACE("against each frame drawn afresh");
        ExpectSame(drawn, Run(Way::Afresh, full, steps));
    }
    {
        SCOPED_TRACE("against the layered path");
        ExpectSame(drawn, Run(Way::Layered, layered, steps));
    }
}

// Every display at the size the tests draw the glass at, and the Boeing PFD and the map at the
// sample cockpit's (800 pixels square), where the edges of what they show fall on other pixels.
std::vector<std::tuple<Display, int16_t>> Cases() {
    std::vector<std::tuple<Display, int16_t>> cases;
    for (const Display& d : kDisplays) cases.emplace_back(d, int16_t{260});
    for (const Display& d : kDisplays)
        if (std::string(d.name) == "BoeingPfd" || std::string(d.name) == "NdMap")
            cases.emplace_back(d, int16_t{400});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SampleDisplays, GlassRedraw, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::to_string(std::get<1>(info.param));
                         });

// Where many symbols of their own textures all moved (the map turned a little), drawing only
// where the frame changed would send each symbol once per rectangle of the region it reaches:
// the frame is drawn in full (the displays' run above shows small changes drawn in part).
TEST_F(GlassTest, AMapWhoseSymbolsAllMovedIsDrawnInFull) {
    d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory(true));
    UserVistrel nd;
    LoadSample(nd, "ND6", 400);
    const size_t n = 500;
    std::vector<float> x(n), y(n), rot(n, 0), lgt(n, 0);
    std::vector<bool> valid(n, true);
    std::vector<std::string> type(n);
    std::vector<int16_t> opa(n, 255);
    std::vector<int32_t> clr(n, 0xFFFF00);
    const char* kinds[] = {"VOR", "NDB", "INT", "APT", "WPT"};
    for (size_t k = 0; k < n; ++k) {
        x[k] = static_cast<float>(std::fmod(static_cast<double>(k) * 7.3, 32.0) - 16);
        y[k] = static_cast<float>(std::fmod(static_cast<double>(k) * 3.1, 32.0) - 16);
        type[k] = kinds[k % 5];
    }
    float course = 0;
    nd.SetSymbols_6(opa, clr, x, y, type, rot, course, lgt, valid);
    nd.Render();
    nd.Render();
    const uint64_t before = VistrelRender::Counts(nd).partial;
    nd.SetMapTransformationXYR(0, 0, 0.1f);
    nd.Render();
    EXPECT_EQ(VistrelRender::Counts(nd).partial, before);
    d3d8::SetDeviceFactory({});
}

// The map of 500 symbols turned render after render: once a frame was found to be drawn in full,
// the next that move as many symbols are drawn in full without their region worked out, and hold
// the pixels of the same frames drawn afresh; one symbol moved alone after the turn is drawn in
// part again.
class TurningMap : public GlassTest {
  protected:
    std::vector<d3d8::Image> Run(Way way, VistrelRender::RenderCounts& counts) {
        SetUp();
        UserVistrel nd;
        LoadSample(nd, "ND6", 400);
        glassflight::MapSymbols map(500);
        const char* kinds[] = {"VOR", "NDB", "INT", "APT", "WPT"};
        for (size_t k = 0; k < map.x.size(); ++k) {
            map.x[k] = static_cast<float>(std::fmod(static_cast<double>(k) * 7.3, 32.0) - 16);
            map.y[k] = static_cast<float>(std::fmod(static_cast<double>(k) * 3.1, 32.0) - 16);
            map.type[k] = kinds[k % 5];
            map.id[k] = k < 100 ? "ID" + std::to_string(k) : "";
        }
        map.Load(nd);
        std::vector<d3d8::Image> frames;
        auto frame = [&] { DrawFrameInto(frames, nd, way, [](UserVistrel& m) { m.Render(); }); };
        frame();
        frame();
        for (int k = 1; k <= 6; ++k) {
            nd.SetMapTransformationXYR(0, 0, 0.1f * static_cast<float>(k));
            frame();
        }
        counts = VistrelRender::Counts(nd);
        map.x[250] += 0.7f;
        map.Load(nd);
        frame();
        turnedAndMoved_ = VistrelRender::Counts(nd);
        TearDown();
        return frames;
    }
    VistrelRender::RenderCounts turnedAndMoved_;
};

TEST_F(TurningMap, FramesDrawnInFullAsTheOneBeforeKeepEveryPixel) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    VistrelRender::RenderCounts turned, afresh;
    const std::vector<d3d8::Image> drawn = Run(Way::Cycle, turned);
    const VistrelRender::RenderCounts moved = turnedAndMoved_;
    // The first turned frame works its region out and is drawn in full; the five after it
    // are drawn in full as it was.
    EXPECT_EQ(turned.wholeAsBefore, 5u);
    EXPECT_EQ(moved.wholeAsBefore, turned.wholeAsBefore);
    EXPECT_EQ(moved.partial, turned.partial + 1);
    const std::vector<d3d8::Image> fresh = Run(Way::Afresh, afresh);
    ASSERT_EQ(drawn.size(), fresh.size());
    for (size_t f = 0; f < drawn.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const rendertest::Worst worst = rendertest::WorstChannel(drawn[f], fresh[f]);
        EXPECT_EQ(worst.diff, 0) << worst;
    }
}

// A map crowded with symbols of five kinds in turn, each overlapping others of its kind with
// symbols of other kinds between them, some turned, with labels: elements of one picture gather
// into one draw only past draws their boxes do not meet, and each is cut to where its picture
// shows anything. Turned and moved, and with one symbol moved alone (drawn in part), every frame
// is the same frame drawn afresh and the frame the layered path draws, pixel for pixel.
class CrowdedMap : public GlassTest {
  protected:
    std::vector<d3d8::Image> Run(Way way, VistrelRender::RenderCounts& counts) {
        SetUp();
        UserVistrel nd;
        LoadSample(nd, "ND6", 260);
        if (way == Way::Layered) VistrelRender::SetDrawPath(nd, VistrelRender::DrawPath::Layered);
        glassflight::MapSymbols map(120);
        const char* kinds[] = {"VOR", "NDB", "INT", "APT", "WPT"};
        for (size_t k = 0; k < map.x.size(); ++k) {
            // Ten columns and twelve rows closer than the symbols' pictures are wide: each
            // symbol overlaps its neighbours, of other kinds.
            map.x[k] = static_cast<float>(k % 10) * 0.7f - 3.0f;
            map.y[k] = static_cast<float>(k / 10) * 0.55f - 3.0f;
            map.type[k] = kinds[k % 5];
            map.rot[k] = static_cast<float>(k % 7) * 13.0f;
            map.clr[k] = k % 3 == 0 ? 0xFFFF00 : 0x00FFFF;
            map.id[k] = k % 4 == 0 ? "F" + std::to_string(k) : "";
        }
        map.Load(nd);
        std::vector<d3d8::Image> frames;
        auto frame = [&] { DrawFrameInto(frames, nd, way, [](UserVistrel& m) { m.Render(); }); };
        frame();
        frame();
        for (float turn : {0.05f, 0.37f, 1.3f}) {
            nd.SetMapTransformationXYR(0.13f * turn, -0.21f * turn, turn);
            frame();
        }
        for (float dx : {0.4f, 0.9f, 1.7f}) {  // one symbol moves over its neighbours
            map.x[43] += dx;
            map.Load(nd);
            frame();
        }
        counts = VistrelRender::Counts(nd);
        TearDown();
        return frames;
    }
};

TEST_F(CrowdedMap, GatheringSymbolsOfOnePictureKeepsEveryPixel) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    VistrelRender::RenderCounts cycle, full, layered;
    const std::vector<d3d8::Image> drawn = Run(Way::Cycle, cycle);
    auto same = [&](const std::vector<d3d8::Image>& other) {
        ASSERT_EQ(drawn.size(), other.size());
        for (size_t f = 0; f < drawn.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const rendertest::Worst worst = rendertest::WorstChannel(drawn[f], other[f]);
            EXPECT_EQ(worst.diff, 0) << worst;
        }
    };
    {
        SCOPED_TRACE("against each frame drawn afresh");
        same(Run(Way::Afresh, full));
    }
    {
        SCOPED_TRACE("against the layered path");
        same(Run(Way::Layered, layered));
    }
    // The moved symbol was drawn in part.
    EXPECT_GT(cycle.partial, 0u);
}

}  // namespace
