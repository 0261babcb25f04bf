// The CDU's pages are drawn from one state, what the last EXEC published plus the edit waiting
// for EXEC: after every key of each sequence below, a page titled ACT shows what the exchange
// files hold, a page titled MOD has EXEC lit, the take-off speeds keep their order and no leg
// published lies at 0N 0E (cdutool::PublishedStateBroken, which the key fuzz target checks
// too), and at the end RTE and LEGS draw one route. Then what each sequence is about, on the
// pages a pilot reads and in the EXEC file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fms/ExchangeFiles.h"
#include "fms/FmsHost.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Strings.h"
#include "tests/fms/CduRouteSupport.h"

namespace {

// The figures pages and the route pages, each shown afresh.
const std::string kEveryPage =
    ",RTE,NEXT_PAGE,LEGS,NEXT_PAGE,INIT_REF,LSK3L,N1_LIMIT,INIT_REF,LSK4L,CLB,CRZ,DES,RTE";

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class CduRunwayAndSpeeds : public cdutest::CduRoute {
  protected:
    // Presses the keys one by one, the invariant checked after each.
    void PressEachChecked(const std::string& keys) {
        std::string error;
        const auto parsed = cdutool::ParseKeys(keys, error);
        ASSERT_TRUE(parsed) << error;
        for (const cdutool::Key& key : *parsed) {
            session.Press(key);
            const auto broken = cdutool::PublishedStateBroken(session);
            ASSERT_FALSE(broken) << "after " << key.name << ": " << *broken << "\n" << Screen();
        }
    }
};

struct Sequence {
    const char* name;
    std::string keys;
};

class CduPublishedState : public CduRunwayAndSpeeds,
                          public ::testing::WithParamInterface<Sequence> {};

TEST_P(CduPublishedState, EveryPageAfterEveryKeyIsWhatExecPublishedOrAnEditWaitingForIt) {
    PressEachChecked(GetParam().keys + kEveryPage);
    // And RTE and LEGS, each shown afresh, draw the same route.
    const std::vector<std::string> rte = cdutool::RteRoute();
    Press("LEGS");
    const auto mismatch = cdutool::RouteMismatch(rte, cdutool::LegsRoute());
    EXPECT_FALSE(mismatch) << *mismatch;
}

const std::string kReload = "RELOAD";
const std::string kExecuted = cdutest::kPreflightKeys + ",EXEC";
// A route to FLW typed on RTE, not yet activated.
const std::string kBeforeActivate = "RTE,ZXFA,LSK1L,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R";

INSTANTIATE_TEST_SUITE_P(
    Sequences, CduPublishedState,
    ::testing::Values(
        Sequence{"PreflightExecuted", kExecuted}, Sequence{"Reload", kReload},
        Sequence{"ReloadTwice", kReload + ",RELOAD"},
        Sequence{"DepartureRunwayChanged", kReload + ",RTE,07R,LSK3L,LEGS"},
        Sequence{"DepartureRunwayChangedAndErased", kReload + ",RTE,07R,LSK3L,LSK6L"},
        Sequence{"DepartureRunwayChangedThenALegsEditExecuted",
                 kReload + ",RTE,07R,LSK3L,LEGS,DEL,LSK3L,ZUMIR,LSK3L,EXEC"},
        Sequence{"DepartureRunwayChangedAfterThePreflight", kExecuted + ",RTE,07R,LSK3L"},
        Sequence{"DeratedTakeoffSpeedsAccepted",
                 kReload + ",N1_LIMIT,LSK4L,INIT_REF,LSK4L,15,LSK1L,CLR,LSK1R,LSK2R,LSK3R,EXEC"},
        Sequence{"SpeedsTypedWhereTheLinesAreEmpty",
                 kReload + ",INIT_REF,LSK4L,15,LSK1L,CLR,160,LSK1R,165,LSK2R,120,LSK3R,CLR"},
        Sequence{"CruiseLevelExecuted", kReload + ",INIT_REF,LSK3L,FL290,LSK1R,EXEC"},
        Sequence{"CruiseLevelErased", kReload + ",CRZ,FL290,LSK1L,RTE,LSK6L"},
        Sequence{"CruiseLevelWaitingOnEveryFiguresPage",
                 kReload + ",INIT_REF,LSK3L,FL290,LSK1R,CLB,CRZ,DES,EXEC,CLB,CRZ,DES"},
        Sequence{"PagesBeforeAnyRoute", "DEP_ARR,INIT_REF,LSK5L,CRZ"},
        Sequence{"PagesWithOnlyAnOrigin", "RTE,ZXFA,LSK1L,DEP_ARR,INIT_REF,LSK5L,CRZ"},
        Sequence{"ReservesExecuted", kReload + ",INIT_REF,LSK3L,5,LSK4L,EXEC"},
        Sequence{"DirectToExecuted", kReload + ",LEGS,KRS,LSK1L,EXEC"},
        Sequence{"ViaDirect", kReload + ",RTE,NEXT_PAGE,DIRECT,LSK2L"},
        Sequence{"ViaDirectErased", kReload + ",RTE,NEXT_PAGE,DIRECT,LSK2L,LSK6L"},
        Sequence{"ViaDirectExecuted", kReload + ",RTE,NEXT_PAGE,DIRECT,LSK2L,EXEC"},
        Sequence{"ViaAirwayRefused", kReload + ",RTE,NEXT_PAGE,UZ22,LSK2L,CLR,CLR"},
        Sequence{"ArrivalChosenBeforeTheRouteIsActivated",
                 kBeforeActivate + ",DEP_ARR,LSK2R,LSK1R"},
        Sequence{"ArrivalChosenWhileAnErrorShows",
                 kBeforeActivate + ",MRJ,LSK2R,DEP_ARR,LSK2R,LSK1R"},
        Sequence{"ArrivalChosenWhileAnErrorShowsOnAnActivatedRoute",
                 kBeforeActivate + ",PREV_PAGE,LSK6R,NEXT_PAGE,MRJ,LSK2R,DEP_ARR,LSK2R,LSK1R"},
        Sequence{"ArrivalChosenWhileAnErrorShowsAfterExec",
                 kReload + ",RTE,ZZZZ,LSK1R,DEP_ARR,LSK2R,LSK1R,LSK2R"},
        Sequence{"TheLastEntryDeletedAfterABreak",
                 kBeforeActivate + ",PREV_PAGE,LSK6R,NEXT_PAGE,MRB,LSK1R,DEL,LSK3R"},
        Sequence{
            "TheLastEntryDeletedAfterABreakThenTheRunwayExecuted",
            kBeforeActivate + ",PREV_PAGE,LSK6R,NEXT_PAGE,MRB,LSK1R,DEL,LSK3R,RW32,LSK2R,EXEC"},
        Sequence{"TheLastEntriesDeletedAfterALegsDelete",
                 kReload + ",LEGS,DEL,LSK3L,RTE,NEXT_PAGE,PREV_PAGE,DEL,LSK4R,DEL,LSK4R"},
        Sequence{"DestinationChangedAfterTheFlapsExecutedARouteNeverActivated",
                 kBeforeActivate + ",INIT_REF,LSK4L,5,LSK1L,RTE,ZXQT,LSK1R"},
        Sequence{"RunwayChangedAfterTheFlapsExecutedARouteNeverActivated",
                 kBeforeActivate + ",INIT_REF,LSK4L,5,LSK1L,RTE,07R,LSK3L"},
        Sequence{"WaypointAddedAfterTheFlapsExecutedARouteNeverActivated",
                 kBeforeActivate + ",INIT_REF,LSK4L,5,LSK1L,RTE,NEXT_PAGE,MRB,LSK2R"},
        Sequence{"ArrivalChosenOnceTheErrorIsCleared",
                 kReload + ",RTE,NEXT_PAGE,MRJ,LSK3R,DEP_ARR,LSK2R,LSK1R,LSK2R,CLR,LSK2R"}),
    [](const auto& info) { return std::string(info.param.name); });

// A runway changed on RTE after EXEC is an edit like any other: RTE and LEGS say MOD and show
// the legs from the new runway, EXEC is lit and nothing is published until it is pressed;
// ERASE gives back the runway executed, EXEC flies from the new one.
TEST_F(CduRunwayAndSpeeds, ADepartureRunwayChangedAfterExecWaitsForExec) {
    Press("RELOAD");
    const std::string before = ReadWhole(ExecFile());
    const float from25L = ExecutedLegs()[0].Lon;
    Press("RTE,07R,LSK3L");
    EXPECT_NE(Row(0).find("MOD RTE"), std::string::npos) << Screen();
    EXPECT_TRUE(Route().ExecPending);
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOn);
    EXPECT_EQ(ReadWhole(ExecFile()), before);
    Press("LEGS");
    EXPECT_NE(Row(0).find("MOD RTE LEGS"), std::string::npos) << Screen();
    EXPECT_EQ(Row(1).substr(0, 3), "89\xB0") << Screen();

