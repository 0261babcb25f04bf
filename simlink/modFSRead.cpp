#include "simlink/modFSRead.h"

#include "simlink/clsFSUIPC.h"
#include "simlink/modSkyrend.h"

namespace modFSRead {

void PeekAll(clsFSUIPC& link, FsReadBuffers& buffers) {
    int32_t dwresult = 0;
    // A refused request simply misses from the batch; only the send decides.
    QueueReadSet(buffers, link.Offset_APHeading(), [&](int32_t offset, int32_t count, void* dest) {
        int32_t code = 0;
        link.QueueRead(offset, count, dest, code);
    });
    if (link.ProcessRequests(dwresult)) return;
    simlink::StopDataClock();
    simlink::StopPanelTimer();
    simlink::LinkLost(link, "FSUIPC Process error: " + link.IpcErrorText(dwresult), dwresult);
}

}  // namespace modFSRead

void clsFSUIPC::PeekAll() {
    modFSRead::PeekAll(*this, FlightData().Fs);
}
