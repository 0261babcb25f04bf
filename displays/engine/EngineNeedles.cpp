#include "displays/engine/EngineNeedles.h"

#include <array>
#include <string>

#include "displays/engine/EngineState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelState.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace engine {

namespace {

// Which needles a kind sets.
enum class Which : uint8_t {
    All,       // every needle of the gauge, in order
    First,     // needle 0
    FirstTwo,  // needles 0 and 1, whatever the gauge's count
    EachPass,  // every needle, each in a pass of its own with its band, drawn after each pass
};

// How the raw frame value r of a needle with scalar c becomes its value (F: annular 1's stop
// value, the gauge's full-scale factor, read per needle).
enum class Formula : uint8_t {
    Plain,               // r x c
    Hundredth,           // r x c / 100
    FullScale,           // r x (c x F)
    FullScaleHundredth,  // r x (c x F) / 100
    FuelFlow,            // r x c / (d + 0.0001), d the fuel-flow divisor
};

// What the live band on annular 4 shows.
enum class BandFrom : uint8_t {
    None,
    LastNeedle,      // the value of the last needle set
    NeedleValue,     // the value of needle 0 (none when its curve set it)
    Smoothed,        // the smoothed raw value of needle 0
    ScaledSmoothed,  // needle 0's scalar times the smoothed raw value
};

// A sensitivity curve on needle 0 that replaces the formula (and the band).
enum class Curve : uint8_t {
    None,
    Hundredth,  // the curve of r / 100
    FullScale,  // the curve of r x F
};

using Table = SmoothTable EngineTables::*;

// What a pass over one needle gave.
struct Set {
    NeedleInput in;
    double value = 0;
    bool curved = false;
};

struct Context;
using Step = void (*)(Context&);

}  // namespace

struct NeedleKind {
    const char* name;
    Which which;
    Formula formula;
    bool single;   // the value is kept as a Single
    bool powered;  // needles at 0 while the panel has no power
    BandFrom band;
    bool limitColour;  // the band turns red above annular 2's start value
    Table table;       // the smoothed raw value of needle 0 (of each pass's needle)
    Curve curve;
    bool bugs;   // the style's bug marks (kBugs)
    Step after;  // the kind's extra step after its needles and band
};

