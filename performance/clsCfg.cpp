/*
 * Moves the planner's settings between one shared object and the sections of an ini file. Both
 * directions choose their keys by an exact section name, and an unknown name does nothing. Reading
 * turns each value into its field's type and falls back to a default, while writing hands the
 * fields to the shared section-key writer. Cfg() returns the object with blank or zero fields, so
 * each section must be read before its values are used.
 */
#include "performance/clsCfg.h"

#include <memory>
#include <optional>

#include "performance/PerfTables.h"
#include "performance/SectionKeys.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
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

// Returns the holder by reference, so that Cfg and ResetCfg act on the same pointer.
std::unique_ptr<clsCfg>& Instance() {
    static std::unique_ptr<clsCfg> instance;
    return instance;
}

}  // namespace

// Halves go to the even neighbour: 1500.5 is kept as 1500, 1501.5 as 1502. Beyond the 16-bit range
// CInt raises before the assignment, so the old altitude stays.
void clsCfg::SetThRedAltitude(float feet) {
    ThRedAltitude_ = vb::CInt(static_cast<double>(feet));
}

void clsCfg::SetAircraft(const std::string& name) {
    Aircraft_ = name;
    AircraftFile_ = performance::ShareFolder() + "acft\\" + name + "\\" + name + ".acf";
}

void clsCfg::ReadCfgSection(const std::string& FileName, const std::string& Section) {
    // A value that is no number (or out of range) must not cost the keys after it: that key
    // takes its default and the read goes on; the first such key is raised once the section is
    // read, so that the caller still reports the bad file.
    std::optional<vb::Error> first;
    // The default goes through the same store as the value, so it gets the same conversion. With
    // "abc" for HoldingTime, CSng raises, 45 is stored instead and the error waits in first.
    auto read = [&](const char* key, const vb::Variant& def, auto&& store) {
        const vb::Variant v = ValueOr(FileName, Section, key, def);
        try {
            store(v);
        } catch (const vb::Error& e) {
            store(def);
            if (!first) first = performance::SectionKeyError(e, FileName, Section, key);
        }
    };
    auto text = [&](const char* key, const char* def, std::string& member) {
        read(key, vb::Variant(std::string(def)),
             [&](const vb::Variant& v) { member = vb::CStr(v); });
    };
    if (Section == "General") {
        Version = vb::CStr(clsIniRw::ReadIniValue(Section, "Version", FileName));
    } else if (Section == "Company") {
        read("WeightFactor", 1, [&](const vb::Variant& v) { WgtFac = vb::CDbl(v); });
        read("TripFuelResPerc", 7, [&](const vb::Variant& v) { TFuelResPerc = vb::CSng(v); });
        read("HoldingTime", 45, [&](const vb::Variant& v) { HoldTime = vb::CSng(v); });
        // The field has 16 bits: "40000" overflows, so 1500 is stored and the error is raised at
        // the end.
        read("TRA", 1500, [&](const vb::Variant& v) { ThRedAltitude_ = vb::CInt(v); });
    } else if (Section == "Flight") {
        text("ActiveTrip", "Default", CfgTrip);
        read("Payload", 10000, [&](const vb::Variant& v) { AcftPld = vb::CLng(v); });
        // Goes through the setter so that AircraftFile_ follows the name.
        SetAircraft(vb::CStr(ValueOr(FileName, Section, "Aircraft", std::string("Bo7373"))));
    } else if (Section == "Units") {
        text("Weight", "LB", UWgt);
        text("Temperature", "C", UTem);
        text("Pressure", "HP", UPress);
        text("Distance", "M", UDist);
        text("DisplayAltitudes", "MSL", UAlt);
        text("MS$", "ON", UMs);
    } else if (Section == "Position") {
        read("Latitude", 38.71111, [&](const vb::Variant& v) { LastLatitude = vb::CSng(v); });
        read("Longitude", 77.75111, [&](const vb::Variant& v) { LastLongitude = vb::CSng(v); });
    }
    if (first) throw *first;
}

void clsCfg::WriteCfgSection(const std::string& FileName, const std::string& Section, float MapLat,
                             float MapLon) const {
    // A save that did not reach the file is an error of the save, never a silent success.
    auto put = [&](const char* key, const vb::Variant& v) {
        performance::WriteSectionKey(FileName, Section, key, v);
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
        // Only the name is saved; the path is built again when the section is read.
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
        // LastLatitude and LastLongitude take up these values only when the section is next read.
        put("Latitude", MapLat);
        put("Longitude", MapLon);
    }
}

clsCfg& Cfg() {
    std::unique_ptr<clsCfg>& p = Instance();
    if (!p) p = std::make_unique<clsCfg>();
    return *p;
}

// References obtained from Cfg() dangle after this; the next Cfg() call makes an object with no
// section read.
void ResetCfg() {
    Instance().reset();
}
