// The OpenGL ES device's present reading back only what may have changed.

#include "tests/d3d8/GlDeviceFixture.h"

namespace d3d8 {
namespace {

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

// A present leaves its pixels to be read until they are needed: with two devices drawing in
// turn on the one context, each image taken only after the other device's frame, and after a
// clear of its own back buffer, is the frame its device presented (parts of several frames
// among them, read rectangle by rectangle).
TEST_F(GlDeviceTest, AnImageTakenAfterOtherWorkIsTheFramePresented) {
    constexpr int32_t S = 32;
    std::unique_ptr<Device> devices[] = {Make(S, S), Make(S, S)};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        Image want[2];
        for (int k = 0; k < 2; ++k) {
            Device& d = *devices[k];
            d.BeginScene();
            if (frame == 0) d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
            const Rect clip{4 * frame + 8 * k, 2, 4 * frame + 8 * k + 6, 30};
            d.SetClipRects(std::span<const Rect>(&clip, 1));
            DrawQuad(d, Quad(d, 0, 0, S, S, 0.5f, 0xFF000000u | D3DCOLOR(0x402010 * (frame + 1))));
            d.SetClipRects({});
            d.EndScene();
            d.Present();
            want[k] = d.ReadBackBuffer();
        }
        for (int k = 0; k < 2; ++k) {
            Device& d = *devices[k];
            const Rect dot{k, k, k + 1, k + 1};
            d.Clear(1, &dot, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
            EXPECT_EQ(d.PresentedImage().rgba, want[k].rgba) << "device " << k;
        }
    }
}

}  // namespace
}  // namespace d3d8
