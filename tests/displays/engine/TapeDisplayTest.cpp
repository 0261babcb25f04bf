// The engine tapes on the display cycle: a tape shaped by its preset, the engine's value in,
// the pointer or bar, the limit state's colours and the readout of the control out.

#include <optional>
#include <string>

#include "EngineTestSupport.h"
#include "displays/engine/EngineState.h"
#include "displays/engine/TapeDisplay.h"
#include "displays/engine/TapePresets.h"
#include "displays/engine/TapeSetup.h"
#include "panel/GaugeRecords.h"

namespace {

using engine::TapePreset;

// A colour unlike any limit colour, put in as the gauge's back colour, so that a readout hidden by
// painting it in the background can be recognised.
constexpr int32_t kBack = 0x203040;

// The engine value of a tape and its smoothed table.
float& EngineValue(const std::string& tape, int n) {
    // Engines count from 1 here, while the smoothed tables below count from 0, so engine 1 is
    // EngineValue(tape, 1) and Smoothed(tape)[0]. Any name not listed falls through to EPR.
    panel::PanelState& s = panel::State();
    auto i = static_cast<size_t>(n);
    if (tape == "tpOilT") return s.EngOilTemp[i];
    if (tape == "tpOilQ") return s.EngOilQuantity[i];
    if (tape == "tpVib") return s.EngVibration[i];
    if (tape == "tpOilP") return s.EngOilPressure[i];
    if (tape == "tpEGT") return s.EngEGT[i];
    if (tape == "tpN1") return s.EngRPM1[i];
    if (tape == "tpN2") return s.EngRPM2[i];
    return s.EngEPR[i];
}
// Tests set this entry equal to the engine value when they want the tape to settle at once. Left
// alone, the tape would move only part of the way in one cycle.
engine::SmoothTable& Smoothed(const std::string& tape) {
    engine::EngineTables& t = engine::State().tables;
    if (tape == "tpOilT") return t.tpOilT;
    if (tape == "tpOilQ") return t.tpOilQ;
    if (tape == "tpVib") return t.tpVib;
    if (tape == "tpOilP") return t.OilPress;
    if (tape == "tpEGT") return t.tpEGT;
    if (tape == "tpN1") return t.tpN1;
    if (tape == "tpN2") return t.tpN2;
    return t.tpEPR;
}

// A case describes either a pointer or a bar. Giving q makes the test check the pointer's tics,
// place and readout height; leaving it empty makes it check tic 2. Optional fields left empty are
// not checked or, for the marks, leave the preset's own radii in place.
struct TapeCase {
    const char* label;
    const char* tape;
    TapePreset preset;
    float max;
    float value;
    int32_t colour;                 // the state: tics 5 and 6 of a pointer, tic 2 of a bar
    std::optional<float> q = {};    // the pointer's place (and the readout's)
    std::optional<float> bar = {};  // the bar's end
    const char* readout = "";
    std::optional<int32_t> readoutColour = {};
    std::optional<float> mark3 = {}, mark4 = {};   // the limit marks' inner ends
    TapePreset shape = TapePreset::Set747EPRType;  // a second preset laid over (look only)
    bool reshaped = false;
};

// GoogleTest uses this as the test's name, so labels must be unique and made of letters, digits
// and underscores only.
std::string Label(const ::testing::TestParamInfo<TapeCase>& i) {
    return i.param.label;
}

// These cases shape their tapes from presets and need no record files, so the fixture builds on
// EngineTest and holds its own controls.
class TapeState : public enginetest::EngineTest, public ::testing::WithParamInterface<TapeCase> {
  protected:
    void SetUp() override {
        enginetest::EngineTest::SetUp();
        panel::State().Colors.Gauge = kBack;
    }
    enginetest::Controls controls;
};

// Each case shapes a fresh tape, puts the scale and scalar into its captions, runs one display
// pass for engine 1 and reads the result back from the control.
TEST_P(TapeState, ShowsTheLimitStateOfItsValue) {
    const TapeCase& c = GetParam();
    agauge::AGauge& t = controls.Make(c.tape);
    engine::ApplyPreset(c.preset, t, 0);
    if (c.reshaped) {
        // The family stays the first preset's: caption 1 is written back.
        t.CaptionID(1);
        // Applying a preset also writes the family into caption 1. It is saved here and put back
        // after the second preset, so the tape has one preset's look and the other's limit rules.
        const std::string family = t.CaptionText();
        engine::ApplyPreset(c.shape, t, 0);
        t.CaptionID(1);
        t.Caption(family);
    }
    t.CaptionID(3);
    // Caption 3 holds the top of the scale and caption 2 the scalar. The display pass reads both
    // from the control, so they must be set before it runs.
    t.Caption(vb::Variant(c.max));
    t.CaptionID(2);
    t.Caption(vb::Variant(1.0f));
    if (c.mark3) {
        t.TicID(3);
        t.TicInnerRadius(*c.mark3);
    }
    if (c.mark4) {
        t.TicID(4);
        t.TicInnerRadius(*c.mark4);
    }
    EngineValue(c.tape, 1) = c.value;
    // With value and smoothed value equal, smoothing has nothing left to move, and the expected
    // places follow directly from the case's value.
    Smoothed(c.tape)[0] = c.value;

    engine::RunTapeKind(*engine::FindTapeKind(c.tape), t, 0);

    if (c.q) {
        t.TicID(5);
        EXPECT_EQ(t.TicColor(), c.colour);
        t.TicID(6);
        EXPECT_EQ(t.TicColor(), c.colour);
        t.PointerID(2);
        EXPECT_NEAR(t.PointerPosition(), *c.q, 1e-5);
        t.CaptionID(0);
        // The readout travels with the pointer, so its height must equal the pointer's place,
        // including when that is held at an end.
        EXPECT_NEAR(t.CaptionY(), *c.q, 1e-5);
    } else {
        t.TicID(2);
        EXPECT_EQ(t.TicColor(), c.colour);
    }
    if (c.bar) {
        t.TicID(2);
        // A bar grows by moving tic 2's outer radius; the looser tolerance suits expected values
        // given to fewer digits.
        EXPECT_NEAR(t.TicOuterRadius(), *c.bar, 1e-4);
    }
    t.CaptionID(0);
    EXPECT_EQ(t.CaptionText(), c.readout);
    if (c.readoutColour) {
        EXPECT_EQ(t.CaptionColor(), *c.readoutColour);
    }
}

constexpr int32_t W = engine::kWhite, A = engine::kAmber, R = engine::kRed, G = engine::kGreen;

// Pointer places fit value / max * 3.4 - 1.7: 1 of 5 gives -1.02, and 145 of 150 gives 1.587,
// which is past 1.5 and so is held there in amber. The 747 N1 bar fits value / max * 5.55 - 3.47:
// 102 of 110 ends at 1.676, between the marks 1.5755 and 1.7773, so amber, while 106 ends at
// 1.878, beyond both, so red. Oil quantity works downwards: 3 of 20 ends at -2.738, between its
// marks, and 1 at -3.406, below both.
const TapeCase kCases[] = {
    // 737 pointer (X737): -1.5 to 1.5 white, above amber, above 1.7 red, held at the ends.
    {"X737Centre", "tpOilT", TapePreset::Set737OilTType, 150, 75, W, 0, {}, "75", W},
    {"X737High", "tpOilT", TapePreset::Set737OilTType, 150, 145, A, 1.5f, {}, "145", A},
    {"X737Full", "tpOilT", TapePreset::Set737OilTType, 150, 150, A, 1.5f, {}, "150", A},
    {"X737Over", "tpOilT", TapePreset::Set737OilTType, 150, 155, R, 1.5f, {}, "155", R},
    {"X737Zero", "tpVib", TapePreset::Set737VibType, 150, 0, A, -1.5f, {}, "0", A},
    // 747 pointers: held at the tics that end the scale.
    {"O747Centre", "tpOilT", TapePreset::Set747OilTType, 160, 80, W, 0, {}, "80", W},
    {"O747Low", "tpOilT", TapePreset::Set747OilTType, 160, 2, A, -1.5f, {}, "2", A},
    {"O747High", "tpOilT", TapePreset::Set747OilTType, 160, 159, R, 1.53f, {}, "159", R},
    {"V747Low",
     "tpVib",
     TapePreset::Set747OilPType,
     5,
     0.05f,
     R,
     -1.5f,
     {},
     "0",
     R,
     {},
     {},
     TapePreset::Set747OilTType,
     true},
    {"V747High",
     "tpVib",
     TapePreset::Set747OilPType,
     5,
     4.99f,
     A,
     1.53f,
     {},
     "4",
     A,
     {},
     {},
     TapePreset::Set747OilTType,
     true},
    // The 747 vibration tape wears the oil pressure look, whose limit tics are parked.
    {"V747ParkedLimits", "tpVib", TapePreset::Set747OilPType, 5, 1, W, -1.02f, {}, "1", W},
    {"P747Low", "tpOilP", TapePreset::Set747OilPType, 100, 1, R, -1.5f, {}, "1", R},
    {"P747Normal", "tpOilP", TapePreset::Set747OilPType, 100, 50, W, 0, {}, "50", W},
    {"P737Low", "tpOilQ", TapePreset::Set737OilQType, 20, 1, R, -1.5f, {}, "1", R},
    {"P737Normal", "tpOilQ", TapePreset::Set737OilQType, 20, 10, W, 0, {}, "10", W},
    // F100 bars: green and a readout in the back colour while normal.
    {"FOTNormal", "tpOilT", TapePreset::SetF100OilTType, 160, 80.04f, G, {}, -0.3683f, "80", kBack},
    {"FOTHigh", "tpOilT", TapePreset::SetF100OilTType, 160, 150, R, {}, 2.57875f, "150", R},
    {"FOTBelowTheScale",
     "tpOilT",
     TapePreset::SetF100OilTType,
     160,
     -5,
     A,
     {},
     -3.950625f,
     "-5",
     A},
    {"FOQNormal",
     "tpOilQ",
     TapePreset::SetF100OilQ,
     20,
     10,
     G,
     {},
     -0.4f,
     "10",
     kBack,
     -2.348f,
     -3.009f},
    {"FOQAmber",
     "tpOilQ",
     TapePreset::SetF100OilQ,
     20,
     3,
     A,
     {},
     -2.738f,
     "3",
     A,
     -2.348f,
     -3.009f},
    {"FOQRed", "tpOilQ", TapePreset::SetF100OilQ, 20, 1, R, {}, -3.406f, "1", R, -2.348f, -3.009f},
    {"FVHigh", "tpVib", TapePreset::SetF100VibType, 5, 4.5f, A, {}, 2.326f, "4.5", A},
    {"FVNormal", "tpVib", TapePreset::SetF100VibType, 5, 2, G, {}, -1.044f, "2", kBack},
    {"FOPLow", "tpOilP", TapePreset::SetF100OilPType, 100, 10, R, {}, -3.066f, "10", R},
    {"FOPNormal", "tpOilP", TapePreset::SetF100OilPType, 100, 50, G, {}, -0.37f, "50", kBack},
    // EPR-kind bars: 747 white while normal, F100 green with the readout in the back colour.
    {"N1Normal747",
     "tpN1",
     TapePreset::Set747N1Type,
     110,
     50,
     W,
     {},
     -0.947273f,
     "50",
     W,
     1.5755f,
     1.7773f},
    {"N1Amber747",
     "tpN1",
     TapePreset::Set747N1Type,
     110,
     102,
     A,
     {},
     1.676364f,
     "102",
     A,
     1.5755f,
     1.7773f},
    {"N1Red747",
     "tpN1",
     TapePreset::Set747N1Type,
     110,
     106,
     R,
     {},
     1.878182f,
     "106",
     R,
     1.5755f,
     1.7773f},
    {"N2NormalF100",
     "tpN2",
     TapePreset::SetF100N1Type,
     110,
     50.05f,
     G,
     {},
     -0.732563f,
     "50",
     kBack},
    {"EgtNegativeShowsZero", "tpEGT", TapePreset::Set747N1Type, 1000, -20, W, {}, -3.47f, "0", W},
    {"N1NegativeBelowTheScale",
     "tpN1",
     TapePreset::Set747N1Type,
     110,
     -5,
     W,
     {},
     -3.722273f,
     "-5",
     W},
    // EPR: the F100 scale starts at 0.9.
    {"EprF100", "tpEPR", TapePreset::SetF100EPRType, 1.7f, 1.3f, G, {}, -0.38068f, "1.3", G},
    {"EprF100AtScaleStart",
     "tpEPR",
     TapePreset::SetF100EPRType,
     1.7f,
     0.9f,
     G,
     {},
     -3.76f,
     "0.9",
     G},
};

INSTANTIATE_TEST_SUITE_P(Tapes, TapeState, ::testing::ValuesIn(kCases), Label);

// For tests that need several cycles, more than one tape or a record file. Run finds the tape's
// kind by the gauge's name, and its engine index counts from 0.
class TapeDisplay : public enginetest::EngineFolder {
  protected:
    void SetUp() override {
        enginetest::EngineFolder::SetUp();
        panel::State().Colors.Gauge = kBack;
    }
    void Run(agauge::AGauge& t, int e = 0) {
        engine::RunTapeKind(*engine::FindTapeKind(t.Name()), t, e);
    }
    // Leaves the engine value and the smoothed table untouched, so each test decides whether the
    // tape starts settled or still has a way to move.
    agauge::AGauge& Shaped(const char* tape, TapePreset p, float max) {
        agauge::AGauge& t = controls.Make(tape);
        engine::ApplyPreset(p, t, 0);
        t.CaptionID(3);
        t.Caption(vb::Variant(max));
        t.CaptionID(2);
        t.Caption(vb::Variant(1.0f));
        return t;
    }
};

// The reverse text goes to caption 1 of a 747 tape, which keeps its style on the next cycle.
TEST_F(TapeDisplay, The747EprTapeShowsReverseAndKeepsItsFamily) {
    // An EPR of 1 on a scale up to 2 puts the bar's end at -4.8 + 7.21 / 2 = -1.195. That place
    // must not change while the reverse text comes and goes.
    agauge::AGauge& t = Shaped("tpEPR", TapePreset::Set747EPRType, 2);
    EngineValue("tpEPR", 1) = 1;
    engine::State().tables.tpEPR[0] = 1;
    panel::State().EngThrottle[1] = -5;
    // One cycle would not be enough. The first overwrites caption 1, where the preset had put the
    // family, and only later cycles show whether the tape still knows its style.
    for (int cycle = 0; cycle < 3; ++cycle) {
        Run(t);
        t.TicID(2);
        EXPECT_NEAR(t.TicOuterRadius(), -4.8 + 7.21 / 2, 1e-4) << cycle;
        t.CaptionID(1);
        EXPECT_EQ(t.CaptionText(), "REV");
    }
    // A positive throttle ends reverse. The bar must still follow the 747 scale although caption 1
    // no longer names the family.
    panel::State().EngThrottle[1] = 10;
    Run(t);
    t.CaptionID(1);
    EXPECT_EQ(t.CaptionText(), "");
    t.TicID(2);
    EXPECT_NEAR(t.TicOuterRadius(), -4.8 + 7.21 / 2, 1e-4);
}

TEST_F(TapeDisplay, AReverseThrottleShowsROnThatEnginesF100TapeOnly) {
    // Both gauges have the same name and index and are still separate objects. The engine comes
    // from Run's second argument: index 1 reads throttle 2, the negative one. On the F100 tape the
    // mark is in caption 11, not caption 1.
    agauge::AGauge& one = Shaped("tpEPR", TapePreset::SetF100EPRType, 1.7f);
    agauge::AGauge& two = Shaped("tpEPR", TapePreset::SetF100EPRType, 1.7f);
    panel::State().EngThrottle[2] = -20;
    Run(one, 0);
    Run(two, 1);
    one.CaptionID(11);
    two.CaptionID(11);
    EXPECT_EQ(one.CaptionText(), "");
    EXPECT_EQ(two.CaptionText(), "R");
}

TEST_F(TapeDisplay, TheOilTemperatureTapeWaitsForTheBatteryWhileItsValueMoves) {
    agauge::AGauge& t = Shaped("tpOilT", TapePreset::Set737OilTType, 150);
    // The smoothed table is deliberately not set, so the value has to climb from 0 towards 100.
    EngineValue("tpOilT", 1) = 100;
    // Only a switch value of 1 counts as on, so 2 must hold the tape still just as 0 does.
    for (int16_t battery : {0, 2}) {
        panel::State().BatterySwitch = battery;
        Run(t);
        t.PointerID(2);
        EXPECT_EQ(t.PointerPosition(), 0);
        t.CaptionID(0);
        EXPECT_EQ(t.CaptionText(), "0");
    }
    // Smoothing went on during the two dark cycles, a tenth of the gap each time: 0 to 10, then 10
    // to 19. The powered cycle adds 8.1, and 27.1 is shown as 27.
    EXPECT_NEAR(engine::State().tables.tpOilT[0], 19, 1e-4);
    panel::State().BatterySwitch = 1;
    Run(t);
    t.CaptionID(0);
    EXPECT_EQ(t.CaptionText(), "27");
}

// A readout the record switched off stays as it is, while the pointer's colours follow.
TEST_F(TapeDisplay, AReadoutSwitchedOffByItsRecordIsNeverPainted) {
    for (TapePreset p : {TapePreset::Set737OilQType, TapePreset::SetF100OilQ}) {
        agauge::AGauge& t = Shaped("tpOilQ", p, 20);
        // Tape state is kept per gauge and looked up by its address. This entry is filled by hand,
        // so the family is copied into it below from caption 1, where the preset left it.
        engine::State().tapes[&t].readoutOn = false;
        t.CaptionID(1);
        engine::State().tapes[&t].family = t.CaptionText();
        t.CaptionID(0);
        // Text and colour that the display would not produce for this value, so any repaint of the
        // readout would be noticed.
        t.Caption(std::string("--"));
        t.CaptionColor(kBack);
        EngineValue("tpOilQ", 1) = 1;
        engine::State().tables.tpOilQ[0] = 1;
        Run(t);
        t.CaptionID(0);
        EXPECT_EQ(t.CaptionText(), "--");
        EXPECT_EQ(t.CaptionColor(), kBack);
        // The 737 pointer is red below its scale; the F100 bar amber below its (only) mark.
        t.TicID(p == TapePreset::SetF100OilQ ? 2 : 5);
        EXPECT_EQ(t.TicColor(), p == TapePreset::SetF100OilQ ? engine::kAmber : engine::kRed);
    }
}

// An F100 oil quantity readout in its normal state takes the back colour and shows again when
// the quantity runs low.
TEST_F(TapeDisplay, TheF100OilQuantityReadoutShowsAgainWhenLow) {
    // With these marks 10 of 20 ends at -0.4, above both, so the state is normal. A quantity of 1
    // ends at -3.406, below both, which makes the readout red.
    agauge::AGauge& t = Shaped("tpOilQ", TapePreset::SetF100OilQ, 20);
    t.TicID(3);
    t.TicInnerRadius(-2.348f);
    t.TicID(4);
    t.TicInnerRadius(-3.009f);
    EngineValue("tpOilQ", 1) = 10;
    engine::State().tables.tpOilQ[0] = 10;
    Run(t);
    t.CaptionID(0);
    EXPECT_EQ(t.CaptionColor(), kBack);
    EngineValue("tpOilQ", 1) = 1;
    // The table has to drop along with the value. Otherwise the bar would move only part of the
    // way down in this one cycle.
    engine::State().tables.tpOilQ[0] = 1;
    Run(t);
    t.CaptionID(0);
    EXPECT_EQ(t.CaptionColor(), engine::kRed);
    EXPECT_EQ(t.CaptionText(), "1");
}

// Each fault gets a gauge of its own, and the error must reach the caller of the display routine.
TEST_F(TapeDisplay, BadScalesAndEnginesRaiseTheRoutinesError) {
    agauge::AGauge& zero = Shaped("tpN1", TapePreset::Set747N1Type, 0);
    EXPECT_EQ(enginetest::ErrorOf([&] { Run(zero); }), vb::err::DivisionByZero);
    agauge::AGauge& f100 = Shaped("tpEPR", TapePreset::SetF100EPRType, 1);
    // The F100 EPR scale starts at 0.9, so a maximum of 0.9 leaves a span of zero to divide by.
    // The number is given as text, which the routine converts; the "x" below cannot be converted.
    f100.CaptionID(3);
    f100.Caption(std::string("0.9"));
    EXPECT_EQ(enginetest::ErrorOf([&] { Run(f100); }), vb::err::DivisionByZero);
    agauge::AGauge& text = Shaped("tpOilP", TapePreset::Set737OilPType, 100);
    text.CaptionID(2);
    text.Caption(std::string("x"));
    EXPECT_EQ(enginetest::ErrorOf([&] { Run(text); }), vb::err::TypeMismatch);
    agauge::AGauge& fifth = Shaped("tpN2", TapePreset::Set747N1Type, 110);
    // Index 4 asks for a fifth engine, beyond the end of the engine arrays.
    EXPECT_EQ(enginetest::ErrorOf([&] { Run(fifth, 4); }), vb::err::SubscriptOutOfRange);
}

// A save after the display painted the readout in a limit colour writes what the record said.
TEST_F(TapeDisplay, ASaveWritesTheStoredReadoutNotTheStateColour) {
    // The order matters, because the checks at the end read the saved tail by position: entry 6 is
    // NumeralColor and entry 7 is Numeral.
    const std::pair<const char*, float> records[] = {
        {"RType: ", 0},      {"Type: ", 1},       {"ScaleMin: ", 0},         {"ScaleMax: ", 160},
        {"AmberValue: ", 0}, {"RedValue: ", 150}, {"NumeralColor: ", 65535}, {"Numeral: ", 1},
        {"Scalar: ", 1},     {"ScaleColor: ", 0}, {"TapeColor: ", 65280},    {"AmberColor: ", 1},
        {"Amber: ", 1}};
    std::vector<cfg::Record> tail;
    for (const auto& [label, value] : records) tail.push_back(enginetest::Rec(label, value));
    WriteGaugeFile("tpOilT1.cfg", cfg::Encode(enginetest::RecordOf(cfg::Layout::Tape, 0, 0, 177, 57,
                                                                   std::move(tail))));
    agauge::AGauge& t = controls.Make("tpOilT");
    engine::InitTapes(t);
    // Half of the 160 scale is a normal value, the state in which this tape hides its readout in
    // the back colour.
    EngineValue("tpOilT", 1) = 80;
    engine::State().tables.tpOilT[0] = 80;
    Run(t);
    t.CaptionID(0);
    // An assertion rather than an expectation: if the display had not repainted the readout, the
    // checks on the saved record would prove nothing.
    ASSERT_EQ(t.CaptionColor(), kBack);
    const cfg::GaugeCfg saved = panel::GaugeRecord(t, 1, 1);
    // The control's caption is in the back colour at this point, so 65535 can only come from what
    // was stored when the record was loaded.
    EXPECT_EQ(cfg::AsLong(saved.tail[6]), 65535);
    EXPECT_EQ(cfg::AsInteger(saved.tail[7]), 1);
}

// Text such as "2.5" is converted to a number. Caption 2 is the selected one afterwards, so a
// caller that wants another caption must select it again.
TEST_F(TapeDisplay, ReadCaptionValueIsTheScalarCaption) {
    agauge::AGauge& t = Shaped("tpN1", TapePreset::Set747N1Type, 110);
    t.CaptionID(2);
    t.Caption(std::string("2.5"));
    EXPECT_FLOAT_EQ(engine::ReadCaptionValue(t), 2.5f);
    EXPECT_EQ(t.CaptionID(), 2);
}

}  // namespace
