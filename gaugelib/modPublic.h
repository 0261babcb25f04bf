#pragma once
// The library's shared stateless routines: the colour rule for Direct3D, decimal rounding of
// label and readout values, and the small file and text tests used around image files and the
// gauge definition files.

#include <cstdint>
#include <string>
#include <string_view>

namespace modPublic {

// Host colour 0x00BBGGRR plus alpha to the Direct3D colour 0xAARRGGBB. -1 (no colour) gives
// transparent white, any other negative colour 0; bits 24-30 of the host colour are ignored.
int32_t ColorToD3D(int32_t color, int16_t alpha);

// Rounds half up on the fraction; negative values are cut toward zero (labels have always
// shown them so). Error 6 when value x 10^decimals leaves the Single range.
float RoundDecimals(float value, int16_t decimals);

// True when the path names an existing regular file. The path is a Windows-style path built
// by the library; it is translated once, at this boundary. Wildcards are never a pattern: a
// name holding * or ? is not a file.
bool FileExists(const std::string& path);

// True when the file name is neither empty nor "0", the file exists, and the path ends in
// bmp, png, jpg or gif (any case).
bool IsImageFile(const std::string& path);

// The text after the last backslash; the whole path when it has none.
std::string FileNameOfPath(const std::string& path);

// Overwrites, one character at a time, every occurrence of find by the first character of
// replacement; the length never changes. A find that the replacement would recreate is done
// once per position, so the call always ends.
std::string ReplaceChars(const std::string& text, std::string_view find,
                         std::string_view replacement);

}  // namespace modPublic
