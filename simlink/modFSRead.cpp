/*
 * Fetches the FS read set in one batch, either waiting for the replies or continuing through a
 * callback, and ends the program when the batch fails.
 */
#include "simlink/modFSRead.h"

#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"

namespace modFSRead {

namespace {

void FsQueue(clsFSUIPC& link, FsReadBuffers& buffers) {
    // A refused request simply misses from the batch; only the send decides.
    QueueReadSet(buffers, link.Offset_APHeading(), [&](int32_t offset, int32_t count, void* dest) {
        int32_t code = 0;
        link.QueueRead(offset, count, dest, code);
    });
}

[[noreturn]] void FsReadSetFailed(clsFSUIPC& link, int32_t dwresult) {
    // Both timers stop first because LinkLost opens a message box, and no tick should start behind
    // it.
    simlink::StopDataClock();
    simlink::StopPanelTimer();
    simlink::LinkLost(link, "FSUIPC Process error: " + link.IpcErrorText(dwresult), dwresult);
}

}  // namespace

void PeekAll(clsFSUIPC& link, FsReadBuffers& buffers) {
    int32_t dwresult = 0;
    FsQueue(link, buffers);
    if (!link.ProcessRequests(dwresult)) FsReadSetFailed(link, dwresult);
}

void BeginPeekAll(clsFSUIPC& link, FsReadBuffers& buffers, std::function<void()> delivered) {
    // Queuing zeroes the buffers at once, so they must not be decoded until delivered runs.
    FsQueue(link, buffers);
    link.SendQueued(std::move(delivered), [&link](int32_t code) { FsReadSetFailed(link, code); });
}

}  // namespace modFSRead

void clsFSUIPC::PeekAll() {
    modFSRead::PeekAll(*this, FlightData().Fs);
}
