/*
 * Drives the simulator link against a test server and checks what the calls return, what they
 * leave in the caller's memory and what they show the user. Most link tests begin with OpenedLink,
 * plant values or a fault in the server, then queue requests and process them as one batch. The
 * shared link and the server outlive a single loop round, so rounds that use both take them down
 * at the end and put the quick timings back. Tests of exchanges in flight begin with HeldRead and
 * turn the manual loop by hand, because answers are delivered there. Two small tests at the end
 * cover bit shifting and BCD decoding.
 */
#include "simlink/clsFSUIPC.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

#include "SimLinkFixture.h"
#include "platform/ipc/Ipc.h"
#include "platform/vb/Error.h"
#include "simlink/modSkyrend.h"

namespace {

using simserver::Fault;
using simserver::ServerOptions;
using simserver::SimKind;

// Adds two ways to reach a link that is already open. The server, the loop, the recorded boxes and
// the status lines are inherited from SimLinkTest.
class ClientTest : public SimLinkTest {
  protected:
    // The server has to be up before InitIpcLink, since an open that finds no module fails. A
    // failed init is reported with EXPECT, not ASSERT, so the caller still gets a link back and
    // carries on.
    clsFSUIPC& OpenedLink(ServerOptions options = {}) {
        StartServer(std::move(options));
        clsFSUIPC& link = simlink::Link();
        EXPECT_TRUE(link.InitIpcLink());
        return link;
    }
    // A read of the long at 0x0238 sent off while the module holds its answer.
    clsFSUIPC& HeldRead() {
        clsFSUIPC& link = OpenedLink();
        server_->SetValue<uint32_t>(0x0238, 0x01020304);
        // Holding starts only after the open, because the open itself reads from the module and
        // would not finish without answers.
        server_->Hold();
        int32_t dw = 0;
        EXPECT_TRUE(link.QueueRead(0x0238, 4, &held_, dw));
        EXPECT_TRUE(link.BeginProcessRequests(dw, [this](bool ok, int32_t) { answered_ = ok; }));
        return link;
    }
    // Destination of the held read. It is a member because the reply is written after HeldRead has
    // returned, when a local would be gone. The starting pattern shows whether anything was
    // written at all.
    uint32_t held_ = 0xDEADBEEF;
    // Empty until the completion callback has run, which keeps "not answered yet" apart from
    // "answered with a failure".
    std::optional<bool> answered_;
};

// One row of the opening table: how the server presents itself, which simulator is asked for and
// the code that must come back.
struct OpenCase {
    const char* name;
    bool server;
    const char* windowClass;
    uint32_t version;
    std::optional<uint32_t> simWord;  // held at 0x3308 over the module's own
    // 0 accepts whichever simulator answers. Another value must equal the code the module reports:
    // with the server reporting 8, asking for 7 gives WRONGFS and asking for 8 succeeds.
    int32_t requestedSim;
    int32_t code;
};

// Pins the order of the version check and its boundary: 0x19980005 is accepted, 0x19980004 is not.
// The same old version gives VERSION when the window class is UIPCMAIN but RUNNING when it is
// FS98MAIN, so the class that was found decides the code. A good version opens through either
// class.
TEST_F(ClientTest, OpeningResultCodes) {
    const OpenCase cases[] = {
        {"no module", false, "UIPCMAIN", 0x49740005, {}, 0, FSUIPC_ERR_NOFS},
        {"oldest good version", true, "UIPCMAIN", 0x19980005, {}, 0, FSUIPC_ERR_OK},
        {"version one too old", true, "UIPCMAIN", 0x19980004, {}, 0, FSUIPC_ERR_VERSION},
        {"old version found as FS98MAIN", true, "FS98MAIN", 0x19980004, {}, 0, FSUIPC_ERR_RUNNING},
        {"good version found as FS98MAIN", true, "FS98MAIN", 0x49740005, {}, 0, FSUIPC_ERR_OK},
        {"no version at all", true, "UIPCMAIN", 0, {}, 0, FSUIPC_ERR_VERSION},
        {"wrong signature", true, "UIPCMAIN", 0x49740005, 0xFADF0008, 0, FSUIPC_ERR_VERSION},
        {"simulator not the one asked for",
         true,
         "UIPCMAIN",
         0x49740005,
         {},
         7,
         FSUIPC_ERR_WRONGFS},
        {"simulator the one asked for", true, "UIPCMAIN", 0x49740005, {}, 8, FSUIPC_ERR_OK},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.server) {
            ServerOptions o;
            o.windowClass = c.windowClass;
            o.version = c.version;
            StartServer(o);
            // The planted word 0xFADF0008 still has 8 in its low half, the simulator code of the
            // good cases. Only the upper half differs, so the refusal must come from checking that
            // half too.
            if (c.simWord) server_->SetValue<uint32_t>(0x3308, *c.simWord);
        }
        // A link of its own for each round, so no state of an earlier open can reach the next one.
        clsFSUIPC link;
        link.Timing = FastTiming();
        int32_t dw = -1;
        EXPECT_EQ(link.OpenLink(c.requestedSim, dw), c.code == FSUIPC_ERR_OK);
        EXPECT_EQ(dw, c.code);
        // The mapped view exists exactly when the open succeeded. A failed open must not leave one
        // behind.
        EXPECT_EQ(link.m_pView != nullptr, c.code == FSUIPC_ERR_OK);
        if (c.code == FSUIPC_ERR_OK) {
            EXPECT_EQ(link.FSUIPC_FS_Version, 8);
        }
        // Called after failed opens as well, so CloseLink has to cope with a link that never came
        // up.
        link.CloseLink();
        // The "no module" row starts no server, so the pointer can be null here.
        if (server_) server_->Stop();
        server_.reset();
    }
}

