// The corners of a frame's elements put on the sub-pixel grid (PixelGrid): a picture seen in
// perspective and turned by a hair about an axis across the view (the pitch ladder's drum as the
// pitch drifts) keeps its corners on the screen's grid points while their depths creep. Where it
// keeps them, and their depths keep to their steps, it must be the same draw, bit for bit, so that
// the frame is not drawn again for it; where a corner moves, it must land on the grid.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gaugelib/DrawGeometry.h"
#include "gaugelib/RenderState.h"
#include "platform/d3d8/D3DXMath.h"

namespace {

using namespace VistrelFrame;

constexpr uint32_t kSide = 800;

// A label-sized picture on a drum of radius 20 about the x axis, turned by `pitch` degrees, seen
// from 50 units with a 45 degree field of view (as the sample gauges are).
VistrelDraw OnDrum(double pitch, float across) {
    static const auto picture = std::make_shared<d3d8::Texture>(0, 64, 32, d3d8::D3DFMT_A8R8G8B8,
                                                                0, d3d8::D3DPOOL_MANAGED);
    VistrelDraw d;
    d.kind = VistrelDraw::Kind::Element;
    d.texture = picture.get();
    d.textureSerial = picture->Serial();
    d.world = d3d8::MatrixMultiply(
        d3d8::MatrixTranslation(across, 0, -20),
        d3d8::MatrixRotationX(static_cast<float>(pitch * 3.14159265358979 / 180 + 0.3)));
    d.projection = d3d8::MatrixPerspectiveFovLH(0.785398f, 1.0f, 1.0f, 200.0f);
    const float x[4] = {-1.5f, 1.5f, -1.5f, 1.5f}, y[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        d.v[i].x = x[i];
        d.v[i].y = y[i];
        d.v[i].z = 0;
        d.v[i].diffuse = 0xFFFFFFFF;
        d.v[i].tu = static_cast<float>(i % 2);
        d.v[i].tv = static_cast<float>(i / 2);
    }
    return d;
}

d3d8::Matrix View() {
    return d3d8::MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 1, 0});
}

// The snapped corners on the screen, in steps of the grid, and their depths (clip w).
std::vector<double> GridCorners(const VistrelDraw& d, std::vector<double>* depths = nullptr) {
    double sx[4], sy[4];
    EXPECT_TRUE(OnScreen(d, View(), kSide, kSide, sx, sy));
    std::vector<double> out;
    const d3d8::Matrix m =
        d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, View()), d.projection);
    for (int i = 0; i < 4; ++i) {
        out.push_back(sx[i] * VistrelRender::kPixelGrid);
        out.push_back(sy[i] * VistrelRender::kPixelGrid);
        if (depths) depths->push_back(ToClip(d.v[i], m).w);
    }
    return out;
}

TEST(PixelGrid, APictureTurnedAHairInDepthIsTheSameDrawWhileItsCornersKeepTheirGridPoints) {
    PixelGrid grid;
    std::vector<VistrelDraw> last;
    int kept = 0, moved = 0;
    // Turned by a ten-thousandth of a degree at a time (a drift of the simulator's pitch), the
    // corners cross a step of the grid every few turns.
    for (int k = 0; k < 200; ++k) {
        std::vector<VistrelDraw> frame;
        for (float across : {-12.0f, 0.0f, 9.0f}) frame.push_back(OnDrum(1e-4 * k, across));
        grid.Snap(frame, View(), kSide, kSide);
        for (size_t q = 0; q < frame.size(); ++q) {
            SCOPED_TRACE("turn " + std::to_string(k) + ", quad " + std::to_string(q));
            std::vector<double> depth, wasDepth;
            const std::vector<double> at = GridCorners(frame[q], &depth);
            for (double v : at) EXPECT_NEAR(v, std::nearbyint(v), 1.0 / 64) << "off the grid";
            if (last.empty()) continue;
            bool same = true;
            const std::vector<double> was = GridCorners(last[q], &wasDepth);
            for (size_t i = 0; i < at.size(); ++i)
                same = same && std::nearbyint(at[i]) == std::nearbyint(was[i]);
            // The depths lie on a grid of their own, far finer than a texel's worth of
            // perspective: a corner whose depth crossed a step is a draw of its own.
            for (size_t i = 0; i < depth.size(); ++i)
                same = same && std::fabs(depth[i] - wasDepth[i]) < 1e-6 * depth[i];
            if (same) {
                ++kept;
                EXPECT_TRUE(frame[q] == last[q]) << "the same grid points, yet another draw";
            } else {
                ++moved;
            }
        }
        last = frame;
    }
    // Both kinds of turn were looked at.
    EXPECT_GT(kept, 100);
    EXPECT_GT(moved, 10);
}

}  // namespace
