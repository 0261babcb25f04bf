#pragma once
// The digital engine readouts: twelve kinds of small 2D gauge, one number of one engine each
// (oil quantity, hydraulic pressure and quantity, EGT, fuel flow, oil pressure and temperature,
// vibration, fuel used, fuel temperature, N1, N2). The kinds are rows of a table: their value,
// whether the readout's scalar applies, how the number is rounded and whether the box follows
// the panel power with it.

#include <string_view>

#include "panel/PanelGauge.h"

namespace agauge {
class AGauge;
}

namespace engine {

// Sets one readout up from its record; failures are shown and logged as "Init Dig: ...", with
// what was set before them kept.
void InitDigitals(panel::PanelGauge gauge);

struct ReadoutKind;
// The rule of a readout by its control array's name; nullptr for another name.
const ReadoutKind* FindReadoutKind(std::string_view name);
// Shows engine index e's value on its readout (the control repaints itself).
void RunReadoutKind(const ReadoutKind& kind, agauge::AGauge& readout, int e);

}  // namespace engine
