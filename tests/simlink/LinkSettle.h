#pragma once

#include <cstdint>

#include "platform/win32/ManualLoop.h"
#include "simlink/modSkyrend.h"

// Driving the link's exchanges on a manual loop. The link thread waits on the simulator in real
// time and posts what came back; these helpers go by that order of events: they wait for the
// posted answer (in real time, the limit only keeps a broken link from hanging a test), and move
// the test clock only to reach a timer the start waits on. No test reads the real clock.
namespace linktest {

inline constexpr std::uint32_t kAnswerLimitMs = 30000;

// Runs what is due now and, while an exchange is out, waits for its answer and runs it. False
// when no answer came.
inline bool AwaitExchange(win32::ManualLoop& loop) {
    loop.DoEvents();
    while (simlink::Link().ExchangeInFlight()) {
        if (!loop.WaitForPosted(kAnswerLimitMs)) return false;
        loop.DoEvents();
    }
    return true;
}

// Runs the link start to its end: answers waited for, its pauses reached by moving the clock to
// the next timer. False when it stopped short (no answer, nothing left to wait for).
inline bool SettleStart(win32::ManualLoop& loop) {
    for (;;) {
        if (!AwaitExchange(loop)) return false;
        if (!modSkyrend::StartInProgress()) return true;
        const auto next = loop.NextDue();
        if (!next) return false;
        loop.Advance(*next > loop.Now() ? *next - loop.Now() : 0);
    }
}

// One tick of the data clock and its frame.
inline bool Tick(win32::ManualLoop& loop) {
    loop.Advance(modSkyrend::kDataClockMs);
    return AwaitExchange(loop);
}

}  // namespace linktest
