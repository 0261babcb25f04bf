#pragma once

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "performance/PerfContext.h"
#include "performance/PerfTables.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "platform/vb/Error.h"
#include "tests/shell/TempFolder.h"

namespace perftest {

// The Basic error number f raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

// The shipped share folder with the sample aircraft.
inline std::string SampleShare() {
    return std::string(SKYREND_SOURCE_DIR) + "/data/FMS/";
}

// Points the table look-ups at a share folder for the life of the object.
class ShareScope {
  public:
    explicit ShareScope(const std::string& folder) { performance::SetShareFolderOverride(folder); }
    ~ShareScope() { performance::SetShareFolderOverride(std::nullopt); }
};

// The sample aircraft, loaded from its file.
inline clsAcft LoadSample() {
    clsAcft a;
    a.filename = performance::ShareFolder() + "acft\\Twinjet\\Twinjet.acf";
    for (const char* s : clsAcft::SectionNames()) a.ReadAcftSection(a.filename, s);
    return a;
}

// Airport temperatures as a new airport record derives them from the outside air temperature
// on the ground at its elevation.
inline performance::AirportData Airport(int16_t elevation, int16_t oat) {
    performance::AirportData d;
    d.RwElev = elevation;
    d.AptTempGL = oat;
    d.AptTempMSL = static_cast<int16_t>(std::lround(std::nearbyint(elevation * 2 / 1000.0 + oat)));
    d.AptTempLL = static_cast<int16_t>(d.AptTempMSL - 6);
    d.AptTempFL = static_cast<int16_t>(std::nearbyint(d.AptTempMSL / 30.0 * 6 - 60));
    return d;
}

// Settings as the shipped plan.cfg has them.
inline clsCfg SampleSettings(int32_t payload) {
    clsCfg c;
    c.AcftPld = payload;
    c.TFuelResPerc = 5;
    c.HoldTime = 30;
    c.SetThRedAltitude(1500);
    return c;
}

}  // namespace perftest
