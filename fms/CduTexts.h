#pragma once

// The number texts the CDU pages share.
#include <cstdint>
#include <optional>
#include <string>

namespace fms {

// A distance or time in tenths as a line of "--.-" shows it: "4.5", "0.0", "99.9".
std::string TenthsText(int32_t tenths);
// "FL" and the level; five entry boxes for level 0.
std::string CruiseLevelText(int32_t level);
// The N1 of both engines: the value to one decimal, "/", the same again.
std::string N1PairText(float n1);
// The aircraft's weights per unit of the weights the pages show and take.
inline constexpr float kPageWeightUnit = 453.0f;
// A weight of the aircraft's unit as the pages show it: divided by kPageWeightUnit, to one
// decimal.
std::string WeightText(float weight);
// The time of day a time in hours from now reaches, HHMM (the simulator's time of day is hours
// + minutes / 100), "z/", and the distance; without a time of day (none that has a reading)
// noreading::kText in place of HHMM.
std::string TimeAndDistanceText(float hours, int32_t distance, std::optional<float> gmt);

// One of the take-off flap settings of the trip's aircraft.
bool IsTakeoffFlapEntry(const std::string& text);

}  // namespace fms
