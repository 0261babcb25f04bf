/*
 * Decodes the part of the FS data that follows the engines and copies it, with values decoded
 * earlier, into the numbered tables the frame reads. DecodeSystems runs the sequence: raw switch
 * bytes, controls, time, idents and environment, then the tail tables, the remaining switches and
 * the mode words. The tables are filled from globals, not from the buffers, so radios, lights,
 * engine records and hold flags must already be decoded when it starts. WorkOutTotalFuel is
 * separate and needs the tank levels, capacities and fuel weight in place.
 */
#include "simlink/modFSSystems.h"

#include <charconv>

#include "simlink/DecodeHelpers.h"
#include "simlink/modFSDecode.h"

using namespace DecodeHelpers;

namespace modFSSystems {

namespace {

// A control word folded to a signed deflection above its threshold.
int32_t Deflection(uint16_t v, int threshold) {
    // The word is widened to int before the subtraction, so 49152 gives -16384 instead of
    // wrapping.
    return v > threshold ? v - 65536 : v;
}

// Returns a double so that callers dividing by 256 keep the fraction: 0xFF80 is -128 and gives
// -0.5.
double Signed16(uint16_t v) {
    return static_cast<int16_t>(v);
}

void AppendByte(std::string& out, uint8_t b) {
    // A byte has at most three digits, and to_chars writes no terminator, so the text ends at
    // res.ptr.
    char buf[4];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int>(b));
    out.append(buf, res.ptr);
    out.push_back(' ');
}

}  // namespace

// Later bits overwrite earlier ones: bits 0 and 2 together give engine 3. Bits above 3 are
// ignored.
int SelectedEngine(uint8_t bits) {
    int m = 0;
    for (int i = 0; i < 4; ++i)
        if (bits & (1 << i)) m = i + 1;
    return m;
}

void BuildModeWords(FlightDataGlobals& g) {
    auto word = [](std::initializer_list<std::pair<int, int16_t>> flags) -> int16_t {
        // Every product and every partial sum is an Integer: any of them out of range
        // fails the whole word.
        auto fits = [](int32_t v) { return v >= -32768 && v <= 32767; };
        int32_t sum = 0;
        for (auto [weight, flag] : flags) {
            int32_t term = weight * flag;
            // The order of the flags matters, because a partial sum out of range gives 0 even if a
            // later negative term would bring it back. A flag of 256 with weight 128 makes 32768
            // and fails at once; 255 makes 32640 and still fits.
            if (!fits(term) || !fits(sum + term)) return 0;
            sum += term;
        }
        return static_cast<int16_t>(sum);
    };
    // A word is worked out from this tick's flags: one without a value leaves the word without
    // one, so that the panel lights no mode from a flag the simulator did not give.
    Guarded("ApModeWordA", g.ApModeWordA, [&] {
        g.ApModeWordA = word({{1, Fitting(g.ApAirspeedHold)},
                              {2, Fitting(g.ApAltitudeHold)},
                              {4, Fitting(g.ApGlideslopeHold)},
                              {8, Fitting(g.ApAttitudeHold)},
                              {16, Fitting(g.ApBackcourseHold)},
                              {32, Fitting(g.ApHeadingHold)},
                              {64, Fitting(g.ApLocalizerHold)},
                              {128, Fitting(g.ApMachHold)}});
    });
    Guarded("ApModeWordB", g.ApModeWordB, [&] {
        // Master and NAV1 hold both at 1 give 1 + 16 = 17.
        g.ApModeWordB = word({{1, Fitting(g.ApMaster)},
                              {16, Fitting(g.ApNav1Hold)},
                              {128, Fitting(g.ApWingLeveler)}});
    });
    Guarded("ApModeWordC", g.ApModeWordC, [&] {
        g.ApModeWordC = word({{1, Fitting(g.ApAutothrottle)},
                              {2, Fitting(g.ApToga)},
                              {4, Fitting(g.ApYawDamper)}});
    });
}

