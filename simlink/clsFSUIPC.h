#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simlink/LinkThread.h"

// The client of the simulator's inter-process module (FSUIPC in the FS family, XPUIPC in
// X-Plane). The module is reached through the stand-ins of platform/ipc: a batch of read and
// write records is written into a 32 KiB shared request area, one message is sent, and the
// replies are found in the same area when the send returns.
//
// The request area keeps the module's own byte layout (little-endian 32-bit fields):
//   read  {1, offset, count, destination token} + count bytes of room for the reply
//   write {2, offset, count} + count bytes of data
//   a 32-bit 0 after the last record ends the list.
// The destination field carries a token of ours (the 1-based request number), never an address:
// the client keeps its own list of what it asked for and copies every reply from the position it
// computed itself, after checking that the module left the record headers as they were written.
//
// Result codes (dwresult) of every queueing, sending and opening operation; 0 is success.
enum IpcResult : int32_t {
    FSUIPC_ERR_OK = 0,
    FSUIPC_ERR_OPEN = 1,      // opening while a view is mapped
    FSUIPC_ERR_NOFS = 2,      // no module window of either class
    FSUIPC_ERR_REGMSG = 3,    // message registration failed
    FSUIPC_ERR_ATOM = 4,      // atom for the mapping name failed
    FSUIPC_ERR_MAP = 5,       // file mapping failed, or the name already existed
    FSUIPC_ERR_VIEW = 6,      // no view of the mapping
    FSUIPC_ERR_VERSION = 7,   // wrong module version or signature
    FSUIPC_ERR_WRONGFS = 8,   // simulator is not the one requested
    FSUIPC_ERR_NOTOPEN = 9,   // queueing or sending with no view
    FSUIPC_ERR_NODATA = 10,   // sending with nothing queued
    FSUIPC_ERR_TIMEOUT = 11,  // all sends timed out
    FSUIPC_ERR_SENDMSG = 12,  // all sends failed
    FSUIPC_ERR_DATA = 13,     // the module's answer or its replies are bad
    FSUIPC_ERR_RUNNING = 14,  // version check failed on a window found as "FS98MAIN"
    FSUIPC_ERR_SIZE = 15,     // batch limit reached
};

// Timing of the link. The module protocol fixes the defaults; tests shorten them so that the
// failure paths (ten failed sends, twenty-five handshake tries) run in a fraction of a second.
// Each send of a batch has its slot of sendTimeoutMs + retryPauseMs from the batch's start,
// whatever ends it: a module that is gone fails at once and still gets the time a silent one
// gets to come back.
struct LinkTiming {
    int32_t sendTimeoutMs = 2000;    // one blocking send
    int32_t sends = 10;              // sends per batch before giving up
    int32_t retryPauseMs = 100;      // pause between two sends
    int32_t handshakeTries = 25;     // at most this many handshake exchanges
    int32_t handshakePauseMs = 100;  // pause after each handshake exchange
};

// What the sends of one batch came to.
struct SendOutcome {
    bool sent = false;
    int32_t code = 0;         // not sent: FSUIPC_ERR_TIMEOUT or FSUIPC_ERR_SENDMSG
    int32_t answer = 0;       // sent: the module's answer
    int32_t failedSends = 0;  // sends that failed before the answer (or all of them)
    int32_t timedOutSends = 0;  // of them, the ones the module did not answer in time
};

class clsFSUIPC {
  public:
    // Size of the shared request area and the part of it requests may use.
    static constexpr int32_t kViewSize = 0x8000;
    static constexpr int32_t kBatchLimit = 0x7F00;

    clsFSUIPC();
    ~clsFSUIPC();
    clsFSUIPC(const clsFSUIPC&) = delete;
    clsFSUIPC& operator=(const clsFSUIPC&) = delete;

