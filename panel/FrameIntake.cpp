#include "panel/FrameIntake.h"

#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/FrameFieldTable.h"
#include "simlink/SimDataFrame.h"

namespace panel {

// --- field access ----------------------------------------------------------------------------

namespace {

constexpr double kDegToRad = 0.0174532930056254;

// The fields one frame refused (a field may be read more than once in a frame).
using Refused = std::bitset<PanelState::kFieldKeys>;

class Fields {
  public:
    Fields(PanelState& s, int16_t engines, FrameIntakeActions& actions, Refused& refusedNow)
        : s_(s), engines_(engines), actions_(actions), refusedNow_(refusedNow) {}

    const std::string& At(int32_t index) const {
        if (index < 0 || index > 512) vb::Raise(vb::err::SubscriptOutOfRange);
        return s_.FrameFields[static_cast<size_t>(index)];
    }
    std::string& Mutable(int32_t index) {
        if (index < 0 || index > 512) vb::Raise(vb::err::SubscriptOutOfRange);
        return s_.FrameFields[static_cast<size_t>(index)];
    }
    // Tail slot s.
    int32_t Slot(int32_t slot) const { return SimDataFrame::TailFieldIndex(slot, engines_); }
    // Whether frame index `index` has no reading now (its latest token was refused).
    bool Bad(int32_t index) const {
        const size_t key = Key(index);
        return key < PanelState::kFieldKeys && s_.FieldBad[key];
    }
    const std::string& SlotToken(int32_t slot) const { return At(Slot(slot)); }

    // The typed reads of frame index `index`.
    int16_t Int(int32_t index) {
        return Read(index, [](std::string_view t) { return vb::CInt(t); });
    }
    int32_t Long(int32_t index) {
        return Read(index, [](std::string_view t) { return vb::CLng(t); });
    }
    float Single(int32_t index) {
        return Read(index, [](std::string_view t) { return vb::CSng(t); });
    }
    double Double(int32_t index) {
        return Read(index, [](std::string_view t) { return vb::CDbl(t); });
    }
    int16_t Flag(int32_t index) {
        return Read(index, [](std::string_view t) -> int16_t { return vb::CBool(t) ? -1 : 0; });
    }
    static std::string Text(const std::string& t, size_t k) {
        std::string out = t.substr(0, k);
        out.resize(k, ' ');
        return out;
    }

    // One field through its conversion. A token that does not fit (too large for its type, not
    // a number, empty) is reported once and replaced, in FrameFields too, by the last token of
    // the same field that did fit: the field keeps its value and the rest of the frame applies.
    template <class Convert>
    auto Read(int32_t index, Convert convert) -> decltype(convert(std::string_view())) {
        const std::string& token = At(index);
        const size_t key = Key(index);
        if (key >= PanelState::kFieldKeys) return convert(token);
        try {
            auto value = convert(token);
            // A number no aircraft can have in this field is no reading either.
            if constexpr (std::is_arithmetic_v<decltype(value)>)
                if (const FrameFieldTable::Row* row = rows_[key])
                    if (!FrameFieldTable::Fits(*row, static_cast<double>(value)))
                        vb::Raise(vb::err::Overflow);
            Took(index, key);
            return value;
        } catch (const vb::Error&) {
            Reject(index, key);
        }
        try {
            return convert(At(index));
        } catch (const vb::Error&) {
            // The last good token was taken by another conversion of the same field.
            return decltype(convert(std::string_view())){};
        }
    }

    // A text field (a mode annunciation, a waypoint's name): a token that is the text of a
    // number that is none is refused as a number's bad token is; false then.
    bool TakeText(int32_t index) {
        const size_t key = Key(index);
        if (key >= PanelState::kFieldKeys) return true;
        if (FrameFieldTable::IsNoNumberText(At(index))) {
            Reject(index, key);
            return false;
        }
        Took(index, key);
        return true;
    }

    // Runs a value derived from several fields: one that does not fit its type keeps the value
    // it had, as a field does, and is reported once, named by what the user reads it as.
    template <class F>
    void Derive(const char* what, F&& statement) {
        try {
            statement();
        } catch (const vb::Error&) {
            if (s_.ReportedOnce.insert(what).second)
                actions_.FieldRejected(std::string("Skyrend data: ") + what +
                                       " does not fit; it keeps its last value");
        }
    }

