/*
 * Checks Basic-style number conversion, number formatting, arithmetic and error objects, mostly by
 * running tables of inputs against an expected value or error number. ErrorOf runs a lambda and
 * yields the number of the error it raised, so failures are compared like ordinary results. Where
 * the decimal separator matters, a NumberFormat::Scope must be alive during the call, and tables
 * that mix separators open a new one for each row. The default error source is shared by the whole
 * process, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Math.h"
#include "platform/win32/NumberFormat.h"

#include "VbTestSupport.h"

namespace {

using win32::NumberFormat;

using vbtest::ErrorOf;

// One row of the CInt table. A zero error means the call must return the expected value; any other
// number is the error it must raise, 6 being Overflow.
struct NarrowCase {
    double in;
    int expected;  // ignored when error != 0
    int error;
};

// The range is checked after rounding, and ties go to the even neighbour. So 32767.5 becomes 32768
// and overflows, while -32768.5 becomes -32768 and still fits. NaN has no whole value and raises
// Overflow too.
TEST(ConversionsTest, CIntRoundsHalfToEvenAndOverflows) {
    NumberFormat::Scope dot('.');
    const NarrowCase cases[] = {
        {2.5, 2, 0},           {3.5, 4, 0},
        {-2.5, -2, 0},         {-3.5, -4, 0},
        {0.5, 0, 0},           {1.5, 2, 0},
        {2.49, 2, 0},          {-0.4, 0, 0},
        {2.500001, 3, 0},      {32767.4, 32767, 0},
        {32767.5, 0, 6},       {32768, 0, 6},
        {-32768.5, -32768, 0}, {-32768.6, 0, 6},
        {1e10, 0, 6},          {std::numeric_limits<double>::quiet_NaN(), 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        if (c.error) {
            EXPECT_EQ(ErrorOf([&] { vb::CInt(c.in); }), c.error);
        } else {
            EXPECT_EQ(vb::CInt(c.in), c.expected);
        }
    }
}

TEST(ConversionsTest, CLngCByteAndCSngRanges) {
    // The same tie rule at the edge of 32 bits: 2147483647.5 rounds up to 2147483648 and
    // overflows, yet -2147483648.5 rounds to the even -2147483648, which fits.
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(ErrorOf([] { vb::CLng(2147483647.5); }), vb::err::Overflow);
    EXPECT_EQ(vb::CLng(-2147483648.5), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(vb::CLng(100000.5), 100000);
    EXPECT_EQ(vb::CByte(255.4), 255);
    EXPECT_EQ(ErrorOf([] { vb::CByte(-1); }), vb::err::Overflow);
    EXPECT_EQ(vb::CSng(0.1), 0.1f);
    // The largest Single is about 3.4e38, so 1e39 must raise an error instead of turning into
    // infinity.
    EXPECT_EQ(ErrorOf([] { vb::CSng(1e39); }), vb::err::Overflow);
    // True is -1 in Basic, not the 1 that a plain C++ cast from bool gives.
    EXPECT_EQ(vb::CInt(true), -1);
    EXPECT_EQ(vb::CInt(std::int32_t{-5}), -5);
    EXPECT_EQ(ErrorOf([] { vb::CInt(std::int32_t{40000}); }), vb::err::Overflow);
    EXPECT_EQ(vb::CLng(std::int64_t{7}), 7);
    EXPECT_EQ(vb::CLng(false), 0);
}

TEST(ConversionsTest, TextConversionsFollowTheLocale) {
    struct Case {
        char decimal;
        const char* text;
        double expected;
        int error;
    };
    // Long digit runs are numbers too, however many places they take.
    const std::string leadingZeros = std::string(200, '0') + "1.5";
    // A one followed by 200 zeros is 1e200, which is well within a Double although it has far more
    // digits than a Double keeps.
    const std::string hundredPlaces = "1" + std::string(200, '0');
    // The separator that is not the decimal one only groups digits and is dropped, so "12.5" under
    // a comma locale is 125. Four hex digits make a signed 16-bit value, hence &HFFFF is -1. Too
    // large a number raises 6, too small a one quietly becomes 0, and text that is no number
    // raises 13.
    const Case cases[] = {
        {'.', leadingZeros.c_str(), 1.5, 0},
        {'.', hundredPlaces.c_str(), 1e200, 0},
        {'.', "12.5", 12.5, 0},
        {'.', " -3 ", -3, 0},
        {'.', "1e3", 1000, 0},
        {'.', "1,234.5", 1234.5, 0},
        {'.', "+.5", 0.5, 0},
        {'.', "&H1F", 31, 0},
        {'.', "&HFFFF", -1, 0},
        {'.', "&O17", 15, 0},
        {'.', "1.5D2", 150, 0},
        {'.', "abc", 0, 13},
        {'.', "", 0, 13},
        {'.', "1.2.3", 0, 13},
        {'.', "1e", 0, 13},
        {'.', "-", 0, 13},
        {'.', "12a", 0, 13},
        {'.', "1e400", 0, 6},
        {'.', "1e-400", 0, 0},
        {',', "12,5", 12.5, 0},
        {',', "1.234,5", 1234.5, 0},
        {',', "12.5", 125, 0},
        {',', "1,2,3", 0, 13},
    };
    for (const auto& c : cases) {
        NumberFormat::Scope scope(c.decimal);
        SCOPED_TRACE(std::string(c.text) + " with " + c.decimal);
        if (c.error) {
            EXPECT_EQ(ErrorOf([&] { vb::CDbl(c.text); }), c.error);
            // TryCDbl must refuse exactly where CDbl raises, for overflow (6) as well as for a
            // type mismatch (13).
            EXPECT_FALSE(vb::TryCDbl(c.text).has_value());
        } else {
            EXPECT_DOUBLE_EQ(vb::CDbl(c.text), c.expected);
            EXPECT_DOUBLE_EQ(vb::TryCDbl(c.text).value(), c.expected);
        }
    }
    NumberFormat::Scope dot('.');
    // Text is narrowed by the same rules as numbers: "2.5" is a tie and goes to 2, and "40000" is
    // a valid number that does not fit an Integer.
    EXPECT_EQ(vb::CInt("2.5"), 2);
    EXPECT_EQ(ErrorOf([] { vb::CInt("40000"); }), vb::err::Overflow);
    EXPECT_EQ(vb::CSng("0.1"), 0.1f);
    // CBool takes the words True and False without regard to this difference in case, or a number,
    // where nonzero is true. Other words are a type mismatch.
    EXPECT_TRUE(vb::CBool("True"));
    EXPECT_FALSE(vb::CBool("false"));
    EXPECT_TRUE(vb::CBool("-1"));
    EXPECT_FALSE(vb::CBool("0"));
    EXPECT_EQ(ErrorOf([] { vb::CBool("yes"); }), vb::err::TypeMismatch);
}

TEST(ConversionsTest, ValReadsWhatItCanAndStops) {
    // Val ignores the locale: the comma separator never counts.
    NumberFormat::Scope comma(',');
    struct Case {
        const char* text;
        double expected;
    };
    const std::string leadingZeros = std::string(200, '0') + "7x";
    // 150 zeros after the point and then 25 make 25e-152, that is 2.5e-151.
    const std::string manyDecimals = "0." + std::string(150, '0') + "25";
    // Blanks, tabs and line feeds are skipped even between digits, so "\t7\n8" is 78. An exponent
    // without digits is ignored: "1e+" is 1. Hex values wrap by width: &HFFFF is a 16-bit -1,
    // &H10000 needs more bits and stays 65536, and eight Fs are a 32-bit -1.
    const Case cases[] = {
        {leadingZeros.c_str(), 7},
        {manyDecimals.c_str(), 2.5e-151},
        {"  12 34", 1234},
        {"1,5", 1},
        {"12.5", 12.5},
        {".5", 0.5},
        {"-.5", -0.5},
        {"- 3", -3},
        {"+4", 4},
        {"1.2.3", 1.2},
        {"abc", 0},
        {"", 0},
        {"12abc", 12},
        {"1e3", 1000},
        {"1D2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"2E-2", 0.02},
        {"&H10", 16},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&O17", 15},
        {"&Hzz", 0},
        {"\t7\n8", 78},
        {"--5", 0},
        {"1e-400", 0},
        {"0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(vb::Val(c.text), c.expected);
    }
    // Val forgives odd text but not size: 1e400 is beyond a Double, and &H1FFFFFFFF needs 33 bits.
    EXPECT_EQ(ErrorOf([] { vb::Val("1e400"); }), vb::err::Overflow);
    EXPECT_EQ(ErrorOf([] { vb::Val("&H1FFFFFFFF"); }), vb::err::Overflow);
}

TEST(ConversionsTest, IsNumericUsesTheLocaleSeparators) {
    struct Case {
        char decimal;
        const char* text;
        bool expected;
    };
    // Grouping is checked loosely: "1,5" passes although no group has three digits. A group
    // separator may not lead the number (",5") or follow the decimal one ("1.5,0"). Blanks are
    // allowed around a number but not inside it, unlike in Val.
    const Case cases[] = {
        {'.', "12.5", true},    {'.', "-3", true},    {'.', "1e3", true},  {'.', ".5", true},
        {'.', " 5 ", true},     {'.', "1,234", true}, {'.', "1,5", true},  {'.', "&H1F", true},
        {'.', "8.1.0", false},  {'.', "abc", false},  {'.', "", false},    {'.', " ", false},
        {'.', "-", false},      {'.', "1e", false},   {'.', "5 6", false}, {'.', ",5", false},
        {'.', "1.5,0", false},  {',', "12,5", true},  {',', "12.5", true}, {',', "1,2,3", false},
        {',', "1.234,5", true},
    };
    for (const auto& c : cases) {
        NumberFormat::Scope scope(c.decimal);
        SCOPED_TRACE(std::string(c.text) + " with " + c.decimal);
        EXPECT_EQ(vb::IsNumeric(c.text), c.expected);
    }
}

TEST(ConversionsTest, CStrOfSingleAndDoubleUseTheGeneralForm) {
    struct Case {
        char decimal;
        bool single;
        double value;
        const char* expected;
    };
    // Singles show at most 7 significant digits and Doubles 15, and larger whole parts switch to
    // exponent form: 9999999 stays plain while 1e7 as a Single is "1E+07". On the small side
    // 0.0001 stays plain and 0.000015 does not. Rounding to 15 digits turns 44.99999999999995 into
    // "45". Negative zero loses its sign.
    const Case cases[] = {
        {'.', true, 1.5, "1.5"},
        {'.', true, 0.1, "0.1"},
        {'.', true, 1.0 / 3, "0.3333333"},
        {'.', true, 101.4172, "101.4172"},
        {'.', true, 1234567, "1234567"},
        {'.', true, 9999999, "9999999"},
        {'.', true, 1e7, "1E+07"},
        {'.', true, 12345678, "1.234568E+07"},
        {'.', true, 0.0001, "0.0001"},
        {'.', true, 0.000015, "1.5E-05"},
        {'.', true, -0.5, "-0.5"},
        {'.', true, 0, "0"},
        {'.', true, -0.0, "0"},
        {'.', true, 1013, "1013"},
        {'.', false, 1.0 / 3, "0.333333333333333"},
        {'.', false, 0.1 + 0.2, "0.3"},
        {'.', false, 359.9999999999993, "359.999999999999"},
        {'.', false, 44.99999999999995, "45"},
        {'.', false, 123456789012345, "123456789012345"},
        {'.', false, 1e15, "1E+15"},
        {'.', false, 1e100, "1E+100"},
        {'.', false, 2.5e-300, "2.5E-300"},
        {'.', false, 0.00001, "1E-05"},
        {'.', false, -1234.5, "-1234.5"},
        {',', true, 1.5, "1,5"},
        {',', false, 2.5, "2,5"},
        {',', false, 0.000015, "1,5E-05"},
        {',', false, 1234567.25, "1234567,25"},
    };
    for (const auto& c : cases) {
        NumberFormat::Scope scope(c.decimal);
        SCOPED_TRACE(c.expected);
        if (c.single) {
            // The table stores Doubles; the cast picks the Single form and its shorter precision.
            EXPECT_EQ(vb::CStr(static_cast<float>(c.value)), c.expected);
            // Starting from "x" shows that AppendCStr adds to the string and does not replace it.
            std::string s = "x";
            vb::AppendCStr(s, static_cast<float>(c.value));
            EXPECT_EQ(s, std::string("x") + c.expected);
        } else {
            EXPECT_EQ(vb::CStr(c.value), c.expected);
        }
    }
}

TEST(ConversionsTest, StrUsesThePointAndALeadingBlank) {
    NumberFormat::Scope comma(',');
    // The blank stands where a minus sign would go, and the zero before the point is dropped. CStr
    // differs in both: it gives "-0.5" for -0.5 and no leading blank.
    EXPECT_EQ(vb::Str(0.5), " .5");
    EXPECT_EQ(vb::Str(-0.5), "-.5");
    EXPECT_EQ(vb::Str(2.5f), " 2.5");
    EXPECT_EQ(vb::Str(0.0), " 0");
    EXPECT_EQ(vb::Str(1e7f), " 1E+07");
    EXPECT_EQ(vb::Str(3), " 3");
    EXPECT_EQ(vb::Str(-3), "-3");
    EXPECT_EQ(vb::Str(static_cast<int16_t>(7)), " 7");
}

TEST(ConversionsTest, CStrOfWholeNumbersAndBooleans) {
    EXPECT_EQ(vb::CStr(static_cast<int16_t>(-32768)), "-32768");
    EXPECT_EQ(vb::CStr(2147483647), "2147483647");
    EXPECT_EQ(vb::CStr(true), "True");
    EXPECT_EQ(vb::CStr(false), "False");
    EXPECT_EQ(vb::CStr("text"), "text");
}

TEST(ConversionsTest, IntegerArithmeticRaisesBasicsErrors) {
    EXPECT_EQ(vb::IntDiv(7, 2), 3);
    EXPECT_EQ(vb::IntDiv(-7, 2), -3);
    EXPECT_EQ(vb::IntDiv(7.5, 2), 4);  // operands are rounded first: 8 \ 2
    EXPECT_EQ(vb::Mod(7, 3), 1);
    EXPECT_EQ(vb::Mod(-7, 3), -1);
    EXPECT_EQ(vb::Mod(7.5, 2), 0);
    // The quotient of this pair does not fit 32 bits, which makes a plain C++ int remainder
    // undefined, so the case needs its own answer, 0.
    EXPECT_EQ(vb::Mod(-2147483648.0, -1), 0);
    // The divisor 0.4 is rounded to 0 first, which makes this a division by zero.
    EXPECT_EQ(ErrorOf([] { vb::IntDiv(1, 0.4); }), vb::err::DivisionByZero);
    EXPECT_EQ(ErrorOf([] { vb::Mod(1, 0); }), vb::err::DivisionByZero);
    EXPECT_EQ(ErrorOf([] { vb::IntDiv(-2147483648.0, -1); }), vb::err::Overflow);
    EXPECT_DOUBLE_EQ(vb::Div(1.0, 4.0), 0.25);
    EXPECT_EQ(ErrorOf([] { vb::Div(1.0, 0.0); }), vb::err::DivisionByZero);
    // Zero over zero raises Overflow, whereas any other number over zero, like the 1.0 above,
    // raises DivisionByZero.
    EXPECT_EQ(ErrorOf([] { vb::Div(0.0, 0.0); }), vb::err::Overflow);
    EXPECT_EQ(ErrorOf([] { vb::Div(1e308, 1e-308); }), vb::err::Overflow);
    // The quotient 1e60 would fit a Double; it overflows because two Singles divide as a Single.
    EXPECT_EQ(ErrorOf([] { vb::Div(1e30f, 1e-30f); }), vb::err::Overflow);
    // Singles and Integers divide as Singles, anything with a Long or a Double as Doubles.
    EXPECT_EQ(vb::Div(1.0f, 3.0f), 1.0f / 3.0f);
    EXPECT_EQ(vb::Div(std::int16_t{1}, std::int16_t{3}), 1.0f / 3.0f);
    EXPECT_EQ(vb::Div(1, 3), 1.0 / 3.0);
    EXPECT_EQ(vb::Div(1.0f, 3.0), 1.0 / 3.0);
}

TEST(ConversionsTest, IntAndFix) {
    // Int goes down to the next whole number and Fix cuts toward zero, so they differ only for
    // negative fractions.
    EXPECT_EQ(vb::Int(-2.7), -3.0);
    EXPECT_EQ(vb::Fix(-2.7), -2.0);
    EXPECT_EQ(vb::Int(2.7f), 2.0f);
    EXPECT_EQ(vb::Fix(2.7f), 2.0f);
    EXPECT_EQ(vb::Int(5), 5);
}

TEST(ConversionsTest, MathFunctionsRaiseOutsideTheirDomain) {
    EXPECT_DOUBLE_EQ(vb::Sqr(2.25), 1.5);
    EXPECT_EQ(ErrorOf([] { vb::Sqr(-1); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { vb::Log(0); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(ErrorOf([] { vb::Exp(1000); }), vb::err::Overflow);
    EXPECT_DOUBLE_EQ(vb::Log(vb::Exp(2)), 2);
    EXPECT_DOUBLE_EQ(vb::Atn(1) * 4, 3.141592653589793);
    // The sign is taken before any rounding: -0.1 rounded to a whole number would give 0.
    EXPECT_EQ(vb::Sgn(-0.1), -1);
    EXPECT_EQ(vb::Sgn(0), 0);
}

TEST(ErrorTest, CarriesNumberTextAndSource) {
    vb::Error e(vb::err::Overflow);
    EXPECT_EQ(e.Number(), 6);
    EXPECT_EQ(e.Description(), "Overflow");
    EXPECT_STREQ(e.what(), "Overflow");
    EXPECT_EQ(vb::ErrorText(11), "Division by zero");
    EXPECT_EQ(vb::ErrorText(13), "Type mismatch");
    EXPECT_EQ(vb::ErrorText(53), "File not found");
    EXPECT_EQ(vb::ErrorText(62), "Input past end of file");
    EXPECT_EQ(vb::ErrorText(75), "Path/File access error");
    EXPECT_EQ(vb::ErrorText(76), "Path not found");
    EXPECT_EQ(vb::ErrorText(9), "Subscript out of range");
    // A number without a text of its own gets this general message.
    EXPECT_EQ(vb::ErrorText(31999), "Application-defined or object-defined error");
    vb::Error custom(1001, "Custom", "clsFMS");
    EXPECT_EQ(custom.Description(), "Custom");
    EXPECT_EQ(custom.Source(), "clsFMS");
    // Applies to errors built without a source, as the next line shows; an explicit source such as
    // "clsFMS" is given per error.
    vb::Error::SetDefaultSource("Skyrend_Single");
    EXPECT_EQ(vb::Error(5).Source(), "Skyrend_Single");
    // Clears the shared default so that later tests in this process do not see the name.
    vb::Error::SetDefaultSource({});
    EXPECT_EQ(ErrorOf([] { vb::Raise(62); }), 62);
}

}  // namespace
