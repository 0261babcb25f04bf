#include "shell/MasterShare.h"

#include <stdlib.h>
#include <sys/stat.h>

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
bool ExecOfThisRun(const std::string& exec, const std::string& mark) {
    struct stat e {}, m {};
    if (exec.empty() || ::stat(exec.c_str(), &e) != 0 || ::stat(mark.c_str(), &m) != 0)
        return false;
    return e.st_mtim.tv_sec > m.st_mtim.tv_sec ||
           (e.st_mtim.tv_sec == m.st_mtim.tv_sec && e.st_mtim.tv_nsec >= m.st_mtim.tv_nsec);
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

// The copy of the master's files: one folder for the program, kept by whoever copies into it
// (a copy hanging on a dead share outlives the program's own hold on it).
struct FilesCopy {
    std::mutex mutex;
    std::string folder;
    // The share copied, and the state of each file copied (its path below the folder).
    std::string share;
    std::map<std::string, std::string> copied;
    FilesCopy() {
        std::string pattern = (fs::temp_directory_path() / "skyrend-master-files-XXXXXX").string();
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

MasterShareLook LookAtShare(const MasterShareAsk& ask, const std::string& mirrorFolder,
                            std::string& lastMirrored, uint64_t& mirrorGeneration) {
    MasterShareLook look;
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
        look.written.push_back({name, path, modMain::WriteOneValueFile(path, value)});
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
    look.running = modMain::AskRunningMark(
        win32::Path::Native(ask.share + modMain::kRunningFile), &look.lockError);

    struct stat st {};
    const bool there = ::stat(look.tempPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (there)
        look.tempIdentity = std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
    // The data of a master that does not run are none of its data: no copy is kept of them.
    if (!look.running || !there || mirror.empty()) {
        dropMirror();
    } else {
        const std::string state = FileState(st);
        if (state != lastMirrored || !fs::is_regular_file(mirror, ec)) {
            const std::string fresh = mirror + ".new";
            look.mirrorError = dao::CopyDatabase(look.tempPath, fresh, 1000, &look.mirrorFileError);
            if (look.mirrorError.empty()) {
                // Replaced as a database, never as a plain file (see dao::ReplaceDatabase).
                try {
                    dao::ReplaceDatabase(fresh, mirror, 1000);
                } catch (const vb::Error& e) {
                    look.mirrorError = e.Description();
                    fs::remove(fresh, ec);
                }
            }
            if (look.mirrorError.empty()) {
                lastMirrored = state;
                ++mirrorGeneration;
            }
        }
        if (fs::is_regular_file(mirror, ec)) look.mirror = mirror;
        look.mirrorGeneration = mirrorGeneration;
    }

    look.flag = modMain::ReadOneValueFile(look.flagPath);
    look.step = modMain::ReadOneValueFile(InShare(ask.share, "STEP"));
    look.ndMode = modMain::ReadOneValueFile(InShare(ask.share, "NDMODE"));
    if (ask.copyFiles) look.filesError = CopyMasterFiles(ask.share);
    const std::string exec = InShare(ask.share, "EXEC");
    look.joined = !AsksForTheRoute(look.flag) && ask.joining && look.running &&
                  ExecOfThisRun(exec, win32::Path::Native(ask.share + modMain::kRunningFile));
    if (AsksForTheRoute(look.flag) || look.joined) {
        look.execRead = true;
        look.exec = ReadBytes(exec, look.execError);
        std::optional<std::string> otherError;
        look.prof = ReadBytes(InShare(ask.share, "PROF"), otherError);
        look.perf = ReadBytes(InShare(ask.share, "PERF"), otherError);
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
    std::string pattern = (fs::temp_directory_path() / "skyrend-master-XXXXXX").string();
    if (::mkdtemp(pattern.data())) shared_->folder = pattern;
}

// A look still hanging on a dead share keeps its job and the mirror's state alive by itself.
MasterShareReader::~MasterShareReader() = default;

const std::string& MasterShareReader::MirrorFolder() const {
    return shared_->folder;
}

std::optional<MasterShareLook> MasterShareReader::Poll(const MasterShareAsk& ask,
                                                       uint32_t nowMs) {
    if (job_) {
        std::optional<MasterShareLook> look = job_->Take();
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
    job_ = ThreadJob<MasterShareLook>::Start([shared = shared_, asked = std::move(asked)] {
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