// The slot numbers are the contract with whoever reads the tables, so a value must keep its index.
// Radio slot 11 is not written here; DecodeSystems sets it before the call.
void FillSystemTailValues(FlightDataGlobals& g) {
    auto& rt = g.RadioTailValues;
    rt[0] = g.Adf2Freq;
    rt[1] = g.Com1Freq;
    rt[2] = g.Nav1Freq;
    rt[3] = g.Nav2Freq;
    rt[4] = g.Adf1Freq;
    rt[5] = g.TransponderCode;
    rt[6] = g.NavRecords[1].Obs;
    rt[7] = g.NavRecords[2].Obs;
    rt[8] = g.Com2Freq;
    rt[9] = g.DmeSelector;
    rt[13] = g.Com1Standby;
    rt[14] = g.Com2Standby;
    rt[15] = g.Nav1Standby;
    rt[16] = g.Nav2Standby;

    auto& st = g.SystemTailValues;
    st[1] = g.FlapsControl;
    st[2] = g.SpoilerControl;
    // With no engine bit set m is 0, and the magneto and carburettor heat slots then come from
    // record 0, which DecodeEngines does not fill.
    const int m = SelectedEngine(g.EngineSelectBits);
    st[4] = static_cast<float>(m);
    st[3] = g.EngineRecords[m].Magneto;
    st[11] = g.EngineRecords[m].CarbHeat;
    st[5] = g.LightsSwitch;
    st[6] = g.StrobesSwitch;
    st[10] = g.PitotSwitch;
    st[14] = g.AltimeterSetting;
    st[17] = g.NavLightsSwitch;
    st[7] = g.GearControl;
    st[8] = g.TankSelector;
    // Any nonzero brake word becomes exactly 1.
    st[9] = g.ParkingBrake != 0 ? 1.0f : 0.0f;
    st[12] = g.TotalAirTemp;
    st[13] = static_cast<float>(g.ElevatorTrimInput);
    st[15] = g.SeaLevelPressure;
    st[18] = g.OutsideAirTemp;
    // The fuel temperature creeps towards the total air temperature by 0.00002 of the difference
    // on each call: 50 degrees apart, it moves 0.001. It carries over between calls, so an extra
    // call in a tick would speed it up.
    g.FuelTemperature = static_cast<float>(g.FuelTemperature +
                                           (double(g.TotalAirTemp) - g.FuelTemperature) * 0.00002);
    st[19] = g.FuelTemperature;
}

