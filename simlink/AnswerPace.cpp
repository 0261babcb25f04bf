/*
 * Turns the outcome of each exchange into at most one notice. Answers that contradict the slow
 * flag build a run that can flip it, while the first answer after a silence settles the state
 * alone.
 */
#include "simlink/AnswerPace.h"

#include <algorithm>

namespace simlink {

uint32_t AnswerPace::SilenceAfterMs() const {
    // A slowMs_ of 700 gives 1400 ms; 300 still gives 1000, never less than the ordinary limit.
    return slow_ ? std::max(kSilenceMs, 2 * slowMs_) : kSilenceMs;
}

AnswerPace::Notice AnswerPace::Silence() {
    if (silent_) return Notice::None;
    silent_ = true;
    return Notice::Silent;
}

AnswerPace::Notice AnswerPace::SendFailed(bool timedOut) {
    if (timedOut && slow_) return Notice::None;
    return Silence();
}

AnswerPace::Notice AnswerPace::Answered(uint32_t waitedMs, bool moduleWasGone) {
    if (silent_) {
        silent_ = false;
        run_ = 0;
        runMs_ = 0;
        if (moduleWasGone) {
            // It was gone or stopped: what it takes now is seen afresh.
            slow_ = false;
            return Notice::Again;
        }
        slow_ = true;
        slowMs_ = waitedMs;
        return Notice::Slow;
    }
    const bool late = waitedMs > kLateMs;
    // An answer that agrees with the state breaks the run, so four late answers and one in time
    // count from zero again.
    if (slow_ == late) {
        run_ = 0;
        runMs_ = 0;
        return Notice::None;
    }
    ++run_;
    runMs_ += waitedMs;
    if (!slow_ && run_ >= kLateRun) {
        slow_ = true;
        // The mean of the run: waits of 130, 140, 150, 160 and 170 ms give 150.
        slowMs_ = static_cast<uint32_t>(runMs_ / static_cast<uint64_t>(run_));
        run_ = 0;
        runMs_ = 0;
        return Notice::Slow;
    }
    if (slow_ && run_ >= kInTimeRun) {
        slow_ = false;
        run_ = 0;
        runMs_ = 0;
        return Notice::InTime;
    }
    return Notice::None;
}

}  // namespace simlink
