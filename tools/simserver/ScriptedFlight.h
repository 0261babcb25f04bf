#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "tools/simserver/OffsetSpace.h"

// The built-in scripted flight: a twin-jet flies the departure of the sample trip ZXFA-ZXMB
// (runway 25L, right turns back to the FLW VOR and onto airway UZ10), climbs, cruises, descends
// down the airway, lands and rolls out, then starts over at the gate (one loop every
// kLoopSeconds). Every quantity the panel's decoders read moves with it: position, attitude,
// speeds, engines, fuel, radios and idents, autopilot modes, lights, flaps, gear, controls,
// weather and the clock. Update writes the raw values as the FS or the X-Plane module would
// hold them in its offset space.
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
    static constexpr double kLoopSeconds = 1500;

    explicit ScriptedFlight(SimKind kind) : kind_(kind) {}

    void Update(double seconds, OffsetSpace& space) override;

    // The aircraft at one moment of the loop, in the units a pilot reads.
    struct State {
        double loopSeconds = 0;              // time into the current loop
        double latitude = 0, longitude = 0;  // degrees
        double altitudeFt = 0;               // above mean sea level
        double groundElevationM = 0;
        bool onGround = true;
        double pitch = 0, bank = 0;       // degrees, nose up and right wing down positive
        double trueHeading = 0;           // degrees 0..360
        double magVariation = 0;          // degrees, east positive
        double ias = 0, tas = 0, gs = 0;  // knots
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
             apAutothrottle = false, apYawDamper = false, apSpeed = false;
        double apAltitudeFt = 0, apHeadingDeg = 0, apIas = 0, apVsFpm = 0;
        double com1 = 0, com1Standby = 0, com2 = 0, nav1 = 0, nav2 = 0;
        double adf1Khz = 0;
        int transponder = 0;
        double dmeNm = 0;
        int clockSeconds = 0;  // simulator time of day
        double oatC = 0, windDir = 0, windKt = 0;
        double elevatorTrim = 0, aileron = 0, rudder = 0;  // control deflection, -1..1
    };
    static State At(double seconds);

  private:
    void Integrate(double seconds);
    void WriteFs(const State& s, OffsetSpace& o) const;
    void WriteXPlane(const State& s, OffsetSpace& o) const;
    void WriteCommon(const State& s, OffsetSpace& o) const;

    SimKind kind_;
    // Position integrated from the start of the current loop.
    double loopStart_ = -1;
    double integratedTo_ = 0;
    double lat_ = 0, lon_ = 0;
};

}  // namespace simserver
