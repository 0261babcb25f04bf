/*
 * Turns Windows-style paths into native ones by splitting them into components and matching each
 * against the real folders, and answers where the program and the known folders are. Native picks
 * the starting point (a share, "/" or the current folder), then Resolve walks the components and
 * asks FindEntry for each name. Share paths also depend on App::Path, through ShareRoot and the
 * local-share rule. The overrides and the title sit in one AppState behind a mutex, which is
 * released before the environment or the disk is consulted.
 */
#include "platform/win32/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/win32/Cp1252.h"
#include "platform/win32/System.h"

namespace win32 {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool Exists(const std::string& native) {
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as an entry and keeps its exact
    // name in FindEntry.
    return ::lstat(native.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& native) {
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Join(const std::string& dir, const std::string& name) {
    // Leaves no "./" in front of relative results, and lets an empty base stand for the current
    // folder.
    if (dir.empty() || dir == ".") return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// Empty parts vanish, so "\a\\b\" gives {a, b}. The leading separator is lost too: callers must
// test for a rooted path first.
std::vector<std::string> SplitComponents(std::string_view text) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : text) {
        if (IsSeparator(c)) {
            if (!cur.empty()) parts.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is cleared before the next
            // component is collected.
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(std::move(cur));
    return parts;
}

// The entry of `dir` that is `name` without regard to case; the exact name first, else the
// first match in byte order so that the choice never depends on the listing's order.
std::optional<std::string> FindEntry(const std::string& dir, const std::string& name1252) {
    std::string exact = Cp1252::ToUtf8(name1252);
    if (Exists(Join(dir, exact))) return exact;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* e = ::readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (Cp1252::EqualsNoCase(Cp1252::FromUtf8(entry), name1252) && (!best || entry < *best))
            best = entry;
    }
    ::closedir(d);
    return best;
}

// Walks the components below `base` (a native folder), stepping back on ".." but never above
// `base`, resolving each name while the folders exist.
std::string Resolve(const std::string& base, const std::vector<std::string>& components) {
    std::vector<std::string> names;  // native names below base
    // Kept in step with names: both are pushed and popped together, so found.back() tells whether
    // the folder reached so far exists.
    std::vector<bool> found;         // whether names[i] exists
    for (const std::string& c : components) {
        if (c == ".") continue;
        if (c == "..") {
            // Stepping back works on the text, not the disk: in "Missing\..\Data" the missing name
            // is popped with its flag, so Data is looked up again. A leading ".." already kept is
            // not popped, so "..\..\x" climbs two levels.
            if (!names.empty() && names.back() != "..") {
                names.pop_back();
                found.pop_back();
            } else if (base.empty()) {
                // A relative path may start above the current folder; a rooted one stops at
                // its root (the file system's, or a share's).
                names.push_back("..");
                // Counted as existing so that the names after it are still matched: "..\data"
                // searches the parent folder for data.
                found.push_back(true);
            }
            continue;
        }
        // Below a missing folder nothing can match, so the remaining names are only converted to
        // UTF-8, without listing any folder.
        bool parentExists = found.empty() || found.back();
        std::optional<std::string> entry;
        if (parentExists) {
            std::string dir = base;
            for (const std::string& n : names) dir = Join(dir, n);
            entry = FindEntry(dir, c);
        }
        names.push_back(entry ? *entry : Cp1252::ToUtf8(c));
        found.push_back(entry.has_value());
    }
    std::string out = base;
    for (const std::string& n : names) out = Join(out, n);
    // "a\.." from the current folder leaves no names. It must become ".", because callers read an
    // empty result as a path that cannot be mapped.
    if (out.empty()) out.assign(1, '.');
    return out;
}

std::string ExecutableFolder() {
    std::array<char, 4096> buf{};
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating NUL, so the string is built from the returned length.
    std::string exe(buf.data(), static_cast<std::size_t>(n));
    auto slash = exe.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return exe.substr(0, slash);
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    // A variable set to an empty text counts as unset.
    return v && *v ? std::string(v) : fallback;
}

// The documents folder the desktop names in user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Docs").
std::optional<std::string> UserDocumentsDir(const std::string& home) {
    std::string config = EnvOr("XDG_CONFIG_HOME", Join(home, ".config"));
    std::ifstream in(Join(config, "user-dirs.dirs"));
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    // The first entry that ends up absolute wins; others are passed over. With home "/home/u", the
    // value "$HOME/Docs" in quotes loses them and becomes "/home/u/Docs".
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.compare(0, 5, "$HOME") == 0) v = home + v.substr(5);
        if (!v.empty() && v[0] == '/') return v;
    }
    return std::nullopt;
}

struct AppState {
    std::mutex mutex;
    std::optional<std::string> path;
    std::string title = "Skyrend";
    // Indexed by the numeric value of KnownFolder, so a new enumerator needs a larger array.
    std::array<std::optional<std::string>, 4> known;
};

AppState& State() {
    static AppState s;
    return s;
}

bool IsLocalShare(const std::string& host, const std::string& share) {
    return Cp1252::EqualsNoCase(host, HostName()) &&
           (Cp1252::EqualsNoCase(share, "Avionel") || Cp1252::EqualsNoCase(share, "Skyrend"));
}

// The host and share are checked before Resolve sees them, since a share called ".." would step
// back over the host. An empty result reports a bad name.
std::string NativeUnc(const std::vector<std::string>& parts) {
    if (parts.empty() || !Path::IsValidShareName(parts[0])) return {};
    if (parts.size() >= 2 && !Path::IsValidShareName(parts[1])) return {};
    const std::string root = Path::ShareRoot();
    // The min keeps the iterator within the vector when only a host is given.
    std::vector<std::string> rest(parts.begin() + std::min<std::size_t>(parts.size(), 2),
                                  parts.end());
    if (parts.size() == 1) return Resolve(root, {parts[0]});
    std::string shareDir = Resolve(root, {parts[0], parts[1]});
    // A real folder under the share root takes precedence; the program folder stands in only when
    // there is none.
    if (IsLocalShare(parts[0], parts[1]) && !IsDirectory(shareDir)) shareDir = App::Path();
    // The share folder is the base, so ".." in the rest cannot climb out of the share.
    return Resolve(shareDir, rest);
}

bool IsDriveLetter(std::string_view p) {
    return p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0]));
}

}  // namespace