  private:
    // The field's token was taken: it is the last good one, and a field good again (the frame's
    // own token, not the last good one put in for a token this frame refused) is said back, so
    // that its next bad spell is said again.
    void Took(int32_t index, size_t key) {
        // Most fields hold last frame's token: the copy is skipped then.
        std::string& last = s_.LastGoodTokens[key];
        if (const std::string& token = At(index); last != token) last = token;
        if (refusedNow_[key]) return;
        s_.FieldGood[key] = true;
        if (!s_.FieldBad[key]) return;
        s_.FieldBad[key] = false;
        if (s_.FieldReported[key]) actions_.FieldFitsAgain(Said(index));
        s_.FieldReported[key] = false;
    }
    // A field's place independent of the engine count: fixed and engine fields by their index
    // as with four engines, tail slots after them.
    size_t Key(int32_t index) const { return FrameFieldKey(index, engines_); }
    // How what is said of a refused field begins.
    std::string Said(int32_t index) const {
        return std::string(kSaidHead) + FrameFieldNamed(index, engines_) + std::string(kSaidTail);
    }
    void Reject(int32_t index, size_t key) {
        std::string& token = Mutable(index);
        s_.FieldBad[key] = true;
        refusedNow_[key] = true;
        if (!s_.FieldReported[key]) {
            s_.FieldReported[key] = true;
            actions_.FieldRejected(Said(index) + "\"" + token +
                                   "\", which does not fit: no reading until one does");
        }
        token = s_.LastGoodTokens[key];
    }

