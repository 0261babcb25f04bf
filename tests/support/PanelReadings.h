#pragma once
// What a pilot reads off the panel's gauges in the tests of values the simulator sends that are
// no number: a readout's text, whether a needle shows, and the doubles such a value is sent as.

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelGauge.h"
#include "platform/agauge/AGauge.h"
#include "tools/simserver/Assignment.h"

namespace readings {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// A double the simulator holds at an offset.
inline simserver::Assignment Double(uint32_t offset, double v) {
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &v, 8);
    return {offset, bytes};
}

// The text of a 2D readout.
inline std::string Readout(agauge::AGauge& g) {
    g.CaptionID(0);
    return g.CaptionText();
}

// Whether a 3D gauge's first needle shows.
inline bool NeedleShown(panel::VistrelControl& c) {
    UserVistrel& g = c.Gauge();
    g.NeedleID(0);
    return g.NeedleOn();
}

}  // namespace readings
