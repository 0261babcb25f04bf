// The record form of the gauge .cfg files: how records are written, read back and converted.
#include "panel/CfgRecord.h"

#include <gtest/gtest.h>

#include "platform/vb/Error.h"

namespace {

// Runs f and turns a thrown vb::Error into its number, so outcomes compare as plain integers; 0
// means f returned normally. An exception of another type is not caught here and fails the test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

TEST(CfgRecord, WritesEachValueByItsType) {
    cfg::Writer w;
    // Shape drops the inner quotes altogether, while Text, in the next test, turns a quote into an
    // apostrophe.
    w.Shape("Round \"big\"");
    w.Text("BmpFile: ", "");
    w.Number("Top: ", vb::Variant(40.5f));
    w.Number("Left: ", vb::Variant(0.5));
    w.Number("Frame: ", vb::Variant(int16_t{-3}));
    // A Single prints at most seven significant digits and no zero before the point, hence
    // .3333333.
    w.Number("Size: ", vb::Variant(1.0f / 3.0f));
    w.Number("Big: ", vb::Variant(1e20));
    w.Bool("FontBold: ", true);
    w.Bool("FontItalic: ", false);
    EXPECT_EQ(w.Bytes(),
              "\"Shape: \",\"Round big\"\r\n"
              "\"BmpFile: \",\"\"\r\n"
              "\"Top: \",40.5\r\n"
              "\"Left: \",.5\r\n"
              "\"Frame: \",-3\r\n"
              "\"Size: \",.3333333\r\n"
              "\"Big: \",1E+20\r\n"
              "\"FontBold: \",#TRUE#\r\n"
              "\"FontItalic: \",#FALSE#\r\n");
}

TEST(CfgRecord, TextsCannotBreakTheRecordForm) {
    cfg::Writer w;
    // Each offending character is replaced one for one: the quote by an apostrophe, CR and LF by a
    // blank each. The record so stays on one line and "Tag: " is still found after it.
    w.Text("Caption: ", "12\" screen\r\nnext");
    w.Text("Tag: ", "after");
    cfg::Reader r(w.Bytes());
    EXPECT_EQ(cfg::AsText(r.Next()), "12' screen  next");
    cfg::Record tag = r.Next();
    EXPECT_EQ(tag.label, "Tag: ");
    EXPECT_EQ(cfg::AsText(tag), "after");
    EXPECT_TRUE(r.Eof());
}

TEST(CfgRecord, ReadsLineByLine) {
    // Mixes CRLF with bare LF endings. The blank line in the middle yields no record, and the
    // blank lines at the end do not hold back Eof.
    cfg::Reader r(
        "\"Shape: \",\"Round\"\r\n"
        "\"Top: \",12.25\r\n"
        "\"Broken: \r\n"  // a damaged line costs its own record only
        "\n"
        "\"Left: \",-.5\n"
        "\"Color: \",\"16777215\"\r\n"
        "\"Name: \",plain text, more\r\n"
        "\"Bold: \",#true#\r\n"
        "\"Empty: \"\r\n\r\n\r\n");
    EXPECT_EQ(r.ShapeLine(), "Round");
    EXPECT_EQ(cfg::AsDouble(r.Next()), 12.25);
    EXPECT_EQ(r.Next().label, "Broken: ");
    cfg::Record left = r.Next();
    EXPECT_EQ(left.label, "Left: ");
    EXPECT_EQ(cfg::AsSingle(left), -0.5f);
    EXPECT_EQ(cfg::AsLong(r.Next()), 16777215);
    // A value without quotes ends at the next comma, so ", more" is dropped.
    EXPECT_EQ(cfg::AsText(r.Next()), "plain text");
    EXPECT_TRUE(cfg::AsBool(r.Next()));
    // A label with no value gives an Empty Variant, not an empty string.
    EXPECT_TRUE(r.Next().value.IsEmpty());
    EXPECT_TRUE(r.Eof());
    EXPECT_EQ(ErrorOf([&] { r.Next(); }), vb::err::InputPastEndOfFile);
}

TEST(CfgRecord, ConversionErrors) {
    struct Case {
        const char* line;
        int expected;
    } cases[] = {
        {"\"Top: \",abc", vb::err::TypeMismatch},
        {"\"Top: \",\"\"", vb::err::TypeMismatch},
        {"\"Top: \",1E+40", vb::err::Overflow},
        {"\"Top: \",70000", vb::err::Overflow},
        {"\"Top: \",\"2.5\"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        cfg::Record rec = cfg::ParseRecordLine(c.line);
        // Both conversions share one call, so the first to throw decides. 1E+40 is too large for a
        // Single; 70000 fits one and fails only in AsInteger, whose limit is 32767.
        EXPECT_EQ(ErrorOf([&] {
                      cfg::AsSingle(rec);
                      cfg::AsInteger(rec);
                  }),
                  c.expected);
    }
    EXPECT_EQ(cfg::AsInteger(cfg::ParseRecordLine("\"x: \",2.5")), 2);  // halves to even
}

TEST(CfgRecord, ShapeLineAndLookAhead) {
    EXPECT_EQ(ErrorOf([] { cfg::Reader("\"Shape\"\r\n").ShapeLine(); }),
              vb::err::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { cfg::Reader("").ShapeLine(); }), vb::err::InputPastEndOfFile);
    cfg::Reader r("\"Shape: \",\"\"\r\n\"BmpFile: \",\"a.bmp\"\r\n\"Top: \",1\r\n");
    EXPECT_EQ(r.ShapeLine(), "");
    // A label that does not match consumes nothing, so Peek still sees "BmpFile: ".
    EXPECT_FALSE(r.NextIf("Top: "));
    EXPECT_EQ(r.Peek().label, "BmpFile: ");
    EXPECT_EQ(cfg::AsText(*r.NextIf("BmpFile: ")), "a.bmp");
    EXPECT_TRUE(r.NextIs("Top: "));
    EXPECT_EQ(cfg::AsDouble(r.Next()), 1);
    // At the end of the text NextIs answers false, where Next would raise an error.
    EXPECT_FALSE(r.NextIs("Top: "));
}

TEST(CfgRecord, ValuesCompareAsTheFilePrintsThem) {
    // As a double, 40.1f is about 40.0999985, so a plain comparison would call the two different;
    // both print as 40.1.
    EXPECT_TRUE(cfg::SameValue(vb::Variant(40.1f), vb::Variant(40.1)));
    EXPECT_FALSE(cfg::SameValue(vb::Variant(40.1f), vb::Variant(40.2)));
    EXPECT_FALSE(cfg::SameValue(vb::Variant("1"), vb::Variant(1.0)));
    EXPECT_TRUE(cfg::SameValue(vb::Variant(true), vb::Variant(true)));
}

}  // namespace
