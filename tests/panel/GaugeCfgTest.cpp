// The layouts of the gauge .cfg files: each layout encodes and decodes to itself, and the
// decoders take the older and shorter forms.
#include "panel/GaugeCfg.h"

#include <gtest/gtest.h>

#include "platform/vb/Error.h"

namespace {

using cfg::Layout;
using cfg::Num;

// Runs f and turns a thrown vb::Error into its number, so a test can compare error codes as plain
// integers. The result is 0 when f returns normally, which makes a call that unexpectedly succeeds
// fail the comparison. An exception of another type is not caught here and ends the test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

cfg::Font Arial(float size, bool bold) {
    cfg::Font f;
    f.face = "Arial";
    f.size = Num(size);
    f.bold = bold;
    return f;
}

// Fills the records the layouts share; AllLayouts then adjusts fonts, colours and tail for each
// case. The numbers mix float, double and int16_t on purpose of coverage: 8.0f and 2.0 are both
// written without a decimal part, and the round trip must still compare equal.
cfg::GaugeCfg Base(Layout layout) {
    cfg::GaugeCfg g;
    g.layout = layout;
    g.head.shape = "Rectangle";
    // The Radio layout has no bitmap record: its "Shape: " line is followed directly by "Top: ",
    // as RadioFileAsWritten checks byte for byte.
    if (layout != Layout::Radio) g.head.bmpFile = "GBmp\\Generic\\panel.bmp";
    g.head.top = Num(412.5f);
    g.head.left = Num(8.0f);
    g.head.frame = Num(int16_t{1});
    g.head.frameSize = Num(2.0);
    g.head.bevel = Num(int16_t{2});
    g.head.bevelSize = Num(1.5);
    g.height = Num(60.0f);
    g.width = Num(180.0f);
    g.fonts.blocks = {Arial(9.75f, true), Arial(8.25f, false)};
    return g;
}

// Builds one labelled tail record and leaves its third member empty. The label includes the colon
// and trailing space because it is compared and written in exactly that form.
cfg::Record Rec(const char* label, vb::Variant v) {
    return cfg::Record{label, std::move(v), {}};
}

// One case of each layout as the savers write it.
std::vector<cfg::GaugeCfg> AllLayouts() {
    // The order matters: RadioFileAsWritten takes the radio case by index 1, so a new case belongs
    // at the end.
    std::vector<cfg::GaugeCfg> all;
    cfg::GaugeCfg eng = Base(Layout::EngineIndicator);
    // This case carries two bare sizes in place of the font blocks from Base, so the other way of
    // storing fonts is also round-tripped.
    eng.fonts.blocks.clear();
    eng.fonts.size0 = Num(9.75f);
    eng.fonts.size1 = Num(7.5f);
    all.push_back(eng);

    cfg::GaugeCfg radio = Base(Layout::Radio);
    radio.tail = {Rec("Offset: ", int16_t{3}), Rec("DigitsOnly: ", int16_t{0}),
                  Rec("DigitsColor: ", int32_t{65280}), Rec("LabelColor: ", int32_t{16777215}),
                  Rec("BrandColor: ", int32_t{16777215})};
    all.push_back(radio);

    cfg::GaugeCfg gear = Base(Layout::Single);
    // These three colours are optional members outside the tail. DecodesOlderForms covers a Single
    // file that lacks them.
    gear.needleColor = Num(int32_t{255});
    gear.stopColor = Num(int32_t{65280});
    gear.nameColor = Num(int32_t{16777215});
    gear.tail = {Rec("TextColor: ", int32_t{65280}), Rec("2ndColor: ", int32_t{33023})};
    all.push_back(gear);

    // Copying gear keeps the Single layout and its three colours; only the tail differs. The
    // quotes in the text exercise the substitution that EveryLayoutRoundTrips allows for.
    cfg::GaugeCfg genann = gear;
    genann.tail = {Rec("Aircraft: ", "B737 \"NG\"")};
    all.push_back(genann);

    cfg::GaugeCfg dig = Base(Layout::Digital);
    dig.fonts.blocks = {Arial(12, true)};
    dig.tail = {Rec("Color: ", int32_t{16777215}), Rec("BColor: ", int32_t{0}), Rec("Box: ", 0.8),
                Rec("Scalar: ", 1.0f)};
    all.push_back(dig);

    cfg::GaugeCfg tape = Base(Layout::Tape);
    // With neither blocks nor bare sizes set, this case also round-trips an empty font section in
    // front of a long tail.
    tape.fonts.blocks = {};
    tape.tail = {Rec("RType: ", int16_t{1}),
                 Rec("F100: ", int16_t{0}),
                 Rec("ScaleMin: ", int16_t{0}),
                 Rec("ScaleMax: ", 1.7f),
                 Rec("AmberValue: ", 1.5f),
                 Rec("RedValue: ", 1.62f),
                 Rec("NumeralColor: ", int32_t{16777215}),
                 Rec("Numeral: ", int16_t{1}),
                 Rec("Scalar: ", 1.0f),
                 Rec("ScaleColor: ", int32_t{16777215}),
                 Rec("TapeColor: ", int32_t{65280}),
                 Rec("AmberColor: ", int32_t{33023}),
                 Rec("Amber: ", int16_t{1}),
                 Rec("RedColor: ", int32_t{255}),
                 Rec("Red: ", int16_t{0})};
    all.push_back(tape);
    return all;
}

TEST(GaugeCfg, EveryLayoutRoundTrips) {
    for (const cfg::GaugeCfg& g : AllLayouts()) {
        // Failures inside the loop are reported with the layout's number. The two Single cases
        // share one number, so it does not tell them apart.
        SCOPED_TRACE(static_cast<int>(g.layout));
        std::string bytes = cfg::Encode(g);
        cfg::GaugeCfg back = cfg::DecodeGauge(g.layout, bytes);
        cfg::GaugeCfg expected = g;
        // A quote inside a text is the one thing the file cannot carry.
        for (cfg::Record& r : expected.tail)
            if (r.value.IsString()) r.value = cfg::RecordText(r.value.StringValue());
        EXPECT_EQ(back, expected);
        // Encoding the decoded gauge again must give identical bytes, so a text whose quotes were
        // already replaced is not changed a second time.
        EXPECT_EQ(cfg::Encode(back), bytes);
    }
}

TEST(GaugeCfg, RadioFileAsWritten) {
    std::string bytes = cfg::Encode(AllLayouts()[1]);
    // The comparison stops just before "Height", so it covers the head alone. It pins the record
    // order, the CRLF line ends and the number format, for example 8.0f as 8 and 1.5 as 1.5.
    EXPECT_EQ(bytes.substr(0, bytes.find("\"Height")),
              "\"Shape: \",\"Rectangle\"\r\n\"Top: \",412.5\r\n\"Left: \",8\r\n"
              "\"Frame: \",1\r\n\"Framesize: \",2\r\n\"Bevel: \",2\r\n\"Bevelsize: \",1.5\r\n");
    EXPECT_NE(bytes.find("\"WriteFonts: \",\"All\"\r\n\"Font: \",\"Arial\"\r\n\"FontSize: \","
                         "9.75\r\n\"FontBold: \",#TRUE#\r\n"),
              std::string::npos);
}

// The "WriteFonts: " line is written even when no font follows it, and the decoder must accept
// that line alone as an empty list.
TEST(GaugeCfg, ControlWithoutFontsWritesNoBlock) {
    cfg::GaugeCfg g = Base(Layout::Digital);
    g.fonts.blocks.clear();
    std::string bytes = cfg::Encode(g);
    EXPECT_NE(bytes.find("\"WriteFonts: \",\"All\"\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\"Font: \""), std::string::npos);
    EXPECT_TRUE(cfg::DecodeGauge(Layout::Digital, bytes).fonts.blocks.empty());
}

// Older and shorter files the readers take.
TEST(GaugeCfg, DecodesOlderForms) {
    // The shared start of both files below. It stops after "Bevelsize: ", so each case can choose
    // which records follow.
    const std::string head =
        "\"Shape: \",\"Round\"\r\n\"Top: \",41.6\r\n\"Left: \",2\r\n\"Frame: \",0\r\n"
        "\"Framesize: \",0\r\n\"Bevel: \",0\r\n\"Bevelsize: \",0\r\n";
    // No "BmpFile: ", no "Width: ", two bare font sizes, nothing after them.
    cfg::GaugeCfg dig =
        cfg::DecodeGauge(Layout::Digital, head +
                                              "\"Height: \",30\r\n\"FontSize: \",12\r\n"
                                              "\"FontSize: \",8\r\n");
    // A missing record leaves its member unset instead of giving it a default value.
    EXPECT_FALSE(dig.head.bmpFile);
    EXPECT_EQ(dig.head.top, Num(41.6));
    EXPECT_FALSE(dig.width);
    // Bare sizes are told apart by position alone, since both lines have the same label: the
    // first, 12, goes to size0 and the second, 8, to size1.
    EXPECT_EQ(dig.fonts.size0, Num(12.0));
    EXPECT_EQ(dig.fonts.size1, Num(8.0));
    EXPECT_TRUE(dig.tail.empty());

    // A single 2D gauge without its optional colour records.
    cfg::GaugeCfg mode = cfg::DecodeGauge(
        Layout::Single, head +
                            "\"Height: \",20\r\n\"Width: \",90\r\n\"WriteFonts: \",\"All\"\r\n"
                            "\"TextColor: \",65280\r\n");
    EXPECT_FALSE(mode.needleColor);
    EXPECT_FALSE(mode.stopColor);
    EXPECT_FALSE(mode.nameColor);
    // The record after "WriteFonts: " is neither a font nor one of the three optional colours, so
    // it must land in the tail with its label intact. ASSERT stops the test here if the tail is
    // empty, before tail[0] is read.
    ASSERT_EQ(mode.tail.size(), 1u);
    EXPECT_EQ(mode.tail[0].label, "TextColor: ");
}

TEST(GaugeCfg, MalformedFilesGiveClearErrors) {
    struct Case {
        const char* name;
        std::string bytes;
        int error;
    } cases[] = {
        {"empty", "", vb::err::InputPastEndOfFile},
        {"short first line", "\"Sh\"\r\n", vb::err::InvalidProcedureCall},
        {"ends in the head", "\"Shape: \",\"\"\r\n\"Top: \",1\r\n", vb::err::InputPastEndOfFile},
        {"text for a number",
         "\"Shape: \",\"\"\r\n\"Top: \",\"high\"\r\n\"Left: \",1\r\n\"Frame: \",0\r\n"
         "\"Framesize: \",0\r\n\"Bevel: \",0\r\n\"Bevelsize: \",0\r\n\"Height: \",1\r\n"
         "\"Width: \",1\r\n\"WriteFonts: \",\"All\"\r\n",
         vb::err::TypeMismatch},
        {"cut inside a font block",
         "\"Shape: \",\"\"\r\n\"Top: \",1\r\n\"Left: \",1\r\n\"Frame: \",0\r\n"
         "\"Framesize: \",0\r\n\"Bevel: \",0\r\n\"Bevelsize: \",0\r\n\"Height: \",1\r\n"
         "\"Width: \",1\r\n\"WriteFonts: \",\"All\"\r\n\"Font: \",\"Arial\"\r\n",
         vb::err::InputPastEndOfFile},
    };
    // Each case is decoded as Radio, so no bitmap line is expected. The "high" case runs on
    // through "WriteFonts: ", which leaves the wrong type, not an early end of file, as the cause
    // of its error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorOf([&] { cfg::DecodeGauge(Layout::Radio, c.bytes); }), c.error);
    }
}

