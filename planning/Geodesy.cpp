/*
 * Turns positions in degrees into unit vectors from the earth's centre, does the great-circle work
 * there and turns the results back into degrees. Only the course is worked out directly from the
 * angles. Distances pass through the angle at the centre, which kNmPerDegree converts to and from
 * miles.
 */
#include "planning/Geodesy.h"

#include <algorithm>
#include <cmath>

namespace geodesy {

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 ToVec(double latDeg, double lonDeg) {
    const double la = latDeg * kRad, lo = lonDeg * kRad;
    return {std::cos(la) * std::cos(lo), std::cos(la) * std::sin(lo), std::sin(la)};
}

// atan2 keeps the poles and the 180-degree meridian exact: no division by cos(latitude).
Position ToPosition(const Vec3& v) {
    return {std::atan2(v.z, std::hypot(v.x, v.y)) / kRad, std::atan2(v.y, v.x) / kRad};
}

}  // namespace

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    const Vec3 a = ToVec(lat1, lon1), b = ToVec(lat2, lon2);
    const double cx = a.y * b.z - a.z * b.y, cy = a.z * b.x - a.x * b.z, cz = a.x * b.y - a.y * b.x;
    // The cross product's length is the sine of the angle, the dot product its cosine; using both
    // keeps very short and nearly opposite pairs accurate, where an arccosine would lose digits.
    // One degree along the equator gives 60.
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), a.x * b.x + a.y * b.y + a.z * b.z) /
           kRad * kNmPerDegree;
}

double CourseDeg(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * kRad, p2 = lat2 * kRad, dl = (lon2 - lon1) * kRad;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    // atan2 gives -180 to 180, so due west comes out as -90 and is wrapped to 270.
    return Wrap360(std::atan2(y, x) / kRad);
}

Position PointOnCourse(double lat, double lon, double course, double nm) {
    const double la = lat * kRad, lo = lon * kRad, c = course * kRad;
    const double d = nm / kNmPerDegree * kRad;
    const Vec3 p = ToVec(lat, lon);
    // North and east at the start, in the same frame; the course turns between them.
    const Vec3 north{-std::sin(la) * std::cos(lo), -std::sin(la) * std::sin(lo), std::cos(la)};
    const Vec3 east{-std::sin(lo), std::cos(lo), 0};
    const Vec3 t{std::cos(c) * north.x + std::sin(c) * east.x,
                 std::cos(c) * north.y + std::sin(c) * east.y,
                 std::cos(c) * north.z + std::sin(c) * east.z};
    return ToPosition({std::cos(d) * p.x + std::sin(d) * t.x, std::cos(d) * p.y + std::sin(d) * t.y,
                       std::cos(d) * p.z + std::sin(d) * t.z});
}

Position PointAlong(double lat1, double lon1, double lat2, double lon2, double fraction) {
    const Vec3 a = ToVec(lat1, lon1), b = ToVec(lat2, lon2);
    const double d = DistanceNm(lat1, lon1, lat2, lon2) / kNmPerDegree * kRad;
    const double sd = std::sin(d);
    // The weights below divide by this sine, which vanishes at 0 and 180 degrees.
    if (sd < 1e-12) return {lat1, Wrap180(lon1)};
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Halfway along a 90-degree arc both weights are 0.7071, which keeps the sum at unit length.
    const double wa = std::sin((1 - f) * d) / sd, wb = std::sin(f * d) / sd;
    return ToPosition({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z});
}

double Wrap180(double deg) {
    // Rounds to the nearest turn: 190 becomes -170, while 180 stays 180.
    return std::remainder(deg, 360.0);
}

double Wrap360(double deg) {
    const double d = std::fmod(deg, 360.0);
    // fmod keeps the sign of its input: -450 leaves -90, then 270.
    return d < 0 ? d + 360 : d;
}

}  // namespace geodesy
