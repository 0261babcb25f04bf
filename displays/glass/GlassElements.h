#pragma once
// The element numbers of the glass gauges: which element of the PFD, ND and CDU definition files
// each display routine writes. The numbers are a contract between the routines and the gauge
// files of a cockpit; the sample cockpit's files (tools/gaugeart, GlassGauges.cpp) are written
// from these tables, so routine and file agree. A definition must hold at least the counts at
// the end of each table.

#include <cstdint>

namespace glass::el {

// --- the navigation display ----------------------------------------------------------------------
namespace nd {
// captions
inline constexpr int16_t kGroundSpeed = 1;  // "000"
inline constexpr int16_t kTrueAirspeed = 3;
inline constexpr int16_t kWind = 4;  // "270\xB0/15"
// 5 to 9: the upper corner block (ident or waypoint, "CRS" or ETA, course or "Z", "DME", DME)
inline constexpr int16_t kCorner0 = 5;
inline constexpr int16_t kAirportOverlay = 10;
inline constexpr int16_t kWaypointOverlay = 11;
inline constexpr int16_t kStationOverlay = 12;
inline constexpr int16_t kBlank13 = 13, kBlank14 = 14, kBlank15 = 15, kBlank20 = 20;
inline constexpr int16_t kSelector1 = 16;  // 16 to 19: name, ident, "DME", distance
inline constexpr int16_t kSelector2 = 21;  // 21 to 24
inline constexpr int16_t kHdgLabel = 25;   // "HDG"
inline constexpr int16_t kHeading = 26;
inline constexpr int16_t kMagLabel = 27;  // "MAG"
inline constexpr int16_t kHalfRange1 = 28, kHalfRange2 = 29;
inline constexpr int16_t kToFrom = 30;
inline constexpr int16_t kPlanRange1 = 32, kPlanRange2 = 33;
// needles
inline constexpr int16_t kDrift = 2;       // the track line, turned by the drift angle
inline constexpr int16_t kAircraft = 3;    // fixed at 0
inline constexpr int16_t kGlideslope = 5;  // APP: the glideslope pointer
inline constexpr int16_t kWindArrow = 6;
// bugs
inline constexpr int16_t kVor2Head = 0, kVor2Tail = 1;  // centred MAP and VOR
inline constexpr int16_t kAdfHead = 2, kAdfTail = 3;
inline constexpr int16_t kCourse = 4, kCourseLine = 5, kCourseTail = 6;
inline constexpr int16_t kDeviationBar = 7;
inline constexpr int16_t kToFromArrow = 8;  // centred VOR
inline constexpr int16_t kHeadingBug = 9;
// tic rings turned against the heading
inline constexpr int16_t kRose0 = 0, kRose1 = 1, kRose2 = 2;
// icons
inline constexpr int16_t kPlanAircraft = 2;  // the aircraft on the plan map

inline constexpr int16_t kCaptions = 34, kNeedles = 7, kBugs = 10, kTics = 3, kIcons = 3;
}  // namespace nd

// --- the Boeing-family primary flight display ------------------------------------------------
namespace pfd {
inline constexpr int16_t kSky = 0, kGround = 1;  // annulars turned by pitch and bank
// tic rings
inline constexpr int16_t kPitchLadderFirst = 0, kPitchLadderLast = 11, kPitchLadderExtra = 17;
inline constexpr int16_t kSpeedTape0 = 18, kSpeedTape1 = 19, kSpeedOnes = 32;
inline constexpr int16_t kAltTapeLow = 20, kAltTapeHigh = 21, kAltTapeLowLabels = 22,
                         kAltTapeBandLabels = 23, kAltTapeMarks = 24;
inline constexpr int16_t kCompass0 = 25, kCompass1 = 26;
inline constexpr int16_t kAltTens = 33, kAltHundreds = 34;
inline constexpr int16_t kStallBand0 = 40, kStallBand1 = 41, kBarberPole = 42, kBarberPoleHigh = 43;
inline constexpr int16_t kSetAtLoad = 44;  // shown from the load on
inline constexpr int16_t kRunwayElevation = 45;
// needles
inline constexpr int16_t kBankPointer = 0, kSlip = 1, kVerticalSpeed = 2;
inline constexpr int16_t kFdBank = 8, kFdPitch = 9;
inline constexpr int16_t kGlideslope = 11, kLocaliser = 13, kDrift = 14;
// bugs
inline constexpr int16_t kSelectedSpeed = 0, kSelectedAltitude = 1, kSelectedHeading = 2;
inline constexpr int16_t kV1 = 4, kVR = 5, kApproach6 = 6, kVgd = 7, kFlaps0 = 8, kFlaps1 = 9,
                         kFlaps5 = 10, kFlaps15 = 11, kTargetAltitude = 12, kRunwayLow = 13,
                         kRunwayHigh = 14, kFlaps2 = 15, kFlaps10 = 16;
// captions
inline constexpr int16_t kSpeedSelected = 0, kAltSelectedThousands = 1, kAltSelectedRest = 2,
                         kSpeedTens = 3, kAltThousands = 4, kGroundSpeedOrMach = 5, kBaro = 7,
                         kVsReadout = 8;
inline constexpr int16_t kFmaThrust = 9, kFmaRoll = 10, kFmaPitch = 11, kNavIdent = 12,
                         kNavDme = 13, kFmaAutopilot = 14, kRadioLabel = 15, kRadioHeight = 16,
                         kCourseText = 17, kHeadingText = 18, kBaroLabel = 19, kAltitudeText = 20,
                         kHeadingSelected = 21, kHeadingH = 22, kHeadingMag = 23, kFmaCwsRoll = 26,
                         kFmaCwsPitch = 27, kFmaRollArmed = 28, kFmaPitchArmed = 29;
// icons
inline constexpr int16_t kMarker = 1, kAircraftSymbol = 3;

inline constexpr int16_t kAnnulars = 2, kTics = 46, kNeedles = 15, kBugs = 17, kCaptions = 30,
                         kIcons = 4;
}  // namespace pfd

// --- the Cessna-family primary flight display --------------------------------------------------
namespace cessna {
inline constexpr int16_t kSky = 0, kGround = 1, kBankArc = 2;  // annulars
inline constexpr int16_t kBankScale0 = 13, kBankScale1 = 14, kBankScaleInverse = 12,
                         kBankScale2 = 16;
inline constexpr int16_t kPitchLadderFirst = 0, kPitchLadderLast = 11, kPitchLadderExtra = 17;
inline constexpr int16_t kSpeedTape0 = 18, kSpeedTape1 = 19, kSpeedOnes = 32;
inline constexpr int16_t kAltTapeLow = 20, kAltTapeHigh = 21, kAltTapeLowLabels = 22,
                         kAltTapeBandLabels = 23, kAltTapeMarks = 24;
inline constexpr int16_t kCompass0 = 25, kCompass1 = 26, kCompass2 = 27;
inline constexpr int16_t kAltTens = 33, kAltHundreds = 34;
// needles
inline constexpr int16_t kSlip = 1, kVerticalSpeed = 2, kBankPointer = 3, kGlideslope = 10,
                         kGlideslopeScale = 11;
// bugs
inline constexpr int16_t kSelectedAltitude = 1, kHeadingBug = 2, kBearingHead = 4, kBearingTail = 5,
                         kBearingBar = 6, kCourse = 7, kCourseTail = 8, kDeviationBar = 9,
                         kToFrom = 10, kDeviationScale = 11;
// captions
inline constexpr int16_t kTrueAirspeed = 0, kAltSelectedThousands = 1, kAltSelectedRest = 2,
                         kSpeedTens = 4, kAltThousands = 5, kHeading = 6, kHeadingBugText = 8,
                         kCourseText = 9, kOat = 10;
// icons
inline constexpr int16_t kMarkerLamp = 6, kGlideslopeFlag = 12;

inline constexpr int16_t kAnnulars = 3, kTics = 35, kNeedles = 12, kBugs = 12, kCaptions = 11,
                         kIcons = 13;
}  // namespace cessna

// --- the CDU screen ------------------------------------------------------------------------------
namespace cdu {
// The CDU page model's caption layout: 0 the title and 1 the page number on the top row, 2 the
// scratchpad and 3 SAVED on the bottom row, 4 to 39 the six lines' labels and values in three
// columns (left, centre, right); the page model writes their texts, fonts, colours and X.
inline constexpr int16_t kTitle = 0, kPageNumber = 1, kScratchpad = 2, kSaved = 3;
inline constexpr int16_t kCaptions = 40;
}  // namespace cdu

}  // namespace glass::el
