// Geometry shared by the images and the gauge definition files, in gauge units (the dial
// plane at 45 degrees field of view shows about -20.7 to 20.7). Each image is drawn in the
// units of the quad the gauge stretches it over, so that the two always agree.
#pragma once

#include <cmath>

namespace gaugeart::layout {

// Picture quads: background and mask are 20.75 x scale on each side, the frame 42.5 x scale.
constexpr double kPictureHalf = 20.75;
constexpr double kFrameScale = 0.5;
constexpr double kFrameHalf = 42.5 * kFrameScale;

// Bezel of the shared round frame.
constexpr double kBezelInner = 19.0;
constexpr double kBezelOuter = 20.4;

// Airspeed indicator of the sample twin-jet: 40 to 400 kt laid over 30 to 330 degrees
// (clockwise from twelve o'clock), past its maximum operating speed of 340 kt; the needle rests
// at 40 kt below it. The gap at the top holds the TAS and Mach readouts. The rings start where
// the scale does and need no turn, which would tilt the upright numerals.
constexpr double kAsiMin = 40;
constexpr double kAsiMax = 400;
constexpr double kAsiStartDeg = 30;
constexpr double kAsiStopDeg = 330;
constexpr double kAsiVmo = 340;
constexpr double kAsiFaceRadius = 19.2;
constexpr double kAsiNeedleWidth = 2.0;
constexpr double kAsiNeedleBase = -4.5;  // tail below the pivot
constexpr double kAsiNeedleLength = 21.5;
constexpr double kAsiHubSide = 3.2;
constexpr double kAsiBugWidth = 2.6;
constexpr double kAsiBugBase = 18.3;
constexpr double kAsiBugLength = 1.4;

// Attitude indicator: the drum (sky, ground, ladder) shows through a round window.
constexpr double kHoriWindow = 15.0;
constexpr double kHoriDrumRadius = 20.0;
constexpr double kHoriPointerWidth = 2.0;
constexpr double kHoriPointerBase = 12.9;
constexpr double kHoriPointerLength = 1.9;
// Bank and the director commands arrive signed, -180 to 180; the needles' lower stop lets
// them through on both sides of their zero at twelve o'clock.
constexpr double kHoriNeedleStop = -180;
constexpr double kHoriSymbolWidth = 16.0;
constexpr double kHoriSymbolHeight = 4.0;

// Heading indicator: a compass card turning under a fixed lubber line.
constexpr double kCardRadius = 17.6;
constexpr double kDirBugWidth = 2.6;
constexpr double kDirBugBase = 16.1;
constexpr double kDirBugLength = 1.5;

// Magnetic compass: the card stands on a drum whose near side faces the window, its marks and
// letters on the drum's middle line; the lubber line reaches kCompassLubber up and down from
// the centre.
constexpr double kCompassDrumRadius = 15.0;
constexpr double kCompassCardOffsetDeg = 0;
constexpr double kCompassMarkHalf = 0.9;
constexpr double kCompassLubber = 4.0;

// Flap indicator: the detent marks the flap set-up writes (its fixed radii), and the detent
// labels inside them.
constexpr double kFlapMarkInner = 12.8;
constexpr double kFlapMarkOuter = 13.9;
constexpr double kFlapLabelRadius = 9.8;

// HSI: the deviation bar stands on a drum of kLift x kHsiBarSize in front of the card and swings
// across the course by the needle (the display's 60 degrees for 254 needle units), so it shows
// magnified by the camera's 50 units over its distance; a dot is half the needle's 127. The
// glideslope pointer turns about a pivot kHsiGsFar off the dial's left, its dots kHsiGsDot apart
// at kHsiGsX; a dot there is half the glideslope's 119 (the display's value x 128 / 118).
constexpr double kHsiBarSize = 0.55;
constexpr double kHsiBarLength = 8.4;
constexpr double kHsiBarWidth = 1.2;
constexpr double kHsiGsFar = 100;
constexpr double kHsiGsX = 9.0;
constexpr double kHsiGsDot = 2.6;
constexpr double kHsiGsDotValue = 119.0 / 2 * 128 / 118;
// The bar's offset from the centre at `dots` dots of deviation, plane units.
inline double HsiBarOffset(double dots) {
    const double a = dots * 127 / 2 * 60 / 254 * 3.14159265358979323846 / 180;
    const double drum = 20 * kHsiBarSize;
    return drum * std::sin(a) * 50 / (50 - drum * std::cos(a));
}

// Map symbols: 4.42 units square.
constexpr double kSymbolHalf = 2.21;

}  // namespace gaugeart::layout
