// The flight instruments of the aircraft display: per instrument and style, panel state in,
// element state out.

#include <cmath>
#include <string>
#include <vector>

#include "InstrumentFixture.h"

namespace instrtest {
namespace {

using instruments::DisplayAcf;

// SplitValue drops the fraction, so 12345.6 ends in 5, and puts the sign on the digits themselves:
// -37 gives -3 and -7. The leading place is not cut to one digit, so 123456 yields 12 there.
TEST(SplitValue, DrumDigitsOfAValue) {
    struct Case {
        float v;
        float d[5];
    };
    const Case cases[] = {{12345.6f, {1, 2, 3, 4, 5}},
                          {12345, {1, 2, 3, 4, 5}},
                          {2992, {0, 2, 9, 9, 2}},
                          {-37, {0, 0, 0, -3, -7}},
                          {123456, {12, 3, 4, 5, 6}}};
    for (const Case& c : cases) {
        // Element 0 starts at 99 and must still hold it afterwards. The digits go into elements 1
        // to 5, which is why the expected digit i is compared with element i + 1.
        float d[6] = {99, 0, 0, 0, 0, 0};
        instruments::SplitValue(c.v, d);
        EXPECT_EQ(d[0], 99) << c.v;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(d[i + 1], c.d[i]) << c.v << " digit " << i + 1;
    }
}

// The nearest float to 0.59 lies slightly below it, so cutting the exact stored value at two
// decimals would give 0.58. The function has to cut the decimal number as written, yet still cut
// and not round: 0.7999 becomes 0.79.
TEST(TruncateToHundredths, KeepsTheDigitsTheValueWasWrittenWith) {
    const std::pair<float, float> cases[] = {{0.59f, 0.59f},   {0.78f, 0.78f},   {0.789f, 0.78f},
                                             {0.7999f, 0.79f}, {0.29f, 0.29f},   {0.57f, 0.57f},
                                             {0.83f, 0.83f},   {1.0f, 1.0f},     {0.004f, 0.0f},
                                             {0, 0},           {12.345f, 12.34f}};
    for (const auto& [in, out] : cases) EXPECT_EQ(instruments::TruncateToHundredths(in), out) << in;
    // With a comma as the decimal sign the truncation must still give 0.59, and Text then writes
    // it with the comma. A conversion that relied on a decimal point would fail here.
    win32::NumberFormat::Scope comma(',', '.');
    EXPECT_EQ(instruments::Text(instruments::TruncateToHundredths(0.59f)), "0,59");
}

using FlightInstruments = InstrumentTest;

TEST_F(FlightInstruments, TurnCoordinatorClampsTheTurnAndKeepsItAtZero) {
    UserVistrel& g = Make(P().Turnc, {.needles = 2, .icons = 2});
    // NeedleID selects the needle that the following needle properties act on, so it has to come
    // before NeedleScalar. The other element families are addressed the same way through TicID and
    // CaptionID.
    g.NeedleID(0);
    g.NeedleScalar(2);
    S().TurnRate = 2000;  // 11.7, clamped to 6
    S().BallDeflection = 3;
    DisplayAcf(P(), S());
    // The clamped turn stands for 36 on the needle, and the needle's scalar of 2 makes it 72.
    EXPECT_NEAR(Needle(g, 0), 2 * 36, 1e-3);
    EXPECT_NEAR(Needle(g, 1), 3, 1e-4);
    EXPECT_EQ(Renders(g), 1);
    S().TurnRate = 0;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(g, 0), 72, 1e-3) << "a turn of exactly 0 leaves the needle";
}

// The battery decides both results. Without it icon 1 appears and the ball needle is held at 0
// although the deflection is 5; with it the icon goes and the needle takes the 5.
TEST_F(FlightInstruments, DashTurnCoordinatorWithoutPowerShowsItsFlag) {
    UserVistrel& g = Make(P().Turnc, {.needles = 2, .icons = 2}, "Dash");
    S().BallDeflection = 5;
    S().BatterySwitch = 0;
    DisplayAcf(P(), S());
    EXPECT_TRUE(IconShown(g, 1));
    EXPECT_NEAR(Needle(g, 1), 0, 1e-6);
    S().BatterySwitch = 1;
    DisplayAcf(P(), S());
    EXPECT_FALSE(IconShown(g, 1));
    EXPECT_NEAR(Needle(g, 1), 5, 1e-4);
}

TEST_F(FlightInstruments, AirspeedIndicatorReadsItsNeedlesFieldsAndTruncatesMach) {
    UserVistrel& g = Make(P().Asi, {.needles = 1, .tics = 4, .captions = 5, .bugs = 1});
    g.NeedleID(0);
    // The parameter is the number of the frame field the needle reads, as text. Field 16 holds
    // "142", and the needle shows 142 without its scalar of 1.5; caption 2 shows 300, which
    // matches the airspeed of 200 times 1.5.
    g.NeedleParameter("16");
    g.NeedleScalar(1.5);
    S().FrameFields[16] = "142";
    S().CurrentTAS = 200;
    S().CurrentMach = 0.59f;
    S().McpSpeed = 180;
    S().AsiPressure = 12;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(g, 0), 142, 1e-3);
    EXPECT_EQ(Caption(g, 2), "300");
    // This caption depends on TruncateToHundredths: a plain cut of the stored float would read
    // 0.58.
    EXPECT_EQ(Caption(g, 4), "0.59");
    EXPECT_NEAR(Bug(g, 0), 180, 1e-3);
    // The background picture's angle is kept in radians, so it is turned into degrees before it is
    // compared with the pressure of 12.
    EXPECT_NEAR(g.BackPicValue() * 180 / std::numbers::pi, 12, 1e-4);
}

