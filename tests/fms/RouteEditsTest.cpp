// Route edits as tables of (route before, edit, route after) on the sample region, with the
// route AAA DIRECT, CCC via UA1, DDD via UB2 loaded, activated and executed; its legs are
// AAA FIXA BBB FIXB CCC FIXC DDD and the destination runway 32.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "FmsFixture.h"
#include "RouteText.h"
#include "planning/clsApt.h"

namespace {

namespace fs = std::filesystem;
using fmstest::Describe;
using fmstest::DescribeLegs;

// Applies route edits the way the CDU keys do and compares the trip, the route entries and the
// legs with short texts. Most tests start from the world built here, whose route is already
// executed, so an edit shows up as a modification of it. Press then selects page, sub-page and
// line key, Insert adds the typed ident, and the FmsRoute method under test runs last. Trip
// waypoints and route entries are usually both checked, because an edit has to keep them in step.
std::unique_ptr<fmstest::FmsWorld> Executed() {
    auto w = std::make_unique<fmstest::FmsWorld>();
    w->LoadTrip({w->E("AAA", "DIRECT"), w->E("CCC", "UA1"), w->E("DDD", "UB2")});
    w->Route().ShowRtePage();
    // The trip is shown first and loaded second; ExecuteRoute comes last and needs the modified
    // flag set just before it.
    w->Route().LoadRouteFromTrip();
    w->Route().RouteModified = true;  // as ACTIVATE leaves it
    w->Route().ExecuteRoute();
    return w;
}

// The page shown with its last line key on line `line` of sub-page `page`.
void Press(fms::TextFmsCdu& cdu, fms::TextCduPage& on, int16_t page, int16_t line) {
    // PrepareNextRteLine and SetRouteAirwayAtLine get no line number, so active page, sub-page and
    // last key have to be set before the call.
    cdu.SetCduActive(&on);
    on.SetPAGE(page);
    on.SetLastKeyHit(line);
}

// Puts the ident on the line as if typed and then inserts it. The RTE page takes idents on the
// right (left = false), the LEGS page on the left. The id must be a point of the sample region,
// since position, name and type are looked up there.
void Insert(fmstest::FmsWorld& w, fms::TextCduPage& page, int16_t sub, int16_t line,
            const std::string& id, bool left) {
    Press(w.Cdu(), page, sub, line);
    (left ? static_cast<void>(page.SetLSK(line, id)) : page.SetRSK(line, id));
    const fmstest::Point& p = w.At(id);
    // The sample point is const, so InsertWaypoint gets copies that it may change without touching
    // the region.
    float lat = p.lat, lon = p.lon;
    std::string type = p.type;
    w.Route().InsertWaypoint(line, id, p.name, lat, lon, type);
}

struct EditCase {
    const char* name;
    std::function<void(fmstest::FmsWorld&)> edit;
    const char* trip;     // TripWaypoints after the edit
    const char* entries;  // RouteEntries after the edit
    bool destinationBreak = false;
};

// On the RTE page sub-page 2 line n is entry n, on LEGS sub-page 1 line n is leg n. An entry whose
// predecessor changes loses its airway: with EEE put before CCC, UA1 no longer leads from AAA to
// CCC, so CCC becomes DIRECT while DDD keeps UB2. An insert after the last entry puts the break on
// the destination instead of on a waypoint.
TEST(RouteEdits, RteAndLegsEdits) {
    const EditCase cases[] = {
        {"RTE insert before an entry", [](auto& w) { Insert(w, w.Cdu().rte, 2, 2, "EEE", false); },
         "AAA EEE! CCC DDD/UB2", "AAA EEE! CCC DDD/UB2"},
        {"RTE insert after the last entry",
         [](auto& w) { Insert(w, w.Cdu().rte, 2, 4, "EEE", false); }, "AAA CCC/UA1 DDD/UB2 EEE",
         "AAA CCC/UA1 DDD/UB2 EEE", true},
        {"RTE direct-to a later entry", [](auto& w) { Insert(w, w.Cdu().rte, 2, 1, "DDD", false); },
         "DDD", "DDD"},
        {"RTE delete of an entry",
         [](auto& w) {
             Press(w.Cdu(), w.Cdu().rte, 2, 2);
             EXPECT_TRUE(w.Route().DeleteLineEntry(false, 2));
         },
         "AAA!+ DDD", "AAA!+ DDD"},
        {"RTE delete with a left key is refused",
         [](auto& w) {
             Press(w.Cdu(), w.Cdu().rte, 2, 2);
             EXPECT_FALSE(w.Route().DeleteLineEntry(true, 2));
         },
         "AAA CCC/UA1 DDD/UB2", "AAA CCC/UA1 DDD/UB2"},
        {"RTE delete on the header page is refused",
         [](auto& w) {
             Press(w.Cdu(), w.Cdu().rte, 1, 2);
             EXPECT_FALSE(w.Route().DeleteLineEntry(false, 2));
         },
         "AAA CCC/UA1 DDD/UB2", "AAA CCC/UA1 DDD/UB2"},
        {"LEGS delete of leg 2",
         [](auto& w) {
             // Leg 2 is FIXA, which lies inside UA1 and is no entry of its own. Without it BBB has
             // to become a DIRECT entry, and UA1 goes on from BBB to CCC.
             Press(w.Cdu(), w.Cdu().legs, 1, 2);
             EXPECT_TRUE(w.Route().DeleteLineEntry(true, 2));
         },
         "AAA!+ BBB CCC/UA1 DDD/UB2", "AAA!+ BBB CCC/UA1 DDD/UB2"},
        {"LEGS delete of leg 1 is refused",
         [](auto& w) {
             Press(w.Cdu(), w.Cdu().legs, 1, 1);
             EXPECT_FALSE(w.Route().DeleteLineEntry(true, 1));
         },
         "AAA CCC/UA1 DDD/UB2", "AAA CCC/UA1 DDD/UB2"},
        {"LEGS delete with a right key changes nothing",
         [](auto& w) {
             // True does not mean that something was deleted: the right key on LEGS returns it and
             // leaves the route alone, while the left key on RTE returns false.
             Press(w.Cdu(), w.Cdu().legs, 1, 2);
             EXPECT_TRUE(w.Route().DeleteLineEntry(false, 2));
         },
         "AAA CCC/UA1 DDD/UB2", "AAA CCC/UA1 DDD/UB2"},
        // EEE takes the place of BBB on UA1, which it is no fix of: DIRECT with a
        // discontinuity, and BBB after it DIRECT as well.
        {"LEGS insert of a new waypoint",
         [](auto& w) { Insert(w, w.Cdu().legs, 1, 3, "EEE", true); },
         "AAA FIXA/UA1 EEE! BBB CCC/UA1 DDD/UB2", "AAA FIXA/UA1 EEE! BBB CCC/UA1 DDD/UB2"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, since the edits change the trip and legs held in the planning
        // globals.
        auto w = Executed();
        c.edit(*w);
        EXPECT_EQ(Describe(planning::TripWaypoints()), c.trip);
        EXPECT_EQ(Describe(w->Route().RouteEntries), c.entries);
        EXPECT_EQ(planning::Trip().Des().IsDisc, c.destinationBreak);
    }
}

TEST(RouteEdits, InsertedDiscontinuityOnTheRtePage) {
    auto w = Executed();
    Insert(*w, w->Cdu().rte, 2, 2, "EEE", false);
    const fms::TextCduPage& rte = w->Cdu().rte;
    EXPECT_EQ(rte.RSKAll(9), fms::kBoxes5) << "the marker after EEE";
    EXPECT_EQ(rte.LSKAll(9), "");
    EXPECT_EQ(rte.RSKAll(10), "CCC");
    EXPECT_EQ(rte.CENlblAll(10), "--ROUTE DISCONTINUITY--");
    EXPECT_EQ(w->Route().DiscontinuityCount, 1);
    EXPECT_FALSE(w->Route().ExecPending) << "no EXEC across a discontinuity";
    EXPECT_EQ(rte.TITLE(), "MOD RTE");
    EXPECT_EQ(rte.LSKAll(6), "<ERASE");
    EXPECT_EQ(rte.LSKAll(12), "<ERASE");
}

TEST(RouteEdits, DirectToOnLegsLineOne) {
    auto w = Executed();
    fms::TextFmsCdu& cdu = w->Cdu();
    cdu.crsToActiveWaypoint = 123.44f;
    // MapLat and MapLon give the aircraft position, which leg 0 takes over unchanged; hence the
    // exact float comparison below.
    planning::Panel().MapLat = 49.9f;
    planning::Panel().MapLon = 7.9f;
    Insert(*w, cdu.legs, 1, 1, "CCC", true);
    fms::FmsRoute& r = w->Route();
    EXPECT_TRUE(r.LegsLineOneDirect);
    EXPECT_EQ(r.InterceptCourse, 208) << "the course label above CCC";
    // CCC was leg 5 and is now leg 1. Comparing three characters leaves out the marks that may
    // follow the ident.
    EXPECT_EQ(DescribeLegs(planning::FlightplanLegs()).substr(0, 3), "CCC");
    EXPECT_EQ(Describe(r.RouteEntries), "CCC+ DDD/UB2");
    EXPECT_EQ(cdu.legs.RSKlblAll(6), "INT CRS");
    EXPECT_EQ(cdu.legs.RSKAll(6), "208");
    EXPECT_FALSE(cdu.legs.ReadOnly(fms::LineSide::Right, 6));
    EXPECT_EQ(cdu.legs.LSKlblAll(1), "123.4");
    EXPECT_EQ(planning::FlightplanLegs()[0].Lat, 49.9f) << "leg 0 is the aircraft";

    r.ExecuteRoute();
    EXPECT_FALSE(r.LegsLineOneDirect);
    EXPECT_EQ(cdu.legs.RSKlblAll(6), std::string(13, '-'));
    EXPECT_TRUE(cdu.legs.ReadOnly(fms::LineSide::Right, 6));
}

TEST(RouteEdits, AirwayFixesAreChecked) {
    auto w = Executed();
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    // Legs 1 to 7 are AAA FIXA BBB FIXB CCC FIXC DDD, so index 4 is FIXB and index 2 is FIXA.
    legs[4].Via = "UB2";  // FIXB is no fix of UB2
    legs[2].Via = "";     // taken as DIRECT
    w->Route().RebuildRouteFromLegs();
    EXPECT_EQ(Describe(w->Route().RouteEntries), "AAA FIXA BBB/UA1 FIXB! CCC/UA1 DDD/UB2")
        << "one entry per airway segment, at its last fix";
    // The rebuild also corrects the leg itself, so legs and entries agree on DIRECT.
    EXPECT_EQ(legs[4].Via, "DIRECT");
}

TEST(RouteEdits, ReverseKeepsEachAirwayWithItsEnd) {
    auto w = Executed();
    w->Route().ReverseRoute();
    // An airway is stored with the entry it leads to. UB2 joins CCC and DDD, so flown backwards it
    // belongs to CCC, and UA1 moves to AAA in the same way.
    EXPECT_EQ(Describe(w->Route().RouteEntries), "DDD CCC/UB2 AAA/UA1");
    EXPECT_EQ(Describe(planning::TripWaypoints()), "DDD CCC/UB2 AAA/UA1")
        << "the trip takes the reversed route: no page brings the old one back";
    EXPECT_EQ(planning::Trip().dep().AptIcao, "ZXBB");
    EXPECT_EQ(planning::Trip().Des().AptIcao, "ZXAA");
    EXPECT_EQ(planning::Trip().Des().RwNr, "27");
    EXPECT_EQ(w->Cdu().rte.LSKAll(1), "ZXBB");
    EXPECT_EQ(w->Cdu().rte.RSKAll(1), "ZXAA");
    EXPECT_EQ(w->Cdu().rte.TITLE(), "RTE");
    // The reversed route is no pending change, and the title shows neither ACT nor MOD.
    EXPECT_FALSE(w->Route().RouteModified);

    // The next recalculation takes the new origin's default runway.
    w->Route().RecalculateRoute(false);
    EXPECT_EQ(planning::Trip().dep().RwNr, "32");
    EXPECT_EQ(Describe(planning::TripWaypoints()), "DDD CCC/UB2 AAA/UA1");
}

TEST(RouteEdits, RunwayExtensionFixIsAddedOnce) {
    auto w = Executed();
    fms::FmsRoute& r = w->Route();
    r.AddRunwayExtensionFix();
    // The second call must find the fix already there and add nothing.
    r.AddRunwayExtensionFix();
    EXPECT_EQ(Describe(r.RouteEntries), "AAA CCC/UA1 DDD/UB2! RX-32+");
    EXPECT_EQ(Describe(planning::TripWaypoints()), "AAA CCC/UA1 DDD/UB2! RX-32+");
    const RouteEntry& rx = r.RouteEntries.back();
    EXPECT_EQ(rx.Type, "CUS");
    EXPECT_EQ(rx.Name, "RWY EXT");
    const clsApt& des = planning::Trip().Des();
    // Minutes of latitude are nautical miles; minutes of longitude shrink with the cosine of the
    // latitude. The expected distance is 9000 * 0.305 / 3704 = 0.741, plus 5, so 5.741 NM.
    const double dLat = (rx.Lat - des.rwlat) * 60.0;
    const double dLon = (rx.Lon - des.rwlon) * 60.0 * std::cos(des.rwlat * M_PI / 180.0);
    EXPECT_NEAR(std::hypot(dLat, dLon), 9000 * 0.305 / 3704 + 5, 0.01);
    EXPECT_LT(dLat, 0) << "runway 32 is approached from the south-east";
    EXPECT_GT(dLon, 0);
}

TEST(RouteEdits, SequencingTheRoute) {
    struct Case {
        const char* active;
        bool result;
        const char* trip;
    };
    // The active ident becomes entry 1 and what lies before it is dropped. CCC loses UA1, as
    // nothing leads to it any more. FIXA lies inside UA1, so it becomes a DIRECT entry and CCC
    // keeps UA1 from there. An ident that is not on the route returns false and changes nothing.
    const Case cases[] = {
        {"AAA", true, "AAA CCC/UA1 DDD/UB2"},  // still flying to entry 1
        {"CCC", true, "CCC DDD/UB2"},          {"FIXA", true, "FIXA CCC/UA1 DDD/UB2"},  // leg 2
        {"FIXC", true, "FIXC DDD/UB2"},  // a later leg
        {"XYZ", false, "AAA CCC/UA1 DDD/UB2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        auto w = Executed();
        EXPECT_EQ(w->Route().ReshuffleWpts(c.active), c.result);
        EXPECT_EQ(Describe(planning::TripWaypoints()), c.trip);
    }
    // One world serves both calls: the first returns false and must leave AAA in place, so that
    // the second has an entry to remove.
    auto w = std::make_unique<fmstest::FmsWorld>();
    w->LoadTrip({w->E("AAA", "DIRECT")});
    w->Route().ShowRtePage();
    w->Route().LoadRouteFromTrip();
    EXPECT_FALSE(w->Route().ReshuffleWpts("AAA"));
    EXPECT_TRUE(w->Route().ReshuffleWpts("BBB")) << "the one entry was passed";
    EXPECT_EQ(Describe(planning::TripWaypoints()), "");
}

TEST(RouteEdits, NextRteInputLine) {
    auto w = Executed();
    fms::TextCduPage& rte = w->Cdu().rte;
    Press(w->Cdu(), rte, 2, 4);
    rte.SetLSK(4, "-----");
    rte.SetRSK(4, "EEE");
    // Emptied first, so the dashes found below must have been written by PrepareNextRteLine.
    rte.SetRSK(5, "");
    w->Route().PrepareNextRteLine();
    EXPECT_EQ(rte.LSK(4), "DIRECT");
    EXPECT_EQ(rte.LSK(5), "-----");
    EXPECT_EQ(rte.RSK(5), "-----");

    // The last line of the last sub-page: a new sub-page with its input line.
    rte.SetLSK(5, "-----");
    rte.SetRSK(5, "BBB");
    rte.SetLastKeyHit(5);
    const int16_t pages = rte.PAGES();
    w->Route().PrepareNextRteLine();
    EXPECT_EQ(rte.LSK(5), "DIRECT");
    EXPECT_EQ(rte.PAGES(), pages + 1);
    EXPECT_EQ(rte.RSKAll(static_cast<int16_t>(pages * 6 + 1)), "-----");
}

TEST(RouteEdits, AirwayOnAnRteLine) {
    auto w = Executed();
    Press(w->Cdu(), w->Cdu().rte, 2, 4);
    w->Route().SetRouteAirwayAtLine("UA1", "BBB");
    EXPECT_EQ(Describe(w->Route().RouteEntries), "AAA CCC/UA1 DDD/UB2 BBB/UA1");
}

TEST(RouteEdits, SavedRouteDeletedFromTheFlightPlanList) {
    auto w = Executed();
    fms::TextCduPage plans("FltPlns");
    // The list shows names without the extension; the delete has to add it to find the file.
    shelltest::WriteFile(w->Share() + "plan/OLDTRIP.trp", "[General]\r\n");
    plans.SetLSK(1, "OLDTRIP");
    plans.SetLSK(2, "../plan");
    w->Cdu().SetCduActive(&plans);
    EXPECT_TRUE(w->Route().DeleteLineEntry(true, 1));
    EXPECT_FALSE(fs::exists(w->Share() + "plan/OLDTRIP.trp"));
    EXPECT_EQ(plans.LSK(1), "");
    EXPECT_TRUE(w->Route().DeleteLineEntry(true, 2)) << "a name that leaves the folder";
    // From inside the plan folder "../plan" points at the name of plan.cfg one level up. The line
    // is cleared as for a normal name, but that file must survive.
    EXPECT_TRUE(fs::exists(w->Share() + "plan.cfg"));
    EXPECT_EQ(plans.LSK(2), "");
}

}  // namespace
