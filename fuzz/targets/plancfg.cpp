// The planner's settings (plan.cfg): its five sections read, written back and read again. What
// must hold: a section reads or fails with a Basic error; settings read whole, written and read
// back write the same file.
//
// Input: the file's bytes.

#include <cstdio>

#include "fuzz/FuzzSupport.h"
#include "performance/clsCfg.h"
#include "platform/vb/Error.h"
#include "platform/win32/PrivateProfile.h"

namespace {

constexpr const char* kSections[] = {"General", "Company", "Flight", "Units", "Position"};

// True when every section read whole; a section that fails keeps the keys before the bad one.
bool ReadAll(clsCfg& c, const std::string& file) {
    bool whole = true;
    for (const char* section : kSections) {
        try {
            c.ReadCfgSection(file, section);
        } catch (const vb::Error&) {
            whole = false;
        }
    }
    return whole;
}

std::string WriteAll(const clsCfg& c, const std::string& file) {
    std::remove(file.c_str());
    for (const char* section : kSections)
        c.WriteCfgSection(file, section, c.LastLatitude, c.LastLongitude);
    win32::FlushPrivateProfileCache();
    return fuzz::ReadFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string folder = fuzz::ScratchFolder();
    fuzz::WriteFile(folder + "/in.cfg",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    win32::FlushPrivateProfileCache();
    clsCfg a;
    // Only what a read left whole is bound to write itself again: after a failed key the keys
    // behind it were never read.
    bool whole = ReadAll(a, folder + "/in.cfg");
    const std::string first = WriteAll(a, folder + "/one.cfg");
    clsCfg b;
    FUZZ_CHECK(ReadAll(b, folder + "/one.cfg") || !whole);
    if (whole) FUZZ_CHECK(WriteAll(b, folder + "/two.cfg") == first);
    return 0;
}
