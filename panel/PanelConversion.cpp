#include "panel/PanelConversion.h"

#include "gaugelib/UserVistrel.h"
#include "panel/GaugeRecords.h"
#include "panel/GaugeSaves.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelState.h"
#include "panel/PanelSetupStore.h"
#include "panel/SafeSave.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Label.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/UiService.h"
#include "shell/MainWindowPort.h"
#include "shell/modMain.h"

namespace panel {

namespace {

// The old resolution of the conversion under way.
struct OldResolution {
    float x = 0, y = 0;
};
OldResolution& Old() {
    static OldResolution old;
    return old;
}

}  // namespace

void ConvVBCont(PanelGauge label, float vf, float hf) {
    try {
        forms::Label* l = label.Label();
        if (!l) return;
        panelsave::ReplaceFile(CfgPath(label), cfg::Encode(LabelRecord(*l, vf, hf, true)));
    } catch (const vb::Error& e) {
        ReportError("Save VBC: ", e.Description());
    }
}

void convertgauges(const GaugeCollection& collection, float height, float width) {
    const float vf = height / Old().y, hf = width / Old().x;
    frmPanel& p = forms::Forms::Get<frmPanel>();
    const GaugeCollection members = collection;
    if (&collection == &p.colVBControls) {
        for (PanelGauge g : members) ConvVBCont(g, vf, hf);
        return;
    }
    for (PanelGauge g : members) {
        p.cntgauge = g;
        // Only 3D gauges keep a stored position; the save scales the others' records.
        if (UserVistrel* v = g.Vistrel()) {
            try {
                v->ControlTop(vb::CInt(g.Top() * vf));
                v->ControlLeft(vb::CInt(g.Left() * hf));
            } catch (const vb::Error&) {
            }
        }
        SaveGauges(g, vf, hf);
    }
}

Resolution& LoadedResolution() {
    static Resolution r;
    return r;
}

void doconvert(float height, float width) {
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    const shell::MainWindowChoices choices = main ? main->Choices() : shell::MainWindowChoices{};
    Old() = {main ? static_cast<float>(choices.ResolX) : LoadedResolution().width,
             main ? static_cast<float>(choices.ResolY) : LoadedResolution().height};
    // Without the panel's own resolution there is nothing to scale from: nothing is touched.
    if (Old().x <= 0 || Old().y <= 0 || height <= 0 || width <= 0) {
        win32::MsgBox("The panel's resolution is not known; nothing was converted",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return;
    }
    frmPanel& p = forms::Forms::Get<frmPanel>();
    for (GaugeCollection* c :
         {&p.colGlassGauges, &p.colAcfGauges, &p.colEngGauges, &p.colNavGauges, &p.colRadioGauges,
          &p.colMiscGauges, &p.colFuelGauges, &p.colDigGauges, &p.colTapeGauges, &p.colVBControls})
        convertgauges(*c, height, width);
    try {
        SetupStore().SaveSetup(width, height);
    } catch (const vb::Error& e) {
        ReportError("Save setup: ", e.Description());
        return;
    }
    win32::MsgBox("Conversion ready. Select the panel again to reload it", win32::MsgBoxButtons::OK,
                  win32::MsgBoxIcon::Information);
}

void SetConversionMenuChecks(float XRes, float YRes) {
    static const float sizes[6][2] = {{640, 480},  {800, 600},  {1024, 768},
                                      {1152, 864}, {1280, 960}, {1600, 1200}};
    int16_t tick = 6;
    for (int16_t i = 0; i < 6; ++i)
        if (XRes == sizes[i][0] && YRes == sizes[i][1]) tick = i;
    State().Facts.ResolutionEntry = tick;
    if (shell::MainWindowPort* main = shell::LoadedMainWindow())
        main->Show(shell::PanelNews::PanelRead);
}

void MirrorGauges(float panelWidth) {
    frmPanel& p = forms::Forms::Get<frmPanel>();
    for (GaugeCollection* c : p.Collections())
        for (PanelGauge g : *c) g.SetLeft(panelWidth - g.Left() - g.Width());
    for (GaugeCollection* c : p.Collections()) SaveAllGauges(*c);
}

}  // namespace panel
