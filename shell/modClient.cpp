// Start-up checks and file routines of modClient.
#include "shell/modClient.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "fms/FmsHost.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/frmMainClient.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace fs = std::filesystem;

namespace modClient {

namespace {

// The library folder of this machine's architecture below the system folder.
std::string MultiarchFolder() {
#if defined(__x86_64__)
    return "x86_64-linux-gnu";
#elif defined(__aarch64__)
    return "aarch64-linux-gnu";
#elif defined(__i386__)
    return "i386-linux-gnu";
#else
    return "";
#endif
}

}  // namespace

const std::vector<SystemFile>& SystemFileList() {
    // What each run-time file of the original platform is here: the database engine is
    // SQLite, the controls and dialogs are Qt, Direct3D is OpenGL ES through EGL, fonts come
    // through FreeType, sockets and files through the C library.
    static const std::vector<SystemFile> list = {
        {"dao360.dll", "libsqlite3.so.0"},      {"mfc42.dll", "libQt6Core.so.6"},
        {"msacm32.dll", "libstdc++.so.6"},      {"scrrun.dll", "libstdc++.so.6"},
        {"mswinsck.ocx", "libc.so.6"},          {"mscomctl.ocx", "libQt6Widgets.so.6"},
        {"comctl32.ocx", "libQt6Widgets.so.6"}, {"tabctl32.ocx", "libQt6Widgets.so.6"},
        {"dx8vb.dll", "libGLESv2.so.2"},        {"d3dxof.dll", "libfreetype.so.6"},
        {"agauge.ocx", "libEGL.so.1"},
    };
    return list;
}

std::string SystemFolder() {
    std::string base = win32::GetKnownFolder(win32::KnownFolder::System);
    std::string arch = MultiarchFolder();
    std::error_code ec;
    if (!arch.empty() && fs::is_directory(fs::path(base) / arch, ec)) return base + "/" + arch;
    return base;
}

void CheckSystemFiles() {
    for (const SystemFile& f : SystemFileList()) {
        std::string path = SystemFolder() + "\\" + f.file;
        if (!PathExists(path)) {
            win32::MsgBox(path + " not found" + "\r\n" + "You are missing a system file",
                          win32::MsgBoxButtons::OK, win32::MsgBoxIcon::None, "");
            shell::EndProgram(1);
        }
    }
}

void CheckFileAccess(const std::string& path, bool writeTest) {
    std::string action = " read from ";
    std::string shown = path;
    bool ok = true;
    try {
        if (writeTest) {
            // A name no user file has: the test must never overwrite or delete one.
            static std::atomic<unsigned> counter{0};
            std::string name = "~skyrend-access-" + std::to_string(::getpid()) + "-" +
                               std::to_string(counter++) + ".tmp";
            std::string native = win32::Path::Native(path + "\\" + name);
            if (native.empty()) vb::Raise(vb::err::PathNotFound);
            action = " write to ";
            {
                vb::OutputFile out(native, vb::OutputFile::Mode::Output);
                out.Put(vb::WriteLine({vb::Variant("test")}));
                out.Close();
            }
            action = " read from ";
            vb::ListReader reader = vb::ListReader::FromFile(native);
            (void)reader.InputString();
            std::error_code ec;
            if (!fs::remove(native, ec) || ec) vb::Raise(vb::err::PermissionDenied);
        } else {
            std::string name;
            std::string folder = modMain::SplitPath(path, name);
            shown = folder;
            std::string native = win32::Path::Native(path);
            if (native.empty()) vb::Raise(vb::err::FileNotFound);
            (void)vb::ReadAllBytes(native);
        }
    } catch (const vb::Error&) {
        ok = false;
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) return;
    win32::MsgBox("Couldn't " + action + shown + "\r\n" + "Check your file permissions",
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::None, "");
    shell::EndProgram(1);
}

}  // namespace modClient

// --- The start ----------------------------------------------------------------------------

