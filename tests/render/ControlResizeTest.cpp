// The control's resize: the drawing surface Pic1 at the top-left corner, sized by the control's
// size times the width and height factors, and the control's size kept in whole twips.

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "RenderTestSupport.h"

namespace {

using rendertest::ErrorOf;

struct ResizeCase {
    const char* what;
    std::optional<float> aspect;  // AspectRatio let before the resize, if any
    float width, height;          // the control's scale width and height (twips)
    float picWidth, picHeight;    // where Pic1 ends up (twips)
    int32_t surfaceWidth, surfaceHeight;
};

TEST(ControlResize, SizesPic1AndKeepsTheSurfaceSize) {
    const ResizeCase cases[] = {
        {"factors of a new control", std::nullopt, 1500, 1200, 1500, 1200, 1500, 1200},
        {"aspect below 1 makes Pic1 taller", 0.5f, 3000, 1500, 3000, 3000, 3000, 1500},
        {"aspect above 1 changes nothing", 2.0f, 3000, 1500, 3000, 1500, 3000, 1500},
        {"halves round to even", std::nullopt, 1500.5f, 1501.5f, 1500.5f, 1501.5f, 1500, 1502},
        {"an empty control", std::nullopt, 0, 0, 0, 0, 0, 0},
        {"a negative aspect gives no height", -2.0f, 3000, 1500, 3000, 0, 3000, 1500},
        {"a tiny aspect stays a Single", 1e-37f, 3000, 1500, 3000,
         std::numeric_limits<float>::max(), 3000, 1500},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        UserVistrel c;
        if (k.aspect) c.AspectRatio(*k.aspect);
        c.UserControl_Resize(k.width, k.height);
        const VistrelRender::PictureBox& pic = VistrelRender::Pic1Of(c);
        EXPECT_EQ(pic.left, 0.0f);
        EXPECT_EQ(pic.top, 0.0f);
        EXPECT_FLOAT_EQ(pic.width, k.picWidth);
        EXPECT_FLOAT_EQ(pic.height, k.picHeight);
        EXPECT_EQ(c.SurfaceWidth(), k.surfaceWidth);
        EXPECT_EQ(c.SurfaceHeight(), k.surfaceHeight);
    }
}

TEST(ControlResize, FactorsTakeEffectAtTheNextResize) {
    UserVistrel c;
    // Nothing is placed before the first resize.
    EXPECT_EQ(VistrelRender::Pic1Of(c).width, 0.0f);
    EXPECT_EQ(c.SurfaceWidth(), 0);

    c.UserControl_Resize(3000, 1500);
    c.AspectRatio(0.25f);
    EXPECT_FLOAT_EQ(VistrelRender::Pic1Of(c).height, 1500.0f);
    c.UserControl_Resize(3000, 1500);
    EXPECT_FLOAT_EQ(VistrelRender::Pic1Of(c).height, 6000.0f);

    // A failed AspectRatio let keeps the factors it found; the resize still works.
    EXPECT_EQ(ErrorOf([&] { c.AspectRatio(0.0f); }), 11);
    c.UserControl_Resize(1500, 1500);
    EXPECT_FLOAT_EQ(VistrelRender::Pic1Of(c).width, 1500.0f);
    EXPECT_FLOAT_EQ(VistrelRender::Pic1Of(c).height, 6000.0f);
    EXPECT_EQ(c.SurfaceHeight(), 1500);
}

TEST(ControlResize, BackBufferKeepsItsSizeUntilTheNextInitialise) {
    rendertest::RecordingDevices devices;
    UserVistrel c;
    c.RenderWidth(64);
    c.RenderHeight(48);
    c.RelativeResolution(1.0f);
    c.DirectionX(0);
    c.DirectionY(1);
    c.UserControl_Resize(960, 720);
    ASSERT_TRUE(c.Initialise());
    c.UserControl_Resize(4500, 3000);
    const auto& pp = rendertest::Recorder(c).GetPresentParameters();
    EXPECT_EQ(pp.BackBufferWidth, 64u);
    EXPECT_EQ(pp.BackBufferHeight, 48u);
    EXPECT_EQ(c.SurfaceWidth(), 4500);
}

}  // namespace
