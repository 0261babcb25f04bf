/*
 * Offers Windows-style window messages, atoms and shared memory on top of Unix sockets and POSIX
 * shared memory. FindWindow checks the runtime folder, connects to the socket named after the
 * class and files the connection under a handle; SendMessageTimeout then writes a request on it
 * and waits for the reply with the same sequence number. CreateFileMapping, MapViewOfFile,
 * UnmapViewOfFile and CloseHandle share the mapping and view tables, while SharedView opens a
 * mapping by name without them. The tables sit behind one mutex, and many failures leave their
 * reason in a per-thread error code.
 */
#include "platform/ipc/Ipc.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ipc/Wire.h"

namespace ipc {

namespace {

thread_local std::uint32_t lastError = 0;

// One connection to a module. fd is -1 after a failed send, and path is kept so that the next send
// can connect again; sequence runs on across connections.
struct WindowEntry {
    std::string className;
    std::string path;
    int fd = -1;
    std::uint32_t sequence = 0;
};

struct MappingEntry {
    std::string shmName;
    int fd = -1;
    std::uint32_t size = 0;
    bool created = false;
};

// The size is kept here because munmap needs it and the mapping may be closed before the view.
struct ViewEntry {
    HANDLE mapping = 0;
    std::size_t size = 0;
};

struct AtomEntry {
    std::string name;
    int refs = 0;
};

// The process's tables of windows, messages, atoms, mappings and views. The link runs on the UI
// thread, but tests start modules on other threads, so the tables are guarded.
struct Tables {
    std::mutex mutex;
    std::map<HWND, WindowEntry> windows;
    HWND nextWindow = 0x10;
    std::vector<std::string> messages;
    std::map<ATOM, AtomEntry> atoms;
    std::map<HANDLE, MappingEntry> mappings;
    HANDLE nextMapping = 0x100;
    std::map<void*, ViewEntry> views;
};

// Never destroyed: links held by other statics are released during exit, after this
// translation unit's statics would have gone.
Tables& T() {
    static Tables* t = new Tables;
    return *t;
}

int ConnectTo(const std::string& path) {
    sockaddr_un addr{};
    // The terminating zero needs a place too: with the 108 bytes Linux gives sun_path, the longest
    // path is 107 characters.
    if (path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        int e = errno;
        ::close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that could end the process.
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

using Clock = std::chrono::steady_clock;

// Reads exactly n bytes before the deadline. 1 done, 0 timed out, -1 failed or closed, -2 the
// interrupt was raised.
int ReadAll(int fd, std::uint8_t* p, std::size_t n, Clock::time_point deadline,
            const Interrupt* interrupt) {
    while (n > 0) {
        // The time left is worked out anew on each pass, so a reply arriving in pieces does not
        // extend the wait. Less than a millisecond rounds down to 0 and counts as timed out.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return 0;
        pollfd pfd[2] = {{fd, POLLIN, 0}, {interrupt ? interrupt->Fd() : -1, POLLIN, 0}};
        int r = ::poll(pfd, interrupt ? 2 : 1, static_cast<int>(left.count()));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) return 0;
        // The interrupt is looked at before the data, so it wins when both are ready.
        if (interrupt && pfd[1].revents) return -2;
        ssize_t got = ::recv(fd, p, n, 0);
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return -1;
        }
        if (got == 0) return -1;
        p += got;
        n -= static_cast<std::size_t>(got);
    }
    return 1;
}

void CloseWindowFd(WindowEntry& w) {
    if (w.fd >= 0) ::close(w.fd);
    w.fd = -1;
}

}  // namespace

Interrupt::Interrupt() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Interrupt::~Interrupt() {
    if (fd_ >= 0) ::close(fd_);
}

// The eventfd stays readable while its counter is above zero, so a raise made before a wait begins
// is still noticed.
void Interrupt::Raise() {
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(fd_, &one, sizeof one);
}

void Interrupt::Clear() {
    std::uint64_t drained = 0;
    [[maybe_unused]] ssize_t r = ::read(fd_, &drained, sizeof drained);
}

bool Interrupt::Raised() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

// True when the full time passed, false when the interrupt was raised.
bool Interrupt::Wait(std::uint32_t ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p{fd_, POLLIN, 0};
        // A negative timeout would make poll wait forever, so a deadline already past becomes 0.
        int r = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
        if (r > 0) return false;
        if (r == 0) return true;
        if (errno != EINTR) return true;
    }
}