// No server is started, so the init fails at the search for the module. The user must get exactly
// one box, whose text joins the failure, the text for its code and the closing words from EndsNow.
TEST_F(ClientTest, FailedInitShowsTheBoxWithTheCodeText) {
    EXPECT_FALSE(simlink::Link().InitIpcLink());
    ASSERT_EQ(ui_.History().size(), 1u);
    const auto& box = ui_.Last();
    EXPECT_EQ(box.title, "Initialization error");
    EXPECT_EQ(box.icon, win32::MsgBoxIcon::Critical);
    EXPECT_EQ(box.buttons, win32::MsgBoxButtons::OK);
    EXPECT_EQ(box.text,
              "FSUIPC Connection failed: Cannot link to FSUIPC; Start your sim first! Is FSUIPC "
              "present, wrong version?\r\n" +
                  simlink::EndsNow("FSUIPC"));
    EXPECT_FALSE(simlink::Link().IPC_Available());
}

// Takes the mapping name before the link can. An open that meets an existing object must give
// ERR_MAP and hold neither view nor handle afterwards, otherwise a later close would release
// something the link does not own.
TEST_F(ClientTest, AMappingThatAlreadyExistsIsRefusedAndKept) {
    StartServer();
    char pid[16];
    std::snprintf(pid, sizeof pid, "%X", static_cast<unsigned>(::getpid()));
    // Must match the name the link builds: a fixed prefix, the process id in upper-case hex and a
    // 1. For process 4660 that is FSASMLIB:IPC:1234:1.
    const std::string name = std::string("FSASMLIB:IPC:") + pid + ":1";
    ipc::HANDLE other = ipc::CreateFileMapping(name, 0x8000);
    ASSERT_NE(other, 0);

    clsFSUIPC link;
    link.Timing = FastTiming();
    int32_t dw = 0;
    EXPECT_FALSE(link.OpenLink(0, dw));
    EXPECT_EQ(dw, FSUIPC_ERR_MAP);
    EXPECT_EQ(link.m_pView, nullptr);
    EXPECT_EQ(link.m_hMap, 0);
    // The object belongs to whoever made it: the failed open leaves it in place.
    EXPECT_TRUE(ipc::SharedView(name, 0x8000).Valid());
    ipc::CloseHandle(other);
}

// The refused second open must not disturb the first one. Reading a byte through the link
// afterwards proves that its view and window are still usable.
TEST_F(ClientTest, OpeningTwiceIsRefusedAndTheLinkStaysUp) {
    clsFSUIPC& link = OpenedLink();
    int32_t dw = 0;
    EXPECT_FALSE(link.OpenLink(0, dw));
    EXPECT_EQ(dw, FSUIPC_ERR_OPEN);
    server_->SetValue<uint8_t>(0x0AEC, 2);
    link.ReadBlock(0x0AEC, 1, 1);
    EXPECT_EQ(link.MainBlock[1], 2);
}