    Press("RTE,LSK6L");
    EXPECT_EQ(Row(6).substr(0, 4), "25L ") << Screen();
    EXPECT_NE(Row(0).find("ACT RTE"), std::string::npos) << Screen();
    EXPECT_EQ(ExecutedLegs()[0].Lon, from25L);
    EXPECT_FALSE(Route().ExecPending);

    Press("07R,LSK3L,EXEC");
    EXPECT_NE(ExecutedLegs()[0].Lon, from25L);
    Press("LEGS");
    EXPECT_EQ(Row(1).substr(0, 3), "89\xB0") << Screen();
    EXPECT_FALSE(Route().ExecPending);
}

// A route the flaps entry executed before anyone activated it is executed as any other: a new
// destination or runway after it says MOD with EXEC lit and publishes nothing, ERASE gives back
// what was executed, EXEC executes the edit.
class CduEditAfterTheFlaps : public CduRunwayAndSpeeds,
                             public ::testing::WithParamInterface<Sequence> {};

TEST_P(CduEditAfterTheFlaps, WaitsForExecAndErase) {
    Press(kBeforeActivate + ",INIT_REF,LSK4L,5,LSK1L");
    ASSERT_TRUE(Route().HasActiveRoute);
    const std::string executed = ReadWhole(ExecFile());
    const cdutest::Lines legsExecuted = Executed();
    const float fromRunway = ExecutedLegs()[0].Lon;
    Press(GetParam().keys);
    EXPECT_NE(Row(0).find("MOD RTE"), std::string::npos) << Screen();
    EXPECT_EQ(ReadWhole(ExecFile()), executed);
    Press("LSK6L");
    EXPECT_NE(Row(0).find("ACT RTE"), std::string::npos) << Screen();
    EXPECT_EQ(Route().RouteState(), "ACT");
    EXPECT_FALSE(Route().ExecPending);
    EXPECT_EQ(Executed(), legsExecuted) << "ERASE executes what was executed";
    EXPECT_EQ(ExecutedLegs()[0].Lon, fromRunway);

    Press(GetParam().keys);
    EXPECT_TRUE(Route().ExecPending) << Screen();
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOn);
    Press("EXEC");
    EXPECT_TRUE(Executed() != legsExecuted || ExecutedLegs()[0].Lon != fromRunway);
    EXPECT_NE(Row(0).find("ACT RTE"), std::string::npos) << Screen();
    EXPECT_FALSE(Route().ExecPending);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, CduEditAfterTheFlaps,
    ::testing::Values(
        // The new destination breaks before it until its runway is typed into the break.
        Sequence{"Destination", "RTE,ZXQT,LSK1R,NEXT_PAGE,RW09,LSK2R"},
        Sequence{"DepartureRunway", "RTE,07R,LSK3L"}),
    [](const auto& info) { return std::string(info.param.name); });

