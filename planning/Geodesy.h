#pragma once
// The earth formulas of the program and of the simulator stand-in: great circles on a sphere
// whose nautical mile is a minute of arc (60 NM to the degree), positions in degrees, true
// courses in degrees clockwise from north. The flight planner's legs, the map's and the FMS's
// distances and the stand-in's radios and flight all measure with these, so that a distance
// the stand-in flies is the distance the panel reads.

namespace geodesy {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kRad = kPi / 180;  // a degree in radians
inline constexpr double kNmPerDegree = 60;
inline constexpr double kMetresPerNm = 1852;
inline constexpr double kFeetPerNm = kMetresPerNm / 0.3048;

struct Position {
    double lat = 0, lon = 0;
};

// The great-circle distance between two positions, NM.
double DistanceNm(double lat1, double lon1, double lat2, double lon2);
// The true course at the first position of the great circle to the second, 0 to 360.
double CourseDeg(double lat1, double lon1, double lat2, double lon2);
// The point `nm` NM from a position along the great circle of a true course; its longitude
// within -180..180.
Position PointOnCourse(double lat, double lon, double course, double nm);
// The point at `fraction` (0 to 1) of the great circle from the first position to the second,
// longitude within -180..180; the start for two points at one place or opposite ones.
Position PointAlong(double lat1, double lon1, double lat2, double lon2, double fraction);

// An angle in degrees within -180..180, or within 0..360.
double Wrap180(double deg);
double Wrap360(double deg);

}  // namespace geodesy
