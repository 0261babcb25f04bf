// The panel load on fixture cockpits: stage order, what a stage that fails leaves, the
// collections in creation order, the boxes of the set-up dialog, the CDU start.
#include "LoaderFixture.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

using paneltest::LoaderFixture;

class PanelLoad : public LoaderFixture {};

TEST_F(PanelLoad, TheSampleCockpitLoads) {
    CopySample();
    EXPECT_TRUE(Load()) << ::testing::PrintToString(Log());
    for (const auto& s : ui.History()) ADD_FAILURE() << s.text;
}

}  // namespace

namespace {

// Every gauge of the sample panel comes up drawn in its set-up state, through the loader's own
// set-up where no family's routine is installed.
TEST_F(PanelLoad, TheSamplePanelDrawsEveryGauge) {
    d3d8::gl::UseGlDevices();
    if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
    CopySample();
    panel::ResetLoaderServices();
    panel::ResetServices();
    shell::G().Fmc.HasMaster = true;
    ASSERT_TRUE(Load()) << ::testing::PrintToString(Log());
    frmPanel& p = Panel();
    int shown = 0;
    for (panel::GaugeCollection* c : p.Collections())
        for (panel::PanelGauge g : *c) {
            if (!g.Visible()) continue;
            ++shown;
            if (UserVistrel* v = g.Vistrel()) {
                const d3d8::Image& image = VistrelRender::PresentedImage(*v);
                ASSERT_FALSE(image.empty()) << g.Name() << g.Index();
                bool lit = false;
                for (size_t i = 0; i + 3 < image.rgba.size() && !lit; i += 4)
                    lit = image.rgba[i] > 40 || image.rgba[i + 1] > 40 || image.rgba[i + 2] > 40;
                EXPECT_TRUE(lit) << g.Name() << g.Index() << " is blank";
            }
        }
    EXPECT_GT(shown, 60);
    for (const auto& s : ui.History()) ADD_FAILURE() << s.text;
}

}  // namespace
