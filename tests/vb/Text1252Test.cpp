#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Text1252.h"

namespace {

TEST(Text1252Test, EveryByteRoundTripsExceptTheUndefinedOnes) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::string utf8 = vb::Utf8FromCp1252(all);
    std::string back = vb::Cp1252FromUtf8(utf8);
    ASSERT_EQ(back.size(), all.size());
    for (int b = 0; b < 256; ++b) {
        bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        SCOPED_TRACE(b);
        EXPECT_EQ(static_cast<unsigned char>(back[b]), undefined ? '?' : b);
    }
}

TEST(Text1252Test, KnownCharacters) {
    EXPECT_EQ(vb::Utf8FromCp1252("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(vb::Utf8FromCp1252("\xB0"), "\xC2\xB0");      // degree sign
    EXPECT_EQ(vb::Utf8FromCp1252("\x01\xF8"), "\x01\xC3\xB8");
    EXPECT_EQ(vb::Utf8FromCp1252("\x81"), "\xEF\xBF\xBD");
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
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(vb::Cp1252FromUtf8(c.in), c.expected);
    }
}

}  // namespace
