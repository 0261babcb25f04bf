#include "platform/vb/Text1252.h"

#include "platform/win32/Cp1252.h"

namespace vb {

// One code page table for the whole program: the file-name layer and the toolkit views must
// agree on every byte.

char32_t UnicodeFromCp1252(unsigned char byte) {
    return win32::Cp1252::ToUnicode(byte);
}

char Cp1252FromUnicode(char32_t code) {
    return win32::Cp1252::FromUnicode(code);
}

std::string Utf8FromCp1252(std::string_view text) {
    return win32::Cp1252::ToUtf8(text);
}

std::string Cp1252FromUtf8(std::string_view utf8) {
    return win32::Cp1252::FromUtf8(utf8);
}

}  // namespace vb