TEST_F(FlightInstruments, DashAirspeedDrumsStopAtTheirLastDigit) {
    UserVistrel& g = Make(P().Asi, {.needles = 1, .tics = 4, .captions = 5, .bugs = 1}, "Dash");
    g.NeedleID(0);
    g.NeedleParameter("16");
    // Rings 2 and 3 take the negated airspeed and stop at -100. 150 therefore gives -100, while
    // 99.5 is below the stop and passes unchanged as -99.5.
    for (const auto& [ias, drum] : {std::pair{"150", -100.0}, {"99.5", -99.5}}) {
        S().FrameFields[16] = ias;
        DisplayAcf(P(), S());
        EXPECT_NEAR(Tic(g, 2), drum, 1e-3) << ias;
        EXPECT_NEAR(Tic(g, 3), drum, 1e-3) << ias;
    }
}

// The altimeter by style: which drums, captions, icons and needles a style feeds.
TEST_F(FlightInstruments, AltimeterByStyle) {
    S().EfisBaroValue = 1013;
    S().EfisBaroInches = 29.92f;
    struct Case {
        const char* style;
        float altitude;
        std::map<int16_t, double> tics;  // ring: value
        std::optional<bool> icon0;
        std::optional<std::string> caption0;
    };
    // Drums turn by the negated digit. For 12345 the Dash rings 5 to 9 run from the units up, -5
    // to -1, and rings 10 to 13 hold 1013 the same way. Rings 14 to 17 hold 2992, which reads
    // alike in both directions, so these values do not pin down their order. The two Generic rows
    // fix the switch at 10000: 9999.5 is not rounded up to it.
    const Case cases[] = {
        {"Dash",
         12345,
         {{5, -5},
          {6, -4},
          {7, -3},
          {8, -2},
          {9, -1},
          {14, -2},
          {15, -9},
          {16, -9},
          {17, -2},
          {10, -3},
          {11, -1},
          {12, 0},
          {13, -1}},
         false,
         std::nullopt},
        {"Beechcraft", 2345, {{6, -5}, {7, -4}, {8, -3}, {9, -2}, {10, 0}}, true, std::nullopt},
        {"Generic", 10000, {}, false, "10000"},
        {"Generic", 9999.5f, {}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        UserVistrel& g =
            Make(P().Alti, {.needles = 5, .tics = 18, .captions = 3, .icons = 1}, c.style);
        // The caption starts switched on with a text of its own, so a hidden caption in the
        // Generic style can only come from the display routine.
        g.CaptionID(0);
        g.CaptionOn(true);
        g.Caption("keep");
        S().CurrentAlt = c.altitude;
        DisplayAcf(P(), S());
        for (const auto& [ring, v] : c.tics) EXPECT_NEAR(Tic(g, ring), v, 1e-4) << c.style << ring;
        if (c.icon0) {
            EXPECT_EQ(IconShown(g, 0), *c.icon0) << c.style << c.altitude;
        }
        // An empty caption0 means unchecked for the Dash and Beechcraft rows, but for Generic it
        // means the caption must be hidden.
        if (c.caption0) {
            EXPECT_EQ(Caption(g, 0), *c.caption0) << c.style;
            EXPECT_TRUE(CaptionShown(g, 0));
        } else if (std::string(c.style) == "Generic") {
            EXPECT_FALSE(CaptionShown(g, 0)) << c.altitude;
        }
        EXPECT_NEAR(Needle(g, 0), c.altitude / 10000, 1e-3) << c.style;
        EXPECT_NEAR(Needle(g, 1), c.altitude / 1000, 1e-3) << c.style;
    }
}

// At -50 feet the hundreds pointer would stand at -0.5, which is brought round the dial to 9.5.
// Smoothing must be off for it, or the jump across zero would be eased through the dial. The
// thousands pointer is not brought round and stays at -0.05.
TEST_F(FlightInstruments, AltimeterBelowZeroTurnsTheHundredsPointerRoundWithoutSmoothing) {
    UserVistrel& g = Make(P().Alti, {.needles = 5, .tics = 3, .captions = 3, .icons = 1});
    S().CurrentAlt = -50;
    DisplayAcf(P(), S());
    g.NeedleID(2);
    EXPECT_FALSE(g.NeedleSmoothing());
    EXPECT_NEAR(Needle(g, 2), 9.5, 1e-4);
    EXPECT_NEAR(Needle(g, 1), -0.05, 1e-5);
}

TEST_F(FlightInstruments, CollinsAltimeterShowsTheSettingOfTheShownBaroNeedle) {
    UserVistrel& g =
        Make(P().Alti, {.needles = 5, .tics = 14, .captions = 3, .icons = 1}, "Collins");
    S().EfisBaroValue = 1013;
    S().EfisBaroInches = 29.92f;
    S().CurrentAlt = 5000;
    DisplayAcf(P(), S());  // needles 3 and 4 both shown: the hectopascal digits
    EXPECT_NEAR(Tic(g, 10), -3, 1e-5);
    EXPECT_NEAR(Tic(g, 11), -1, 1e-5);
    EXPECT_NEAR(Tic(g, 13), -1, 1e-5);
    EXPECT_FALSE(CaptionShown(g, 2));
    g.NeedleID(4);
    // The needles' visibility is an input here: hiding needle 4 switches the drums from the digits
    // of 1013 to those of 2992. Ring 10 is the units drum, so it goes from -3 to -2, and ring 11
    // from -1 to -9.
    g.NeedleOn(false);
    DisplayAcf(P(), S());  // the inches
    EXPECT_NEAR(Tic(g, 10), -2, 1e-5);
    EXPECT_NEAR(Tic(g, 11), -9, 1e-5);
    EXPECT_NEAR(Tic(g, 13), -2, 1e-5);
    EXPECT_TRUE(CaptionShown(g, 2));
}

// An altimeter setting whose token was refused: each style's own setting drums and needles
// are taken off and put back with the next good setting, and the standby altimeter's setting
// readouts show no reading.
TEST_F(FlightInstruments, AltimeterSettingWithoutAReading) {
    S().EfisBaroValue = 1013;
    S().EfisBaroInches = 29.92f;
    S().CurrentAlt = 5000;
    struct Case {
        const char* style;
        std::vector<int16_t> tics, needles;
    };
    const Case cases[] = {{"Dash", {10, 11, 12, 13, 14, 15, 16, 17}, {}},
                          {"Collins", {10, 11, 12, 13}, {}},
                          {"Beechcraft", {}, {3, 4}},
                          {"Cessna", {}, {3}},
                          {"Generic", {}, {3, 4}}};
    // The setting's field number moves with the engine count: 117 for one engine and 34 more for
    // each further one, so 151 for two. Binding a reference lets the later assignments switch the
    // flag itself.
    bool& bad = S().FieldBad[panel::FrameFieldKey(117 + 34 * (S().FrameEngines - 1),
                                                  S().FrameEngines)];
    // Gives one character per listed element, drums first and then needles, with 1 for shown. It
    // moves the gauge's drum and needle selection as it goes.
    auto shown = [](UserVistrel& g, const Case& c) {
        std::string out;
        for (int16_t t : c.tics) {
            g.TicID(t);
            out += g.TicON() ? '1' : '0';
        }
        for (int16_t n : c.needles) {
            g.NeedleID(n);
            out += g.NeedleOn() ? '1' : '0';
        }
        return out;
    };
    for (const Case& c : cases) {
        UserVistrel& g =
            Make(P().Alti, {.needles = 5, .tics = 18, .captions = 3, .icons = 1}, c.style);
        const std::string all(c.tics.size() + c.needles.size(), '1');
        bad = true;
        DisplayAcf(P(), S());
        EXPECT_EQ(shown(g, c), std::string(all.size(), '0')) << c.style;
        // A second pass with the setting still refused makes sure that the elements are not put
        // back by the next frame, and that the hidden state is not taken for the one to restore
        // later.
        DisplayAcf(P(), S());
        EXPECT_EQ(shown(g, c), std::string(all.size(), '0')) << c.style << " stays off";
        bad = false;
        DisplayAcf(P(), S());
        EXPECT_EQ(shown(g, c), all) << c.style << " reads again";
    }
    UserVistrel& standby =
        Make(P().AltAsi, {.needles = 1, .tics = 10, .captions = 5, .icons = 9});
    bad = true;
    DisplayAcf(P(), S());
    EXPECT_EQ(Caption(standby, 2), panel::kNoReading);
    EXPECT_EQ(Caption(standby, 4), panel::kNoReading);
    bad = false;
    DisplayAcf(P(), S());
    EXPECT_EQ(Caption(standby, 2), "1013");
    EXPECT_EQ(Caption(standby, 4), "29.92");
}

TEST_F(FlightInstruments, StandbyAltimeterSplitsTheAltitudeWithinItsThousand) {
    UserVistrel& g = Make(P().AltAsi, {.needles = 1, .tics = 10, .captions = 5, .icons = 9});
    S().CurrentIAS = 120;
    S().CurrentAlt = 4567;
    S().EfisBaroValue = 1013;
    S().EfisBaroInches = 29.92f;
    g.TicID(4);
    // Ring 4 is hidden and preset to 7 before the pass. Its value must survive, since the routine
    // turns this ring only while it is shown.
    g.TicON(false);
    g.TicValue(7);
    DisplayAcf(P(), S());
    EXPECT_NEAR(Tic(g, 2), -120, 1e-4);
    EXPECT_NEAR(Tic(g, 4), 7, 1e-6) << "a hidden ring 4 is not turned";
    EXPECT_EQ(Caption(g, 2), "1013");
    EXPECT_EQ(Caption(g, 4), "29.92");
    // The needle covers one thousand feet, so 4567 leaves 567 for it. The thousands digit goes to
    // ring 8 as -4 and the last digit to ring 5 as -7.
    EXPECT_NEAR(Needle(g, 0), 567, 1e-2);
    EXPECT_NEAR(Tic(g, 5), -7, 1e-6);
    EXPECT_NEAR(Tic(g, 8), -4, 1e-6);
    EXPECT_FALSE(IconShown(g, 7));
    EXPECT_TRUE(IconShown(g, 8));
}

TEST_F(FlightInstruments, RadioAltimeterHidesItsNeedleAboveItsRange) {
    UserVistrel& g = Make(P().RadAlt, {.needles = 2, .icons = 1}, "Collins");
    g.NeedleID(0);
    g.NeedleHasSens(true);
    g.NeedleM2(1);  // a straight curve
    S().DecisionHeight = 200;
    // The heights sit on both sides of the limit: 2500 still shows the needle, 2501 does not. Only
    // 150 is below the decision height of 200, so only that row expects the amber colour.
    for (const auto& [h, shown, amber] :
         {std::tuple{2500, true, false}, {2501, false, false}, {150, true, true}}) {
        S().CurrentGAltValue = h;
        DisplayAcf(P(), S());
        // The display pass may leave another needle selected, so needle 0 is selected again before
        // its visibility is read.
        g.NeedleID(0);
        EXPECT_EQ(g.NeedleOn(), shown) << h;
        EXPECT_EQ(IconColour(g, 0), amber ? 33023 : 16527) << h;
    }
}

TEST_F(FlightInstruments, VerticalSpeedClampsAboveItsScaleOnly) {
    UserVistrel& g = Make(P().Verti, {.needles = 1, .bugs = 1});
    g.ScaleMaxValue(20);
    g.NeedleScalar(0.01);
    S().McpVSpeed = 1500;
    // With the scalar of 0.01, 4000 would be 40 and is held at the scale's maximum of 20, while
    // -6000 goes through as -60. The bug uses the scalar too: 1500 becomes 15.
    for (const auto& [vs, shown] : {std::pair{500.0f, 5.0}, {4000.0f, 20.0}, {-6000.0f, -60.0}}) {
        S().CurrentVS = vs;
        DisplayAcf(P(), S());
        EXPECT_NEAR(Needle(g, 0), shown, 1e-4) << vs;
    }
    EXPECT_NEAR(Bug(g, 0), 15, 1e-4);
}

TEST_F(FlightInstruments, AttitudeDirectorFollowsTheLocaliserAndGlideSlope) {
    UserVistrel& g = Make(P().AInd, {.needles = 10, .tics = 20, .captions = 1, .icons = 4});
    S().SmoothPitch = 10;
    S().SmoothBank = -20;
    S().CompassAngle = 0.5f;
    panel::NavRadio& nav = S().NavRadios[1];
    nav.ToFrom = 1;
    nav.Needle = 127;
    nav.GlideslopeActive = 1;
    nav.GlideslopeNeedle = -63;
    DisplayAcf(P(), S());
    // Pitch and bank are both negated on ring 18: pitch 10 gives -10 along the drum and bank -20
    // gives 20 across it. Needle 0 takes the bank with its sign unchanged.
    EXPECT_NEAR(Tic(g, 18), -10, 1e-4);
    EXPECT_NEAR(TicOrtho(g, 18), 20, 1e-4);
    EXPECT_NEAR(Tic(g, 5), 0.5 - 10, 1e-4);
    EXPECT_NEAR(Needle(g, 0), -20, 1e-4);
    // A localiser deflection of 127 becomes 18. The glide slope runs the other way, so -63 becomes
    // about +9.92.
    EXPECT_NEAR(Needle(g, 4), 36.0 / 254 * 127, 1e-4);
    EXPECT_NEAR(Icon(g, 1), 180, 1e-3);
    EXPECT_NEAR(Needle(g, 5), 40.0 / 254 * 63, 1e-4);
    EXPECT_NEAR(Icon(g, 2), 0, 1e-4);
    // No signal: the glide-slope needle of NAV1 becomes 256 for the rest of the cycle.
    nav.ToFrom = 0;
    // Without a signal the needles and icons go to fixed positions, not to a scaled deflection:
    // needle 4 moves from 18 to 40, and icons 1 and 2 turn to 45 and 170.
    nav.GlideslopeActive = 0;
    DisplayAcf(P(), S());
    EXPECT_EQ(S().NavRadios[1].GlideslopeNeedle, 256);
    EXPECT_NEAR(Needle(g, 4), 40, 1e-4);
    EXPECT_NEAR(Icon(g, 1), 45, 1e-3);
    EXPECT_NEAR(Icon(g, 2), 170, 1e-3);
    // A set status text stops the vertical speed indicator from being updated. Here the pass still
    // runs, and icon 0 turns to 225.
    S().StatusTexts[4] = "1";  // the attitude flag
    DisplayAcf(P(), S());
    EXPECT_NEAR(Icon(g, 0), 225, 1e-3) << "the attitude director is not gated by its flag";
}

TEST_F(FlightInstruments, DashRadioHeightAndFastSlowNeedle) {
    UserVistrel& g = Make(P().AInd, {.needles = 10, .tics = 20, .captions = 1, .icons = 4}, "Dash");
    g.CaptionID(0);
    g.Caption("before");
    struct Case {
        int32_t h;
        const char* text;
    };
    // The row order matters. 2500 blanks the caption, the next two round to the nearest ten, and
    // -20 writes nothing, so the 1240 of the row before it remains.
    for (const Case& c : {Case{2500, " "}, {1234, "1230"}, {1235, "1240"}, {-20, "1240"}}) {
        S().CurrentGAltValue = c.h;
        DisplayAcf(P(), S());
        EXPECT_EQ(Caption(g, 0), c.text) << c.h;
    }
    S().CurrentIAS = 150;
    // With a reference speed of 0 the formula used in the reference speed test below gives 150 *
    // 23 / 0.01 = 345000. The 0.01 keeps the division defined, and the clamp brings the needle to
    // 11.5.
    DisplayAcf(P(), S());  // no reference speed yet: clamped
    EXPECT_NEAR(Needle(g, 9), 11.5, 1e-4);
}

TEST_F(FlightInstruments, ArtificialHorizonShowsTheDirectorOnlyWhileItIsOn) {
    UserVistrel& g = Make(P().Hori, {.needles = 3, .tics = 20, .icons = 1});
    S().SmoothPitch = 5;
    S().SmoothBank = 15;
    S().FdSwitch = 1;
    S().FdBankSmooth = 3;
    S().FdPitchSmooth = 2;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Tic(g, 11), -5, 1e-4);
    EXPECT_NEAR(TicOrtho(g, 17), -15, 1e-4);
    g.NeedleID(1);
    EXPECT_TRUE(g.NeedleOn());
    EXPECT_NEAR(Needle(g, 1), -3, 1e-4);
    EXPECT_NEAR(Needle(g, 2), -2, 1e-4);
    // Switching the director off must hide a needle that the previous pass showed, so the same
    // gauge is used for both passes.
    S().FdSwitch = 0;
    DisplayAcf(P(), S());
    g.NeedleID(2);
    EXPECT_FALSE(g.NeedleOn());
}

