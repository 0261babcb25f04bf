// The aircraft systems instruments, the flap lever table, the custom gauges and the
// annunciator panel.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "InstrumentFixture.h"

namespace instrtest {
namespace {

using instruments::DisplayAcf;
using instruments::Instruments;

TEST(SetFlaps98, LeverPositionsToFlapAngles) {
    MaxFlapAngle() = 40;
    const std::pair<int16_t, int16_t> cases[] = {
        {0, 0},     {1023, 0},   {1024, 1},   {2047, 1},   {2048, 1},  {5118, 4},    {8192, 10},
        {9000, 12}, {15356, 38}, {16382, 45}, {16383, 40}, {16384, 0}, {-30000, -15}};
    for (const auto& [lever, angle] : cases)
        EXPECT_EQ(instruments::SetFlaps98(lever), angle) << lever;
    // Only the answer for 16383 may follow the largest angle. The entry just below it must stay at
    // 45 when the aircraft changes.
    MaxFlapAngle() = 30;
    EXPECT_EQ(instruments::SetFlaps98(16382), 45) << "whatever the largest angle";
    EXPECT_EQ(instruments::SetFlaps98(16383), 30);
    // The subtraction is done in 16 bits: 2047 + 30721 = 32768, one more than the type holds. It
    // must raise an error and not wrap to a negative number.
    EXPECT_THROW(instruments::SetFlaps98(-30721), vb::Error) << "2047 - f leaves 16 bits";
    // The angle is shared by the whole program and this test has no fixture, so it puts the value
    // back to 0 for the tests that follow.
    MaxFlapAngle() = 0;
}

using Systems = InstrumentTest;

// A needle shows a percentage of its scale: field 40 holds 80, and 80 % of a scale of 10 is 8. The
// battery off must pull the needles to 0 while the fields still hold fuel.
TEST_F(Systems, FuelGaugesReadTheirTanksAndShowNothingWithoutPower) {
    panel::SetupStore().chkFGauge[0].Value = 1;
    P().Fuel.Load(1);
    for (int16_t e = 0; e <= 1; ++e) {
        UserVistrel& g = Make(P().Fuel(e), {.needles = 2, .scales = 2});
        for (int16_t k = 0; k <= 1; ++k) {
            g.NeedleID(k);
            // The two needles are bound to different fields, 40 and 38. A gauge that read one
            // field for both would fail one of the two checks.
            g.NeedleParameter(k == 0 ? "40" : "38");
            g.ScaleID(k);
            g.ScaleMaxValue(10);
        }
    }
    S().FrameFields[40] = "80";
    S().FrameFields[38] = "30";
    S().BatterySwitch = 1;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(P().Fuel(0).Gauge(), 0), 8, 1e-4);
    EXPECT_NEAR(Needle(P().Fuel(1).Gauge(), 1), 3, 1e-4);
    S().BatterySwitch = 0;
    DisplayAcf(P(), S());
    for (int16_t e = 0; e <= 1; ++e)
        for (int16_t k = 0; k <= 1; ++k) EXPECT_EQ(Needle(P().Fuel(e).Gauge(), k), 0);
    // The power is back on here, so the box alone decides. The render count must stay at the 2 of
    // the passes before.
    panel::SetupStore().chkFGauge[0].Value = 0;
    S().BatterySwitch = 1;
    DisplayAcf(P(), S());
    EXPECT_EQ(Renders(P().Fuel(0).Gauge()), 2) << "drawn only while its box is ticked";
}

// The tank gauges of the "Boeing" style: LOW below 2, unchanged up to 2.5, and in the air an
// imbalance of more than one unit of fuel between the two wing tanks on the lighter one.
TEST_F(Systems, BoeingTankGaugesWarnOfLowFuelAndImbalance) {
    panel::SetupStore().chkFGauge[1].Value = 1;
    P().SFuel.Load(1);
    for (int16_t i = 0; i <= 1; ++i) {
        // Captions 1 to 3 are the ones checked: the warning text, then the whole part and the
        // decimals of the readout, which also change colour with the warning.
        UserVistrel& g = Make(P().SFuel(i), {.needles = 1, .captions = 4, .annulars = 5}, "Boeing");
        g.NeedleID(0);
        g.NeedleParameter(i == 0 ? "40" : "41");
        g.ScaleMaxValue(10);
    }
    UserVistrel& left = P().SFuel(0).Gauge();
    UserVistrel& right = P().SFuel(1).Gauge();
    // The fields are percentages of a scale of 10, so "19" means 1.9 units and "50" means 5. The
    // last argument is 1 on the ground, where the difference between the tanks gives no warning.
    auto run = [&](const char* l, const char* r, int16_t ground) {
        S().FrameFields[40] = l;
        S().FrameFields[41] = r;
        S().OnGround = ground;
        DisplayAcf(P(), S());
    };
    using instruments::colour::kAmber;
    using instruments::colour::kWhite;
    run("19", "50", 1);
    EXPECT_EQ(Caption(left, 1), "LOW");
    EXPECT_TRUE(CaptionShown(left, 1));
    EXPECT_EQ(CaptionColour(left, 2), kAmber);
    // 2.3 units lies between the two limits. The lamp keeps whatever state it had, which stops it
    // from flickering when the fuel moves about near 2.
    run("23", "50", 1);
    EXPECT_EQ(Caption(left, 1), "LOW") << "between 2 and 2.5 the lamp stays";
    run("25", "50", 1);
    EXPECT_FALSE(CaptionShown(left, 1));
    EXPECT_EQ(CaptionColour(left, 3), kWhite);
    // In the air: 5.0 against 6.5 tanks, the left one lighter by 1.5.
    run("50", "65", 0);
    // After a second pass with the same fuel, anything one gauge kept from the pass before also
    // belongs to these values. A single pass could still compare one tank with the other's earlier
    // reading.
    run("50", "65", 0);
    EXPECT_EQ(Caption(left, 1), "IMBAL");
    EXPECT_EQ(CaptionColour(left, 2), kAmber);
    EXPECT_FALSE(CaptionShown(right, 1));
    EXPECT_EQ(CaptionColour(right, 2), kWhite);
    // A difference of 0.8 units: both white, whatever the dials' angles.
    run("50", "58", 0);
    run("50", "58", 0);
    EXPECT_FALSE(CaptionShown(left, 1));
    EXPECT_FALSE(CaptionShown(right, 1));
    // The readouts: the whole part and three decimals.
    run("12.3456", "58", 0);
    // 1.23456 units split into 1 and 234. The decimals are cut, since rounding would give 235.
    EXPECT_EQ(Caption(left, 2), "1");
    EXPECT_EQ(Caption(left, 3), "234");
}

// The same split on a gauge that is not of the "Boeing" style, with a scale of 100 and so ten
// times the reading: 12.3456 gives 12 and 345, again cut and not rounded to 346.
TEST_F(Systems, TankDecimalsReadoutHasThreeDigits) {
    panel::SetupStore().chkFGauge[1].Value = 1;
    UserVistrel& g = Make(P().SFuel(0), {.needles = 1, .captions = 4, .annulars = 5});
    g.NeedleID(0);
    g.NeedleParameter("40");
    g.ScaleMaxValue(100);
    S().FrameFields[40] = "12.3456";
    DisplayAcf(P(), S());
    EXPECT_EQ(Caption(g, 2), "12");
    EXPECT_EQ(Caption(g, 3), "345");
}

// Captions 3 and 5 are labels on the panel and settings at the same time. Their text decides
// whether caption 4 reports the spoilers or the carburettor heat, and whether caption 6 reports
// the magnetos or the jet start.
TEST_F(Systems, ControlsIndicatorTexts) {
    UserVistrel& g = Make(P().CntInd, {.captions = 17, .icons = 9});
    const int32_t off = S().Lighting.Off;
    using namespace instruments::colour;
    struct Case {
        const char* board3;  // caption 3 as set up
        const char* board5;  // caption 5 as set up
        int16_t spoilers, carb, magnetos, gear;
        const char* c4;
        int32_t icon2;
        const char* c6;
        int32_t icon3;
        const char* c0;
        int32_t icon0;
    };
    // The same switch position reads differently by label: position 2 is LEFT for a magneto and
    // GEN for a jet start, position 1 is RIGHT or START. Spoilers are armed up to 4800 and
    // extended from 4801. The gear reads DN at 16383, and at 16382 it already reads UP.
    const Case cases[] = {
        {"SPOILERS", "MAGNETO 1", 3108, 0, 1, 16383, "ARM", kOrange, "RIGHT", off, "GEAR DN",
         kGreen},
        {"SPOILERS", "MAGNETO 1", 4800, 0, 2, 16382, "ARM", kOrange, "LEFT", off, "GEAR UP",
         kBlack},
        {"SPOILERS", "MAGNETO 1", 4000, 0, 4, 0, "ARM", kOrange, "START", kRed, "GEAR UP", kBlack},
        {"SPOILERS", "MAGNETO 1", 4801, 0, 3, 0, "EXT", kRed, "BOTH", off, "GEAR UP", kBlack},
        {"CARB HEAT 1", "JET START 1", 0, 1, 2, 0, "ON", kOrange, "GEN", kGreen, "GEAR UP", kBlack},
        {"CARB HEAT 1", "JET START 1", 0, 0, 1, 0, "OFF", off, "START", kRed, "GEAR UP", kBlack},
    };
    for (const Case& c : cases) {
        // The pass rewrites these two captions with the engine number, so they are set anew for
        // every case.
        instruments::SetCaption(g, 3, c.board3);
        instruments::SetCaption(g, 5, c.board5);
        S().Spoilers = c.spoilers;
        S().CarbHeat = c.carb;
        S().Magnetos = c.magnetos;
        S().GearLever = c.gear;
        S().MagnetoId = 2;
        DisplayAcf(P(), S());
        EXPECT_EQ(Caption(g, 4), c.c4) << c.spoilers << " " << c.carb;
        EXPECT_EQ(IconColour(g, 2), c.icon2) << c.spoilers;
        EXPECT_EQ(Caption(g, 6), c.c6) << c.magnetos;
        EXPECT_EQ(IconColour(g, 3), c.icon3) << c.magnetos;
        EXPECT_EQ(Caption(g, 0), c.c0) << c.gear;
        EXPECT_EQ(IconColour(g, 0), c.icon0) << c.gear;
    }
    // The number at the end follows MagnetoId, which is 2, while the words before it are kept. The
    // labels started with a 1.
    EXPECT_EQ(Caption(g, 3), "CARB HEAT 2");
    EXPECT_EQ(Caption(g, 5), "JET START 2");
}

// The plain clock is a twelve-hour dial on which the minutes and seconds share the hour marks,
// five to a mark: 30 minutes is 6 and 20 seconds is 4. The hour 15.5 is folded to 3.5.
TEST_F(Systems, ClocksByStyle) {
    S().ClockHours = 15.5f;
    S().ClockMinutes = 30;
    S().ClockSeconds = 20;
    UserVistrel& g = Make(P().Clock1, {.needles = 3, .captions = 11});
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(g, 1), 3.5, 1e-4);
    EXPECT_NEAR(Needle(g, 0), 6, 1e-4);
    EXPECT_NEAR(Needle(g, 2), 4, 1e-4);
    EXPECT_FLOAT_EQ(S().ClockHours, 3.5f) << "the fold is written back until the next frame";
    // The pass before has changed ClockHours, so the next reading needs a new value. The digital
    // readout drops the fraction: 9.25 shows as 09, with the minutes taken from their own field.
    S().ClockHours = 9.25f;
    S().ClockMinutes = 5;
    S().BatteryVoltage = 24.7f;
    S().CurrentOAT = -3;
    g.CodeBase("Cessna");
    DisplayAcf(P(), S());
    EXPECT_EQ(Caption(g, 1), "09");
    EXPECT_EQ(Caption(g, 2), "05");
    EXPECT_EQ(Caption(g, 3), "20");
    // The voltage is cut, 24.7 to 24, and the temperature is padded to two digits behind its sign.
    EXPECT_EQ(Caption(g, 9), "24");
    EXPECT_EQ(Caption(g, 10), "-03");
}

