/*
 * Exchanges data with a simulator's interface module through a shared memory view and a window
 * message. Opening finds the window, creates the view and repeats a handshake until the version
 * words arrive. After that, requests are packed into the view one behind the other, a message
 * carrying the atom of the view's name is sent, and the replies are copied from the view to the
 * callers' destinations. ProcessRequests blocks for this, while BeginProcessRequests waits on the
 * link thread and finishes in a callback. Both share the view, the write position and the request
 * lists, so nothing can be queued while an exchange is in flight.
 */
#include "simlink/clsFSUIPC.h"

#include <chrono>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/ipc/Ipc.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/MessageLoop.h"
#include "simlink/modSkyrend.h"

namespace {

// A record is a run of 32-bit words followed by data: kind, offset, count and token for a read,
// then its reply room; kind, offset and count for a write, then its bytes. That makes headers of
// 16 and 12 bytes. A zero word in place of a kind ends the batch.
constexpr int32_t kReadId = 1;
constexpr int32_t kWriteId = 2;
constexpr int32_t kReadHeader = 16;
constexpr int32_t kWriteHeader = 12;
constexpr int32_t kEndMark = 4;

// Copies bytewise because records are not aligned: after a read of one byte, the next record
// starts 17 bytes further on.
void PutI32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}
int32_t GetI32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The pause between two handshake exchanges of an opening on the loop.
constexpr win32::MessageLoop::TimerId kHandshakeTimer = 1;

// Where a batch goes and how its sends are timed: copied when the batch leaves, so that the
// thread that waits reads nothing the loop's thread may change meanwhile.
struct SendTarget {
    ipc::HWND window;
    uint32_t msg;
    uint32_t atom;
    LinkTiming timing;
};

// The clock a batch's sends are spaced on, and the waits between them.
class SendPacing {
  public:
    virtual ~SendPacing() = default;
    virtual uint32_t ElapsedMs() const = 0;
    // False when the wait was broken off: the batch is abandoned.
    virtual bool SleepMs(uint32_t ms) = 0;
    // A send failed (timedOut: it was not answered in time) and another follows.
    virtual void SendFailed(bool timedOut) { (void)timedOut; }
    // Null means that the send cannot be broken off from outside.
    virtual const ipc::Interrupt* Interrupt() const { return nullptr; }
};

// A caller that blocks: the loop's clock and Sleep (a test's manual loop only moves its clock).
class LoopPacing : public SendPacing {
  public:
    // The unsigned difference stays right when the tick count wraps round to zero between the two
    // readings.
    uint32_t ElapsedMs() const override { return win32::GetTickCount() - start_; }
    bool SleepMs(uint32_t ms) override {
        win32::Sleep(ms);
        return true;
    }

  private:
    uint32_t start_ = win32::GetTickCount();
};

