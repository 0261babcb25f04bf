// The performance pages built from the trip, its aircraft and the panel's frame values: the
// speed segment by the transition altitude, the flap limit, and APPROACH REF's runway length.

#include <gtest/gtest.h>

#include "CduSessionSupport.h"
#include "fms/FmsHost.h"
#include "performance/clsAcft.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"

namespace {

class CduPerfPages : public cdutest::CduSession {
  protected:
    void SetUp() override {
        clsAcft& a = planning::Trip().Acft();
        a.ClimbIasLowSegment = 250;
        a.ClimbIasHighSegment = 290;
        a.DescentIasLowSegment = 240;
        a.DescentIasHighSegment = 280;
        a.VelocityFmc = 210;
        a.VelocityMachFmc = 0.78f;
        planning::Trip().TransAltitude = 10000;
    }
};

TEST_F(CduPerfPages, SpeedsBySegmentAndFlaps) {
    struct Case {
        float altitude;
        int16_t flaps;
        const char* clbSpeed;  // CLB 2L
        const char* clbLimit;  // CLB 3L
        const char* desSpeed;  // DES 2L
        const char* desLimit;  // DES 3L
    };
    const Case cases[] = {
        {9999, 0, "250/0.78", "250/10000", "0.78/240", "240/10000"},
        // At the transition altitude the high segment holds.
        {10000, 0, "290/0.78", "290/10000", "0.78/280", "280/10000"},
        {3000, 1, "250/0.78", "210/FLAPS", "0.78/240", "210/FLAPS"},
    };
    for (const Case& c : cases) {
        fms::Host().Values.CurrentAlt = c.altitude;
        fms::Host().Values.FlapIndex = c.flaps;
        Press("CLB");
        EXPECT_EQ(Page("Clb").LSK(2), c.clbSpeed) << c.altitude << " ft, flaps " << c.flaps;
        EXPECT_EQ(Page("Clb").LSK(3), c.clbLimit) << c.altitude << " ft, flaps " << c.flaps;
        Press("DES");
        EXPECT_EQ(Page("Des").LSK(2), c.desSpeed) << c.altitude << " ft, flaps " << c.flaps;
        EXPECT_EQ(Page("Des").LSK(3), c.desLimit) << c.altitude << " ft, flaps " << c.flaps;
    }
}

TEST_F(CduPerfPages, ApproachRefRunwayAndSpeeds) {
    clsApt& des = planning::Trip().Des();
    des.AptIcao = "ZXMB";
    des.RwLgt = 10000;
    clsAcft& a = planning::Trip().Acft();
    a.LandingSpeed1 = 150;
    a.LandingSpeed2 = 140;
    a.LandingSpeedFinal = 135;
    bool probe = false;
    Cdu().CduPage("<APPROACH", probe);
    fms::clsCDU& p = Page("Approach");
    ASSERT_EQ(Cdu().Active(), &p);
    EXPECT_EQ(p.LSKlbl(3), "ZXMB");
    EXPECT_EQ(p.LSK(3), "10000/3050");
    EXPECT_EQ(p.RSK(1), "150");
    EXPECT_EQ(p.RSK(2), "140");
    EXPECT_EQ(p.RSK(3), "135");
    EXPECT_EQ(p.RSK(4), "40/135");
    // The final speed line is written on the first load only.
    a.LandingSpeedFinal = 130;
    Cdu().CduPage("<APPROACH", probe);
    EXPECT_EQ(p.RSK(3), "130");
    EXPECT_EQ(p.RSK(4), "40/135");
}

}  // namespace
