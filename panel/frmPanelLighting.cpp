// Gauge colours, panel power with the black cockpit, and day and night lighting.

#include <algorithm>
#include <array>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "shell/ShellGlobals.h"

namespace {

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

// --- gauge colours ---------------------------------------------------------------------------

void frmPanel::SetGaugeBackColors(int32_t OldBCol, int32_t BCol) {
    for (panel::GaugeCollection* c : {&colAcfGauges, &colNavGauges, &colEngGauges, &colFuelGauges})
        SetGaugeCommonColors(*c);
    for (panel::GaugeCollection* c :
         {&colDigGauges, &colTapeGauges, &colRadioGauges, &colMiscGauges})
        SetBackColors(*c, OldBCol, BCol);
}

void frmPanel::SetGaugeCommonColors(const panel::GaugeCollection& acoll) {
    const panel::PanelState& s = panel::State();
    for (panel::PanelGauge g : acoll) {
        if (s.Setup.GaugeCol == 1) g.Let("BackColor", vb::Variant(s.Colors.Gauge));
        if (s.Setup.FrameCol == 1) g.Let("FrameColor", vb::Variant(s.Colors.FrameDay));
        if (IsOneOf(g.Name(), {"EngInd", "EngAnn", "AInd"})) continue;
        if (s.Setup.Border == 1)
            g.Let("GaugeBorderStyle", vb::Variant(static_cast<int32_t>(s.Setup.ShowBorder)));
        if (s.Setup.Frame != 1) {
            g.Let("FramePicture", vb::Variant(std::string()));
            g.Let("HasFrameImage", vb::Variant(false));
        }
    }
}

void frmPanel::SetBackColors(const panel::GaugeCollection& acoll, int32_t OldBCol, int32_t BCol) {
    if (acoll.empty()) return;
    const int32_t gaugeColour = panel::State().Colors.Gauge;
    for (panel::PanelGauge g : acoll) {
        agauge::AGauge* a = g.AGauge();
        if (!a) continue;
        a->SetBackColor(BCol);
        // Tics drawn in the old back colour were meant to vanish against it: they follow.
        for (int16_t i = 0; i < a->Tics(); ++i) {
            a->TicID(i);
            if (a->TicColor() == OldBCol) a->TicColor(BCol);
        }
        if (g.Name() == "NavCom") {
            a->NeedleID(0);
            a->NeedleColor(gaugeColour);
            a->NeedleID(1);
            a->NeedleColor(gaugeColour);
            if (g.Index() != 7) {
                a->TicID(0);
                a->TicColor(0);
            }
            if (g.Index() == 6) {
                a->TicID(1);
                a->TicColor(0);
            }
        } else if (g.Name() == "ApGa") {
            a->TicID(8);
            a->TicColor(0);
        }
    }
}

// --- panel power -----------------------------------------------------------------------------

void frmPanel::BlankGauges(int16_t blank) {
    auto renderBlank = [blank](panel::PanelGauge g) {
        if (UserVistrel* v = g.Vistrel())
            v->RenderBlank(blank);
        else if (agauge::AGauge* a = g.AGauge())
            a->RenderBlank(blank);
    };
    // Power coming back restores each control as it was when power went off, so a control its
    // set-up keeps hidden stays hidden.
    auto hide = [this, blank](panel::PanelGauge g) {
        forms::Control& c = g.Control();
        if (blank == 1) {
            blanked_.emplace_back(&c, c.Visible());
            c.SetVisible(false);
            return;
        }
        bool visible = true;
        for (auto it = blanked_.begin(); it != blanked_.end(); ++it)
            if (it->first == &c) {
                visible = it->second;
                blanked_.erase(it);
                break;
            }
        c.SetVisible(visible);
    };
    if (blank != 1) {
        // Forget controls that are no longer on the panel.
        std::vector<std::pair<forms::Control*, bool>> kept;
        std::vector<panel::PanelGauge> all = AllGauges();
        for (auto& entry : blanked_)
            for (const panel::PanelGauge& g : all)
                if (&g.Control() == entry.first) {
                    kept.push_back(entry);
                    break;
                }
        blanked_ = std::move(kept);
    } else {
        blanked_.clear();
    }
    for (panel::GaugeCollection* c :
         {&colGlassGauges, &colAcfGauges, &colNavGauges, &colFuelGauges})
        for (panel::PanelGauge g : *c) renderBlank(g);
    for (panel::PanelGauge g : colMiscGauges) hide(g);
    for (panel::PanelGauge g : colEngGauges) {
        if (g.Name() == "EngAnn")
            hide(g);
        else
            renderBlank(g);
    }
    for (panel::GaugeCollection* c : {&colDigGauges, &colTapeGauges, &colVBControls})
        for (panel::PanelGauge g : *c) hide(g);
}

// --- the wait for flight data and the status line ----------------------------------------------

void frmPanel::WaitForFlightData() {
    if (waiting_) return;
    waiting_ = true;
    heldOff_.clear();
    for (panel::PanelGauge g : AllGauges()) {
        forms::Control& c = g.Control();
        heldOff_.emplace_back(&c, c.Visible());
        c.SetVisible(false);
    }
    ShowStatusLine();
}

void frmPanel::EndWaitForFlightData() {
    if (!waiting_) return;
    waiting_ = false;
    // Gauges the panel no longer has are not in AllGauges: only those it has come back.
    for (panel::PanelGauge g : AllGauges()) {
        forms::Control& c = g.Control();
        for (const auto& [control, visible] : heldOff_)
            if (control == &c) c.SetVisible(visible);
    }
    heldOff_.clear();
    ShowStatusLine();
}

void frmPanel::SayFaults(const shell::FaultList& faults) {
    faults_ = faults;
    faultsPage_.Follow(faults_.listed.size());
    ShowStatusLine();
}

namespace {

// The band of the panel's foot where a line of `height` covers no shown gauge: the lowest free
// band across the whole width, else the widest stretch of the foot that no gauge reaches down
// to. Twips; gauges given as (left, top, right, bottom).
struct Band {
    float left, top, width;
};
Band FreeBand(const std::vector<std::array<float, 4>>& gauges, float width, float height,
              float lineHeight) {
    auto meets = [&](const std::array<float, 4>& g, float top) {
        return g[1] < top + lineHeight && g[3] > top;
    };
    for (float top = height - lineHeight; top >= 0;) {
        // Above every gauge the band meets, until it meets none.
        float above = top;
        for (const auto& g : gauges)
            if (meets(g, top)) above = std::min(above, g[1] - lineHeight);
        if (above == top) return {0, top, width};
        top = above;
    }
    // No free band across: the widest gap at the foot between the gauges that reach it.
    const float top = std::max(0.0f, height - lineHeight);
    std::vector<std::pair<float, float>> taken;
    for (const auto& g : gauges)
        if (g[1] < height && g[3] > top) taken.emplace_back(g[0], g[2]);
    std::sort(taken.begin(), taken.end());
    Band best{0, top, 0};
    float x = 0;
    for (const auto& [l, r] : taken) {
        if (l - x > best.width) best = {x, top, l - x};
        x = std::max(x, r);
    }
    if (width - x > best.width) best = {x, top, width - x};
    return best;
}

// The lines a text takes on the status line in a band `width` twips wide: each of its rows (a
// text that says what to do may give that a row of its own) wrapped at its words, a character
// taken as wide as the line's bold 9-point letters are at most on average (8 pixels), and a
// word longer than a line as the lines it fills.
int LinesFor(const std::string& text, float width) {
    constexpr float kCharTwips = 8 * 15;
    const size_t perLine = static_cast<size_t>(std::max(1.0f, width / kCharTwips - 1));
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        size_t used = 0;
        int rowLines = 1;
        size_t at = start;
        while (at < end) {
            size_t space = text.find(' ', at);
            if (space == std::string::npos || space > end) space = end;
            size_t word = space - at;
            if (word > 0 && text[space - 1] == '\r') --word;
            const size_t need = used == 0 ? word : used + 1 + word;
            if (need <= perLine || used == 0) {
                used = need;
            } else {
                ++rowLines;
                used = word;
            }
            while (used > perLine) {
                ++rowLines;
                used -= perLine;
            }
            at = space + 1;
        }
        lines += rowLines;
        start = end + 1;
    }
    return lines;
}

}  // namespace

