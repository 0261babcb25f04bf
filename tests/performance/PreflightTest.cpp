/*
 * Runs whole pre-flight calculations on the sample aircraft and checks weights, fuel, levels,
 * distances and speeds against figures worked by hand. A share override is set first, the aircraft
 * is loaded through it, and a context holding a pointer to the settings goes with the aircraft
 * into Flightpars. Results come back partly in the aircraft and partly in PlanValues. Further
 * tests cover a repeated call, derate with wind and flap lever, inputs that must raise, a climb
 * table that ends below cruise, and the error log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PerfTestSupport.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"

namespace {

using shelltest::ReadFile;
using shelltest::TempFolder;
using shelltest::WriteFile;

// The planner's kept values around one pre-flight calculation.
struct PlanValues {
    float THW = 0, TCW = 0, DHW = 0, DCW = 0, CLX = 0, DDX = 0, CRTI = 0, CRTF = 0;
    int16_t Clbgemtas = 0, Dscgemtas = 0;
    // The members go in by reference, so a second Calc on the same object starts from the figures
    // the first one left. False or a raised error both mean that there is no result to compare.
    bool Calc(clsAcft& a, const performance::PerfContext& ctx, int32_t trx, int32_t adx) {
        return a.Flightpars(ctx, trx, adx, THW, TCW, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                            Dscgemtas, 0);
    }
};

// The cases below fill these fields by position: inputs first, expected figures after. A field
// added or moved here shifts every number after it in each case.
struct HandCase {
    const char* name;
    int32_t trx, adx, payload;
    int16_t depElev, oat, destElev;
    // Worked out by hand (fixtures/handcalc.py, double arithmetic) for the sample aircraft.
    int passes;
    double takeoffWeight, tripFuel, reserve, climbFuel;
    int32_t maxFL, finalFL;
    double clx, ddx, cruiseDistance, cruiseTime, v1, vr, v2, vref, takeoffN1;
};

class PreflightHandFigures : public ::testing::TestWithParam<HandCase> {};

TEST_P(PreflightHandFigures, SampleAircraft) {
    const HandCase& h = GetParam();
    // The override has to come before LoadSample, which builds the aircraft's file name from the
    // share folder, and has to last until Calc has done its table look-ups.
    perftest::ShareScope share(perftest::SampleShare());
    clsAcft a = perftest::LoadSample();
    const clsCfg cfg = perftest::SampleSettings(h.payload);
    performance::PerfContext ctx;
    // The context keeps only a pointer, so the settings must outlive every Calc made with it.
    ctx.Settings = &cfg;
    // One outside temperature serves both fields, and each derives its own values from it.
    // Elevation 5400 at 35 degrees gives 10.8 + 35 = 45.8, rounded to 46 at sea level, then 40 for
    // AptTempLL and 46 / 30 * 6 - 60 = -50.8, rounded to -51, for AptTempFL.
    ctx.Departure = perftest::Airport(h.depElev, h.oat);
    ctx.Destination = perftest::Airport(h.destElev, h.oat);
    ctx.ToFlap = 5;
    ctx.LdFlap = 30;
    ctx.CurrentOAT = h.oat;
    ctx.CurrentTAT = h.oat;
    PlanValues r;
    ASSERT_TRUE(r.Calc(a, ctx, h.trx, h.adx));
    EXPECT_EQ(a.FPCalculated(), "True");
    EXPECT_EQ(a.PreflightPasses, h.passes);
    // The tolerances are absolute and set figure by figure, since the hand figures were worked in
    // double arithmetic. Levels and the pass count are whole numbers and must match exactly.
    EXPECT_NEAR(a.TakeoffWeight, h.takeoffWeight, 5);
    EXPECT_NEAR(a.TripFuel, h.tripFuel, 5);
    EXPECT_NEAR(a.FuelReserve(), h.reserve, 2);
    EXPECT_NEAR(a.ClimbFuel, h.climbFuel, 3);
    EXPECT_EQ(a.MaxCruiseFL, h.maxFL);
    EXPECT_EQ(a.FinalCruiseFL(), h.finalFL);
    EXPECT_NEAR(r.CLX, h.clx, 0.3);
    EXPECT_NEAR(r.DDX, h.ddx, 1e-3);
    EXPECT_NEAR(a.DistanceToTDValue, h.cruiseDistance, 0.3);
    EXPECT_NEAR(a.TimeToTD, h.cruiseTime, 0.002);
    EXPECT_NEAR(a.CalculatedV1, h.v1, 0.05);
    EXPECT_NEAR(a.CalculatedVR, h.vr, 0.05);
    EXPECT_NEAR(a.CalculatedV2, h.v2, 0.05);
    EXPECT_NEAR(a.VelocityRefValue, h.vref, 0.05);
    EXPECT_NEAR(a.TakeoffN1, h.takeoffN1, 0.05);
    EXPECT_FLOAT_EQ(a.ZeroFuelWeight, 41000.0f + h.payload);
    // Ties two results to each other instead of to a hand figure, so it holds even where both are
    // a little off within their tolerances.
    EXPECT_FLOAT_EQ(a.TopOfClimbWeight, a.TakeoffWeight - a.ClimbFuel);
}

// In the first four cases the cruise distance is the trip less climb and descent: 500 - 136.423 -
// 105 = 258.577. In the last that would be negative, 60 - 40.996 - 28.5, and it is the one case
// that expects a second pass. The descent distance goes with maxFL, not finalFL: HeavyHotHigh has
// 0.3 * (350 - 10) - 6 = 96. The names become part of the test names, so they must be unique and
// free of blanks.
INSTANTIATE_TEST_SUITE_P(
    WeightsTemperaturesAirfields, PreflightHandFigures,
    ::testing::Values(
        HandCase{"LightColdLow", 500,      100,      6000,     0,       -10,     0,       1,
                 52693.394,      3611.629, 2081.765, 1617.585, 370,     370,     136.423, 105.000,
                 258.577,        0.580,    130.771,  135.540,  142.488, 122.483, 88.974},
        HandCase{"HeavyHotHigh", 1200,     100,      16000,    5400,    35,      1000,    1,
                 67365.682,      8231.614, 2134.067, 2032.817, 350,     380,     145.697, 96.000,
                 958.303,        2.108,    151.312,  157.549,  161.109, 138.490, 92.810},
        HandCase{"LightHotLow", 300,      100,      6000,     0,       35,      0,       1,
                 51637.048,     2413.967, 2223.081, 1184.095, 310,     310,     107.645, 87.000,
                 105.355,       0.239,    129.292,  133.956,  141.053, 121.249, 90.310},
        HandCase{"HeavyColdHigh", 900,      100,      16000,    5400,    -15,     1000,    1,
                 65255.360,       6195.220, 2060.139, 1900.700, 360,     380,     162.255, 99.000,
                 638.745,         1.411,    148.358,  154.383,  158.566, 136.303, 90.666},
        HandCase{"ShortTripRepeatPass",
                 60,
                 50,
                 10000,
                 0,
                 15,
                 0,
                 2,
                 54052.501,
                 941.426,
                 2111.075,
                 336.753,
                 115,
                 115,
                 40.996,
                 28.500,
                 4.504,
                 0.013,
                 132.674,
                 137.579,
                 144.314,
                 124.053,
                 91.035}),
    [](const auto& info) { return info.param.name; });

class PreflightSample : public ::testing::Test {
  protected:
    // Members are built in the order declared, so the override is in place when the next line
    // loads the aircraft. Swapping the two would load it from another folder.
    perftest::ShareScope share{perftest::SampleShare()};
    clsAcft a = perftest::LoadSample();
    clsCfg cfg = perftest::SampleSettings(12000);
    performance::PerfContext ctx;
    PlanValues r;
    void SetUp() override {
        ctx.Settings = &cfg;
        ctx.ToFlap = 5;
        ctx.FlapDetents = performance::EvenFlapDetents({0, 1, 2, 5, 10, 15, 25, 30, 40});
    }
};

// Runs on the same aircraft and the same kept values, so anything a call scales or adds up in
// place would make the second set of figures drift.
TEST_F(PreflightSample, SecondCallGivesTheSameFigures) {
    ASSERT_TRUE(r.Calc(a, ctx, 600, 80));
    const float tow = a.TakeoffWeight, v1 = a.CalculatedV1;
    const int16_t mean = r.Clbgemtas;
    ASSERT_TRUE(r.Calc(a, ctx, 600, 80));
    EXPECT_FLOAT_EQ(a.TakeoffWeight, tow);
    EXPECT_FLOAT_EQ(a.CalculatedV1, v1);
    EXPECT_EQ(r.Clbgemtas, mean);
}

TEST_F(PreflightSample, DerateFlapSetsWindAndFlapLever) {
    ASSERT_TRUE(r.Calc(a, ctx, 600, 80));
    const float v1 = a.CalculatedV1, vr = a.CalculatedVR, v2 = a.CalculatedV2;
    EXPECT_EQ(a.VelocityFmc, a.TakeoffSpeedVGD) << "lever at 0";
    // nearbyint rounds halves to the even number, so 156.5 gives 156 and 157.5 gives 158; lround
    // then only turns the whole value into an integer.
    EXPECT_EQ(a.TakeoffSpeedVGD, std::lround(std::nearbyint(v2 + 15)));

    ctx.DerateTakeoff = 3;
    ctx.FlapIndex = 2 * ctx.FlapDetents[1].Position;  // the second detent
    // Wind from 270 at 20 on a runway heading 240 is 30 degrees off: 20 * cos 30 = 17.3 of
    // headwind and 20 * sin 30 = 10 of crosswind, as checked below.
    ctx.Departure.AptWDG = 270;
    ctx.Departure.AptWSG = 20;
    ctx.Departure.RwAzim = 240;
    ASSERT_TRUE(r.Calc(a, ctx, 600, 80));
    // This derate setting adds 4 to V1 and VR and leaves V2 alone.
    EXPECT_FLOAT_EQ(a.CalculatedV1, v1 + 4);
    EXPECT_FLOAT_EQ(a.CalculatedVR, vr + 4);
    EXPECT_FLOAT_EQ(a.CalculatedV2, v2);
    EXPECT_EQ(a.VelocityFmc,
              std::lround(std::nearbyint(a.AddManSpeedFlap(2) + a.VelocityRefValue)));
    EXPECT_NEAR(r.THW, 17.3, 0.05);
    EXPECT_NEAR(r.TCW, 10.0, 0.05);

    // A take-off flap setting that none of the three matches uses the flap-1 coefficients.
    ctx.DerateTakeoff = 1;
    ctx.ToFlap = 7;
    ASSERT_TRUE(r.Calc(a, ctx, 600, 80));
    // With derate back at 1 nothing is added, so V1 is the plain line: slope times the weight
    // above the low table weight, plus the constant.
    EXPECT_FLOAT_EQ(a.CalculatedV1, (a.TakeoffWeight - a.TableWeightLow) * a.BVeeOneTakeOffFlap1 +
                                        a.CVeeOneTakeOffFlap1);
}

TEST_F(PreflightSample, KnownDivisorsAndDetentsRaiseBeforeAnyResult) {
    struct Case {
        const char* what;
        // Spoils one input through its references just before the call; everything else stays
        // valid, so the error can come only from that input.
        std::function<void(clsAcft&, performance::PerfContext&, int32_t&)> rig;
        int error;
    } cases[] = {
        {"trip distance 0", [](clsAcft&, performance::PerfContext&, int32_t& trx) { trx = 0; },
         vb::err::DivisionByZero},
        {"climb table weight 0",
         [](clsAcft& a, performance::PerfContext&, int32_t&) { a.TableWeightCCHigh = 0; },
         vb::err::DivisionByZero},
        {"equal climb table weights",
         [](clsAcft& a, performance::PerfContext&, int32_t&) {
             // The divisor here is the difference of the two weights, so equal weights fail even
             // though neither is 0.
             a.TableWeightCCLow = a.TableWeightCCHigh;
         },
         vb::err::DivisionByZero},
        {"table weight high 0",
         [](clsAcft& a, performance::PerfContext&, int32_t&) { a.TableWeightHigh = 0; },
         vb::err::DivisionByZero},
        {"flap detent beyond the speed table",
         [](clsAcft&, performance::PerfContext& c, int32_t&) {
             // Eleven detents, two more than the fixture has, let the lever select one for which
             // the speed table has no entry.
             c.FlapDetents = performance::EvenFlapDetents({0, 1, 2, 5, 10, 15, 20, 25, 30, 35, 40});
             c.FlapIndex = 16383;
         },
         vb::err::SubscriptOutOfRange},
        {"no flap detent spacing",
         [](clsAcft&, performance::PerfContext& c, int32_t&) {
             c.FlapDetents = {};
             c.FlapIndex = 100;
         },
         vb::err::DivisionByZero},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh aircraft and its own copy of the context, so one case's damage
        // does not reach the next, and a "True" from an earlier calculation cannot hide in the
        // last check.
        clsAcft acft = perftest::LoadSample();
        performance::PerfContext local = ctx;
        int32_t trx = 600;
        c.rig(acft, local, trx);
        try {
            r.Calc(acft, local, trx, 80);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.what;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.error) << c.what;
            EXPECT_NE(std::string(e.what()), "") << c.what;
        }
        EXPECT_EQ(acft.FPCalculated(), "False") << c.what;
    }
}

// A copy of the sample aircraft whose tables a test may change.
class PreflightCopy : public ::testing::Test {
  protected:
    // The folder is declared first, so it is destroyed last, after the override that points into
    // it is gone. The tables arrive only in SetUp, which is why tests load the aircraft in their
    // own body and not as a member.
    TempFolder folder;
    perftest::ShareScope share{folder.Root()};
    void SetUp() override {
        std::filesystem::copy(perftest::SampleShare() + "acft", folder.Native("acft"),
                              std::filesystem::copy_options::recursive);
    }
};

TEST_F(PreflightCopy, CruiseAboveTheClimbProfileUsesItsTopRow) {
    // Four rows, the top one at 350, below the cruise level of 370 that this flight reaches. The
    // mean of the first and top rows is then (292 + 436) / 2 = 364.
    WriteFile(folder.Native("acft/Twinjet/Twinjet.clsp"),
              "4, 0\r\n100, 292, 282\r\n200, 392, 384\r\n300, 446, 440\r\n350, 436, 434\r\n");
    clsAcft a = perftest::LoadSample();
    const clsCfg cfg = perftest::SampleSettings(12000);
    performance::PerfContext ctx;
    ctx.Settings = &cfg;
    ctx.ToFlap = 5;
    PlanValues r;
    ASSERT_TRUE(r.Calc(a, ctx, 700, 80));
    // The premise of the test: with a cruise level of 350 or less the checks below would say
    // nothing about levels above the table.
    ASSERT_EQ(a.MaxCruiseFL, 370);
    EXPECT_EQ(r.Clbgemtas,
              std::lround(std::nearbyint((a.ClimbProfile[1][2] + a.ClimbProfile[4][2]) / 2.0)));
    EXPECT_FLOAT_EQ(a.VelocityMachFmc, a.ClimbProfile[4][4]);
    // ISA at sea level: the speeds stay as the file has them.
    EXPECT_FLOAT_EQ(a.ClimbProfile[1][2], 292);
    EXPECT_FLOAT_EQ(a.ClimbProfile[4][3], 434);
}

TEST(PerfErrors, ReachStatusPanelAndLog) {
    TempFolder folder;
    // The log is written into this folder under the application path, so it is made before the
    // error is reported.
    std::filesystem::create_directories(folder.Native("txt"));
    win32::App::SetPath(folder.Root());
    performance::ReportPerfError("Flightpars", vb::Error(11, "Trip distance is 0"));
    // The path is process-wide, so it is put back for the tests that follow; the log is then read
    // by its full name.
    win32::App::SetPath(std::nullopt);
    EXPECT_NE(ReadFile(folder.Native("txt/log.txt")).find("Flightpars: Trip distance is 0"),
              std::string::npos);
}

}  // namespace
