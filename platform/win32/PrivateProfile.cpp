#include "platform/win32/PrivateProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/win32/Cp1252.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"

namespace win32 {

namespace {

using Profile = ProfileDocument;

// A default comes back without its trailing blanks.
std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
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

bool IsAbsent(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// A profile file's native path, and its stamp when it was taken on the way.
struct Located {
    std::string path;
    std::optional<Stamp> stamp;
};

// Most names are written in the case of the files they name: the stamp of the path as written,
// which the cache needs anyway, then also says that the case-insensitive lookup would find just
// that file, and a read costs one stat. Otherwise the name is looked up.
Located Locate(const std::string& fileName) {
    if (std::optional<std::string> written = Path::NativeAsWritten(fileName))
        if (std::optional<Stamp> stamp = StampOf(*written)) return {std::move(*written), stamp};
    return {Path::Native(fileName), std::nullopt};
}

// The file's current content: empty for an absent file, nullptr for one that is there but
// cannot be read (a folder, no permission), which must never be written over as if empty.
// `known` is the file's stamp when just taken. Caller holds the lock.
std::shared_ptr<const Profile> Load(const std::string& path, std::optional<Stamp> known = {}) {
    auto& cache = Cache();
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::optional<Stamp> before = attempt == 0 && known ? known : StampOf(path);
        if (!before) {
            cache.erase(path);
            return IsAbsent(path) ? EmptyProfile() : nullptr;
        }
        auto it = cache.find(path);
        if (it != cache.end() && it->second.stamp == *before) return it->second.profile;
        std::optional<Profile> read = Profile::Read(path);
        if (!read) {
            cache.erase(path);
            return nullptr;
        }
        auto profile = std::make_shared<const Profile>(std::move(*read));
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

std::shared_ptr<const Profile> LoadForReading(const std::string& fileName) {
    const Located file = Locate(fileName);
    std::lock_guard lock(ProfileMutex());
    std::shared_ptr<const Profile> p = file.path.empty() ? nullptr : Load(file.path, file.stamp);
    return p ? p : EmptyProfile();
}

bool Commit(const std::string& path, Profile&& p) {
    if (!p.Save(path)) {
        Cache().erase(path);
        return false;
    }
    if (std::optional<Stamp> stamp = StampOf(path))
        Remember(path, *stamp, std::make_shared<const Profile>(std::move(p)));
    else
        Cache().erase(path);
    return true;
}

// An edit of the file's current content, stored when it changed anything. Caller holds the lock.
template <typename EditFn>
bool Change(const Located& file, EditFn edit) {
    const std::string& path = file.path;
    SetLastFileError(0);
    std::shared_ptr<const Profile> current = Load(path, file.stamp);
    if (!current) {
        SetLastFileError(EACCES);
        return false;
    }
    Profile p = *current;
    switch (edit(p)) {
        case Profile::Edit::Refused:
            SetLastFileError(EINVAL);
            return false;
        case Profile::Edit::Unchanged:
            return true;
        case Profile::Edit::Changed:
            break;
    }
    return Commit(path, std::move(p));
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

}  // namespace

std::string GetPrivateProfileString(const std::optional<std::string>& section,
                                    const std::optional<std::string>& key,
                                    const std::string& defaultValue, std::size_t bufferSize,
                                    const std::string& fileName) {
    std::shared_ptr<const Profile> p = LoadForReading(fileName);
    if (!section) return CutList(p->SectionNames(), bufferSize);
    if (!key) return CutList(p->KeyNames(*section), bufferSize);
    return ProfileValue(*p, *section, *key, defaultValue, bufferSize);
}

std::shared_ptr<const ProfileDocument> ProfileForReading(const std::string& fileName) {
    return LoadForReading(fileName);
}

std::string ProfileValue(const ProfileDocument& file, const std::string& section,
                         const std::string& key, const std::string& defaultValue,
                         std::size_t bufferSize) {
    const std::string* value = file.Value(section, key);
    if (!value) return CutValue(TrimEnd(defaultValue), bufferSize);
    // The caller's text ends at a NUL, as a C string in the caller's buffer does, and at a
    // carriage return, which ends a line for every editor: a value read is then one the writer
    // accepts again, and saving what was read keeps the key. What is left is trimmed as the
    // line's value would be.
    std::string_view v = Profile::Trim(
        std::string_view(*value).substr(0, value->find_first_of(std::string_view("\0\r", 2))));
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
    const Located file = Locate(fileName);
    std::lock_guard lock(ProfileMutex());
    if (!section) {
        if (file.path.empty())
            Cache().clear();
        else
            Cache().erase(file.path);
        return true;
    }
    if (file.path.empty()) return false;
    return Change(file, [&](Profile& p) {
        if (!key) return p.DeleteSection(*section);
        if (!value) return p.DeleteKey(*section, *key);
        return p.Put(*section, *key, *value);
    });
}

std::string GetPrivateProfileSection(const std::string& section, std::size_t bufferSize,
                                     const std::string& fileName) {
    std::shared_ptr<const Profile> p = LoadForReading(fileName);
    return CutList(p->SectionBody(section), bufferSize);
}

bool WritePrivateProfileSection(const std::string& section, const std::string& lines,
                                const std::string& fileName) {
    std::vector<std::string> body;
    std::size_t start = 0;
    while (start < lines.size()) {
        auto nul = lines.find('\0', start);
        std::string entry = lines.substr(start, nul == std::string::npos ? nul : nul - start);
        if (entry.empty()) break;  // the double NUL ends the list
        body.push_back(std::move(entry));
        if (nul == std::string::npos) break;
        start = nul + 1;
    }
    const Located file = Locate(fileName);
    std::lock_guard lock(ProfileMutex());
    if (file.path.empty()) return false;
    return Change(file, [&](Profile& p) { return p.PutSection(section, body); });
}

std::vector<std::string> GetPrivateProfileSectionNames(const std::string& fileName) {
    return LoadForReading(fileName)->SectionNames();
}

std::vector<std::string> GetPrivateProfileKeys(const std::string& section,
                                               const std::string& fileName) {
    return LoadForReading(fileName)->KeyNames(section);
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, std::size_t bufferSize) {
    if (Cp1252::EqualsNoCase(Profile::Trim(section), "intl")) {
        if (Cp1252::EqualsNoCase(Profile::Trim(key), "sDecimal"))
            return CutValue(std::string(1, NumberFormat::DecimalSeparator()), bufferSize);
        if (Cp1252::EqualsNoCase(Profile::Trim(key), "sThousand"))
            return CutValue(std::string(1, NumberFormat::ThousandsSeparator()), bufferSize);
    }
    return CutValue(TrimEnd(defaultValue), bufferSize);
}

void FlushPrivateProfileCache() {
    std::lock_guard lock(ProfileMutex());
    Cache().clear();
}

}  // namespace win32
