#pragma once

// Great circles worked out apart from the route engine, for the checks of what EXEC flies (the
// CDU tests and the key fuzz target): the haversine formula and the initial course on the
// planner's sphere of 60 NM to the degree.
#include <algorithm>
#include <cmath>

namespace cdutool {

inline constexpr double kRad = 3.14159265358979323846 / 180.0;

// The distance in NM between two points given in degrees.
inline double GreatCircleNm(double lat1, double lon1, double lat2, double lon2) {
    constexpr double kEarthNm = 60.0 / kRad;
    const double a = std::pow(std::sin((lat2 - lat1) * kRad / 2), 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) *
                         std::pow(std::sin((lon2 - lon1) * kRad / 2), 2);
    return 2 * kEarthNm * std::asin(std::min(1.0, std::sqrt(a)));
}

// The initial true course of that great circle, 0 to 360 degrees.
inline double GreatCircleCourse(double lat1, double lon1, double lat2, double lon2) {
    const double dl = (lon2 - lon1) * kRad;
    const double c = std::atan2(std::sin(dl) * std::cos(lat2 * kRad),
                                std::cos(lat1 * kRad) * std::sin(lat2 * kRad) -
                                    std::sin(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos(dl));
    return std::fmod(c / kRad + 360.0, 360.0);
}

}  // namespace cdutool
