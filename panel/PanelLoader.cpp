// The panel load, InitPanel: its stages in their fixed order, each once. A stage that fails
// ends the load where it stands: nothing after it runs, the window is hidden and the reason is
// shown ("Init panel: ") and logged; the program goes on without a panel until the next load.

#include "panel/PanelLoader.h"

#include "gaugelib/UserVistrel.h"
#include "panel/FlapDetents.h"
#include "panel/GaugeRecords.h"
#include "panel/Init3DGauge.h"
#include "panel/LoaderServices.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoaderStages.h"
#include "panel/PanelServices.h"
#include "panel/PanelSetupStore.h"
#include "panel/PanelState.h"
#include "panel/PanelWindowSetup.h"
#include "panel/ThinSetup.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/D3DX.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Screen.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"

namespace panel {

namespace {

constexpr int16_t kHourglass = 11;
constexpr int kMostEngines = 4;

// A value the load cannot go on without: absent, empty or no number ends it.
double Required(const vb::Variant& v, const char* key) {
    if (vb::CStr(v).empty()) vb::Raise(vb::err::TypeMismatch, std::string(key) + " is missing");
    if (!v.IsNumeric())
        vb::Raise(vb::err::TypeMismatch,
                  std::string(key) + " reads \"" + vb::CStr(v) + "\", which is not a number");
    return vb::CDbl(v);
}

shell::MainWindowPort* Main() {
    return shell::LoadedMainWindow();
}

std::string PanelFilePath() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    return s.CockpitFolder + s.PanelFile + ".ini";
}

// A panel file as the program writes it has its [Panel] section and ends with a line end; one
// with its [General] section but not the rest was cut off (a copy or a save that did not end).
bool EndsEarly(const std::string& native) {
    std::string text;
    try {
        text = vb::ReadAllBytes(native);
    } catch (const vb::Error&) {
        return false;
    }
    const std::string lower = win32::Cp1252::ToLower(text);
    if (lower.find("[general]") == std::string::npos) return false;
    return lower.find("[panel]") == std::string::npos ||
           (text.back() != '\n' && text.back() != '\r');
}

// What a stopped load says, its cause first (status panel 2 shows the start of a text): why,
// the panel file as this system writes paths, and what to do; a key missing from a file that
// was cut off is the file ending early.
std::string LoadFailure(const std::string& panelFile, const std::string& why) {
    const std::string shown = win32::Path::Shown(panelFile);
    const std::string missing = " is missing";
    const bool early = why.size() > missing.size() &&
                       why.compare(why.size() - missing.size(), missing.size(), missing) == 0 &&
                       EndsEarly(win32::Path::Native(panelFile));
    return why + (early ? " (the file ends early)" : "") + " in " + shown +
           ": mend the file or choose another panel, then reload the panel";
}

void General(LoadContext& c, float& XRes, float& YRes) {
    auto read = [&c](const char* key) {
        return clsIniRw::ReadIniValue("General", key, c.panelFile);
    };
    XRes = vb::CSng(Required(read("XRes"), "XRes"));
    YRes = vb::CSng(Required(read("YRes"), "YRes"));
    State().Facts.XRes = XRes;
    State().Facts.YRes = YRes;
    SetConversionMenuChecks(XRes, YRes);
    const std::string name = vb::CStr(read("Name"));
    State().Facts.Name = name;
    if (shell::MainWindowPort* main = Main()) main->Show(shell::PanelNews::PanelRead);
    c.setup.txtPanelName = name;
    const int16_t engines = vb::CInt(Required(read("Engines"), "Engines"));
    FlightDataGlobals& link = FlightData();
    // The count is the file's own, and the set-up OK writes it back as it stands; only the
    // per-engine work (the gauges made, the frame's engine blocks) stops at four.
    if (engines > 0) link.EngineCount = engines;
    c.setup.txtEng = std::to_string(link.EngineCount);
    c.engines = static_cast<int16_t>(std::clamp<int>(link.EngineCount, 0, kMostEngines));
}

// [Panel]: the colours and options, into the set-up dialog and the panel state.
void PanelSection(LoadContext& c) {
    PanelSetupStore& s = c.setup;
    auto read = [&c](const char* key) { return clsIniRw::ReadIniValue("Panel", key, c.panelFile); };
    auto optional = [](const vb::Variant& v, int16_t current) {
        return vb::CStr(v).empty() ? current : vb::CInt(v);
    };
    // A colour the list refuses is said with its key.
    auto select = [](const char* key, void (PanelSetupStore::*pick)(int32_t), PanelSetupStore& to,
                     int32_t value) {
        try {
            (to.*pick)(value);
        } catch (const vb::Error& e) {
            vb::Raise(e.Number(), std::string(key) + " reads " + std::to_string(value) +
                                      ", which " + "the colour list refuses (" + e.Description() +
                                      ")");
        }
    };
    vb::Variant night = read("PanelNColor");
    select("PanelNColor", &PanelSetupStore::SelectNight, s,
           vb::CStr(night).empty() ? 0 : vb::CLng(night));
    select("PanelColor", &PanelSetupStore::SelectPanel, s,
           vb::CLng(Required(read("PanelColor"), "PanelColor")));
    c.panel.SetBackColor(State().Colors.PanelDay);
    select("FrameColor", &PanelSetupStore::SelectFrame, s,
           vb::CLng(Required(read("FrameColor"), "FrameColor")));
    select("GaugeColor", &PanelSetupStore::SelectGauge, s,
           vb::CLng(Required(read("GaugeColor"), "GaugeColor")));
    s.chkFrameBitmap = vb::CInt(Required(read("FrameBitmap"), "FrameBitmap"));
    if (s.chkFrameBitmap == 1) {
        const std::string& panelName = shell::G().ClientSettings.PanelFile;
        const std::string picture =
            shell::G().ClientSettings.CockpitFolder + "frame" +
            (panelName.empty() ? "" : panelName.substr(panelName.size() - 1)) + ".bmp";
        if (modMain::FileExists(picture)) c.panel.SetPicture(win32::Path::Native(picture));
    }
    s.chkFrame = vb::CInt(Required(read("FrameOn"), "FrameOn"));
    s.FrameOn = s.chkFrame;
    s.chkBorder = optional(read("ShowBorder"), s.chkBorder);
    s.ShowBorder = s.chkBorder;
    s.chkBlack = optional(read("BlackCockpit"), 0);
    s.BlackCockpit = s.chkBlack;
    s.chkGaugeCol = optional(read("CommonBackColours"), 0);
    s.chkFrameCol = optional(read("CommonFrameColours"), 0);
    s.chkMaskCol = optional(read("CommonMaskColours"), 0);
    SetupOptions& o = State().Setup;
    o.BlackCockpit = s.BlackCockpit;
    o.ShowBorder = s.ShowBorder;
    o.GaugeCol = s.chkGaugeCol;
    o.FrameCol = s.chkFrameCol;
    o.Border = s.chkBorder;
    o.Frame = s.chkFrame;
}

// One member of a collection as the pass works on it.
template <class Work>
void Walk(frmPanel& p, const GaugeCollection& collection, Work work) {
    const GaugeCollection members = collection;
    for (PanelGauge g : members) {
        p.cntgauge = g;
        work(g);
    }
}

void SetupPasses(frmPanel& p) {
    SetupRoutines& r = Loader().Setup;
    InstrumentServices& i = Svc().Instruments;
    Walk(p, p.colVBControls, [](PanelGauge g) { InitVBControls(g); });
    r.InitGlass ? r.InitGlass("") : thin::InitGlass("");
    r.InitAcf ? r.InitAcf() : thin::InitAcf();
    r.InitNav ? r.InitNav() : thin::InitNav();
    r.InitFuel ? r.InitFuel() : thin::InitFuel();
    Walk(p, p.colMiscGauges,
         [&i](PanelGauge g) { i.InitMisc ? i.InitMisc(g) : thin::InitGauge2D(g, "Init Misc: "); });
    Walk(p, p.colEngGauges, [&r](PanelGauge g) { r.InitEng ? r.InitEng(g) : thin::InitEng(g); });
    Walk(p, p.colDigGauges, [&r](PanelGauge g) {
        r.InitDigitals ? r.InitDigitals(g) : thin::InitGauge2D(g, "Init Dig: ");
    });
    Walk(p, p.colTapeGauges, [&r](PanelGauge g) {
        r.InitTapes ? r.InitTapes(g) : thin::InitGauge2D(g, "Init Tapes: ");
    });
    Walk(p, p.colRadioGauges, [&i](PanelGauge g) {
        i.InitRadio ? i.InitRadio(g) : thin::InitGauge2D(g, "Init Radio: ");
    });
}

// A clock whose file gives its hands a scalar no needle value can hold costs its preset, not the
// whole panel.
void ClockPreset(frmPanel& p) {
    if (!p.Clock1.Visible()) return;
    TrapGauge(PanelGauge(p.Clock1), "Init Clock: ", [&] {
        UserVistrel& c = p.Clock1.Gauge();
        const PanelState& s = State();
        c.NeedleID(0);
        c.NeedleValue(c.NeedleScalar() * s.ClockMinutes * 0.2);
        c.NeedleID(1);
        c.NeedleValue(c.NeedleScalar() * s.ClockHours);
        c.NeedleID(2);
    });
}

void Stages(bool& success, float& XRes, float& YRes) {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    PanelState& state = State();
    modMain::WriteLog("Init panel");
    success = false;
    state.Lighting.Text = 0xFFFFFF;
    ForgetLoadedGaugeFiles();

    frmPanel& panel = forms::Forms::Get<frmPanel>();
    panel.LoadStopped = false;
    std::string caption = "Panel: " + s.CockpitName;
    if (s.LockControls > 0) caption += " - Gauges are locked";
    panel.SetCaption(caption);
    if (s.NoBorder == 1) RemoveBorder(panel, false);
    forms::Screen::SetMousePointer(kHourglass);

    state.Lighting.SetStartValues();
    if (Loader().Hooks.ResetFuelFlowDivisor) Loader().Hooks.ResetFuelFlowDivisor();
    state.FuelSelector[1] = 0;
    state.FuelSelector[2] = 0;
    state.BatterySwitch = 1;
    state.NdMode = 1;
    state.NdRange = 5;

    LoadContext c{panel, SetupStore(), PanelFilePath()};
    General(c, XRes, YRes);
    // The flap detents follow the cockpit's flap file from the first load on (the displays,
    // the performance model and the sticks read them), and the flap indicator is set up from a
    // file that matches them.
    DoFlaps();

    GlassStage(c);
    AircraftStage(c);
    CustomGaugeStage(c);
    NavigationStage(c);
    FuelStage(c);
    EngineStage(c);
    DigitalStage(c);
    TapeStage(c);
    AnnunciatorStage(c);
    RadioStage(c);
    MiscStage(c);
    MfdLabelStage(c);
    CustomLabelStage(c);

    PanelSection(c);
    panel.SetGaugeBackColors(state.Colors.PreviousGauge, state.Colors.Gauge);
    state.Colors.PreviousGauge = state.Colors.Gauge;

    SetupPasses(panel);
    ClockPreset(panel);

    success = true;
    forms::Screen::SetMousePointer(0);
    if (shell::MainWindowPort* main = Main()) main->RunDisplayCycle(true);
}

}  // namespace

