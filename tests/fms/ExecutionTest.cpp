// Loading a trip's route onto the CDU, ACTIVATE, EXEC and ERASE, checked on the pages, in the
// exchange and status files and, through a second handle, in the temporary database.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "FmsFixture.h"
#include "RouteText.h"
#include "fms/ExchangeFiles.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Strings.h"
#include "shell/clsIniRw.h"

namespace {

namespace fs = std::filesystem;

// The page text with the degree sign of the CDU font as "'".
std::string Text(const fms::TextCduPage& page) {
    // With that byte replaced, the expected pages below can be written as plain ASCII raw strings.
    return vb::Replace(page.DumpAll(), "\xF8", "'");
}

// The tests start from a trip of three entries that is loaded into the route but not activated.
// RecalculateRoute(true) takes it on to MOD, and ExecuteRoute makes it the active route. FIXA,
// BBB, FIXB and FIXC are not in the trip; they join the legs because they lie on the airways named
// in the entries.
class Execution : public ::testing::Test {
  protected:
    // The trip has to be in place first, because LoadRouteFromTrip takes its entries from there.
    void SetUp() override {
        world.LoadTrip({world.E("AAA", "DIRECT"), world.E("CCC", "UA1"), world.E("DDD", "UB2")});
        // Replaces the do-nothing callback that FreshGlobals installed while world was built. It
        // is set before the route is loaded, so lamp also records whatever is sent during loading.
        fms::Host().SetPendingCommand = [this](const std::string& c) { lamp.push_back(c); };
        route.ShowRtePage();
        route.LoadRouteFromTrip();
    }

