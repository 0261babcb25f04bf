#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simserver {

// One explicit offset value: the bytes to hold at an offset, whatever the flight does.
struct Assignment {
    uint32_t offset = 0;
    std::vector<uint8_t> bytes;
};

// Parses "OFFSET=TYPE:VALUE": OFFSET in hex (an optional 0x), TYPE one of U8, S8, U16, S16,
// U32, S32, U64, S64, FLT32, FLT64 with a decimal VALUE, or STR:N:TEXT for an N-byte text
// field (cut to N bytes, zero-filled). nullopt with a reason in error when malformed or out of
// range.
std::optional<Assignment> ParseAssignment(std::string_view text, std::string* error);

// Parses a file of assignments, one per line; blank lines and lines starting with "#" are
// skipped. nullopt with "FILE:LINE: reason" in error at the first bad line.
std::optional<std::vector<Assignment>> ParseAssignmentFile(const std::string& path,
                                                           std::string* error);

}  // namespace simserver
