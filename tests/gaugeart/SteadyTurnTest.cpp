// The sample panel's standby attitude indicator in the scripted flight's steady turn, render by
// render as the display cycle draws it: its drum's strips, its bars and its pointer move on every
// tick by steps of the corners' grid, most of which bring no edge across a pixel centre, so that
// many renders change no pixel. Such a render draws next to nothing: the frame drawn in part
// covers only the cells where an edge may have crossed a pixel centre.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "displays/instruments/Instruments.h"
#include "gaugelib/RenderState.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "tests/displays/glass/GlassFlight.h"
#include "tests/gaugeart/SamplePanel.h"
#include "tools/simserver/ScriptedFlight.h"

namespace {

TEST(SteadyTurn, TheStandbyAttitudeDrawsNextToNothingWhereNoPixelChanges) {
    if (!d3d8::gl::Available()) GTEST_SKIP() << "no OpenGL ES context";
    sampletest::SamplePanel& sample = sampletest::Sample();
    ASSERT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    UserVistrel& g = p.Hori.Gauge();
    panel::PanelState& s = panel::State();
    glassflight::Fly(s, glassflight::Level(220));
    d3d8::Image last;
    uint64_t drawn = 0, idle = 0;  // pixels drawn in all, and by renders that changed none
    int changing = 0, still = 0;
    for (int64_t i = 100; i < 700; ++i) {
        glassflight::Turn(s, i);
        const VistrelRender::RenderCounts before = VistrelRender::Counts(g);
        instruments::DisplayAcf(p, s);
        const VistrelRender::RenderCounts after = VistrelRender::Counts(g);
        const d3d8::Image& now = VistrelRender::PresentedImage(g);
        if (after.drawn != before.drawn) {
            drawn += after.pixels - before.pixels;
            if (now.rgba == last.rgba) {
                ++still;
                idle += after.pixels - before.pixels;
            } else {
                ++changing;
            }
        }
        last = now;
    }
    ASSERT_GT(changing, 0);
    ASSERT_GT(still, 0) << "no render without a change to look at";
    // The renders that changed no pixel draw at most a fiftieth of all the pixels drawn (drawn
    // wherever the strips' and bars' cells lay, they drew a third). What they still draw: the
    // cells of the pointer's picture moved by a step of the grid, and about the strips' edges
    // that leave the back buffer.
    EXPECT_LE(idle * 50, drawn) << still << " renders that changed no pixel drew " << idle << " of "
                                << drawn << " pixels";
}

// The sample panel's round gauges in the demo's scripted flight as the program draws them: a
// frame of the flight every 100 ms taken by the panel's tick, the aircraft and navigation
// instruments drawn after it and again between two frames with the values held. A render that
// draws and yet leaves every pixel as it was spends its draws for nothing; each gauge's drawing
// renders change a pixel, but for a few of the attitude indicator's, whose pointer's picture
// moved a step of the corners' grid (its filtered texels may move with it, or not), and of the
// fuel dials', whose needles creep a step of that grid at a time as the tanks empty.
TEST(ScriptedFlight, TheRoundGaugesDrawOnlyWhereAPixelChanges) {
    if (!d3d8::gl::Available()) GTEST_SKIP() << "no OpenGL ES context";
    sampletest::SamplePanel& sample = sampletest::Sample();
    ASSERT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    panel::PanelState& s = panel::State();
    struct Gauge {
        std::string name;
        std::function<bool(frmPanel&)> exists;
        std::function<UserVistrel&(frmPanel&)> of;
        int mostStill;  // of every hundred drawing renders
    };
    auto control = [](panel::VistrelControl frmPanel::*c) {
        return std::function<UserVistrel&(frmPanel&)>(
            [c](frmPanel& q) -> UserVistrel& { return (q.*c).Gauge(); });
    };
    auto always = [](frmPanel&) { return true; };
    auto fuel = [](int16_t e) {
        return Gauge{"fuel " + std::to_string(e), [e](frmPanel& q) { return q.Fuel.Exists(e); },
                     [e](frmPanel& q) -> UserVistrel& { return q.Fuel(e).Gauge(); }, 2};
    };
    const std::vector<Gauge> gauges = {
        {"attitude", always, control(&frmPanel::Hori), 2},
        {"airspeed", always, control(&frmPanel::Asi), 0},
        {"altimeter", always, control(&frmPanel::Alti), 0},
        {"turn coordinator", always, control(&frmPanel::Turnc), 0},
        {"direction indicator", always, control(&frmPanel::DirInd), 0},
        {"ADF", always, control(&frmPanel::AdfInd), 0},
        {"compass", always, control(&frmPanel::WetComp), 0},
        fuel(0),
        fuel(1),
    };
    struct Tally {
        bool shown = false;
        uint64_t pixels = 0;  // drawn so far
        d3d8::Image last;
        int drawing = 0, still = 0;
    };
    std::vector<Tally> tally(gauges.size());
    sampletest::FlapsOf(simserver::SimKind::FS);
    simserver::ScriptedFlight flight(simserver::SimKind::FS, sampletest::SampleStations());
    // From 240 s into the flight, as the demo starts it: the climb and the turn onto the airway.
    for (int64_t i = 0; i < 1200; ++i) {
        if (i % 2 == 0) {
            simserver::OffsetSpace space(simserver::SimKind::FS);
            flight.Update(240 + 0.05 * double(i), space);
            sampletest::ServeSpace(space, simserver::SimKind::FS);
            p.StartPanel();
        }
        instruments::DisplayAcf(p, s);
        instruments::DisplayNav(p, s);
        for (size_t k = 0; k < gauges.size(); ++k) {
            if (!gauges[k].exists(p)) continue;
            UserVistrel& g = gauges[k].of(p);
            Tally& t = tally[k];
            const VistrelRender::RenderCounts counts = VistrelRender::Counts(g);
            const d3d8::Image& now = VistrelRender::PresentedImage(g);
            if (t.shown && counts.pixels != t.pixels) {
                ++t.drawing;
                t.still += now.rgba == t.last.rgba;
            }
            t.shown = !now.rgba.empty();
            t.pixels = counts.pixels;
            t.last = now;
        }
    }
    for (size_t k = 0; k < gauges.size(); ++k) {
        SCOPED_TRACE(gauges[k].name);
        const Tally& t = tally[k];
        if (!gauges[k].exists(p)) continue;
        EXPECT_GT(t.drawing, 0) << "never drawn";
        EXPECT_LE(t.still * 100, gauges[k].mostStill * t.drawing)
            << t.still << " of " << t.drawing << " drawing renders changed no pixel";
    }
}

}  // namespace
