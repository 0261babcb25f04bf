#pragma once
// The simulator's replies to one read set, taken from a fuzz input: the bytes of every read in
// batch order as the link delivers them (0 once the input runs out), decoded into the frame.

#include <cstdint>
#include <string>

#include "simlink/FlightDataGlobals.h"
#include "simlink/modFSDecode.h"
#include "simlink/modFSRead.h"
#include "simlink/modXPlaneDecode.h"
#include "simlink/modXPlaneRead.h"

namespace fuzz {

inline void DecodeReplies(FlightDataGlobals& g, bool xplane, const std::string& replies) {
    size_t at = 0;
    auto deliver = [&](int32_t, int32_t count, void* dest) {
        auto* d = static_cast<uint8_t*>(dest);
        for (int32_t i = 0; i < count; ++i)
            d[i] = at < replies.size() ? static_cast<uint8_t>(replies[at++]) : 0;
    };
    if (xplane) {
        modXPlaneRead::QueueReadSet(g.Xp, g.Fs, 0x07CC, deliver);
        modXPlaneDecode::Decode(g, {12, 34, 56});
    } else {
        modFSRead::QueueReadSet(g.Fs, 0x07CC, deliver);
        modFSDecode::Decode(g);
    }
}

}  // namespace fuzz
