// The numeric and text routines shared by the displays, planner, FMS and stick input.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/NumberFormat.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace {

TEST(Rounding, RoundToIntIsHalfUpOnTheTruncatedValue) {
    struct Case {
        float x;
        int16_t expected;
    } cases[] = {{2.5f, 3}, {2.49f, 2}, {-2.5f, -2}, {-0.4f, 0}, {-2.7f, -2}, {32767.0f, 32767}};
    for (const auto& c : cases) EXPECT_EQ(modClient::RoundToInt(c.x), c.expected) << c.x;
}

TEST(Rounding, RoundToIntOutOfRangeIsOverflow) {
    try {
        // 40000 is above 32767, the largest 16-bit value, so the call must throw; if it returns,
        // FAIL() ends the test.
        modClient::RoundToInt(40000.0f);
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::Overflow);
    }
}

TEST(Rounding, RoundToDecimalsAndRoundTo2) {
    EXPECT_FLOAT_EQ(modClient::RoundToDecimals(1.25f, 1), 1.3f);
    EXPECT_FLOAT_EQ(modClient::RoundToDecimals(1.24f, 1), 1.2f);
    // A negative number of decimals rounds left of the point: 1234 becomes 12.34 hundreds, then
    // 12, then 1200.
    EXPECT_FLOAT_EQ(modClient::RoundToDecimals(1234.0f, -2), 1200.0f);
    EXPECT_FLOAT_EQ(modClient::RoundHalfUp(7.5f), 8.0f);

    float x = 0.125f;
    EXPECT_FLOAT_EQ(modClient::RoundTo2(x), 0.13f);
    // The argument is taken by reference and keeps the scaled step: 0.125 becomes 12.5, rounds to
    // 13 and stays 13, while the result is 0.13. A caller that needs its value afterwards must
    // pass a copy.
    EXPECT_FLOAT_EQ(x, 13.0f);
}

TEST(Snapping, FrequencyFractionsAndTheirKinds) {
    struct Case {
        const char* name;
        float x;
        double expected;
        bool isSingle;
        float leftInVariable;
    } cases[] = {
        {"com 0.13", 0.13f, 0.124, false, 1.3f},
        {"com 0.18", 0.18f, 0.174, false, 1.8f},
        {"com 0.1", 0.1f, 0.1f, true, 1.0f},
        {"com 0.16", 0.16f, 0.15, false, 1.6f},
    };
    // Each case is copied because SnapComFraction writes ten times the fraction back into its
    // argument, 0.13 becoming 1.3.
    for (auto c : cases) {
        modClient::SingleOrDouble r = modClient::SnapComFraction(c.x);
        EXPECT_NEAR(r.Value, c.expected, 1e-9) << c.name;
        EXPECT_EQ(r.IsSingle, c.isSingle) << c.name;
        EXPECT_FLOAT_EQ(c.x, c.leftInVariable) << c.name;
    }
    float nav = 0.27f;
    EXPECT_NEAR(modClient::SnapNavFraction(nav).Value, 0.25, 1e-9);
    nav = 0.25f;
    auto lower = modClient::SnapNavFraction(nav);
    // A value exactly on the half step goes down, so 0.25 gives 0.2 where 0.27 gives 0.25. The
    // lower result is a Single widened to Double, about 0.200000003, so comparing it with the
    // Double 0.2 would fail.
    EXPECT_EQ(lower.Value, static_cast<double>(0.2f));
    EXPECT_TRUE(lower.IsSingle);
    nav = 1.25f;
    EXPECT_EQ(modClient::SnapNavFraction(nav).Value, static_cast<double>(1.2f));

    EXPECT_EQ(modClient::FloorToHalf(2.5f).Value, 2.0);
    EXPECT_EQ(modClient::FloorToHalf(2.7f).Value, 2.5);
    EXPECT_FALSE(modClient::FloorToHalf(2.7f).IsSingle);
}

TEST(Conversions, TemperaturesTruncate) {
    // The exact result is 37.78; the fraction is dropped, not rounded. Likewise 15.5 Celsius is
    // 59.9 and gives 59.
    EXPECT_EQ(modMain::FahrenheitToCelsius(100.0f), 37.0f);
    EXPECT_EQ(modMain::CelsiusToFahrenheit(-40.0f), -40.0f);
    EXPECT_EQ(modMain::CelsiusToFahrenheit(15.5f), 59.0f);
}

