#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/RecordingDevice.h"

namespace d3d8 {
namespace {

namespace fs = std::filesystem;

constexpr D3DCOLOR Key = 0xFFFF0000;  // opaque pure red
constexpr D3DCOLOR Green = 0xFF00FF00, Blue = 0xFF0000FF, White = 0xFFFFFFFF;

// A 4x4 picture: red (the key) corners, green top and bottom middles, blue sides, white centre;
// pixel (1, 0) is almost red and must survive the key.
std::vector<D3DCOLOR> Picture() {
    return {Key,  0xFFFE0000, Green, Key,  Blue, White, White, Blue,
            Blue, White,      White, Blue, Key,  Green, Green, Key};
}

class D3DXTexture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("d3d8-tex-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        ClearImageCache();
        PresentParameters p;
        p.BackBufferWidth = p.BackBufferHeight = 16;
        device_ = std::make_unique<RecordingDevice>(p);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes the picture in the format the extension names.
    std::string Write(const std::string& name, const std::vector<D3DCOLOR>& argb, int w, int h) {
        std::vector<uint8_t> rgb;
        for (D3DCOLOR c : argb) {
            rgb.push_back(uint8_t(c >> 16));
            rgb.push_back(uint8_t(c >> 8));
            rgb.push_back(uint8_t(c));
        }
        std::string path = (dir_ / name).string();
        std::string ext = fs::path(name).extension().string();
        int ok = 0;
        if (ext == ".png") ok = stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
        if (ext == ".bmp") ok = stbi_write_bmp(path.c_str(), w, h, 3, rgb.data());
        if (ext == ".jpg") ok = stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 100);
        EXPECT_TRUE(ok) << path;
        return path;
    }

    std::shared_ptr<Texture> Load(const std::string& path, uint32_t size, uint32_t filter,
                                  D3DCOLOR key = Key) {
        return CreateTextureFromFileEx(*device_, path, size, size, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                       D3DPOOL_MANAGED, filter, D3DX_FILTER_POINT, key);
    }

