/*
 * Answers a client's batches of reads and writes from an offset space that a flight script keeps
 * moving. A message enters through Handle, which applies the hold, the faults and the delays, then
 * maps the shared request area it names and passes that to Serve. Serve has Prepare bring the
 * space to the present, then works through the records in place. Settings, overrides and the space
 * share one mutex, which Handle gives up while it waits, so the setters still get through.
 */
#include "tools/simserver/SimServer.h"

#include <cstring>

#include "platform/ipc/Ipc.h"

namespace simserver {

namespace {

constexpr size_t kViewSize = 0x8000;
constexpr uint32_t kBusyOffset = 0x3364;

// A record can start at any byte, since data lengths are not rounded up, so words are copied out
// rather than read through a cast pointer.
uint32_t GetU32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

SimServer::SimServer(ServerOptions options, std::unique_ptr<FlightScript> script)
    : options_(std::move(options)),
      script_(script ? std::move(script) : std::make_unique<StillAircraft>()),
      window_(options_.windowClass, [this](const ipc::WindowMessage& m) { return Handle(m); }),
      space_(options_.kind),
      answerDelayMs_(options_.answerDelayMs),
      notReady_(options_.notReadyPolls),
      started_(std::chrono::steady_clock::now()) {
    Prepare();
}

// window_ is declared before the mutex and the space and is destroyed after them, so it must stop
// while they still exist.
SimServer::~SimServer() {
    Stop();
}

bool SimServer::Start(std::string* error) {
    return window_.Start(error);
}

void SimServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The mutex is free again here: held messages need it to wake, see stopping_ and drop out.
    released_.notify_all();
    window_.Stop();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void SimServer::Set(const Assignment& a) {
    std::lock_guard lock(mutex_);
    // Kept in order, so of two values for one offset the later wins.
    overrides_.push_back(a);
    space_.Write(a.offset, a.bytes.data(), a.bytes.size());
}

void SimServer::ClearOverrides() {
    std::lock_guard lock(mutex_);
    overrides_.clear();
}

void SimServer::SetFault(Fault fault, int32_t count) {
    std::lock_guard lock(mutex_);
    fault_ = fault;
    faultCount_ = count;
}

void SimServer::SetStallMs(uint32_t ms) {
    std::lock_guard lock(mutex_);
    stallMs_ = ms;
}

void SimServer::SetAnswerDelayMs(uint32_t ms) {
    std::lock_guard lock(mutex_);
    answerDelayMs_ = ms;
}

void SimServer::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void SimServer::Release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

void SimServer::SetBadAnswerValue(int32_t v) {
    std::lock_guard lock(mutex_);
    badAnswer_ = v;
}

void SimServer::SetNotReadyPolls(int32_t polls) {
    std::lock_guard lock(mutex_);
    notReady_ = polls;
}

void SimServer::SetScriptTime(std::optional<double> seconds) {
    std::lock_guard lock(mutex_);
    frozenTime_ = seconds;
}

OffsetSpace SimServer::Snapshot() const {
    std::lock_guard lock(mutex_);
    return space_;
}

uint64_t SimServer::Messages() const {
    std::lock_guard lock(mutex_);
    return messages_;
}

// Brings the space to this moment: the flight, the module's own words, then the explicit
// values, which win over both.
void SimServer::Prepare() {
    // Real time runs on from construction even while frozen: with startAtSeconds 100, unfreezing
    // 30 seconds after construction gives 130, wherever the clock was frozen.
    double t = frozenTime_
                   ? *frozenTime_
                   : options_.startAtSeconds +
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - started_)
                             .count();
    script_->Update(t, space_);
    space_.SetU32(0x3304, options_.version);
    space_.SetU32(0x3308, 0xFADE0000u | options_.simCode);
    space_.SetU8(0x6FFF, options_.kind == SimKind::XPlane ? 1 : 0);
    for (const Assignment& a : overrides_) space_.Write(a.offset, a.bytes.data(), a.bytes.size());
}

ipc::WindowReply SimServer::Handle(const ipc::WindowMessage& m) {
    Fault fault;
    uint32_t stall;
    uint32_t delay;
    {
        std::unique_lock lock(mutex_);
        ++messages_;
        // A count of 2 spoils two messages and then reaches 0, which means no fault; -1 is never
        // counted down.
        fault = faultCount_ != 0 ? fault_ : Fault::None;
        if (faultCount_ > 0) --faultCount_;
        stall = stallMs_;
        delay = answerDelayMs_;
        // The fault and delays were copied before this wait, so changing them during a hold does
        // not touch a message already held.
        released_.wait(lock, [this] { return !held_ || stopping_; });
        if (stopping_) return {ipc::WindowReply::Action::Drop, 0};
    }
    if (fault == Fault::Refuse) return {ipc::WindowReply::Action::Drop, 0};
    if (fault == Fault::Stall && !window_.WaitMs(stall)) return {ipc::WindowReply::Action::Drop, 0};
    if (delay > 0 && !window_.WaitMs(delay)) return {ipc::WindowReply::Action::Drop, 0};

    // Only the IPC message is understood, and only with a request area named as the client
    // names its own: the module never opens other shared objects on a client's word.
    if (m.messageName != "FSASMLIB:IPC" || m.atomName.rfind("FSASMLIB:IPC:", 0) != 0) return {};
    ipc::SharedView view(m.atomName, kViewSize);
    if (!view.Valid()) return {};

    std::lock_guard lock(mutex_);
    int32_t answer = Serve(view.Data(), view.Size());
    if (fault == Fault::BadAnswer) answer = badAnswer_;
    if (fault == Fault::BadReply && answer == 1) {
        // Turn the first record into one the client never wrote.
        uint32_t count = GetU32(view.Data() + 8) + 1;
        std::memcpy(view.Data() + 8, &count, 4);
    }
    return {ipc::WindowReply::Action::Answer, answer};
}

// Walks the request area: reads get their bytes, writes land in the space. A record that does
// not fit the area, or an unknown record, is bad data: answer 0.
int32_t SimServer::Serve(uint8_t* view, size_t size) {
    Prepare();
    size_t pos = 0;
    while (pos + 4 <= size) {
        uint32_t id = GetU32(view + pos) & 0xFFFF;
        if (id == 0) return 1;
        if (id != 1 && id != 2) return 0;
        size_t header = id == 1 ? 16 : 12;
        if (pos + header > size) return 0;
        uint32_t offset = GetU32(view + pos + 4);
        uint32_t count = GetU32(view + pos + 8);
        // The check above keeps this subtraction from wrapping. With 20 bytes left, a read's
        // 16-byte header leaves room for a count of at most 4.
        if (count > size - pos - header) return 0;
        uint8_t* data = view + pos + header;
        if (id == 1) {
            space_.Read(offset, data, count);
            // Only the reply is marked, not the space. A read of 8 bytes at 0x3360 covers the busy
            // byte and gets it at data[4].
            if (notReady_ != 0 && offset <= kBusyOffset && kBusyOffset < offset + count) {
                data[kBusyOffset - offset] = 1;
                if (notReady_ > 0) --notReady_;
            }
        } else {
            space_.Write(offset, data, count);
            // A client's write may have covered explicit values; restoring them now lets later
            // reads in the same batch see them.
            for (const Assignment& a : overrides_)
                space_.Write(a.offset, a.bytes.data(), a.bytes.size());
        }
        pos += header + count;
    }
    // The area ran out before a record with id 0 closed the batch.
    return 0;
}

}  // namespace simserver
