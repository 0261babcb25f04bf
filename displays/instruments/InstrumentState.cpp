/*
 * Keeps the instruments' shared state in one heap object, created on first use and replaced whole
 * by a reset.
 */
#include "displays/instruments/InstrumentState.h"

#include <memory>

namespace instruments {

void InstrumentState::BeginPanelLoad() {
    for (auto& gauge : CustomNeedles)
        for (float& v : gauge) v = 0;
    ReferencePending = true;
    GearIndParked = false;
    FlapLinParked = false;
    NoReading.Clear();
}

namespace {
std::unique_ptr<InstrumentState>& Instance() {
    static std::unique_ptr<InstrumentState> s = std::make_unique<InstrumentState>();
    return s;
}
}  // namespace

InstrumentState& Instruments() {
    return *Instance();
}

// The old object is destroyed, so references obtained from Instruments(), Off() or TtgMode() must
// not be kept across this call.
void ResetInstruments() {
    Instance() = std::make_unique<InstrumentState>();
}

}  // namespace instruments
