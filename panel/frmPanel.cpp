#include "panel/frmPanel.h"

#include <cmath>

#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/frmMainClient.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/modSkyrend.h"

namespace {

const int kPanelTimerToken = 0;

int16_t& Stored16(int which) {
    static int16_t values[3] = {0, 0, 0};
    return values[which];
}

}  // namespace

frmPanel::frmPanel() : forms::Form("frmPanel") {
    SetCaption("Panel");
}

frmPanel::~frmPanel() = default;

const void* frmPanel::TimerOwner() {
    return &kPanelTimerToken;
}

std::function<void()>& frmPanel::StartSimLinkHook() {
    static std::function<void()> hook = [] { modSkyrend::StartSimLink(); };
    return hook;
}

int16_t& frmPanel::BacklightAuto() {
    return Stored16(0);
}
int16_t& frmPanel::BacklightDepth() {
    return Stored16(1);
}
int16_t& frmPanel::GlareOn() {
    return Stored16(2);
}
int32_t& frmPanel::BacklightColor() {
    static int32_t color = 0;
    return color;
}

std::string frmPanel::FMC() {
    return shell::G().Fmc.FMC;
}
std::string frmPanel::FMCShare() {
    return shell::G().Fmc.FMCShare;
}
std::string frmPanel::FMCFile() {
    return shell::G().Fmc.FMCFile;
}
std::string frmPanel::NDFile() {
    return shell::G().Fmc.NDFile;
}
bool frmPanel::HasMaster() {
    return shell::G().Fmc.HasMaster;
}
void frmPanel::SetHasMaster(bool v) {
    shell::G().Fmc.HasMaster = v;
}
bool frmPanel::IsMaster() {
    return shell::G().Fmc.IsMaster;
}
void frmPanel::SetIsMaster(bool v) {
    shell::G().Fmc.IsMaster = v;
}

void frmPanel::SetFMC(const std::string& host) {
    shell::FmcLink& f = shell::G().Fmc;
    f.FMC = host;
    f.FMCShare = "\\\\" + host + "\\Avionel\\FMS\\";
    f.FMCFile = "ND_" + vb::UCase(host);
    f.NDFile = "ND_" + vb::UCase(win32::HostName());
}

void frmPanel::Form_Load() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    Move(static_cast<float>(s.PanelLeft), static_cast<float>(s.PanelTop),
         static_cast<float>(s.PanelWidth), static_cast<float>(s.PanelHeight));
    FrameFields.assign(513, "0");
    if (StartSimLinkHook()) StartSimLinkHook()();
}

void frmPanel::Form_Unload(int16_t& cancel) {
    (void)cancel;
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    s.PanelWidth = static_cast<int32_t>(std::lround(Width()));
    s.PanelHeight = static_cast<int32_t>(std::lround(Height()));
    s.PanelTop = static_cast<int32_t>(std::lround(Top()));
    s.PanelLeft = static_cast<int32_t>(std::lround(Left()));
    // The panel timer lives on this window.
    win32::Loop().KillTimer(TimerOwner(), 0);
    for (GaugeCollection* c :
         {&colGlassGauges, &colAcfGauges, &colNavGauges, &colEngGauges, &colDigGauges,
          &colTapeGauges, &colRadioGauges, &colFuelGauges, &colMiscGauges, &colVBControls})
        c->clear();
}

void frmPanel::Form_Activate() {
    const shell::Globals& g = shell::G();
    if (g.SingleMode)
        win32::Loop().SetTimer(TimerOwner(), 0, g.ClientSettings.PanelTimerMs,
                               [] { modMain::PanelTimerProc(); });
    else if (frmMainClient* main = forms::Forms::Peek<frmMainClient>())
        main->tmrpanel.SetEnabled(true);
    SetKeyPreview(g.ClientSettings.KeyCommandsOn == 1);
}

void frmPanel::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
    (void)cancel;
    if (unloadMode != forms::vbFormControlMenu) return;
    win32::MsgBox("Please do NOT use Alt-F4, use R-click and Gauge menu, Exit",
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
    MainClient().QuitDirectly();
}

void frmPanel::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    SetKeyPreview(false);
    int16_t code = static_cast<int16_t>((shift & 7) * 1000 + keyCode + 1000);
    KeyCommands(code);
    if (keyCode >= 16 && keyCode <= 18) {
        SetKeyPreview(true);
    } else if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) {
        main->tmrkey.SetEnabled(false);
        main->tmrkey.SetEnabled(true);
    }
}

