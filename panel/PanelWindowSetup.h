#pragma once
// Two set-up routines of the panel window: the window without its title bar, and switching a 3D
// gauge's drawn scale elements on or off when it is given a background picture.

#include "panel/PanelGauge.h"

namespace forms {
class Form;
}

namespace panel {

// Takes the window's title bar away (or gives it back); with flag true a window without a
// border is left alone. The window keeps the size its settings give it.
void RemoveBorder(forms::Form& window, bool flag);

// Every caption, tic ring and annular of the gauge switched to `on`; the airspeed indicator's
// TAS and Mach readouts then follow its readout options, the altimeter's caption 0 stays on.
// A failure is reported as "Rem Elements: "; what was switched before it stays switched.
void RemoveElements(PanelGauge gauge, bool on);

}  // namespace panel
