#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class clsCfg;

// What the performance calculations read from outside the aircraft: the trip's airports and
// flap settings, the panel's latest frame values, the flap detents of the cockpit, the FMS's
// take-off rating and the planning settings. The planner fills one from its trip, the panel and
// the FMS before each calculation; tests and the headless tool fill it by hand.
namespace performance {

// The runway and weather values of an airport that the calculations use (clsApt members of the
// same names).
struct AirportData {
    int16_t RwElev = 0;       // ft
    int16_t RwAzim = 0;       // runway heading, degrees
    int16_t AptWDG = 0;       // surface wind direction, degrees
    int16_t AptWSG = 0;       // surface wind speed, kt
    int16_t AptTempMSL = 15;  // deg C at sea level
    int16_t AptTempGL = 15;   // deg C on the ground
    int16_t AptTempLL = 9;    // deg C 3000 ft above the airport
    int16_t AptTempFL = -45;  // deg C at 30,000 ft
};

// One flap detent of the cockpit's flap table: raw lever threshold, flap angle, raw lever
// position. Record 1's position is the spacing of the detents on the lever range 0..16383.
struct FlapDetent {
    int16_t Threshold = 0;
    int16_t Angle = 0;
    int16_t Position = 0;
};

struct PerfContext {
    AirportData Departure;
    AirportData Destination;
    int16_t ToFlap = 0;             // take-off flap setting, degrees (clsTrip.ToFlap)
    int16_t LdFlap = 0;             // landing flap setting (clsTrip.LdFlap)
    int32_t TransAltitude = 10000;  // ft (clsTrip.TransAltitude)

    // The panel's frame values.
    float CurrentOAT = 15;  // deg C, whole degrees
    float CurrentTAT = 15;  // deg C, whole degrees
    int16_t FlapIndex = 0;  // flap lever 0..16383
    // The current gross weight, already in the unit of the aircraft file's weights. The frame
    // brings it in the simulator's unit: convert it once, where it is taken in, with
    // AircraftWeightFromFrame.
    float GrossWeight = 0;
    std::string ActiveWaypoint;

    std::array<FlapDetent, 17> FlapDetents{};
    int16_t DerateTakeoff = 1;  // 1 TO, 2 TO-1, 3 TO-2 (clsFMS.DerateTakeoff)

    // The planning settings; null means the program-wide Cfg().
    const clsCfg* Settings = nullptr;

    // clsFMS.IndexBeyondTC: true when the active waypoint lies beyond the planned top of climb.
    // Unset counts as "not beyond", so the climb keeps the pre-flight climb distance.
    std::function<bool(const std::string& activeWaypoint)> IndexBeyondTC;

    const clsCfg& Cfg() const;
};

// The simulator reports gross weight in pounds; the aircraft files give their weights in
// kilograms.
inline constexpr float kFramePoundsToAircraftUnit = 0.453f;
inline float AircraftWeightFromFrame(float frameWeight) {
    return frameWeight * kFramePoundsToAircraftUnit;
}

// Detents d0..d(n-1) evenly spread over the lever range, with their flap angles: the table that
// a cockpit's flap file gives (record 1's position is the spacing). Used where no cockpit is
// loaded (tests, the headless tool).
std::array<FlapDetent, 17> EvenFlapDetents(std::initializer_list<int16_t> angles);

// Reports an error of a performance calculation at an event boundary: status panel 2 of the
// main window and the log get step + ": " + the error text.
void ReportPerfError(const std::string& step, const std::exception& error);

}  // namespace performance
