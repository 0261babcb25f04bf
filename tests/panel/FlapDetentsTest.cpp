// The flap detent table and the flap indicator's file.
#include "panel/FlapDetents.h"

#include <gtest/gtest.h>

#include "PanelTestFolder.h"
#include "platform/vb/Error.h"
#include "platform/win32/FileReplace.h"
#include "shell/clsIniRw.h"

namespace {

// Reads one key back through clsIniRw, as text, so numbers are compared in the form the file holds
// them.
std::string Value(const std::string& section, const std::string& key, const std::string& file) {
    return vb::CStr(clsIniRw::ReadIniValue(section, key, file));
}

// Entry 0 carries the number of detents in its Angle; the angles follow from entry 1, starting
// with a 0 that the line does not contain. Positions climb by the increment from 0, and the last
// is held at 16383 instead of 9 x 2047 = 18423. A threshold lies midway between its own position
// and the one before: (2047 + 4094) / 2 = 3070.5.
TEST(FlapDetents, IncrementAndLine) {
    FlapLayout l = BuildFlapDetents("1,2,5,10,15,25,30,40", 2047);
    const int16_t angles[] = {9, 0, 1, 2, 5, 10, 15, 25, 30, 40};
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(l.table[i].Angle, angles[i]) << i;
    const int16_t positions[] = {0, 2047, 4094, 6141, 8188, 10235, 12282, 14329, 16376, 16383};
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(l.table[i].Position, positions[i]) << i;
    EXPECT_EQ(l.table[1].Threshold, 1024);  // 1023.5, halves to even
    EXPECT_EQ(l.table[2].Threshold, 3070);  // 3070.5
    EXPECT_EQ(l.maxFlapAngle, 40);
    // Entries past the last detent keep their default value.
    EXPECT_EQ(l.table[10], FlapDetent{});
}

// With an increment, the positions set the count: 4096 gives 5 detents, so eight values are cut
// after 10, the fourth. Without one, the values do: eight plus the added 0 make 9.
TEST(FlapDetents, EdgeCases) {
    struct Case {
        const char* name;
        const char* line;
        int16_t increment;
        int16_t count;
        int16_t max;
    } cases[] = {
        {"no increment", "1,2,5,10,15,25,30,40", 0, 9, 40},
        {"first value 0 stops the run", "0,1,5,15", 4096, 5, 15},
        {"more positions than values", "5,10", 2047, 9, 10},
        {"more values than positions", "1,2,5,10,15,25,30,40", 4096, 5, 10},
        {"leading blanks, halves to even", " 2.5, 3.5", 0, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlapLayout l = BuildFlapDetents(c.line, c.increment);
        EXPECT_EQ(l.table[0].Angle, c.count);
        EXPECT_EQ(l.maxFlapAngle, c.max);
        // No increment means no lever positions, so both columns stay at zero.
        if (c.increment == 0) {
            for (const FlapDetent& d : l.table) EXPECT_EQ(d.Position + d.Threshold, 0);
        }
    }
    EXPECT_EQ(BuildFlapDetents(" 2.5, 3.5", 0).table[2].Angle, 2);
}

// An empty item is refused wherever it stands, and so is a value beyond an Integer, such as 70000.
// The last row has sixteen values, which with the added 0 would need 17 entries.
TEST(FlapDetents, BadInputIsRefused) {
    struct Case {
        const char* line;
        int16_t increment;
    } cases[] = {
        {"1,2,", 2047}, {"1,,2", 2047},   {"", 0},
        {"1,x", 0},     {"70000", 0},     {"1,2,3", 1057},
        {"1,2,3", 1},   {"1,2,3", -2047}, {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + std::to_string(c.increment));
        EXPECT_THROW(BuildFlapDetents(c.line, c.increment), vb::Error);
    }
    // The largest table accepted: fifteen values plus the added 0 make 16.
    EXPECT_EQ(BuildFlapDetents("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", 1100).table[0].Angle, 16);
}

class RebuildFlapDetentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        cockpit = folder.Win("Cockpits/Generic/");
        // The second line is there to show that only the first one is read as angles.
        folder.Write("Cockpits/Generic/Flaps.cfg", "1,2,5,10,15,25,30,40\r\nsecond line\r\n");
        folder.Write("Cockpits/Generic/gauges1/FlapInd.ini",
                     "[Meta]\r\nCodebase=Generic\r\nAnnulars=1\r\n[Tic0]\r\nTicColor=255\r\n");
        // The table and the largest angle are shared by the whole process, so each test has to
        // start from empty ones.
        FlapDetents() = {};
        MaxFlapAngle() = 0;
    }
    paneltest::TempFolder folder;
    std::string cockpit;
};