TEST(GaugeCfg, LabelForms) {
    cfg::LabelCfg full;
    full.tag = "TOTFUEL";
    full.top = Num(10.0f);
    full.left = Num(20.0f);
    full.height = Num(17.0f);
    full.width = Num(65.0f);
    full.font = Arial(9.75f, true);
    full.foreColor = Num(int32_t{16777215});
    full.backColor = Num(int32_t{0});
    full.caption = "TOTAL \"FUEL\"";
    full.activeColors = "255 0";
    std::string bytes = cfg::Encode(full);
    cfg::LabelCfg back = cfg::DecodeLabel(bytes);
    // From here full is the expected result: each double quote comes back as a single quote. It is
    // changed only after encoding, so the file was made from the original caption.
    full.caption = "TOTAL 'FUEL'";
    EXPECT_EQ(back, full);
    EXPECT_EQ(cfg::Encode(back), bytes);

    // The short form: a bare size and no active colours.
    cfg::LabelCfg shortForm = full;
    // Dropping the font and setting fontSize selects the short form. The copy already has the
    // single-quoted caption, so it can be compared directly after decoding.
    shortForm.font.reset();
    shortForm.fontSize = Num(7.5f);
    shortForm.activeColors.reset();
    bytes = cfg::Encode(shortForm);
    // "Color: " directly after the size shows that no bold record is written in between.
    EXPECT_NE(bytes.find("\"FontSize: \",7.5\r\n\"Color: \""), std::string::npos);
    EXPECT_EQ(cfg::DecodeLabel(bytes), shortForm);
    // A file cut before its caption is no label record.
    EXPECT_EQ(ErrorOf([&] { cfg::DecodeLabel(bytes.substr(0, bytes.find("\"Caption"))); }),
              vb::err::InputPastEndOfFile);
}

