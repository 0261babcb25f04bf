#include "tools/simserver/ScriptedFlight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace simserver {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double k2Pow32 = 4294967296.0;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kKnotsPerMps = 3600.0 / 1852.0;
// Start of the flight: the threshold of runway 25L of the sample airport ZXFA (the sample
// navigation data), where the sample trip ZXFA-ZXMB departs.
constexpr double kStartLat = 50.054;
constexpr double kStartLon = 8.578;
constexpr double kElevationM = 111;  // 364 ft

// v0 at t0 moving linearly to v1 at t1, held outside.
double Ramp(double t, double t0, double t1, double v0, double v1) {
    if (t <= t0) return v0;
    if (t >= t1) return v1;
    return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
}

bool Between(double t, double t0, double t1) {
    return t >= t0 && t < t1;
}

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

// The heading plan of the loop, the sample trip's departure: runway heading 249, a right turn
// back to the FALLOW VOR (FLW), another right turn onto airway UZ10 (220), a small left turn
// at ZOBIK onto the airway's next leg (216), which the flight keeps to its landing.
double PlannedHeading(double t) {
    struct Turn {
        double start, from, to;  // turning right when `to` is above `from`
    };
    static const Turn kTurns[] = {{180, 249, 429}, {330, 69, 220}, {780, 220, 216}};
    double h = 249;
    for (const Turn& turn : kTurns) {
        double span = std::abs(turn.to - turn.from) / 3.0;  // standard rate, 3 degrees a second
        if (t >= turn.start) h = Ramp(t, turn.start, turn.start + span, turn.from, turn.to);
    }
    return std::fmod(h + 360, 360);
}

