// The OpenGL ES device's draws clipped to several rectangles.

#include "tests/d3d8/GlDeviceFixture.h"

#include <algorithm>
#include <cmath>

namespace d3d8 {
namespace {

// The triangle list drawn over a cleared frame unclipped and clipped to the rectangles, and how
// many pixels within them the two differ in.
struct FixtureFrame : GlDeviceTest {
    using GlDeviceTest::Frame;
};
struct ClippedAndWhole {
    Image whole, split;
    int differ = 0;
};
ClippedAndWhole DrawClippedAndWhole(Device& d, const std::vector<Vertex>& tris,
                                    const std::vector<Rect>& rects,
                                    const std::function<void()>& beforeClipped = {}) {
    auto draw = [&](bool clipped) {
        return FixtureFrame::Frame(d, 0xFF102030, [&] {
            if (clipped) d.SetClipRects(rects);
            d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(tris.size() / 3),
                              std::span<const Vertex>(tris));
            d.SetClipRects({});
        });
    };
    ClippedAndWhole out;
    out.whole = draw(false);
    if (beforeClipped) beforeClipped();
    out.split = draw(true);
    for (const Rect& r : rects)
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                out.differ += out.split.ArgbAt(x, y) != out.whole.ArgbAt(x, y);
    return out;
}

// A list of triangles clipped to many rectangles, more than one call's viewports hold (some
// touching, some far apart, triangles across their edges and over one another, blended,
// textured, depth-tested), gives within the rectangles exactly the pixels the same draw gives
// unclipped, whether it goes up in one call per group of rectangles or in one per rectangle:
// flat through identity transforms, and through a gauge's camera and perspective.
TEST_F(GlDeviceTest, ADrawSplitAmongRectanglesGivesThePixelsItGivesWhole) {
    constexpr uint32_t S = 96;
    auto d = Make(S, S, true);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    BlendFiltered(*d);
    uint32_t seed = 11;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFFu; };
    std::vector<D3DCOLOR> px(13 * 13);
    for (auto& c : px) c = next() | (D3DCOLOR(next() & 0xFF) << 24);
    auto tex = MakeTexture(*d, 13, 13, px);
    // A grid of 6 × 3 rectangles touching one another, and five far from it and each other.
    std::vector<Rect> rects;
    for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 6; ++i)
            rects.push_back({4 + 9 * i, 6 + 7 * j, 13 + 9 * i, 13 + 7 * j});
    for (const Rect& far : {Rect{70, 4, 90, 12}, Rect{80, 80, 92, 93}, Rect{0, 86, 9, 96},
                            Rect{40, 60, 41, 75}, Rect{60, 40, 75, 41}})
        rects.push_back(far);
    auto inRects = [&](int32_t x, int32_t y) {
        return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) {
            return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
        });
    };
    // Triangles about points of the buffer, some on whole pixels, some off them, at depths that
    // put some behind others.
    std::vector<Vertex> tris;
    for (int k = 0; k < 60; ++k) {
        float cx = float(next() % S), cy = float(next() % S), size = 2.0f + float(next() % 40);
        float off = k % 2 ? 0.0f : 0.37f, z = 0.2f + 0.01f * float(next() % 60);
        D3DCOLOR c = next() | (D3DCOLOR(0x40 + next() % 0xC0) << 24);
        for (int v = 0; v < 3; ++v) {
            float a = float(k) + 2.1f * float(v);
            float x = std::round(cx + size * std::cos(a)) + off,
                  y = std::round(cy + size * std::sin(a));
            tris.push_back(At(*d, x, y, z, c, std::cos(a), std::sin(a)));
        }
    }
    // Quads on whole pixels showing the texture a texel a pixel, half a texel off, so that
    // each pixel samples midway between texels, and magnified.
    for (int k = 0; k < 12; ++k) {
        float l = float(next() % 80), t = float(next() % 80), size = k % 3 ? 13.0f : 26.0f;
        float du = k % 3 == 1 ? 0.5f / 13.0f : 0.0f;
        std::vector<Vertex> q = Quad(*d, l, t, l + size, t + size, 0.15f, 0xFFFFFFFF);
        for (Vertex& v : q) v.tu += du, v.tv += du;
        for (int i : {0, 1, 2, 2, 1, 3}) tris.push_back(q[size_t(i)]);
    }
    std::vector<Vertex> again = tris;
    for (Vertex& v : again) v.diffuse ^= 0x00FFFFFF;
    struct Case {
        const char* name;
        Matrix world, view, projection;
    };
    const Case cases[] = {
        {"flat", MatrixIdentity(), MatrixIdentity(), MatrixIdentity()},
        {"through a camera", MatrixIdentity(),
         MatrixLookAtLH({0.01f, -0.02f, -2.5f}, {0, 0, 0}, {0.01f, 1, 0}),
         MatrixPerspectiveFovLH(0.8f, 1.0f, 0.1f, 500.0f)},
        {"through a distant camera, turned a little", MatrixRotationY(0.003f),
         MatrixLookAtLH({0, 0, -50.0f}, {0, 0, 0}, {0, 1, 0}),
         MatrixPerspectiveFovLH(2.0f * std::atan(1.0f / 50.0f), 1.0f, 0.1f, 500.0f)},
    };
    gl::SetSplitDrawsInOneCall(true);
    const bool offered = gl::SplitDrawsInOneCall();
    // Triangles of a pixel beyond every rectangle ahead of the rest put the rest at each place
    // modulo four vertices in the draw, and past a thousand vertices.
    for (const int lead : {0, 1, 2, 3, 400}) {
        std::vector<Vertex> list;
        for (int k = 0; k < lead; ++k)
            for (float dy : {0.0f, 0.0f, 1.0f})
                list.push_back(
                    At(*d, 94.0f + float(list.size() % 3 == 1), 50.0f + dy, 0.9f, 0xFF30C060));
        list.insert(list.end(), tris.begin(), tris.end());
        for (const Case& c : cases) {
            d->SetTransform(D3DTS_WORLD, c.world);
            d->SetTransform(D3DTS_VIEW, c.view);
            d->SetTransform(D3DTS_PROJECTION, c.projection);
            for (bool oneCall : {true, false}) {
                SCOPED_TRACE(std::string(c.name) +
                             (oneCall ? ", one call" : ", a call per rectangle") + ", " +
                             std::to_string(lead) + " triangles ahead");
                gl::SetSplitDrawsInOneCall(oneCall);
                auto draw = [&](bool clipped) {
                    return Frame(*d, 0xFF203040, [&] {
                        d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
                        d->SetTexture(0, tex.get());
                        if (clipped) d->SetClipRects(rects);
                        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(list.size() / 3),
                                           std::span<const Vertex>(list));
                        // The same triangles again in other colours, through the depth they left,
                        // clipped to the one rectangle about the grid: they show where each is the
                        // nearest, which needs the depth the first draw left to be the same however
                        // it was clipped.
                        const Rect grid{4, 6, 58, 27};
                        d->SetClipRects(std::span<const Rect>(&grid, 1));
                        d->SetTexture(0, nullptr);
                        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(again.size() / 3),
                                           std::span<const Vertex>(again));
                        d->SetClipRects({});
                    });
                };
                Image whole = draw(false);
                const uint64_t before = gl::DrawCalls();
                Image split = draw(true);
                const uint64_t calls = gl::DrawCalls() - before;
                int differ = 0, outside = 0, drawn = 0;
                for (int32_t y = 0; y < int32_t(S); ++y)
                    for (int32_t x = 0; x < int32_t(S); ++x) {
                        if (!inRects(x, y)) {
                            outside += split.ArgbAt(x, y) != 0xFF203040u;
                            continue;
                        }
                        differ += split.ArgbAt(x, y) != whole.ArgbAt(x, y);
                        drawn += whole.ArgbAt(x, y) != 0xFF203040u;
                    }
                EXPECT_EQ(differ, 0);
                EXPECT_EQ(outside, 0);
                EXPECT_GT(drawn, 400);
                // Rectangles of both groups of 16 are reached: one call for each, or many more;
                // and one for the draw within one rectangle.
                if (oneCall && offered) {
                    EXPECT_EQ(calls, 3u);
                } else {
                    EXPECT_GT(calls, rects.size());
                }
            }
        }
    }
    gl::SetSplitDrawsInOneCall(false);
}

