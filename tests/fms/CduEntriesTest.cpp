// The entry and selection rules of the pages, with their messages.
#include <gtest/gtest.h>

#include "fms/CduTexts.h"
#include "fms/FmsHost.h"
#include "performance/clsAcft.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "tests/fms/CduSessionSupport.h"

namespace {

const std::string kBoxes5(5, '\x01');

class CduEntries : public cdutest::CduSession {
  protected:
    void Clear() {
        for (int k = 0; k < 18; ++k) Press("CLR");
    }
    clsAcft& Acft() { return planning::Trip().Acft(); }
};

TEST_F(CduEntries, CruiseLevelsOnClbCrzAndPerfInit) {
    struct Case {
        const char* entry;
        int32_t level;  // 0: refused
        const char* shown;
    };
    const Case cases[] = {
        {"FL350", 350, "FL350"}, {"350", 350, "FL350"},   {"35000", 350, "FL350"},
        {"3500", 35, "FL35"},    {"35050", 350, "FL350"},  // shown as stored
        {"FL35", 0, nullptr},    {"FLABC", 0, nullptr},   {"99999999999999", 0, nullptr},
    };
    for (const char* key : {"CLB", "CRZ", "PERF"}) {
        const bool perf = std::string(key) == "PERF";
        for (const Case& c : cases) {
            Clear();
            Acft().SetCruiseFL(310);
            Press(perf ? "INIT_REF,LSK3L" : key);
            Press(c.entry);
            Press(perf ? "LSK1R" : "LSK1L");
            fms::clsCDU& page = *Cdu().Active();
            const std::string& line = perf ? page.RSK(1) : page.LSK(1);
            if (c.level) {
                EXPECT_EQ(Acft().CruiseFL(), c.level) << key << " " << c.entry;
                EXPECT_EQ(line, c.shown) << key << " " << c.entry;
                EXPECT_FALSE(Cdu().IsError()) << key << " " << c.entry;
            } else {
                EXPECT_EQ(Acft().CruiseFL(), 310) << key << " " << c.entry;
                EXPECT_EQ(line, kBoxes5) << key << " " << c.entry;
                EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY") << key << " " << c.entry;
            }
        }
    }
    // Other lines of CLB take what is typed and store nothing.
    Clear();
    Press("CLB,ABC,LSK1R");
    EXPECT_FALSE(Cdu().IsError());
}

TEST_F(CduEntries, PerfInitReservesAndTransitionAltitude) {
    // In the unit the page shows the reserves in, and shown as entered.
    Press("INIT_REF,LSK3L,3.5,LSK4L");
    EXPECT_FLOAT_EQ(Acft().FuelReserve(), 3.5f * fms::kPageWeightUnit);
    EXPECT_EQ(Row(8).substr(0, 4), "3.5 ") << Screen();
    Press("5500,LSK4R");
    EXPECT_EQ(planning::Trip().TransAltitude, 5500);
    Press("TA,LSK4R");
    EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY");
    EXPECT_EQ(Page("Perf").RSK(4), kBoxes5);
    EXPECT_EQ(planning::Trip().TransAltitude, 5500);
}

TEST_F(CduEntries, PerfInitSelectionsFillOnlyWhatIsNotThere) {
    Press(cdutest::kRouteKeys);
    Press("INIT_REF,LSK3L,LSK1L");
    const std::string weight = Page("Perf").LSK(1);
    EXPECT_EQ(weight.find('\x01'), std::string::npos);
    EXPECT_EQ(Cdu().Sp(1), "");
    Press("LSK1L");  // holds a value now: copied, not overwritten
    EXPECT_EQ(Page("Perf").LSK(1), weight);
    EXPECT_EQ(Cdu().Sp(1), weight);
    Clear();
    Press("LSK4R");
    EXPECT_EQ(Page("Perf").RSK(4), std::to_string(planning::Trip().TransAltitude));
}

TEST_F(CduEntries, TakeoffSpeedsFlapsAndTheirMessages) {
    Press(cdutest::kRouteKeys);
    Press("INIT_REF,LSK4L,LSK1R,LSK2R,LSK3R");
    fms::clsCDU& t = Page("Takeoff");
    const std::string vr = t.RSK(2), v2 = t.RSK(3);
    ASSERT_NE(vr.find("KT"), std::string::npos);
    const int16_t v1 = Acft().Velocity1();
    // Letters: refused, the line shows what it showed, the route is not executed.
    Press("ABC,LSK1R");
    EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY");
    EXPECT_EQ(t.RSK(1), std::to_string(v1) + "KT");
    EXPECT_EQ(Acft().Velocity1(), v1);
    EXPECT_FALSE(planning::Fms().IsExecuted);
    Clear();
    Press("40000,LSK1R");  // no speed of 16 bits
    EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY");
    Clear();
    // A speed: stored, shown with KT; the other speeds stay.
    Press("140,LSK1R");
    EXPECT_EQ(Acft().Velocity1(), 140);
    EXPECT_EQ(t.RSK(1), "140KT");
    EXPECT_EQ(t.RSK(2), vr);
    EXPECT_EQ(t.RSK(3), v2);
    // Flaps that are no take-off setting of the aircraft: boxes.
    Press("7,LSK1L");
    EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY");
    EXPECT_EQ(t.LSK(1), std::string(2, '\x01'));
    EXPECT_EQ(t.RSK(2), vr);
    Clear();
    // New flaps ask for new speeds.
    Press("15,LSK1L");
    EXPECT_EQ(planning::Trip().ToFlap, 15);
    EXPECT_EQ(t.RSK(1), "");
    EXPECT_EQ(t.RSK(2), "");
}

TEST_F(CduEntries, NavigationKeepsThePilotsData) {
    Press(cdutest::kRouteKeys);
    Press("INIT_REF,LSK3L,LSK1L,LSK2L,LSK3L,LSK4L,LSK1R,5000,LSK4R,EXEC");
    ASSERT_TRUE(planning::Fms().IsExecuted);
    Press("N1_LIMIT,LSK6R,LSK1R,LSK2R,LSK3R");  // TAKEOFF> and the speeds
    const std::string v1 = Page("Takeoff").RSK(1);
    Press("N1_LIMIT,LSK6R");
    EXPECT_EQ(Page("Takeoff").RSK(1), v1);
    Press("LSK6L");  // <PERF INIT
    EXPECT_EQ(Cdu().Active(), &Page("Perf"));
    EXPECT_TRUE(planning::Fms().IsExecuted);
}

TEST_F(CduEntries, RatingSelectionsAndTheirMarks) {
    Press("N1_LIMIT,LSK3L");  // <TO-1
    fms::clsCDU& n1 = Page("N1Limit");
    EXPECT_EQ(Cdu().DerateTakeoff(), 2);
    EXPECT_EQ(Cdu().DerateClimb(), 2);
    EXPECT_EQ(n1.CEN(3), "<ACT>    <SEL>");
    EXPECT_EQ(n1.CentreAlign(false, 3), "L");
    EXPECT_EQ(n1.RSKlbl(1), "TO-1");
    Press("LSK2R");  // CLB>
    EXPECT_EQ(Cdu().DerateClimb(), 1);
    EXPECT_EQ(n1.CEN(3), "<ACT>");
    EXPECT_EQ(n1.CEN(2), "<SEL>");
    EXPECT_EQ(n1.CentreAlign(false, 2), "L");
    EXPECT_EQ(n1.CentreX(false, 2), 2);  // "R": left-aligned at X 2
    EXPECT_EQ(n1.RSK(6), "TAKEOFF>");
    // After TAKEOFF REF was shown, a new rating asks for the speeds again.
    Press("LSK6R,LSK1R,N1_LIMIT,LSK4L");
    EXPECT_EQ(Page("Takeoff").RSK(1), "---");
    EXPECT_EQ(Scratchpad(), "VERIFY TAKEOFF SPEEDS   ");
    EXPECT_EQ(Page("Takeoff").LSK(1), std::string(2, '\x01'));
}

TEST_F(CduEntries, PosInitReferenceAirport) {
    Press("INIT_REF,LSK2L,ZZZZ,LSK2L");
    EXPECT_EQ(Page("Pos").LSK(2), "----");
    EXPECT_EQ(Cdu().Sp(2), "NOT IN DATABASE");
    Clear();
    Press("ZXMB,LSK2L");
    EXPECT_EQ(Page("Pos").CEN(1),
              "N45\xF8"
              "24");
    EXPECT_EQ(Page("Pos").CentreAlign(false, 1), "C");
    EXPECT_EQ(Page("Pos").RSK(1),
              "E003\xF8"
              "42.4");
}

TEST_F(CduEntries, ArrivalsRunwayExtension) {
    Press(cdutest::kRouteKeys);
    const float before = planning::Trip().FAFdx;
    Press("DEP_ARR,LSK2R,ABC,LSK3R");
    // A distance is all the line takes: the line keeps its dashes, the entry comes back.
    EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY");
    EXPECT_EQ(Page("Arr").RSK(3), "--.-");
    EXPECT_EQ(planning::Trip().FAFdx, before);
    Press("CLR");
    EXPECT_EQ(Cdu().Sp(1), "ABC");
    Press("CLR,CLR,CLR,4.5,LSK3R");
    EXPECT_FLOAT_EQ(planning::Trip().FAFdx, 4.5f);  // to its tenth, as typed
    EXPECT_EQ(Page("Arr").RSK(3), "4.5");
    EXPECT_NE(before, 4.5f);
    EXPECT_EQ(Route().RouteEntries.back().ID, "RX-32");
}

TEST_F(CduEntries, RouteIdentsAndTheirLookups) {
    Press("LSK1L,LSK6R,LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,NEXT_PAGE");
    Route().LookupTable = "Routes";
    // Six characters are no ident: not in the database, nothing searched.
    Press("ABCDEF,LSK1R");
    EXPECT_EQ(Cdu().Sp(2), "NOT IN DATABASE");
    EXPECT_EQ(Route().LookupTable, "Routes");
    EXPECT_EQ(Page("Rte").RSKAll(7), "-----");
    Clear();
    // A five-character fix is an intersection whatever its record says.
    Press("ZOBIK,LSK1R");
    ASSERT_GE(Route().RouteEntries.size(), 2u);
    EXPECT_EQ(Route().RouteEntries[1].ID, "ZOBIK");
    EXPECT_EQ(Route().RouteEntries[1].Type, "INT");
}

TEST_F(CduEntries, AListChoiceGoesToTheLineAndAirwayThatOpenedIt) {
    // A second navaid KRS: the ident opens SELECT DESIRED WPT.
    planning::NavDatabase()->Execute(
        "INSERT INTO Navaids (Name, Id, Type, Lat, Lon, Var, Elev, Freq, Range) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {std::string("KERSEY SOUTH"), std::string("KRS"), std::string("VOR"), 10.0f, 10.0f, 0.0f,
         int32_t{0}, std::string("111.00"), int32_t{100}});
    Press("LSK1L,LSK6R,LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,NEXT_PAGE,FLW,LSK1R,UZ10,LSK2L,KRS,LSK2R");
    ASSERT_EQ(Cdu().Active(), &Page("Select"));
    EXPECT_EQ(Page("Select").ParentName(), "Rte");
    EXPECT_EQ(Page("Select").LSKlbl(1), "KRS");
    // Another line key on RTE before the choice does not move the choice elsewhere.
    Page("Rte").SetLastKeyHit(4);
    Press("LSK1L");  // the first KRS, on airway UZ10
    EXPECT_EQ(Cdu().Active(), &Page("Rte"));
    ASSERT_EQ(Route().RouteEntries.size(), 3u);
    EXPECT_EQ(Route().RouteEntries[2].ID, "KRS");
    EXPECT_EQ(Route().RouteEntries[2].Via, "UZ10");
    EXPECT_NEAR(Route().RouteEntries[2].Lat, 49.2f, 0.01f);
}