// ERASE gives back the route executed, on the pages and in the EXEC file, however much of it
// the edit took away: every entry deleted too.
TEST_F(CduRunwayAndSpeeds, EraseGivesBackTheRouteWhateverTheEditTookAway) {
    const std::pair<const char*, const char*> edits[] = {
        {"one entry deleted", "RTE,NEXT_PAGE,DEL,LSK1R"},
        {"every entry deleted", "RTE,NEXT_PAGE,DEL,LSK1R,DEL,LSK1R"},
    };
    for (const auto& [what, keys] : edits) {
        Press("RELOAD");
        const cdutest::Lines executed = Executed(), rte = Rte();
        Press(keys);
        Press("LSK6L");
        EXPECT_EQ(Executed(), executed) << what;
        EXPECT_EQ(Rte(), rte) << what << "\n" << Screen();
        ExpectOneRoute();
    }
}

// ERASE on LEGS gives back the route executed and leaves the pilot on the sub-page he was on,
// whatever the edit was.
TEST_F(CduRunwayAndSpeeds, EraseOnLegsStaysOnTheSubPageShown) {
    const std::pair<const char*, const char*> edits[] = {
        {"a waypoint deleted", "LEGS,DEL,LSK3L"},
        {"a direct-to", "LEGS,KRS,LSK1L"},
        {"a waypoint put in", "LEGS,ZETEL,LSK2L"},
        {"a cruise level", "CRZ,FL290,LSK1L,LEGS"},
        {"a departure runway", "RTE,07R,LSK3L,LEGS"},
        {"a destination", "RTE,ZXLN,LSK1R,LEGS"},
        {"a deletion on sub-page 2", "LEGS,NEXT_PAGE,DEL,LSK2L,PREV_PAGE"},
    };
    for (const auto& [what, keys] : edits) {
        Press(std::string("RELOAD,") + keys);
        EXPECT_NE(Row(0).find("MOD RTE LEGS    1/"), std::string::npos) << what << "\n" << Screen();
        Press("LSK6L");
        EXPECT_NE(Row(0).find("ACT RTE LEGS    1/3"), std::string::npos) << what << "\n"
                                                                         << Screen();
        EXPECT_FALSE(Route().ExecPending) << what;
    }
}