// A "Cessna" clock readout whose slot's token was refused shows no reading, not the last good
// value, and reads again with the next good one; the others read on.
TEST_F(Systems, CessnaClockReadoutsWithoutAReading) {
    S().ClockHours = 9.25f;
    S().ClockMinutes = 5;
    S().ClockSeconds = 20;
    S().BatteryVoltage = 24.7f;
    S().CurrentOAT = -3;
    UserVistrel& g = Make(P().Clock1, {.needles = 3, .captions = 11}, "Cessna");
    // Each pair is a frame slot and the captions that lose their reading with it. Slot 146 takes
    // the hours as well as the minutes, the others one caption each.
    const std::pair<int32_t, std::vector<int16_t>> cases[] = {
        {145, {1}}, {146, {1, 2}}, {147, {3}}, {213, {9}}, {121, {10}}};
    const std::vector<std::string> good = {"09", "05", "20", "24", "-03"};
    const int16_t readouts[] = {1, 2, 3, 9, 10};
    for (const auto& [slot, gone] : cases) {
        // The slots behind the engine block move up by 34 for each engine after the first. The
        // reference lets the same flag be cleared again at the end of the round.
        bool& bad = S().FieldBad[panel::FrameFieldKey(slot + 34 * (S().FrameEngines - 1),
                                                      S().FrameEngines)];
        bad = true;
        // The clock values in the state are still good at this point, so a blank readout can come
        // from nothing but the flag.
        DisplayAcf(P(), S());
        for (size_t i = 0; i < good.size(); ++i) {
            const bool none = std::find(gone.begin(), gone.end(), readouts[i]) != gone.end();
            EXPECT_EQ(Caption(g, readouts[i]), none ? std::string(panel::kNoReading) : good[i])
                << "slot " << slot << " caption " << readouts[i];
        }
        bad = false;
        DisplayAcf(P(), S());
        for (size_t i = 0; i < good.size(); ++i)
            EXPECT_EQ(Caption(g, readouts[i]), good[i]) << "slot " << slot << " reads again";
    }
}

