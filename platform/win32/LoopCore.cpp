/*
 * Keeps timers, posted calls and watched descriptors in tables and runs their callbacks on the
 * thread that drives the loop. Both timer runners pick from the timer table and go through Fire,
 * which reschedules before it calls. Callbacks may change the tables or pump the loop again, so
 * the runners look entries up afresh, hold callbacks by shared pointer and skip keys marked as
 * running. Only the posted queue has a mutex; timers and watches must stay on the loop's own
 * thread.
 */
#include "platform/win32/LoopCore.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <tuple>

namespace win32 {

namespace {

// The lowest period a window timer takes; shorter ones are raised to it.
constexpr std::uint32_t kMinimumPeriodMs = 10;

// Marks a key as running for the callback's lifetime, also when it throws.
template <typename K>
class RunningMark {
  public:
    // Holds its own copy of the key, since the callback may erase the table entry it came from.
    // The key must not be marked already: the inner mark's end would clear the outer one.
    RunningMark(std::set<K>& set, K key) : set_(set), key_(std::move(key)) { set_.insert(key_); }
    ~RunningMark() { set_.erase(key_); }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

  private:
    std::set<K>& set_;
    K key_;
};

}  // namespace

void LoopCore::SetTimer(const void* owner, TimerId id, std::uint32_t periodMs, Callback callback,
                        std::uint64_t nowMs) {
    Timer t;
    // A period of 0 is raised to 10, so a timer set at 1000 is first due at 1010.
    t.periodMs = std::max(periodMs, kMinimumPeriodMs);
    t.dueMs = nowMs + t.periodMs;
    t.callback = std::make_shared<Callback>(std::move(callback));
    // The fresh number tells this timer from one it replaced under the same key, and puts timers
    // due at the same moment in the order they were set.
    t.generation = ++generation_;
    timers_[{owner, id}] = std::move(t);
}

bool LoopCore::KillTimer(const void* owner, TimerId id) {
    return timers_.erase({owner, id}) > 0;
}

void LoopCore::KillTimersOf(const void* owner) {
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->first.first == owner)
            it = timers_.erase(it);
        else
            ++it;
    }
}

bool LoopCore::HasTimer(const void* owner, TimerId id) const {
    return timers_.count({owner, id}) > 0;
}

void LoopCore::Post(Callback call) {
    {
        std::lock_guard lock(postedMutex_);
        posted_.emplace_back(nextPostSeq_++, std::move(call));
    }
    postedCv_.notify_all();
}

bool LoopCore::WaitPosted(std::uint32_t ms) const {
    std::unique_lock lock(postedMutex_);
    // The condition is tested before waiting too, so a call posted earlier returns at once.
    return postedCv_.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return !posted_.empty(); });
}

bool LoopCore::HasPosted() const {
    std::lock_guard lock(postedMutex_);
    return !posted_.empty();
}

void LoopCore::WatchFd(int fd, Callback onReady) {
    watches_[fd] = std::make_shared<Callback>(std::move(onReady));
}

void LoopCore::UnwatchFd(int fd) {
    watches_.erase(fd);
}

std::vector<int> LoopCore::WatchedFds() const {
    std::vector<int> fds;
    for (const auto& [fd, w] : watches_) fds.push_back(fd);
    return fds;
}

std::optional<std::uint64_t> LoopCore::NextDue() const {
    std::optional<std::uint64_t> next;
    for (const auto& [key, t] : timers_)
        if (!Running(key) && (!next || t.dueMs < *next)) next = t.dueMs;
    return next;
}

void LoopCore::Fire(const Key& key, std::uint64_t nowMs) {
    auto it = timers_.find(key);
    if (it == timers_.end() || Running(key)) return;
    Timer& t = it->second;
    // Moved on before the call, because the callback may erase the timer and leave t dangling. The
    // period counts from now: with period 100, a timer due at 100 but fired at 350 is next due at
    // 450.
    t.dueMs = nowMs + t.periodMs;
    // Copies: the callback may kill or replace its own timer.
    std::shared_ptr<Callback> callback = t.callback;
    RunningMark mark(runningTimers_, key);
    if (*callback) (*callback)();
}

