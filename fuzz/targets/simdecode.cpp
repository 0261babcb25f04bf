// The simulator's replies decoded: the bytes of every read of the FS or the X-Plane read set
// come from the input, in batch order, as the link delivers them; the decoder turns them into
// the flight-data frame. What must hold: decoding never breaks memory or raises; the frame is
// "Data", the general fields, one block per engine (at most four), the tail and "end", each
// token followed by exactly one separator, so the panel finds every field at its place.
//
// Input: one byte of engine count, one of simulator code, one choosing FS or X-Plane and the
// locale, then the reply bytes.

#include <algorithm>

#include "fuzz/FuzzSupport.h"
#include "fuzz/SimReplies.h"
#include "platform/win32/NumberFormat.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "simlink/modSkyrend.h"

namespace {

void CheckFrame(const FlightDataGlobals& g) {
    const std::string& f = g.SimDataFrame;
    FUZZ_CHECK(f.rfind("Data ", 0) == 0);
    FUZZ_CHECK(f.size() >= 4 && f.compare(f.size() - 4, 4, "end ") == 0);
    long separators = std::count(f.begin(), f.end(), SimDataFrame::kFieldSeparator);
    int blocks = SimDataFrame::EngineBlockCount(g.EngineCount);
    FUZZ_CHECK(separators == SimDataFrame::TokenCount(blocks));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The decoders alone: what they would say goes nowhere.
    simlink::Host() = simlink::HeadlessHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz::Input in(data, size);
    FlightDataGlobals g;
    g.EngineCount = static_cast<int8_t>(in.Byte());
    g.SimVersionCode = static_cast<int16_t>(in.Byte() % 16);
    uint8_t mode = in.Byte();
    win32::NumberFormat::Scope locale(mode & 2 ? ',' : '.', mode & 2 ? '.' : ',');
    std::string replies = in.Rest();
    fuzz::DecodeReplies(g, mode & 1, replies);
    CheckFrame(g);
    return 0;
}
