/*
 * Pins down the Basic string functions on texts held as Windows-1252 bytes, where one byte is one
 * character and positions count from 1. Characters above 127 are written as hex escapes so that
 * the source encoding cannot alter them. Calls with invalid arguments run through ErrorOf, which
 * turns the raised error into a number to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include "VbTestSupport.h"

namespace {

using vb::Compare;

using vbtest::ErrorOf;

TEST(StringsTest, LeftRightMidWorkOnBytePositions) {
    EXPECT_EQ(vb::Left("abcdef", 2), "ab");
    EXPECT_EQ(vb::Left("ab", 5), "ab");
    EXPECT_EQ(vb::Right("abcdef", 2), "ef");
    EXPECT_EQ(vb::Right("ab", 5), "ab");
    EXPECT_EQ(vb::Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(vb::Mid("abcdef", 5), "ef");
    EXPECT_EQ(vb::Mid("abcdef", 7), "");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(vb::Mid("a\xB0"
                      "b",
                      2, 1),
              "\xB0");
    // Position 0 and a negative length are errors, while lengths or positions past the end just
    // give a shorter or empty result.
    EXPECT_EQ(ErrorOf([] { vb::Mid("abc", 0); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { vb::Left("abc", -1); }), vb::err::InvalidProcedureCall);
    std::string s = "abcdef";
    // MidAssign overwrites in place and keeps the length: from position 5 of six characters just
    // "XY" fits. The optional length in the next call limits it further, to "12".
    vb::MidAssign(s, 5, "XYZ");
    EXPECT_EQ(s, "abcdXY");
    vb::MidAssign(s, 1, "12345", 2);
    EXPECT_EQ(s, "12cdXY");
}

TEST(StringsTest, InStrAndInStrRev) {
    struct Case {
        int start;
        const char* s;
        const char* find;
        Compare compare;
        int expected;
    };
    // The result counts from the beginning of the text, not from start: searching "a,b,c" from 3
    // finds the comma at 4. A start past the end gives 0 rather than an error.
    const Case cases[] = {
        {1, "a,b,c", ",", Compare::Binary, 2}, {3, "a,b,c", ",", Compare::Binary, 4},
        {1, "abc", "x", Compare::Binary, 0},   {1, "abc", "", Compare::Binary, 1},
        {9, "abc", "a", Compare::Binary, 0},   {1, "ABC", "bc", Compare::Binary, 0},
        {1, "ABC", "bc", Compare::Text, 2},    {1, "\xC9t\xE9", "\xE9T", Compare::Text, 1},
        {1, "", "", Compare::Binary, 0},  // an empty text holds nothing, not even ""
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.s) + " / " + c.find);
        EXPECT_EQ(vb::InStr(c.start, c.s, c.find, c.compare), c.expected);
    }
    EXPECT_EQ(vb::InStr("abcabc", "c"), 3);
    EXPECT_EQ(vb::InStrRev("abcabc", "c"), 6);
    // The match must lie wholly within the first 5 characters. The one at 5 would reach 6, so the
    // earlier one at 2 is returned.
    EXPECT_EQ(vb::InStrRev("abcabc", "bc", 5), 2);
    EXPECT_EQ(vb::InStrRev("abc", "x"), 0);
    EXPECT_EQ(vb::InStrRev("C:\\a\\b.ini", "\\"), 5);
    EXPECT_EQ(ErrorOf([] { vb::InStr(0, "a", "a"); }), vb::err::InvalidProcedureCall);
}

// Tabs are kept; the space character alone is removed.
TEST(StringsTest, TrimTouchesBlanksOnly) {
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::LTrim("  a "), "a ");
    EXPECT_EQ(vb::RTrim("  a "), "  a");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(vb::Trim("   "), "");
}

// No single offset links the two cases: E9 to C9 differs by 20 hex, 9A to 8A by 10 and FF to 9F by
// 60. Nor may an offset be applied blindly, since F7 less 20 is D7, which would turn a division
// sign into a multiplication sign.
TEST(StringsTest, CaseMappingCoversWindows1252Letters) {
    EXPECT_EQ(vb::UCase("abc xyz 123"), "ABC XYZ 123");
    EXPECT_EQ(vb::LCase("ABC"), "abc");
    // e acute, s caron, oe, z caron, y diaeresis
    EXPECT_EQ(vb::UCase("\xE9\x9A\x9C\x9E\xFF"), "\xC9\x8A\x8C\x8E\x9F");
    EXPECT_EQ(vb::LCase("\xC9\x8A\x8C\x8E\x9F"), "\xE9\x9A\x9C\x9E\xFF");
    // sharp s, the division and multiplication signs, the degree sign and character 1 stay
    EXPECT_EQ(vb::UCase("\xDF\xF7\xD7\xB0\x01"), "\xDF\xF7\xD7\xB0\x01");
    EXPECT_EQ(vb::LCase("\xDF\xF7\xD7\xB0\x01"), "\xDF\xF7\xD7\xB0\x01");
}

TEST(StringsTest, ReplaceSplitJoin) {
    EXPECT_EQ(vb::Replace("a\"b\"c", "\"", ""), "abc");
    EXPECT_EQ(vb::Replace("1,5,6", ",", "."), "1.5.6");
    EXPECT_EQ(vb::Replace("aaa", "a", "b", 1, 2), "bba");
    // A start beyond 1 also drops the text before it: "cabc" is what remains, giving "caXc".
    EXPECT_EQ(vb::Replace("abcabc", "b", "X", 3), "caXc");
    EXPECT_EQ(vb::Replace("AbA", "a", "x", 1, -1, Compare::Text), "xbx");
    EXPECT_EQ(vb::Replace("abc", "", "x"), "abc");

    struct Case {
        const char* s;
        const char* delimiter;
        int limit;
        std::vector<std::string> expected;
    };
    // A limit of -1 means no limit; with a limit of 2 the last piece keeps the rest unsplit, as in
    // "b c". Empty text gives no pieces at all, whereas an empty delimiter gives the whole text as
    // one piece.
    const Case cases[] = {
        {"a,,b", ",", -1, {"a", "", "b"}}, {"", ",", -1, {}},
        {"abc", ",", -1, {"abc"}},         {",a,", ",", -1, {"", "a", ""}},
        {"a b c", " ", 2, {"a", "b c"}},   {"a--b", "--", -1, {"a", "b"}},
        {"abc", "", -1, {"abc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(vb::Split(c.s, c.delimiter, c.limit), c.expected);
    }
    EXPECT_EQ(vb::Join({"a", "", "b"}, ","), "a,,b");
    EXPECT_EQ(vb::Join({}, ","), "");
}

TEST(StringsTest, CharactersCodesAndRepeats) {
    EXPECT_EQ(vb::Space(3), "   ");
    EXPECT_EQ(vb::String(3, '-'), "---");
    EXPECT_EQ(vb::String(2, "xyz"), "xx");
    EXPECT_EQ(vb::LSet("14334", 6), "14334 ");
    EXPECT_EQ(vb::LSet("1433.45", 6), "1433.4");
    EXPECT_EQ(vb::RSet("ab", 4), "  ab");
    // RSet pads on the left, but text that is too long loses its end, just as with LSet.
    EXPECT_EQ(vb::RSet("abcde", 4), "abcd");
    EXPECT_EQ(vb::Chr(176), "\xB0");
    // Built with an explicit length, because a plain literal would stop at the NUL and compare as
    // empty.
    EXPECT_EQ(vb::Chr(0), std::string(1, '\0'));
    EXPECT_EQ(vb::Asc("\xF8"), 248);
    EXPECT_EQ(vb::Asc("A"), 65);
    EXPECT_EQ(ErrorOf([] { vb::Chr(256); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { vb::Asc(""); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { vb::Space(-1); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(vb::Hex(255), "FF");
    // The argument's type sets the width of a negative number: 32 bits give eight hex digits,
    // while an int16_t gives four, or 177777 in octal.
    EXPECT_EQ(vb::Hex(-1), "FFFFFFFF");
    EXPECT_EQ(vb::Hex(static_cast<int16_t>(-1)), "FFFF");
    EXPECT_EQ(vb::Hex(0), "0");
    EXPECT_EQ(vb::Hex(std::uint16_t{0xABCD}), "ABCD");
    EXPECT_EQ(vb::Oct(8), "10");
    EXPECT_EQ(vb::Oct(static_cast<int16_t>(-1)), "177777");
}

// Results are exactly -1, 0 or 1, not just a sign. Binary order puts capitals first, as 'A' is 65
// and 'a' is 97.
TEST(StringsTest, StrComp) {
    EXPECT_EQ(vb::StrComp("abc", "abd"), -1);
    EXPECT_EQ(vb::StrComp("abc", "abc"), 0);
    EXPECT_EQ(vb::StrComp("abcd", "abc"), 1);
    EXPECT_EQ(vb::StrComp("ABC", "abc"), -1);
    EXPECT_EQ(vb::StrComp("ABC", "abc", Compare::Text), 0);
    EXPECT_EQ(vb::StrComp("\xE9", "\xC9", Compare::Text), 0);
    EXPECT_EQ(vb::StrComp("\xE9", "z"), 1);  // bytes compare unsigned
}

}  // namespace