namespace {

struct Context {
    UserVistrel& g;
    const NeedleStep& step;
    const NeedleKind& kind;
    const std::string& codeBase;
    EngineState& state;
    const panel::PanelState& panel;
};

bool Powered() {
    return panel::State().BatterySwitch >= 1;
}

float FuelWeight() {
    return panel::State().FrameWeight;
}

double FullScale(UserVistrel& g) {
    g.AnnularID(1);
    return g.AnnularStopValue();
}

// The fuel-flow divisor: the fuel weight per gallon for a gauge that shows gallons, else 1.
double FuelDivisor(Context& c) {
    if (c.codeBase == "Baron") return FuelWeight();
    c.g.CaptionID(1);
    return c.g.Caption() == "USG/Hr" ? FuelWeight() : 1.0;
}

// A needle whose field has no reading (never good, or gone bad) is given the value without a
// reading once its own value is set: the gauge takes it off the dial and its readout shows
// none, and the next good value brings both back. Acts on the selected needle.
void ShowNeedle(EngineState&, UserVistrel& g, bool reading) {
    if (!reading) g.NeedleValue(noreading::kValue);
}

// Needle k set by the kind's formula (or its curve).
Set SetNeedle(Context& c, int16_t k) {
    const NeedleKind& kind = c.kind;
    UserVistrel& g = c.g;
    g.NeedleID(k);
    Set s;
    const bool off = kind.powered && !Powered();
    // A needle at 0 without power reads no frame field unless its band or table needs it.
    if (off && !(k == 0 && (kind.table || kind.band != BandFrom::None))) {
        g.NeedleValue(0.0);
        return s;
    }
    s.in = ReadSelected(g, c.step.e);
    const double r = s.in.raw, cs = s.in.scalar;
    if (kind.curve != Curve::None && g.NeedleHasSens()) {
        const double x = kind.curve == Curve::Hundredth ? r / 100 : r * FullScale(g);
        g.DoSensitivity(0, g.NeedleID(), static_cast<float>(x));
        ShowNeedle(c.state, g, s.in.reading);
        s.curved = true;
        return s;
    }
    double v = 0;
    switch (kind.formula) {
        case Formula::Plain:
            v = r * cs;
            break;
        case Formula::Hundredth:
            v = r * cs / 100;
            break;
        case Formula::FullScale:
            v = r * (cs * FullScale(g));
            break;
        case Formula::FullScaleHundredth:
            v = r * (cs * FullScale(g)) / 100;
            break;
        case Formula::FuelFlow:
            v = r * cs / (FuelDivisor(c) + 0.0001);
            break;
    }
    if (kind.single) v = static_cast<float>(v);
    s.value = v;
    g.NeedleID(k);
    g.NeedleValue(off ? 0.0 : v);
    ShowNeedle(c.state, g, s.in.reading);
    return s;
}

// The band of a smoothed kind (and the red limit colour where the kind has one).
void SmoothedBand(Context& c, const Set& s) {
    UserVistrel& g = c.g;
    const float factor = SmoothingFactor();
    int32_t colour = c.step.bandColor;
    if (c.kind.limitColour) {
        g.AnnularID(2);
        const float limit = static_cast<float>(g.AnnularStartValue());
        if (s.value > limit) colour = kRed;
    }
    SmoothTable& table = c.state.tables.*(c.kind.table);
    // Without a reading the band stands where one never good stands, not sliding down from the
    // last good value.
    if (!s.in.reading) table[c.step.e] = 0;
    const float smoothed = table.Advance(c.step.e, s.in.raw, factor);
    if (c.kind.limitColour) {
        g.AnnularID(4);
        g.AnnularColor(colour);
    }
    Band(g, c.kind.band == BandFrom::ScaledSmoothed ? s.in.scalar * smoothed : smoothed);
}

// --- the styles' bug marks, set again on every cycle -------------------------------------------

struct BugMarks {
    const char* kind;
    const char* codeBase;
    std::array<double, 3> values;
    int16_t count;
};
constexpr BugMarks kBugs[] = {
    {"Oil", "Caravan", {100, 55, 210}, 3}, {"Oil", "Hawkeye", {100, 55, 210}, 3},
    {"ITTemp", "Caravan", {8.3}, 1},       {"ITTemp", "Hawkeye", {805}, 1},
    {"ITTemp", "Dash", {780, 820}, 2},     {"Prop", "Caravan", {19.7}, 1},
    {"Prop", "Hawkeye", {1970}, 1},        {"Prop", "Dash", {1220}, 1},
    {"Torq", "Caravan", {1960}, 1},        {"Torq", "Hawkeye", {1960}, 1},
    {"Torq", "Dash", {91, 106}, 2},        {"GasGen", "Caravan", {103}, 1},
    {"GasGen", "Hawkeye", {103}, 1},       {"GasGen", "Dash", {104}, 1},
};

// A gauge with fewer bugs than its style marks gets the marks it has room for.
void Bugs(Context& c) {
    UserVistrel& g = c.g;
    const int16_t have = g.Bugs();
    if (have <= 0) return;
    for (const BugMarks& b : kBugs) {
        if (c.codeBase != b.codeBase || std::string_view(c.kind.name) != b.kind) continue;
        for (int16_t i = 0; i < b.count && i < have; ++i) {
            g.BugID(i);
            g.BugValue(b.values[static_cast<size_t>(i)]);
        }
    }
}

// --- the kinds' extra steps ------------------------------------------------------------------

// N1: needle 1 (the second value) and caption 2, its readout or "REV" while the engine's thrust
// is reversed.
void N1Readout(Context& c) {
    UserVistrel& g = c.g;
    const NeedleInput in = ReadNeedle(g, 1, c.step.e);
    const float w = static_cast<float>(in.raw * in.scalar);
    g.NeedleValue(w);
    ShowNeedle(c.state, g, in.reading);
    const int16_t throttle = PerEngine(c.panel.EngThrottle, c.step.e + 1);
    g.CaptionID(2);
    g.Caption(throttle < 0  ? std::string("REV")
              : !in.reading ? std::string(panel::kNoReading)
                            : vb::CStr(modClient::RoundToDecimals(w, 1)));
}

// A "Boeing" EGT gauge: "ENG FAIL" while fuel flows to an engine whose N2 (the N2 gauge's
// smoothed value of the previous cycle) is below 49.
void EngineFail(Context& c) {
    if (c.codeBase != "Boeing") return;
    UserVistrel& g = c.g;
    const int n = c.step.e + 1;
    const int16_t mixture = PerEngine(c.panel.EngMixture, n);
    g.CaptionID(1);
    // An N2 or a mixture without a reading says nothing of the engine.
    const bool known = c.panel.EngineHasReading(&panel::PanelState::EngRPM2, n) &&
                       c.panel.EngineHasReading(&panel::PanelState::EngMixture, n);
    if (known && mixture >= 1 && c.state.tables.N2[c.step.e] < 49) {
        g.CaptionColor(kAmberCaption);
        g.Caption("ENG FAIL");
        g.CaptionOn(true);
    } else {
        g.CaptionOn(false);
    }
}

// --- the styles that replace a kind's rule -------------------------------------------------

// "Cessna" oil: pressure on needle 0, temperature in Fahrenheit on needle 1.
void CessnaOil(Context& c) {
    UserVistrel& g = c.g;
    if (!Powered()) {
        g.NeedleID(0);
        g.NeedleValue(0.0);
        g.NeedleID(1);
        g.NeedleValue(0.0);
        return;
    }
    const NeedleInput p = ReadNeedle(g, 0, c.step.e);
    g.NeedleValue(p.raw * p.scalar);
    ShowNeedle(c.state, g, p.reading);
    const NeedleInput t = ReadNeedle(g, 1, c.step.e);
    g.NeedleValue(modMain::CelsiusToFahrenheit(static_cast<float>(t.raw * t.scalar)));
    ShowNeedle(c.state, g, t.reading);
}

// "Mooney" oil temperature: Fahrenheit on needle 0, no band.
void MooneyOilTemp(Context& c) {
    UserVistrel& g = c.g;
    if (!Powered()) {
        g.NeedleID(0);
        g.NeedleValue(0.0);
        return;
    }
    const NeedleInput t = ReadNeedle(g, 0, c.step.e);
    g.NeedleValue(t.scalar * modMain::CelsiusToFahrenheit(static_cast<float>(t.raw)));
    ShowNeedle(c.state, g, t.reading);
}

// "Cessna" and "Baron" EGT gauges: EGT on needle 0, the second needle fuel flow (Cessna) or a
// Fahrenheit value in Celsius (Baron); one pass and one drawing per needle, no band.
void TwinEgt(Context& c, bool cessna) {
    UserVistrel& g = c.g;
    const int16_t needles = g.Needles();
    for (int16_t k = 0; k < needles; ++k) {
        g.NeedleID(k);
        if (k <= 1) {
            const NeedleInput in = ReadSelected(g, c.step.e);
            double v = 0;
            if (k == 0)
                v = in.raw * in.scalar / 100;
            else if (cessna)
                v = in.raw * in.scalar / (FuelWeight() + 0.0001);
            else
                v = modMain::FahrenheitToCelsius(static_cast<float>(in.raw * in.scalar));
            g.NeedleValue(v);
            ShowNeedle(c.state, g, in.reading);
        }
        Render(g);
    }
}
void CessnaEgt(Context& c) {
    TwinEgt(c, true);
}
void BaronEgt(Context& c) {
    TwinEgt(c, false);
}

// "Dash" N2: this engine on needle 0, always the second engine on needle 1, no band.
void DashN2(Context& c) {
    UserVistrel& g = c.g;
    const NeedleInput own = ReadNeedle(g, 0, c.step.e);
    g.NeedleValue(own.raw * own.scalar);
    ShowNeedle(c.state, g, own.reading);
    g.NeedleID(1);
    const double parameter = vb::CDbl(g.NeedleParameter());
    const int32_t index = vb::CLng(parameter + 34);
    const bool reading = c.panel.BoundValueHasReading(index);
    g.NeedleValue(reading ? FrameNumber(index) * g.NeedleScalar() : 0.0);
    ShowNeedle(c.state, g, reading);
}

struct Style {
    const char* kind;
    const char* codeBase;
    Step replace;  // draws the gauge itself when it draws per needle
    bool drawsItself;
};
constexpr Style kStyles[] = {
    {"Oil", "Cessna", CessnaOil, false},   {"OilTemp", "Mooney", MooneyOilTemp, false},
    {"Egtemp", "Cessna", CessnaEgt, true}, {"Egtemp", "Baron", BaronEgt, true},
    {"N2", "Dash", DashN2, false},
};

}  // namespace