TEST(Conversions, ArcCosClampsAndWritesBack) {
    double x = 1;
    EXPECT_EQ(modMain::ArcCos(x), 0.0);
    x = 2;
    EXPECT_NEAR(modMain::ArcCos(x), 0.0000141, 1e-7);
    EXPECT_EQ(x, 0.9999999999);
    x = -1;
    // Unlike 1, which gives exactly 0, -1 is itself pulled in, to -0.999999999, so the result is
    // about 0.0000447 short of pi.
    EXPECT_NEAR(modMain::ArcCos(x), 3.1415479, 1e-6);
    EXPECT_EQ(x, -0.999999999);
}

TEST(Conversions, ArcSinIsSymmetricAtTheEnds) {
    EXPECT_EQ(modMain::ArcSin(1), 1.5707963267949);
    EXPECT_EQ(modMain::ArcSin(-1), -1.5707963267949);
    EXPECT_NEAR(modMain::ArcSin(0.5), 0.5235988, 1e-7);
    // A rounding error beyond 1 is pulled in like ArcCos does ...
    EXPECT_NEAR(modMain::ArcSin(1.0000000001), 1.5707822, 1e-6);
    // The two ends are pulled in by different amounts, 1e-10 at the top and 1e-9 at the bottom, so
    // these two results are not mirror images.
    EXPECT_NEAR(modMain::ArcSin(-1.0000000001), -1.5707516, 1e-6);
    // ... while a value well outside stays 0, which the drift angle relies on.
    EXPECT_EQ(modMain::ArcSin(2), 0.0);
    EXPECT_EQ(modMain::ArcSin(-3), 0.0);
    EXPECT_EQ(modMain::ArcSin(std::nan("")), 0.0);
}

TEST(Conversions, TextCenterOffset) {
    float base = 0;
    EXPECT_EQ(modMain::TextCenterOffset("A", 0, base), static_cast<float>(-1.31));
    // The sum is about 0.3519 - 1.31 - 0.05 = -1.0081. It is worked in double from the float step
    // and narrowed once, since the comparison is exact.
    double expected = 4 * static_cast<double>(0.087975f) - 1.31 - 0.05;
    EXPECT_EQ(modMain::TextCenterOffset("TAT 5", 0, base), static_cast<float>(expected));
}

TEST(SortAngles, SortsAndLeavesTheGapAtZero) {
    // Slot 0 is no part of the data: the angles sit in 1 to count, so the vector needs count + 1
    // entries. The 0 in front stays put although -10 is smaller.
    std::vector<float> list = {0, 30, -10, 20};
    float gap = 180;
    int16_t count = 3;
    modMain::SortAngles(list, gap, count);
    EXPECT_EQ(list, (std::vector<float>{0, -10, 20, 30}));
    EXPECT_EQ(gap, 0.0f);

    std::vector<float> lats = {0, 51.5f, -33.9f, 40.6f, 48.8f, 1.3f, -12.0f, 35.7f};
    gap = 90;
    count = 7;
    modMain::SortAngles(lats, gap, count);
    EXPECT_TRUE(std::is_sorted(lats.begin() + 1, lats.end()));
}

TEST(SortAngles, GapsThatNeverReachZeroStillEnd) {
    // Infinity and NaN stay what they are however often they are divided, so a loop that waits for
    // the gap to shrink to zero would never end on them.
    for (float seed : {INFINITY, NAN, -4.0f, 1e30f}) {
        std::vector<float> list = {0, 3, 1, 2};
        float gap = seed;
        int16_t count = 3;
        modMain::SortAngles(list, gap, count);
        EXPECT_EQ(gap, 0.0f) << seed;
        EXPECT_EQ(list, (std::vector<float>{0, 1, 2, 3})) << seed;
    }
}

