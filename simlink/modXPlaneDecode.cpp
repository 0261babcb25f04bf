#include "simlink/modXPlaneDecode.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>

#include "simlink/DecodeHelpers.h"
#include "simlink/SimDataFrame.h"
#include "simlink/modFSSystems.h"
#include "simlink/modXPlaneRead.h"

using namespace DecodeHelpers;

namespace modXPlaneDecode {

namespace {

constexpr double k2Pow32 = 4294967296.0;

// The four hexadecimal digits of a BCD word read as a decimal number; a digit above 9 fails.
int Digits(int16_t word) {
    const auto w = static_cast<uint16_t>(word);
    int v = 0;
    for (int shift = 12; shift >= 0; shift -= 4) {
        int d = (w >> shift) & 0x0F;
        if (d > 9) vb::Raise(vb::err::TypeMismatch);
        v = v * 10 + d;
    }
    return v;
}

// An ADF frequency from its main digits and its extension word (thousands and tenths).
double AdfKilohertz(int16_t mainWord, int16_t extWord) {
    const int m = Digits(mainWord);
    const int x = Digits(extWord);
    const int thousands = x / 100;
    return m + thousands * 1000.0 + (x - thousands * 100) / 10.0;
}

double BcdMegahertz(uint8_t whole, uint8_t hundredths) {
    return Bcd(whole) + 100 + Bcd(hundredths) / 100.0;
}

int16_t SignedByte(uint8_t b) {
    return static_cast<int16_t>(static_cast<int8_t>(b));
}

// An angle or a count the module gives as a word or a long: the read set keeps the raw bits in
// signed arrays, but the value is unsigned, as the FS link reads it (a wind from 249 degrees is
// 45329, not -20207, and a heading past south is no negative one).
uint16_t Unsigned(int16_t word) {
    return static_cast<uint16_t>(word);
}
uint32_t Unsigned(int32_t value) {
    return static_cast<uint32_t>(value);
}

// A 64-bit fixed-point value given as its two 32-bit halves: the signed whole part in the
// high half and the fraction in the low half. The fraction is unsigned: read as a signed value
// a fraction of one half or more would come out one whole unit low (an altitude a metre short
// whenever the fraction passes .5).
double Fixed64(int32_t low, int32_t high) {
    return static_cast<uint32_t>(low) / 65536.0 / 65536.0 + high;
}

void AppendNumber(std::string& out, int v) {
    char buf[12];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

// The groups of the decode, in the order it runs them.

// GMT, pause, lights, variation.
void DecodeTimeAndLights(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    Guarded("GmtTime", g.GmtTime, [&] { g.GmtTime = ToSingle(x.XpLongs023B[1] + x.XpLongs023B[2] / 100.0); });
    Guarded("SimPaused", g.SimPaused, [&] { g.SimPaused = ToInteger(x.XpLongs0264[1]); });
    Guarded("NavLightsSwitch", g.NavLightsSwitch, [&] { g.NavLightsSwitch = x.XpBytes0280[1]; });
    Guarded("StrobesSwitch", g.StrobesSwitch, [&] { g.StrobesSwitch = x.XpBytes0280[2]; });
    Guarded("LightsSwitch", g.LightsSwitch, [&] { g.LightsSwitch = x.XpBytes0280[3]; });
    Guarded("PitotSwitch", g.PitotSwitch, [&] { g.PitotSwitch = x.XpBytes0280[4]; });
    Guarded("MagVariation", g.MagVariation, [&] {
        double v = Unsigned(x.XpWords02A0[1]) * 360.0 / 65536.0;
        g.MagVariation = ToSingle(v > 180 ? v - 360 : v);
    });
}

// Speeds and the altimeter.
void DecodeSpeeds(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    Guarded("GroundSpeed", g.GroundSpeed, [&] { g.GroundSpeed = ToInteger(Measured(x.XpLongs02B4[1]) / 65535.0 * 3600.0 / 1852.0); });
    Guarded("TrueAirspeed", g.TrueAirspeed, [&] { g.TrueAirspeed = ToInteger(Measured(x.XpLongs02B4[2]) / 128.0); });
    Guarded("IndicatedAirspeed", g.IndicatedAirspeed, [&] { g.IndicatedAirspeed = ToSingle(Measured(x.XpLongs02B4[3]) / 128.0); });
    // Any pause word above 0 means paused, also one too large for the pause flag itself.
    if (x.XpLongs0264[1] > 0) g.IndicatedAirspeed = 0;
    Guarded("BarberPole", g.BarberPole, [&] { g.BarberPole = ToSingle(Measured(x.XpLongs02B4[4]) / 128.0); });
    // The plug-in gives the vertical speed in the module's unit, 256 x metres per second, as the
    // FS word is: the frame's is feet per minute on both links.
    Guarded("VerticalSpeed", g.VerticalSpeed, [&] {
        g.VerticalSpeed = ToSingle(Measured(x.XpLongs02B4[5]) / 256.0 * 60.0 * 3.28084);
    });
    Guarded("AltimeterSetting", g.AltimeterSetting, [&] { g.AltimeterSetting = ToSingle(x.XpWords032C[2] / 16.0); });
}

// Radios.
void DecodeRadios(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    const bool early = g.SimVersionCode < g.Fs2kVersion;
    const auto& rw = x.XpWords032C;  // element 9 is 0x034C, then one per word
    Guarded("Adf1Freq", g.Adf1Freq, [&] { g.Adf1Freq = ToSingle(AdfKilohertz(rw[9], rw[14])); });
    Guarded("Adf2Freq", g.Adf2Freq, [&] { g.Adf2Freq = ToSingle(AdfKilohertz(x.XpWords02D4[1], x.XpWords02D4[2])); });
    Guarded("Com1Freq", g.Com1Freq, [&] { g.Com1Freq = ToSingle(Digits(rw[10]) / 100.0 + 100); });
    Guarded("Nav1Freq", g.Nav1Freq, [&] { g.Nav1Freq = ToSingle(Digits(rw[11]) / 100.0 + 100); });
    Guarded("Nav2Freq", g.Nav2Freq, [&] { g.Nav2Freq = ToSingle(Digits(rw[12]) / 100.0 + 100); });
    Guarded("TransponderCode", g.TransponderCode, [&] { g.TransponderCode = ToSingle(Digits(rw[13])); });
    const auto& b31 = g.Fs.Block3100;
    auto mhz = [&](int32_t lowOffset) {
        const int i = lowOffset - 0x3100 + 1;
        return ToSingle(BcdMegahertz(b31[i + 1], b31[i]));
    };
    if (early) {
        g.Com2Freq = 0;
        g.Com1Standby = 0;
        g.Com2Standby = 0;
    } else {
        Guarded("Com2Freq", g.Com2Freq, [&] { g.Com2Freq = mhz(0x3118); });
        Guarded("Com1Standby", g.Com1Standby, [&] { g.Com1Standby = mhz(0x311A); });
        Guarded("Com2Standby", g.Com2Standby, [&] { g.Com2Standby = mhz(0x311C); });
        Guarded("Nav1Standby", g.Nav1Standby, [&] { g.Nav1Standby = mhz(0x311E); });
        Guarded("Nav2Standby", g.Nav2Standby, [&] { g.Nav2Standby = mhz(0x3120); });
    }
}

// Aircraft state.
void DecodeAttitude(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    const auto& rw = x.XpWords032C;
    Guarded("OnGround", g.OnGround, [&] { g.OnGround = rw[17]; });
    Guarded("Ball", g.Ball, [&] {
        int b = x.XpBytes036C[3];
        g.Ball = static_cast<float>(b > 127 ? 255 - b : -b);
    });
    Guarded("DmeSelector", g.DmeSelector, [&] { g.DmeSelector = x.XpWords0372[3]; });
    Guarded("TurnRate", g.TurnRate, [&] { g.TurnRate = x.XpWords0372[4]; });
    const auto& pos = x.XpLongs0560;
    // The whole parts are measured: their 0x80000000 is no position (a longitude of exactly
    // -180 made of it would put the aircraft on the date line).
    Guarded("Latitude", g.Latitude, [&] { g.Latitude = ToSingle(Fixed64(pos[1], Measured(pos[2])) / 111130.53125); });
    Guarded("Longitude", g.Longitude, [&] { g.Longitude = ToSingle(Fixed64(pos[3], Measured(pos[4])) / k2Pow32 * 360.0); });
    Guarded("Altitude", g.Altitude, [&] { g.Altitude = ToDouble(Fixed64(pos[5], Measured(pos[6])) * 3.28275); });
    Guarded("Pitch", g.Pitch, [&] { g.Pitch = ToSingle(-(double)Measured(x.XpLongs0578[1]) * 360.0 / k2Pow32); });
    Guarded("Bank", g.Bank, [&] { g.Bank = ToSingle(Measured(x.XpLongs0578[2]) * 360.0 / k2Pow32); });
    Guarded("TrueHeading",
            g.TrueHeading, [&] { g.TrueHeading = ToSingle(Unsigned(Measured(x.XpLongs0578[3])) * 360.0 / k2Pow32); });
    Guarded("MagHeading", g.MagHeading, [&] { g.MagHeading = ToSingle(double(Fitting(g.TrueHeading)) - g.MagVariation); });
    Guarded("MagHeading", g.MagHeading, [&] {
        if (g.MagHeading < 0) g.MagHeading = ToSingle(g.MagHeading + 360.0);
    });
    Guarded("MagHeading", g.MagHeading, [&] {
        if (g.MagHeading > 360) g.MagHeading = ToSingle(g.MagHeading - 360.0);
    });
    Guarded("EngineType", g.EngineType, [&] { g.EngineType = x.XpBytes0609[1]; });
}

// Suction, autopilot and the selected engine.
void DecodeAutopilot(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    const auto& sd = g.Fs.SimDoubles;
    Guarded("Suction", g.Suction, [&] { g.Suction = ToSingle(sd[49]); });
    // Each mode word is worked out from this tick's flags: a flag that does not fit an Integer
    // leaves its word without a value (BuildModeWords), rather than last tick's flag in it.
    const std::pair<int32_t, int16_t&> flags[] = {
        {x.XpLongs07D0[4], g.ApAirspeedHold}, {x.XpLongs07D0[1], g.ApAltitudeHold},
        {x.XpLongs07FC[1], g.ApGlideslopeHold}, {x.XpLongs07D0[3], g.ApAttitudeHold},
        {x.XpLongs07FC[3], g.ApBackcourseHold}, {x.XpLongs0760[27], g.ApHeadingHold},
        {x.XpLongs07FC[2], g.ApLocalizerHold},  {x.XpLongs07E4[1], g.ApMachHold},
        {x.XpLongs0760[24], g.ApMaster},        {x.XpLongs0760[26], g.ApNav1Hold},
        {x.XpLongs0760[25], g.ApWingLeveler},   {x.XpLongs07FC[6], g.ApAutothrottle},
        {x.XpLongs07FC[5], g.ApToga},           {x.XpLongs07FC[4], g.ApYawDamper}};
    for (const auto& flag : flags)
        Guarded("ApModeFlag", flag.second, [&] { flag.second = ToInteger(flag.first); });
    Guarded("ApAltitude", g.ApAltitude, [&] { g.ApAltitude = ToLong(Measured(x.XpLongs07D0[2]) / 19975.372); });
    Guarded("ApHeading",
            g.ApHeading, [&] { g.ApHeading = ToSingle(Divide(Unsigned(x.XpWords07CC[1]), g.FactorApHeading)); });
    Guarded("ApMach", g.ApMach, [&] { g.ApMach = ToSingle(x.XpLongs07E4[2] / 65500.0); });
    Guarded("ApAirspeed", g.ApAirspeed, [&] { g.ApAirspeed = x.XpWords07E2[1]; });
    Guarded("ApVerticalSpeed", g.ApVerticalSpeed, [&] { g.ApVerticalSpeed = x.XpWords07F2[1]; });
    Guarded("EngineSelectBits", g.EngineSelectBits, [&] { g.EngineSelectBits = x.XpBytes0888[1]; });
}

// Weights and height.
void DecodeWeightsAndFuel(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    const auto& sd = g.Fs.SimDoubles;
    const auto& mb = g.Fs.MiscBytes;
    Guarded("FuelWeight", g.FuelWeight, [&] {
        const int16_t w = x.XpWords0AEC[3];
        g.FuelWeight = w < 1 ? 6.6f : ToSingle(w / 256.0);
    });
    Guarded("TankSelector", g.TankSelector, [&] { g.TankSelector = x.XpWords0AEC[4]; });
    Guarded("GrossWeight", g.GrossWeight, [&] { g.GrossWeight = ToLong(sd[46]); });
    Guarded("HeightAboveGround", g.HeightAboveGround, [&] { g.HeightAboveGround = ToLong(Fitting(g.Altitude) - x.XpWords0B20[3] * 3.28084); });

    // Switch bytes.
    g.MiscByteText.clear();
    for (int i = 3; i <= 22; ++i) {
        AppendNumber(g.MiscByteText, mb[i]);
        g.MiscByteText.push_back(' ');
    }

    // Fuel tanks.
    for (int t = 0; t < FuelTankCount; ++t) {
        Guarded("FuelTankLevel", g.FuelTanks[t].Level, [&] {
            g.FuelTanks[t].Level = ToSingle(x.XpLongs0B74[1 + 2 * t] * 0.0000119209289550781);
        });
        Guarded("FuelTankCapacity", g.FuelTanks[t].Capacity, [&] {
            g.FuelTanks[t].Capacity = TankCapacity(Measured(x.XpLongs0B74[2 + 2 * t]));
        });
    }
    modFSSystems::WorkOutTotalFuel(g);
}

// Markers, controls, trims, brakes, flaps and gear.
void DecodeControls(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    const auto& sd = g.Fs.SimDoubles;
    NavRecord& n1 = g.NavRecords[1];
    const auto& cw = x.XpWords0BAC;  // element 1 is 0x0BAC, one per word
    n1.InnerMarker = cw[1];
    n1.MiddleMarker = cw[2];
    n1.OuterMarker = cw[3];
    g.ElevatorInput = cw[4];
    g.AileronInput = cw[6];
    g.RudderInput = cw[8];
    g.ElevatorTrimInput = cw[10];
    g.ParkingBrake = cw[14];
    Guarded("AileronTrim", g.AileronTrim, [&] { g.AileronTrim = ToDouble(sd[47] * 57.295777918682); });
    Guarded("RudderTrim", g.RudderTrim, [&] { g.RudderTrim = ToDouble(sd[48] * 57.295777918682); });
    const auto& cl = x.XpLongs0BCC;  // element 1 is 0x0BCC, one per long
    Guarded("SpoilerControl", g.SpoilerControl, [&] { g.SpoilerControl = ToInteger(cl[2]); });
    Guarded("FlapsControl", g.FlapsControl, [&] { g.FlapsControl = ToInteger(cl[5]); });
    Guarded("FlapsLeft", g.FlapsLeft, [&] { g.FlapsLeft = ToInteger(cl[6]); });
    Guarded("FlapsRight", g.FlapsRight, [&] { g.FlapsRight = ToInteger(cl[7]); });
    Guarded("GearControl", g.GearControl, [&] { g.GearControl = ToInteger(cl[8]); });
    Guarded("GearNose", g.GearNose, [&] { g.GearNose = ToInteger(cl[9]); });
    Guarded("GearRight", g.GearRight, [&] { g.GearRight = ToInteger(cl[10]); });
    Guarded("GearLeft", g.GearLeft, [&] { g.GearLeft = ToInteger(cl[11]); });
}

// Receivers, gyro, ADF, idents.
void DecodeReceivers(FlightDataGlobals& g) {
    NavRecord& n1 = g.NavRecords[1];
    NavRecord& n2 = g.NavRecords[2];
    const XPlaneArrays& x = g.Xp;
    Guarded("Heading",
            n1.Heading, [&] { n1.Heading = ToSingle(Unsigned(x.XpWords0870[1]) * 360.0 / 65535.0); });
    Guarded("GyroDrift",
            g.GyroDrift, [&] { g.GyroDrift = ToSingle(Unsigned(x.XpWords0C3E[1]) * 360.0 / 65536.0); });
    n1.Needle = SignedByte(x.XpBytes0C48[1]);
    n1.GsNeedle = SignedByte(x.XpBytes0C48[2]);
    n1.ToFrom = x.XpBytes0C48[4];
    n1.GsActive = x.XpBytes0C48[5];
    n1.Obs = x.XpWords0C4E[1];
    Guarded("Radial", n1.Radial, [&] { n1.Radial = ToInteger(Unsigned(x.XpWords0C4E[2]) * 360.0 / 65536.0); });
    n2.Needle = SignedByte(x.XpBytes0C59[1]);
    n2.Flags = x.XpBytes0C59[2];
    n2.ToFrom = x.XpBytes0C59[3];
    n2.GsNeedle = SignedByte(x.XpBytes0C59[4]);
    n2.GsActive = x.XpBytes0C59[5];
    n2.Obs = x.XpWords0C5E[1];
    Guarded("Radial", n2.Radial, [&] { n2.Radial = ToInteger(Unsigned(x.XpWords0C5E[2]) * 360.0 / 65536.0); });
    Guarded("AdfBearing",
            g.AdfBearing, [&] { g.AdfBearing = ToSingle(Unsigned(x.XpWords0C5E[3]) * 360.0 / 65536.0); });
    Guarded("Adf2Bearing",
            g.Adf2Bearing, [&] { g.Adf2Bearing = ToSingle(Unsigned(x.XpWords02D4[3]) * 360.0 / 65536.0); });
    const auto& b30 = g.Fs.Block3000;
    g.Nav1Ident = Ident(&b30[1], kIdentFieldSize);
    g.Nav2Ident = Ident(&b30[32], kIdentFieldSize);
    g.AdfIdent = Ident(&b30[63], kIdentFieldSize);
    // X-Plane gives no ADF2 ident, GPS switch or autobrake.
    g.Adf2Ident.clear();
    g.GpsSwitch = 0;
    g.Autobrake = 0;
}

// Flight director and environment.
void DecodeEnvironment(FlightDataGlobals& g) {
    const XPlaneArrays& x = g.Xp;
    const auto& sd = g.Fs.SimDoubles;
    const auto& sl = g.Fs.SimLongs;
    Guarded("FdActive", g.FdActive, [&] { g.FdActive = ToInteger(sl[1]); });
    Guarded("FdPitch", g.FdPitch, [&] { g.FdPitch = ToSingle(sd[44] < -32767 ? 0 : sd[44]); });
    Guarded("FdBank", g.FdBank, [&] { g.FdBank = ToSingle(sd[45] < -32767 ? 0 : sd[45]); });
    const auto& ew = x.XpWords0D98;
    Guarded("OutsideAirTemp", g.OutsideAirTemp, [&] { g.OutsideAirTemp = ToSingle(ew[26] / 256.0); });
    Guarded("WindSpeed", g.WindSpeed, [&] { g.WindSpeed = Unsigned(ew[27]); });
    Guarded("WindDirection",
            g.WindDirection, [&] { g.WindDirection = ToSingle(Unsigned(ew[28]) * 360.0 / 65536.0); });
    Guarded("SeaLevelPressure", g.SeaLevelPressure, [&] { g.SeaLevelPressure = ToSingle(x.XpWords0F1C[23] / 16.0); });
    Guarded("WindTopAltitude", g.WindTopAltitude, [&] { g.WindTopAltitude = ToLong(x.XpWords0F1C[43] * 3.28275); });
    Guarded("MachNumber", g.MachNumber, [&] { g.MachNumber = ToSingle(x.XpWords11BA[3] / 20480.0); });
    Guarded("TotalAirTemp", g.TotalAirTemp, [&] { g.TotalAirTemp = ToSingle(x.XpWords11BA[4] / 256.0); });
}

// Tail tables: nothing fills radio elements 10 to 12 here.
void DecodeSystems(FlightDataGlobals& g) {
    const auto& sd = g.Fs.SimDoubles;
    const auto& sl = g.Fs.SimLongs;
    const auto& mb = g.Fs.MiscBytes;
    g.RadioTailValues[10] = g.RadioTailValues[11] = g.RadioTailValues[12] = 0;
    // The read set takes the flap increment's word as the FS one does; without it the panel's
    // flap detent would divide by 0.
    g.FlapIncrement = modSkyrend::FlapIncrementOf(mb[2] * 256 + mb[1]);
    modFSSystems::FillSystemTailValues(g);

    Guarded("BatterySwitch", g.BatterySwitch, [&] { g.BatterySwitch = ToInteger(sl[2]); });
    Guarded("AvionicsSwitch", g.AvionicsSwitch, [&] { g.AvionicsSwitch = ToInteger(sl[3]); });
    Guarded("AutofeatherSwitch", g.AutofeatherSwitch, [&] { g.AutofeatherSwitch = ToInteger(sl[4]); });
    Guarded("PropSyncSwitch", g.PropSyncSwitch, [&] { g.PropSyncSwitch = ToInteger(sl[5]); });
    static constexpr int kElectrical[11] = {52, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60};
    for (int i = 0; i < 11; ++i)
        Guarded("ElectricalValues", g.ElectricalValues[i], [&] { g.ElectricalValues[i] = ToSingle(sd[kElectrical[i]]); });
    g.StatusBytes = {g.Fs.Block3366[1], g.Fs.Block3366[2], g.Fs.Block3100[5], mb[23]};
}

}  // namespace

TimeOfDay LocalTimeOfDay() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Decode(FlightDataGlobals& g, const TimeOfDay& now) {
    g.EngineBlocksText.clear();
    DecodeTimeAndLights(g);
    DecodeSpeeds(g);
    DecodeRadios(g);
    DecodeAttitude(g);
    DecodeAutopilot(g);

    // Engines: all four records, one block per engine of the count.
    for (int e = 1; e <= 4; ++e) modXPlaneRead::FillEngineRecord(g, e);
    const int blocks = SimDataFrame::EngineBlockCount(g.EngineCount);
    for (int e = 1; e <= blocks; ++e)
        SimDataFrame::AppendEngineBlock(g.EngineBlocksText, g.EngineRecords[e]);

    DecodeWeightsAndFuel(g);
    DecodeControls(g);

    // The time words, all three from one reading of the clock.
    g.TimeText.clear();
    AppendNumber(g.TimeText, now.Hour);
    g.TimeText.push_back(' ');
    AppendNumber(g.TimeText, now.Minute);
    g.TimeText.push_back(' ');
    AppendNumber(g.TimeText, now.Second);

    DecodeReceivers(g);
    DecodeEnvironment(g);
    DecodeSystems(g);

    modFSSystems::BuildModeWords(g);
    SimDataFrame::Assemble(g);
}

}  // namespace modXPlaneDecode
