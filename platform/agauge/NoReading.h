#pragma once
// A value without a reading: the simulator sent none that fits, or none yet. It is handed to a
// gauge element's value input as a NaN, and every element kind shows it the one way: a needle,
// tic ring (tape, drum, card), bug, annular, icon or picture is taken off until a value comes
// again, and a readout that would show the number shows kNoReadingText instead.

#include <cmath>
#include <limits>
#include <string>

namespace noreading {

// What a readout shows for a value without a reading.
inline constexpr char kText[] = "---";

// The value handed to an element for "no reading".
inline constexpr double kValue = std::numeric_limits<double>::quiet_NaN();

// Whether `v` carries no reading: a NaN, or an infinity, which no element can place either.
inline bool Is(double v) {
    return !std::isfinite(v);
}

// `v` while `reading`, else the value without a reading.
inline double Or(bool reading, double v) {
    return reading ? v : kValue;
}

}  // namespace noreading
