#pragma once
// The panel loader's entry points that the panel core and the shell call; the loader builds
// them in its own files (PanelLoader.cpp and the files it names).

#include <cstdint>
#include <string>

#include "panel/PanelGauge.h"

namespace panel {

// Builds the panel from the panel file: loads the panel window (its load starts the simulator
// link), creates and sets up every enabled gauge into the gauge collections, applies the gauge
// colours and starts the display timer. Returns the panel's design resolution.
void InitPanel(bool& success, float& XRes, float& YRes);
// While InitPanel runs. A message box of the load (a damaged database, a missing FMC machine)
// runs the message loop and with it the simulator link's tick: the display cycle must not draw
// the gauges made so far, whose set-up has not run yet.
bool PanelLoadInProgress();
// Saves every control of one collection to its configuration file.
void SaveAllGauges(const GaugeCollection& collection);
// The first set-up of a 3D gauge from its gauge definition file.
// False when the gauge's file is there but cannot be read: the user is told which file and
// why, and the gauge is left off the panel (hidden and disabled, so no set-up or display
// touches it).
bool Init3DGauge(PanelGauge gauge, int16_t index, const std::string& mode);
// Rebuilds the flap detents from the cockpit's Flaps.cfg and rewrites the flap indicator's
// gauge file; returns the file's first line (the flap angles), "" when there is none.
std::string DoFlaps();
// Scales every gauge from the main window's resolution to a new one and saves the panel file.
void doconvert(float height, float width);
// Ticks the main window's Conversion entry of the design resolution.
void SetConversionMenuChecks(float XRes, float YRes);
// Mirrors every gauge about the panel's vertical centre line and saves them all.
void MirrorGauges(float panelWidth);

}  // namespace panel