// The detents are spread evenly over the dial whatever their angles. Four detents on a scale of 30
// lie 10 apart, so detent 5 is at 10 and detent 15 at 20. 5461 is an angle of 10, halfway between
// them, and shows 15. With a single detent there is no interval to divide by, and the needle must
// rest at 0.
TEST_F(Systems, FlapIndicatorSpreadsTheDetentsOverItsDial) {
    UserVistrel& g = Make(P().FlapInd, {.needles = 1});
    g.ScaleMaxValue(30);
    g.NeedleID(0);
    struct Case {
        std::initializer_list<int16_t> angles;
        int16_t max, flaps;
        double needle;
    };
    const Case cases[] = {
        {{0, 5, 15, 30}, 30, 8192, 20},   // detent 15 on the third of four marks
        {{0, 5, 15, 30}, 30, 5461, 15},   // detent 10 halfway between 5 and 15
        {{0, 5, 15, 30}, 30, 16383, 30},  // full
        {{0}, 30, 0, 0},                  // one detent: the dial's start
    };
    for (const Case& c : cases) {
        Flaps(c.angles, c.max);
        S().FlapsLeft = c.flaps;
        DisplayAcf(P(), S());
        EXPECT_NEAR(Needle(g, 0), c.needle, 1e-4) << c.flaps;
    }
    Flaps({0, 5, 15, 30}, 30);
    S().FlapsLeft = 8192;
    // The "Dash" dial is marked in real angles. The same flaps of 15 that showed 20 on the other
    // style now show 15.
    g.CodeBase("Dash");
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(g, 0), 15, 1e-4);
    EXPECT_EQ(Instruments().CurrentFlapDetent, 15);
}

