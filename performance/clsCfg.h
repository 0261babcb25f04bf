#pragma once

#include <cstdint>
#include <string>

// The planner's settings, kept in plan.cfg in the FMC share folder: company figures for the
// fuel plan, the active flight, the unit settings and the last map position. One object serves
// the whole run (Cfg()); ReadCfgSection fills it one section at a time when the planner is set
// up, WriteCfgSection writes one section back.
//
// The members that a property only stores and returns are public fields under the property's
// name; ThRedAltitude and Aircraft are methods because their setters do more.
class clsCfg {
  public:
    std::string Version;      // [General] "Version"; no default
    std::string CfgTrip;      // [Flight] "ActiveTrip"
    int32_t AcftPld = 0;      // [Flight] "Payload"
    double WgtFac = 0;        // [Company] "WeightFactor"
    float TFuelResPerc = 0;   // [Company] "TripFuelResPerc", percent of the trip fuel
    float HoldTime = 0;       // [Company] "HoldingTime", minutes
    std::string UWgt;         // [Units] "Weight"
    std::string UTem;         // [Units] "Temperature"
    std::string UPress;       // [Units] "Pressure"
    std::string UDist;        // [Units] "Distance"
    std::string UProf;        // [Units] "Profile" (written, not read)
    std::string UAlt;         // [Units] "DisplayAltitudes"
    std::string UMs;          // [Units] "MS$"
    float LastLatitude = 0;   // [Position] "Latitude", degrees
    float LastLongitude = 0;  // [Position] "Longitude", degrees

    // Thrust reduction altitude, feet ([Company] "TRA"): kept as a whole number, set rounded
    // half to even.
    float ThRedAltitude() const { return ThRedAltitude_; }
    void SetThRedAltitude(float feet);

    // The aircraft name ([Flight] "Aircraft"); setting it also sets AircraftFile to
    // <FMC share>acft\<name>\<name>.acf, from the share folder as it is at that moment.
    const std::string& Aircraft() const { return Aircraft_; }
    void SetAircraft(const std::string& name);
    const std::string& AircraftFile() const { return AircraftFile_; }

    // Reads the keys of one section ("General", "Company", "Flight", "Units", "Position", exact
    // case; any other name reads nothing). An empty or missing key takes its default; a value
    // that does not convert raises vb::Error 13 (6 when out of range), keeping the keys read
    // before it.
    void ReadCfgSection(const std::string& FileName, const std::string& Section);

    // Writes the keys of one section. [Position] stores the map centre given here (the panel's
    // current map centre), not LastLatitude/LastLongitude; the other sections ignore it. "TRA"
    // and keys not listed keep what the file holds. Failures are not reported.
    void WriteCfgSection(const std::string& FileName, const std::string& Section, float MapLat = 0,
                         float MapLon = 0) const;

  private:
    int16_t ThRedAltitude_ = 0;
    std::string Aircraft_;
    std::string AircraftFile_;
};

// The program-wide settings object, made on first use; ResetCfg drops it (tests).
clsCfg& Cfg();
void ResetCfg();
