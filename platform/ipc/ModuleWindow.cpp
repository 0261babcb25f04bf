/*
 * Serves one window class on a Unix stream socket, turning each request frame into a handler call
 * and its result into a reply frame. Start claims the socket path and launches a thread running
 * Serve, which polls the listener and clients and passes readable ones to HandleClient. Stop sets
 * a mutex-guarded flag that ends WaitMs and writes to a pipe that ends the poll, then joins the
 * thread before closing descriptors. The client list has no lock, so it depends on that order.
 */
#include "platform/ipc/ModuleWindow.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/ipc/Ipc.h"
#include "platform/ipc/Wire.h"

namespace ipc {

namespace {

// Reads exactly n bytes within ms; false on time-out, error or close.
bool ReadFrame(int fd, std::uint8_t* p, std::size_t n, int ms) {
    // One deadline covers the whole read, so a peer trickling bytes cannot extend it: with ms at
    // 1000, a first chunk arriving after 400 leaves 600 for the rest.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (n > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd pfd{fd, POLLIN, 0};
        int r = ::poll(&pfd, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        ssize_t got = ::recv(fd, p, n, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return false;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

bool ReadName(int fd, std::string& out) {
    std::uint8_t len[2];
    if (!ReadFrame(fd, len, 2, 1000)) return false;
    // The length is little-endian: bytes 05 00 give 5, while 2C 01 give 300, which exceeds
    // kMaxName and is refused before any name byte is read.
    std::size_t n = len[0] | (len[1] << 8);
    if (n > wire::kMaxName) return false;
    out.assign(n, '\0');
    return n == 0 || ReadFrame(fd, reinterpret_cast<std::uint8_t*>(out.data()), n, 1000);
}

}  // namespace

ModuleWindow::ModuleWindow(std::string className, Handler handler)
    : className_(std::move(className)), handler_(std::move(handler)) {}

ModuleWindow::~ModuleWindow() {
    Stop();
}

bool ModuleWindow::Start(std::string* error) {
    auto failWith = [&](const std::string& why) {
        if (error) *error = why;
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        return false;
    };
    if (running_) return true;
    std::string why;
    if (!RuntimeDirIsPrivate(RuntimeDir(), &why)) return failWith(why);
    path_ = WindowPath(className_);
    sockaddr_un addr{};
    // A path that exactly fills sun_path is refused too, because the copy below includes the
    // terminating NUL.
    if (path_.size() >= sizeof addr.sun_path) return failWith("socket path too long: " + path_);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);

    // A socket file left behind by a module that died is taken over; a live one is not.
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return failWith("not a socket: " + path_);
        int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Only a successful connect proves that a module is listening; otherwise the socket file
        // counts as left over and is unlinked so that bind can reuse the path.
        bool live =
            probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (probe >= 0) ::close(probe);
        if (live) return failWith("a module already serves " + className_);
        ::unlink(path_.c_str());
    }
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return failWith(std::strerror(errno));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 8) != 0)
        return failWith(std::string("cannot listen on ") + path_ + ": " + std::strerror(errno));
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ::unlink(path_.c_str());
        return failWith(std::strerror(errno));
    }
    wakeRead_ = pipeFds[0];
    wakeWrite_ = pipeFds[1];
    {
        std::lock_guard lock(mutex_);
        // Cleared before the thread starts, since an earlier Stop leaves it set and WaitMs would
        // then return false at once.
        stopping_ = false;
    }
    running_ = true;
    thread_ = std::thread([this] { Serve(); });
    return true;
}

// Must be called from a thread other than the serving one, because it joins that thread; a
// repeated call finds nothing to do.
void ModuleWindow::Stop() {
    if (!running_ && !thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (wakeWrite_ >= 0) {
        char c = 1;
        [[maybe_unused]] ssize_t w = ::write(wakeWrite_, &c, 1);
    }
    if (thread_.joinable()) thread_.join();
    running_ = false;
    for (int fd : clients_) ::close(fd);
    clients_.clear();
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        ::unlink(path_.c_str());
    }
    listenFd_ = -1;
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
}

bool ModuleWindow::WaitMs(std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    // wait_for returns the predicate's value, so a full wait yields true and a stop, even one made
    // before the call, yields false.
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
}

void ModuleWindow::Serve() {
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({wakeRead_, POLLIN, 0});
        fds.push_back({listenFd_, POLLIN, 0});
        // Slots 0 and 1 are the wake pipe and the listener; clients start at 2. A client accepted
        // in this pass has no slot yet and is served from the next one.
        for (int fd : clients_) fds.push_back({fd, POLLIN, 0});
        int r = ::poll(fds.data(), fds.size(), -1);
        if (r < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents) return;
        if (fds[1].revents & POLLIN) {
            int c = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0) clients_.push_back(c);
        }
        std::vector<int> gone;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            if (!HandleClient(fds[i].fd)) gone.push_back(fds[i].fd);
            {
                std::lock_guard lock(mutex_);
                // Clients already listed in gone are still in clients_, so Stop closes them.
                if (stopping_) return;
            }
        }
        for (int fd : gone) {
            ::close(fd);
            clients_.erase(std::remove(clients_.begin(), clients_.end(), fd), clients_.end());
        }
    }
}

// Handles one request on the serving thread, so a slow handler delays every other client.
// Returning false makes Serve close the connection.
bool ModuleWindow::HandleClient(int fd) {
    std::uint8_t head[wire::kRequestFixed];
    if (!ReadFrame(fd, head, sizeof head, 1000)) return false;
    if (wire::GetU32(head) != wire::kRequestMagic) return false;
    WindowMessage m;
    std::uint32_t seq = wire::GetU32(head + 4);
    m.msg = wire::GetU32(head + 8);
    m.wParam = wire::GetU32(head + 12);
    m.lParam = wire::GetU32(head + 16);
    if (!ReadName(fd, m.messageName) || !ReadName(fd, m.atomName)) return false;

    WindowReply reply = handler_ ? handler_(m) : WindowReply{};
    switch (reply.action) {
        case WindowReply::Action::Drop:
            return false;
        case WindowReply::Action::Ignore:
            return true;
        case WindowReply::Action::Answer:
            break;
    }
    std::vector<std::uint8_t> out;
    wire::PutU32(out, wire::kReplyMagic);
    // Echoes the request's sequence number so the sender can match the answer to its request.
    wire::PutU32(out, seq);
    wire::PutU32(out, static_cast<std::uint32_t>(reply.result));
    // MSG_NOSIGNAL turns a vanished peer into a failed send instead of a SIGPIPE; a failed or
    // short send drops the connection.
    return ::send(fd, out.data(), out.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(out.size());
}

}  // namespace ipc