double PlannedBank(double t) {
    double later = PlannedHeading(t + 1), now = PlannedHeading(t);
    double turn = std::remainder(later - now, 360);
    return std::clamp(turn * 8.0, -25.0, 25.0);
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

ScriptedFlight::State ScriptedFlight::At(double seconds) {
    const double t = std::fmod(std::max(seconds, 0.0), kLoopSeconds);
    State s;
    s.loopSeconds = t;
    s.groundElevationM = kElevationM;
    s.magVariation = 2.5;

    // Height above the runway: climb from rotation, cruise, descend, approach, land.
    double agl = 0;
    if (t >= 100 && t < 400)
        agl = (t - 100) * 2000 / 60.0;
    else if (t >= 400 && t < 900)
        agl = 10000;
    else if (t >= 900 && t < 1300)
        agl = Ramp(t, 900, 1300, 10000, 1000);
    else if (t >= 1300 && t < 1400)
        agl = Ramp(t, 1300, 1400, 1000, 0);
    s.onGround = agl <= 0;
    s.altitudeFt = s.groundElevationM * kFeetPerMetre + agl;
    s.verticalSpeedFpm = t >= 100 && t < 400     ? 2000
                         : t >= 900 && t < 1300  ? -1350
                         : t >= 1300 && t < 1400 ? -600
                                                 : 0;

    // Speeds.
    if (t < 60)
        s.ias = Ramp(t, 40, 60, 0, 12);
    else if (t < 100)
        s.ias = Ramp(t, 60, 100, 12, 150);
    else if (t < 900)
        s.ias = Ramp(t, 100, 200, 150, 250);
    else if (t < 1400)
        s.ias = Ramp(t, 900, 1300, 250, 140);
    else
        s.ias = Ramp(t, 1400, 1460, 140, 0);
    const double density = std::pow(1 - 6.8756e-6 * s.altitudeFt, 4.2559);
    s.tas = s.ias / std::sqrt(std::max(density, 0.2));
    s.gs = s.tas;
    const double soundKt = 661.47 * std::sqrt(std::max(1 - 6.8756e-6 * s.altitudeFt, 0.5));
    s.mach = s.tas / soundKt;

    // Attitude.
    s.trueHeading = PlannedHeading(t);
    s.bank = s.onGround ? 0 : PlannedBank(t);
    s.pitch = s.onGround ? (Between(t, 95, 100) ? 8 : 0) : s.verticalSpeedFpm / 250.0 + 2;
    s.aileron = s.bank / 60.0;
    s.rudder = s.bank / 200.0;
    s.elevatorTrim = Ramp(t, 100, 400, 0.1, -0.05);

    // Engines and fuel.
    if (t < 40)
        s.throttle = 0;
    else if (t < 60)
        s.throttle = 5;
    else if (t < 400)
        s.throttle = t < 100 ? 95 : 90;
    else if (t < 900)
        s.throttle = 75;
    else if (t < 1300)
        s.throttle = 30;
    else if (t < 1400)
        s.throttle = 55;
    else
        s.throttle = Between(t, 1400, 1430) ? -20 : 0;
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
    s.flapsDeg = t < 180 ? 5 : (t >= 1200 ? (t >= 1270 ? 30 : 15) : 0);
    s.gearDown = t < 110 || t >= 1250;
    s.parkingBrake = t < 40 || t >= 1470;
    s.landingLights = t >= 50 && (t < 250 || t >= 1200) && t < 1460;
    s.strobes = Between(t, 50, 1460);
    s.pitot = Between(t, 40, 1480);

    // Autopilot.
    s.apMaster = Between(t, 200, 1300);
    s.apHeading = s.apMaster;
    s.apAltitude = Between(t, 400, 900);
    s.apNav = Between(t, 1100, 1300);
    s.apAutothrottle = s.apMaster;
    s.apSpeed = s.apMaster;
    s.apYawDamper = Between(t, 150, 1400);
    s.apAltitudeFt = t < 900 ? 10000 : 1500;
    s.apHeadingDeg = PlannedHeading(t + 20);
    s.apIas = t < 900 ? 250 : 160;
    s.apVsFpm = s.verticalSpeedFpm;

    // Radios: the standby COM swaps in half way, the squawk changes after departure.
    s.com1 = t < 700 ? 122.80 : 121.90;
    s.com1Standby = t < 700 ? 121.90 : 122.80;
    s.com2 = 118.25;
    s.nav1 = t < 700 ? 114.20 : 113.35;  // FLW, then KRS down the airway
    s.nav2 = 116.10;                       // TAV
    s.adf1Khz = 345.5;
    s.transponder = t < 400 ? 7000 : 1200;
    s.dmeNm = Ramp(t, 0, kLoopSeconds, 60, 2);

    // The simulator's clock runs from 14:00:00 with the loop; weather changes with height.
    s.clockSeconds = static_cast<int>(14 * 3600 + seconds) % 86400;
    s.oatC = 15 - 1.98 * (s.altitudeFt / 1000);
    s.windDir = 250;
    s.windKt = 10 + s.altitudeFt / 1000 * 2;
    return s;
}

void ScriptedFlight::Integrate(double seconds) {
    // Position follows the ground track from the start of the loop; it restarts with each loop
    // (and when the clock goes back), so every moment of a loop has one position.
    const double loop = std::floor(std::max(seconds, 0.0) / kLoopSeconds) * kLoopSeconds;
    if (loop != loopStart_ || seconds < integratedTo_) {
        loopStart_ = loop;
        integratedTo_ = loop;
        lat_ = kStartLat;
        lon_ = kStartLon;
    }
    while (integratedTo_ < seconds) {
        const double dt = std::min(1.0, seconds - integratedTo_);
        const State s = At(integratedTo_);
        const double nm = s.gs * dt / 3600.0;
        const double h = s.trueHeading * kPi / 180;
        lat_ += nm * std::cos(h) / 60.0;
        lon_ += nm * std::sin(h) / (60.0 * std::cos(lat_ * kPi / 180));
        integratedTo_ += dt;
    }
}

void ScriptedFlight::Update(double seconds, OffsetSpace& space) {
    Integrate(seconds);
    State s = At(seconds);
    s.latitude = lat_;
    s.longitude = lon_;
    WriteCommon(s, space);
    if (kind_ == SimKind::XPlane)
        WriteXPlane(s, space);
    else
        WriteFs(s, space);
}

void ScriptedFlight::WriteCommon(const State& s, OffsetSpace& o) const {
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

    o.SetU8(0x0280, s.navLights);
    o.SetU8(0x0281, s.strobes);
    o.SetU8(0x028C, s.landingLights);
    o.SetU8(0x029C, s.pitot);
    o.SetS16(0x02A0, ToWord(s.magVariation * 65536 / 360));

    const double mps = s.gs / kKnotsPerMps;
    o.SetU32(0x02B4, static_cast<uint32_t>(std::lround(mps * 65536)));
    o.SetU32(0x02B8, static_cast<uint32_t>(std::lround(s.tas * 128)));
    o.SetU32(0x02BC, static_cast<uint32_t>(std::lround(s.ias * 128)));
    o.SetU32(0x02C4, static_cast<uint32_t>(std::lround(340 * 128)));
    o.SetS32(0x02C8,
             static_cast<int32_t>(std::lround(s.verticalSpeedFpm / 60 / kFeetPerMetre * 256)));
    o.SetU16(0x0330, static_cast<uint16_t>(std::lround(1013.25 * 16)));

    // Radios and idents.
    PutAdf(o, 0x034C, 0x0356, s.adf1Khz);
    PutFrequency(o, 0x034E, s.com1);
    PutFrequency(o, 0x0350, s.nav1);
    PutFrequency(o, 0x0352, s.nav2);
    o.SetU8(0x0354, Bcd(s.transponder % 100));
    o.SetU8(0x0355, Bcd(s.transponder / 100));
    PutAdf(o, 0x02D4, 0x02D6, 412.0);
    o.SetU16(0x02D8, Angle16(std::fmod(60 + s.trueHeading, 360)));
    o.SetString(0x02DC, "GRN", 6);
    PutFrequency(o, 0x3118, s.com2);
    PutFrequency(o, 0x311A, s.com1Standby);
    PutFrequency(o, 0x311C, 119.70);
    PutFrequency(o, 0x311E, s.nav1 > 114 ? 113.35 : 114.20);
    PutFrequency(o, 0x3120, 111.85);
    o.SetString(0x3000, s.nav1 > 114 ? "FLW" : "KRS", 6);
    o.SetString(0x301F, "TAV", 6);
    o.SetString(0x303E, s.loopSeconds < 700 ? "ZH" : "GLA", 6);

    // State and attitude.
    o.SetU16(0x0366, s.onGround);
    o.SetU8(0x036E, static_cast<uint8_t>(static_cast<int>(std::lround(-s.bank / 5)) & 0xFF));
    o.SetU16(0x0378, 1);
    o.SetS16(0x037C, ToWord(s.bank * 20));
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

    // Autopilot: flags as 32-bit values (the FS decoder reads their low words).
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
    flag(0x07FC, false);
    flag(0x0800, s.apNav);
    flag(0x0804, false);
    flag(0x0808, s.apYawDamper);
    flag(0x080C, Between(s.loopSeconds, 60, 100));
    flag(0x0810, s.apAutothrottle);
    o.SetU16(0x0870,
             static_cast<uint16_t>(std::lround(std::fmod(s.trueHeading + 5, 360) * 65535 / 360)));
    o.SetU8(0x0888, 0x03);  // both engines selected
    o.SetU8(0x0889, 0);

    // Weights, tanks, suction.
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

    // Markers on the approach.
    const double tl = s.loopSeconds;
    o.SetU16(0x0BAC, Between(tl, 1390, 1395));
    o.SetU16(0x0BAE, Between(tl, 1370, 1378));
    o.SetU16(0x0BB0, Between(tl, 1320, 1330));

    // Controls, flaps, gear (words for FS, longs for X-Plane at 0x0BCC on).
    o.SetS16(0x0BB2, ToWord(-s.pitch * 400));
    o.SetS16(0x0BB6, ToWord(s.aileron * 16383));
    o.SetS16(0x0BBA, ToWord(s.rudder * 16383));
    o.SetS16(0x0BC0, ToWord(s.elevatorTrim * 16383));
    o.SetU32(0x0BC8, s.parkingBrake ? 32767 : 0);
    o.SetU32(0x0BD0, s.onGround && s.ias > 60 && tl > 1400 ? 16383 : 0);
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

    // DME texts, gyro, receivers.
    char dme[8];
    std::snprintf(dme, sizeof dme, "%4.1f", std::min(s.dmeNm, 99.9));
    o.SetBytes(0x0C29, dme, 4);
    std::snprintf(dme, sizeof dme, "%3d.", static_cast<int>(std::min(s.gs, 999.0)));
    o.SetBytes(0x0C2E, dme, 4);
    o.SetBytes(0x0C33, ";;.;", 4);
    o.SetBytes(0x0C38, ";;;.", 4);
    o.SetU16(0x0C3E, Angle16(0.5));
    o.SetS8(0x0C48, static_cast<int8_t>(std::lround(std::sin(tl / 60) * 60)));
    o.SetS8(0x0C49, static_cast<int8_t>(std::lround(std::cos(tl / 45) * 40)));
    o.SetU8(0x0C4B, 1);
    o.SetU8(0x0C4C, tl > 1250);
    o.SetU16(0x0C4E, 270);
    o.SetU16(0x0C50, Angle16(std::fmod(s.trueHeading + 180, 360)));
    o.SetS8(0x0C59, static_cast<int8_t>(std::lround(std::cos(tl / 80) * 50)));
    o.SetU8(0x0C5A, 0);
    o.SetU8(0x0C5B, 2);
    o.SetU16(0x0C5E, 90);
    o.SetU16(0x0C60, Angle16(std::fmod(s.trueHeading + 90, 360)));
    o.SetU16(0x0C6A, Angle16(std::fmod(720 - s.trueHeading + 45, 360)));
    o.SetS8(0x0C6E, 0);
    o.SetU8(0x0C6F, 0);

    // Weather and Mach.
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

    // Electrical and switches.
    const bool powered = s.n2 > 50;
    o.SetU32(0x281C, 1);
    o.SetU32(0x2E80, 1);
    o.SetU32(0x2E88, 0);
    o.SetU32(0x2EC8, 0);
    o.SetF64(0x2824, powered ? 85 : 20);  // total load
    o.SetF64(0x282C, powered ? -5 : 20);  // battery load
    o.SetF64(0x2834, powered ? 28.1 : 24.2);
    for (int i = 0; i < 8; ++i) o.SetF64(0x2840 + 8 * i, i % 2 == 0 ? (powered ? 28 : 24) : 12.5);

    // Flight director, trims, weight, brakes.
    o.SetU64(0x2EE0, s.apMaster ? 1 : 0);
    // The director's commands come in the attitude's convention (nose up, right wing down
    // negative): on the scripted path it commands the attitude flown.
    o.SetF64(0x2EE8, s.onGround ? -1000000 : -s.pitch);
    o.SetF64(0x2EF0, s.onGround ? -1000000 : -s.bank);
    o.SetF64(0x2EB0, 0.002);
    o.SetF64(0x2EC0, -0.001);
    o.SetU8(0x2F80, tl >= 1400 ? 2 : 0);
    o.SetF64(0x30C0, 150000 - (100 - s.fuelMainPct) * 240);

    // Pass-through bytes.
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

void ScriptedFlight::WriteFs(const State& s, OffsetSpace& o) const {
    for (int e = 0; e < 2; ++e) {
        const uint32_t w = 0x98 * e;
        const double n1 = s.n1 * (e == 0 ? 1.0 : 0.995);
        // The lever word is unsigned: reverse folds below the 399 % mark.
        const double lever = s.throttle >= 0 ? s.throttle : s.throttle + 399;
        o.SetU16(0x088C + w, static_cast<uint16_t>(std::lround(lever * 163.84)));
        o.SetU16(0x0890 + w, 16384);
        o.SetU8(0x0892 + w, 3);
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
        o.SetS16(0x0892 + w, 3);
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

std::unique_ptr<FlightScript> MakeScriptedFlight(SimKind kind) {
    return std::make_unique<ScriptedFlight>(kind);
}

}  // namespace simserver
