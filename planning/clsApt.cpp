/*
 * Fills an airport with defaults, loads and saves its section of an ini file, and hands a subset
 * of its values to the performance model. Construction takes temperatures and pressure from the
 * panel's current frame, so they reflect the moment the object is made or Initialise runs again.
 * Reading and writing a section leave weather and temperatures out, so a load keeps whatever the
 * object already held for them.
 */
#include "planning/clsApt.h"

#include <cmath>

#include "planning/PlanningHost.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"
#include "shell/clsIniRw.h"

namespace {

int16_t RoundEven(double v) {
    return vb::CInt(v);
}

}  // namespace

clsApt::clsApt() {
    Initialise();
}

void clsApt::Initialise() {
    const planning::PanelServices& p = planning::Panel();
    AptVar = 0;
    AptState = "State";
    Color = 0xFF00FF;
    AptIcao = kUnnamedIcao;
    AptName = "Name";
    AptAtis = "000.00";
    AptTower = "000.00";
    rwlon = rwlat = 0;
    RwElev = RwLgt = RwAzim = 0;
    RwNr = "0";
    RwILS = "ILSCode";
    RwFreq = "IlsFreq";
    AptWDG = AptWSG = AptWDLev1 = AptWSLev1 = AptWDLev2 = AptWSLev2 = 0;
    AptVis = 0;
    AptCloudC1 = AptCloudB1 = AptCloudT1 = AptCloudC2 = AptCloudB2 = AptCloudT2 = 0;
    AptTempGL = RoundEven(p.CurrentOAT);
    // Adds 2 degrees per 1000 of altitude to the ground value, which must therefore be set first.
    // With 15 degrees at 10000, GL is 15, MSL 35, LL 29 and FL 35 / 30 * 6 - 60 = -53.
    AptTempMSL = RoundEven(p.CurrentAlt * 2.0 / 1000.0 + AptTempGL);
    AptTempLL = static_cast<int16_t>(AptTempMSL - 6);
    AptTempFL = RoundEven(AptTempMSL / 30.0 * 6.0 - 60.0);
    baro_ = p.CurrentBaro;
    scenery_ = "ScenerySource";
}

int16_t clsApt::AptBaro() const {
    return vb::CInt(static_cast<double>(baro_));
}

namespace {

struct Key {
    const char* key;
    const char* def;
};
// Defaults are text because they take the same conversion as values from the file. A key added
// here also needs a branch in ReadAptSection, or its value is read and dropped, and a line in
// WriteAptSection, or it is not saved.
constexpr Key kKeys[] = {
    {"Name", "None"},     {"Icaocode", "XXXX"},  {"ScenerySource", "None"},
    {"MagneticVar", "0"}, {"Latitude", "0"},     {"Longitude", "0"},
    {"Elevation", "0"},   {"Atis", "000.00"},    {"Tower", "000.00"},
    {"RwNumber", "None"}, {"RwDir", "0"},        {"RwLength", "3000"},
    {"ILSCode", "None"},  {"ILSFreq", "000.00"},
};

}  // namespace

void clsApt::ReadAptSection(const std::string& file, const std::string& section) {
    // The file is looked up and taken once for all the section's keys.
    const std::shared_ptr<const win32::ProfileDocument> doc = win32::ProfileForReading(file);
    for (const Key& k : kKeys) {
        vb::Variant v = clsIniRw::ReadIniValue(section, k.key, *doc);
        vb::Variant def = std::string(k.def);
        vb::Variant value;
        clsIniRw::ValueOrDefault(v, def, value);
        // A std::string makes the comparisons below compare text rather than pointers.
        const std::string key = k.key;
        auto whole = [&](int16_t& member) {
            try {
                member = value.ToInteger();
            } catch (const vb::Error&) {
                // A word where a number belongs: the key's default, not the end of the load.
                member = vb::CInt(vb::Val(k.def));
            }
        };
        auto single = [&](float& member) {
            try {
                member = value.ToSingle();
            } catch (const vb::Error&) {
                // Zero matches the table's default for Latitude and Longitude, the two keys read
                // this way; a key with another default would need k.def here.
                member = 0;
            }
        };
        if (key == "Name")
            AptName = value.ToString();
        else if (key == "Icaocode")
            AptIcao = value.ToString();
        else if (key == "ScenerySource")
            scenery_ = value.ToString();
        else if (key == "MagneticVar")
            whole(AptVar);
        else if (key == "Latitude")
            single(rwlat);
        else if (key == "Longitude")
            single(rwlon);
        else if (key == "Elevation")
            whole(RwElev);
        else if (key == "Atis")
            AptAtis = value.ToString();
        else if (key == "Tower")
            AptTower = value.ToString();
        else if (key == "RwNumber") {
            RwNr = value.ToString();
            // Pads a single digit, so "9" becomes "09"; "27" and the default "None" stay as they
            // are.
            if (RwNr.size() == 1) RwNr = "0" + RwNr;
        } else if (key == "RwDir")
            whole(RwAzim);
        else if (key == "RwLength")
            whole(RwLgt);
        else if (key == "ILSCode")
            RwILS = value.ToString();
        else if (key == "ILSFreq")
            RwFreq = value.ToString();
    }
}

// The key names must match those in kKeys, or the next load finds nothing under them and falls
// back to the defaults.
void clsApt::WriteAptSection(const std::string& file, const std::string& section) const {
    auto w = [&](const char* key, const vb::Variant& v) {
        clsIniRw::WriteIniValue(section, key, v, file);
    };
    w("Name", AptName);
    w("Icaocode", AptIcao);
    w("ScenerySource", scenery_);
    w("MagneticVar", AptVar);
    w("Latitude", rwlat);
    w("Longitude", rwlon);
    w("Elevation", RwElev);
    w("Atis", AptAtis);
    w("Tower", AptTower);
    w("RwNumber", RwNr);
    w("RwDir", RwAzim);
    w("RwLength", RwLgt);
    w("ILSCode", RwILS);
    w("ILSFreq", RwFreq);
}

// Returns a copy, so later changes to the airport need a new call to reach the calculations.
performance::AirportData clsApt::PerfData() const {
    performance::AirportData d;
    d.RwElev = RwElev;
    d.RwAzim = RwAzim;
    d.AptWDG = AptWDG;
    d.AptWSG = AptWSG;
    d.AptTempMSL = AptTempMSL;
    d.AptTempGL = AptTempGL;
    d.AptTempLL = AptTempLL;
    d.AptTempFL = AptTempFL;
    return d;
}
