#pragma once
// A folder whose file server has stopped answering, as a network share whose server went away:
// a FUSE mount over it, in the calling thread's own mount namespace (ReadOnlyView.h), whose
// server answers the kernel's first handshake and then nothing. Every file call at or below
// the folder (a stat, an open, a close) waits until End() cuts the connection, which fails
// the calls still waiting; the folder's own files show again. Where the process may not mount
// one, Active() is false and the caller skips. No library is needed: the server is the few
// lines of the kernel's protocol below.

#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "tests/shell/ReadOnlyView.h"

namespace shelltest {

class SilentMount {
  public:
    explicit SilentMount(const std::string& folder) {
        if (!OwnMountNamespace()) return;
        fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return;
        const std::string options =
            "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=0,group_id=0";
        if (::mount("skyrend-silent", folder.c_str(), "fuse.skyrend-silent", MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        if (!AnswerHandshake()) {
            ::umount2(folder.c_str(), MNT_DETACH);
            ::close(fd_);
            fd_ = -1;
            return;
        }
        folder_ = folder;
    }
    ~SilentMount() { End(); }
    SilentMount(const SilentMount&) = delete;
    SilentMount& operator=(const SilentMount&) = delete;

    bool Active() const { return !folder_.empty(); }
    // The server is gone for good: the calls waiting fail, the folder is itself again.
    void End() {
        if (folder_.empty()) return;
        ::umount2(folder_.c_str(), MNT_DETACH);
        ::close(fd_);
        fd_ = -1;
        folder_.clear();
    }

  private:
    // The kernel's INIT, answered with the protocol version it offers (at most ours).
    bool AnswerHandshake() {
        alignas(8) char buffer[FUSE_MIN_READ_BUFFER];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < static_cast<ssize_t>(sizeof(fuse_in_header) + sizeof(fuse_init_in))) return false;
        const auto* in = reinterpret_cast<const fuse_in_header*>(buffer);
        const auto* init = reinterpret_cast<const fuse_init_in*>(buffer + sizeof(fuse_in_header));
        if (in->opcode != FUSE_INIT) return false;
        struct {
            fuse_out_header header;
            fuse_init_out init;
        } out{};
        out.header.len = sizeof out;
        out.header.unique = in->unique;
        out.init.major = FUSE_KERNEL_VERSION;
        out.init.minor =
            init->minor < FUSE_KERNEL_MINOR_VERSION ? init->minor : FUSE_KERNEL_MINOR_VERSION;
        out.init.max_readahead = init->max_readahead;
        out.init.max_write = 4096;
        return ::write(fd_, &out, sizeof out) == static_cast<ssize_t>(sizeof out);
    }

    int fd_ = -1;
    std::string folder_;
};

// Runs the program's side on a thread of its own and waits for it, however long the loaded
// machine takes: a call that waits on a share that does not answer would wait for ever, so it
// is told apart from a slow one. Such a call is then released by cutting the share.
inline bool Answered(const std::function<void()>& programSide, SilentMount& share) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread side([&] {
        programSide();
        done.set_value();
    });
    const bool answered = finished.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!answered) share.End();
    side.join();
    return answered;
}

}  // namespace shelltest