// --- the kinds -------------------------------------------------------------------------------

namespace {
using T = EngineTables;
constexpr Table kNone = nullptr;
}  // namespace

// The seventeen needle kinds. FFlow, Prop and VibInd read needle 0, and the curve of a Prop
// gauge is the curve of its raw value times its full-scale factor (annular 1).
constexpr NeedleKind kNeedleKinds[] = {
    // name      which            formula                      single powered band
    {"ManPress", Which::All, Formula::Plain, true, false, BandFrom::LastNeedle, false, kNone,
     Curve::None, false, nullptr},
    {"Oil", Which::All, Formula::Plain, false, true, BandFrom::None, false, kNone, Curve::None,
     true, nullptr},
    {"OilTemp", Which::All, Formula::Plain, false, true, BandFrom::Smoothed, false, &T::OilTemp,
     Curve::None, false, nullptr},
    {"OilPress", Which::All, Formula::Plain, false, true, BandFrom::Smoothed, false, &T::OilPress,
     Curve::None, false, nullptr},
    {"HydPress", Which::All, Formula::Plain, false, false, BandFrom::ScaledSmoothed, false,
     &T::HydPress, Curve::None, false, nullptr},
    {"TorqPow", Which::FirstTwo, Formula::Plain, false, false, BandFrom::None, false, kNone,
     Curve::None, false, nullptr},
    {"Egtemp", Which::EachPass, Formula::Hundredth, true, false, BandFrom::Smoothed, true,
     &T::Egtemp, Curve::None, false, EngineFail},
    {"RpmIn", Which::First, Formula::FullScaleHundredth, true, false, BandFrom::NeedleValue, false,
     kNone, Curve::None, false, nullptr},
    {"N1", Which::First, Formula::Plain, true, false, BandFrom::Smoothed, true, &T::N1, Curve::None,
     false, N1Readout},
    {"N2", Which::First, Formula::Plain, true, false, BandFrom::Smoothed, true, &T::N2, Curve::None,
     false, nullptr},
    {"FFlow", Which::First, Formula::FuelFlow, true, false, BandFrom::ScaledSmoothed, false,
     &T::FFlow, Curve::None, false, nullptr},
    {"CHTemp", Which::All, Formula::Plain, true, false, BandFrom::LastNeedle, false, kNone,
     Curve::None, false, nullptr},
    {"ITTemp", Which::First, Formula::Hundredth, true, false, BandFrom::NeedleValue, false, kNone,
     Curve::Hundredth, true, nullptr},
    {"Prop", Which::First, Formula::FullScale, true, false, BandFrom::NeedleValue, false, kNone,
     Curve::FullScale, true, nullptr},
    {"Torq", Which::First, Formula::FullScale, true, false, BandFrom::NeedleValue, false, kNone,
     Curve::None, true, nullptr},
    {"GasGen", Which::All, Formula::FullScaleHundredth, true, false, BandFrom::LastNeedle, false,
     kNone, Curve::None, true, nullptr},
    {"VibInd", Which::First, Formula::Plain, true, false, BandFrom::NeedleValue, false, kNone,
     Curve::None, false, nullptr},
};

