#include "performance/clsCfg.h"

#include "shell/clsIniRw.h"

void clsCfg::WriteCfgSection(const std::string& file, const std::string& section, float mapLat,
                             float mapLon) {
    if (section != "Position") return;
    clsIniRw::WriteIniValue(section, "Latitude", vb::Variant(mapLat), file);
    clsIniRw::WriteIniValue(section, "Longitude", vb::Variant(mapLon), file);
}
