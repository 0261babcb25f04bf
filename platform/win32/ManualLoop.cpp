/*
 * Drives a LoopCore from a clock that is just a number, so timers fire without real waiting.
 * Posted calls and ready descriptors get a turn before the clock moves and after each timer fired.
 */
#include "platform/win32/ManualLoop.h"

namespace win32 {

void ManualLoop::SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                          Callback callback) {
    core_.SetTimer(owner, id, periodMs, std::move(callback), nowMs_);
}

bool ManualLoop::KillTimer(const void* owner, TimerId id) {
    return core_.KillTimer(owner, id);
}
void ManualLoop::KillTimersOf(const void* owner) {
    core_.KillTimersOf(owner);
}
bool ManualLoop::HasTimer(const void* owner, TimerId id) const {
    return core_.HasTimer(owner, id);
}
void ManualLoop::Post(Callback call) {
    core_.Post(std::move(call));
}
void ManualLoop::WatchFd(int fd, Callback onReady) {
    core_.WatchFd(fd, std::move(onReady));
}
void ManualLoop::UnwatchFd(int fd) {
    core_.UnwatchFd(fd);
}

void ManualLoop::RunPostedAndFds() {
    core_.RunPosted();
    core_.PollFds(0);
}

void ManualLoop::DoEvents() {
    RunPostedAndFds();
    core_.RunDueTimers(nowMs_);
}

std::uint32_t ManualLoop::TickCount() const {
    // Wraps to 0 after 2^32 milliseconds, about 49.7 days.
    return static_cast<std::uint32_t>(nowMs_);
}

void ManualLoop::Sleep(std::uint32_t ms) {
    nowMs_ += ms;
}

void ManualLoop::Advance(std::uint64_t ms) {
    // From 0 with a period of 100, advancing by 250 fires at 100 and 200 and ends at 250.
    const std::uint64_t target = nowMs_ + ms;
    RunPostedAndFds();
    while (core_.RunNextTimerUpTo(target, nowMs_)) RunPostedAndFds();
    // A callback that sleeps may have passed the target already; the clock never goes back.
    if (target > nowMs_) nowMs_ = target;
    RunPostedAndFds();
}

int ManualLoop::Run() {
    while (!quit_) {
        RunPostedAndFds();
        if (quit_) break;
        if (core_.HasPosted()) continue;
        std::optional<std::uint64_t> next = core_.NextDue();
        if (!next) break;
        // An overdue timer gives a step of 0, which still fires it.
        Advance(*next > nowMs_ ? *next - nowMs_ : 0);
    }
    // Cleared so that the loop can be run again.
    quit_ = false;
    return quitCode_;
}

void ManualLoop::Quit(int code) {
    quit_ = true;
    quitCode_ = code;
}

}  // namespace win32
