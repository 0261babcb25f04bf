#include "apps/ProgramServices.h"

#include <utility>

#include "displays/engine/EngineDisplays.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/Instruments.h"
#include "fms/FmsHost.h"
#include "fmspanel/FmsPanel.h"
#include "input/StickInput.h"
#include "mainwindow/MainClientPort.h"
#include "mainwindow/frmMainClient.h"
#include "panel/PanelDisplayStandIns.h"
#include "panel/PanelShellServices.h"
#include "panel/PanelStickAdapter.h"
#include "panel/frmPanel.h"
#include "setup/SetupServices.h"
#include "shell/MainWindowPort.h"
#include "platform/forms/Forms.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace program {

namespace {

frmMainClient* LoadedMainClient() {
    return forms::Forms::Peek<frmMainClient>();
}

// The simulator link: its log, what it says, the main window's caption and visibility while it
// starts and waits, and the end of the program when it gives up.
void WireSimLink(const ProgramServices& services) {
    simlink::SimLinkHost& host = simlink::Host();
    host.WriteLog = [](const std::string& line) { modMain::WriteLog(line); };
    host.SetStatusText = [](int16_t panel, const std::string& text) {
        shell::SetStatusText(panel, text);
    };
    host.ClearStatusText = [](int16_t panel, const std::string& text) {
        if (shell::MainWindowPort* main = shell::LoadedMainWindow()) main->TakeBack(panel, text);
    };
    host.SetMainCaption = [](const std::string& caption) {
        if (frmMainClient* main = LoadedMainClient()) main->SetCaption(caption);
    };
    if (services.KeepMainWindow)
        host.HideMainWindow = [] {};
    else
        host.HideMainWindow = [] {
            // A panel whose load stopped shows nothing: the window that says why stays up.
            const frmPanel* panel = forms::Forms::Peek<frmPanel>();
            if (panel && panel->LoadStopped) return;
            if (frmMainClient* main = LoadedMainClient()) main->SetShown(false);
        };
    host.MainWindowVisible = [] {
        frmMainClient* main = LoadedMainClient();
        return main && main->Visible();
    };
    host.ShowMainWindow = [] {
        if (frmMainClient* main = LoadedMainClient()) main->SetShown(true);
    };
    host.ExitRequested = [] {
        frmMainClient* main = LoadedMainClient();
        return main && main->Exiting();
    };
    host.End = [] { shell::EndProgram(1); };
    host.MainWindow = modClient::MainWindowOwner();
    host.PanelWindow = shell::PanelTimerOwner();
    host.ProductName = shell::kProductName;
    host.VersionMajor = shell::kVersionMajor;
    host.VersionMinor = shell::kVersionMinor;
}

}  // namespace

void InstallProgramServices(const ProgramServices& services) {
    clsSystem::SetDisplaySizeSource(services.DisplaySize);
    shell::SetEndProgramHook(services.EndProgram);
    WireSimLink(services);
    // A command the FMS queues (a peer's, the EXEC lamp) goes out on the panel's next tick, as
    // the panel's own commands do.
    fms::Host().SetPendingCommand = [](const std::string& command) {
        shell::G().PendingCommand = command;
    };
    // The main window, for the panel, the sticks and the set-up dialogs below it.
    shell::SetMainWindowPort(&mainwindow::MainClientPort());
    // The panel window, its loader and its set-up form, for the shell and the main window (and
    // the gauges' once-only messages, for the log and the status bar).
    panel::InstallShellServices();
    // The set-up dialogs: the panel set-up form, the instrument set-up dialog a gauge selection
    // on the panel opens, and the curve editor of the stick dialogs.
    setup::Install();
    // The instrument families, each filling its display and set-up entries.
    instruments::Install();
    engine::Install();
    glass::InstallGlassDisplays();
    // The HSI's time-to-go flag belongs to the navigation displays; its settings box edits it.
    setup::SetTtgIndicationSource(instruments::TtgMode);
    // A display entry that no family filled draws through a stand-in.
    panel::InstallDisplayStandIns();
    // The FMS: the CDU keys, the flight-data feed, the CDU start of a panel load, the EXEC lamp.
    fmspanel::Install();
    if (services.Sticks) {
        input::InstallStickInput();
        // A stick acts on the panel: its radios, its flap detents.
        panel::InstallStickPanel();
    }
}

ProgramServices HeadlessServices() {
    ProgramServices services;
    services.DisplaySize = [](float& width, float& height) {
        width = 1024;
        height = 768;
    };
    services.EndProgram = &shell::ThrowProgramEnded;
    services.Sticks = false;
    return services;
}

}  // namespace program
