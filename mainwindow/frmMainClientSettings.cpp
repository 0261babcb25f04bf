// The main window's settings file, cockpit and panel selection, and the two exits.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include "fms/clsFMS.h"
#include "mainwindow/frmMainClient.h"
#include "mainwindow/modApps.h"
#include "performance/clsCfg.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/clsSystem.h"
#include "shell/modClient.h"
#include "shell/modLocale.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace fs = std::filesystem;

namespace {

const char* kSection = "Avionel";

std::string IniFile() {
    return win32::App::Path() + "\\Avionel.ini";
}

std::string CockpitsFolder() {
    return win32::App::Path() + "\\Cockpits\\";
}

std::string ProductCaption() {
    return std::string(shell::kProductName) + " " + std::to_string(shell::kVersionMajor) + "." +
           std::to_string(shell::kVersionMinor);
}

// A key the program itself always writes: when a hand-edited file lacks it, or holds no
// number, the start goes on with the default instead of failing.
double Required(const char* key, double def) {
    vb::Variant v = clsIniRw::ReadIniValue(kSection, key, IniFile());
    return v.HoldsNumber() ? v.ToDouble() : def;
}

int32_t ToLong(double v, int32_t def) {
    try {
        return vb::CLng(v);
    } catch (const vb::Error&) {
        return def;
    }
}

int16_t ToInteger(double v, int16_t def) {
    try {
        return vb::CInt(v);
    } catch (const vb::Error&) {
        return def;
    }
}

// A switch or backlight key: only a present, non-empty value changes the current one.
bool Optional(const char* key, double& out) {
    vb::Variant v = clsIniRw::ReadIniValue(kSection, key, IniFile());
    if (v.IsString() && v.StringValue().empty()) return false;
    try {
        out = v.ToDouble();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

std::string LastChar(const std::string& s) {
    return s.empty() ? "" : s.substr(s.size() - 1);
}

// The first real sub-folder of the cockpits folder, in name order; "" when there is none.
std::string FirstCockpit() {
    std::string native = win32::Path::Native(CockpitsFolder());
    std::vector<std::string> names;
    std::error_code ec;
    if (!native.empty() && fs::is_directory(native, ec)) {
        for (const auto& e : fs::directory_iterator(native, ec)) {
            std::string n = e.path().filename().string();
            if (!n.empty() && n[0] != '.' && e.is_directory(ec)) names.push_back(n);
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return vb::UCase(a) < vb::UCase(b);
    });
    return names.empty() ? "" : names.front();
}

}  // namespace

// --- Avionel.ini ------------------------------------------------------------------------------

void frmMainClient::LoadClientSettings() {
    shell::Globals& g = shell::G();
    shell::ClientSettingGlobals& s = g.ClientSettings;
    const std::string file = IniFile();

    g.PanelClockHours = 0;
    g.PanelClockMinutes = 0;
    g.PanelClockSeconds = 0;

    s.CockpitName = vb::CStr(clsIniRw::ReadIniValue(kSection, "Cockpit", file));
    if (s.CockpitName.empty()) s.CockpitName = "Default";
    s.PanelFile = vb::CStr(clsIniRw::ReadIniValue(kSection, "Panel", file));
    if (s.PanelFile.empty()) s.PanelFile = "panel1";
    s.GaugesFolder = "gauges" + LastChar(s.PanelFile);

    if (!modClient::PathExists(CockpitsFolder() + s.CockpitName)) {
        std::string first = FirstCockpit();
        if (first.empty()) {
            win32::MsgBox("No cockpit found in " + CockpitsFolder() + "\r\n" +
                              "Please install a cockpit folder there",
                          win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
            shell::EndProgram(1);
        }
        s.CockpitName = first;
    }

    SetDirlist();

    s.ClientIdent = vb::CStr(clsIniRw::ReadIniValue(kSection, "Name", file));
    FillIdent();

    modClient::CheckFileAccess(CockpitsFolder() + s.CockpitName + "\\" + s.GaugesFolder, true);
    s.CockpitFolder = CockpitsFolder() + s.CockpitName + "\\";

    s.PanelOn = ToInteger(Required("PanelOn", 1), 1);
    chkPanel.SetValue(s.PanelOn > 0 ? forms::vbChecked : forms::vbUnchecked);
    if (s.PanelOn == 0) cmdPanel.SetEnabled(false);

    int16_t sticks = ToInteger(Required("JoySticks", 1), 1);
    txtSticks.SetText(vb::CStr(sticks));
    cboStick.Clear();
    for (int16_t i = 1; i <= sticks && i <= 8; ++i) cboStick.AddItem(vb::CStr(i));
    if (cboStick.ListCount() > 0) cboStick.SetListIndexSilently(0);

    int16_t sticksOn = ToInteger(Required("JoySticksOn", 0), 0);
    txtPoll.SetText(vb::CStr(ToInteger(Required("Polling", 200), 200)));
    chkStick.SetValue(sticksOn == 1 ? forms::vbChecked : forms::vbUnchecked);

    s.PanelWidth = ToLong(Required("PanelWidth", 15360), 15360);
    s.PanelHeight = ToLong(Required("PanelHeight", 11520), 11520);
    s.PanelTop = ToLong(Required("PanelTop", 0), 0);
    s.PanelLeft = ToLong(Required("PanelLeft", 0), 0);
    s.MainTop = ToLong(Required("MainTop", 0), 0);
    s.MainLeft = ToLong(Required("MainLeft", 0), 0);
    GeometryGuard();

    ProcessorClockSteps();

    double v = 0;
    if (Optional("LockControls", v)) {
        s.LockControls = ToInteger(v, 0);
        mnuLock.SetChecked(s.LockControls == 1);
    }
    if (Optional("NoBorder", v)) {
        s.NoBorder = ToInteger(v, 0);
        mnuNoBorder.SetChecked(s.NoBorder == 1);
    }
    if (Optional("BacklightAuto", v)) {
        g.PanelLighting.BacklightAuto = ToInteger(v, 0);
        mnuAuto.SetChecked(g.PanelLighting.BacklightAuto == 1);
    }
    if (Optional("BacklightDepth", v)) g.PanelLighting.BacklightDepth = ToInteger(v, 0);
    if (Optional("BacklightColor", v)) g.PanelLighting.BacklightColor = ToLong(v, 0);
    if (Optional("GlareOn", v)) {
        g.PanelLighting.GlareOn = ToInteger(v, 0);
        mnuGlare.SetChecked(g.PanelLighting.GlareOn == 1);
    }

    const std::string panelFile = s.CockpitFolder + s.PanelFile + ".ini";
    vb::Variant xres = clsIniRw::ReadIniValue("General", "XRes", panelFile);
    vb::Variant yres = clsIniRw::ReadIniValue("General", "YRes", panelFile);
    vb::Variant engines = clsIniRw::ReadIniValue("General", "Engines", panelFile);
    if (xres.HoldsNumber()) resolX_ = static_cast<float>(xres.ToDouble());
    if (yres.HoldsNumber()) resolY_ = static_cast<float>(yres.ToDouble());
    if (engines.HoldsNumber()) s.PanelEngines = ToInteger(engines.ToDouble(), 0);

    g.PollMessage = shell::PollPrefix();

    // The FMC master: its host name is kept between runs, this PC by default, and its share
    // is checked before the panel loads its CDU.
    std::string master = vb::CStr(clsIniRw::ReadIniValue(kSection, "FMCHost", file));
    if (master.empty()) master = win32::HostName();
    shell::SetFMC(master);
    txtFMS.SetText(master);
    CheckMasterShare();

    if (chkPanel.Value() == forms::vbChecked) RunPanelSetup();

    SetCaption(ProductCaption());
    modMain::WriteLog("Ready init");
    if (chkPanel.Value() == forms::vbChecked) {
        if (forms::Form* panel = shell::LoadedPanelWindow(); panel && panel->Visible())
            panel->Show();
    }
}

void frmMainClient::GeometryGuard() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    if (s.PanelLeft < -200000) {
        s.PanelLeft = 0;
        s.PanelWidth = 15360;
        s.PanelHeight = 11520;
    }
    if (s.PanelTop < -200000) s.PanelTop = 0;
}

void frmMainClient::ProcessorClockSteps() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    s.ProcSpeed = ToInteger(Required("ProcSpeed", 99), 99);
    // A stored clock of 0 or less would divide the timer period by zero: ask for the
    // measured clock instead.
    if (s.ProcSpeed <= 0) s.ProcSpeed = 99;
    storedProcSpeed_ = s.ProcSpeed;
    txtCPU.SetText(vb::CStr(s.ProcSpeed));

    clsSystem system;
    int32_t measured = system.GetCPUSpeed();
    modMain::WriteLog("Get CPU speed");
    int16_t m = (measured > 0 && measured <= 32767) ? static_cast<int16_t>(measured) : 0;
    const std::string text = txtCPU.Text();
    if (m != 0 && (text == vb::CStr(m) || text == "99")) {
        txtCPU.SetText(vb::CStr(m));
        s.ProcSpeed = m;
    } else {
        txtCPU.SetText(vb::CStr(s.ProcSpeed));
    }
    shownProcSpeed_ = txtCPU.Text();
    int32_t period = vb::CLng(46600.0 / s.ProcSpeed);
    if (period < 100) period = 100;
    if (period > 333) period = 333;
    s.PanelTimerMs = period;
}

void frmMainClient::SaveCfg() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    const std::string file = IniFile();
    modMain::WriteLog("Save config");
    // Every key is still tried after a failure; the user hears of the first one.
    bool failed = false;
    int reason = 0;
    auto write = [&](const char* key, const vb::Variant& value) {
        if (clsIniRw::WriteIniValue(kSection, key, value, file) || failed) return;
        failed = true;
        reason = win32::LastFileError();
    };
    auto textAsInteger = [](const std::string& text, int16_t def) -> int16_t {
        if (!vb::IsNumeric(text)) return def;
        try {
            return vb::CInt(text);
        } catch (const vb::Error&) {
            return def;
        }
    };
    write("Name", CboClientIdent.Text());
    write("Cockpit", s.CockpitName);
    write("Panel", s.PanelFile);
    write("Joysticks", textAsInteger(txtSticks.Text(), 1));
    write("JoysticksOn", chkStick.Value());
    write("Polling", textAsInteger(txtPoll.Text(), 200));

