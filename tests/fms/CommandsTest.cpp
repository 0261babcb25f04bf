// The route commands: plan file numbering and SAVE, STEP, clearing the route.
#include <gtest/gtest.h>

#include <filesystem>

#include "FmsFixture.h"
#include "RouteText.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace {

namespace fs = std::filesystem;

// Runs the route commands against a fresh test share and checks what they leave on the pages, in
// files and in the global trip. SetUp loads a trip over AAA, CCC and DDD, shows the RTE page and
// then takes the route from the trip. The tests put plan or mode files on the share, make a page
// active and call the command, because SAVE and STEP each act on one page only. Results are read
// back through the same route, page and planning objects the command changed.
class Commands : public ::testing::Test {
  protected:
    void SetUp() override {
        world.LoadTrip({world.E("AAA", "DIRECT"), world.E("CCC", "UA1"), world.E("DDD", "UB2")});
        route.ShowRtePage();
        route.LoadRouteFromTrip();
    }
    // The content "x" is no real plan: numbering looks at names only, and a file that still reads
    // "x" was not overwritten.
    void Plans(std::initializer_list<const char*> names) {
        for (const char* n : names) shelltest::WriteFile(world.Share() + "plan/" + n, "x");
    }

    // Must stay the first member: route and cdu are references taken from it, and members are
    // initialised in the order of declaration.
    fmstest::FmsWorld world;
    fms::FmsRoute& route = world.Route();
    fms::TextFmsCdu& cdu = world.Cdu();
};

TEST_F(Commands, PlanFileNumbersFollowTheBase) {
    EXPECT_EQ(route.NextPlanFileNumber("ZXAAZXBB"), "001") << "only the trip ZXAAZXBB.trp";
    // Of these, 005, 017 and 020 count for EHAMEGLL, the last despite its lower case. X17 and the
    // four digits of 0170 do not, so 20 is the highest and 021 comes next.
    Plans({"EHAMEGLL005.trp", "EHAMEGLL017.trp", "ehamegll020.TRP", "EHAMEGLLX17.trp",
           "EHAMEGLL0170.trp", "ZXAAZXBB400.trp"});
    EXPECT_EQ(route.NextPlanFileNumber("EHAMEGLL"), "021") << "case aside, numbers only";
    EXPECT_EQ(route.NextPlanFileNumber("ZXAAZXBB"), "401") << "not the numbers of another base";
    // After 999 no higher three-digit number exists, so the search turns to the lowest gap: 001
    // here, and 003 once 001 and 002 are taken.
    Plans({"EHAMEGLL999.trp"});
    EXPECT_EQ(route.NextPlanFileNumber("EHAMEGLL"), "001") << "the lowest free number";
    Plans({"EHAMEGLL001.trp", "EHAMEGLL002.trp"});
    EXPECT_EQ(route.NextPlanFileNumber("EHAMEGLL"), "003");
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ZXAAZXBB%03d.trp", n);
        shelltest::WriteFile(world.Share() + "plan/" + name, "x");
    }
    EXPECT_EQ(route.NextPlanFileNumber("ZXAAZXBB"), std::nullopt);
}

TEST_F(Commands, SaveNeverOverwritesASavedRoute) {
    // 999 forces the search for a gap, and 001 is taken, so the route must go to 002.
    Plans({"ZXAAZXBB001.trp", "ZXAAZXBB999.trp"});
    const std::string kept = world.ShareFile("plan/ZXAAZXBB001.trp");
    cdu.SetCduActive(&cdu.rte);
    ASSERT_TRUE(route.SaveRoute());
    EXPECT_EQ(cdu.rte.LSKAll(2), "ZXAAZXBB002");
    EXPECT_EQ(world.ShareFile("plan/ZXAAZXBB001.trp"), kept);
    EXPECT_NE(world.ShareFile("plan/ZXAAZXBB002.trp").find("ID2=CCC"), std::string::npos);
    EXPECT_EQ(planning::Fms().FlightplanFiles.back(), "ZXAAZXBB002");

    cdu.SetCduActive(&cdu.legs);
    EXPECT_FALSE(route.SaveRoute()) << "SAVE acts on the RTE page only";
}