const NeedleKind* FindNeedleKind(std::string_view name) {
    for (const NeedleKind& k : kNeedleKinds)
        if (name == k.name) return &k;
    return nullptr;
}

NeedleInput ReadSelected(UserVistrel& gauge, int e) {
    const double parameter = vb::CDbl(gauge.NeedleParameter());
    const int32_t index = vb::CLng(parameter + static_cast<double>(BlockStride()) * e);
    // A field without a reading stands where one never good stands (its value 0), so no band,
    // limit colour or smoothed table goes on from the last good value.
    if (!panel::State().BoundValueHasReading(index)) return {0, gauge.NeedleScalar(), false};
    return {FrameNumber(index), gauge.NeedleScalar(), true};
}

NeedleInput ReadNeedle(UserVistrel& gauge, int16_t k, int e) {
    gauge.NeedleID(k);
    return ReadSelected(gauge, e);
}

void Band(UserVistrel& gauge, double value) {
    gauge.AnnularID(4);
    gauge.AnnularStopValue(value);
}

void RunNeedleKind(const NeedleKind& kind, UserVistrel& g, const NeedleStep& step) {
    const std::string codeBase = g.CodeBase();
    Context c{g, step, kind, codeBase, State(), panel::State()};
    for (const Style& s : kStyles) {
        if (codeBase != s.codeBase || std::string_view(kind.name) != s.kind) continue;
        s.replace(c);
        if (!s.drawsItself) Render(g);
        return;
    }
    const int16_t needles = g.Needles();
    if (kind.which == Which::EachPass) {
        for (int16_t k = 0; k < needles; ++k) {
            Set s = SetNeedle(c, k);
            SmoothedBand(c, s);
            if (kind.after) kind.after(c);
            Render(g);
        }
        return;
    }
    const int16_t count = kind.which == Which::All     ? needles
                          : kind.which == Which::First ? int16_t{1}
                                                       : int16_t{2};
    Set first, last;
    for (int16_t k = 0; k < count; ++k) {
        last = SetNeedle(c, k);
        if (k == 0) first = last;
    }
    switch (kind.band) {
        case BandFrom::None:
            break;
        case BandFrom::LastNeedle:
            // A gauge without needles keeps its band.
            if (count > 0) Band(g, last.value);
            break;
        case BandFrom::NeedleValue:
            if (!first.curved) Band(g, first.value);
            break;
        case BandFrom::Smoothed:
        case BandFrom::ScaledSmoothed:
            if (count > 0) SmoothedBand(c, first);
            break;
    }
    if (kind.after) kind.after(c);
    if (kind.bugs) Bugs(c);
    Render(g);
}

void VoltsOrAmps(UserVistrel& gauge, const NeedleStep& step) {
    const NeedleInput in = ReadSelected(gauge, step.e);
    gauge.NeedleValue(static_cast<double>(static_cast<float>(in.raw * in.scalar)));
    ShowNeedle(State(), gauge, in.reading);
    Render(gauge);
}

}  // namespace engine