    GeometryGuard();
    write("PanelWidth", s.PanelWidth);
    write("PanelHeight", s.PanelHeight);
    write("PanelTop", s.PanelTop);
    write("PanelLeft", s.PanelLeft);

    if (s.MainLeft < -200000) s.MainLeft = 0;
    if (s.MainTop < -200000) s.MainTop = 0;
    write("MainTop", s.MainTop);
    write("MainLeft", s.MainLeft);

    if (!vb::IsNumeric(txtCPU.Text())) txtCPU.SetText("");
    s.ProcSpeed = txtCPU.Text().empty() ? 99 : textAsInteger(txtCPU.Text(), 99);
    // The clock measured at start is this run's; the file keeps what it asked for.
    write("ProcSpeed", txtCPU.Text() == shownProcSpeed_ ? storedProcSpeed_ : s.ProcSpeed);

    write("LockControls", s.LockControls);
    write("NoBorder", s.NoBorder);
    write("BackLightAuto", shell::G().PanelLighting.BacklightAuto);
    write("BackLightDepth", shell::G().PanelLighting.BacklightDepth);
    write("BackLightColor", shell::G().PanelLighting.BacklightColor);
    write("GlareOn", int16_t{mnuGlare.Checked() ? int16_t{1} : int16_t{0}});
    // A file that names no master leaves it to be the PC that runs it, whichever that is: this
    // PC's own name is not written into it.
    const std::string& master = shell::G().Fmc.FMC;
    if (!vb::CStr(clsIniRw::ReadIniValue(kSection, "FMCHost", file)).empty() ||
        !win32::Cp1252::EqualsNoCase(master, win32::HostName()))
        write("FMCHost", master);
    if (failed) {
        win32::SetLastFileError(reason);
        modMain::ReportSaveFailure("Save config", file);
    }
}

