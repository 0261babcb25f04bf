#pragma once

#include <cstddef>
#include <string>

#include "platform/vb/Variant.h"

// The gauge library's own ini reader and writer. It follows the program's ini rules with two
// differences that gauge definition files rely on: every numeric text that does not begin
// with "." reads as a number (no second-point test), and every "," of any value is written
// as ".", texts included. Stateless: the control keeps an instance only to mirror the host.
class clsReadWrite {
  public:
    static vb::Variant ReadIniValue(const std::string& section, const std::string& key,
                                    const std::string& file);
    // The value ReadIniValue gives for a key's text, read with a buffer of kValueBuffer.
    static constexpr std::size_t kValueBuffer = 256;
    static vb::Variant IniValue(std::string text);
    static void WriteIniValue(const std::string& section, const std::string& key,
                              const vb::Variant& value, const std::string& file);
    static void ReadSection(const std::string& section, std::string& sectionText,
                            const std::string& file);
    static void WriteSection(const std::string& section, const std::string& sectionText,
                             const std::string& file);
    static void DeleteKey(const std::string& section, const std::string& key,
                          const std::string& file);

    // The text WriteIniValue stores for a value.
    static std::string TextToStore(const vb::Variant& value);
};
