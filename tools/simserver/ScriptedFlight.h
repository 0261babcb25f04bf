#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "tools/simserver/OffsetSpace.h"
#include "tools/simserver/RadioStations.h"

// The built-in scripted flight: a twin-jet flies a circuit of the sample trip ZXFA-ZXMB's
// region. It departs runway 25L of ZXFA, turns right back to the FLW VOR and follows airway
// UZ10 to ZOBIK, turns back, descends on vectors (a left downwind and base for runway 25L),
// flies the ILS down to the runway, lands and rolls out, then starts over at the runway (one
// loop every kLoopSeconds).
//
// The flight is flown, not drawn: an autopilot steers the tracks and altitudes, banks for the
// turn rate it wants (rate one, at most 25 degrees), turns at the rate its bank gives at its
// true airspeed, and the aircraft moves over the ground along its track, its true airspeed
// and heading added to the wind. The radios hear the stations of the program folder's
// navigation data from where the aircraft is. Update writes the raw values as the FS or the
// X-Plane module would hold them in its offset space.
namespace simserver {

// The sample aircraft's flap detents in degrees: flaps up, then the sample cockpit's Flaps.cfg;
// one lever increment apart from flaps up (0) to full flaps (16383).
inline constexpr int kFlapDetents[] = {0, 1, 2, 5, 10, 15, 25, 30, 40};
inline constexpr int kFlapDetentCount = static_cast<int>(std::size(kFlapDetents));
inline constexpr uint16_t kFlapIncrement = 16383 / (kFlapDetentCount - 1);
// The lever of a detent's angle (an angle between detents takes the detent below it).
uint32_t FlapLever(int degrees);
// The flap position indicators' value of an angle: 16383 is the largest detent's angle.
uint32_t FlapPosition(int degrees);

class ScriptedFlight : public FlightScript {
  public:
    static constexpr double kLoopSeconds = 1860;

    // Without stations the radios receive nothing.
    explicit ScriptedFlight(SimKind kind, RadioStations stations = {})
        : kind_(kind), stations_(std::move(stations)) {}

    void Update(double seconds, OffsetSpace& space) override;

    // The aircraft at one moment of the loop, in the units a pilot reads.
    struct State {
        double loopSeconds = 0;              // time into the current loop
        double latitude = 0, longitude = 0;  // degrees
        double altitudeFt = 0;               // above mean sea level: what the altimeter reads
        double groundElevationM = 0;
        bool onGround = true;
        double pitch = 0, bank = 0;        // degrees, nose up and right wing down positive
        double rollRate = 0;               // degrees a second, rolling right positive
        double turnRate = 0;               // degrees a second, turning right positive
        double trueHeading = 0, track = 0;  // degrees 0..360
        double magVariation = 0;           // degrees, east positive
        double ias = 0, tas = 0, gs = 0;   // knots
        double verticalSpeedFpm = 0;
        double mach = 0;
        double throttle = 0;    // percent, negative in reverse
        double n1 = 0, n2 = 0;  // percent
        double egtC = 0, ittC = 0, oilTempC = 0, oilPsi = 0, fuelFlowPph = 0;
        double fuelCentrePct = 0, fuelMainPct = 0;
        int flapsDeg = 0;  // 0, 5, 15 or 30: detents of kFlapDetents
        bool gearDown = true;
        bool parkingBrake = false;
        bool landingLights = false, strobes = false, navLights = true, pitot = false;
        bool apMaster = false, apHeading = false, apAltitude = false, apNav = false,
             apLocaliser = false, apGlideslope = false, apAutothrottle = false,
             apYawDamper = false, apSpeed = false;
        double apAltitudeFt = 0, apHeadingDeg = 0, apIas = 0, apVsFpm = 0;  // heading magnetic
        // The flight director: on, and the attitude it commands (same sense as pitch and bank).
        bool fdOn = false;
        double fdPitch = 0, fdBank = 0;
        double com1 = 0, com1Standby = 0, com2 = 0, nav1 = 0, nav1Standby = 0, nav2 = 0;
        double obs1 = 0, obs2 = 0;  // selected courses, magnetic
        double adf1Khz = 0, adf2Khz = 0;
        int transponder = 0;
        int clockSeconds = 0;  // simulator time of day
        double oatC = 0, windDir = 0, windKt = 0;  // the wind's direction true, from
        double elevatorTrim = 0, aileron = 0, rudder = 0;  // control deflection, -1..1
    };
    static State At(double seconds);

    // Moments of the loop, seconds into it, as the flight turns out.
    struct Events {
        double liftoff = 0;
        double overFlw = 0;        // passing FLW onto the airway
        double turnBack = 0;       // over ZOBIK, turning back
        double topOfDescent = 0;
        double localiser = 0;      // localiser captured
        double glideslope = 0;     // glideslope captured
        double touchdown = 0;
        double stopped = 0;
    };
    static const Events& Timeline();

    // What the receivers hear at a moment of the loop.
    struct Radios {
        NavReading nav1, nav2;
        AdfReading adf1, adf2;
        MarkerReading markers;
        double dme1SpeedKt = 0, dme2SpeedKt = 0;
    };
    Radios Receive(double seconds) const;

  private:
    void WriteFs(const State& s, OffsetSpace& o) const;
    void WriteXPlane(const State& s, OffsetSpace& o) const;
    void WriteCommon(const State& s, const Radios& r, OffsetSpace& o) const;

    SimKind kind_;
    RadioStations stations_;
};

}  // namespace simserver