// --- Cockpit and panel selection --------------------------------------------------------------

int16_t frmMainClient::SetDirlist() {
    cboDir.Clear();
    cboDir.AddItem("Generic");
    cboDir.SetListIndexSilently(0);
    FillSublist();
    return 0;
}

void frmMainClient::FillSublist() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    cboSub.Clear();
    int16_t found = -1;
    std::string folder = CockpitsFolder() + cboDir.Text() + "\\";
    std::string native = win32::Path::Native(folder);
    std::vector<std::string> files;
    std::error_code ec;
    if (!native.empty() && fs::is_directory(native, ec)) {
        for (const auto& e : fs::directory_iterator(native, ec)) {
            std::string n = e.path().filename().string();
            if (e.is_regular_file(ec) && vb::UCase(n).rfind("PANEL", 0) == 0) files.push_back(n);
        }
    }
    // Listing order differs between file systems: keep one stable order.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return vb::UCase(a) < vb::UCase(b);
    });
    int16_t count = 0;
    for (const std::string& n : files) {
        std::string name = vb::CStr(clsIniRw::ReadIniValue("General", "Name", folder + n));
        std::string base = n.size() >= 4 ? n.substr(0, n.size() - 4) : "";
        cboSub.AddItem(base + " - " + name);
        if (vb::UCase(base) == vb::UCase(s.PanelFile)) found = count;
        ++count;
    }
    if (found >= 0) {
        cboSub.SetListIndexSilently(found);
        return;
    }
    if (cboSub.ListCount() > 0) cboSub.SetListIndexSilently(0);
    std::string text = cboSub.ListCount() > 0 ? cboSub.List(0) : "";
    getnext(text, ' ', s.PanelFile);
    s.GaugesFolder = "\\gauges" + LastChar(s.PanelFile);
}

