#pragma once
// The engine and fuel instruments: what the panel calls of them. Install() fills the panel's
// entries for this family (the display routine DisplayEng and the loader's set-up passes for the
// fuel, engine, readout and tape gauges); apps/ calls it once at start-up.
//
// The family's element tables, one place each:
//   needle gauges   EngineNeedles.cpp  (kNeedleKinds, kStyles, kBugs)
//   tape presets    TapePresets.cpp    (one table of element settings per preset)
//   tape display    TapeDisplay.cpp    (kTapes, the ten limit rules kRules)
//   readouts        DigitalReadouts.cpp (kReadouts)
//   indicators      EngineIndicators.cpp (kStarterRows, kTankRows)
//   display order   DisplayEng.cpp     (kCycle, the 41 kinds of one engine's step)

#include <cstdint>

#include "panel/PanelGauge.h"

namespace engine {

// Fills panel::Svc().Display.DisplayEng and panel::Loader().Setup's InitFuel, InitEng,
// InitDigitals and InitTapes.
void Install();

// Brings every engine instrument of every engine up to date from the last frame and draws the
// 3D ones. A gauge that fails is skipped for the cycle and reported; the others go on.
void DisplayEng();

// The thrust target of engine index 0 to 3 from its throttle (a reverse setting gives the
// forward target); error 9 for another index. Both give the same value.
float GetN1Target(int16_t index);
float GetEPRTarget(int16_t index);

}  // namespace engine
