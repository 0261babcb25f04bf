#include "platform/win32/PrivateProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "platform/win32/Cp1252.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"

namespace win32 {

namespace {

// ---------------------------------------------------------------------------------------------
// The parsed form of a file: every line kept as it was, with an index of the sections and keys.

enum class LineKind { Other, Section, Key };

struct Line {
    std::string text;  // without its line end
    LineKind kind = LineKind::Other;
    std::string name;    // section or key name, trimmed, as written
    std::string folded;  // name in lower case, for lookups
    std::string value;   // a key's value, trimmed
};

struct Section {
    std::size_t header = 0;                             // line of "[name]"
    std::size_t end = 0;                                // one past its last line
    std::unordered_map<std::string, std::size_t> keys;  // first line of each key
    std::vector<std::size_t> keyOrder;                  // first lines, in file order
};

struct Profile {
    std::vector<Line> lines;
    std::vector<Section> sections;                        // in file order, duplicates included
    std::unordered_map<std::string, std::size_t> byName;  // first section of each name
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

Line ParseLine(std::string text) {
    Line line;
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '[') {
        t.remove_prefix(1);
        auto close = t.find(']');
        line.kind = LineKind::Section;
        line.name = std::string(Trim(t.substr(0, close)));
    } else if (!t.empty() && t.front() != ';') {
        auto eq = t.find('=');
        if (eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
            line.kind = LineKind::Key;
            line.name = std::string(Trim(t.substr(0, eq)));
            line.value = std::string(Trim(t.substr(eq + 1)));
        }
    }
    line.folded = Cp1252::ToLower(line.name);
    line.text = std::move(text);
    return line;
}

void BuildIndex(Profile& p) {
    p.sections.clear();
    p.byName.clear();
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        const Line& line = p.lines[i];
        if (line.kind == LineKind::Section) {
            if (!p.sections.empty()) p.sections.back().end = i;
            Section s;
            s.header = i;
            p.sections.push_back(std::move(s));
            p.byName.emplace(line.folded, p.sections.size() - 1);
        } else if (line.kind == LineKind::Key && !p.sections.empty()) {
            // Pairs above the first section belong to no section and are never found.
            Section& s = p.sections.back();
            if (s.keys.emplace(line.folded, i).second) s.keyOrder.push_back(i);
        }
    }
    if (!p.sections.empty()) p.sections.back().end = p.lines.size();
}

Profile Parse(const std::string& content) {
    Profile p;
    std::size_t start = 0;
    while (start < content.size()) {
        auto nl = content.find('\n', start);
        std::size_t stop = nl == std::string::npos ? content.size() : nl;
        std::size_t len = stop - start;
        if (len > 0 && content[start + len - 1] == '\r') --len;
        Line line = ParseLine(content.substr(start, len));
        if (start == 0 && line.kind == LineKind::Other &&
            content.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            // A byte-order mark left by an editor: the first line is read without it and
            // written back with it.
            Line bare = ParseLine(content.substr(3, len >= 3 ? len - 3 : 0));
            bare.text = std::move(line.text);
            line = std::move(bare);
        }
        p.lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    BuildIndex(p);
    return p;
}

std::string Serialize(const Profile& p) {
    std::string out;
    std::size_t size = 0;
    for (const Line& l : p.lines) size += l.text.size() + 2;
    out.reserve(size);
    for (const Line& l : p.lines) {
        out += l.text;
        out += "\r\n";
    }
    return out;
}

const Section* FindSection(const Profile& p, const std::string& name) {
    auto it = p.byName.find(Cp1252::ToLower(Trim(name)));
    return it == p.byName.end() ? nullptr : &p.sections[it->second];
}

const Line* FindKey(const Profile& p, const Section& s, const std::string& key) {
    auto it = s.keys.find(Cp1252::ToLower(Trim(key)));
    return it == s.keys.end() ? nullptr : &p.lines[it->second];
}

// ---------------------------------------------------------------------------------------------
// Files: read through a cache keyed by the file's identity and time stamps, written whole
// through a temporary file renamed over the old one.

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const Stamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

std::optional<Stamp> StampOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Stamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const Profile> profile;
};

constexpr std::size_t kCacheLimit = 512;

std::mutex& ProfileMutex() {
    static std::mutex m;
    return m;
}

std::unordered_map<std::string, CacheEntry>& Cache() {
    static std::unordered_map<std::string, CacheEntry> cache;
    return cache;
}

const std::shared_ptr<const Profile>& EmptyProfile() {
    static const std::shared_ptr<const Profile> empty = std::make_shared<Profile>();
    return empty;
}

void Remember(const std::string& path, const Stamp& stamp, std::shared_ptr<const Profile> p) {
    auto& cache = Cache();
    if (cache.size() >= kCacheLimit && !cache.count(path)) cache.clear();
    cache[path] = CacheEntry{stamp, std::move(p)};
}

bool ReadWhole(const std::string& path, std::string& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool IsAbsent(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// The file's current content: empty for an absent file, nullptr for one that is there but
// cannot be read (a folder, no permission), which must never be written over as if empty.
// Caller holds the lock.
std::shared_ptr<const Profile> Load(const std::string& path) {
    auto& cache = Cache();
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::optional<Stamp> before = StampOf(path);
        if (!before) {
            cache.erase(path);
            return IsAbsent(path) ? EmptyProfile() : nullptr;
        }
        auto it = cache.find(path);
        if (it != cache.end() && it->second.stamp == *before) return it->second.profile;
        std::string content;
        if (!ReadWhole(path, content)) {
            cache.erase(path);
            return IsAbsent(path) ? EmptyProfile() : nullptr;
        }
        auto profile = std::make_shared<const Profile>(Parse(content));
        // Only keep a copy known to match the stamp: a file changing under our read is read again.
        std::optional<Stamp> after = StampOf(path);
        if (after && *after == *before) {
            Remember(path, *after, profile);
            return profile;
        }
        if (attempt == 2) return profile;
    }
    return EmptyProfile();
}

std::shared_ptr<const Profile> LoadForReading(const std::string& path) {
    std::lock_guard lock(ProfileMutex());
    std::shared_ptr<const Profile> p = path.empty() ? nullptr : Load(path);
    return p ? p : EmptyProfile();
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file's content as one step where the folder allows it (readers see the old file
// or the new one, never half of it); in place otherwise. The folder is never created.
bool Store(const std::string& path, const std::string& data) {
    struct stat st;
    bool exists = ::lstat(path.c_str(), &st) == 0;
    // A new file is simply created (with the usual permissions); a link is written through.
    if (exists && S_ISREG(st.st_mode)) {
        // A hidden name, so that a temporary file left by a crash never shows in a listing
        // such as "panel*.*".
        auto slash = path.rfind('/');
        std::string tmp = slash == std::string::npos ? ".~" + path + ".XXXXXX"
                                                     : path.substr(0, slash + 1) + ".~" +
                                                           path.substr(slash + 1) + ".XXXXXX";
        int fd = ::mkstemp(tmp.data());
        if (fd >= 0) {
            bool ok = WriteAll(fd, data);
            ::fchmod(fd, st.st_mode & 07777);
            ok = ::close(fd) == 0 && ok;
            if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) return true;
            ::unlink(tmp.c_str());
            if (!ok) return false;
        }
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data);
    return ::close(fd) == 0 && ok;
}

bool Commit(const std::string& path, Profile&& p) {
    BuildIndex(p);
    std::string data = Serialize(p);
    if (!Store(path, data)) {
        Cache().erase(path);
        return false;
    }
    if (std::optional<Stamp> stamp = StampOf(path))
        Remember(path, *stamp, std::make_shared<const Profile>(std::move(p)));
    else
        Cache().erase(path);
    return true;
}

// Names and values that would change the file's structure when written (a line break starts a
// new line, "]" ends a section name early, "=" splits a key) are refused rather than written.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool ValidSectionName(std::string_view s) {
    return !HasLineBreak(s) && s.find(']') == s.npos;
}

bool ValidKeyName(std::string_view s) {
    std::string_view t = Trim(s);
    return !t.empty() && !HasLineBreak(s) && s.find('=') == s.npos && t.front() != '[' &&
           t.front() != ';';
}

Line MakeLine(std::string text) {
    return ParseLine(std::move(text));
}

// Where a new key goes: after the section's last line that is not blank.
std::size_t InsertionPoint(const Profile& p, const Section& s) {
    std::size_t at = s.end;
    while (at > s.header + 1 && Trim(p.lines[at - 1].text).empty()) --at;
    return at;
}

std::string CutValue(std::string_view value, std::size_t bufferSize) {
    if (bufferSize == 0) return {};
    if (value.size() > bufferSize - 1) value = value.substr(0, bufferSize - 1);
    return std::string(value);
}

// Names each followed by NUL, cut as Windows cuts a list that does not fit: the buffer still
// ends in two NULs, so at most size - 2 characters of the list and one NUL come back.
std::string CutList(const std::vector<std::string>& names, std::size_t bufferSize) {
    std::string list;
    for (const std::string& n : names) {
        list += n;
        list += '\0';
    }
    if (list.size() + 1 <= bufferSize) return list;
    if (bufferSize < 2) return {};
    std::string cut = list.substr(0, bufferSize - 2);
    cut += '\0';
    return cut;
}

std::string NativeOf(const std::string& fileName) {
    return Path::Native(fileName);
}

}  // namespace

