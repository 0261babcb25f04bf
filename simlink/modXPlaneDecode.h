#pragma once

#include <cstdint>
#include <functional>

#include "simlink/FlightDataGlobals.h"

// The X-Plane exchange: the X-Plane read set decoded into the same flight-data globals the FS
// tick fills, and the same frame, token for token.
namespace modXPlaneDecode {

// The computer's local time of day, read once per tick.
struct TimeOfDay {
    int Hour = 0, Minute = 0, Second = 0;
};
TimeOfDay LocalTimeOfDay();

// Decodes what the X-Plane read set left in g.Xp and g.Fs and rebuilds g.SimDataFrame; the
// time words come from `now`.
void Decode(FlightDataGlobals& g, const TimeOfDay& now);

}  // namespace modXPlaneDecode
