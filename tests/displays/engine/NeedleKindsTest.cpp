// The engine needle gauges, kind by kind: frame values in, needle values, live band, band
// colour, bugs and drawings of the real gauge control out.

#include <optional>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/engine/EngineNeedles.h"
#include "displays/engine/EngineState.h"

namespace {

using enginetest::NeedleSpec;

// The colour each step hands over for a band within its limit. An N1 of 100 against a limit of 100
// must give this colour back, while 100.1 must give 0x0000FF.
constexpr int32_t kAnnColour = 0xC0C0C0;
// Written to annular 4's stop value before the run. Reading it back afterwards proves that the
// kind left the band alone, which a start value of 0 could not tell apart from a band set to 0.
constexpr double kUntouched = -7;

// One run of one kind: the gauge's make-up and the frame first, then what must be read back. The
// cases use designated initialisers, so they have to name the members in the order declared here.
// The defaults describe a powered gauge with no limit in reach, no band written and one drawing.
struct KindCase {
    const char* label;
    const char* kind;
    const char* codeBase;
    // Parameters are written as engine 1's frame indexes, whatever `e` is. With `e` = 1 the run
    // adds the stride of 34, so parameter 48 reads field 82 and 49 reads 83.
    std::vector<NeedleSpec> needles;
    // Absolute frame indexes, not shifted by `e`. The second-engine ManPress case therefore fills
    // 82 and 83, and puts 99 in field 48 to expose a read from the wrong block.
    std::vector<std::pair<int, const char*>> fields;
    // Engine number from 0. The Dash N2 pair shows its effect: engine 0 gives 80 and 60, engine 1
    // gives 60 and 60, because the second needle reads engine two's field 81 in both.
    int e = 0;
    // Some kinds scale by this value. RpmIn treats the field as a percentage of it, 50 * 2700 /
    // 100 = 1350, while Prop multiplies directly, 20 * 2 = 40, which the doubling curve turns into
    // 80.
    double fullScale = 1;  // annular 1's stop value
    // The default lies far above the values used, so a case meets the over-limit colour only when
    // it sets a limit of its own.
    double limit = 1e9;    // annular 2's start value
    int16_t battery = 1;
    // Needle readings in degrees, from needle 0 upwards; a needle without an entry here is not
    // checked.
    std::vector<double> expected;
    // Smoothed bands start from 0 and cover a tenth per pass, so an oil temperature of 80 gives 8.
    // The needle's scalar is not always part of it: oil temperature with scalar 2 still gives 8,
    // but hydraulic pressure 30 with scalar 2 gives 6.
    double band = kUntouched;
    // Left empty, the colour is not compared at all, unlike the band's value, which is checked in
    // every case.
    std::optional<int32_t> bandColour = {};
    // The two-needle Egtemp cases expect 2, one drawing per pass. Each pass also moves the
    // smoothed value: 700 takes the band to 70, then to 70 + 63 = 133.
    int renders = 1;
    // How many bugs the gauge is built with. They start at -1, so a value set by the kind stands
    // out.
    int16_t bugs = 0;
    std::vector<double> bugValues = {};
    // An input, not an expectation: the fuel flow kind picks its unit by this text. With "USG/Hr"
    // a flow of 60 reads 60 / 6.0001 = 9.99983; with "PPH" it reads 59.994.
    const char* caption1 = "";
};

// The label becomes part of the test's name, so GoogleTest needs it to be unique in the table and
// made of letters, digits and underscores only.
std::string Label(const ::testing::TestParamInfo<KindCase>& info) {
    return info.param.label;
}

// The base fixture's set-up runs before each case and gives a stride of 34, a smoothing factor of
// 0.1, fresh tables and a drawing count of 0. The expected bands and drawing counts rely on that
// start.
class NeedleKind : public enginetest::EngineTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(NeedleKind, SetsItsNeedlesBandAndBugs) {
    const KindCase& c = GetParam();
    UserVistrel g;
    enginetest::BuildGauge(g, c.needles, c.codeBase, c.bugs);
    // The annular setters act on the annular selected last, so each value must follow its own
    // AnnularID call.
    g.AnnularID(1);
    g.AnnularStopValue(c.fullScale);
    g.AnnularID(2);
    g.AnnularStartValue(c.limit);
    g.AnnularID(4);
    g.AnnularStopValue(kUntouched);
    g.CaptionID(1);
    g.Caption(c.caption1);
    g.NeedleID(0);
    panel::State().BatterySwitch = c.battery;
    // The divisor behind the gallon readings; the expected 9.99983 holds only for this weight.
    panel::State().FrameWeight = 6;
    // Set-up filled the frame with "0", so a field the case does not list reads as zero.
    for (const auto& [i, v] : c.fields) Field(i, v);