TEST_F(CduEntries, ADiscontinuityStaysWhenItsIdentIsNotFoundAfterIt) {
    Press(
        "LSK1L,LSK6R,LSK6R,ZXFA,LSK1L,ZXMB,LSK1R,25L,LSK3L,NEXT_PAGE,FLW,LSK1R,UZ10,LSK2L,"
        "MRB,LSK2R,PREV_PAGE,LSK6R,DEP_ARR,LSK2R,LSK1R,RTE,NEXT_PAGE");
    ASSERT_EQ(Page("Rte").RSK(3), kBoxes5);
    ASSERT_TRUE(planning::Trip().Des().IsDisc);
    // Before the discontinuity: nothing to close it with. FLW is in the database: it cannot
    // be used here.
    Press("FLW,LSK3R");
    EXPECT_EQ(Cdu().Sp(2), "INVALID ENTRY");
    EXPECT_TRUE(planning::Trip().Des().IsDisc);
    EXPECT_EQ(Page("Rte").RSK(3), kBoxes5);
    Clear();
    Press("RW32,LSK3R");
    EXPECT_FALSE(planning::Trip().Des().IsDisc);
    EXPECT_EQ(Route().DiscontinuityCount, 0);
}

TEST_F(CduEntries, RteFirstPageRules) {
    Press(cdutest::kRouteKeys);
    Press("RTE");
    // The current origin again: nothing looked up, the route stays.
    const size_t entries = Route().RouteEntries.size();
    Press("ZXFA,LSK1L");
    EXPECT_EQ(Route().RouteEntries.size(), entries);
    // A company route that is no saved route: the line shows what it showed.
    const std::string company = Page("Rte").LSK(2);
    Press("NOPLAN,LSK2L");
    EXPECT_EQ(Page("Rte").LSK(2), company);
    EXPECT_EQ(Cdu().Sp(2), "NOT IN DATABASE");
    Clear();
    // A new origin while the route is modified clears the route.
    ASSERT_TRUE(Route().RouteModified);
    Press("ZXLN,LSK1L");
    EXPECT_EQ(Page("Rte").TITLE(), "RTE");
    EXPECT_EQ(Route().RouteEntries.size(), 1u);
    EXPECT_EQ(Page("Rte").RSK(1), std::string(4, '\x01'));
    EXPECT_EQ(planning::Trip().dep().AptIcao, "ZXLN");
}

TEST_F(CduEntries, DepArrPrompts) {
    Press("DEP_ARR,LSK1L");
    EXPECT_EQ(Cdu().Active(), &Page("Dep"));
    Press("DEP_ARR,LSK1R");  // ARR> of the origin, which is not entered yet
    EXPECT_EQ(Cdu().Sp(2), "NOT IN DATABASE");
}

}  // namespace
