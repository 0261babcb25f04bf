// Temporary: placeholders while the stand-ins are written.
#include "platform/win32/ChildProcess.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/LoopCore.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/System.h"
#include "platform/win32/SystemLoop.h"
#include "platform/win32/UiService.h"

namespace win32 {
// Hands back the default whatever is asked for, so a request for a list of names also gets the
// default text. The buffer size is not applied, and a long default comes back uncut.
std::string GetPrivateProfileString(const std::optional<std::string>&,
                                    const std::optional<std::string>&, const std::string& d,
                                    std::size_t, const std::string&) {
    return d;
}
std::string GetPrivateProfileString(const std::string&, const std::string&, const std::string& d,
                                    const std::string&) {
    return d;
}
// Reports each write as failed, since nothing reaches the disk; deletions go the same way.
bool WritePrivateProfileString(const std::optional<std::string>&, const std::optional<std::string>&,
                               const std::optional<std::string>&, const std::string&) {
    return false;
}
// The same result as for a section without lines.
std::string GetPrivateProfileSection(const std::string&, std::size_t, const std::string&) {
    return {};
}
bool WritePrivateProfileSection(const std::string&, const std::string&, const std::string&) {
    return false;
}
// An empty list, as a file without sections would give.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string&) {
    return {};
}
std::vector<std::string> GetPrivateProfileKeys(const std::string&, const std::string&) {
    return {};
}
// Nothing is cached by the functions here, so there is nothing to forget.
void FlushPrivateProfileCache() {}
}  // namespace win32