void frmPanel::ShowStatusLine() {
    // Every fault still current within reach: the count on the line, the list on hover a page
    // at a time, a click for the next.
    const std::string text = !faults_.listed.empty() ? shell::FaultLine(faults_)
                             : waiting_             ? std::string(kWaitingText)
                                                    : "";
    lblStatus.SetToolTipText(faultsPage_.Tip(faults_));
    if (text.empty()) {
        lblStatus.SetVisible(false);
        return;
    }
    // One line of the panel's foot, readable over any background: light text on black, where
    // it covers no gauge that shows. Where no line is free across the panel, the stretch of the
    // foot left between the gauges may be too narrow for a fault's words: the line then takes
    // as many lines there as leave its text the most room (up to three), wrapped, so that it is
    // not cut short. A text of more rows or words than that room holds takes more lines, where
    // the foot has them free.
    constexpr float kLineHeight = 300;  // twips
    constexpr int kMostLines = 3;
    constexpr int kMostTextLines = 6;
    const std::string caption = " " + text;
    std::vector<std::array<float, 4>> shown;
    for (panel::PanelGauge g : AllGauges()) {
        const forms::Control& c = g.Control();
        if (c.Visible())
            shown.push_back({c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()});
    }
    Band band = FreeBand(shown, ScaleWidth(), ScaleHeight(), kLineHeight);
    int lines = 1;
    if (band.width < ScaleWidth())
        for (int n = 2; n <= kMostLines; ++n) {
            const Band taller = FreeBand(shown, ScaleWidth(), ScaleHeight(), n * kLineHeight);
            if (taller.width * float(n) > band.width * float(lines)) band = taller, lines = n;
        }
    for (int n = lines + 1; n <= kMostTextLines && LinesFor(caption, band.width) > lines; ++n) {
        const Band taller = FreeBand(shown, ScaleWidth(), ScaleHeight(), n * kLineHeight);
        if (taller.width >= band.width) band = taller, lines = n;
    }
    lblStatus.SetWordWrap(lines > 1);
    lblStatus.Move(band.left, band.top, band.width > 0 ? band.width : ScaleWidth(),
                   float(lines) * kLineHeight);
    lblStatus.SetCaption(caption);
    lblStatus.SetVisible(true);
    // Over what else is at the foot (a control loaded after it).
    lblStatus.ZOrder(0);
}