    fs::path dir_;
    std::unique_ptr<RecordingDevice> device_;
};

TEST_F(D3DXTexture, ColourKeyMakesPureRedTransparentInEveryFormat) {
    struct Case {
        std::string path;
        bool lossless;
    };
    Case cases[] = {
        {Write("pic.png", Picture(), 4, 4), true},
        {Write("pic.bmp", Picture(), 4, 4), true},
        {std::string(SKYREND_FIXTURES) + "/key.gif", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto t = Load(c.path, 0, D3DX_FILTER_POINT);
        ASSERT_EQ(t->Width(), 4u);
        ASSERT_EQ(t->Height(), 4u);
        EXPECT_EQ(t->Format(), D3DFMT_A8R8G8B8);
        EXPECT_EQ(t->PixelAt(0, 0), 0x00000000u);
        EXPECT_EQ(t->PixelAt(3, 3), 0x00000000u);
        EXPECT_EQ(t->PixelAt(0, 1), Blue);
        EXPECT_EQ(t->PixelAt(1, 1), White);
        EXPECT_EQ(t->PixelAt(2, 0), Green);
    }
    // Only the exact key goes: the nearly red pixel of the PNG stays.
    EXPECT_EQ(Load(cases[0].path, 0, D3DX_FILTER_POINT)->PixelAt(1, 0), 0xFFFE0000u);
    // Without a key red stays red.
    EXPECT_EQ(Load(cases[0].path, 0, D3DX_FILTER_POINT, 0)->PixelAt(0, 0), Key);
}

TEST_F(D3DXTexture, JpegDecodes) {
    std::vector<D3DCOLOR> flat(64, Blue);
    auto t = Load(Write("pic.jpg", flat, 8, 8), 0, D3DX_FILTER_POINT);
    ASSERT_EQ(t->Width(), 8u);
    D3DCOLOR c = t->PixelAt(4, 4);
    EXPECT_EQ(c >> 24, 0xFFu);
    EXPECT_LT((c >> 16) & 0xFF, 8u);
    EXPECT_GT(c & 0xFF, 240u);
}

// Forced sizes resample after the key, each filter as D3DX does it.
TEST_F(D3DXTexture, ForcedSizesResampleWithTheCallersFilter) {
    std::string path = Write("pic.png", Picture(), 4, 4);
    // Box: each 2x2 block averaged. Top-left block: key (now 0), near red, blue, white.
    auto box = Load(path, 2, D3DX_FILTER_BOX);
    ASSERT_EQ(box->Width(), 2u);
    D3DCOLOR tl = box->PixelAt(0, 0);
    EXPECT_EQ(tl >> 24, 191u);           // (0 + 255 * 3) / 4, rounded
    EXPECT_EQ((tl >> 16) & 0xFF, 127u);  // (0 + 254 + 0 + 255) / 4
    EXPECT_EQ((tl >> 8) & 0xFF, 64u);    // (0 + 0 + 0 + 255) / 4
    EXPECT_EQ(tl & 0xFF, 128u);          // (0 + 0 + 255 + 255) / 4
    // Point: the nearest source pixel of each output centre.
    auto point = Load(path, 2, D3DX_FILTER_POINT);
    EXPECT_EQ(point->PixelAt(0, 0), White);  // source (1, 1)
    EXPECT_EQ(point->PixelAt(1, 0), Blue);   // source (3, 1)
    EXPECT_EQ(point->PixelAt(1, 1), 0u);     // source (3, 3), the key
    // Triangle upscale of a uniform picture keeps its colour.
    std::string flat = Write("flat.png", std::vector<D3DCOLOR>(16, Green), 4, 4);
    auto tri = Load(flat, 8, D3DX_FILTER_TRIANGLE);
    ASSERT_EQ(tri->Width(), 8u);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) ASSERT_EQ(tri->PixelAt(x, y), Green);
    // None: copied into the corner, the rest transparent black.
    auto none = Load(path, 8, D3DX_FILTER_NONE, 0);
    EXPECT_EQ(none->PixelAt(1, 1), White);
    EXPECT_EQ(none->PixelAt(6, 6), 0u);
}

// A box downscale by three: every output pixel is the rounded mean of its 3 x 3 block (the
// sums are whole, so a mean is never half way). The texture is made when first read, from the
// picture as it was loaded: a file written again in between changes only later loads.
TEST_F(D3DXTexture, BoxDownscaleIsTheMeanOfEachBlockOfThePictureAsLoaded) {
    const int n = 6;
    std::vector<D3DCOLOR> picture;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            picture.push_back(0xFF000000u | D3DCOLOR((x * 37 + y * 11) % 200) << 16 |
                              D3DCOLOR((x * 13 + y * 53) % 250) << 8 | D3DCOLOR(x * y * 7 % 256));
    std::string path = Write("grid.png", picture, n, n);
    auto t = Load(path, 2, D3DX_FILTER_BOX, 0);
    Write("grid.png", std::vector<D3DCOLOR>(size_t(n) * n, Green), n, n);
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    for (uint32_t oy = 0; oy < 2; ++oy)
        for (uint32_t ox = 0; ox < 2; ++ox) {
            uint32_t sum[3] = {0, 0, 0};
            for (uint32_t y = oy * 3; y < oy * 3 + 3; ++y)
                for (uint32_t x = ox * 3; x < ox * 3 + 3; ++x)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (picture[y * n + x] >> (16 - 8 * k)) & 0xFF;
            const D3DCOLOR want = 0xFF000000u | D3DCOLOR(std::lround(sum[0] / 9.0)) << 16 |
                                  D3DCOLOR(std::lround(sum[1] / 9.0)) << 8 |
                                  D3DCOLOR(std::lround(sum[2] / 9.0));
            EXPECT_EQ(t->PixelAt(ox, oy), want) << ox << "," << oy;
        }
    EXPECT_EQ(Load(path, 2, D3DX_FILTER_BOX, 0)->PixelAt(1, 1), Green);
}

TEST_F(D3DXTexture, EachPathIsDecodedOnce) {
    std::string path = Write("pic.png", Picture(), 4, 4);
    Load(path, 640, D3DX_FILTER_BOX);
    Load(path, 96, D3DX_FILTER_POINT);
    Load(path, 640, D3DX_FILTER_BOX);
    ImageInfo info = GetImageInfoFromFile(path);
    EXPECT_EQ(info.Width, 4u);
    EXPECT_EQ(ImageDecodeCount(), 1u);
    // A file written again is read again.
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    Load(path, 8, D3DX_FILTER_BOX);
    EXPECT_EQ(ImageDecodeCount(), 2u);
}

// One picture reached by two spellings of its path (a link, "..") is one file: decoded once,
// and its textures share the pixels until one of them is written, which leaves the others as
// they were.
TEST_F(D3DXTexture, OneFileIsDecodedOnceAndItsTexturesShareItsPixels) {
    std::string path = Write("pic.png", Picture(), 4, 4);
    fs::create_directories(dir_ / "sub");
    fs::create_symlink(path, dir_ / "link.png");
    auto a = Load(path, 4, D3DX_FILTER_NONE, 0);
    auto b = Load((dir_ / "sub" / ".." / "link.png").string(), 4, D3DX_FILTER_NONE, 0);
    EXPECT_EQ(ImageDecodeCount(), 1u);
    const Texture& ca = *a;
    const Texture& cb = *b;
    EXPECT_EQ(ca.Pixels(), cb.Pixels());
    EXPECT_EQ(ca.PixelAt(1, 1), White);
    a->SetPixel(1, 1, Blue);
    EXPECT_EQ(ca.PixelAt(1, 1), Blue);
    EXPECT_EQ(cb.PixelAt(1, 1), White);
    EXPECT_NE(ca.Pixels(), cb.Pixels());
    // A third texture of the picture still reads the file's pixels.
    EXPECT_EQ(Load(path, 4, D3DX_FILTER_NONE, 0)->PixelAt(1, 1), White);
}

// A picture with no pixel of the key colour reads under the key as without it, from the one
// decoded copy; a write to one of its textures still leaves the others as they were.
TEST_F(D3DXTexture, APictureWithoutTheKeyColourIsReadUnderTheKeyWithoutACopy) {
    std::vector<D3DCOLOR> picture = Picture();
    std::replace(picture.begin(), picture.end(), Key, Green);
    std::string path = Write("pic.png", picture, 4, 4);
    auto keyed = Load(path, 0, D3DX_FILTER_POINT);
    auto plain = Load(path, 0, D3DX_FILTER_POINT, 0);
    const Texture& ck = *keyed;
    const Texture& cp = *plain;
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(ck.PixelAt(i % 4, i / 4), picture[i]) << i;
    EXPECT_EQ(ck.Pixels(), cp.Pixels());
    keyed->SetPixel(1, 1, Blue);
    EXPECT_EQ(cp.PixelAt(1, 1), White);
    EXPECT_EQ(ck.PixelAt(1, 1), Blue);
}

// A decoded picture is kept while a texture still has to make its pixels from it, or while it is
// among the last used (a few large pictures' worth) until the load is over; a file whose
// textures all hold their pixels made, once out of the last used, is decoded again only for a
// texture at a size not made before. A picture shown as it is decoded is kept as the pixels made
// for it, and the file's size needs no decoding.
TEST_F(D3DXTexture, ADecodedPictureIsKeptWhileATextureMakesFromItOrAmongTheLastUsed) {
    // Each a little over 4 MB decoded: two of them are more than the last used keep.
    constexpr int N = 1040;
    auto large = [&](const char* name, D3DCOLOR c) {
        return Write(name, std::vector<D3DCOLOR>(size_t(N) * N, c), N, N);
    };
    const std::string pending = large("pending.png", White), made = large("made.png", Green),
                      shown = large("shown.png", Blue), c = large("c.png", White);
    const std::string small = Write("small.png", std::vector<D3DCOLOR>(16, Blue), 4, 4);
    auto waits = Load(pending, 64, D3DX_FILTER_BOX, 0);  // never read: its pixels are still to make
    EXPECT_EQ(Load(made, 64, D3DX_FILTER_BOX, 0)->PixelAt(3, 3), Green);
    auto asDecoded = Load(shown, 0, D3DX_FILTER_NONE, 0);
    EXPECT_EQ(Load(c, 64, D3DX_FILTER_BOX, 0)->PixelAt(3, 3), White);
    EXPECT_EQ(ImageDecodeCount(), 4u);
    // The pending and the shown pictures are found decoded, a size made before and the file's
    // size need no decoding; the made picture at a new size is decoded again.
    EXPECT_EQ(Load(pending, 32, D3DX_FILTER_BOX, 0)->PixelAt(3, 3), White);
    EXPECT_EQ(std::as_const(*Load(shown, 0, D3DX_FILTER_NONE, 0)).Pixels(),
              std::as_const(*asDecoded).Pixels());
    EXPECT_EQ(Load(made, 64, D3DX_FILTER_BOX, 0)->PixelAt(3, 3), Green);
    EXPECT_EQ(GetImageInfoFromFile(made).Width, uint32_t(N));
    EXPECT_EQ(ImageDecodeCount(), 4u);
    EXPECT_EQ(Load(made, 32, D3DX_FILTER_BOX, 0)->PixelAt(3, 3), Green);
    EXPECT_EQ(ImageDecodeCount(), 5u);
    EXPECT_EQ(waits->PixelAt(3, 3), White);
    // A small picture stays among the last used, until the load is over.
    EXPECT_EQ(Load(small, 2, D3DX_FILTER_BOX, 0)->PixelAt(1, 1), Blue);
    EXPECT_EQ(Load(small, 3, D3DX_FILTER_BOX, 0)->PixelAt(1, 1), Blue);
    EXPECT_EQ(ImageDecodeCount(), 6u);
    ReleaseDecodedPictures();
    EXPECT_EQ(Load(small, 1, D3DX_FILTER_BOX, 0)->PixelAt(0, 0), Blue);
    EXPECT_EQ(ImageDecodeCount(), 7u);
}

// A load (a panel's, a gauge's within it) holds the pictures it decoded last until the outermost
// one ends: a gauge read within a panel's load leaves them to the panel's next gauges.
TEST_F(D3DXTexture, APictureLoadHoldsWhatItDecodedUntilTheOutermostEnds) {
    const std::string small = Write("small.png", std::vector<D3DCOLOR>(16, Blue), 4, 4);
    {
        const PictureLoad panel;
        {
            const PictureLoad gauge;
            EXPECT_EQ(Load(small, 2, D3DX_FILTER_BOX, 0)->PixelAt(1, 1), Blue);
        }
        EXPECT_EQ(Load(small, 3, D3DX_FILTER_BOX, 0)->PixelAt(1, 1), Blue);
        EXPECT_EQ(ImageDecodeCount(), 1u);
    }
    EXPECT_EQ(Load(small, 1, D3DX_FILTER_BOX, 0)->PixelAt(0, 0), Blue);
    EXPECT_EQ(ImageDecodeCount(), 2u);
}

TEST_F(D3DXTexture, UnreadableFilesFailWithTheirCode) {
    struct Case {
        std::string path;
        HRESULT code;
    };
    Case cases[] = {
        {(dir_ / "missing.png").string(), D3DERR_NOTFOUND},
        {dir_.string(), D3DERR_NOTFOUND},
        {std::string(SKYREND_FIXTURES) + "/garbage.png", D3DXERR_INVALIDDATA},
        {std::string(SKYREND_FIXTURES) + "/huge.png", D3DXERR_INVALIDDATA},
        {std::string(SKYREND_FIXTURES) + "/truncated.png", D3DXERR_INVALIDDATA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            Load(c.path, 8, D3DX_FILTER_BOX);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), c.code);
        }
    }
}