TEST_F(Systems, BrakePressureAndElectrics) {
    UserVistrel& b = Make(P().BPress, {.needles = 1});
    // The higher pressure does not simply win. 900 and 2000 show the floor of 1004, 1500 and 2000
    // show the first system's 1500, and the second system is shown once it stands at 2900.
    for (const auto& [hyd1, hyd2, shown] : {std::tuple{900.0f, 2000.0f, 1004.0},
                                            {1500.0f, 2000.0f, 1500.0},
                                            {900.0f, 2900.0f, 2900.0}}) {
        S().EngHydPressure[1] = hyd1;
        S().EngHydPressure[2] = hyd2;
        DisplayAcf(P(), S());
        EXPECT_NEAR(Needle(b, 0), shown, 1e-2) << hyd1 << " " << hyd2;
    }
    // Every needle of a volts gauge reads its own field, shifted past two engine blocks.
    UserVistrel& v = Make(P().Volts, {.needles = 2});
    v.NeedleID(0);
    v.NeedleParameter("154");
    v.NeedleID(1);
    v.NeedleParameter("213");
    // The scalar belongs to the selected needle, number 1. Its 12 volts read 24, while needle 0
    // keeps the 4.5 of its field unscaled.
    v.NeedleScalar(2);
    S().FrameEngines = 2;
    S().FrameFields[188] = "4.5";
    // With two engines the parameters move up by 34: 154 is read at 188 and 213 at 247.
    S().FrameFields[247] = "12";
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(v, 0), 4.5, 1e-4);
    EXPECT_NEAR(Needle(v, 1), 24, 1e-4);
}