std::string Path::Shown(std::string_view p) {
    std::string native = Native(p);
    if (!native.empty() || p.empty()) return native;
    std::string shown(p);
    for (char& c : shown)
        if (c == '\\') c = '/';
    return shown;
}

std::string Path::Native(std::string_view p) {
    if (p.empty()) return {};
    // Exactly two leading separators mark a network path; with three or more the path is treated
    // as rooted.
    if (p.size() >= 3 && IsSeparator(p[0]) && IsSeparator(p[1]) && !IsSeparator(p[2]))
        return NativeUnc(SplitComponents(p.substr(2)));
    bool absolute = false;
    if (IsDriveLetter(p)) {
        p.remove_prefix(2);
        // Only a separator after the drive makes the path rooted: "C:\x" starts at "/", while
        // "C:x" and a bare "C:" are taken from the current folder.
        absolute = !p.empty() && IsSeparator(p[0]);
    } else {
        absolute = IsSeparator(p[0]);
    }
    return Resolve(absolute ? "/" : "", SplitComponents(p));
}

std::optional<std::string> Path::InsideFolder(std::string_view folder, std::string_view name) {
    // Turns away rooted and network names alike, as both begin with a separator; a drive prefix
    // falls to the ':' test below.
    if (name.empty() || IsSeparator(name[0])) return std::nullopt;
    bool any = false;
    for (char c : name) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
            c == '|')
            return std::nullopt;
    }
    for (const std::string& part : SplitComponents(name)) {
        // Refused even where it would stay inside, as in "a\..\b".
        if (part == "..") return std::nullopt;
        if (part != ".") any = true;
    }
    // A name made only of "." parts would mean the folder itself, not something in it.
    if (!any) return std::nullopt;
    // Native returns an empty text for an empty folder, which would read as unmappable, so "." is
    // passed for the current folder.
    std::string base = Native(folder.empty() ? std::string_view(".") : folder);
    if (base.empty()) return std::nullopt;
    return Resolve(base, SplitComponents(name));
}

bool Path::IsValidShareName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || c == '/' || c == '\\' || c == ':') return false;
    }
    return true;
}

std::string Path::ShareRoot() {
    return EnvOr("SKYREND_SHARES", Join(App::Path(), "shares"));
}

std::string App::Path() {
    AppState& s = State();
    {
        std::lock_guard lock(s.mutex);
        // Returned as a copy made under the lock, so a later SetPath cannot change the caller's
        // text.
        if (s.path) return *s.path;
    }
    const char* home = std::getenv("SKYREND_HOME");
    if (home && *home) return home;
    // The executable's folder is looked up once, whereas SKYREND_HOME is read again on each call
    // that finds no override.
    static const std::string exeFolder = ExecutableFolder();
    return exeFolder;
}

void App::SetPath(std::optional<std::string> path) {
    std::lock_guard lock(State().mutex);
    State().path = std::move(path);
}

std::string App::Title() {
    std::lock_guard lock(State().mutex);
    return State().title;
}

void App::SetTitle(std::string title) {
    std::lock_guard lock(State().mutex);
    State().title = std::move(title);
}

std::string GetKnownFolder(KnownFolder folder) {
    {
        std::lock_guard lock(State().mutex);
        const auto& o = State().known[static_cast<std::size_t>(folder)];
        if (o) return *o;
    }
    switch (folder) {
        case KnownFolder::Documents: {
            const char* xdg = std::getenv("XDG_DOCUMENTS_DIR");
            // The variable is taken without checking the disk; the candidates after it must be
            // existing folders, and home is the last resort.
            if (xdg && *xdg) return xdg;
            std::string home = EnvOr("HOME", "/tmp");
            if (std::optional<std::string> d = UserDocumentsDir(home); d && IsDirectory(*d))
                return *d;
            std::string docs = Join(home, "Documents");
            return IsDirectory(docs) ? docs : home;
        }
        case KnownFolder::System:
            return "/usr/lib";
        case KnownFolder::CommonFiles:
            return "/usr/share";
        case KnownFolder::Temp:
            return EnvOr("TMPDIR", "/tmp");
    }
    return "/tmp";
}

void SetKnownFolder(KnownFolder folder, std::optional<std::string> path) {
    std::lock_guard lock(State().mutex);
    State().known[static_cast<std::size_t>(folder)] = std::move(path);
}

}  // namespace win32