TEST_F(RebuildFlapDetentsTest, BuildsTheTableAndTheIndicator) {
    FlapsOutcome o = RebuildFlapDetents(2047, cockpit, "gauges1");
    EXPECT_TRUE(o.built);
    EXPECT_FALSE(o.typedEntry);
    EXPECT_EQ(o.line, "1,2,5,10,15,25,30,40");
    EXPECT_EQ(FlapDetents()[9].Position, 16383);
    EXPECT_EQ(MaxFlapAngle(), 40);
    std::string f = cockpit + "gauges1\\FlapInd.ini";
    EXPECT_EQ(Value("Scale0", "ScaleMaxValue", f), "40");
    EXPECT_EQ(Value("Tic0", "TicLabels", f), "9");
    // Nine tics leave eight gaps, and 40 / 8 = 5.
    EXPECT_EQ(Value("Tic0", "TicDelta", f), "5");
    EXPECT_EQ(Value("Tic0", "LabelValue0", f), "");
    // Label numbers run one behind the table: label 8 shows the angle of entry 9.
    EXPECT_EQ(Value("Tic0", "LabelValue8", f), "40");
    EXPECT_EQ(Value("Tic0", "TicColor", f), "255");  // other keys stay
    // One annular for the whole scale plus one for each of the 9 detents. Annular 9 reaches half a
    // degree to either side of its angle, 40.
    EXPECT_EQ(Value("Meta", "Annulars", f), "10");
    EXPECT_EQ(Value("Annular9", "AnnularStartValue", f), "39.5");
    EXPECT_EQ(Value("Annular9", "AnnularStopValue", f), "40.5");
    EXPECT_EQ(Value("Annular1", "AnnularOn", f), "True");
    EXPECT_EQ(Value("Annular0", "AnnularStopValue", f), "40");
    // The indicator is still the only file in the folder, so rewriting it left no temporary file
    // behind.
    EXPECT_EQ(folder.CountIn("Cockpits/Generic/gauges1"), 1u);
}

// The table is built in both cases; only the indicator step is passed over. A Dash file stays as
// it was to the byte, and a missing one is not created.
TEST_F(RebuildFlapDetentsTest, DashIndicatorAndMissingIndicatorAreLeftAlone) {
    const std::string dash = "[Meta]\r\nCodebase=Dash\r\n";
    folder.Write("Cockpits/Generic/gauges1/FlapInd.ini", dash);
    EXPECT_TRUE(RebuildFlapDetents(0, cockpit, "gauges1").built);
    EXPECT_EQ(folder.Read("Cockpits/Generic/gauges1/FlapInd.ini"), dash);
    EXPECT_TRUE(RebuildFlapDetents(0, cockpit, "gauges2").built);
    EXPECT_FALSE(folder.Exists("Cockpits/Generic/gauges2/FlapInd.ini"));
}

TEST_F(RebuildFlapDetentsTest, BadInputKeepsTheOldTableAndFile) {
    ASSERT_TRUE(RebuildFlapDetents(2047, cockpit, "gauges1").built);
    FlapDetentTable before = FlapDetents();
    std::string indicator = folder.Read("Cockpits/Generic/gauges1/FlapInd.ini");
    // Steps of 500 up to 16383 would need more than 30 positions, well past the limit of 16.
    FlapsOutcome o = RebuildFlapDetents(500, cockpit, "gauges1");
    EXPECT_FALSE(o.built);
    EXPECT_NE(o.error.find("more than 16"), std::string::npos);
    EXPECT_EQ(FlapDetents(), before);
    EXPECT_EQ(MaxFlapAngle(), 40);
    EXPECT_EQ(folder.Read("Cockpits/Generic/gauges1/FlapInd.ini"), indicator);

    folder.Write("Cockpits/Generic/Flaps.cfg", "1,2,\r\n");
    o = RebuildFlapDetents(2047, cockpit, "gauges1");
    EXPECT_FALSE(o.built);
    // The refused line is still handed back in the outcome, next to the failure.
    EXPECT_EQ(o.line, "1,2,");
    EXPECT_EQ(FlapDetents(), before);

    std::filesystem::remove(folder.Native("Cockpits/Generic/Flaps.cfg"));
    // A missing Flaps.cfg comes back as a failed outcome, not as an exception.
    EXPECT_FALSE(RebuildFlapDetents(2047, cockpit, "gauges1").built);
}

TEST_F(RebuildFlapDetentsTest, FailedIndicatorWriteLeavesTheOldFile) {
    std::string indicator = folder.Read("Cockpits/Generic/gauges1/FlapInd.ini");
    win32::FileFaults halfWay;
    halfWay.writeLimit = 40;
    FlapsOutcome o;
    {
        // The fault lasts only for this block, so the checks below read the folder without it.
        win32::FileFaultScope fault(halfWay);
        o = RebuildFlapDetents(2047, cockpit, "gauges1");
    }
    EXPECT_FALSE(o.error.empty());
    // The old indicator must survive whole, and the count of one shows that no partly written file
    // stays beside it.
    EXPECT_EQ(folder.Read("Cockpits/Generic/gauges1/FlapInd.ini"), indicator);
    EXPECT_EQ(folder.CountIn("Cockpits/Generic/gauges1"), 1u);
}

}  // namespace
