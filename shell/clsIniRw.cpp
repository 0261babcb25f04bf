/*
 * Reads and writes ini values, turning text into a Variant on the way in and a Variant into text
 * on the way out. Both ReadIniValue forms pass through the same conversion, so a key reads alike
 * from a file name or a loaded document. Writing goes through TextToStore, which keeps the decimal
 * sign independent of the locale.
 */
#include "shell/clsIniRw.h"

#include "platform/vb/Conversions.h"
#include "platform/win32/PrivateProfile.h"

namespace {

constexpr std::size_t kValueBuffer = 256;
constexpr std::size_t kSectionBuffer = 1024;

std::string DotsForCommas(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// A text that reads as a number is the number.
vb::Variant ValueOfText(std::string text) {
    // The empty test must come first, as text[0] is looked at next. ".5" stays a String.
    if (!text.empty() && text[0] != '.' && vb::IsNumeric(text)) {
        // "1.5" becomes a number. "1.234.567" may pass the number test where dots group thousands,
        // yet it stays text, since parsing would stop at the second dot.
        size_t firstDot = text.find('.');
        bool secondDot =
            firstDot != std::string::npos && text.find('.', firstDot + 1) != std::string::npos;
        if (!secondDot) return vb::Variant(vb::Val(text));
    }
    return vb::Variant(std::move(text));
}

}  // namespace

vb::Variant clsIniRw::ReadIniValue(const std::string& section, const std::string& key,
                                   const std::string& file) {
    return ValueOfText(win32::GetPrivateProfileString(section, key, "", kValueBuffer, file));
}

vb::Variant clsIniRw::ReadIniValue(const std::string& section, const std::string& key,
                                   const win32::ProfileDocument& file) {
    return ValueOfText(win32::ProfileValue(file, section, key, "", kValueBuffer));
}

std::string clsIniRw::TextToStore(const vb::Variant& value) {
    std::string text = vb::CStr(value);
    // "1,5" is stored as "1.5" where it passes the number test; a text such as "a,b" keeps its
    // comma.
    if (value.IsNumeric()) return DotsForCommas(std::move(text));
    return text;
}

bool clsIniRw::WriteIniValue(const std::string& section, const std::string& key,
                             const vb::Variant& value, const std::string& file) {
    return win32::WritePrivateProfileString(section, key, TextToStore(value), file);
}

void clsIniRw::ReadSection(const std::string& section, std::string& sectionText,
                           const std::string& file) {
    sectionText = win32::GetPrivateProfileSection(section, kSectionBuffer, file);
}

bool clsIniRw::WriteSection(const std::string& section, const std::string& sectionText,
                            const std::string& file) {
    return win32::WritePrivateProfileSection(section, sectionText, file);
}

bool clsIniRw::DeleteKey(const std::string& section, const std::string& key,
                         const std::string& file) {
    // No value at all removes the key; an empty string would leave it there with an empty value.
    return win32::WritePrivateProfileString(section, key, std::nullopt, file);
}

void clsIniRw::ValueOrDefault(const vb::Variant& value, const vb::Variant& def,
                              vb::Variant& result) {
    // The test is on the text, so a numeric 0 reads "0" and is kept.
    result = vb::CStr(value).empty() ? def : value;
}

clsIniRw& IniRw() {
    static clsIniRw instance;
    return instance;
}
