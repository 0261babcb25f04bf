#pragma once
// A folder that this process alone sees read-only, as a share that its server exports
// read-only to one PC: a read-only bind mount in a mount namespace of the calling thread's own
// (threads it starts later are in it too; a child process started before still writes there).
// The tests run as the superuser, whom file permissions stop from nothing, so a mount is the
// way to a folder that refuses writes. Where the process may not make a mount namespace,
// Active() is false and the caller skips.

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace shelltest {

// The calling thread in a mount namespace of its own (made once), whose mounts reach no other
// process: false where the process may not make one.
inline bool OwnMountNamespace() {
    static const bool own = ::unshare(CLONE_NEWNS) == 0 &&
                            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return own;
}

class ReadOnlyView {
  public:
    explicit ReadOnlyView(const std::string& folder) {
        if (!OwnMountNamespace()) return;
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
            0) {
            ::umount2(folder.c_str(), MNT_DETACH);
            return;
        }
        folder_ = folder;
    }
    ~ReadOnlyView() { End(); }
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;

    bool Active() const { return !folder_.empty(); }
    // The folder takes writes again.
    void End() {
        if (!folder_.empty()) ::umount2(folder_.c_str(), MNT_DETACH);
        folder_.clear();
    }

  private:
    std::string folder_;
};

}  // namespace shelltest
