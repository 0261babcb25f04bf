// Stands in for the panel loader until it lands: the panel file's design resolution and name,
// the per-load start values, no gauges. The loader replaces this file.

#include "panel/PanelLoader.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/frmMainClient.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace panel {

void InitPanel(bool& success, float& XRes, float& YRes) {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    modMain::WriteLog("Init panel");
    std::string caption = "Panel: " + s.CockpitName;
    if (s.LockControls == 1) caption += " - Gauges are locked";
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    panel.SetCaption(caption);
    // Set to false before the file test, so the early return reports failure. On that path XRes
    // and YRes keep whatever the caller passed in.
    success = false;
    PanelState& state = State();
    state.Lighting.SetStartValues();
    state.BatterySwitch = 1;
    const std::string file = s.CockpitFolder + s.PanelFile + ".ini";
    if (!modClient::PathExists(file)) {
        modMain::WriteLog("Init panel: " + file + " not found");
        return;
    }
    vb::Variant x = clsIniRw::ReadIniValue("General", "XRes", file);
    vb::Variant y = clsIniRw::ReadIniValue("General", "YRes", file);
    // A missing or non-numeric resolution becomes 0 and does not stop the load.
    XRes = x.HoldsNumber() ? static_cast<float>(x.ToDouble()) : 0;
    YRes = y.HoldsNumber() ? static_cast<float>(y.ToDouble()) : 0;
    frmMainClient& main = MainClient();
    // The default goes in first, so a file without a name does not keep the previous panel's name.
    main.PanelName = "No name";
    vb::Variant name = clsIniRw::ReadIniValue("General", "Name", file);
    if (!vb::CStr(name).empty()) main.PanelName = vb::CStr(name);
    main.DoFlaps();
    state.NdRange = 5;
    state.NdMode = 1;
    // The call needs both the old and the new colour, so PreviousGauge is brought up to date only
    // afterwards.
    panel.SetGaugeBackColors(state.Colors.PreviousGauge, state.Colors.Gauge);
    state.Colors.PreviousGauge = state.Colors.Gauge;
    // The timer starts after the state above has been set, so its first tick finds the range, mode
    // and colours in place.
    main.tmrShow.SetEnabled(true);
    success = true;
}

void SaveAllGauges(const GaugeCollection& collection) {
    (void)collection;
    modMain::WriteLog("Save all gauges");
}

void Init3DGauge(PanelGauge gauge, int16_t index, const std::string& mode) {
    (void)gauge;
    (void)index;
    (void)mode;
}

std::string DoFlaps() {
    std::string path = shell::G().ClientSettings.CockpitFolder + "Flaps.cfg";
    try {
        std::string bytes = vb::ReadAllBytes(win32::Path::Native(path));
        // Cuts at the first CR or LF. With no line break the search returns npos and the whole
        // content is returned; an empty file gives "".
        return bytes.substr(0, bytes.find_first_of("\r\n"));
    } catch (const vb::Error&) {
        return "";
    }
}

void doconvert(float height, float width) {
    (void)height;
    (void)width;
    win32::MsgBox("Conversion ready. Select the panel again to reload it");
}

void SetConversionMenuChecks(float XRes, float YRes) {
    frmMainClient& main = MainClient();
    static const float sizes[6][2] = {{640, 480},  {800, 600},  {1024, 768},
                                      {1152, 864}, {1280, 960}, {1600, 1200}};
    // Entry 6 is the fallback for any size not in the table. 1024 by 768 ticks entry 2, while 1920
    // by 1080 ticks entry 6.
    int16_t tick = 6;
    for (int16_t i = 0; i < 6; ++i)
        if (XRes == sizes[i][0] && YRes == sizes[i][1]) tick = i;
    // Sets all seven entries, which clears the earlier tick as well.
    for (int16_t i = 0; i <= 6; ++i) main.Conversion[i].SetChecked(i == tick);
}

void MirrorGauges(float panelWidth) {
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    for (GaugeCollection* c : panel.Collections())
        for (PanelGauge g : *c) g.SetLeft(panelWidth - g.Left() - g.Width());
    for (GaugeCollection* c : panel.Collections()) SaveAllGauges(*c);
}

}  // namespace panel
