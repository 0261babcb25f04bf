#pragma once
// Saving the panel's gauges into their files: one gauge, one label, one collection, the whole
// panel. 3D gauges through their family's save class into their definition file, 2D gauges and
// labels as .cfg records. The set-up dialog's position corrections (offsets, the zero box) are
// applied to each enabled gauge as it is saved. A gauge whose save fails is reported ("Save
// gauges: ", "Save VBC: ") with its old file whole, and a collection's save goes on with the
// next one.

#include <functional>
#include <optional>
#include <string>

#include "panel/PanelGauge.h"

namespace panel {

// What a save writes of a gauge besides its place and size. A live gauge carries what the
// panel's own routines put into it (the readings, the panel's frame colour, flags the display
// switches), which is not the gauge's design: so a 3D gauge's save writes its [Panel] Top,
// Left, Height and Width and, of every other key, only those the choice names; the file keeps
// the rest as it holds it. Without a choice a 2D gauge's record is written whole.
struct SaveChoice {
    // A 3D gauge: whether to write a key with the text the gauge writer gives it.
    std::function<bool(const std::string& section, const std::string& key, const std::string& text)>
        writesKey;
    // A 2D gauge: its record as it was when the edit began (cfg::Encode of its GaugeRecord).
    // The record's lines that differ between then and now are written; the others keep what
    // the file holds.
    std::optional<std::string> recordBefore;
    // Only the gauge's place: a 3D gauge's file keeps its [Panel] Height and Width as it holds
    // them (a move changes no size).
    bool placeOnly = false;
};

// The file a gauge of the panel's collections is saved into (a label's or 2D gauge's record, a
// 3D gauge's definition file); empty for one that has none.
std::string GaugeFile(const PanelGauge& gauge);

void SaveGauges(PanelGauge gauge, float verticalFactor, float horizontalFactor,
                const SaveChoice* choice = nullptr);
// A label's record; with a choice holding recordBefore, only its lines that changed.
void SaveVBCont(PanelGauge label, const SaveChoice* choice = nullptr);
// SaveAllGauges (one collection) is declared with the loader's entry points (PanelLoader.h).
// The set-up's batch save moves the gauges on show by its offsets (or to 0, 0) and writes their
// new places, nothing else: what the panel put into its live gauges while it flew (readings,
// colours it switched, a radio's own layout) is no design of the user's, and a gauge that is not
// shown is neither moved nor written.
void SaveBatch();

}  // namespace panel
