// The OpenGL ES device's copies of textures' pixels: shared by textures of several devices,
// changed while draws that show them are queued, sent to the driver when the frame goes up.

#include "tests/d3d8/GlDeviceFixture.h"

namespace d3d8 {
namespace {

// Textures of two devices that share one picture's pixels show it (a picture too big for a sheet
// goes up once for both, one on a sheet once for each device's sheet); one of them written, or
// given other pixels, shows its own, and the others keep the picture.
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

// A picture changed after its last draw of a frame, before the frame is presented (its pixels
// go up with the frame): the draw shows the pixels it was drawn with, and the next frame the
// new ones. For pictures on a sheet and of a texture object of their own, their own pixels
// written or other shared pixels given.
TEST_F(GlDeviceTest, APictureChangedAfterItsDrawLeavesThatDrawAsItWas) {
    struct Case {
        const char* name;
        uint32_t w, h;  // 8 x 8 goes on a sheet, 256 x 128 on a texture of its own
        bool share;     // changed by sharing other pixels, else by writing its own
    };
    const Case cases[] = {{"sheet, written", 8, 8, false},
                          {"sheet, shared", 8, 8, true},
                          {"own texture, written", 256, 128, false},
                          {"own texture, shared", 256, 128, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Make();
        auto tex = MakeTexture(*d, c.w, c.h, std::vector<D3DCOLOR>(size_t(c.w) * c.h, 0xFFFF0000));
        auto draw = [&] {
            d->SetTexture(0, tex.get());
            DrawQuad(*d, Quad(*d, 0, 0, W, H, 0.5f, 0xFFFFFFFF));
        };
        auto change = [&](D3DCOLOR to) {
            if (c.share) {
                tex->SharePixels(
                    std::make_shared<const std::vector<D3DCOLOR>>(size_t(c.w) * c.h, to));
            } else {
                std::fill_n(tex->Pixels(), size_t(c.w) * c.h, to);
                tex->MarkDirty();
            }
        };
        Image first = Frame(*d, 0xFF000000, [&] {
            draw();
            change(0xFF00FF00);
        });
        EXPECT_EQ(first.ArgbAt(3, 3), 0xFFFF0000u);
        EXPECT_EQ(Frame(*d, 0xFF000000, draw).ArgbAt(3, 3), 0xFF00FF00u);
        // Changed once more after a frame that drew it, and drawn: written in place or not, the
        // frame shows what it was given.
        Image third = Frame(*d, 0xFF000000, [&] {
            change(0xFF0000FF);
            draw();
        });
        EXPECT_EQ(third.ArgbAt(3, 3), 0xFF0000FFu);
    }
}

// A picture too big for a sheet that textures of two devices share goes up once for both: taken
// by one device's frame still being built, it shows in the other's frame presented first, and
// in the first one's too.
TEST_F(GlDeviceTest, APictureTwoDevicesShareShowsInWhicheverFrameGoesUpFirst) {
    auto a = Make(), b = Make();
    auto pixels = std::make_shared<const std::vector<D3DCOLOR>>(size_t(256) * 128, 0xFF00FF00u);
    auto share = [&](Device& d) {
        auto t = CreateTexture(d, 256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        t->SharePixels(pixels);
        return t;
    };
    auto ta = share(*a), tb = share(*b);
    a->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    a->BeginScene();
    a->SetTexture(0, ta.get());
    DrawQuad(*a, Quad(*a, 0, 0, W, H, 0.5f, 0xFFFFFFFF));
    a->EndScene();
    Image shownByB = Frame(*b, 0xFF000000, [&] {
        b->SetTexture(0, tb.get());
        DrawQuad(*b, Quad(*b, 0, 0, W, H, 0.5f, 0xFFFFFFFF));
    });
    EXPECT_EQ(shownByB.ArgbAt(3, 3), 0xFF00FF00u);
    a->Present();
    EXPECT_EQ(a->PresentedImage().ArgbAt(3, 3), 0xFF00FF00u);
}

// A frame that takes more pictures of their own than are kept waiting for it (the first load of
// a panel): some go up before the frame does, every draw still shows its own, and the frame's
// vertices still go up in one piece.
TEST_F(GlDeviceTest, AFrameOfManyNewPicturesShowsEachOfThem) {
    auto d = Make();
    const D3DCOLOR colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    std::vector<std::shared_ptr<Texture>> textures;
    const uint64_t before = gl::VertexUploads();
    Image img = Frame(*d, 0xFF000000, [&] {
        for (size_t k = 0; k < 4; ++k) {
            // 4 MB each: more than two of them are not kept waiting.
            textures.push_back(MakeTexture(*d, 1024, 1024,
                                           std::vector<D3DCOLOR>(size_t(1024) * 1024, colours[k])));
            d->SetTexture(0, textures.back().get());
            DrawQuad(*d, Quad(*d, float(2 * k), 0, float(2 * k + 2), H, 0.5f, 0xFFFFFFFF));
        }
    });
    EXPECT_EQ(gl::VertexUploads() - before, 1u);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(img.ArgbAt(int32_t(2 * k), 3), colours[k]) << k;
}

}  // namespace
}  // namespace d3d8