TEST_F(Systems, SynchroscopeAccumulatorWrapsBothWays) {
    UserVistrel& g = Make(P().Sync, {.needles = 1});
    g.ScaleID(0);
    g.ScaleMinValue(0);
    g.ScaleMaxValue(360);
    g.ScaleStartAngle(0);
    g.ScaleStopAngle(2 * std::numbers::pi);
    // The accumulator lives in the shared instrument state and carries the angle from one pass to
    // the next. The reference allows it to be zeroed before each direction.
    float& acc = Instruments().SyncAccumulator;
    for (const auto& [p1, p2] : {std::pair{2000.0f, 2010.0f}, {2010.0f, 2000.0f}}) {
        acc = 0;
        S().EngPropRPM[1] = p1;
        S().EngPropRPM[2] = p2;
        for (int i = 0; i < 40; ++i) {
            DisplayAcf(P(), S());
            // A difference of 10 rpm adds 100 in a pass, so the sum has to wrap every few passes.
            // Checking inside the loop catches a pass that leaves it at a full turn or beyond,
            // which the end value alone would hide.
            ASSERT_LT(std::fabs(acc), 360.0f) << p1 << " " << i;
        }
        EXPECT_NEAR(acc, p2 > p1 ? 40 : -40, 1e-3) << "40 cycles of 100 are 4000 = 11 turns + 40";
    }
}

TEST_F(Systems, ControlPositionsAndTrims) {
    UserVistrel& rud = Make(P().RudInd, {.needles = 5}, "Dash");
    // Up to 4000 the panels follow the lever: 4000 / 16383 is 24.4 %. From 4001 to 4800 the value
    // means armed, and the needles stand at a fixed 50.
    for (const auto& [sp, panels] : {std::pair{int16_t{4000}, 4000 / 16383.0 * 100},
                                     {int16_t{4001}, 50.0},
                                     {int16_t{4800}, 50.0},
                                     {int16_t{16383}, 100.0}}) {
        S().Spoilers = sp;
        DisplayAcf(P(), S());
        for (int16_t n = 0; n <= 3; ++n) EXPECT_NEAR(Needle(rud, n), panels, 1e-3) << sp;
    }
    UserVistrel& trim = Make(P().ATrimInd, {.needles = 2}, "Dash");
    S().AileronTrim = 10;
    DisplayAcf(P(), S());
    // One trim value moves both needles, and they end half a turn apart: 290 - 110 = 180.
    EXPECT_NEAR(Needle(trim, 0), 290, 1e-3);
    EXPECT_NEAR(Needle(trim, 1), 110, 1e-3);
    UserVistrel& yoke = Make(P().YokeInd, {.needles = 2});
    // The yoke's scale is 745 units to a mark, so 1490 is 2 and -745 is -1. The sign is kept.
    S().Aileron = 1490;
    S().Elevator = -745;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(yoke, 0), 2, 1e-4);
    EXPECT_NEAR(Needle(yoke, 1), -1, 1e-4);
}

// --- custom gauges and the annunciator panel -----------------------------------------------------

