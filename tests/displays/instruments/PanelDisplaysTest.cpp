// The 2D displays of the cycle: radios (DME, markers), status gauges, autopilots, the controls
// bar's function table, and the value labels.

#include "InstrumentFixture.h"
#include "displays/instruments/ControlFunctions.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "shell/modMain.h"

namespace instrtest {
namespace {

using instruments::Lamp;

using PanelDisplays = InstrumentTest;

// NeedleID picks the needle that the next reads and writes act on, so the helper has to select
// before it reads. Needle n stays selected afterwards, and a caller that goes on to use the gauge
// works on that needle. The tic and caption helpers below follow the same pattern.
std::string NeedleText(agauge::AGauge& a, int16_t n) {
    a.NeedleID(n);
    return a.NeedleText();
}
int32_t TicColour(agauge::AGauge& a, int16_t t) {
    a.TicID(t);
    return a.TicColor();
}
std::string CaptionText(agauge::AGauge& a, int16_t c) {
    a.CaptionID(c);
    return a.CaptionText();
}
int32_t CaptionColourOf(agauge::AGauge& a, int16_t c) {
    a.CaptionID(c);
    return a.CaptionColor();
}

// --- radios ------------------------------------------------------------------------------------

// The radio DME head shown, the two receivers' distances and ground speeds as the frame gives
// them (a speed of 0 arrives as 0.0001), at 250 kt.
agauge::AGauge& DmeHead(frmPanel& p, panel::PanelState& s, float dme1, float speed1, float dme2,
                        float speed2) {
    // The head is element 6 of the radio array, and the receivers are numbered from 1 in
    // NavRadios. The reference returned is the panel's own gauge, so a test reads from it whatever
    // DisplayRadio wrote.
    agauge::AGauge& dme = p.NavCom(6);
    dme.SetVisible(true);
    s.NavRadios[1].Dme = dme1;
    s.NavRadios[2].Dme = dme2;
    s.Dme1Speed = speed1 + 0.0001f;
    s.Dme2Speed = speed2 + 0.0001f;
    s.CurrentTAS = 250;
    return dme;
}

// The time is distance over speed in minutes: 12 / 240 * 60 = 3. The second source has a speed of
// 0.0001, where the same sum would give 18 million minutes, so the head must show 0 instead.
TEST_F(PanelDisplays, DmeShowsDistanceSpeedAndTimeOfItsSource) {
    agauge::AGauge& dme = DmeHead(P(), S(), 12, 240, 30, 0);
    struct Case {
        // DmeStatus picks the receiver: 1 or 2. The two radii are those of tic 2, which moves
        // between two places on the head to mark the source being shown.
        int16_t source;
        const char *distance, *speed, *minutes;
        float inner, outer;
    };
    for (const Case& c :
         {Case{1, "12.0", "240", "3", 0.76f, 1.0f}, Case{2, "30.0", "0", "0", 1.29f, 1.53f}}) {
        S().DmeStatus = c.source;
        instruments::DisplayRadio(P(), S());
        EXPECT_EQ(NeedleText(dme, 0), c.distance) << c.source;
        EXPECT_EQ(NeedleText(dme, 1), c.speed) << c.source;
        EXPECT_EQ(NeedleText(dme, 2), c.minutes) << c.source;
        dme.TicID(2);
        EXPECT_FLOAT_EQ(dme.TicInnerRadius(), c.inner);
        EXPECT_FLOAT_EQ(dme.TicOuterRadius(), c.outer);
    }
    // Source 1 still has 12 NM and 240 kt here, which gave 3 minutes above. With the aircraft's
    // own speed at 0 the time must drop to 0 all the same.
    S().DmeStatus = 1;
    S().CurrentTAS = 0;
    instruments::DisplayRadio(P(), S());
    EXPECT_EQ(NeedleText(dme, 2), "0");
}

// A receiver that hears no DME gets 0 from the link, its "no station": the head shows no
// distance, no speed and no time for it, never 0.0 NM as if over the station; the other
// receiver's DME still shows when the selector turns to it.
TEST_F(PanelDisplays, ADmeHeadShowsNothingForAReceiverWithoutDme) {
    agauge::AGauge& dme = DmeHead(P(), S(), 0, 0, 12, 240);
    S().DmeStatus = 1;
    instruments::DisplayRadio(P(), S());
    // The expected text is an empty string, not "0". Needles 0 to 2 are the distance, the speed
    // and the time, so a single one left with a number fails the test.
    for (int16_t n = 0; n <= 2; ++n) EXPECT_EQ(NeedleText(dme, n), "") << "needle " << n;
    // Receiver 1 still has no DME. Turning the selector to 2 must bring back numbers in the three
    // needles that the pass before blanked.
    S().DmeStatus = 2;
    instruments::DisplayRadio(P(), S());
    EXPECT_EQ(NeedleText(dme, 0), "12.0");
    EXPECT_EQ(NeedleText(dme, 1), "240");
    EXPECT_EQ(NeedleText(dme, 2), "3");
}

// Tic 0 is the inner marker, tic 1 the outer and tic 2 the middle. Colours are in 0xBBGGRR order,
// so the lit outer lamp 0xFF0000 is blue and the lit middle lamp 0x0080FF is orange.
TEST_F(PanelDisplays, MarkerLampsAndPower) {
    agauge::AGauge& m = P().NavCom(7);
    m.SetVisible(true);
    panel::NavRadio& nav = S().NavRadios[1];
    struct Case {
        int16_t inner, outer, middle, battery;
        int32_t t0, t1, t2;
    };
    // The lit inner lamp has no fixed colour of its own. It takes the panel's text colour, which
    // is read here before any pass runs.
    const int32_t text = S().Lighting.Text;
    // An unlit lamp keeps a dim colour of its own: 0x808080 inner, 0x800000 outer and 0x004080
    // middle. The last case has the three markers sounding with the battery off, and the lamps
    // must then go to 0, darker than merely unlit.
    for (const Case& c :
         {Case{1, 0, 0, 1, text, 0x800000, 0x004080},
          Case{0, 1, 1, 1, 0x808080, 0xFF0000, 0x0080FF}, Case{1, 1, 1, 0, 0, 0, 0}}) {
        nav.InnerMarker = c.inner;
        nav.OuterMarker = c.outer;
        nav.MiddleMarker = c.middle;
        S().BatterySwitch = c.battery;
        instruments::DisplayRadio(P(), S());
        EXPECT_EQ(TicColour(m, 0), c.t0);
        EXPECT_EQ(TicColour(m, 1), c.t1);
        EXPECT_EQ(TicColour(m, 2), c.t2);
    }
}

// --- status ------------------------------------------------------------------------------------

TEST(ThrustModeText, ByFlightPhase) {
    // Each entry is phase, TOGA flag and expected text. The flag turns phases 6, 7 and 8 into G/A
    // but leaves phase 5 at CRZ. Numbers outside the known phases must still give a text: 9 gives
    // dashes, and -1 gives CON even with the flag set.
    const std::tuple<int16_t, int16_t, const char*> cases[] = {
        {0, 0, "CON"}, {1, 0, "---"}, {2, 0, "T/O"}, {3, 0, "CLB"}, {4, 0, "CRZ"}, {5, 1, "CRZ"},
        {6, 0, "CON"}, {6, 1, "G/A"}, {7, 0, "---"}, {7, 1, "G/A"}, {8, 0, "---"}, {8, 1, "G/A"},
        {9, 0, "---"}, {-1, 1, "CON"}};
    for (const auto& [phase, toga, text] : cases)
        EXPECT_EQ(instruments::ThrustModeText(phase, toga), text) << phase << " " << toga;
}

TEST_F(PanelDisplays, GeneralAnnunciatorLines) {
    agauge::AGauge& a = P().GenAnn;
    a.SetVisible(true);
    // An unusual gauge colour, so that a line painted in it can be told from one painted white.
    // The parking brake line takes it when the brake is off, and the autobrake line takes it at
    // setting 1.
    S().Colors.Gauge = 0x101010;
    S().CurrentTAT = -12;
    // The transponder code and the frequency are taken from the needle texts of the radio gauges,
    // not from the panel state. The annunciator formats them itself: "700" is padded to four
    // digits as 0700, and "118.5" gets a second decimal as 118.50.
    P().NavCom(4).NeedleID(0);
    P().NavCom(4).NeedleValue(vb::Variant(std::string("700")));
    P().NavCom(0).NeedleID(0);
    P().NavCom(0).NeedleValue(vb::Variant(std::string("118.5")));
    struct Case {
        int16_t spoilers, park, pitot, autobrake;
        const char* line5;
        int32_t colour5;
        const char* line6;
        const char* line7;
        int32_t colour7;
    };
    // The spoiler values sit on the edges of the armed band: 4000 is still retracted, 4001 and
    // 4800 are armed, 4801 is extended. Pitot heat counts as on at 1, while 0 and -1 both read
    // OFF. The cases share one gauge, so whatever a pass leaves unwritten carries over into the
    // next case.
    const Case cases[] = {
        {4000, 1, 1, 0, "SPL RET", 0xFFFFFF, "PITOT HEAT ON", "AUTOBRAKES  RTO", 0xFFFFFF},
        {4001, 0, 0, 1, "SPL ARM", 0x0080FF, "PITOT HEAT OFF", "AUTOBRAKES  RTO", 0x101010},
        {4801, 0, -1, 6, "SPL EXT", 0x0000FF, "PITOT HEAT OFF", "AUTOBRAKES  RTO", 0xFFFFFF},
        {4800, 0, 0, 5, "SPL ARM", 0x0080FF, "PITOT HEAT OFF", "AUTOBRAKES  MAX", 0xFFFFFF}};
    for (const Case& c : cases) {
        S().Spoilers = c.spoilers;
        S().ParkingBrakes = c.park;
        S().PitotHeat = c.pitot;
        S().Autobrake = c.autobrake;
        instruments::DisplayMisc(P(), S());
        EXPECT_EQ(CaptionText(a, 1), "TAT -12");
        EXPECT_EQ(CaptionText(a, 2), "XPDR 0700");
        EXPECT_EQ(CaptionText(a, 3), "COMM 118.50");
        EXPECT_EQ(CaptionColourOf(a, 4), c.park == 1 ? 0xFFFFFF : 0x101010);
        EXPECT_EQ(CaptionText(a, 5), c.line5) << c.spoilers;
        EXPECT_EQ(CaptionColourOf(a, 5), c.colour5) << c.spoilers;
        EXPECT_EQ(CaptionText(a, 6), c.line6) << c.pitot;
        EXPECT_EQ(CaptionText(a, 7), c.line7) << c.autobrake;
        EXPECT_EQ(CaptionColourOf(a, 7), c.colour7) << c.autobrake;
    }
    // The OFF line sits 0.04 left of where its centring puts it.
    a.CaptionID(6);
    const float zero = 0;
    // The last case had the pitot heat off, so caption 6 still holds the OFF text when its place
    // is read. Another case added at the end with the heat on would break this check.
    EXPECT_NEAR(a.CaptionX(), modMain::TextCenterOffset("PITOT HEAT OFF", 0, zero) - 0.04f, 1e-6);
}

// Both indicators are hidden while there is nothing to show, with the gear up or the flaps at 0.
// They are hidden through Visible and not by being moved, because PixelTop is what a save writes.
TEST_F(PanelDisplays, GearAndFlapIndicatorsParkWithoutLosingTheirPlace) {
    agauge::AGauge& gear = P().GearInd;
    gear.SetPixelTop(0);
    gear.SetVisible(true);
    S().GearNose = 0;
    instruments::DisplayMisc(P(), S());
    EXPECT_FALSE(gear.Visible()) << "a gauge at the top edge parks too";
    EXPECT_EQ(gear.PixelTop(), 0) << "the place a save writes is kept";
    // Just short of full travel. Down begins at 16383, so 16382.5 must still count as in transit,
    // with both tics red and no text.
    S().GearNose = 16382.5f;
    instruments::DisplayMisc(P(), S());
    EXPECT_TRUE(gear.Visible());
    EXPECT_EQ(TicColour(gear, 0), 0x0000FF);
    EXPECT_EQ(TicColour(gear, 1), 0x0000FF);
    EXPECT_EQ(CaptionText(gear, 0), "");
    S().GearNose = 16383;
    instruments::DisplayMisc(P(), S());
    EXPECT_EQ(TicColour(gear, 0), 0x00FF00);
    EXPECT_EQ(TicColour(gear, 1), 0);
    EXPECT_EQ(CaptionText(gear, 0), "DOWN");

    agauge::AGauge& flaps = P().FlapLin;
    flaps.SetPixelTop(300);
    flaps.SetVisible(true);
    // The table goes up to 40 while the largest flap angle is 30. That lets the lever's mark and
    // the flaps' mark end in clearly different places.
    Flaps({0, 1, 5, 10, 15, 25, 30, 35, 40}, 30);
    panel::FlapIncrement() = 2047;
    // 7 is not an angle in the table, so it survives only if the parked gauge leaves the shared
    // detent alone.
    instruments::Instruments().CurrentFlapDetent = 7;
    // Flap field 139 has to count as received first. Until then the gauge waits for the frame and
    // would not park at flaps 0.
    FromFrame(139);
    S().FlapsLeft = 0;
    instruments::DisplayMisc(P(), S());
    EXPECT_FALSE(flaps.Visible());
    EXPECT_EQ(instruments::Instruments().CurrentFlapDetent, 7) << "parked: left unchanged";
    S().FlapsLeft = 8192;
    S().FlapIndex = 16383;  // record 9: 16383 / 2047 + 1 = 9.0034
    instruments::DisplayMisc(P(), S());
    EXPECT_TRUE(flaps.Visible());
    EXPECT_EQ(flaps.PixelTop(), 300);
    // The flaps' own angle is 8192 / 16383 * 30 = 15.0. It comes from their position, whereas the
    // lever's 40 comes from its record in the table.
    EXPECT_EQ(instruments::Instruments().CurrentFlapDetent, 15);
    EXPECT_EQ(instruments::Instruments().LeverDetent, 40);
    flaps.TicID(2);
    // The scale runs from 2.2 at angle 0 down by 4.2 for 30 degrees. The flaps at 15 put the end
    // of tic 2 at 2.2 - 2.1 = 0.1.
    EXPECT_FLOAT_EQ(flaps.TicOuterRadius(), static_cast<float>(2.2 - 4.2 * 15 / 30.0));
    flaps.TicID(3);
    // The same scale with the lever at 40 gives 2.2 - 5.6 = -3.4. The lever's mark is a short tic
    // from there to -3.55.
    const float y = static_cast<float>(2.2 - 4.2 * 40 / 30.0);
    EXPECT_FLOAT_EQ(flaps.TicInnerRadius(), y);
    EXPECT_NEAR(flaps.TicOuterRadius(), y - 0.15, 1e-5);
    EXPECT_EQ(CaptionText(flaps, 5), "40");
    // A detent step that leaves the table fails this gauge only.
    panel::FlapIncrement() = 100;
    // 16383 / 100 + 1 is about 165, far past the nine records. The call must return without
    // throwing, and the gear indicator must still read DOWN.
    instruments::DisplayMisc(P(), S());
    EXPECT_EQ(CaptionText(gear, 0), "DOWN");
}

// The start of a panel: its window comes to the front and sets the flaps to 10, the display
// cycle runs before the first frame, with no lever step (the frame's) and maybe no detent table
// yet (the flap indicator's set-up builds it). The linear flap gauge waits for the frame: no
// error for flaps the frames never had; and with the frame's flaps 0 it is parked. Flaps out
// with no detent table raise nothing either.
TEST_F(PanelDisplays, TheLinearFlapGaugeWaitsForTheFirstFrame) {
    agauge::AGauge& flaps = P().FlapLin;
    flaps.SetVisible(true);
    // With a step of 0 the lever's record, FlapIndex / step + 1, would be a division by zero. That
    // is the state a panel starts in.
    panel::FlapIncrement() = 0;
    P().Form_Activate();
    // Confirms that the 10 really was set by the activation. Otherwise the next check would pass
    // for the wrong reason, with no flaps out at all.
    ASSERT_EQ(S().FlapsLeft, 10);
    instruments::DisplayMisc(P(), S());
    EXPECT_TRUE(flaps.Visible()) << "as the load left it";
    FromFrame(139);
    S().FlapsLeft = 0;
    instruments::DisplayMisc(P(), S());
    EXPECT_FALSE(flaps.Visible()) << "flaps up: parked";
    S().FlapsLeft = 8192;  // flaps out, but no detent table
    instruments::DisplayMisc(P(), S());
    EXPECT_TRUE(flaps.Visible());
    // A gauge's failure need not reach the caller, so returning from the three passes proves
    // little. The log is what shows that none of them raised an error.
    EXPECT_EQ(Log().find("Error"), std::string::npos) << Log();
}

// Caption 1 of the gauge is a setting, not a display: "1" reverses the pointer. The same full trim
// of 16383 then lands 2.0 below or 2.0 above 0.1, at -1.9 or 2.1.
TEST_F(PanelDisplays, TrimPointerAndHoldLamp) {
    agauge::AGauge& t = P().TrimInd;
    t.SetVisible(true);
    for (const auto& [invert, position] : {std::pair{"1", -1.9f}, {"0", 2.1f}}) {
        t.CaptionID(1);
        t.Caption(vb::Variant(std::string(invert)));
        S().ElevatorTrim = 16383;
        instruments::DisplayMisc(P(), S());
        t.PointerID(1);
        EXPECT_NEAR(t.PointerPosition(), position, 1e-6) << invert;
    }
    EXPECT_EQ(TicColour(t, 9), S().Lighting.Text);
    // Tic 9 is the lamp of the glide slope hold. It has the text colour when the hold is off and
    // turns red when it is on.
    S().McpGsHld = 1;
    instruments::DisplayMisc(P(), S());
    EXPECT_EQ(TicColour(t, 9), 0x0000FF);
}

TEST_F(PanelDisplays, ModeAnnunciatorShowsThePhaseFromTheFrame) {
    agauge::AGauge& m = P().ModeInd;
    m.SetVisible(true);
    m.CaptionID(0);
    S().FrameEngines = 2;
    // The phase is read from the frame's raw fields. With two engines, the fields behind the
    // engine block move up by 34, so field 176 is found at 210. Phase 3 is CLB in the thrust mode
    // table.
    S().FrameFields[176 + 34] = "3";
    instruments::DisplayMisc(P(), S());
    EXPECT_EQ(CaptionText(m, 0), "CLB");
}

// --- autopilots --------------------------------------------------------------------------------

TEST_F(PanelDisplays, JetAutopilotButtonsAndWindows) {
    agauge::AGauge& a = P().AutoP;
    a.SetVisible(true);
    S().McpLocHld = 1;
    S().McpGsHld = 1;
    // A half goes to the even number: 359.5 becomes 360 here, and 358.5 becomes 358 below.
    // Rounding halves up would give 359 for the second.
    S().McpHeading = 359.5f;
    // The Mach is cut to two decimals, not rounded. 0.789 shows as 0.78, and even 0.7999 shows as
    // 0.79 further down.
    S().McpMach = 0.789f;
    S().McpCo = 1;  // the speed in Mach
    S().McpAlt = 12000;
    instruments::DisplayAP(P(), S());
    EXPECT_EQ(TicColour(a, 6), 0x00FF00);
    EXPECT_EQ(CaptionColourOf(a, 6), 0);
    EXPECT_EQ(CaptionText(a, 6), "APR");
    EXPECT_EQ(TicColour(a, 1), 0x606060);
    EXPECT_EQ(CaptionColourOf(a, 1), S().Lighting.Text);
    EXPECT_EQ(CaptionText(a, 16), "360");
    EXPECT_EQ(CaptionText(a, 20), "0.78");
    EXPECT_EQ(CaptionText(a, 17), "12000");
    S().McpGsHld = 0;
    S().McpHeading = 358.5f;
    S().McpMach = 0.7999f;
    instruments::DisplayAP(P(), S());
    EXPECT_EQ(CaptionText(a, 6), "LOC");
    EXPECT_EQ(CaptionText(a, 16), "358");
    EXPECT_EQ(CaptionText(a, 20), "0.79");
    S().McpLocHld = 0;
    instruments::DisplayAP(P(), S());
    EXPECT_EQ(TicColour(a, 6), 0x606060);
    EXPECT_EQ(CaptionText(a, 6), "LOC") << "a dark button keeps its text";
    EXPECT_EQ(TicColour(a, 8), 0x606060);
    EXPECT_EQ(TicColour(a, 9), 0x606060);
}

// The IAS and Mach windows share the mode panel's speed box: it shows the one the changeover
// selects, the other stays blank, never 250 and 0.78 at once.
TEST_F(PanelDisplays, TheSpeedBoxShowsTheSpeedOrTheMach) {
    agauge::AGauge& a = P().AutoP;
    a.SetVisible(true);
    // Both speeds stay set through both passes, so the blank window can only come from McpCo. The
    // second pass must also clear the 250 that the first one wrote.
    S().McpSpeed = 250;
    S().McpMach = 0.78f;
    for (const auto& [changeover, ias, mach] :
         {std::tuple{int16_t{0}, "250", ""}, std::tuple{int16_t{1}, "", "0.78"}}) {
        S().McpCo = changeover;
        instruments::DisplayAP(P(), S());
        EXPECT_EQ(CaptionText(a, 19), ias) << changeover;
        EXPECT_EQ(CaptionText(a, 20), mach) << changeover;
    }
}

TEST_F(PanelDisplays, GaAutopilotLateralModes) {
    agauge::AGauge& a = P().ApGa;
    a.SetVisible(true);
    // The jet autopilot is hidden, which leaves the general aviation one as the autopilot on show.
    P().AutoP.SetVisible(false);
    S().McpVorLoc = 1;
    S().McpBcHld = 1;
    S().McpAlt = 8000;
    instruments::DisplayAP(P(), S());
    EXPECT_EQ(TicColour(a, 2), 0x80C0FF);
    EXPECT_EQ(TicColour(a, 4), 0x80C0FF);
    EXPECT_EQ(TicColour(a, 3), 0x808080);
    EXPECT_EQ(CaptionText(a, 9), "BC");
    EXPECT_EQ(CaptionColourOf(a, 9), 0x0000FF);
    EXPECT_EQ(NeedleText(a, 0), "8000");
    // With the modes off the word BC stays in caption 9 and only its colour changes, from red to
    // 0. A check of the text alone would not notice the difference.
    S().McpVorLoc = 0;
    S().McpBcHld = 0;
    instruments::DisplayAP(P(), S());
    EXPECT_EQ(CaptionText(a, 9), "BC");
    EXPECT_EQ(CaptionColourOf(a, 9), 0);
}

// --- the controls bar ----------------------------------------------------------------------------

TEST_F(PanelDisplays, ControlFunctionTable) {
    // One row is a function number, a change to a healthy aircraft, and the lamp and caption it
    // must give. A null caption means the function returns none and leaves the text to the caller.
    struct Case {
        int16_t f;
        std::function<void(panel::PanelState&)> set;
        Lamp lamp;
        const char* caption;
    };
    // Many rows come in pairs around a limit. The gear is green at 16383 and off at 16382;
    // spoilers are amber at 4800 and red at 4801. For function 18, a low main tank lights the lamp
    // only if the auxiliary is low too: 5 and 5 is amber, 5 and 50 is off. The engine number is
    // the array index, so function 47 reads magneto 3.
    const Case cases[] = {
        {1, [](auto& s) { s.GearNose = 16383; }, Lamp::Green, nullptr},
        {1, [](auto& s) { s.GearNose = 16382; }, Lamp::Off, nullptr},
        {4, [](auto& s) { s.FlapsLeft = 8191; }, Lamp::Amber, "Flaps 15"},
        {4, [](auto& s) { s.FlapsLeft = 0; }, Lamp::Off, "Flaps 0"},
        {5, [](auto& s) { s.TankSelector = 0; }, Lamp::Red, "Tank Off"},
        {5, [](auto& s) { s.TankSelector = 3; }, Lamp::Green, "Tank Right"},
        {10, [](auto& s) { s.Spoilers = 4800; }, Lamp::Amber, nullptr},
        {10, [](auto& s) { s.Spoilers = 4801; }, Lamp::Red, nullptr},
        {10, [](auto& s) { s.Spoilers = 0; }, Lamp::Off, nullptr},
        {10, [](auto& s) { s.Spoilers = 2000; }, Lamp::Off, nullptr},
        {14, [](auto& s) { s.TankSelector = 0; }, Lamp::Off, nullptr},
        {14, [](auto& s) { s.TankSelector = 15; }, Lamp::Amber, nullptr},
        {18, [](auto& s) { s.FuelMainLeft = 5, s.FuelAuxLeft = 5; }, Lamp::Amber, nullptr},
        {18, [](auto& s) { s.FuelMainLeft = 5, s.FuelAuxLeft = 50; }, Lamp::Off, nullptr},
        {27, [](auto& s) { s.Magnetos = 1; }, Lamp::Red, nullptr},
        {30, [](auto& s) { s.GearLever = 0, s.FlapIndex = 14330; }, Lamp::Green, nullptr},
        {35, [](auto& s) { s.FuelSelector[1] = 7; }, Lamp::Off, "Disabled"},
        {35, [](auto& s) { s.FuelSelector[1] = 1; }, Lamp::Red, "Tank Off"},
        {36, [](auto& s) { s.FuelSelector[2] = 4; }, Lamp::Amber, "R-Main"},
        {36, [](auto& s) { s.FuelSelector[2] = 0; }, Lamp::Off, nullptr},
        {37, [](auto& s) { s.EngMagneto[1] = 0; }, Lamp::Amber, nullptr},
        {37, [](auto& s) { s.EngMagneto[1] = 2; }, Lamp::Green, nullptr},
        {47, [](auto& s) { s.EngMagneto[3] = 1; }, Lamp::Green, nullptr},
        {56, [](auto& s) { s.EngOilPressure[4] = 10; }, Lamp::Red, nullptr},
        {65, [](auto& s) { s.TankSelector = 0; }, Lamp::Red, nullptr},
        {70, [](auto& s) { s.MainBusVoltage = 21.9f; }, Lamp::Red, nullptr},
        {71, [](auto& s) { s.PitotHeat = 0; }, Lamp::Red, nullptr},
        // No state to show: off, whatever the aircraft does.
        {12, [](auto&) {}, Lamp::Off, nullptr},
        {45, [](auto& s) { s.EngRPM1[3] = 0; }, Lamp::Off, nullptr},
        {53, [](auto&) {}, Lamp::Off, nullptr},
        {80, [](auto&) {}, Lamp::Off, nullptr},
        {0, [](auto&) {}, Lamp::Off, nullptr},
    };
    // Flaps 15 in the table comes from this set-up: 8191 / 16383 * 30 is 14.999, which becomes 15.
    Flaps({0, 5, 15, 30}, 30);
    for (const Case& c : cases) {
        // A new state for every row, so no row sees the changes of another. Engine speed, oil
        // pressure, bus voltage and pitot heat start at healthy values, because a zero would
        // itself be a warning for some functions.
        panel::PanelState s;
        s.EngRPM1 = {50, 50, 50, 50, 50};
        s.EngOilPressure = {50, 50, 50, 50, 50};
        s.MainBusVoltage = 28;
        s.PitotHeat = 1;
        // The row's change goes in after the healthy values so that it can override them, as the
        // 21.9 volts of function 70 does to the 28.
        c.set(s);
        const instruments::FunctionState f = instruments::EvaluateControlFunction(c.f, s);
        EXPECT_EQ(f.lamp, c.lamp) << "function " << c.f;
        // The placeholder keeps a missing caption apart from an empty one, and it avoids comparing
        // a string with a null pointer.
        EXPECT_EQ(f.caption.value_or("(none)"), c.caption ? c.caption : "(none)") << c.f;
    }
}

TEST_F(PanelDisplays, ControlsBarLampsFollowThePowerAndItsSlots) {
    agauge::AGauge& bar = P().Cntls;
    bar.SetVisible(true);
    bar.Tics(25);
    bar.Captions(25);
    auto& slots = instruments::Instruments().ControlSlotTable;
    slots[0].function = "1";   // gear nose
    slots[1].function = "12";  // nothing to show
    slots[20].function = "6";  // lights, only on a wide bar
    slots[2].function = "";    // unbound: left alone
    S().GearNose = 16383;
    S().Lights = 1;
    bar.TicID(1);
    bar.TicColor(0x00FF00);  // what the pass before might have left
    // 0x123456 is a colour no lamp uses. It is still there after a pass only if the pass did not
    // touch that tic, as with the unbound slot 2 and with slot 20 on a narrow bar.
    bar.TicID(2);
    bar.TicColor(0x123456);
    bar.TicID(20);
    bar.TicColor(0x123456);
    struct Case {
        float width;
        int16_t battery;
        int32_t t0, t1, t20;
    };
    const int32_t off = S().Lighting.Off;
    // At a height of 100, a width of 600 leaves slot 20 alone and 700 lights it. The last case
    // cuts the power on the wide bar, so tics 0 and 20 must go from green to off.
    for (const Case& c : {Case{600, 1, 0x00FF00, off, 0x123456},
                          Case{700, 1, 0x00FF00, off, 0x00FF00}, Case{700, 0, off, off, off}}) {
        bar.SetPixelWidth(c.width);
        bar.SetPixelHeight(100);
        S().BatterySwitch = c.battery;
        instruments::DisplayCntls(P(), S());
        EXPECT_EQ(TicColour(bar, 0), c.t0) << c.width << " " << c.battery;
        EXPECT_EQ(TicColour(bar, 1), c.t1) << "a function without a rule is off";
        EXPECT_EQ(TicColour(bar, 20), c.t20) << c.width;
        EXPECT_EQ(TicColour(bar, 2), 0x123456);
        EXPECT_EQ(CaptionColourOf(bar, 0), 0);
    }
    // Without power the pass sets the palette's green itself to the off colour. Code that reads
    // Lighting.Green afterwards gets the dark colour too.
    EXPECT_EQ(S().Lighting.Green, off);
}

// --- labels --------------------------------------------------------------------------------------

TEST_F(PanelDisplays, MfdValueLabels) {
    // Element 0 of the control array exists already, so loading starts at 1.
    for (int16_t i = 1; i <= 4; ++i) P().MfdActiveVal.Load(i);
    for (forms::Label* l : P().MfdActiveVal.Elements()) l->SetVisible(true);
    S().GrossWeight = 60000;
    S().CurrentTAT = -5;
    S().CurrentOAT = -12;
    // Halves go to the even number here as well: 1234.5 becomes 1234 and 1235.5 becomes 1236.
    for (const auto& [fuel, text] : {std::pair{1234.5f, "1234"}, {1235.5f, "1236"}}) {
        S().FuelOnBoard = fuel;
        instruments::DisplayLabel(P(), S());
        EXPECT_EQ(P().MfdActiveVal(0).Caption(), text);
    }
    EXPECT_EQ(P().MfdActiveVal(1).Caption(), "60000");
    EXPECT_EQ(P().MfdActiveVal(2).Caption(), "-5");
    EXPECT_EQ(P().MfdActiveVal(3).Caption(), "-12");
    EXPECT_EQ(P().MfdActiveVal(4).Caption(), "-X-");
}

// The label's Tag is the number of the frame field it shows, and a tag that names no usable field
// must leave the caption alone.
TEST_F(PanelDisplays, CustomValueLabels) {
    forms::Label& l = P().CustomVal(0);
    l.SetVisible(true);
    struct Case {
        const char* tag;
        int16_t engines;
        int index;
        const char* value;
        const char* caption;
    };
    // With two engines, tags 45 and 79 are read 68 places on, at 113 and 147, while 43 stays put.
    // In the decimals, 1.235 goes up to 1.24 but -1.236 gives -1.23, as adding a half and cutting
    // toward zero does: -123.6 + 0.5 = -123.1, cut to -123. The last two rows put "1" in field 0,
    // so a bad tag read as 0 would show up.
    const Case cases[] = {{"43", 2, 43, "12.3", "12.3"},     {"43", 1, 43, "7", "7"},
                          {"45", 2, 113, "-1.236", "-1.23"}, {"79", 2, 147, "1.235", "1.24"},
                          {"600", 1, 0, "1", "kept"},        {"abc", 1, 0, "1", "kept"}};
    for (const Case& c : cases) {
        l.SetCaption("kept");
        l.SetTag(c.tag);
        S().FrameEngines = c.engines;
        S().FrameFields.fill("0");
        S().FrameFields[static_cast<size_t>(c.index)] = c.value;
        instruments::DisplayLabel(P(), S());
        EXPECT_EQ(l.Caption(), c.caption) << c.tag;
    }
    l.SetTag("43");
    // Two numbers in the tool tip turn the label into a lamp. It shows no text, and its background
    // takes the first colour for a value other than 0 and the second for 0. Even 0.01 counts as
    // on, so the value must not be rounded before the test.
    l.SetToolTipText("255 65280");
    for (const auto& [value, colour] : {std::pair{"0", 65280}, {"0.01", 255}}) {
        S().FrameFields[43] = value;
        instruments::DisplayLabel(P(), S());
        EXPECT_EQ(l.Caption(), "");
        EXPECT_EQ(l.BackColor(), colour) << value;
    }
}

}  // namespace
}  // namespace instrtest
