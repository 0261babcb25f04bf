#include "tools/simserver/ScriptedFlight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/win32/Path.h"

namespace simserver {

namespace {

using geodesy::kFeetPerNm;
using geodesy::kMetresPerNm;
using geodesy::kNmPerDegree;
using geodesy::kRad;
using geodesy::Wrap360;
constexpr double k2Pow32 = 4294967296.0;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kKnotsPerMps = 3600.0 / kMetresPerNm;
constexpr double kG = 9.80665;

// The sample region's magnetic variation about ZXFA, as its World table gives it (1 degree
// west): the courses of its charts are magnetic, the flight's geometry true.
constexpr double kVariation = -1;

// The places the flight is planned on, from the sample navigation data (data/Data; a test
// holds them to it).
struct Place {
    double lat, lon;
};
constexpr Place kThreshold25L{50.054, 8.578};  // ZXFA runway 25L, where the loop starts
constexpr Place kFlw{50.053, 8.638};
constexpr Place kZobik{49.65, 8.1};
constexpr Place kLocaliser25L{50.046, 8.533};  // IFAW, the ILS of 25L on 110.30
constexpr double kRunwayCourseMag = 249;       // runway 25L and its localiser
constexpr double kRunwayTrue = kRunwayCourseMag + kVariation;
constexpr double kElevationM = 111;  // 364 ft
constexpr double kElevationFt = kElevationM * kFeetPerMetre;
constexpr double kCruiseFt = 10000, kApproachFt = 3000;

// The autopilot's limits: rate-one turns at most this steep, the rates it rolls and pitches at.
constexpr double kMaxBank = 25;
constexpr double kRateOne = 3;  // degrees a second
constexpr double kRollRate = 4, kPitchRate = 2.5;

// The wind blows from 250 true, stronger with height.
constexpr double kWindFrom = 250;
double WindKt(double altitudeFt) {
    return 10 + altitudeFt / 1000 * 2;
}

double TasOf(double ias, double altitudeFt) {
    const double density = std::pow(1 - 6.8756e-6 * altitudeFt, 4.2559);
    return ias / std::sqrt(std::max(density, 0.2));
}

// The wing's angle of attack at a speed and flap angle: the pitch is the flight path's angle
// plus this.
double AngleOfAttack(double ias, int flapsDeg) {
    const double q = 230 / std::max(ias, 100.0);
    return std::clamp(2 + 3 * (q * q - 1) - 0.08 * flapsDeg, 0.5, 12.0);
}

// The steepest bank the autopilot takes at a true airspeed: what a rate-one turn needs, at most
// kMaxBank.
double BankLimit(double tasKt) {
    const double rateOne = std::atan(kRateOne * kRad * tasKt / kKnotsPerMps / kG) / kRad;
    return std::min(rateOne, kMaxBank);
}

// The wind triangle: ground speed and track of a true airspeed and heading in the wind.
void OverGround(double tas, double heading, double windFrom, double windKt, double& gs,
                double& track) {
    const double e = tas * std::sin(heading * kRad) - windKt * std::sin(windFrom * kRad);
    const double n = tas * std::cos(heading * kRad) - windKt * std::cos(windFrom * kRad);
    gs = std::hypot(e, n);
    track = std::fmod(std::atan2(e, n) / kRad + 360, 360);
}

// The heading that makes good a track in the wind.
double HeadingFor(double track, double tas, double windFrom, double windKt) {
    const double x =
        std::clamp(windKt * std::sin((windFrom - track) * kRad) / std::max(tas, 1.0), -1.0, 1.0);
    return std::fmod(track + std::asin(x) / kRad + 360, 360);
}

// Where a point lies against a line through `from` along a true course: along it and to its
// right, in nautical miles.
void AgainstLine(const Place& from, double course, double lat, double lon, double& along,
                 double& right) {
    const double nm = geodesy::DistanceNm(from.lat, from.lon, lat, lon);
    const double rel = (geodesy::CourseDeg(from.lat, from.lon, lat, lon) - course) * kRad;
    along = nm * std::cos(rel);
    right = nm * std::sin(rel);
}

Place Along(const Place& from, double course, double nm) {
    const geodesy::Position p = geodesy::PointOnCourse(from.lat, from.lon, course, nm);
    return {p.lat, p.lon};
}

// v0 at t0 moving linearly to v1 at t1, held outside.
double Ramp(double t, double t0, double t1, double v0, double v1) {
    if (t <= t0) return v0;
    if (t >= t1) return v1;
    return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

bool Between(double t, double t0, double t1) {
    return t >= t0 && t < t1;
}

// --- the flight, flown once --------------------------------------------------------------

// The aircraft's motion and the autopilot's state at one moment.
struct Sample {
    double lat = 0, lon = 0, altitudeFt = 0, vsFpm = 0;
    double heading = 0, track = 0, bank = 0, pitch = 0, rollRate = 0, turnRate = 0;
    double ias = 0, tas = 0, gs = 0;
    double bankCmd = 0, pitchCmd = 0;
    double apHeadingTrue = 0, apAltitudeFt = 0, apVsFpm = 0, apIas = 0;
    double throttle = 0;
    int flapsDeg = 5;
    bool onGround = true, gearDown = true;
    bool apMaster = false, apHeading = false, apNav = false, apLocaliser = false,
         apGlideslope = false, apAltitude = false, fdOn = false;
};

constexpr double kSampleStep = 0.5;  // seconds between kept samples
constexpr double kFlyStep = 0.1;     // seconds between steps of the flight

struct FlownPath {
    std::vector<Sample> samples;
    ScriptedFlight::Events events;
};

// The lateral legs of the circuit, in the order flown.
enum class Lateral { Runway, DirectFlw, Airway, DirectDownwind, Downwind, Base, Localiser };
enum class Vertical { Ground, Climb, Hold, Descent, Glideslope, Flare, Rollout };

class Pilot {
  public:
    Pilot() {
        // The localiser's line runs through its antenna; the vectors join it from a left
        // downwind (4 NM south of it) and a base leg 10 NM out.
        const Place threshold = kThreshold25L;
        double along = 0, right = 0;
        AgainstLine(kLocaliser25L, kRunwayTrue + 180, threshold.lat, threshold.lon, along, right);
        intermediate_ = Along(kLocaliser25L, kRunwayTrue + 180, along + 10);
        base_ = Along(intermediate_, kRunwayTrue - 90, 4);
        downwind_ = Along(Along(kLocaliser25L, kRunwayTrue + 180, along), kRunwayTrue - 90, 4);
        GlideslopeAntenna(kLocaliser25L.lat, kLocaliser25L.lon, kRunwayTrue, threshold.lat,
                          threshold.lon, glideslope_.lat, glideslope_.lon);
        s_.lat = threshold.lat;
        s_.lon = threshold.lon;
        s_.altitudeFt = kElevationFt;
        s_.heading = s_.track = kRunwayTrue;
        s_.apAltitudeFt = kCruiseFt;
        s_.apHeadingTrue = kRunwayTrue;
    }

    FlownPath Fly() {
        FlownPath out;
        const int steps = static_cast<int>(std::lround(ScriptedFlight::kLoopSeconds / kFlyStep));
        const int keep = static_cast<int>(std::lround(kSampleStep / kFlyStep));
        for (int i = 0; i <= steps; ++i) {
            t_ = i * kFlyStep;
            if (i % keep == 0) out.samples.push_back(s_);
            Step(kFlyStep);
        }
        out.events = events_;
        return out;
    }

  private:
    double HeightFt() const { return s_.altitudeFt - kElevationFt; }

    // The distance still to fly to the intermediate fix along the legs planned.
    double ToIntermediateNm() const {
        auto d = [](const Place& a, double lat, double lon) {
            return geodesy::DistanceNm(a.lat, a.lon, lat, lon);
        };
        const double base = d(base_, intermediate_.lat, intermediate_.lon);
        switch (lateral_) {
            case Lateral::DirectDownwind:
                return d(downwind_, s_.lat, s_.lon) + d(downwind_, base_.lat, base_.lon) + base;
            case Lateral::Downwind:
                return d(base_, s_.lat, s_.lon) + base;
            case Lateral::Base:
                return d(intermediate_, s_.lat, s_.lon);
            default:
                return 1e9;
        }
    }

    // The glideslope's height at the aircraft's distance from its antenna.
    double GlideslopeFt() const {
        const double nm = geodesy::DistanceNm(glideslope_.lat, glideslope_.lon, s_.lat, s_.lon);
        return kElevationFt + nm * kFeetPerNm * std::tan(kGlideslopeDeg * kRad);
    }

    // How far before a fly-by waypoint the turn onto the next course begins: the turn's own
    // lead, and half the way flown while the wings roll to the turn's bank.
    double TurnLeadNm(double fromCourse, double toCourse) const {
        const double gsMps = s_.gs / kKnotsPerMps;
        const double bank = BankLimit(s_.tas);
        const double radiusNm = gsMps * gsMps / (kG * std::tan(bank * kRad)) / kMetresPerNm;
        const double turn = std::abs(geodesy::Wrap180(toCourse - fromCourse));
        const double rollInNm = s_.gs / 3600 * bank / kRollRate / 2;
        return radiusNm * std::tan(std::min(turn, 120.0) / 2 * kRad) + rollInNm;
    }

    // The track the lateral guidance wants, and the way it turns (+1 right, -1 left, 0 the
    // shorter way).
    double WantedTrack(int& turn) {
        turn = 0;
        double along = 0, right = 0;
        auto onLeg = [&](const Place& from, const Place& to) {
            const double course = geodesy::CourseDeg(from.lat, from.lon, to.lat, to.lon);
            AgainstLine(from, course, s_.lat, s_.lon, along, right);
            const double legNm = geodesy::DistanceNm(from.lat, from.lon, to.lat, to.lon);
            along = legNm - along;  // still to go
            return course - std::clamp(right * 30, -40.0, 40.0);
        };
        auto direct = [&](const Place& to) {
            return geodesy::CourseDeg(s_.lat, s_.lon, to.lat, to.lon);
        };
        switch (lateral_) {
            case Lateral::Runway:
                if (!s_.onGround && HeightFt() >= 1500) {
                    lateral_ = Lateral::DirectFlw;
                    forceTurn_ = 1;  // the departure turns right, back over the field
                }
                return kRunwayTrue;
            case Lateral::DirectFlw: {
                const double nm = geodesy::DistanceNm(s_.lat, s_.lon, kFlw.lat, kFlw.lon);
                if (nm < 0.2 || (nm > lastNm_ && nm < 1)) {
                    lateral_ = Lateral::Airway;
                    events_.overFlw = t_;
                    lastNm_ = 1e9;
                    return WantedTrack(turn);
                }
                lastNm_ = nm;
                turn = forceTurn_;
                return direct(kFlw);
            }
            case Lateral::Airway: {
                const double track = onLeg(kFlw, kZobik);
                if (along < 0.1) {
                    // Over ZOBIK: back towards the field, a left turn to the downwind.
                    lateral_ = Lateral::DirectDownwind;
                    events_.turnBack = t_;
                    forceTurn_ = -1;
                    return direct(downwind_);
                }
                return track;
            }
            case Lateral::DirectDownwind: {
                const double track = direct(downwind_);
                const double next =
                    geodesy::CourseDeg(downwind_.lat, downwind_.lon, base_.lat, base_.lon);
                if (std::abs(geodesy::Wrap180(track - s_.heading)) < 60) forceTurn_ = 0;
                turn = forceTurn_;
                if (geodesy::DistanceNm(s_.lat, s_.lon, downwind_.lat, downwind_.lon) <
                    TurnLeadNm(track, next))
                    lateral_ = Lateral::Downwind;
                return track;
            }
            case Lateral::Downwind: {
                const double track = onLeg(downwind_, base_);
                const double next =
                    geodesy::CourseDeg(base_.lat, base_.lon, intermediate_.lat, intermediate_.lon);
                if (along < TurnLeadNm(track, next)) lateral_ = Lateral::Base;
                return track;
            }
            case Lateral::Base: {
                const double track = onLeg(base_, intermediate_);
                double locAlong = 0, locRight = 0;
                AgainstLine(kLocaliser25L, kRunwayTrue + 180, s_.lat, s_.lon, locAlong, locRight);
                if (std::abs(locRight) < TurnLeadNm(track, kRunwayTrue)) {
                    lateral_ = Lateral::Localiser;
                    events_.localiser = t_;
                }
                return track;
            }
            case Lateral::Localiser: {
                // The localiser's line, flown inbound; to its right is to the north.
                double locAlong = 0, locRight = 0;
                AgainstLine(kLocaliser25L, kRunwayTrue + 180, s_.lat, s_.lon, locAlong, locRight);
                return kRunwayTrue + std::clamp(locRight * 80, -30.0, 30.0);
            }
        }
        return s_.track;
    }

    double WantedIas() const {
        if (lateral_ == Lateral::Runway || lateral_ == Lateral::DirectFlw ||
            lateral_ == Lateral::Airway)
            return 250;
        if (vertical_ == Vertical::Glideslope || vertical_ == Vertical::Flare)
            return HeightFt() < 1500 ? 140 : 150;
        if (lateral_ == Lateral::Base || lateral_ == Lateral::Localiser) return 180;
        return ToIntermediateNm() < 25 ? 210 : 250;
    }

    void Step(double dt) {
        Sample& s = s_;
        const double windKt = WindKt(s.altitudeFt);
        if (vertical_ == Vertical::Ground || vertical_ == Vertical::Rollout) {
            Ground(dt, windKt);
            return;
        }

        // Speed and configuration.
        s.apIas = WantedIas();
        const double dv = s.apIas - s.ias;
        s.ias += std::clamp(dv, -0.8 * dt, 1.0 * dt);
        s.tas = TasOf(s.ias, s.altitudeFt);
        if (t_ >= events_.liftoff + 8) s.gearDown = lateral_ == Lateral::Localiser;
        if (events_.turnBack == 0) {
            if (s.ias > 200) s.flapsDeg = 0;
        } else {
            const int wanted = s.ias < 160                     ? 30
                               : s.ias < 195 && s.apIas <= 180 ? 15
                               : s.ias < 220 && s.apIas <= 210 ? 5
                                                               : 0;
            s.flapsDeg = std::max(s.flapsDeg, wanted);
        }

        // Lateral: the track wanted, the heading that makes it good, the bank for the turn.
        int turn = 0;
        const double track = WantedTrack(turn);
        s.apHeadingTrue = HeadingFor(track, s.tas, kWindFrom, windKt);
        double error = geodesy::Wrap180(s.apHeadingTrue - s.heading);
        if (turn > 0 && error < 0) error += 360;
        if (turn < 0 && error > 0) error -= 360;
        const double limit = BankLimit(s.tas);
        s.bankCmd = std::clamp(2 * error, -limit, limit);
        s.rollRate = std::clamp(s.bankCmd - s.bank, -kRollRate, kRollRate);
        s.bank += s.rollRate * dt;
        s.turnRate = kG * std::tan(s.bank * kRad) / (s.tas / kKnotsPerMps) / kRad;
        s.heading = Wrap360(s.heading + s.turnRate * dt);

        // Vertical: the climb or descent wanted, the pitch that flies it.
        const double tasFpm = s.tas / kKnotsPerMps * kFeetPerMetre * 60;
        double vs = 0;
        switch (vertical_) {
            case Vertical::Climb:
                vs = std::min(2000.0, 5 * (s.apAltitudeFt - s.altitudeFt));
                if (s.apAltitudeFt - s.altitudeFt < 400) Capture();
                s.apVsFpm = 2000;
                break;
            case Vertical::Hold:
                vs = std::clamp(5 * (holdFt_ - s.altitudeFt), -1500.0, 2000.0);
                s.apVsFpm = 0;
                // Back towards the field, the descent to the approach's altitude begins where
                // 1500 ft a minute brings the aircraft down to it before the intermediate fix.
                if (events_.turnBack > 0 && holdFt_ > kApproachFt &&
                    ToIntermediateNm() < (s.altitudeFt - kApproachFt) / 1500 * s.gs / 60 + 2) {
                    s.apAltitudeFt = kApproachFt;
                    vertical_ = Vertical::Descent;
                    events_.topOfDescent = t_;
                }
                break;
            case Vertical::Descent:
                vs = std::max(-1500.0, 5 * (s.apAltitudeFt - s.altitudeFt));
                s.apVsFpm = -1500;
                if (s.altitudeFt - s.apAltitudeFt < 300) Capture();
                break;
            case Vertical::Glideslope:
                vs = -s.gs / kKnotsPerMps * kFeetPerMetre * 60 * std::tan(kGlideslopeDeg * kRad) +
                     5 * (GlideslopeFt() - s.altitudeFt);
                if (HeightFt() < 40) vertical_ = Vertical::Flare;
                break;
            case Vertical::Flare:
                vs = -(150 + 8 * HeightFt());
                break;
            default:
                break;
        }
        if (lateral_ == Lateral::Localiser && vertical_ == Vertical::Hold &&
            s.altitudeFt >= GlideslopeFt() - 30) {
            vertical_ = Vertical::Glideslope;
            events_.glideslope = t_;
            s.apVsFpm = 0;
        }
        const double aoa = AngleOfAttack(s.ias, s.flapsDeg);
        s.pitchCmd = aoa + std::asin(std::clamp(vs / tasFpm, -0.5, 0.5)) / kRad;
        s.pitch += std::clamp((s.pitchCmd - s.pitch) * 1.5, -kPitchRate, kPitchRate) * dt;
        s.vsFpm = tasFpm * std::sin((s.pitch - aoa) * kRad);
        s.altitudeFt += s.vsFpm / 60 * dt;

        // The autopilot's modes; the pilot takes over for the landing.
        s.fdOn = true;
        s.apMaster = HeightFt() > 1000 ? (s.apMaster || events_.glideslope == 0 || HeightFt() > 500)
                                       : (s.apMaster && HeightFt() > 500 && events_.turnBack > 0);
        s.apNav = s.apMaster && (lateral_ == Lateral::Airway || lateral_ == Lateral::Localiser);
        s.apLocaliser = s.apMaster && lateral_ == Lateral::Localiser;
        s.apHeading = s.apMaster && !s.apNav;
        s.apGlideslope = s.apMaster && vertical_ == Vertical::Glideslope;
        s.apAltitude = s.apMaster && vertical_ == Vertical::Hold;
        s.throttle = vertical_ == Vertical::Climb        ? 90
                     : vertical_ == Vertical::Descent    ? 30
                     : vertical_ == Vertical::Flare      ? 20
                     : vertical_ == Vertical::Glideslope ? 55
                     : dv < -2                           ? 40
                                                         : 70;

        Move(dt, windKt);
        if (vertical_ == Vertical::Flare && HeightFt() <= 0) {
            s.altitudeFt = kElevationFt;
            vertical_ = Vertical::Rollout;
            events_.touchdown = t_;
            s.onGround = true;
            s.fdOn = s.apMaster = false;
            s.apNav = s.apLocaliser = s.apHeading = s.apGlideslope = s.apAltitude = false;
            s.vsFpm = 0;
            rollFrom_ = s.gs;
        }
    }

    // On the runway: the take-off roll and rotation, or the landing roll and the stop. The
    // wheels hold the aircraft to its heading; the airspeed is the ground speed and the
    // headwind.
    void Ground(double dt, double windKt) {
        Sample& s = s_;
        const double headwind = windKt * std::cos((kWindFrom - s.heading) * kRad);
        if (vertical_ == Vertical::Ground) {
            s.gs = t_ < 40 ? 0 : t_ < 60 ? Ramp(t_, 40, 60, 0, 10) : Ramp(t_, 60, 100, 10, 140);
            s.throttle = t_ < 40 ? 0 : t_ < 60 ? 5 : 95;
            // Rotation from 95 s: the nose stays up as the wheels leave the runway, so that the
            // climb begins at once rather than from a level nose, which sank the aircraft.
            s.pitch = t_ >= 95 ? Ramp(t_, 95, 99, 0, 8) : 0;
            s.pitchCmd = s.pitch;
            if (t_ >= 100) {
                vertical_ = Vertical::Climb;
                events_.liftoff = t_;
                s.onGround = false;
                s.apMaster = false;
            }
        } else {
            s.gs = std::max(0.0, rollFrom_ - (t_ - events_.touchdown) * rollFrom_ / 55);
            s.throttle = t_ - events_.touchdown < 30 ? -20 : 0;
            s.pitch = std::max(0.0, s.pitch - 1.0 * dt);
            if (s.gs == 0 && events_.stopped == 0) events_.stopped = t_;
            s.flapsDeg = events_.stopped > 0 && t_ > events_.stopped + 20 ? 5 : s.flapsDeg;
        }
        s.bank = s.rollRate = s.turnRate = 0;
        s.bankCmd = 0;
        s.ias = s.gs > 0 ? s.gs + headwind : 0;
        s.tas = TasOf(s.ias, s.altitudeFt);
        s.track = s.heading;
        s.vsFpm = 0;
        const double nm = s.gs * dt / 3600;
        s.lat += nm * std::cos(s.heading * kRad) / kNmPerDegree;
        s.lon += nm * std::sin(s.heading * kRad) / (kNmPerDegree * std::cos(s.lat * kRad));
    }

    // The altitude selected is captured and held from here on, whatever is selected next.
    void Capture() {
        vertical_ = Vertical::Hold;
        holdFt_ = s_.apAltitudeFt;
    }

    // Over the ground along the track the wind makes of the heading.
    void Move(double dt, double windKt) {
        Sample& s = s_;
        OverGround(s.tas, s.heading, kWindFrom, windKt, s.gs, s.track);
        const double nm = s.gs * dt / 3600;
        s.lat += nm * std::cos(s.track * kRad) / kNmPerDegree;
        s.lon += nm * std::sin(s.track * kRad) / (kNmPerDegree * std::cos(s.lat * kRad));
    }

    Sample s_;
    double t_ = 0;
    Lateral lateral_ = Lateral::Runway;
    Vertical vertical_ = Vertical::Ground;
    int forceTurn_ = 0;
    double lastNm_ = 1e9;
    double rollFrom_ = 0;
    double holdFt_ = 0;
    Place intermediate_{}, base_{}, downwind_{}, glideslope_{};
    ScriptedFlight::Events events_;
};

const FlownPath& Flown() {
    static const FlownPath path = Pilot().Fly();
    return path;
}

double Mix(double a, double b, double f) {
    return a + (b - a) * f;
}

double MixAngle(double a, double b, double f) {
    return Wrap360(a + geodesy::Wrap180(b - a) * f);
}

// --- the offsets ---------------------------------------------------------------------------

// Two decimal digits as one BCD byte.
uint8_t Bcd(int v) {
    return static_cast<uint8_t>(((v / 10) % 10) << 4 | (v % 10));
}

// A COM or NAV frequency in the module's BCD form: whole megahertz less 100, then hundredths.
void PutFrequency(OffsetSpace& o, uint32_t low, double mhz) {
    int hundredths = static_cast<int>(std::lround(mhz * 100)) - 10000;
    o.SetU8(low, Bcd(hundredths % 100));
    o.SetU8(low + 1, Bcd(hundredths / 100));
}

// An ADF frequency: BCD main digits (hundreds, tens, units) and the extension bytes
// (tenths, thousands).
void PutAdf(OffsetSpace& o, uint32_t main, uint32_t ext, double khz) {
    int tenthsTotal = static_cast<int>(std::lround(khz * 10));
    int thousands = tenthsTotal / 10000;
    int units = (tenthsTotal / 10) % 1000;
    o.SetU8(main, Bcd(units % 100));
    o.SetU8(main + 1, Bcd(units / 100));
    o.SetU8(ext, static_cast<uint8_t>(tenthsTotal % 10));
    o.SetU8(ext + 1, static_cast<uint8_t>(thousands));
}

uint32_t Angle32(double degrees) {
    double turns = degrees / 360.0;
    turns -= std::floor(turns);
    return static_cast<uint32_t>(std::llround(turns * k2Pow32) & 0xFFFFFFFFll);
}

uint16_t Angle16(double degrees) {
    double turns = degrees / 360.0;
    turns -= std::floor(turns);
    return static_cast<uint16_t>(std::lround(turns * 65536) & 0xFFFF);
}

int16_t ToWord(double v) {
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
}

double Rankine(double celsius) {
    return celsius * 1.8 + 32 + 459.67;
}

// A DME's four characters: tenths below 100 NM, whole miles above; four semicolons' worth of
// "no station" when it hears none.
void PutDme(OffsetSpace& o, uint32_t distance, uint32_t speed, const std::optional<double>& nm,
            double speedKt) {
    if (!nm) {
        o.SetBytes(distance, ";;.;", 4);
        o.SetBytes(speed, ";;;.", 4);
        return;
    }
    char text[16];
    if (*nm < 99.95)
        std::snprintf(text, sizeof text, "%4.1f", *nm);
    else
        std::snprintf(text, sizeof text, "%3d.", static_cast<int>(std::min(*nm, 999.0)));
    o.SetBytes(distance, text, 4);
    std::snprintf(text, sizeof text, "%3d.",
                  static_cast<int>(std::lround(std::min(speedKt, 999.0))));
    o.SetBytes(speed, text, 4);
}

}  // namespace

uint32_t FlapLever(int degrees) {
    int detent = 0;
    for (int i = 0; i < kFlapDetentCount; ++i)
        if (kFlapDetents[i] <= degrees) detent = i;
    // The last detent is the full lever, whatever the increment's rounding leaves.
    return detent == kFlapDetentCount - 1 ? 16383u : static_cast<uint32_t>(detent) * kFlapIncrement;
}

uint32_t FlapPosition(int degrees) {
    const int full = kFlapDetents[kFlapDetentCount - 1];
    return static_cast<uint32_t>(std::lround(std::clamp(degrees, 0, full) * 16383.0 / full));
}

const ScriptedFlight::Events& ScriptedFlight::Timeline() {
    return Flown().events;
}

ScriptedFlight::State ScriptedFlight::At(double seconds) {
    const double t = std::fmod(std::max(seconds, 0.0), kLoopSeconds);
    const FlownPath& path = Flown();
    const Events& ev = path.events;
    const size_t i = std::min(static_cast<size_t>(t / kSampleStep), path.samples.size() - 2);
    const Sample& a = path.samples[i];
    const Sample& b = path.samples[i + 1];
    const double f = std::clamp(t / kSampleStep - static_cast<double>(i), 0.0, 1.0);

    State s;
    s.loopSeconds = t;
    s.groundElevationM = kElevationM;
    s.magVariation = kVariation;
    s.latitude = Mix(a.lat, b.lat, f);
    s.longitude = Mix(a.lon, b.lon, f);
    s.altitudeFt = Mix(a.altitudeFt, b.altitudeFt, f);
    s.verticalSpeedFpm = Mix(a.vsFpm, b.vsFpm, f);
    s.onGround = a.onGround;
    s.pitch = Mix(a.pitch, b.pitch, f);
    s.bank = Mix(a.bank, b.bank, f);
    s.rollRate = Mix(a.rollRate, b.rollRate, f);
    s.turnRate = Mix(a.turnRate, b.turnRate, f);
    s.trueHeading = MixAngle(a.heading, b.heading, f);
    s.track = MixAngle(a.track, b.track, f);
    s.ias = Mix(a.ias, b.ias, f);
    s.tas = Mix(a.tas, b.tas, f);
    s.gs = Mix(a.gs, b.gs, f);
    const double soundKt = 661.47 * std::sqrt(std::max(1 - 6.8756e-6 * s.altitudeFt, 0.5));
    s.mach = s.tas / soundKt;
    s.aileron = std::clamp(s.rollRate / 8, -1.0, 1.0);
    s.rudder = std::clamp(s.rollRate / 40, -1.0, 1.0);
    s.elevatorTrim = Ramp(t, ev.liftoff, ev.liftoff + 300, 0.1, -0.05);

    // Engines and fuel.
    s.throttle = a.throttle;
    const double spool = Ramp(t, 0, 30, 0, 1);
    s.n1 = spool * (21 + 0.77 * std::abs(s.throttle));
    s.n2 = spool * (58 + 0.42 * std::abs(s.throttle));
    s.egtC = 20 + spool * (380 + 4.5 * std::abs(s.throttle));
    s.ittC = s.egtC + 40;
    s.oilTempC = 20 + spool * 65;
    s.oilPsi = spool * 45;
    s.fuelFlowPph = spool * (600 + 45 * std::abs(s.throttle));
    s.fuelCentrePct = Ramp(t, 0, kLoopSeconds, 60, 35);
    s.fuelMainPct = Ramp(t, 0, kLoopSeconds, 100, 88);

    // Configuration and lights.
    s.flapsDeg = a.flapsDeg;
    s.gearDown = a.gearDown;
    s.parkingBrake = t < 40 || (ev.stopped > 0 && t >= ev.stopped + 10);
    const double height = s.altitudeFt - kElevationFt;
    s.landingLights = t >= 50 && height < 5000 && (ev.stopped == 0 || t < ev.stopped + 10);
    s.strobes = t >= 50 && (ev.stopped == 0 || t < ev.stopped + 10);
    s.pitot = t >= 40 && (ev.stopped == 0 || t < ev.stopped + 30);

    // Autopilot and flight director.
    s.apMaster = a.apMaster;
    s.apHeading = a.apHeading;
    s.apAltitude = a.apAltitude;
    s.apNav = a.apNav;
    s.apLocaliser = a.apLocaliser;
    s.apGlideslope = a.apGlideslope;
    s.apAutothrottle = s.apSpeed = s.apMaster;
    s.apYawDamper = t >= ev.liftoff + 30 && (ev.stopped == 0 || t < ev.stopped);
    s.apAltitudeFt = a.apAltitudeFt;
    s.apHeadingDeg = Wrap360(MixAngle(a.apHeadingTrue, b.apHeadingTrue, f) - kVariation);
    s.apIas = a.apIas;
    s.apVsFpm = a.apVsFpm;
    s.fdOn = a.fdOn;
    s.fdPitch = Mix(a.pitchCmd, b.pitchCmd, f);
    s.fdBank = Mix(a.bankCmd, b.bankCmd, f);

    // Radios: FLW and the airway's next VOR on the way out, the ILS and FLW on the way back;
    // the standby COM swaps in when the flight turns back, the squawk changes after departure.
    const bool back = ev.turnBack > 0 && t >= ev.turnBack;
    s.com1 = back ? 121.90 : 122.80;
    s.com1Standby = back ? 122.80 : 121.90;
    s.com2 = 118.25;
    s.nav1 = back ? 110.30 : 114.20;
    s.nav1Standby = back ? 114.20 : 110.30;
    s.obs1 = back ? kRunwayCourseMag : 222;  // UZ10 from FLW
    s.nav2 = back ? 114.20 : 113.35;
    s.obs2 = back ? 69 : 217;  // UZ10 into KRS; then FLW's side of the field
    // ADF 2 stays on the field's NDB (FA); ADF 1 looks ahead to LN, out of range down the
    // airway, until the flight turns back to the field.
    s.adf1Khz = back || t < ev.overFlw ? 375.0 : 412.0;
    s.adf2Khz = 375.0;
    s.transponder = t < 400 ? 7000 : 1200;

    // The simulator's clock runs from 14:00:00 with the loop; weather changes with height.
    s.clockSeconds = static_cast<int>(14 * 3600 + seconds) % 86400;
    s.oatC = 15 - 1.98 * (s.altitudeFt / 1000);
    s.windDir = kWindFrom;
    s.windKt = WindKt(s.altitudeFt);
    return s;
}

ScriptedFlight::Radios ScriptedFlight::Receive(double seconds) const {
    Radios r;
    auto read = [&](double t, Radios& out) {
        const State s = At(t);
        const Position at{s.latitude, s.longitude, s.altitudeFt};
        out.nav1 = stations_.Nav(s.nav1, s.obs1, at, s.magVariation);
        out.nav2 = stations_.Nav(s.nav2, s.obs2, at, s.magVariation);
        out.adf1 = stations_.Adf(s.adf1Khz, at, s.trueHeading);
        out.adf2 = stations_.Adf(s.adf2Khz, at, s.trueHeading);
        out.markers = stations_.Markers(at);
    };
    read(seconds, r);
    // The DMEs' ground speed: how fast their distance changes, over the last second of the loop.
    const double t = std::fmod(std::max(seconds, 0.0), kLoopSeconds);
    if (t >= 1) {
        Radios before;
        read(seconds - 1, before);
        if (r.nav1.dmeNm && before.nav1.dmeNm)
            r.dme1SpeedKt = std::abs(*before.nav1.dmeNm - *r.nav1.dmeNm) * 3600;
        if (r.nav2.dmeNm && before.nav2.dmeNm)
            r.dme2SpeedKt = std::abs(*before.nav2.dmeNm - *r.nav2.dmeNm) * 3600;
    }
    return r;
}

void ScriptedFlight::Update(double seconds, OffsetSpace& space) {
    const State s = At(seconds);
    WriteCommon(s, Receive(seconds), space);
    if (kind_ == SimKind::XPlane)
        WriteXPlane(s, space);
    else
        WriteFs(s, space);
}

namespace {

// The local and GMT clock.
void WriteClock(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    const int h = s.clockSeconds / 3600, m = s.clockSeconds / 60 % 60, sec = s.clockSeconds % 60;
    o.SetU8(0x0238, static_cast<uint8_t>(h));
    o.SetU8(0x0239, static_cast<uint8_t>(m));
    o.SetU8(0x023A, static_cast<uint8_t>(sec));
    o.SetU8(0x023B, static_cast<uint8_t>((h + 23) % 24));  // GMT, one hour behind
    o.SetU8(0x023C, static_cast<uint8_t>(m));
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", h, m, sec);
    o.SetBytes(0x0C20, clock, 8);
    o.SetU16(0x0264, 0);
}

// Lights, pitot heat and the magnetic variation.
void WriteLights(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    o.SetU8(0x0280, s.navLights);
    o.SetU8(0x0281, s.strobes);
    o.SetU8(0x028C, s.landingLights);
    o.SetU8(0x029C, s.pitot);
    o.SetS16(0x02A0, ToWord(s.magVariation * 65536 / 360));
}

// Speeds, the vertical speed and the pressure setting.
void WriteSpeeds(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    const double mps = s.gs / kKnotsPerMps;
    o.SetU32(0x02B4, static_cast<uint32_t>(std::lround(mps * 65536)));
    o.SetU32(0x02B8, static_cast<uint32_t>(std::lround(s.tas * 128)));
    o.SetU32(0x02BC, static_cast<uint32_t>(std::lround(s.ias * 128)));
    o.SetU32(0x02C4, static_cast<uint32_t>(std::lround(340 * 128)));
    o.SetS32(0x02C8,
             static_cast<int32_t>(std::lround(s.verticalSpeedFpm / 60 / kFeetPerMetre * 256)));
    o.SetU16(0x0330, static_cast<uint16_t>(std::lround(1013.25 * 16)));
}

// Radios and what they receive.
void WriteRadios(const ScriptedFlight::State& s, const ScriptedFlight::Radios& r, OffsetSpace& o) {
    PutAdf(o, 0x034C, 0x0356, s.adf1Khz);
    PutFrequency(o, 0x034E, s.com1);
    PutFrequency(o, 0x0350, s.nav1);
    PutFrequency(o, 0x0352, s.nav2);
    o.SetU8(0x0354, Bcd(s.transponder % 100));
    o.SetU8(0x0355, Bcd(s.transponder / 100));
    PutAdf(o, 0x02D4, 0x02D6, s.adf2Khz);
    o.SetU16(0x02D8, Angle16(r.adf2.relativeBearing));
    o.SetString(0x02DC, r.adf2.ident, 6);
    PutFrequency(o, 0x3118, s.com2);
    PutFrequency(o, 0x311A, s.com1Standby);
    PutFrequency(o, 0x311C, 119.70);
    PutFrequency(o, 0x311E, s.nav1Standby);
    PutFrequency(o, 0x3120, 111.85);
    o.SetString(0x3000, r.nav1.ident, 6);
    o.SetString(0x301F, r.nav2.ident, 6);
    o.SetString(0x303E, r.adf1.ident, 6);
}

// State and attitude.
void WriteAttitude(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    o.SetU16(0x0366, s.onGround);
    // The ball, right positive: a little slip into a turn as the aircraft rolls into it.
    o.SetU8(0x036E, static_cast<uint8_t>(static_cast<int>(std::lround(s.rollRate * 3)) & 0xFF));
    o.SetU16(0x0378, 1);
    // The turn coordinator's word: 512 is a rate-one turn, right positive.
    o.SetS16(0x037C, ToWord(s.turnRate * 512 / kRateOne));
    const double latRaw = s.latitude * 111130.53125;
    o.SetS32(0x0560, 0);
    o.SetS32(0x0564, static_cast<int32_t>(std::lround(latRaw)));
    o.SetS32(0x0568, 0);
    o.SetU32(0x056C, Angle32(s.longitude));
    const double altM = s.altitudeFt / kFeetPerMetre;
    const double whole = std::floor(altM);
    o.SetU32(0x0570, static_cast<uint32_t>((altM - whole) * k2Pow32));
    o.SetS32(0x0574, static_cast<int32_t>(whole));
    // The simulator's own attitude convention: nose up and right wing down are negative.
    o.SetU32(0x0578, Angle32(-s.pitch));
    o.SetU32(0x057C, Angle32(-s.bank));
    o.SetU32(0x0580, Angle32(s.trueHeading));
    o.SetU8(0x0609, 1);  // jet
    o.SetU8(0x0AEC, 2);
}

// Autopilot: flags as 32-bit values (the FS decoder reads their low words).
void WriteAutopilot(const ScriptedFlight::State& s, const ScriptedFlight::Radios& r,
                    OffsetSpace& o) {
    auto flag = [&](uint32_t off, bool on) { o.SetU32(off, on ? 1 : 0); };
    flag(0x07BC, s.apMaster);
    flag(0x07C0, false);
    flag(0x07C4, s.apNav);
    flag(0x07C8, s.apHeading);
    o.SetU16(0x07CC, Angle16(s.apHeadingDeg));
    flag(0x07D0, s.apAltitude);
    o.SetU32(0x07D4, static_cast<uint32_t>(std::lround(s.apAltitudeFt / kFeetPerMetre * 65536)));
    flag(0x07D8, false);
    flag(0x07DC, s.apSpeed);
    o.SetU16(0x07E2, static_cast<uint16_t>(std::lround(s.apIas)));
    flag(0x07E4, false);
    o.SetU32(0x07E8, static_cast<uint32_t>(std::lround(0.78 * 65500)));
    o.SetS16(0x07F2, ToWord(s.apVsFpm));
    flag(0x07FC, s.apGlideslope);
    flag(0x0800, s.apLocaliser);
    flag(0x0804, false);
    flag(0x0808, s.apYawDamper);
    flag(0x080C, Between(s.loopSeconds, 60, 100));
    flag(0x0810, s.apAutothrottle);
    // An ILS on NAV1: its localiser's course turned about, true.
    o.SetU16(0x0870, static_cast<uint16_t>(std::lround(r.nav1.inverseCourseTrue * 65535 / 360)));
    o.SetU8(0x0888, 0x03);  // both engines selected
    o.SetU8(0x0889, 0);
}

// Weights, tanks, suction.
void WriteWeights(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    o.SetU16(0x0AF4, static_cast<uint16_t>(std::lround(6.7 * 256)));
    o.SetU8(0x0AF8, 1);
    o.SetF64(0x0B18, s.onGround && s.n1 < 1 ? 0 : 4.9);
    o.SetS16(0x0B4C, static_cast<int16_t>(s.groundElevationM));
    struct Tank {
        uint32_t offset;
        double pct;
        uint32_t gallons;
    };
    const Tank tanks[] = {{0x0B74, s.fuelCentrePct, 2200},
                          {0x0B7C, s.fuelMainPct, 1200},
                          {0x0B84, 0, 0},
                          {0x0B8C, 0, 0},
                          {0x0B94, s.fuelMainPct, 1200},
                          {0x0B9C, 0, 0},
                          {0x0BA4, 0, 0}};
    for (const Tank& k : tanks) {
        o.SetU32(k.offset, static_cast<uint32_t>(std::lround(k.pct * 83886.08)));
        o.SetU32(k.offset + 4, k.gallons);
    }
}

// The marker beacons overflown.
void WriteMarkers(const ScriptedFlight::State&, const ScriptedFlight::Radios& r, OffsetSpace& o) {
    o.SetU16(0x0BAC, r.markers.inner);
    o.SetU16(0x0BAE, r.markers.middle);
    o.SetU16(0x0BB0, r.markers.outer);
}

// Controls, flaps, gear (words for FS, longs for X-Plane at 0x0BCC on).
void WriteControls(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    const double tl = s.loopSeconds;
    o.SetS16(0x0BB2, ToWord(-s.pitch * 400));
    o.SetS16(0x0BB6, ToWord(s.aileron * 16383));
    o.SetS16(0x0BBA, ToWord(s.rudder * 16383));
    o.SetS16(0x0BC0, ToWord(s.elevatorTrim * 16383));
    o.SetU32(0x0BC8, s.parkingBrake ? 32767 : 0);
    const double touchdown = ScriptedFlight::Timeline().touchdown;
    o.SetU32(0x0BD0, s.onGround && s.ias > 60 && touchdown > 0 && tl > touchdown ? 16383 : 0);
    // The lever moves by detent; the two position indicators give the flap angle as a part of
    // the largest one, however unevenly the detents are spread.
    o.SetU32(0x0BDC, FlapLever(s.flapsDeg));
    const uint32_t position = FlapPosition(s.flapsDeg);
    o.SetU32(0x0BE0, position);
    o.SetU32(0x0BE4, position);
    const uint32_t gear = s.gearDown ? 16383 : 0;
    o.SetU32(0x0BE8, gear);
    o.SetU32(0x0BEC, gear);
    o.SetU32(0x0BF0, gear);
    o.SetU32(0x0BF4, gear);
}

// The DMEs, gyro and the NAV receivers: the stations heard from where the aircraft is.
void WriteReceivers(const ScriptedFlight::State& s, const ScriptedFlight::Radios& r,
                    OffsetSpace& o) {
    PutDme(o, 0x0C29, 0x0C2E, r.nav1.dmeNm, r.dme1SpeedKt);
    PutDme(o, 0x0C33, 0x0C38, r.nav2.dmeNm, r.dme2SpeedKt);
    o.SetU16(0x0C3E, Angle16(0.5));
    o.SetS8(0x0C48, static_cast<int8_t>(std::lround(r.nav1.needle)));
    o.SetS8(0x0C49, static_cast<int8_t>(std::lround(r.nav1.glideslopeNeedle)));
    o.SetU8(0x0C4B, static_cast<uint8_t>(r.nav1.toFrom));
    o.SetU8(0x0C4C, r.nav1.glideslopeActive);
    o.SetU16(0x0C4E, static_cast<uint16_t>(std::lround(s.obs1)));
    o.SetU16(0x0C50, Angle16(r.nav1.radialMag));
    o.SetS8(0x0C59, static_cast<int8_t>(std::lround(r.nav2.needle)));
    o.SetU8(0x0C5A, 0);
    o.SetU8(0x0C5B, static_cast<uint8_t>(r.nav2.toFrom));
    o.SetU16(0x0C5E, static_cast<uint16_t>(std::lround(s.obs2)));
    o.SetU16(0x0C60, Angle16(r.nav2.radialMag));
    o.SetU16(0x0C6A, Angle16(r.adf1.relativeBearing));
    o.SetS8(0x0C6E, static_cast<int8_t>(std::lround(r.nav2.glideslopeNeedle)));
    o.SetU8(0x0C6F, r.nav2.glideslopeActive);
}

// Weather and Mach: the wind as the simulator gives its ambient wind, from, true.
void WriteWeather(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    o.SetS16(0x0E8C, ToWord(s.oatC * 256));
    o.SetU16(0x0E90, static_cast<uint16_t>(std::lround(s.windKt)));
    o.SetU16(0x0E92, Angle16(s.windDir));
    o.SetU16(0x0EC6, static_cast<uint16_t>(std::lround(1013.25 * 16)));
    o.SetU16(0x0EEE, 3000);
    o.SetS16(0x0F48, ToWord(1013.25 * 16));
    o.SetS16(0x0F70, 3000);
    o.SetU16(0x11C6, static_cast<uint16_t>(std::lround(s.mach * 20480)));
    o.SetS16(0x11D0, ToWord((s.oatC + s.tas * s.tas / 7600) * 256));
    o.SetU8(0x132C, 1);
}

// Electrical and switches.
void WriteElectrical(const ScriptedFlight::State& s, const ScriptedFlight::Radios&,
                     OffsetSpace& o) {
    const bool powered = s.n2 > 50;
    o.SetU32(0x281C, 1);
    o.SetU32(0x2E80, 1);
    o.SetU32(0x2E88, 0);
    o.SetU32(0x2EC8, 0);
    o.SetF64(0x2824, powered ? 85 : 20);  // total load
    o.SetF64(0x282C, powered ? -5 : 20);  // battery load
    o.SetF64(0x2834, powered ? 28.1 : 24.2);
    for (int i = 0; i < 8; ++i) o.SetF64(0x2840 + 8 * i, i % 2 == 0 ? (powered ? 28 : 24) : 12.5);
}

// Flight director, trims, weight, brakes. The director's bars steer: what it serves is how
// much more nose up and right wing down it asks for than the aircraft flies, so the bars
// stand centred while the aircraft flies the command and lean the way to go.
void WriteDirector(const ScriptedFlight::State& s, const ScriptedFlight::Radios&, OffsetSpace& o) {
    o.SetU64(0x2EE0, s.fdOn ? 1 : 0);
    o.SetF64(0x2EE8, s.fdOn ? s.fdPitch - s.pitch : -1000000);
    o.SetF64(0x2EF0, s.fdOn ? s.fdBank - s.bank : -1000000);
    o.SetF64(0x2EB0, 0.002);
    o.SetF64(0x2EC0, -0.001);
    o.SetU8(0x2F80, s.gearDown && !s.onGround && s.loopSeconds > ScriptedFlight::Timeline().turnBack
                        ? 2
                        : 0);
    o.SetF64(0x30C0, 150000 - (100 - s.fuelMainPct) * 240);
}

// Pass-through bytes.
void WritePassThrough(const ScriptedFlight::State& s, const ScriptedFlight::Radios&,
                      OffsetSpace& o) {
    o.SetU8(0x3104, 1);
    o.SetU8(0x3366, 0);
    o.SetU8(0x3367, s.onGround ? 0 : 1);
    // The instrument failure flags (ADF to vertical speed indicator): nothing has failed, so
    // every instrument the panel gates on them is driven.
    for (int i = 0; i < 18; ++i) o.SetU8(0x3BD6 + i, 0);
    o.SetU8(0x0B71, 0);
    o.SetU8(0x32F8, 1);
    o.SetU8(0x3BF4, 0);
    o.SetU16(0x3BFA, kFlapIncrement);
    o.SetString(0x3C00, "SimObjects\\Airplanes\\Twinjet\\aircraft.cfg", 256);
}

using CommonPart = void (*)(const ScriptedFlight::State&, const ScriptedFlight::Radios&,
                            OffsetSpace&);
// What both simulators' offsets hold, part by part.
constexpr CommonPart kCommonParts[] = {
    WriteClock,     WriteLights,     WriteSpeeds,   WriteRadios,      WriteAttitude,
    WriteAutopilot, WriteWeights,      WriteMarkers,  WriteControls,    WriteReceivers,
    WriteWeather,   WriteElectrical, WriteDirector, WritePassThrough,
};

}  // namespace

void ScriptedFlight::WriteCommon(const State& s, const Radios& r, OffsetSpace& o) const {
    for (const CommonPart part : kCommonParts) part(s, r, o);
}

void ScriptedFlight::WriteFs(const State& s, OffsetSpace& o) const {
    for (int e = 0; e < 2; ++e) {
        const uint32_t w = 0x98 * e;
        const double n1 = s.n1 * (e == 0 ? 1.0 : 0.995);
        // The lever word is unsigned: reverse folds below the 399 % mark.
        const double lever = s.throttle >= 0 ? s.throttle : s.throttle + 399;
        o.SetU16(0x088C + w, static_cast<uint16_t>(std::lround(lever * 163.84)));
        o.SetU16(0x0890 + w, 16384);
        // A jet's starter switch: 0 off, 1 start, 2 generator; 3 is a piston's "both magnetos",
        // which a jet's lamps have no words for. The engines run with their starters off.
        o.SetU8(0x0892 + w, 0);
        o.SetU16(0x0896 + w, static_cast<uint16_t>(std::lround(s.n2 * 163.84)));
        o.SetU16(0x0898 + w, static_cast<uint16_t>(std::lround(n1 * 163.84)));
        o.SetU16(0x08A8 + w, static_cast<uint16_t>(std::lround((1 + n1 / 100) * 1024)));
        o.SetU8(0x08B2 + w, 0);
        o.SetS16(0x08B8 + w, ToWord(s.oilTempC * 16384 / 140));
        o.SetU16(0x08BA + w, static_cast<uint16_t>(std::lround(s.oilPsi * 16384 / 55)));
        o.SetU16(0x08BE + w, static_cast<uint16_t>(std::lround((s.egtC * 1.8 + 32) * 16384 / 860)));
        o.SetU16(0x08C0 + w, static_cast<uint16_t>(std::lround(29.92 * 16384 / 16.52)));
        o.SetU16(0x08D0 + w, static_cast<uint16_t>(std::lround(92 * 163.84)));
        o.SetU16(0x08D4 + w, static_cast<uint16_t>(std::lround(0.4 * 16384 / 5)));
        o.SetU16(0x08D8 + w, static_cast<uint16_t>(3000 * 4));
        o.SetU16(0x08DC + w, static_cast<uint16_t>(std::lround(96 * 163.84)));
        o.SetF64(0x08E8 + w, 0);
        o.SetU16(0x08F0 + w, static_cast<uint16_t>(std::lround((s.ittC * 1.8 + 32) * 163.84)));
        o.SetU16(0x08F4 + w, static_cast<uint16_t>(std::lround(n1 / 100 * 16384 * 0.9)));
        o.SetU16(0x08F8 + w, static_cast<uint16_t>(std::lround(s.n2 > 50 ? 40 * 163.84 : 0)));
        o.SetU16(0x0908 + w, 0);
        o.SetF64(0x0918 + w, s.fuelFlowPph);
        const uint32_t d = 0x2000 + 0x100 * e;
        o.SetF64(d + 0x10, n1);
        o.SetF64(d + 0x28, n1 / 100 * 0.9);
        o.SetF64(d + 0x30, 1 + n1 / 100);
        o.SetF64(d + 0x38, Rankine(s.ittC));
        o.SetF64(d + 0x60, s.fuelFlowPph);
        o.SetF64(0x2408 + 0x100 * e, 0);
        o.SetF64(0x3B70 - 0xC0 * e, Rankine(s.egtC));
        o.SetF64(0x2880 + 0x10 * e, s.n2 > 50 ? 28.2 : 0);
        o.SetF64(0x2888 + 0x10 * e, s.n2 > 50 ? 42 : 0);
    }
}

void ScriptedFlight::WriteXPlane(const State& s, OffsetSpace& o) const {
    for (int e = 0; e < 2; ++e) {
        const uint32_t w = 0x98 * e;
        const double n1 = s.n1 * (e == 0 ? 1.0 : 0.995);
        o.SetS16(0x088C + w, ToWord(s.throttle * 163.84));  // reverse arrives negative
        o.SetS16(0x0890 + w, 16384);
        o.SetS16(0x0892 + w, 0);  // the starters off, as on FS
        o.SetS16(0x0896 + w, ToWord(s.n2 * 163.84));
        o.SetS16(0x0898 + w, ToWord(n1 * 163.84));
        o.SetS16(0x08A0 + w, ToWord((1 + n1 / 100) * 1024));
        o.SetS16(0x08B2 + w, 0);
        o.SetS16(0x08B8 + w, ToWord(s.oilTempC * 16384 / 140));
        o.SetS16(0x08BA + w, ToWord(s.oilPsi * 16384 / 55));
        o.SetS16(0x08BE + w, ToWord((s.egtC * 1.8 + 32) * 16384 / 860));
        o.SetS16(0x08C0 + w, ToWord(29.92 * 1024));
        o.SetS32(0x08D0 + w, static_cast<int32_t>(std::lround(92 * 163.84)));
        o.SetS32(0x08D4 + w, static_cast<int32_t>(std::lround(0.4 * 16384 / 5)));
        o.SetS32(0x08D8 + w, 3000 * 4);
        o.SetS32(0x08DC + w, static_cast<int32_t>(std::lround(96 * 163.84)));
        o.SetF64(0x08E8 + w, 0);
        o.SetS32(0x08F0 + w, static_cast<int32_t>(std::lround((s.ittC * 1.8 + 32) * 0.64)));
        o.SetS32(0x08F4 + w, static_cast<int32_t>(std::lround(n1 / 100 * 16384 * 0.9)));
        o.SetS32(0x08F8 + w, s.n2 > 50 ? 40 * 144 : 0);
        o.SetS32(0x0908 + w, 0);
        o.SetF64(0x0918 + w, s.fuelFlowPph);
        o.SetF64(0x2000 + 0x100 * e, n1);
        o.SetF64(0x2408 + 0x100 * e, 0);
        o.SetF64(0x2880 + 0x10 * e, s.n2 > 50 ? 28.2 : 0);
        o.SetF64(0x2888 + 0x10 * e, s.n2 > 50 ? 42 : 0);
    }
}

std::unique_ptr<FlightScript> MakeScriptedFlight(SimKind kind, std::string* warning) {
    std::string why;
    RadioStations stations = RadioStations::Load(win32::App::Path(), &why);
    if (warning) *warning = why;
    return std::make_unique<ScriptedFlight>(kind, std::move(stations));
}

}  // namespace simserver