TEST_F(Systems, CustomNeedlesSmoothTowardsTheirField) {
    UserVistrel& g = Make(P().Custom(0), {.needles = 1});
    g.NeedleID(0);
    g.NeedleParameter("16");
    S().FrameFields[16] = "100";
    S().SlowSmoothing = 0.1f;
    for (double shown : {10.0, 19.0, 27.1}) {
        DisplayAcf(P(), S());
        EXPECT_NEAR(Needle(g, 0), shown, 1e-3);
    }
}

TEST_F(Systems, CustomNeedlesShiftEngineAndTailFieldsByTheEngineOffset) {
    struct Case {
        const char* parameter;
        int16_t engines;
        int index;
    };
    // The shift begins after field 44: with two engines, 44 stays while 45 and 46 are read at 79
    // and 80. A parameter with a half goes to the even number, so 60.5 reads field 60 and 61.5
    // reads field 62.
    const Case cases[] = {{"46", 2, 80}, {"46", 1, 46},   {"44", 2, 44},
                          {"45", 2, 79}, {"60.5", 1, 60}, {"61.5", 1, 62}};
    for (const Case& c : cases) {
        // The smoothed values outlive a pass. Without the reset a case could start from the 50
        // that the case before left behind and pass without reading its field.
        instruments::ResetInstruments();
        UserVistrel& g = Make(P().Custom(0), {.needles = 1});
        g.NeedleID(0);
        g.NeedleParameter(c.parameter);
        // The other fields are "0", so a needle that reads the wrong index shows 0 and not 50. A
        // smoothing of 1 brings the needle there in a single pass.
        S().FrameFields.fill("0");
        S().FrameFields[static_cast<size_t>(c.index)] = "50";
        S().FrameEngines = c.engines;
        S().SlowSmoothing = 1;
        DisplayAcf(P(), S());
        EXPECT_NEAR(Needle(g, 0), 50, 1e-4) << c.parameter << " with " << c.engines;
    }
}

// A gauge file's needle or value label bound to the altitude's field shows the altitude the
// intake writes back over it, corrected by the altimeter settings: it has no reading while the
// field or either setting has none, as the altimeter has.
TEST_F(Systems, ACustomElementOnTheAltitudeShowsNoReadingWhileASettingHasNone) {
    UserVistrel& g = Make(P().Custom(0), {.needles = 1});
    g.NeedleID(0);
    g.NeedleParameter("6");
    forms::Label& label = P().CustomVal(0);
    label.SetVisible(true);
    label.SetTag("6");
    S().FrameFields[6] = "4500";
    S().SlowSmoothing = 1;
    auto key = [&](int32_t field) { return panel::FrameFieldKey(field, S().FrameEngines); };
    // The altimeter settings lie behind the engine block and move with the engine count, while the
    // altitude at 6 does not. Any one of the three refused must blank both the needle and the
    // label.
    const std::pair<const char*, size_t> refused[] = {
        {"the altitude", key(6)},
        {"the altimeter setting shown", key(117 + 34 * (S().FrameEngines - 1))},
        {"the simulator's altimeter setting", key(118 + 34 * (S().FrameEngines - 1))}};
    for (const auto& [what, k] : refused) {
        SCOPED_TRACE(what);
        // Field 6 still holds 4500 while the flag is set. The needle must be switched off, since a
        // needle left on at an old or zero altitude would look like a real one.
        S().FieldBad[k] = true;
        DisplayAcf(P(), S());
        instruments::DisplayLabel(P(), S());
        // The needle is selected again because the display pass may have moved the selection.
        g.NeedleID(0);
        EXPECT_FALSE(g.NeedleOn());
        EXPECT_EQ(label.Caption(), panel::kNoReading);
        S().FieldBad[k] = false;
        DisplayAcf(P(), S());
        instruments::DisplayLabel(P(), S());
        g.NeedleID(0);
        EXPECT_TRUE(g.NeedleOn()) << "reads again";
        EXPECT_NEAR(Needle(g, 0), 4500, 1e-2);
        EXPECT_EQ(label.Caption(), "4500");
    }
}

