/*
 * Passes lock requests on to fcntl, or fails them with ENOLCK while refusal is switched on, for
 * all files or for those under one folder.
 */
#include "platform/win32/FileLocks.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>

namespace win32 {

namespace {

namespace fs = std::filesystem;

std::string& RefusedUnder() {
    static std::string folder;
    return folder;
}
std::atomic<bool>& Refusing() {
    static std::atomic<bool> refusing{false};
    return refusing;
}

}  // namespace

bool FileLockRefused(int fd) {
    if (!Refusing()) return false;
    const std::string& under = RefusedUnder();
    if (under.empty()) return true;
    // The open file's path as the system names it.
    std::error_code ec;
    const std::string path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
    // The slash test keeps to whole names: /data/a covers /data/a/x but not /data/ab. A path that
    // can't be read counts as not refused.
    return !ec && path.compare(0, under.size(), under) == 0 &&
           (path.size() == under.size() || path[under.size()] == '/');
}

int FileLockControl(int fd, int cmd, struct flock* lock) {
    if (FileLockRefused(fd)) {
        errno = ENOLCK;
        return -1;
    }
    return ::fcntl(fd, cmd, lock);
}

void RefuseFileLocksUnder(bool refuse, const std::string& folder) {
    std::error_code ec;
    // Links are resolved because /proc names the real path.
    RefusedUnder() = folder.empty() ? std::string() : fs::weakly_canonical(folder, ec).string();
    Refusing() = refuse;
}

}  // namespace win32
