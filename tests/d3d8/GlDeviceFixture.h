#pragma once

// The fixture of the OpenGL ES device's tests, the device against the Direct3D defaults the gauges
// rely on. Geometry is given in Direct3D screen pixels through identity transforms, so each
// expected pixel is exact.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/gl/GlDevice.h"

// One fixture class for the tests of every file (a test suite has one), so not file-local.
namespace d3d8 {

constexpr uint32_t W = 8, H = 8;

struct Rgb {
    int r, g, b;
};

inline Rgb RgbOf(D3DCOLOR c) {
    return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)};
}

inline void ExpectRgb(D3DCOLOR got, Rgb want, int tol, const std::string& where = "") {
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

}  // namespace d3d8