// The link thread: the real clock, and waits that end when the exchange is abandoned.
class ThreadPacing : public SendPacing {
  public:
    // Keeps only a reference to the interrupt, which must outlive this object.
    ThreadPacing(const ipc::Interrupt& interrupt, std::function<void(bool)> sendFailed)
        : interrupt_(interrupt), sendFailed_(std::move(sendFailed)) {}
    uint32_t ElapsedMs() const override {
        return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - start_)
                                         .count());
    }
    bool SleepMs(uint32_t ms) override { return interrupt_.Wait(ms); }
    void SendFailed(bool timedOut) override { sendFailed_(timedOut); }
    const ipc::Interrupt* Interrupt() const override { return &interrupt_; }

  private:
    const ipc::Interrupt& interrupt_;
    std::function<void(bool)> sendFailed_;
    // A steady clock, so setting the system time neither stretches nor cuts the spacing of the
    // sends.
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Sends the batch in the request area until the module answers, at most timing.sends times.
// Send i starts no earlier than i slots after the first; the last failed one, too, is given
// its whole time before the batch gives up. Nothing here touches the request area.
// Returns nothing when the batch was abandoned.
std::optional<SendOutcome> SendBatch(const SendTarget& t, SendPacing& pacing) {
    SendOutcome o;
    // Stands as the result when timing.sends is zero or less and the loop never runs.
    o.code = FSUIPC_ERR_TIMEOUT;
    const uint32_t timeout = static_cast<uint32_t>(std::max(t.timing.sendTimeoutMs, 0));
    // With a timeout of 500 ms and a pause of 100 ms a slot is 600 ms, so the sends start no
    // earlier than 0, 600 and 1200 ms. Negative settings count as zero.
    const uint32_t slot = timeout + static_cast<uint32_t>(std::max(t.timing.retryPauseMs, 0));
    auto waitUntil = [&](uint64_t at) {
        // A moment already past needs no wait and counts as reached. The target time is 64 bits
        // wide, so the product of send number and slot does not overflow.
        const uint32_t now = pacing.ElapsedMs();
        return at <= now || pacing.SleepMs(static_cast<uint32_t>(at - now));
    };
    for (int32_t i = 0; i < t.timing.sends; ++i) {
        if (i > 0) {
            // Reports the send before this one, whose code is still in o. The last failure is not
            // reported here, as no send follows it; it reaches the caller in the outcome.
            pacing.SendFailed(o.code == FSUIPC_ERR_TIMEOUT);
            if (!waitUntil(static_cast<uint64_t>(i) * slot)) return std::nullopt;
        }
        if (ipc::SendMessageTimeout(t.window, t.msg, t.atom, 0, timeout, &o.answer,
                                    pacing.Interrupt())) {
            o.sent = true;
            return o;
        }
        // Asked before the failure is classified: a cancelled send is neither counted nor
        // repeated.
        if (ipc::GetLastError() == ipc::ERROR_CANCELLED) return std::nullopt;
        // A failed send that leaves no error code counts as a timeout; any other code means that
        // the message could not be sent.
        o.code = ipc::GetLastError() == 0 ? FSUIPC_ERR_TIMEOUT : FSUIPC_ERR_SENDMSG;
        ++o.failedSends;
        if (o.code == FSUIPC_ERR_TIMEOUT) ++o.timedOutSends;
    }
    // Sends that fail at once would otherwise use up their tries early. With three sends, 600 ms
    // slots and a 500 ms timeout, the batch gives up at 2 * 600 + 500 = 1700 ms.
    if (t.timing.sends > 0 &&
        !waitUntil(static_cast<uint64_t>(t.timing.sends - 1) * slot + timeout))
        return std::nullopt;
    return o;
}

}  // namespace

clsFSUIPC::clsFSUIPC() {
    // A read set of several hundred requests is queued every tick; keep that free of allocation.
    requests_.reserve(512);
    batch_.reserve(512);
}

// The link thread's callbacks hold this object, so the exchange has to be abandoned before the
// members go.
clsFSUIPC::~clsFSUIPC() {
    ReleaseLink();
}

// The position of a text is its error code, so entries must not be reordered. The texts take in
// the module name as it is now, which is why PrepareInit sets the name first.
void clsFSUIPC::BuildTables() {
    const std::string& m = moduleName_;
    errorTexts_ = {
        "Okay",
        "Attempt to Open when already Open",
        "Cannot link to " + m + "; Start your sim first! Is FSUIPC present, wrong version?",
        "Failed to Register common message with Windows",
        "Failed to create Atom for mapping filename",
        "Failed to create a file mapping object",
        "Failed to open a view to the file map",
        "Incorrect version of " + m + ", or not " + m,
        "Sim is not version requested",
        "Call cannot execute, link not Open",
        "Call cannot execute: no requests accumulated",
        "IPC timed out all retries",
        "IPC sendmessage failed all retries",
        "IPC request contains bad data",
        "Maybe running on WideClient, but FS not running on Server, or wrong " + m,
        "Read or Write request cannot be added, memory for Process is full",
    };
    // Indexed by the simulator code that is left once CheckHandshake has masked the version word.
    simNames_ = {"Any",   "FS98", "FS2K", "CFS2",     "CFS1",        "FLY",        "FS2K2",
                 "FS2K4", "FSX",  "ESP",  "Prepar3D", "NextVersion", "Prepar3D-v4"};
}

std::string clsFSUIPC::IpcErrorText(int32_t code) const {
    if (code < 0 || code >= static_cast<int32_t>(errorTexts_.size())) return "";
    return errorTexts_[static_cast<size_t>(code)];
}

// Lets a start be repeated: OpenView refuses while a view exists, so an earlier link is released
// before its members are cleared.
void clsFSUIPC::PrepareInit() {
    moduleName_ = "FSUIPC";
    BuildTables();
    if (m_pView) ReleaseLink();
    ClearLink();
}

