#pragma once
// Pieces the engine 2D gauges' set-ups share when they read their .cfg records one by one.

#include <cstdint>
#include <optional>
#include <string>

#include "panel/CfgRecord.h"
#include "panel/PanelGauge.h"

namespace agauge {
class AGauge;
}

namespace engine {

// The start of every engine 2D gauge's set-up: the panel's frame colour, then the gauge's record
// opened (nothing, after the "File error" message, when it is missing) and its shape line read.
std::optional<cfg::Reader> OpenRecord(agauge::AGauge& gauge, const panel::PanelGauge& handle);

// The next record's value as a single-precision number (error 62 past the end, 13 for a value
// that is no number).
float NextNumber(cfg::Reader& file);
// The next record's value as a colour number (the nearest whole number, halves to even).
int32_t NextColour(cfg::Reader& file);

// The fonts record already read: "All" and one block per font of the control, or (an older
// file) font 0's size followed by one more record with font 1's size.
void ReadFonts(agauge::AGauge& gauge, cfg::Reader& file, const cfg::Record& fontsRecord);

// The records from "Top: " to "Height: " (after the shape and, where the file has one, the
// picture): place, frame and bevel, and the height, which is returned.
float ReadPlaceAndFrame(agauge::AGauge& gauge, cfg::Reader& file, float top);

// The optional "Width: " record: the width it holds, else the control's height (a square
// gauge), with the record after it (the fonts record) returned in `next`.
float ReadWidth(agauge::AGauge& gauge, cfg::Reader& file, cfg::Record& next);

}  // namespace engine
