#pragma once
// The engine status indicator (EngInd: the magneto or starter row, the anti-ice row, the tank
// row, each a lamp with its caption) and the engine annunciator (EngAnn: three lamps that light
// yellow with black lettering), with their set-up from the .cfg record.

#include "panel/PanelGauge.h"

namespace agauge {
class AGauge;
}

namespace engine {

// Sets an EngInd or EngAnn up from its record; failures are shown and logged as
// "Init EngInd: ...".
void InitEngIndicators(panel::PanelGauge gauge);

// The rows of EngInd and the lamps of EngAnn for engine index e.
void ShowEngineIndicator(agauge::AGauge& indicator, int e);
void ShowEngineAnnunciator(agauge::AGauge& annunciator, int e);

}  // namespace engine
