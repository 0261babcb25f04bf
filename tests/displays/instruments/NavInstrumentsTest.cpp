// The navigation instruments: ADF and RMI, heading indicator, compass, HSI and VOR indicators
// in both styles.

#include "InstrumentFixture.h"

namespace instrtest {
namespace {

using instruments::DisplayNav;

// Feeds the navigation display by hand and checks what each instrument then shows. A test gives a
// gauge its elements and style with Make, fills the radios, bearings and headings in the panel
// state, calls DisplayNav and reads needles, bugs, icons and captions back from the gauge. The
// style text picks the drawing variant, so the same values are often run through two styles with
// different expectations. The state lasts from one DisplayNav call to the next within a test, so
// later steps change only what they are about and build on the values set before them.
class NavInstruments : public InstrumentTest {
  protected:
    // The counts have to reach the highest index the tests touch, such as caption 6 and bug 8.
    // Calling it again reuses the same control of the window and changes its style.
    UserVistrel& Hsi(const char* style = "") {
        return Make(P().HSInd, {.needles = 1, .tics = 6, .captions = 7, .icons = 5, .bugs = 9},
                    style);
    }
};

TEST_F(NavInstruments, HsiCourseIsBroughtIntoOneTurnButShownAsReceived) {
    UserVistrel& g = Hsi();
    // A course of 360 stays 360 and does not become 0; only values outside the turn are shifted,
    // so 370 gives 10 and -10 gives 350. The caption keeps the number as it came.
    const std::tuple<int16_t, double, const char*> cases[] = {
        {370, 10, "370"}, {-10, 350, "-10"}, {360, 360, "360"}, {45, 45, "45"}};
    for (const auto& [course, crs, text] : cases) {
        S().NavRadios[1].SelectedCourse = course;
        DisplayNav(P(), S());
        EXPECT_NEAR(Bug(g, 4), crs, 1e-4) << course;
        // The opposite end is the corrected course plus 180 and is not itself brought back into
        // one turn: -10 gives 350 and then 530.
        EXPECT_NEAR(Bug(g, 5), crs + 180, 1e-4) << course;
        EXPECT_EQ(Caption(g, 5), text);
    }
}

TEST_F(NavInstruments, HsiToFromFlagsInBothStyles) {
    for (const char* style : {"", "Dash"}) {
        UserVistrel& g = Hsi(style);
        const bool dash = std::string(style) == "Dash";
        for (int16_t toFrom : {0, 1, 2}) {
            S().NavRadios[1].ToFrom = toFrom;
            DisplayNav(P(), S());
            if (!dash) {
                // Icon 3 works as the warning flag here: 310 degrees without a signal, 0 with one.
                // Icons 1 and 2 are the two direction marks, and neither shows at 0.
                EXPECT_NEAR(Icon(g, 3), toFrom == 0 ? 310 : 0, 1e-3) << toFrom;
                EXPECT_EQ(IconShown(g, 1), toFrom == 1) << toFrom;
                EXPECT_EQ(IconShown(g, 2), toFrom == 2) << toFrom;
            } else {
                // The other style turns icon 3 the opposite way, 0 without a signal and 180 with
                // one, and marks the direction with bugs 5 and 8 in place of icons.
                EXPECT_NEAR(Icon(g, 3), toFrom == 0 ? 0 : 180, 1e-3) << toFrom;
                g.BugID(5);
                EXPECT_EQ(g.BugOn(), toFrom == 1);
                g.BugID(8);
                EXPECT_EQ(g.BugOn(), toFrom == 2);
            }
        }
    }
}

TEST_F(NavInstruments, HsiSecondReceiverAndSpeedOrTimeToGo) {
    UserVistrel& g = Hsi();
    panel::NavRadio& nav1 = S().NavRadios[1];
    panel::NavRadio& nav2 = S().NavRadios[2];
    nav1.Radial = 90;
    nav2.Dme = 12;
    S().Dme2Speed = 240.0001f;
    // Source 5 puts the second receiver on the HSI and 0, used further down, the first. The radial
    // pointer then belongs to the receiver not selected, here number 1.
    S().HsiSource = 5;
    S().CurrentTAS = 250;
    DisplayNav(P(), S());
    EXPECT_EQ(Caption(g, 6), "VOR2");
    EXPECT_EQ(CaptionColour(g, 6), 0x0080FF);
    EXPECT_EQ(Caption(g, 0), "DME2");
    EXPECT_EQ(Caption(g, 2), "TAS");
    EXPECT_EQ(Caption(g, 3), "240");
    EXPECT_NEAR(Bug(g, 0), 270, 1e-4) << "the other receiver's radial, reversed";
    EXPECT_NEAR(Bug(g, 1), 90, 1e-4);
    // The mode is shared by the module and normally comes from InitNav; setting it directly spares
    // the test a definition file.
    instruments::TtgMode() = 1;
    DisplayNav(P(), S());
    EXPECT_EQ(Caption(g, 2), "TTG");
    // 12 miles at 240 knots: 12 / 240 * 60 = 3 minutes.
    EXPECT_EQ(Caption(g, 3), "3");
    // No ground speed from the station (the frame's 0 arrives as 0.0001): no time.
    S().Dme2Speed = 0.0001f;
    DisplayNav(P(), S());
    EXPECT_EQ(Caption(g, 3), "0");
    S().Dme2Speed = 240.0001f;
    // The station speed is good again here, so this shows that a true airspeed of 0 suppresses the
    // time on its own.
    S().CurrentTAS = 0;
    DisplayNav(P(), S());
    EXPECT_EQ(Caption(g, 3), "0");
    instruments::TtgMode() = 0;
    S().HsiSource = 0;
    // Back on the first receiver with the mode off, the caption is the station speed, rounded from
    // 149.5 to 150.
    S().Dme1Speed = 149.5f;
    DisplayNav(P(), S());
    EXPECT_EQ(Caption(g, 6), "VOR1");
    EXPECT_EQ(CaptionColour(g, 6), 0x00FF00);
    EXPECT_EQ(Caption(g, 3), "150");
}

// The HSI of either style shows no distance for a receiver that hears no DME (the link's 0),
// nor a time to go to it; the DME label stays.
TEST_F(NavInstruments, HsiShowsNoDistanceForAReceiverWithoutDme) {
    for (const char* style : {"", "Dash"}) {
        SCOPED_TRACE(style);
        UserVistrel& g = Hsi(style);
        // Time to go is switched on with a good speed, so that the blank time below can only be
        // due to the missing distance.
        instruments::TtgMode() = 1;
        S().CurrentTAS = 250;
        S().Dme1Speed = 240.0001f;
        S().NavRadios[1].Dme = 0;
        DisplayNav(P(), S());
        EXPECT_EQ(Caption(g, 0), "DME1");
        EXPECT_EQ(Caption(g, 1), "");
        if (std::string(style).empty()) {
            EXPECT_EQ(Caption(g, 3), "") << "no time to go";
        }
        // The same gauge gets a distance again, which shows that the blanks were not left
        // standing: 12 miles at 240 knots give the 3 minutes.
        S().NavRadios[1].Dme = 12;
        DisplayNav(P(), S());
        EXPECT_EQ(Caption(g, 1), "12");
        if (std::string(style).empty()) {
            EXPECT_EQ(Caption(g, 3), "3");
        }
        instruments::TtgMode() = 0;
    }
}

TEST_F(NavInstruments, DashHsiPowerFlag) {
    UserVistrel& g = Hsi("Dash");
    for (const auto& [battery, icon] : {std::pair{int16_t{0}, 0.0}, {int16_t{1}, 180.0}}) {
        S().BatterySwitch = battery;
        DisplayNav(P(), S());
        EXPECT_NEAR(Icon(g, 0), icon, 1e-3) << battery;
    }
}

TEST_F(NavInstruments, AdfBearingsAndTheRmiCard) {
    UserVistrel& g = Make(P().AdfInd, {.tics = 3, .icons = 3, .bugs = 2});
    // A negative bearing is brought into the turn, -30 becoming 330, with the card at 0 so that
    // nothing is added to it.
    for (const auto& [bearing, bug] : {std::pair{-30.0f, 330.0}, {30.0f, 30.0}}) {
        S().AdfBearing = bearing;
        S().AdfCard = 0;
        DisplayNav(P(), S());
        EXPECT_NEAR(Bug(g, 0), bug, 1e-4) << bearing;
    }
    // In this mode the card takes the heading: the tics turn to -90, and the ADF pointer stands at
    // card plus bearing, 90 + 30 = 120.
    g.AdfInRmiMode(true);
    S().SmoothHeading = 90;
    S().AdfBearing = 30;
    S().NavRadios[2].ToFrom = 0;
    DisplayNav(P(), S());
    for (int16_t t = 0; t <= 2; ++t) EXPECT_NEAR(Tic(g, t), -90, 1e-4);
    EXPECT_NEAR(Bug(g, 0), 120, 1e-4);
    EXPECT_NEAR(Bug(g, 1), 180, 1e-4) << "no VOR 2 signal: card + 90";
    // A failed ADF is not drawn, yet its card still follows the heading.
    const int before = Renders(g);
    // "1" in this text marks the ADF as failed. The card value is still brought up to date, so it
    // moves from 90 to 45 without a draw.
    S().StatusTexts[1] = "1";
    S().SmoothHeading = 45;
    DisplayNav(P(), S());
    EXPECT_EQ(Renders(g), before);
    EXPECT_FLOAT_EQ(S().AdfCard, 45);
}

TEST_F(NavInstruments, CollinsRmiSelectors) {
    UserVistrel& g = Make(P().AdfInd, {.tics = 3, .icons = 3, .bugs = 2}, "Collins");
    // With card 10 the ADF pointers are 10 + 20 = 30 and 10 + 40 = 50. The VOR pointers are radial
    // plus 180 without the card, 280 and 380, the latter left above a full turn.
    S().AdfCard = 10;
    S().AdfBearing = 20;
    S().Adf2Bearing = 40;
    S().NavRadios[1] = {};
    S().NavRadios[1].ToFrom = 1;
    S().NavRadios[1].Radial = 100;
    S().NavRadios[2].ToFrom = 1;
    S().NavRadios[2].Radial = 200;
    struct Case {
        int16_t sel1, sel2;
        double bug0, bug1, icon1, icon2;
    };
    // The two selectors run in opposite senses: 0 gives the first pointer the ADF and the second
    // the VOR, and 1 swaps both.
    for (const Case& c : {Case{0, 0, 30, 380, 0, 0}, Case{1, 1, 280, 50, 180, 180}}) {
        S().RmiSelect1 = c.sel1;
        S().RmiSelect2 = c.sel2;
        DisplayNav(P(), S());
        EXPECT_NEAR(Bug(g, 0), c.bug0, 1e-4) << c.sel1;
        EXPECT_NEAR(Bug(g, 1), c.bug1, 1e-4) << c.sel2;
        EXPECT_NEAR(Icon(g, 1), c.icon1, 1e-3);
        EXPECT_NEAR(Icon(g, 2), c.icon2, 1e-3);
    }
}

TEST_F(NavInstruments, HeadingIndicatorAndCompass) {
    // The local name hides the fixture's scratch folder, so files cannot be reached through `dir`
    // in this test.
    UserVistrel& dir = Make(P().DirInd, {.tics = 3, .bugs = 1});
    S().SmoothHeading = 90;
    S().GyroChart = 5;
    S().McpHeading = 100;
    DisplayNav(P(), S());
    // The gyro's drift setting is added to the heading before the card is turned: -(90 + 5) = -95.
    // The heading bug takes the selected 100 unchanged.
    for (int16_t t = 0; t <= 2; ++t) EXPECT_NEAR(Tic(dir, t), -95, 1e-4);
    EXPECT_NEAR(Bug(dir, 0), 100, 1e-4);
    // The compass's lubber line moves a degree a clock minute at a steady heading.
    UserVistrel& wet = Make(P().WetComp, {.tics = 2, .bugs = 1});
    wet.BugID(0);
    S().BallDeflection = 0;
    S().ClockMinutes = 10;
    DisplayNav(P(), S());
    // Only the difference between two minutes is checked, so the test does not depend on where the
    // line starts.
    const double first = Bug(wet, 0);
    S().ClockMinutes = 11;
    DisplayNav(P(), S());
    EXPECT_NEAR(Bug(wet, 0) - first, 1, 1e-4);
    EXPECT_NEAR(Tic(wet, 0), 0, 1e-4);
    EXPECT_NEAR(TicOrtho(wet, 1), -90, 1e-4);
}

TEST_F(NavInstruments, VorIndicatorsInBothStyles) {
    // Each style uses only some of these fields: a null caption0 tells the checks below to take
    // the first style's branch.
    struct Case {
        const char* style;
        int16_t toFrom, gsActive;
        const char* caption0;  // "Legacy" only
        int32_t icon0;         // "Legacy": colour
        bool icon0Shown;       // first style
    };
    const Case cases[] = {{"", 0, 0, nullptr, 0, true},
                          {"", 2, 1, nullptr, 0, false},
                          {"Legacy", 0, 0, "OFF", 0x0000FF, false},
                          {"Legacy", 1, 1, "TO", 0xC0C0C0, false},
                          {"Legacy", 7, 1, "FROM", 0xC0C0C0, false}};
    for (const Case& c : cases) {
        UserVistrel& g =
            Make(P().Vor1, {.needles = 3, .tics = 2, .captions = 3, .icons = 4}, c.style);
        g.NeedleID(1);
        // A scale factor of 2 on the course needle alone shows that the display applies it; the
        // glideslope needle keeps the 1 given by Make.
        g.NeedleScalar(2);
        panel::NavRadio& nav = S().NavRadios[1];
        nav.ToFrom = c.toFrom;
        nav.Needle = 127;
        nav.GlideslopeActive = c.gsActive;
        nav.GlideslopeNeedle = -127;
        nav.SelectedCourse = 30;
        DisplayNav(P(), S());
        // Full deflection is 36.0 / 254 * 127 = 18, doubled by the needle's factor to 36. Without
        // a TO/FROM signal the needle rests at 0, even though a deflection of 127 is still in the
        // state.
        const double course = c.toFrom != 0 ? 2 * 36.0 / 254 * 127 : 0;
        EXPECT_NEAR(Needle(g, 1), course, 1e-4) << c.style << c.toFrom;
        // The glideslope needle runs against its input: -127 gives +20, and an inactive glideslope
        // gives 0.
        EXPECT_NEAR(Needle(g, 2), c.gsActive ? 20 : 0, 1e-4) << c.style;
        if (c.caption0) {
            EXPECT_EQ(Caption(g, 0), c.caption0);
            EXPECT_EQ(IconColour(g, 0), c.icon0);
            EXPECT_EQ(Caption(g, 2), c.gsActive ? "" : "GS");
            EXPECT_NEAR(Tic(g, 0), -30, 1e-4);
        } else {
            EXPECT_EQ(IconShown(g, 0), c.icon0Shown);
            EXPECT_EQ(IconShown(g, 2), c.toFrom == 1);
            // Values above 1 are all taken as FROM, which is why a 7 stands among the cases.
            EXPECT_EQ(IconShown(g, 3), c.toFrom > 1);
            EXPECT_EQ(IconColour(g, 1), c.gsActive ? 0xFFFFFF : 0x0000FF);
            // This style turns the mask picture by minus the course, where "Legacy" turns tic 0.
            EXPECT_NEAR(g.MaskpicValue() * 180 / std::numbers::pi, -30, 1e-3);
        }
    }
}

// Whether needle n shows, and where.
std::string NeedleAndValue(UserVistrel& g, int16_t n) {
    g.NeedleID(n);
    // The value stays in the gauge's own unit, without the fixture's change to degrees, as it is
    // only compared with other readings of the same needle.
    return std::string(g.NeedleOn() ? "on " : "off ") + std::to_string(g.NeedleValue());
}

// A receiver's field whose token was refused: the indicator shows what it shows for no value
// (the flag, a needle taken off), not the last good one, and shows it again once it reads.
TEST_F(NavInstruments, VorIndicatorFieldsWithoutAReading) {
    struct Case {
        const char* style;
        int32_t field;  // frame field, or -tail slot
        const char* what;
        std::string (*read)(UserVistrel&);
    };
    // Field 21 carries TO/FROM and field 20 the glideslope's activity, so losing either must
    // change a flag and its needle together. Fields 22 and 24 carry a deflection alone and are
    // read through the needle only.
    const Case cases[] = {
        {"", 21, "flag and course needle",
         [](UserVistrel& g) {
             return std::to_string(IconShown(g, 0)) + std::to_string(IconShown(g, 2)) + " " +
                    NeedleAndValue(g, 1);
         }},
        {"", 22, "course needle", [](UserVistrel& g) { return NeedleAndValue(g, 1); }},
        {"", 20, "glideslope flag and needle",
         [](UserVistrel& g) { return std::to_string(IconColour(g, 1)) + " " + NeedleAndValue(g, 2); }},
        {"", 24, "glideslope needle", [](UserVistrel& g) { return NeedleAndValue(g, 2); }},
        {"Legacy", 21, "TO/FROM",
         [](UserVistrel& g) {
             g.CaptionID(0);
             return g.Caption() + " " + NeedleAndValue(g, 1);
         }},
        {"Legacy", -84, "course card",
         [](UserVistrel& g) {
             g.TicID(0);
             return std::string(g.TicON() ? "on" : "off");
         }},
        {"Legacy", 20, "glideslope flag",
         [](UserVistrel& g) {
             g.CaptionID(2);
             return g.Caption() + " " + NeedleAndValue(g, 2);
         }},
    };
    for (const Case& c : cases) {
        UserVistrel& g =
            Make(P().Vor1, {.needles = 3, .tics = 2, .captions = 3, .icons = 4}, c.style);
        g.TicID(0);
        // Switched on beforehand, so that an "off" from the course card case has to come from the
        // display.
        g.TicON(true);
        panel::NavRadio& nav = S().NavRadios[1];
        nav.ToFrom = 1;
        nav.Needle = 127;
        nav.GlideslopeActive = 1;
        nav.GlideslopeNeedle = -127;
        nav.SelectedCourse = 30;
        // The tail lies behind the engine blocks, 34 fields for each engine after the first: slot
        // 84 is index 84 with one engine and 118 with two.
        const int32_t index = c.field < 0 ? -c.field + 34 * (S().FrameEngines - 1) : c.field;
        // Kept as a reference so that the one mark can be set and cleared between draws; the
        // radio's values stay the same throughout.
        bool& bad = S().FieldBad[panel::FrameFieldKey(index, S().FrameEngines)];
        DisplayNav(P(), S());
        const std::string good = c.read(g);
        bad = true;
        DisplayNav(P(), S());
        const std::string none = c.read(g);
        bad = false;
        DisplayNav(P(), S());
        // Guards the check after it: a reader that missed the change would find the same text
        // three times and prove nothing.
        EXPECT_NE(none, good) << c.style << " " << c.what;
        EXPECT_EQ(c.read(g), good) << c.style << " " << c.what << " reads again";
        // With no value at all the indicator shows the same.
        nav.ToFrom = c.field == 21 ? 0 : nav.ToFrom;
        nav.GlideslopeActive = c.field == 20 ? 0 : nav.GlideslopeActive;
        // Only for these two fields does the test have a value, 0, that means no signal. A
        // deflection or course of 0 would be a genuine reading.
        if (c.field == 21 || c.field == 20) {
            DisplayNav(P(), S());
            EXPECT_EQ(c.read(g), none) << c.style << " " << c.what << " as no signal";
        }
    }
}

// A flag that is no number (the intake refuses one, but a text may still hold none) says
// nothing of its instrument: it costs only itself, and every instrument goes on.
TEST_F(NavInstruments, AFlagThatIsNoNumberCostsOnlyItself) {
    UserVistrel& adf = Make(P().AdfInd, {.tics = 3, .bugs = 2});
    UserVistrel& dir = Make(P().DirInd, {.tics = 3, .bugs = 1});
    // The same text that holds "1" for a failed ADF. One that cannot be read as a number does not
    // count as a failure, so the ADF is drawn once, and so is the heading indicator after it.
    S().StatusTexts[1] = "x";
    DisplayNav(P(), S());
    EXPECT_EQ(Renders(adf), 1);
    EXPECT_EQ(Renders(dir), 1);
}

// Without an HSI source reading it is not known whose receiver the HSI shows: its course and
// distance show none, and read again with the source.
TEST_F(NavInstruments, HsiWithoutASourceReadingShowsNoReceiver) {
    UserVistrel& g = Hsi();
    // Only the second receiver is filled, so the 30 read first proves that source 5 was in effect
    // before its reading is taken away.
    panel::NavRadio& nav2 = S().NavRadios[2];
    nav2.ToFrom = 1;
    nav2.SelectedCourse = 30;
    nav2.Dme = 12;
    S().HsiSource = 5;
    // Tail slot 88 is the HSI source. The stored 5 stays in the state; marking the field bad is
    // enough to make the display disregard it.
    bool& bad = S().FieldBad[panel::FrameFieldKey(88 + 34 * (S().FrameEngines - 1), S().FrameEngines)];
    DisplayNav(P(), S());
    const std::string readout = Caption(g, 5), distance = Caption(g, 1);
    EXPECT_EQ(readout, "30");
    bad = true;
    DisplayNav(P(), S());
    // The course and distance show the no-reading text, not the values of either receiver,
    // although the second one's own fields are still good.
    EXPECT_EQ(Caption(g, 5), panel::kNoReading);
    EXPECT_EQ(Caption(g, 1), panel::kNoReading);
    bad = false;
    DisplayNav(P(), S());
    EXPECT_EQ(Caption(g, 5), readout);
    EXPECT_EQ(Caption(g, 1), distance);
}

}  // namespace
}  // namespace instrtest