std::string GetPrivateProfileString(const std::optional<std::string>& section,
                                    const std::optional<std::string>& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName) {
    std::string path = NativeOf(fileName);
    std::shared_ptr<const Profile> p = LoadForReading(path);
    if (!section) {
        std::vector<std::string> names;
        std::unordered_set<std::string> seen;
        for (const Section& s : p->sections)
            if (seen.insert(p->lines[s.header].folded).second)
                names.push_back(p->lines[s.header].name);
        return CutList(names, bufferSize);
    }
    const Section* s = FindSection(*p, *section);
    if (!key) {
        std::vector<std::string> names;
        if (s)
            for (std::size_t i : s->keyOrder) names.push_back(p->lines[i].name);
        return CutList(names, bufferSize);
    }
    const Line* line = s ? FindKey(*p, *s, *key) : nullptr;
    if (!line) return CutValue(TrimEnd(defaultValue), bufferSize);
    std::string_view v = line->value;
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return CutValue(v, bufferSize);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& fileName) {
    return GetPrivateProfileString(std::optional<std::string>(section),
                                   std::optional<std::string>(key), defaultValue,
                                   kDefaultProfileBuffer, fileName);
}

bool WritePrivateProfileString(const std::optional<std::string>& section,
                               const std::optional<std::string>& key,
                               const std::optional<std::string>& value,
                               const std::string& fileName) {
    std::string path = NativeOf(fileName);
    std::lock_guard lock(ProfileMutex());
    if (!section) {
        if (path.empty())
            Cache().clear();
        else
            Cache().erase(path);
        return true;
    }
    if (path.empty() || !ValidSectionName(*section)) return false;
    if (key && !ValidKeyName(*key)) return false;
    if (value && HasLineBreak(*value)) return false;

    std::shared_ptr<const Profile> current = Load(path);
    if (!current) return false;
    const Section* s = FindSection(*current, *section);
    std::string sectionName(Trim(*section));
    std::string keyName = key ? std::string(Trim(*key)) : std::string();

    if (!s) {
        // Deleting what is not there changes nothing.
        if (!key || !value) return true;
        Profile p = *current;
        p.lines.push_back(MakeLine("[" + sectionName + "]"));
        p.lines.push_back(MakeLine(keyName + "=" + *value));
        return Commit(path, std::move(p));
    }

    Profile p = *current;
    if (!key) {
        p.lines.erase(p.lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                      p.lines.begin() + static_cast<std::ptrdiff_t>(s->end));
        return Commit(path, std::move(p));
    }
    const Line* existing = FindKey(*current, *s, keyName);
    if (existing) {
        std::size_t at = static_cast<std::size_t>(existing - current->lines.data());
        if (!value) {
            p.lines.erase(p.lines.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            // The key keeps its spelling; only what follows "=" changes.
            std::string text = existing->name + "=" + *value;
            if (text == existing->text) return true;
            p.lines[at] = MakeLine(std::move(text));
        }
        return Commit(path, std::move(p));
    }
    if (!value) return true;
    std::size_t at = InsertionPoint(*current, *s);
    p.lines.insert(p.lines.begin() + static_cast<std::ptrdiff_t>(at),
                   MakeLine(keyName + "=" + *value));
    return Commit(path, std::move(p));
}

std::string GetPrivateProfileSection(const std::string& section, std::size_t bufferSize,
                                     const std::string& fileName) {
    std::string path = NativeOf(fileName);
    std::shared_ptr<const Profile> p = LoadForReading(path);
    std::vector<std::string> lines;
    if (const Section* s = FindSection(*p, section)) {
        for (std::size_t i = s->header + 1; i < s->end; ++i) {
            const Line& l = p->lines[i];
            if (l.kind == LineKind::Key) {
                lines.push_back(l.name + "=" + l.value);
            } else {
                std::string_view t = Trim(l.text);
                if (!t.empty() && t.front() != ';') lines.emplace_back(t);
            }
        }
    }
    return CutList(lines, bufferSize);
}

bool WritePrivateProfileSection(const std::string& section, const std::string& lines,
                                const std::string& fileName) {
    std::string path = NativeOf(fileName);
    if (path.empty() || !ValidSectionName(section)) return false;
    std::vector<Line> body;
    std::size_t start = 0;
    while (start < lines.size()) {
        auto nul = lines.find('\0', start);
        std::string entry = lines.substr(start, nul == std::string::npos ? nul : nul - start);
        if (entry.empty()) break;  // the double NUL ends the list
        // Each entry is one line of the section: none may open another section.
        std::string_view t = Trim(entry);
        if (HasLineBreak(entry) || (!t.empty() && t.front() == '[')) return false;
        body.push_back(MakeLine(std::move(entry)));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }
    std::lock_guard lock(ProfileMutex());
    std::shared_ptr<const Profile> current = Load(path);
    if (!current) return false;
    Profile p = *current;
    if (const Section* s = FindSection(*current, section)) {
        auto first = p.lines.begin() + static_cast<std::ptrdiff_t>(s->header + 1);
        auto last = p.lines.begin() + static_cast<std::ptrdiff_t>(s->end);
        first = p.lines.erase(first, last);
        p.lines.insert(first, body.begin(), body.end());
    } else {
        std::string header(1, '[');
        header.append(Trim(section));
        header.push_back(']');
        p.lines.push_back(MakeLine(std::move(header)));
        p.lines.insert(p.lines.end(), body.begin(), body.end());
    }
    return Commit(path, std::move(p));
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& fileName) {
    std::string list =
        GetPrivateProfileString(std::nullopt, std::nullopt, "", std::string::npos, fileName);
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        auto nul = list.find('\0', start);
        names.push_back(list.substr(start, nul - start));
        start = nul + 1;
    }
    return names;
}

std::vector<std::string> GetPrivateProfileKeys(const std::string& section,
                                               const std::string& fileName) {
    std::string list = GetPrivateProfileString(std::optional<std::string>(section), std::nullopt,
                                               "", std::string::npos, fileName);
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < list.size()) {
        auto nul = list.find('\0', start);
        names.push_back(list.substr(start, nul - start));
        start = nul + 1;
    }
    return names;
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, std::size_t bufferSize) {
    if (Cp1252::EqualsNoCase(Trim(section), "intl")) {
        if (Cp1252::EqualsNoCase(Trim(key), "sDecimal"))
            return CutValue(std::string(1, NumberFormat::DecimalSeparator()), bufferSize);
        if (Cp1252::EqualsNoCase(Trim(key), "sThousand"))
            return CutValue(std::string(1, NumberFormat::ThousandsSeparator()), bufferSize);
    }
    return CutValue(TrimEnd(defaultValue), bufferSize);
}

void FlushPrivateProfileCache() {
    std::lock_guard lock(ProfileMutex());
    Cache().clear();
}

}  // namespace win32
