// The route a pilot builds on the CDU is the route every page shows and EXEC flies: edits on
// LEGS seen on RTE and executed, keys that find the line's entry or leg below a discontinuity,
// EXEC never across a discontinuity, a new destination, the page titles, the intercept course,
// and entries a page cannot use. Key sequences on a copy of the sample share; the route the
// pages list is compared with the EXEC file that the other panels fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "fms/ExchangeFiles.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"
#include "tests/fms/CduRouteSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cdutest::Lines;

using CduRoute = cdutest::CduRoute;

// --- what LEGS edits, RTE shows and EXEC flies --------------------------------------------------

struct LegsEdit {
    const char* name;
    const char* keys;
    Lines rte;          // the RTE route lines after the edit
    Lines gone;         // not flown
    const char* first;  // the first waypoint flown
};

class CduLegsEdit : public CduRoute, public ::testing::WithParamInterface<LegsEdit> {};

TEST_P(CduLegsEdit, RteShowsItAndExecFliesIt) {
    const LegsEdit& c = GetParam();
    Press(cdutest::kRouteKeys);
    Press(c.keys);
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    EXPECT_EQ(Text(Rte()), Text(c.rte)) << Screen();
    ExpectOneRoute();
    Press("RTE,EXEC");
    const Lines flown = Executed();
    ASSERT_FALSE(flown.empty()) << "EXEC wrote no route";
    EXPECT_EQ(flown.front(), c.first) << Text(flown);
    for (const std::string& id : c.gone) EXPECT_FALSE(Has(flown, id)) << id << ": " << Text(flown);
    ExpectOneRoute();
}

