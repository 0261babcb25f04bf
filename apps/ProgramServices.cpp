#include "apps/ProgramServices.h"

#include <utility>

#include "displays/engine/EngineDisplays.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/Instruments.h"
#include "fmspanel/FmsPanel.h"
#include "input/StickInput.h"
#include "mainwindow/MainClientPort.h"
#include "panel/PanelDisplayStandIns.h"
#include "panel/PanelShellServices.h"
#include "panel/PanelStickAdapter.h"
#include "setup/SetupServices.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"

namespace program {

void InstallProgramServices(const ProgramServices& services) {
    clsSystem::SetDisplaySizeSource(services.DisplaySize);
    shell::SetEndProgramHook(services.EndProgram);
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
