#pragma once
// The set-up dialogs' place in the program: what they fill in at start-up, and the one panel
// flag they share with a display family that lives elsewhere.

#include <cstdint>
#include <functional>

namespace setup {

// The shell's panel set-up form, the panel's instrument set-up dialog (opened by a gauge
// selection on the panel) and the sticks' curve editor.
void Install();
// The panel's entry: a gauge selection shows the instrument set-up dialog.
void InstallPanelServices();
// The stick dialogs' "Sensitivity" opens the curve editor.
void InstallStickCurveEditor();

// The HSI's time-to-go flag (1: its caption 2 reads "TTG" and caption 3 the time to go), which
// the navigation displays read and the flight instrument settings set. The program's wiring
// points it at the displays' own; without that the dialogs keep one the displays never see
// (see shell::UnsetHook).
int16_t& ShowTtgIndication();
void SetTtgIndicationSource(std::function<int16_t&()> source);

}  // namespace setup
