// The status gauges of an EICAS-like display: trim indicator, thrust mode annunciator, the
// general annunciator's seven status lines, gear indicator and linear flap indicator.
//
// The gear and flap indicators disappear while there is nothing to show (gear up, flaps up): a
// parked gauge is hidden and flagged as parked, so that it keeps its place (which a save writes)
// and comes back there.

#include <optional>
#include <string>

#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/FlapDetents.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "shell/modMain.h"

namespace instruments {

namespace {

using panel::PanelState;

constexpr const char* kPrefix = "DisplayMiscv Error: ";
constexpr int32_t kPhaseSlot = 176;
// The phase whose thrust mode the TOGA switch picks, and the MCP word that holds the switch.
constexpr int16_t kGoAroundPhase = 6;
constexpr int32_t kMcpWord3Slot = 130;
constexpr int32_t kFlapsSlot = 139;
constexpr int32_t kLeverSlot = 104;
constexpr int32_t kGearNoseSlot = 141;
constexpr int32_t kElevatorTrimSlot = 116;
constexpr int32_t kParkingBrakesSlot = 112, kSpoilersSlot = 105, kAutobrakeSlot = 207;
// Where a pointer stands out of sight, as a tic's radii or a caption's Y of -99 do.
constexpr double kOutOfSight = -99;

// Runs the work of a status gauge while it is shown, or parked by this display.
template <class Work>
void Status(agauge::AGauge& a, bool parked, Work&& work) {
    panel::TrapGauge(panel::PanelGauge(a), kPrefix, [&] {
        if (a.Visible() || parked) work();
    });
}

void Park(agauge::AGauge& a, bool& parked, bool park) {
    if (park == parked) return;
    parked = park;
    a.SetVisible(!park);
}

void TrimInd(agauge::AGauge& a, const PanelState& s) {
    a.Let(20, vb::Variant(int16_t{1}));
    a.CaptionID(1);
    const bool inverted = a.CaptionText() == "1";
    const double x = 2.0 * s.ElevatorTrim / 16383;
    // A trim without a reading has no place on the scale: the pointer is taken out of sight.
    if (!s.SlotHasReading(kElevatorTrimSlot))
        a.Let(25, vb::Variant(kOutOfSight));
    else
        a.Let(25, vb::Variant(inverted ? 0.1 - x : x + 0.1));
    const int holds = s.McpAltHld + s.McpGsHld + s.McpAttHld + s.McpLocHld;
    a.TicID(9);
    a.TicColor(holds != 0 ? colour::kRed : s.Lighting.Text);
}

void StatusLine(agauge::AGauge& a, int16_t caption, const std::string* text, float base,
                int32_t c) {
    a.CaptionID(caption);
    if (text) a.Caption(vb::Variant(*text));
    a.CaptionX(modMain::TextCenterOffset(a.CaptionText(), a.PixelWidth(), base));
    a.CaptionColor(c);
}

// A radio head's active frequency as the status line writes it: the head's own value, none
// while the head reads no frequency (its frequency had no reading).
std::string HeadText(const vb::Variant& v, const char* format) {
    const std::optional<double> f = vb::TryCDbl(vb::CStr(v));
    return f ? vb::Format(*f, format) : std::string(panel::kNoReading);
}

void GenAnn(agauge::AGauge& a, frmPanel& p, const PanelState& s) {
    using colour::kWhite;
    const int32_t back = s.Colors.Gauge;
    const std::string tat = "TAT " + panel::TextOr(s.SlotHasReading(115), Text(s.CurrentTAT));
    StatusLine(a, 1, &tat, 0, kWhite);
    const std::string xpdr = "XPDR " + HeadText(p.NavCom(4).NeedleValue(), "0000");
    StatusLine(a, 2, &xpdr, 0.05f, kWhite);
    agauge::AGauge& com = p.NavCom(0);
    com.NeedleID(0);
    const std::string comm = "COMM " + HeadText(com.NeedleValue(), "000.00");
    StatusLine(a, 3, &comm, 0.05f, kWhite);
    // A switch without a reading says neither state: its line shows kNoReading in white.
    const bool brakes = s.SlotHasReading(kParkingBrakesSlot);
    const std::string park =
        brakes ? "PARK BRAKES SET" : std::string("PARK BRAKES ") + panel::kNoReading;
    StatusLine(a, 4, &park, 0, !brakes || s.ParkingBrakes == 1 ? kWhite : back);
    const int16_t sp = s.Spoilers;
    const bool spoilersRead = s.SlotHasReading(kSpoilersSlot);
    const std::string spoilers = !spoilersRead ? std::string("SPL ") + panel::kNoReading
                                 : sp <= 4000  ? "SPL RET"
                                 : sp <= 4800  ? "SPL ARM"
                                               : "SPL EXT";
    StatusLine(a, 5, &spoilers, 0,
               !spoilersRead || sp <= 4000 ? kWhite
               : sp <= 4800                ? colour::kOrange
                                           : colour::kRed);
    const bool pitot = s.PitotHeat > 0;
    const std::string heat = !s.SlotHasReading(113) ? std::string("PITOT HEAT ") + panel::kNoReading
                             : pitot                ? "PITOT HEAT ON"
                                                    : "PITOT HEAT OFF";
    StatusLine(a, 6, &heat, pitot ? 0 : -0.04f, kWhite);
    static constexpr std::pair<int16_t, const char*> kAutobrake[] = {{0, "AUTOBRAKES  RTO"},
                                                                     {2, "AUTOBRAKES  1"},
                                                                     {3, "AUTOBRAKES  2"},
                                                                     {4, "AUTOBRAKES  3"},
                                                                     {5, "AUTOBRAKES  MAX"}};
    const bool autobrake = s.SlotHasReading(kAutobrakeSlot);
    std::string setting = std::string("AUTOBRAKES  ") + panel::kNoReading;
    bool known = !autobrake;
    for (const auto& [v, t] : kAutobrake)
        if (autobrake && v == s.Autobrake) setting = t, known = true;
    StatusLine(a, 7, known ? &setting : nullptr, 0, autobrake && s.Autobrake == 1 ? back : kWhite);
}

void GearInd(agauge::AGauge& a, const PanelState& s, bool& parked) {
    const float gear = s.GearNose;
    // A gear position without a reading is nothing to show: no "DOWN" from the last good one.
    if (gear <= 0 || !s.SlotHasReading(kGearNoseSlot)) {
        Park(a, parked, true);
        return;
    }
    Park(a, parked, false);
    a.TicID(0);
    a.CaptionID(0);
    if (gear < 16383) {
        a.TicColor(colour::kRed);
        a.TicID(1);
        a.TicColor(colour::kRed);
        a.TicID(0);
        a.Caption(vb::Variant(std::string()));
    } else if (gear == 16383) {
        a.TicColor(colour::kGreen);
        a.TicID(1);
        a.TicColor(colour::kBlack);
        a.TicID(0);
        a.Caption(vb::Variant(std::string("DOWN")));
    }
}

void FlapLin(agauge::AGauge& a, const PanelState& s, InstrumentState& st) {
    // The flaps the panel's window sets when it comes to the front are no reading: until a
    // frame has given the flaps, and the lever's step with them, the gauge stays as it is.
    if (!s.TakenFromFrame(TailIndex(s, kFlapsSlot))) return;
    // Flaps without a reading are nothing to show, as the gear is: no position placed from the
    // last good one.
    if (s.FlapsLeft <= 0 || !FlapsRead(s)) {
        Park(a, st.FlapLinParked, true);
        return;
    }
    Park(a, st.FlapLinParked, false);
    const double max = MaxFlapAngle();
    // No detent table yet (the flap indicator's set-up builds it): nothing to place the flaps
    // against.
    if (max == 0) return;
    // The lever's detent is worked out from the lever (slot 104): without its reading the
    // lever's pointer has no place on the scale (out of sight) and its detent reads none. On the
    // oldest simulators the flaps' position is the lever's too.
    // Nor without the raw travel of one detent (slot 244): a link or a simulator that gives
    // none has no detent to divide the lever by.
    const bool lever = s.SlotHasReading(kLeverSlot) && panel::FlapIncrement() > 0;
    if (SimulatorVersion() < 2) {
        const int16_t d = SetFlaps98(s.FlapIndex);
        st.CurrentFlapDetent = d;
        st.LeverDetent = d;
    } else {
        st.CurrentFlapDetent = vb::CInt(static_cast<double>(s.FlapsLeft) / 16383 * max);
        if (lever) {
            const int16_t record = vb::CInt(vb::DivDouble(s.FlapIndex, panel::FlapIncrement()) + 1);
            if (record < 0 || record > 16)
                vb::Raise(vb::err::SubscriptOutOfRange,
                          "flap lever detent " + std::to_string(record) + " is outside the table");
            st.LeverDetent = FlapDetents()[static_cast<size_t>(record)].Angle;
        }
    }
    a.TicID(2);
    a.Let("TicOuterRadius", vb::Variant(Text(static_cast<float>(
                                2.2 - 4.2 * vb::DivDouble(st.CurrentFlapDetent, max)))));
    if (!lever) {
        a.TicID(3);
        a.Let("TicInnerRadius", vb::Variant(Text(static_cast<float>(kOutOfSight))));
        a.Let("TicOuterRadius", vb::Variant(Text(static_cast<float>(kOutOfSight))));
        a.CaptionID(5);
        a.Caption(vb::Variant(std::string(panel::kNoReading)));
        return;
    }
    const float y = static_cast<float>(2.2 - 4.2 * vb::DivDouble(st.LeverDetent, max));
    a.TicID(3);
    a.Let("TicInnerRadius", vb::Variant(Text(y)));
    a.Let("TicOuterRadius", vb::Variant(Text(static_cast<double>(y) - 0.15)));
    a.CaptionID(5);
    a.Caption(vb::Variant(st.LeverDetent));
    a.CaptionY(static_cast<float>(1.9 - 3.8 * vb::DivDouble(st.LeverDetent, max)));
}

}  // namespace

std::string ThrustModeText(int16_t phase, int16_t toga) {
    switch (phase) {
        case 1:
            return "---";
        case 2:
            return "T/O";
        case 3:
            return "CLB";
        case 4:
        case 5:
            return "CRZ";
        case 6:
            return toga > 0 ? "G/A" : "CON";
        default:
            // A go-around is flown from the approach: TOGA then reads G/A there too.
            if (phase >= 7) return toga > 0 ? "G/A" : "---";
            return "CON";
    }
}

void DisplayMisc(frmPanel& p, PanelState& s) {
    InstrumentState& st = Instruments();
    Status(p.TrimInd, false, [&] { TrimInd(p.TrimInd, s); });
    Status(p.ModeInd, false, [&] {
        // The thrust mode is the flight phase's, and from the go-around phase on the TOGA
        // switch's too: none while either has no reading.
        if (!s.SlotHasReading(kPhaseSlot)) {
            p.ModeInd.Caption(vb::Variant(std::string(panel::kNoReading)));
            return;
        }
        const int16_t phase = vb::CInt(std::string_view(FieldText(s, TailIndex(s, kPhaseSlot))));
        if (phase >= kGoAroundPhase && !s.SlotHasReading(kMcpWord3Slot)) {
            p.ModeInd.Caption(vb::Variant(std::string(panel::kNoReading)));
            return;
        }
        p.ModeInd.Caption(vb::Variant(ThrustModeText(phase, s.McpToga)));
    });
    Status(p.GenAnn, false, [&] { GenAnn(p.GenAnn, p, s); });
    Status(p.GearInd, st.GearIndParked, [&] { GearInd(p.GearInd, s, st.GearIndParked); });
    Status(p.FlapLin, st.FlapLinParked, [&] { FlapLin(p.FlapLin, s, st); });
}

}  // namespace instruments