void frmMainClient::FillIdent() {
    CboClientIdent.Clear();
    const char* idents[] = {"CAP", "F/O", "ENG1", "ENG2", "RADIO", "OTHER1", "OTHER2"};
    for (const char* id : idents) CboClientIdent.AddItem(id);
    const std::string& ident = shell::G().ClientSettings.ClientIdent;
    for (int16_t i = 0; i < CboClientIdent.ListCount(); ++i)
        if (CboClientIdent.List(i) == ident) CboClientIdent.SetListIndexSilently(i);
}

void frmMainClient::cboDir_Click() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    s.PreviousCockpitFolder = s.CockpitFolder;
    s.CockpitName = cboDir.Text();
    s.CockpitFolder = CockpitsFolder() + s.CockpitName + "\\";
    FillSublist();
    if (!s.PreviousCockpitFolder.empty()) ReLoadAcft();
}

void frmMainClient::cboSub_Click() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    s.PreviousCockpitFolder = s.CockpitFolder;
    std::string text = cboSub.Text();
    getnext(text, ' ', s.PanelFile);
    s.GaugesFolder = "\\gauges" + LastChar(s.PanelFile);
    ReLoadAcft();
}

void frmMainClient::cmdReload_Click() {
    cboSub_Click();
}

void frmMainClient::ReloadPanel() {
    cboSub_Click();
}

void frmMainClient::ReLoadAcft() {
    modMain::WriteLog("Reload aircraft");
    // The panel is made anew and shown, which puts it in front; where the user works in this
    // window (Reload, a menu of it), this window stays in front of the new panel.
    const bool inFront = Visible() && forms::Forms::ActiveForm() == this;
    SaveCfg();
    SetCaption("Loading panel......");
    if (forms::Form* panel = shell::LoadedPanelWindow()) {
        if (panel->WindowState() == forms::vbMinimized) panel->SetWindowState(forms::vbNormal);
        if (shell::Panel().ClearRadioDigitsOnly) shell::Panel().ClearRadioDigitsOnly();
    }
    shell::UnloadPanelWindow();
    shell::UnloadSetupForm();
    // The sticks stop with the panel they act on and start again once the new one is built: a
    // reload is no choice of the user's, so the box, and the settings it is saved to, keep the
    // user's.
    const bool sticksOn = chkStick.Value() == forms::vbChecked;
    if (sticksOn) KillAllSticks();
    if (chkPanel.Value() == forms::vbChecked) RunPanelSetup();
    if (sticksOn && chkStick.Value() == forms::vbChecked && InitJoystick()) StartAllSticks();
    SetCaption(ProductCaption() + " " + shell::G().ClientSettings.ClientIdent);
    if (inFront && Visible()) Show();
}

void frmMainClient::MirrorPanel() {
    modMain::WriteLog("Mirror panel");
    if (shell::Panel().MirrorGauges) shell::Panel().MirrorGauges(static_cast<float>(ResolX()));
}

// --- Exits ------------------------------------------------------------------------------------

