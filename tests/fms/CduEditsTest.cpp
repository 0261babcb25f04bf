// The edits a pilot makes on the CDU after EXEC, as key sequences on a copy of the sample share:
// ERASE gives back all of the executed route, a MOD page shows the route EXEC will fly, and what
// the FMS cannot fly is refused with a message and changes nothing. What EXEC flew is read from
// the exchange files the other panels read, distances checked against great circles worked out
// apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>

#include "fms/CduTexts.h"
#include "fms/ExchangeFiles.h"
#include "performance/clsAcft.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"
#include "tests/fms/CduRouteSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using cdutest::Lines;

class CduEdits : public cdutest::CduRoute {
  protected:
    void SetUp() override { Press(cdutest::kPreflightKeys + ",EXEC"); }
    std::string Folder() const { return session.Folder(); }
    std::string Read(const std::string& file) const {
        return shelltest::ReadFile(Folder() + "/FMS/" + file);
    }
    // Every page the route shows, as a pilot reads them: RTE and LEGS (every sub-page), and the
    // destination DEP/ARR INDEX offers.
    std::string RoutePages() {
        std::string all;
        for (const char* page : {"RTE", "LEGS"}) {
            Press(page);
            const int16_t pages = Cdu().Active()->PAGES();
            for (int16_t p = 1; p <= pages; ++p) {
                ShowSubPage(p);
                all += Screen();
            }
        }
        Press("DEP_ARR");
        return all + Row(4);
    }
};

// --- ERASE gives back the executed route, its destination included -----------------------------

TEST_F(CduEdits, EraseGivesBackTheDestinationOnEveryPage) {
    // An edit executed on a route page, as ERASE executes: RTE offers PERF INIT from then on
    // (EXEC with nothing waiting executes nothing).
    Press("CRZ,FL320,LSK1L,RTE,EXEC");
    const std::string executedPages = RoutePages();
    const std::string executed = Read("EXEC");
    Press("RTE,ZXQT,LSK1R");
    ASSERT_EQ(Title(), "MOD RTE") << Screen();
    Press("LEGS,LSK6L");
    EXPECT_EQ(Title(), "ACT RTE LEGS") << Screen();
    EXPECT_EQ(RoutePages(), executedPages);
    EXPECT_EQ(planning::Trip().Des().AptIcao, "ZXMB");
    EXPECT_EQ(Read("EXEC"), executed) << "ERASE executes the route it gives back";
    // Nothing is left of ZXQT: no break to close, and EXEC flies to ZXMB 32.
    Press("RTE,NEXT_PAGE");
    EXPECT_EQ(Text(cdutool::RteRoute()), "FLW MRB RW32 ");
    Press("RW09,LSK3R,CLR,CLR,EXEC");
    EXPECT_EQ(Read("EXEC"), executed);
    EXPECT_TRUE(Has(Executed(), "32")) << Text(Executed());
    EXPECT_FALSE(Has(Executed(), "09")) << Text(Executed());
}

// --- a MOD page shows the route EXEC will fly ----------------------------------------------------

struct LegsEditShown {
    const char* name;
    const char* keys;   // on LEGS sub-page 2 of the executed route
    const char* leg;    // the leg whose course and distance the edit changes, in the EXEC file
    const char* shown;  // and on LEGS
    const char* from;   // the leg it is now flown from
    // How much longer than the great circle the leg may be: whole miles, and the runway is
    // reached over the end of the descent, a little off the straight line.
    double longer = 0.5;
};

class CduLegsEditShown : public CduEdits, public ::testing::WithParamInterface<LegsEditShown> {
  protected:
    // The LEGS sub-pages without their titles and prompt lines, which say MOD until EXEC.
    std::string LegsLines() {
        Press("LEGS");
        std::string all;
        const int16_t pages = Cdu().Active()->PAGES();
        for (int16_t p = 1; p <= pages; ++p) {
            ShowSubPage(p);
            for (int r = 1; r <= 10; ++r) all += Row(r) + "\n";
        }
        return all;
    }
};

