// The aircraft file (acft\<name>\<name>.acf): its ten sections read into the aircraft, written
// back and read again. What must hold: a section reads or fails with a Basic error (the keys
// before the bad one kept); an aircraft read whole, written and read back writes the same file.
//
// Input: the file's bytes.

#include <cstdio>

#include "fuzz/FuzzSupport.h"
#include "performance/clsAcft.h"
#include "platform/vb/Error.h"
#include "platform/win32/PrivateProfile.h"

namespace {

// True when every section read whole; a section that fails keeps the keys before the bad one.
bool ReadAll(clsAcft& a, const std::string& file) {
    bool whole = true;
    for (const char* section : clsAcft::SectionNames()) {
        try {
            a.ReadAcftSection(file, section);
        } catch (const vb::Error&) {
            whole = false;
        }
    }
    return whole;
}

std::string WriteAll(const clsAcft& a, const std::string& file) {
    std::remove(file.c_str());
    for (const char* section : clsAcft::SectionNames()) a.WriteAcftSection(file, section);
    win32::FlushPrivateProfileCache();
    return fuzz::ReadFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string folder = fuzz::ScratchFolder();
    fuzz::WriteFile(folder + "/in.acf",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    win32::FlushPrivateProfileCache();
    clsAcft a;
    // Only what a read left whole is bound to write itself again: after a failed key the keys
    // behind it were never read.
    bool whole = ReadAll(a, folder + "/in.acf");
    const std::string first = WriteAll(a, folder + "/one.acf");
    clsAcft b;
    FUZZ_CHECK(ReadAll(b, folder + "/one.acf") || !whole);
    if (whole) FUZZ_CHECK(WriteAll(b, folder + "/two.acf") == first);
    return 0;
}
