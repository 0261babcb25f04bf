/*
 * Turns one tick's decoded flight values into a line of blank-separated tokens that is read purely
 * by position. Assemble is the entry: it writes the general fields, inserts the engine text
 * prepared beforehand with AppendEngineBlock, adds the tail and stores the result in the shared
 * globals. The small wrappers choose the number form and replace a value marked unfit with a NaN
 * token, so a missing value still takes its place. Adding, dropping or moving one token shifts
 * what follows it, so the order here and the index arithmetic in the header must change together.
 */
#include "simlink/SimDataFrame.h"

#include <charconv>
#include <limits>

#include "platform/vb/Conversions.h"
#include "simlink/DecodeHelpers.h"

namespace SimDataFrame {

// The longest long long, -9223372036854775808, takes 20 characters, so the 24-byte buffer cannot
// run out and the error code needs no check. to_chars writes no terminator; res.ptr marks the end.
void PutInt(std::string& out, long long v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
    out.push_back(kFieldSeparator);
}

void PutSingle(std::string& out, float v) {
    vb::AppendCStr(out, v);
    out.push_back(kFieldSeparator);
}

void PutDouble(std::string& out, double v) {
    vb::AppendCStr(out, v);
    out.push_back(kFieldSeparator);
}

// The text goes in as it stands. Blanks inside it split it into several tokens, which the time
// text in the tail relies on to fill three places.
void PutText(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back(kFieldSeparator);
}

// The literal carries its own separator and must change along with kFieldSeparator. A count of
// zero or less appends nothing.
void PutZeros(std::string& out, int count) {
    for (int i = 0; i < count; ++i) out.append("0 ");
}

namespace {

// A value that did not fit in this tick goes as one that is no number, in the text the
// simulator's own NaN takes: the panel refuses it and shows no reading.
template <class T>
bool Unfit(std::string& out, const T& v) {
    // The lookup goes by the address of the decoded value, which is why the wrappers take
    // references; a copy made on the way would have another address and miss its mark.
    if (!DecodeHelpers::UnfitThisTick(&v)) return false;
    DecodeHelpers::PassedOn(&v);
    // Integer and double fields use this single NaN too, so an unfit value still yields exactly
    // one token.
    PutSingle(out, std::numeric_limits<float>::quiet_NaN());
    return true;
}
template <class T>
void Int(std::string& out, const T& v) {
    if (!Unfit(out, v)) PutInt(out, v);
}
template <class T>
void Sng(std::string& out, const T& v) {
    if (!Unfit(out, v)) PutSingle(out, v);
}
template <class T>
void Dbl(std::string& out, const T& v) {
    if (!Unfit(out, v)) PutDouble(out, v);
}
// A value worked out here from two decoded ones has none while either has none.
void SngOf(std::string& out, float v, const float& a, const float& b) {
    // Unfit writes the NaN itself and the && stops at the first unfit operand, so one token
    // results whether a, b, both or neither is unfit.
    if (!Unfit(out, a) && !Unfit(out, b)) PutSingle(out, v);
}

}  // namespace

// Appends positions 1 to 34 in the order EngineFieldIndex counts them; the zeros hold places 21
// and 26 to 32. Throttle is position 20, so for engine 2 it lands in field 45 + 34 + 19 = 98.
void AppendEngineBlock(std::string& out, const EngineRecord& r) {
    Sng(out, r.Epr);
    Sng(out, r.Rpm1);
    Sng(out, r.Rpm2);
    Sng(out, r.ManifoldPressure);
    Sng(out, r.OilPressure);
    Sng(out, r.OilTemp);
    Sng(out, r.Egt);
    Dbl(out, r.FuelFlow);
    Dbl(out, r.Cht);
    Int(out, r.Itt);
    Sng(out, r.PropRpm);
    Sng(out, r.Torque);
    Int(out, r.OilQuantity);
    Sng(out, r.Vibration);
    Sng(out, r.HydPressure);
    Int(out, r.HydQuantity);
    Sng(out, r.FuelPressure);
    Int(out, r.CarbHeat);
    Int(out, r.Magneto);
    Sng(out, r.Throttle);
    PutZeros(out, 1);  // fuel used
    Sng(out, r.Rotor);
    Int(out, r.Mixture);
    Sng(out, r.GenVolts);
    Sng(out, r.GenAmps);
    PutZeros(out, 7);  // reserved
    Sng(out, r.N1Target);
    Sng(out, r.EprTarget);
}

namespace {

// Writes fields 2 to 44: the two header values, then 41 general ones. The engine blocks start at
// field 45, a number the header's index functions have built in.
void AppendGeneralFields(std::string& out, const FlightDataGlobals& g) {
    // Header.
    Int(out, EngineBlockCount(g.EngineCount));
    Int(out, g.EngineType);
    // Position.
    Sng(out, g.Latitude);
    Sng(out, g.Longitude);
    Dbl(out, g.Altitude);
    Int(out, g.HeightAboveGround);
    Sng(out, g.MagVariation);
    Int(out, g.OnGround);
    // Attitude.
    Sng(out, g.Pitch);
    Sng(out, g.Bank);
    Sng(out, g.MagHeading);
    Sng(out, g.Ball);
    // Speeds.
    Int(out, g.GroundSpeed);
    Int(out, g.TrueAirspeed);
    Sng(out, g.IndicatedAirspeed);
    Sng(out, g.BarberPole);
    Sng(out, g.VerticalSpeed);
    Sng(out, g.TurnRate);
    // Navigation receivers.
    const NavRecord& n1 = g.NavRecords[1];
    const NavRecord& n2 = g.NavRecords[2];
    Int(out, n1.GsActive);
    Int(out, n1.ToFrom);
    Int(out, n1.Needle);
    Int(out, n1.Radial);
    Int(out, n1.GsNeedle);
    SngOf(out, n1.Heading - g.MagVariation, n1.Heading, g.MagVariation);
    Int(out, n2.Flags);
    Int(out, n2.ToFrom);
    Int(out, n2.Needle);
    Int(out, n2.Radial);
    Int(out, n1.OuterMarker);
    Int(out, n1.MiddleMarker);
    Int(out, n1.InnerMarker);
    Sng(out, n1.DmeDistance);
    Sng(out, n1.DmeSpeed);
    Sng(out, n2.DmeDistance);
    Sng(out, n2.DmeSpeed);
    Sng(out, g.AdfBearing);
    // Fuel.
    Sng(out, g.FuelTanks[TankLeftAux].Level);
    Sng(out, g.FuelTanks[TankRightAux].Level);
    Sng(out, g.FuelTanks[TankLeftMain].Level);
    Sng(out, g.FuelTanks[TankRightMain].Level);
    Sng(out, g.FuelTanks[TankCentre].Level);
    Sng(out, g.TotalFuelWeight);
    Sng(out, g.FuelWeight);
}

// Value n of the tail is slot 78 + n in the header's numbering. With two engine blocks, value 21
// is slot 99 and stands in field 99 + 34 = 133.
void AppendTail(std::string& out, const FlightDataGlobals& g) {
    // 1-12: radios.
    for (int i = 1; i <= 12; ++i) Sng(out, g.RadioTailValues[i]);
    // 13-17: standby frequencies (none before FS2K).
    if (g.SimVersionCode >= g.Fs2kVersion) {
        // Four values here and one more below make five, as many as the other branch writes, so
        // the idents start at 18 for either simulator generation.
        for (int i = 13; i <= 16; ++i) Sng(out, g.RadioTailValues[i]);
        Sng(out, g.LegacyStandbyValues[5]);
    } else {
        for (int i = 1; i <= 5; ++i) Sng(out, g.LegacyStandbyValues[i]);
    }
    // 18-20: idents.
    PutText(out, g.Nav1Ident);
    PutText(out, g.Nav2Ident);
    PutText(out, g.AdfIdent);
    // 21-25: controls and trims.
    Int(out, g.ElevatorInput);
    Int(out, g.AileronInput);
    Dbl(out, g.AileronTrim);
    Int(out, g.RudderInput);
    Dbl(out, g.RudderTrim);
    // 26-44: systems.
    for (int i = 1; i <= 19; ++i) Sng(out, g.SystemTailValues[i]);
    // 45, 46: fuel selectors, never filled.
    PutZeros(out, 2);
    // 47-49: wind.
    Sng(out, g.WindDirection);
    Sng(out, g.WindSpeed);
    Int(out, g.WindTopAltitude);
    // 50-60: autopilot.
    Int(out, g.ApModeWordA);
    Int(out, g.ApModeWordB);
    Int(out, g.ApModeWordC);
    Int(out, g.ApAltitude);
    Sng(out, g.ApHeading);
    PutZeros(out, 1);
    Sng(out, g.ApMach);
    Int(out, g.ApAirspeed);
    Int(out, g.ApVerticalSpeed);
    PutZeros(out, 1);
    Sng(out, g.MachNumber);
    // 61-65: flaps and gear.
    Int(out, g.FlapsLeft);
    Int(out, g.FlapsRight);
    Int(out, g.GearNose);
    Int(out, g.GearLeft);
    Int(out, g.GearRight);
    // 66.
    Sng(out, g.SystemTailValues[20]);
    // 67-69: the three words of the time text.
    PutText(out, g.TimeText);
    // 70-93: time and systems.
    Sng(out, g.GmtTime);
    Int(out, g.FdActive);
    Sng(out, g.FdPitch);
    Sng(out, g.FdBank);
    Int(out, g.GrossWeight);
    Sng(out, g.GyroDrift);
    Sng(out, g.Suction);
    Sng(out, g.SystemTailValues[21]);
    Sng(out, g.SystemTailValues[22]);
    // The elements are taken by reference because Int looks them up by address. Four of them fill
    // 79 to 82, so that the zeros after them start at 83.
    for (const int16_t& b : g.StatusBytes) Int(out, b);
    PutZeros(out, 6);  // 83-88: never filled
    Int(out, g.NavRecords[2].GsNeedle);
    Int(out, g.NavRecords[2].GsActive);
    // 91-110: placeholders and the FMS status.
    PutZeros(out, 20);
    // 111-124: presets.
    for (const int16_t& v : g.EfisPresets) Int(out, v);
    // 125-134.
    Sng(out, g.Adf2Freq);
    Sng(out, g.Adf2Bearing);
    PutText(out, g.Adf2Ident);
    Int(out, g.GpsSwitch);
    Int(out, g.Autobrake);
    Int(out, g.BatterySwitch);
    Int(out, g.AvionicsSwitch);
    Int(out, g.AutofeatherSwitch);
    Int(out, g.PropSyncSwitch);
    Sng(out, g.AsiPressure);
    // 135-145: electrical.
    for (const float& v : g.ElectricalValues) Sng(out, v);
    // 146-165: switch bytes (already separated).
    out.append(g.MiscByteText);
    // 166.
    Int(out, g.FlapIncrement);
}

}  // namespace

// EngineBlocksText must already hold as many blocks as EngineBlockCount gives for g.EngineCount,
// since field 2 tells the reader where the tail begins. With two blocks the frame has 211 + 68 =
// 279 tokens.
void Assemble(FlightDataGlobals& g) {
    std::string out;
    out.reserve(2048 + g.EngineBlocksText.size());
    out.append("Data ");
    AppendGeneralFields(out, g);
    out.append(g.EngineBlocksText);
    AppendTail(out, g);
    out.append("end ");
    // The frame is built in a local string and moved in whole, so g.SimDataFrame never holds a
    // half-built line.
    g.SimDataFrame = std::move(out);
    ++g.FramesBuilt;
    // Comes after the last append, because the Unfit lookups above ask about the tick that this
    // call ends.
    DecodeHelpers::EndTick();
}

}  // namespace SimDataFrame
