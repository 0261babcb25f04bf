// The FMS object's own state: position texts, flight phases, derates, the file lists, the FMC
// message and the distance to the active waypoint.
#include <gtest/gtest.h>

#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "performance/clsAcft.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Error.h"
#include "tests/fms/CduSessionSupport.h"

namespace {

using fms::CduPages;

TEST(CduPosition, LatitudesAndLongitudes) {
    struct Case {
        float value;
        const char* kind;
        const char* text;
    };
    const Case cases[] = {
        {47.51f, "Lat",
         "N47\xF8"
         "30.6"},
        {-122.3f, "Lon",
         "W122\xF8"
         "18"},
        {0.0f, "Lat",
         "S00\xF8"
         "0"},
        {0.0f, "Lon",
         "W000\xF8"
         "0"},
        {47.0083f, "Lat", "N47\xF8.5"},
        {5.25f, "Lat",
         "N05\xF8"
         "15"},
        {8.5f, "Lon",
         "E008\xF8"
         "30"},
        {7.125f, "Lat",
         "N07\xF8"
         "7.5"},
        // Minutes that round up to 60 are the next degree.
        {47.99999f, "Lat",
         "N48\xF8"
         "0"},
        {-9.999999f, "Lon",
         "W010\xF8"
         "0"},
        {89.99999f, "Lat",
         "N90\xF8"
         "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CduPages::FormatLatLon(c.value, c.kind), c.text) << c.value << " " << c.kind;
}

TEST(CduPhases, NamesAndPhasesOutsideTheTable) {
    EXPECT_EQ(fms::PhaseName(0), "INIT");
    EXPECT_EQ(fms::PhaseName(5), "PREDESCENT");
    EXPECT_EQ(fms::PhaseName(8), "COMPLETE");
    EXPECT_EQ(fms::PhaseName(9), "");
    EXPECT_EQ(fms::PhaseName(-1), "");
}

TEST(CduTexts, TimeAndDistanceInMinutesOfTheDay) {
    struct Case {
        float hours, gmt;
        const char* text;
    };
    const Case cases[] = {
        {0.5f, 14.35f, "1505z/120"},  // 14:35 and 30 minutes
        {1.0f, 23.40f, "0040z/120"},  // past midnight
        {0.25f, 9.59f, "1014z/120"},
        {0.0f, 0.0f, "0000z/120"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fms::TimeAndDistanceText(c.hours, 120, c.gmt), c.text) << c.gmt;
    EXPECT_EQ(fms::N1PairText(92.25f), "92.3/92.3");
    EXPECT_EQ(fms::N1PairText(0), "0/0");
    EXPECT_EQ(fms::CruiseLevelText(0), std::string(5, '\x01'));
    EXPECT_EQ(fms::CruiseLevelText(350), "FL350");
}

class CduState : public cdutest::CduSession {};

TEST_F(CduState, ANewFmsAndItsLists) {
    CduPages& cdu = Cdu();
    EXPECT_EQ(cdu.PhaseOfFlight(), "INIT");
    EXPECT_EQ(cdu.OldFlightPhase, -1);
    EXPECT_EQ(cdu.DerateTakeoffPercentage(), 1.0f);
    EXPECT_EQ(cdu.DerateClimbPercentage(), 1.0f);
    EXPECT_EQ(cdu.CountStatusFiles(), 0);
    cdu.SetStatusFiles(5, "ND_1");
    EXPECT_EQ(cdu.CountStatusFiles(), 5);
    EXPECT_EQ(cdu.StatusFiles(3), "");
    EXPECT_THROW(cdu.StatusFiles(6), vb::Error);
    cdu.SetPhaseOfFlightEnum(12);
    EXPECT_EQ(cdu.PhaseOfFlight(), "");
    EXPECT_THROW(cdu.Sp(4), vb::Error);
}

TEST_F(CduState, DeratesFollowTheSelectionAndStayInTheirTable) {
    CduPages& cdu = Cdu();
    planning::Trip().Acft().TakeoffN1 = 93;
    planning::Trip().Acft().ClimbN1 = 90;
    cdu.SetDerateTakeoff(3);
    EXPECT_FLOAT_EQ(cdu.DeratedTakeoffN1(), 93 * 0.94f);
    EXPECT_EQ(cdu.TakeoffRatingLabel(), "TO-2");  // Rating3 of the sample aircraft
    cdu.SetDerateTakeoff(0);
    EXPECT_EQ(cdu.TakeoffRatingLabel(), "");
    EXPECT_EQ(cdu.DeratedTakeoffN1(), 0);
    // A value from outside (a trip file) is one of the four ratings.
    planning::Fms().SetDerateClimb(7);
    EXPECT_EQ(cdu.DerateClimb(), 3);
    EXPECT_FLOAT_EQ(cdu.DeratedClimbN1(), 90 * 0.94f);
    planning::Fms().SetDerateTakeoff(-2);
    EXPECT_EQ(cdu.DerateTakeoff(), 0);
    // The label and N1 are those of the rating of the moment, also after the aircraft changed.
    cdu.SetDerateTakeoff(2);
    planning::Trip().Acft().TakeoffN1 = 90;
    EXPECT_FLOAT_EQ(cdu.DeratedTakeoffN1(), 90 * 0.97f);
    EXPECT_EQ(cdu.TakeoffRatingLabel(), "TO-1");
}

TEST_F(CduState, AnFmcMessageShowsInTheScratchpadAndCLRGivesBackThePagesEntry) {
    CduPages& cdu = Cdu();
    Press("ABC");
    cdu.SetMessageId("4");
    EXPECT_EQ(Scratchpad(), "UNABLE CRZ ALT          ");
    // The typing line takes the page's entry (none on MENU), not the typed text.
    Press("CLR");
    EXPECT_EQ(Scratchpad(), "                        ");
    // A number without a row, and a text that is no number, show nothing new.
    cdu.SetMessageId("999");
    EXPECT_FALSE(cdu.IsMess());
    cdu.SetMessageId("1 OR 1=1");
    EXPECT_FALSE(cdu.IsMess());
    EXPECT_EQ(cdu.MessageId(), "1 OR 1=1");
}

TEST_F(CduState, TheDistanceToTheActiveWaypointShowsOnLegs) {
    Press(cdutest::kRouteKeys);
    Press("LEGS");
    Cdu().SetDxToActiveWaypoint(12.35f);
    EXPECT_EQ(Page("Legs").CENlblAll(1), "12.4");
    EXPECT_NE(Row(1).find("12.4"), std::string::npos) << Screen();
    Press("NEXT_PAGE");
    Cdu().SetDxToActiveWaypoint(7);
    EXPECT_EQ(Page("Legs").CENlblAll(1), "7");
    EXPECT_EQ(Row(0).find("2/"), 21u) << Screen();  // sub-page 2 stays, not redrawn
}

TEST_F(CduState, InitialiseShowsMenuAndALaterLoadTheLastPage) {
    EXPECT_EQ(Row(0), "          MENU       1/1");
    EXPECT_EQ(Cdu().LastFmcPage(), &Page("Ident"));
    Press("LSK1L,LSK6R");  // FMC to IDENT, then POS INIT
    Press("XYZ");
    fms::FMS().Initialise(false);
    EXPECT_EQ(Cdu().Active(), &Page("Pos"));
    EXPECT_EQ(Scratchpad().substr(0, 3), "XYZ");
    fms::FMS().Initialise(true);
    EXPECT_EQ(Cdu().Active(), &Page("Menu"));
    EXPECT_EQ(Cdu().Sp(1), "");
}

}  // namespace

TEST_F(CduState, FlightPlanNamesOverTheSubPagesOfFltPlns) {
    struct Case {
        int names;
        int16_t pages;
    };
    const Case cases[] = {{0, 1}, {3, 2}, {7, 2}};
    for (const Case& c : cases) {
        std::vector<std::string>& files = planning::Fms().FlightplanFiles;
        files.assign(1, "");  // index 0 is the hidden line before line 1
        for (int i = 1; i <= c.names; ++i) files.push_back("PLAN" + std::to_string(i));
        bool probe = false;
        Cdu().CduPage("<FLT_PLNS", probe);
        fms::clsCDU& p = Page("FltPlns");
        ASSERT_EQ(Cdu().Active(), &p);
        EXPECT_EQ(p.PAGES(), c.pages) << c.names;
        EXPECT_EQ(p.PAGE(), 1) << c.names;
        for (int16_t i = 1; i <= c.names; ++i)
            EXPECT_EQ(p.LSKAll(i), "PLAN" + std::to_string(i)) << c.names << " names";
        if (c.pages > 1 && c.names < 7) {
            EXPECT_EQ(p.LSKAll(7), "") << c.names << " names";
        }
    }
}
