#pragma once

#include <cstdint>
#include <functional>

#include "simlink/FlightDataGlobals.h"

class clsFSUIPC;

// The X-Plane read set (473 reads, one batch) and the X-Plane engine records.
namespace modXPlaneRead {

constexpr int kRequestCount = 473;

// Hands every read of the X-Plane read set to queue(offset, count, destination): first those
// into the fixed arrays, which are never cleared, then those into the shared buffers, each
// zeroed just before its first read. apOffset is the link's autopilot block offset.
template <class Queue>
void QueueReadSet(XPlaneArrays& x, FsReadBuffers& b, int32_t apOffset, Queue&& queue) {
    // A run of `n` elements from `first`, whose offsets rise by the request size.
    auto run = [&](auto& array, int first, int32_t offset, int n, int32_t size) {
        for (int k = 0; k < n; ++k) queue(offset + size * k, size, &array[first + k]);
    };
    run(x.XpLongs023B, 1, 0x023B, 2, 1);
    run(x.XpLongs0264, 1, 0x0264, 1, 2);
    run(x.XpLongs0264, 2, 0x0274, 1, 2);
    run(x.XpLongs0264, 3, 0x0278, 1, 2);
    run(x.XpBytes0280, 1, 0x0280, 2, 1);
    run(x.XpBytes0280, 3, 0x028C, 1, 1);
    run(x.XpBytes0280, 4, 0x029C, 1, 1);
    run(x.XpWords02A0, 1, 0x02A0, 1, 2);
    run(x.XpWords02A0, 2, 0x02B2, 1, 2);
    run(x.XpLongs02B4, 1, 0x02B4, 3, 4);
    run(x.XpLongs02B4, 4, 0x02C4, 2, 4);
    run(x.XpWords02D4, 1, 0x02D4, 3, 2);
    run(x.XpWords032C, 1, 0x032C, 1, 2);
    run(x.XpWords032C, 2, 0x0330, 1, 2);
    run(x.XpWords032C, 3, 0x0338, 6, 2);
    run(x.XpWords032C, 9, 0x034C, 7, 2);
    run(x.XpWords032C, 16, 0x035C, 1, 2);
    run(x.XpWords032C, 17, 0x0366, 1, 2);
    run(x.XpBytes036C, 1, 0x036C, 3, 1);
    run(x.XpWords0372, 1, 0x0372, 2, 2);
    run(x.XpWords0372, 3, 0x0378, 1, 2);
    run(x.XpWords0372, 4, 0x037C, 1, 2);
    run(x.XpLongs0560, 1, 0x0560, 6, 4);
    run(x.XpLongs0578, 1, 0x0578, 3, 4);
    run(x.XpBytes0609, 1, 0x0609, 1, 1);
    run(x.XpLongs0760, 1, 0x0760, 27, 4);
    run(x.XpWords07CC, 1, apOffset, 1, 2);
    run(x.XpLongs07D0, 1, 0x07D0, 4, 4);
    run(x.XpWords07E2, 1, 0x07E2, 1, 2);
    run(x.XpLongs07E4, 1, 0x07E4, 3, 4);
    run(x.XpWords07F2, 1, 0x07F2, 1, 2);
    run(x.XpLongs07F4, 1, 0x07F4, 1, 4);
    run(x.XpWords07FA, 1, 0x07FA, 1, 2);
    run(x.XpLongs07FC, 1, 0x07FC, 7, 4);
    run(x.XpLongs07FC, 8, 0x0830, 1, 4);
    run(x.XpWords0870, 1, 0x0870, 2, 2);
    run(x.XpBytes0888, 1, 0x0888, 1, 1);
    for (int e = 1; e <= 4; ++e) {
        const int32_t step = 0x98 * (e - 1);
        auto& w = x.XpEngineWords[e];
        run(w, 1, 0x088C + step, 7, 2);
        run(w, 8, 0x08A0 + step, 1, 2);
        run(w, 9, 0x08B2 + step, 1, 2);
        run(w, 10, 0x08B8 + step, 5, 2);
        run(w, 15, 0x08C8 + step, 1, 2);
        run(x.XpEngineLongsA[e], 1, 0x08D0 + step, 4, 4);
        run(x.XpEngineDouble[e], 1, 0x08E8 + step, 1, 8);
        run(x.XpEngineLongsB[e], 1, 0x08F0 + step, 3, 4);
        run(x.XpEngineLongsB[e], 4, 0x0900 + step, 3, 4);
    }
    run(x.XpWords0AEC, 1, 0x0AEC, 1, 2);
    run(x.XpWords0AEC, 2, 0x0AF0, 1, 2);
    run(x.XpWords0AEC, 3, 0x0AF4, 1, 2);
    run(x.XpWords0AEC, 4, 0x0AF8, 1, 2);
    run(x.XpWords0AEC, 5, 0x0B00, 1, 2);
    run(x.XpWords0B20, 1, 0x0B20, 1, 2);
    run(x.XpWords0B20, 2, 0x0B24, 1, 2);
    run(x.XpWords0B20, 3, 0x0B4C, 1, 2);
    run(x.XpWords0B20, 4, 0x0B60, 1, 2);
    run(x.XpLongs0B74, 1, 0x0B74, 14, 4);
    run(x.XpWords0BAC, 1, 0x0BAC, 9, 2);
    run(x.XpWords0BAC, 10, 0x0BC0, 6, 2);
    run(x.XpLongs0BCC, 1, 0x0BCC, 12, 4);
    run(x.XpWords0C3E, 1, 0x0C3E, 1, 2);
    run(x.XpWords0C3E, 2, 0x0C44, 2, 2);
    run(x.XpBytes0C48, 1, 0x0C48, 5, 1);
    run(x.XpWords0C4E, 1, 0x0C4E, 2, 2);
    run(x.XpBytes0C59, 1, 0x0C59, 3, 1);
    run(x.XpBytes0C59, 4, 0x0C6E, 2, 1);
    run(x.XpWords0C5E, 1, 0x0C5E, 2, 2);
    run(x.XpWords0C5E, 3, 0x0C6A, 2, 2);
    run(x.XpWords0C5E, 5, 0x0C92, 1, 2);
    run(x.XpWords0C5E, 6, 0x0D0C, 1, 2);
    run(x.XpWords0D98, 1, 0x0D98, 1, 2);
    run(x.XpWords0D98, 2, 0x0D9C, 1, 2);
    run(x.XpWords0D98, 3, 0x0DD6, 5, 2);
    run(x.XpWords0D98, 8, 0x0DE2, 9, 2);
    run(x.XpWords0D98, 17, 0x0E5A, 8, 2);
    run(x.XpWords0D98, 25, 0x0E8A, 2, 2);
    run(x.XpWords0D98, 27, 0x0E90, 2, 2);
    run(x.XpWords0F1C, 1, 0x0F1C, 57, 2);
    run(x.XpWords11BA, 1, 0x11BA, 1, 2);
    run(x.XpWords11BA, 2, 0x11BE, 1, 2);
    run(x.XpWords11BA, 3, 0x11C6, 1, 2);
    run(x.XpWords11BA, 4, 0x11D0, 1, 2);

    // The shared buffers start every tick from zero.
    b.EngineDoubles.fill(0);
    static constexpr int32_t kEngineDoubles[8] = {0x08E8, 0x0918, 0x0980, 0x09B0,
                                                  0x0A18, 0x0A48, 0x0AB0, 0x0AE0};
    for (int k = 0; k < 8; ++k) queue(kEngineDoubles[k], 8, &b.EngineDoubles[1 + k]);
    b.SimDoubles.fill(0);
    int d = 0;
    for (int32_t area = 0x2000; area <= 0x2300; area += 0x100) {
        run(b.SimDoubles, d, area, 8, 8);
        d += 8;
        queue(area + 0x60, 8, &b.SimDoubles[d++]);
    }
    static constexpr int32_t kMoreDoubles[] = {0x2408, 0x2508, 0x2608, 0x2708, 0x3B70,
                                               0x3AB0, 0x39F0, 0x3930, 0x2EE8, 0x2EF0,
                                               0x30C0, 0x2EB0, 0x2EC0, 0x0B18};
    for (int32_t o : kMoreDoubles) queue(o, 8, &b.SimDoubles[d++]);
    run(b.SimDoubles, d, 0x2824, 3, 8);
    d += 3;
    run(b.SimDoubles, d, 0x2840, 16, 8);
    b.SimLongs.fill(0);
    queue(0x2EE0, 8, &b.SimLongs[1]);
    queue(0x281C, 4, &b.SimLongs[2]);
    queue(0x2E80, 4, &b.SimLongs[3]);
    queue(0x2E88, 4, &b.SimLongs[4]);
    queue(0x2EC8, 4, &b.SimLongs[5]);
    b.MiscBytes.fill(0);
    queue(0x3BFA, 2, &b.MiscBytes[1]);
    for (int k = 0; k < 18; ++k) queue(0x3BD6 + k, 2, &b.MiscBytes[3 + k]);
    queue(0x0B71, 2, &b.MiscBytes[21]);
    queue(0x32F8, 2, &b.MiscBytes[22]);
    b.Block3100.fill(0);
    queue(0x3100, 37, &b.Block3100[1]);
    b.Block3000.fill(0);
    queue(0x3000, 96, &b.Block3000[1]);
    b.Block3366.fill(0);
    queue(0x3366, 16, &b.Block3366[1]);
}

// Queues the read set on the link and sends it as one batch; a failed batch stops the data
// clock, logs "FSUIPC Process error" with the error text and ends the program.
void PeekAllXPlane(clsFSUIPC& link, FlightDataGlobals& g);
// The same with the send on the link thread: delivered runs on the loop once the arrays hold
// the replies; a failed batch fails as PeekAllXPlane's does.
void BeginPeekAllXPlane(clsFSUIPC& link, FlightDataGlobals& g, std::function<void()> delivered);

// Fills g.EngineRecords[engine] from that engine's four X-Plane arrays and the shared doubles.
// A conversion that overflows abandons the rest of that engine's fields for the tick.
void FillEngineRecord(FlightDataGlobals& g, int engine);

}  // namespace modXPlaneRead
