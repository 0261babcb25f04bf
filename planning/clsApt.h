#pragma once

// One airport with the runway chosen at it, and the [Departure]/[Destination] sections of the
// trip file.
#include <cstdint>
#include <string>

#include "performance/PerfContext.h"

class clsApt {
  public:
    // Sets the defaults, the temperatures from the panel's current frame; keeps IsDisc and
    // IsMod when run again on an existing object.
    clsApt();
    void Initialise();

    int16_t AptVar = 0;
    std::string AptState;
    bool IsDisc = false;
    bool IsMod = false;
    int32_t Color = 0xFF00FF;
    std::string AptIcao;
    // The ident the trip starts with before anything names the airport (what its files and
    // the temporary database keep for it).
    static constexpr const char* kUnnamedIcao = "Icao";
    // The ident a page names the airport by: none while nothing has named it.
    std::string NamedIcao() const { return AptIcao == kUnnamedIcao ? std::string() : AptIcao; }
    std::string AptName;
    std::string AptAtis;
    std::string AptTower;
    float rwlon = 0;
    float rwlat = 0;
    int16_t RwElev = 0;
    int16_t RwLgt = 0;
    int16_t RwAzim = 0;
    std::string RwNr;
    std::string RwILS;
    std::string RwFreq;
    int16_t AptWDG = 0, AptWSG = 0, AptWDLev1 = 0, AptWSLev1 = 0, AptWDLev2 = 0, AptWSLev2 = 0;
    int16_t AptVis = 0;
    int16_t AptCloudC1 = 0, AptCloudB1 = 0, AptCloudT1 = 0;
    int16_t AptCloudC2 = 0, AptCloudB2 = 0, AptCloudT2 = 0;
    int16_t AptTempMSL = 0, AptTempGL = 0, AptTempLL = 0, AptTempFL = 0;

    // A 16-bit property over a float member: the getter rounds half to even.
    int16_t AptBaro() const;
    void SetAptBaro(int16_t v) { baro_ = v; }

    const std::string& ScenerySource() const { return scenery_; }

    // The fourteen keys of one airport section; missing or empty keys take their defaults, and
    // so does a value that is no number where a number is expected.
    void ReadAptSection(const std::string& file, const std::string& section);
    void WriteAptSection(const std::string& file, const std::string& section) const;

    // The values the performance calculations read.
    performance::AirportData PerfData() const;

  private:
    float baro_ = 0;
    std::string scenery_;
};
