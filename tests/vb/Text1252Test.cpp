#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Text1252.h"

namespace {

TEST(Text1252Test, EveryByteRoundTrips) {
    // The five bytes without a character travel as C1 controls, so a text shown in a view and
    // read back loses nothing.
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(vb::Cp1252FromUtf8(vb::Utf8FromCp1252(all)), all);
}

TEST(Text1252Test, KnownCharacters) {
    EXPECT_EQ(vb::Utf8FromCp1252("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(vb::Utf8FromCp1252("\xB0"), "\xC2\xB0");      // degree sign
    EXPECT_EQ(vb::Utf8FromCp1252("\x01\xF8"), "\x01\xC3\xB8");
    EXPECT_EQ(vb::Utf8FromCp1252("\x81"), "\xC2\x81");
    EXPECT_EQ(vb::Cp1252FromUtf8("\xE2\x80\x94"), "\x97");  // em dash
    EXPECT_EQ(vb::UnicodeFromCp1252(0x9F), U'\u0178');
    EXPECT_EQ(vb::Cp1252FromUnicode(U'\u4E2D'), '?');
}

TEST(Text1252Test, MalformedUtf8BecomesQuestionMarks) {
    struct Case {
        const char* in;
        const char* expected;
    };
    const Case cases[] = {
        {"a\xC3", "a?"},            // truncated at the end
        {"\xC3(", "?("},            // continuation missing
        {"\xC0\xAF", "?"},          // overlong
        {"\xED\xA0\x80", "?"},      // surrogate
        {"\x80x", "?x"},            // stray continuation byte
        {"\xF4\x90\x80\x80", "?"},  // beyond U+10FFFF
        {"\xF0\x9F\x98\x80", "?"},  // outside the code page
        {"\xE2\x82(", "?("},        // cut off before its last byte: one mark
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(vb::Cp1252FromUtf8(c.in), c.expected);
    }
}

}  // namespace
