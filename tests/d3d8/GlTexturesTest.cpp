// The OpenGL ES device's copies of textures' pixels: shared by textures of several devices,
// changed while draws that show them are queued.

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

}  // namespace
}  // namespace d3d8