void DecodeSystems(FlightDataGlobals& g) {
    const modFSDecode::FsRaw r{g.Fs};
    const auto& mb = g.Fs.MiscBytes;
    const auto& sd = g.Fs.SimDoubles;
    const auto& sl = g.Fs.SimLongs;
    const bool early = g.SimVersionCode < g.Fs2kVersion;

    // Switch bytes, passed on as read.
    g.MiscByteText.clear();
    // Indexes 3 to 20 hold consecutive bytes from 0x3BD6; 21 and 22 hold the first bytes of two
    // other reads. Each number is followed by a space, the last one too.
    for (int i = 3; i <= 22; ++i) AppendByte(g.MiscByteText, mb[i]);

    // Flight controls, flaps and gear.
    Guarded("ElevatorInput", g.ElevatorInput, [&] { g.ElevatorInput = Deflection(r.Word(0x0BB2), 16383); });
    Guarded("AileronInput", g.AileronInput, [&] { g.AileronInput = Deflection(r.Word(0x0BB6), 16383); });
    Guarded("RudderInput", g.RudderInput, [&] { g.RudderInput = Deflection(r.Word(0x0BBA), 16384); });
    Guarded("ElevatorTrimInput", g.ElevatorTrimInput, [&] { g.ElevatorTrimInput = Deflection(r.Word(0x0BC0), 16383); });
    // Both trims arrive in radians and are turned into degrees: 0.1 becomes about 5.73.
    Guarded("AileronTrim", g.AileronTrim, [&] { g.AileronTrim = ToDouble(sd[47] * 57.295777918682); });
    Guarded("RudderTrim", g.RudderTrim, [&] { g.RudderTrim = ToDouble(sd[48] * 57.295777918682); });
    Guarded("ParkingBrake", g.ParkingBrake, [&] { g.ParkingBrake = r.Word(0x0BC8); });
    Guarded("SpoilerControl", g.SpoilerControl, [&] { g.SpoilerControl = ToInteger(r.Word(0x0BD0)); });
    Guarded("FlapsControl", g.FlapsControl, [&] {
        uint16_t v = r.Word(0x0BDC);
        g.FlapsControl = ToInteger(early ? Deflection(v, 16384) : v);
    });
    if (!early) {
        // The increment must come first because the count divides by it: 2048 gives 16384 / 2048 +
        // 1 = 9 positions. For an early simulator neither value is touched here.
        Guarded("FlapIncrement", g.FlapIncrement, [&] { g.FlapIncrement = ToInteger(mb[2] * 256.0 + mb[1]); });
        Guarded("FlapPositionCount", g.FlapPositionCount, [&] { g.FlapPositionCount = ToInteger(Divide(16384, g.FlapIncrement) + 1); });
    }
    Guarded("FlapsLeft", g.FlapsLeft, [&] { g.FlapsLeft = ToInteger(r.Word(0x0BE0)); });
    Guarded("GearControl", g.GearControl, [&] { g.GearControl = ToInteger(r.Word(0x0BE8)); });
    Guarded("GearNose", g.GearNose, [&] { g.GearNose = ToInteger(r.Word(0x0BEC)); });
    Guarded("GearRight", g.GearRight, [&] { g.GearRight = ToInteger(r.Word(0x0BF0)); });
    Guarded("GearLeft", g.GearLeft, [&] { g.GearLeft = ToInteger(r.Word(0x0BF4)); });

    // The simulator's time of day: two characters each for hours, minutes and seconds.
    {
        // The characters at 2 and 5 are separators in the simulator's text and are replaced by
        // spaces.
        const uint8_t* t = r.At(0x0C20);
        g.TimeText = {TimeChar(t[0]), TimeChar(t[1]), ' ', TimeChar(t[3]), TimeChar(t[4]), ' ',
                      TimeChar(t[6]), TimeChar(t[7])};
    }
    // A full circle is 65536 steps, so 16384 gives 90 degrees; the wind direction uses the same
    // scale.
    Guarded("GyroDrift", g.GyroDrift, [&] { g.GyroDrift = ToSingle(r.Word(0x0C3E) * 360.0 / 65536.0); });

    // Idents of NAV1, NAV2 and the ADF.
    const auto& b3 = g.Fs.Block3000;
    // The three ident fields lie 31 bytes apart, at 0x3000, 0x301F and 0x303E; the buffer counts
    // from 1.
    g.Nav1Ident = Ident(&b3[1], kIdentFieldSize);
    g.Nav2Ident = Ident(&b3[32], kIdentFieldSize);
    g.AdfIdent = Ident(&b3[63], kIdentFieldSize);

    // Further values.
    Guarded("FdActive", g.FdActive, [&] { g.FdActive = ToInteger(sl[1]); });
    // Values below -32767 count as no command and become 0, here and for the bank.
    Guarded("FdPitch", g.FdPitch, [&] { g.FdPitch = ToSingle(sd[44] < -32767 ? 0 : sd[44]); });
    Guarded("FdBank", g.FdBank, [&] { g.FdBank = ToSingle(sd[45] < -32767 ? 0 : sd[45]); });
    Guarded("Autobrake", g.Autobrake, [&] { g.Autobrake = mb[24]; });
    Guarded("OutsideAirTemp", g.OutsideAirTemp, [&] { g.OutsideAirTemp = ToSingle(Signed16(r.Word(0x0E8C)) / 256); });
    Guarded("WindSpeed", g.WindSpeed, [&] { g.WindSpeed = r.Word(0x0E90); });
    Guarded("WindDirection", g.WindDirection, [&] { g.WindDirection = ToSingle(r.Word(0x0E92) * 360.0 / 65536.0); });
    // Sixteen steps per unit: 16212 gives 1013.25.
    Guarded("SeaLevelPressure", g.SeaLevelPressure, [&] { g.SeaLevelPressure = ToSingle(r.Word(0x0EC6) / 16.0); });
    // Metres to feet: 1000 gives 3280.84 before ToLong.
    Guarded("WindTopAltitude", g.WindTopAltitude, [&] { g.WindTopAltitude = ToLong(r.Word(0x0EEE) * 3.28084); });
    Guarded("MachNumber", g.MachNumber, [&] { g.MachNumber = ToSingle(r.Word(0x11C6) / 20480.0); });
    Guarded("TotalAirTemp", g.TotalAirTemp, [&] { g.TotalAirTemp = ToSingle(Signed16(r.Word(0x11D0)) / 256); });
    Guarded("GpsSwitch", g.GpsSwitch, [&] { g.GpsSwitch = r.Byte(0x132C); });
    Guarded("GrossWeight", g.GrossWeight, [&] { g.GrossWeight = ToLong(sd[46]); });
    Guarded("TankSelector", g.TankSelector, [&] { g.TankSelector = r.Byte(0x0AF8); });

    g.RadioTailValues[11] = g.StandardQnh;
    // Must follow the decodes above, since the tables copy flaps, gear, tank selector,
    // temperatures and pressure; called earlier, they would carry the last tick's values.
    FillSystemTailValues(g);

    Guarded("BatterySwitch", g.BatterySwitch, [&] { g.BatterySwitch = ToInteger(sl[2]); });
    Guarded("AvionicsSwitch", g.AvionicsSwitch, [&] { g.AvionicsSwitch = ToInteger(sl[3]); });
    Guarded("AutofeatherSwitch", g.AutofeatherSwitch, [&] { g.AutofeatherSwitch = ToInteger(sl[4]); });
    Guarded("PropSyncSwitch", g.PropSyncSwitch, [&] { g.PropSyncSwitch = ToInteger(sl[5]); });
    // Indexes into the simulator doubles in frame order, the one from 0x2834 ahead of 0x2824 and
    // 0x282C. The generator values start at 61 and belong to the engine records.
    static constexpr int kElectrical[11] = {52, 50, 51, 53, 54, 55, 56, 57, 58, 59, 60};
    for (int i = 0; i < 11; ++i)
        Guarded("ElectricalValues", g.ElectricalValues[i], [&] { g.ElectricalValues[i] = ToSingle(sd[kElectrical[i]]); });
    g.StatusBytes = {g.Fs.Block3366[1], g.Fs.Block3366[2], g.Fs.Block3100[5], mb[23]};

    BuildModeWords(g);
}

void WorkOutTotalFuel(FlightDataGlobals& g) {
    for (int t : {TankLeftAux, TankRightAux})
        if (g.FuelTanks[t].Capacity == 0 && !UnfitThisTick(&g.FuelTanks[t].Capacity))
            g.FuelTanks[t].Level = 0;
    Guarded("TotalFuelWeight", g.TotalFuelWeight, [&] {
        double sum = 0;
        for (const FuelTank& tank : g.FuelTanks)
            sum += static_cast<double>(Fitting(tank.Level)) * Fitting(tank.Capacity);
        // The weight is held in hundredths: at 670, a tank with level 0.5 and capacity 50 adds 6.7
        // * 25 = 167.5.
        g.TotalFuelWeight = ToSingle(Fitting(g.FuelWeight) / 100.0 * sum);
    });
}

}  // namespace modFSSystems
