#pragma once

#include <optional>
#include <string>

namespace win32 {

// The processor's clock in MHz (its rated maximum where the kernel tells it, else the current
// clock of /proc/cpuinfo); 0 when unknown.
int ProcessorMHz();

// This PC's host name (as gethostname gives it); SetHostName overrides it (tests).
std::string HostName();
void SetHostName(std::optional<std::string> name);

// The results ShellExecute gives: above 32 is success.
inline constexpr int kShellFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
inline constexpr int kShellNoAssociation = 31;  // SE_ERR_NOASSOC: nothing can open it
inline constexpr int kShellOk = 42;

// Opens a document (a Windows or native path, a "file:" URL or an http(s)/mailto URL) with
// the desktop's handler (xdg-open). The name reaches the handler as one argument; no shell
// sees it. Does not wait for the handler.
int ShellExecute(const std::string& verb, const std::string& document);

}  // namespace win32