    PanelState& s_;
    int16_t engines_;
    FrameIntakeActions& actions_;
    Refused& refusedNow_;
    const FrameFieldTable::Row* const* rows_ = FieldRows();
};

std::string SingleText(float v) {
    return vb::CStr(v);
}

void ApplyFixed(PanelState& s, Fields& f, FrameIntakeActions& actions, int16_t& engines) {
    // The engine count places the tail: without it the frame cannot be read.
    engines = vb::CInt(std::string_view(f.At(2)));
    if (engines < 0) vb::Raise(vb::err::SubscriptOutOfRange);
    int16_t type = f.Int(3);
    s.EngineType = type;
    actions.SetEngines(engines, type);
    s.MapLatValue = f.Double(4);
    s.MapLonValue = f.Double(5);
    s.FrameAltitude = f.Single(6);
    s.CurrentGAltValue = f.Long(7);
    s.MagVariation = f.Single(8);
    s.OnGround = f.Int(9);
    s.CurrentPitch = f.Single(10);
    s.CurrentBank = f.Single(11);
    s.CurrentHeading = f.Single(12);
    s.CurrentBall = f.Single(13);
    s.CurrentGSValue = f.Int(14);
    s.CurrentTAS = f.Single(15);
    s.CurrentIAS = f.Single(16);
    s.BarberPole = f.Single(17);
    s.CurrentVS = f.Single(18);
    s.TurnRate = f.Single(19);
    NavRadio& nav1 = s.NavRadios[1];
    NavRadio& nav2 = s.NavRadios[2];
    nav1.GlideslopeActive = f.Int(20);
    // A TO/FROM without a reading is no signal, on every display that reads it.
    nav1.ToFrom = f.Int(21);
    if (f.Bad(21)) nav1.ToFrom = 0;
    nav1.Needle = f.Int(22);
    nav1.Radial = f.Int(23);
    nav1.GlideslopeNeedle = f.Int(24);
    nav1.Heading = f.Single(25);
    nav2.BackCourseFlags = f.Int(26);
    nav2.ToFrom = f.Int(27);
    if (f.Bad(27)) nav2.ToFrom = 0;
    nav2.Needle = f.Int(28);
    nav2.Radial = f.Int(29);
    nav1.OuterMarker = f.Int(30);
    nav1.MiddleMarker = f.Int(31);
    nav1.InnerMarker = f.Int(32);
    nav1.Dme = f.Single(33);
    s.Dme1Speed = f.Read(34, [](std::string_view t) { return vb::CSng(vb::CDbl(t) + 0.0001); });
    nav2.Dme = f.Single(35);
    s.Dme2Speed = f.Read(36, [](std::string_view t) { return vb::CSng(vb::CDbl(t) + 0.0001); });
    s.AdfBearing = f.Single(37);
    s.FuelAuxLeft = f.Single(38);
    s.FuelAuxRight = f.Single(39);
    s.FuelMainLeft = f.Single(40);
    s.FuelMainRight = f.Single(41);
    s.FuelCenter = f.Single(42);
    s.FuelOnBoard = f.Single(43);
    s.FrameWeight = f.Single(44);
}

void ApplyEngines(PanelState& s, Fields& f, int16_t engines) {
    for (int32_t e = 1; e <= engines; ++e) {
        // Room for four engines: the fifth fails the tick.
        if (e > 4) vb::Raise(vb::err::SubscriptOutOfRange);
        const int32_t b = SimDataFrame::EngineFieldIndex(e, 1) - 1;  // position p is at b + p
        auto Single = [&](int p) { return f.Single(b + p); };
        auto Int = [&](int p) { return f.Int(b + p); };
        s.EngEPR[e] = Single(1);
        s.EngRPM1[e] = Single(2);
        s.EngRPM2[e] = Single(3);
        s.EngManifold[e] = Single(4);
        s.EngOilPressure[e] = Single(5);
        s.EngOilTemp[e] = Single(6);
        s.EngEGT[e] = Single(7);
        s.EngFuelFlow[e] = Single(8);
        s.EngCHT[e] = Single(9);
        s.EngITT[e] = Single(10);
        s.EngPropRPM[e] = Single(11);
        s.EngTorque[e] = Single(12);
        s.EngOilQuantity[e] = Single(13);
        s.EngVibration[e] = Single(14);
        s.EngHydPressure[e] = Single(15);
        s.EngHydQuantity[e] = Single(16);
        s.EngFuelPressure[e] = Single(17);
        s.EngCarbHeat[e] = Int(18);
        s.EngMagneto[e] = Int(19);
        s.EngThrottle[e] = Int(20);
        s.EngFuelUsed[e] = Single(21);
        s.EngRotor[e] = Single(22);
        s.EngMixture[e] = Int(23);
        s.EngGenVolts[e] = Single(24);
        s.EngGenAmps[e] = Single(25);
        if (const auto& target = Svc().Engine.GetEPRTarget)
            f.Mutable(SimDataFrame::EngineFieldIndex(e, 34)) =
                SingleText(target(static_cast<int16_t>(e - 1)));
    }
}

// A gate is the status text of the last frame; one that is no number keeps the radio shut.
bool GateOpen(const std::string& gate) {
    std::optional<double> v = vb::TryCDbl(gate);
    return v && *v == 0;
}

// The radio display rule: the active values (and their stores) and the standby values.
void RadioActive(PanelState& s, Fields& f, FrameIntakeActions& a, int32_t slot, size_t memory,
                 float& store, int16_t display, int16_t combined, const std::string* gate) {
    const float value = f.Single(f.Slot(slot));
    // A frequency without a reading shows none: the head does not keep the last one.
    const bool bad = f.Bad(f.Slot(slot));
    const std::string& token = bad ? std::string(kNoReading) : f.SlotToken(slot);
    if (!bad && token == SingleText(s.RadioMemory[memory])) return;
    if (gate && !GateOpen(*gate)) return;
    a.WriteRadio(display, 0, token);
    if (combined >= 0) a.WriteRadio(5, combined, token);
    if (!bad) store = value;
}

void RadioStandby(PanelState& s, Fields& f, FrameIntakeActions& a, int32_t slot, size_t memory,
                  int16_t display) {
    if (f.Single(f.Slot(slot)) != s.RadioMemory[memory] || f.Bad(f.Slot(slot)))
        a.WriteRadio(display, 1, f.Bad(f.Slot(slot)) ? std::string(kNoReading) : f.SlotToken(slot));
}

// The mode words' flags. A word without a reading lights no mode: it decodes as one never
// good does, so no lamp or annunciation says a mode the simulator did not send.
void DecodeFlags(PanelState& s, const Fields& f) {
    auto bit = [](int16_t word, int b) { return static_cast<int16_t>((word >> b) & 1); };
    auto word = [&](int32_t slot, int16_t w) { return f.Bad(f.Slot(slot)) ? int16_t{0} : w; };
    const int16_t w1 = word(128, s.ParamSet1), w2 = word(129, s.ParamSet2),
                  w3 = word(130, s.ParamSet3);
    s.McpSpd = bit(w1, 0);
    s.McpAltHld = bit(w1, 1);
    s.McpGsHld = bit(w1, 2);
    s.McpAttHld = bit(w1, 3);
    s.McpBcHld = bit(w1, 4);
    s.McpHdgHld = bit(w1, 5);
    s.McpLocHld = bit(w1, 6);
    s.McpAtSpd = bit(w1, 7);
    s.McpApDiscon = bit(w2, 0);
    s.McpCmdLA = bit(w2, 1);
    s.McpCwsL = bit(w2, 2);
    s.McpCmdRB = bit(w2, 3);
    s.McpVorLoc = bit(w2, 4);
    s.McpVs = bit(w2, 5);
    s.McpN1 = bit(w2, 6);
    s.McpCwsR = bit(w2, 7);
    s.McpAt = bit(w3, 0);
    s.McpToga = bit(w3, 1);
    s.McpYawDamper = bit(w3, 2);
    s.McpCo = bit(w3, 3);
    s.McpLnav = bit(w3, 4);
    s.McpVnav = bit(w3, 5);
    s.McpLvlChg = bit(w3, 6);
    s.McpApp = bit(w3, 7);
}

void WriteBackFlags(const PanelState& s, Fields& f) {
    const int16_t flags[26] = {
        s.McpSpd,       s.McpAltHld,     s.McpGsHld,    s.McpAttHld, s.McpBcHld, s.McpHdgHld,
        s.McpLocHld,    s.McpAtSpd,      s.McpApDiscon, s.McpCmdLA,  s.McpCwsL,  s.McpCmdRB,
        s.McpVorLoc,    s.McpVs,         s.McpN1,       s.McpCwsR,   s.McpAt,    s.McpToga,
        s.McpYawDamper, s.McpMachHld,    s.McpCo,       s.McpLnav,   s.McpVnav,  s.McpLvlChg,
        s.McpApp,       s.McpWingLeveler};
    for (int32_t i = 0; i < 26; ++i) f.Mutable(f.Slot(245 + i)) = flags[i] != 0 ? "1" : "0";
}

// The tail's rules and table keep to a namespace of their own: their names are the fields'.
namespace tail {

// The typed reads of tail slots, for the rules that combine them.
class Tail {
  public:
    explicit Tail(Fields& f) : f_(f) {}
    Fields& F() { return f_; }
    const std::string& Token(int32_t slot) const { return f_.SlotToken(slot); }
    int16_t Int(int32_t slot) { return f_.Int(f_.Slot(slot)); }
    int32_t Long(int32_t slot) { return f_.Long(f_.Slot(slot)); }
    float Single(int32_t slot) { return f_.Single(f_.Slot(slot)); }
    double Double(int32_t slot) { return f_.Double(f_.Slot(slot)); }
    int16_t Flag(int32_t slot) { return f_.Flag(f_.Slot(slot)); }
    bool Bad(int32_t slot) const { return f_.Bad(f_.Slot(slot)); }
    // A text field: the text a number that is none takes is no text of it, and one without a
    // reading reads as none was sent (an empty text: no annunciation, no waypoint).
    std::string Text(int32_t slot) {
        return f_.TakeText(f_.Slot(slot)) ? Token(slot) : std::string();
    }

