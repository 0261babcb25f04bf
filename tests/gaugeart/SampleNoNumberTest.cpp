// The sample cockpit when the simulator sends a NaN or an infinity for an engine value: through
// each link's decoder, the panel's tick and the display cycle, a value that has never been good
// and one that goes bad in flight show no reading and light no caution until a good value
// comes; either way the panel says which instrument's field it refused.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <utility>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "SamplePanel.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/instruments/ControlFunctions.h"
#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "platform/agauge/AGauge.h"
#include "tests/support/PanelReadings.h"

namespace {

using simserver::SimKind;
using namespace readings;
namespace el = glass::el;

// A twin-jet in cruise whose engine 1 reports the given EGT, fuel flow, CHT and N1 doubles (the
// N1 double is the X-Plane link's for a turbine of type 5).
std::vector<simserver::Assignment> Engine1(SimKind kind, double egt, double ff, double cht,
                                           double n1) {
    // Fuel flow and CHT are written to the same two offsets for both links. The other two
    // arguments each serve one link: egt is used for FS and n1 for X-Plane, and the one that does
    // not apply is dropped without notice, so a test can pass all four for either link.
    std::vector<simserver::Assignment> a = {Double(0x0918, ff), Double(0x08E8, cht)};
    if (kind == SimKind::FS) {
        a.push_back(Double(0x3B70, egt));  // degrees Rankine
    } else {
        a.push_back({0x0609, {5}});
        a.push_back(Double(0x2000, n1));
        // Engine 2 gets a plain N1 of 80, so the X-Plane test can check that its readout still
        // says "80" while engine 1 has no number.
        a.push_back(Double(0x2100, 80));
    }
    return a;
}

// Runs each test once per link. A test calls Cycle one or more times and then reads the gauges,
// the panel state and the log. The panel and its state are shared by the whole program, so SetUp
// has to clear what an earlier test left, while the Cycle calls inside one test build on each
// other.
class SampleNoNumber : public ::testing::TestWithParam<SimKind> {
  protected:
    void SetUp() override {
        sampletest::SamplePanel& sample = sampletest::Sample();
        ASSERT_TRUE(sample.Loaded());
        // As after the panel's load: no field has had a value yet.
        panel::State().ResetForLoad();
        panel::PanelState& s = panel::State();
        // Both tests start from the same stored numbers for engine 1. These arrays count engines
        // from 1 but the panel's gauge arrays count from 0, so EngFuelFlow[1] goes with dgFF(0)
        // and FFlow(0).
        s.EngEGT[1] = s.EngFuelFlow[1] = s.EngRPM1[1] = s.EngCHT[1] = 0;
        panel::ResetErrorLog();
        log_ = sample.Root() / "txt" / "log.txt";
        // With the old file gone, whatever Log() finds was written during this test. Removing a
        // file that does not exist is not an error.
        std::filesystem::remove(log_);
    }
    // Serves the cruise data with the given values laid over it, ticks the panel thirty times and
    // then draws the engine displays and the controls bar once. It does not reset the panel state,
    // so a second call in the same test continues the same flight; that is how a value goes from
    // good to bad or back. The returned panel is the same object each time, and a reference kept
    // from the first call stays usable.
    frmPanel& Cycle(const std::vector<simserver::Assignment>& more) {
        sampletest::Serve("cruise", GetParam(), more);
        frmPanel& p = sampletest::Sample().Panel();
        for (int tick = 0; tick < 30; ++tick) p.StartPanel();
        engine::DisplayEng();
        instruments::DisplayCntls(p, panel::State());
        return p;
    }
    // Opens the file afresh on each call, so it sees lines written since the last one. If nothing
    // has been logged and the file does not exist, the result is an empty string and the searches
    // in the tests fail normally.
    std::string Log() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path log_;
};

// The first Cycle after SetUp already carries the bad values, so there is no earlier good value
// that a display could fall back on. Engine 2 keeps its cruise values and acts as the control: its
// readout and needle must go on working beside engine 1's blank ones.
TEST_P(SampleNoNumber, AValueNeverGoodShowsNoReadingAndLightsNoCaution) {
    const bool fs = GetParam() == SimKind::FS;
    // The arguments are EGT, fuel flow, CHT and N1. In the frame they become text, which the log
    // then quotes: minus infinity reads "-1.#INF", NaN reads "-1.#IND" and plus infinity reads
    // "1.#INF".
    frmPanel& p = Cycle(Engine1(GetParam(), -kInf, kNaN, kInf, kNaN));
    const panel::PanelState& s = panel::State();
    EXPECT_EQ(Readout(p.dgFF(0)), panel::kNoReading);
    EXPECT_FALSE(NeedleShown(p.FFlow(0))) << "fuel flow needle";
    EXPECT_NE(Readout(p.dgFF(1)), panel::kNoReading) << "engine 2 reads";
    EXPECT_TRUE(NeedleShown(p.FFlow(1)));
    // CHT is checked in the panel state and not on a gauge. The engine number here is 1-based,
    // unlike the gauge indexes above.
    EXPECT_FALSE(s.EngineHasReading(&panel::PanelState::EngCHT, 1));
    // Each link is checked on the value that Engine1 passes to it alone: EGT for FS, N1 for
    // X-Plane. Both the digital readout and the tape's readout must show the no-reading text, and
    // the needle must be hidden.
    if (fs) {
        EXPECT_EQ(Readout(p.dgEGT(0)), panel::kNoReading);
        EXPECT_EQ(Readout(p.tpEGT(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.Egtemp(0))) << "EGT needle";
        EXPECT_TRUE(NeedleShown(p.Egtemp(1)));
        EXPECT_NE(
            Log().find("Skyrend data: EGT 1 (flight-data engine 1 field 7) reads \"-1.#INF\""),
            std::string::npos)
            << Log();
    } else {
        EXPECT_EQ(Readout(p.dgN1(0)), panel::kNoReading);
        EXPECT_EQ(Readout(p.tpN1(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.N1(0))) << "N1 needle";
        // This is the 80 that Engine1 sets for the second engine.
        EXPECT_EQ(Readout(p.dgN1(1)), "80");
        // The controls bar's "RPM 1 LOW" (function 15) has no N1 to find low.
        EXPECT_EQ(instruments::EvaluateControlFunction(15, s).lamp, instruments::Lamp::Off);
        EXPECT_NE(Log().find("Skyrend data: N1 1 (flight-data engine 1 field 2) reads \"-1.#IND\""),
                  std::string::npos)
            << Log();
    }
    // Fuel flow reaches the panel over both links, so this message is expected in both runs. The
    // field number is the position inside engine 1's block, the same 8 that Engine1Field(8) takes
    // further down.
    EXPECT_NE(Log().find("Skyrend data: FF 1 (flight-data engine 1 field 8) reads \"-1.#IND\", "
                         "which does not fit: no reading until one does"),
              std::string::npos)
        << Log();
    // The first good value shows.
    Cycle(Engine1(GetParam(), 1400, 4650, 350, 85));
    EXPECT_EQ(Readout(p.dgFF(0)), "4650");
    EXPECT_TRUE(NeedleShown(p.FFlow(0)));
    // N1 can be checked for X-Plane alone, because Engine1 does not send the 85 to FS.
    if (!fs) {
        EXPECT_EQ(Readout(p.dgN1(0)), "85");
    }
}

// Starts from good values, replaces them with bad ones without resetting the state, and then sends
// good ones again. The old number must disappear when the value goes bad and must not stay on the
// readout as if it were current.
TEST_P(SampleNoNumber, AValueGoneBadInFlightShowsNoReadingAndIsSaid) {
    const bool fs = GetParam() == SimKind::FS;
    frmPanel& p = Cycle(Engine1(GetParam(), 1400, 4650, 350, 85));
    EXPECT_EQ(Readout(p.dgFF(0)), "4650");
    // Engine 2's readout is kept from before the change, so the later comparison shows that its
    // number is not disturbed, and not just that it still has one.
    const std::string ff2 = Readout(p.dgFF(1));
    // The state still holds 4650 from the first call; this is what makes the case differ from a
    // value that was never good.
    Cycle(Engine1(GetParam(), -kInf, kNaN, kInf, kNaN));
    const panel::PanelState& s = panel::State();
    EXPECT_EQ(Readout(p.dgFF(0)), panel::kNoReading);
    EXPECT_FALSE(NeedleShown(p.FFlow(0))) << "fuel flow needle";
    EXPECT_EQ(Readout(p.dgFF(1)), ff2) << "engine 2 reads on";
    EXPECT_TRUE(NeedleShown(p.FFlow(1)));
    EXPECT_FALSE(s.EngineHasReading(&panel::PanelState::EngCHT, 1));
    if (fs) {
        EXPECT_EQ(Readout(p.dgEGT(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.Egtemp(0))) << "EGT needle";
    } else {
        EXPECT_EQ(Readout(p.dgN1(0)), panel::kNoReading);
        EXPECT_FALSE(NeedleShown(p.N1(0))) << "N1 needle";
        EXPECT_EQ(instruments::EvaluateControlFunction(15, s).lamp, instruments::Lamp::Off);
    }
    EXPECT_NE(Log().find("FF 1 (flight-data engine 1 field 8) reads \"-1.#IND\""),
              std::string::npos)
        << Log();
    // The second message depends on the link: the infinite CHT for FS, the NaN N1 for X-Plane. The
    // leading 1 in "CHT 1" and "N1 1" is the engine.
    EXPECT_NE(Log().find(fs ? "CHT 1 (flight-data engine 1 field 9) reads \"1.#INF\""
                            : "N1 1 (flight-data engine 1 field 2) reads \"-1.#IND\""),
              std::string::npos)
        << Log();
    // Good again: it reads again.
    Cycle(Engine1(GetParam(), 1400, 4700, 350, 86));
    // 4700 differs from the 4650 shown before the failure, so a display that merely brought back
    // its last good number would fail here.
    EXPECT_EQ(Readout(p.dgFF(0)), "4700");
    EXPECT_TRUE(NeedleShown(p.FFlow(0)));
}

// --- every display of the sample cockpit, field by field ------------------------------------

// What a pilot reads off the parts of the sample's displays that draw one frame field.
std::string Caption3D(panel::VistrelControl& c, int16_t n) {
    // Setting CaptionID selects the element that Caption then reads, so the order matters. The
    // same select-then-read pattern holds for the tic, annular, needle, icon, bug and pointer
    // helpers below, and the selection stays where it was put afterwards.
    UserVistrel& g = c.Gauge();
    g.CaptionID(n);
    return g.Caption();
}
std::string TicShown(panel::VistrelControl& c, int16_t n) {
    UserVistrel& g = c.Gauge();
    g.TicID(n);
    return g.TicON() ? "on" : "off";
}
// A needle gauge's live band (annular 4): where it stands and its colour.
std::string Band(panel::VistrelControl& c) {
    // Value and colour go into one string, so a band that keeps its limit colour after the value
    // is lost counts as a difference even if its length is right.
    UserVistrel& g = c.Gauge();
    g.AnnularID(4);
    return std::to_string(g.AnnularStopValue()) + " colour " + std::to_string(g.AnnularColor());
}
// A tape's bar (tic 2): its length and colour.
std::string Bar(agauge::AGauge& t) {
    t.TicID(2);
    return std::to_string(t.TicOuterRadius()) + " colour " + std::to_string(t.TicColor());
}
// Gives the lamp's colour as a bare number. The tests compare it between a good and a bad value,
// so no particular colour is written down here.
std::string Lamp(agauge::AGauge& g, int16_t n) {
    g.TicID(n);
    return std::to_string(g.TicColor());
}
std::string AnnularShown(panel::VistrelControl& c, int16_t n) {
    UserVistrel& g = c.Gauge();
    g.AnnularID(n);
    return g.AnnularOn() ? "on" : "off";
}
// Reads the on flag of one numbered needle, for gauges that carry several: on the clock, needle 0
// is the minute hand, 1 the hour hand and 2 the second hand.
std::string NeedleOn(panel::VistrelControl& c, int16_t n) {
    UserVistrel& g = c.Gauge();
    g.NeedleID(n);
    return g.NeedleOn() ? "on" : "off";
}
std::string IconShown(panel::VistrelControl& c, int16_t n) {
    UserVistrel& g = c.Gauge();
    g.IconID(n);
    return g.IconOn() ? "on" : "off";
}
std::string BugShown(panel::VistrelControl& c, int16_t n) {
    UserVistrel& g = c.Gauge();
    g.BugID(n);
    return g.BugOn() ? "on" : "off";
}
// The two-dimensional gauges name their text CaptionText, hence a separate helper beside
// Caption3D.
std::string Caption2D(agauge::AGauge& g, int16_t n) {
    g.CaptionID(n);
    return g.CaptionText();
}
// What the controls bar's function f shows: its lamp and its caption.
std::string Function(int16_t f) {
    // Evaluates the function straight from the panel state and does not look at the drawn bar, so
    // the rows that use it ignore their panel argument. A function without a caption gives the
    // lamp number followed by a space and nothing more.
    const instruments::FunctionState state =
        instruments::EvaluateControlFunction(f, panel::State());
    return std::to_string(static_cast<int>(state.lamp)) + " " + state.caption.value_or("");
}
// Adds the position to the on flag, because a pointer that is still shown but has moved to its
// no-signal place would look unchanged if the flag alone were read.
std::string BugAt(panel::VistrelControl& c, int16_t n) {
    UserVistrel& g = c.Gauge();
    g.BugID(n);
    return std::string(g.BugOn() ? "on" : "off") + " at " + std::to_string(g.BugValue());
}
// The radio DME head's text n: 0 the distance, 1 the speed, 2 the time.
std::string DmeHead(frmPanel& p, int16_t n) {
    // The head keeps its texts in its needles, so the needle is selected first and its text read
    // after.
    agauge::AGauge& head = p.NavCom(6);
    head.NeedleID(n);
    return head.NeedleText();
}

// One field of the frame: where it is (a fixed field, or position p of engine 1's block), the
// good token, further tokens the view needs (the PFD names the radio height below 3,000 ft),
// and what shows it.
struct GoneBadRow {
    // Goes into the failure messages and into the generated test name, where punctuation turns
    // into underscores. Two rows must therefore still differ after that change.
    const char* name;
    // Counted from 1 at the token "Data", so index 1 is "Data" itself and index 16 (IAS) is the
    // fifteenth token after it.
    int32_t index;
    // Must make each listed display look different from its no-reading form, since the test checks
    // exactly that. A value that happens to put a pointer or a band where it rests without a
    // reading would fail.
    const char* good;
    // These tokens are set in the good and the bad frames alike, so the field under test remains
    // the one thing that changes between them.
    std::vector<std::pair<int32_t, std::string>> also;
    // The label is more than a description: one that contains "readout" obliges the display to
    // show the no-reading text for a bad value, so leave the word out for needles, lamps and
    // bands. The reader is a plain function pointer, so its lambda cannot capture anything.
    std::vector<std::pair<const char*, std::string (*)(frmPanel&)>> shown;
};

// Positions count from 1 and the block starts at index 45, so position 7 (EGT) is index 45 + 7 - 1
// = 51.
constexpr int32_t Engine1Field(int p) {
    return 45 + p - 1;
}
// Tail slot s of the twin's frame.
constexpr int32_t TailSlot(int s) {
    // Slot 88, for example, is index 122. The log names such a field by its slot, without the 34.
    return s + 34;
}

// One row per frame field. The same display appears in several rows when it depends on several
// fields: the altimeter needle is listed under altitude, altimeter setting and simulator altimeter
// setting, as losing any one of them must take the needle away. A new row needs a good value that
// shows on each display it lists.
const GoneBadRow kGoneBadRows[] = {
    {"IAS",
     16,
     "250",
     {},
     {{"ASI needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Asi)); }},
      {"custom needle",
       [](frmPanel& p) {
           // Joins one result for each control in Custom, so a change in a single one changes the
           // string. If there were no controls, the string would be empty for good and bad alike
           // and the row would fail.
           std::string shown;
           for (panel::VistrelControl* c : p.Custom.Elements())
               shown += std::to_string(NeedleShown(*c));
           return shown;
       }},
      {"PFD speed readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kSpeedTens); }},
      {"PFD speed tape", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kSpeedTape0); }},
      {"PFD speed drum", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kSpeedOnes); }}}},
    {"altitude",
     6,
     "10000",
     {},
     {{"altimeter needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Alti)); }},
      {"altimeter readout", [](frmPanel& p) { return Caption3D(p.Alti, 0); }},
      {"PFD altitude readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kAltitudeText); }},
      {"PFD thousands readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kAltThousands); }},
      {"PFD altitude drum", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kAltTens); }},
      {"PFD altitude tape", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kAltTapeHigh); }}}},
    {"radio height",
     7,
     "1500",
     {{6, "2000"}},
     {{"PFD radio height readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kRadioHeight); }}}},
    {"TAS",
     15,
     "291",
     {},
     {{"ASI TAS readout", [](frmPanel& p) { return Caption3D(p.Asi, 2); }},
      {"ND TAS readout", [](frmPanel& p) { return Caption3D(p.ND, el::nd::kTrueAirspeed); }}}},
    {"ground speed",
     14,
     "280",
     {},
     {{"ND ground speed readout",
       [](frmPanel& p) { return Caption3D(p.ND, el::nd::kGroundSpeed); }}}},
    {"V/S",
     18,
     "1500",
     {},
     {{"VSI needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Verti)); }},
      {"PFD V/S readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kVsReadout); }}}},
    {"heading",
     12,
     "120",
     {},
     {{"HSI card", [](frmPanel& p) { return TicShown(p.HSInd, 0); }},
      {"heading indicator card", [](frmPanel& p) { return TicShown(p.DirInd, 0); }},
      {"compass card", [](frmPanel& p) { return TicShown(p.WetComp, 0); }}}},
    {"gyro drift",
     TailSlot(153),
     "2",
     {},
     {{"heading indicator card", [](frmPanel& p) { return TicShown(p.DirInd, 0); }}}},
    {"ball",
     13,
     "0",
     {},
     {{"compass card", [](frmPanel& p) { return TicShown(p.WetComp, 0); }}}},
    {"ADF bearing",
     37,
     "45",
     {},
     {{"ADF needle", [](frmPanel& p) { return BugShown(p.AdfInd, 0); }}}},
    {"ADF card",
     TailSlot(90),
     "30",
     {},
     {{"ADF card", [](frmPanel& p) { return TicShown(p.AdfInd, 0); }},
      {"ADF needle", [](frmPanel& p) { return BugShown(p.AdfInd, 0); }}}},
    // With no signal the ADF's VOR 2 pointer lies at the card's 90 (card 0 here).
    {"NAV 2 TO/FROM",
     27,
     "1",
     {{TailSlot(90), "0"}, {29, "90"}},
     {{"ADF VOR 2 pointer", [](frmPanel& p) { return BugAt(p.AdfInd, 1); }}}},
    {"NAV 2 radial",
     29,
     "90",
     {{27, "1"}},
     {{"ADF VOR 2 pointer", [](frmPanel& p) { return BugShown(p.AdfInd, 1); }}}},
    // The HSI shows NAV 1 (slot 88 0), the DME head NAV 1's DME (slot 87 1).
    {"NAV 1 TO/FROM",
     21,
     "1",
     {{TailSlot(88), "0"}},
     {{"HSI TO", [](frmPanel& p) { return IconShown(p.HSInd, 1); }},
      {"HSI flag", [](frmPanel& p) {
           // The flag is judged by the icon's value and not by whether the icon is on.
           UserVistrel& g = p.HSInd.Gauge();
           g.IconID(3);
           return std::to_string(g.IconValue());
       }}}},
    {"NAV 1 deviation",
     22,
     "60",
     {{TailSlot(88), "0"}},
     {{"HSI deviation bar", [](frmPanel& p) { return BugShown(p.HSInd, 6); }}}},
    {"NAV 1 course",
     TailSlot(84),
     "75",
     {{TailSlot(88), "0"}},
     {{"HSI course readout", [](frmPanel& p) { return Caption3D(p.HSInd, 5); }},
      {"HSI course pointer", [](frmPanel& p) { return BugShown(p.HSInd, 4); }},
      {"HSI course bar", [](frmPanel& p) { return TicShown(p.HSInd, 4); }}}},
    // The ND's left selector on VOR 1 (slot 189 0), its right on VOR 2 (slot 190 0).
    {"DME 1",
     33,
     "12.5",
     {{TailSlot(87), "1"}, {TailSlot(88), "0"}, {34, "240"}, {TailSlot(189), "0"}},
     {{"HSI DME readout", [](frmPanel& p) { return Caption3D(p.HSInd, 1); }},
      {"DME head distance readout", [](frmPanel& p) { return DmeHead(p, 0); }},
      {"PFD DME readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kNavDme); }},
      {"DME head time readout", [](frmPanel& p) { return DmeHead(p, 2); }},
      {"ND VOR 1 DME readout",
       [](frmPanel& p) { return Caption3D(p.ND, el::nd::kSelector1 + 3); }}}},
    {"DME 2",
     35,
     "8.5",
     {{TailSlot(190), "0"}},
     {{"ND VOR 2 DME readout",
       [](frmPanel& p) { return Caption3D(p.ND, el::nd::kSelector2 + 3); }}}},
    {"DME 1 speed",
     34,
     "240",
     {{TailSlot(87), "1"}, {TailSlot(88), "0"}, {33, "12.5"}},
     {{"HSI DME speed readout", [](frmPanel& p) { return Caption3D(p.HSInd, 3); }},
      {"DME head speed readout", [](frmPanel& p) { return DmeHead(p, 1); }},
      {"DME head time readout", [](frmPanel& p) { return DmeHead(p, 2); }}}},
    // The PFD's attitude in its failure form without a pitch or a bank.
    {"pitch",
     10,
     "5",
     {},
     {{"PFD sky", [](frmPanel& p) { return AnnularShown(p.PFD, el::pfd::kSky); }},
      {"PFD ground", [](frmPanel& p) { return AnnularShown(p.PFD, el::pfd::kGround); }},
      {"PFD pitch ladder", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kPitchLadderFirst); }},
      {"PFD bank pointer", [](frmPanel& p) { return NeedleOn(p.PFD, el::pfd::kBankPointer); }}}},
    {"bank",
     11,
     "10",
     {},
     {{"PFD sky", [](frmPanel& p) { return AnnularShown(p.PFD, el::pfd::kSky); }},
      {"PFD pitch ladder", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kPitchLadderFirst); }},
      {"PFD bank pointer", [](frmPanel& p) { return NeedleOn(p.PFD, el::pfd::kBankPointer); }}}},
    {"altimeter setting",
     TailSlot(117),
     "1020",
     {},
     {{"PFD baro readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kBaro); }},
      {"altimeter needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Alti)); }},
      {"altimeter readout", [](frmPanel& p) { return Caption3D(p.Alti, 0); }},
      {"altimeter setting needle", [](frmPanel& p) { return NeedleOn(p.Alti, 3); }},
      {"PFD altitude readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kAltitudeText); }},
      {"PFD altitude tape", [](frmPanel& p) { return TicShown(p.PFD, el::pfd::kAltTapeHigh); }}}},
    // The altitude is corrected by the simulator's own setting too.
    {"simulator altimeter setting",
     TailSlot(118),
     "1000",
     {},
     {{"altimeter needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Alti)); }},
      {"altimeter readout", [](frmPanel& p) { return Caption3D(p.Alti, 0); }},
      {"PFD altitude readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kAltitudeText); }},
      {"PFD thousands readout", [](frmPanel& p) { return Caption3D(p.PFD, el::pfd::kAltThousands); }}}},
    // The controls bar's "FUEL LOW" (function 18) with both left tanks below 10.
    {"fuel left main",
     40,
     "5",
     {{38, "5"}},
     {{"fuel needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Fuel(0))); }},
      {"FUEL LOW lamp", [](frmPanel&) { return Function(18); }}}},
    {"flaps",
     TailSlot(139),
     "16383",
     {},
     {{"flap needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.FlapInd)); }},
      {"controls bar flaps readout", [](frmPanel&) { return Function(4); }}}},
    {"gear nose",
     TailSlot(141),
     "16383",
     {},
     {{"gear lamp", [](frmPanel&) { return Function(1); }},
      {"gear indicator", [](frmPanel& p) { return std::to_string(p.GearInd.Visible()); }}}},
    // The tank selector off: "TANK OFF" (function 65) red, function 5 its caption.
    {"tank selector",
     TailSlot(111),
     "0",
     {},
     {{"TANK OFF lamp", [](frmPanel&) { return Function(65); }},
      {"controls bar tank readout", [](frmPanel&) { return Function(5); }}}},
    {"main bus volts",
     TailSlot(216),
     "20",
     {},
     {{"VOLTS LOW lamp", [](frmPanel&) { return Function(70); }}}},
    {"pitot heat",
     TailSlot(113),
     "0",
     {},
     {{"PITOT HEAT OFF lamp", [](frmPanel&) { return Function(71); }}}},
    {"clock hours",
     TailSlot(145),
     "10",
     {},
     {{"clock hour hand", [](frmPanel& p) { return NeedleOn(p.Clock1, 1); }}}},
    {"clock minutes",
     TailSlot(146),
     "30",
     {},
     {{"clock minute hand", [](frmPanel& p) { return NeedleOn(p.Clock1, 0); }},
      {"clock hour hand", [](frmPanel& p) { return NeedleOn(p.Clock1, 1); }}}},
    {"clock seconds",
     TailSlot(147),
     "15",
     {},
     {{"clock second hand", [](frmPanel& p) { return NeedleOn(p.Clock1, 2); }}}},
    {"elevator trim",
     TailSlot(116),
     "1000",
     {},
     {{"trim pointer", [](frmPanel& p) {
           // The pointer has to be selected before its position is read. The trim of 1000 must
           // move it off the place it takes without a reading.
           p.TrimInd.PointerID(1);
           return std::to_string(p.TrimInd.PointerPosition());
       }}}},
    {"EGT 1",
     Engine1Field(7),
     "980",
     {},
     {{"EGT readout", [](frmPanel& p) { return Readout(p.dgEGT(0)); }},
      {"EGT needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.Egtemp(0))); }},
      {"EGT band", [](frmPanel& p) { return Band(p.Egtemp(0)); }},
      {"EGT tape readout", [](frmPanel& p) { return Readout(p.tpEGT(0)); }},
      {"EGT tape bar", [](frmPanel& p) { return Bar(p.tpEGT(0)); }}}},
    {"FF 1",
     Engine1Field(8),
     "4650",
     {},
     {{"FF readout", [](frmPanel& p) { return Readout(p.dgFF(0)); }},
      {"FF needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.FFlow(0))); }},
      {"FF band", [](frmPanel& p) { return Band(p.FFlow(0)); }}}},
    {"N1 1",
     Engine1Field(2),
     "104",
     {},
     {{"N1 readout", [](frmPanel& p) { return Readout(p.dgN1(0)); }},
      {"N1 needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.N1(0))); }},
      {"N1 band", [](frmPanel& p) { return Band(p.N1(0)); }},
      {"N1 tape readout", [](frmPanel& p) { return Readout(p.tpN1(0)); }},
      {"N1 tape bar", [](frmPanel& p) { return Bar(p.tpN1(0)); }}}},
    // The twin-jet's starter on: the engine indicator's lamp red "Start On", the annunciator's
    // starter lamp lit.
    {"starter 1",
     Engine1Field(19),
     "1",
     {},
     {{"starter lamp", [](frmPanel& p) { return Lamp(p.EngInd(0), 0); }},
      {"starter readout", [](frmPanel& p) { return Caption2D(p.EngInd(0), 0); }},
      {"annunciator starter lamp", [](frmPanel& p) { return Lamp(p.EngAnn(0), 0); }}}},
    {"anti-ice 1",
     Engine1Field(18),
     "1",
     {},
     {{"anti-ice lamp", [](frmPanel& p) { return Lamp(p.EngInd(0), 1); }}}},
    {"fuel selector 1",
     TailSlot(123),
     "2",
     {},
     {{"tank lamp", [](frmPanel& p) { return Lamp(p.EngInd(0), 2); }},
      {"tank readout", [](frmPanel& p) { return Caption2D(p.EngInd(0), 2); }}}},
    // A low oil pressure with the starter on lights the annunciator's lamp.
    {"OIL P 1",
     Engine1Field(5),
     "2",
     {{Engine1Field(19), "1"}},
     {{"oil pressure readout", [](frmPanel& p) { return Readout(p.dgOilP(0)); }},
      {"oil pressure needle", [](frmPanel& p) { return std::to_string(NeedleShown(p.OilPress(0))); }},
      {"oil pressure band", [](frmPanel& p) { return Band(p.OilPress(0)); }},
      {"oil pressure tape readout", [](frmPanel& p) { return Readout(p.tpOilP(0)); }},
      {"oil pressure lamp", [](frmPanel& p) { return Lamp(p.EngAnn(0), 2); }}}},
};

// Runs each row with each bad token. Unlike SampleNoNumber it writes the token straight into the
// frame text, so what is tested is the panel and its displays and not a link's decoder.
class SampleGoneBad : public ::testing::TestWithParam<std::tuple<GoneBadRow, const char*>> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sampletest::Sample().Loaded());
        panel::State().ResetForLoad();
        panel::ResetErrorLog();
        // The cruise frame as the link hands it over, whose tokens are set below.
        sampletest::Serve("cruise", SimKind::FS);
        // Shown overwrites the shared frame on each call, so an untouched copy is kept here and
        // each new frame is built from it. Serve has to run first, as it fills in the frame.
        cruise_ = FlightData().SimDataFrame;
    }
    // The cruise frame with the row's tokens and the field's own token.
    std::string Frame(const std::string& token) const {
        const GoneBadRow& row = std::get<0>(GetParam());
        std::vector<std::string> tokens;
        std::stringstream in(cruise_);
        // Splitting at single spaces keeps an empty token wherever two spaces meet, so the
        // positions counted from "Data" stay true.
        for (std::string t; std::getline(in, t, ' ');) tokens.push_back(t);
        size_t data = 0;
        while (data < tokens.size() && tokens[data] != "Data") ++data;
        // The -1 turns the 1-based index into an offset from "Data". Access through at() throws if
        // the frame is too short or has no "Data" token, which fails the test instead of writing
        // outside the list.
        auto set = [&](int32_t index, const std::string& t) {
            tokens.at(data + static_cast<size_t>(index) - 1) = t;
        };
        // The row's extra tokens go in first and the field's own last, so the tested token wins if
        // a row ever names the same index twice.
        for (const auto& [index, t] : row.also) set(index, t);
        set(row.index, token);
        std::string out;
        for (const std::string& t : tokens) out += t + " ";
        return out;
    }
    // What the row's displays show after the panel has taken the frame for a while and drawn.
    std::vector<std::string> Shown(const std::string& token) {
        // Sets the frame, ticks the panel thirty times, draws the display groups the rows read
        // from and returns one "label: value" string per display, in the row's order. The panel
        // state is not reset between calls, so successive calls act as one flight. The controls
        // bar is not drawn, because Function works from the state directly.
        FlightData().SimDataFrame = Frame(token);
        frmPanel& p = sampletest::Sample().Panel();
        panel::PanelState& s = panel::State();
        for (int tick = 0; tick < 30; ++tick) p.StartPanel();
        engine::DisplayEng();
        instruments::DisplayAcf(p, s);
        instruments::DisplayNav(p, s);
        instruments::DisplayRadio(p, s);
        instruments::DisplayMisc(p, s);
        glass::DisplayPfdBoeing(p.PFD.Gauge());
        glass::DisplayND(p.ND.Gauge());
        std::vector<std::string> out;
        for (const auto& [what, read] : std::get<0>(GetParam()).shown)
            out.push_back(std::string(what) + ": " + read(p));
        return out;
    }
    std::string cruise_;
};

// A value that goes bad in flight shows as one that was never good shows: no number, no needle
// or tape, no band or limit colour, no lamp; and a good value again reads again.
TEST_P(SampleGoneBad, AValueGoneBadShowsAsOneNeverGood) {
    // The order of the four Shown calls is the test. The first comes right after the reset and
    // records how a field that has had no value looks; the second shows a good value, the third
    // loses it again, and the last brings it back.
    const GoneBadRow& row = std::get<0>(GetParam());
    const std::string bad = std::get<1>(GetParam());
    const std::vector<std::string> never = Shown(bad);
    const std::vector<std::string> good = Shown(row.good);
    const std::vector<std::string> goneBad = Shown(bad);
    // Compares the displays as whole lists, so a leftover number, band colour or lamp on any of
    // them is enough to fail the row.
    EXPECT_EQ(goneBad, never) << row.name << " after " << row.good;
    // Without this check, a display that ignores the field altogether would look the same in all
    // the calls and pass the comparison above.
    for (size_t i = 0; i < good.size(); ++i)
        EXPECT_NE(good[i], never[i]) << row.name << ": a good value shows";
    for (const std::string& line : never) {
        // Needles, bands and lamps have no text to show, so the no-reading text is demanded only
        // where the label says "readout".
        if (line.find("readout") != std::string::npos) {
            EXPECT_NE(line.find(panel::kNoReading), std::string::npos) << line;
        }
    }
    // Must equal the first good result in full, which also shows that the spell without a reading
    // left nothing behind.
    EXPECT_EQ(Shown(row.good), good) << row.name << " good again";
}

// Combines each row with the three texts that older Microsoft C runtimes print for a NaN, plus
// infinity and minus infinity.
INSTANTIATE_TEST_SUITE_P(
    Fields, SampleGoneBad,
    ::testing::Combine(::testing::ValuesIn(kGoneBadRows),
                       ::testing::Values("-1.#IND", "1.#INF", "-1.#INF")),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in these names and needs them to be
        // unique. "V/S" with "1.#INF" becomes V_S_1__INF, and with "-1.#INF" it becomes
        // V_S__1__INF: the minus sign leaves an extra underscore that keeps the two apart.
        std::string name = std::string(std::get<0>(info.param).name) + "_" +
                           std::get<1>(info.param);
        // The cast is needed because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

INSTANTIATE_TEST_SUITE_P(Links, SampleNoNumber, ::testing::Values(SimKind::FS, SimKind::XPlane),
                         [](const auto& info) {
                             return info.param == SimKind::FS ? "FS" : "XPlane";
                         });

// A failure flag the simulator sends as no number costs only itself: the flag has no reading
// (said once by the instrument it gates), the instrument goes on with its own values on every
// display cycle, and no display error follows from it.
TEST(SampleFailureFlags, AFlagWithNoNumberCostsOnlyItself) {
    sampletest::SamplePanel& sample = sampletest::Sample();
    ASSERT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    // Ties a tail slot to the gauge it gates and to the name the log uses for it. The gauge is
    // held as a pointer to a member of frmPanel, so the table needs no panel object.
    struct Case {
        int32_t slot;
        panel::VistrelControl frmPanel::*gauge;
        const char* said;
    };
    const Case cases[] = {
        {230, &frmPanel::WetComp, "compass failure flag"},
        {227, &frmPanel::Hori, "attitude failure flag"},
        {225, &frmPanel::Asi, "airspeed failure flag"},
        {226, &frmPanel::Alti, "altimeter failure flag"},
        {234, &frmPanel::DirInd, "heading indicator failure flag"},
        {239, &frmPanel::Turnc, "turn coordinator failure flag"},
        {241, &frmPanel::Verti, "V/S failure flag"},
    };
    // Counts renders per gauge, keyed by the gauge's address, so that other instruments drawn in
    // the same cycle do not add to the count being checked.
    std::map<const UserVistrel*, int> renders;
    instruments::SetRenderHook([&](UserVistrel& g) { ++renders[&g]; });
    // The hook refers to the local map, so it must be removed before the map is gone, even if an
    // exception ends the test early. Declared after the map, this object is destroyed before it.
    struct Restore {
        ~Restore() { instruments::SetRenderHook({}); }
    } restore;
    const std::filesystem::path log = sample.Root() / "txt" / "log.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // The log is cleared for each case, so the message found below belongs to this flag and
        // not to the one before.
        panel::ResetErrorLog();
        std::filesystem::remove(log);
        // Serving the cruise data again gives a fresh frame, without the "x" that the previous
        // case put in.
        sampletest::Serve("cruise", SimKind::FS);
        std::vector<std::string> tokens;
        std::stringstream in(FlightData().SimDataFrame);
        for (std::string t; std::getline(in, t, ' ');) tokens.push_back(t);
        size_t data = 0;
        while (tokens.at(data) != "Data") ++data;
        // Slot 230, for example, is index 264, which is 263 tokens after "Data". The offset of 34
        // is the one TailSlot uses.
        tokens.at(data + static_cast<size_t>(c.slot + 34) - 1) = "x";
        std::string frame;
        for (const std::string& t : tokens) frame += t + " ";
        FlightData().SimDataFrame = frame;
        UserVistrel& g = (p.*c.gauge).Gauge();
        // Cleared just before the cycles, so the count covers these five and nothing from an
        // earlier case.
        renders.clear();
        for (int cycle = 0; cycle < 5; ++cycle) {
            p.StartPanel();
            p.display();
        }
        // Exactly one render per cycle is expected. A gauge that stopped when its flag became
        // unreadable would fall short of 5, and one that was not drawn at all would count as 0.
        EXPECT_EQ(renders[&g], 5) << "the instrument follows its values on every cycle";
        EXPECT_FALSE(panel::State().SlotHasReading(c.slot));
        std::ifstream in2(log);
        std::stringstream text;
        text << in2.rdbuf();
        EXPECT_NE(text.str().find(std::string("Skyrend data: ") + c.said + " (flight-data field " +
                                  std::to_string(c.slot) + ") reads \"x\""),
                  std::string::npos)
            << text.str();
        // "Type mismatch" is Visual Basic's message for a value that cannot be converted, as "x"
        // cannot be to a number. Finding it would mean that the bad flag had also ended in a
        // display error.
        EXPECT_EQ(text.str().find("Type mismatch"), std::string::npos) << text.str();
    }
}

}  // namespace