    // Public fields of the link. m_pView is null while the link is closed.
    int32_t FSUIPC_Version = 0;      // version word at 0x3304
    int32_t FSUIPC_FS_Version = 0;   // simulator word at 0x3308; after a handshake its low 16 bits
    int32_t FSUIPC_Lib_Version = 0;  // written as 2 bytes to 0x330A on every handshake try
    int32_t m_hWnd = 0;              // module window
    int32_t m_msg = 0;               // registered message "FSASMLIB:IPC"
    int32_t m_atom = 0;              // atom carrying the mapping name
    int32_t m_hMap = 0;              // file mapping
    uint8_t* m_pView = nullptr;      // the mapped request area
    uint8_t* m_pNext = nullptr;      // where the next request goes

    // The shared byte buffer of the single reads (ReadBlock): after ReadBlock(offset, count, 1)
    // indices 1..count hold the bytes read. The FS read set reuses it as its main block.
    std::vector<uint8_t> MainBlock;

    // Properties.
    bool IPC_Available() const { return ipcAvailable_; }
    const std::string& IPCVersion() const { return ipcVersion_; }
    const std::string& FSVersion() const { return fsVersion_; }
    const std::string& ModuleName() const { return moduleName_; }
    int16_t XPlane() const { return xplane_; }
    void SetXPlane(int16_t v) { xplane_ = v; }
    int32_t Offset_APHeading() const { return offsetApHeading_; }
    void SetOffset_APHeading(int32_t v) { offsetApHeading_ = v; }
    float Factor_APHeading() const { return factorApHeading_; }
    void SetFactor_APHeading(float v) { factorApHeading_ = v; }

    // Text of a result code (the table is built by InitIpcLink; "" for a code outside it).
    std::string IpcErrorText(int32_t code) const;
    const std::vector<std::string>& IpcErrorTexts() const { return errorTexts_; }
    const std::vector<std::string>& SimNames() const { return simNames_; }

    // Sends whatever has been queued; a failed send puts up the process-error status line and
    // ends the program.
    void BatchProcess(int32_t& dwresult);

    // The read sets of the FS and the X-Plane exchange (defined with the read sets).
    void PeekAll();
    void PeekAllXPlane();

    // Opens the link with its handshake. False after the "Initialization error" box.
    bool InitIpcLink();
    // Reads count bytes at offset into MainBlock from index first and sends at once.
    void ReadBlock(int32_t offset, int32_t count, int32_t first);
    // Reads count bytes (at most 8) into a Double and sends at once.
    double ReadDouble(int32_t offset, int32_t count);
    // Queues a write of the first count bytes (at most 4) of value, without sending.
    void QueueWrite(int32_t offset, int32_t count, int32_t value, int32_t& dwresult);
    // Queue one write and send at once.
    void WriteDouble(int32_t offset, int32_t count, double value, int32_t& dwresult);
    void WriteByte(int32_t offset, int32_t count, int32_t value, int32_t& dwresult);
    void WriteInteger(int32_t offset, int32_t count, int32_t value, int32_t& dwresult);
    void WriteLong(int32_t offset, int32_t count, int32_t value, int32_t& dwresult);
    void CloseLink();

    // Queues one read of count bytes at offset; the reply is copied to destination (when it is
    // not null and count is not 0) by the next successful ProcessRequests. The destination must
    // stay valid and hold count bytes until that send has returned.
    bool QueueRead(int32_t offset, int32_t count, void* destination, int32_t& dwresult);
    // Queues one write; its count bytes are copied from source at once.
    bool QueueWriteRecord(int32_t offset, int32_t count, const void* source, int32_t& dwresult);
    // Sends the batch and delivers the replies in request order (a later reply wins). Blocks
    // the caller until the module answered or every send failed; the program itself sends
    // with BeginProcessRequests.
    bool ProcessRequests(int32_t& dwresult);

    // --- The exchanges of the running program: the sends on the link thread ---------------
    // The waiting is done by the link thread; everything else (queueing, the replies, the
    // callbacks) happens on the message loop's thread, which meanwhile goes on with the rest of
    // the program. While an exchange is in flight the request area is the link thread's:
    // nothing can be queued or sent.

