#pragma once

// Files in the FMC master's FMS share folder (planning::Panel().Share()): written beside their
// name and renamed over it, so a panel on another PC never reads half a file.
#include <optional>
#include <string>
#include <string_view>

namespace fms {

// The native path of a file directly in the share folder; nullopt when the name would leave
// it or the share cannot be mapped.
std::optional<std::string> ShareFilePath(const std::string& name);
// Writes the bytes; error 75 (with the path) when the file cannot be written.
void WriteShareFile(const std::string& name, std::string_view bytes);
// Writes bytes to a native path the same way.
void WriteFileReplacing(const std::string& nativePath, std::string_view bytes);
// A one-value file: the value and CR LF; failures are ignored, as a lost value is.
void WriteShareValue(const std::string& name, const std::string& value);
// The first item of a one-value file; empty when it is missing or unreadable. On a panel of
// another PC's master, NDMODE and STEP as the share's reader last read them (nothing else).
// The writes go with the reader's next look there.
std::string ReadShareValue(const std::string& name);

}  // namespace fms
