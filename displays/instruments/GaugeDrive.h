#pragma once
// How a display routine drives one 3D gauge of the panel window: only while the gauge is shown
// (and its failure flag, where it has one, reads 0), trapped on its own so that a failing gauge
// is reported and skipped, and drawn once when its values are set.

#include <cstdint>

#include "displays/instruments/InstrumentCommon.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelGauge.h"
#include "panel/PanelState.h"

namespace instruments {

// No failure flag gates the gauge.
inline constexpr int32_t kNoFlag = 0;

template <class Work>
void DriveGauge(panel::VistrelControl& control, const char* prefix, const panel::PanelState& s,
                int32_t flagSlot, Work&& work) {
    panel::TrapGauge(panel::PanelGauge(control), prefix, [&] {
        if (!control.Visible()) return;
        if (flagSlot != kNoFlag && !FlagReadsZero(s, flagSlot)) return;
        UserVistrel& g = control.Gauge();
        work(g);
        RenderGauge(g);
    });
}

}  // namespace instruments
