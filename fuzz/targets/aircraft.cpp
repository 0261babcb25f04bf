// The aircraft file (acft\<name>\<name>.acf): its ten sections read into the aircraft, written
// back and read again (fuzz::CheckSectionRoundTrip says what must hold).
//
// Input: the file's bytes.

#include "fuzz/SectionFiles.h"
#include "performance/clsAcft.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    fuzz::CheckSectionRoundTrip<clsAcft>(
        std::string_view(reinterpret_cast<const char*>(data), size), clsAcft::SectionNames(),
        [](clsAcft& a, const std::string& file, const char* s) { a.ReadAcftSection(file, s); },
        [](const clsAcft& a, const std::string& file, const char* s) {
            a.WriteAcftSection(file, s);
        });
    return 0;
}