// A colour texture as the gauge makes one: create, render-to-surface, clear, end.
TEST_F(D3DXTexture, RenderToSurfaceFillsTheTexture) {
    auto t = CreateTexture(*device_, 8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    EXPECT_EQ(t->PixelAt(0, 0), 0u);
    auto surface = t->GetSurfaceLevel(0);
    auto rts = CreateRenderToSurface(*device_, 8, 8, D3DFMT_A8R8G8B8, false, D3DFMT_UNKNOWN);
    uint64_t before = t->Generation();
    Viewport vp{0, 0, 8, 8, 0.0f, 1.0f};
    rts->BeginScene(surface.get(), &vp);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x40FFFFFF, 1.0f, 0);
    rts->EndScene();
    EXPECT_EQ(t->PixelAt(0, 0), 0x40FFFFFFu);
    EXPECT_EQ(t->PixelAt(7, 7), 0x40FFFFFFu);
    EXPECT_GT(t->Generation(), before);
    // The back buffer is the target again, with its own viewport.
    EXPECT_EQ(device_->GetRenderTarget(), nullptr);
    EXPECT_EQ(device_->GetViewport().Width, 16u);
    // A surface of another size is refused.
    auto other = CreateTexture(*device_, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    EXPECT_THROW(rts->BeginScene(other->GetSurfaceLevel(0).get(), nullptr), Error);
}

}  // namespace
}  // namespace d3d8
