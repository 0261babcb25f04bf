#include "shell/MasterShare.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/Path.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace fs = std::filesystem;

namespace shell {

namespace {

// The name a file has in a Windows folder path ending in "\", as a native path; "" when the
// name would leave the folder.
std::string InShare(const std::string& share, const std::string& name) {
    std::optional<std::string> native = win32::Path::InsideFolder(share, name);
    return native ? *native : std::string();
}

// What tells a new state of the master's database from the one copied: the file, its size
// and its time of change.
std::string FileState(const struct stat& st) {
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
           std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec);
}

// EXEC was written since the master's program took its running mark (which it marks with the
// time it took it): the route of the run that is on now, not one a run before left.
// a was changed no earlier than b.
bool NotOlder(const struct stat& a, const struct stat& b) {
    return a.st_mtim.tv_sec > b.st_mtim.tv_sec ||
           (a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec >= b.st_mtim.tv_nsec);
}

bool ExecOfThisRun(const std::string& exec, const std::string& mark) {
    struct stat e {
    }, m{};
    if (exec.empty() || ::stat(exec.c_str(), &e) != 0 || ::stat(mark.c_str(), &m) != 0)
        return false;
    return NotOlder(e, m);
}

// The state of the master's publication, EXEC, PROF and PERF, which it writes in that order:
// empty while one of them is missing or one written after EXEC is older than it (the master
// is writing them).
std::string PublicationState(const std::string& share) {
    struct stat st[3]{};
    const char* names[3] = {"EXEC", "PROF", "PERF"};
    std::string state;
    for (int i = 0; i < 3; ++i) {
        const std::string path = InShare(share, names[i]);
        if (path.empty() || ::stat(path.c_str(), &st[i]) != 0) return "";
        if (i > 0 && !NotOlder(st[i], st[0])) return "";
        state += FileState(st[i]) + "|";
    }
    return state;
}

bool AsksForTheRoute(const std::string& flag) {
    std::optional<double> v = vb::TryCDbl(vb::Trim(flag));
    return v && *v >= 1;
}

std::string ReadBytes(const std::string& path, std::optional<std::string>& error) {
    try {
        if (path.empty()) vb::Raise(vb::err::FileNotFound);
        return vb::ReadAllBytes(path);
    } catch (const vb::Error& e) {
        error = e.Description();
        return "";
    }
}

// This PC's copies of the master's data live in folders of the temporary folder named after
// the program that made them ("skyrend-master-<pid>-XXXXXX"): every way out removes this
// program's, and the next start those of a program that is gone.
constexpr const char* kMirrorPrefix = "skyrend-master-";
constexpr const char* kFilesCopyPrefix = "skyrend-master-files-";

void RemoveAtTheEnd();

std::string CopyFolderPattern(const char* prefix) {
    RemoveAtTheEnd();
    return (fs::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
}

// The program that made a copy folder of that name; 0 for a name of no copy folder.
pid_t OwnerOf(const std::string& name) {
    for (const char* prefix : {kFilesCopyPrefix, kMirrorPrefix}) {
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string rest = name.substr(std::string(prefix).size());
        const size_t dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || dash > 9) return 0;
        for (size_t i = 0; i < dash; ++i)
            if (rest[i] < '0' || rest[i] > '9') return 0;
        return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
    }
    return 0;
}

// The copy of the master's files: one folder for the program, kept by whoever copies into it
// (a copy hanging on a dead share outlives the program's own hold on it).
struct FilesCopy {
    std::mutex mutex;
    std::string folder;
    // The share copied, and the state of each file copied (its path below the folder).
    std::string share;
    std::map<std::string, std::string> copied;
    FilesCopy() {
        std::string pattern = CopyFolderPattern(kFilesCopyPrefix);
        if (::mkdtemp(pattern.data())) folder = pattern + "/";
    }
    ~FilesCopy() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

std::shared_ptr<FilesCopy> Files() {
    static std::shared_ptr<FilesCopy> files = std::make_shared<FilesCopy>();
    return files;
}

bool IsTripFile(const fs::path& p) {
    return vb::LCase(p.extension().string()) == ".trp";
}

}  // namespace

std::string MasterFilesCopy() {
    return Files()->folder;
}

std::string CopyMasterFiles(const std::string& share) {
    const std::shared_ptr<FilesCopy> files = Files();
    std::lock_guard lock(files->mutex);
    if (files->folder.empty()) return "no folder for the copy of the master's files";
    std::error_code ec;
    // Made again after the end of a run removed it (a test runs several in one process).
    fs::create_directories(files->folder, ec);
    if (files->share != share) {
        for (const auto& [name, state] : files->copied) fs::remove(files->folder + name, ec);
        files->copied.clear();
        files->share = share;
    }
    // What the share holds now: below its folder, as the share names it.
    std::vector<std::pair<std::string, fs::path>> found;
    const std::string root = share.empty() ? "" : win32::Path::Native(share);
    if (!root.empty() && fs::is_directory(root, ec)) {
        const std::string cfg = win32::Path::Native(share + "plan.cfg");
        if (!cfg.empty() && fs::is_regular_file(cfg, ec)) found.emplace_back("plan.cfg", cfg);
        const std::string plans = win32::Path::Native(share + "plan");
        if (!plans.empty() && fs::is_directory(plans, ec))
            for (const auto& e : fs::directory_iterator(plans, ec))
                if (e.is_regular_file(ec) && IsTripFile(e.path()))
                    found.emplace_back("plan/" + e.path().filename().string(), e.path());
        const std::string acft = win32::Path::Native(share + "acft");
        if (!acft.empty() && fs::is_directory(acft, ec))
            for (auto it = fs::recursive_directory_iterator(acft, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec))
                    found.emplace_back(
                        "acft/" + fs::relative(it->path(), acft, ec).generic_string(), it->path());
    }
    std::string error;
    std::set<std::string> seen;
    for (const auto& [name, source] : found) {
        seen.insert(name);
        struct stat st {};
        if (::stat(source.c_str(), &st) != 0) continue;
        const std::string state = FileState(st);
        auto was = files->copied.find(name);
        const std::string target = files->folder + name;
        if (was != files->copied.end() && was->second == state && fs::is_regular_file(target, ec))
            continue;
        try {
            const std::string bytes = vb::ReadAllBytes(source.string());
            fs::create_directories(fs::path(target).parent_path(), ec);
            const int e = win32::ReplaceFileContent(target, bytes);
            if (e != 0) vb::Raise(vb::err::PathFileAccessError, win32::FileErrorText(e));
            files->copied[name] = state;
        } catch (const vb::Error& e) {
            if (error.empty()) error = source.string() + ": " + e.Description();
        }
    }
    for (auto it = files->copied.begin(); it != files->copied.end();) {
        if (seen.count(it->first)) {
            ++it;
            continue;
        }
        fs::remove(files->folder + it->first, ec);
        it = files->copied.erase(it);
    }
    return error;
}

MasterShareReading LookAtShare(const MasterShareAsk& ask, const std::string& mirrorFolder,
                               std::string& lastMirrored, uint64_t& mirrorGeneration) {
    MasterShareReading look;
    look.mirrorGeneration = mirrorGeneration;
    const std::string mirror = mirrorFolder.empty() ? "" : mirrorFolder + "/temp.mdb";
    auto dropMirror = [&] {
        std::error_code ec;
        const bool removed = !mirror.empty() && fs::remove(mirror, ec);
        if (removed || !lastMirrored.empty()) ++mirrorGeneration;
        lastMirrored.clear();
        look.mirrorGeneration = mirrorGeneration;
    };
    if (ask.share.empty()) {
        dropMirror();
        return look;
    }
    for (const auto& [name, value] : ask.writes) {
        const std::string path = InShare(ask.share, name);
        look.written.push_back({name, path, modMain::WriteOneValueFile(path, value), value});
    }

    std::string folder = ask.share;
    if (folder.back() == '\\') folder.pop_back();
    look.folder = win32::Path::Native(folder);
    look.tempPath = win32::Path::Native(ask.share + "db\\temp.mdb");
    look.flagPath = InShare(ask.share, ask.flagName);
    std::error_code ec;
    look.found = !look.folder.empty() && fs::is_directory(look.folder, ec);
    if (!look.found) {
        dropMirror();
        return look;
    }
    if (ask.probeWrite) look.probe = modClient::WriteAccessError(folder);
    const std::string mark = win32::Path::Native(ask.share + modMain::kRunningFile);
    look.running = modMain::AskRunningMark(mark, &look.lockError);
    if (struct stat m{}; look.running && ::stat(mark.c_str(), &m) == 0)
        look.runStart = std::to_string(m.st_mtim.tv_sec) + "." + std::to_string(m.st_mtim.tv_nsec);

    // The exchange files before the database: the copy made after them is at least as new
    // as the EXEC they hold, whose route rows it carries.
    look.flag = modMain::ReadOneValueFile(look.flagPath);
    look.step = modMain::ReadOneValueFile(InShare(ask.share, "STEP"));
    look.ndMode = modMain::ReadOneValueFile(InShare(ask.share, "NDMODE"));
    if (ask.copyFiles) look.filesError = CopyMasterFiles(ask.share);
    const std::string exec = InShare(ask.share, "EXEC");
    look.publication = PublicationState(ask.share);
    const bool another = !ask.publicationTaken.empty() && !look.publication.empty() &&
                         look.publication != ask.publicationTaken;
    const bool ofThisRun = look.running && ExecOfThisRun(exec, mark);
    look.joined = !AsksForTheRoute(look.flag) && (ask.joining || another) && ofThisRun;
    // A flag that asks for an EXEC a run before wrote (left at 1 by a master that stopped
    // before this panel took it) asks for nothing of the master that runs now.
    look.flagOfARunBefore = AsksForTheRoute(look.flag) && look.running && !ofThisRun;
    if ((AsksForTheRoute(look.flag) && !look.flagOfARunBefore) || look.joined) {
        look.execRead = true;
        look.exec = ReadBytes(exec, look.execError);
        for (auto [name, bytes] : {std::pair{"PROF", &look.prof}, std::pair{"PERF", &look.perf}}) {
            std::optional<std::string> error;
            *bytes = ReadBytes(InShare(ask.share, name), error);
            if (error && !look.otherError) look.otherError = std::string(name) + ": " + *error;
        }
        look.readWhole =
            !look.publication.empty() && PublicationState(ask.share) == look.publication;
    }
    struct stat st {};
    const bool there = ::stat(look.tempPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (there) look.tempIdentity = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    // The data of a master that does not run are none of its data: no copy is kept of them.
    if (!look.running || !there || mirror.empty()) {
        dropMirror();
    } else {
        const std::string state = FileState(st);
        if (state != lastMirrored || look.execRead || !fs::is_regular_file(mirror, ec)) {
            const std::string fresh = mirror + ".new";
            look.mirrorError = dao::CopyDatabase(look.tempPath, fresh, 1000, &look.mirrorFileError);
            // A copy the same as the one there is no new copy: the handles on it stay.
            bool same = false;
            if (look.mirrorError.empty() && state == lastMirrored) {
                std::optional<std::string> unread;
                same = ReadBytes(fresh, unread) == ReadBytes(mirror, unread) && !unread;
            }
            if (same) {
                fs::remove(fresh, ec);
            } else if (look.mirrorError.empty()) {
                // Replaced as a database, never as a plain file (see dao::ReplaceDatabase).
                try {
                    dao::ReplaceDatabase(fresh, mirror, 1000);
                } catch (const vb::Error& e) {
                    look.mirrorError = e.Description();
                    fs::remove(fresh, ec);
                }
            }
            if (look.mirrorError.empty() && !same) {
                lastMirrored = state;
                ++mirrorGeneration;
            }
        }
        if (fs::is_regular_file(mirror, ec)) look.mirror = mirror;
        look.mirrorGeneration = mirrorGeneration;
    }

    return look;
}

// What the reader and its looks share: the mirror folder and what was last copied into it.
// Only one look runs at a time, so the looks never touch it together.
struct MasterShareReader::Shared {
    std::string folder;
    std::string lastMirrored;
    uint64_t generation = 0;
    ~Shared() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

MasterShareReader::MasterShareReader() : shared_(std::make_shared<Shared>()) {
    std::string pattern = CopyFolderPattern(kMirrorPrefix);
    if (::mkdtemp(pattern.data())) shared_->folder = pattern;
}

// A look still hanging on a dead share keeps its job and the mirror's state alive by itself.
MasterShareReader::~MasterShareReader() = default;

const std::string& MasterShareReader::MirrorFolder() const {
    return shared_->folder;
}

std::optional<MasterShareReading> MasterShareReader::Poll(const MasterShareAsk& ask,
                                                          uint32_t nowMs) {
    if (job_) {
        std::optional<MasterShareReading> look = job_->Take();
        if (!look) return std::nullopt;
        job_.reset();
        lastStep_ = look->step;
        lastNdMode_ = look->ndMode;
        return look;
    }
    if (everStarted_ && nowMs - startedAt_ < kRefreshMs) return std::nullopt;
    startedAt_ = nowMs;
    everStarted_ = true;
    MasterShareAsk asked = ask;
    asked.writes.insert(asked.writes.end(), queued_.begin(), queued_.end());
    queued_.clear();
    // A look that fails as a whole found nothing.
    job_ = ThreadJob<MasterShareReading>::Start([shared = shared_, asked = std::move(asked)] {
        return LookAtShare(asked, shared->folder, shared->lastMirrored, shared->generation);
    });
    return std::nullopt;
}

bool MasterShareReader::NotAnswering(uint32_t nowMs) const {
    return job_ && !job_->Finished() && nowMs - startedAt_ >= kTimeoutMs;
}

void MasterShareReader::QueueWrite(const std::string& name, const std::string& value) {
    for (auto& [n, v] : queued_)
        if (n == name) {
            v = value;
            return;
        }
    queued_.emplace_back(name, value);
}

void MasterShareReader::QueueWriteAgain(const std::string& name, const std::string& value) {
    for (const auto& queued : queued_)
        if (queued.first == name) return;
    queued_.emplace_back(name, value);
}

void MasterShareReader::WaitForLook(uint32_t ms) {
    if (job_) (void)job_->Wait(ms);
}

namespace {

std::unique_ptr<MasterShareReader>& Instance() {
    static std::unique_ptr<MasterShareReader> reader;
    return reader;
}

}  // namespace

MasterShareReader& MasterShare() {
    if (!Instance()) Instance() = std::make_unique<MasterShareReader>();
    return *Instance();
}

void ResetMasterShare() {
    Instance().reset();
}

namespace {
void RemoveAtTheEnd() {
    static const bool registered = [] {
        AtProgramEnd(&RemoveMasterCopies);
        return true;
    }();
    (void)registered;
}
}  // namespace

void RemoveMasterCopies() {
    std::error_code ec;
    if (Instance()) {
        const std::string folder = Instance()->MirrorFolder();
        if (!folder.empty()) fs::remove_all(folder, ec);
        // A reader used after this (a test's next run) makes a folder of its own.
        ResetMasterShare();
    }
    const std::shared_ptr<FilesCopy> files = Files();
    // A copy still hanging on a dead share holds the lock; its folder goes all the same.
    if (!files->folder.empty()) fs::remove_all(files->folder, ec);
}

std::vector<std::string> RemoveStaleMasterCopies(const std::string& tempFolder) {
    std::vector<std::string> removed;
    std::error_code ec;
    const fs::path folder = tempFolder.empty() ? fs::temp_directory_path(ec) : fs::path(tempFolder);
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const pid_t owner = OwnerOf(e.path().filename().string());
        struct stat st {};
        // Only a folder of this user's, whose program is gone.
        if (owner <= 0 || owner == ::getpid() || ::lstat(e.path().c_str(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code gone;
        fs::remove_all(e.path(), gone);
        if (!gone) removed.push_back(e.path().string());
    }
    return removed;
}

void WriteMasterShareValue(const std::string& name, const std::string& value) {
    const FmcLink& fmc = G().Fmc;
    // Without a master there is no share to write to: one the check did not find, or one
    // that did not answer it, would be waited on here.
    if (!fmc.HasMaster) return;
    if (!fmc.IsMaster)
        MasterShare().QueueWrite(name, value);
    else
        modMain::WriteFmsShareFile(name, value);
}

}  // namespace shell
