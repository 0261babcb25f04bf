#pragma once
// The loader's own set-up of each gauge family, run where the family's set-up routine is not
// installed (LoaderServices.h): it places every gauge from its file and draws it once in its
// set-up state. The families' own routines replace it with their full set-up.

#include "panel/PanelGauge.h"

namespace panel::thin {

// A 3D gauge: place and size from its definition file's [Panel], its device, its scene, one
// frame. False (after the "File error" message) when the file is missing.
bool Setup3D(PanelGauge gauge, const std::string& file);
// A 2D gauge: frame, place, size and fonts from its .cfg record.
void Setup2D(PanelGauge gauge);

void InitGlass(const std::string& gaugeName);
void InitAcf();
void InitNav();
void InitFuel();
void InitGauge2D(PanelGauge gauge, const char* prefix);
void InitEng(PanelGauge gauge);

}  // namespace panel::thin
