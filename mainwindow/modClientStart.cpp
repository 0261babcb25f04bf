// The start sequence of modClient and its routines that act on the main window.
#include "mainwindow/modClientStart.h"

#include <filesystem>

#include "mainwindow/frmMainClient.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/ExitSignals.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/MasterShare.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace fs = std::filesystem;

// --- The start ----------------------------------------------------------------------------

namespace modClient {

namespace {

void FillPalette(shell::PaletteColors& p) {
    using win32::RGB;
    // Entry i of the day and night tables is the same colour role in two lights, so both must keep
    // the same order and length.
    const win32::ColorRef day[12] = {RGB(242, 235, 225), RGB(224, 224, 224), RGB(192, 192, 192),
                                     RGB(128, 128, 128), RGB(64, 64, 64),    RGB(255, 192, 128),
                                     RGB(239, 160, 112), RGB(192, 80, 48),   RGB(128, 64, 48),
                                     RGB(64, 0, 0),      RGB(1, 1, 1),       RGB(199, 209, 224)};
    const win32::ColorRef night[12] = {RGB(255, 224, 192), RGB(255, 192, 128), RGB(223, 144, 96),
                                       RGB(192, 64, 64),   RGB(128, 64, 64),   RGB(255, 176, 112),
                                       RGB(223, 144, 96),  RGB(160, 48, 16),   RGB(128, 48, 32),
                                       RGB(48, 0, 0),      RGB(1, 1, 1),       RGB(177, 156, 160)};
    for (int i = 0; i < 12; ++i) {
        // The palette arrays count from 1: entry 0 goes to slot 1 and entry 11 to slot 12, while
        // slot 0 is left untouched. Panel and frame start with equal colours.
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

}  // namespace

void TakeExitSignals() {
    win32::TakeExitSignals([](int signal) {
        frmMainClient* main = forms::Forms::Peek<frmMainClient>();
        // A second signal during the exit is dropped, otherwise Shutdown would start again in the
        // middle of its own steps.
        if (main && main->Exiting()) return;
        modMain::WriteLog(std::string(win32::ExitSignalName(signal)) + ": Exit");
        // Shutdown picks the exit code itself, 1 when a save failed; without a main window no
        // settings are saved and the code below ends with 0.
        if (main) main->ExitOnSignal();
        modMain::WriteLog("Quit");
        shell::EndProgram(0);
    });
}

void Main() {
    shell::Globals& g = shell::G();
    win32::App::SetTitle(shell::kProgramTitle);
    modMain::WriteLog("Checking system files...");
    CheckSystemFiles();
    modMain::WriteLog("Checking file/directory access...");
    CheckFileAccess(win32::App::Path(), true);

    std::error_code ec;
    std::string log = win32::Path::Native(win32::App::Path() + "\\txt\\log.txt");
    // The error code overload does not throw, so a missing or locked log does not stop the start.
    if (!log.empty()) fs::remove(log, ec);
    // A run ended in the middle of a save (killed, the power gone) left its scratch file.
    for (const std::string& left :
         win32::RemoveLeftoverScratchFiles(win32::Path::Native(win32::App::Path())))
        modMain::WriteLog("Removed " + left + ", left by a save that did not finish");
    // So did a run's copies of the FMC master's data in the temporary folder.
    for (const std::string& left : shell::RemoveStaleMasterCopies())
        modMain::WriteLog("Removed " + left + ", left by a run that did not end");
    ResetTempDatabase();
    // The other panels take this PC's route data while it runs, and never once it has stopped.
    modMain::HoldOwnRunningMark();

    // These values, the palette and the legs are set before the main window is made, because its
    // load can already build the panel.
    modSkyrend::StartValues().Fs2kVersion = 2;
    g.FieldSeparator.assign(1, ' ');
    modSkyrend::StartValues().SimVersionCode = 1;
    FillPalette(g.Palette);
    planning::ResetLegs();

    // Called for its effect: getting the form creates it and runs its load, which reads the
    // settings.
    forms::Forms::Get<frmMainClient>();
}

// The socket is closed before the box opens, since the box waits for the user. "Engines" and "Data
// error" are turned into sentences; another reason is shown as it came. Peek keeps an early error
// from creating the main window.
void ShowSyncError(const std::string& reason) {
    if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->Winsock1.Close();
    std::string text = reason;
    if (reason == "Engines")
        text = "Amount of engines in Skyrend/Avionel and FS do not match";
    else if (reason == "Data error")
        text = "Skyrend synchronization error";
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical, "Avionel");
}

// The index counts from 0: with three entries 0 to 2 are taken, while -1 and 3 are ignored.
// Selecting an entry leads to cboSub_Click, which saves the settings and rebuilds the panel, so
// the entry already selected is skipped.
void SelectSubPanel(int16_t n) {
    forms::ComboBox& sub = MainClient().cboSub;
    if (n >= 0 && n != sub.ListIndex() && n < sub.ListCount()) sub.SetListIndex(n);
}

// SubPanelOfAxis turns the axis value into a list index for the current number of entries, and a
// negative result selects nothing. An axis that moves within the range of one entry causes no
// reload.
void SelectSubPanelByAxis(int16_t v) {
    forms::ComboBox& sub = MainClient().cboSub;
    const int16_t i = SubPanelOfAxis(v, sub.ListCount());
    if (i >= 0 && i != sub.ListIndex()) sub.SetListIndex(i);
}

}  // namespace modClient
