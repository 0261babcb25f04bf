#pragma once

// The exchange files EXEC and PROF that the FMC master writes on its share at every EXEC and
// the other panels read: a count line (" N ") and one line of 26 comma-joined fields per leg
// 0..N, CR LF. Numbers are always written with "." as decimal separator, whatever the locale;
// commas and line breaks inside text fields become ";" and blanks, so a line always holds 26
// fields. Files are written beside their name and renamed over it.
//
// The reader takes nothing from a file whose count, field numbers or numbers do not check out;
// it works on bytes, so it can be driven without a window or a share.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planning/FlightplanLeg.h"

namespace fms {

inline constexpr int kExchangeFields = 26;
// More legs than any route the planner can build: a larger count is a damaged file.
inline constexpr int kMaxExchangeLegs = 4000;

// The file's text for legs 0..last.
std::string FormatExchangeFile(const std::vector<FlightplanLeg>& legs);
// One leg's line (without the line end).
std::string FormatExchangeLine(const FlightplanLeg& leg);

// The legs of an exchange file's text: fields 1..24 into each leg (ID as five characters),
// fields 25 and 26 checked and dropped. nullopt, with the reason in *error, when the text is
// not a sound exchange file.
std::optional<std::vector<FlightplanLeg>> ParseExchangeFile(std::string_view bytes,
                                                            std::string* error = nullptr);
// The same on a native path; a missing or unreadable file is a reason too.
std::optional<std::vector<FlightplanLeg>> ReadExchangeFile(const std::string& nativePath,
                                                           std::string* error = nullptr);

}  // namespace fms