// Triangles that each reach many of 16 rectangles go to OpenGL once each in one call, not once
// per rectangle, and still give within the rectangles the pixels they give unclipped (blended
// over one another, so an order changed or a triangle drawn twice would show).
TEST_F(GlDeviceTest, ATriangleGoesUpOnceHoweverManyRectanglesItReaches) {
    gl::SetSplitDrawsInOneCall(true);
    if (!gl::SplitDrawsInOneCall()) {
        gl::SetSplitDrawsInOneCall(false);
        GTEST_SKIP() << "the context offers no viewport arrays";
    }
    constexpr uint32_t S = 64;
    auto d = Make(S, S);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    BlendFiltered(*d);
    std::vector<Rect> rects;
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            rects.push_back({2 + 16 * i, 1 + 16 * j, 15 + 16 * i, 16 + 16 * j});
    std::vector<Vertex> tris;
    for (int k = 0; k < 8; ++k) {
        const float o = 3.0f * float(k) + 0.3f;
        const D3DCOLOR c =
            (D3DCOLOR(0x50 + 0x10 * k) << 24) | (0x3377AAu * uint32_t(k + 1) & 0xFFFFFFu);
        const float corners[3][2] = {{o, 2}, {62, o + 9}, {o + 5, 61}};
        for (const auto& xy : corners) tris.push_back(At(*d, xy[0], xy[1], 0.5f, c));
    }
    uint64_t before = 0;
    const ClippedAndWhole drawn =
        DrawClippedAndWhole(*d, tris, rects, [&] { before = gl::VerticesSent(); });
    EXPECT_EQ(gl::VerticesSent() - before, tris.size());
    EXPECT_EQ(drawn.differ, 0);
    gl::SetSplitDrawsInOneCall(false);
}