void clsFSUIPC::InitFailed(int32_t dwresult) {
    // The start ends the program once the box is answered: the box says so, and what to do.
    // The log and the status (the panel's own line while the main window is hidden) say the
    // same while the box is up, so nothing still reads as waiting for the simulator.
    const std::string cause = moduleName_ + " Connection failed: " + IpcErrorText(dwresult);
    simlink::WriteLog(cause + "; " + simlink::EndsNow(moduleName_));
    simlink::SetStatusText(2, cause + ": " + simlink::EndsNow(moduleName_));
    simlink::CriticalBox(cause + "\r\n" + simlink::EndsNow(moduleName_), "Initialization error");
}

// The upper four hex digits are the version and the low byte counts letters from a. 0x41590002
// gives 4, 1, 5 and 9 with a point after the first, then 'a' + 2 - 1, so the text is 4.159b. A low
// word of zero adds no letter.
void clsFSUIPC::TakeVersionText() {
    std::string v;
    for (int32_t n : {28, 24, 20, 16}) {
        v += static_cast<char>('0' + (BitwiseOps::Shift(FSUIPC_Version, n, 0) & 15));
        if (n == 28) v += '.';
    }
    if ((FSUIPC_Version & 0xFFFF) != 0) v += static_cast<char>('a' + (FSUIPC_Version & 0xFF) - 1);
    ipcVersion_ = v;
}

// After the byte at 0x6FFF was read into MainBlock[1].
void clsFSUIPC::TakeModuleIdentity() {
    if (MainBlock[1] != 0) {
        xplane_ = 1;
        moduleName_ = "XPUIPC";
        fsVersion_ = "X-Plane";
    } else {
        xplane_ = 0;
        moduleName_ = "FSUIPC";
        // Codes past the known simulators name the code itself.
        fsVersion_ =
            (FSUIPC_FS_Version >= 0 && FSUIPC_FS_Version < static_cast<int32_t>(simNames_.size()))
                ? simNames_[static_cast<size_t>(FSUIPC_FS_Version)]
                : "Simulator " + std::to_string(FSUIPC_FS_Version);
    }
    ipcAvailable_ = true;
}

// The blocking start: it returns once the link is open and the module identified, or after the
// failure box. The 0 given to OpenLink accepts any simulator.
bool clsFSUIPC::InitIpcLink() {
    PrepareInit();
    int32_t dwresult = 0;
    if (!OpenLink(0, dwresult)) {
        InitFailed(dwresult);
        return false;
    }
    TakeVersionText();
    ReadBlock(0x6FFF, 1, 1);
    TakeModuleIdentity();
    return true;
}

// The same steps as InitIpcLink, chained through callbacks. When the view cannot be opened, the
// failure box and done(false) come before this call returns, so the caller must have its own state
// ready beforehand.
void clsFSUIPC::BeginInitIpcLink(std::function<void(bool)> done) {
    PrepareInit();
    BeginOpenLink(0, [this, done = std::move(done)](bool ok, int32_t dwresult) {
        if (!ok) {
            InitFailed(dwresult);
            done(false);
            return;
        }
        TakeVersionText();
        BeginReadBlock(0x6FFF, 1, 1, [this, done] {
            TakeModuleIdentity();
            done(true);
        });
    });
}

// Steps of the opening up to the handshake: the window, the message, the atom, the mapping and
// its view.
bool clsFSUIPC::OpenView(int32_t& dwresult) {
    // Both words start at zero because the handshake goes on for as long as either of them is
    // zero.
    FSUIPC_Version = 0;
    FSUIPC_FS_Version = 0;
    if (m_pView) {
        dwresult = FSUIPC_ERR_OPEN;
        return false;
    }
    // Serves every later step: ReleaseLink tests each handle, so it frees just what has been made
    // so far.
    auto fail = [&](int32_t code) {
        ReleaseLink();
        dwresult = code;
        return false;
    };
    foundAsFs98_ = false;
    m_hWnd = ipc::FindWindow("UIPCMAIN");
    // The second window name is a fallback. Remembering which one matched lets CheckHandshake
    // choose between two errors when the version words are not acceptable.
    if (m_hWnd == 0) {
        m_hWnd = ipc::FindWindow("FS98MAIN");
        foundAsFs98_ = m_hWnd != 0;
    }
    if (m_hWnd == 0) return fail(FSUIPC_ERR_NOFS);

    // Registering the same string yields the same message number in every process, which is how
    // both sides agree on it.
    m_msg = static_cast<int32_t>(ipc::RegisterWindowMessage("FSASMLIB:IPC"));
    if (m_msg == 0) return fail(FSUIPC_ERR_REGMSG);

    char pid[16];
    // The process id in hex keeps the names of different processes apart: process 4660 uses
    // FSASMLIB:IPC:1234:1. The atom made from this name travels with the message, so the receiver
    // can find the mapping.
    std::snprintf(pid, sizeof pid, "%X", static_cast<unsigned>(::getpid()));
    std::string name = std::string("FSASMLIB:IPC:") + pid + ":1";
    m_atom = static_cast<int16_t>(ipc::GlobalAddAtom(name));
    if (m_atom == 0) return fail(FSUIPC_ERR_ATOM);

    // Creating a mapping that already exists still returns a handle and tells so only through the
    // last error. Clearing it first keeps an older code from being taken for that case.
    ipc::SetLastError(0);
    m_hMap = ipc::CreateFileMapping(name, kViewSize);
    if (m_hMap == 0 || ipc::GetLastError() == ipc::ERROR_ALREADY_EXISTS)
        return fail(FSUIPC_ERR_MAP);

    m_pView = static_cast<uint8_t*>(ipc::MapViewOfFile(m_hMap));
    if (!m_pView) return fail(FSUIPC_ERR_VIEW);
    m_pNext = m_pView;
    requests_.clear();
    dwresult = FSUIPC_ERR_OK;
    return true;
}

