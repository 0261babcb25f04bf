// The RTE and LEGS page contents: sub-pages, discontinuity markers, placeholders, prompts, the
// ACT/MOD cycle, leg colours and predictions.
#include <gtest/gtest.h>

#include "FmsFixture.h"
#include "RouteText.h"
#include "planning/clsApt.h"

namespace {

using fmstest::Describe;

class RtePage : public ::testing::Test {
  protected:
    void Load(std::vector<RouteEntry> route) {
        world.LoadTrip(route);
        world.Route().ShowRtePage();
    }
    // Must stay ahead of r and rte: members are initialised in this order and both references come
    // out of it.
    fmstest::FmsWorld world;
    fms::FmsRoute& r = world.Route();
    fms::TextCduPage& rte = world.Cdu().rte;
};

TEST_F(RtePage, FiveEntriesAndTheDestination) {
    Load({world.E("AAA", "DIRECT"), world.E("BBB", "DIRECT"), world.E("CCC", "DIRECT"),
          world.E("EEE", "DIRECT"), world.E("DDD", "DIRECT")});
    r.RouteModified = true;
    r.ShowRtePage();
    EXPECT_EQ(rte.PAGES(), 3);
    for (int16_t line = 1; line <= 5; ++line) EXPECT_EQ(rte.LSKAll(6 + line), "DIRECT");
    EXPECT_EQ(rte.RSKAll(11), "DDD");
    EXPECT_EQ(rte.RSKAll(13), "RW32");
    EXPECT_EQ(rte.LSKAll(13), "DIRECT");
    EXPECT_EQ(rte.RSKAll(14), "-----");
    EXPECT_EQ(rte.LSKAll(14), "-----");
    EXPECT_TRUE(r.ExecPending) << "armed without a discontinuity";

    r.RouteModified = false;
    r.ShowRtePage();
    EXPECT_NE(rte.RSKAll(13), "RW32") << "no destination line while the route is not modified";
    EXPECT_EQ(rte.RSKAll(6), "ACTIVATE>");
}

TEST_F(RtePage, DiscontinuityAfterEntryTwo) {
    Load({world.E("AAA", "DIRECT"), world.E("BBB", "DIRECT"), world.E("CCC", "DIRECT"),
          world.E("EEE", "DIRECT"), world.E("DDD", "DIRECT")});
    // Set on the trip, from which ShowRtePage takes the entries. Index 2 is BBB, as slot 0 is
    // unused.
    planning::TripWaypoints()[2].IsDisc = true;
    r.RouteModified = true;
    // Starts armed, so the false at the end has to come from showing the page.
    r.ExecPending = true;
    r.ShowRtePage();
    EXPECT_EQ(rte.RSKAll(9), fms::kBoxes5);
    EXPECT_EQ(rte.LSKAll(9), "");
    EXPECT_EQ(rte.RSKAll(10), "CCC");
    EXPECT_EQ(rte.CENlblAll(10), "--ROUTE DISCONTINUITY--");
    EXPECT_EQ(rte.CentreColumn(true, 10), "C");
    EXPECT_EQ(rte.CENlblAll(11), "");
    EXPECT_EQ(r.DiscontinuityCount, 1);
    EXPECT_FALSE(r.ExecPending);
}

TEST_F(RtePage, WaypointsNotInTheDatabaseAtTheirPlaceAreDropped) {
    RouteEntry airport = world.E("AAA", "DIRECT");
    airport.ID = "ZXBB";
    airport.Type = "APT";  // looked up among the navaids, where it is not
    RouteEntry moved = world.E("CCC", "DIRECT");
    moved.Lat += 0.001f;
    RouteEntry custom = world.E("EEE", "DIRECT");
    custom.ID = "MYPT";
    custom.Type = "CUS";
    Load({world.E("AAA", "DIRECT"), airport, moved, custom});
    r.ShowRtePage();
    EXPECT_EQ(Describe(r.RouteEntries), "AAA MYPT");
    EXPECT_EQ(rte.RSKAll(8), "MYPT");
}

TEST_F(RtePage, NeverExecutedTheStateStaysEmpty) {
    Load({world.E("AAA", "DIRECT")});
    r.ShowRtePage();
    r.RouteModified = true;
    for (int i = 0; i < 3; ++i) {
        r.UpdatePageState(rte);
        EXPECT_EQ(rte.State(), "") << "neither ACT nor MOD, however often";
        EXPECT_EQ(rte.LSKAll(6), "<INDEX");
    }
    // Slot 0 alone counts as an empty route, because entries start at index 1.
    r.RouteEntries.assign(1, RouteEntry{});
    EXPECT_FALSE(r.RouteHasEntries());
}

class LegsPage : public ::testing::Test {
  protected:
    void SetUp() override {
        planning::Trip().TransAltitude = 18000;
        cdu.legs.InitCduPages("Legs");
    }
    std::vector<FlightplanLeg>& Legs(const std::string& text) {
        planning::FlightplanLegs() = fmstest::Legs(text);
        return planning::FlightplanLegs();
    }
    fmstest::FreshGlobals fresh;
    fms::TextFmsCdu cdu;
    fms::FmsRoute r{cdu};
    fms::TextCduPage& page = cdu.legs;
};

TEST_F(LegsPage, DiscontinuityColours) {
    planning::Fms().IsExecuted = true;
    r.RouteModified = true;
    r.ExecPending = true;
    std::vector<FlightplanLeg>& g = Legs("A B! C D");
    r.FillLegsPages();
    EXPECT_EQ(page.LSKAll(3), fms::kBoxes5);
    EXPECT_EQ(page.LSKlblAll(3), "THEN");
    EXPECT_EQ(page.LSKAll(4), "C");
    EXPECT_EQ(page.LSKlblAll(4), "");
    EXPECT_EQ(page.CENlblAll(4), "--ROUTE DISCONTINUITY--");
    // Leg 3 is C, the leg behind the break: it keeps the executed colour while ORIG, A, D and the
    // runway turn modified.
    EXPECT_FALSE(g[3].IsMod);
    EXPECT_EQ(g[3].Color, kColorExecuted);
    for (size_t i : {0u, 1u, 4u, 5u}) {
        EXPECT_TRUE(g[i].IsMod) << i;
        EXPECT_EQ(g[i].Color, kColorModified) << i;
    }
    EXPECT_EQ(g[2].Color, kColorModified) << "the leg before the break";
    EXPECT_FALSE(r.ExecPending);
}

TEST_F(LegsPage, NeverExecutedRouteIsCyan) {
    std::vector<FlightplanLeg>& g = Legs("A B C+");
    r.FillLegsPages();
    EXPECT_EQ(g[1].Color, kColorNotExecuted);
    EXPECT_TRUE(g[1].IsMod);
    EXPECT_EQ(g[3].Color, kColorModified);
}

TEST_F(LegsPage, AltitudesWithoutPredictions) {
    std::vector<FlightplanLeg>& g = Legs("A 09 C 1");
    g[1].Type = "VOR";
    g[2].Type = "RWY";
    g[2].Alt = 35000;
    g[3].Type = "CUS";
    g[3].Alt = 4500;
    r.FillLegsPages();
    EXPECT_EQ(page.RSKAll(1), "-- / --");
    EXPECT_EQ(page.LSKAll(2), "RW09");
    EXPECT_EQ(page.RSKAll(2), "-- / FL350");
    EXPECT_EQ(page.RSKAll(3), "-- / 4500");
    EXPECT_EQ(page.LSKAll(4), "1") << "a one-character ident is no runway";
    // A and 09 lie one degree of latitude apart, about 60 NM, so the 0 shows that the label is not
    // worked out from the positions.
    EXPECT_EQ(page.CENlblAll(2), "0 NM");
}

TEST_F(LegsPage, CruiseSpeedBecomesMachAtAltitude) {
    clsAcft& a = planning::Trip().Acft();
    a.InitialCruiseIAS = a.CruiseIAS = 290;
    a.CruiseMach = 0.78f;
    // Low and high segment get the same speed, so the expected 250 does not depend on where one
    // ends and the other begins.
    a.ClimbIasLowSegment = a.ClimbIasHighSegment = 250;
    a.ClimbMach = 0.74f;
    a.DescentIasLowSegment = a.DescentIasHighSegment = 250;
    a.DescentMach = 0.74f;
    planning::Fms().IsExecuted = true;
    r.RouteModified = true;
    std::vector<FlightplanLeg>& g = Legs("A B C");
    g[1].Alt = 10000;
    g[2].Alt = 37000;
    g[3].Alt = 10000;
    r.ProfileLegs = fmstest::Legs("A TC B TD C");
    // The idents are set afterwards because the text form would read "T/C" as ident T on airway C.
    r.ProfileLegs[2].SetID("T/C");
    r.ProfileLegs[4].SetID("T/D");
    r.FillLegsPages();
    EXPECT_EQ(page.RSKAll(1), "250 / 10000") << "climb";
    // In the standard atmosphere 290 kt at 37000 ft is about Mach 0.88, so the cruise Mach limits;
    // 250 kt at 10000 ft is about Mach 0.45 and stays a speed.
    EXPECT_EQ(page.RSKAll(2), "0.78 / FL370") << "290 kt is above Mach 0.78 there";
    EXPECT_EQ(page.RSKAll(3), "250 / 10000") << "descent";

    cdu.derateSelected = false;
    // A marker text, which would be gone if the second fill wrote to this line.
    page.SetRSKAll(1, "kept");
    r.FillLegsPages();
    EXPECT_EQ(page.RSKAll(1), "kept") << "no predictions while the performance is incomplete";
}

}  // namespace