std::uint32_t GetLastError() {
    return lastError;
}
void SetLastError(std::uint32_t code) {
    lastError = code;
}

// The first variable that is set and not empty decides. The result of mkdir is ignored because the
// folder may well exist; RuntimeDirIsPrivate does the checking.
std::string RuntimeDir() {
    std::string dir;
    if (const char* own = std::getenv("SKYREND_RUNTIME_DIR"); own && *own) {
        dir = own;
    } else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        dir = std::string(xdg) + "/skyrend";
    } else {
        dir = "/tmp/skyrend-" + std::to_string(::getuid());
    }
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

// Fills why, when given, only on failure. A folder with mode 0755 has 0755 & 077 = 055, so it is
// set to 0700 and accepted.
bool RuntimeDirIsPrivate(const std::string& dir, std::string* why) {
    struct stat st {};
    auto fail = [&](const std::string& reason) {
        if (why) *why = dir + ": " + reason;
        return false;
    };
    // lstat looks at the entry itself, so a symbolic link is refused as not being a folder.
    if (::lstat(dir.c_str(), &st) != 0) return fail("missing");
    if (!S_ISDIR(st.st_mode)) return fail("not a folder");
    if (st.st_uid != ::getuid()) return fail("owned by another user");
    // Our own folder opened to others is closed again rather than refused.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0)
        return fail("open to other users");
    return true;
}

std::string WindowPath(const std::string& className) {
    return RuntimeDir() + "/" + className;
}

HWND FindWindow(const std::string& className) {
    // A slash would let the name lead to a socket outside the runtime folder.
    if (className.empty() || className.find('/') != std::string::npos) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Only a module of this user, in a folder only this user can write, is taken for one.
    const std::string dir = RuntimeDir();
    if (!RuntimeDirIsPrivate(dir, nullptr)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::string path = dir + "/" + className;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A socket file nobody listens on (a module that died) is no window.
    int fd = ConnectTo(path);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The listener must belong to the same user as well, which the kernel tells through the peer
    // credentials.
    ucred peer{};
    socklen_t len = sizeof peer;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 || peer.uid != ::getuid()) {
        ::close(fd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto& t = T();
    std::lock_guard lock(t.mutex);
    HWND h = t.nextWindow++;
    t.windows[h] = WindowEntry{className, path, fd, 0};
    return h;
}

void ForgetWindow(HWND window) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.windows.find(window);
    if (it == t.windows.end()) return;
    CloseWindowFd(it->second);
    t.windows.erase(it);
}

// Numbers follow the order of registration in this process, 0xC000 for the first name and 0xC001
// for the second, and a repeated name gets its earlier number. Another process may number
// differently, so SendMessageTimeout sends the name along.
std::uint32_t RegisterWindowMessage(const std::string& name) {
    if (name.empty()) return 0;
    auto& t = T();
    std::lock_guard lock(t.mutex);
    for (std::size_t i = 0; i < t.messages.size(); ++i)
        if (t.messages[i] == name) return 0xC000 + static_cast<std::uint32_t>(i);
    if (t.messages.size() >= 0x3FFF) return 0;
    t.messages.push_back(name);
    return 0xC000 + static_cast<std::uint32_t>(t.messages.size() - 1);
}

std::string RegisteredMessageName(std::uint32_t msg) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    if (msg < 0xC000 || msg - 0xC000 >= t.messages.size()) return "";
    return t.messages[msg - 0xC000];
}