  private:
    Fields& f_;
};

using TailRule = void (*)(PanelState& s, Tail& t, const IntakeContext& ctx, FrameIntakeActions& a);

// --- the tail's rules: each reads the slots it combines, in the frame's order ----------------

// Radios 79 to 83, with the radio display rule; the gates are the status texts of the last
// frame.
void ActiveRadios(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    Fields& f = t.F();
    RadioActive(s, f, a, 79, 0, s.Com1Freq, 0, 0, &s.StatusTexts[5]);
    RadioActive(s, f, a, 80, 1, s.Nav1Freq, 1, 1, nullptr);
    RadioActive(s, f, a, 81, 2, s.Nav2Freq, 2, 2, nullptr);
    RadioActive(s, f, a, 82, 3, s.Adf1Freq, 3, 3, nullptr);
    RadioActive(s, f, a, 83, 4, s.XpdrCode, 4, 4, &s.StatusTexts[13]);
}

void Com2Active(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    RadioActive(s, t.F(), a, 86, 8, s.Com2Freq, 8, -1, &s.StatusTexts[6]);
}

void StandbyRadios(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    Fields& f = t.F();
    RadioStandby(s, f, a, 91, 9, 0);
    RadioStandby(s, f, a, 92, 17, 8);
    RadioStandby(s, f, a, 93, 10, 1);
    RadioStandby(s, f, a, 94, 11, 2);
}

void MagnetoSwitch(PanelState& s, Tail&, const IntakeContext&, FrameIntakeActions&) {
    s.MagnetoSwitch = s.Magnetos;
}

void TotalAirTemperature(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    const float tat = t.Single(115);
    t.F().Derive("the total air temperature of flight-data field 115",
                 [&] { s.CurrentTAT = modClient::RoundToDecimals(tat, 0); });
}

// First-officer rule (altimeter), then the altitude rule.
void Altimeter(PanelState& s, Tail& t, const IntakeContext& ctx, FrameIntakeActions&) {
    Fields& f = t.F();
    if (ctx.FirstOfficer) s.EfisBaroValue = s.FoBaroValue;
    s.AltimeterSettingSlot = ctx.FirstOfficer ? 89 : 117;
    long double corrected =
        static_cast<long double>(s.FrameAltitude) -
        (static_cast<long double>(s.SimBaroSetting) - static_cast<long double>(s.EfisBaroValue)) *
            29.55L;
    s.IndicatedAltitudeFits = false;
    f.Derive("the altitude corrected by flight-data fields 6, 117 and 118", [&] {
        s.CurrentAlt = vb::CSng(static_cast<double>(corrected));
        // Corrected by a setting no altimeter can have, it is no altitude either (the settings
        // carry no range of their own: a link without one sends 0).
        s.IndicatedAltitudeFits = FrameFieldTable::Fits(
            *FrameFieldTable::Find(FrameFieldTable::Part::General, SimDataFrame::kFieldAltitude),
            s.CurrentAlt);
    });
    // What an element bound to the altitude's field shows (PanelState::BoundValueHasReading).
    f.Mutable(SimDataFrame::kFieldAltitude) = SingleText(s.CurrentAlt);
    f.Derive("the altimeter setting in inches of flight-data field 117", [&] {
        s.EfisBaroInches = modClient::RoundToDecimals(
            static_cast<float>(static_cast<double>(s.EfisBaroValue) / kHpaPerInHg), 2);
    });
}

void Lighting(PanelState& s, Tail& t, const IntakeContext& ctx, FrameIntakeActions& a) {
    s.PanelLight = ctx.BacklightAuto > 0 ? s.Lights : t.Int(119);
    if (s.PanelLight != s.PanelLightApplied) {
        a.SwitchBacklighting(s.PanelLight);
        s.PanelLightApplied = s.PanelLight;
    }
}

void OutsideAirTemperature(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    const float oat = t.Single(121);
    t.F().Derive("the outside air temperature of flight-data field 121",
                 [&] { s.CurrentOAT = modClient::RoundToDecimals(oat, 0); });
}

// Below the wind's top the direction is magnetic (PanelState::HasWind says when it reads).
void Wind(PanelState& s, Tail&, const IntakeContext&, FrameIntakeActions&) {
    if (s.WindIsMagnetic()) s.WindDirection = s.WindDirection + s.MagVariation;
}

void Flags(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    DecodeFlags(s, t.F());
}

void Gear(PanelState& s, Tail&, const IntakeContext&, FrameIntakeActions&) {
    float sum = s.GearNose + s.GearLeft + s.GearRight;
    s.GearDown = sum == 49149.0f;
    s.GearInTransit = sum < 49149.0f && (s.GearNose > 0 || s.GearLeft > 0 || s.GearRight > 0);
}

void Clock(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    s.ClockHours = t.Single(145) + t.Single(146) / 60.0f;
    s.ClockMinutes = t.Int(146);
    s.ClockSeconds = t.Int(147);
    a.SetClock(s.ClockHours, s.ClockMinutes, s.ClockSeconds);
}

void FlightDirector(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    // The switch is read as the Integer it is stored in first, so that a value beyond it is
    // kept out of the rule as well.
    const int16_t fdSwitch = t.Int(149);
    double fd = t.Double(149);
    if (fd != 0) {
        s.FdPitch = t.Single(150);
        s.FdBank = t.Single(151);
    } else if (fd != s.FdSwitch) {
        s.FdPitch = 100;
        s.FdBankSmooth = 0;
    }
    s.FdSwitch = fdSwitch;
}

void Compass(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    Fields& f = t.F();
    s.CompassAngle = f.Read(f.Slot(155),
                            [](std::string_view t) { return vb::CSng(vb::CDbl(t) * kDegToRad); });
}

// The first officer's HSI source is a number; on the captain's side it is only kept. Slots 157
// to 160 are kept as they come.
void HsiSource(PanelState& s, Tail& t, const IntakeContext& ctx, FrameIntakeActions&) {
    if (ctx.FirstOfficer) s.HsiSource = t.Int(156);
    s.HsiSourceSlot = ctx.FirstOfficer ? 156 : 88;
    s.FoHsiSource = t.Token(156);
    for (int32_t i = 0; i < 4; ++i) s.Slot157To160[static_cast<size_t>(i)] = t.Int(157 + i);
}

// First-officer rule (bearing pointers).
void FirstOfficerPointers(PanelState& s, Tail&, const IntakeContext& ctx, FrameIntakeActions&) {
    if (ctx.FirstOfficer) {
        s.RmiSelect1 = s.FoRmiSelect1;
        s.RmiSelect2 = s.FoRmiSelect2;
    }
}

void FmsFeed(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    a.FmsLnavCriteria(t.Int(172));
    a.FmsCrossingLat(t.Single(173));
    a.FmsCrossingLon(t.Single(174));
    if (s.NavModeFMS) {
        const std::string& id = t.Token(175);
        if (a.FmsMessageId() != id && id != "0") a.FmsSetMessageId(id);
    }
    a.FmsPhaseOfFlight(t.Int(176));
    // A link without an FMS fills the FMS block with its placeholder "0", which is no
    // distance: the distance is derived here, once per frame, from the aircraft's position to
    // the active waypoint, so that the ND, its time of arrival and the FMS's trip read one
    // value. Without a position that ever was good there is nothing to derive it from.
    // The placeholder is read as the number it is too, so that a bad spell of the field ends
    // with it.
    const float dx = t.Single(177);
    // The distance has a reading while what it is worked out from has one: the frame's own
    // distance, or for the placeholder the position. A token refused is neither: what the
    // frame would have said is not known. Without one the FMS keeps its last good distance
    // for the trip, and every display and page shows none.
    const bool frameReads = !t.Bad(177);
    const bool placeholder = t.Token(177) == "0";
    const bool positionReads = s.FieldHasReading(4) && s.FieldHasReading(5);
    if (frameReads && placeholder) {
        if (positionReads)
            if (const auto d = a.DistanceToActiveWaypoint(s.MapLatValue, s.MapLonValue))
                a.FmsDxToActiveWaypoint(*d);
    } else if (frameReads) {
        a.FmsDxToActiveWaypoint({dx});
    }
    a.FmsDxReads(frameReads && (!placeholder || positionReads));
    a.FmsCrsToActiveWaypoint(t.Single(178));
}

// The range and the map options are the simulator's EFIS selections where it has an EFIS
// control panel, and the link's fixed start values where it has none: a value is taken when
// the frame's changes, so the panel's own keys hold in between.
void Selection(int16_t frame, std::optional<int16_t>& last, int16_t& value) {
    if (last == frame) return;
    last = frame;
    value = frame;
}
void NdRange(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    Selection(t.Int(191), s.FrameEfis.NdRange, s.NdRange);
}
void ShowAirports(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    Selection(t.Flag(196), s.FrameEfis.ShowAirports, s.ShowAirports);
}
void ShowStations(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    Selection(t.Flag(200), s.FrameEfis.ShowStations, s.ShowStations);
}
void ShowWaypoints(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    Selection(t.Flag(201), s.FrameEfis.ShowWaypoints, s.ShowWaypoints);
}

// The navigation display follows the frame on a panel that is not the master. A mode the
// display has no page for is kept, never switched to.
void NdMode(PanelState& s, Tail& t, const IntakeContext& ctx, FrameIntakeActions& a) {
    if (!ctx.IsMaster) {
        int16_t mode = t.Int(193);
        if (mode != s.NdMode) {
            s.NdMode = mode;
            if (mode >= 1 && mode <= 7) a.SwitchMode(vb::CStr(mode));
        }
    }
}

// A battery switch without a reading leaves the power as it is (the load's, or the last the
// switch gave): no reading is no switch turned off.
void PanelPower(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    const int16_t power = t.Int(208);
    if (t.Bad(208)) {
    } else if (s.Setup.BlackCockpit <= 0) {
        s.BatterySwitch = power;
    } else {
        if (power != s.BatterySwitch) {
            s.BatterySwitch = power;
            a.PanelPowerChanged(power);
        }
    }
}

void StatusTexts(PanelState& s, Tail& t, const IntakeContext&, FrameIntakeActions&) {
    static const std::pair<int32_t, size_t> kStatus[] = {
        {224, 1},  {225, 2},  {226, 3},  {227, 4},  {228, 5},  {229, 6},  {230, 7},
        {233, 10}, {234, 11}, {235, 14}, {236, 15}, {238, 13}, {239, 17}, {241, 12}};
    // A flag is a number: one that is none is refused as any field is (said once per spell,
    // by instrument), and the flag keeps its last good text; the instrument it gates goes on.
    for (const auto& [slot, index] : kStatus) {
        t.Double(slot);
        s.StatusTexts[index] = t.Token(slot);
    }
}

void FlapLayout(PanelState&, Tail& t, const IntakeContext&, FrameIntakeActions& a) {
    const int16_t increment = t.Int(244);
    if (vb::CStr(FlapIncrement()) != t.Token(244)) {
        FlapIncrement() = increment;
        a.FlapIncrementChanged();
    }
}

// --- the tail's table ------------------------------------------------------------------------

// How a tail slot's token goes to its member.
enum class Read : uint8_t { Integer, Long, Single, Flag, Token, Text };

// A member of the panel state a slot goes to; the few inside a radio or an array are reached
// through a function.
using Target =
    std::variant<std::monostate, int16_t PanelState::*, int32_t PanelState::*, float PanelState::*,
                 std::string PanelState::*, int16_t& (*)(PanelState&)>;

// One row of the tail in the frame's order: a slot read into its member, or a rule.
struct TailRow {
    int32_t slot = 0;
    Read read = Read::Integer;
    Target target;
    size_t width = 0;  // a Text's
    TailRule rule = nullptr;
};

TailRow Int(int32_t slot, int16_t PanelState::*m) {
    return {slot, Read::Integer, m};
}
TailRow Int(int32_t slot, int16_t& (*at)(PanelState&)) {
    return {slot, Read::Integer, at};
}
TailRow Long(int32_t slot, int32_t PanelState::*m) {
    return {slot, Read::Long, m};
}
TailRow Single(int32_t slot, float PanelState::*m) {
    return {slot, Read::Single, m};
}
TailRow Flag(int32_t slot, int16_t PanelState::*m) {
    return {slot, Read::Flag, m};
}
TailRow Token(int32_t slot, std::string PanelState::*m) {
    return {slot, Read::Token, m};
}
// A station ident, blank-padded or cut to its width.
TailRow Text(int32_t slot, std::string PanelState::*m, size_t width) {
    return {slot, Read::Text, m, width};
}
TailRow Rule(TailRule rule) {
    TailRow row;
    row.rule = rule;
    return row;
}

// The members inside a radio or an array.
int16_t& Nav1Course(PanelState& s) {
    return s.NavRadios[1].SelectedCourse;
}
int16_t& Nav2Course(PanelState& s) {
    return s.NavRadios[2].SelectedCourse;
}
int16_t& FuelSelector1(PanelState& s) {
    return s.FuelSelector[1];
}
int16_t& FuelSelector2(PanelState& s) {
    return s.FuelSelector[2];
}
int16_t& Nav2GlideslopeNeedle(PanelState& s) {
    return s.NavRadios[2].GlideslopeNeedle;
}
int16_t& Nav2GlideslopeActive(PanelState& s) {
    return s.NavRadios[2].GlideslopeActive;
}

using S = PanelState;

const TailRow kTail[] = {
    Rule(ActiveRadios),
    Int(84, Nav1Course),
    Int(85, Nav2Course),
    Rule(Com2Active),
    Int(87, &S::DmeStatus),
    Int(88, &S::HsiSource),
    Single(89, &S::FoBaroValue),
    Single(90, &S::AdfCard),
    Rule(StandbyRadios),
    Text(96, &S::Nav1Ident, 5),
    Text(97, &S::Nav2Ident, 5),
    Text(98, &S::AdfIdent, 3),
    Long(99, &S::Elevator),
    Long(100, &S::Aileron),
    Long(101, &S::AileronTrim),
    Long(102, &S::Rudder),
    Long(103, &S::RudderTrim),
    Int(104, &S::FlapLever),
    Int(105, &S::Spoilers),
    Int(106, &S::Magnetos),
    Rule(MagnetoSwitch),
    Int(107, &S::MagnetoId),
    Int(108, &S::Lights),
    Int(109, &S::Strobes),
    Int(110, &S::GearLever),
    Int(111, &S::TankSelector),
    Int(112, &S::ParkingBrakes),
    Int(113, &S::PitotHeat),
    Int(114, &S::CarbHeat),
    Rule(TotalAirTemperature),
    Single(116, &S::ElevatorTrim),
    Single(117, &S::EfisBaroValue),
    Single(118, &S::SimBaroSetting),
    Rule(Altimeter),
    Rule(Lighting),
    Int(120, &S::NavLights),
    Rule(OutsideAirTemperature),
    Single(122, &S::FuelTemperature),
    Int(123, FuelSelector1),
    Int(124, FuelSelector2),
    Single(125, &S::WindDirection),
    Single(126, &S::WindSpeed),
    Long(127, &S::WindTopAltitude),
    Rule(Wind),
    Int(128, &S::ParamSet1),
    Int(129, &S::ParamSet2),
    Int(130, &S::ParamSet3),
    Rule(Flags),
    Single(131, &S::McpAlt),
    Single(132, &S::McpHeading),
    Single(133, &S::McpCourse),
    Single(134, &S::McpMach),
    Single(135, &S::McpSpeed),
    Single(136, &S::McpVSpeed),
    Single(137, &S::McpRpm),
    Single(138, &S::CurrentMach),
    Int(139, &S::FlapsLeft),
    Int(140, &S::FlapsRight),
    Single(141, &S::GearNose),
    Single(142, &S::GearLeft),
    Single(143, &S::GearRight),
    Rule(Gear),
    Int(144, &S::PanelSwap),
    Rule(Clock),
    Single(148, &S::GMT),
    Rule(FlightDirector),
    Single(152, &S::GrossWeight),
    Single(153, &S::GyroChart),
    Single(154, &S::Suction),
    Rule(Compass),
    Rule(HsiSource),
    Long(162, &S::DecisionHeight),
    Int(163, &S::RmiSelect1),
    Int(164, &S::FoRmiSelect1),
    Int(165, &S::RmiSelect2),
    Int(166, &S::FoRmiSelect2),
    Int(167, Nav2GlideslopeNeedle),
    Int(168, Nav2GlideslopeActive),
    Rule(FirstOfficerPointers),
    Rule(FmsFeed),
    Token(179, &S::FmaThrustMode),
    Token(180, &S::FmaRollMode),
    Token(181, &S::FmaPitchMode),
    Token(182, &S::FmaRollArmed),
    Token(183, &S::FmaPitchArmed),
    Token(184, &S::FmaCwsRoll),
    Token(185, &S::FmaCwsPitch),
    Token(186, &S::FmaAutopilotMode),
    Single(187, &S::EfisMinsValue),
    Token(188, &S::FrameActiveWaypoint),
    Int(189, &S::EfisNavSwitchL),
    Int(190, &S::EfisNavSwitchR),
    Rule(NdRange),
    Int(192, &S::EfisAnalog106),
    Rule(NdMode),
    Int(194, &S::EfisSwitch69),
    Int(195, &S::EfisSwitch70),
    Rule(ShowAirports),
    Flag(197, &S::EfisSwitch75),
    Flag(198, &S::EfisSwitch76),
    Flag(199, &S::EfisSwitch77),
    Rule(ShowStations),
    Rule(ShowWaypoints),
    Flag(202, &S::EfisSwitch71),
    Single(203, &S::Adf2Freq),
    Single(204, &S::Adf2Bearing),
    Text(205, &S::Adf2Ident, 3),
    Int(206, &S::GpsSwitch),
    Int(207, &S::Autobrake),
    Rule(PanelPower),
    Int(209, &S::AvionicsSwitch),
    Int(210, &S::Autofeather),
    Int(211, &S::PropSync),
    Single(212, &S::AsiPressure),
    Single(213, &S::BatteryVoltage),
    Single(214, &S::TotalLoadAmps),
    Single(215, &S::BatteryLoad),
    Single(216, &S::MainBusVoltage),
    Single(217, &S::MainBusAmps),
    Single(218, &S::AvionicsBusVoltage),
    Single(219, &S::AvionicsBusAmps),
    Single(220, &S::HotBatteryBusVoltage),
    Single(221, &S::HotBatteryBusAmps),
    Single(222, &S::BatteryBusVoltage),
    Single(223, &S::BatteryBusAmps),
    Rule(StatusTexts),
    Rule(FlapLayout),
};

template <class T>
T& At(PanelState& s, const Target& target) {
    return s.*std::get<T PanelState::*>(target);
}

void TakeRow(PanelState& s, Tail& t, const TailRow& row) {
    switch (row.read) {
        case Read::Integer:
            if (const auto at = std::get_if<int16_t& (*)(PanelState&)>(&row.target))
                (*at)(s) = t.Int(row.slot);
            else
                At<int16_t>(s, row.target) = t.Int(row.slot);
            return;
        case Read::Long:
            At<int32_t>(s, row.target) = t.Long(row.slot);
            return;
        case Read::Single:
            At<float>(s, row.target) = t.Single(row.slot);
            return;
        case Read::Flag:
            At<int16_t>(s, row.target) = t.Flag(row.slot);
            return;
        case Read::Token:
            At<std::string>(s, row.target) = t.Text(row.slot);
            return;
        case Read::Text:
            At<std::string>(s, row.target) = Fields::Text(t.Token(row.slot), row.width);
            return;
    }
}

}  // namespace tail

// The tail, row by row in the frame's order: what a rule combines is read before it.
void ApplyTail(PanelState& s, Fields& f, const IntakeContext& ctx, FrameIntakeActions& a) {
    tail::Tail t(f);
    for (const tail::TailRow& row : tail::kTail) {
        if (row.rule)
            row.rule(s, t, ctx, a);
        else
            tail::TakeRow(s, t, row);
    }
}

}  // namespace

void ApplyFrame(PanelState& s, const IntakeContext& ctx, FrameIntakeActions& actions) {
    struct AtEnd {
        FrameIntakeActions& actions;
        ~AtEnd() { actions.FrameRead(); }
    } atEnd{actions};
    int16_t engines = 0;
    Refused refused;
    {
        Fields fixed(s, 1, actions, refused);
        ApplyFixed(s, fixed, actions, engines);
    }
    Fields f(s, engines, actions, refused);
    ApplyEngines(s, f, engines);
    s.FrameEngines = engines;
    ApplyTail(s, f, ctx, actions);
    WriteBackFlags(s, f);
}

bool TakeFrame(std::string_view frame, PanelState& s, const IntakeContext& ctx,
               FrameIntakeActions& actions) {
    std::string fault;
    switch (SplitFrame(frame, s, &fault)) {
        case Split::NoFrame:
            return false;
        case Split::Refused:
            if (s.ReportedOnce.insert(fault).second)
                actions.FrameRefused("Skyrend data: " + fault +
                                     "; it is not taken, the panel keeps the last good frame");
            return true;
        case Split::Taken:
            ++s.FramesApplied;
            ApplyFrame(s, ctx, actions);
            return true;
    }
    return true;
}

void SmoothValues(PanelState& s) {
    s.BallDeflection = (s.CurrentBall + 1) / 7;
    if (s.BallDeflection > 18) s.BallDeflection = 18;
    if (s.BallDeflection < -18) s.BallDeflection = -18;
    s.SmoothAlt = s.SmoothAlt + (s.CurrentAlt - s.SmoothAlt) * 0.5f;
    s.SmoothIAS = s.SmoothIAS + (s.CurrentIAS - s.SmoothIAS) * 0.5f;
    s.FdPitchSmooth = s.FdPitchSmooth + (s.FdPitch - s.FdPitchSmooth) * s.SlowSmoothing;
    s.FdBankSmooth = s.FdBankSmooth + (s.FdBank - s.FdBankSmooth) * s.SlowSmoothing;
    if (std::fabs(s.CurrentHeading - s.SmoothHeading) > 180) s.SmoothHeading = s.CurrentHeading;
    s.SmoothHeading = s.SmoothHeading + (s.CurrentHeading - s.SmoothHeading) * s.SlowSmoothing;
    if (s.SmoothHeading < 0) s.SmoothHeading += 360;
    s.SmoothPitch = s.SmoothPitch + (s.CurrentPitch - s.SmoothPitch) * s.FastSmoothing;
    if (std::fabs(s.CurrentBank - s.SmoothBank) > 180) s.SmoothBank = s.CurrentBank;
    s.SmoothBank = s.SmoothBank + (s.CurrentBank - s.SmoothBank) * s.FastSmoothing;
}

}  // namespace panel
