#pragma once

#include <cstdint>
#include <optional>

#include "platform/win32/LoopCore.h"
#include "platform/win32/MessageLoop.h"

namespace win32 {

// A loop on a virtual clock for tests: time moves only through Advance and Sleep. Descriptors
// are polled without waiting, so loopback sockets work.
class ManualLoop : public MessageLoop {
  public:
    explicit ManualLoop(std::uint64_t startMs = 0) : nowMs_(startMs) {}

    void SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                  Callback callback) override;
    bool KillTimer(const void* owner, TimerId id) override;
    void KillTimersOf(const void* owner) override;
    bool HasTimer(const void* owner, TimerId id) const override;
    void Post(Callback call) override;
    void WatchFd(int fd, Callback onReady) override;
    void UnwatchFd(int fd) override;
    void DoEvents() override;
    // Nothing of the loop runs; the rounds are counted.
    void DoWindowEvents() override { ++windowEventRounds_; }
    int WindowEventRounds() const { return windowEventRounds_; }
    std::uint32_t TickCount() const override;
    // Moves the clock on without running anything.
    void Sleep(std::uint32_t ms) override;
    // Runs posted calls and ready descriptors, then advances the clock to the next timer and
    // fires it, until Quit (returns at once when nothing is left to do).
    int Run() override;
    void Quit(int code = 0) override;

    // Moves the clock on by ms, firing every timer at each of its due moments in time order,
    // and running posted calls and ready descriptors along the way and at the end.
    void Advance(std::uint64_t ms);
    std::uint64_t Now() const { return nowMs_; }
    // When the earliest timer is due; nothing when no timer runs.
    std::optional<std::uint64_t> NextDue() const { return core_.NextDue(); }
    // Waits, in real time, up to ms for a call posted from another thread (it runs at the next
    // Advance or DoEvents). The clock does not move. True when a call is waiting.
    bool WaitForPosted(std::uint32_t ms) const { return core_.WaitPosted(ms); }
    bool Quitting() const { return quit_; }

  private:
    void RunPostedAndFds();

    LoopCore core_;
    std::uint64_t nowMs_;
    bool quit_ = false;
    int quitCode_ = 0;
    int windowEventRounds_ = 0;
};

}  // namespace win32