void frmPanel::KeyCommands(int16_t& keyCode) {
    for (const shell::KeyCommandRow& row : shell::G().KeyCommandTable) {
        if (!row[1].HoldsNumber() || row[1].ToDouble() != keyCode) continue;
        double command = row[0].ToDouble();
        if (command < 2000) {
            int16_t c = static_cast<int16_t>(command);
            ExecuteGlobalCodes(c);
        } else {
            int16_t c = static_cast<int16_t>(command - 2000);
            ExecuteLocalCodes(c);
        }
        return;
    }
    ExecuteCduCodes(keyCode);
}

void frmPanel::ExecuteGlobalCodes(int16_t& code) {
    GlobalCodesRun.push_back(code);
}
void frmPanel::ExecuteLocalCodes(int16_t& code) {
    LocalCodesRun.push_back(code);
}
void frmPanel::ExecuteCduCodes(int16_t keyCode) {
    CduKeysRun.push_back(keyCode);
}

void frmPanel::StartPanel() {
    shell::Globals& g = shell::G();
    if (g.ServerMessage == "Xterm") g.ServerMessage.clear();
    const std::string frame = FlightData().SimDataFrame;
    if (frame.empty()) return;
    // Tokens from "Data" up to and including "end", each followed by one blank.
    size_t start = frame.find("Data ");
    if (start != 0) {
        modClient::ShowSyncError("Data error");
        return;
    }
    int index = 1;
    size_t pos = 0;
    while (pos < frame.size() && index < static_cast<int>(FrameFields.size())) {
        size_t blank = frame.find(' ', pos);
        if (blank == std::string::npos) break;
        FrameFields[index] = frame.substr(pos, blank - pos);
        bool end = FrameFields[index] == "end";
        ++index;
        pos = blank + 1;
        if (end) break;
    }
}

void frmPanel::display() {}

void frmPanel::InitPanel(bool& success, float& XRes, float& YRes) {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    modMain::WriteLog("Init panel");
    std::string caption = "Panel: " + s.CockpitName;
    if (s.LockControls == 1) caption += " - Gauges are locked";
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    panel.SetCaption(caption);
    success = false;
    const std::string file = s.CockpitFolder + s.PanelFile + ".ini";
    if (!modClient::PathExists(file)) {
        modMain::WriteLog("Init panel: " + file + " not found");
        return;
    }
    vb::Variant x = clsIniRw::ReadIniValue("General", "XRes", file);
    vb::Variant y = clsIniRw::ReadIniValue("General", "YRes", file);
    XRes = x.HoldsNumber() ? static_cast<float>(x.ToDouble()) : 0;
    YRes = y.HoldsNumber() ? static_cast<float>(y.ToDouble()) : 0;
    frmMainClient& main = MainClient();
    main.PanelName = "No name";
    vb::Variant name = clsIniRw::ReadIniValue("General", "Name", file);
    if (!vb::CStr(name).empty()) main.PanelName = vb::CStr(name);
    main.DoFlaps();
    main.tmrShow.SetEnabled(true);
    success = true;
}

void frmPanel::SaveAllGauges(GaugeCollection& collection) {
    (void)collection;
    modMain::WriteLog("Save all gauges");
}

void frmPanel::doconvert(float height, float width) {
    (void)height;
    (void)width;
    win32::MsgBox("Conversion ready. Select the panel again to reload it");
}

void frmPanel::SetConversionMenuChecks(float XRes, float YRes) {
    frmMainClient& main = MainClient();
    static const float sizes[6][2] = {{640, 480},  {800, 600},  {1024, 768},
                                      {1152, 864}, {1280, 960}, {1600, 1200}};
    int16_t tick = 6;
    for (int16_t i = 0; i < 6; ++i)
        if (XRes == sizes[i][0] && YRes == sizes[i][1]) tick = i;
    for (int16_t i = 0; i <= 6; ++i) main.Conversion[i].SetChecked(i == tick);
}

void frmPanel::SetPanel() {
    MainClient().ReloadPanel();
}

std::string frmPanel::ReadFlapLine() {
    std::string path = shell::G().ClientSettings.CockpitFolder + "Flaps.cfg";
    try {
        std::string bytes = vb::ReadAllBytes(win32::Path::Native(path));
        return bytes.substr(0, bytes.find_first_of("\r\n"));
    } catch (const vb::Error&) {
        return "";
    }
}
