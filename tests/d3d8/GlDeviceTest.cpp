// The OpenGL ES device against the Direct3D defaults the gauges rely on. Geometry is given in
// Direct3D screen pixels through identity transforms, so each expected pixel is exact.

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace d3d8 {
namespace {

constexpr uint32_t W = 8, H = 8;

struct Rgb {
    int r, g, b;
};

Rgb RgbOf(D3DCOLOR c) {
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

void ExpectRgb(D3DCOLOR got, Rgb want, int tol, const std::string& where = "") {
    Rgb g = RgbOf(got);
    EXPECT_NEAR(g.r, want.r, tol) << where;
    EXPECT_NEAR(g.g, want.g, tol) << where;
    EXPECT_NEAR(g.b, want.b, tol) << where;
}

class GlDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!gl::Available())
            GTEST_SKIP() << "no OpenGL ES 3 context can be had here: " << gl::UnavailableReason();
    }

    std::unique_ptr<Device> Make(uint32_t w = W, uint32_t h = H, bool depth = false) {
        PresentParameters p;
        p.BackBufferWidth = w;
        p.BackBufferHeight = h;
        p.EnableAutoDepthStencil = depth;
        p.AutoDepthStencilFormat = depth ? D3DFMT_D16 : D3DFMT_UNKNOWN;
        auto d = gl::CreateGlDevice(p);
        d->SetVertexShader(Vertex::Fvf);
        d->SetRenderState(D3DRS_LIGHTING, 0);  // as the gauges set it; the rest stays default
        return d;
    }

    // Blends by the source's alpha and filters its texture linearly, as a gauge's pictures go.
    static void BlendFiltered(Device& d) {
        d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        d.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    }

    // A vertex at Direct3D screen position (sx, sy) through identity transforms.
    static Vertex At(const Device& d, float sx, float sy, float z, D3DCOLOR c, float u = 0,
                     float v = 0) {
        const auto& p = d.GetPresentParameters();
        return Vertex{sx / float(p.BackBufferWidth) * 2.0f - 1.0f,
                      1.0f - sy / float(p.BackBufferHeight) * 2.0f,
                      z,
                      c,
                      0,
                      u,
                      v};
    }

    // The start quad of a gauge element: 0 top left, 1 top right, 2 bottom left, 3 bottom right
    // (clockwise on screen); `reversed` swaps left and right (counter-clockwise).
    static std::vector<Vertex> Quad(const Device& d, float l, float t, float r, float b, float z,
                                    D3DCOLOR c, bool reversed = false) {
        if (reversed) std::swap(l, r);
        float u0 = reversed ? 1.0f : 0.0f, u1 = 1.0f - u0;
        return {At(d, l, t, z, c, u0, 0), At(d, r, t, z, c, u1, 0), At(d, l, b, z, c, u0, 1),
                At(d, r, b, z, c, u1, 1)};
    }

    static void DrawQuad(Device& d, const std::vector<Vertex>& q) {
        d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, std::span<const Vertex>(q));
    }

    static std::shared_ptr<Texture> MakeTexture(Device& d, uint32_t w, uint32_t h,
                                                std::vector<D3DCOLOR> pixels) {
        auto t = CreateTexture(d, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        std::copy(pixels.begin(), pixels.end(), t->Pixels());
        t->MarkDirty();
        return t;
    }

    // Clears to `back`, runs `draw` in a scene, presents, returns the image.
    static Image Frame(Device& d, D3DCOLOR back, const std::function<void()>& draw) {
        d.Clear(0, nullptr, D3DCLEAR_TARGET, back, 1.0f, 0);
        d.BeginScene();
        draw();
        d.EndScene();
        d.Present();
        return d.PresentedImage();
    }
};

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
    d->SetPresentCallback([&](const Image& img) {
        ++calls;
        EXPECT_EQ(img.width, 6);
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

// A present reads back only what was cleared or drawn since the one before and keeps the rest of
// the image: after every frame of a sequence drawn in part the presented image is the back buffer
// as a full read gives it, a frame drawn within rectangles reads only within them, and whatever
// may have changed the whole buffer reads it all.
TEST_F(GlDeviceTest, APresentReadsWhatChangedAndKeepsTheRest) {
    constexpr int32_t S = 64;
    auto d = Make(S, S);
    auto layer = d->CreateLayer();
    ASSERT_NE(layer, nullptr);
    auto quad = [&](float l, float t, float r, float b, D3DCOLOR c) {
        DrawQuad(*d, Quad(*d, l, t, r, b, 0.5f, c));
    };
    auto clip = [&](std::vector<Rect> rects) { d->SetClipRects(rects); };
    enum class Read { All, Part, None };
    struct Step {
        const char* name;
        Read read;
        std::function<void()> draw;
    };
    const Step steps[] = {
        {"the first frame", Read::All,
         [&] {
             d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
             quad(4, 4, 60, 60, 0xFF808080);
         }},
        {"a clear of rectangles, a draw clipped to others", Read::Part,
         [&] {
             const Rect r[] = {{0, 0, 16, 16}, {40, 8, 56, 20}};
             d->Clear(2, r, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
             clip({{20, 30, 30, 40}, {50, 50, 58, 62}});
             quad(0, 0, S, S, 0xFF00FF00);
             clip({});
         }},
        {"nothing drawn", Read::None, [] {}},
        {"a viewport drawn without clip rectangles", Read::Part,
         [&] {
             d->SetViewport(Viewport{8, 40, 20, 16, 0.0f, 1.0f});
             quad(0, 0, S, S, 0xFF0000FF);
             d->SetViewport(Viewport{0, 0, S, S, 0.0f, 1.0f});
         }},
        {"a layer composed over all, drawn within a rectangle", Read::Part,
         [&] {
             d->BeginLayer(*layer);
             quad(0, 0, S, S, 0xFFFFFFFF);
             d->EndLayer();
             const Rect r{10, 50, 30, 60};
             d->DrawLayer(*layer, std::span<const Rect>(&r, 1));
         }},
        {"more small clears than are kept apart", Read::Part,
         [&] {
             for (int k = 0; k < 40; ++k) {
                 const Rect r{(k % 8) * 8, (k / 8) * 12, (k % 8) * 8 + 2, (k / 8) * 12 + 3};
                 d->Clear(1, &r, D3DCLEAR_TARGET, 0xFF000000u | D3DCOLOR(k * 0x060A0E), 1.0f, 0);
             }
         }},
        {"clip rectangles reaching out of the buffer", Read::Part,
         [&] {
             clip({{-10, -10, 6, 6}, {60, 58, 100, 100}});
             quad(0, 0, S, S, 0xFFFFFF00);
             clip({});
         }},
        {"a draw without clip rectangles", Read::All, [&] { quad(30, 2, 34, 6, 0xFFFF00FF); }},
        {"a clip rectangle again", Read::Part,
         [&] {
             clip({{2, 20, 12, 30}});
             quad(0, 0, S, S, 0xFF00FFFF);
             clip({});
         }},
        {"a copy drawn back over all", Read::All,
         [&] {
             d->CopyToLayer(*layer);
             d->DrawLayer(*layer);
         }},
        {"a clear of all", Read::All,
         [&] { d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF405060, 1.0f, 0); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        d->BeginScene();
        step.draw();
        d->EndScene();
        d->Present();
        EXPECT_EQ(d->PresentedImage().rgba, d->ReadBackBuffer().rgba);
        const std::vector<Rect>& rects = d->PresentedRects();
        int64_t area = 0;
        for (const Rect& r : rects) area += int64_t(r.right - r.left) * (r.bottom - r.top);
        switch (step.read) {
            case Read::All:
                EXPECT_EQ(rects, (std::vector<Rect>{{0, 0, S, S}}));
                break;
            case Read::Part:
                EXPECT_GT(area, 0);
                EXPECT_LT(area, int64_t(S) * S / 2);
                break;
            case Read::None:
                EXPECT_TRUE(rects.empty());
                break;
        }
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

// Textures of two devices that share one picture's pixels show it (the picture goes up once for
// both); one of them written, or given other pixels, shows its own, and the others keep the
// picture.
TEST_F(GlDeviceTest, TexturesThatSharePixelsShowThemUntilTheirOwnChange) {
    auto a = Make(), b = Make();
    auto red = std::make_shared<const std::vector<D3DCOLOR>>(1, 0xFFFF0000u);
    auto share = [&](Device& d, std::shared_ptr<const std::vector<D3DCOLOR>> pixels) {
        auto t = CreateTexture(d, 1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        t->SharePixels(std::move(pixels));
        return t;
    };
    auto shown = [&](Device& d, Texture& t) {
        return Frame(d, 0xFF000000,
                     [&] {
                         d.SetTexture(0, &t);
                         DrawQuad(d, Quad(d, 0, 0, W, H, 0.5f, 0xFFFFFFFF));
                     })
            .ArgbAt(1, 1);
    };
    auto ta = share(*a, red), tb = share(*b, red);
    EXPECT_EQ(shown(*a, *ta), 0xFFFF0000u);
    EXPECT_EQ(shown(*b, *tb), 0xFFFF0000u);
    ta->SetPixel(0, 0, 0xFF00FF00);
    ta->MarkDirty();
    EXPECT_EQ(shown(*a, *ta), 0xFF00FF00u);
    EXPECT_EQ(shown(*b, *tb), 0xFFFF0000u);
    tb->SharePixels(std::make_shared<const std::vector<D3DCOLOR>>(1, 0xFF0000FFu));
    EXPECT_EQ(shown(*b, *tb), 0xFF0000FFu);
    auto tc = share(*a, red);
    EXPECT_EQ(shown(*a, *tc), 0xFFFF0000u);
}

// A texture changed between two draws of one frame: each draw shows the pixels it was drawn
// with (the device queues draws and uploads them together).
TEST_F(GlDeviceTest, TextureChangesBetweenDrawsKeepTheirOrder) {
    auto d = Make();
    auto tex = MakeTexture(*d, 1, 1, {0xFFFF0000});
    Image img = Frame(*d, 0xFF000000, [&] {
        d->SetTexture(0, tex.get());
        DrawQuad(*d, Quad(*d, 0, 0, 4, H, 0.5f, 0xFFFFFFFF));
        tex->SetPixel(0, 0, 0xFF00FF00);
        tex->MarkDirty();
        DrawQuad(*d, Quad(*d, 4, 0, W, H, 0.5f, 0xFFFFFFFF));
    });
    EXPECT_EQ(img.ArgbAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(img.ArgbAt(6, 1), 0xFF00FF00u);
}

// A texture first drawn in the middle of a frame (a readout remade on this render), or one
// changed there, does not split the frame: its vertices still go up in one piece.
TEST_F(GlDeviceTest, TexturesNewInTheFrameKeepOneVertexUpload) {
    auto d = Make();
    auto old = MakeTexture(*d, 1, 1, {0xFFFF0000});
    Frame(*d, 0xFF000000, [&] {  // `old` has been drawn once before
        d->SetTexture(0, old.get());
        DrawQuad(*d, Quad(*d, 0, 0, 2, H, 0.5f, 0xFFFFFFFF));
    });
    uint64_t before = gl::VertexUploads();
    std::shared_ptr<Texture> fresh;
    Image img = Frame(*d, 0xFF000000, [&] {
        d->SetTexture(0, old.get());
        DrawQuad(*d, Quad(*d, 0, 0, 2, H, 0.5f, 0xFFFFFFFF));
        fresh = MakeTexture(*d, 1, 1, {0xFF0000FF});
        d->SetTexture(0, fresh.get());
        DrawQuad(*d, Quad(*d, 2, 0, 4, H, 0.5f, 0xFFFFFFFF));
        old->SetPixel(0, 0, 0xFF00FF00);
        old->MarkDirty();
        d->SetTexture(0, old.get());
        DrawQuad(*d, Quad(*d, 4, 0, 6, H, 0.5f, 0xFFFFFFFF));
        d->SetTexture(0, fresh.get());
        DrawQuad(*d, Quad(*d, 6, 0, W, H, 0.5f, 0xFFFFFFFF));
    });
    EXPECT_EQ(gl::VertexUploads() - before, 1u);
    EXPECT_EQ(img.ArgbAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(img.ArgbAt(3, 1), 0xFF0000FFu);
    EXPECT_EQ(img.ArgbAt(5, 1), 0xFF00FF00u);
    EXPECT_EQ(img.ArgbAt(7, 1), 0xFF0000FFu);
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
    const bool offered = gl::SplitDrawsInOneCall();
    for (const Case& c : cases) {
        d->SetTransform(D3DTS_WORLD, c.world);
        d->SetTransform(D3DTS_VIEW, c.view);
        d->SetTransform(D3DTS_PROJECTION, c.projection);
        for (bool oneCall : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oneCall ? ", one call" : ", a call per rectangle"));
            gl::SetSplitDrawsInOneCall(oneCall);
            auto draw = [&](bool clipped) {
                return Frame(*d, 0xFF203040, [&] {
                    d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
                    d->SetTexture(0, tex.get());
                    if (clipped) d->SetClipRects(rects);
                    d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(tris.size() / 3),
                                       std::span<const Vertex>(tris));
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
    gl::SetSplitDrawsInOneCall(true);
}

// Small pictures of one size lie on a sheet, a layer each, and many of them go to the driver as
// one draw; every pixel must be what the picture drawn alone from a texture of its own gives,
// exactly: turned and moved, filtered, blended over each other, some pictures changed in part or
// remade between frames (a freed layer taken again), one changed after it was queued in the
// frame, and sheets that grow while a frame is queued.
TEST_F(GlDeviceTest, PicturesOnASheetDrawAsFromTexturesOfTheirOwn) {
    constexpr uint32_t S = 160;
    const std::pair<uint32_t, uint32_t> sizes[] = {{32, 16}, {16, 16}, {24, 8}};
    constexpr size_t kPerSize = 40;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    // Colours of every alpha, runs of transparent and opaque texels among them.
    auto picture = [&](uint32_t w, uint32_t h) {
        std::vector<D3DCOLOR> px(size_t(w) * h);
        for (D3DCOLOR& c : px) {
            uint32_t r = next() >> 8;
            uint32_t a = (r & 3) == 0 ? 0 : (r & 3) == 1 ? 255 : (r >> 2) & 0xFF;
            c = (a << 24) | (next() >> 8 & 0xFFFFFF);
        }
        return px;
    };
    struct Picture {
        uint32_t w, h;
        std::vector<D3DCOLOR> pixels;
    };
    std::vector<Picture> pictures;
    for (auto [w, h] : sizes)
        for (size_t k = 0; k < kPerSize; ++k) pictures.push_back({w, h, picture(w, h)});

    auto sheeted = Make(S, S), alone = Make(S, S);
    for (Device* d : {sheeted.get(), alone.get()}) {
        BlendFiltered(*d);
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        d->SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    std::vector<std::shared_ptr<Texture>> onSheet(pictures.size()), own(pictures.size());
    auto make = [&](size_t k) {
        onSheet[k] = MakeTexture(*sheeted, pictures[k].w, pictures[k].h, pictures[k].pixels);
        own[k] = MakeTexture(*alone, pictures[k].w, pictures[k].h, pictures[k].pixels);
    };
    for (size_t k = 0; k < pictures.size(); ++k) make(k);
    // Picture k's quad in frame f, as the gauges send one: two triangles of a strip's corners,
    // turned about its centre by an angle of its own and moved by a fraction of a pixel.
    auto quad = [&](Device& d, size_t k, int f) {
        const Picture& p = pictures[k];
        const float a = float(k * 37 + size_t(f) * 11) * 0.0174533f;
        const float scale = 0.6f + float(k % 5) * 0.3f;
        const float cx = 12.0f + float((k * 29) % 136) + float(f) * 0.37f;
        const float cy = 12.0f + float((k * 17 + size_t(f) * 5) % 136) + 0.21f * float(k % 3);
        const float hw = float(p.w) * scale / 2, hh = float(p.h) * scale / 2;
        Vertex c[4];
        const float xs[4] = {-hw, hw, -hw, hw}, ys[4] = {-hh, -hh, hh, hh};
        for (int i = 0; i < 4; ++i) {
            float x = cx + xs[i] * std::cos(a) - ys[i] * std::sin(a);
            float y = cy + xs[i] * std::sin(a) + ys[i] * std::cos(a);
            c[i] = At(d, x, y, 0.5f, 0xFFFFFFFF, float(i & 1), float(i >> 1));
        }
        std::vector<Vertex> list;
        for (int i : {0, 1, 2, 2, 1, 3}) list.push_back(c[i]);
        return list;
    };
    // Changed in part: half a row of opaque colours.
    auto change = [&](size_t k, int f) {
        Picture& p = pictures[k];
        for (uint32_t x = 0; x < p.w / 2; ++x)
            p.pixels[size_t(uint32_t(f) % p.h) * p.w + x] = 0xFF000000u | (next() >> 8);
        for (auto* t : {onSheet[k].get(), own[k].get()}) {
            std::copy(p.pixels.begin(), p.pixels.end(), t->Pixels());
            t->MarkDirty();
        }
    };
    // Changed after its draw was queued, then drawn again with the next picture: the queued
    // draw keeps the old pixels.
    const size_t late = 3;
    auto lateChange = [&](Texture& t, const std::vector<D3DCOLOR>& px) {
        std::copy(px.begin(), px.end(), t.Pixels());
        t.MarkDirty();
    };
    for (int f = 0; f < 4; ++f) {
        if (f > 0) {
            for (size_t k = size_t(f); k < pictures.size(); k += 7) change(k, f);
            // Freed, and made anew with other pixels: the new picture takes a freed layer.
            for (size_t k = 2 * size_t(f); k < pictures.size(); k += 11) {
                onSheet[k].reset();
                own[k].reset();
            }
            for (size_t k = 2 * size_t(f); k < pictures.size(); k += 11) {
                pictures[k].pixels = picture(pictures[k].w, pictures[k].h);
                make(k);
            }
        }
        const std::vector<D3DCOLOR> latePixels = picture(pictures[late].w, pictures[late].h);
        const bool sheets = gl::SheetsInUse();
        gl::UseSheets(false);
        Image want = Frame(*alone, 0xFF204060, [&] {
            auto draw = [&](size_t k) {
                alone->SetTexture(0, own[k].get());
                auto q = quad(*alone, k, f);
                alone->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, std::span<const Vertex>(q));
            };
            for (size_t k = 0; k < pictures.size(); ++k) draw(k);
            lateChange(*own[late], latePixels);
            draw(late);
            draw(late + 1);
        });
        gl::UseSheets(true);
        const uint64_t calls = gl::DrawCalls();
        Image got = Frame(*sheeted, 0xFF204060, [&] {
            auto draw = [&](size_t from, size_t to) {
                std::vector<Vertex> list;
                std::vector<Device::TextureRun> runs;
                for (size_t k = from; k < to; ++k) {
                    auto q = quad(*sheeted, k, f);
                    list.insert(list.end(), q.begin(), q.end());
                    runs.push_back({onSheet[k].get(), 6});
                }
                sheeted->DrawTextureRuns(uint32_t(list.size() / 3), list.data(), sizeof(Vertex),
                                         runs);
            };
            for (size_t s = 0; s < std::size(sizes); ++s) {
                EXPECT_NE(sheeted->SheetOf(*onSheet[s * kPerSize]), 0u);
                EXPECT_EQ(sheeted->SheetOf(*onSheet[s * kPerSize]),
                          sheeted->SheetOf(*onSheet[(s + 1) * kPerSize - 1]));
                draw(s * kPerSize, (s + 1) * kPerSize);
            }
            lateChange(*onSheet[late], latePixels);
            draw(late, late + 2);
        });
        gl::UseSheets(sheets);
        pictures[late].pixels = latePixels;
        // A call per run of pictures that lie in one array, far fewer than the pictures.
        EXPECT_LT(gl::DrawCalls() - calls, pictures.size() / 8) << "frame " << f;
        ASSERT_EQ(got.width, want.width);
        size_t differ = 0;
        for (int32_t y = 0; y < got.height; ++y)
            for (int32_t x = 0; x < got.width; ++x)
                if (got.ArgbAt(x, y) != want.ArgbAt(x, y) && differ++ < 5)
                    ADD_FAILURE() << "frame " << f << " (" << x << ", " << y << "): " << std::hex
                                  << got.ArgbAt(x, y) << " for " << want.ArgbAt(x, y);
        EXPECT_EQ(differ, 0u) << "frame " << f;
    }
}


// Runs that are not whole triangles are refused even where their counts add up to the draw's, as
// a run of one vertex and one of three for one triangle: drawn, they would read past the vertices
// given. With sheets on and off, on pictures of one sheet and of two.
TEST_F(GlDeviceTest, RunsThatAreNotWholeTrianglesAreRefused) {
    auto d = Make(16, 16);
    auto a = MakeTexture(*d, 16, 16, std::vector<D3DCOLOR>(256, 0xFF00FF00));
    auto b = MakeTexture(*d, 16, 16, std::vector<D3DCOLOR>(256, 0xFFFF0000));
    auto c = MakeTexture(*d, 8, 4, std::vector<D3DCOLOR>(32, 0xFF0000FF));
    std::vector<Vertex> v(12, At(*d, 4, 4, 0.5f, 0xFFFFFFFF));
    struct Case {
        std::vector<Device::TextureRun> runs;
        uint32_t primitives;
        bool refused;
    };
    const Case cases[] = {
        {{{a.get(), 1}, {b.get(), 3}}, 1, true},
        {{{a.get(), 2}, {b.get(), 4}}, 2, true},
        {{{a.get(), 4}, {c.get(), 2}}, 2, true},
        {{{a.get(), 3}, {b.get(), 3}}, 1, true},
        {{{a.get(), 3}, {b.get(), 3}, {c.get(), 3}}, 3, false},
    };
    d->BeginScene();
    for (bool sheets : {true, false}) {
        gl::UseSheets(sheets);
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& t = cases[k];
            SCOPED_TRACE(testing::Message() << "case " << k << (sheets ? ", sheets" : ""));
            if (t.refused)
                EXPECT_THROW(d->DrawTextureRuns(t.primitives, v.data(), sizeof(Vertex), t.runs),
                             Error);
            else
                EXPECT_NO_THROW(
                    d->DrawTextureRuns(t.primitives, v.data(), sizeof(Vertex), t.runs));
        }
    }
    d->EndScene();
    gl::UseSheets(true);
}

}  // namespace
}  // namespace d3d8
