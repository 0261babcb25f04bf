/*
 * Checks the in-flight recalculations of clsAcft and the perfcalc tool built around them. The
 * fixture first runs the pre-flight calculation, because the later phases build on the speeds,
 * profiles and weights it leaves in the aircraft. Each fixture test then changes a few inputs,
 * runs one phase and checks the fields and the distances passed in by the test. The PerfCalc tests
 * go through ParseArgs and Run instead and read the printed figures.
 */
#include <gtest/gtest.h>

#include "PerfTestSupport.h"
#include "platform/vb/Error.h"
#include "tools/perfcalc/PerfCalcRun.h"

namespace {

// The sample aircraft after a pre-flight calculation of a 600 NM trip, with the planner's
// kept values, ready for the in-flight recalculations.
class InFlight : public ::testing::Test {
  protected:
    // Members are built in the order they are declared, so the share is already set when
    // LoadSample runs on the next line.
    perftest::ShareScope share{perftest::SampleShare()};
    clsAcft a = perftest::LoadSample();
    clsCfg cfg = perftest::SampleSettings(12000);
    performance::PerfContext ctx;
    // These variables are handed to every phase call and keep their values between calls, so
    // results such as CLX and DDX from one calculation are inputs to the next.
    int32_t TRX = 600, ADX = 80;
    float THW = 0, TCW = 0, DHW = 0, DCW = 0, CLX = 0, DDX = 0, CRTI = 0, CRTF = 0;
    int16_t Clbgemtas = 0, Dscgemtas = 0;

