// The custom gauges (needles bound to any frame field, smoothed) and the annunciator panel
// (the lamp colours by the battery, the "Mooney" lamp layout).

#include <functional>
#include <initializer_list>

#include "displays/instruments/GaugeDrive.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/frmPanel.h"
#include "platform/vb/Conversions.h"

namespace instruments {

using panel::PanelState;

void DisplayCustom(frmPanel& p, PanelState& s, int16_t offset) {
    InstrumentState& st = Instruments();
    for (panel::VistrelControl* c : p.Custom.Elements()) {
        const size_t i = static_cast<size_t>(c->Index());
        DriveGauge(*c, "DisplayAcf Error: ", s, kNoFlag, [&](UserVistrel& g) {
            const int16_t n = g.Needles();
            // The table grows with the gauges and needles a panel has.
            if (st.CustomNeedles.size() <= i) st.CustomNeedles.resize(i + 1);
            std::vector<float>& smoothed = st.CustomNeedles[i];
            if (n > 0 && smoothed.size() < static_cast<size_t>(n))
                smoothed.resize(static_cast<size_t>(n), 0.0f);
            for (int16_t k = 0; k < n; ++k) {
                g.NeedleID(k);
                const std::string parameter = g.NeedleParameter();
                const int16_t slot = vb::CInt(std::string_view(parameter));
                const int32_t index =
                    slot < 45 ? slot : vb::CLng(vb::CDbl(std::string_view(parameter)) + offset);
                const double v = FieldDouble(s, index);
                float& e = smoothed[static_cast<size_t>(k)];
                // Without a reading the needle is off its dial, and comes back from where one
                // never good starts rather than from the last good value.
                const bool reading = s.BoundValueHasReading(index);
                e = reading ? static_cast<float>(e + (v - e) * s.SlowSmoothing) : 0.0f;
                g.NeedleValue(g.NeedleScalar() * static_cast<double>(e));
                st.NoReading.Needle(g, k, reading);
            }
        });
    }
}

namespace {

// The "Mooney" annunciator: each lamp is a pair of captions lit in its colour while its
// condition holds, else grey. The pair 2, 3 has no source and stays grey. A condition is
// worked out from the fields it names: while one of them has no reading it holds for
// nothing, so no lamp says what the last good values said.
enum class Lit { Green, Amber, Red };
struct AnnLamp {
    int16_t caption;
    Lit colour;
    bool (*on)(const PanelState&);
};
bool Slots(const PanelState& s, std::initializer_list<int32_t> slots) {
    for (int32_t slot : slots)
        if (!s.SlotHasReading(slot)) return false;
    return true;
}
const AnnLamp kMooneyLamps[] = {
    {0, Lit::Green, [](const PanelState& s) { return s.HasGearPosition() && s.GearDown; }},
    {2, Lit::Red, [](const PanelState&) { return false; }},
    {4, Lit::Red, [](const PanelState& s) { return s.HasGearPosition() && s.GearInTransit; }},
    {6, Lit::Amber,
     [](const PanelState& s) {
         return s.EngineHasReading(&PanelState::EngRPM1, 1) && s.EngRPM1[1] < 10;
     }},
    // The main and auxiliary tanks of a side are fields 40 and 38, 41 and 39.
    {8, Lit::Red,
     [](const PanelState& s) {
         return s.FieldHasReading(40) && s.FieldHasReading(38) && s.FuelMainLeft < 10 &&
                s.FuelAuxLeft < 10;
     }},
    {12, Lit::Red,
     [](const PanelState& s) {
         return s.FieldHasReading(41) && s.FieldHasReading(39) && s.FuelMainRight < 10 &&
                s.FuelAuxRight < 10;
     }},
    {14, Lit::Red,
     [](const PanelState& s) {
         return Slots(s, {106}) && (s.MagnetoSwitch == 4 || s.MagnetoSwitch == 1);
     }},
    {16, Lit::Amber, [](const PanelState& s) { return Slots(s, {105}) && s.Spoilers != 0; }},
    {20, Lit::Green, [](const PanelState& s) { return Slots(s, {114}) && s.CarbHeat != 0; }},
    {24, Lit::Green, [](const PanelState& s) { return Slots(s, {113}) && s.PitotHeat != 0; }},
    {26, Lit::Green, [](const PanelState& s) { return Slots(s, {159}) && s.Slot157To160[2] != 0; }},
};

constexpr int32_t kAnnOff = 0x808080;

}  // namespace

void DisplayAnn(frmPanel& p, PanelState& s) {
    panel::LightingColors& l = s.Lighting;
    if (s.BatterySwitch != 0) {
        l.Green = 0x00FF00;
        l.Amber = 0x40A2FF;
        l.Red = 0x0000FF;
    } else {
        l.Green = l.Amber = l.Red = kAnnOff;
    }
    panel::TrapGauge(panel::PanelGauge(p.MainAnn), "DisplayAnn Error: ", [&] {
        UserVistrel& g = p.MainAnn.Gauge();
        if (g.CodeBase() == "Mooney") {
            for (const AnnLamp& lamp : kMooneyLamps) {
                const int32_t lit = lamp.colour == Lit::Green   ? l.Green
                                    : lamp.colour == Lit::Amber ? l.Amber
                                                                : l.Red;
                const int32_t c = lamp.on(s) ? lit : kAnnOff;
                ColourCaption(g, lamp.caption, c);
                ColourCaption(g, static_cast<int16_t>(lamp.caption + 1), c);
            }
        }
        RenderGauge(g);
    });
}

}  // namespace instruments
