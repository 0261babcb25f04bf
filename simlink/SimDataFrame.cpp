#include "simlink/SimDataFrame.h"

#include <charconv>

#include "platform/vb/Conversions.h"

namespace SimDataFrame {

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

void PutText(std::string& out, std::string_view text) {
    out.append(text);
    out.push_back(kFieldSeparator);
}

void PutZeros(std::string& out, int count) {
    for (int i = 0; i < count; ++i) out.append("0 ");
}

void AppendEngineBlock(std::string& out, const EngineRecord& r) {
    PutSingle(out, r.Epr);
    PutSingle(out, r.Rpm1);
    PutSingle(out, r.Rpm2);
    PutSingle(out, r.ManifoldPressure);
    PutSingle(out, r.OilPressure);
    PutSingle(out, r.OilTemp);
    PutSingle(out, r.Egt);
    PutDouble(out, r.FuelFlow);
    PutDouble(out, r.Cht);
    PutInt(out, r.Itt);
    PutSingle(out, r.PropRpm);
    PutSingle(out, r.Torque);
    PutInt(out, r.OilQuantity);
    PutSingle(out, r.Vibration);
    PutSingle(out, r.HydPressure);
    PutInt(out, r.HydQuantity);
    PutSingle(out, r.FuelPressure);
    PutInt(out, r.CarbHeat);
    PutInt(out, r.Magneto);
    PutSingle(out, r.Throttle);
    PutZeros(out, 1);  // fuel used
    PutSingle(out, r.Rotor);
    PutInt(out, r.Mixture);
    PutSingle(out, r.GenVolts);
    PutSingle(out, r.GenAmps);
    PutZeros(out, 7);  // reserved
    PutSingle(out, r.N1Target);
    PutSingle(out, r.EprTarget);
}

namespace {

void AppendGeneralFields(std::string& out, const FlightDataGlobals& g) {
    // Header.
    PutInt(out, EngineBlockCount(g.EngineCount));
    PutInt(out, g.EngineType);
    // Position.
    PutSingle(out, g.Latitude);
    PutSingle(out, g.Longitude);
    PutDouble(out, g.Altitude);
    PutInt(out, g.HeightAboveGround);
    PutSingle(out, g.MagVariation);
    PutInt(out, g.OnGround);
    // Attitude.
    PutSingle(out, g.Pitch);
    PutSingle(out, g.Bank);
    PutSingle(out, g.MagHeading);
    PutSingle(out, g.Ball);
    // Speeds.
    PutInt(out, g.GroundSpeed);
    PutInt(out, g.TrueAirspeed);
    PutSingle(out, g.IndicatedAirspeed);
    PutSingle(out, g.BarberPole);
    PutSingle(out, g.VerticalSpeed);
    PutSingle(out, g.TurnRate);
    // Navigation receivers.
    const NavRecord& n1 = g.NavRecords[1];
    const NavRecord& n2 = g.NavRecords[2];
    PutInt(out, n1.GsActive);
    PutInt(out, n1.ToFrom);
    PutInt(out, n1.Needle);
    PutInt(out, n1.Radial);
    PutInt(out, n1.GsNeedle);
    PutSingle(out, n1.Heading - g.MagVariation);
    PutInt(out, n2.Flags);
    PutInt(out, n2.ToFrom);
    PutInt(out, n2.Needle);
    PutInt(out, n2.Radial);
    PutInt(out, n1.OuterMarker);
    PutInt(out, n1.MiddleMarker);
    PutInt(out, n1.InnerMarker);
    PutSingle(out, n1.DmeDistance);
    PutSingle(out, n1.DmeSpeed);
    PutSingle(out, n2.DmeDistance);
    PutSingle(out, n2.DmeSpeed);
    PutSingle(out, g.AdfBearing);
    // Fuel.
    PutSingle(out, g.FuelTanks[TankLeftAux].Level);
    PutSingle(out, g.FuelTanks[TankRightAux].Level);
    PutSingle(out, g.FuelTanks[TankLeftMain].Level);
    PutSingle(out, g.FuelTanks[TankRightMain].Level);
    PutSingle(out, g.FuelTanks[TankCentre].Level);
    PutSingle(out, g.TotalFuelWeight);
    PutSingle(out, g.FuelWeight);
}

void AppendTail(std::string& out, const FlightDataGlobals& g) {
    // 1-12: radios.
    for (int i = 1; i <= 12; ++i) PutSingle(out, g.RadioTailValues[i]);
    // 13-17: standby frequencies (none before FS2K).
    if (g.SimVersionCode >= g.Fs2kVersion) {
        for (int i = 13; i <= 16; ++i) PutSingle(out, g.RadioTailValues[i]);
        PutSingle(out, g.LegacyStandbyValues[5]);
    } else {
        for (int i = 1; i <= 5; ++i) PutSingle(out, g.LegacyStandbyValues[i]);
    }
    // 18-20: idents.
    PutText(out, g.Nav1Ident);
    PutText(out, g.Nav2Ident);
    PutText(out, g.AdfIdent);
    // 21-25: controls and trims.
    PutInt(out, g.ElevatorInput);
    PutInt(out, g.AileronInput);
    PutDouble(out, g.AileronTrim);
    PutInt(out, g.RudderInput);
    PutDouble(out, g.RudderTrim);
    // 26-44: systems.
    for (int i = 1; i <= 19; ++i) PutSingle(out, g.SystemTailValues[i]);
    // 45, 46: fuel selectors, never filled.
    PutZeros(out, 2);
    // 47-49: wind.
    PutSingle(out, g.WindDirection);
    PutSingle(out, g.WindSpeed);
    PutInt(out, g.WindTopAltitude);
    // 50-60: autopilot.
    PutInt(out, g.ApModeWordA);
    PutInt(out, g.ApModeWordB);
    PutInt(out, g.ApModeWordC);
    PutInt(out, g.ApAltitude);
    PutSingle(out, g.ApHeading);
    PutZeros(out, 1);
    PutSingle(out, g.ApMach);
    PutInt(out, g.ApAirspeed);
    PutInt(out, g.ApVerticalSpeed);
    PutZeros(out, 1);
    PutSingle(out, g.MachNumber);
    // 61-65: flaps and gear.
    PutInt(out, g.FlapsLeft);
    PutInt(out, g.FlapsRight);
    PutInt(out, g.GearNose);
    PutInt(out, g.GearLeft);
    PutInt(out, g.GearRight);
    // 66.
    PutSingle(out, g.SystemTailValues[20]);
    // 67-69: the three words of the time text.
    PutText(out, g.TimeText);
    // 70-93: time and systems.
    PutSingle(out, g.GmtTime);
    PutInt(out, g.FdActive);
    PutSingle(out, g.FdPitch);
    PutSingle(out, g.FdBank);
    PutInt(out, g.GrossWeight);
    PutSingle(out, g.GyroDrift);
    PutSingle(out, g.Suction);
    PutSingle(out, g.SystemTailValues[21]);
    PutSingle(out, g.SystemTailValues[22]);
    for (int16_t b : g.StatusBytes) PutInt(out, b);
    PutZeros(out, 6);  // 83-88: never filled
    PutInt(out, g.NavRecords[2].GsNeedle);
    PutInt(out, g.NavRecords[2].GsActive);
    // 91-110: placeholders and the FMS status.
    PutZeros(out, 20);
    // 111-124: presets.
    for (int16_t v : g.EfisPresets) PutInt(out, v);
    // 125-134.
    PutSingle(out, g.Adf2Freq);
    PutSingle(out, g.Adf2Bearing);
    PutText(out, g.Adf2Ident);
    PutInt(out, g.GpsSwitch);
    PutInt(out, g.Autobrake);
    PutInt(out, g.BatterySwitch);
    PutInt(out, g.AvionicsSwitch);
    PutInt(out, g.AutofeatherSwitch);
    PutInt(out, g.PropSyncSwitch);
    PutSingle(out, g.AsiPressure);
    // 135-145: electrical.
    for (float v : g.ElectricalValues) PutSingle(out, v);
    // 146-165: switch bytes (already separated).
    out.append(g.MiscByteText);
    // 166.
    PutInt(out, g.FlapIncrement);
}

}  // namespace

void Assemble(FlightDataGlobals& g) {
    std::string out;
    out.reserve(2048 + g.EngineBlocksText.size());
    out.append("Data ");
    AppendGeneralFields(out, g);
    out.append(g.EngineBlocksText);
    AppendTail(out, g);
    out.append("end ");
    g.SimDataFrame = std::move(out);
}

}  // namespace SimDataFrame