// The order of the take-off speeds is judged against the speeds the page shows: after a new
// flap setting the lines are empty, and V1 and VR typed there are taken, a V2 under VR is not.
TEST_F(CduRunwayAndSpeeds, TakeoffSpeedsAreJudgedAgainstTheSpeedsShown) {
    Press("RELOAD,INIT_REF,LSK4L,15,LSK1L,CLR");
    for (int line : {2, 4, 6}) EXPECT_EQ(Row(line).substr(19), "     ") << Screen();
    Press("160,LSK1R");
    EXPECT_EQ(vb::Trim(Row(13)), "") << Screen();
    EXPECT_EQ(vb::Trim(Row(2)).substr(vb::Trim(Row(2)).size() - 5), "160KT") << Screen();
    Press("165,LSK2R");
    EXPECT_EQ(vb::Trim(Row(13)), "") << Screen();
    Press("120,LSK3R");
    EXPECT_EQ(vb::Trim(Row(13)), "INVALID ENTRY") << Screen();
    EXPECT_EQ(Row(8).find("PRE-FLT COMPLETE"), std::string::npos) << Screen();
    Press("CLR,CLR,CLR,CLR,170,LSK3R");
    EXPECT_EQ(vb::Trim(Row(13)), "") << Screen();
}

// A VIA typed on a waypoint of the executed route is an edit or is refused: DIRECT waits for
// EXEC (RTE and LEGS MOD, the airway's fixes gone from LEGS) and ERASE gives the airway back;
// an airway that does not join the waypoints leaves the line and the sub-pages as they were.
TEST_F(CduRunwayAndSpeeds, AViaTypedOnRteIsAnEditOrRefused) {
    Press("RELOAD,RTE,NEXT_PAGE");
    const std::string before = ReadWhole(ExecFile());
    Press("DIRECT,LSK2L");
    EXPECT_NE(Row(0).find("MOD RTE"), std::string::npos) << Screen();
    EXPECT_EQ(Row(4).substr(0, 6), "DIRECT") << Screen();
    EXPECT_TRUE(Route().ExecPending);
    EXPECT_EQ(ReadWhole(ExecFile()), before);
    Press("LEGS");
    EXPECT_EQ(Row(4).substr(0, 3), "MRB") << Screen();
    Press("RTE,NEXT_PAGE,LSK6L,NEXT_PAGE");
    EXPECT_EQ(Row(4).substr(0, 4), "UZ10") << Screen();
    EXPECT_FALSE(Route().ExecPending);

    Press("UZ22,LSK2L");
    EXPECT_EQ(vb::Trim(Row(13)), "INVALID ENTRY") << Screen();
    EXPECT_EQ(Row(4).substr(0, 4), "UZ10") << Screen();
    EXPECT_NE(Row(0).find("ACT RTE         2/2"), std::string::npos) << Screen();
    EXPECT_FALSE(Route().ExecPending);
}