TEST(GaugeCfg, TapeMarksAndControlsBarLabels) {
    // The numbers agree with scaling the first argument's position between the second and third by
    // the fourth: (1.5618 + 4.8) / (2.41 + 4.8) is about 0.88236, and times 1.7 that gives about
    // 1.5.
    EXPECT_NEAR(cfg::TapeMarkValue(1.5618, -4.8, 2.41, 1.7), 1.5f, 1e-4);
    // Equal second and third arguments leave a span of zero, which must surface as a vb error and
    // not as an infinite value.
    EXPECT_EQ(ErrorOf([] { cfg::TapeMarkValue(1, 2, 2, 1); }), vb::err::DivisionByZero);
    // The index starts at 0 and is written without padding.
    EXPECT_EQ(cfg::ControlsBarLabel(0), "Box0: ");
    EXPECT_EQ(cfg::ControlsBarLabel(23), "Box23: ");
}

TEST(GaugeCfg, LayoutsByControlName) {
    EXPECT_EQ(cfg::LayoutOf("EngAnn"), Layout::EngineIndicator);
    EXPECT_EQ(cfg::LayoutOf("NavCom"), Layout::Radio);
    EXPECT_EQ(cfg::LayoutOf("GenAnn"), Layout::Single);
    EXPECT_EQ(cfg::LayoutOf("dgFT"), Layout::Digital);
    EXPECT_EQ(cfg::LayoutOf("tpVib"), Layout::Tape);
    // A name without a gauge layout gives an empty result, not a fallback layout, so callers have
    // to test it before use.
    EXPECT_FALSE(cfg::LayoutOf("Asi"));
    EXPECT_FALSE(cfg::LayoutOf("MfdLabel"));
}

}  // namespace
