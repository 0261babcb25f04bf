// The autopilot displays (the jet mode panel's buttons and value windows, the GA annunciator
// strip) and the value labels (the MFD's values, the custom labels showing any frame field as a
// number or as a two-colour lamp).

#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace instruments {

namespace {

using panel::PanelState;

// The jet panel's buttons, in the order they are lit, and the flag each shows. Buttons 8 and 9
// show two further mode flags that nothing sets.
struct Button {
    int16_t n;
    int16_t PanelState::*flag;
};
constexpr Button kButtons[] = {
    {3, &PanelState::McpAtSpd},    {2, &PanelState::McpAltHld}, {6, &PanelState::McpLocHld},
    {7, &PanelState::McpBcHld},    {1, &PanelState::McpHdgHld}, {4, &PanelState::McpSpd},
    {0, &PanelState::McpApDiscon}, {5, &PanelState::McpVorLoc}, {8, nullptr}};

void LightButton(agauge::AGauge& a, int16_t n, bool set, const PanelState& s) {
    a.CaptionID(n);
    a.CaptionColor(set ? colour::kBlack : s.Lighting.Text);
    if (set && n == 6) a.Caption(vb::Variant(std::string(s.McpGsHld > 0 ? "APR" : "LOC")));
    a.TicID(n);
    a.TicColor(set ? colour::kGreen : 0x606060);
}

void AutoP(agauge::AGauge& a, const PanelState& s) {
    for (const Button& b : kButtons) LightButton(a, b.n, b.flag && s.*b.flag > 0, s);
    auto window = [&a](int16_t caption, const vb::Variant& v) {
        a.CaptionID(caption);
        a.Caption(v);
    };
    // A target without a reading reads as none (tail slots 131 to 136, 84).
    // Each as its own type (a Single reads as a Single), or the value without a reading.
    auto value = [&s](int32_t slot, auto v) {
        return s.SlotHasReading(slot) ? vb::Variant(v) : vb::Variant(noreading::kValue);
    };
    window(17, value(131, s.McpAlt));
    window(16, s.SlotHasReading(132) ? vb::Variant(vb::CInt(s.McpHeading))
                                     : vb::Variant(noreading::kValue));
    // One speed window shows: the Mach while the changeover has the speed in Mach, else the
    // indicated airspeed; the other stays blank, as they share one box.
    const bool mach = s.McpCo != 0;
    window(20, mach ? value(134, TruncateToHundredths(s.McpMach)) : vb::Variant(std::string()));
    window(19, mach ? vb::Variant(std::string()) : value(135, s.McpSpeed));
    window(18, value(136, s.McpVSpeed));
    window(15, value(84, s.NavRadios[1].SelectedCourse));
    LightButton(a, 9, false, s);
}

void ApGa(agauge::AGauge& a, const PanelState& s) {
    constexpr int32_t kLit = 0x80C0FF, kDark = 0x808080, kModeOn = 0x0000FF, kModeOff = 0;
    auto lamp = [&a](int16_t t, bool on) {
        a.TicID(t);
        a.TicColor(on ? kLit : kDark);
    };
    lamp(0, s.McpApDiscon > 0);
    a.CaptionID(8);
    lamp(1, s.McpHdgHld > 0);
    if (s.McpHdgHld > 0) {
        a.Caption(vb::Variant(std::string("HDG")));
        a.CaptionColor(kModeOn);
    } else {
        a.CaptionColor(kModeOff);
    }
    // The lateral modes share caption 9: back course over approach over NAV.
    struct Lateral {
        int16_t tic;
        int16_t PanelState::*flag;
        const char* text;
    };
    static constexpr Lateral kLateral[] = {{2, &PanelState::McpVorLoc, "NAV"},
                                           {3, &PanelState::McpLocHld, "APR"},
                                           {4, &PanelState::McpBcHld, "BC"}};
    bool any = false;
    for (const Lateral& l : kLateral) {
        const bool on = s.*l.flag > 0;
        a.CaptionID(9);
        lamp(l.tic, on);
        if (on) {
            a.Caption(vb::Variant(std::string(l.text)));
            a.CaptionColor(kModeOn);
            any = true;
        }
    }
    if (!any) {
        a.CaptionID(9);
        a.CaptionColor(kModeOff);
    }
    lamp(5, s.McpAltHld > 0);
    a.NeedleID(0);
    a.NeedleValue(vb::Variant(s.SlotReading(131, s.McpAlt)));
    a.NeedleID(1);
    a.NeedleValue(vb::Variant(s.SlotReading(136, s.McpVSpeed)));
    lamp(6, false);
    lamp(7, false);
}

}  // namespace

void DisplayAP(frmPanel& p, PanelState& s) {
    panel::TrapGauge(panel::PanelGauge(p.AutoP), "DisplayAP Error: ", [&] {
        if (p.AutoP.Visible()) AutoP(p.AutoP, s);
    });
    panel::TrapGauge(panel::PanelGauge(p.ApGa), "DisplayAP Error: ", [&] {
        if (p.ApGa.Visible()) ApGa(p.ApGa, s);
    });
}

void DisplayLabel(frmPanel& p, PanelState& s) {
    const char* prefix = "Displaylabel Error: ";
    // A value without a reading reads as none (fields 43, 152, 115, 121).
    const std::string values[5] = {
        panel::TextOr(s.FieldHasReading(43), Text(static_cast<int32_t>(vb::CLng(s.FuelOnBoard)))),
        panel::TextOr(s.SlotHasReading(152), Text(static_cast<int32_t>(vb::CLng(s.GrossWeight)))),
        panel::TextOr(s.SlotHasReading(115), Text(s.CurrentTAT)),
        panel::TextOr(s.SlotHasReading(121), Text(s.CurrentOAT)), "-X-"};
    for (int16_t i = 0; i <= 4; ++i) {
        if (!p.MfdActiveVal.Exists(i)) continue;
        forms::Label& l = p.MfdActiveVal(i);
        panel::TrapGauge(panel::PanelGauge(l), prefix, [&] {
            if (l.Visible()) l.SetCaption(values[i]);
        });
    }
    const int32_t offset = 34 * static_cast<int32_t>(s.FrameEngines);
    for (forms::Label* l : p.CustomVal.Elements()) {
        panel::TrapGauge(panel::PanelGauge(*l), prefix, [&] {
            if (!l->Visible()) return;
            const std::string& tag = l->Tag();
            if (!vb::IsNumeric(tag)) return;
            const double field = vb::CDbl(std::string_view(tag));
            if (field >= 512) return;
            const int32_t index = field < 45 ? vb::CLng(field) : vb::CLng(field + offset);
            const bool reading = s.BoundValueHasReading(index);
            const float v = reading ? FieldSingle(s, index) : 0.0f;
            l->SetCaption(panel::TextOr(reading, Text(modClient::RoundToDecimals(v, 2))));
            std::string colours = l->ToolTipText();
            if (colours.empty()) return;
            const int32_t above = vb::CLng(std::string_view(modMain::NextField(colours, ' ')));
            const int32_t otherwise = vb::CLng(std::string_view(modMain::NextField(colours, ' ')));
            l->SetCaption("");
            l->SetBackColor(v > 0 ? above : otherwise);
        });
    }
}

}  // namespace instruments
