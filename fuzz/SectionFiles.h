#pragma once
// The round trip of a settings file read and written one section at a time through the
// private-profile functions (the aircraft file, plan.cfg): the input read into a fresh object,
// written into a fresh file, read into another object and written again.

#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/vb/Error.h"
#include "platform/win32/PrivateProfile.h"

namespace fuzz {

// read(object, file, section) and write(object, file, section) for each section. What must
// hold: a read fails only with a Basic error, and an object read whole, written and read back
// writes the same bytes. After a failed key the keys behind it were never read, so only a whole
// read is bound to write itself again.
template <typename T, typename Sections, typename Read, typename Write>
void CheckSectionRoundTrip(std::string_view bytes, const Sections& sections, Read read,
                           Write write) {
    const std::string folder = ScratchFolder();
    auto readAll = [&](T& object, const std::string& file) {
        bool whole = true;
        for (const char* section : sections) {
            try {
                read(object, file, section);
            } catch (const vb::Error&) {
                whole = false;
            }
        }
        return whole;
    };
    auto writeAll = [&](const T& object, const std::string& file) {
        std::remove(file.c_str());
        for (const char* section : sections) write(object, file, section);
        win32::FlushPrivateProfileCache();
        return ReadFile(file);
    };
    WriteFile(folder + "/in.ini", bytes);
    win32::FlushPrivateProfileCache();
    T a;
    bool whole = readAll(a, folder + "/in.ini");
    const std::string first = writeAll(a, folder + "/one.ini");
    T b;
    FUZZ_CHECK(readAll(b, folder + "/one.ini") || !whole);
    if (whole) FUZZ_CHECK(writeAll(b, folder + "/two.ini") == first);
}

}  // namespace fuzz