// The first pass draws the needle at 10. With the status text set, the second pass must skip both
// the update and the drawing, so the needle ignores the new 30 and the render count stays at 1.
// The scale maximum of 100 keeps the clamp out of the way.
TEST_F(FlightInstruments, AFailedInstrumentKeepsItsPictureAndIsNotDrawn) {
    UserVistrel& g = Make(P().Verti, {.needles = 1});
    g.ScaleMaxValue(100);
    S().CurrentVS = 10;
    DisplayAcf(P(), S());
    S().StatusTexts[12] = "1";  // the vertical speed indicator fails
    S().CurrentVS = 30;
    DisplayAcf(P(), S());
    EXPECT_NEAR(Needle(g, 0), 10, 1e-4);
    EXPECT_EQ(Renders(g), 1);
}

TEST_F(FlightInstruments, OneFailingGaugeLeavesTheOthersDrawn) {
    // An airspeed needle bound to a field that is no number fails the airspeed indicator only.
    UserVistrel& asi = Make(P().Asi, {.needles = 1, .captions = 5, .bugs = 1});
    asi.NeedleID(0);
    asi.NeedleParameter("16");
    S().FrameFields[16] = "fast";
    UserVistrel& alti = Make(P().Alti, {.needles = 5, .captions = 1, .icons = 1});
    UserVistrel& hori = Make(P().Hori, {.needles = 3, .tics = 20, .icons = 1});
    S().CurrentAlt = 3000;
    // The failure has to stay within the gauge that caused it: the airspeed indicator is not
    // rendered, while the altimeter and the horizon in the same pass are.
    DisplayAcf(P(), S());
    EXPECT_EQ(Renders(asi), 0);
    EXPECT_EQ(Renders(alti), 1);
    EXPECT_EQ(Renders(hori), 1);
    EXPECT_NEAR(Needle(alti, 1), 3, 1e-4);
    // A gauge missing an element the routine writes is skipped as well.
    UserVistrel& turn = Make(P().Turnc, {.needles = 1});
    // The turn coordinator has neither its second needle nor its icons. Render counts add up over
    // passes, so the altimeter's 2 means it was drawn in this pass as well.
    DisplayAcf(P(), S());
    EXPECT_EQ(Renders(turn), 0);
    EXPECT_EQ(Renders(alti), 2);
}