namespace {
int g_loads = 0;
}  // namespace

bool PanelLoadInProgress() {
    return g_loads > 0;
}

void InitPanel(bool& success, float& XRes, float& YRes) {
    // The pictures the load decoded last stay decoded until it is over (its gauges are read, then
    // made, then drawn, and several show one picture at several sizes), and no longer than that.
    struct Loading {
        d3d8::PictureLoad pictures;
        Loading() { ++g_loads; }
        ~Loading() { --g_loads; }
    } loading;
    try {
        Stages(success, XRes, YRes);
    } catch (const vb::Error& e) {
        success = false;
        const std::string text = "Init panel: " + LoadFailure(PanelFilePath(), e.Description());
        modMain::WriteLog(text);
        shell::SetStatusText(2, text);
        forms::Screen::SetMousePointer(0);
        if (frmPanel* p = forms::Forms::Peek<frmPanel>()) {
            p->LoadStopped = true;
            p->Hide();
        }
        // Without a panel the cause must not be left to the log: the main window comes up with
        // it, as it does for a simulator that is not there.
        if (shell::MainWindowPort* main = shell::LoadedMainWindow())
            main->Show(shell::PanelNews::LoadStopped);
    }
}

std::string DoFlaps() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    const std::string& panelName = s.PanelFile;
    FlapsOutcome o = RebuildFlapDetents(
        FlapIncrement(), s.CockpitFolder,
        "gauges" + (panelName.empty() ? std::string() : panelName.substr(panelName.size() - 1)));
    // With no increment from the simulator the user types the flap angles into the main
    // window's box.
    State().Facts.FlapLine = o.line;
    State().Facts.FlapsTyped = o.typedEntry;
    if (shell::MainWindowPort* main = Main()) main->Show(shell::PanelNews::FlapsRead);
    return o.line;
}

}  // namespace panel