    void SetUp() override {
        // The context only points to the settings; both belong to the fixture, so the pointer
        // stays valid for the whole test.
        ctx.Settings = &cfg;
        ctx.ToFlap = 5;
        ctx.LdFlap = 30;
        ctx.TransAltitude = 10000;
        ctx.FlapDetents = performance::EvenFlapDetents({0, 1, 2, 5, 10, 15, 25, 30, 40});
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // half-calculated aircraft.
        ASSERT_TRUE(a.Flightpars(ctx, TRX, ADX, THW, TCW, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                                 Dscgemtas, 0));
        // Dividing by 0.453 turns the take-off weight in kilograms into the pounds the simulator
        // would report, and the conversion brings it back to the file's unit.
        ctx.GrossWeight = performance::AircraftWeightFromFrame(a.TakeoffWeight / 0.453f);
    }
    void Climb() {
        ASSERT_TRUE(
            a.FlightparsClimb(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas));
    }
};

TEST_F(InFlight, ClimbTimeAndDistanceToTopOfClimb) {
    a.MaxCruiseFL = 330;
    a.ActualCruiseFL = 150;
    a.ClimbRate = 2000;
    a.LastClimbRate = 2000;
    Climb();
    // From FL150 to FL330 is 18,000 ft; at a mean of 2000 ft per minute that takes 9 minutes, or
    // 0.15 hours.
    EXPECT_FLOAT_EQ(a.TimeToTC, 0.15f);
    // Above the transition level both walks take the first speed: FL150 now, FL300 at the top.
    const float mean = (a.ClimbProfile[3][2] + a.ClimbProfile[6][2]) / 2;
    EXPECT_NEAR(CLX, 0.15 * mean, 1e-3);
    EXPECT_FLOAT_EQ(a.DistanceToTCValue, a.ClimbDistance) << "active waypoint before the T/C";
    EXPECT_EQ(a.ClimbIas, a.ClimbIasHighSegment);
    EXPECT_EQ(a.VelocityFmc, a.ClimbIasHighSegment);

    // Once the active waypoint is reported to lie beyond the top of climb, the distance shown is
    // the freshly calculated CLX and no longer the pre-flight climb distance.
    ctx.IndexBeyondTC = [](const std::string&) { return true; };
    Climb();
    EXPECT_FLOAT_EQ(a.DistanceToTCValue, CLX);

    // A level flight (mean rate 0 after a descent of the same rate) keeps time and distance.
    const float time = a.TimeToTC, clx = CLX;
    // The mean of -2000 and 2000 is 0, and a height divided by that rate gives no time, so the
    // earlier results have to stand.
    a.ClimbRate = -2000;
    Climb();
    EXPECT_FLOAT_EQ(a.TimeToTC, time);
    EXPECT_FLOAT_EQ(CLX, clx);
}

TEST_F(InFlight, CruiseWeightsComeFromTheGrossWeightInTheFileUnit) {
    a.ActualCruiseFL = a.MaxCruiseFL;
    CLX = 0;
    CRTI = 450;
    // 130,000 lb times 0.453 is 58,890 kg. The bounds below would catch pounds taken as kilograms,
    // since the weight at the top of descent must lie within 5000 kg under that figure.
    ctx.GrossWeight = performance::AircraftWeightFromFrame(130000);  // lb from the simulator
    ASSERT_TRUE(
        a.FlightparsCruise(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas));
    EXPECT_FLOAT_EQ(a.DistanceToTDValue, TRX - DDX);
    EXPECT_LT(a.TopOfDescentWeight, 130000 * 0.453f);
    EXPECT_GT(a.TopOfDescentWeight, 130000 * 0.453f - 5000);
    EXPECT_LT(a.LandingWeight, a.TopOfDescentWeight);
    EXPECT_FLOAT_EQ(a.FuelAtDestination, a.LandingWeight - a.ZeroFuelWeight);
    EXPECT_EQ(a.VelocityFmc, a.CruiseIAS);

    // With both cruise speeds at zero no flying time can be worked out, and the caller gets a
    // division error instead of a meaningless weight.
    CRTI = 0;
    CRTF = 0;
    try {
        a.FlightparsCruise(ctx, TRX, ADX, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas);
        ADD_FAILURE() << "zero cruise speeds must raise";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
    }
}

TEST_F(InFlight, DescentSpeeds) {
    // FL200 below the transition level: the low segment's IAS.
    ctx.TransAltitude = 25000;
    a.ActualCruiseFL = 200;
    ASSERT_TRUE(
        a.FlightparsDescent(ctx, TRX, ADX, DHW, DCW, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas));
    EXPECT_EQ(a.DescentIas, a.DescentIasLowSegment);
    // Three miles for each 1000 ft, counted down to level 20: 180 * 3 / 10 gives 54.
    EXPECT_FLOAT_EQ(DDX, (200 - 20) * 3 / 10.0f);
    // No fuel is taken off for the descent itself: the landing weight is the present gross weight.
    EXPECT_FLOAT_EQ(a.LandingWeight, ctx.GrossWeight);

    // FL380: the walk stops at the 370 cap, on the row at 350.
    ctx.TransAltitude = 10000;
    a.ActualCruiseFL = 380;
    ASSERT_TRUE(
        a.FlightparsDescent(ctx, TRX, ADX, DHW, DCW, DDX, CRTI, CRTF, Clbgemtas, Dscgemtas));
    // Fixes which row index 7 is, so that the Mach check after it really speaks of level 350.
    ASSERT_FLOAT_EQ(a.DescentProfile[7][1], 350);
    EXPECT_FLOAT_EQ(a.VelocityMachFmc, a.DescentProfile[7][4]);
    EXPECT_EQ(a.VelocityFmc, a.DescentIas);
}

TEST_F(InFlight, ApproachTargetFollowsTheFlapAngle) {
    a.LandingWeight = 55000;
    struct Case {
        int detent;
        // The detent counts along the angles given in SetUp, from 0, so 7 is angle 30, 6 is angle
        // 25 and 0 is the lever up.
        const char* what;
    } cases[] = {{7, "angle 30"}, {6, "angle 25"}, {0, "lever up"}};
    for (const Case& c : cases) {
        // The detents are evenly spaced, so the position of the first one is the step, and a
        // multiple of it is the lever reading for the wanted detent.
        ctx.FlapIndex = static_cast<int16_t>(c.detent * ctx.FlapDetents[1].Position);
        ASSERT_TRUE(a.FlightparsApproach(ctx, DHW, DCW));
        if (c.detent == 7)
            EXPECT_EQ(a.VelocityFmc, a.LandingSpeed2) << c.what;
        else if (c.detent == 6)
            EXPECT_EQ(a.VelocityFmc,
                      std::lround(std::nearbyint(a.AddManSpeedFlap(6) + a.VelocityRefValue)))
                << c.what;
        else
            EXPECT_EQ(a.VelocityFmc, a.TakeoffSpeedVGD) << c.what;
    }
    // The expected value is about 125.1. It is checked after the loop, whose last case has the
    // lever up, so the reference speed does not depend on where the lever stands.
    EXPECT_NEAR(a.VelocityRefValue, std::sqrt(55000 / 62000.0) * (0.012 * 1600 - 52 + 135) * 1.3,
                1e-3);
}

TEST_F(InFlight, CruiseLevelZeroRaisesInTheTemperatureHead) {
    // Set after the pre-flight calculation, which has already succeeded with a proper level, so
    // the error can only come from the climb.
    a.MaxCruiseFL = 0;
    try {
        Climb();
        ADD_FAILURE();
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.Number(), vb::err::DivisionByZero);
    }
}

