// The flight and navigation instruments whose display routines need more than a round dial
// (the altimeter's three pointers and readouts, the clock's hands, the HSI's card, course
// pointer and texts, the ADF's two pointers), the controls bar's function list and button
// bindings. The element numbers are those the panel program's routines write: see the roles
// of each gauge's row in CockpitTables.cpp.
#pragma once

#include <string>
#include <vector>

#include "panel/CfgRecord.h"
#include "tools/gaugeart/CockpitTables.h"
#include "tools/gaugeart/GaugeFiles.h"

namespace gaugeart {

// The definition file of a gauge of Look::Instrument.
std::string InstrumentGaugeText(const cockpit::Gauge3D& gauge);

// The controls bar's function list (txt\funlist.txt): every function the bar can show, its
// button caption ("&" splits the two lines) and no slot.
std::string FunctionListText();
// The sample bar's 24 "Box" records: the function each button shows.
std::vector<cfg::Record> ControlsBarBindings();

// The files of the instruments that are no gauge of their own (the function list).
std::vector<GaugeFile> InstrumentFiles();

}  // namespace gaugeart
