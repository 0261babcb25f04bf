// How the OpenGL ES device's rasteriser places a linear-filtered sample: the redraw region judges
// a picture drawn again a hair off by its samples on the strength of what is pinned here, so a
// rasteriser that samples otherwise must fail here rather than leave a stale pixel in a redraw.

#include "tests/d3d8/GlDeviceFixture.h"

#include <cmath>

namespace d3d8 {
namespace {

// Where the device says it knows its sub-texel precision, every pixel centre of a quad of a
// picture varying along one axis reads, filtered linearly, what the texel coordinate worked out
// in double (corners, clip w, texture coordinates, interpolated in perspective per triangle)
// rounded to the nearest step of that precision gives: the texels of the step's whole part and
// the one after, mixed by its fraction as a + ((b - a) * f + 128) >> 8 per channel. Judged at
// every centre farther than the device's margin from a bound between steps; a texture of its own
// and a layer of a sheet, flat and in perspective, along u and along v, 64 and 512 texels (the
// largest that goes on a sheet; the margin grows with the size).
TEST_F(GlDeviceTest, AFilteredSampleReadsTheTexelsOfItsCoordinateRoundedToTheNearestStep) {
    struct Case {
        bool sheets, alongV;
        uint32_t texels;
        double w[4];  // the corners' clip w
    };
    const Case cases[] = {
        {false, false, 512, {1, 1, 1, 1}},       {true, false, 512, {1, 1, 1, 1}},
        {false, false, 512, {1, 1.7, 1.3, 2.2}}, {true, false, 512, {1, 1.7, 1.3, 2.2}},
        {false, true, 512, {1, 1.7, 1.3, 2.2}},  {true, true, 512, {1.9, 1.1, 1.3, 1.0}},
        {false, false, 64, {1, 1.7, 1.3, 2.2}},  {true, true, 64, {1.9, 1.1, 1.3, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sheets " << c.sheets << ", along v " << c.alongV << ", "
                                        << c.texels << " texels, w " << c.w[1]);
        gl::UseSheets(c.sheets);
        // Long across the texels: a few pixels a texel, so centres fall at every fraction.
        const uint32_t wd = c.alongV ? 16 : 2048, ht = c.alongV ? 2048 : 16;
        auto d = Make(wd, ht);
        const uint32_t bits = d->SubTexelBits();
        if (bits == 0) {
            gl::UseSheets(true);
            GTEST_SKIP() << "the device does not know its rasteriser's sub-texel precision";
        }
        EXPECT_EQ(bits, 8u);
        BlendFiltered(*d);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        // Red 0 and 255 by turns, green the texel's index: each step reads apart.
        std::vector<D3DCOLOR> px(c.texels);
        for (uint32_t i = 0; i < c.texels; ++i)
            px[i] = 0xFF000000u | ((i & 1) ? 0xFF0000u : 0) | ((i & 255) << 8);
        auto t = c.alongV ? MakeTexture(*d, 1, c.texels, px) : MakeTexture(*d, c.texels, 1, px);
        d->SetTexture(0, t.get());
        // Clip w is the vertex's z; z / w stays 1/2.
        Matrix p{};
        p(0, 0) = 1, p(1, 1) = 1, p(2, 2) = 0.5f, p(2, 3) = 1;
        d->SetTransform(D3DTS_PROJECTION, p);
        // Corners just beyond the back buffer, off the pixel grid.
        const double cx[4] = {-0.7, wd - 0.3, -0.6, wd - 0.2};
        const double cy[4] = {-0.45, -0.8, ht - 0.35, ht - 0.1};
        const float across[4] = {0, 1, 0, 1}, along[4] = {0, 0, 1, 1};
        std::vector<Vertex> q(4);
        double sx[4], sy[4], w[4], tc[4];
        for (int k = 0; k < 4; ++k) {
            const float nx = float(cx[k] / wd * 2 - 1), ny = float(1 - cy[k] / ht * 2);
            const float kw = float(c.w[k]);
            q[k] = Vertex{nx * kw,
                          ny * kw,
                          kw,
                          0xFFFFFFFFu,
                          0,
                          c.alongV ? along[k] : across[k],
                          c.alongV ? across[k] : along[k]};
            w[k] = kw;
            sx[k] = (double(nx * kw) / kw + 1) / 2 * wd;
            sy[k] = (1 - double(ny * kw) / kw) / 2 * ht;
            tc[k] = c.alongV ? q[k].tv : q[k].tu;
        }
        const Image img = Frame(*d, 0xFF000000u, [&] { DrawQuad(*d, q); });
        auto edge = [&](int a, int b, double x, double y) {
            return (sx[b] - sx[a]) * (y - sy[a]) - (sy[b] - sy[a]) * (x - sx[a]);
        };
        const double shared = std::hypot(sx[2] - sx[1], sy[2] - sy[1]);
        auto lerp = [](int a, int b, int f) { return a + (((b - a) * f + 128) >> 8); };
        size_t judged = 0, centres = 0;
        for (uint32_t y = 0; y < ht; ++y)
            for (uint32_t x = 0; x < wd; ++x) {
                ++centres;
                // The triangle (0, 1, 2) or (1, 3, 2) the centre lies in, by the shared edge;
                // a centre on it is either's.
                const double side = edge(1, 2, x, y);
                if (std::fabs(side) / shared < 0.01) continue;
                const int tri[3] = {side * edge(1, 2, sx[0], sy[0]) > 0 ? 0 : 3, 1, 2};
                const double area = edge(tri[1], tri[2], sx[tri[0]], sy[tri[0]]);
                const double l[3] = {edge(tri[1], tri[2], x, y) / area,
                                     edge(tri[2], tri[0], x, y) / area, 0};
                double num = 0, den = 0;
                for (int k = 0; k < 3; ++k) {
                    const double lk = k < 2 ? l[k] : 1 - l[0] - l[1];
                    num += lk * tc[tri[k]] / w[tri[k]];
                    den += lk / w[tri[k]];
                }
                const double u = num / den;
                const double steps = std::ldexp(u * c.texels - 0.5, int(bits));
                const double off = steps - std::floor(steps);
                const double margin = Device::SubTexelMargin(bits, c.texels, u);
                if (std::fabs(off - 0.5) < margin) continue;
                ++judged;
                // Clamped, as the address mode reads beyond the ends.
                const auto last = int64_t(c.texels - 1) << bits;
                const int64_t k = std::clamp<int64_t>(int64_t(std::floor(steps + 0.5)), 0, last);
                const int i0 = int(k >> bits), f = int(k & ((1 << bits) - 1));
                const int i1 = std::min(int(c.texels) - 1, i0 + 1);
                const D3DCOLOR got = img.ArgbAt(int32_t(x), int32_t(y));
                const int red = lerp((i0 & 1) * 255, (i1 & 1) * 255, f);
                const int green = lerp(i0 & 255, i1 & 255, f);
                ASSERT_EQ(int((got >> 16) & 0xFF), red) << "at " << x << ", " << y << ": " << steps;
                ASSERT_EQ(int((got >> 8) & 0xFF), green) << "at " << x << ", " << y;
            }
        // The margin leaves enough centres judged (about half at 512 texels, nearly all at 64).
        EXPECT_GT(judged, centres * 2 / 5);
        d->SetTexture(0, nullptr);
    }
    gl::UseSheets(true);
}

// Where both weights of a sample are fractions, the texels' rows are mixed across first (each as
// above), then the two rows down: every channel of a picture of random texels, every alpha among
// them, stretched so that every centre lies on a step, each of the 256 weights along both axes.
TEST_F(GlDeviceTest, AFilteredSampleMixesTheTexelsAcrossFirstThenDown) {
    constexpr uint32_t kTexels = 4, kSide = 512;
    uint32_t seed = 2024;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    std::vector<D3DCOLOR> px(kTexels * kTexels);
    for (D3DCOLOR& c : px) c = (next() >> 8) ^ (next() << 16);
    for (bool sheets : {false, true}) {
        SCOPED_TRACE(sheets ? "a layer of a sheet" : "a texture of its own");
        gl::UseSheets(sheets);
        auto d = Make(kSide, kSide);
        if (d->SubTexelBits() != 8) {
            gl::UseSheets(true);
            GTEST_SKIP() << "the device does not know its rasteriser's sub-texel precision";
        }
        BlendFiltered(*d);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        auto t = MakeTexture(*d, kTexels, kTexels, px);
        d->SetTexture(0, t.get());
        // Centre x reads texel coordinate (x + 1/2) / 128 - 1/2: step 2x - 127 of 1/256.
        auto q = Quad(*d, -0.5f, -0.5f, kSide - 0.5f, kSide - 0.5f, 0.5f, 0xFFFFFFFFu);
        const Image img = Frame(*d, 0, [&] { DrawQuad(*d, q); });
        // The alpha read, shown as colour (the back buffer keeps none).
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE);
        const Image alpha = Frame(*d, 0, [&] { DrawQuad(*d, q); });
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        auto lerp = [](int a, int b, int f) { return a + (((b - a) * f + 128) >> 8); };
        auto channel = [](D3DCOLOR c, int shift) { return int((c >> shift) & 0xFF); };
        const int64_t last = int64_t(kTexels - 1) * 256;
        for (int32_t y = 0; y < int32_t(kSide); ++y)
            for (int32_t x = 0; x < int32_t(kSide); ++x) {
                const int64_t su = std::clamp<int64_t>(2 * x - 127, 0, last);
                const int64_t sv = std::clamp<int64_t>(2 * y - 127, 0, last);
                const uint32_t i0 = uint32_t(su >> 8), j0 = uint32_t(sv >> 8);
                const uint32_t i1 = std::min(kTexels - 1, i0 + 1),
                               j1 = std::min(kTexels - 1, j0 + 1);
                const int fu = int(su & 255), fv = int(sv & 255);
                const D3DCOLOR got =
                    (img.ArgbAt(x, y) & 0xFFFFFFu) | (alpha.ArgbAt(x, y) << 8 & 0xFF000000u);
                for (int shift : {24, 16, 8, 0}) {
                    auto at = [&](uint32_t i, uint32_t j) {
                        return channel(px[j * kTexels + i], shift);
                    };
                    const int top = lerp(at(i0, j0), at(i1, j0), fu);
                    const int bottom = lerp(at(i0, j1), at(i1, j1), fu);
                    ASSERT_EQ(channel(got, shift), lerp(top, bottom, fv))
                        << "at " << x << ", " << y << ", bits " << shift;
                }
            }
        d->SetTexture(0, nullptr);
    }
    gl::UseSheets(true);
}

}  // namespace
}  // namespace d3d8
