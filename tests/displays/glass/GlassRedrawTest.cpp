// The sample glass displays over a run of changing states (the aircraft moving in one value or
// in all, holding still, a map moving and turning, a new range, a CDU line or its scratchpad
// typed): each frame drawn as the display cycle draws it, only where it changed since the last
// one, is within one step per channel of the same frame drawn afresh in full. Both runs go
// through the display routines from a fresh state, so their scenes are the same frame by frame.

#include <functional>
#include <string>
#include <vector>

#include "GlassTestSupport.h"
#include "gaugelib/RenderState.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

using namespace glasstest;

using Step = std::function<void(panel::PanelState&, UserVistrel&)>;

void Climb(panel::PanelState& s) {
    s.SmoothIAS = s.CurrentIAS = 236.4f;
    s.SmoothAlt = s.CurrentAlt = 12340;
    s.CurrentGAltValue = 11940;
    s.SmoothPitch = 6.5f;
    s.SmoothBank = 14;
    s.SmoothHeading = 58.3f;
    s.CurrentVS = 1850;
    s.McpSpeed = 250;
    s.McpAlt = 17000;
    s.McpHeading = 75;
    s.CurrentGSValue = 256;
    s.CurrentTAS = 261;
    s.CurrentMach = 0.37f;
    s.BarberPole = 340;
    s.EfisBaroValue = 1013;
    s.FdSwitch = 1;
    s.FdPitchSmooth = -2.5f;
    s.FdBankSmooth = 4;
    s.FmaThrustMode = "MCP_SPD";
    s.FmaRollMode = "LNAV";
    s.FmaPitchMode = "VNAV_SPD";
    s.McpYawDamper = 1;
    s.MapLatValue = 49.78;
    s.MapLonValue = 8.27;
    s.NdRange = 40;
    s.ShowStations = s.ShowWaypoints = s.ShowAirports = -1;
    s.WindDirection = 280;
    s.WindSpeed = 35;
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

class GlassRedraw : public GlassTest, public ::testing::WithParamInterface<Display> {
  protected:
    // The run's frames; afresh: every frame drawn in full, as if it were the first.
    std::vector<d3d8::Image> Run(bool afresh, VistrelRender::RenderCounts& counts) {
        SetUp();
        const Display& d = GetParam();
        MapFolder folder;
        folder.UseSampleNavData();
        Climb(S());
        UserVistrel g;
        LoadSample(g, d.file, 260, d.gauges);
        if (g.HasNavMap()) glass::SetUpNavMap(g);
        std::vector<d3d8::Image> frames;
        auto frame = [&] {
            if (afresh) {
                VistrelRender::SetDrawPath(g, VistrelRender::DrawPath::Layered);
                VistrelRender::SetDrawPath(g, VistrelRender::DrawPath::Composited);
            }
            d.cycle(g);
            frames.push_back(VistrelRender::PresentedImage(g));
        };
        frame();
        for (const Step& step : Steps()) {
            step(S(), g);
            frame();
        }
        counts = VistrelRender::Counts(g);
        TearDown();
        return frames;
    }
};

TEST_P(GlassRedraw, DrawingWhatChangedGivesTheFullFrame) {
    RENDERTEST_REQUIRE_GL();
    rendertest::ResetModuleValues();
    VistrelRender::RenderCounts cycle, full;
    std::vector<d3d8::Image> drawn = Run(false, cycle);
    std::vector<d3d8::Image> fresh = Run(true, full);
    ASSERT_EQ(drawn.size(), fresh.size());
    for (size_t f = 0; f < drawn.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const d3d8::Image &a = drawn[f], &b = fresh[f];
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        ASSERT_FALSE(a.rgba.empty());
        int worst = 0;
        size_t where = 0;
        for (size_t i = 0; i < a.rgba.size(); ++i) {
            int diff = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
            if (diff > worst) worst = diff, where = i / 4;
        }
        EXPECT_LE(worst, 1) << "at pixel (" << where % size_t(a.width) << ", "
                            << where / size_t(a.width) << ")";
    }
    // The cycle did draw some frames only in part, and the afresh run none.
    EXPECT_GT(cycle.partial, 0u);
    EXPECT_EQ(full.partial, 0u);
}

INSTANTIATE_TEST_SUITE_P(SampleDisplays, GlassRedraw, ::testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
