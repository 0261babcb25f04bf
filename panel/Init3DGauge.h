#pragma once
// The common first set-up of a 3D gauge (the gauge definition file and the panel-wide glare,
// backlight, border and name settings), the file-name rule behind it, the supply of missing
// gauge files from the program's repository, and the creation of control-array elements on
// demand. Init3DGauge itself is declared with the loader's entry points (PanelLoader.h).

#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"

class UserVistrel;

namespace panel {

// The gauge definition file's name without ".ini": the control's name followed by the index
// when it is above 0 ("Egtemp2"), else by the mode ("ND3", "Asi"). A positive index wins over
// the mode.
std::string GaugeFileName(const std::string& controlName, int16_t index, const std::string& mode);

// The panel's gauges folder, <program folder>\Cockpits\<cockpit>\gauges<c>\, and the
// repository's template folder, <program folder>\Repository\Generic\ (Windows paths ending in
// a backslash).
std::string GaugesFolder();
std::string RepositoryFolder();

// Supplies a missing gauge file from the repository: false when the gauges folder already has
// it (nothing is looked at then) or the repository has no such file; an existing file is never
// replaced. A failing copy raises a vb::Error and leaves no partial file.
bool CopyFromRepository(const std::string& fileName);

// The gauge definition file (without ".ini") a 3D gauge's first set-up read last: the file a
// save writes back (the navigation display's mode files differ from its ModeId after a mode
// switch that failed half-way, and a save must never overwrite another mode's file). Empty for a
// control no set-up has read.
std::string LoadedGaugeFile(const UserVistrel& gauge);
// Forgets them all: a new panel window's gauges are read afresh.
void ForgetLoadedGaugeFiles();

// Creates element i of a control array unless it holds it already; a created element is a
// hidden copy of the array's first element.
template <class T>
void LoadGaugeArrayItem(forms::ControlArray<T>& gauges, int16_t i) {
    if (!gauges.Exists(i)) gauges.Load(i);
}

}  // namespace panel
