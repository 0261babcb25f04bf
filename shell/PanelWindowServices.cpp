/*
 * Forwards the shell's calls to the panel through one process-wide table of entries, testing an
 * entry before it is called. An unset query gives nullptr and an unset action passes silently, so
 * callers need no test of their own. The timer procedure adds its own conditions before it reaches
 * the panel tick.
 */
#include "shell/PanelWindowServices.h"

#include "platform/forms/Form.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"

namespace shell {

PanelWindowServices& Panel() {
    static PanelWindowServices services;
    return services;
}

const void* PanelTimerOwner() {
    // Only the address matters: it is unique in the process and stays the same for the whole run.
    static const int token = 0;
    return &token;
}

forms::Form* LoadedPanelWindow() {
    return Panel().LoadedWindow ? Panel().LoadedWindow() : nullptr;
}

forms::Form* PanelWindow() {
    return Panel().Window ? &Panel().Window() : nullptr;
}

void UnloadPanelWindow() {
    if (Panel().UnloadWindow) Panel().UnloadWindow();
}

void StartPanel() {
    if (Panel().StartPanel) Panel().StartPanel();
}

void DisplayPanel() {
    if (Panel().Display) Panel().Display();
}

void SayFaultsOnPanel(const FaultList& faults) {
    if (Panel().SayFaults) Panel().SayFaults(faults);
}

forms::Form* LoadedSetupForm() {
    return Panel().LoadedSetupForm ? Panel().LoadedSetupForm() : nullptr;
}

void ShowSetupForm() {
    if (!Panel().SetupForm) return;
    Panel().SetupForm().Show();
    if (Panel().EnableSetupEngines) Panel().EnableSetupEngines();
}

void HideSetupForm() {
    // Asks for the loaded form only, so that hiding does not load it first.
    if (forms::Form* f = LoadedSetupForm()) f->Hide();
}

void UnloadSetupForm() {
    if (Panel().UnloadSetupForm) Panel().UnloadSetupForm();
}

}  // namespace shell

namespace modMain {

void PanelTimerProc() {
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    if (!main || !main->Choices().PanelEnabled) return;
    if (shell::G().ServerMessage.empty()) return;
    shell::StartPanel();
}

}  // namespace modMain
