/*
 * Checks that a NumberFormat::Scope replaces both separators and restores them when it ends, that
 * profile lookups report the values in force, and that locale text is reduced to a single code
 * page byte.
 */
#include "platform/win32/NumberFormat.h"

#include <gtest/gtest.h>

#include "platform/win32/PrivateProfile.h"

namespace {

using win32::NumberFormat;

TEST(NumberFormat, ScopeSetsAndRestoresBothSeparators) {
    // Read first because the values in force at the start depend on the surroundings.
    const char decimal = NumberFormat::DecimalSeparator();
    const char thousands = NumberFormat::ThousandsSeparator();
    {
        // Given a comma alone, the scope picks the point for thousands, so the two stay distinct.
        NumberFormat::Scope german(',');
        EXPECT_EQ(NumberFormat::DecimalSeparator(), ',');
        EXPECT_EQ(NumberFormat::ThousandsSeparator(), '.');
        NumberFormat::Scope swiss('.', '\'');
        EXPECT_EQ(NumberFormat::ThousandsSeparator(), '\'');
    }
    EXPECT_EQ(NumberFormat::DecimalSeparator(), decimal);
    EXPECT_EQ(NumberFormat::ThousandsSeparator(), thousands);
}

TEST(NumberFormat, IsWhatTheUsersProfileSays) {
    // Section and key match in any case. Other keys, and the same key in another section, yield
    // the caller's default.
    NumberFormat::Scope german(',');
    EXPECT_EQ(win32::GetProfileString("intl", "sDecimal", ""), ",");
    EXPECT_EQ(win32::GetProfileString("Intl", "sthousand", ""), ".");
    EXPECT_EQ(win32::GetProfileString("intl", "sDate", "/"), "/");
    EXPECT_EQ(win32::GetProfileString("windows", "sDecimal", "x"), "x");
}

TEST(NumberFormat, TakesSeparatorsFromLocaleText) {
    // Locale text is UTF-8 and may take several bytes for one character, so taking its first byte
    // would be wrong.
    const std::pair<const char*, char> cases[] = {
        {",", ','},
        {".", '.'},
        {"\xC2\xA0", '\xA0'},      // no-break space in a UTF-8 locale
        {"\xE2\x80\xAF", '\xA0'},  // narrow no-break space (French)
        {"\xE2\x80\x99", '\x92'},  // right single quote, which the code page has
        {"\xE4\xB8\x80", '#'},     // nothing of the code page: the fallback
        {"", '#'},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(NumberFormat::SeparatorFromLocaleText(text, '#'), expected) << text;
}

}  // namespace
