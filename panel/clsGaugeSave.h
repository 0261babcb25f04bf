#pragma once
// The save classes of the 3D gauges, one per gauge family: each brings the gauge's place and
// size on the panel into the control and writes the groups of its gauge definition file that
// the family keeps, in the family's order. The groups are written into a copy of the file that
// replaces it once they are all in: a save that fails on the way leaves the old file whole. Of
// what the groups hold, the file takes the place and size and the keys the save's choice names
// (panel/GaugeSaves.h); it keeps every other key as it was.

#include <string>

#include "panel/GaugeSaves.h"
#include "panel/PanelGauge.h"

namespace panel {

class clsGlassGauge {  // PFD, ND, CDU
  public:
    void SaveGauge(PanelGauge gauge, const std::string& iniFile, float verticalFactor,
                   float horizontalFactor, const SaveChoice* choice = nullptr);
};
class clsAcfGauge {  // aircraft gauges
  public:
    void SaveGauge(PanelGauge gauge, const std::string& iniFile, float verticalFactor,
                   float horizontalFactor, const SaveChoice* choice = nullptr);
};
class clsNavGauge {  // navigation gauges
  public:
    void SaveGauge(PanelGauge gauge, const std::string& iniFile, float verticalFactor,
                   float horizontalFactor, const SaveChoice* choice = nullptr);
};
class clsEngGauge {  // per-engine, fuel and custom gauges
  public:
    void SaveGauge(PanelGauge gauge, const std::string& iniFile, float verticalFactor,
                   float horizontalFactor, const SaveChoice* choice = nullptr);
};

// True when the path names an existing picture (gif, jpg, png or bmp, in any case); a named
// picture that does not exist costs a log line. Empty and "0" are no picture.
bool IsImageFile(const std::string& path);

}  // namespace panel