TEST_F(FlightInstruments, RecalcDashTable) {
    struct Case {
        int16_t lever, max;
        float weight;
        int16_t detent;
        float speed;
    };
    // The detent is the lever's share of 16383 times the largest flap angle, rounded: 4000 * 40 /
    // 16383 is 9.77, so 10. Detents 0, 15 and 35 each have their own line of speed over weight.
    // Detent 10 expects 0, and as the row before leaves a speed behind, that 0 must really be
    // written.
    const Case cases[] = {
        {16383, 35, 60000, 35, static_cast<float>((60000 * 0.4053L - 11000) * 0.021166L + 62.1L)},
        {8192, 30, 60000, 15, static_cast<float>((60000 * 0.4053L - 11000) * 0.027L + 66.2L)},
        {0, 30, 50000, 0, static_cast<float>((50000 * 0.4053L - 11000) * 0.033166L + 80.2L)},
        {4000, 40, 50000, 10, 0},
    };
    for (const Case& c : cases) {
        MaxFlapAngle() = c.max;
        S().FlapIndex = c.lever;
        S().GrossWeight = c.weight;
        instruments::RecalcDash(S());
        EXPECT_EQ(instruments::Instruments().CurrentFlapDetent, c.detent) << c.lever;
        EXPECT_FLOAT_EQ(instruments::Instruments().FlapReferenceSpeed, c.speed) << c.lever;
    }
}

// The reference speed must not wait for a lever movement. If it were worked out only then, it
// would still be missing here and the needle would sit at its clamp.
TEST_F(FlightInstruments, ReferenceSpeedIsWorkedOutWithTheFirstWeightAfterALoad) {
    UserVistrel& g = Make(P().AInd, {.needles = 10, .tics = 20, .captions = 1, .icons = 4}, "Dash");
    MaxFlapAngle() = 30;
    S().FlapIndex = 0;  // the lever never moves
    S().GrossWeight = 60000;
    S().CurrentIAS = 140;
    DisplayAcf(P(), S());
    const long double vref = (60000 * 0.4053L - 11000) * 0.033166L + 80.2L;
    const float f = static_cast<float>((140 - 1.3L * static_cast<float>(vref)) * 23 /
                                       (0.4L * static_cast<float>(vref) + 0.01L));
    // The expected value is about -59.3, far from the upper clamp. Were it at 11.5, the check
    // below could not tell a worked-out reference speed from a missing one.
    ASSERT_LT(f, 11.5f);
    EXPECT_NEAR(Needle(g, 9), f, 1e-3);
}

}  // namespace
}  // namespace instrtest