ATOM GlobalAddAtom(const std::string& name) {
    if (name.empty() || name.size() >= 255) return 0;
    auto& t = T();
    std::lock_guard lock(t.mutex);
    for (auto& [atom, e] : t.atoms) {
        if (e.name == name) {
            // A name added twice has to be deleted twice before its atom goes.
            ++e.refs;
            return atom;
        }
    }
    // The counter is wider than an atom, since a 16-bit one would wrap from 0xFFFF to 0 and never
    // leave the loop.
    for (std::uint32_t a = 0xC000; a <= 0xFFFF; ++a) {
        ATOM atom = static_cast<ATOM>(a);
        if (!t.atoms.count(atom)) {
            t.atoms[atom] = AtomEntry{name, 1};
            return atom;
        }
    }
    return 0;
}

// Returns 0 when a reference was dropped and the atom itself when it is unknown.
ATOM GlobalDeleteAtom(ATOM atom) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.atoms.find(atom);
    if (it == t.atoms.end()) return atom;
    if (--it->second.refs <= 0) t.atoms.erase(it);
    return 0;
}

std::string GlobalGetAtomName(ATOM atom) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.atoms.find(atom);
    return it == t.atoms.end() ? std::string() : it->second.name;
}

// Shared-memory names have one leading slash and no others, so a/b becomes /a_b.
std::string ShmName(const std::string& name) {
    std::string s = "/";
    for (char c : name) s += (c == '/') ? '_' : c;
    return s;
}

HANDLE CreateFileMapping(const std::string& name, std::uint32_t size) {
    SetLastError(ERROR_SUCCESS);
    if (name.empty() || size == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::string shm = ShmName(name);
    bool created = true;
    int fd = -1;
    // The first pass may only find and remove a leftover object; the second then creates it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        created = true;
        fd = ::shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) break;
        created = false;
        fd = ::shm_open(shm.c_str(), O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) break;
        // Unlike a Windows mapping, a shared-memory name outlives a process that crashed. Every
        // live holder keeps a shared lock on it, so an object nobody holds is left over from
        // such a process (which had our process id) and is made afresh.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) break;
        ::close(fd);
        fd = -1;
        ::shm_unlink(shm.c_str());
    }
    // This shared lock makes the exclusive attempt above fail for others as long as it is held,
    // and the kernel drops it if the process dies.
    if (fd >= 0) ::flock(fd, LOCK_SH | LOCK_NB);
    if (created && ::ftruncate(fd, size) != 0) {
        ::close(fd);
        ::shm_unlink(shm.c_str());
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    auto& t = T();
    std::lock_guard lock(t.mutex);
    HANDLE h = t.nextMapping++;
    t.mappings[h] = MappingEntry{shm, fd, size, created};
    // Joining an existing object still succeeds; the error code is the only sign of it.
    if (!created) SetLastError(ERROR_ALREADY_EXISTS);
    return h;
}

void* MapViewOfFile(HANDLE mapping) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.mappings.find(mapping);
    if (it == t.mappings.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    struct stat st {};
    // Touching pages beyond the end of the object would raise SIGBUS, so one smaller than the
    // requested size is not mapped.
    if (::fstat(it->second.fd, &st) != 0 || st.st_size < it->second.size) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* p =
        ::mmap(nullptr, it->second.size, PROT_READ | PROT_WRITE, MAP_SHARED, it->second.fd, 0);
    if (p == MAP_FAILED) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    t.views[p] = ViewEntry{mapping, it->second.size};
    return p;
}

bool UnmapViewOfFile(void* view) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.views.find(view);
    if (it == t.views.end()) return false;
    ::munmap(view, it->second.size);
    t.views.erase(it);
    return true;
}

// Views made from the mapping stay usable, since a memory map does not depend on its descriptor.
bool CloseHandle(HANDLE mapping) {
    auto& t = T();
    std::lock_guard lock(t.mutex);
    auto it = t.mappings.find(mapping);
    if (it == t.mappings.end()) return false;
    ::close(it->second.fd);
    // Removing the name leaves the memory to those who have it open, but later callers can no
    // longer join it.
    if (it->second.created) ::shm_unlink(it->second.shmName.c_str());
    t.mappings.erase(it);
    return true;
}

