#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ipc/ModuleWindow.h"
#include "tools/simserver/Assignment.h"
#include "tools/simserver/OffsetSpace.h"

// The simulator side of the link: a module window that answers the client's batches from an
// offset space moved by a flight script, with explicit values on top, and faults on demand.
namespace simserver {

enum class Fault {
    None,
    Refuse,     // close the connection without answering: the send fails
    Stall,      // answer only after StallMs: the send times out
    BadAnswer,  // serve the batch but answer BadAnswerValue instead of 1
    BadReply,   // serve the batch, then spoil the first record's header, answer 1
};

struct ServerOptions {
    SimKind kind = SimKind::FS;
    std::string windowClass = "UIPCMAIN";
    // Simulator code in the low 16 bits of the word at 0x3308 (8: FSX).
    uint16_t simCode = 8;
    // Module version at 0x3304 (4.974e).
    uint32_t version = 0x49740005;
    // Reads of the busy byte at 0x3364 that find it set before it clears (-1: never clears).
    int32_t notReadyPolls = 0;
    // Where the script's clock stands when serving starts (seconds into the flight).
    double startAtSeconds = 0;
    // Every message is answered this late (a simulator that answers slowly).
    uint32_t answerDelayMs = 0;
};

class SimServer {
  public:
    explicit SimServer(ServerOptions options, std::unique_ptr<FlightScript> script = nullptr);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Opens the module window (a socket in the run-time folder) and starts serving.
    bool Start(std::string* error = nullptr);
    void Stop();
    const std::string& WindowPath() const { return window_.Path(); }

    // Explicit values: held at their offsets over the script and the module's own words.
    void Set(const Assignment& a);
    void Set(uint32_t offset, const std::vector<uint8_t>& bytes) { Set(Assignment{offset, bytes}); }
    template <typename T>
    void SetValue(uint32_t offset, T v) {
        std::vector<uint8_t> b(sizeof(T));
        std::memcpy(b.data(), &v, sizeof(T));
        Set(offset, b);
    }
    void ClearOverrides();

    // The next count messages (-1: all) meet the fault.
    void SetFault(Fault fault, int32_t count = -1);
    void SetStallMs(uint32_t ms);
    void SetBadAnswerValue(int32_t v);
    void SetNotReadyPolls(int32_t polls);
    // Answers every message ms late from the next one on.
    void SetAnswerDelayMs(uint32_t ms);
    // Messages wait unanswered from now until Release (or Stop), however long that is: a
    // simulator that answers late, by the test's order of events rather than by a clock.
    void Hold();
    void Release();

    // Freezes the script's clock at seconds (tests); nullopt lets it run with real time.
    void SetScriptTime(std::optional<double> seconds);

    // A copy of the offset space as last served.
    OffsetSpace Snapshot() const;
    // Messages answered so far (served batches, faulty ones included).
    uint64_t Messages() const;

  private:
    ipc::WindowReply Handle(const ipc::WindowMessage& m);
    int32_t Serve(uint8_t* view, size_t size);
    void Prepare();

    ServerOptions options_;
    std::unique_ptr<FlightScript> script_;
    ipc::ModuleWindow window_;
    mutable std::mutex mutex_;
    OffsetSpace space_;
    std::vector<Assignment> overrides_;
    Fault fault_ = Fault::None;
    int32_t faultCount_ = 0;
    uint32_t stallMs_ = 2500;
    uint32_t answerDelayMs_ = 0;
    bool held_ = false;
    bool stopping_ = false;
    std::condition_variable released_;
    int32_t badAnswer_ = 0;
    int32_t notReady_ = 0;
    std::optional<double> frozenTime_;
    std::chrono::steady_clock::time_point started_;
    uint64_t messages_ = 0;
};

}  // namespace simserver