void frmPanel::SetRadioBrightness(int16_t power) {
    const int16_t level = static_cast<int16_t>(power * 255);
    for (int16_t d : {0, 1, 2, 3, 4, 5, 6, 8}) {
        if (!NavCom.Exists(d)) continue;
        agauge::AGauge& radio = NavCom(d);
        const int16_t last = vb::CInt(radio.Get(65));
        for (int16_t i = 0; i <= last; ++i) {
            radio.Let(66, vb::Variant(i));
            radio.Let(69, vb::Variant(level));
        }
    }
}

// --- lighting -------------------------------------------------------------------------------

void frmPanel::SwitchBacklighting(int16_t OnOff) {
    panel::PanelState& s = panel::State();
    if (OnOff > 0) {
        s.Backlight = 1;
        SetNight();
    } else {
        s.Backlight = 0;
        SetDay();
    }
    for (panel::GaugeCollection* c : {&colAcfGauges, &colNavGauges, &colFuelGauges})
        for (panel::PanelGauge g : *c)
            panel::TrapGauge(g, "SwitchBacklighting: ", [&] { SetGaugeLighting(g); });
    for (panel::PanelGauge g : colEngGauges)
        if (g.Name() != "EngInd" && g.Name() != "EngAnn")
            panel::TrapGauge(g, "SwitchBacklighting: ", [&] { SetGaugeLighting(g); });
    if (const auto& initRadio = SKYREND_WIRED(panel::Svc().Instruments.InitRadio))
        for (panel::PanelGauge g : colRadioGauges)
            panel::TrapGauge(g, "Init Radio: ", [&] { initRadio(g); });
    if (const auto& initMisc = SKYREND_WIRED(panel::Svc().Instruments.InitMisc))
        for (panel::PanelGauge g : colMiscGauges)
            if (g.Name() == "ApGa" || g.Name() == "Cntls")
                panel::TrapGauge(g, "Init Misc: ", [&] { initMisc(g); });
}

void frmPanel::SetNight() {
    panel::PanelState& s = panel::State();
    s.Lighting.Text = 0x0080FF;
    s.Lighting.Amber = 0x40A2FF;
    s.Lighting.Green = 0x00FF00;
    s.Lighting.Red = 0x0000FF;
    s.Lighting.Off = 0x608080;
    SetBackColor(s.Colors.PanelNight);
}

void frmPanel::SetDay() {
    panel::PanelState& s = panel::State();
    s.Lighting.Text = 0xFFFFFF;
    s.Lighting.Amber = 0x40A2FF;
    s.Lighting.Off = 0x608080;
    SetBackColor(s.Colors.PanelDay);
}

void frmPanel::SetGaugeLighting(panel::PanelGauge gauge) {
    UserVistrel* g = gauge.Vistrel();
    if (!g) return;
    const panel::PanelState& s = panel::State();
    g->DarkGlareOpacity(panel::GlareOn() == 1 ? 25 : 0);
    g->OverlayOn(s.Backlight > 0);
    g->FrameColor(s.Backlight > 0 ? BackColor() : s.Colors.FrameDay);
}
