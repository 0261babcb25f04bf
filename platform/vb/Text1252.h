#pragma once

#include <string>
#include <string_view>

namespace vb {

// Windows-1252 text to UTF-8 (where text meets Qt or FreeType). The five bytes that have no
// character in the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 controls of the same
// value, as Windows maps them, so every byte comes back unchanged from Cp1252FromUtf8.
std::string Utf8FromCp1252(std::string_view text);
// UTF-8 to Windows-1252: characters the code page lacks and malformed sequences become '?'.
std::string Cp1252FromUtf8(std::string_view utf8);

// The Unicode code point of one Windows-1252 byte.
char32_t UnicodeFromCp1252(unsigned char byte);
// The Windows-1252 byte of a code point, or '?' when the code page lacks it.
char Cp1252FromUnicode(char32_t code);

}  // namespace vb