    engine::NeedleStep step{c.e, kAnnColour};
    // The look-up's result is dereferenced at once, so a case's `kind` must be a name that
    // FindNeedleKind knows.
    engine::RunNeedleKind(*engine::FindNeedleKind(c.kind), g, step);

    for (size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_NEAR(enginetest::NeedleOf(g, static_cast<int16_t>(k)), c.expected[k], 1e-4)
            << "needle " << k;
    }
    EXPECT_NEAR(enginetest::BandOf(g), c.band, 1e-4);
    if (c.bandColour) {
        EXPECT_EQ(enginetest::BandColourOf(g), *c.bandColour);
    }
    EXPECT_EQ(enginetest::Renders(), c.renders);
    for (size_t b = 0; b < c.bugValues.size(); ++b) {
        EXPECT_NEAR(enginetest::BugOf(g, static_cast<int16_t>(b)), c.bugValues[b], 1e-4)
            << "bug " << b;
    }
}

// Engine 1's block starts at 45: 46 N1, 47 N2, 49 oil pressure, 50 oil temperature, 51 EGT,
// 52 fuel flow, 53 CHT, 54 ITT, 55 propeller, 56 torque, 58 vibration, 59 hydraulic pressure.
const KindCase kCases[] = {
    {.label = "ManPressSecondEngineEachNeedleItsBlock",
     .kind = "ManPress",
     .codeBase = "Generic",
     .needles = {{48, 1}, {49, 2}},
     .fields = {{82, "30"}, {83, "10"}, {48, "99"}},
     .e = 1,
     .expected = {30, 20},
     .band = 20},
    {.label = "CessnaOilWithoutPowerAtZero",
     .kind = "Oil",
     .codeBase = "Cessna",
     .needles = {{49, 1}, {50, 1}},
     .fields = {{49, "55"}, {50, "100"}},
     .battery = 0,
     .expected = {0, 0}},
    {.label = "CessnaOilTemperatureInFahrenheit",
     .kind = "Oil",
     .codeBase = "Cessna",
     .needles = {{49, 1}, {50, 1}},
     .fields = {{49, "55"}, {50, "100"}},
     .expected = {55, 212}},
    {.label = "CaravanOilSetsTheBugsItHasRoomFor",
     .kind = "Oil",
     .codeBase = "Caravan",
     .needles = {{49, 1}},
     .fields = {{49, "55"}},
     .expected = {55},
     .bugs = 1,
     .bugValues = {100}},
    {.label = "MooneyOilTemperatureTruncatedFahrenheit",
     .kind = "OilTemp",
     .codeBase = "Mooney",
     .needles = {{50, 1}},
     .fields = {{50, "37.5"}},
     .expected = {99}},
    {.label = "OilTemperatureBandSmoothed",
     .kind = "OilTemp",
     .codeBase = "Generic",
     .needles = {{50, 2}},
     .fields = {{50, "80"}},
     .expected = {160},
     .band = 8},
    {.label = "OilPressureWithoutPowerBandStillFollows",
     .kind = "OilPress",
     .codeBase = "Generic",
     .needles = {{49, 1}},
     .fields = {{49, "40"}},
     .battery = 0,
     .expected = {0},
     .band = 4},
    {.label = "HydraulicBandIsScalarTimesSmoothed",
     .kind = "HydPress",
     .codeBase = "Generic",
     .needles = {{59, 2}},
     .fields = {{59, "30"}},
     .expected = {60},
     .band = 6},
    {.label = "TorquePowerTwoNeedlesNoBand",
     .kind = "TorqPow",
     .codeBase = "Generic",
     .needles = {{56, 1}, {57, 3}},
     .fields = {{56, "10"}, {57, "2"}},
     .expected = {10, 6}},
    {.label = "EgtTwoNeedlesTwoPassesTwoDrawings",
     .kind = "Egtemp",
     .codeBase = "Generic",
     .needles = {{51, 1}, {51, 1}},
     .fields = {{51, "700"}},
     .limit = 5,
     .expected = {7, 7},
     .band = 133,
     .bandColour = 0x0000FF,
     .renders = 2},
    {.label = "CessnaEgtSecondNeedleFuelFlowNoBand",
     .kind = "Egtemp",
     .codeBase = "Cessna",
     .needles = {{51, 1}, {52, 1}},
     .fields = {{51, "700"}, {52, "60"}},
     .expected = {7, 60 / 6.0001},
     .renders = 2},
    {.label = "BaronEgtSecondNeedleInCelsius",
     .kind = "Egtemp",
     .codeBase = "Baron",
     .needles = {{51, 1}, {50, 1}},
     .fields = {{51, "700"}, {50, "212"}},
     .expected = {7, 100},
     .renders = 2},
    {.label = "RpmTimesFullScaleOverHundred",
     .kind = "RpmIn",
     .codeBase = "Generic",
     .needles = {{46, 1}},
     .fields = {{46, "50"}},
     .fullScale = 2700,
     .expected = {1350},
     .band = 1350},
    {.label = "N1AtTheLimitKeepsTheNormalColour",
     .kind = "N1",
     .codeBase = "Generic",
     .needles = {{46, 1}, {47, 1}},
     .fields = {{46, "100"}, {47, "90"}},
     .limit = 100,
     .expected = {100, 90},
     .band = 10,
     .bandColour = kAnnColour},
    {.label = "N1AboveTheLimitRed",
     .kind = "N1",
     .codeBase = "Generic",
     .needles = {{46, 1}, {47, 1}},
     .fields = {{46, "100.1"}, {47, "90"}},
     .limit = 100,
     .expected = {100.1, 90},
     .band = 10.01,
     .bandColour = 0x0000FF},
    {.label = "DashN2FirstEngineSecondNeedleEngineTwo",
     .kind = "N2",
     .codeBase = "Dash",
     .needles = {{47, 1}, {47, 1}},
     .fields = {{47, "80"}, {81, "60"}},
     .expected = {80, 60}},
    {.label = "DashN2SecondEngineBothNeedlesEngineTwo",
     .kind = "N2",
     .codeBase = "Dash",
     .needles = {{47, 1}, {47, 1}},
     .fields = {{47, "80"}, {81, "60"}},
     .e = 1,
     .expected = {60, 60}},
    {.label = "FuelFlowInGallons",
     .kind = "FFlow",
     .codeBase = "Generic",
     .needles = {{52, 1}},
     .fields = {{52, "60"}},
     .expected = {9.99983},
     .band = 6,
     .caption1 = "USG/Hr"},
    {.label = "FuelFlowAsGiven",
     .kind = "FFlow",
     .codeBase = "Generic",
     .needles = {{52, 1}},
     .fields = {{52, "60"}},
     .expected = {59.994},
     .band = 6,
     .caption1 = "PPH"},
    {.label = "CHTBandIsTheLastNeedle",
     .kind = "CHTemp",
     .codeBase = "Generic",
     .needles = {{53, 1}, {53, 2}},
     .fields = {{53, "300"}},
     .expected = {300, 600},
     .band = 600},
    {.label = "ITTCurveSetsTheNeedleAndNoBand",
     .kind = "ITTemp",
     .codeBase = "Generic",
     .needles = {{54, 1, true}},
     .fields = {{54, "500"}},
     .expected = {10}},
    {.label = "DashITTHundredthAndTwoBugs",
     .kind = "ITTemp",
     .codeBase = "Dash",
     .needles = {{54, 1}},
     .fields = {{54, "500"}},
     .expected = {5},
     .band = 5,
     .bugs = 2,
     .bugValues = {780, 820}},
    {.label = "PropCurveOfRawTimesFullScale",
     .kind = "Prop",
     .codeBase = "Generic",
     .needles = {{55, 1, true}},
     .fields = {{55, "20"}},
     .fullScale = 2,
     .expected = {80}},
    {.label = "DashPropFullScaleAndBug",
     .kind = "Prop",
     .codeBase = "Dash",
     .needles = {{55, 1}},
     .fields = {{55, "20"}},
     .fullScale = 2,
     .expected = {40},
     .band = 40,
     .bugs = 1,
     .bugValues = {1220}},
    {.label = "DashTorqueBugsEveryCycle",
     .kind = "Torq",
     .codeBase = "Dash",
     .needles = {{56, 1}},
     .fields = {{56, "80"}},
     .expected = {80},
     .band = 80,
     .bugs = 2,
     .bugValues = {91, 106}},
    {.label = "CaravanGasGeneratorFullScalePerNeedle",
     .kind = "GasGen",
     .codeBase = "Caravan",
     .needles = {{47, 1}, {47, 2}},
     .fields = {{47, "90"}},
     .fullScale = 100,
     .expected = {90, 180},
     .band = 180,
     .bugs = 1,
     .bugValues = {103}},
    {.label = "VibrationBandIsTheNeedle",
     .kind = "VibInd",
     .codeBase = "Generic",
     .needles = {{58, 1}},
     .fields = {{58, "2.5"}},
     .expected = {2.5},
     .band = 2.5},
};

// ValuesIn copies the table, so a new row in kCases becomes a test without further registration.
INSTANTIATE_TEST_SUITE_P(Kinds, NeedleKind, ::testing::ValuesIn(kCases), Label);

class Needles : public enginetest::EngineTest {
  protected:
    // Runs one step as the display cycle would. The smoothed tables live in the engine state, not
    // here, so repeated calls within a test behave like successive cycles.
    void Run(const char* kind, UserVistrel& g, int e = 0) {
        engine::RunNeedleKind(*engine::FindNeedleKind(kind), g, engine::NeedleStep{e, kAnnColour});
    }
};

TEST_F(Needles, N1CaptionShowsTheSecondValueOrRevWhileReversing) {
    UserVistrel g;
    enginetest::BuildGauge(g, {{46, 1}, {47, 1}});
    Field(47, "85.46");
    // Throttle slots count from 1 while the step's engine counts from 0, so slot 1 belongs to the
    // engine 0 that Run drives.
    panel::State().EngThrottle[1] = -10;
    Run("N1", g);
    g.CaptionID(2);
    EXPECT_EQ(g.Caption(), "REV");
    panel::State().EngThrottle[1] = 0;
    Run("N1", g);
    g.CaptionID(2);
    // With the throttle back at 0 the caption shows the second needle's field to one decimal:
    // 85.46 becomes 85.5.
    EXPECT_EQ(g.Caption(), "85.5");
}

// The EGT gauge reads the N2 gauge's smoothed value as that gauge left it.
TEST_F(Needles, BoeingEgtShowsEngineFailWhileFuelFlowsToASlowEngine) {
    UserVistrel g;
    enginetest::BuildGauge(g, {{51, 1}}, "Boeing");
    panel::State().EngMixture[1] = 1;
    engine::State().tables.N2[0] = 48.9f;
    Run("Egtemp", g);
    g.CaptionID(1);
    EXPECT_EQ(g.Caption(), "ENG FAIL");
    EXPECT_EQ(g.CaptionColor(), 0x00A0FF);
    EXPECT_TRUE(g.CaptionOn());
    // Exactly 49 already counts as fast enough; the warning needs a value below it, such as the
    // 48.9 above.
    engine::State().tables.N2[0] = 49;
    Run("Egtemp", g);
    g.CaptionID(1);
    EXPECT_FALSE(g.CaptionOn());
    // Slow again, but with the mixture at 0: without fuel a slow engine is no failure, so both
    // conditions are needed.
    engine::State().tables.N2[0] = 10;
    panel::State().EngMixture[1] = 0;
    Run("Egtemp", g);
    g.CaptionID(1);
    EXPECT_FALSE(g.CaptionOn());
}

// The band covers a tenth of the remaining distance per call: 10, 19, ... 65.13 after ten.
TEST_F(Needles, TheSmoothedBandMovesATenthPerCall) {
    UserVistrel g;
    enginetest::BuildGauge(g, {{46, 1}, {47, 1}});
    Field(46, "100");
    // From 0 towards 100: 0 + 10 = 10, 10 + 9 = 19, 19 + 8.1 = 27.1.
    const double expected[] = {10, 19, 27.1};
    for (double v : expected) {
        Run("N1", g);
        EXPECT_NEAR(enginetest::BandOf(g), v, 1e-4);
    }
    // Three calls are done, so this brings the total to ten: 100 * (1 - 0.9^10) = 65.132, hence
    // the wider tolerance below.
    for (int i = 3; i < 10; ++i) Run("N1", g);
    EXPECT_NEAR(enginetest::BandOf(g), 65.13, 1e-2);
}

// Before the panel's first tick the stride and the factor are 0: every engine reads engine 1
// and the bands stay where they are.
TEST_F(Needles, BeforeTheFirstTickEveryEngineReadsTheFirstBlock) {
    // Clearing the factor is enough to put the state back before the first tick; the block offset
    // disappears with it.
    panel::State().SlowSmoothing = 0;
    UserVistrel g;
    enginetest::BuildGauge(g, {{46, 1}, {47, 1}});
    Field(46, "70");
    Field(80, "30");
    // With the stride in force engine 1 would read field 80 and show 30. The expected 70 comes
    // from field 46.
    Run("N1", g, 1);
    EXPECT_NEAR(enginetest::NeedleOf(g, 0), 70, 1e-4);
    EXPECT_NEAR(enginetest::BandOf(g), 0, 1e-9);
}

TEST_F(Needles, BadParametersFieldsAndEnginesRaiseTheRoutinesError) {
    struct Bad {
        const char* parameter;
        const char* field;
        int e;
        int error;
    };
    const Bad bad[] = {
        {"", "1", 0, vb::err::TypeMismatch},            // no parameter
        {"N1", "1", 0, vb::err::TypeMismatch},          // not a number
        {"500", "1", 1, vb::err::SubscriptOutOfRange},  // 534: past the frame
        {"-1", "1", 0, vb::err::SubscriptOutOfRange},   // before it
        {"46", "abc", 0, vb::err::TypeMismatch},        // a field that is no number
        {"46", "1", 4, vb::err::SubscriptOutOfRange},   // a fifth engine: no throttle slot
    };
    for (const Bad& b : bad) {
        // A new gauge for each row, so that the bad parameter of one row cannot affect the next.
        UserVistrel g;
        enginetest::BuildGauge(g, {{46, 1}, {47, 1}});
        g.NeedleID(0);
        g.NeedleParameter(b.parameter);
        // The slot that parameter 46 reads for this engine: 46 for engine 0, 182 for engine 4.
        // Since 182 is inside the frame, the last row's error cannot come from the field index.
        Field(46 + 34 * b.e > 512 ? 46 : 46 + 34 * b.e, b.field);
        // ErrorOf returns 0 when nothing is raised, so a run that quietly succeeds fails the row
        // too.
        EXPECT_EQ(enginetest::ErrorOf([&] { Run("N1", g, b.e); }), b.error)
            << b.parameter << " " << b.field << " " << b.e;
        // Puts the field back, since the frame is shared by all rows and "abc" would otherwise
        // stay in it.
        Field(46 + 34 * b.e > 512 ? 46 : 46 + 34 * b.e, "0");
    }
}

TEST_F(Needles, VoltsAndAmpsReadTheSelectedNeedleOfTheirEngine) {
    UserVistrel g;
    enginetest::BuildGauge(g, {{68, 0.5}});
    Field(68, "28");
    Field(102, "26");
    // VoltsOrAmps works on the needle that is selected when it is called, so the caller has to
    // choose it first. NeedleOf selects needle 0 again before the second call.
    g.NeedleID(0);
    engine::VoltsOrAmps(g, {0, kAnnColour});
    EXPECT_NEAR(enginetest::NeedleOf(g, 0), 14, 1e-6);
    engine::VoltsOrAmps(g, {1, kAnnColour});
    // Engine 1 reads field 68 + 34 = 102, and 26 * 0.5 = 13.
    EXPECT_NEAR(enginetest::NeedleOf(g, 0), 13, 1e-6);
    EXPECT_EQ(enginetest::Renders(), 2);
}

TEST_F(Needles, ThrustTargetsFollowTheThrottleEitherWay) {
    const struct {
        int16_t throttle;
        float target;
    } cases[] = {{0, 23.03027f}, {50, 67.1791f}, {-50, 67.1791f}, {100, 101.4172f}};
    for (const auto& c : cases) {
        // Slot 2 serves engine 1. The rows for 50 and -50 share one target, so the throttle's size
        // counts and not its sign.
        panel::State().EngThrottle[2] = c.throttle;
        EXPECT_NEAR(engine::GetEPRTarget(1), c.target, 1e-4) << c.throttle;
        EXPECT_EQ(engine::GetN1Target(1), engine::GetEPRTarget(1));
    }
    // 4 and -1 lie just outside the four engines, 0 to 3; both must raise an error instead of
    // returning a target.
    EXPECT_EQ(enginetest::ErrorOf([] { engine::GetEPRTarget(4); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(enginetest::ErrorOf([] { engine::GetEPRTarget(-1); }), vb::err::SubscriptOutOfRange);
}

}  // namespace
