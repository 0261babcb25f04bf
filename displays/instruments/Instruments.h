#pragma once
// The flight, navigation and radio instruments: the display routines that drive the classic
// flight instruments, the aircraft systems gauges, the navigation instruments, custom gauges,
// the annunciator panel, the radios, the status, autopilot and controls-bar displays and the
// value labels, and the set-up routines of these gauges.
//
// Install() puts them into the panel's service entries (panel::Svc(), panel::Loader()); the
// panel's display cycle and loader then call them. Each routine works on the panel window and
// the panel state given, so tests drive them on a window of their own.
//
// Every routine traps per gauge: a gauge whose file or values fail is reported (status panel 2
// and the log, rate-limited) and skipped, and the routine goes on with the next gauge.

#include <cstdint>
#include <string>

class frmPanel;
class UserVistrel;

namespace panel {
struct PanelState;
class PanelGauge;
}  // namespace panel

namespace instruments {

// Fills the panel's entries: the display routines DisplayLabel, DisplayAcf, DisplayNav,
// DisplayRadio, DisplayMisc, DisplayAP and DisplayCntls; the loader's InitAcf and InitNav; the
// re-run set-ups InitAcfGauge, InitMisc and InitRadio; RecalcDash; the custom smoothing table's
// growth and the controls bar's function list.
void Install();

// --- flight instruments and aircraft systems ----------------------------------------------------

// The aircraft instruments of one display cycle: the flight instruments, the systems
// instruments, the annunciator panel while it is visible, then the custom gauges.
void DisplayAcf(frmPanel& p, panel::PanelState& s);
// The systems instruments of that cycle (fuel, controls indicator, clock, flaps, brakes,
// electrics, synchroscope, control positions and trims).
void DisplaySystems(frmPanel& p, panel::PanelState& s);
// Recomputes the current flap detent and the "Dash" flap reference speed from the lever and the
// gross weight.
void RecalcDash(panel::PanelState& s);
// The ten-thousands to units digits of v into digits[1] to digits[5] (digits[0] untouched).
void SplitValue(float v, float (&digits)[6]);
// The custom gauges, with the engine offset 34 x (engines - 1).
void DisplayCustom(frmPanel& p, panel::PanelState& s, int16_t offset);
// The annunciator panel's lamps, and the lamp colours by the battery switch.
void DisplayAnn(frmPanel& p, panel::PanelState& s);
// The flap angle of a lever position by the fixed table of the oldest simulators.
int16_t SetFlaps98(int16_t lever);
// The flap angle the flap displays show: SetFlaps98 of the lever on the oldest simulators,
// else the left flap's position scaled to the largest flap angle.
int16_t FlapDetentRule(const panel::PanelState& s);
// Whether the frame field that rule reads the flaps from has a reading.
bool FlapsRead(const panel::PanelState& s);

// --- set-up ------------------------------------------------------------------------------------

// Places and prepares every enabled aircraft gauge of colAcfGauges (InitAcf), or one of them.
void InitAcf(frmPanel& p);
void InitAcfGauge(panel::PanelGauge gauge);
// Places and prepares every enabled navigation gauge of colNavGauges; reads the HSI's
// time-to-go mode.
void InitNav(frmPanel& p);
// One of the eight miscellaneous 2D gauges from its .cfg record (and, for the controls bar,
// funlist.txt).
void InitMisc(panel::PanelGauge gauge);
// One radio display from its .cfg record.
void InitRadio(panel::PanelGauge gauge);

// --- navigation, radios, status, autopilot, controls bar, labels
// ----------------------------------

void DisplayNav(frmPanel& p, panel::PanelState& s);
void DisplayRadio(frmPanel& p, panel::PanelState& s);
void DisplayMisc(frmPanel& p, panel::PanelState& s);
// The thrust reference mode's text from the flight phase and the TOGA flag.
std::string ThrustModeText(int16_t phase, int16_t toga);
void DisplayAP(frmPanel& p, panel::PanelState& s);
void DisplayCntls(frmPanel& p, panel::PanelState& s);
void DisplayLabel(frmPanel& p, panel::PanelState& s);

// The HSI's time-to-go mode (1: caption 2 reads "TTG"), which the gauge settings dialog also
// sets.
int16_t& TtgMode();

}  // namespace instruments
