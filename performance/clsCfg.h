#pragma once

#include <string>

// The planning settings file as the shell's exit uses it: the map position section. The
// aircraft performance subsystem replaces this with its full settings class.
class clsCfg {
  public:
    // Writes one section of plan.cfg; "Position" stores the map centre as "Latitude" and
    // "Longitude".
    static void WriteCfgSection(const std::string& file, const std::string& section, float mapLat,
                                float mapLon);
};
