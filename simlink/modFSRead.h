#pragma once

#include <cstdint>
#include <functional>

#include "simlink/FlightDataGlobals.h"

// The FS read set: everything one FS tick decodes, fetched as one batch of 117 reads into the
// receive buffers. clsFSUIPC::PeekAll queues it on the link and sends it.
namespace modFSRead {

constexpr int kRequestCount = 117;

// Zeroes every receive buffer and hands each of the 117 reads, in batch order, to
// queue(offset, count, destination). The replies must be copied in that order (a later
// reply wins where two overlap). apOffset is the link's autopilot block offset (0x07CC).
template <class Queue>
void QueueReadSet(FsReadBuffers& b, int32_t apOffset, Queue&& queue) {
    b.TimeBytes.fill(0);
    for (int k = 0; k < 5; ++k) queue(0x0238 + k, 1, &b.TimeBytes[1 + k]);
    b.MainBlock.fill(0);
    queue(0x0264, 4352, &b.MainBlock[1]);
    b.ApBlock.fill(0);
    queue(apOffset, 16, &b.ApBlock[1]);
    b.EngineDoubles.fill(0);
    static constexpr int32_t kEngineDoubles[8] = {0x08E8, 0x0918, 0x0980, 0x09B0,
                                                  0x0A18, 0x0A48, 0x0AB0, 0x0AE0};
    for (int k = 0; k < 8; ++k) queue(kEngineDoubles[k], 8, &b.EngineDoubles[1 + k]);
    b.SimDoubles.fill(0);
    int d = 0;
    // Four engine areas of eight doubles and one more at +0x60 each.
    for (int32_t area = 0x2000; area <= 0x2300; area += 0x100) {
        for (int k = 0; k < 8; ++k) queue(area + 8 * k, 8, &b.SimDoubles[d++]);
        queue(area + 0x60, 8, &b.SimDoubles[d++]);
    }
    static constexpr int32_t kMoreDoubles[] = {0x2408, 0x2508, 0x2608, 0x2708, 0x3B70, 0x3AB0,
                                               0x39F0, 0x3930, 0x2EE8, 0x2EF0, 0x30C0, 0x2EB0,
                                               0x2EC0, 0x0B18, 0x2824, 0x282C, 0x2834};
    for (int32_t o : kMoreDoubles) queue(o, 8, &b.SimDoubles[d++]);
    for (int k = 0; k < 16; ++k) queue(0x2840 + 8 * k, 8, &b.SimDoubles[d++]);
    queue(0x661A, 8, &b.SimDoubles[d++]);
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
    queue(0x3BF4, 2, &b.MiscBytes[23]);
    queue(0x2F80, 2, &b.MiscBytes[24]);  // its second byte lands on the spare index 25
    b.Block3100.fill(0);
    queue(0x3100, 37, &b.Block3100[1]);
    b.Block3000.fill(0);
    queue(0x3000, 96, &b.Block3000[1]);
    b.Block3366.fill(0);
    queue(0x3366, 16, &b.Block3366[1]);
    b.AircraftPathBytes.fill(0);
    queue(0x3C00, 256, &b.AircraftPathBytes[1]);
}

}  // namespace modFSRead

class clsFSUIPC;

namespace modFSRead {

// Queues the read set on the link and sends it as one batch. When the batch fails, the data
// clock and the panel timer stop, the log gets "FSUIPC Process error" and the error text, and
// the program ends (simlink::EndProgram).
void PeekAll(clsFSUIPC& link, FsReadBuffers& buffers);
// The same with the send on the link thread: delivered runs on the loop once the buffers hold
// the replies; a failed batch fails as PeekAll's does.
void BeginPeekAll(clsFSUIPC& link, FsReadBuffers& buffers, std::function<void()> delivered);

}  // namespace modFSRead
