#pragma once

#include <cstdint>

namespace simlink {

// How the simulator has been answering, and when the user is to hear about it. Each notice is
// said once, when the state changes, so that a simulator that answers late every time is said
// once and stays said, rather than flipping between "does not answer" and "answers again" on
// every exchange. An answer's lateness is what the exchange waited on the loop's clock, from its
// going out to its outcome taken up there: what holds the frames back, and what a test drives.
//
//   in time  --5 late answers in a row-->  slow  --10 answers in time in a row-->  in time
//      any state --no answer for SilenceAfterMs, or a send failed-->  silent
//          (but a send of a slow simulator that timed out is its slowness, not silence)
//   silent --answer after a send failed with an error-->  in time ("answers again")
//   silent --late answer, no send failed but by its time-out-->  slow (it answered, only late)
//
// A simulator about as late as a send's time-out has every other send time out and the next
// one answered: that is a slow simulator, within the time the link gives it, not a lost one.
class AnswerPace {
  public:
    // An answer later than two ticks of the data clock holds the frames back.
    static constexpr uint32_t kLateMs = 120;
    static constexpr int kLateRun = 5;
    static constexpr int kInTimeRun = 10;
    static constexpr uint32_t kSilenceMs = 1000;

    enum class Notice {
        None,
        Silent,  // "does not answer"
        Again,   // "answers again" (after a silence with failed sends)
        Slow,    // "answers slowly: SlowMs() ms"
        InTime,  // "answers in time again"
    };

    // How long an exchange may stay unanswered before the user is told: a second, or twice
    // what a simulator known to be slow takes.
    uint32_t SilenceAfterMs() const;
    // The exchange has waited SilenceAfterMs.
    Notice Silence();
    // A send of the exchange failed: timedOut, the module did not answer within the send's
    // time-out; else the module is not there (the connection failed). Silence, but for a time-out
    // while the simulator is known slow: its next send is waited for (None).
    Notice SendFailed(bool timedOut);
    // The exchange was answered after waitedMs (the whole exchange, retries included);
    // moduleWasGone: a send of it failed with an error first (a time-out does not count).
    Notice Answered(uint32_t waitedMs, bool moduleWasGone);
    // The link gave up: start afresh.
    void Reset() { *this = AnswerPace{}; }

    bool Silent() const { return silent_; }
    bool Slow() const { return slow_; }
    // What a slow simulator takes, as said.
    uint32_t SlowMs() const { return slowMs_; }

  private:
    bool silent_ = false;
    bool slow_ = false;
    uint32_t slowMs_ = 0;
    int run_ = 0;  // late answers in a row (in time), answers in time in a row (slow)
    uint64_t runMs_ = 0;
};

}  // namespace simlink
