// The gauge files of the sample cockpit and the repository, from the cockpit tables.
#pragma once

#include <string>

#include "tools/gaugeart/CockpitTables.h"
#include "tools/gaugeart/GaugeIni.h"

namespace gaugeart {

// A gauge's [Meta] and [Panel] values from its row.
Meta MetaOf(const cockpit::Gauge3D& gauge);

// A 3D gauge's definition file (ini text, CR LF line ends).
std::string CockpitGaugeText(const cockpit::Gauge3D& gauge);

// The [Meta] and [Panel] values of a gauge's row.
Meta MetaOf(const cockpit::Gauge3D& gauge);

}  // namespace gaugeart
