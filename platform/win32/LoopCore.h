#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/win32/MessageLoop.h"

namespace win32 {

// The bookkeeping every MessageLoop shares: the timer table, the posted calls and the watched
// descriptors, with the replace, kill, die-with-owner and no-self-re-entry rules. A loop
// implementation supplies the clock and the waiting; it asks the core what is due and when.
//
// A toolkit loop drives it like this: after every change to the timers, arm one single-shot
// toolkit timer for NextDue() and call RunDueTimers(now) when it fires; on Post, wake the toolkit
// and call RunPosted() from its queue; watch WatchedFds() with the toolkit's notifiers and call
// PollFds(0) when one is readable; DoEvents = the toolkit's own event processing, then
// RunPosted(), PollFds(0) and RunDueTimers(now). The core is not thread-safe except Post.
class LoopCore {
  public:
    using TimerId = MessageLoop::TimerId;
    using Callback = MessageLoop::Callback;

    void SetTimer(const void* owner, TimerId id, std::uint32_t periodMs, Callback callback,
                  std::uint64_t nowMs);
    bool KillTimer(const void* owner, TimerId id);
    void KillTimersOf(const void* owner);
    bool HasTimer(const void* owner, TimerId id) const;

    void Post(Callback call);
    bool HasPosted() const;
    // Waits up to ms for a call to be posted (from another thread); true when one is there.
    bool WaitPosted(std::uint32_t ms) const;

    void WatchFd(int fd, Callback onReady);
    void UnwatchFd(int fd);
    std::vector<int> WatchedFds() const;

    // The earliest moment a timer is due (a timer whose callback is running is left out).
    std::optional<std::uint64_t> NextDue() const;

    // Fires every timer due at nowMs once (earliest first), then reschedules it one period
    // after nowMs. Returns how many fired.
    int RunDueTimers(std::uint64_t nowMs);
    // Fires the single earliest timer due at or before limitMs for a virtual clock: the clock
    // moves on to the timer's due moment first (never back), and a timer already overdue fires
    // once and starts its period from the clock, as missed ticks do not pile up. Returns false
    // when none is due.
    bool RunNextTimerUpTo(std::uint64_t limitMs, std::uint64_t& clockMs);
    // Runs the calls posted so far, in the order posted (calls they post wait for the next turn;
    // a nested turn inside one of them runs the rest first). Returns how many ran.
    int RunPosted();
    // Polls the watched descriptors without waiting (timeoutMs = 0) or up to timeoutMs, and
    // calls the ready ones. A wake descriptor (>= 0) is polled too and drained, not called.
    // Returns how many callbacks ran.
    int PollFds(int timeoutMs, int wakeFd = -1);

  private:
    struct Timer {
        std::uint32_t periodMs = 0;
        std::uint64_t dueMs = 0;
        std::shared_ptr<Callback> callback;
        std::uint64_t generation = 0;
    };
    using Key = std::pair<const void*, TimerId>;

    void Fire(const Key& key, std::uint64_t nowMs);
    bool Running(const Key& key) const { return runningTimers_.count(key) > 0; }

    std::map<Key, Timer> timers_;
    std::uint64_t generation_ = 0;
    std::map<int, std::shared_ptr<Callback>> watches_;
    // What is running now, by key: a timer killed and set again, or a descriptor watched
    // again, inside its own callback is still that callback and is not entered twice.
    std::set<Key> runningTimers_;
    std::set<int> runningFds_;
    mutable std::mutex postedMutex_;
    mutable std::condition_variable postedCv_;
    // Each call with its place in the posting order.
    std::deque<std::pair<std::uint64_t, Callback>> posted_;
    std::uint64_t nextPostSeq_ = 0;
};

}  // namespace win32