TEST_P(CduLegsEditShown, BeforeExecAsAfter) {
    const LegsEditShown& c = GetParam();
    Press("LEGS,NEXT_PAGE");
    Press(c.keys);
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    ASSERT_EQ(Title(), "MOD RTE LEGS") << Screen();
    const std::string modified = LegsLines();
    Press("EXEC");
    ASSERT_EQ(Title(), "ACT RTE LEGS") << Screen();
    EXPECT_EQ(LegsLines(), modified);
    // And what was shown is the great circle between the two points flown.
    const std::vector<FlightplanLeg> flown = ExecutedLegs();
    const FlightplanLeg *leg = nullptr, *from = nullptr;
    for (const FlightplanLeg& g : flown) {
        if (vb::Trim(g.ID) == c.leg && !leg) leg = &g;
        if (vb::Trim(g.ID) == c.from) from = &g;
    }
    ASSERT_TRUE(leg && from) << c.leg << " or " << c.from << " not flown";
    const double nm = cdutest::GreatCircleNm(from->Lat, from->Lon, leg->Lat, leg->Lon);
    const std::regex distance("(\\d+) NM *\\n" + std::string(c.shown) + " ");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(modified, m, distance)) << modified;
    EXPECT_GE(std::stoi(m[1]), nm - 0.5) << modified;
    EXPECT_LE(std::stoi(m[1]), nm + c.longer) << modified;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, CduLegsEditShown,
    ::testing::Values(
        // BRL away, the break closed with MRB: MRB is flown from ZALOR.
        LegsEditShown{"BreakClosedByALaterWaypoint", "DEL,LSK2L,MRB,LSK2L", "MRB", "MRB", "ZALOR"},
        // MRB away, the break closed with the runway: the runway is flown from ZIRUN.
        LegsEditShown{"RunwayBreakClosed", "DEL,LSK5L,RW32,LSK5L", "32", "RW32", "ZIRUN", 2.0},
        // ZIRUN typed on BRL's line: BRL and ZETEL go, ZIRUN is flown from ZALOR.
        LegsEditShown{"ALaterWaypointOnALine", "ZIRUN,LSK2L", "ZIRUN", "ZIRUN", "ZALOR"},
        // ZETEL away: its break closed with ZIRUN, which is flown from BRL.
        LegsEditShown{"BreakClosedAtTheNextLeg", "DEL,LSK3L,ZIRUN,LSK3L", "ZIRUN", "ZIRUN", "BRL"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the intercept course of a direct-to
// ----------------------------------------------------------

// The aircraft out of ZXFA on a track of 249, direct to ZETEL (46.4 N 4.6 E, south-west of it).
class CduInterceptEntry : public CduEdits {
  protected:
    static constexpr float kLat = 50.0f, kLon = 8.4f, kTrack = 249;
    void SetUp() override {
        CduEdits::SetUp();
        planning::Panel().MapLat = kLat;
        planning::Panel().MapLon = kLon;
        planning::Panel().CurrentTrack = kTrack;
        Press("LEGS,ZETEL,LSK1L");
        ASSERT_EQ(Row(11).substr(17), "INT CRS") << Screen();
    }
    static int Intercepts(const std::vector<FlightplanLeg>& legs) {
        return static_cast<int>(std::count_if(legs.begin(), legs.end(), [](const FlightplanLeg& g) {
            return vb::Trim(g.ID) == "INTCR";
        }));
    }
    std::string LegIdents() const {
        std::string ids;
        for (const FlightplanLeg& g : planning::FlightplanLegs()) ids += vb::Trim(g.ID) + " ";
        return ids;
    }
};

TEST_F(CduInterceptEntry, ACourseThatCannotBeFlownIsRefusedAndChangesNothing) {
    Press("180,LSK6R");
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    const std::string legs = LegIdents(), screen = Screen();
    ASSERT_EQ(Intercepts(planning::FlightplanLegs()), 1) << legs;
    struct Entry {
        const char* course;
        const char* why;
    };
    for (const Entry& e :
         {Entry{"ABC", "no number"}, Entry{"400", "beyond 360"}, Entry{"-10", "below 0"},
          Entry{"000", "met north of ZETEL: beyond it on the course"},
          Entry{"045", "met east of the aircraft: behind it"},
          Entry{"070", "almost along the track: met half a world away"},
          Entry{"120", "met farther from the aircraft than ZETEL is"}}) {
        Press(std::string(e.course) + ",LSK6R");
        EXPECT_EQ(vb::RTrim(Scratchpad()), "INVALID ENTRY") << e.course << ": " << e.why;
        for (int r = 0; r < 13; ++r) EXPECT_EQ(Row(r), screen.substr(r * 25, 24)) << e.course;
        EXPECT_EQ(LegIdents(), legs) << e.course << ": " << e.why;
        Press("CLR,CLR,CLR,CLR,CLR");
        EXPECT_EQ(vb::RTrim(Scratchpad()), "") << e.course;
    }
}

TEST_F(CduInterceptEntry, ANewCourseReplacesTheInterceptAndExecFliesIt) {
    Press("180,LSK6R,160,LSK6R");
    ASSERT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(vb::Trim(Row(12).substr(12)), "160") << Screen();
    EXPECT_EQ(Intercepts(planning::FlightplanLegs()), 1) << LegIdents();
    Press("EXEC");
    const std::vector<FlightplanLeg> flown = ExecutedLegs();
    ASSERT_EQ(Intercepts(flown), 1);
    ASSERT_GE(flown.size(), 3u);
    const FlightplanLeg &point = flown[1], &zetel = flown[2];
    ASSERT_EQ(vb::Trim(point.ID), "INTCR");
    ASSERT_EQ(vb::Trim(zetel.ID), "ZETEL");
    // On the course into ZETEL and on the aircraft's track ahead of it (the page works in a
    // plane, the check on the sphere: a degree apart over these distances), and no farther
    // from either than the aircraft is from ZETEL.
    EXPECT_NEAR(cdutest::GreatCircleCourse(point.Lat, point.Lon, zetel.Lat, zetel.Lon), 160, 2);
    EXPECT_NEAR(cdutest::GreatCircleCourse(kLat, kLon, point.Lat, point.Lon), kTrack, 2);
    const double direct = cdutest::GreatCircleNm(kLat, kLon, zetel.Lat, zetel.Lon);
    EXPECT_LE(cdutest::GreatCircleNm(kLat, kLon, point.Lat, point.Lon), direct);
    EXPECT_LE(cdutest::GreatCircleNm(point.Lat, point.Lon, zetel.Lat, zetel.Lon), direct);
}

// --- the cruise level the profile is planned for ------------------------------------------------

class CduCruiseLevel : public CduEdits {
  protected:
    struct Profile {
        float tc = -1, td = -1, total = -1;
        std::vector<int32_t> cruise;  // the altitudes from T/C to T/D
    };
    Profile Prof() const {
        Profile p;
        const auto legs = fms::ReadExchangeFile(Folder() + "/FMS/PROF");
        if (!legs) return p;
        bool inCruise = false;
        for (const FlightplanLeg& g : *legs) {
            const std::string id = vb::Trim(g.ID);
            if (id == "T/C") p.tc = g.DxAc, inCruise = true;
            if (inCruise) p.cruise.push_back(g.Alt);
            if (id == "T/D") p.td = g.DxAc, inCruise = false;
            if (id == "32" && p.total < 0) p.total = g.DxAc;
        }
        return p;
    }
};

TEST_F(CduCruiseLevel, ANewLevelMovesTopOfClimbAndDescent) {
    const Profile fl330 = Prof();
    ASSERT_GT(fl330.tc, 0);
    ASSERT_GT(fl330.td, fl330.tc);
    Press("CRZ");
    std::string toTd = Row(4);
    struct Entry {
        const char* keys;
        int level;
    };
    for (const Entry& e : {Entry{"CRZ,FL250,LSK1L", 250}, Entry{"CLB,290,LSK1L", 290}}) {
        Press(std::string(e.keys) + ",EXEC");
        ASSERT_FALSE(Cdu().IsError()) << e.keys << Screen();
        const Profile p = Prof();
        // The descent of 3 NM per 1000 ft from the level down to 2000 ft above ZXMB (1978 ft):
        // from FL250 it takes (250 - 40) x 0.3 = 63 NM before the runway.
        EXPECT_NEAR(p.td, p.total - (e.level - 40) * 0.3, 1.5) << e.keys;
        // Reached sooner than FL330 in the climb, and flown at the level between the two.
        EXPECT_LT(p.tc, fl330.tc) << e.keys;
        for (int32_t alt : p.cruise) EXPECT_EQ(alt, e.level * 100) << e.keys;
        // The CRZ page's time and distance to T/D follow.
        Press("CRZ");
        EXPECT_NE(Row(4), toTd) << e.keys << Screen();
        toTd = Row(4);
    }
}

// --- a waypoint the route already holds, typed on a later line -----------------------------------

struct AlreadyInTheRoute {
    const char* name;
    const char* page;   // the keys to the page
    const char* entry;  // the waypoint and the line key
};

class CduAlreadyInTheRoute : public CduEdits,
                             public ::testing::WithParamInterface<AlreadyInTheRoute> {};

TEST_P(CduAlreadyInTheRoute, IsRefusedOnBothPagesAndExecFliesTheRouteAsItWas) {
    const AlreadyInTheRoute& c = GetParam();
    const std::string rte = Text(Rte()), legs = Text(Legs()), executed = Read("EXEC");
    Press(c.page);
    const std::vector<std::string> before = session.Screen();
    Press(c.entry);
    EXPECT_EQ(vb::RTrim(Scratchpad()), "INVALID ENTRY") << Screen();
    for (int r = 0; r < 13; ++r) EXPECT_EQ(Row(r), before[static_cast<size_t>(r)]) << Screen();
    Press("CLR,CLR,CLR,CLR,CLR,CLR");
    EXPECT_EQ(Text(Rte()), rte);
    EXPECT_EQ(Title(), "ACT RTE");
    EXPECT_EQ(Text(Legs()), legs);
    Press("EXEC");
    EXPECT_EQ(Read("EXEC"), executed);
}

INSTANTIATE_TEST_SUITE_P(Lines, CduAlreadyInTheRoute,
                         ::testing::Values(
                             // ZOBIK (leg 2) on ZUMIR's line (leg 4).
                             AlreadyInTheRoute{"LegsEarlierLeg", "LEGS", "ZOBIK,LSK4L"},
                             // FLW (entry 1) on MRB's line (entry 2).
                             AlreadyInTheRoute{"RteEarlierEntry", "RTE,NEXT_PAGE", "FLW,LSK2R"},
                             // ZUMIR, a fix along UZ10 and no entry of its own, on MRB's line.
                             AlreadyInTheRoute{"RteFixAlongTheAirway", "RTE,NEXT_PAGE",
                                               "ZUMIR,LSK2R"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- numbers the aircraft cannot use ------------------------------------------------------------

TEST_F(CduEdits, NumbersOutOfRangeLeaveWhatIsStored) {
    clsTrip& trip = planning::Trip();
    const clsAcft& a = trip.Acft();
    // The performance model planned the sample flight: FL330 the highest the weight allows.
    Press("INIT_REF,LSK3L");
    ASSERT_EQ(Row(2).substr(11), "FL330 / FL330") << Screen();
    const int32_t transition = trip.TransAltitude, level = a.CruiseFL();
    const float reserves = a.FuelReserve();
    const int16_t v1 = a.Velocity1(), vr = a.VelocityR();
    const float fafDx = trip.FAFdx;
    // The sample aircraft's lowest stall speed in a take-off flap: 118.2 kt at flap 15 at the
    // tables' 62,000, 96.1 kt at its dry operating weight of 41,000; no take-off speed below 97.
    ASSERT_EQ(a.LowestTakeoffSpeed(), 97);
    for (const char* keys :
         {"INIT_REF,LSK3L,-500,LSK4R", "INIT_REF,LSK3L,-2,LSK4L", "INIT_REF,LSK3L,FL340,LSK1R",
          "CRZ,FL999,LSK1L", "CLB,-3000,LSK1L", "CLB,005,LSK1L", "INIT_REF,LSK4L,0,LSK1R",
          "INIT_REF,LSK4L,1,LSK1R", "INIT_REF,LSK4L,96,LSK1R", "INIT_REF,LSK4L,-10,LSK2R",
          "DEP_ARR,LSK2R,-4,LSK3R", "DEP_ARR,LSK2R,100,LSK3R", "DEP_ARR,LSK2R,4.55,LSK3R"}) {
        Press(keys);
        EXPECT_EQ(vb::RTrim(Scratchpad()), "INVALID ENTRY") << keys << "\n" << Screen();
        Press("CLR,CLR,CLR,CLR,CLR,CLR");
    }
    EXPECT_EQ(trip.TransAltitude, transition);
    EXPECT_EQ(a.CruiseFL(), level);
    EXPECT_EQ(a.FuelReserve(), reserves);
    EXPECT_EQ(a.Velocity1(), v1);
    EXPECT_EQ(a.VelocityR(), vr);
    EXPECT_EQ(trip.FAFdx, fafDx);
    // What the aircraft can use is taken, up to the limits.
    Press("INIT_REF,LSK3L,18000,LSK4R,41.9,LSK4L,FL330,LSK1R");
    EXPECT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(trip.TransAltitude, 18000);
    EXPECT_FLOAT_EQ(a.FuelReserve(), 41.9f * fms::kPageWeightUnit);
    EXPECT_EQ(a.CruiseFL(), 330);
    // The level the line already shows stays in the scratchpad.
    Press("CLR,CLR,CLR,CLR,CLR,CLR,INIT_REF,LSK4L,97,LSK1R");
    EXPECT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_EQ(a.Velocity1(), 97);
    // The extension as typed, to its tenth, on the line and in the trip; the line shows it again.
    for (const auto& [typed, shown] : {std::pair{"99.9", "99.9"}, std::pair{"4.50", "4.5"},
                                       std::pair{"0", "0.0"}, std::pair{"12", "12.0"}}) {
        Press(std::string("DEP_ARR,LSK2R,") + typed + ",LSK3R");
        EXPECT_FALSE(Cdu().IsError()) << typed << "\n" << Screen();
        EXPECT_EQ(vb::Trim(Row(6).substr(12)), shown) << typed;
        EXPECT_FLOAT_EQ(trip.FAFdx, std::stof(shown)) << typed;
        Press("DEP_ARR,LSK2R");
        EXPECT_EQ(vb::Trim(Row(6).substr(12)), shown) << typed;
    }
}

// --- closing the break before a new destination
// ----------------------------------------------------

struct DestinationBreak {
    const char* name;
    const char* page;  // the keys to the sub-page with the break
    const char* key;   // the break's line key
};

// Away to ZXQT and back to ZXMB: a new destination whose runway the pilot has not chosen; the
// route is calculated to ZXMB's first runway, 32, with a break before it.
class CduDestinationBreak : public CduEdits,
                            public ::testing::WithParamInterface<DestinationBreak> {
  protected:
    void SetUp() override {
        CduEdits::SetUp();
        Press("RTE,ZXQT,LSK1R,ZXMB,LSK1R");
        ASSERT_EQ(Text(Rte()), "FLW MRB ##### RW32 ");
        Press(GetParam().page);
    }
    void Type(const std::string& entry) { Press(entry + "," + GetParam().key); }
};

TEST_P(CduDestinationBreak, TakesEveryRunwayOfTheDestinationAndSaysWhyItRefuses) {
    const std::string executed = Read("EXEC");
    struct Refused {
        const char* entry;
        const char* message;
    };
    // MRB is in the database but before the break; ZXMB has no runway 09; QQQQQ is nowhere.
    for (const Refused& r :
         {Refused{"MRB", "INVALID ENTRY"}, Refused{"FLW", "INVALID ENTRY"},
          Refused{"RW09", "NOT IN DATABASE"}, Refused{"QQQQQ", "NOT IN DATABASE"}}) {
        Type(r.entry);
        EXPECT_EQ(vb::RTrim(Scratchpad()), r.message) << r.entry;
        Press("CLR,CLR,CLR,CLR,CLR,CLR");
        EXPECT_TRUE(planning::Trip().Des().IsDisc) << r.entry;
    }
    // Runway 14, the other one of ZXMB: chosen with the break closed, and flown.
    Type("RW14");
    EXPECT_FALSE(Cdu().IsError()) << Screen();
    EXPECT_FALSE(planning::Trip().Des().IsDisc);
    EXPECT_EQ(planning::Trip().Des().RwNr, "14");
    EXPECT_EQ(Text(Rte()), "FLW MRB RW14 ");
    ExpectOneRoute();
    EXPECT_EQ(Read("EXEC"), executed) << "nothing executed before EXEC";
    Press("EXEC");
    const Lines flown = Executed();
    EXPECT_TRUE(Has(flown, "14")) << Text(flown);
    EXPECT_FALSE(Has(flown, "32")) << Text(flown);
}

INSTANTIATE_TEST_SUITE_P(Pages, CduDestinationBreak,
                         ::testing::Values(DestinationBreak{"Rte", "RTE,NEXT_PAGE", "LSK3R"},
                                           DestinationBreak{"Legs", "LEGS,NEXT_PAGE,NEXT_PAGE",
                                                            "LSK1L"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- what the pages draw
// ----------------------------------------------------------------------------

using CduScreenText = cdutest::CduRoute;

TEST_F(CduScreenText, ExecLeavesTheTitleOfThePageItWasPressedOnWhereItWas) {
    Press(cdutest::kPreflightKeys);
    // The route pages and PERF INIT say ACT at the left after EXEC; the others keep theirs.
    for (const char* page : {"INIT_REF,LSK4L", "PROG", "HOLD", "CRZ", "CLB", "DES", "DEP_ARR"}) {
        Press(page);
        const std::string title = Row(0);
        Press("EXEC");
        EXPECT_EQ(Row(0), title) << page;
        Press(std::string("MENU,") + page);
        EXPECT_EQ(Row(0), title) << page << ", shown again";
    }
}

TEST_F(CduScreenText, ClrAfterARefusedDeleteGivesBackNoEarlierEntry) {
    // MRB was the last entry typed on RTE.
    Press(cdutest::kRouteKeys);
    Press("RTE,NEXT_PAGE,DEL,LSK1L");
    ASSERT_EQ(vb::RTrim(Scratchpad()), "INVALID DELETE");
    Press("CLR");
    EXPECT_EQ(vb::RTrim(Scratchpad()), "");
    EXPECT_EQ(Cdu().Sp(1), "");
}

// PERF INIT line 1 before the weight is entered: the boxes, the highest level once it is
// known, the cruise level's boxes, each apart.
TEST_F(CduScreenText, PerfInitLineOneBeforeAnyRoute) {
    Press("INIT_REF,LSK3L");
    EXPECT_EQ(Row(2), "###.#/29.0000%     #####") << Screen();
}

TEST_F(CduScreenText, PerfInitLineOneOnceThePerformanceModelKnowsTheLevel) {
    Press(cdutest::kRouteKeys);
    Press("INIT_REF,LSK3L");
    EXPECT_EQ(Row(2), "###.#/29.0000%     #####") << Screen();
    // The weight from the performance model: now the level fits beside it.
    Press("LSK1L,INIT_REF,LSK3L");
    EXPECT_EQ(Row(2), "126.7      FL330 / #####") << Screen();
    Press("LSK1R");
    EXPECT_EQ(Row(2), "126.7      FL330 / FL330") << Screen();
}

// The intercept layout: the leg on line 5 keeps its course and distance clear of the rule.
TEST_F(CduScreenText, InterceptLayoutLineFiveLabel) {
    Press(cdutest::kPreflightKeys + ",EXEC,LEGS,ZUMIR,LSK1L");
    ASSERT_EQ(Row(10).substr(14), "ABEAM PTS>") << Screen();
    EXPECT_EQ(Row(9), "219       46 NM         ") << Screen();
}

TEST_F(CduScreenText, OnTheGroundLegsAddUpToTheRoute) {
    Press(cdutest::kPreflightKeys + ",EXEC,LEGS");
    const std::vector<FlightplanLeg> flown = ExecutedLegs();
    ASSERT_GE(flown.size(), 3u);
    // Row 1: the course and the distance from the departure runway to FLW.
    const double first =
        cdutest::GreatCircleNm(flown[0].Lat, flown[0].Lon, flown[1].Lat, flown[1].Lon);
    std::smatch m;
    const std::string row1 = Row(1);
    ASSERT_TRUE(std::regex_search(row1, m, std::regex("\\xB0 +(\\d+)"))) << Screen();
    EXPECT_NEAR(std::stoi(m[1]), first, 0.5 + 1e-9) << Screen();
    // Every row's distance, to the runway, adds up to the route's length.
    int sum = std::stoi(m[1]);
    const std::regex distance(R"(^\S+\s+(\d+) NM)");
    const int16_t pages = Page("Legs").PAGES();
    bool runway = false;
    for (int16_t p = 1; p <= pages && !runway; ++p) {
        ShowSubPage(p);
        for (int n = 1; n <= 5 && !runway; ++n) {
            const std::string label = Row(2 * n - 1);
            if (std::regex_search(label, m, distance)) sum += std::stoi(m[1]);
            runway = Row(2 * n).rfind("RW32", 0) == 0;
        }
    }
    ASSERT_TRUE(runway) << Screen();
    double length = 0;
    for (size_t i = 1; i < flown.size() && vb::Trim(flown[i - 1].ID) != "32"; ++i)
        length +=
            cdutest::GreatCircleNm(flown[i - 1].Lat, flown[i - 1].Lon, flown[i].Lat, flown[i].Lon);
    // Whole miles on each of the 11 rows.
    EXPECT_NEAR(sum, length, 11 * 0.5) << "LEGS adds up to " << sum;
}

}  // namespace
