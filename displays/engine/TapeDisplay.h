#pragma once
// The engine tapes on each display cycle: the engine's value smoothed and scaled, the pointer
// or the bar placed, the limit state (normal, amber, red) found by the tape's limit rule and
// shown in the tape's colours, and the numeric readout. The eight tapes and the ten limit rules
// are tables.

#include <string_view>

namespace agauge {
class AGauge;
}

namespace engine {

// Caption 2 of a tape or readout (its scalar) as a number; error 13 when it holds none.
float ReadCaptionValue(agauge::AGauge& gauge);

struct TapeKind;
// The rule of a tape by its control array's name; nullptr for another name.
const TapeKind* FindTapeKind(std::string_view name);
// Updates the tape of engine index e. The tape repaints itself; it gets no drawing call.
void RunTapeKind(const TapeKind& kind, agauge::AGauge& tape, int e);

}  // namespace engine
