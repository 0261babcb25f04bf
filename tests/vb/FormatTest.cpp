/*
 * Checks vb::Format through tables that pair a value and a picture with the exact text expected,
 * first for digit pictures, then for named forms. Every table row names its own decimal separator,
 * which a NumberFormat::Scope puts in force for that row, so the results do not depend on the
 * machine's locale. The last test passes text instead of numbers and shows when it is formatted
 * and when it comes back unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/vb/Format.h"
#include "platform/win32/NumberFormat.h"

namespace {

using win32::NumberFormat;

// The picture is written with a point for decimals and a comma for grouping whatever the separator
// is; decimal affects the output. With ',' the picture "#,##0.00" turns 1234.5 into "1.234,50".
struct FormatCase {
    char decimal;
    double value;
    const char* pattern;
    const char* expected;
};

TEST(FormatTest, DigitPictures) {
    // Rounding has to work on decimal digits: 1.005 is stored slightly below that value, so
    // rounding the binary number would give "1.00" rather than "1.01". A comma at the end of the
    // digits scales by a thousand: 1234567 becomes 1234.567 and prints as "1,235".
    const FormatCase cases[] = {
        {'.', 5, "000", "005"},
        {'.', 7, "0000", "0007"},
        {'.', 12345, "000", "12345"},  // whole digits beyond the picture are all shown
        {'.', 5.5, "0", "6"},
        {'.', 2.5, "0", "3"},  // halves away from zero, unlike CInt
        {'.', -2.5, "0", "-3"},
        {'.', 1.005, "0.00", "1.01"},
        {'.', 0.5, ".00", ".50"},
        {'.', 12.345, ".00", "12.35"},
        {'.', 0.5, "0.00", "0.50"},
        {'.', 123.456, "000.00", "123.46"},
        {'.', 118, "000.00", "118.00"},
        {'.', 99.96, "00.0 ", "100.0 "},
        {'.', 12.5, "00.0 ", "12.5 "},
        {'.', 270, "000", "270"},
        {'.', 15, "00", "15"},
        {'.', 4, "0", "4"},
        {'.', 0, "0000", "0000"},
        {'.', 0, "####", ""},
        {'.', 5, "####", "5"},
        {'.', 5, "#.##", "5."},
        {'.', 1.5, "#.##", "1.5"},
        {'.', 5, "#0", "5"},
        {'.', 1234567.891, "#,##0", "1,234,568"},
        {'.', 999.5, "#,##0", "1,000"},
        {'.', 12, "#,##0", "12"},
        {'.', 1234.5, "#,##0.00", "1,234.50"},
        {'.', 1234567, "#,##0,", "1,235"},
        {'.', 0.5, "0%", "50%"},
        {'.', 1234, "0.00E+00", "1.23E+03"},
        {'.', 0.00012, "0.0E-00", "1.2E-04"},
        {'.', 9.999, "0.00E+00", "1.00E+01"},
        {'.', -0.004, "0.00", "-0.00"},
        {'.', -5, "0;(0)", "(5)"},
        {'.', 0, "0;(0);\"zero\"", "zero"},
        {'.', 5, "0\" kt\"", "5 kt"},
        {'.', 5, "\\#0", "#5"},
        {',', 2.5, "0.0", "2,5"},
        {',', 1234.5, "#,##0.00", "1.234,50"},
        {',', 0.5, ".00", ",50"},
    };
    for (const auto& c : cases) {
        // Lives for one iteration, so the separators are back to their former state before the
        // next row sets its own.
        NumberFormat::Scope scope(c.decimal);
        SCOPED_TRACE(std::string(c.pattern) + " of " + std::to_string(c.value));
        EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected);
    }
}

TEST(FormatTest, NamedFormsAndTheGeneralForm) {
    // Names match in any case, any nonzero value counts as true (2 gives "Yes"), and an empty
    // picture means the general form.
    const FormatCase cases[] = {
        {'.', 3, "Fixed", "3.00"},
        {'.', 1234.5, "Standard", "1,234.50"},
        {'.', 0.125, "Percent", "12.50%"},
        {'.', 1234, "Scientific", "1.23E+03"},
        {'.', 1234.5, "General Number", "1234.5"},
        {'.', 1234.5, "general number", "1234.5"},
        {'.', 2, "Yes/No", "Yes"},
        {'.', 0, "True/False", "False"},
        {'.', 1, "On/Off", "On"},
        {'.', 0.5, "", "0.5"},
        {'.', 1e15, "", "1E+15"},
        {',', 2.5, "", "2,5"},
        {',', 3, "Fixed", "3,00"},
    };
    for (const auto& c : cases) {
        NumberFormat::Scope scope(c.decimal);
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected);
    }
    NumberFormat::Scope dot('.');
    EXPECT_EQ(vb::Format(0.1f), "0.1");
    // Widened to Double the argument is about 2.67499995, which would round to "2.67".
    EXPECT_EQ(vb::Format(2.675f, "0.00"), "2.68");  // a Single rounds on its seven digits
    EXPECT_EQ(vb::Format(static_cast<int16_t>(42), "000"), "042");
}

TEST(FormatTest, TextIsFormattedOnlyWhenItReadsAsANumber) {
    NumberFormat::Scope dot('.');
    EXPECT_EQ(vb::Format("ABCD", "####"), "ABCD");
    EXPECT_EQ(vb::Format("N1", "0000"), "N1");
    EXPECT_EQ(vb::Format("12", "000"), "012");
    EXPECT_EQ(vb::Format("113.9", "000"), "114");
    // Empty text does not count as zero, which would have given "000".
    EXPECT_EQ(vb::Format("", "000"), "");
    EXPECT_EQ(vb::Format("7", ""), "7");
}

}  // namespace