// One handshake exchange asks for the version words and writes the library's.
bool clsFSUIPC::QueueHandshake(int32_t attempt, int32_t& dwresult) {
    // The destinations are members, so they are still there when the replies come back after this
    // call has returned.
    if (!QueueRead(0x3304, 4, &FSUIPC_Version, dwresult)) return false;
    if (!QueueRead(0x3308, 4, &FSUIPC_FS_Version, dwresult)) return false;
    // A write that cannot be queued ends the opening on the first attempt only; later attempts go
    // on with the two reads.
    if (!QueueWriteRecord(0x330A, 2, &FSUIPC_Lib_Version, dwresult) && attempt == 0) return false;
    return true;
}

bool clsFSUIPC::CheckHandshake(int32_t requestedSim, int32_t& dwresult) {
    auto fail = [&](int32_t code) {
        ReleaseLink();
        dwresult = code;
        return false;
    };
    // Words that are still zero after the last try are refused here as well, so the callers need
    // no check of their own for running out of tries.
    if (FSUIPC_Version < 0x19980005 ||
        (static_cast<uint32_t>(FSUIPC_FS_Version) & 0xFFFF0000u) != 0xFADE0000u)
        return fail(foundAsFs98_ ? FSUIPC_ERR_RUNNING : FSUIPC_ERR_VERSION);
    // The upper half was only a mark of validity. 0xFADE0008 becomes 8, which simNames_ lists as
    // FSX.
    FSUIPC_FS_Version &= 0xFFFF;
    if (requestedSim != 0 && requestedSim != FSUIPC_FS_Version) return fail(FSUIPC_ERR_WRONGFS);
    dwresult = FSUIPC_ERR_OK;
    return true;
}

// Exchanges handshakes until both version words are filled or the tries are used up, blocking
// through each pause. The pause also follows the exchange that succeeds.
bool clsFSUIPC::OpenLink(int32_t requestedSim, int32_t& dwresult) {
    if (!OpenView(dwresult)) return false;
    for (int32_t attempt = 0;
         attempt < Timing.handshakeTries && (FSUIPC_Version == 0 || FSUIPC_FS_Version == 0);
         ++attempt) {
        if (!QueueHandshake(attempt, dwresult) || !ProcessRequests(dwresult)) {
            ReleaseLink();
            return false;
        }
        simlink::SleepMs(Timing.handshakePauseMs);
    }
    return CheckHandshake(requestedSim, dwresult);
}

void clsFSUIPC::BeginOpenLink(int32_t requestedSim,
                              std::function<void(bool ok, int32_t dwresult)> done) {
    int32_t dwresult = 0;
    if (!OpenView(dwresult)) {
        done(false, dwresult);
        return;
    }
    HandshakeTry(0, requestedSim, std::move(done));
}

