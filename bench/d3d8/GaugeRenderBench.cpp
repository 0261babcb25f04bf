// The draw calls of one representative gauge through the OpenGL ES device: clear, five 640x640
// blended layers (back, mask, frame, overlay, glare), 180 tics, 12 labels, 2 needles,
// 4 captions, then the read-back of Present. Arguments: the back buffer's size in pixels.
//
//   GaugeRender/<px>        the whole frame drawn each time
//   GaugeRenderInPart/<px>  after a whole first frame, each frame cleared and drawn only within
//                           a box an eighth of the buffer wide and high, as a frame redrawn where
//                           a readout changed is (every draw clipped to the box)

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

using namespace d3d8;

// The corners come in strip order (top left, top right, bottom left, bottom right), so four
// vertices make the two triangles that draw asks for. The last two numbers of each are texture
// coordinates, with 0, 0 at the top left.
std::vector<Vertex> Quad(float l, float t, float r, float b, D3DCOLOR c) {
    return {
        {l, t, 0, c, 0, 0, 0}, {r, t, 0, c, 0, 1, 0}, {l, b, 0, c, 0, 0, 1}, {r, b, 0, c, 0, 1, 1}};
}

std::shared_ptr<Texture> Solid(Device& d, uint32_t w, uint32_t h, D3DCOLOR c) {
    auto t = CreateTexture(d, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    t->Fill(c);
    return t;
}

// The device's Clear lands in the texture only because it stands between BeginScene and EndScene
// of the render-to-surface helper. The texture is twice as wide as high: 128 x 64 for a size of
// 64.
std::shared_ptr<Texture> Text(Device& d, Font& font, const std::string& s, uint32_t size) {
    auto t = CreateTexture(d, size * 2, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    auto rts = CreateRenderToSurface(d, size * 2, size, D3DFMT_A8R8G8B8, false, D3DFMT_UNKNOWN);
    rts->BeginScene(t->GetSurfaceLevel(0).get(), nullptr);
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0x33FFFFFF, 1.0f, 0);
    Rect r{0, 0, int32_t(size * 2), int32_t(size)};
    font.DrawTextW(s, -1, r, DT_CENTER, 0xFFFFFFFF);
    rts->EndScene();
    return t;
}

// Both benchmarks send the same 203 quads a frame (5 layers, 180 tics, 12 labels, 4 captions, 2
// needles). Drawing in part saves pixels, not draw calls.
void Render(benchmark::State& state, bool inPart) {
    if (!gl::Available()) {
        state.SkipWithError(("no OpenGL ES context: " + gl::UnavailableReason()).c_str());
        return;
    }
    PresentParameters p;
    p.BackBufferWidth = p.BackBufferHeight = uint32_t(state.range(0));
    // Declared before the textures and the font, so that it is destroyed after them.
    auto dev = gl::CreateGlDevice(p);
    Device& d = *dev;
    d.SetVertexShader(Vertex::Fvf);
    d.SetRenderState(D3DRS_LIGHTING, 0);
    d.SetRenderState(D3DRS_ZENABLE, 1);
    d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    d.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    // From 50 units away, a 45 degree view reaches 50 * tan(22.5°) = 20.7 units each way at z = 0.
    // The full quad's 20.7 therefore fills the buffer at any size.
    d.SetTransform(D3DTS_VIEW, MatrixLookAtLH({0, 0, -50}, {0, 0, 0}, {0, 1, 0}));
    d.SetTransform(D3DTS_PROJECTION,
                   MatrixPerspectiveFovLH(45.0f * 0.0174532930056254f, 1.0f, 0.1f, 500.0f));

    // The order counts: the loop draws entries 0 and 1 beneath the tics and 2 to 4 over the
    // needles, by index. Only the first colour is opaque; the others blend with what lies below.
    std::vector<std::shared_ptr<Texture>> layers;
    for (D3DCOLOR c : {0xFF202020u, 0x80000000u, 0xC0404040u, 0x30FFFFFFu, 0x20000000u})
        layers.push_back(Solid(d, 640, 640, c));
    auto tic = Solid(d, 8, 8, 0xFFFFFFFF);
    auto needle = Solid(d, 512, 512, 0xC0FFFFFF);
    auto font = CreateFont(d, FontDesc{"Arial", 24.0f, true, false});
    std::vector<std::shared_ptr<Texture>> labels, captions;
    for (int i = 0; i < 12; ++i) labels.push_back(Text(d, *font, std::to_string(i * 10), 64));
    // The same word four times, but in four textures, so that each caption binds its own.
    for (int i = 0; i < 4; ++i) captions.push_back(Text(d, *font, "KNOTS", 64));
    auto full = Quad(-20.7f, 20.7f, 20.7f, -20.7f, 0xFFFFFFFF);
    auto ticQuad = Quad(-0.2f, 18.0f, 0.2f, 16.0f, 0xFFFFFFFF);
    auto labelQuad = Quad(-2.0f, 14.0f, 2.0f, 12.0f, 0xFFFFFFFF);
    // Reaches 16 units above the origin and 2 below, so a rotation about z turns it on a pivot
    // near its tail.
    auto needleQuad = Quad(-1.0f, 16.0f, 1.0f, -2.0f, 0xFFFFFFFF);
    auto captionQuad = Quad(-4.0f, 1.0f, 4.0f, -1.0f, 0xFFFFFFFF);

    auto draw = [&](const std::vector<Vertex>& q) {
        d.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, std::span<const Vertex>(q));
    };
    const int32_t size = int32_t(state.range(0));
    // Starts at the buffer's centre: for 512 pixels it runs from 256 to 320 both ways.
    const Rect box{size / 2, size / 2, size / 2 + size / 8, size / 2 + size / 8};
    // A clipped frame leaves the pixels outside the box alone, so one whole frame must fill them
    // first. That frame is timed too, once in each run.
    bool whole = true;
    for (auto _ : state) {
        if (whole || !inPart) {
            d.SetClipRects({});
            d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        } else {
            d.Clear(1, &box, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            d.SetClipRects(std::span<const Rect>(&box, 1));
        }
        whole = false;
        d.BeginScene();
        d.SetTransform(D3DTS_WORLD, MatrixIdentity());
        for (int i = 0; i < 2; ++i) {  // back and mask
            d.SetTexture(0, layers[i].get());
            draw(full);
        }
        d.SetTexture(0, tic.get());
        for (int i = 0; i < 180; ++i) {
            // 0.0349066 radians is 2 degrees, so 180 tics go once round the dial.
            d.SetTransform(D3DTS_WORLD, MatrixRotationZ(float(i) * 0.0349066f));
            draw(ticQuad);
        }
        for (int i = 0; i < 12; ++i) {
            // 30 degrees a step, so 12 labels close the circle.
            d.SetTransform(D3DTS_WORLD, MatrixRotationZ(float(i) * 0.523599f));
            d.SetTexture(0, labels[i].get());
            draw(labelQuad);
            d.SetTexture(0, nullptr);
        }
        for (int i = 0; i < 4; ++i) {
            // Captions are 2 units high and 2.5 apart, centred at -4, -6.5, -9 and -11.5, so they
            // don't overlap.
            d.SetTransform(D3DTS_WORLD, MatrixTranslation(0, -4.0f - 2.5f * float(i), 0));
            d.SetTexture(0, captions[i].get());
            draw(captionQuad);
        }
        for (int i = 0; i < 2; ++i) {
            d.SetTransform(D3DTS_WORLD, MatrixRotationZ(0.7f + float(i)));
            d.SetTexture(0, needle.get());
            draw(needleQuad);
        }
        d.SetTransform(D3DTS_WORLD, MatrixIdentity());
        for (int i = 2; i < 5; ++i) {  // frame, overlay, glare
            d.SetTexture(0, layers[i].get());
            draw(full);
        }
        d.SetTexture(0, nullptr);
        d.EndScene();
        d.Present();
        benchmark::DoNotOptimize(d.PresentedImage().rgba.data());
    }
}
void GaugeRender(benchmark::State& state) {
    Render(state, false);
}
void GaugeRenderInPart(benchmark::State& state) {
    Render(state, true);
}
BENCHMARK(GaugeRender)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);
// The sizes shared with GaugeRender let the two be compared directly.
BENCHMARK(GaugeRenderInPart)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, which a program may have only once; source files that just register benchmarks can
// be linked with this one.
BENCHMARK_MAIN();
