/*
 * Turns the raw simulator bytes held in the globals' Fs blocks into engineering values in the same
 * FlightDataGlobals object. Decode is the entry point and runs the passes in a fixed order: state
 * and radios, engines, navigation and fuel, systems, then the assembly of the data frame. The
 * order matters because later steps read fields that earlier ones stored, as the height above
 * ground needs the altitude. Nearly every field is set in a Guarded call of its own, so a
 * conversion that fails leaves that field at its earlier value and the decoding goes on.
 */
#include "simlink/modFSDecode.h"

#include <string>

#include "platform/vb/Conversions.h"
#include "platform/win32/NumberFormat.h"
#include "simlink/DecodeHelpers.h"
#include "simlink/SimDataFrame.h"
#include "simlink/modFSEngines.h"
#include "simlink/modFSSystems.h"

using namespace DecodeHelpers;

namespace modFSDecode {

namespace {

// 2^32, used in two ways below: as the full circle of a 32-bit angle, and as the amount that folds
// an unsigned 32-bit whole part back to its negative value.
constexpr double k2Pow32 = 4294967296.0;

// A BCD frequency: whole megahertz in one byte, hundredths in the other, 100 MHz implied.
double BcdMegahertz(uint8_t whole, uint8_t hundredths) {
    // Bytes 0x18 and 0x30 give 18 + 100 + 0.30 = 118.30.
    return Bcd(whole) + 100 + Bcd(hundredths) / 100.0;
}

// One ADF frequency from its BCD main digits and its extension bytes; each term is its own
// statement, so a failing term keeps its earlier value.
void DecodeAdf(const FsRaw& r, int32_t mainLow, int32_t ext, int16_t& mainTerm,
               int16_t& thousandsTerm, double& tenthsTerm, float& freq) {
    // The high byte holds the upper two digits: 0x03 and 0x45 give 3 * 100 + 45 = 345.
    Guarded("mainTerm", mainTerm, [&] { mainTerm = ToInteger(Bcd(r.Byte(mainLow + 1)) * 100 + Bcd(r.Byte(mainLow))); });
    // The extension bytes are taken as plain numbers, not as BCD: the upper one counts thousands,
    // the lower one tenths.
    Guarded("thousandsTerm", thousandsTerm, [&] { thousandsTerm = ToInteger(r.Byte(ext + 1) * 1000.0); });
    Guarded("tenthsTerm", tenthsTerm, [&] { tenthsTerm = r.Byte(ext) / 10.0; });
    // Sums the stored terms, so a term that failed above enters with its earlier value. With 345,
    // 1000 and 0.5 the result is 1345.5.
    Guarded("freq", freq, [&] { freq = ToSingle(mainTerm + thousandsTerm + tenthsTerm); });
}

// A DME text of four characters: "." stands for the user's decimal separator; the simulator's
// "no station" text reads as 0.
void DecodeDme(const FsRaw& r, int32_t o, const char* noStation, float& target) {
    Guarded("DME", target, [&] {
        // The length is given explicitly because the field is a fixed four bytes; nothing here
        // relies on a terminator.
        std::string text(reinterpret_cast<const char*>(r.At(o)), 4);
        // Must come before the separator is replaced: the no-station text contains a "." itself
        // and would no longer match where the user's separator is a comma.
        if (text == noStation) {
            target = 0;
            return;
        }
        // CSng reads numbers by the user's regional settings, so "12.5" has to become "12,5" where
        // the comma is the decimal separator.
        const char sep = win32::NumberFormat::DecimalSeparator();
        for (char& c : text)
            if (c == '.') c = sep;
        target = vb::CSng(text);
    });
}

}  // namespace

// Statement order matters in here: the pause flag is decoded before the airspeed that depends on
// it, and the variation and true heading before the magnetic heading.
void DecodeStateAndRadios(FlightDataGlobals& g) {
    const FsRaw r{g.Fs};
    const auto& tb = g.Fs.TimeBytes;

    Guarded("EngineCount", g.EngineCount, [&] { g.EngineCount = r.Byte(0x0AEC); });
    // The second byte goes behind the point as it stands: 14 and 35 give 14.35. This is a clock
    // reading, not decimal hours, so differences between two values are not durations.
    Guarded("GmtTime", g.GmtTime, [&] { g.GmtTime = ToSingle(tb[4] + tb[5] / 100.0); });
    Guarded("SimPaused", g.SimPaused, [&] { g.SimPaused = r.Byte(0x0264); });
    Guarded("NavLightsSwitch", g.NavLightsSwitch, [&] { g.NavLightsSwitch = r.Byte(0x0280); });
    Guarded("StrobesSwitch", g.StrobesSwitch, [&] { g.StrobesSwitch = r.Byte(0x0281); });
    Guarded("LightsSwitch", g.LightsSwitch, [&] { g.LightsSwitch = r.Byte(0x028C); });
    Guarded("PitotSwitch", g.PitotSwitch, [&] { g.PitotSwitch = r.Byte(0x029C); });

    // Speeds and altimeter.
    Guarded("MagVariation", g.MagVariation, [&] {
        // The word is a fraction of a full circle, folded to a signed angle: 61440 gives 337.5,
        // which becomes -22.5.
        double v = r.Word(0x02A0) * 360.0 / 65536.0;
        g.MagVariation = ToSingle(v > 180 ? v - 360 : v);
    });
    // From 65536ths of a metre per second to knots: 6553600 is 100 m/s, about 194 knots.
    Guarded("GroundSpeed", g.GroundSpeed, [&] { g.GroundSpeed = ToInteger(r.Long(0x02B4) / 65536.0 * 3600.0 / 1852.0); });
    Guarded("TrueAirspeed", g.TrueAirspeed, [&] { g.TrueAirspeed = ToInteger(r.Long(0x02B8) / 128.0); });
    Guarded("IndicatedAirspeed", g.IndicatedAirspeed, [&] { g.IndicatedAirspeed = ToSingle(r.Long(0x02BC) / 128.0); });
    // Overrides the speed just decoded while the simulator is paused, so it has to stay after both
    // that statement and the one for SimPaused.
    Guarded("IndicatedAirspeed", g.IndicatedAirspeed, [&] {
        if (g.SimPaused > 0) g.IndicatedAirspeed = 0;
    });
    Guarded("BarberPole", g.BarberPole, [&] { g.BarberPole = ToSingle(r.Word(0x02C4) / 128.0); });
    Guarded("VerticalSpeed", g.VerticalSpeed, [&] {
        double v = r.Word(0x02C8);
        g.VerticalSpeed = ToSingle(v > 32767 ? v - 65535 : v);
    });
    // Works on the raw units stored by the statement before it, so the two belong together and
    // this one may run only once per decode. 256ths of a metre per second become feet per minute:
    // 1280 is 5 m/s, about 984.
    Guarded("VerticalSpeed", g.VerticalSpeed, [&] { g.VerticalSpeed = ToSingle(g.VerticalSpeed / 256.0 * 60.0 * 3.28084); });
    // 16ths of a hectopascal: 16212 gives 1013.25.
    Guarded("AltimeterSetting", g.AltimeterSetting, [&] { g.AltimeterSetting = ToSingle(r.Word(0x0330) / 16.0); });

    // Radios.
    DecodeAdf(r, 0x034C, 0x0356, g.Adf1MainTerm, g.Adf1ThousandsTerm, g.Adf1TenthsTerm, g.Adf1Freq);
    DecodeAdf(r, 0x02D4, 0x02D6, g.Adf2MainTerm, g.Adf2ThousandsTerm, g.Adf2TenthsTerm, g.Adf2Freq);
    Guarded("Adf2Bearing", g.Adf2Bearing, [&] { g.Adf2Bearing = ToSingle(r.Word(0x02D8) * 360.0 / 65536.0); });
    Guarded("Adf2Ident", g.Adf2Ident, [&] { g.Adf2Ident = Ident(r.At(0x02DC), kIdentFieldSize); });
    Guarded("Com1Freq", g.Com1Freq, [&] { g.Com1Freq = ToSingle(BcdMegahertz(r.Byte(0x034F), r.Byte(0x034E))); });
    Guarded("Nav1Freq", g.Nav1Freq, [&] { g.Nav1Freq = ToSingle(BcdMegahertz(r.Byte(0x0351), r.Byte(0x0350))); });
    Guarded("Nav2Freq", g.Nav2Freq, [&] { g.Nav2Freq = ToSingle(BcdMegahertz(r.Byte(0x0353), r.Byte(0x0352))); });
    // The four code digits become one decimal number: 0x12 and 0x00 give 1200.
    Guarded("TransponderCode", g.TransponderCode, [&] { g.TransponderCode = ToSingle(Bcd(r.Byte(0x0355)) * 100 + Bcd(r.Byte(0x0354))); });
    // The radio fields in Block3100 are read only from FS2K on; for an earlier simulator these
    // three are set to 0 instead of being decoded.
    if (g.SimVersionCode < g.Fs2kVersion) {
        g.Com2Freq = 0;
        g.Com1Standby = 0;
        g.Com2Standby = 0;
    } else {
        const auto& b = g.Fs.Block3100;
        auto mhz = [&](int32_t lowOffset) {
            // Block3100 is indexed from 1, so offset 0x3100 sits at index 1 and 0x3118 at index
            // 25. The low byte holds the hundredths and the next one the whole megahertz.
            int i = lowOffset - 0x3100 + 1;
            return ToSingle(BcdMegahertz(b[i + 1], b[i]));
        };
        Guarded("Com2Freq", g.Com2Freq, [&] { g.Com2Freq = mhz(0x3118); });
        Guarded("Com1Standby", g.Com1Standby, [&] { g.Com1Standby = mhz(0x311A); });
        Guarded("Com2Standby", g.Com2Standby, [&] { g.Com2Standby = mhz(0x311C); });
        Guarded("Nav1Standby", g.Nav1Standby, [&] { g.Nav1Standby = mhz(0x311E); });
        Guarded("Nav2Standby", g.Nav2Standby, [&] { g.Nav2Standby = mhz(0x3120); });
    }

    // Aircraft state.
    Guarded("OnGround", g.OnGround, [&] { g.OnGround = ToInteger(r.Word(0x0366)); });
    Guarded("Ball", g.Ball, [&] {
        int b = r.Byte(0x036E);
        g.Ball = static_cast<float>(b > 127 ? 255 - b : -b);
    });
    Guarded("DmeSelector", g.DmeSelector, [&] { g.DmeSelector = ToInteger(r.Word(0x0378)); });
    Guarded("TurnRate", g.TurnRate, [&] {
        double v = r.Word(0x037C);
        g.TurnRate = ToSingle(v > 32767 ? v - 65535 : v);
    });
    // The cast gives the unsigned 32-bit value its sign back, which makes southern latitudes
    // negative. The divisor is the number of raw units in one degree.
    Guarded("Latitude", g.Latitude, [&] { g.Latitude = ToSingle(static_cast<int32_t>(r.Long(0x0564)) / 111130.53125); });
    Guarded("Longitude", g.Longitude, [&] {
        // The divisor is 2^32 / 360. A raw 0xC0000000 gives 270, folded to -90, so western
        // longitudes come out negative.
        double v = r.Long(0x056C) / 11930464.7111111;
        g.Longitude = ToSingle(v > 180 ? v - 360 : v);
    });
    Guarded("w", g.Altitude, [&] {
        // Metres first: a whole part and a fraction. Before FS2K the whole part is a 16-bit
        // word, whose negative half is folded by 65536; later the whole part is the upper
        // 32 bits of a 64-bit fixed-point value.
        double w, f, wrap;
        if (g.SimVersionCode < g.Fs2kVersion) {
            w = r.Word(0x0574);
            f = 0;
            wrap = 65536.0;
        } else {
            w = r.Long(0x0574);
            // The lower 32 bits as a fraction of a metre, from 0 to just under 1.
            f = r.Long(0x0570) / 65536.0 / 65536.0;
            wrap = k2Pow32;
        }
        // The fraction is added for negative heights too, because the whole part is rounded down:
        // -10 with 0.25 means -9.75 m, about -32 feet. Both formats share the 32767 limit, above
        // which a whole part counts as negative.
        g.Altitude = ToDouble(w > 32767 ? (f + (w - wrap)) * 3.28115 : (w + f) * 3.28115);
    });
    Guarded("Pitch", g.Pitch, [&] {
        // The sign is turned round as well as folded: a raw angle of 350 degrees gives 10, and 5
        // gives -5.
        double v = r.Long(0x0578) * 360.0 / k2Pow32;
        g.Pitch = ToSingle(v > 90 ? 360 - v : -v);
    });
    // Not folded, unlike pitch: a bank to the other side shows as an angle near 360, not as a
    // negative one.
    Guarded("Bank", g.Bank, [&] { g.Bank = ToSingle(r.Long(0x057C) * 360.0 / k2Pow32); });
    Guarded("TrueHeading", g.TrueHeading, [&] { g.TrueHeading = ToSingle(r.Long(0x0580) * 360.0 / k2Pow32); });
    // The difference can leave the circle on either side, which the next two statements correct: 5
    // - 10 = -5 becomes 355, and 350 + 20 = 370 becomes 10. Exactly 360 is left as it is.
    Guarded("MagHeading", g.MagHeading, [&] { g.MagHeading = ToSingle(double(Fitting(g.TrueHeading)) - g.MagVariation); });
    Guarded("MagHeading", g.MagHeading, [&] {
        if (g.MagHeading < 0) g.MagHeading = ToSingle(g.MagHeading + 360.0);
    });
    Guarded("MagHeading", g.MagHeading, [&] {
        if (g.MagHeading > 360) g.MagHeading = ToSingle(g.MagHeading - 360.0);
    });
    Guarded("EngineType", g.EngineType, [&] { g.EngineType = r.Byte(0x0609); });
    Guarded("Suction", g.Suction, [&] { g.Suction = ToSingle(g.Fs.SimDoubles[49]); });

    // Autopilot.
    Guarded("ApNav1Hold", g.ApNav1Hold, [&] { g.ApNav1Hold = ToInteger(r.Word(0x07C4)); });
    Guarded("ApHeadingHold", g.ApHeadingHold, [&] { g.ApHeadingHold = ToInteger(r.Word(0x07C8)); });
    // The scale is not fixed here: FactorApHeading has to be set before decoding. ApBlock is read
    // from index 1.
    Guarded("ApHeading", g.ApHeading, [&] { g.ApHeading = ToSingle(Divide(Word(&g.Fs.ApBlock[1]), g.FactorApHeading)); });
    Guarded("ApMaster", g.ApMaster, [&] { g.ApMaster = ToInteger(r.Word(0x07BC)); });
    Guarded("ApWingLeveler", g.ApWingLeveler, [&] { g.ApWingLeveler = ToInteger(r.Word(0x07C0)); });
    Guarded("ApAltitudeHold", g.ApAltitudeHold, [&] { g.ApAltitudeHold = ToInteger(r.Word(0x07D0)); });
    // 65536ths of a metre to feet; the divisor is 65536 * 0.3048.
    Guarded("ApAltitude", g.ApAltitude, [&] { g.ApAltitude = ToLong(r.Long(0x07D4) / 19975.372); });
    Guarded("ApAttitudeHold", g.ApAttitudeHold, [&] { g.ApAttitudeHold = ToInteger(r.Word(0x07D8)); });
    Guarded("ApAirspeedHold", g.ApAirspeedHold, [&] { g.ApAirspeedHold = ToInteger(r.Word(0x07DC)); });
    Guarded("ApAirspeed", g.ApAirspeed, [&] { g.ApAirspeed = ToInteger(r.Word(0x07E2)); });
    Guarded("ApMachHold", g.ApMachHold, [&] { g.ApMachHold = ToInteger(r.Word(0x07E4)); });
    Guarded("ApMach", g.ApMach, [&] { g.ApMach = ToSingle(r.Word(0x07E8) / 65500.0); });
    Guarded("ApVerticalSpeed", g.ApVerticalSpeed, [&] { g.ApVerticalSpeed = ToLong(r.Word(0x07F2)); });
    Guarded("ApVerticalSpeed", g.ApVerticalSpeed, [&] {
        // The word is the signed value's two's complement: a selected -2500 is 63036.
        if (g.ApVerticalSpeed > 32767) g.ApVerticalSpeed = ToLong(r.Word(0x07F2) - 65536.0);
    });
    Guarded("ApGlideslopeHold", g.ApGlideslopeHold, [&] { g.ApGlideslopeHold = ToInteger(r.Word(0x07FC)); });
    Guarded("ApLocalizerHold", g.ApLocalizerHold, [&] { g.ApLocalizerHold = ToInteger(r.Word(0x0800)); });
    Guarded("ApBackcourseHold", g.ApBackcourseHold, [&] { g.ApBackcourseHold = ToInteger(r.Word(0x0804)); });
    Guarded("ApYawDamper", g.ApYawDamper, [&] { g.ApYawDamper = ToInteger(r.Word(0x0808)); });
    Guarded("ApToga", g.ApToga, [&] { g.ApToga = ToInteger(r.Word(0x080C)); });
    Guarded("ApAutothrottle", g.ApAutothrottle, [&] { g.ApAutothrottle = ToInteger(r.Word(0x0810)); });

    Guarded("Nav1Heading", g.NavRecords[1].Heading, [&] { g.NavRecords[1].Heading = ToSingle(r.Word(0x0870) * 360.0 / 65535.0); });
    // The sum has to fit in a byte. 200 + 100 raises an overflow inside the guard rather than
    // being stored as 44.
    Guarded("EngineSelectBits", g.EngineSelectBits, [&] {
        int sum = r.Byte(0x0888) + r.Byte(0x0889);
        if (sum > 255) vb::Raise(vb::err::Overflow);
        g.EngineSelectBits = static_cast<uint8_t>(sum);
    });
}

// Needs g.Altitude from DecodeStateAndRadios of the same pass; called earlier, it would work out
// the height above ground from the previous altitude.
void DecodeNavAndFuel(FlightDataGlobals& g) {
    const FsRaw r{g.Fs};

    Guarded("HeightAboveGround", g.HeightAboveGround, [&] {
        // The word is the ground's elevation in whole metres, with values from 32768 up standing
        // for ground below sea level. At an altitude of 1000 feet over ground at 100 m the result
        // is about 672 feet.
        int32_t v = ToLong(r.Word(0x0B4C));
        g.HeightAboveGround =
            ToLong(v < 32768 ? Fitting(g.Altitude) - v * 3.28115 : Fitting(g.Altitude) - (v - 65536) * 3.28084);
    });
    Guarded("FuelWeight", g.FuelWeight, [&] { g.FuelWeight = ToSingle(r.Word(0x0AF4) / 256.0); });
    for (int t = 0; t < FuelTankCount; ++t) {
        // Each tank takes eight bytes, the level in the first four and the capacity in the last
        // four; tank index 2 starts at 0x0B84.
        const int32_t o = 0x0B74 + 8 * t;
        // The factor is 100 / 2^23, so 8388608 is 100 percent and 4194304 is 50.
        Guarded("FuelTankLevel", g.FuelTanks[t].Level, [&] { g.FuelTanks[t].Level = ToSingle(r.Long(o) * 0.0000119209289550781); });
        Guarded("FuelTankCapacity", g.FuelTanks[t].Capacity, [&] { g.FuelTanks[t].Capacity = TankCapacity(r.Long(o + 4)); });
    }
    // Kept after the loop so that the total is worked out from this pass's tank values.
    modFSSystems::WorkOutTotalFuel(g);

    // The receivers use indices 1 and 2 of NavRecords; index 0 is not touched here.
    NavRecord& n1 = g.NavRecords[1];
    NavRecord& n2 = g.NavRecords[2];
    Guarded("InnerMarker", n1.InnerMarker, [&] { n1.InnerMarker = r.Byte(0x0BAC); });
    Guarded("MiddleMarker", n1.MiddleMarker, [&] { n1.MiddleMarker = r.Byte(0x0BAE); });
    Guarded("OuterMarker", n1.OuterMarker, [&] { n1.OuterMarker = r.Byte(0x0BB0); });
    // The four texts lie five bytes apart, of which four are read. Distance and speed have the
    // point in different places in their no-station text, so the two patterns must not be swapped.
    DecodeDme(r, 0x0C29, ";;.;", n1.DmeDistance);
    DecodeDme(r, 0x0C2E, ";;;.", n1.DmeSpeed);
    DecodeDme(r, 0x0C33, ";;.;", n2.DmeDistance);
    DecodeDme(r, 0x0C38, ";;;.", n2.DmeSpeed);
    Guarded("Needle", n1.Needle, [&] { n1.Needle = r.Signed(0x0C48); });
    Guarded("GsNeedle", n1.GsNeedle, [&] { n1.GsNeedle = r.Signed(0x0C49); });
    Guarded("ToFrom", n1.ToFrom, [&] { n1.ToFrom = r.Byte(0x0C4B); });
    Guarded("GsActive", n1.GsActive, [&] { n1.GsActive = r.Byte(0x0C4C); });
    Guarded("Obs", n1.Obs, [&] { n1.Obs = ToInteger(r.Word(0x0C4E)); });
    // A fraction of a circle, where 16384 is 90 degrees, while Obs above is taken over unscaled.
    Guarded("Radial", n1.Radial, [&] { n1.Radial = ToInteger(r.Word(0x0C50) * 360.0 / 65536.0); });
    Guarded("Needle", n2.Needle, [&] { n2.Needle = r.Signed(0x0C59); });
    Guarded("Flags", n2.Flags, [&] { n2.Flags = r.Byte(0x0C5A); });
    Guarded("ToFrom", n2.ToFrom, [&] { n2.ToFrom = r.Byte(0x0C5B); });
    Guarded("Obs", n2.Obs, [&] { n2.Obs = ToInteger(r.Word(0x0C5E)); });
    Guarded("Radial", n2.Radial, [&] { n2.Radial = ToInteger(r.Word(0x0C60) * 360.0 / 65536.0); });
    Guarded("AdfBearing", g.AdfBearing, [&] { g.AdfBearing = ToSingle(r.Word(0x0C6A) * 360.0 / 65536.0); });
    Guarded("GsNeedle", n2.GsNeedle, [&] { n2.GsNeedle = r.Signed(0x0C6E); });
    Guarded("GsActive", n2.GsActive, [&] { n2.GsActive = r.Byte(0x0C6F); });
}

void Decode(FlightDataGlobals& g) {
    // Emptied before the passes run, so that no text of the previous decode is carried into this
    // one.
    g.EngineBlocksText.clear();
    DecodeStateAndRadios(g);
    modFSEngines::DecodeEngines(g);
    DecodeNavAndFuel(g);
    modFSSystems::DecodeSystems(g);
    // Comes last because the frame is to be built from the fields of this pass, not from a mix
    // with the previous one.
    SimDataFrame::Assemble(g);
}

}  // namespace modFSDecode