// One round of OpenLink's loop: it either settles the result or starts one exchange, whose answer
// sets a timer that calls it again with the next attempt number.
void clsFSUIPC::HandshakeTry(int32_t attempt, int32_t requestedSim,
                             std::function<void(bool ok, int32_t dwresult)> done) {
    int32_t dwresult = 0;
    if (attempt >= Timing.handshakeTries || (FSUIPC_Version != 0 && FSUIPC_FS_Version != 0)) {
        const bool ok = CheckHandshake(requestedSim, dwresult);
        done(ok, dwresult);
        return;
    }
    auto answered = [this, attempt, requestedSim, done](bool ok, int32_t code) {
        if (!ok) {
            ReleaseLink();
            done(false, code);
            return;
        }
        // Tells ReleaseLink that a timer is pending, so that a link closed during the pause does
        // not go on with the handshake.
        handshakePause_ = true;
        win32::Loop().SetTimer(this, kHandshakeTimer,
                               static_cast<uint32_t>(std::max(Timing.handshakePauseMs, 0)),
                               [this, attempt, requestedSim, done] {
                                   // The timer is stopped at its first firing, so one pause leads
                                   // to one further attempt.
                                   win32::Loop().KillTimer(this, kHandshakeTimer);
                                   handshakePause_ = false;
                                   HandshakeTry(attempt + 1, requestedSim, done);
                               });
    };
    // If the exchange did not begin, answered will not run, so done has to be called here.
    if (!QueueHandshake(attempt, dwresult) || !BeginProcessRequests(dwresult, answered)) {
        ReleaseLink();
        done(false, dwresult);
    }
}

// Works on a link opened only in part and can be called repeatedly, since each handle is tested
// and then zeroed.
void clsFSUIPC::ReleaseLink() {
    // The link thread lets go of the window and the request area first.
    thread_.Abandon();
    // Calls still waiting for an idle link are dropped without being run.
    idle_.clear();
    if (handshakePause_) win32::Loop().KillTimer(this, kHandshakeTimer);
    handshakePause_ = false;
    simlink::ForgetExchanges(*this);
    if (m_hWnd) ipc::ForgetWindow(m_hWnd);
    m_hWnd = 0;
    m_msg = 0;
    m_pNext = nullptr;
    requests_.clear();
    // The atom was stored as a signed 16-bit number, so 0xC001 may read back as -16383. The mask
    // restores 0xC001 for the deletion.
    if (m_atom) ipc::GlobalDeleteAtom(static_cast<ipc::ATOM>(m_atom & 0xFFFF));
    m_atom = 0;
    // The view goes before the mapping it belongs to.
    if (m_pView) ipc::UnmapViewOfFile(m_pView);
    m_pView = nullptr;
    if (m_hMap) ipc::CloseHandle(m_hMap);
    m_hMap = 0;
}

// Only forgets the handles and frees nothing; an open link must go through ReleaseLink first.
void clsFSUIPC::ClearLink() {
    m_hWnd = 0;
    m_msg = 0;
    m_atom = 0;
    m_hMap = 0;
    m_pView = nullptr;
    m_pNext = nullptr;
    requests_.clear();
}

void clsFSUIPC::CloseLink() {
    ReleaseLink();
}

// Appends one record at m_pNext and notes in requests_ where it lies and what it asked, which
// DeliverReplies later compares with the view. A refused request leaves the area and the list as
// they were.
bool clsFSUIPC::QueueRecord(int32_t kind, int32_t offset, int32_t count, const void* data,
                            void* destination, int32_t& dwresult) {
    // While an exchange is in flight the area belongs to the link thread: for this side the
    // link cannot take a request.
    if (!m_pView || ExchangeInFlight()) {
        dwresult = FSUIPC_ERR_NOTOPEN;
        return false;
    }
    const int32_t header = kind == kReadId ? kReadHeader : kWriteHeader;
    // Held in 64 bits so that adding a count near the top of the 32-bit range cannot overflow in
    // the test below. The end mark is included there because PrepareBatch writes it behind the
    // last record.
    const int64_t used = m_pNext - m_pView;
    // A negative count cannot be carried; it is refused like a request that does not fit.
    if (count < 0 || used + kEndMark + header + static_cast<int64_t>(count) > kBatchLimit) {
        dwresult = FSUIPC_ERR_SIZE;
        return false;
    }
    const auto position = static_cast<int32_t>(used);
    // Counts from 1, since 0 stands for a read without a destination.
    const auto token = static_cast<int32_t>(requests_.size() + 1);
    PutI32(m_pNext, kind);
    PutI32(m_pNext + 4, offset);
    PutI32(m_pNext + 8, count);
    if (kind == kReadId) {
        PutI32(m_pNext + 12, destination ? token : 0);
        // Clears what an earlier batch left in the area, so a reply the module does not fill is
        // delivered as zeros and not as old data.
        std::memset(m_pNext + kReadHeader, 0, static_cast<size_t>(count));
    } else if (data) {
        std::memcpy(m_pNext + kWriteHeader, data, static_cast<size_t>(count));
    } else {
        std::memset(m_pNext + kWriteHeader, 0, static_cast<size_t>(count));
    }
    m_pNext += header + count;
    // The destination is kept as a bare pointer and must stay valid until the batch has been
    // delivered or dropped.
    requests_.push_back(Request{kind, offset, count, position, destination ? token : 0,
                                kind == kReadId ? destination : nullptr});
    dwresult = FSUIPC_ERR_OK;
    return true;
}

