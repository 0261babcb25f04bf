#include "performance/clsCfg.h"

#include <memory>

#include "performance/PerfTables.h"
#include "platform/vb/Conversions.h"
#include "shell/clsIniRw.h"

namespace {

// An empty value takes the default; only an empty value does (0 is used).
vb::Variant ValueOr(const std::string& file, const std::string& section, const char* key,
                    const vb::Variant& def) {
    vb::Variant value = clsIniRw::ReadIniValue(section, key, file);
    vb::Variant result;
    clsIniRw::ValueOrDefault(value, def, result);
    return result;
}

std::unique_ptr<clsCfg>& Instance() {
    static std::unique_ptr<clsCfg> instance;
    return instance;
}

}  // namespace

void clsCfg::SetThRedAltitude(float feet) {
    ThRedAltitude_ = vb::CInt(static_cast<double>(feet));
}

void clsCfg::SetAircraft(const std::string& name) {
    Aircraft_ = name;
    AircraftFile_ = performance::ShareFolder() + "acft\\" + name + "\\" + name + ".acf";
}

void clsCfg::ReadCfgSection(const std::string& FileName, const std::string& Section) {
    auto text = [&](const char* key, const char* def) {
        return vb::CStr(ValueOr(FileName, Section, key, def));
    };
    auto value = [&](const char* key, const vb::Variant& def) {
        return ValueOr(FileName, Section, key, def);
    };
    if (Section == "General") {
        Version = vb::CStr(clsIniRw::ReadIniValue(Section, "Version", FileName));
    } else if (Section == "Company") {
        WgtFac = vb::CDbl(value("WeightFactor", 1));
        TFuelResPerc = vb::CSng(value("TripFuelResPerc", 7));
        HoldTime = vb::CSng(value("HoldingTime", 45));
        ThRedAltitude_ = vb::CInt(value("TRA", 1500));
    } else if (Section == "Flight") {
        CfgTrip = text("ActiveTrip", "Default");
        AcftPld = vb::CLng(value("Payload", 10000));
        SetAircraft(text("Aircraft", "Bo7373"));
    } else if (Section == "Units") {
        UWgt = text("Weight", "LB");
        UTem = text("Temperature", "C");
        UPress = text("Pressure", "HP");
        UDist = text("Distance", "M");
        UAlt = text("DisplayAltitudes", "MSL");
        UMs = text("MS$", "ON");
    } else if (Section == "Position") {
        LastLatitude = vb::CSng(value("Latitude", 38.71111));
        LastLongitude = vb::CSng(value("Longitude", 77.75111));
    }
}

void clsCfg::WriteCfgSection(const std::string& FileName, const std::string& Section, float MapLat,
                             float MapLon) const {
    auto put = [&](const char* key, const vb::Variant& v) {
        clsIniRw::WriteIniValue(Section, key, v, FileName);
    };
    if (Section == "General") {
        put("Version", Version);
    } else if (Section == "Company") {
        put("WeightFactor", WgtFac);
        put("TripFuelResPerc", TFuelResPerc);
        put("HoldingTime", HoldTime);
    } else if (Section == "Flight") {
        put("ActiveTrip", CfgTrip);
        put("Payload", AcftPld);
        put("Aircraft", Aircraft_);
    } else if (Section == "Units") {
        put("Weight", UWgt);
        put("Temperature", UTem);
        put("Pressure", UPress);
        put("Distance", UDist);
        put("Profile", UProf);
        put("DisplayAltitudes", UAlt);
        put("MS$", UMs);
    } else if (Section == "Position") {
        put("Latitude", MapLat);
        put("Longitude", MapLon);
    }
}

clsCfg& Cfg() {
    std::unique_ptr<clsCfg>& p = Instance();
    if (!p) p = std::make_unique<clsCfg>();
    return *p;
}

void ResetCfg() {
    Instance().reset();
}
