/*
 * Runs posted calls, due timers and ready descriptors by turns, with core_ holding them and this
 * class supplying the clock and the wait. Run repeats the cycle until Quit, while DoEvents makes a
 * single pass with a zero timeout. Post and Quit also signal an eventfd that is handed to each
 * poll, so a waiting loop wakes for them.
 */
#include "platform/win32/SystemLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
#include <limits>
#include <thread>

namespace win32 {

SystemLoop::SystemLoop() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SystemLoop::~SystemLoop() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

std::uint64_t SystemLoop::NowMs() const {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemLoop::Wake() {
    if (wakeFd_ < 0) return;
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t r = ::write(wakeFd_, &one, sizeof one);
}

void SystemLoop::SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                          Callback callback) {
    core_.SetTimer(owner, id, periodMs, std::move(callback), NowMs());
}

bool SystemLoop::KillTimer(const void* owner, TimerId id) {
    return core_.KillTimer(owner, id);
}
void SystemLoop::KillTimersOf(const void* owner) {
    core_.KillTimersOf(owner);
}
bool SystemLoop::HasTimer(const void* owner, TimerId id) const {
    return core_.HasTimer(owner, id);
}

void SystemLoop::Post(Callback call) {
    core_.Post(std::move(call));
    Wake();
}

void SystemLoop::WatchFd(int fd, Callback onReady) {
    core_.WatchFd(fd, std::move(onReady));
}
void SystemLoop::UnwatchFd(int fd) {
    core_.UnwatchFd(fd);
}

void SystemLoop::DoEvents() {
    core_.RunPosted();
    core_.PollFds(0, wakeFd_);
    core_.RunDueTimers(NowMs());
}

std::uint32_t SystemLoop::TickCount() const {
    return static_cast<std::uint32_t>(NowMs());
}

void SystemLoop::Sleep(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int SystemLoop::Run() {
    while (!quit_) {
        core_.RunPosted();
        if (quit_) break;
        core_.RunDueTimers(NowMs());
        if (quit_) break;
        int timeout = -1;
        if (core_.HasPosted()) {
            timeout = 0;
        } else if (auto next = core_.NextDue()) {
            std::uint64_t now = NowMs();
            // An overdue timer gives 0, since the unsigned subtraction would wrap. One 90000 ms
            // away waits 60000 first, and the next round works out the rest.
            std::uint64_t wait = *next > now ? *next - now : 0;
            timeout = static_cast<int>(std::min<std::uint64_t>(wait, 60000));
        }
        core_.PollFds(timeout, wakeFd_);
    }
    // Cleared on the way out so that Run can be called again; a Quit made before Run ends it at
    // once.
    quit_ = false;
    return quitCode_;
}

void SystemLoop::Quit(int code) {
    // Stored before the flag, so a loop that sees the flag reads this code.
    quitCode_ = code;
    quit_ = true;
    Wake();
}

}  // namespace win32