namespace {

// The exit writes the flap line back as the first line of Flaps.cfg and keeps the lines after
// it. An empty line (the panel never read the file) or an unchanged one is not written, so the
// flap angles are never lost.
void WriteFlapsLine(const std::string& cockpitFolder, const std::string& line,
                    const std::string& asRead) {
    std::string trimmed = vb::Trim(line);
    if (trimmed.empty() || trimmed == vb::Trim(asRead)) return;
    std::string native = win32::Path::Native(cockpitFolder + "Flaps.cfg");
    if (native.empty()) return;
    std::string rest;
    try {
        std::string old = vb::ReadAllBytes(native);
        size_t end = old.find_first_of("\r\n");
        if (end != std::string::npos) {
            size_t after = end + 1;
            if (old[end] == '\r' && after < old.size() && old[after] == '\n') ++after;
            rest = old.substr(after);
        }
    } catch (const vb::Error& e) {
        // A file that is there but cannot be read is never written over with the line alone.
        if (e.Number() != vb::err::FileNotFound) {
            win32::SetLastFileError(EACCES);
            modMain::ReportSaveFailure("Save flaps", cockpitFolder + "Flaps.cfg");
            return;
        }
        rest.clear();
    }
    if (win32::ReplaceFileContent(native, trimmed + "\r\n" + rest) != 0)
        modMain::ReportSaveFailure("Save flaps", cockpitFolder + "Flaps.cfg");
}

void RestorePanelWindow() {
    if (forms::Form* panel = shell::LoadedPanelWindow())
        if (panel->WindowState() == forms::vbMinimized) panel->SetWindowState(forms::vbNormal);
}

}  // namespace

void frmMainClient::cmdExit_Click() {
    Shutdown();
}

void frmMainClient::ExitOnSignal() {
    Shutdown(true);
}

// Every way out of the program ends here: the Exit button, the main window's close box, the
// gauge dialog's Exit, a user close of the panel window and the exit signals, so none of them
// skips a step. It runs as one sequence: the link is stopped first, so that no tick, answer or
// box of the link can come between the steps; every save runs, whatever the one before it met;
// and what failed is said at the end, in one box, once everything is done.
void frmMainClient::Shutdown(bool bySignal) {
    shell::Globals& g = shell::G();
    shell::ClientSettingGlobals& s = g.ClientSettings;
    const int failedBefore = modMain::SaveFailureCount();
    exiting_ = true;
    simlink::StopForExit();
    modMain::HoldSaveFailureBoxes();
    modMain::WriteLog("Exit");
    modMain::WriteLog("terminating child apps...");
    modApps::QuitChildApps();
    if (g.Fmc.IsMaster) {
        float lat = 0, lon = 0;
        if (shell::LoadedPanelWindow()) {
            if (shell::Panel().MapLat) lat = shell::Panel().MapLat();
            if (shell::Panel().MapLon) lon = shell::Panel().MapLon();
        }
        // A map position that cannot be stored is reported; the exit saves the rest.
        try {
            Cfg().WriteCfgSection(g.Fmc.FMCShare + "plan.cfg", "Position", lat, lon);
        } catch (const vb::Error&) {
            modMain::ReportSaveFailure("Save position", g.Fmc.FMCShare + "plan.cfg");
        }
    }
    s.CockpitName = cboDir.Text();
    RestorePanelWindow();
    shell::UnloadPanelWindow();
    WriteFlapsLine(s.CockpitFolder, txtflaps.Text(), FlapsAsRead);
    // An exit that comes while the load still runs (a signal under a box of the start) keeps
    // the place the settings gave.
    if (placed_) {
        s.MainTop = static_cast<int32_t>(std::lround(Top()));
        s.MainLeft = static_cast<int32_t>(std::lround(Left()));
    }
    SaveCfg();
    if (chkStick.Value() == forms::vbChecked) KillAllSticks();
    modLocale::RestoreSeparators();
    try {
        planning::CloseTempDatabase();
        if (g.SingleMode) {
            std::string native = win32::Path::Native(shell::OwnFmsShare() + "db\\temp.mdb");
            std::error_code ec;
            if (!native.empty()) fs::remove(native, ec);
        }
    } catch (...) {
        // Closing and deleting the temporary database is best effort.
    }
    forms::Forms::Unload(*this);
    fms::ReleaseFMS();
    modMain::WriteLog("Quit");
    const std::vector<std::string> failed = modMain::TakeHeldSaveFailures();
    if (!failed.empty() && !bySignal) {
        std::string text;
        for (const std::string& line : failed) text += (text.empty() ? "" : "\r\n") + line;
        win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, "File error");
    }
    // A setting or position that could not be stored ends the run as a failure, so that a
    // session or a script that started the program learns of it.
    shell::EndProgram(modMain::SaveFailureCount() != failedBefore ? 1 : 0);
}

void frmMainClient::QuitDirectly() {
    Shutdown();
}

void frmMainClient::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
    (void)cancel;
    if (unloadMode == forms::vbFormControlMenu) QuitDirectly();
}
