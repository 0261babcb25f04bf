/*
 * Fills the shell's panel entries with small functions that forward to the panel window, the panel
 * state and the loader, and sends the renderer's log lines to the shell. Each function looks up
 * the window or state when it is called, so a replaced window or state is reached without
 * installing again.
 */
#include "panel/PanelShellServices.h"

#include "gaugelib/RenderState.h"
#include "panel/PanelLoader.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace panel {

void InstallShellServices() {
    shell::PanelWindowServices& p = shell::Panel();
    p.Window = []() -> forms::Form& { return forms::Forms::Get<frmPanel>(); };
    // Gives a pointer, which is null when no window is loaded; Window above returns a reference
    // and has no such answer.
    p.LoadedWindow = []() -> forms::Form* { return forms::Forms::Peek<frmPanel>(); };
    p.UnloadWindow = [] { forms::Forms::Unload<frmPanel>(); };
    p.StartPanel = [] { forms::Forms::Get<frmPanel>().StartPanel(); };
    p.Display = [] { forms::Forms::Get<frmPanel>().display(); };
    p.MapLat = [] { return State().MapLat(); };
    p.MapLon = [] { return State().MapLon(); };
    p.ClearRadioDigitsOnly = [] { State().RadioDigitsOnly = 0; };
    p.MirrorGauges = [](float width) { MirrorGauges(width); };
    p.Convert = [](float h, float w) { doconvert(h, w); };
    p.SetConversionMenuChecks = [](float x, float y) { SetConversionMenuChecks(x, y); };
    p.DoFlaps = [] { return DoFlaps(); };
    p.SayFaults = [](const shell::FaultList& faults) {
        // Faults are dropped when there is no panel window to show them.
        if (frmPanel* panel = forms::Forms::Peek<frmPanel>()) panel->SayFaults(faults);
    };
    // What the gauges draw without (a picture missing or unreadable) reaches the user as the
    // panel's other faults do: the log and the status bar.
    VistrelRender::SetLogSink([](const std::string& line) {
        modMain::WriteLog(line);
        shell::SetStatusText(2, line);
    });
}

}  // namespace panel
