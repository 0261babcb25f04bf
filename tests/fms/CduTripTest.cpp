// The trip a direct-to leaves, as the pilot reads it on PERF INIT and CRZ: the first leg counts
// with what is still to fly of it, never with none of it.
#include <gtest/gtest.h>

#include "planning/FlightplanLeg.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "tests/fms/CduSessionSupport.h"

namespace {

class CduTrip : public cdutest::CduSession {};

// With no simulator answering no frame has given a distance to the active waypoint: a direct-to
// MRB from the runway keeps the whole leg to MRB in the trip, and the cruise level stays the one
// the route allows (it read FL11 at M.4 when the leg counted as flown).
TEST_F(CduTrip, ADirectToKeepsTheFirstLegInTheTrip) {
    Press(cdutest::kPreflightKeys + ",EXEC,INIT_REF,LSK3L");
    // After EXEC the title keeps the place EXEC gave it, wherever ACT stands.
    ASSERT_NE(Row(0).find("PERF INIT"), std::string::npos) << Screen();
    EXPECT_EQ(Row(2).substr(11), "FL330 / FL330") << Screen();
    Press("LEGS,MRB,LSK1L,EXEC");
    ASSERT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "MRB");
    EXPECT_GT(planning::FlightplanLegs()[1].DxInt, 250) << "the leg from the runway to MRB";
    Press("INIT_REF,LSK3L");
    EXPECT_EQ(Row(2).substr(11), "FL330 / FL330") << Screen();
    Press("CRZ");
    EXPECT_EQ(Row(2), "FL330                   ") << Screen();
    EXPECT_EQ(Row(4).substr(0, 4), "0.76") << Screen();
}

// What the trip counts of the first leg, by where the distance to the active waypoint came
// from: the frame's as it comes, one derived from the aircraft's position only for the waypoint
// it was derived for, and otherwise the whole leg.
TEST(FirstLeg, CountsWhatIsStillToFlyOfIt) {
    FlightplanLeg zumir;
    zumir.SetID("ZUMIR");
    zumir.Lat = 49.3f;
    zumir.Lon = 7.6f;
    zumir.DxInt = 38;
    struct Case {
        const char* what;
        planning::DxSource from;
        float lat, lon, dx;
        float counted;
    };
    const Case cases[] = {
        {"no frame yet", planning::DxSource::None, 0, 0, 0, 38},
        {"the frame's distance", planning::DxSource::Frame, 0, 0, 12.5f, 12.5f},
        {"derived for ZUMIR", planning::DxSource::Position, 49.3f, 7.6f, 20.2f, 20.2f},
        {"derived for the waypoint before the direct-to", planning::DxSource::Position, 49.8f, 8.3f,
         3.1f, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        planning::ResetHost();
        planning::FmsServices& f = planning::Fms();
        f.DxFrom = c.from;
        f.DxWaypointLat = c.lat;
        f.DxWaypointLon = c.lon;
        f.DxToActiveWaypoint = c.dx;
        EXPECT_FLOAT_EQ(Navigate::FirstLegStillToFly(zumir), c.counted);
    }
    planning::ResetHost();
}

}  // namespace
