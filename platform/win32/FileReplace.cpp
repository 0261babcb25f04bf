#include "platform/win32/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

namespace win32 {

namespace {

std::mutex& FaultMutex() {
    static std::mutex m;
    return m;
}

FileFaults& Faults() {
    static FileFaults faults;
    return faults;
}

FileFaults CurrentFaults() {
    std::lock_guard lock(FaultMutex());
    return Faults();
}

// A hidden name beside the file, so that a scratch file left by a crash never shows in a
// listing such as "panel*.*"; unique per process and call, so two writers never share one.
std::string ScratchName(const std::string& path, int attempt) {
    static std::atomic<unsigned> counter{0};
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + ".~" + name + "." + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(attempt);
}

bool AllDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process a scratch name was made by (ScratchName's ".~name.<pid>-<n>-<attempt>"), 0 when
// the name is none of ours.
pid_t ScratchOwner(std::string_view name) {
    if (name.size() < 2 || name.substr(0, 2) != ".~") return 0;
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < 3) return 0;
    std::string_view tail = name.substr(dot + 1);
    const auto first = tail.find('-'), second = tail.rfind('-');
    if (first == std::string_view::npos || first == second) return 0;
    const std::string_view pid = tail.substr(0, first);
    if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(tail.substr(first + 1, second - first - 1)) ||
        !AllDigits(tail.substr(second + 1)))
        return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool ProcessRuns(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM;
}

// The file a path names: the target of a link (followed to the end), else the path itself.
int Resolve(const std::string& path, std::string& target) {
    struct stat lst;
    if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) {
        target = path;
        return 0;
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        // A dangling link: the file it names is made where the link points.
        char buf[4096];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return errno ? errno : EINVAL;
        buf[n] = '\0';
        std::string to(buf);
        if (to.front() != '/') {
            auto slash = path.rfind('/');
            to = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + to;
        }
        target = to;
        return 0;
    }
    target = real;
    std::free(real);
    return 0;
}

}  // namespace

