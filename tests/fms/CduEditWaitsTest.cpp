// An edit of the executed route waits for EXEC: the legs the pilot kept stay in the route
// whatever the breaks, EXEC stays unarmed while a break remains, and nothing but EXEC executes
// the edit. Key sequences on a copy of the sample share; what EXEC executed is read from the
// exchange files the other panels fly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fms/ExchangeFiles.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "performance/clsAcft.h"
#include "planning/FlightplanLeg.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"
#include "tests/fms/CduRouteSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

using cdutest::Lines;
using CduRoute = cdutest::CduRoute;

// The sample pre-flight executed: ZXFA 25L, FLW, UZ10 to MRB, ZXMB 32. LEGS lists FLW ZOBIK
// KRS ZUMIR TAV on sub-page 1, ZALOR BRL ZETEL ZIRUN MRB on sub-page 2, RW32 on sub-page 3.
class CduEditWaits : public cdutest::CduRoute {
  protected:
    void SetUp() override { Press(cdutest::kPreflightKeys + ",EXEC"); }
    std::string Read(const std::string& file) const {
        return shelltest::ReadFile(session.Folder() + "/FMS/" + file);
    }
    // LEGS from sub-page 1 on, as a pilot pages through it.
    Lines LegsFromTheTop() {
        Press("LEGS");
        ShowSubPage(1);
        return cdutool::LegsRoute();
    }
    bool LeftOutSaid() const {
        for (const std::string& m : session.Messages())
            if (m.find("Left out") != std::string::npos) return true;
        return false;
    }
};

// --- LEGS deletes keep every leg the pilot did not delete --------------------------------------

struct Closing {
    int16_t subPage;
    const char* keys;
};

struct KeptLegs {
    const char* name;
    const char* deletes;   // from LEGS sub-page 1
    Lines withBreaks;      // LEGS after the deletes
    std::vector<Closing> closings;  // each break closed in turn
    Lines flown;           // the legs EXEC then flies (leg 0 left out)
};

class CduKeptLegs : public CduEditWaits, public ::testing::WithParamInterface<KeptLegs> {};

TEST_P(CduKeptLegs, OnlyThePressedLegGoesAndExecWaitsForEveryBreak) {
    const KeptLegs& c = GetParam();
    const std::string executed = Read("EXEC");
    Press("LEGS");
    ShowSubPage(1);
    Press(c.deletes);
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(Text(LegsFromTheTop()), Text(c.withBreaks));
    // A break has no speed or altitude of its own to show.
    for (int16_t p = 1; p <= Cdu().Active()->PAGES(); ++p) {
        ShowSubPage(p);
        for (int r = 2; r <= 10; r += 2)
            if (Row(r).compare(0, 5, "#####") == 0) {
                EXPECT_EQ(vb::Trim(Row(r).substr(5)), "") << Screen();
            }
    }
    ExpectOneRoute();
    for (size_t i = 0; i < c.closings.size(); ++i) {
        // A break remains: EXEC is not armed and executes nothing.
        Press("EXEC");
        EXPECT_EQ(Read("EXEC"), executed) << "executed with a break, before closing " << i;
        EXPECT_EQ(Title(), "MOD RTE LEGS") << Screen();
        Press("LEGS");
        ShowSubPage(c.closings[i].subPage);
        Press(c.closings[i].keys);
        ASSERT_FALSE(Cdu().IsError()) << c.closings[i].keys << "\n" << Screen();
        ExpectOneRoute();
    }
    Press("EXEC");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    Lines flown = Executed();
    // The runway and the alternate after it.
    const auto runway = std::find(flown.begin(), flown.end(), "32");
    ASSERT_NE(runway, flown.end()) << Text(flown);
    flown.erase(runway, flown.end());
    EXPECT_EQ(Text(flown), Text(c.flown));
    EXPECT_FALSE(LeftOutSaid()) << session.Messages().back();
}