// An arrival chosen while an earlier entry's error shows waits for CLR, as an entry does: the
// destination stays, on ARRIVALS, RTE and LEGS; once CLR has taken the error, the same choice
// breaks the route before the new runway on both pages.
TEST_F(CduRunwayAndSpeeds, AnArrivalChosenWhileAnErrorShowsWaitsForClr) {
    Press("RELOAD,RTE,NEXT_PAGE,MRJ,LSK3R,RTE");
    const std::vector<std::string> rte = cdutool::RteRoute();
    Press("LEGS");
    const std::vector<std::string> legs = cdutool::LegsRoute();
    Press("DEP_ARR,LSK2R,LSK1R");
    ASSERT_EQ(vb::Trim(Row(4)), "14") << Screen();
    Press("LSK2R");
    EXPECT_EQ(vb::Trim(Row(13)), "NOT IN DATABASE") << Screen();
    EXPECT_EQ(Screen().find("<SEL>"), std::string::npos) << Screen();
    EXPECT_EQ(planning::Trip().Des().RwNr, "32");
    Press("RTE");
    EXPECT_EQ(cdutool::RteRoute(), rte);
    Press("LEGS");
    EXPECT_EQ(cdutool::LegsRoute(), legs);

    Press("DEP_ARR,LSK2R,LSK1R,CLR,LSK2R");
    EXPECT_NE(Row(2).find("<SEL>    14"), std::string::npos) << Screen();
    EXPECT_EQ(planning::Trip().Des().RwNr, "14");
    Press("RTE");
    const std::vector<std::string> chosen = cdutool::RteRoute();
    EXPECT_EQ(std::vector<std::string>(chosen.end() - 2, chosen.end()),
              (std::vector<std::string>{"#####", "RW14"}));
    Press("LEGS");
    EXPECT_FALSE(cdutool::RouteMismatch(chosen, cdutool::LegsRoute()));
}

// RTE's origin, runway and destination lines name what the trip holds, whatever was typed or
// looked at before: an edit calculated afterwards (here an RTE delete, while the refusal's
// message still shows) flies from and to the airports and runway executed, and nothing fails.
TEST_F(CduRunwayAndSpeeds, ARefusedOrLookedAtAirportLeavesTheRouteItsAirports) {
    const std::pair<const char*, const char*> cases[] = {
        {"an origin not in the database", "RTE,ZZZZ,LSK1L"},
        {"a destination not in the database", "RTE,ZZZZ,LSK1R"},
        {"a runway not in the database", "RTE,07X,LSK3L"},
        {"a company route not saved", "RTE,NOPLAN,LSK2L"},
        {"the origin's arrivals looked at", "DEP_ARR,LSK1R"},
    };
    for (const auto& [what, keys] : cases) {
        SCOPED_TRACE(what);
        Press("RELOAD");
        const std::string name = planning::Trip().name;
        PressEachChecked(std::string(keys) + ",RTE,NEXT_PAGE,DEL,LSK2R,RTE");
        EXPECT_EQ(Row(2), "ZXFA                ZXMB") << Screen();
        EXPECT_EQ(Row(6).substr(0, 3), "25L") << Screen();
        EXPECT_EQ(planning::Trip().dep().RwNr, "25L");
        EXPECT_EQ(planning::Trip().Des().AptIcao, "ZXMB");
        EXPECT_EQ(planning::Trip().name, name);
        const std::vector<std::string> rte = cdutool::RteRoute();
        Press("LEGS");
        EXPECT_EQ(Row(1).substr(0, 3), "84\xb0") << Screen();
        EXPECT_FALSE(cdutool::RouteMismatch(rte, cdutool::LegsRoute()));
        for (const std::string& message : session.Messages())
            EXPECT_EQ(message.find("Error"), std::string::npos) << message;
    }
}

}  // namespace

namespace {

// A route typed and activated in cruise, then executed: leg 0 is where the aircraft is, never a
// position nobody set.
TEST_F(CduRunwayAndSpeeds, ARouteActivatedInCruiseStartsWhereTheAircraftIs) {
    Cdu().SetPhaseOfFlightEnum(4);
    PressEachChecked(
        "LSK1L,LSK6R,ZXFA,LSK2L,LSK6R,ZXFA,LSK1L,RTE,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R,"
        "UZ10,LSK2L,MRB,LSK2R,PREV_PAGE,LSK6R,EXEC" +
        kEveryPage);
    const std::vector<FlightplanLeg> legs = ExecutedLegs();
    ASSERT_GT(legs.size(), 2u);
    EXPECT_FALSE(legs[0].Lat == 0 && legs[0].Lon == 0) << vb::Trim(legs[0].ID);
}

}  // namespace

