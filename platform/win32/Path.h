#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// Translation of the Windows paths the program builds ("\" separators, names in any case,
// drive letters, \\HOST\SHARE network paths) into native paths. Names are Windows-1252 text;
// native paths are UTF-8.
class Path {
  public:
    // "\" and "/" both separate; doubled separators collapse; "." is dropped and ".." steps back
    // (never above the root). Each existing name is resolved case-insensitively against its
    // folder's entries; from the first missing name on, the rest stays as written. A drive letter
    // ("C:\x") is dropped and the path starts at the root. A network path \\HOST\SHARE\rest maps to
    // <share root>/HOST/SHARE/rest, except this PC's "Avionel" and "Skyrend" shares, which are
    // the program folder unless <share root>/<host>/<share> exists. An empty result means the
    // path cannot be mapped (a bad host or share name): opening it fails.
    static std::string Native(std::string_view windowsPath);
    // A path as this system writes it, for a message: the native path, or, for a path that
    // cannot be mapped, the path as written with "/" for each "\".
    static std::string Shown(std::string_view windowsPath);

    // The native path of a relative name kept inside a (Windows or native) folder, or nullopt when
    // the name is empty, absolute, has a drive or a UNC prefix, a ".." component or a wildcard
    // ("*", "?"), or a character no Windows file name may hold (control characters, ':' '"' '<'
    // '>' '|').
    static std::optional<std::string> InsideFolder(std::string_view folder, std::string_view name);

    // True when the text can be a host or share name (not empty, no separators, not "." or "..",
    // no control characters or ':').
    static bool IsValidShareName(std::string_view name);

    // $SKYREND_SHARES when set, else <App::Path()>/shares.
    static std::string ShareRoot();
};

// The program's own facts: its folder (App.Path) and its title (default message-box title).
class App {
  public:
    // $SKYREND_HOME when set, else the folder of the executable; SetPath overrides both (tests).
    static std::string Path();
    static void SetPath(std::optional<std::string> path);
    static std::string Title();
    static void SetTitle(std::string title);
};

// The folders Windows keeps for every user and for the system.
enum class KnownFolder {
    Documents,    // $XDG_DOCUMENTS_DIR, else ~/Documents when it exists, else ~
    System,       // where the system's shared libraries live
    CommonFiles,  // /usr/share
    Temp,         // $TMPDIR, else /tmp
};
std::string GetKnownFolder(KnownFolder folder);
// Overrides one known folder (nullopt restores the default); for tests.
void SetKnownFolder(KnownFolder folder, std::optional<std::string> path);

}  // namespace win32
