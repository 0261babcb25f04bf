#pragma once
// The fourteen looks of the engine tapes. A tape's .cfg record names only a family and a
// layout; the preset builds the look on the control: its size, its tics (ends, thickness,
// colour, float offset, scale, style), its scales' origins (and the oil tapes' orientation)
// and its captions' places, colours and fixed texts. The presets are tables of element
// settings; a preset sets only what its table names, so elements it leaves alone keep what an
// earlier preset or the set-up gave them.
//
// Layout code 1 is the mirrored layout (the readout on the other side of the scale); any other
// code gives the standard one. The two 747 EPR and N1 presets have one layout only.

#include <cstdint>
#include <string_view>

namespace agauge {
class AGauge;
}

namespace engine {

enum class TapePreset : uint8_t {
    Set747EPRType,
    Set747N1Type,
    SetF100EPRType,
    SetF100N1Type,
    Set747OilTType,
    Set747OilPType,
    Set737OilTType,
    Set737OilPType,
    Set737OilQType,
    Set737VibType,
    SetF100OilTType,
    SetF100OilPType,
    SetF100OilQ,
    SetF100VibType,
};

// Applies a preset to a tape control; errors of the control reach the caller with what was
// set before them kept.
void ApplyPreset(TapePreset preset, agauge::AGauge& tape, int16_t layoutCode = 0);
// The preset's name as the panel calls it ("Set747EPRType" ...).
std::string_view PresetName(TapePreset preset);

// Sets the control's width to 90 (the second argument is not used).
void SetTpWidthOK(agauge::AGauge& tape, int16_t unused);

}  // namespace engine
