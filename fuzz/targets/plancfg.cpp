// The planner's settings (plan.cfg): its five sections read, written back and read again
// (fuzz::CheckSectionRoundTrip says what must hold).
//
// Input: the file's bytes.

#include "fuzz/SectionFiles.h"
#include "performance/clsCfg.h"

namespace {
constexpr const char* kSections[] = {"General", "Company", "Flight", "Units", "Position"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::CheckSectionRoundTrip<clsCfg>(
        std::string_view(reinterpret_cast<const char*>(data), size), kSections,
        [](clsCfg& c, const std::string& file, const char* s) { c.ReadCfgSection(file, s); },
        [](const clsCfg& c, const std::string& file, const char* s) {
            c.WriteCfgSection(file, s, c.LastLatitude, c.LastLongitude);
        });
    return 0;
}
