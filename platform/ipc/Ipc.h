#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Win32 primitives the simulator link calls, on Linux.
//
// A module "window" is a Unix stream socket named after its window class in the run-time
// folder; a message sent to it travels as one request frame carrying the registered message's
// name and the name held by the atom in wParam (the module cannot look into our tables), and
// the module's answer comes back as one reply frame with the same sequence number. The named
// file mapping is POSIX shared memory under the mapping's name.
namespace ipc {

using HWND = std::int32_t;    // 0: no window
using HANDLE = std::int32_t;  // 0: no object
using ATOM = std::uint16_t;   // 0: failure

// Last-error values this layer reports.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_BROKEN_PIPE = 109;
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t ERROR_CANCELLED = 1223;
inline constexpr std::uint32_t ERROR_INVALID_WINDOW_HANDLE = 1400;

// The thread's last error, as the calls below leave it.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

// The run-time folder of the module sockets: $SKYREND_RUNTIME_DIR when set, else
// $XDG_RUNTIME_DIR/skyrend, else /tmp/skyrend-<uid>. Created (mode 0700) when missing.
std::string RuntimeDir();
// True when the folder belongs to this user and nobody else can enter it (a folder of ours
// open to others is closed first); otherwise false with the reason.
bool RuntimeDirIsPrivate(const std::string& dir, std::string* why = nullptr);
// The socket path of a window class in the run-time folder.
std::string WindowPath(const std::string& className);

// The window of a module serving that class, or 0 when no module listens there.
HWND FindWindow(const std::string& className);
// Forgets a window found earlier (closes its connection).
void ForgetWindow(HWND window);

// A process-wide message id for the name (the same name gives the same id); 0 for "".
std::uint32_t RegisterWindowMessage(const std::string& name);
std::string RegisteredMessageName(std::uint32_t msg);

// A process-wide atom table with reference counts. 0 for "" or a name of 255 bytes or more.
ATOM GlobalAddAtom(const std::string& name);
// Returns 0 when the atom's last reference went (or it did not exist).
ATOM GlobalDeleteAtom(ATOM atom);
std::string GlobalGetAtomName(ATOM atom);

// A named shared-memory object of size bytes, created when missing. When an object of that
// name already exists it is opened instead and the last error is ERROR_ALREADY_EXISTS (the
// handle is valid either way); an object left over by a process that died is replaced.
// 0 on failure.
HANDLE CreateFileMapping(const std::string& name, std::uint32_t size);
// A writable view of the whole object; nullptr on failure.
void* MapViewOfFile(HANDLE mapping);
bool UnmapViewOfFile(void* view);
// Closes a mapping handle; the name goes with the creator's handle.
bool CloseHandle(HANDLE mapping);

// A flag one thread raises to end another thread's waits at once: a send waiting for its
// answer, or a pause between two sends. It stays raised until cleared.
class Interrupt {
  public:
    Interrupt();
    ~Interrupt();
    Interrupt(const Interrupt&) = delete;
    Interrupt& operator=(const Interrupt&) = delete;

    // Safe from any thread.
    void Raise();
    void Clear();
    bool Raised() const;
    // Waits up to ms; false when the flag is (or gets) raised meanwhile.
    bool Wait(std::uint32_t ms) const;
    // Readable while raised (for poll).
    int Fd() const { return fd_; }

  private:
    int fd_ = -1;
};

// Sends msg to the window and waits up to timeoutMs for the module's answer, stored in result.
// False on failure: the last error is 0 when the module did not answer in time,
// ERROR_CANCELLED when the interrupt was raised during the wait, otherwise the reason (no such
// window, the connection failed, a broken reply).
bool SendMessageTimeout(HWND window, std::uint32_t msg, std::uint32_t wParam, std::uint32_t lParam,
                        std::uint32_t timeoutMs, std::int32_t* result,
                        const Interrupt* interrupt = nullptr);

// The module side of a named shared-memory object: an existing object mapped read-write.
class SharedView {
  public:
    SharedView() = default;
    // Opens the object of that name; Valid() is false when it does not exist or is smaller
    // than size.
    SharedView(const std::string& name, std::size_t size);
    ~SharedView();
    SharedView(SharedView&& other) noexcept;
    SharedView& operator=(SharedView&& other) noexcept;
    SharedView(const SharedView&) = delete;
    SharedView& operator=(const SharedView&) = delete;

    bool Valid() const { return data_ != nullptr; }
    std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    void Reset();
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// The POSIX shared-memory name of a mapping name.
std::string ShmName(const std::string& name);

}  // namespace ipc