INSTANTIATE_TEST_SUITE_P(
    Deletes, CduKeptLegs,
    ::testing::Values(
        // BRL away (ZALOR takes the break), then ZALOR (TAV takes it), closed with ZETEL.
        KeptLegs{"BrlThenZalor",
                 "NEXT_PAGE,DEL,LSK2L,DEL,LSK1L",
                 {"FLW", "ZOBIK", "KRS", "ZUMIR", "TAV", "#####", "ZETEL", "ZIRUN", "MRB", "RW32"},
                 {{2, "ZETEL,LSK1L"}},
                 {"FLW", "ZOBIK", "KRS", "ZUMIR", "TAV", "ZETEL", "ZIRUN", "MRB"}},
        // BRL and ZUMIR away: two breaks; ZETEL typed into the later one brings back neither.
        KeptLegs{"BrlThenZumir",
                 "NEXT_PAGE,DEL,LSK2L,PREV_PAGE,DEL,LSK4L",
                 {"FLW", "ZOBIK", "KRS", "#####", "TAV", "ZALOR", "#####", "ZETEL", "ZIRUN",
                  "MRB", "RW32"},
                 {{2, "ZETEL,LSK2L"}, {1, "TAV,LSK4L"}},
                 {"FLW", "ZOBIK", "KRS", "TAV", "ZALOR", "ZETEL", "ZIRUN", "MRB"}},
        // KRS, a navaid along the airway, away; and then TAV, another one.
        KeptLegs{"KrsThenTav",
                 "DEL,LSK3L,DEL,LSK5L",
                 {"FLW", "ZOBIK", "#####", "ZUMIR", "#####", "ZALOR", "BRL", "ZETEL", "ZIRUN",
                  "MRB", "RW32"},
                 {{1, "ZALOR,LSK5L"}, {1, "ZUMIR,LSK3L"}},
                 {"FLW", "ZOBIK", "ZUMIR", "ZALOR", "BRL", "ZETEL", "ZIRUN", "MRB"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- only EXEC executes an edit that waits ------------------------------------------------------

struct TakeoffEntry {
    const char* name;
    const char* keys;
};

class CduTakeoffEntryWithAnEdit : public CduEditWaits,
                                  public ::testing::WithParamInterface<TakeoffEntry> {};

TEST_P(CduTakeoffEntryWithAnEdit, IsKeptAndTheEditWaitsForExec) {
    const std::string executed = Read("EXEC");
    // KRS away, the break closed with ZUMIR: an edit waiting, ERASE offered.
    Press("LEGS");
    ShowSubPage(1);
    Press("DEL,LSK3L,ZUMIR,LSK3L");
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    ASSERT_EQ(Title(), "MOD RTE LEGS") << Screen();
    ASSERT_EQ(Row(12).substr(0, 6), "<ERASE") << Screen();
    Press(std::string("INIT_REF,LSK4L,") + GetParam().keys);
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(Read("EXEC"), executed) << "the entry executed the edit";
    Press("LEGS");
    EXPECT_EQ(Title(), "MOD RTE LEGS") << Screen();
    EXPECT_EQ(Row(12).substr(0, 6), "<ERASE") << Screen();
    EXPECT_TRUE(fms::FMS().Route().ExecPending);
    // ERASE gives back the route executed before the edit, with KRS.
    Press("LSK6L");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    EXPECT_TRUE(Has(Executed(), "KRS")) << Text(Executed());
    // The edit again: EXEC, and only EXEC, executes it.
    Press("LEGS");
    ShowSubPage(1);
    Press("DEL,LSK3L,ZUMIR,LSK3L,EXEC");
    EXPECT_FALSE(Has(Executed(), "KRS")) << Text(Executed());
    EXPECT_TRUE(Has(Executed(), "ZUMIR")) << Text(Executed());
}

INSTANTIATE_TEST_SUITE_P(Entries, CduTakeoffEntryWithAnEdit,
                         ::testing::Values(TakeoffEntry{"Flaps", "15,LSK1L"},
                                           TakeoffEntry{"V1", "140,LSK1R"},
                                           TakeoffEntry{"VR", "143,LSK2R"},
                                           TakeoffEntry{"V2", "150,LSK3R"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- EXEC is lit exactly while something waits for it ------------------------------------------

struct Waiting {
    const char* name;
    const char* keys;  // from a fresh CDU
    bool passFlw;      // then the aircraft passes FLW
    bool waits;        // something waits for EXEC: the lamp lit, EXEC executes it
};

class CduExecLit : public CduRoute, public ::testing::WithParamInterface<Waiting> {};

TEST_P(CduExecLit, OnEveryPageExactlyWhileSomethingWaitsAndOnlyThenExecExecutes) {
    const Waiting& c = GetParam();
    Press(c.keys);
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    if (c.passFlw) {
        // A mile beyond FLW along the airway to ZOBIK, in the air.
        const double flwLat = 50.053, flwLon = 8.638, zobikLat = 49.65, zobikLon = 8.1;
        const double t = 1 / cdutest::GreatCircleNm(flwLat, flwLon, zobikLat, zobikLon);
        ASSERT_TRUE(planning::SequencePassedWaypoint(flwLat + t * (zobikLat - flwLat),
                                                     flwLon + t * (zobikLon - flwLon), 250, 250,
                                                     false));
        ASSERT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "ZOBIK");
    }
    for (const char* page : {"RTE", "LEGS", "INIT_REF,LSK3L", "INIT_REF,LSK4L", "N1_LIMIT", "CLB",
                             "CRZ", "DES", "DEP_ARR", "RTE,NEXT_PAGE", "LEGS,NEXT_PAGE"}) {
        Press(page);
        EXPECT_EQ(Route().ExecPending, c.waits) << page << "\n" << Screen();
        EXPECT_EQ(fms::Host().PendingCommand, c.waits ? fms::kExecLampOn : fms::kExecLampOff)
            << page;
    }
    // EXEC writes the route only where something waited; then nothing does.
    std::filesystem::remove(ExecFile());
    Press("EXEC");
    EXPECT_EQ(std::filesystem::exists(ExecFile()), c.waits);
    Press("RTE,LEGS");
    EXPECT_FALSE(Route().ExecPending) << Screen();
    EXPECT_EQ(fms::Host().PendingCommand, fms::kExecLampOff);
}

const std::string kExecuted = cdutest::kPreflightKeys + ",EXEC";
const std::string kEdit = kExecuted + ",LEGS,DEL,LSK3L,ZUMIR,LSK3L";
const std::string kErased = kEdit + ",LSK6L";
const std::string kEditExecuted = kEdit + ",EXEC";
const std::string kPerfChanged = kExecuted + ",INIT_REF,LSK3L,4,LSK4L";
const std::string kLevelChanged = kExecuted + ",CRZ,FL310,LSK1L";
const std::string kBreak = kExecuted + ",LEGS,DEL,LSK3L";

INSTANTIATE_TEST_SUITE_P(
    States, CduExecLit,
    ::testing::Values(Waiting{"Reloaded", "RELOAD", false, false},
                      Waiting{"ReloadedAndFlwPassed", "RELOAD", true, false},
                      Waiting{"Activated", cdutest::kRouteKeys, false, true},
                      Waiting{"Executed", kExecuted.c_str(), false, false},
                      Waiting{"AnEdit", kEdit.c_str(), false, true},
                      Waiting{"AnEditAndFlwPassed", kEdit.c_str(), true, true},
                      Waiting{"AnEditErased", kErased.c_str(), false, false},
                      Waiting{"AnEditExecuted", kEditExecuted.c_str(), false, false},
                      Waiting{"PerformanceDataChanged", kPerfChanged.c_str(), false, true},
                      Waiting{"CruiseLevelChanged", kLevelChanged.c_str(), false, true},
                      Waiting{"ABreakLeft", kBreak.c_str(), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- leg 0 is named for where it lies, on every path that writes EXEC ---------------------------

enum class Start { Runway, Flw, Aircraft };

struct LegZero {
    const char* name;
    bool passFlw;       // after the pre-flight's EXEC the aircraft passes FLW
    bool cruise;        // then the phase is cruise, the aircraft at 50.0N 8.3E
    const char* keys;   // then these keys
    const char* ident;  // leg 0 of the EXEC file
    Start at;
    // Off the ground as the frame says, with the phase still TAKEOFF (the FS link sends none),
    // the aircraft at 50.0N 8.3E.
    bool offTheGround = false;
};

class CduLegZero : public CduEditWaits, public ::testing::WithParamInterface<LegZero> {};

TEST_P(CduLegZero, IsNamedForWhereItLies) {
    const LegZero& c = GetParam();
    constexpr float kFlwLat = 50.053f, kFlwLon = 8.638f, kPlaneLat = 50.0f, kPlaneLon = 8.3f;
    if (c.passFlw) {
        // A mile beyond FLW along the airway to ZOBIK, in the air.
        const double t = 1 / cdutest::GreatCircleNm(kFlwLat, kFlwLon, 49.65, 8.1);
        ASSERT_TRUE(planning::SequencePassedWaypoint(kFlwLat + t * (49.65 - kFlwLat),
                                                     kFlwLon + t * (8.1 - kFlwLon), 250, 250,
                                                     false));
    }
    if (c.cruise || c.offTheGround) {
        if (c.cruise) Cdu().SetPhaseOfFlightEnum(4);
        if (c.offTheGround) planning::Panel().OnGround = false;
        planning::Panel().MapLat = kPlaneLat;
        planning::Panel().MapLon = kPlaneLon;
    }
    Press(c.keys);
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    const std::vector<FlightplanLeg> exec = ExecutedLegs();
    ASSERT_FALSE(exec.empty());
    EXPECT_EQ(exec[0].TrimmedID(), c.ident);
    const clsApt& dep = planning::Trip().dep();
    const float lat = c.at == Start::Runway ? dep.rwlat : c.at == Start::Flw ? kFlwLat : kPlaneLat;
    const float lon = c.at == Start::Runway ? dep.rwlon : c.at == Start::Flw ? kFlwLon : kPlaneLon;
    EXPECT_NEAR(exec[0].Lat, lat, 1e-3) << c.ident;
    EXPECT_NEAR(exec[0].Lon, lon, 1e-3) << c.ident;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CduLegZero,
    ::testing::Values(
        LegZero{"Executed", false, false, "RTE", "ZXFA", Start::Runway},
        LegZero{"DirectToOnTheGround", false, false, "LEGS,ZOBIK,LSK1L,EXEC", "ZXFA",
                Start::Runway},
        LegZero{"ActivatedInCruise", false, true, "LEGS,DEL,LSK3L,ZUMIR,LSK3L,EXEC", "ZXFA",
                Start::Runway},
        LegZero{"DirectToInCruise", false, true, "LEGS,ZOBIK,LSK1L,EXEC", "P/POS",
                Start::Aircraft},
        LegZero{"FlwPassed", true, false, "RTE", "FLW", Start::Flw},
        LegZero{"FlwPassedAndAnEditExecuted", true, false, "LEGS,DEL,LSK2L,ZUMIR,LSK2L,EXEC",
                "FLW", Start::Flw},
        LegZero{"FlwPassedAndAnEditErased", true, false, "LEGS,DEL,LSK2L,ZUMIR,LSK2L,LSK6L",
                "FLW", Start::Flw},
        LegZero{"FlwPassedAndInCruiseAnEditExecuted", true, true,
                "LEGS,DEL,LSK2L,ZUMIR,LSK2L,EXEC", "FLW", Start::Flw},
        LegZero{"FlwPassedAndADirectToInCruise", true, true, "LEGS,KRS,LSK1L,EXEC", "P/POS",
                Start::Aircraft},
        LegZero{"DirectToOffTheGroundInTakeoff", false, false, "LEGS,ZOBIK,LSK1L,EXEC", "P/POS",
                Start::Aircraft, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- EXEC executes the route as calculated, whatever message is shown ---------------------------

TEST_F(CduEditWaits, ExecOverARefusedEntryExecutesTheRouteAsCalculated) {
    // A direct-to ZETEL from the aircraft off the map's centre, then a course refused.
    planning::Panel().MapLat = 51.5f;
    planning::Panel().MapLon = 2.0f;
    planning::Panel().CurrentTrack = 250;
    Press("LEGS,ZETEL,LSK1L,ABC,LSK6R");
    ASSERT_EQ(vb::RTrim(Scratchpad()), "INVALID ENTRY") << Screen();
    Press("EXEC");
    const std::vector<FlightplanLeg> flown = ExecutedLegs();
    ASSERT_GE(flown.size(), 3u);
    // On the ground the route starts at the departure runway, and every distance is the great
    // circle from the point before.
    const clsApt& dep = planning::Trip().dep();
    EXPECT_NEAR(flown[0].Lat, dep.rwlat, 1e-4);
    EXPECT_NEAR(flown[0].Lon, dep.rwlon, 1e-4);
    for (size_t i = 1; i + 1 < flown.size() && vb::Trim(flown[i].ID) != "32"; ++i) {
        if (flown[i].Type == kTypeProfile) continue;
        size_t from = i - 1;
        while (from > 0 && flown[from].Type == kTypeProfile) --from;
        const double nm = cdutest::GreatCircleNm(flown[from].Lat, flown[from].Lon, flown[i].Lat,
                                                 flown[i].Lon);
        if (flown[i - 1].Type != kTypeProfile) {
            EXPECT_NEAR(flown[i].DxInt, nm, 1.0) << flown[i].ID;
        }
    }
    Press("CLR,CLR,LEGS");
    ShowSubPage(1);
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    EXPECT_EQ(Screen().find("ABEAM PTS>"), std::string::npos) << Screen();
    EXPECT_EQ(cdutool::LegsRoute().front(), "ZETEL") << Screen();
}

// --- the intercept course offered --------------------------------------------------------------

TEST_F(CduEditWaits, TheCourseIntCrsOffersIsTakenOrRefusedAsAnyOther) {
    // At the departure runway on a track of 250, direct to ZETEL: INT CRS offers the course of
    // ZETEL's leg, which meets the track behind the aircraft.
    const clsApt& dep = planning::Trip().dep();
    planning::Panel().MapLat = dep.rwlat;
    planning::Panel().MapLon = dep.rwlon;
    planning::Panel().CurrentTrack = 250;
    Press("LEGS,ZETEL,LSK1L");
    ASSERT_EQ(Row(11).substr(17), "INT CRS") << Screen();
    const std::string offered = vb::Trim(Row(12).substr(12));
    ASSERT_FALSE(offered.empty()) << Screen();
    const std::string screen = Screen();
    for (const std::string& keys : {offered + ",LSK6R", std::string("LSK6R,LSK6R")}) {
        Press(keys);
        EXPECT_EQ(vb::RTrim(Scratchpad()), "INVALID ENTRY") << keys << "\n" << Screen();
        Press("CLR,CLR,CLR,CLR,CLR");
        EXPECT_EQ(vb::RTrim(Scratchpad()), "") << keys;
    }
    EXPECT_EQ(Screen(), screen);
}

// --- the LEGS key --------------------------------------------------------------------------------

TEST_F(CduEditWaits, TheLegsKeyOpensTheFirstSubPage) {
    for (const char* keys : {"LEGS,NEXT_PAGE,RTE,LEGS", "LEGS,NEXT_PAGE,NEXT_PAGE,LEGS",
                             "LEGS,NEXT_PAGE,INIT_REF,LEGS"}) {
        Press(keys);
        EXPECT_EQ(Cdu().Active()->PAGE(), 1) << keys;
        EXPECT_EQ(Row(0).substr(21), "1/3") << keys;
    }
    // An entry lands on the line the pilot reads: ZUMIR on KRS's line 3 of sub-page 1.
    Press("ZUMIR,LSK3L");
    EXPECT_EQ(Text(LegsFromTheTop()).substr(0, 22), "FLW ZOBIK ZUMIR TAV ZA") << Screen();
}

// --- the take-off speeds' order -----------------------------------------------------------------

TEST_F(CduEditWaits, TakeoffSpeedsKeepTheirOrder) {
    Press("INIT_REF,LSK4L");
    const clsAcft& a = planning::Trip().Acft();
    const int v1 = a.Velocity1(), vr = a.VelocityR(), v2 = a.Velocity2();
    ASSERT_TRUE(v1 > 0 && v1 <= vr && vr <= v2) << v1 << " " << vr << " " << v2;
    struct Entry {
        int speed;
        const char* key;
        bool taken;
    };
    for (const Entry& e : {Entry{vr + 1, "LSK1R", false}, Entry{v1 - 1, "LSK2R", false},
                           Entry{v2 + 1, "LSK2R", false}, Entry{vr - 1, "LSK3R", false},
                           Entry{vr, "LSK1R", true}, Entry{v2, "LSK2R", true}}) {
        Press(std::to_string(e.speed) + "," + e.key);
        const std::string what = std::to_string(e.speed) + " on " + e.key;
        EXPECT_EQ(vb::RTrim(Scratchpad()), e.taken ? "" : "INVALID ENTRY") << what;
        Press("CLR,CLR,CLR,CLR");
    }
    EXPECT_EQ(a.Velocity1(), vr);
    EXPECT_EQ(a.VelocityR(), v2);
    EXPECT_EQ(a.Velocity2(), v2);
}

// --- a page drawn after another -----------------------------------------------------------------

TEST_F(CduEditWaits, DepArrIndexKeepsItsCentreWhateverPageWasDrawnBefore) {
    Press("MENU,DEP_ARR");
    const std::string index = Screen();
    ASSERT_EQ(Row(2), "<DEP      ZXFA      ARR>") << index;
    // APPROACH REF and PERF INIT place their centre texts to the right.
    for (const char* before : {"INIT_REF,LSK4R", "INIT_REF,LSK3L", "CRZ"}) {
        Press(std::string(before) + ",DEP_ARR");
        EXPECT_EQ(Screen(), index) << "after " << before;
    }
}

// --- a new cruise level is an edit ---------------------------------------------------------------

class CduCruiseLevelEdit : public CduEditWaits {
  protected:
    // Every LEGS sub-page, as a pilot pages through them.
    std::string LegsPages() {
        Press("LEGS");
        std::string all;
        for (int16_t p = 1; p <= Cdu().Active()->PAGES(); ++p) {
            ShowSubPage(p);
            all += Screen();
        }
        return all;
    }
    static bool Holds(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

TEST_F(CduCruiseLevelEdit, WaitsForExecAndEraseGivesBackTheLevelExecuted) {
    Press("CRZ,FL250,LSK1L,EXEC");
    ASSERT_EQ(Title(), "CRZ") << Screen();
    const std::string exec250 = Read("EXEC"), prof250 = Read("PROF"), crz250 = Screen();
    ASSERT_TRUE(Holds(LegsPages(), "FL250"));

    // FL310: shown on every page that shows the level, marked as an edit, executed nowhere.
    Press("CRZ,FL310,LSK1L");
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(Title(), "MOD CRZ") << Screen();
    EXPECT_EQ(Row(2).substr(0, 5), "FL310") << Screen();
    EXPECT_NE(Row(4), crz250.substr(4 * 25, 24)) << "the time and distance to T/D of FL310";
    const std::string crz310 = Row(4);
    Press("CLB");
    EXPECT_EQ(Title(), "MOD CLB") << Screen();
    EXPECT_EQ(Row(2).substr(0, 5), "FL310") << Screen();
    const std::string legs310 = LegsPages();
    EXPECT_TRUE(Holds(legs310, "MOD RTE LEGS")) << legs310;
    EXPECT_TRUE(Holds(legs310, "FL310")) << legs310;
    EXPECT_TRUE(Holds(legs310, "<ERASE")) << legs310;
    EXPECT_EQ(Read("PROF"), prof250);
    EXPECT_EQ(Read("EXEC"), exec250);
    Press("RTE");
    EXPECT_EQ(Title(), "MOD RTE") << Screen();

    // ERASE: FL250 and its profile back, on every page.
    Press("LEGS,LSK6L");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    EXPECT_EQ(planning::Trip().Acft().CruiseFL(), 250);
    EXPECT_EQ(Read("PROF"), prof250) << "ERASE executed a level never executed";
    const std::string legs250 = LegsPages();
    EXPECT_FALSE(Holds(legs250, "FL310")) << legs250;
    Press("CRZ");
    EXPECT_EQ(Screen(), crz250);

    // FL310 again, executed on the CRZ page: the page shows FL310's figures at once.
    Press("FL310,LSK1L,EXEC");
    EXPECT_EQ(Title(), "CRZ") << Screen();
    EXPECT_EQ(Row(4), crz310) << Screen();
    const std::string afterExec = Screen();
    Press("CRZ");
    EXPECT_EQ(Screen(), afterExec) << "shown again, the page is the same";
    Press("LEGS");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    const auto prof = fms::ReadExchangeFile(session.Folder() + "/FMS/PROF");
    ASSERT_TRUE(prof);
    bool cruise = false, at310 = false;
    for (const FlightplanLeg& g : *prof) {
        if (vb::Trim(g.ID) == "T/C") cruise = true;
        if (cruise) at310 = at310 || g.Alt == 31000;
        if (vb::Trim(g.ID) == "T/D") cruise = false;
    }
    EXPECT_TRUE(at310) << "EXEC's profile cruises at FL310";
}

// --- a cruise level typed before the weight was known -----------------------------------------

TEST_F(CduRoute, ALevelAboveWhatTheWeightAllowsIsPlannedAtTheHighestItAllows) {
    // FL370 on an empty PERF INIT (the aircraft's ceiling the only limit known then), then the
    // rest of the pre-flight.
    Press("LSK1L,LSK6R,ZXFA,LSK2L,LSK6R,ZXFA,LSK1L,INIT_REF,LSK3L,FL370,LSK1R");
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    Press(
        "RTE,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R,UZ10,LSK2L,MRB,LSK2R,PREV_PAGE,LSK6R,"
        "DEP_ARR,LSK2R,LSK1R,RTE,NEXT_PAGE,RW32,LSK3R,INIT_REF,LSK3L,LSK1L,LSK2L,LSK3L,LSK4L,"
        "5000,LSK4R,N1_LIMIT,LSK2L,LSK6R,5,LSK1L,LSK1R,LSK2R,LSK3R,EXEC");
    const clsAcft& a = planning::Trip().Acft();
    ASSERT_GT(a.MaxCruiseFL, 0);
    ASSERT_LT(a.MaxCruiseFL, 370);
    const std::string highest = "FL" + std::to_string(a.MaxCruiseFL);
    EXPECT_EQ(a.CruiseFL(), a.MaxCruiseFL);
    Press("INIT_REF,LSK3L");
    EXPECT_EQ(Row(2).substr(11), highest + " / " + highest) << Screen();
    Press("LEGS");
    for (int16_t p = 1; p <= Cdu().Active()->PAGES(); ++p) {
        ShowSubPage(p);
        EXPECT_EQ(Screen().find("FL370"), std::string::npos) << Screen();
    }
    // What EXEC executed cruises at that level, never at FL370.
    const auto prof = fms::ReadExchangeFile(session.Folder() + "/FMS/PROF");
    ASSERT_TRUE(prof);
    int32_t highestFlown = 0;
    for (const FlightplanLeg& g : *prof) highestFlown = std::max(highestFlown, g.Alt);
    EXPECT_EQ(highestFlown, a.MaxCruiseFL * 100);
    // And the pilot was told.
    bool told = false;
    for (const std::string& m : session.Messages()) told = told || m.find("MAX ALT") != std::string::npos;
    EXPECT_TRUE(told || vb::RTrim(Scratchpad()) == "MAX ALT " + highest) << Screen();
}

// --- ACTIVATE in flight before any pre-flight calculation -------------------------------------

struct InCruise {
    const char* name;
    const char* level;  // the keys that enter a cruise level first, if any
    int32_t planned;    // the level planned; 0: the highest the weight allows
};

class CduActivatedInCruise : public cdutest::CduRoute,
                             public ::testing::WithParamInterface<InCruise> {};

TEST_P(CduActivatedInCruise, PlansWithTheLevelEnteredOrTheHighestTheWeightAllows) {
    const InCruise& c = GetParam();
    // The phase cruise from the start: no pre-flight calculation ever ran.
    Cdu().SetPhaseOfFlightEnum(4);
    Press(std::string("LSK1L,LSK6R,ZXFA,LSK2L,LSK6R,ZXFA,LSK1L,") + c.level +
          "RTE,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R,UZ10,LSK2L,MRB,LSK2R,PREV_PAGE,LSK6R");
    for (const std::string& m : session.Messages()) EXPECT_EQ(m.find("Error"), std::string::npos) << m;
    EXPECT_FALSE(Cdu().IsError()) << Screen();
    const clsAcft& a = planning::Trip().Acft();
    ASSERT_GT(a.MaxCruiseFL, 0);
    EXPECT_EQ(a.CruiseFL(), c.planned ? c.planned : a.MaxCruiseFL);
    const Lines legs = Legs();
    EXPECT_TRUE(Has(legs, "MRB")) << Text(legs);
}

INSTANTIATE_TEST_SUITE_P(Levels, CduActivatedInCruise,
                         ::testing::Values(InCruise{"NoLevel", "", 0},
                                           InCruise{"Fl330", "CRZ,FL330,LSK1L,", 330}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