int LoopCore::RunDueTimers(std::uint64_t nowMs) {
    // Keys are copied out with their generation, as callbacks may change the table during the
    // turn. A nested turn may also have fired a listed timer, which then shows a later due moment.
    std::vector<std::tuple<std::uint64_t, std::uint64_t, Key>> due;
    for (const auto& [key, t] : timers_)
        if (!Running(key) && t.dueMs <= nowMs) due.emplace_back(t.dueMs, t.generation, key);
    std::sort(due.begin(), due.end());
    int fired = 0;
    for (const auto& [dueMs, generation, key] : due) {
        auto it = timers_.find(key);
        // Killed, or set afresh, by an earlier callback of this turn.
        if (it == timers_.end() || it->second.generation != generation || it->second.dueMs > nowMs)
            continue;
        Fire(key, nowMs);
        ++fired;
    }
    return fired;
}

bool LoopCore::RunNextTimerUpTo(std::uint64_t limitMs, std::uint64_t& clockMs) {
    const Key* best = nullptr;
    const Timer* bestTimer = nullptr;
    for (const auto& [key, t] : timers_) {
        if (Running(key) || t.dueMs > limitMs) continue;
        if (!bestTimer || t.dueMs < bestTimer->dueMs ||
            (t.dueMs == bestTimer->dueMs && t.generation < bestTimer->generation)) {
            best = &key;
            bestTimer = &t;
        }
    }
    if (!best) return false;
    Key key = *best;
    // A clock at 200 moves to a timer due at 300; a clock already at 500 stays there.
    if (bestTimer->dueMs > clockMs) clockMs = bestTimer->dueMs;
    Fire(key, clockMs);
    return true;
}

int LoopCore::RunPosted() {
    // The calls are taken from the queue one at a time, so that a call which pumps the loop
    // itself (a message box, DoEvents) runs the calls posted before it in their order there;
    // calls posted after this turn began wait for the next one.
    std::uint64_t limit;
    {
        std::lock_guard lock(postedMutex_);
        limit = nextPostSeq_;
    }
    int ran = 0;
    while (true) {
        Callback call;
        {
            std::lock_guard lock(postedMutex_);
            // With calls 5 and 6 queued the limit is 7, so a call 7 posted by call 5 stays queued.
            // The lock is released before the call runs, which lets it post without deadlock.
            if (posted_.empty() || posted_.front().first >= limit) break;
            call = std::move(posted_.front().second);
            posted_.pop_front();
        }
        if (call) call();
        ++ran;
    }
    return ran;
}

int LoopCore::PollFds(int timeoutMs, int wakeFd) {
    std::vector<pollfd> fds;
    // A descriptor whose callback is running is left out: its unread data would end each nested
    // poll at once.
    for (const auto& [fd, w] : watches_)
        if (!runningFds_.count(fd)) fds.push_back({fd, POLLIN, 0});
    if (wakeFd >= 0) fds.push_back({wakeFd, POLLIN, 0});
    // With nothing to poll this returns at once, whatever the timeout.
    if (fds.empty()) return 0;
    int n;
    do {
        n = ::poll(fds.data(), fds.size(), timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return 0;
    int ran = 0;
    for (const pollfd& p : fds) {
        if (p.revents == 0) continue;
        if (p.fd == wakeFd) {
            std::uint64_t drained;
            [[maybe_unused]] ssize_t r = ::read(wakeFd, &drained, sizeof drained);
            continue;
        }
        auto it = watches_.find(p.fd);
        // An earlier callback of this round may have unwatched the descriptor, or a nested poll
        // may be involved.
        if (it == watches_.end() || runningFds_.count(p.fd)) continue;
        if (p.revents & POLLNVAL) {
            // Closed without being unwatched: nothing can ever be read from it.
            watches_.erase(it);
            continue;
        }
        std::shared_ptr<Callback> callback = it->second;
        RunningMark mark(runningFds_, p.fd);
        if (*callback) (*callback)();
        ++ran;
    }
    return ran;
}

}  // namespace win32
