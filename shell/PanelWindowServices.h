#pragma once
// What the shell calls of the panel window, its loader and the panel set-up form. Those live
// above the shell (panel/, setup/) and reach the shell freely; the shell reaches them only
// through these entries, which apps/ fills at start-up (panel::InstallShellServices,
// setup::InstallShellServices). An entry left empty does nothing (a query answers 0, empty or
// nullptr), so the shell runs on its own in its tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/FaultPages.h"
#include "shell/HookMembers.h"

namespace forms {
class Form;
}

namespace shell {

struct PanelWindowServices {
    // --- the panel window ----------------------------------------------------------------------
    // The panel window, loaded when it is not (its load starts the simulator link).
    SKYREND_HOOK(Window, forms::Form&());
    // The panel window when it is loaded, else nullptr.
    SKYREND_HOOK(LoadedWindow, forms::Form*());
    // Unloads the panel window (its unload stores its geometry and releases the gauges).
    SKYREND_HOOK(UnloadWindow, void());
    // The panel tick and the display cycle.
    SKYREND_HOOK(StartPanel, void());
    SKYREND_HOOK(Display, void());
    // The map centre (the aircraft position of the latest frame).
    SKYREND_HOOK(MapLat, float());
    SKYREND_HOOK(MapLon, float());
    // A panel reload clears the radios' digits-only setting.
    SKYREND_HOOK(ClearRadioDigitsOnly, void());
    // The faults still current while the main window is hidden, on the panel's own status
    // line (none takes it back).
    SKYREND_HOOK(SayFaults, void(const FaultList& faults));

    // --- the panel loader ----------------------------------------------------------------------
    // Mirrors every gauge of the panel about the vertical centre line of a panel of that width
    // (pixels) and saves them all.
    SKYREND_HOOK(MirrorGauges, void(float panelWidth));
    // Scales the panel's gauges to a new screen resolution and saves the panel file.
    SKYREND_HOOK(Convert, void(float height, float width));
    // Ticks the Conversion entry of the panel's design resolution.
    SKYREND_HOOK(SetConversionMenuChecks, void(float xRes, float yRes));
    // Rebuilds the flap detents from the cockpit's Flaps.cfg and rewrites the flap indicator's
    // gauge file; returns the file's first line (the flap angles), "" when there is none.
    SKYREND_HOOK(DoFlaps, std::string());

    // --- the panel set-up form -----------------------------------------------------------------
    // The set-up form, loaded when it is not (its load loads the panel).
    SKYREND_HOOK(SetupForm, forms::Form&());
    SKYREND_HOOK(LoadedSetupForm, forms::Form*());
    SKYREND_HOOK(UnloadSetupForm, void());
    // Enables the form's engine-count box.
    SKYREND_HOOK(EnableSetupEngines, void());
};

// The program's entries.
PanelWindowServices& Panel();

// The owner of the panel window's timers (timer 0: the panel-window timer, which dies with the
// window).
const void* PanelTimerOwner();

// Shorthands that do nothing when the entry is empty.
forms::Form* LoadedPanelWindow();
// The panel window, loading it; nullptr when there is no panel.
forms::Form* PanelWindow();
void UnloadPanelWindow();
void StartPanel();
void DisplayPanel();
void SayFaultsOnPanel(const FaultList& faults);
forms::Form* LoadedSetupForm();
// Loads and shows the set-up form (its load loads the panel) and enables its engine box.
void ShowSetupForm();
void HideSetupForm();
void UnloadSetupForm();

}  // namespace shell

namespace modMain {

// The panel timer: runs the panel tick while the main window's "Enable panel" is ticked and a
// peer message has come.
void PanelTimerProc();

}  // namespace modMain
