#pragma once
// The one way the aircraft file and the planning settings store a key and name a key that
// could not be read.

#include <string>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"
#include "platform/win32/FileReplace.h"
#include "shell/clsIniRw.h"

namespace performance {

// Writes one key; a write that did not reach the file raises error 75 naming the key and file.
inline void WriteSectionKey(const std::string& file, const std::string& section, const char* key,
                            const vb::Variant& value) {
    if (!clsIniRw::WriteIniValue(section, key, value, file))
        throw vb::Error(vb::err::PathFileAccessError,
                        "Cannot write " + std::string(key) + " of [" + section + "] to " + file +
                            ": " + win32::FileErrorText(win32::LastFileError()));
}

// The error of a key whose value could not be taken, with the key, section and file named.
inline vb::Error SectionKeyError(const vb::Error& e, const std::string& file,
                                 const std::string& section, const char* key) {
    return vb::Error(e.Number(),
                     e.Description() + " at " + key + " of [" + section + "] in " + file,
                     e.Source());
}

}  // namespace performance