TEST(PerfCalc, SampleTripGivesItsFiguresInEveryPhase) {
    const std::string trip = std::string(SKYREND_SOURCE_DIR) + "/data/FMS/plan/EDDFLEMD.trp";
    for (const char* phase : {"preflight", "climb", "cruise", "descent", "approach"}) {
        std::string error;
        perfcalc::Options o = perfcalc::ParseArgs(
            {trip, "--phase", phase, "--alternate", "100", "--altitude", "20000", "--vs", "1800",
             "--tas", "420", "--gross-weight", "130000", "--oat", "-5"},
            error);
        // ParseArgs reports trouble through this string and not by raising; an empty string means
        // the arguments were accepted.
        ASSERT_EQ(error, "");
        const std::string out = perfcalc::Run(o);
        EXPECT_NE(out.find("Trip EDDFLEMD: EDDF to LEMD, aircraft Twinjet"), std::string::npos)
            << out;
        EXPECT_NE(out.find("Initial cruise level"), std::string::npos) << out;
    }
    std::string error;
    perfcalc::ParseArgs({trip, "--oat", "warm"}, error);
    EXPECT_NE(error, "");
    perfcalc::ParseArgs({"--phase", "taxi", trip}, error);
    EXPECT_EQ(error, "unknown phase taxi");
}

// What a phase's calculation never works out reads "not computed" instead of a 0 that looks
// real, and a value that rounds to zero never prints as "-0".
TEST(PerfCalc, FiguresAPhaseDoesNotComputeAreMarked) {
    const std::string trip = std::string(SKYREND_SOURCE_DIR) + "/data/FMS/plan/EDDFLEMD.trp";
    // Returns what follows a label up to the end of its line. The newline before the label and the
    // space after it keep a label from matching inside another one, and a label that is absent
    // gives \"(no line)\", which fails the comparisons with a clear text.
    auto figure = [](const std::string& out, const std::string& label) {
        const size_t at = out.find("\n" + label + " ");
        if (at == std::string::npos) return std::string("(no line)");
        const size_t from = out.find_first_not_of(' ', at + 1 + label.size());
        return out.substr(from, out.find('\n', from) - from);
    };
    struct Case {
        const char* phase;
        // Each flag says whether the phase computes that figure: the climb only the time to the
        // top of climb, the cruise both weight and fuel, the descent and approach only the landing
        // weight.
        bool landingWeight, fuelAtDestination, timeToTC;
    } cases[] = {
        {"preflight", false, false, false}, {"climb", false, false, true},
        {"cruise", true, true, false},      {"descent", true, false, false},
        {"approach", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        std::string error;
        perfcalc::Options o =
            perfcalc::ParseArgs({trip, "--phase", c.phase, "--altitude", "20000", "--vs", "1800",
                                 "--tas", "420", "--gross-weight", "130000", "--oat", "12"},
                                error);
        ASSERT_EQ(error, "");
        const std::string out = perfcalc::Run(o);
        const std::pair<const char*, bool> marked[] = {{"Landing weight", c.landingWeight},
                                                       {"Fuel at destination", c.fuelAtDestination},
                                                       {"Time to T/C", c.timeToTC}};
        for (const auto& [label, computed] : marked) {
            const std::string v = figure(out, label);
            // A computed figure must hold a digit other than 0, so neither a bare zero nor the
            // \"not computed\" text passes.
            if (computed)
                EXPECT_NE(v.find_first_of("123456789"), std::string::npos) << label << ": " << v;
            else
                EXPECT_EQ(v, "not computed") << label;
        }
        EXPECT_EQ(out.find("-0 "), std::string::npos) << out;
        EXPECT_EQ(out.find("-0.0 "), std::string::npos) << out;
        // Still air on the runway: no head- or crosswind.
        EXPECT_EQ(figure(out, "Take-off head / crosswind"), "0.0 kt");
    }
    // The approach speeds come from the weight the aircraft lands with, as in the descent:
    // 130,000 lb is 58,890 kg.
    std::string error;
    auto run = [&](const char* phase) {
        return perfcalc::Run(perfcalc::ParseArgs({trip, "--phase", phase, "--altitude", "3000",
                                                  "--tas", "200", "--gross-weight", "130000"},
                                                 error));
    };
    const std::string descent = run("descent"), approach = run("approach");
    EXPECT_EQ(figure(approach, "Landing weight"), "58890 kg");
    // Comparing the two phases, and not fixed numbers, shows that both take their speeds from the
    // same 58,890 kg.
    EXPECT_EQ(figure(approach, "Vref"), figure(descent, "Vref"));
    EXPECT_EQ(figure(approach, "Final approach"), figure(descent, "Final approach"));
}

}  // namespace