namespace {

// CRZ names no destination before RTE names one; a cruise level waiting for EXEC is MOD on
// DES as on CLB and CRZ, whose figures all three show.
TEST_F(CduRunwayAndSpeeds, FiguresPagesNameOnlyWhatTheRouteHolds) {
    Press("CRZ");
    EXPECT_EQ(vb::Trim(Row(7)), "FUEL AT") << Screen();
    Press("RELOAD,CRZ");
    EXPECT_EQ(vb::Trim(Row(7)), "FUEL AT ZXMB") << Screen();
    Press("FL290,LSK1L");
    for (const char* page : {"CLB", "CRZ", "DES"}) {
        Press(page);
        EXPECT_EQ(vb::Trim(Row(0)).rfind("MOD ", 0), 0u) << page << "\n" << Screen();
    }
    Press("EXEC,DES");
    EXPECT_EQ(vb::Trim(Row(0)).rfind("MOD ", 0), std::string::npos) << Screen();
}

}  // namespace

namespace {

// The frame's fuel on board and gross weight there from the start: the first RELOAD's pages
// show what it published, as a second's do.
TEST_F(CduRunwayAndSpeeds, TheFirstReloadWithAFrameShowsWhatItPublished) {
    fms::Host().Values.FuelOnBoard = 23964;
    fms::Host().Values.GrossWeight = 160000;
    PressEachChecked("RELOAD" + kEveryPage + ",INIT_REF,LSK3L,RELOAD" + kEveryPage);
}

}  // namespace

namespace {

// Where the aircraft is in the air, RELOAD and a direct-to build leg 0 where a frame placed the
// aircraft, and nowhere else: before anything has placed it (the panel's position still 0N 0E)
// the route is flown from the point it starts at. An active waypoint typed before an in-flight
// RELOAD moves the route on and publishes it a second time, and the pages show that.
struct InFlight {
    const char* name;
    bool frameSaysAirborne;  // else only the CDU's phase says so, set to CRZ after a RELOAD
    bool placed;
    std::string keys;  // after a RELOAD, unless they hold one
};

class CduInFlight : public CduRunwayAndSpeeds, public ::testing::WithParamInterface<InFlight> {};

TEST_P(CduInFlight, LegZeroIsWhereSomethingPlacedTheAircraft) {
    const InFlight& c = GetParam();
    planning::PanelServices& panel = planning::Panel();
    panel.MapLat = c.placed ? 49.9f : 0.0f;
    panel.MapLon = c.placed ? 8.4f : 0.0f;
    if (c.frameSaysAirborne) {
        panel.OnGround = false;
        panel.CurrentGAlt = 9000;
        panel.CurrentIAS = 250;
        panel.PeerLinkConnected = true;
    }
    if (c.keys.find("RELOAD") == std::string::npos) {
        Press("RELOAD");
        if (!c.frameSaysAirborne) Cdu().SetPhaseOfFlightEnum(4);
    }
    PressEachChecked(c.keys + kEveryPage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CduInFlight,
    ::testing::Values(InFlight{"ReloadNotPlaced", true, false, "RELOAD"},
                      InFlight{"ReloadPlaced", true, true, "RELOAD"},
                      InFlight{"ReloadMovedOnToZobik", true, true, "ZOBIK,RELOAD"},
                      InFlight{"ReloadMovedOnToZirun", true, true, "ZIRUN,RELOAD"},
                      InFlight{"DirectToNotPlaced", true, false, "LEGS,KRS,LSK1L,EXEC"},
                      InFlight{"DirectToPlaced", true, true, "LEGS,KRS,LSK1L,EXEC"},
                      InFlight{"DirectToInCruiseNotPlaced", false, false, "LEGS,KRS,LSK1L,EXEC"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A publication no key made (the route moved on past a waypoint, as the panel's tick does it)
// draws the figures page in front from what it published, as EXEC's does.
TEST_F(CduRunwayAndSpeeds, AWaypointPassedRedrawsTheFiguresPageInFront) {
    planning::PanelServices& panel = planning::Panel();
    panel.MapLat = 49.9f;
    panel.MapLon = 8.4f;
    panel.OnGround = false;
    panel.CurrentGAlt = 9000;
    panel.CurrentIAS = 250;
    for (const char* page : {"INIT_REF,LSK3L", "INIT_REF,LSK4L", "CLB", "CRZ", "DES"}) {
        Press(std::string("RELOAD,") + page);
        ASSERT_TRUE(planning::Fms().ReshuffleWpts);
        ASSERT_TRUE(planning::Fms().ReshuffleWpts("ZIRUN"));
        const auto broken = cdutool::PublishedStateBroken(session);
        EXPECT_FALSE(broken) << page << ": " << *broken << "\n" << Screen();
    }
}

}  // namespace
