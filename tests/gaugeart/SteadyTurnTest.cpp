// The sample panel's standby attitude indicator in the scripted flight's steady turn, render by
// render as the display cycle draws it: its drum's strips, its bars and its pointer move on every
// tick by steps of the corners' grid, most of which bring no edge across a pixel centre, so that
// many renders change no pixel. Such a render draws next to nothing: the frame drawn in part
// covers only the cells where an edge may have crossed a pixel centre.

#include <gtest/gtest.h>

#include <cstdint>

#include "displays/instruments/Instruments.h"
#include "gaugelib/RenderState.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "tests/displays/glass/GlassFlight.h"
#include "tests/gaugeart/SamplePanel.h"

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

}  // namespace
