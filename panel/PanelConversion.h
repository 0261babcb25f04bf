#pragma once
// Conversion of the current panel to another screen resolution: every gauge's file rewritten
// with its position scaled by the new to old resolution on each axis, its size and font sizes
// by the vertical ratio (a 2D gauge's width by the horizontal one), and the new resolution
// written into the panel file. doconvert and SetConversionMenuChecks are declared with the
// loader's entry points (PanelLoader.h).

#include "panel/PanelGauge.h"

namespace panel {

void convertgauges(const GaugeCollection& collection, float height, float width);

// The design resolution of the panel loaded last ([General] XRes and YRes): the old resolution
// of a conversion where the main window is not there to give it.
struct Resolution {
    float width = 0, height = 0;
};
Resolution& LoadedResolution();
// A label's record scaled: the whole record, font block and active colours included.
void ConvVBCont(PanelGauge label, float verticalFactor, float horizontalFactor);

}  // namespace panel
