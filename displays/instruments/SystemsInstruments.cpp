// The aircraft systems instruments of one display cycle, after the flight instruments: fuel
// quantity, the controls indicator's lamps and texts, clock, flap position, brake pressure,
// suction, ammeter and voltmeter, synchroscope, yoke, rudder and the two trim indicators.

#include <cmath>
#include <limits>
#include <optional>

#include "displays/instruments/GaugeDrive.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/FlapDetents.h"
#include "panel/PanelSetupStore.h"
#include "panel/frmPanel.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"

namespace instruments {

namespace {

constexpr const char* kPrefix = "DisplayAcf Error: ";
constexpr int32_t kFlagFuel = 233;

using panel::PanelState;

// --- the controls indicator's lamp rules ------------------------------------------------------

// One state of a lamp: the switch value, the caption's text and the icon's colour. kOffLamp
// stands for the panel's unlit colour.
inline constexpr int32_t kOffLamp = -1;
struct LampState {
    int32_t value;
    const char* text;
    int32_t colour;
};
template <size_t N>
using LampRule = std::array<LampState, N>;

// The magneto switch as the simulator link codes it: 1 the right magneto, 2 the left.
constexpr LampRule<5> kMagnetos = {{{0, "OFF", kOffLamp},
                                    {1, "RIGHT", kOffLamp},
                                    {2, "LEFT", kOffLamp},
                                    {3, "BOTH", kOffLamp},
                                    {4, "START", colour::kRed}}};
constexpr LampRule<3> kJetStart = {
    {{0, "OFF", kOffLamp}, {1, "START", colour::kRed}, {2, "GEN", colour::kGreen}}};
constexpr LampRule<2> kCarbHeat = {{{0, "OFF", kOffLamp}, {1, "ON", colour::kOrange}}};
constexpr LampRule<3> kSpoilers = {
    {{0, "IN", kOffLamp}, {3108, "ARM", colour::kOrange}, {4800, "ARM", colour::kOrange}}};
constexpr LampRule<6> kTank = {{{0, "OFF", 0},
                                {1, "ALL", 0},
                                {2, "LEFT", 0},
                                {3, "RIGHT", 0},
                                {4, "L-AUX", 0},
                                {5, "R-AUX", 0}}};

template <size_t N>
const LampState* Find(const LampRule<N>& rule, int32_t value) {
    for (const LampState& l : rule)
        if (l.value == value) return &l;
    return nullptr;
}

// Icon `icon` takes the state's colour, caption `caption` its text; an unlisted value leaves
// both as they are.
void Lamp(UserVistrel& g, int16_t icon, int16_t caption, const LampState* state, int32_t off) {
    if (!state) return;
    ColourIcon(g, icon, state->colour == kOffLamp ? off : state->colour);
    SetCaption(g, caption, state->text);
}

// A switch lamp: lit (text "ON") in its colour when not 0, else "OFF" unlit.
void OnOff(UserVistrel& g, int16_t icon, int16_t caption, int32_t value, int32_t lit, int32_t off) {
    ColourIcon(g, icon, value != 0 ? lit : off);
    SetCaption(g, caption, value != 0 ? "ON" : "OFF");
}

// The tail slots of the controls indicator's switches.
constexpr int32_t kSlotSpoilers = 105, kSlotMagnetos = 106, kSlotLights = 108, kSlotStrobes = 109,
                  kSlotGearLever = 110, kSlotTank = 111, kSlotParkingBrakes = 112,
                  kSlotPitotHeat = 113, kSlotCarbHeat = 114;

// A switch whose field has no reading: its lamp unlit, its text kNoReading.
void NoReadingLamp(UserVistrel& g, int16_t icon, int16_t caption, int32_t off) {
    ColourIcon(g, icon, off);
    SetCaption(g, caption, panel::kNoReading);
}

void CntInd(UserVistrel& g, const PanelState& s) {
    const int32_t off = s.Lighting.Off;
    const int16_t detent = FlapDetentRule(s);
    Instruments().CurrentFlapDetent = detent;
    const bool flaps = FlapsRead(s);
    SetCaption(g, 2, panel::TextOr(flaps, Text(static_cast<int32_t>(detent))));
    ColourIcon(g, 1, !flaps || detent < 1 ? off : colour::kWhite);
    auto reads = [&](int32_t slot) { return s.SlotHasReading(slot); };

    const std::string engine = Text(static_cast<int32_t>(s.MagnetoId));
    g.CaptionID(3);
    if (vb::CStr(g.Caption()) == "SPOILERS") {
        const LampState ext{s.Spoilers, "EXT", colour::kRed};
        if (!reads(kSlotSpoilers))
            NoReadingLamp(g, 2, 4, off);
        else
            Lamp(g, 2, 4, s.Spoilers >= 4801 ? &ext : Find(kSpoilers, s.Spoilers), off);
    } else {
        g.Caption("CARB HEAT " + engine);
        if (!reads(kSlotCarbHeat))
            NoReadingLamp(g, 2, 4, off);
        else
            Lamp(g, 2, 4, Find(kCarbHeat, s.CarbHeat), off);
    }
    g.CaptionID(5);
    const bool magnetos = reads(kSlotMagnetos);
    if (vb::CStr(g.Caption()).substr(0, 7) == "MAGNETO") {
        g.Caption("MAGNETO " + engine);
        if (magnetos) Lamp(g, 3, 6, Find(kMagnetos, s.Magnetos), off);
    } else {
        g.Caption("JET START " + engine);
        if (magnetos) Lamp(g, 3, 6, Find(kJetStart, s.Magnetos), off);
    }
    if (!magnetos) NoReadingLamp(g, 3, 6, off);
    auto onOff = [&](int32_t slot, int16_t icon, int16_t caption, int32_t value, int32_t lit) {
        if (!reads(slot))
            NoReadingLamp(g, icon, caption, off);
        else
            OnOff(g, icon, caption, value, lit, off);
    };
    onOff(kSlotLights, 4, 10, s.Lights, colour::kYellow);
    onOff(kSlotStrobes, 5, 8, s.Strobes, colour::kLightRed);
    if (!reads(kSlotGearLever)) {
        ColourIcon(g, 0, colour::kBlack);
        SetCaption(g, 0, panel::kNoReading);
    } else {
        ColourIcon(g, 0, s.GearLever == 16383 ? colour::kGreen : colour::kBlack);
        SetCaption(g, 0, s.GearLever == 16383 ? "GEAR DN" : "GEAR UP");
    }
    if (!reads(kSlotTank))
        NoReadingLamp(g, 6, 12, off);
    else {
        ColourIcon(g, 6, s.TankSelector < 1 ? off : colour::kWhite);
        if (const LampState* t = Find(kTank, s.TankSelector)) SetCaption(g, 12, t->text);
    }
    onOff(kSlotParkingBrakes, 7, 14, s.ParkingBrakes, colour::kLightRed);
    onOff(kSlotPitotHeat, 8, 16, s.PitotHeat, colour::kLightRed);
}

// --- fuel -------------------------------------------------------------------------------------

bool FuelBoxTicked(size_t box) {
    const auto& boxes = panel::SetupStore().chkFGauge;
    return box < boxes.size() && boxes[box].Value == 1;
}

// The fuel percentage a needle's parameter names, as a quantity on its selected scale.
float TankQuantity(UserVistrel& g, const PanelState& s) {
    return static_cast<float>(FieldDouble(s, ParameterIndex(g.NeedleParameter())) *
                              g.ScaleMaxValue() * g.NeedleScalar() / 100);
}
bool TankReads(UserVistrel& g, const PanelState& s) {
    return s.BoundValueHasReading(ParameterIndex(g.NeedleParameter()));
}

void Fuel(frmPanel& p, const PanelState& s) {
    for (int16_t e = 0; e <= 1; ++e) {
        if (!p.Fuel.Exists(e)) continue;
        panel::VistrelControl& c = p.Fuel(e);
        panel::TrapGauge(panel::PanelGauge(c), kPrefix, [&] {
            UserVistrel& g = c.Gauge();
            if (s.BatterySwitch < 1) {
                SetNeedle(g, 0, 0);
                SetNeedle(g, 1, 0);
            } else {
                for (int16_t k : {e, static_cast<int16_t>(1 - e)}) {
                    g.NeedleID(k);
                    g.ScaleID(k);
                    g.NeedleValue(TankQuantity(g, s));
                    Off().Needle(g, k, TankReads(g, s));
                }
            }
            RenderGauge(g);
        });
    }
}

// The tank lamp: annular 4, caption 3 and caption 2 in one colour; caption 1 the warning text.
void TankLamp(UserVistrel& g, int32_t c, const char* warning) {
    g.AnnularID(4);
    g.AnnularColor(c);
    ColourCaption(g, 3, c);
    ColourCaption(g, 2, c);
    g.CaptionID(1);
    if (warning) {
        g.CaptionColor(c);
        g.CaptionOn(true);
        g.CaptionFlag(true);
        g.Caption(warning);
    } else {
        g.CaptionOn(false);
    }
}

void SFuel(frmPanel& p, const PanelState& s) {
    InstrumentState& st = Instruments();
    for (int16_t i = 0; i <= 2; ++i) {
        if (!p.SFuel.Exists(i)) continue;
        panel::VistrelControl& c = p.SFuel(i);
        panel::TrapGauge(panel::PanelGauge(c), kPrefix, [&] {
            UserVistrel& g = c.Gauge();
            g.NeedleID(0);
            // A quantity without a reading: no needle, the band at the foot of the scale, no
            // number and no lamp; nor an imbalance worked out from it on the other tank.
            const bool reading = TankReads(g, s);
            const float q = reading ? TankQuantity(g, s) : 0.0f;
            st.TankQuantity[static_cast<size_t>(i)] =
                reading ? q : std::numeric_limits<float>::quiet_NaN();
            g.NeedleValue(q);
            Off().Needle(g, 0, reading);
            g.AnnularID(4);
            g.AnnularStopValue(q);
            const float whole = std::floor(q);
            g.CaptionID(2);
            g.Caption(panel::TextOr(reading, Text(whole)));
            g.CaptionFlag(true);
            SetCaption(g, 3,
                       reading ? vb::Format(std::floor((q - whole) * 1000), "000") : std::string());
            if (!reading && g.CodeBase() == "Boeing" && i <= 1) {
                TankLamp(g, colour::kWhite, nullptr);
            } else if (g.CodeBase() == "Boeing" && i <= 1) {
                if (q < 2) {
                    TankLamp(g, colour::kAmber, "LOW");
                } else if (q >= 2.5f) {
                    if (s.OnGround != 0) {
                        TankLamp(g, colour::kWhite, nullptr);
                    } else {
                        // The lighter tank shows the imbalance; the right tank's quantity on the
                        // left gauge is the one of the previous cycle.
                        const float d = st.TankQuantity[0] - st.TankQuantity[1];
                        const bool lighter = (i == 0 && d < 0) || (i == 1 && d > 0);
                        if (std::fabs(d) > 1 && lighter) {
                            TankLamp(g, colour::kAmber, "IMBAL");
                        } else {
                            TankLamp(g, colour::kWhite, nullptr);
                            g.CaptionID(3);
                            g.CaptionFlag(true);
                        }
                    }
                }
            }
            RenderGauge(g);
        });
    }
}

// --- the other systems gauges -------------------------------------------------------------------

// The clock's slots: hours (with the minutes), minutes, seconds; the battery volts and the
// outside air temperature the "Cessna" clock also shows.
constexpr int32_t kSlotClockHours = 145, kSlotClockMinutes = 146, kSlotClockSeconds = 147,
                  kSlotOat = 121, kSlotBatteryVolts = 213;

void Clock1(UserVistrel& g, PanelState& s) {
    const std::string style = g.CodeBase();
    const bool minutes = s.SlotHasReading(kSlotClockMinutes),
               hours = minutes && s.SlotHasReading(kSlotClockHours),
               seconds = s.SlotHasReading(kSlotClockSeconds);
    if (style == "Beechcraft") {
        SetScaledNeedle(g, 2, s.ClockSeconds * 0.2);
        Off().Needle(g, 2, seconds);
        SetScaledNeedle(g, 1, s.ClockMinutes * 0.2);
        Off().Needle(g, 1, minutes);
        SetScaledNeedle(g, 0, s.ClockHours);
        Off().Needle(g, 0, hours);
    } else if (style == "Cessna") {
        SetCaption(g, 1, panel::TextOr(hours, vb::Format(std::floor(s.ClockHours), "00")));
        SetCaption(g, 2, panel::TextOr(minutes, vb::Format(s.ClockMinutes, "00")));
        SetCaption(g, 3, panel::TextOr(seconds, vb::Format(s.ClockSeconds, "00")));
        SetCaption(g, 9,
                   panel::TextOr(s.SlotHasReading(kSlotBatteryVolts),
                                 vb::Format(std::floor(s.BatteryVoltage), "00")));
        SetCaption(g, 10,
                   panel::TextOr(s.SlotHasReading(kSlotOat), vb::Format(s.CurrentOAT, "00")));
    } else if (g.Needles() > 0) {
        if (s.ClockHours > 12) s.ClockHours = s.ClockHours - 12;
        SetNeedle(g, 2, s.ClockSeconds * 0.2);
        Off().Needle(g, 2, seconds);
        SetNeedle(g, 0, s.ClockMinutes * 0.2);
        Off().Needle(g, 0, minutes);
        SetNeedle(g, 1, s.ClockHours);
        Off().Needle(g, 1, hours);
    }
}

void FlapInd(UserVistrel& g, const PanelState& s) {
    InstrumentState& st = Instruments();
    // The needle the gauge has selected, left selected.
    Off().Needle(g, g.NeedleID(), FlapsRead(s));
    if (g.CodeBase() == "Dash") {
        const int16_t detent = vb::CInt(static_cast<double>(s.FlapsLeft) / 16383 * MaxFlapAngle());
        st.CurrentFlapDetent = detent;
        g.NeedleValue(detent);
        return;
    }
    const int16_t detent = FlapDetentRule(s);
    st.CurrentFlapDetent = detent;
    const FlapDetentTable& t = FlapDetents();
    const int n = t[0].Angle;
    if (n < 1 || n > 16) return;
    const double m = g.ScaleMaxValue();
    // One detent has no travel to spread over the dial: it reads at the dial's start.
    auto at = [&](int i) { return n > 1 ? m * (i - 1) / (n - 1) : 0.0; };
    for (int i = 1; i <= n; ++i) {
        const int a = t[static_cast<size_t>(i)].Angle;
        if (detent == a) {
            g.NeedleValue(at(i));
            return;
        }
        if (i < n) {
            const int next = t[static_cast<size_t>(i + 1)].Angle;
            if (a < detent && detent < next) {
                const int32_t step = vb::CInt(m / (n - 1));
                const int32_t product = (detent - a) * step;
                g.NeedleValue(at(i) + static_cast<double>(product) / (next - a));
                return;
            }
        }
    }
}

void BPress(UserVistrel& g, const PanelState& s) {
    const float hyd1 = s.EngHydPressure[1], hyd2 = s.EngHydPressure[2];
    const float v = hyd2 >= 2800 ? hyd2 : hyd1 > 1004 ? hyd1 : 1004.0f;
    g.NeedleValue(g.NeedleScalar() * static_cast<double>(v));
    // Which system it shows depends on both pressures.
    Off().Needle(g, g.NeedleID(),
                 s.EngineHasReading(&PanelState::EngHydPressure, 1) &&
                     s.EngineHasReading(&PanelState::EngHydPressure, 2));
}

// Suction, ammeter, voltmeter: every needle reads its own field, shifted to the frame's tail.
void Electrics(UserVistrel& g, const PanelState& s) {
    const int16_t needles = g.Needles();
    const double offset = (static_cast<double>(s.FrameEngines) - 1) * 34;
    for (int16_t n = 0; n < needles; ++n) {
        g.NeedleID(n);
        const int32_t index = vb::CInt(vb::CDbl(std::string_view(g.NeedleParameter())) + offset);
        g.NeedleValue(FieldDouble(s, index) * g.NeedleScalar());
        Off().Needle(g, n, s.BoundValueHasReading(index));
    }
}

// The value of one full turn of the selected needle on its scale; none for a scale without
// sweep.
std::optional<double> FullTurnValue(UserVistrel& g) {
    g.ScaleID(g.NeedleScaleID());
    const double sweep = g.ScaleStopAngle() - g.ScaleStartAngle();
    const double range = g.ScaleMaxValue() - g.ScaleMinValue();
    if (sweep == 0 || range == 0) return std::nullopt;
    return std::fabs(range * 6.28318530717958 / sweep);
}

void Sync(UserVistrel& g, const PanelState& s) {
    float& acc = Instruments().SyncAccumulator;
    g.NeedleID(0);
    // A speed without a reading drives no difference: the pointer leaves its dial.
    const bool reading = s.EngineHasReading(&PanelState::EngPropRPM, 1) &&
                         s.EngineHasReading(&PanelState::EngPropRPM, 2);
    if (reading) acc = acc + (s.EngPropRPM[2] - s.EngPropRPM[1]) * 10;
    g.NeedleValue(acc);
    Off().Needle(g, 0, reading);
    // A full turn of the pointer looks like none: the accumulator keeps within one turn either
    // way, so that it never grows beyond the precision of small speed differences.
    if (std::optional<double> turn = FullTurnValue(g))
        acc = static_cast<float>(std::fmod(static_cast<double>(acc), *turn));
    g.NeedleID(0);
}

// The tail slots of the control positions.
constexpr int32_t kSlotElevator = 99, kSlotAileron = 100, kSlotAileronTrim = 101, kSlotRudder = 102,
                  kSlotRudderTrim = 103;

void YokeInd(UserVistrel& g, const PanelState& s) {
    SetScaledNeedle(g, 0, s.Aileron / 745.0);
    Off().Needle(g, 0, s.SlotHasReading(kSlotAileron));
    SetScaledNeedle(g, 1, s.Elevator / 745.0);
    Off().Needle(g, 1, s.SlotHasReading(kSlotElevator));
}

void RudInd(UserVistrel& g, const PanelState& s) {
    const bool rudder = s.SlotHasReading(kSlotRudder);
    if (g.CodeBase() != "Dash") {
        SetScaledNeedle(g, 0, s.Rudder / 745.0);
        Off().Needle(g, 0, rudder);
        return;
    }
    const int16_t sp = s.Spoilers;
    const bool armed = sp >= 4001 && sp <= 4800;
    const bool spoilers = s.SlotHasReading(kSlotSpoilers);
    for (int16_t n = 0; n <= 3; ++n) {
        g.NeedleID(n);
        g.NeedleValue(armed ? 50.0 : g.NeedleScalar() * sp / 16383.0 * 100);
        Off().Needle(g, n, spoilers);
    }
    SetScaledNeedle(g, 4, s.Rudder / 16383.0 * 20);
    Off().Needle(g, 4, rudder);
}

void ATrimInd(UserVistrel& g, const PanelState& s) {
    const bool trim = s.SlotHasReading(kSlotAileronTrim);
    if (g.CodeBase() != "Dash") {
        SetScaledNeedle(g, 0, s.AileronTrim);
        Off().Needle(g, 0, trim);
        return;
    }
    SetNeedle(g, 0, s.AileronTrim * 2.0 + 270);
    Off().Needle(g, 0, trim);
    SetNeedle(g, 1, s.AileronTrim * 2.0 + 90);
    Off().Needle(g, 1, trim);
}

void RTrimInd(UserVistrel& g, const PanelState& s) {
    if (g.CodeBase() != "Dash")
        SetScaledNeedle(g, 0, s.RudderTrim);
    else
        SetNeedle(g, 0, s.RudderTrim * 6.0);
    Off().Needle(g, 0, s.SlotHasReading(kSlotRudderTrim));
}

}  // namespace

int16_t FlapDetentRule(const PanelState& s) {
    if (SimulatorVersion() < 2) return SetFlaps98(s.FlapIndex);
    return vb::CInt(static_cast<double>(s.FlapsLeft) / 16383 * MaxFlapAngle());
}

bool FlapsRead(const PanelState& s) {
    // The lever (slot 104) on the oldest simulators, the left flap (slot 139) on the others.
    return s.SlotHasReading(SimulatorVersion() < 2 ? 104 : 139);
}

void DisplaySystems(frmPanel& p, PanelState& s) {
    const bool fuelWorks = [&] {
        bool ok = false;
        panel::Trap(kPrefix, [&] { ok = FlagReadsZero(s, kFlagFuel); });
        return ok;
    }();
    if (p.Fuel.Exists(0) && p.Fuel(0).Visible() && fuelWorks && FuelBoxTicked(0)) Fuel(p, s);
    if (p.SFuel.Exists(0) && p.SFuel(0).Visible() && fuelWorks && FuelBoxTicked(1)) SFuel(p, s);
    DriveGauge(p.CntInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { CntInd(g, s); });
    DriveGauge(p.Clock1, kPrefix, s, kNoFlag, [&](UserVistrel& g) { Clock1(g, s); });
    DriveGauge(p.FlapInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { FlapInd(g, s); });
    DriveGauge(p.BPress, kPrefix, s, kNoFlag, [&](UserVistrel& g) { BPress(g, s); });
    DriveGauge(p.Suction, kPrefix, s, kNoFlag, [&](UserVistrel& g) { Electrics(g, s); });
    DriveGauge(p.Amps, kPrefix, s, kNoFlag, [&](UserVistrel& g) { Electrics(g, s); });
    DriveGauge(p.Volts, kPrefix, s, kNoFlag, [&](UserVistrel& g) { Electrics(g, s); });
    DriveGauge(p.Sync, kPrefix, s, kNoFlag, [&](UserVistrel& g) { Sync(g, s); });
    DriveGauge(p.YokeInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { YokeInd(g, s); });
    DriveGauge(p.RudInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { RudInd(g, s); });
    DriveGauge(p.ATrimInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { ATrimInd(g, s); });
    DriveGauge(p.RTrimInd, kPrefix, s, kNoFlag, [&](UserVistrel& g) { RTrimInd(g, s); });
}

}  // namespace instruments
