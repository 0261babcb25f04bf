#pragma once
// Saving the panel's gauges into their files: one gauge, one label, one collection, the whole
// panel. 3D gauges through their family's save class into their definition file, 2D gauges and
// labels as .cfg records. The set-up dialog's position corrections (offsets, the zero box) are
// applied to each enabled gauge as it is saved. A gauge whose save fails is reported ("Save
// gauges: ", "Save VBC: ") with its old file whole, and a collection's save goes on with the
// next one.

#include "panel/PanelGauge.h"

namespace panel {

void SaveGauges(PanelGauge gauge, float verticalFactor, float horizontalFactor);
void SaveVBCont(PanelGauge label);
// SaveAllGauges (one collection) is declared with the loader's entry points (PanelLoader.h).
void SaveBatch();

}  // namespace panel
