#include "displays/engine/TapeDisplay.h"

#include <array>
#include <cmath>
#include <string>

#include "displays/engine/EngineState.h"
#include "panel/PanelState.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"

namespace engine {

namespace {

// --- the limit rules ----------------------------------------------------------------------

// What a test compares the position x (the pointer's or the bar's end) with.
enum class Bound : uint8_t { None, Inner, Outer, Fixed };
// The test holds when the bound lies above (or below) x.
enum class Cmp : uint8_t { Above, Below };
enum class Shade : uint8_t { White, Amber, Red, Back, Normal };
// Where the pointer goes when the test holds.
enum class Place : uint8_t { AtX, AtBound, Fixed };

struct Test {
    Bound bound = Bound::None;
    int16_t tic = 0;
    float fixed = 0;
    Cmp cmp = Cmp::Above;
    Shade shade = Shade::White;
    Place place = Place::AtX;
    float at = 0;
    // A second test inside the first that deepens its state (amber to red).
    Bound deeperBound = Bound::None;
    int16_t deeperTic = 0;
    Shade deeper = Shade::Red;
};

struct LimitRule {
    std::array<Test, 3> tests;
    Shade otherwise;
    int16_t selectFirst;  // a tic the rule selects before it looks (-1: none)
};

constexpr Test TicTest(Bound end, int16_t tic, Cmp cmp, Shade shade, Place place = Place::AtX) {
    Test t;
    t.bound = end;
    t.tic = tic;
    t.cmp = cmp;
    t.shade = shade;
    t.place = place;
    return t;
}
constexpr Test FixedTest(float bound, Cmp cmp, Shade shade, float at) {
    Test t;
    t.bound = Bound::Fixed;
    t.fixed = bound;
    t.cmp = cmp;
    t.shade = shade;
    t.place = Place::Fixed;
    t.at = at;
    return t;
}
constexpr Test Deeper(Test t, int16_t tic, Shade shade) {
    t.deeperBound = Bound::Inner;
    t.deeperTic = tic;
    t.deeper = shade;
    return t;
}

constexpr Bound Inner = Bound::Inner, Outer = Bound::Outer;
using enum Cmp;
using enum Shade;

enum RuleId : uint8_t { O747, V747, P747, X737, P737, FOT, FOQ, FV, FOP, EPR };

// The tests run in order and the first that holds wins; "Above" reads "the bound lies above x".
constexpr LimitRule kRules[] = {
    // O747: below tic 7's outer end amber, above tic 9's red, the pointer held at the end.
    {{TicTest(Outer, 7, Above, Amber, Place::AtBound),
      TicTest(Outer, 9, Below, Red, Place::AtBound)},
     White,
     -1},
    // V747: the same ends, red low and amber high.
    {{TicTest(Outer, 7, Above, Red, Place::AtBound),
      TicTest(Outer, 9, Below, Amber, Place::AtBound)},
     White,
     -1},
    // P747: below tic 12's outer end red.
    {{TicTest(Outer, 12, Above, Red, Place::AtBound)}, White, -1},
    // X737: above 1.7 red, above 1.5 amber (both held at 1.5), below -1.5 amber (held there).
    {{FixedTest(1.7f, Below, Red, 1.5f), FixedTest(1.5f, Below, Amber, 1.5f),
      FixedTest(-1.5f, Above, Amber, -1.5f)},
     White,
     3},
    // P737: below -1.5 red, held there.
    {{FixedTest(-1.5f, Above, Red, -1.5f)}, White, 3},
    // FOT: below tic 7's inner end amber, above tic 9's red.
    {{TicTest(Inner, 7, Above, Amber), TicTest(Inner, 9, Below, Red)}, Back, -1},
    // FOQ: below tic 3's inner end amber, and red below tic 4's too.
    {{Deeper(TicTest(Inner, 3, Above, Amber), 4, Red)}, Back, -1},
    // FV: above tic 9's inner end amber.
    {{TicTest(Inner, 9, Below, Amber)}, Back, -1},
    // FOP: below tic 7's outer end red.
    {{TicTest(Outer, 7, Above, Red)}, Back, -1},
    // EPR kind: above tic 3's inner end amber, and red above tic 4's too.
    {{Deeper(TicTest(Inner, 3, Below, Amber), 4, Red)}, Normal, -1},
};

float BoundOf(agauge::AGauge& t, Bound b, int16_t tic, float fixed) {
    if (b == Bound::Fixed) return fixed;
    t.TicID(tic);
    return b == Bound::Inner ? t.TicInnerRadius() : t.TicOuterRadius();
}

// A tic parked out of sight (-99) marks no limit: a tape whose preset parks its limit tics (the
// 747 vibration tape wears the oil pressure look) shows no limit state rather than a pointer
// held out of sight.
constexpr float kParked = -99;

bool Holds(Cmp cmp, float bound, float x) {
    if (bound == kParked) return false;
    return cmp == Cmp::Above ? bound > x : bound < x;
}

// The state found: its colour and where the pointer goes.
struct Verdict {
    int32_t colour;
    float q;
};

int32_t ColourOf(Shade s, int32_t normal) {
    switch (s) {
        case Shade::White:
            return kWhite;
        case Shade::Amber:
            return kAmber;
        case Shade::Red:
            return kRed;
        case Shade::Back:
            return GaugeBackColor();
        case Shade::Normal:
            return normal;
    }
    return normal;
}

Verdict Evaluate(agauge::AGauge& t, const LimitRule& rule, float x, int32_t normal = 0) {
    if (rule.selectFirst >= 0) t.TicID(rule.selectFirst);
    for (const Test& test : rule.tests) {
        if (test.bound == Bound::None) break;
        const float bound = BoundOf(t, test.bound, test.tic, test.fixed);
        if (!Holds(test.cmp, bound, x)) continue;
        Shade shade = test.shade;
        if (test.deeperBound != Bound::None &&
            Holds(test.cmp, BoundOf(t, test.deeperBound, test.deeperTic, 0), x))
            shade = test.deeper;
        const float q = test.place == Place::AtBound ? bound
                        : test.place == Place::Fixed ? test.at
                                                     : x;
        return {ColourOf(shade, normal), q};
    }
    return {ColourOf(rule.otherwise, normal), x};
}

// --- the eight tapes --------------------------------------------------------------------------

enum class Style : uint8_t {
    Oil,      // the 747 and 737 families a pointer, any other a bar
    EprKind,  // a bar from the bottom of the scale, in white (747) or the back colour
    Epr,      // the EPR bar (the F100 scale starts at 0.9) with the reverse text
};
enum class Readout : uint8_t { Whole, Tenth };

using Values = panel::PerEngine<float> panel::PanelState::*;
using Table = SmoothTable EngineTables::*;

}  // namespace

struct TapeKind {
    const char* name;
    Values value;
    Table table;
    bool batteryGate;
    Style style;
    RuleId pointer747, pointer737, bar;
    int16_t barTop;      // the tic whose outer end is the top of an oil bar's scale
    bool secondBar;      // tic 15 goes with the bar
    Readout barReadout;  // the readout of the bar styles
    bool noNegative;     // a negative value shows as 0
};

namespace {

using PS = panel::PanelState;
using ET = EngineTables;

constexpr TapeKind kTapes[] = {
    {"tpOilT", &PS::EngOilTemp, &ET::tpOilT, true, Style::Oil, O747, X737, FOT, 13, false,
     Readout::Tenth, false},
    {"tpOilQ", &PS::EngOilQuantity, &ET::tpOilQ, false, Style::Oil, P747, P737, FOQ, 9, false,
     Readout::Tenth, false},
    {"tpVib", &PS::EngVibration, &ET::tpVib, false, Style::Oil, V747, X737, FV, 9, true,
     Readout::Tenth, false},
    // The oil pressure tape follows the oil pressure gauge's smoothed table.
    {"tpOilP", &PS::EngOilPressure, &ET::OilPress, false, Style::Oil, P747, P737, FOP, 13, false,
     Readout::Tenth, false},
    {"tpEGT", &PS::EngEGT, &ET::tpEGT, false, Style::EprKind, EPR, EPR, EPR, 18, false,
     Readout::Whole, true},
    {"tpN1", &PS::EngRPM1, &ET::tpN1, false, Style::EprKind, EPR, EPR, EPR, 18, false,
     Readout::Tenth, false},
    {"tpN2", &PS::EngRPM2, &ET::tpN2, false, Style::EprKind, EPR, EPR, EPR, 18, false,
     Readout::Tenth, false},
    {"tpEPR", &PS::EngEPR, &ET::tpEPR, false, Style::Epr, EPR, EPR, EPR, 18, false, Readout::Tenth,
     false},
};

float Whole(float v) {
    return std::floor(v);
}
float Tenth(float v) {
    return std::floor(v * 10.0f) / 10.0f;
}

// The scale maximum, caption 3.
double ScaleMax(agauge::AGauge& t) {
    t.CaptionID(3);
    return vb::CDbl(t.Caption());
}

struct Step {
    const TapeKind& kind;
    agauge::AGauge& t;
    const TapeSettings& settings;
    float smoothed;
    int e;
};

// The value shown: the scalar times the smoothed value.
float TakeValue(Step& s) {
    return static_cast<float>(ReadCaptionValue(s.t) * s.smoothed);
}

void Pointer(Step& s, RuleId rule) {
    agauge::AGauge& t = s.t;
    const float v = TakeValue(s);
    t.PointerID(2);
    const double max = ScaleMax(t);
    const float p = static_cast<float>(vb::DivDouble(v * 3.4, max) - 1.7);
    t.CaptionID(0);
    const Verdict st = Evaluate(t, kRules[rule], p);
    // The readout moves with the pointer.
    t.PointerPosition(st.q);
    t.CaptionY(st.q);
    t.TicID(5);
    t.TicColor(st.colour);
    t.TicID(6);
    t.TicColor(st.colour);
    if (!s.settings.readoutOn) return;
    t.CaptionColor(st.colour);
    t.Caption(vb::Variant(Whole(v)));
}

int32_t BarColour(int32_t c) {
    return c == GaugeBackColor() ? kGreen : c;
}

void OilBar(Step& s) {
    agauge::AGauge& t = s.t;
    const TapeKind& k = s.kind;
    t.TicID(0);
    const float lo = t.TicInnerRadius();
    t.TicID(k.barTop);
    const double max = ScaleMax(t);
    const float span = static_cast<float>(vb::DivDouble(t.TicOuterRadius() - lo, max));
    const float v = TakeValue(s);
    t.TicID(2);
    const float bar = span * v + lo;
    t.TicOuterRadius(bar);
    if (k.secondBar) {
        t.TicID(15);
        t.TicOuterRadius(bar);
    }
    const int32_t c = Evaluate(t, kRules[k.bar], bar).colour;
    t.TicID(2);
    t.TicColor(BarColour(c));
    if (k.secondBar) {
        t.TicID(15);
        t.TicColor(BarColour(c));
    }
    t.CaptionID(0);
    if (!s.settings.readoutOn) return;
    t.CaptionColor(c);
    t.Caption(vb::Variant(Tenth(v)));
}

void EprKindBar(Step& s) {
    agauge::AGauge& t = s.t;
    const TapeKind& k = s.kind;
    t.TicID(0);
    const float lo = t.TicInnerRadius();
    t.TicID(18);
    const double max = ScaleMax(t);
    const float span = static_cast<float>(vb::DivDouble(t.TicOuterRadius() - lo, max));
    float v = TakeValue(s);
    if (k.noNegative && v < 0) v = 0;
    t.TicID(2);
    const float bar = span * v + lo;
    t.TicOuterRadius(bar);
    const int32_t normal = s.settings.family == "747" ? kWhite : GaugeBackColor();
    const int32_t c = Evaluate(t, kRules[EPR], bar, normal).colour;
    t.TicID(2);
    t.TicColor(BarColour(c));
    t.CaptionID(0);
    if (!s.settings.readoutOn) return;
    t.CaptionColor(c);
    t.Caption(vb::Variant(k.barReadout == Readout::Whole ? Whole(v) : Tenth(v)));
}

void EprBar(Step& s) {
    agauge::AGauge& t = s.t;
    const bool b747 = s.settings.family == "747";
    t.TicID(0);
    const double lo = t.TicInnerRadius();
    t.TicID(18);
    const double max = ScaleMax(t);
    const double hi = t.TicOuterRadius();
    const float v = TakeValue(s);
    // The F100 scale starts at 0.9.
    const double bar = b747 ? v * vb::DivDouble(hi - lo, max) + lo
                            : (v - 0.9) * vb::DivDouble(hi - lo, max - 0.9) + lo;
    t.TicID(2);
    t.TicOuterRadius(static_cast<float>(bar));
    t.TicID(1);
    const int32_t normal = t.TicColor() == GaugeBackColor() ? kWhite : kGreen;
    const int32_t c = Evaluate(t, kRules[EPR], static_cast<float>(bar), normal).colour;
    if (!b747) {
        t.TicID(2);
        t.TicColor(c);
    }
    if (s.settings.readoutOn) {
        t.CaptionID(0);
        t.CaptionColor(c);
        t.Caption(vb::Variant(modClient::RoundToDecimals(v, 2)));
    }
    // The reverse text: the 747 tape's caption 1 (its family is kept from the set-up, so the
    // text does not change the tape's style), the F100 tape's caption 11.
    const bool reverse = PerEngine(panel::State().EngThrottle, s.e + 1) < 0;
    t.CaptionID(b747 ? 1 : 11);
    t.Caption(vb::Variant(std::string(reverse ? (b747 ? "REV" : "R") : "")));
}

}  // namespace

float ReadCaptionValue(agauge::AGauge& gauge) {
    gauge.CaptionID(2);
    return vb::CSng(gauge.Caption());
}

const TapeKind* FindTapeKind(std::string_view name) {
    for (const TapeKind& k : kTapes)
        if (name == k.name) return &k;
    return nullptr;
}

void RunTapeKind(const TapeKind& kind, agauge::AGauge& t, int e) {
    const panel::PanelState& ps = panel::State();
    EngineState& state = State();
    // A value without a reading (never good, or gone bad) stands at the foot of the scale with
    // no number, in the scale's normal colour: no limit colour from a value the tape does not
    // have.
    const bool reading = ps.EngineHasReading(kind.value, e + 1);
    const float raw = reading ? PerEngine(ps.*(kind.value), e + 1) : 0.0f;
    SmoothTable& table = state.tables.*(kind.table);
    if (!reading) table[e] = 0;
    const float smoothed = table.Advance(e, static_cast<double>(raw), SmoothingFactor());
    // A tape no set-up has seen takes its family from its design and shows its readout.
    auto [it, fresh] = state.tapes.try_emplace(&t);
    if (fresh) {
        t.CaptionID(1);
        it->second.family = t.CaptionText();
    }
    Step s{kind, t, it->second, smoothed, e};
    switch (kind.style) {
        case Style::Oil: {
            t.CaptionID(1);
            if (kind.batteryGate && ps.BatterySwitch != 1) return;
            const std::string& family = s.settings.family;
            if (family == "747")
                Pointer(s, kind.pointer747);
            else if (family == "737")
                Pointer(s, kind.pointer737);
            else
                OilBar(s);
            break;
        }
        case Style::EprKind:
            EprKindBar(s);
            break;
        case Style::Epr:
            EprBar(s);
            break;
    }
    if (s.settings.readoutOn && !reading) {
        t.CaptionID(0);
        t.Caption(vb::Variant(std::string(panel::kNoReading)));
    }
}

}  // namespace engine
