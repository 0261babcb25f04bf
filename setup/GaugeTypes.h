#pragma once
// The gauge type repository as the instrument set-up dialog reads it: <program
// folder>\Repository\<type>\ holds a type's gauge definition files, named as in the cockpit's
// gauges folder.

#include <string>
#include <vector>

#include "setup/frmLocate.h"

namespace setup {

// The file whose presence lists a type for a gauge: <Name>1.ini for engine and fuel gauges,
// ND<mode>.ini for the navigation display, <Name>.ini for the others.
std::string TypeTestFile(const GaugeKindFlags& kind, const std::string& name,
                         const std::string& mode);
// The files a type switch copies: one per engine (1 to 4), two for "Fuel", three for "SFuel",
// the navigation display's seven mode files, or <Name>.ini.
std::vector<std::string> TypeFiles(const GaugeKindFlags& kind, const std::string& name);
// The type folders of the repository that hold the test file, in name order.
std::vector<std::string> ListGaugeTypes(const std::string& testFile);

}  // namespace setup
