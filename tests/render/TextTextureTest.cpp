// The text texture rules: the measured box, the power-of-two width, the alignment and the
// vertical offset; and the label texts of a tic ring.

#include <gtest/gtest.h>

#include <functional>

#include "RenderTestSupport.h"

namespace {

using rendertest::RecordingDevices;

struct BoxCase {
    const char* name;
    int32_t size;
    int32_t width, height;  // the measured box
    const char* align;
    int32_t textureWidth;
    float ratio;
    int32_t left, right;
};

class TextBoxRule : public ::testing::TestWithParam<BoxCase> {};

TEST_P(TextBoxRule, WidthAndAlignment) {
    const BoxCase& k = GetParam();
    d3d8::Rect measured{0, 0, k.width, k.height};
    VistrelRender::TextBox box = VistrelRender::LayoutTextBox(k.size, measured, k.align, 20.0, 64);
    EXPECT_EQ(box.textureWidth, k.textureWidth);
    EXPECT_FLOAT_EQ(box.widthRatio, k.ratio);
    EXPECT_EQ(box.rect.left, k.left);
    EXPECT_EQ(box.rect.right, k.right);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, TextBoxRule,
    ::testing::Values(
        // 150 x 40 in 64: aspect 0.2667, needed 240, so 256 wide; centred it moves by 53.
        BoxCase{"wide_centred", 64, 150, 40, "C", 256, 4.0f, 53, 203},
        BoxCase{"exactly_twice", 64, 80, 40, "L", 128, 2.0f, 0, 80},
        // 81 wide needs 129.6, rounded 130: one doubling more.
        BoxCase{"just_over_twice", 64, 81, 40, "L", 256, 4.0f, 0, 81},
        // A shift of 52.5 rounds each edge half to even: 52.5 to 52 and 203.5 to 204.
        BoxCase{"half_shift_to_even", 64, 151, 40, "C", 256, 4.0f, 52, 204},
        BoxCase{"right_ends_at_width", 64, 150, 40, "R", 256, 4.0f, 106, 256},
        // Short and tall text still gets a texture twice as wide as high.
        BoxCase{"tall_text", 64, 20, 60, "C", 128, 2.0f, 54, 74},
        // An empty text measures nothing: aspect 1.
        BoxCase{"empty", 32, 0, 0, "C", 64, 2.0f, 32, 32},
        // A negative font resolution from a gauge file: no doubling, the texture fails later.
        BoxCase{"negative_size_is_not_doubled", -64, 20, 60, "L", -128, 2.0f, 0, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextBoxRule, VerticalOffsetFromResolutionAndPoints) {
    d3d8::Rect measured{0, 0, 50, 30};
    // (64 x 0.6 - 20) / 1.5 = 12.27: the box starts 12 down and keeps its height.
    auto box = VistrelRender::LayoutTextBox(64, measured, "L", 20.0, 64);
    EXPECT_EQ(box.rect.top, 12);
    EXPECT_EQ(box.rect.bottom, 42);
    // A caller top is carried into the height: the measured bottom is added to the offset.
    d3d8::Rect lowered{0, 10, 50, 40};
    box = VistrelRender::LayoutTextBox(64, lowered, "L", 20.0, 64);
    EXPECT_EQ(box.rect.top, 12);
    EXPECT_EQ(box.rect.bottom, 52);
}

class TextTextures : public ::testing::Test {
  protected:
    void SetUp() override {
        rendertest::ResetModuleValues();
        c.RenderWidth(64);
        c.RenderHeight(64);
        c.RelativeResolution(1);
        c.DirectionY(1);
        ASSERT_TRUE(c.Initialise());
        c.QuadSize(2);
        c.FontID(0);
        c.Fontname("Arial");
        c.FontSize(16);
        c.FontResolution(64);
        VistrelRenderer::SelectFont(c, 0);
        table.resize(2);
    }
    RecordingDevices devices;
    UserVistrel c;
    TextureTable table;
};

TEST_F(TextTextures, TextureIsSizeHighAndPowerOfTwoWide) {
    d3d8::Rect rect;
    float ratio = 0;
    VistrelRenderer::MakeTextTexture(c, table, 64, 1, "KNOTS AND MORE", 0xFFFFFFFF, 0xFF000000,
                                     true, "C", rect, ratio);
    ASSERT_TRUE(table[1]);
    EXPECT_EQ(table[1]->Height(), 64u);
    EXPECT_EQ(table[1]->Width(), static_cast<uint32_t>(64 * ratio));
    EXPECT_GE(ratio, 2.0f);
    EXPECT_EQ(table[1]->Format(), d3d8::D3DFMT_A8R8G8B8);
    // Centred: the text box sits in the middle of the texture.
    EXPECT_NEAR((rect.left + rect.right) / 2.0, table[1]->Width() / 2.0, 1.0);
    // The background is the back colour; some texels carry the text colour.
    EXPECT_EQ(table[1]->PixelAt(0, 0), 0xFF000000u);
    bool lit = false;
    for (uint32_t y = 0; y < 64 && !lit; ++y)
        for (uint32_t x = 0; x < table[1]->Width() && !lit; ++x)
            lit = (table[1]->PixelAt(x, y) & 0xFF) > 0x80;
    EXPECT_TRUE(lit);
}

// A text made again from the same inputs keeps its texture (a caption whose colour is set again
// each cycle draws nothing new); any input that changes, or another texture put in its slot,
// makes it afresh.
TEST_F(TextTextures, TheSameTextAgainKeepsItsTexture) {
    struct Case {
        const char* name;
        std::function<void(std::string&, int32_t&, int32_t&, std::string&)> change;
        bool kept;
    };
    const Case cases[] = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, true},
        {"text", [](std::string& t, auto&, auto&, auto&) { t = "VOR2"; }, false},
        {"colour", [](auto&, int32_t& col, auto&, auto&) { col = 0xFF00FF00; }, false},
        {"back colour", [](auto&, auto&, int32_t& back, auto&) { back = 0xFF202020; }, false},
        {"alignment", [](auto&, auto&, auto&, std::string& a) { a = "L"; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string text = "VOR1", align = "C";
        int32_t colour = 0xFFFFFFFF, back = 0xFF000000;
        d3d8::Rect rect{0, 0, 100, 100};
        float ratio = 0;
        VistrelRenderer::MakeTextTexture(c, table, 64, 1, text, colour, back, true, align, rect,
                                         ratio);
        const auto first = table[1];  // held, so that a new texture cannot take its address
        const d3d8::Rect firstRect = rect;
        k.change(text, colour, back, align);
        rect = {0, 0, 100, 100};
        VistrelRenderer::MakeTextTexture(c, table, 64, 1, text, colour, back, true, align, rect,
                                         ratio);
        EXPECT_EQ(table[1] == first, k.kept);
        if (k.kept) {
            EXPECT_EQ(rect, firstRect);
        }
    }
    // Another texture put in the slot is replaced by the text's own.
    d3d8::Rect rect{0, 0, 100, 100};
    float ratio = 0;
    VistrelRenderer::MakeTextTexture(c, table, 64, 0, "TTG", 0xFFFFFFFF, 0xFF000000, true, "C", rect,
                                     ratio);
    auto other = table[1];
    table[0] = other;
    rect = {0, 0, 100, 100};
    VistrelRenderer::MakeTextTexture(c, table, 64, 0, "TTG", 0xFFFFFFFF, 0xFF000000, true, "C", rect,
                                     ratio);
    EXPECT_NE(table[0], other);
    // The transparent gauge's background is an input too.
    const auto opaque = table[0];
    c.GaugeTransparent(true);
    rect = {0, 0, 100, 100};
    VistrelRenderer::MakeTextTexture(c, table, 64, 0, "TTG", 0xFFFFFFFF, 0xFF000000, true, "C", rect,
                                     ratio);
    EXPECT_NE(table[0], opaque);
    EXPECT_EQ(table[0]->PixelAt(0, 0), 0x33FFFFFFu);
}

TEST_F(TextTextures, TransparentGaugeTextsGetTheFaintWhiteBackground) {
    c.GaugeTransparent(true);
    d3d8::Rect rect;
    float ratio = 0;
    VistrelRenderer::MakeTextTexture(c, table, 64, 0, "", 0xFFFFFFFF, 0xFF000000, true, "C", rect,
                                     ratio);
    EXPECT_EQ(table[0]->PixelAt(0, 0), 0x33FFFFFFu);
    EXPECT_EQ(table[0]->Width(), 128u);
    EXPECT_FLOAT_EQ(ratio, 2.0f);
}

TEST_F(TextTextures, IndexOutsideTheTableFailsBeforeDrawing) {
    d3d8::Rect rect;
    float ratio = 0;
    EXPECT_EQ(rendertest::ErrorOf([&] {
                  VistrelRenderer::MakeTextTexture(c, table, 64, 2, "X", 0, 0, true, "C", rect,
                                                   ratio);
              }),
              9);
}

TEST_F(TextTextures, ColourTexturesAreSmallCachedAndIndependentOfTheFontResolution) {
    d3d8::Rect rect;
    VistrelRender::CurrentFontResolution = 0;
    VistrelRenderer::MakeColorTexture(c, table, 0xFFFFFF, 0, 1, rect);
    ASSERT_TRUE(table[1]);
    EXPECT_EQ(table[1]->Width(), VistrelRender::kColorTextureSize);
    EXPECT_EQ(table[1]->PixelAt(3, 3), 0x00FFFFFFu);
    auto first = table[1];
    VistrelRender::CurrentFontResolution = 512;
    VistrelRenderer::MakeColorTexture(c, table, 0xFFFFFF, 0, 1, rect);
    EXPECT_EQ(table[1], first);
    VistrelRenderer::MakeColorTexture(c, table, 0xFFFFFF, 25, 1, rect);
    EXPECT_NE(table[1], first);
    EXPECT_EQ(table[1]->PixelAt(0, 0), 0x19FFFFFFu);
    // Colour -1 is transparent white whatever the alpha.
    VistrelRenderer::MakeColorTexture(c, table, -1, 200, 0, rect);
    EXPECT_EQ(table[0]->PixelAt(0, 0), 0x00FFFFFFu);
}

struct LabelCase {
    const char* text;
    float factor;
    int16_t decimals;
    const char* shown;
};

class TicLabelText : public ::testing::TestWithParam<LabelCase> {};

TEST_P(TicLabelText, Formats) {
    const LabelCase& k = GetParam();
    UserVistrel c;
    c.tics(1);
    c.TicID(0);
    c.TicFactor(k.factor);
    c.TicDecimals(k.decimals);
    std::string text = k.text;
    EXPECT_EQ(VistrelRenderer::FormatTicLabel(c, text, 0), k.shown) << k.text;
}

INSTANTIATE_TEST_SUITE_P(Examples, TicLabelText,
                         ::testing::Values(LabelCase{"5", 1, 0, "5"}, LabelCase{"05", 1, 0, "05"},
                                           LabelCase{"-20", 1, 0, "-20"},
                                           LabelCase{"10", 0.1f, 1, "1.0"},
                                           LabelCase{"15", 100, 0, "1500"},
                                           LabelCase{"0", 1000, 0, "0000"},
                                           LabelCase{"N1", 1, 0, "N1"}, LabelCase{"-", 1, 0, ""},
                                           LabelCase{"-5", 2, 1, "-10.0"},
                                           LabelCase{"007", 1, 0, "007"}, LabelCase{"", 1, 0, ""}));

TEST(TicLabelText, LeadingMinusLeavesTheCallersText) {
    UserVistrel c;
    c.tics(1);
    std::string text = "-N";
    EXPECT_EQ(VistrelRenderer::FormatTicLabel(c, text, 0), "N");
    EXPECT_EQ(text, "N");
    std::string numeric = "7";
    EXPECT_EQ(rendertest::ErrorOf([&] { VistrelRenderer::FormatTicLabel(c, numeric, 3); }), 9);
}

}  // namespace
