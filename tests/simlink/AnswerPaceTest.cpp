// When the user hears how the simulator answers: each change said once, a simulator that is
// late every time said once and then left alone.
#include "simlink/AnswerPace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using simlink::AnswerPace;
using Notice = AnswerPace::Notice;

// One event of an exchange: an answer after waitedMs (after sends that failed with an error, or
// not), the silence (the wait passed SilenceAfterMs), or a send that failed (timed out, or with
// an error: the module is not there).
struct Event {
    enum Kind { kAnswer, kSilence, kTimedOut, kGone } kind;
    uint32_t waitedMs;
    bool moduleWasGone;
};
Event Answer(uint32_t ms) {
    return {Event::kAnswer, ms, false};
}
Event Silence() {
    return {Event::kSilence, 0, false};
}
Event AnswerAfterFailedSends(uint32_t waited) {
    return {Event::kAnswer, waited, true};
}
Event TimedOut() {
    return {Event::kTimedOut, 0, false};
}
Event Gone() {
    return {Event::kGone, 0, false};
}

std::vector<Notice> Said(const std::vector<Event>& events, AnswerPace& pace) {
    std::vector<Notice> said;
    for (const Event& e : events) {
        const Notice n = e.kind == Event::kSilence    ? pace.Silence()
                         : e.kind == Event::kTimedOut ? pace.SendFailed(true)
                         : e.kind == Event::kGone     ? pace.SendFailed(false)
                                                      : pace.Answered(e.waitedMs, e.moduleWasGone);
        if (n != Notice::None) said.push_back(n);
    }
    return said;
}

std::vector<Event> Repeat(Event e, int n) {
    return std::vector<Event>(static_cast<size_t>(n), e);
}
std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
std::vector<Event> Repeat(const std::vector<Event>& run, int n) {
    std::vector<Event> all;
    for (int i = 0; i < n; ++i) all = all + run;
    return all;
}

TEST(AnswerPaceTest, EachChangeIsSaidOnce) {
    struct Case {
        const char* name;
        std::vector<Event> events;
        std::vector<Notice> said;
        uint32_t slowMs;  // what "answers slowly" says, when it is said
    };
    const Case cases[] = {
        {"in time all along", Repeat(Answer(40), 200), {}, 0},
        {"as late as two clock ticks is still in time", Repeat(Answer(120), 200), {}, 0},
        {"late from the start: said after five, once",
         Repeat(Answer(150), 200),
         {Notice::Slow},
         150},
        {"the slow figure is what the five took",
         Repeat(Answer(200), 2) + Repeat(Answer(300), 2) + Repeat(Answer(500), 1) +
             Repeat(Answer(2000), 50),
         {Notice::Slow},
         300},
        {"four late in a row are not yet slow",
         Repeat(Repeat(Answer(700), 4) + Repeat(Answer(50), 1), 40),
         {},
         0},
        {"slow, then in time for ten: said back once",
         Repeat(Answer(300), 5) + Repeat(Answer(30), 100),
         {Notice::Slow, Notice::InTime},
         300},
        {"slow with every tenth in time stays slow",
         Repeat(Answer(300), 5) + Repeat(Repeat(Answer(30), 9) + Repeat(Answer(300), 1), 20),
         {Notice::Slow},
         300},
        // Late beyond a second: the first wait is told as silence, the answer then as slowness,
        // and from then on the silence is waited for longer: no flipping.
        {"1.5 s every time",
         Repeat(Silence(), 1) + Repeat(Answer(1500), 1) + Repeat(Answer(1500), 50),
         {Notice::Silent, Notice::Slow},
         1500},
        {"gone and back: silence, answers again",
         Repeat(Answer(40), 10) + Repeat(Silence(), 3) + Repeat(AnswerAfterFailedSends(2500), 1) +
             Repeat(Answer(40), 50),
         {Notice::Silent, Notice::Again},
         0},
        {"slow, gone, back in time: the pace is seen afresh",
         Repeat(Answer(300), 5) + Repeat(Silence(), 1) + Repeat(AnswerAfterFailedSends(2500), 1) +
             Repeat(Answer(40), 50),
         {Notice::Slow, Notice::Silent, Notice::Again},
         300},
        // About as late as a send's time-out: every other send times out and the next one is
        // answered. Slow, said once; its time-outs are not silence, and nothing flips.
        {"2 s late: sends time out and the next is answered",
         Repeat(Silence(), 1) + Repeat(TimedOut(), 1) + Repeat(Answer(4102), 1) +
             Repeat(Repeat(TimedOut(), 1) + Repeat(Answer(4102), 1) + Repeat(Answer(2002), 2), 20),
         {Notice::Silent, Notice::Slow},
         4102},
        {"not known slow: the first time-out is silence",
         Repeat(Answer(40), 10) + Repeat(TimedOut(), 3) + Repeat(Answer(6300), 1),
         {Notice::Silent, Notice::Slow},
         6300},
        {"slow, then gone: a failed connection is silence at once",
         Repeat(Answer(300), 5) + Repeat(Gone(), 2) + Repeat(AnswerAfterFailedSends(2500), 1),
         {Notice::Slow, Notice::Silent, Notice::Again},
         0},
        {"silent for a second, then answered",
         Repeat(Silence(), 1) + Repeat(Answer(1000), 1),
         {Notice::Silent, Notice::Slow},
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnswerPace pace;
        EXPECT_EQ(Said(c.events, pace), c.said);
        if (c.slowMs) {
            EXPECT_EQ(pace.SlowMs(), c.slowMs);
        }
    }
}

TEST(AnswerPaceTest, SilenceIsWaitedForLongerWhileTheSimulatorIsKnownSlow) {
    AnswerPace pace;
    EXPECT_EQ(pace.SilenceAfterMs(), AnswerPace::kSilenceMs);
    Said(Repeat(Answer(300), 5), pace);
    EXPECT_EQ(pace.SilenceAfterMs(), AnswerPace::kSilenceMs)
        << "twice 300 ms is less than a second";
    Said(Repeat(Silence(), 1) + Repeat(AnswerAfterFailedSends(2500), 1), pace);
    Said(Repeat(Silence(), 1) + Repeat(Answer(1500), 1), pace);
    EXPECT_EQ(pace.SilenceAfterMs(), 3000u);
    pace.Reset();
    EXPECT_EQ(pace.SilenceAfterMs(), AnswerPace::kSilenceMs);
}

}  // namespace