bool clsFSUIPC::QueueRead(int32_t offset, int32_t count, void* destination, int32_t& dwresult) {
    return QueueRecord(kReadId, offset, count, nullptr, destination, dwresult);
}

// The bytes are copied into the view at once, so the source may be a local variable of the caller.
// A null source writes zeros.
bool clsFSUIPC::QueueWriteRecord(int32_t offset, int32_t count, const void* source,
                                 int32_t& dwresult) {
    return QueueRecord(kWriteId, offset, count, source, nullptr, dwresult);
}

bool clsFSUIPC::PrepareBatch(int32_t& dwresult) {
    if (!m_pView || ExchangeInFlight()) {
        dwresult = FSUIPC_ERR_NOTOPEN;
        return false;
    }
    if (m_pNext == m_pView) {
        dwresult = FSUIPC_ERR_NODATA;
        return false;
    }
    // The limit in QueueRecord kept these four bytes free.
    std::memset(m_pNext, 0, kEndMark);
    // The write position goes back to the start before anything is sent, so a batch that fails is
    // not sent again with the next one.
    m_pNext = m_pView;
    // Swapping keeps the reserved storage of both lists in use; the clear then drops the batch
    // before this one.
    batch_.swap(requests_);
    requests_.clear();
    return true;
}

// The common end of the blocking and the threaded path. A send without an answer passes its own
// code on, an answer other than 1 means the module rejected the data, and only an answer of 1
// leads to delivery.
bool clsFSUIPC::FinishBatch(const SendOutcome& outcome, int32_t& dwresult) {
    if (!outcome.sent) {
        dwresult = outcome.code;
        return false;
    }
    if (outcome.answer != 1) {
        dwresult = FSUIPC_ERR_DATA;
        return false;
    }
    return DeliverReplies(dwresult);
}

// Sends everything queued so far in one batch and blocks until the replies are in their
// destinations or the sends have run out.
bool clsFSUIPC::ProcessRequests(int32_t& dwresult) {
    if (!PrepareBatch(dwresult)) return false;
    LoopPacing pacing;
    const SendTarget target{m_hWnd, static_cast<uint32_t>(m_msg), static_cast<uint32_t>(m_atom),
                            Timing};
    // Without an interrupt the batch is never abandoned.
    return FinishBatch(*SendBatch(target, pacing), dwresult);
}

bool clsFSUIPC::BeginProcessRequests(int32_t& dwresult,
                                     std::function<void(bool ok, int32_t dwresult)> done) {
    if (!PrepareBatch(dwresult)) return false;
    const SendTarget target{m_hWnd, static_cast<uint32_t>(m_msg), static_cast<uint32_t>(m_atom),
                            Timing};
    // Shared between the work that fills it and the completion that reads it, as both run after
    // this function has returned.
    auto outcome = std::make_shared<SendOutcome>();
    simlink::ExchangeStarted(*this);
    thread_.Run(
        [this, target, outcome](const ipc::Interrupt& interrupt) {
            ThreadPacing pacing(interrupt, [this](bool timedOut) {
                thread_.Note([this, timedOut] { simlink::ExchangeSendFailed(*this, timedOut); });
            });
            // An abandoned batch leaves the outcome as it was.
            if (std::optional<SendOutcome> o = SendBatch(target, pacing)) *outcome = *o;
        },
        win32::Loop(),
        [this, outcome, done = std::move(done)] {
            simlink::ExchangeEnded(*this, *outcome);
            int32_t code = 0;
            // The replies are copied here, before done runs, so done finds its values in place.
            const bool ok = FinishBatch(*outcome, code);
            done(ok, code);
            // Comes after done, which may itself start an exchange; the waiting calls then stay
            // queued until that one ends.
            RunIdleCalls();
        });
    dwresult = FSUIPC_ERR_OK;
    return true;
}