bool WriteAllTo(int fd, std::string_view data) {
    FileFaults faults = CurrentFaults();
    std::size_t allowed = data.size();
    if (faults.writeLimit && *faults.writeLimit < allowed) allowed = *faults.writeLimit;
    std::size_t done = 0;
    while (done < data.size()) {
        if (done >= allowed) {
            errno = faults.writeError ? faults.writeError : ENOSPC;
            return false;
        }
        ssize_t n = ::write(fd, data.data() + done, allowed - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

thread_local int lastFileError = 0;

// The folders renamed into within this thread's batch, synced when it ends.
struct Batch {
    int depth = 0;
    std::set<std::string> folders;
};
thread_local Batch batch;

// A rename is an entry of its folder: on the disk only once the folder is synced.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    if (FileFaults faults = CurrentFaults(); faults.folderSynced) faults.folderSynced(folder);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

int Replace(const std::string& nativePath, std::string_view data) {
    if (nativePath.empty()) return EINVAL;
    std::string target;
    if (int e = Resolve(nativePath, target)) return e;

    struct stat st;
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // A read-only file stays as it is, whoever we are: the superuser passes every permission
    // check, so the file's own write bits are asked as well.
    if (exists && (::access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) return EACCES;

    FileFaults faults = CurrentFaults();
    std::string scratch;
    int fd = -1;
    if (faults.createError) {
        errno = faults.createError;
    } else {
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            scratch = ScratchName(target, attempt);
            fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
    }
    if (fd < 0) return errno ? errno : EIO;

    int error = 0;
    if (!WriteAllTo(fd, data)) error = errno;
    if (exists) {
        // A file of another user saved by the superuser stays that user's; should that fail,
        // the content still matters more than its owner.
        if (::geteuid() == 0 && ::fchown(fd, st.st_uid, st.st_gid) != 0) errno = 0;
        ::fchmod(fd, st.st_mode & 07777);
    }
    // The content is on the disk before the rename is: a power cut after the rename must not
    // leave the name on a file whose blocks were never written.
    if (!error && faults.syncError) error = faults.syncError;
    if (!error && ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && faults.beforeRename) faults.beforeRename();
    if (!error && faults.renameError) error = faults.renameError;
    if (!error && ::rename(scratch.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(scratch.c_str());
        return error;
    }
    if (batch.depth > 0)
        batch.folders.insert(FolderOf(target));
    else
        SyncFolder(FolderOf(target));
    return 0;
}

}  // namespace

SaveBatch::SaveBatch() {
    ++batch.depth;
}

SaveBatch::~SaveBatch() {
    if (--batch.depth > 0) return;
    for (const std::string& folder : batch.folders) SyncFolder(folder);
    batch.folders.clear();
}

int ReplaceFileContent(const std::string& nativePath, std::string_view data) {
    lastFileError = Replace(nativePath, data);
    return lastFileError;
}

int LastFileError() {
    return lastFileError;
}

void SetLastFileError(int error) {
    lastFileError = error;
}

std::string FileErrorText(int error) {
    switch (error) {
        case 0:
            return "saved";
        case ENOSPC:
        case EDQUOT:
            return "disk full";
        case EACCES:
        case EPERM:
            return "permission denied";
        case EROFS:
            return "read-only file system";
        case ENOENT:
        case ENOTDIR:
            return "folder not found";
        case EISDIR:
            return "a folder of that name is in the way";
        case EIO:
            return "write error";
        case EINVAL:
            return "a name or value the file cannot hold";
        default:
            return std::strerror(error);
    }
}

namespace {

// The folders something is mounted on, as /proc/self/mountinfo names them (its octal escapes
// undone). Reading the list asks no mounted file system anything; a stat of a mount point asks
// its server, which may never answer (a network share whose server went away).
std::set<std::string> MountPoints() {
    std::set<std::string> points;
    std::ifstream in("/proc/self/mountinfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (!(fields >> id >> parent >> device >> root >> point)) continue;
        std::string path;
        for (size_t i = 0; i < point.size(); ++i) {
            if (point[i] == '\\' && i + 3 < point.size()) {
                const std::string octal = point.substr(i + 1, 3);
                if (octal.find_first_not_of("01234567") == std::string::npos) {
                    path += static_cast<char>(std::stoi(octal, nullptr, 8));
                    i += 3;
                    continue;
                }
            }
            path += point[i];
        }
        points.insert(path);
    }
    return points;
}

}  // namespace

std::vector<std::string> RemoveLeftoverScratchFiles(const std::string& nativeFolder) {
    namespace fs = std::filesystem;
    std::vector<std::string> removed;
    struct stat top;
    if (nativeFolder.empty() || ::stat(nativeFolder.c_str(), &top) != 0) return removed;
    // Another file system mounted below the folder (a share of another PC under the share
    // root) is none of this program's scratch: it is not entered, nor even looked at.
    const std::set<std::string> mounts = MountPoints();
    std::error_code ec;
    fs::recursive_directory_iterator it(nativeFolder, fs::directory_options::skip_permission_denied,
                                        ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& e = *it;
        std::error_code sec;
        if (mounts.count(e.path().string())) {
            it.disable_recursion_pending();
            continue;
        }
        if (e.is_symlink(sec)) continue;
        if (e.is_directory(sec)) {
            struct stat st;
            if (::lstat(e.path().c_str(), &st) != 0 || st.st_dev != top.st_dev)
                it.disable_recursion_pending();
            continue;
        }
        const pid_t owner = ScratchOwner(e.path().filename().string());
        if (owner <= 0 || !e.is_regular_file(sec) || ProcessRuns(owner)) continue;
        if (fs::remove(e.path(), sec)) removed.push_back(e.path().string());
    }
    return removed;
}

FileFaultScope::FileFaultScope(const FileFaults& faults) {
    std::lock_guard lock(FaultMutex());
    previous_ = Faults();
    Faults() = faults;
}

FileFaultScope::~FileFaultScope() {
    std::lock_guard lock(FaultMutex());
    Faults() = previous_;
}

}  // namespace win32
