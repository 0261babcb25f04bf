// The OpenGL ES device's texture sheets: small pictures of one size as layers of texture arrays.

#include "tests/d3d8/GlDeviceFixture.h"

#include "platform/d3d8/gl/GlTextures.h"

#include <cmath>

namespace d3d8 {
namespace {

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
        // A call per run of pictures that lie in one array. In the first frame the count is
        // known: a first array of pictures this small holds 32 layers and its second 64, so each
        // size's 40 pictures lie in two arrays (two calls a size), and the late pair takes two,
        // as the picture changed while queued gets a fresh layer in the second array (the first
        // is full) and its partner lies in the first. Later frames hand the layers given back to
        // the pictures remade and changed, the first taker first, so a picture can move to the
        // other array and split its size's run in three: the count then depends on which layers
        // the frames before gave back, and is only bounded.
        const uint64_t made = gl::DrawCalls() - calls;
        if (f == 0)
            EXPECT_EQ(made, 2 * std::size(sizes) + 2);
        else
            EXPECT_LT(made, pictures.size() / 8) << "frame " << f;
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

// Each device's pictures lie on sheets of its own, so that one device's upload never writes an
// array that another device's frame, still being drawn, reads: pictures of one size on two devices
// get other keys and other arrays, as do two devices' textures that share one picture's pixels
// (two textures of one device that share them share one layer). Within a device a picture let go
// of while one of its draws waits keeps its layer until the device's frame is read, and the next
// picture of the size takes it afterwards. A device's sheets go with it once its pictures have.
// The size is this test's own, so the pictures lie on fresh sheets.
TEST_F(GlDeviceTest, EachDevicesPicturesLieOnSheetsOfItsOwn) {
    constexpr uint32_t PW = 12, PH = 4;
    auto a = Make(), b = Make();
    auto picture = [&](Device& d, D3DCOLOR c) {
        return MakeTexture(d, PW, PH, std::vector<D3DCOLOR>(PW * PH, c));
    };
    auto draw = [&](Device& d, Texture& t, float left, float right) {
        d.SetTexture(0, &t);
        DrawQuad(d, Quad(d, left, 0, right, H, 0.5f, 0xFFFFFFFF));
    };
    auto copy = [](const Texture& t) {
        return std::static_pointer_cast<gl::GlTexture>(t.deviceData);
    };
    auto red = picture(*a, 0xFFFF0000), green = picture(*a, 0xFF00FF00);
    auto cyan = picture(*b, 0xFF00FFFF);
    ASSERT_NE(a->SheetOf(*red), 0u);
    EXPECT_EQ(a->SheetOf(*red), a->SheetOf(*green));
    EXPECT_NE(a->SheetOf(*red), b->SheetOf(*cyan));

    a->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    a->BeginScene();
    draw(*a, *red, 0, W / 2);
    ASSERT_TRUE(copy(*red) && copy(*red)->sheet);
    const std::weak_ptr<gl::GlArray> aArray = copy(*red)->sheet;
    const uint32_t redLayer = copy(*red)->layer;
    a->SetTexture(0, nullptr);
    red.reset();  // its draw still waits in the device's queue
    draw(*a, *green, W / 2, W);
    EXPECT_NE(copy(*green)->layer, redLayer);
    a->EndScene();
    EXPECT_EQ(Frame(*b, 0xFF000000, [&] { draw(*b, *cyan, 0, W); }).ArgbAt(4, 4), 0xFF00FFFFu);
    EXPECT_NE(copy(*cyan)->sheet, aArray.lock());
    a->Present();
    EXPECT_EQ(a->PresentedImage().ArgbAt(1, 4), 0xFFFF0000u);
    EXPECT_EQ(a->PresentedImage().ArgbAt(6, 4), 0xFF00FF00u);
    // Red's frame is read: its layer is free, and the device's next picture takes it.
    auto blue = picture(*a, 0xFF0000FF);
    EXPECT_EQ(Frame(*a, 0xFF000000, [&] { draw(*a, *blue, 0, W); }).ArgbAt(4, 4), 0xFF0000FFu);
    EXPECT_EQ(copy(*blue)->sheet, aArray.lock());
    EXPECT_EQ(copy(*blue)->layer, redLayer);

    auto pixels = std::make_shared<const std::vector<D3DCOLOR>>(PW * PH, 0xFFFFFF00u);
    auto share = [&](Device& d) {
        auto t = CreateTexture(d, PW, PH, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        t->SharePixels(pixels);
        return t;
    };
    auto yellowA = share(*a), yellowA2 = share(*a), yellowB = share(*b);
    EXPECT_EQ(Frame(*a, 0xFF000000,
                    [&] {
                        draw(*a, *yellowA, 0, W / 2);
                        draw(*a, *yellowA2, W / 2, W);
                    })
                  .ArgbAt(6, 4),
              0xFFFFFF00u);
    EXPECT_EQ(Frame(*b, 0xFF000000, [&] { draw(*b, *yellowB, 0, W); }).ArgbAt(4, 4), 0xFFFFFF00u);
    EXPECT_EQ(copy(*yellowA), copy(*yellowA2));
    EXPECT_EQ(copy(*yellowA)->sheet, aArray.lock());
    EXPECT_NE(copy(*yellowB)->sheet, aArray.lock());

    a.reset();
    EXPECT_FALSE(aArray.expired());  // its pictures still hold it
    green.reset();
    blue.reset();
    yellowA.reset();
    yellowA2.reset();
    EXPECT_TRUE(aArray.expired());
    EXPECT_EQ(Frame(*b, 0xFF000000, [&] { draw(*b, *yellowB, 0, W); }).ArgbAt(4, 4), 0xFFFFFF00u);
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
                EXPECT_NO_THROW(d->DrawTextureRuns(t.primitives, v.data(), sizeof(Vertex), t.runs));
        }
    }
    d->EndScene();
    gl::UseSheets(true);
}

}  // namespace
}  // namespace d3d8
