#pragma once
// The set-up of the engine tapes from their .cfg records: frame, place, size and fonts, the
// preset of the tape's family and layout, then the stored scale maximum, limit marks, scalar
// and colours (the oil tapes' through their family's settings reader). Records are taken in
// the order the gauge writer puts them; only the optional ones are recognised by their label.

#include "panel/PanelGauge.h"

namespace agauge {
class AGauge;
}
namespace cfg {
class Reader;
}

namespace engine {

// Sets one tape up from its record; failures are shown and logged as "Init Tapes: ...", with
// what was set before them kept.
void InitTapes(panel::PanelGauge gauge);

// The oil tapes' settings readers: the nine records from "ScaleMin: " to "TapeColor: ", taken
// by position. Errors reach the caller.
void Read747TapeCol(agauge::AGauge& tape, cfg::Reader& file);
void Read737TapeCol(agauge::AGauge& tape, cfg::Reader& file);
void ReadF100TapeCol(agauge::AGauge& tape, cfg::Reader& file);

// True for the names of the four EPR-kind tapes (tpEPR, tpN1, tpN2, tpEGT) and of the four
// oil-kind tapes (tpOilT, tpOilP, tpOilQ, tpVib).
bool IsEprKindTape(std::string_view name);
bool IsOilKindTape(std::string_view name);

}  // namespace engine