INSTANTIATE_TEST_SUITE_P(
    Edits, CduLegsEdit,
    ::testing::Values(LegsEdit{"DirectTo",
                               "LEGS,ZUMIR,LSK1L",
                               {"ZUMIR", "MRB", "RW32"},
                               {"FLW", "ZOBIK", "KRS"},
                               "ZUMIR"},
                      // MRB away: a break before the runway, closed with the runway's ident.
                      LegsEdit{"DeleteClosedAtTheRunway",
                               "LEGS,NEXT_PAGE,DEL,LSK5L,RW32,LSK5L",
                               {"FLW", "ZIRUN", "RW32"},
                               {"MRB"},
                               "FLW"},
                      // TAV away, the break closed with ZETEL: ZALOR and BRL go with it.
                      LegsEdit{"BreakClosedByALaterWaypoint",
                               "LEGS,DEL,LSK5L,ZETEL,LSK5L",
                               {"FLW", "ZUMIR", "ZETEL", "MRB", "RW32"},
                               {"TAV", "ZALOR", "BRL"},
                               "FLW"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CduRoute, ABreakClosedOnLegsAndExecutedLeavesNoneOnRte) {
    Press(cdutest::kPreflightKeys + ",EXEC");
    Press("LEGS,NEXT_PAGE,DEL,LSK5L");
    EXPECT_EQ(Text(Rte()), "FLW ZIRUN ##### RW32 ");
    Press("LEGS");
    ShowSubPage(2);
    ASSERT_EQ(Row(10).substr(0, 5), "#####") << Screen();
    Press("RW32,LSK5L,EXEC");
    EXPECT_EQ(Text(Rte()), "FLW ZIRUN RW32 ");
    EXPECT_FALSE(Has(Legs(), "#####"));
    EXPECT_FALSE(Has(Executed(), "MRB"));
}

// --- DEL on the line the pilot sees
// ---------------------------------------------------------------

struct Delete {
    const char* name;
    const char* keys;  // after ZOBIK's delete put a break after FLW
    const char* gone;  // the waypoint deleted; none: refused
    bool rte = false;  // pressed on RTE (whose airway may go with its entry)
};

class CduDeleteBelowABreak : public CduRoute, public ::testing::WithParamInterface<Delete> {};

TEST_P(CduDeleteBelowABreak, DeletesTheLinePressed) {
    const Delete& c = GetParam();
    Press(cdutest::kRouteKeys);
    // LEGS: FLW, the break, KRS ZUMIR TAV; ZALOR BRL ZETEL ZIRUN MRB; RW32. RTE: FLW, the
    // break, KRS, MRB, RW32.
    Press("LEGS,DEL,LSK2L");
    const Lines before = c.rte ? Rte() : Legs();
    if (c.rte) Press("RTE");
    ShowSubPage(c.rte ? 2 : 1);
    Press(c.keys);
    const Lines after = c.rte ? cdutool::RteRoute() : cdutool::LegsRoute();
    if (*c.gone == '\0') {
        EXPECT_EQ(Scratchpad(), "INVALID DELETE          ");
        EXPECT_EQ(Text(after), Text(before));
    } else {
        EXPECT_FALSE(Has(after, c.gone)) << Text(after);
        for (const std::string& id : before)
            if (id != c.gone && id != "#####") {
                EXPECT_TRUE(Has(after, id)) << id << " went too";
            }
    }
    ExpectOneRoute();
}

INSTANTIATE_TEST_SUITE_P(Lines, CduDeleteBelowABreak,
                         ::testing::Values(Delete{"LegsBreak", "DEL,LSK2L", ""},
                                           Delete{"LegsKrs", "DEL,LSK3L", "KRS"},
                                           Delete{"LegsTav", "DEL,LSK5L", "TAV"},
                                           Delete{"LegsZirun", "NEXT_PAGE,DEL,LSK4L", "ZIRUN"},
                                           Delete{"LegsMrb", "NEXT_PAGE,DEL,LSK5L", "MRB"},
                                           Delete{"RteBreak", "DEL,LSK2R", "", true},
                                           Delete{"RteKrs", "DEL,LSK3R", "KRS", true},
                                           Delete{"RteMrb", "DEL,LSK4R", "MRB", true},
                                           Delete{"RteDestination", "DEL,LSK5R", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CduRoute, TheDestinationIsNoEntryToDeleteAndNoBreakIsExecuted) {
    Press(cdutest::kPreflightKeys);
    Press("RTE,NEXT_PAGE");
    ASSERT_EQ(Row(6), "DIRECT              RW32") << Screen();
    Press("DEL,LSK3R");
    EXPECT_EQ(Scratchpad(), "INVALID DELETE          ");
    EXPECT_EQ(Text(Rte()), "FLW MRB RW32 ");
    Press("CLR,EXEC");
    Lines flown = Executed();
    EXPECT_TRUE(Has(flown, "MRB")) << Text(flown);
    EXPECT_TRUE(Has(flown, "32")) << Text(flown);

    // A break: EXEC is not armed, and neither the key nor new flaps execute.
    const std::string executed = shelltest::ReadFile(ExecFile());
    Press("LEGS,DEL,LSK2L");
    EXPECT_FALSE(Route().ExecPending);
    Press("EXEC,INIT_REF,LSK4L,15,LSK1L");
    EXPECT_EQ(planning::Trip().ToFlap, 15) << "the flaps are stored";
    EXPECT_EQ(shelltest::ReadFile(ExecFile()), executed);
    Route().ExecuteRoute();
    EXPECT_EQ(shelltest::ReadFile(ExecFile()), executed) << "whoever asks";
    EXPECT_FALSE(Route().ExecPending);
}

// --- flaps before the route has waypoints
// ----------------------------------------------------------

TEST_F(CduRoute, FlapsBeforeAnyWaypointAreStoredAndExecuteNothing) {
    Press("RTE,ZXFA,LSK1L,ZXMB,LSK1R,INIT_REF,LSK4L,5,LSK1L");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    EXPECT_EQ(planning::Trip().ToFlap, 5);
    EXPECT_FALSE(planning::Fms().IsExecuted);
    EXPECT_FALSE(fs::exists(ExecFile()));
    Press("RTE");
    EXPECT_EQ(Row(0), "           RTE       1/2");
    Press("NEXT_PAGE,FLW,LSK1R");
    EXPECT_EQ(Row(0), "           RTE       2/2");
    EXPECT_EQ(Text(cdutool::RteRoute()), "FLW ");
    EXPECT_EQ(Page("Rte").RSKAll(1), "ZXMB") << "the destination stays";
}

// --- the destination whatever the breaks ---------------------------------------------------------

TEST_F(CduRoute, LegsShowsTheDestinationWhateverTheBreaks) {
    Press(cdutest::kRouteKeys);
    // ZOBIK, ZUMIR and MRB away: a break after FLW, after KRS and before the runway.
    Press("LEGS,DEL,LSK2L,DEL,LSK4L,NEXT_PAGE,DEL,LSK4L");
    const Lines legs = Legs();
    EXPECT_EQ(std::count(legs.begin(), legs.end(), "#####"), 3) << Text(legs);
    EXPECT_EQ(legs.back(), "RW32") << Text(legs);
    // Every sub-page shows legs: the last one the runway.
    fms::clsCDU& page = Page("Legs");
    for (int16_t p = 1; p <= page.PAGES(); ++p)
        EXPECT_FALSE(page.LSKAll(static_cast<int16_t>((p - 1) * 6 + 1)).empty())
            << "sub-page " << p;
    ShowLastSubPage();
    EXPECT_NE(Screen().find("RW32"), std::string::npos) << Screen();
    ExpectOneRoute();
}

// --- a new destination after EXEC
// -------------------------------------------------------------------

TEST_F(CduRoute, ANewDestinationIsAnEditWhoseRunwayThePilotChooses) {
    Press(cdutest::kPreflightKeys + ",EXEC");
    const std::string executed = shelltest::ReadFile(ExecFile());
    Press("RTE,ZXQT,LSK1R");
    EXPECT_EQ(Title(), "MOD RTE") << Screen();
    EXPECT_EQ(Row(2), "ZXFA                ZXQT");
    // Recalculated to ZXQT, with a break before it until its runway is chosen.
    EXPECT_EQ(Text(Rte()), "FLW MRB ##### RW09 ");
    ExpectOneRoute();
    Press("EXEC");
    EXPECT_EQ(shelltest::ReadFile(ExecFile()), executed) << "nothing chosen, nothing executed";
    Press("RTE,NEXT_PAGE,RW09,LSK3R,EXEC");
    EXPECT_EQ(Text(Rte()), "FLW MRB RW09 ");
    const Lines flown = Executed();
    EXPECT_TRUE(Has(flown, "09")) << Text(flown);
    EXPECT_EQ(planning::Trip().Des().AptIcao, "ZXQT");
    EXPECT_EQ(Title(), "ACT RTE");
}

// --- ACT and MOD --------------------------------------------------------------------------------

TEST_F(CduRoute, ActOnlyForTheExecutedRouteModWhileAnEditWaits) {
    Press(cdutest::kRouteKeys);
    // Activated, never executed: three edits, and the titles say neither ACT nor MOD.
    Press("LEGS,DEL,LSK2L,DEL,LSK3L,ZETEL,LSK2L");
    EXPECT_EQ(Title(), "RTE LEGS") << Screen();
    Press("RTE");
    EXPECT_EQ(Title(), "RTE");
    // The reload executes its route: both pages say so, wherever they are looked at.
    Press("RELOAD,RTE");
    EXPECT_EQ(Title(), "ACT RTE") << Screen();
    EXPECT_EQ(Row(12).substr(0, 6), "<INDEX");
    Press("LEGS");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    // An edit waits for EXEC: MOD with ERASE on both, however many edits (KRS, then TAV).
    for (const char* edit : {"DEL,LSK3L", "DEL,LSK5L"}) {
        Press(edit);
        EXPECT_FALSE(Cdu().IsError()) << Screen();
        EXPECT_EQ(Title(), "MOD RTE LEGS") << Screen();
        EXPECT_EQ(Row(12).substr(0, 6), "<ERASE");
    }
    Press("RTE");
    EXPECT_EQ(Title(), "MOD RTE");
    // ERASE goes back to the executed route.
    Press("LSK6L");
    EXPECT_EQ(Title(), "ACT RTE") << Screen();
    Press("LEGS");
    EXPECT_EQ(Title(), "ACT RTE LEGS");
    ExpectOneRoute();
}

// --- the intercept course of the leg chosen
// -------------------------------------------------------

struct Intercept {
    const char* to;
    const char* course;  // the label above the waypoint's line on LEGS
};

class CduInterceptCourse : public CduRoute, public ::testing::WithParamInterface<Intercept> {};

TEST_P(CduInterceptCourse, IsTheCourseIntoTheLegChosen) {
    const Intercept& c = GetParam();
    Press(cdutest::kPreflightKeys + ",EXEC");
    Press(std::string("LEGS,") + c.to + ",LSK1L");
    EXPECT_EQ(Row(2).substr(0, 5),
              std::string(c.to) + std::string(5 - std::string(c.to).size(), ' '));
    EXPECT_EQ(Row(11).substr(17), "INT CRS") << Screen();
    EXPECT_EQ(vb::Trim(Row(12).substr(12)), c.course) << Screen();
    // The line after it offers abeam points, whatever the speeds of the legs under it.
    EXPECT_EQ(Row(10).substr(14), "ABEAM PTS>") << Screen();
    // A course entered is the one shown from then on: the aircraft out of ZXFA on a track of
    // 249, south-west of the runway, meets the course 180 into each waypoint ahead of it.
    planning::Panel().MapLat = 50.0f;
    planning::Panel().MapLon = 8.4f;
    planning::Panel().CurrentTrack = 249;
    Press("180,LSK6R");
    EXPECT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(vb::Trim(Row(12).substr(12)), "180") << Screen();
}

INSTANTIATE_TEST_SUITE_P(Waypoints, CduInterceptCourse,
                         ::testing::Values(Intercept{"ZUMIR", "218"}, Intercept{"BRL", "217"},
                                           Intercept{"ZETEL", "219"}),
                         [](const auto& info) { return std::string(info.param.to); });

// --- entries a page cannot use
// --------------------------------------------------------------------

struct Refused {
    const char* name;
    const char* before;  // keys to the page
    const char* entry;   // the entry and its line key
    int row;             // the screen row of the line's value
    const char* message;
};

class CduRefusedEntry : public CduRoute, public ::testing::WithParamInterface<Refused> {};

TEST_P(CduRefusedEntry, ChangesNothingAndSaysWhy) {
    const Refused& c = GetParam();
    Press(c.before);
    const std::string line = Row(c.row);
    Press(c.entry);
    EXPECT_EQ(Row(c.row), line) << Screen();
    EXPECT_EQ(vb::RTrim(Scratchpad()), c.message) << Screen();
}

const std::string kRouteLegs = std::string(cdutest::kRouteKeys) + ",LEGS";
const std::string kRouteArrivals = std::string(cdutest::kRouteKeys) + ",DEP_ARR,LSK2R";
const std::string kRouteHeader = std::string(cdutest::kRouteKeys) + ",PREV_PAGE";
const std::string kRouteLines = std::string(cdutest::kRouteKeys) + ",RTE,NEXT_PAGE";

INSTANTIATE_TEST_SUITE_P(
    Pages, CduRefusedEntry,
    ::testing::Values(
        Refused{"Reserves", "INIT_REF,LSK3L", "XY,LSK4L", 8, "INVALID ENTRY"},
        Refused{"RunwayExtension", kRouteArrivals.c_str(), "ABC,LSK3R", 6, "INVALID ENTRY"},
        Refused{"HoldFix", "HOLD", "ZZZZZ,LSK1L", 2, "NOT IN DATABASE"},
        Refused{"HoldQuadrant", "HOLD", "ABC,LSK2L", 4, "INVALID ENTRY"},
        Refused{"HoldLegTime", "HOLD", "X,LSK4L", 8, "INVALID ENTRY"},
        Refused{"LegsUnknownRunway", kRouteLegs.c_str(), "RW99,LSK3L", 6, "NOT IN DATABASE"},
        Refused{"LegsUnknownIdent", kRouteLegs.c_str(), "QQQQQ,LSK3L", 6, "NOT IN DATABASE"},
        // Numbers out of what the aircraft file and the performance model allow.
        Refused{"ReservesBelowZero", "INIT_REF,LSK3L", "-2,LSK4L", 8, "INVALID ENTRY"},
        Refused{"ReservesAboveTheFuelItHolds", "INIT_REF,LSK3L", "42,LSK4L", 8, "INVALID ENTRY"},
        Refused{"CruiseAboveTheCeiling", "INIT_REF,LSK3L", "FL999,LSK1R", 2, "INVALID ENTRY"},
        Refused{"TransitionBelowZero", "INIT_REF,LSK3L", "-500,LSK4R", 8, "INVALID ENTRY"},
        Refused{"TransitionAboveAnyInUse", "INIT_REF,LSK3L", "25000,LSK4R", 8, "INVALID ENTRY"},
        Refused{"V1Zero", "INIT_REF,LSK4L", "0,LSK1R", 2, "INVALID ENTRY"},
        Refused{"VRBelowZero", "INIT_REF,LSK4L", "-10,LSK2R", 4, "INVALID ENTRY"},
        Refused{"V2AboveTheClimbSpeed", "INIT_REF,LSK4L", "300,LSK3R", 6, "INVALID ENTRY"},
        Refused{"ClimbLevelBelowZero", "CLB", "-3000,LSK1L", 2, "INVALID ENTRY"},
        Refused{"CruiseLevelAboveTheCeiling", "CRZ", "FL999,LSK1L", 2, "INVALID ENTRY"},
        Refused{"RunwayExtensionBelowZero", kRouteArrivals.c_str(), "-4,LSK3R", 6, "INVALID ENTRY"},
        // Entries nothing would use.
        Refused{"AirportAsARouteWaypoint", kRouteLines.c_str(), "ZXQT,LSK4R", 8, "INVALID ENTRY"},
        Refused{"AirportAsALeg", kRouteLegs.c_str(), "ZXQT,LSK3L", 6, "INVALID ENTRY"},
        Refused{"LegsConstraint", kRouteLegs.c_str(), "250/10000,LSK2R", 4, "INVALID ENTRY"},
        Refused{"FixUnknown", "FIX", "ZZZZZ,LSK1L", 2, "NOT IN DATABASE"},
        Refused{"FixRadialDistance", "FIX", "ABC,LSK2L", 4, "INVALID ENTRY"},
        Refused{"DestinationIsTheOrigin", kRouteHeader.c_str(), "ZXFA,LSK1R", 2, "INVALID ENTRY"},
        Refused{"OriginUnknown", kRouteHeader.c_str(), "ZZZZ,LSK1L", 2, "NOT IN DATABASE"},
        Refused{"DestinationUnknown", kRouteHeader.c_str(), "ZZZZ,LSK1R", 2, "NOT IN DATABASE"},
        Refused{"DepartureRunwayUnknown", kRouteHeader.c_str(), "07X,LSK3L", 6, "NOT IN DATABASE"},
        Refused{"CompanyRouteUnknown", kRouteHeader.c_str(), "NOPLAN,LSK2L", 4, "NOT IN DATABASE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CduRoute, LegsLinesKeepTheirLegWhenAnEntryIsRefused) {
    Press(cdutest::kRouteKeys);
    Press("LEGS");
    const std::string krs = Row(6);
    ASSERT_EQ(krs.substr(0, 3), "KRS");
    for (const char* entry : {"RW99,LSK3L", "QQQQQ,LSK3L", "A/B,LSK3L"}) {
        Press(entry);
        EXPECT_EQ(Row(6), krs) << entry;
        EXPECT_TRUE(Cdu().IsError()) << entry;
        Press("CLR,CLR,CLR,CLR,CLR,CLR");
    }
    ExpectOneRoute();
}

TEST_F(CduRoute, NothingIsInsertedAcrossABreakAndTheLineSaysSo) {
    Press(cdutest::kRouteKeys);
    Press("LEGS,DEL,LSK2L");
    const std::string zumir = Row(8);
    ASSERT_EQ(zumir.substr(0, 5), "ZUMIR") << Screen();
    Press("ZETEL,LSK4L");
    EXPECT_EQ(Row(8), zumir);
    // Not the waypoint is wrong: the break must be closed first.
    EXPECT_EQ(vb::RTrim(Scratchpad()), "CLOSE DISCONTINUITY");
    ExpectOneRoute();
}

TEST_F(CduRoute, HoldLinesTakeWhatTheyAskFor) {
    Press("HOLD,ZOBIK,LSK1L,NE/045,LSK2L,270/R,LSK3L,1.5,LSK4L,4.2,LSK5L");
    EXPECT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(Row(2).substr(0, 5), "ZOBIK");
    EXPECT_EQ(Row(4).substr(0, 6), "NE/045");
    EXPECT_EQ(Row(6).substr(0, 5), "270/R");
}

// --- take-off speeds and screen text -------------------------------------------------------------

TEST_F(CduRoute, TakeoffSpeedsAreDashesUntilComputed) {
    Press("INIT_REF,LSK4L,LSK1R,LSK2R,LSK3R");
    EXPECT_EQ(Row(2).substr(21), "---") << Screen();
    EXPECT_EQ(Row(4).substr(21), "---");
    EXPECT_EQ(Row(6).substr(21), "---");
    Press(cdutest::kPreflightKeys + ",EXEC,INIT_REF,LSK4L");
    EXPECT_EQ(Row(2).substr(19), "137KT") << Screen();
    EXPECT_EQ(Row(6).substr(19), "149KT");
}

TEST_F(CduRoute, TheBreaksTextTakesItsWholeRow) {
    Press(cdutest::kRouteKeys);
    // FLW, a break, KRS, ZUMIR, a break, ZALOR: ZALOR on line 1 of RTE sub-page 3.
    Press("LEGS,DEL,LSK2L,DEL,LSK5L,RTE");
    ShowSubPage(3);
    EXPECT_EQ(Row(1), " --ROUTE DISCONTINUITY--") << Screen();
    EXPECT_EQ(Row(2).substr(19), "ZALOR");
}

TEST_F(CduRoute, AReversedRouteIsTheRouteOfBothPages) {
    Press(cdutest::kRouteKeys);
    Press("PREV_PAGE,LSK5R");
    EXPECT_EQ(Text(Rte()), "MRB FLW ");
    EXPECT_TRUE(Has(Legs(), "MRB")) << Screen();
    ExpectOneRoute();
}

// REVERSE turns round only a route between two airports: with the origin alone it is refused
// and the origin stays.
TEST_F(CduRoute, AReverseWithoutADestinationIsRefused) {
    Press("RTE,ZXFA,LSK1L,ABC,LSK5R,CLR,CLR,CLR,CLR");
    ASSERT_EQ(Row(10).substr(16), "REVERSE>") << Screen();
    Press("LSK5R");
    EXPECT_EQ(vb::Trim(Row(13)), "INVALID ENTRY") << Screen();
    EXPECT_EQ(Row(2).substr(0, 4), "ZXFA") << Screen();
    EXPECT_EQ(planning::Trip().dep().AptIcao, "ZXFA");
    for (const std::string& message : session.Messages())
        EXPECT_EQ(message.find("Error"), std::string::npos) << message;
}

TEST_F(CduRoute, AReloadOverAnErrorShownStillCalculatesItsRoute) {
    // DEL on a prompt: "INVALID DELETE" stays in the scratchpad.
    Press("DEL,LSK1L");
    ASSERT_TRUE(Cdu().IsError());
    Press("RELOAD");
    EXPECT_FALSE(Cdu().IsError());
    EXPECT_TRUE(Has(Executed(), "FLW")) << "the executed route has its legs";
    EXPECT_TRUE(Has(Legs(), "FLW")) << Screen();
    ExpectOneRoute();
}

TEST_F(CduRoute, LegsEntriesLeaveRteSubPageOneAlone) {
    Press(cdutest::kRouteKeys);
    Press("PREV_PAGE");
    const std::vector<std::string> header = session.Screen();
    Press("LEGS,ZETEL,LSK3L,RTE");
    EXPECT_EQ(Row(4), header[4]) << Screen();
}

}  // namespace