// Starts the batch and splits its result over two callbacks. A batch that could not be started
// calls failed alone, and does so before this function returns.
void clsFSUIPC::SendQueued(std::function<void()> delivered,
                           std::function<void(int32_t dwresult)> failed) {
    int32_t dwresult = 0;
    const bool began = BeginProcessRequests(
        dwresult, [delivered = std::move(delivered), failed](bool ok, int32_t code) {
            // After a failed exchange delivered is called as well, behind failed, so it must not
            // take a call as proof of fresh values.
            if (!ok) failed(code);
            delivered();
        });
    if (!began) failed(dwresult);
}

// Runs the call at once when the link is idle and nothing waits before it; otherwise it keeps its
// turn in the queue.
void clsFSUIPC::WhenIdle(std::function<void()> call) {
    idle_.push_back(std::move(call));
    RunIdleCalls();
}

void clsFSUIPC::RunIdleCalls() {
    // Tested again before every call, because the one just run may have started an exchange.
    while (!ExchangeInFlight() && !idle_.empty()) {
        std::function<void()> call = std::move(idle_.front());
        // Removed before it runs, since the call may add to the list or clear it by releasing the
        // link.
        idle_.erase(idle_.begin());
        call();
    }
}

bool clsFSUIPC::DeliverReplies(int32_t& dwresult) {
    // The module may only fill the reply room of the reads. Every header must still say what
    // was asked at the place we put it; otherwise nothing of the batch is delivered.
    for (const Request& r : batch_) {
        const uint8_t* rec = m_pView + r.position;
        // Only the low 16 bits of the kind are compared, so a change in the upper half does not
        // spoil the batch.
        if ((GetI32(rec) & 0xFFFF) != r.kind || GetI32(rec + 4) != r.offset ||
            GetI32(rec + 8) != r.count || (r.kind == kReadId && GetI32(rec + 12) != r.token)) {
            dwresult = FSUIPC_ERR_DATA;
            return false;
        }
    }
    for (const Request& r : batch_) {
        // A read queued without a destination is checked like the others, but its reply is not
        // copied.
        if (r.kind == kReadId && r.destination && r.count > 0)
            std::memcpy(r.destination, m_pView + r.position + kReadHeader,
                        static_cast<size_t>(r.count));
    }
    dwresult = FSUIPC_ERR_OK;
    return true;
}

// A read that cannot be queued ends the program after the box, whereas WritingFailed only shows
// its box and returns to the caller.
void clsFSUIPC::ReadingFailed(int32_t code) {
    simlink::CriticalBox("Reading: " + IpcErrorText(code), moduleName_ + " Reading error");
    simlink::EndProgram();
}

void clsFSUIPC::WritingFailed(int32_t code) {
    simlink::CriticalBox("Writing: " + IpcErrorText(code), moduleName_ + " Writing error");
}

// The flag affects only the blank in the status text; the message given to LinkLost is the same
// for both.
void clsFSUIPC::ProcessFailed(int32_t code, bool blank) {
    simlink::SetStatusText(
        1, moduleName_ + " Process error" + (blank ? " " : "") + IpcErrorText(code));
    simlink::LinkLost(*this, moduleName_ + " Process error: " + IpcErrorText(code), code);
}

bool clsFSUIPC::QueueBlockRead(int32_t offset, int32_t count, int32_t first, int32_t& dwresult) {
    // Refused before the size is computed, where a negative number would turn into a huge unsigned
    // one.
    if (count < 0 || first < 0) {
        dwresult = FSUIPC_ERR_SIZE;
        return false;
    }
    // Room for indices 0..count, and for a start index past 1 as well.
    MainBlock.assign(static_cast<size_t>(std::max(count, first + count - 1)) + 1, 0);
    // The reply goes to MainBlock[first] onwards. A count of 4 from index 3 needs max(4, 6) + 1 =
    // 7 elements, and the reply fills indices 3 to 6. The request points into this storage, so it
    // must not be reallocated before the reply is in.
    return QueueRead(offset, count, MainBlock.data() + first, dwresult);
}

void clsFSUIPC::ReadBlock(int32_t offset, int32_t count, int32_t first) {
    int32_t dwresult = 0;
    if (!QueueBlockRead(offset, count, first, dwresult)) ReadingFailed(dwresult);
    // Requests queued earlier leave in the same batch as this one.
    if (!ProcessRequests(dwresult)) ProcessFailed(dwresult, true);
}