namespace modClient {

namespace {

void FillPalette(shell::PaletteColors& p) {
    using win32::RGB;
    const win32::ColorRef day[12] = {RGB(242, 235, 225), RGB(224, 224, 224), RGB(192, 192, 192),
                                     RGB(128, 128, 128), RGB(64, 64, 64),    RGB(255, 192, 128),
                                     RGB(239, 160, 112), RGB(192, 80, 48),   RGB(128, 64, 48),
                                     RGB(64, 0, 0),      RGB(1, 1, 1),       RGB(199, 209, 224)};
    const win32::ColorRef night[12] = {RGB(255, 224, 192), RGB(255, 192, 128), RGB(223, 144, 96),
                                       RGB(192, 64, 64),   RGB(128, 64, 64),   RGB(255, 176, 112),
                                       RGB(223, 144, 96),  RGB(160, 48, 16),   RGB(128, 48, 32),
                                       RGB(48, 0, 0),      RGB(1, 1, 1),       RGB(177, 156, 160)};
    for (int i = 0; i < 12; ++i) {
        p.PanelDayColors[i + 1] = p.FrameDayColors[i + 1] = day[i];
        p.PanelNightColors[i + 1] = p.FrameNightColors[i + 1] = night[i];
    }
    const win32::ColorRef gaugeDay[3] = {RGB(51, 51, 51), RGB(64, 64, 64), RGB(1, 1, 1)};
    const win32::ColorRef gaugeNight[3] = {RGB(34, 34, 17), RGB(64, 64, 64), RGB(1, 1, 1)};
    for (int i = 0; i < 3; ++i) {
        p.GaugeDayColors[i + 1] = gaugeDay[i];
        p.GaugeNightColors[i + 1] = gaugeNight[i];
    }
}

const int kMainWindowToken = 0;

}  // namespace

// The copy of the template is written beside the target and renamed over it, so a database
// someone still has open keeps its own file instead of being overwritten under it (the other
// panels notice the new file and open it). The database is the one of this PC's FMS share,
// where the planner opens it as the FMC master; a share folder of its own without the template
// takes the program folder's.
void ResetTempDatabase() {
    const std::string folder = shell::OwnFmsShare() + "db\\";
    std::string from = win32::Path::Native(folder + "empty.mdb");
    std::string to = win32::Path::Native(folder + "temp.mdb");
    std::error_code ec;
    if (!from.empty() && !fs::is_regular_file(from, ec))
        from = win32::Path::Native(win32::App::Path() + "\\FMS\\db\\empty.mdb");
    if (from.empty() || to.empty() || !fs::is_regular_file(from, ec)) return;
    std::string temp = to + ".new";
    if (!fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec) || ec) {
        fs::remove(temp, ec);
        return;
    }
    fs::rename(temp, to, ec);
    if (ec) fs::remove(temp, ec);
}

const void* MainWindowOwner() {
    return &kMainWindowToken;
}

void WireSimLink() {
    simlink::SimLinkHost& host = simlink::Host();
    host.WriteLog = [](const std::string& line) { modMain::WriteLog(line); };
    host.SetStatusText = [](int16_t panel, const std::string& text) {
        if (frmMainClient* main = forms::Forms::Peek<frmMainClient>())
            main->SetStatusText(panel, text);
    };
    host.SetMainCaption = [](const std::string& caption) {
        if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->SetCaption(caption);
    };
    host.HideMainWindow = [] {
        if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->Hide();
    };
    host.ShowMainWindow = [] {
        if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->Show();
    };
    host.End = [] { shell::EndProgram(1); };
    host.MainWindow = MainWindowOwner();
    host.PanelWindow = shell::PanelTimerOwner();
    host.ProductName = shell::kProductName;
    host.VersionMajor = shell::kVersionMajor;
    host.VersionMinor = shell::kVersionMinor;
    // A command the FMS queues (a peer's, the EXEC lamp) goes out on the panel's next tick,
    // as the panel's own commands do.
    fms::Host().SetPendingCommand = [](const std::string& command) {
        shell::G().PendingCommand = command;
    };
}

void Main() {
    shell::Globals& g = shell::G();
    win32::App::SetTitle(shell::kProgramTitle);
    WireSimLink();
    modMain::WriteLog("Checking system files...");
    CheckSystemFiles();
    modMain::WriteLog("Checking file/directory access...");
    CheckFileAccess(win32::App::Path(), true);

    std::error_code ec;
    std::string log = win32::Path::Native(win32::App::Path() + "\\txt\\log.txt");
    if (!log.empty()) fs::remove(log, ec);
    ResetTempDatabase();

    modSkyrend::StartValues().Fs2kVersion = 2;
    g.FieldSeparator.assign(1, ' ');
    modSkyrend::StartValues().SimVersionCode = 1;
    FillPalette(g.Palette);
    planning::ResetLegs();

    forms::Forms::Get<frmMainClient>();
}

void ShowSyncError(const std::string& reason) {
    if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->Winsock1.Close();
    std::string text = reason;
    if (reason == "Engines")
        text = "Amount of engines in Skyrend/Avionel and FS do not match";
    else if (reason == "Data error")
        text = "Skyrend synchronization error";
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical, "Avionel");
}

void SelectSubPanel(int16_t n) {
    forms::ComboBox& sub = MainClient().cboSub;
    if (n >= 0 && n != sub.ListIndex() && n < sub.ListCount()) sub.SetListIndex(n);
}

void SelectSubPanelByAxis(int16_t v) {
    forms::ComboBox& sub = MainClient().cboSub;
    int16_t c = sub.ListCount();
    if (c == 0) return;
    double x = (32767.0 - v) / 32767.0 * c - 0.5;
    int16_t i = vb::CInt(x);
    if (i < 0) i = 0;
    if (i >= c) i = static_cast<int16_t>(c - 1);
    if (i != sub.ListIndex()) sub.SetListIndex(i);
}

}  // namespace modClient

namespace modMain {

void PanelTimerProc() {
    frmMainClient* main = forms::Forms::Peek<frmMainClient>();
    if (!main || main->chkPanel.Value() != forms::vbChecked) return;
    if (shell::G().ServerMessage.empty()) return;
    shell::StartPanel();
}

void SelectListValue(int32_t value, std::vector<int32_t>& list, forms::ListControl& box) {
    int32_t index = SelectListIndex(value, list);
    if (index >= 0 && index < box.ListCount()) box.SetListIndex(static_cast<int16_t>(index));
}

}  // namespace modMain
