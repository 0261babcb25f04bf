// Where the parts of the glass gauges sit, in gauge units, shared by their definition files and
// their pictures (masks, symbols, bugs), so that the two agree. The glass gauges look through a
// narrow field of view: the drums (attitude, altitude tape, readout digits) then keep their
// straight lines and the camera sees the gauge plane out to kHalf on each side.
#pragma once

#include <cmath>
#include <string>

namespace gaugeart::glasslayout {

// The camera of a field of view of 10 degrees, as the gauge library places it: the distance
// to the gauge plane, and the half side of the plane it shows.
constexpr double kFieldOfView = 10;
inline double CameraDistance() {
    const double pi = 3.14159265358979;
    return 50.0 * std::sin(pi / 4) / std::sin(kFieldOfView * pi / 180);
}
inline double Half() {
    return CameraDistance() * std::tan(kFieldOfView / 2 * 3.14159265358979 / 180);
}
// Pictures are drawn over kHalf; the library stretches them over 20.75 x their scale.
inline double PictureScale() {
    return Half() / 20.75;
}

// Drums stand on cylinders of radius 20 x kLinScale (annulars, bugs) or label radius x
// kLinScale (tic rings).
constexpr double kLinScale = 0.7;
constexpr double kDrum = 20 * kLinScale;
// A drum's front stands kDrum nearer the camera than the gauge plane and looks this much
// larger: a drum whose front is to show at x stands at x / this.
inline double DrumPerspective(double radius = kDrum) {
    return CameraDistance() / (CameraDistance() - radius);
}

namespace pfd {
// The attitude sphere and its window.
constexpr double kAttX = 0, kAttY = 1.0;
constexpr double kWinLeft = -8.4, kWinRight = 8.4, kWinTop = 9.2, kWinBottom = -7.0;
// The localiser scale's dots stand this far below the attitude's centre, under the window:
// the pitch ladder's numbers pass above them at any pitch.
constexpr double kLocBelow = kAttY - kWinBottom + 0.75;
constexpr double kBankArc = 7.0;  // radius of the bank scale about the attitude centre
// The speed tape: a flat ring of large radius whose left side is the tape.
constexpr double kSpdX = -13.9, kSpdLeft = -16.7, kSpdRight = -11.2;
constexpr double kTapeTop = 10.6, kTapeBottom = -8.6;
constexpr double kSpdRadius = 400;
constexpr double kSpdUnitsPerKt = 9.6 / 60;  // the tape shows 60 kt above and below
// The altitude tape: a drum, its readout box as wide as the tape, so that the tape's labels
// pass behind it.
constexpr double kAltX = 11.8, kAltLeft = 9.1, kAltRight = 14.4;
// The vertical speed indicator: a needle from a pivot right of the gauge; the scale lies
// between the altitude tape and the gauge's edge.
constexpr double kVsiLeft = 14.7, kVsiPivotX = 20.2;
constexpr double kVsiTip = kVsiPivotX - kVsiLeft;    // the needle's tip circle
constexpr double kVsiRelSize = (kVsiTip - 3.2) / 5;  // the cycle makes the needle 5 long
constexpr double kVsiDegPerUnit = 40.0 / 7;          // 7 (about 1500 ft/min) at 40 degrees
// The heading rose and its window in the mask (45 degrees either side of the top, above the
// gauge's lower edge): its numbers stand whole in the window or out of it.
constexpr double kRoseX = 0, kRoseY = -23.4, kRose = 10.5;
constexpr double kRoseHalfDeg = 45, kRoseBottom = -17.7;
// Readout boxes.
constexpr double kBoxHalfHeight = 1.35;
}  // namespace pfd

namespace cessna {
constexpr double kAttY = 4.6, kRollArc = 7.6;
constexpr double kSpdX = -14.1, kSpdLeft = -16.9, kSpdRight = -11.4;
constexpr double kTapeTop = 13.6, kTapeBottom = -4.4;
constexpr double kSpdRadius = 400;
constexpr double kSpdUnitsPerKt = 9.0 / 40;  // 40 kt above and below
// The cycle puts the altitude labels 3.3 left of the drum's centre.
constexpr double kAltX = 15.0, kAltLeft = 10.8, kAltRight = 16.2;
constexpr double kVsiLeft = 16.4, kVsiPivotX = 30;
constexpr double kHsiY = -12.4, kHsi = 6.1;
}  // namespace cessna

namespace nd {
// The map's centre (the aircraft, or the plan centre) and the compass rose: the map build puts
// the selected range at the rose (expanded, centred) or at the outer ring (plan).
struct Geometry {
    double centreY, rose;
};
inline Geometry Of(const std::string& dispType) {
    // Expanded: the aircraft low, the arc at the range; zoom (20 - y / 2) units for 0.9434 of
    // the range. Centred: 20 units for 1.715 ranges. Plan: 20 units for 1.3725 ranges.
    if (dispType == "EXP") return {-12.0, (20 + 6.0) / (3.7737 / 4)};
    if (dispType == "CENT") return {0.0, 20 / (3.43 / 2)};
    return {0.0, 20 / (2.745 / 2)};
}
}  // namespace nd

}  // namespace gaugeart::glasslayout
