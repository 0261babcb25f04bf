#include "simlink/DecodeHelpers.h"

#include <set>
#include <string>

namespace DecodeHelpers {

void ReportUnfitValue(const char* field, const vb::Error& e) {
    // A value that stays out of range fails on every tick: the log is told once per field.
    static std::set<std::string> told;
    if (!told.insert(field).second) return;
    simlink::WriteLog("Skyrend data: the simulator's " + std::string(field) +
                      " value does not fit (" + e.Description() + "); it keeps its last value");
}

}  // namespace DecodeHelpers