    // Declared first, since route and cdu are references to objects that world owns, and members
    // are initialised in the order of declaration.
    fmstest::FmsWorld world;
    fms::FmsRoute& route = world.Route();
    fms::TextFmsCdu& cdu = world.Cdu();
    std::vector<std::string> lamp;
};

// The legs follow from the sample coordinates. AAA to FIXA is 0.15 degrees south, which is 9 NM,
// and 0.15 degrees west, about 5.8 NM at this latitude; that makes 10.7 NM on a course of 213,
// shown as 11 NM. The three entries become seven legs, five on the first LEGS page and two on the
// second.
TEST_F(Execution, LoadedRouteOnTheRteAndLegsPages) {
    EXPECT_EQ(Text(cdu.rte), R"(RTE  1/2
1 ORIGIN        |                         |DEST
  ZXAA          |                         |ZXBB
2 CO ROUTE      |                         |
  ZXAAZXBB      |                         |
3 RUNWAY        |                         |ACTIVE LINK
  27            |                         |NO CONN
4               |                         |
                |                         |
5               |                         |
  <SAVE         |                         |REVERSE>
6               |                         |
                |                         |ACTIVATE>
RTE  2/2
1 VIA           |                         |TO
  DIRECT        |                         |AAA
2               |                         |
  UA1           |                         |CCC
3               |                         |
  UB2           |                         |DDD
4               |                         |
  -----         |                         |-----
5               |                         |
                |                         |
6 ------------- |-------------            |------------
                |                         |ACTIVATE>
)");
    // On the ground row 1 shows the first leg's own distance, from the runway.
    EXPECT_EQ(Text(cdu.legs), R"(RTE LEGS  1/2
1 222'          |16                       |
  AAA           |                         |-- / --
2 213           |11 NM                    |
  FIXA          |                         |-- / --
3 213           |11 NM                    |
  BBB           |                         |-- / --
4 208           |17 NM                    |
  FIXB          |                         |-- / --
5 208           |17 NM                    |
  CCC           |                         |-- / --
6               |                         |
                |                         |RTE DATA>
RTE LEGS  2/2
1 213           |18 NM                    |
  FIXC          |                         |-- / --
2 214           |18 NM                    |
  DDD           |                         |-- / --
3               |                         |
                |                         |
4               |                         |
                |                         |
5               |                         |
                |                         |
6 ------------- |-------------            |------------
                |                         |
)");
    // Loading alone does not count as a modification; activating does, as the next test shows.
    EXPECT_FALSE(route.RouteModified);
    EXPECT_EQ(cdu.CduActive(), &cdu.rte) << "the recalculation leaves the page it found";
    EXPECT_EQ(cdu.arr.CEN(1), "<SEL>");
    EXPECT_EQ(clsIniRw::ReadIniValue("Flight", "ActiveTrip", world.Share() + "plan.cfg").ToString(),
              "ZXAAZXBB");
    // The trip's airports took their runway records: the reference point is mid-runway.
    EXPECT_EQ(planning::Trip().dep().RwNr, "27");
    // Runway 27 starts at longitude 8.0 and runs west for 10000 ft. Half of that is 5000 ft or
    // 0.823 NM, which is 0.0137 degrees of latitude and, divided by the cosine of 50 degrees,
    // about 0.0213 degrees of longitude.
    EXPECT_NEAR(planning::Trip().dep().rwlon, 8.0 - 0.02135, 1e-4);
}

TEST_F(Execution, ActivateEntersMod) {
    route.RecalculateRoute(true);
    EXPECT_TRUE(route.RouteModified);
    EXPECT_TRUE(route.ExecPending);
    // Calling back() on an empty vector is undefined, so the test stops here if no command
    // arrived.
    ASSERT_FALSE(lamp.empty());
    // EXEC later sends the same T 67 with 0 in place of 1, which the next test checks.
    EXPECT_EQ(lamp.back(), "T 67 1 ");
    // With the route activated the destination follows the entries.
    EXPECT_EQ(cdu.rte.RSKAll(10), "RW32");
    EXPECT_EQ(cdu.rte.LSKAll(10), "DIRECT");
    EXPECT_EQ(cdu.rte.RSKAll(11), "-----");
    EXPECT_EQ(cdu.rte.RSKAll(6), "") << "ACTIVATE> is gone";
    // Predictions on LEGS: speed and altitude of each leg.
    const std::regex prediction(R"((\d{3}|0\.\d\d) / (FL\d{3}|\d+))");
    for (int16_t i : {1, 2, 3, 4, 5, 7, 8, 9})
        EXPECT_TRUE(std::regex_match(cdu.legs.RSKAll(i), prediction)) << cdu.legs.RSKAll(i);
    // The runway follows FIXC on 7 and DDD on 8.
    EXPECT_EQ(cdu.legs.LSKAll(9), "RW32");
    // The profile keeps the tops of climb and descent the legs no longer hold.
    std::string profile;
    for (const FlightplanLeg& g : route.ProfileLegs) profile += vb::Trim(g.ID) + " ";
    EXPECT_NE(profile.find("T/C"), std::string::npos) << profile;
    EXPECT_NE(profile.find("T/D"), std::string::npos) << profile;
    // The flight plan legs must stay free of such points, since the LEGS lines and the EXEC file
    // are checked against the route's waypoints alone.
    EXPECT_EQ(fmstest::DescribeLegs(planning::FlightplanLegs()).find("T/C"), std::string::npos);
}

TEST_F(Execution, ExecPublishesTheRoute) {
    // The panels' master share checks made their flags; one is being written this moment.
    for (const char* flag : {"ND_PANEL1", "ND_PANEL2", "ND_PANEL9.tmp4242_0"})
        shelltest::WriteFile(world.Share() + flag, "0\r\n");
    // Activation comes first so that EXEC has a pending modification to work on.
    route.RecalculateRoute(true);
    route.ExecuteRoute();

    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_EQ(lamp.back(), "P 218 0 T 67 0 ");
    // The flag stays up after EXEC; ExecPending is the one that tells whether something still
    // waits.
    EXPECT_TRUE(route.RouteModified);
    EXPECT_FALSE(route.ExecPending) << "nothing waits: a second EXEC executes nothing";
    EXPECT_EQ(cdu.rte.TITLE(), "ACT RTE");
    EXPECT_EQ(cdu.legs.TITLE(), "ACT RTE LEGS");
    EXPECT_EQ(cdu.rte.RSKAll(6), "PERF INIT>");
    EXPECT_EQ(cdu.rte.LSKAll(12), "<INDEX");
    // These copies of the executed route are kept apart from the entries being edited, which gives
    // ERASE a state to return to.
    EXPECT_EQ(fmstest::Describe(route.ActiveRouteEntries), "AAA CCC/UA1 DDD/UB2");
    EXPECT_EQ(fmstest::Describe(route.ActiveTripWaypoints), "AAA CCC/UA1 DDD/UB2");
    EXPECT_EQ(route.ActiveLegs.size(), planning::FlightplanLegs().size());

    // The flags were created with a bare 0. EXEC rewrites them with a 1 that has a space on either
    // side, so the comparison includes the spaces.
    for (const char* status : {"ND_PANEL1", "ND_PANEL2"})
        EXPECT_EQ(world.ShareFile(status), " 1 \r\n");
    EXPECT_EQ(world.ShareFile("ND_PANEL9.tmp4242_0"), "0\r\n") << "a flag being written";
    EXPECT_FALSE(fs::exists(world.Share() + "ND_")) << "an empty name is skipped";
    // A panel that joins after an EXEC is told by the next one.
    shelltest::WriteFile(world.Share() + "ND_PANEL3", "0\r\n");
    // ND_PANEL1 is lowered as if its panel had read the flag, while ND_PANEL2 still holds the 1 of
    // the first EXEC. The second EXEC has to leave both at 1, although no modification is pending.
    shelltest::WriteFile(world.Share() + "ND_PANEL1", " 0 \r\n");
    route.ExecuteRoute();
    for (const char* status : {"ND_PANEL1", "ND_PANEL2", "ND_PANEL3"})
        EXPECT_EQ(world.ShareFile(status), " 1 \r\n") << status;

    // What another panel reads: the files and the temporary database.
    std::string why;
    const auto exec = fms::ReadExchangeFile(world.Share() + "EXEC", &why);
    ASSERT_TRUE(exec) << why;
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(exec->size(), planning::FlightplanLegs().size());
    for (size_t i = 0; i < exec->size(); ++i) {
        EXPECT_EQ((*exec)[i].ID, planning::FlightplanLegs()[i].ID);
        // An exact comparison: the position must survive being written to the file and read back
        // without rounding.
        EXPECT_EQ((*exec)[i].Lat, planning::FlightplanLegs()[i].Lat);
        EXPECT_EQ((*exec)[i].Color, kColorExecuted);
        EXPECT_NE(vb::Trim((*exec)[i].Type), "PRF") << "EXEC carries no profile points";
    }
    const auto prof = fms::ReadExchangeFile(world.Share() + "PROF", &why);
    ASSERT_TRUE(prof) << why;
    // PROF also carries profile points such as the top of climb, so it must be strictly longer.
    EXPECT_GT(prof->size(), exec->size());

    // A separate read-only handle sees what has reached the file, not what the planner's own
    // handle may still hold.
    auto other = dao::Database::Open(world.Folder().Native("FMS/db/temp.mdb"), {.readOnly = true});
    auto rows =
        other->OpenRecordset("SELECT id, Type, Color FROM Waypoints", dao::RecordsetType::Snapshot);
    int routeRows = 0;
    rows->MoveNext();  // the start point keeps the colour of leg 0
    for (; !rows->Eof(); rows->MoveNext()) {
        // Profile points and rows with a blank id are not waypoints of the route, so they count
        // neither for the colour nor for the total.
        if (vb::Trim(rows->Fields("Type").ToString()) == "PRF" ||
            vb::Trim(rows->Fields("id").ToString()).empty())
            continue;
        ++routeRows;
        EXPECT_EQ(rows->Fields("Color").ToLong(), kColorExecuted) << rows->Fields("id").ToString();
    }
    // AAA, FIXA, BBB, FIXB, CCC, FIXC and DDD, plus the runway at the destination.
    EXPECT_EQ(routeRows, 8) << "seven route legs and the destination";
    auto runways = other->OpenRecordset("Runways", dao::RecordsetType::Snapshot);
    // A DAO recordset may count just the rows visited so far, so it is moved to the end before
    // RecordCount is read.
    runways->MoveLast();
    EXPECT_EQ(runways->RecordCount(), 3);
}

TEST_F(Execution, EraseGoesBackToTheLastExec) {
    route.RecalculateRoute(true);
    route.ExecuteRoute();
    // Taken by value, because the edit below changes the planner's own list.
    const std::vector<FlightplanLeg> executed = planning::FlightplanLegs();

    // An edit on LEGS: direct to FIXC from line 3.
    cdu.legs.SetPAGE(1);
    // The page, last key, active page and line text are set by hand to the state a key press would
    // leave, and InsertWaypoint is then called directly.
    cdu.legs.SetLastKeyHit(3);
    cdu.SetCduActive(&cdu.legs);
    cdu.legs.SetLSK(3, "FIXC");
    float lat = 48.75f, lon = 6.75f;
    std::string type = "INT";
    route.InsertWaypoint(3, "FIXC", "FIXC", lat, lon, type);
    EXPECT_EQ(fmstest::DescribeLegs(planning::FlightplanLegs()),
              "AAA+ FIXA/UA1+ FIXC DDD/UB2+ 32+");
    // The entries are rewritten to match: UA1 is now left at FIXA instead of CCC, and UB2 still
    // leads to DDD because FIXC lies on it.
    EXPECT_EQ(fmstest::Describe(route.RouteEntries), "AAA FIXA/UA1 FIXC+ DDD/UB2");

    // A wrong latitude that the textual description of the legs would not reveal, hence the
    // separate check of leg 0 after ERASE.
    planning::FlightplanLegs()[0].Lat = 12.0f;
    route.EraseRoute();
    EXPECT_EQ(fmstest::Describe(planning::TripWaypoints()), "AAA CCC/UA1 DDD/UB2");
    EXPECT_EQ(fmstest::Describe(route.RouteEntries), "AAA CCC/UA1 DDD/UB2");
    EXPECT_EQ(fmstest::DescribeLegs(planning::FlightplanLegs()), fmstest::DescribeLegs(executed));
    EXPECT_EQ(planning::FlightplanLegs()[0].Lat, planning::Trip().dep().rwlat)
        << "leg 0 back on the departure runway";
    EXPECT_EQ(cdu.legs.TITLE(), "ACT RTE LEGS");
    EXPECT_FALSE(route.LegsLineOneDirect);
}

TEST_F(Execution, NothingWhileAnEntryErrorIsShown) {
    const std::vector<FlightplanLeg> before = planning::FlightplanLegs();
    // With this flag up, the call that otherwise enters MOD must return without touching the
    // route.
    cdu.isError = true;
    route.RecalculateRoute(true);
    EXPECT_FALSE(route.RouteModified);
    EXPECT_EQ(planning::FlightplanLegs().size(), before.size());
}

TEST_F(Execution, AnOriginMissingFromTheDatabaseStopsTheRecalculation) {
    // A shorter route than the trip's, so a recalculation that went through would show in the
    // trip's waypoints.
    route.RouteEntries = fmstest::Route("AAA");
    // The origin is taken from the first left line of the RTE page, and the sample region has no
    // runway for ZXQQ.
    cdu.rte.SetLSKAll(1, "ZXQQ");
    try {
        route.RecalculateRoute(true);
        ADD_FAILURE();
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::err::NoCurrentRecord);
    }
    EXPECT_EQ(fmstest::Describe(planning::TripWaypoints()), "AAA CCC/UA1 DDD/UB2")
        << "the route stays as it was";
    // The error has to come before the departure airport is overwritten; otherwise the trip would
    // be left half changed.
    EXPECT_EQ(planning::Trip().dep().AptIcao, "ZXAA");
}

TEST_F(Execution, ExecOnThePerfInitPage) {
    cdu.perf.InitCduPages("Perf");
    cdu.SetCduActive(&cdu.perf);
    // Called without RecalculateRoute, so the page changes below come from EXEC itself.
    route.ExecuteRoute();
    // The sixth right prompt depends on the page: the RTE page offers PERF INIT> after EXEC, and
    // this page leads on to the next step.
    EXPECT_EQ(cdu.perf.RSK(6), "N1 LIMIT>");
    EXPECT_EQ(cdu.perf.TITLE(), "ACT PERF INIT");
    EXPECT_EQ(cdu.perf.State(), "ACT");
    EXPECT_EQ(cdu.rte.TITLE(), "ACT RTE") << "the route pages say what EXEC made of the route";
}

}  // namespace
