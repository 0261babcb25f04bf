#pragma once

// The values a stick sends: an axis position turned into the value of its function code, and
// the value of a push button, which for the radio swap codes first swaps the active and
// standby values of one of the panel's radio displays.

#include <cstdint>

#include "platform/vb/Variant.h"

namespace modClient {

// The value of a function code for a shaped axis position v (0 to 32767): a 16-bit integer, a
// Single, a Double (the radio fraction snaps) or Empty for codes without a rule. Raises what
// the flap table raises (error 9 for a detent count beyond its records).
vb::Variant AxisToSimValue(int16_t code, float v);

// For the codes 46, 95, 100, 12 and 120 swaps the active and standby values of radio display
// 0, 1, 2, 3 or 4 and returns the new active value; for every other code, and while no panel
// is loaded, returns value as a Single.
float SwapRadioStandby(int16_t code, const int16_t& value);

}  // namespace modClient
