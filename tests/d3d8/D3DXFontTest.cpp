#include <gtest/gtest.h>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/RecordingDevice.h"

namespace d3d8 {
namespace {

TEST(D3DXFont, PointsBecomePixelsAt96Dpi) {
    struct Case {
        float points;
        int32_t pixels;
    };
    Case cases[] = {{8.25f, 11}, {9.0f, 12}, {10.0f, 13}, {12.0f, 16}, {7.5f, 10}, {0.0f, 1}};
    for (const auto& c : cases) EXPECT_EQ(PointsToPixels(c.points), c.pixels) << c.points;
}

TEST(D3DXFont, WindowsFacesMatchInstalledFonts) {
    struct Case {
        const char* face;
        bool bold;
        const char* file;
    };
    Case cases[] = {
        {"Arial", false, "LiberationSans-Regular"},
        {"arial", true, "LiberationSans-Bold"},
        {"Times New Roman", false, "LiberationSerif-Regular"},
        {"Courier New", false, "LiberationMono-Regular"},
        {"Verdana", false, "DejaVuSans"},
    };
    for (const auto& c : cases) {
        std::string file = MatchFontFile(c.face, c.bold, false);
        EXPECT_NE(file.find(c.file), std::string::npos) << c.face << " -> " << file;
    }
    EXPECT_FALSE(MatchFontFile("No Such Face At All", false, false).empty());
}

class D3DXFontDraw : public ::testing::Test {
  protected:
    void SetUp() override {
        PresentParameters p;
        p.BackBufferWidth = p.BackBufferHeight = 16;
        device_ = std::make_unique<RecordingDevice>(p);
        font_ = CreateFont(*device_, FontDesc{"Arial", 24.0f, false, false});
    }

    // Draws into a new W x H texture cleared to `back`; returns it.
    std::shared_ptr<Texture> Draw(const std::string& text, Rect rect, uint32_t format,
                                  uint32_t w = 128, uint32_t h = 40, D3DCOLOR back = 0) {
        auto t = CreateTexture(*device_, w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        auto rts = CreateRenderToSurface(*device_, w, h, D3DFMT_A8R8G8B8, false, D3DFMT_UNKNOWN);
        rts->BeginScene(t->GetSurfaceLevel(0).get(), nullptr);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, back, 1.0f, 0);
        font_->Begin();
        font_->DrawTextW(text, -1, rect, format, 0xFFFFFFFF);
        font_->End();
        rts->EndScene();
        return t;
    }

    // Leftmost and rightmost columns with ink (alpha above half).
    static std::pair<int, int> InkColumns(const Texture& t) {
        int lo = int(t.Width()), hi = -1;
        for (uint32_t y = 0; y < t.Height(); ++y)
            for (uint32_t x = 0; x < t.Width(); ++x)
                if ((t.PixelAt(x, y) >> 24) > 128) {
                    lo = std::min(lo, int(x));
                    hi = std::max(hi, int(x));
                }
        return {lo, hi};
    }

    std::unique_ptr<RecordingDevice> device_;
    std::shared_ptr<Font> font_;
};

// DT_CALCRECT keeps left and top and sets right and bottom to the text's box.
TEST_F(D3DXFontDraw, CalcRectMeasuresTheLineBox) {
    EXPECT_EQ(font_->EmPixels(), 32);
    int32_t cell = font_->CellHeight();
    EXPECT_GE(cell, 35);  // Arial's cell is about 1.15 em
    EXPECT_LE(cell, 38);
    struct Case {
        std::string text;
        Rect in;
    };
    Case cases[] = {{"0", {0, 0, 0, 0}}, {"1000", {0, 0, 0, 0}}, {"ABC", {5, 7, 9, 9}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Rect r = c.in;
        int32_t h = font_->DrawTextW(c.text, -1, r, DT_CALCRECT, 0);
        EXPECT_EQ(r.left, c.in.left);
        EXPECT_EQ(r.top, c.in.top);
        EXPECT_EQ(r.right - r.left, font_->TextWidth(c.text));
        EXPECT_EQ(r.bottom - r.top, cell);
        EXPECT_EQ(h, cell);
    }
    // Arial's digits all have one advance, so "1000" is four times "0".
    EXPECT_EQ(font_->TextWidth("1000"), 4 * font_->TextWidth("0"));
    Rect empty{3, 4, 50, 50};
    EXPECT_EQ(font_->DrawTextW("", -1, empty, DT_CALCRECT, 0), 0);
    EXPECT_EQ(empty.right, 3);
    // The count limits the text measured.
    Rect part{0, 0, 0, 0};
    font_->DrawTextW("1000", 2, part, DT_CALCRECT, 0);
    EXPECT_EQ(part.right, 2 * font_->TextWidth("0"));
}

// DT_CENTER puts the text in the middle of the rectangle and clips it to the rectangle.
TEST_F(D3DXFontDraw, CentredTextStaysInsideItsBox) {
    auto left = InkColumns(*Draw("H", {0, 0, 128, 40}, DT_LEFT));
    auto centred = InkColumns(*Draw("H", {0, 0, 128, 40}, DT_CENTER));
    int w = font_->TextWidth("H");
    int shift = (128 - w) / 2;
    EXPECT_NEAR(centred.first - left.first, shift, 1);
    EXPECT_NEAR(centred.second - left.second, shift, 1);
    // Clipped: a box narrower than the text keeps every pixel inside it.
    auto clipped = InkColumns(*Draw("HHHHHH", {40, 0, 60, 40}, DT_CENTER));
    EXPECT_GE(clipped.first, 40);
    EXPECT_LE(clipped.second, 59);
    // The text blends over the background: untouched pixels keep it.
    auto t = Draw("H", {0, 0, 128, 40}, DT_CENTER, 128, 40, 0x33FFFFFF);
    EXPECT_EQ(t->PixelAt(0, 0), 0x33FFFFFFu);
}

// Text goes into texture surfaces only, and a font whose device is gone fails cleanly.
TEST_F(D3DXFontDraw, TextNeedsATextureSurfaceOfALiveDevice) {
    Rect r{0, 0, 10, 10};
    auto fails = [&](const char* what) {
        try {
            font_->DrawTextW("A", -1, r, DT_CENTER, 0xFFFFFFFF);
            ADD_FAILURE() << what;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), D3DERR_INVALIDCALL) << what;
        }
    };
    fails("drew on the back buffer");
    device_.reset();
    fails("drew through a destroyed device");
    // Measuring needs no device.
    EXPECT_GT(font_->DrawTextW("A", -1, r, DT_CALCRECT, 0), 0);
}

}  // namespace
}  // namespace d3d8
