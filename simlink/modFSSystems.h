#pragma once

#include "simlink/FlightDataGlobals.h"

// The FS tail: flight controls, flaps and gear, idents, time, environment, switches, the
// electrical system and the autopilot mode words, and the tail tables the frame reads.
namespace modFSSystems {

void DecodeSystems(FlightDataGlobals& g);

// The selected engine: the number of the highest set bit among bits 0 to 3, or 0.
int SelectedEngine(uint8_t bits);

// The three autopilot mode words, computed afresh from the hold flags; a word whose weighted
// sum does not fit an Integer is 0.
void BuildModeWords(FlightDataGlobals& g);

// The tail tables filled from the decoded values (shared with the X-Plane tick).
void FillSystemTailValues(FlightDataGlobals& g);

// The fuel on board (frame field 43) from every tank's level and capacity and the fuel's
// weight, on both links: an auxiliary tank of no capacity holds nothing, and the total has no
// value in a tick where one of them has none.
void WorkOutTotalFuel(FlightDataGlobals& g);

}  // namespace modFSSystems