// The smoothed value has to be kept for every gauge and needle, including the seventh needle of
// gauge 6. The first pass gives 100 * 0.1 = 10 and draws the gauge once.
TEST_F(Systems, ACustomGaugeBeyondTheFifthStillSmooths) {
    for (int16_t i = 1; i <= 6; ++i) P().Custom.Load(i);
    UserVistrel& g = Make(P().Custom(6), {.needles = 7});
    for (int16_t n = 0; n < 7; ++n) {
        g.NeedleID(n);
        g.NeedleParameter("16");
    }
    S().FrameFields[16] = "100";
    S().SlowSmoothing = 0.1f;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(g, 6), 10, 1e-3);
    EXPECT_EQ(Renders(g), 1);
}

// Each lamp is a pair of neighbouring captions, the even one and the next, which must take the
// same colour. Hence the second check at c.caption + 1.
TEST_F(Systems, MooneyAnnunciatorLamps) {
    UserVistrel& g = Make(P().MainAnn, {.captions = 28}, "Mooney");
    constexpr int32_t grey = 0x808080;
    struct Case {
        const char* what;
        std::function<void(panel::PanelState&)> set;
        int16_t caption;
        int32_t colour;
    };
    // A fuel lamp looks at the main and the auxiliary tank together: 5 and 12 is no warning, 5 and
    // 5 is. The magneto lamp is quiet at 3 and red at 1. Index 2 of Slot157To160 is slot 159.
    const Case cases[] = {
        {"gear down", [](auto& s) { s.GearDown = true; }, 0, 0x00FF00},
        {"gear in transit", [](auto& s) { s.GearInTransit = true; }, 4, 0x0000FF},
        {"low rpm", [](auto& s) { s.EngRPM1[1] = 5; }, 6, 0x40A2FF},
        {"left main only low", [](auto& s) { s.FuelMainLeft = 5, s.FuelAuxLeft = 12; }, 8, grey},
        {"left tanks low", [](auto& s) { s.FuelMainLeft = 5, s.FuelAuxLeft = 5; }, 8, 0x0000FF},
        {"magneto 3", [](auto& s) { s.MagnetoSwitch = 3; }, 14, grey},
        {"magneto 1", [](auto& s) { s.MagnetoSwitch = 1; }, 14, 0x0000FF},
        {"slot 159", [](auto& s) { s.Slot157To160[2] = 1; }, 26, 0x00FF00},
        {"the spare lamp", [](auto&) {}, 2, grey},
    };
    for (const Case& c : cases) {
        // The state starts with good engine speed and fuel, because zeros there would light the
        // very lamps under test. Copying it over S() also throws away the palette of the case
        // before.
        panel::PanelState fresh;
        fresh.BatterySwitch = 1;
        fresh.EngRPM1[1] = 50;
        fresh.FuelMainLeft = fresh.FuelAuxLeft = fresh.FuelMainRight = fresh.FuelAuxRight = 50;
        c.set(fresh);
        S() = fresh;
        DisplayAcf(P(), S());
        EXPECT_EQ(CaptionColour(g, c.caption), c.colour) << c.what;
        EXPECT_EQ(CaptionColour(g, static_cast<int16_t>(c.caption + 1)), c.colour) << c.what;
    }
    // Caption 10 is given a colour that no lamp uses, so any write to it shows.
    instruments::ColourCaption(g, 10, 0x123456);
    // The gear is down but there is no power. The palette's green turns grey, and the gear lamp
    // goes dark through it.
    S().BatterySwitch = 0;
    S().GearDown = true;
    DisplayAcf(P(), S());
    EXPECT_EQ(S().Lighting.Green, grey);
    EXPECT_EQ(CaptionColour(g, 0), grey);
    EXPECT_EQ(CaptionColour(g, 10), 0x123456) << "captions outside the layout are left";
    // With another style the gear is still down and the power is back. The palette must be
    // restored to green even so, while the lamps keep their grey, since the layout belongs to the
    // "Mooney" style. The gauge is still drawn once.
    g.CodeBase("Other");
    S().BatterySwitch = 1;
    const int before = Renders(g);
    DisplayAcf(P(), S());
    EXPECT_EQ(S().Lighting.Green, 0x00FF00);
    EXPECT_EQ(CaptionColour(g, 0), grey);
    EXPECT_EQ(Renders(g), before + 1);
}

}  // namespace
}  // namespace instrtest