// A long thin strip turned across a grid of rectangles boxes nearly all of them yet comes near
// few: it is cut only among those it may touch (a call each when split a call per rectangle),
// and within every rectangle, those it passes close by or crosses at a corner among them, it
// gives the pixels it gives unclipped.
TEST_F(GlDeviceTest, AStripAcrossRectanglesGoesOnlyToThoseItMayTouch) {
    constexpr uint32_t S = 64;
    auto d = Make(S, S);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    BlendFiltered(*d);
    std::vector<Rect> rects;
    for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 8; ++i)
            rects.push_back({8 * i + 1, 8 * j + 1, 8 * i + 7, 8 * j + 7});
    // Two strips a pixel and a half wide, corner to corner and just off it, half translucent so
    // that a triangle drawn twice would show.
    std::vector<Vertex> tris;
    for (const float o : {0.0f, 3.3f}) {
        std::vector<Vertex> q = {
            At(*d, 0.5f + o, 0.0f, 0.5f, 0x80E04020), At(*d, 2.0f + o, 0.0f, 0.5f, 0x80E04020),
            At(*d, 62.0f + o, 64.0f, 0.5f, 0x8020A0E0), At(*d, 63.5f + o, 64.0f, 0.5f, 0x8020A0E0)};
        for (int i : {0, 1, 2, 2, 1, 3}) tris.push_back(q[size_t(i)]);
    }
    for (bool oneCall : {true, false}) {
        SCOPED_TRACE(oneCall ? "one call" : "a call per rectangle");
        gl::SetSplitDrawsInOneCall(oneCall);
        uint64_t before = 0;
        const ClippedAndWhole both =
            DrawClippedAndWhole(*d, tris, rects, [&] { before = gl::DrawCalls(); });
        const uint64_t calls = gl::DrawCalls() - before;
        int drawn = 0;
        for (const Rect& r : rects)
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.right; ++x)
                    drawn += both.whole.ArgbAt(x, y) != 0xFF102030u;
        EXPECT_EQ(both.differ, 0);
        EXPECT_GT(drawn, 100);
        // The diagonal's rectangles and some of their neighbours, not the 64 the strips' boxes
        // reach.
        if (!oneCall) {
            EXPECT_LT(calls, 32u);
        }
    }
    gl::SetSplitDrawsInOneCall(false);
}

// Triangles that take turns between two rectangles far apart (and some reaching neither) go up
// in one call per rectangle, not one per run of them, with and without a depth buffer, and give
// within the rectangles the pixels they give unclipped: blended over one another, so an order
// changed or a triangle drawn twice would show.
TEST_F(GlDeviceTest, TrianglesTakingTurnsBetweenRectanglesGoUpInACallPerRectangle) {
    constexpr uint32_t S = 64;
    const std::vector<Rect> rects = {{2, 3, 20, 21}, {40, 38, 62, 60}};
    for (const bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "with a depth buffer" : "without one");
        auto d = Make(S, S, depth);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        if (depth) d->SetRenderState(D3DRS_ZENABLE, 0);
        BlendFiltered(*d);
        std::vector<Vertex> tris;
        for (int k = 0; k < 12; ++k) {
            // Over the first rectangle, over the second, between them, in turn.
            const float o = k % 3 == 0 ? 4.0f : k % 3 == 1 ? 42.0f : 26.0f;
            const float w = k % 3 == 2 ? 4.0f : 15.0f;
            const float s = 0.7f * float(k);
            const D3DCOLOR c = (D3DCOLOR(0x60 + 0x08 * k) << 24) | (0x1F5A93u * uint32_t(k + 1));
            for (const auto& xy :
                 {std::pair{o + s, o}, std::pair{o + w, o + s}, std::pair{o, o + w}})
                tris.push_back(At(*d, xy.first, xy.second, 0.5f, c));
        }
        uint64_t before = 0;
        const ClippedAndWhole both =
            DrawClippedAndWhole(*d, tris, rects, [&] { before = gl::DrawCalls(); });
        EXPECT_EQ(gl::DrawCalls() - before, rects.size());
        EXPECT_EQ(both.differ, 0);
    }
}

}  // namespace
}  // namespace d3d8