// The version's upper half gives the digits and its lower half the letter: 0x49740005 becomes
// "4.974" plus the fifth letter, "4.974e", and a lower half of 0 adds no letter. A set X-Plane
// flag wins over the simulator code: code 12 alone reads as Prepar3D-v4, but with the flag at 7
// the names become X-Plane and XPUIPC. XPlane() then returns 1, not the raw 7.
TEST_F(ClientTest, VersionAndSimulatorNames) {
    struct Case {
        SimKind kind;
        uint32_t version;
        uint16_t code;
        uint8_t xplaneFlag;
        const char* ipcVersion;
        const char* fsVersion;
        const char* module;
    };
    const Case cases[] = {
        {SimKind::FS, 0x49740005, 8, 0, "4.974e", "FSX", "FSUIPC"},
        {SimKind::FS, 0x49740000, 12, 0, "4.974", "Prepar3D-v4", "FSUIPC"},
        {SimKind::FS, 0x19980005, 0, 0, "1.998e", "Any", "FSUIPC"},
        {SimKind::XPlane, 0x20000001, 8, 1, "2.000a", "X-Plane", "XPUIPC"},
        {SimKind::FS, 0x49740005, 12, 7, "4.974e", "X-Plane", "XPUIPC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fsVersion);
        ServerOptions o;
        o.kind = c.kind;
        o.version = c.version;
        o.simCode = c.code;
        clsFSUIPC& link = OpenedLink(o);
        if (c.kind == SimKind::FS && c.xplaneFlag) {
            // The flag can be planted only once the server runs, and by then OpenedLink has
            // already initialised the link. The second init makes the link look at the module
            // again.
            server_->SetValue<uint8_t>(0x6FFF, c.xplaneFlag);
            ASSERT_TRUE(link.InitIpcLink());
        }
        EXPECT_EQ(link.IPCVersion(), c.ipcVersion);
        EXPECT_EQ(link.FSVersion(), c.fsVersion);
        EXPECT_EQ(link.ModuleName(), c.module);
        EXPECT_EQ(link.XPlane(), c.xplaneFlag ? 1 : 0);
        EXPECT_TRUE(link.IPC_Available());
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
        server_->Stop();
        server_.reset();
    }
}

// The two refusals differ. A link that was never opened gives NOTOPEN and leaves the destination
// alone, while an open link with an empty queue gives NODATA without sending a message.
TEST_F(ClientTest, ClosedLinkAndEmptyBatch) {
    clsFSUIPC link;
    uint8_t dest[4] = {9, 9, 9, 9};
    int32_t dw = 0;
    EXPECT_FALSE(link.QueueRead(0x0238, 4, dest, dw));
    EXPECT_EQ(dw, FSUIPC_ERR_NOTOPEN);
    EXPECT_FALSE(link.ProcessRequests(dw));
    EXPECT_EQ(dw, FSUIPC_ERR_NOTOPEN);
    EXPECT_EQ(dest[0], 9);

    clsFSUIPC& open = OpenedLink();
    uint64_t before = server_->Messages();
    EXPECT_FALSE(open.ProcessRequests(dw));
    EXPECT_EQ(dw, FSUIPC_ERR_NODATA);
    EXPECT_EQ(server_->Messages(), before);  // nothing went out
}

// A request takes a 16-byte header plus its data, and 4 bytes stay reserved for the mark that ends
// the batch. The largest single read is therefore the limit minus 20. A refused request must leave
// the count of queued bytes as it was.
TEST_F(ClientTest, BatchLimitCountsTheEndMark) {
    clsFSUIPC& link = OpenedLink();
    int32_t dw = 0;
    std::vector<uint8_t> big(40000, 0xEE);
    const int32_t fits = clsFSUIPC::kBatchLimit - 4 - 16;
    EXPECT_FALSE(link.QueueRead(0, fits + 1, big.data(), dw));
    EXPECT_EQ(dw, FSUIPC_ERR_SIZE);
    EXPECT_EQ(link.BytesQueued(), 0);
    // A negative size must be caught as such; added to the count, it would look like a request
    // that fits easily.
    EXPECT_FALSE(link.QueueRead(0, -1, big.data(), dw));
    EXPECT_EQ(dw, FSUIPC_ERR_SIZE);

    ASSERT_TRUE(link.QueueRead(0, fits, big.data(), dw));
    EXPECT_EQ(link.BytesQueued(), clsFSUIPC::kBatchLimit - 4);
    // Even a request for no data needs its 16-byte header, and only the 4 reserved bytes are left.
    EXPECT_FALSE(link.QueueRead(0x0238, 0, nullptr, dw));
    EXPECT_EQ(dw, FSUIPC_ERR_SIZE);
    EXPECT_EQ(link.BytesQueued(), clsFSUIPC::kBatchLimit - 4);

    server_->SetValue<uint8_t>(0x3304 + 3, 0x49);
    ASSERT_TRUE(link.ProcessRequests(dw));
    // The read starts at offset 0, so an index into the buffer equals the simulator offset: 0x3304
    // + 3 is 0x3307.
    EXPECT_EQ(big[0x3307], 0x49);
    EXPECT_EQ(big[fits], 0xEE);  // nothing past the request's own bytes
    EXPECT_EQ(link.BytesQueued(), 0);
}

// Two destinations overlap on purpose to make the order visible. The 8-byte read fills longs[0]
// with 0x55667788 and longs[1] with 0x11223344, low half first. The second reply then puts
// 0xA1B2C3D4 over longs[1]; copied the other way round, 0x11223344 would remain. longs[2] guards
// against writing too far.
TEST_F(ClientTest, RepliesLandInRequestOrder) {
    clsFSUIPC& link = OpenedLink();
    server_->SetValue<uint64_t>(0x2EE0, 0x1122334455667788ull);
    server_->SetValue<uint32_t>(0x281C, 0xA1B2C3D4u);
    std::array<uint32_t, 3> longs{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    uint8_t untouched[4] = {5, 5, 5, 5};
    int32_t dw = 0;
    ASSERT_TRUE(link.QueueRead(0x2EE0, 8, &longs[0], dw));
    ASSERT_TRUE(link.QueueRead(0x281C, 4, &longs[1], dw));  // over the upper half of the first
    ASSERT_TRUE(link.QueueRead(0x3304, 0, untouched, dw));  // a header and nothing else
    EXPECT_EQ(link.BytesQueued(), 16 + 8 + 16 + 4 + 16);
    ASSERT_TRUE(link.ProcessRequests(dw));
    EXPECT_EQ(dw, FSUIPC_ERR_OK);
    EXPECT_EQ(longs[0], 0x55667788u);
    EXPECT_EQ(longs[1], 0xA1B2C3D4u);
    EXPECT_EQ(longs[2], 0xFFFFFFFFu);
    EXPECT_EQ(untouched[0], 5);
}

// QueueWriteRecord and QueueWrite only add to the batch, so ProcessRequests has to follow.
// WriteDouble does its own exchange, and its value is in the simulator as soon as it returns.
TEST_F(ClientTest, WritesReachTheSimulator) {
    clsFSUIPC& link = OpenedLink();
    int32_t dw = 0;
    const uint16_t word = 0x1234;
    ASSERT_TRUE(link.QueueWriteRecord(0x0BC8, 2, &word, dw));
    // Three bytes leave as EF CD AB. The fourth, at 0x0BC3, is not part of the write and must
    // still read as zero below.
    link.QueueWrite(0x0BC0, 3, 0x00ABCDEF, dw);
    ASSERT_TRUE(link.ProcessRequests(dw));
    link.WriteDouble(0x2000, 8, 2.5, dw);
    EXPECT_EQ(dw, FSUIPC_ERR_OK);
    auto space = server_->Snapshot();
    EXPECT_EQ(space.U16(0x0BC8), 0x1234);
    EXPECT_EQ(space.U32(0x0BC0), 0x00ABCDEFu);
    EXPECT_EQ(space.F64(0x2000), 2.5);
    EXPECT_EQ(link.ReadDouble(0x2000, 8), 2.5);
    EXPECT_TRUE(ui_.History().empty());
}

// Whatever goes wrong, a batch delivers all of its replies or none, and its requests are dropped
// rather than kept for the next batch. Answers 0 and 2 are both bad data, so a test for nonzero
// would not be enough to accept an answer.
TEST_F(ClientTest, FailedSendsGiveTheirCodesAndDeliverNothing) {
    struct Case {
        const char* name;
        Fault fault;
        int32_t answer;
        int32_t code;
    };
    const Case cases[] = {
        {"refused", Fault::Refuse, 0, FSUIPC_ERR_SENDMSG},
        {"stalled past the time-out", Fault::Stall, 0, FSUIPC_ERR_TIMEOUT},
        {"answer 0", Fault::BadAnswer, 0, FSUIPC_ERR_DATA},
        {"answer 2", Fault::BadAnswer, 2, FSUIPC_ERR_DATA},
        {"spoilt reply", Fault::BadReply, 0, FSUIPC_ERR_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsFSUIPC& link = OpenedLink();
        server_->SetValue<uint32_t>(0x0238, 0x01020304);
        server_->SetStallMs(kStallMs);
        server_->SetBadAnswerValue(c.answer);
        server_->SetFault(c.fault);
        // The link has to give up before the stalled server gets round to answering.
        if (c.fault == Fault::Stall) link.Timing.sendTimeoutMs = kStallTimeoutMs;
        uint32_t a = 0xDEADBEEF, b = 0xDEADBEEF;
        int32_t dw = 0;
        // Two reads, so that a reply copied out before the failure was noticed would show in one
        // of them.
        ASSERT_TRUE(link.QueueRead(0x0238, 4, &a, dw));
        ASSERT_TRUE(link.QueueRead(0x0238, 4, &b, dw));
        EXPECT_FALSE(link.ProcessRequests(dw));
        EXPECT_EQ(dw, c.code);
        EXPECT_EQ(a, 0xDEADBEEFu);
        EXPECT_EQ(b, 0xDEADBEEFu);
        EXPECT_EQ(link.BytesQueued(), 0);

        // The next batch goes through once the module behaves again.
        server_->SetFault(Fault::None);
        link.Timing = FastTiming();
        ASSERT_TRUE(link.QueueRead(0x0238, 4, &a, dw));
        EXPECT_TRUE(link.ProcessRequests(dw));
        EXPECT_EQ(a, 0x01020304u);
        // The next round needs a closed link with the quick timings and a server without leftover
        // values or faults.
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
        server_->Stop();
        server_.reset();
    }
}

// A send that fails at once (the module is gone) keeps its slot as one that goes unanswered:
// whatever the failure, the sends of a batch are spread over the same time, and the batch gives
// up at the same moment. Measured on the manual loop's clock, which the sends' pauses move.
TEST_F(ClientTest, EverySendKeepsItsWholeTimeWhateverEndsIt) {
    for (Fault fault : {Fault::Refuse, Fault::Stall}) {
        SCOPED_TRACE(fault == Fault::Refuse ? "refused" : "unanswered");
        clsFSUIPC& link = OpenedLink();
        link.Timing.sendTimeoutMs = kStallTimeoutMs;
        link.Timing.sends = 4;
        link.Timing.retryPauseMs = 100;
        server_->SetStallMs(kStallMs);
        server_->SetFault(fault);
        uint32_t a = 0;
        int32_t dw = 0;
        ASSERT_TRUE(link.QueueRead(0x0238, 4, &a, dw));
        const uint64_t before = loop_.Now();
        EXPECT_FALSE(link.ProcessRequests(dw));
        // Pauses lie between sends, so four sends have three of them. With a time-out of 50 ms,
        // the batch would take 4 * 50 + 3 * 100 = 500 ms for either fault.
        EXPECT_EQ(loop_.Now() - before, 4u * kStallTimeoutMs + 3u * 100u);
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
        server_->Stop();
        server_.reset();
    }
}

// The program's exchange: the send waits on the link thread, the loop goes on with everything
// else, and the replies arrive only with the answer, on the loop.
TEST_F(ClientTest, TheLoopRunsOnWhileTheModuleHoldsItsAnswer) {
    clsFSUIPC& link = HeldRead();
    EXPECT_TRUE(link.ExchangeInFlight());

    // A timer of 100 ms must fire five times in 500 ms although the exchange is still waiting.
    int fired = 0;
    loop_.SetTimer(&fired, 0, 100, [&] { ++fired; });
    loop_.Advance(500);
    EXPECT_EQ(fired, 5);
    EXPECT_FALSE(answered_.has_value());
    EXPECT_EQ(held_, 0xDEADBEEFu);
    // Meanwhile the request area is the link thread's.
    uint32_t a = 0;
    int32_t dw = 0;
    // A second request is refused with the same code as on a closed link, so callers cannot tell
    // the two apart by the code alone.
    EXPECT_FALSE(link.QueueRead(0x0238, 4, &a, dw));
    EXPECT_EQ(dw, FSUIPC_ERR_NOTOPEN);
    EXPECT_FALSE(link.ProcessRequests(dw));
    bool idle = false;
    // WhenIdle must hold its callback back while an exchange is in flight and run it once the
    // exchange is over.
    link.WhenIdle([&] { idle = true; });
    EXPECT_FALSE(idle);

    server_->Release();
    ASSERT_TRUE(linktest::AwaitExchange(loop_));
    EXPECT_EQ(answered_, std::optional<bool>(true));
    EXPECT_EQ(held_, 0x01020304u);
    EXPECT_TRUE(idle);
    // The timer's callback refers to a local variable, so it must be gone before this function
    // returns.
    loop_.KillTimersOf(&fired);
}

// Closing the link while the module holds its answer does not wait for it, and the answer that
// comes later changes nothing.
TEST_F(ClientTest, ClosingTheLinkAbandonsTheExchangeInFlight) {
    clsFSUIPC& link = HeldRead();
    link.CloseLink();
    EXPECT_FALSE(link.ExchangeInFlight());
    // The late answer gets every chance to arrive: the server is released and stopped, then the
    // loop is turned. The callback must stay uncalled and the destination untouched.
    server_->Release();
    server_->Stop();
    loop_.DoEvents();
    EXPECT_FALSE(answered_.has_value());
    EXPECT_EQ(held_, 0xDEADBEEFu);
}

// What each single read and write does when it fails: the box or status line, and whether
// the program ends.
TEST_F(ClientTest, FailureActionsOfTheSingleCalls) {
    struct Case {
        const char* name;
        Fault fault;
        bool closeFirst;
        std::function<void(clsFSUIPC&)> call;
        const char* boxTitle;  // nullptr: no box
        const char* text;      // box text or status line
        bool ends;
    };
    // The pattern of the table: a read ends the program however it fails. A write that cannot be
    // queued only shows a box and returns, but once a batch fails in processing the program ends,
    // for writes too. Queueing failures use a box and no status line; processing failures leave a
    // status line and then a box.
    const Case cases[] = {
        {"read on a closed link", Fault::None, true,
         [](clsFSUIPC& l) { l.ReadBlock(0x0AEC, 1, 1); }, "FSUIPC Reading error",
         "Reading: Call cannot execute, link not Open", true},
        {"read that cannot be sent", Fault::Refuse, false,
         [](clsFSUIPC& l) { l.ReadBlock(0x0AEC, 1, 1); }, nullptr,
         "FSUIPC Process error IPC sendmessage failed all retries", true},
        {"double of more than 8 bytes", Fault::None, false,
         [](clsFSUIPC& l) { l.ReadDouble(0x2000, 9); }, "FSUIPC Reading error",
         "Reading: Read or Write request cannot be added, memory for Process is full", true},
        {"double that times out", Fault::Stall, false,
         [](clsFSUIPC& l) { l.ReadDouble(0x2000, 8); }, nullptr,
         "FSUIPC Process error IPC timed out all retries", true},
        {"write of more than 4 bytes", Fault::None, false,
         [](clsFSUIPC& l) {
             int32_t dw = 0;
             l.QueueWrite(0x0BC0, 5, 1, dw);
         },
         "FSUIPC Writing error",
         "Writing: Read or Write request cannot be added, memory for Process is full", false},
        {"write on a closed link", Fault::None, true,
         [](clsFSUIPC& l) {
             int32_t dw = 0;
             l.WriteLong(0x0BC0, 4, 1, dw);
         },
         "FSUIPC Writing error", "Writing: Call cannot execute, link not Open", false},
        {"long that cannot be sent", Fault::Refuse, false,
         [](clsFSUIPC& l) {
             int32_t dw = 0;
             l.WriteLong(0x0BC0, 4, 1, dw);
         },
         nullptr, "FSUIPC Process errorIPC sendmessage failed all retries", true},
        {"double write that cannot be sent", Fault::Refuse, false,
         [](clsFSUIPC& l) {
             int32_t dw = 0;
             l.WriteDouble(0x2000, 8, 1.0, dw);
         },
         nullptr, "FSUIPC Process error IPC sendmessage failed all retries", true},
        {"batch with nothing queued", Fault::None, false,
         [](clsFSUIPC& l) {
             int32_t dw = 0;
             l.BatchProcess(dw);
         },
         nullptr, "FSUIPC Process errorCall cannot execute: no requests accumulated", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsFSUIPC& link = OpenedLink();
        server_->SetStallMs(kStallMs);
        // Set after the open, which would otherwise fail on the fault itself.
        server_->SetFault(c.fault);
        if (c.fault == Fault::Stall) link.Timing.sendTimeoutMs = kStallTimeoutMs;
        if (c.closeFirst) link.CloseLink();
        // Counting starts here, so nothing recorded while opening or closing the link is taken for
        // the call's own doing.
        ui_.Clear();
        status_.clear();
        ends_ = 0;
        if (c.ends) {
            // Ending the program appears in the tests as an exception, so the call does not return
            // to its caller.
            EXPECT_THROW(c.call(link), simlink::ProgramEnded);
        } else {
            EXPECT_NO_THROW(c.call(link));
        }
        EXPECT_EQ(ends_, c.ends ? 1 : 0);
        if (c.boxTitle) {
            // Exactly one box even when the program ends: the reading error has already explained
            // it.
            ASSERT_EQ(ui_.History().size(), 1u);
            EXPECT_EQ(ui_.Last().title, c.boxTitle);
            EXPECT_EQ(ui_.Last().text, c.text);
            EXPECT_EQ(ui_.Last().icon, win32::MsgBoxIcon::Critical);
            EXPECT_TRUE(status_.empty());
        } else {
            // The status line the exchange leaves, then the box that explains the end.
            ASSERT_FALSE(status_.empty());
            EXPECT_EQ(status_.back().first, 1);
            EXPECT_EQ(status_.back().second, c.text);
            ASSERT_EQ(ui_.History().size(), 1u);
            EXPECT_EQ(ui_.Last().title, "FSUIPC Process error");
            EXPECT_NE(ui_.Last().text.find("), so no new flight data can come.\r\n"),
                      std::string::npos)
                << ui_.Last().text;
        }
        simlink::ResetLink();
        simlink::Link().Timing = FastTiming();
        server_->Stop();
        server_.reset();
    }
}

// Right shifts round toward zero like a division: -17 by 2 bits is -17 / 4 = -4, where an
// arithmetic shift would give -5. Left shifts multiply: -3 by 2 bits is -12.
TEST(BitwiseOpsTest, Shift) {
    struct Case {
        int32_t value, bits, toLeft, result;
    };
    const Case cases[] = {
        {0x49740005, 28, 0, 4}, {0x49740005, 16, 0, 0x4974},    {3, 4, 1, 48}, {-17, 2, 0, -4},
        {-3, 2, 1, -12},        {0x40000000, 0, 0, 0x40000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BitwiseOps::Shift(c.value, c.bits, c.toLeft), c.result)
            << c.value << " " << c.bits << " " << c.toLeft;

    // Two to the power of 31 is 2147483648, one more than a signed 32-bit value can hold. Overflow
    // is raised in both directions, even though 1 shifted right would simply be 0.
    for (auto [bits, toLeft] : {std::pair{31, 1}, std::pair{31, 0}}) {
        try {
            BitwiseOps::Shift(1, bits, toLeft);
            ADD_FAILURE() << "no overflow for " << bits << " " << toLeft;
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::Overflow);
            EXPECT_EQ(e.Source(), "Shift");
        }
    }
}

// The result is ten times the upper part plus the low nibble, with no check that a nibble is a
// decimal digit: 0x1A gives 10 + 10 = 20. For -1 both parts are -1, which gives -10 - 1 = -11.
TEST(BcdToDecimalTest, Nibbles) {
    const std::pair<int16_t, int16_t> cases[] = {{0x25, 25}, {0x99, 99}, {0x1A, 20},
                                                 {0x00, 0},  {0x10, 10}, {-1, -11}};
    for (auto [in, out] : cases) EXPECT_EQ(modSkyrend::BcdToDecimal(in), out) << in;
}

}  // namespace
