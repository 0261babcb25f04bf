// The OpenGL ES device's fixed-function stage, clipping, depth, presents and layers.

#include "tests/d3d8/GlDeviceFixture.h"

#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace d3d8 {
namespace {

// Counter-clockwise triangles are culled by default; the start quad is clockwise and drawn.
TEST_F(GlDeviceTest, CullsCounterClockwiseByDefault) {
    struct Case {
        const char* name;
        uint32_t cull;  // 0: leave the default
        bool reversed;
        bool drawn;
    };
    Case cases[] = {
        {"default, clockwise", 0, false, true},
        {"default, counter-clockwise", 0, true, false},
        {"CW, clockwise", D3DCULL_CW, false, false},
        {"CW, counter-clockwise", D3DCULL_CW, true, true},
        {"NONE, counter-clockwise", D3DCULL_NONE, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make();
        EXPECT_EQ(d->GetRenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_CCW));
        if (c.cull) d->SetRenderState(D3DRS_CULLMODE, c.cull);
        Image img = Frame(*d, 0xFF000000, [&] {
            DrawQuad(*d, Quad(*d, 0, 0, W, H, 0.5f, 0xFFFFFFFF, c.reversed));
        });
        ExpectRgb(img.ArgbAt(4, 4), c.drawn ? Rgb{255, 255, 255} : Rgb{0, 0, 0}, 0);
    }
}

// Addressing wraps by default: a bilinear tap at the left edge mixes in the right edge.
TEST_F(GlDeviceTest, TextureAddressWrapsByDefault) {
    struct Case {
        const char* name;
        uint32_t address;  // 0: default
        Rgb expected;
    };
    Case cases[] = {{"default wrap", 0, {128, 0, 128}}, {"clamp", D3DTADDRESS_CLAMP, {255, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make();
        EXPECT_EQ(d->GetTextureStageState(0, D3DTSS_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
        d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        if (c.address) {
            d->SetTextureStageState(0, D3DTSS_ADDRESSU, c.address);
            d->SetTextureStageState(0, D3DTSS_ADDRESSV, c.address);
        }
        auto tex = MakeTexture(*d, 2, 1, {0xFFFF0000, 0xFF0000FF});
        Image img = Frame(*d, 0xFF000000, [&] {
            auto q = Quad(*d, 0, 0, W, H, 0.5f, 0xFFFFFFFF);
            for (auto& v : q) v.tu = 0.0f, v.tv = 0.5f;
            d->SetTexture(0, tex.get());
            DrawQuad(*d, q);
            d->SetTexture(0, nullptr);
        });
        ExpectRgb(img.ArgbAt(4, 4), c.expected, 2);
    }
}

// Stage 0: colour = texture x diffuse, alpha = texture alpha; no texture reads opaque white;
// lighting left on (the device default) gives black.
TEST_F(GlDeviceTest, StageZeroModulatesColourAndTakesTextureAlpha) {
    struct Case {
        const char* name;
        D3DCOLOR texel;  // 0: no texture bound
        D3DCOLOR diffuse;
        bool blend;
        bool lighting;
        Rgb expected;  // over a blue background
    };
    Case cases[] = {
        {"texture x diffuse", 0xFF804020, 0xFF808080, false, false, {64, 32, 16}},
        {"texture alpha blends", 0x80FFFFFF, 0xFFFFFFFF, true, false, {128, 128, 255}},
        {"diffuse alpha ignored with a texture", 0xFFFFFFFF, 0x00FF0000, true, false, {255, 0, 0}},
        {"unbound stage is opaque white", 0, 0x000AC81E, true, false, {10, 200, 30}},
        {"lighting on by default", 0, 0xFFFFFFFF, false, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make();
        if (c.lighting) d->SetRenderState(D3DRS_LIGHTING, 1);
        if (c.blend) {
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
        auto tex = c.texel ? MakeTexture(*d, 1, 1, {c.texel}) : nullptr;
        Image img = Frame(*d, 0xFF0000FF, [&] {
            d->SetTexture(0, tex.get());
            DrawQuad(*d, Quad(*d, 0, 0, W, H, 0.5f, c.diffuse));
        });
        ExpectRgb(img.ArgbAt(3, 3), c.expected, 2);
    }
}

// Blending is off by default (the source replaces); on with SRCALPHA/INVSRCALPHA it mixes.
TEST_F(GlDeviceTest, BlendsSourceAlphaOnlyWhenEnabled) {
    struct Case {
        const char* name;
        bool enable;
        bool factors;
        Rgb expected;
    };
    Case cases[] = {
        {"default: off", false, false, {255, 0, 0}},
        {"enabled with default factors ONE/ZERO", true, false, {255, 0, 0}},
        {"SRCALPHA/INVSRCALPHA", true, true, {64, 0, 191}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make();
        EXPECT_EQ(d->GetRenderState(D3DRS_ALPHABLENDENABLE), 0u);
        if (c.enable) d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        if (c.factors) {
            d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
        auto tex = MakeTexture(*d, 1, 1, {0x40FF0000});
        Image img = Frame(*d, 0xFF0000FF, [&] {
            d->SetTexture(0, tex.get());
            DrawQuad(*d, Quad(*d, 0, 0, W, H, 0.5f, 0xFFFFFFFF));
        });
        ExpectRgb(img.ArgbAt(2, 5), c.expected, 2);
    }
}

// Pixel centres lie on integer coordinates: a quad from 2.25 to 6.25 covers pixels 3 to 6
// (OpenGL's own centres would give 2 to 5), whether transformed or given in screen pixels.
TEST_F(GlDeviceTest, PixelCentresAreOnIntegers) {
    struct ScreenVertex {
        float x, y, z, rhw;
        D3DCOLOR diffuse;
        float u, v;
    };
    for (bool pretransformed : {false, true}) {
        SCOPED_TRACE(pretransformed ? "screen vertices (XYZRHW)" : "transformed vertices");
        auto d = Make();
        Image img = Frame(*d, 0xFF000000, [&] {
            if (pretransformed) {
                ScreenVertex q[4] = {{2.25f, 1.25f, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                     {6.25f, 1.25f, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                     {2.25f, 3.25f, 0.5f, 1, 0xFFFFFFFF, 0, 1},
                                     {6.25f, 3.25f, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
                d->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
                d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, q, sizeof(ScreenVertex));
            } else {
                DrawQuad(*d, Quad(*d, 2.25f, 1.25f, 6.25f, 3.25f, 0.5f, 0xFFFFFFFF));
            }
        });
        for (int y = 0; y < int(H); ++y)
            for (int x = 0; x < int(W); ++x) {
                bool inside = x >= 3 && x <= 6 && y >= 2 && y <= 3;
                EXPECT_EQ(img.ArgbAt(x, y), inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
            }
    }
}

// The same half-pixel rule for texels: a quad from -0.5 to 3.5 maps a 4x4 texture one texel to
// one pixel, even with linear filtering.
TEST_F(GlDeviceTest, TexelsMapOneToOneWithTheHalfPixelOffset) {
    auto d = Make(4, 4);
    d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    std::vector<D3DCOLOR> texels;
    for (uint32_t i = 0; i < 16; ++i)
        texels.push_back(0xFF000000u | (i * 16) << 16 | (255 - i * 16));
    auto tex = MakeTexture(*d, 4, 4, texels);
    Image img = Frame(*d, 0xFF000000, [&] {
        d->SetTexture(0, tex.get());
        DrawQuad(*d, Quad(*d, -0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFFFF));
    });
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ExpectRgb(img.ArgbAt(x, y), RgbOf(texels[y * 4 + x]), 1,
                      std::to_string(x) + "," + std::to_string(y));
}

// Clip space runs from z 0 to w: in front of the near plane or past the far plane is cut.
TEST_F(GlDeviceTest, ClipsAtNearAndFarPlanes) {
    struct Case {
        const char* name;
        bool perspective;
        float z;
        bool drawn;
    };
    Case cases[] = {
        {"z below 0", false, -0.1f, false}, {"z 0", false, 0.0f, true},
        {"z 0.5", false, 0.5f, true},       {"z just under 1", false, 0.999f, true},
        {"z above 1", false, 1.1f, false},  {"before the near plane", true, 5.0f, false},
        {"inside", true, 15.0f, true},      {"past the far plane", true, 25.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make();
        std::vector<Vertex> q;
        if (c.perspective) {
            // A depth window from 10 to 20, as the gauges clip a scale.
            d->SetTransform(D3DTS_PROJECTION, MatrixPerspectiveFovLH(45.0f * 0.0174532930056254f,
                                                                     1.0f, 10.0f, 20.0f));
            float s = 0.2f * c.z;  // well inside the field of view at that depth
            q = {{-s, s, c.z, 0xFFFFFFFF, 0, 0, 0},
                 {s, s, c.z, 0xFFFFFFFF, 0, 1, 0},
                 {-s, -s, c.z, 0xFFFFFFFF, 0, 0, 1},
                 {s, -s, c.z, 0xFFFFFFFF, 0, 1, 1}};
        } else {
            q = Quad(*d, 0, 0, W, H, c.z, 0xFFFFFFFF);
        }
        Image img = Frame(*d, 0xFF000000, [&] { DrawQuad(*d, q); });
        ExpectRgb(img.ArgbAt(4, 4), c.drawn ? Rgb{255, 255, 255} : Rgb{0, 0, 0}, 0);
    }
}

// Without a depth buffer ZENABLE tests nothing and later draws cover earlier ones.
TEST_F(GlDeviceTest, NoDepthBufferUnlessOneIsMade) {
    struct Case {
        const char* name;
        bool depthBuffer;
        Rgb expected;
    };
    Case cases[] = {{"no depth buffer: the later, farther quad covers", false, {0, 0, 255}},
                    {"depth buffer: the nearer quad stays", true, {255, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make(W, H, c.depthBuffer);
        EXPECT_EQ(d->GetRenderState(D3DRS_ZENABLE), c.depthBuffer ? 1u : 0u);
        d->SetRenderState(D3DRS_ZENABLE, 1);
        uint32_t flags = D3DCLEAR_TARGET | (c.depthBuffer ? D3DCLEAR_ZBUFFER : 0);
        d->Clear(0, nullptr, flags, 0xFF000000, 1.0f, 0);
        d->BeginScene();
        DrawQuad(*d, Quad(*d, 0, 0, W, H, 0.2f, 0xFFFF0000));
        DrawQuad(*d, Quad(*d, 0, 0, W, H, 0.8f, 0xFF0000FF));
        d->EndScene();
        d->Present();
        ExpectRgb(d->PresentedImage().ArgbAt(4, 4), c.expected, 0);
    }
}

// Only level 0 is sampled (no mip filter): a minified 1-pixel checker stays black and white.
TEST_F(GlDeviceTest, MinifiedTexturesSampleLevelZero) {
    auto d = Make(4, 4);
    EXPECT_EQ(d->GetTextureStageState(0, D3DTSS_MIPFILTER), uint32_t(D3DTEXF_NONE));
    std::vector<D3DCOLOR> checker;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) checker.push_back(((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000);
    auto tex = MakeTexture(*d, 16, 16, checker);
    Image img = Frame(*d, 0xFF808080, [&] {
        d->SetTexture(0, tex.get());
        DrawQuad(*d, Quad(*d, -0.5f, -0.5f, 3.5f, 3.5f, 0.5f, 0xFFFFFFFF));
    });
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int r = RgbOf(img.ArgbAt(x, y)).r;
            EXPECT_TRUE(r == 0 || r == 255) << x << "," << y << ": " << r;
        }
}

// Diffuse colours are interpolated across the quad (the glare's corner colours rely on it).
TEST_F(GlDeviceTest, DiffuseIsInterpolated) {
    auto d = Make(9, 9);
    auto q = Quad(*d, -0.5f, -0.5f, 8.5f, 8.5f, 0.5f, 0);
    q[0].diffuse = 0xFF000000;
    q[1].diffuse = 0xFFFF0000;
    q[2].diffuse = 0xFF000000;
    q[3].diffuse = 0xFFFF0000;
    Image img = Frame(*d, 0xFF000000, [&] { DrawQuad(*d, q); });
    EXPECT_LE(RgbOf(img.ArgbAt(0, 4)).r, 20);
    EXPECT_NEAR(RgbOf(img.ArgbAt(4, 4)).r, 128, 3);
    EXPECT_GE(RgbOf(img.ArgbAt(8, 4)).r, 235);
}

// Present hands the host an opaque RGBA image; it can be written as PNG; a clear rectangle is
// clipped to the viewport.
TEST_F(GlDeviceTest, PresentHandsAnRgbaImage) {
    auto d = Make(6, 4);
    int calls = 0;
    d->SetPresentCallback([&] {
        ++calls;
        EXPECT_EQ(d->PresentedImage().width, 6);
    });
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00112233, 1.0f, 0);
    Rect r{4, 2, 100, 100};
    d->Clear(1, &r, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    d->Present();
    EXPECT_EQ(calls, 1);
    const Image& img = d->PresentedImage();
    ASSERT_EQ(img.height, 4);
    EXPECT_EQ(img.rgba[0], 0x11);
    EXPECT_EQ(img.rgba[1], 0x22);
    EXPECT_EQ(img.rgba[2], 0x33);
    EXPECT_EQ(img.rgba[3], 0xFF);  // the back buffer has no alpha
    EXPECT_EQ(img.ArgbAt(5, 3), 0xFFFFFFFFu);
    EXPECT_EQ(img.ArgbAt(3, 3), 0xFF112233u);

    auto path = std::filesystem::temp_directory_path() /
                ("d3d8-present-" + std::to_string(::getpid()) + ".png");
    WritePng(img, path.string());
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 6 * 4 * 4), img.rgba);
    stbi_image_free(back);
    std::filesystem::remove(path);
}

// A clear within rectangles sets exactly their pixels within the viewport to its colour (alpha
// 1), in turn with the draws around it: what was drawn before lies under it, what is drawn after
// over it, opaque lists of triangles included (the pixels of a run of them go to the triangle
// drawn last over each). On a device with a depth buffer too, a clear of colour and depth.
TEST_F(GlDeviceTest, AClearWithinRectanglesFallsInTurnWithTheDraws) {
    constexpr int32_t w = 40, h = 30;
    for (bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "with a depth buffer" : "without one");
        auto d = Make(w, h, depth);
        BlendFiltered(*d);
        // What each pixel should hold, worked out beside the device.
        std::vector<D3DCOLOR> want(size_t(w) * h, 0xFF000000);
        auto mark = [&](Rect r, Rect within, D3DCOLOR c) {
            for (int32_t y = std::max(r.top, within.top); y < std::min(r.bottom, within.bottom);
                 ++y)
                for (int32_t x = std::max(r.left, within.left); x < std::min(r.right, within.right);
                     ++x)
                    want[size_t(y) * w + size_t(x)] = c | 0xFF000000;
        };
        const Rect all{0, 0, w, h};
        // Opaque pixels [l, r) x [t, b): as a list of two triangles, or as a strip.
        auto draw = [&](Rect p, D3DCOLOR c, bool list) {
            auto q = Quad(*d, float(p.left) - 0.5f, float(p.top) - 0.5f, float(p.right) - 0.5f,
                          float(p.bottom) - 0.5f, 0.5f, c);
            if (list) {
                const std::vector<Vertex> v{q[0], q[1], q[2], q[1], q[3], q[2]};
                d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, std::span<const Vertex>(v));
            } else {
                DrawQuad(*d, q);
            }
            mark(p, all, c);
        };
        auto clear = [&](std::vector<Rect> rects, D3DCOLOR c, Rect within) {
            const uint32_t flags = D3DCLEAR_TARGET | (depth ? D3DCLEAR_ZBUFFER : 0);
            d->Clear(uint32_t(rects.size()), rects.empty() ? nullptr : rects.data(), flags, c, 1.0f,
                     0);
            if (rects.empty()) rects.push_back(within);
            for (const Rect& r : rects) mark(r, within, c);
        };
        const Image& img = Frame(*d, 0xFF000000, [&] {
            draw(all, 0xFFC00000, true);
            draw({5, 5, 25, 20}, 0xFF00C000, true);
            clear({{0, 0, 8, 8}, {20, 10, 60, 14}, {-3, 25, 4, 40}, {2, 2, 6, 27}}, 0x00FE0102,
                  all);
            draw({6, 6, 30, 12}, 0xFF0000C0, true);
            draw({0, 8, 3, 30}, 0xFF808000, true);
            clear({{28, 0, 34, 30}}, 0xFF010203, all);
            draw({0, 27, 40, 30}, 0xFFFFFF00, false);
            // The whole viewport, a part of the back buffer.
            d->SetViewport({10, 0, 20, 30, 0.0f, 1.0f});
            clear({}, 0xFF7F8081, {10, 0, 30, 30});
            clear({{0, 14, 40, 16}}, 0xFF102030, {10, 0, 30, 30});
            d->SetViewport({0, 0, w, h, 0.0f, 1.0f});
            draw({12, 0, 14, 30}, 0xFF00FFFF, true);
        });
        ASSERT_EQ(img.width, w);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(img.ArgbAt(x, y), want[size_t(y) * w + size_t(x)])
                    << "pixel " << x << ", " << y;
    }
}

// Every device has its own framebuffer; textures belong to the device that made them.
TEST_F(GlDeviceTest, DevicesAreSeparate) {
    auto a = Make(), b = Make();
    auto texA = MakeTexture(*a, 1, 1, {0xFFFFFFFF});
    EXPECT_THROW(b->SetTexture(0, texA.get()), Error);
    a->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    b->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    EXPECT_EQ(a->ReadBackBuffer().ArgbAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b->ReadBackBuffer().ArgbAt(1, 1), 0xFF00FF00u);
    // The factory makes OpenGL ES devices once installed.
    gl::UseGlDevices();
    PresentParameters p;
    p.BackBufferWidth = p.BackBufferHeight = 2;
    auto c = CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, p);
    c->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    EXPECT_EQ(c->ReadBackBuffer().ArgbAt(0, 0), 0xFF0000FFu);
    SetDeviceFactory(nullptr);
}

// The programs are the process's and keep the values of their uniforms from draw to draw:
// devices drawing in turn with one program, each through its own transform and texture factor
// that change from frame to frame, each draw with their own, frame after frame, and within a
// frame a draw that changes only its factor shows the new one.
TEST_F(GlDeviceTest, DevicesDrawingInTurnWithOneProgramEachDrawWithTheirOwnUniforms) {
    auto a = Make(16, 16), b = Make(16, 16);
    for (Device* d : {a.get(), b.get()}) {
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    }
    for (int round = 0; round < 3; ++round)
        for (Device* d : {a.get(), b.get()}) {
            SCOPED_TRACE("round " + std::to_string(round) + (d == a.get() ? ", a" : ", b"));
            // A quad of 8 pixels moved 4 left or right, the side and the colours turning round.
            const bool left = (d == a.get()) == (round % 2 == 0);
            const D3DCOLOR first = 0xFF102030u + 0x00400000u * uint32_t(round),
                           second = 0xFF00C000u + 0x00000040u * uint32_t(round + (d == b.get()));
            d->SetTransform(D3DTS_WORLD, MatrixTranslation(left ? -0.5f : 0.5f, 0, 0));
            Image img = Frame(*d, 0xFF000000, [&] {
                d->SetRenderState(D3DRS_TEXTUREFACTOR, first);
                DrawQuad(*d, Quad(*d, 4, 4, 12, 8, 0.5f, 0xFFFFFFFF));
                d->SetRenderState(D3DRS_TEXTUREFACTOR, second);
                DrawQuad(*d, Quad(*d, 4, 8, 12, 12, 0.5f, 0xFFFFFFFF));
            });
            const int32_t in = left ? 2 : 13, out = left ? 13 : 2;
            EXPECT_EQ(img.ArgbAt(in, 5), first);
            EXPECT_EQ(img.ArgbAt(in, 10), second);
            EXPECT_EQ(img.ArgbAt(out, 5), 0xFF000000u);
        }
}

// Source-alpha blends composed in a layer and the layer drawn over the back buffer give what the
// blends give drawn on it, up to rounding: each blend on the back buffer rounds to whole steps and
// the layer rounds in other places, so where several translucent draws overlap the two can part
// by two steps. A layer keeps its pixels for later frames and is drawn only within the
// rectangles given.
TEST_F(GlDeviceTest, ALayerDrawsWhatItsBlendsWould) {
    constexpr uint32_t S = 32;
    auto d = Make(S, S);
    BlendFiltered(*d);
    // Three textures of mixed colours and alphas, and a background that varies per pixel.
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8) & 0xFFFFFFu; };
    std::vector<std::shared_ptr<Texture>> layers;
    for (int k = 0; k < 3; ++k) {
        std::vector<D3DCOLOR> px(13 * 13);
        for (auto& c : px) c = (next() & 0xFFFFFF) | (D3DCOLOR(next() & 0xFF) << 24);
        layers.push_back(MakeTexture(*d, 13, 13, px));
    }
    std::vector<D3DCOLOR> backPx(S * S);
    for (auto& c : backPx) c = 0xFF000000u | next();
    auto back = MakeTexture(*d, S, S, backPx);
    auto background = [&] {
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetTexture(0, back.get());
        DrawQuad(*d, Quad(*d, 0, 0, S, S, 0.5f, 0xFFFFFFFF));
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    };
    D3DCOLOR tints[] = {0xFFFFFFFF, 0xFF80C0FF, 0xFFFF8040};
    auto blends = [&] {
        for (int k = 0; k < 3; ++k) {
            d->SetTexture(0, layers[size_t(k)].get());
            DrawQuad(*d, Quad(*d, 1.5f + k, 0.25f, S - 2.0f, S - 0.5f * k, 0.5f, tints[k]));
        }
        d->SetTexture(0, nullptr);
    };
    Image direct = Frame(*d, 0xFF000000, [&] {
        background();
        blends();
    });
    auto layer = d->CreateLayer();
    ASSERT_NE(layer, nullptr);
    Image composed = Frame(*d, 0xFF000000, [&] {
        background();
        d->BeginLayer(*layer);
        blends();
        d->EndLayer();
        d->DrawLayer(*layer);
    });
    int worst = 0;
    for (size_t i = 0; i < direct.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(direct.rgba[i]) - int(composed.rgba[i])));
    EXPECT_LE(worst, 2);

    // The next frame draws the layer as it was, only within the rectangle given.
    Rect part{8, 4, 16, 12};
    Image partly = Frame(*d, 0xFF000000, [&] {
        background();
        d->DrawLayer(*layer, std::span<const Rect>(&part, 1));
    });
    Image plain = Frame(*d, 0xFF000000, background);
    EXPECT_EQ(partly.ArgbAt(10, 6), composed.ArgbAt(10, 6));
    EXPECT_EQ(partly.ArgbAt(20, 6), plain.ArgbAt(20, 6));
    EXPECT_EQ(partly.ArgbAt(10, 14), plain.ArgbAt(10, 14));
    EXPECT_NE(plain.ArgbAt(10, 6), composed.ArgbAt(10, 6));

    // A copy of the back buffer drawn back over anything gives exactly what was copied.
    Image copied = Frame(*d, 0xFF000000, [&] {
        background();
        blends();
        d->CopyToLayer(*layer);
        DrawQuad(*d, Quad(*d, 0, 0, S, S, 0.5f, 0xFF00FF00));
        d->DrawLayer(*layer);
    });
    EXPECT_EQ(copied.rgba, direct.rgba);

    // Clip rectangles keep a draw to them; none again, and it draws everywhere.
    Rect keep[] = {{0, 0, 8, 8}, {24, 24, 32, 32}};
    Image clipped = Frame(*d, 0xFF000000, [&] {
        d->SetClipRects(keep);
        background();
        d->SetClipRects({});
        d->SetTexture(0, nullptr);
        DrawQuad(*d, Quad(*d, 12, 12, 14, 14, 0.5f, 0xFFFFFFFF));
    });
    EXPECT_EQ(clipped.ArgbAt(3, 3), plain.ArgbAt(3, 3));
    EXPECT_EQ(clipped.ArgbAt(30, 25), plain.ArgbAt(30, 25));
    EXPECT_EQ(clipped.ArgbAt(20, 3), 0xFF000000u);
    EXPECT_EQ(clipped.ArgbAt(12, 12), 0xFFFFFFFFu);
}

// Triangles of one draw that each replace what they cover (an opaque texture's alpha, or no
// blending) may be shaded in another order, a pixel once; what a draw gives must still be what
// its triangles give one call each, in order: where opaque quads of other colours overlap, where
// one lies twice in one place in two colours, where a translucent texture blends them over one
// another, where the draw is clipped to rectangles that its quads cross, over draws of other
// textures that follow one another, and over more such draws, translucent ones between them,
// than a stencil holds values.
TEST_F(GlDeviceTest, OverlappingTrianglesOfOneDrawGiveWhatTheyGiveInOrder) {
    constexpr uint32_t S = 48;
    auto d = Make(S, S);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    BlendFiltered(*d);
    auto opaque = MakeTexture(*d, 2, 2, {0xFFFFFFFF, 0xFFC08040, 0xFF4080C0, 0xFF20E060});
    auto wash = MakeTexture(*d, 2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    auto translucent = MakeTexture(*d, 2, 2, {0x80FFFFFF, 0xC0C08040, 0x604080C0, 0xFF20E060});
    // Strips three deep, a bar over them in another colour (its diffuse alpha 0: the alpha is the
    // texture's), the bar again in a third colour at the same place, a quad off the pixel grid.
    std::vector<std::vector<Vertex>> quads;
    for (int k = 0; k < 6; ++k)
        quads.push_back(Quad(*d, 2, 4.0f + 5.0f * float(k), 44, 19.0f + 5.0f * float(k), 0.5f,
                             k % 2 ? 0xFF3070D0 : 0xFF3272D2));
    quads.push_back(Quad(*d, 10, 12, 36, 16, 0.5f, 0x00FFFFFF));
    quads.push_back(Quad(*d, 10, 12, 36, 16, 0.5f, 0xFFFF4000));
    quads.push_back(Quad(*d, 5.3f, 20.6f, 30.7f, 41.2f, 0.5f, 0xFF80FF80));
    auto listOf = [](const std::vector<std::vector<Vertex>>& qs) {
        std::vector<Vertex> list;
        for (const auto& q : qs)
            for (int i : {0, 1, 2, 2, 1, 3}) list.push_back(q[size_t(i)]);
        return list;
    };
    const std::vector<Rect> rects = {{0, 0, 20, 22}, {20, 0, 48, 22}, {3, 25, 40, 30}};
    struct Case {
        const char* name;
        std::vector<Texture*> textures;  // a draw each, in turn
        bool blend, clipped;
        int draws;  // the quads drawn again and again, a draw of their own each time
    };
    const Case cases[] = {
        {"an opaque texture", {opaque.get()}, true, false, 1},
        {"a wash", {wash.get()}, true, false, 1},
        {"no texture", {nullptr}, true, false, 1},
        {"a translucent texture", {translucent.get()}, true, false, 1},
        {"without blending", {translucent.get()}, false, false, 1},
        {"clipped to rectangles", {opaque.get()}, true, true, 1},
        {"draws of other textures in a row", {wash.get(), nullptr, opaque.get()}, true, true, 7},
        {"translucent draws between", {wash.get(), translucent.get()}, true, true, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend);
        auto draw = [&](bool inOneList) {
            return Frame(*d, 0xFF101010, [&] {
                if (c.clipped) d->SetClipRects(rects);
                for (int n = 0; n < c.draws; ++n) {
                    d->SetTexture(0, c.textures[size_t(n) % c.textures.size()]);
                    // Each draw of the run the other way round: the later draws must cover the
                    // earlier ones.
                    std::vector<std::vector<Vertex>> qs = quads;
                    if (n % 2) std::reverse(qs.begin(), qs.end());
                    if (inOneList) {
                        const std::vector<Vertex> list = listOf(qs);
                        d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(list.size() / 3),
                                           std::span<const Vertex>(list));
                    } else {
                        for (const auto& q : qs) DrawQuad(*d, q);
                    }
                }
                d->SetClipRects({});
                d->SetTexture(0, nullptr);
            });
        };
        const Image inOrder = draw(false), list = draw(true);
        int differ = 0, drawn = 0;
        for (int32_t y = 0; y < int32_t(S); ++y)
            for (int32_t x = 0; x < int32_t(S); ++x) {
                differ += list.ArgbAt(x, y) != inOrder.ArgbAt(x, y);
                drawn += inOrder.ArgbAt(x, y) != 0xFF101010u;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(drawn, 900);
    }
}

// A triangle whose edges reach beyond the back buffer covers the pixel centres inside the lines
// between its own corners, to the last pixel centre that lies a hair off one: the rasteriser's
// cut at the buffer's edge leaves them where they are. The corners lie on a grid of 1/64 pixel,
// as the gauges put them, and a pixel centre on an edge is left to the rule of ties.
TEST_F(GlDeviceTest, EdgesReachingBeyondTheBackBufferLieOnTheLinesOfTheirCorners) {
    constexpr uint32_t S = 128;
    struct Case {
        const char* name;
        double x[3], y[3];  // in 1/64 pixel
    };
    const Case cases[] = {
        {"an edge across, corners beyond left and right, the third below",
         {-945, 14162, 9970},
         {5961, 3274, 23520}},
        {"a steeper edge across", {-12104, 17135, -5601}, {-1616, 12021, 22603}},
        {"an edge across, the third corner above", {-2221, 9604, -288}, {2848, 343, -17188}},
        {"a shallow edge across", {-4171, 9892, 2254}, {6366, 6810, 25778}},
        {"an edge across far beyond both sides", {-3025, 20232, 2631}, {9489, 1878, -12565}},
        {"an edge from a corner inside to one beyond", {5395, -9701, 3905}, {5763, 743, -14967}},
        {"another from inside to beyond", {6682, -9827, -6317}, {6096, 1886, 22595}},
        {"a third from inside to beyond", {5683, -2928, 5352}, {4124, 2302, -15572}},
        {"all three corners inside", {1000, 7000, 3000}, {900, 2000, 6500}},
    };
    auto d = Make(S, S);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) x[k] = c.x[k] / 64, y[k] = c.y[k] / 64;
        Image img = Frame(*d, 0xFF000000, [&] {
            const Vertex v[3] = {At(*d, float(x[0]), float(y[0]), 0.5f, 0xFFFFFFFF),
                                 At(*d, float(x[1]), float(y[1]), 0.5f, 0xFFFFFFFF),
                                 At(*d, float(x[2]), float(y[2]), 0.5f, 0xFFFFFFFF)};
            d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, std::span<const Vertex>(v));
        });
        const double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        int wrong = 0, drawn = 0;
        for (int py = 0; py < int(S); ++py)
            for (int px = 0; px < int(S); ++px) {
                bool inside = true, tie = false;
                for (int k = 0; k < 3; ++k) {
                    const int j = (k + 1) % 3;
                    // Exact: the corners are sixty-fourths, the products well within a double.
                    const double e = (x[j] - x[k]) * (py - y[k]) - (y[j] - y[k]) * (px - x[k]);
                    tie = tie || e == 0;
                    inside = inside && (area > 0 ? e > 0 : e < 0);
                }
                if (tie) continue;
                const bool covered = img.ArgbAt(px, py) == 0xFFFFFFFFu;
                drawn += covered;
                if (covered != inside) {
                    ++wrong;
                    ADD_FAILURE() << px << "," << py << (inside ? " left out" : " drawn");
                }
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(drawn, 100);
    }
}

// The box of corners whose edges the device draws as they are holds those of the cases above,
// and is the viewport's pixels where the viewport lies within the back buffer: beyond it, the
// triangle is cut at the viewport's bounds.
TEST_F(GlDeviceTest, TheUncutBoxReachesBeyondTheBackBufferOnlyForAWholeViewport) {
    constexpr int32_t S = 128;
    auto d = Make(S, S);
    const Rect whole = d->UncutBox();
    EXPECT_LE(whole.left, -3 * S);
    EXPECT_LE(whole.top, -3 * S);
    EXPECT_GE(whole.right, 4 * S);
    EXPECT_GE(whole.bottom, 4 * S);
    d->SetViewport(Viewport{8, 40, 20, 16, 0.0f, 1.0f});
    const Rect part = d->UncutBox();
    EXPECT_EQ(part.left, 8);
    EXPECT_EQ(part.top, 40);
    EXPECT_EQ(part.right, 28);
    EXPECT_EQ(part.bottom, 56);
    // Drawn over all of it, a quad changes only the viewport's pixels.
    Image img = Frame(*d, 0xFF000000, [&] {
        DrawQuad(*d, Quad(*d, -0.5f, -0.5f, S - 0.5f, S - 0.5f, 0.5f, 0xFFFFFFFF));
    });
    int wrong = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const bool in = x >= 8 && x < 28 && y >= 40 && y < 56;
            wrong += img.ArgbAt(x, y) != (in ? 0xFFFFFFFFu : 0xFF000000u);
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace d3d8
