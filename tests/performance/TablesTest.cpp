/*
 * Writes small tables into a temporary share folder and reads them back through the aircraft's
 * look-ups: fitted columns, key and value pairs, rows, and speed profiles. The tests settle which
 * row or column a key selects, when neighbours are averaged, and which error a malformed table
 * raises. The last test reads the shipped sample tables instead and checks their figures.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PerfTestSupport.h"
#include "platform/vb/Error.h"

namespace {

using shelltest::TempFolder;
using shelltest::WriteFile;

using perftest::ErrorOf;

// A share folder of its own with aircraft "T"; Put writes one of its tables.
class TablesTest : public ::testing::Test {
  protected:
    // Declared before the override so that the folder still exists when the override is lifted.
    TempFolder folder;
    perftest::ShareScope share{folder.Root()};
    // The extension names the table; putting the same one again replaces its text.
    void Put(const std::string& ext, const std::string& text) {
        WriteFile(folder.Native("acft/T/T." + ext), text);
    }
};

// Columns 0, 290, 330, 400 over x = 0, 10, 20: 100 + x, x^2, 2x^2 + 1 and the constant 5;
// every column lies exactly on its curve, so the fits are the curves themselves.
const char* kFitted =
    "4, 3\r\n0, 290, 330, 400\r\n0, 100, 0, 1, 5\r\n10, 110, 100, 201, 5\r\n"
    "20, 120, 400, 801, 5\r\n";

TEST_F(TablesTest, FittedTableKeysBetweenAtAndBeyondTheEnds) {
    // At 30 the four curves give 130, 900, 1801 and 5, all beyond the last row at 20, so the fit
    // is extended and not cut off. Key 310 gives (900 + 1801) / 2 = 1350.5.
    Put("cfl", kFitted);
    struct Case {
        int32_t key;
        float expected;  // at Arg 30, beyond the rows' abscissas
        const char* why;
    } cases[] = {
        {290, 900, "a key equal to a column key: that column alone"},
        {310, (900 + 1801) / 2.0f, "between 290 and 330: the mean of both fits"},
        {100, (130 + 900) / 2.0f, "between the column keyed 0 and 290: 0 is a real key"},
        {0, 130, "the column keyed 0 itself"},
        {-5, 130, "below the first key: the first column"},
        {500, 5, "above the last key: the last column"},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(clsAcft::ReadABC("T", "cfl", c.key, 30), c.expected, 1e-3) << c.why;
}

TEST_F(TablesTest, BadFittedTablesRaise) {
    Put("a7", "1, 7\r\n100\r\n0,1\r\n1,2\r\n2,3\r\n3,4\r\n4,5\r\n5,6\r\n6,7\r\n");
    Put("bad", "x, 3\r\n100\r\n");
    // The header promises three data rows but only one follows, so reading runs off the end of the
    // file. The table "none" below is not written at all.
    Put("short", "2, 3\r\n100, 200\r\n0, 1, 2\r\n");
    EXPECT_EQ(ErrorOf([] { clsAcft::ReadABC("T", "a7", 100, 1); }), vb::err::SubscriptOutOfRange)
        << "a seventh data row fails instead of being ignored";
    EXPECT_EQ(ErrorOf([] { clsAcft::ReadABC("T", "bad", 100, 1); }), vb::err::TypeMismatch);
    EXPECT_EQ(ErrorOf([] { clsAcft::ReadABC("T", "short", 100, 1); }), vb::err::InputPastEndOfFile);
    EXPECT_EQ(ErrorOf([] { clsAcft::ReadABC("T", "none", 100, 1); }), vb::err::FileNotFound);
}

TEST_F(TablesTest, PairAndRowTables) {
    // Key 250 lies between 200 and 300: averaging gives (260 + 300) / 2 = 280, and without it the
    // upper row's 300 is taken. Keys outside the table get the nearest end row.
    Put("csp", "3, 0\r\n100, 240\r\n200, 260\r\n300, 300\r\n");
    Put("zero", "2, 0\r\n0, 10\r\n100, 30\r\n");
    // The third column plays no part in a pair look-up: key 150 gives (300 + 350.5) / 2 = 325.25.
    Put("dsp", "3, 0\r\n100, 300, 290\r\n200, 350.5, 340\r\n300, 400, 390\r\n");
    struct Case {
        const char* table;
        int32_t key;
        bool average;
        float expected;
    } cases[] = {
        {"csp", 250, true, 280},     {"csp", 250, false, 300}, {"csp", 200, true, 260},
        {"csp", 50, true, 240},      {"csp", 400, true, 300},  {"zero", 50, true, 20},
        {"dsp", 150, true, 325.25f}, {"dsp", 300, true, 400},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(clsAcft::ReadPairValue("T", c.table, c.key, c.average), c.expected)
            << c.table << " " << c.key;

    Put("row", "3, 0\r\n10, 1.5, 7\r\n20, 2.5, 8\r\n30, 3.5, 9\r\n");
    float first = -1;
    int32_t second = -1;
    // No averaging here: 15 takes the row at 20, the first whose key is not below it.
    clsAcft::ReadRowValues("T", "row", 15, first, second);
    EXPECT_FLOAT_EQ(first, 2.5f);
    EXPECT_EQ(second, 8);
    clsAcft::ReadRowValues("T", "row", 40, first, second);
    EXPECT_FLOAT_EQ(first, 2.5f) << "no row qualifies: the outputs keep their values";
    EXPECT_EQ(second, 8);
}

TEST_F(TablesTest, SpeedProfiles) {
    // The header's count of 0 does not limit the profile; rows are read to the end of the file and
    // trailing blank lines are ignored. Seventeen rows fit, the last at 17 * 20 = 340, and an
    // eighteenth raises.
    std::string rows = "0, 0\r\n";
    for (int i = 1; i <= 17; ++i) rows += std::to_string(i * 20) + ", 300, 290.5\r\n";
    Put("clsp", rows + "\r\n\r\n");
    auto profile = performance::ReadSpeedProfile("T", "clsp");
    ASSERT_EQ(profile.size(), 17u);
    EXPECT_EQ(profile[16].Level, 340);
    EXPECT_FLOAT_EQ(profile[16].Speed2, 290.5f);
    Put("clsp", rows + "360, 1, 2\r\n");
    EXPECT_EQ(ErrorOf([] { performance::ReadSpeedProfile("T", "clsp"); }),
              vb::err::SubscriptOutOfRange);
    // The only row lacks its second speed, so the read for it meets the end of the file.
    Put("clsp", "0, 0\r\n100, 300\r\n");
    EXPECT_EQ(ErrorOf([] { performance::ReadSpeedProfile("T", "clsp"); }),
              vb::err::InputPastEndOfFile);
}

// The fitted values are held to ranges, which leaves room for small changes in the sample data,
// while the pair values and row counts must match exactly.
TEST(SampleTables, EveryKindReadsPlausibleFigures) {
    perftest::ShareScope share(perftest::SampleShare());
    struct Case {
        const char* table;
        int32_t key;
        float arg;
        float low, high;
    } fitted[] = {
        {"cwl", 60000, 0, 365, 375}, {"cfl", 370, 0, 1450, 1550}, {"cfh", 370, 10, 2200, 2400},
        {"ffl", 350, 0, 1000, 1100}, {"ffh", 250, 0, 1400, 1500}, {"tn1", 0, 15, 90, 92},
        {"tn1", 1000, 15, 90, 92},   {"cn1", 350, -30, 89, 91},   {"gn1", 5400, 20, 95, 96.5},
    };
    for (const Case& c : fitted) {
        float v = clsAcft::ReadABC("Twinjet", c.table, c.key, c.arg);
        EXPECT_GE(v, c.low) << c.table;
        EXPECT_LE(v, c.high) << c.table;
    }
    EXPECT_FLOAT_EQ(clsAcft::ReadPairValue("Twinjet", "csp", 350, true), 452);
    // Key 375 falls between two rows, so the expected value is their mean, 448.5.
    EXPECT_FLOAT_EQ(clsAcft::ReadPairValue("Twinjet", "dsp", 375, true), (450 + 447) / 2.0f);
    EXPECT_EQ(performance::ReadSpeedProfile("Twinjet", "clsp").size(), 9u);
    EXPECT_EQ(performance::ReadSpeedProfile("Twinjet", "dsp").size(), 8u);
}

}  // namespace
