// The controls bar's display: every bound button's lamp coloured by its function (the table
// below) and the current lamp colours, which the bar sets for the whole panel by the power
// switch.

#include <array>
#include <cmath>
#include <limits>

#include "displays/instruments/ControlFunctions.h"
#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"

namespace instruments {

namespace {

using panel::PanelState;

// How a value lights a lamp.
enum class Test : uint8_t {
    // None comes first and is the default of Rule, so a rule left out of a table entry never
    // holds.
    None,     // never
    Equal,    // v = a
    // Two exact values, not a range: with a = 4 and b = 1, a value of 2 does not hold.
    Either,   // v = a or v = b
    NotZero,  // v <> 0
    Zero,     // v = 0
    Below,    // v < a
    Above,    // v > a
};
// One condition and the lamp it lights. Only Either reads b; the tests against zero read neither a
// nor b, so the zeros given there are filler.
struct Rule {
    Test test = Test::None;
    double a = 0, b = 0;
    Lamp lamp = Lamp::Off;
};
// Selects the case in EvaluateControlFunction that writes the text. With None the result carries
// no caption and DisplayCntls leaves the button's text alone.
enum class Caption : uint8_t { None, Flaps, Tank, FuelSelector };
using Source = double (*)(const PanelState&);
// One row of the table. A null value marks a number with nothing to show, and
// EvaluateControlFunction tests for it before calling. Sources return double, whatever the field's
// type, so that NaN can stand for "no reading".
struct ControlFunction {
    Source value = nullptr;
    Rule first, second;  // the first that holds lights the lamp
    Caption caption = Caption::None;
};

// The NaN test has to come before the switch: NaN != 0 is true, so NotZero would otherwise light a
// lamp for a value that was never read. The other comparisons are false for NaN anyway.
bool Holds(const Rule& r, double v) {
    // A value with no reading lights nothing.
    if (std::isnan(v)) return false;
    switch (r.test) {
        case Test::None:
            return false;
        case Test::Equal:
            return v == r.a;
        case Test::Either:
            return v == r.a || v == r.b;
        case Test::NotZero:
            return v != 0;
        case Test::Zero:
            return v == 0;
        case Test::Below:
            return v < r.a;
        case Test::Above:
            return v > r.a;
    }
    return false;
}

// Engine E's value; no number while it has never been good.
template <int E, class T>
double EngineValue(const PanelState& s, const panel::PerEngine<T> PanelState::*values) {
    // NaN is what carries "no reading" through to Holds and to the caption cases; a 0 here would
    // light the low RPM and low oil lamps instead.
    if (!s.EngineHasReading(values, E)) return std::numeric_limits<double>::quiet_NaN();
    return (s.*values)[E];
}
// A value the frame's tail slot gives, or its fields 38 to 41 (the fuel quantities); no
// number while that field has no reading.
double Reading(bool reads, double v) {
    // The argument v is worked out before the call even when reads is false; its result is then
    // just dropped.
    return reads ? v : std::numeric_limits<double>::quiet_NaN();
}
// Nothing ties the slot number to the field passed as v, so each table entry must name the slot
// that its own field comes from.
double SlotValue(const PanelState& s, int32_t slot, double v) {
    return Reading(s.SlotHasReading(slot), v);
}
// The engine is a template argument so that Rpm<1> and the like are plain functions that convert
// to Source, a bare function pointer with no room for a captured engine number.
template <int E>
double Rpm(const PanelState& s) {
    return EngineValue<E>(s, &PanelState::EngRPM1);
}
template <int E>
double OilPressure(const PanelState& s) {
    return EngineValue<E>(s, &PanelState::EngOilPressure);
}
template <int E>
double CarbHeat(const PanelState& s) {
    return EngineValue<E>(s, &PanelState::EngCarbHeat);
}
template <int E>
double Magneto(const PanelState& s) {
    return EngineValue<E>(s, &PanelState::EngMagneto);
}

constexpr Rule kGreenWhenSet{Test::NotZero, 0, 0, Lamp::Green};
constexpr Rule kAmberWhenSet{Test::NotZero, 0, 0, Lamp::Amber};
// Only the exact end value counts: 16383 is green, 16382 is still off.
constexpr Rule kGearDown{Test::Equal, 16383, 0, Lamp::Green};
// The limit itself is not low: 9 lights amber, 10 does not.
constexpr Rule kLowRpm{Test::Below, 10, 0, Lamp::Amber};
constexpr Rule kLowOil{Test::Below, 20, 0, Lamp::Red};
constexpr Rule kHeat{Test::Above, 0, 0, Lamp::Green};
constexpr Rule kMagnetoWarning{Test::Either, 4, 1, Lamp::Red};
constexpr Rule kMagneto1{Test::Equal, 1, 0, Lamp::Green};
constexpr Rule kMagneto2{Test::Equal, 2, 0, Lamp::Green};

// Function numbers 1 to 71 (entry 0 unused). A function without a value never lights: 12, 16,
// 22, 28, 29, 39, 40, 45, 53, 58 to 61, 64, 66 to 69 have no state to show.
const std::array<ControlFunction, 72> kFunctions = [] {
    // Every entry starts with a null value and two None rules, so a number with no set call below
    // stays dark.
    std::array<ControlFunction, 72> t{};
    // Stores one row, replacing whatever was there. The number is not range checked, so it must
    // lie within 0 to 71.
    auto set = [&t](int f, Source v, Rule first, Rule second = {}, Caption c = Caption::None) {
        t[static_cast<size_t>(f)] = ControlFunction{v, first, second, c};
    };
    set(
        1, [](const PanelState& s) -> double { return SlotValue(s, 141, s.GearNose); }, kGearDown);
    set(
        2, [](const PanelState& s) -> double { return SlotValue(s, 142, s.GearLeft); }, kGearDown);
    set(
        3, [](const PanelState& s) -> double { return SlotValue(s, 143, s.GearRight); }, kGearDown);
    set(
        4, [](const PanelState&) -> double { return 0; }, kAmberWhenSet, {}, Caption::Flaps);
    set(
        5, [](const PanelState& s) -> double { return SlotValue(s, 111, s.TankSelector); }, kGreenWhenSet,
        {Test::Zero, 0, 0, Lamp::Red}, Caption::Tank);
    set(
        6, [](const PanelState& s) -> double { return SlotValue(s, 108, s.Lights); }, kGreenWhenSet);
    set(
        7, [](const PanelState& s) -> double { return SlotValue(s, 120, s.NavLights); }, kGreenWhenSet);
    set(
        8, [](const PanelState& s) -> double { return SlotValue(s, 112, s.ParkingBrakes); }, kAmberWhenSet);
    set(
        9, [](const PanelState& s) -> double { return SlotValue(s, 113, s.PitotHeat); }, kGreenWhenSet);
    set(10, [](const PanelState& s) -> double { return SlotValue(s, 105, s.Spoilers); },
        {Test::Either, 3108, 4800, Lamp::Amber}, {Test::Above, 4800, 0, Lamp::Red});
    set(
        11, [](const PanelState& s) -> double { return SlotValue(s, 109, s.Strobes); }, kGreenWhenSet);
    set(
        13, [](const PanelState& s) -> double { return SlotValue(s, 210, s.Autofeather); }, kGreenWhenSet);
    set(14, [](const PanelState& s) -> double { return SlotValue(s, 111, s.TankSelector); },
        {Test::Either, 14, 15, Lamp::Amber});
    set(15, Rpm<1>, kLowRpm);
    set(17, Rpm<1>, kLowRpm);
    set(
        18,
        [](const PanelState& s) -> double {
            // The two comparisons give a bool that becomes 1 or 0, which kAmberWhenSet then tests.
            // Both left tanks must be low: main 9 and auxiliary 0 give 1 and amber, main 10 and
            // auxiliary 0 give 0 and off. If either quantity has no reading the result is NaN, so
            // one known low tank is not enough.
            return Reading(s.FieldHasReading(40) && s.FieldHasReading(38),
                           s.FuelMainLeft < 10 && s.FuelAuxLeft < 10);
        },
        kAmberWhenSet);
    set(19, Magneto<1>, kMagneto1);
    set(20, OilPressure<1>, kLowOil);
    set(21, Rpm<2>, kLowRpm);
    set(23, Rpm<2>, kLowRpm);
    set(
        24,
        [](const PanelState& s) -> double {
            // The right side's counterpart of function 18, on fields 41 and 39.
            return Reading(s.FieldHasReading(41) && s.FieldHasReading(39),
                           s.FuelMainRight < 10 && s.FuelAuxRight < 10);
        },
        kAmberWhenSet);
    set(25, Magneto<2>, kMagneto1);
    set(26, OilPressure<2>, kLowOil);
    set(
        27, [](const PanelState& s) -> double { return SlotValue(s, 106, s.Magnetos); }, kMagnetoWarning);
    set(
        30,
        [](const PanelState& s) -> double {
            // Green needs the gear lever at 0 and the flap lever past 14329, the position where
            // SetFlaps98 reaches 30 degrees; 14329 itself does not count.
            return Reading(s.SlotHasReading(110) && s.SlotHasReading(104),
                           s.GearLever == 0 && s.FlapIndex > 14329);
        },
        kGreenWhenSet);
    set(31, CarbHeat<1>, kHeat);
    set(32, CarbHeat<2>, kHeat);
    set(33, Magneto<1>, kMagnetoWarning);
    set(34, Magneto<2>, kMagnetoWarning);
    set(
        35, [](const PanelState& s) -> double { return SlotValue(s, 123, s.FuelSelector[1]); }, {}, {},
        Caption::FuelSelector);
    set(
        36, [](const PanelState& s) -> double { return SlotValue(s, 124, s.FuelSelector[2]); }, {}, {},
        Caption::FuelSelector);
    set(37, Magneto<1>, kMagneto2, {Test::Zero, 0, 0, Lamp::Amber});
    set(38, Magneto<2>, kMagneto2, {Test::Zero, 0, 0, Lamp::Amber});
    set(41, Rpm<3>, kLowRpm);
    set(42, Rpm<3>, kLowRpm);
    set(43, CarbHeat<3>, kHeat);
    set(44, Magneto<3>, kMagnetoWarning);
    set(46, Magneto<3>, kMagneto2);
    set(47, Magneto<3>, kMagneto1);
    set(48, OilPressure<3>, kLowOil);
    set(49, Rpm<4>, kLowRpm);
    set(50, Rpm<4>, kLowRpm);
    set(51, CarbHeat<4>, kHeat);
    set(52, Magneto<4>, kMagnetoWarning);
    set(54, Magneto<4>, kMagneto2);
    set(55, Magneto<4>, kMagneto1);
    set(56, OilPressure<4>, kLowOil);
    set(
        57, [](const PanelState& s) -> double { return SlotValue(s, 159, s.Slot157To160[2]); }, kGreenWhenSet);
    set(
        62, [](const PanelState& s) -> double { return SlotValue(s, 158, s.Slot157To160[1]); }, kAmberWhenSet);
    set(
        63, [](const PanelState& s) -> double { return SlotValue(s, 157, s.Slot157To160[0]); }, kAmberWhenSet);
    set(65, [](const PanelState& s) -> double { return SlotValue(s, 111, s.TankSelector); },
        {Test::Zero, 0, 0, Lamp::Red});
    set(70, [](const PanelState& s) -> double { return SlotValue(s, 216, s.MainBusVoltage); },
        {Test::Below, 22, 0, Lamp::Red});
    set(71, [](const PanelState& s) -> double { return SlotValue(s, 113, s.PitotHeat); },
        {Test::Zero, 0, 0, Lamp::Red});
    return t;
}();

struct SelectorState {
    const char* caption;
    Lamp lamp;
};

}  // namespace

// Fetches the value through the table, lets the caption case replace it or write text, then tries
// the two rules. Evaluating function 4 also changes shared state, so the call is not a pure query.
FunctionState EvaluateControlFunction(int16_t f, const PanelState& s) {
    FunctionState out;
    // Must precede the indexing: a negative number cast to size_t would land far outside the 72
    // entries.
    if (f < 1 || f > 71) return out;
    const ControlFunction& fn = kFunctions[static_cast<size_t>(f)];
    if (!fn.value) return out;
    double v = fn.value(s);
    switch (fn.caption) {
        case Caption::None:
            break;
        // The table's source for this function returns 0 only so that it is not null; the value
        // the rules test is set here.
        case Caption::Flaps: {
            const int16_t angle = FlapDetentRule(s);
            // Stored before the reading is checked, so the detent is updated even when the caption
            // shows no reading. RecalcDash writes the same field.
            Instruments().CurrentFlapDetent = angle;
            if (!FlapsRead(s)) {
                v = std::numeric_limits<double>::quiet_NaN();
                out.caption = std::string("Flaps ") + panel::kNoReading;
                break;
            }
            // Makes kAmberWhenSet test the angle: "Flaps 15" is amber, "Flaps 0" is off.
            v = angle;
            out.caption = "Flaps " + std::to_string(angle);
            break;
        }
        case Caption::Tank: {
            static constexpr const char* kTanks[] = {"Tank Off",   "Tank All",   "Tank Left",
                                                     "Tank Right", "Tank L-Aux", "Tank R-Aux"};
            // Values 0 to 5 index kTanks, so 3 gives "Tank Right". Any other value writes no
            // caption, yet the rules still run: 14 under function 5 lights green and leaves the
            // button's text as it was.
            if (std::isnan(v))
                out.caption = panel::kNoReading;
            else if (v >= 0 && v <= 5)
                out.caption = kTanks[static_cast<int>(v)];
            break;
        }
        case Caption::FuelSelector: {
            static constexpr SelectorState kSelectors[] = {{"Tank Off", Lamp::Red},
                                                           {"L-Aux", Lamp::Amber},
                                                           {"L-Main", Lamp::Amber},
                                                           {"R-Main", Lamp::Amber},
                                                           {"R-Aux", Lamp::Amber}};
            // Positions count from 1, hence the index v - 1: 1 gives "Tank Off" in red, 3 gives
            // "L-Main" in amber. From 6 up the text is "Disabled" with the lamp off; below 1
            // neither text nor lamp is set. NaN must be caught here to get its own caption, since
            // it fails both comparisons.
            if (std::isnan(v)) {
                out.caption = panel::kNoReading;
            } else if (v >= 6) {
                out.caption = "Disabled";
            } else if (v >= 1) {
                const SelectorState& sel = kSelectors[static_cast<int>(v) - 1];
                out.caption = sel.caption;
                out.lamp = sel.lamp;
            }
            // Functions 35 and 36 have empty rules, so the lamp taken from kSelectors is final.
            return out;
        }
    }
    // The second rule is tried only when the first fails. Function 37 shows the three outcomes:
    // magneto 2 is green by the first, 0 is amber by the second, 1 matches neither and stays off.
    if (Holds(fn.first, v))
        out.lamp = fn.first.lamp;
    else if (Holds(fn.second, v))
        out.lamp = fn.second.lamp;
    return out;
}

void DisplayCntls(frmPanel& p, PanelState& s) {
    panel::LightingColors& l = s.Lighting;
    // With the battery off, the three lit colours become the off colour, so the loop below runs
    // unchanged and no lamp stands out. l.Off is only read here. DisplayAnn writes the same three
    // colours, with a grey of its own for battery off.
    if (s.BatterySwitch == 0) {
        l.Green = l.Amber = l.Red = l.Off;
    } else {
        // Red is the low byte and blue the high one, so amber 0x40A2FF is red 255, green 162, blue
        // 64.
        l.Green = 0x00FF00;
        l.Amber = 0x40A2FF;
        l.Red = 0x0000FF;
    }
    agauge::AGauge& a = p.Cntls;
    panel::TrapGauge(panel::PanelGauge(a), "DisplayCntls Error: ", [&] {
        // A bar whose width over height exceeds 6 has slots 0 to 24, any other 0 to 17. The height
        // is tested first to avoid dividing by zero.
        const int16_t last = a.PixelHeight() > 0 && a.PixelWidth() / a.PixelHeight() > 6 ? 24 : 17;
        const InstrumentState& st = Instruments();
        for (int16_t slot = 0; slot <= last; ++slot) {
            a.Let(46, vb::Variant(slot));
            // ControlSlotTable needs an entry for every slot up to last. An empty function means
            // an unbound slot, which is skipped before the text is converted to a number.
            const std::string& function = st.ControlSlotTable[static_cast<size_t>(slot)].function;
            if (function.empty()) continue;
            const int16_t f = vb::CInt(std::string_view(function));
            a.Let(44, vb::Variant(slot));
            // A bound number outside 1 to 71 is still drawn: it comes back with the lamp off and
            // no caption.
            const FunctionState state = EvaluateControlFunction(f, s);
            if (state.caption) a.Caption(vb::Variant(*state.caption));
            const int32_t lit = state.lamp == Lamp::Green   ? l.Green
                                : state.lamp == Lamp::Amber ? l.Amber
                                : state.lamp == Lamp::Red   ? l.Red
                                                            : l.Off;
            a.Let(47, vb::Variant(int32_t{0}));
            // Written for unlit lamps too, so a button lit in an earlier cycle returns to the off
            // colour.
            a.Let(30, vb::Variant(lit));
        }
    });
}

}  // namespace instruments