void clsFSUIPC::BeginReadBlock(int32_t offset, int32_t count, int32_t first,
                               std::function<void()> done) {
    int32_t dwresult = 0;
    if (!QueueBlockRead(offset, count, first, dwresult)) ReadingFailed(dwresult);
    SendQueued(std::move(done), [this](int32_t code) { ProcessFailed(code, true); });
}

// Copies raw bytes into the value and converts nothing. With fewer than 8 bytes, the rest keep the
// zeros they started with.
double clsFSUIPC::ReadDouble(int32_t offset, int32_t count) {
    int32_t dwresult = 0;
    double value = 0.0;
    // The value has room for 8 bytes; a longer read would run past it.
    if (count < 0 || count > 8) ReadingFailed(FSUIPC_ERR_SIZE);
    if (!QueueRead(offset, count, &value, dwresult)) ReadingFailed(dwresult);
    if (!ProcessRequests(dwresult)) ProcessFailed(dwresult, true);
    return value;
}

// Only queues the write; it leaves with the next batch, for example through BatchProcess. The
// value has four bytes, so a larger count would copy past it. A negative count is turned down by
// QueueRecord.
void clsFSUIPC::QueueWrite(int32_t offset, int32_t count, int32_t value, int32_t& dwresult) {
    if (count > 4) {
        dwresult = FSUIPC_ERR_SIZE;
        WritingFailed(dwresult);
        return;
    }
    if (!QueueWriteRecord(offset, count, &value, dwresult)) WritingFailed(dwresult);
}

// Unlike QueueWrite this sends at once, together with whatever was queued before. The limit of 8
// is the size of the double.
void clsFSUIPC::WriteDouble(int32_t offset, int32_t count, double value, int32_t& dwresult) {
    if (count > 8) {
        dwresult = FSUIPC_ERR_SIZE;
        WritingFailed(dwresult);
        return;
    }
    if (!QueueWriteRecord(offset, count, &value, dwresult)) {
        WritingFailed(dwresult);
        return;
    }
    if (!ProcessRequests(dwresult)) ProcessFailed(dwresult, true);
}

// The shared body of the three integer writes below: it checks the count, queues the value and
// sends the batch. After a queueing error nothing is sent.
void clsFSUIPC::WriteValue(int32_t offset, int32_t count, int32_t value, int32_t& dwresult) {
    if (count > 4) {
        dwresult = FSUIPC_ERR_SIZE;
        WritingFailed(dwresult);
        return;
    }
    if (!QueueWriteRecord(offset, count, &value, dwresult)) {
        WritingFailed(dwresult);
        return;
    }
    if (!ProcessRequests(dwresult)) ProcessFailed(dwresult, false);
}

// The count, not the method's name, decides how many bytes are written; the same holds for the two
// methods that follow.
void clsFSUIPC::WriteByte(int32_t offset, int32_t count, int32_t value, int32_t& dwresult) {
    WriteValue(offset, count, value, dwresult);
}
void clsFSUIPC::WriteInteger(int32_t offset, int32_t count, int32_t value, int32_t& dwresult) {
    WriteValue(offset, count, value, dwresult);
}
void clsFSUIPC::WriteLong(int32_t offset, int32_t count, int32_t value, int32_t& dwresult) {
    WriteValue(offset, count, value, dwresult);
}

// Sends what QueueWrite has gathered. An empty queue is reported as a process error too, with
// FSUIPC_ERR_NODATA.
void clsFSUIPC::BatchProcess(int32_t& dwresult) {
    if (!ProcessRequests(dwresult)) ProcessFailed(dwresult, false);
}

namespace BitwiseOps {

// Shifts by multiplying or dividing by a power of two: Shift(3, 4, 1) is 48 and Shift(65, 4, 0) is
// 4. The division truncates towards zero, so Shift(-17, 4, 0) is -1 where an arithmetic shift
// would give -2.
int32_t Shift(int32_t value, int32_t bits, int32_t toLeft) {
    try {
        if (toLeft != 0) return vb::CLng(static_cast<double>(value) * std::pow(2.0, bits));
        const int32_t divisor = vb::CLng(std::pow(2.0, bits));
        // Reached with a negative number of bits: for -1 the power is 0.5, which rounds to the
        // even 0.
        if (divisor == 0) vb::Raise(vb::err::DivisionByZero);
        return value / divisor;
    } catch (const vb::Error& e) {
        // Keeps the number and description but names Shift as the source of the error.
        throw vb::Error(e.Number(), e.Description(), "Shift");
    }
}

}  // namespace BitwiseOps
