#pragma once

#include <string>

#include "platform/vb/Variant.h"

namespace win32 {
class ProfileDocument;
}

// The program's one reader and writer of ini files. A value that reads as a number comes
// back as a Double, anything else as a String; numbers are always written with "." as the
// decimal separator, so the files read the same on machines with other regional settings.
// The class holds no state: the members are static, and IniRw() is the program's instance.
class clsIniRw {
  public:
    // At most 255 characters; missing file, section or key give the empty String. A text that
    // passes the locale's number test and neither begins with "." nor holds a second "." is
    // parsed with "." as the decimal point (a comma ends the number: "1,5" reads as 1).
    static vb::Variant ReadIniValue(const std::string& section, const std::string& key,
                                    const std::string& file);
    // The same from a file taken once (win32::ProfileForReading), for a reader of many keys.
    static vb::Variant ReadIniValue(const std::string& section, const std::string& key,
                                    const win32::ProfileDocument& file);
    // Numbers (and texts that pass the number test) are written with every "," made ".".
    // False when the file could not be written (win32::LastFileError tells why); the file is
    // then as it was.
    static bool WriteIniValue(const std::string& section, const std::string& key,
                              const vb::Variant& value, const std::string& file);
    // The section's key=value lines, each followed by a NUL; cut to 1024 characters.
    static void ReadSection(const std::string& section, std::string& sectionText,
                            const std::string& file);
    // Replaces the section with NUL-separated key=value lines; false as WriteIniValue.
    static bool WriteSection(const std::string& section, const std::string& sectionText,
                             const std::string& file);
    static bool DeleteKey(const std::string& section, const std::string& key,
                          const std::string& file);
    // result = def when the value's text is empty, else the value.
    static void ValueOrDefault(const vb::Variant& value, const vb::Variant& def,
                               vb::Variant& result);

    // The text WriteIniValue stores for a value.
    static std::string TextToStore(const vb::Variant& value);
};

// The program-wide instance.
clsIniRw& IniRw();
