#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The private-profile (ini) functions with the behaviour Windows gives them. File names are
// Windows paths (translated through win32::Path); text is Windows-1252 bytes. A missing file
// reads as empty; a failed write is reported through the result (its reason through
// win32::LastFileError) and leaves the file as it was.
//
// The "buffer size" is the size of the caller's buffer in characters, terminator included: a
// value longer than size - 1 characters comes back cut to size - 1; a list (NUL-separated
// names) that does not fit is cut so that it still ends in two NULs within the buffer.
inline constexpr std::size_t kDefaultProfileBuffer = 256;

// section = nullopt: the section names; key = nullopt: the key names of the section. Lists come
// back as names each followed by one NUL (the buffer's final extra NUL is not part of the
// string). Otherwise the trimmed value up to a NUL or carriage return it may hold (one pair of
// surrounding quotes dropped), or the default (trailing blanks removed) when the file, section or
// key is missing.
std::string GetPrivateProfileString(const std::optional<std::string>& section,
                                    const std::optional<std::string>& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName);

// The common form: a 256-character buffer.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& fileName);

// value = nullopt deletes the key; key = nullopt deletes the whole section; section = nullopt
// only drops cached copies of the file. Returns false when the file could not be written.
bool WritePrivateProfileString(const std::optional<std::string>& section,
                               const std::optional<std::string>& key,
                               const std::optional<std::string>& value,
                               const std::string& fileName);

// NULL is std::nullopt here: a nullptr would become a std::string and fail at run time.
std::string GetPrivateProfileString(const std::optional<std::string>&, std::nullptr_t,
                                    const std::string&, std::size_t, const std::string&) = delete;
std::string GetPrivateProfileString(const std::string&, std::nullptr_t, const std::string&,
                                    const std::string&) = delete;
bool WritePrivateProfileString(const std::optional<std::string>&, const std::optional<std::string>&,
                               std::nullptr_t, const std::string&) = delete;
bool WritePrivateProfileString(const std::optional<std::string>&, std::nullptr_t,
                               const std::optional<std::string>&, const std::string&) = delete;

// The section's "key=value" lines, each followed by one NUL, cut to the buffer as lists are.
std::string GetPrivateProfileSection(const std::string& section, std::size_t bufferSize,
                                     const std::string& fileName);

// Replaces the section's lines with the given NUL-separated "key=value" lines (a final NUL or
// the double NUL ending is allowed); creates the section when missing.
bool WritePrivateProfileSection(const std::string& section, const std::string& lines,
                                const std::string& fileName);

// Convenience forms of the lists above, without the buffer limit.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& fileName);
std::vector<std::string> GetPrivateProfileKeys(const std::string& section,
                                               const std::string& fileName);

// The user's own profile (win.ini) as far as programs read it: the [intl] separators
// "sDecimal" and "sThousand" come from win32::NumberFormat; everything else is the default.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue,
                             std::size_t bufferSize = kDefaultProfileBuffer);

// Forgets every parsed file kept for fast reading (the next read goes to the disk).
void FlushPrivateProfileCache();

class ProfileDocument;

// The file as the reads above see it, taken once: a reader of many keys of one file looks the
// file up and checks it once instead of once a key. An absent or unreadable file is empty.
std::shared_ptr<const ProfileDocument> ProfileForReading(const std::string& fileName);
// A key's value as GetPrivateProfileString gives it, from a file taken with ProfileForReading.
std::string ProfileValue(const ProfileDocument& file, const std::string& section,
                         const std::string& key, const std::string& defaultValue,
                         std::size_t bufferSize = kDefaultProfileBuffer);

}  // namespace win32