TEST(TextRoutines, FieldsAndReplacement) {
    std::string line = "a,b,c";
    EXPECT_EQ(modMain::NextField(line, ','), "a");
    EXPECT_EQ(line, "b,c");
    line = "c";
    EXPECT_EQ(modMain::NextField(line, ','), "c");
    // Without a separator the whole text is returned and the line is left unchanged, so a loop
    // that runs until the line is empty would not end on the last field.
    EXPECT_EQ(line, "c");
    line = ",x";
    EXPECT_EQ(modMain::NextField(line, ','), "");
    EXPECT_EQ(line, "x");

    EXPECT_EQ(modMain::TextAfter("key=value=2", '='), "value=2");
    EXPECT_EQ(modMain::TextAfter("none", '='), "none");
    EXPECT_EQ(modMain::ReplaceAll("\"quoted\"", '"', ""), "quoted");
    // The inserted text is not searched again; otherwise a replacement that contains the searched
    // character would grow for ever.
    EXPECT_EQ(modMain::ReplaceAll("a-b", '-', "--"), "a--b");
}

TEST(TextRoutines, NumToDotTextInACommaLocale) {
    win32::NumberFormat::Scope comma(',');
    EXPECT_EQ(modMain::NumToDotText(1.5f), "1.5");
    // The float must be formatted with Single precision; widened to double it would show digits
    // such as 0.10000000149.
    EXPECT_EQ(modMain::NumToDotText(0.1f), "0.1");
}

// A refused text loses just its last character, wherever the offending one stands: "-5" without
// minus allowed becomes "-", and "12.5.1" still holds two dots after one call. Mode 1 accepts no
// dot, mode 2 accepts several, and empty text becomes "0".
TEST(TextRoutines, FilterNumericText) {
    win32::NumberFormat::Scope dot('.');
    struct Case {
        const char* text;
        int32_t mode;
        bool minus;
        const char* expected;
    } cases[] = {
        {"12.5", 0, false, "12.5"}, {"12.5.1", 0, false, "12.5."}, {"12.5.", 0, false, "12.5"},
        {"-5", 0, false, "-"},      {"12a", 0, false, "12"},       {"", 0, false, "0"},
        {"12.5", 1, false, "12."},  {"12.", 1, false, "12"},       {"-", 0, true, "-"},
        {"-3.2", 0, true, "-3.2"},  {"1.2.3", 2, false, "1.2.3"},
    };
    for (auto c : cases) {
        EXPECT_EQ(modClient::FilterNumericText(c.text, c.mode, c.minus), c.expected)
            << c.text << " mode " << c.mode;
    }
}

TEST(TextRoutines, PathSplits) {
    EXPECT_EQ(modClient::FileNameOfPath("C:\\dir\\file.txt"), "file.txt");
    // With no backslash this gives an empty name, whereas TrimToFileName gives the whole text
    // back, so the two are not interchangeable.
    EXPECT_EQ(modClient::FileNameOfPath("file.txt"), "");
    EXPECT_EQ(modMain::TrimToFileName("file.txt"), "file.txt");
    EXPECT_EQ(modMain::TrimToFileName("C:\\dir\\file.txt"), "file.txt");
    std::string name;
    // The folder part keeps its closing backslash, so folder and name joined give the path again.
    // The name is overwritten on each call, with empty text when the path ends in a backslash.
    EXPECT_EQ(modMain::SplitPath("C:\\dir\\sub\\file.txt", name), "C:\\dir\\sub\\");
    EXPECT_EQ(name, "file.txt");
    EXPECT_EQ(modMain::SplitPath("C:\\dir\\", name), "C:\\dir\\");
    EXPECT_EQ(name, "");
    EXPECT_EQ(modMain::SplitPath("plain", name), "");
    EXPECT_EQ(name, "plain");
}

TEST(Lists, SelectListIndex) {
    std::vector<int32_t> colours = {0, 100, 200, 300, 400};
    // 5 comes back as it is although no entry holds it, while 300 is looked up and gives its
    // position, 3.
    EXPECT_EQ(modMain::SelectListIndex(5, colours), 5);
    EXPECT_EQ(modMain::SelectListIndex(300, colours), 3);
    EXPECT_EQ(modMain::SelectListIndex(777, colours), 0);
    // An unknown value is stored in slot 0 and index 0 is returned, so the index still leads to
    // the value asked for. What slot 0 held before is lost.
    EXPECT_EQ(colours[0], 777);
}

}  // namespace
