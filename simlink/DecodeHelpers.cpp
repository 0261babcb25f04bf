#include "simlink/DecodeHelpers.h"

#include <set>
#include <string>

namespace DecodeHelpers {

namespace {
std::set<std::string>& Told() {
    static std::set<std::string> told;
    return told;
}
}  // namespace

void ReportUnfitValue(const char* field, const vb::Error& e) {
    // A value that stays out of range fails on every tick: it is told once per field.
    if (!Told().insert(field).second) return;
    const std::string text = "Skyrend data: the simulator's " + std::string(field) +
                             " value does not fit (" + e.Description() +
                             "); it keeps its last value";
    simlink::SetStatusText(2, text);
    simlink::WriteLog(text);
}

void ForgetUnfitValues() {
    Told().clear();
}

}  // namespace DecodeHelpers
