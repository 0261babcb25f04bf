#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// Text is Windows-1252 bytes; every position is a 1-based byte position, as in Basic.
enum class Compare { Binary = 0, Text = 1 };

inline std::int32_t Len(std::string_view s) {
    return static_cast<std::int32_t>(s.size());
}

// Error 5 (Invalid procedure call) for a negative length or a start below 1, as in Basic.
std::string Left(std::string_view s, std::int32_t length);
std::string Right(std::string_view s, std::int32_t length);
// length < 0: to the end of the text.
std::string Mid(std::string_view s, std::int32_t start, std::int32_t length = -1);
// The Mid statement: overwrites characters of target from start (1-based) with replacement,
// never changing the target's length.
void MidAssign(std::string& target, std::int32_t start, std::string_view replacement,
               std::int32_t length = -1);

// 0 when not found or when s is empty; an empty find gives start (InStr) as in Basic.
std::int32_t InStr(std::string_view s, std::string_view find, Compare compare = Compare::Binary);
std::int32_t InStr(std::int32_t start, std::string_view s, std::string_view find,
                   Compare compare = Compare::Binary);
// start -1: from the end.
std::int32_t InStrRev(std::string_view s, std::string_view find, std::int32_t start = -1,
                      Compare compare = Compare::Binary);

// Basic trims blanks (character 32) only.
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);

// ASCII and the Windows-1252 letters (accented letters, OE, S and Z with caron, Y diaeresis).
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);
char UCaseChar(char c);
char LCaseChar(char c);

// count -1: all. The result starts at start (as Basic's Replace does).
std::string Replace(std::string_view s, std::string_view find, std::string_view replacement,
                    std::int32_t start = 1, std::int32_t count = -1,
                    Compare compare = Compare::Binary);

// An empty text gives no elements; an empty delimiter gives the whole text.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter = " ",
                               std::int32_t limit = -1, Compare compare = Compare::Binary);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

std::string Space(std::int32_t n);
std::string String(std::int32_t n, char c);
// The first character of s repeated (error 5 for an empty s).
std::string String(std::int32_t n, std::string_view s);

// LSet / RSet into a fixed-length text of n characters (String * n): the text cut to n, or
// padded with blanks on the right (LSet) or the left (RSet).
std::string LSet(std::string_view s, std::int32_t n);
std::string RSet(std::string_view s, std::int32_t n);

// Code 0 to 255 (error 5 otherwise).
std::string Chr(std::int32_t code);
// Code of the first character, 0 to 255 (error 5 for an empty text).
std::int16_t Asc(std::string_view s);

// Upper-case hexadecimal / octal digits; a negative Integer gives its 16-bit pattern, a
// negative Long its 32-bit pattern (Hex(-1) of an Integer is "FFFF").
std::string Hex(std::int32_t v);
std::string Hex(std::int16_t v);
std::string Oct(std::int32_t v);
std::string Oct(std::int16_t v);
template <std::integral T>
requires(!std::same_as<T, std::int16_t> && !std::same_as<T, std::int32_t>) std::string Hex(T v) {
    return Hex(static_cast<std::int32_t>(v));
}
template <std::integral T>
requires(!std::same_as<T, std::int16_t> && !std::same_as<T, std::int32_t>) std::string Oct(T v) {
    return Oct(static_cast<std::int32_t>(v));
}

// -1, 0 or 1. Text compare ignores case (Windows-1252 letters included).
int StrComp(std::string_view a, std::string_view b, Compare compare = Compare::Binary);

}  // namespace vb
