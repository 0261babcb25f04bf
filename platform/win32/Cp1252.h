#pragma once

#include <string>
#include <string_view>

namespace win32 {

// Windows-1252 text at the places where it meets the rest of Linux (file names, UTF-8 toolkits).
namespace Cp1252 {

// Each byte to its UTF-8 form (bytes 0x81, 0x8D, 0x8F, 0x90, 0x9D, which Windows maps to the
// control characters of the same value, keep that mapping).
std::string ToUtf8(std::string_view text);
// UTF-8 back to Windows-1252; characters the code page lacks, and malformed sequences (cut-off,
// overlong, surrogates, beyond U+10FFFF), become '?'. Every byte survives ToUtf8 and back.
std::string FromUtf8(std::string_view utf8);

// The Unicode code point of one byte, and the byte of a code point ('?' when the page lacks it).
char32_t ToUnicode(unsigned char byte);
char FromUnicode(char32_t code);

// Case folding of the code page (ASCII, accented Latin letters, the few letters above 0x80).
char ToLower(char c);
char ToUpper(char c);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace Cp1252

}  // namespace win32