TEST_F(Commands, SaveReportsWhenNoNumberIsFree) {
    // Takes every number from 001 to 999, so neither a higher number nor a gap is left.
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "ZXAAZXBB%03d.trp", n);
        shelltest::WriteFile(world.Share() + "plan/" + name, "x");
    }
    cdu.SetCduActive(&cdu.rte);
    try {
        // A full folder throws, unlike the wrong page, where SaveRoute returns false.
        route.SaveRoute();
        ADD_FAILURE() << "a full folder is reported";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::FileAlreadyExists);
    }
    EXPECT_EQ(world.ShareFile("plan/ZXAAZXBB001.trp"), "x");
}

TEST_F(Commands, SaveRefusesANameThatCannotBeAFileName) {
    cdu.SetCduActive(&cdu.rte);
    for (const char* origin : {"../x", "\x01\x01\x01\x01", "A\\B"}) {
        cdu.rte.SetLSKAll(1, origin);
        EXPECT_FALSE(route.SaveRoute()) << origin;
    }
    // The walk covers the whole test folder and not just plan/, since an origin such as "../x"
    // could lead elsewhere. ZXBB001 is the end a first saved name would have whatever the origin.
    for (const auto& e : fs::recursive_directory_iterator(world.Folder().Root()))
        EXPECT_EQ(e.path().filename().string().find("ZXBB001"), std::string::npos) << e.path();
}

TEST_F(Commands, StepInPlanMode) {
    // The number 7 in NDMODE is what turns the prompt at RSK 6 into STEP>.
    shelltest::WriteFile(world.Share() + "NDMODE", "7\r\n");
    route.StepIndex = 3;
    route.ShowLegsPage();
    EXPECT_EQ(route.StepIndex, 0) << "a new PLAN page starts at the top";
    EXPECT_EQ(cdu.legs.RSKAll(6), "STEP>");

    cdu.SetCduActive(&cdu.rte);
    route.Cdu_STEP();
    EXPECT_EQ(route.StepIndex, 0) << "STEP acts on the LEGS page only";

    cdu.SetCduActive(&cdu.legs);
    // Seven steps from 0 give index 7, which goes to the STEP file and brings up page 2. The <CTR>
    // mark stands one line further, at 8, and the mark of the step before is gone from 7.
    for (int i = 1; i <= 7; ++i) route.Cdu_STEP();
    EXPECT_EQ(route.StepIndex, 7);
    EXPECT_EQ(world.ShareFile("STEP"), "7\r\n");
    EXPECT_EQ(cdu.legs.PAGE(), 2) << "the stepped line is shown";
    EXPECT_EQ(cdu.legs.CENAll(8), "<CTR>");
    EXPECT_EQ(cdu.legs.CENAll(7), "");
    route.Cdu_STEP();
    EXPECT_EQ(route.StepIndex, 0) << "past the last line STEP starts again";
    EXPECT_EQ(cdu.legs.PAGE(), 1);

    shelltest::WriteFile(world.Share() + "NDMODE", "PLAN\r\n");
    route.ShowLegsPage();
    EXPECT_EQ(cdu.legs.RSKAll(6), "RTE DATA>") << "a mode that is no number is not PLAN";
}

TEST_F(Commands, ClearRouteTakesTheTripsRouteWithIt) {
    route.RecalculateRoute(true);
    // Set by hand so that the reset has a flag to preserve while it puts the runway back to "0".
    planning::Trip().Des().IsDisc = true;
    route.ClearRoute();
    EXPECT_EQ(fmstest::Describe(route.RouteEntries), "");
    // Leg 0 stays, so an empty route still has one leg.
    EXPECT_EQ(planning::FlightplanLegs().size(), 1u);
    EXPECT_EQ(fmstest::Describe(planning::TripWaypoints()), "");
    EXPECT_EQ(planning::Trip().NumOfWaypts, 0);
    EXPECT_EQ(planning::Trip().Des().RwNr, "0");
    EXPECT_TRUE(planning::Trip().Des().IsDisc) << "the reset keeps the flags";
    EXPECT_FALSE(route.RouteModified);
    EXPECT_EQ(cdu.CduActive(), &cdu.rte);
    // The waypoints are also kept as rows in the temporary database, and these must go with the
    // lists in memory.
    auto rows = planning::TempDatabase()->OpenRecordset("Waypoints", dao::RecordsetType::Snapshot);
    EXPECT_TRUE(rows->Eof());

    route.FillRtePages();
    EXPECT_EQ(fmstest::Describe(route.RouteEntries), "")
        << "the next fill does not bring the cleared route back";
}

}  // namespace
