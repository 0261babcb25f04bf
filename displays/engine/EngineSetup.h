#pragma once
// The set-up of the engine and fuel 3D gauges: place and size from the [Panel] section of the
// gauge definition file, a square render target of the longer side, then the device and the
// first full build. A gauge whose device cannot be made is reported and left inert.

#include "panel/PanelGauge.h"

namespace engine {

// One member of the engine collection: EngInd and EngAnn go to their own set-up, a disabled
// gauge is left alone; failures are shown and logged as "Init Eng: ...".
void InitEng(panel::PanelGauge gauge);
// Every enabled member of the fuel collection (custom, fuel and second fuel gauges); one that
// fails is reported as "Init Fuel: ..." and the others are set up. It runs once per panel load,
// before the engine gauges, and starts the engine instruments' state afresh.
void InitFuel();

}  // namespace engine