bool SendMessageTimeout(HWND window, std::uint32_t msg, std::uint32_t wParam, std::uint32_t lParam,
                        std::uint32_t timeoutMs, std::int32_t* result, const Interrupt* interrupt) {
    SetLastError(ERROR_SUCCESS);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Both lookups lock the table mutex themselves, and one thread cannot lock it twice, so they
    // come before the lock below.
    std::string messageName = RegisteredMessageName(msg);
    std::string atomName = GlobalGetAtomName(static_cast<ATOM>(wParam & 0xFFFF));

    auto& t = T();
    std::unique_lock lock(t.mutex);
    auto it = t.windows.find(window);
    if (it == t.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    WindowEntry& w = it->second;
    if (w.fd < 0) {
        // A connection lost on an earlier send: the module may have restarted.
        w.fd = ConnectTo(w.path);
        if (w.fd < 0) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
    }
    std::uint32_t seq = ++w.sequence;
    // fd is copied out because w may not be touched once the lock is gone: another thread could
    // forget the window. Waiting unlocked keeps a slow module from blocking other users of the
    // tables.
    int fd = w.fd;
    lock.unlock();

    std::vector<std::uint8_t> frame;
    frame.reserve(wire::kRequestFixed + 4 + messageName.size() + atomName.size());
    wire::PutU32(frame, wire::kRequestMagic);
    wire::PutU32(frame, seq);
    wire::PutU32(frame, msg);
    wire::PutU32(frame, wParam);
    wire::PutU32(frame, lParam);
    wire::PutName(frame, messageName);
    wire::PutName(frame, atomName);

    auto fail = [&](std::uint32_t error) {
        std::lock_guard relock(t.mutex);
        auto again = t.windows.find(window);
        // Closes only the connection this call used; the entry may have been forgotten or
        // reconnected meanwhile.
        if (again != t.windows.end() && again->second.fd == fd) CloseWindowFd(again->second);
        SetLastError(error);
        return false;
    };

    if (!WriteAll(fd, frame.data(), frame.size())) return fail(ERROR_BROKEN_PIPE);
    for (;;) {
        std::uint8_t reply[wire::kReplySize];
        int r = ReadAll(fd, reply, sizeof reply, deadline, interrupt);
        // A module that did not answer in time leaves the last error at 0. Its late answer
        // must not be taken for the next one, so the connection goes; so it does when the
        // wait is given up.
        if (r == 0) return fail(ERROR_SUCCESS);
        if (r == -2) return fail(ERROR_CANCELLED);
        if (r < 0) return fail(ERROR_BROKEN_PIPE);
        // Without the magic the stream is out of step and cannot be followed further.
        if (wire::GetU32(reply) != wire::kReplyMagic) return fail(ERROR_BROKEN_PIPE);
        std::uint32_t gotSeq = wire::GetU32(reply + 4);
        if (gotSeq != seq) continue;  // a stale answer to an earlier message
        if (result) *result = static_cast<std::int32_t>(wire::GetU32(reply + 8));
        return true;
    }
}

// Opens an object made elsewhere and never creates one. A missing or too small object, or a size
// of 0, maps nothing.
SharedView::SharedView(const std::string& name, std::size_t size) {
    int fd = ::shm_open(ShmName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::size_t>(st.st_size) >= size && size > 0) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<std::uint8_t*>(p);
            size_ = size;
        }
    }
    ::close(fd);
}

SharedView::~SharedView() {
    Reset();
}

SharedView::SharedView(SharedView&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

SharedView& SharedView::operator=(SharedView&& other) noexcept {
    // Moving onto itself would otherwise unmap the very memory to be kept.
    if (this != &other) {
        Reset();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void SharedView::Reset() {
    if (data_) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace ipc