    // Sends the queued batch. done(ok, dwresult) runs on the loop when the module answered
    // (the replies delivered) or every send failed. False, with the code, when the batch
    // cannot go (as ProcessRequests refuses it); done then never runs.
    bool BeginProcessRequests(int32_t& dwresult,
                              std::function<void(bool ok, int32_t dwresult)> done);
    // BeginProcessRequests for a caller whose failure ends the program: delivered runs once the
    // replies are in; failed(dwresult), which must not return, when the batch cannot go or
    // every send failed.
    void SendQueued(std::function<void()> delivered, std::function<void(int32_t dwresult)> failed);
    bool ExchangeInFlight() const { return thread_.Busy(); }
    // Runs call on the loop as soon as no exchange is in flight (at once when none is).
    void WhenIdle(std::function<void()> call);
    // InitIpcLink with its exchanges on the link thread: done(true) once the link is open,
    // done(false) after the "Initialization error" box.
    void BeginInitIpcLink(std::function<void(bool)> done);
    void BeginOpenLink(int32_t requestedSim, std::function<void(bool ok, int32_t dwresult)> done);
    // ReadBlock with its send on the link thread: done runs once MainBlock holds the bytes.
    // Its failures act as ReadBlock's.
    void BeginReadBlock(int32_t offset, int32_t count, int32_t first, std::function<void()> done);

    bool OpenLink(int32_t requestedSim, int32_t& dwresult);
    void ReleaseLink();
    void ClearLink();

    // Bytes of the request area used by the requests queued so far.
    int32_t BytesQueued() const { return m_pView ? static_cast<int32_t>(m_pNext - m_pView) : 0; }

    LinkTiming Timing;

  private:
    struct Request {
        int32_t kind;  // 1 read, 2 write
        int32_t offset;
        int32_t count;
        int32_t position;   // of the record header in the view
        int32_t token;      // what the destination field says (0: no copy)
        void* destination;  // reads only
    };

    bool QueueRecord(int32_t kind, int32_t offset, int32_t count, const void* data,
                     void* destination, int32_t& dwresult);
    // The steps of a send that are the same whichever thread waits: the batch closed and
    // taken out of the queue, and the outcome turned into the result with the replies.
    bool PrepareBatch(int32_t& dwresult);
    bool FinishBatch(const SendOutcome& outcome, int32_t& dwresult);
    bool DeliverReplies(int32_t& dwresult);
    void RunIdleCalls();
    // The parts of opening that do not wait on the module.
    void PrepareInit();
    void InitFailed(int32_t dwresult);
    void TakeVersionText();
    void TakeModuleIdentity();
    bool OpenView(int32_t& dwresult);
    bool QueueHandshake(int32_t attempt, int32_t& dwresult);
    bool CheckHandshake(int32_t requestedSim, int32_t& dwresult);
    void HandshakeTry(int32_t attempt, int32_t requestedSim,
                      std::function<void(bool ok, int32_t dwresult)> done);
    bool QueueBlockRead(int32_t offset, int32_t count, int32_t first, int32_t& dwresult);
    void WriteValue(int32_t offset, int32_t count, int32_t value, int32_t& dwresult);
    void BuildTables();
    // Failure actions of the single reads and writes.
    [[noreturn]] void ReadingFailed(int32_t code);
    void WritingFailed(int32_t code);
    [[noreturn]] void ProcessFailed(int32_t code, bool blank);

    std::vector<Request> requests_;  // queued since the last send
    std::vector<Request> batch_;     // the batch being sent
    std::vector<std::string> errorTexts_;
    std::vector<std::string> simNames_;
    std::string moduleName_;
    std::string fsVersion_;
    std::string ipcVersion_;
    int16_t xplane_ = 0;
    int32_t offsetApHeading_ = 0;
    float factorApHeading_ = 0.0f;
    bool ipcAvailable_ = false;
    bool foundAsFs98_ = false;
    std::vector<std::function<void()>> idle_;
    bool handshakePause_ = false;  // an opening waits on the loop for its next try
    // Last: it is ended (and its job abandoned) before anything it was handed goes.
    simlink::LinkThread thread_;
};

namespace BitwiseOps {
// value x 2^bits (toLeft not 0) or value \ 2^bits (toLeft 0); errors come back with source "Shift".
int32_t Shift(int32_t value, int32_t bits, int32_t toLeft);
}  // namespace BitwiseOps
