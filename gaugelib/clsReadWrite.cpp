/*
 * Moves single values and whole sections between the program and ini files through the Windows
 * private-profile calls. A read yields a number or a string, depending on the text; a write turns
 * the value into text with points for commas, which is the decimal mark Val understands when the
 * value is read back.
 */
#include "gaugelib/clsReadWrite.h"

#include "platform/vb/Conversions.h"
#include "platform/win32/PrivateProfile.h"

namespace {

constexpr std::size_t kSectionBuffer = 1024;

}  // namespace

vb::Variant clsReadWrite::ReadIniValue(const std::string& section, const std::string& key,
                                       const std::string& file) {
    return IniValue(win32::GetPrivateProfileString(section, key, "", kValueBuffer, file));
}

vb::Variant clsReadWrite::IniValue(std::string text) {
    // "12.5" comes back as the number 12.5, while ".5" and an empty text stay strings. The empty
    // test must come first, since text[0] is looked at next.
    if (!text.empty() && text[0] != '.' && vb::IsNumeric(text)) return vb::Variant(vb::Val(text));
    return vb::Variant(std::move(text));
}

std::string clsReadWrite::TextToStore(const vb::Variant& value) {
    std::string text = vb::CStr(value);
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

void clsReadWrite::WriteIniValue(const std::string& section, const std::string& key,
                                 const vb::Variant& value, const std::string& file) {
    win32::WritePrivateProfileString(section, key, TextToStore(value), file);
}

void clsReadWrite::ReadSection(const std::string& section, std::string& sectionText,
                               const std::string& file) {
    sectionText = win32::GetPrivateProfileSection(section, kSectionBuffer, file);
}

void clsReadWrite::WriteSection(const std::string& section, const std::string& sectionText,
                                const std::string& file) {
    win32::WritePrivateProfileSection(section, sectionText, file);
}

void clsReadWrite::DeleteKey(const std::string& section, const std::string& key,
                             const std::string& file) {
    // Passing no value, rather than an empty one, is what makes the profile call remove the key.
    win32::WritePrivateProfileString(section, key, std::nullopt, file);
}
