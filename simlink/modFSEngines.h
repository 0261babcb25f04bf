#pragma once

#include "simlink/FlightDataGlobals.h"

// The FS engines: each engine's raw values into its EngineRecord, and one frame block per
// engine onto EngineBlocksText.
namespace modFSEngines {

// Decodes one engine (1..4) into g.EngineRecords[engine], field by field.
void DecodeEngine(FlightDataGlobals& g, int engine);

// Engines 1 to the engine count (at most four), each followed by its block; with a count of 0
// all four are decoded and no block is written.
void DecodeEngines(FlightDataGlobals& g);

}  // namespace modFSEngines
