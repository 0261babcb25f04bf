#pragma once

#include "simlink/FlightDataGlobals.h"

// Wires the read sets and decoders into the data clock: the link start's records reset, the
// FS tick and the X-Plane tick, all on the run's one FlightData() and the one link.
namespace SimExchanges {

// Installs the three exchange hooks of modSkyrend (call once at program start, before the
// simulator link starts).
void Install();

// The link start keeps its values in modSkyrend::StartValues(); the decoders work on the
// context. These copy them in before a tick and back out after it (the FS tick refreshes the
// engine count and the flap increment).
void LoadStartValues(FlightDataGlobals& g);
void StoreStartValues(const FlightDataGlobals& g);

}  // namespace SimExchanges
