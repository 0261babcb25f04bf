/*
 * Keeps the trip of the run in memory and moves it to and from a sectioned key file in a plan
 * folder. Init checks the name, then reads General before Waypoints, because the waypoint count
 * found in the first bounds the loop of the second; the airports and the configured aircraft file
 * follow. Save writes the same sections in the same order to a temporary file and renames it. The
 * trip object does not hold everything: the route lives in the vector behind TripWaypoints and the
 * derates in planning::Fms(), and both are read and written along with it.
 */
#include "planning/clsTrip.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "performance/clsCfg.h"
#include "planning/PlanningHost.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/win32/UiService.h"
#include "shell/clsIniRw.h"
#include "shell/modMain.h"

namespace fs = std::filesystem;

// Made on first use, so callers need no null check. The reference ends when SetDep or ResetTrip
// replaces the object, so fetch it again rather than keep it; Des, ALT and Acft work alike.
clsApt& clsTrip::dep() {
    if (!dep_) dep_ = std::make_unique<clsApt>();
    return *dep_;
}
clsApt& clsTrip::Des() {
    if (!des_) des_ = std::make_unique<clsApt>();
    return *des_;
}
clsApt& clsTrip::ALT() {
    if (!alt_) alt_ = std::make_unique<clsApt>();
    return *alt_;
}
clsAcft& clsTrip::Acft() {
    if (!acft_) acft_ = std::make_unique<clsAcft>();
    return *acft_;
}

namespace planning {

clsTrip& Trip() {
    // Allocated once and not destroyed at exit, so destructors of other statics may still reach
    // the trip.
    static clsTrip* trip = new clsTrip();
    return *trip;
}

// Assigns into the existing object, so references from Trip() stay valid, while the old airports
// and aircraft are destroyed with their pointers. The derates in Fms() are left as they are.
void ResetTrip() {
    Trip() = clsTrip();
    TripWaypoints().assign(1, RouteEntry{});
}

std::vector<RouteEntry>& TripWaypoints() {
    static std::vector<RouteEntry> route(1);
    return route;
}

// Characters are dropped before the dots are looked at, since a drop can bring two dots together:
// ".:." becomes ".." and then an empty name. The result can be empty, which TripPath refuses.
std::string SanitiseTripName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Where char is signed, bytes from 128 up would be negative, test below 32 and be lost as
        // control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) continue;
        out += c;
    }
    // Dots go in pairs from the left: "..." leaves "." and "...." leaves nothing.
    for (size_t p; (p = out.find("..")) != std::string::npos;) out.erase(p, 2);
    if (out.size() > 64) out.resize(64);
    return out;
}

}  // namespace planning

std::optional<std::string> clsTrip::TripPath(const std::string& tripName) {
    // A name is refused, not repaired: "A/B" would sanitise to "AB", differs, and yields nullopt.
    // The empty name needs its own test because it equals its sanitised form.
    if (tripName.empty() || tripName.size() > 64 || tripName.find("..") != std::string::npos ||
        planning::SanitiseTripName(tripName) != tripName)
        return std::nullopt;
    return planning::Panel().Share() + "plan\\" + tripName + ".trp";
}

std::optional<std::string> clsTrip::TripReadPath(const std::string& tripName) {
    // TripPath serves only as the name check here, so reading and saving refuse the same names
    // although their folders differ.
    if (!TripPath(tripName)) return std::nullopt;
    return planning::Panel().MasterFiles() + "plan\\" + tripName + ".trp";
}

namespace {

void MissingData(const std::string& tripName) {
    win32::MsgBox("Missing data in " + tripName, win32::MsgBoxButtons::OK,
                  win32::MsgBoxIcon::Critical, win32::App::Title());
}

}  // namespace

// Section names other than the two handled here do nothing. The first vb::Error ends the section
// with a message: values already read stay, later ones keep what they held before.
void clsTrip::ReadTripSection(const std::string& file, const std::string& section) {
    // The file is looked up and taken once for all the section's keys.
    const std::shared_ptr<const win32::ProfileDocument> doc = win32::ProfileForReading(file);
    auto read = [&](const char* key) { return clsIniRw::ReadIniValue(section, key, *doc); };
    auto orDefault = [&](const char* key, const vb::Variant& def) {
        vb::Variant v = read(key), out;
        clsIniRw::ValueOrDefault(v, def, out);
        return out;
    };
    if (section == "General") {
        try {
            // Read first, so that a failure further down names the trip as its file does.
            name = read("TripName").ToString();
            db_ = read("Database").ToString();
            ZeroFw = read("ZeroFuelWeight").ToLong();
            AltFu = read("AlternateFuel").ToInteger();
            // Whole miles in older files, tenths since the CDU takes them.
            FAFdx = std::round(read("FAFDistance").ToSingle() * 10.0f) / 10.0f;
            TransAltitude = orDefault("TransAltitude", 10000).ToLong();
            Acft().SetFuelReserve(orDefault("FuelReserve", 0).ToSingle());
            Acft().SetCruiseFL(orDefault("CruiseFL", 0).ToLong());
            const int16_t to = orDefault("DerateTakeoff", 1).ToInteger();
            // The field is set before the optional callback runs, so a callback that looks at the
            // field finds the new derate.
            planning::Fms().DerateTakeoff = to;
            if (planning::Fms().SetDerateTakeoff) planning::Fms().SetDerateTakeoff(to);
            const int16_t clb = orDefault("DerateClimb", 1).ToInteger();
            planning::Fms().DerateClimb = clb;
            if (planning::Fms().SetDerateClimb) planning::Fms().SetDerateClimb(clb);
            FltRules = read("FlightRules").ToString();
            FltDate = read("FlightDate").ToString();
            ToFlap = read("TakeoffFlap").ToInteger();
            LdFlap = read("LandingFlap").ToInteger();
            WxSeason = read("Season").ToString();
            WxType = read("Weather").ToString();
            NumOfWaypts = read("Waypoints").ToInteger();
        } catch (const vb::Error&) {
            MissingData(name);
        }
    } else if (section == "Waypoints") {
        std::vector<RouteEntry>& route = planning::TripWaypoints();
        // Entry 0 is the unused one and entry 1 starts blank, so entry 1 exists even with a count
        // of 0.
        route.assign(2, RouteEntry{});
        try {
            for (int n = 1; n <= NumOfWaypts; ++n) {
                // Growing one entry at a time makes a failed read end the route at the waypoint
                // that failed. The reference is taken after the resize, which may move the
                // elements.
                if (static_cast<int>(route.size()) <= n) route.resize(static_cast<size_t>(n) + 1);
                RouteEntry& e = route[static_cast<size_t>(n)];
                const std::string s = std::to_string(n);
                e.ID = read(("ID" + s).c_str()).ToString();
                e.Name = read(("Name" + s).c_str()).ToString();
                e.Lat = orDefault(("Lat" + s).c_str(), 0).ToSingle();
                e.Lon = orDefault(("Lon" + s).c_str(), 0).ToSingle();
                e.Type = read(("Type" + s).c_str()).ToString();
                e.Via = read(("Via" + s).c_str()).ToString();
            }
        } catch (const vb::Error&) {
            MissingData(name);
        }
    }
}

// Key names must match those in ReadTripSection. A route entry's Altitude, IsDisc and IsMod have
// no keys, so they return to their defaults on a reload.
void clsTrip::WriteTripSection(const std::string& file, const std::string& section) {
    auto w = [&](const std::string& key, const vb::Variant& v) {
        clsIniRw::WriteIniValue(section, key, v, file);
    };
    if (section == "General") {
        w("TripName", name);
        w("Database", db_);
        w("ZeroFuelWeight", ZeroFw);
        w("AlternateFuel", AltFu);
        w("FAFDistance", FAFdx);
        w("TransAltitude", TransAltitude);
        w("FuelReserve", Acft().FuelReserve());
        w("CruiseFL", Acft().CruiseFL());
        w("DerateTakeoff", planning::Fms().DerateTakeoff);
        w("DerateClimb", planning::Fms().DerateClimb);
        w("FlightRules", FltRules);
        w("FlightDate", FltDate);
        w("TakeoffFlap", ToFlap);
        w("LandingFlap", LdFlap);
        w("Season", WxSeason);
        w("Weather", WxType);
        w("Waypoints", NumOfWaypts);
    } else if (section == "Waypoints") {
        const std::vector<RouteEntry>& route = planning::TripWaypoints();
        // The old count tells which keys a longer route left behind: going from 5 waypoints to 3
        // blanks the keys numbered 4 and 5. From Save both counts are equal and nothing is
        // blanked.
        const int16_t remembered = NumOfWaypts;
        NumOfWaypts = static_cast<int16_t>(route.empty() ? 0 : route.size() - 1);
        for (int n = 1; n <= NumOfWaypts; ++n) {
            const RouteEntry& e = route[static_cast<size_t>(n)];
            const std::string s = std::to_string(n);
            w("ID" + s, e.ID);
            w("Name" + s, e.Name);
            w("Lat" + s, e.Lat);
            w("Lon" + s, e.Lon);
            w("Type" + s, e.Type);
            w("Via" + s, e.Via);
        }
        for (int n = NumOfWaypts + 1; n <= remembered; ++n) {
            const std::string s = std::to_string(n);
            for (const char* k : {"ID", "Name", "Lat", "Lon", "Type", "Via"})
                w(k + s, std::string());
        }
    }
}

// A refused name leaves the trip untouched. With a missing file the sections are still read, and
// only the result tells the caller so.
bool clsTrip::Init(const std::string& tripName) {
    auto path = TripReadPath(tripName);
    if (!path) {
        planning::Log("Trip name refused: " + tripName);
        return false;
    }
    ReadTripSection(*path, "General");
    ReadTripSection(*path, "Waypoints");
    dep().ReadAptSection(*path, "Departure");
    Des().ReadAptSection(*path, "Destination");
    LoadAircraftFile(Cfg().AircraftFile());
    return modMain::FileExists(*path);
}

bool clsTrip::Save(const std::string& tripName) {
    auto path = TripPath(tripName);
    auto fail = [&](const std::string& why) {
        planning::Log("Trip save failed: " + why);
        win32::MsgBox("Cannot save the trip " + tripName + ": " + why, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation, win32::App::Title());
        return false;
    };
    if (!path) return fail("the name cannot be a file name");
    // The same folder keeps the rename within one file system, where it can replace the old trip
    // in one step.
    const std::string tmp = *path + ".tmp";
    const std::string nativeTmp = win32::Path::Native(tmp);
    std::error_code ec;
    // Keys are written one by one into the file, so a leftover temporary file could pass on stale
    // keys and would also satisfy the existence test below.
    fs::remove(nativeTmp, ec);
    // The stored count is the count written: the route's upper bound.
    NumOfWaypts = static_cast<int16_t>(
        planning::TripWaypoints().empty() ? 0 : planning::TripWaypoints().size() - 1);
    WriteTripSection(tmp, "General");
    WriteTripSection(tmp, "Waypoints");
    dep().WriteAptSection(tmp, "Departure");
    Des().WriteAptSection(tmp, "Destination");
    // The section writers report nothing back here, so the presence of the file shows whether the
    // folder took it.
    if (!fs::is_regular_file(nativeTmp, ec)) return fail("the plan folder cannot be written");
    const std::string nativePath = win32::Path::Native(*path);
    fs::rename(nativeTmp, nativePath, ec);
    if (ec) {
        fs::remove(nativeTmp, ec);
        return fail(ec.message());
    }
    return true;
}

void clsTrip::LoadAircraftFile(const std::string& path) {
    // Set before the sections are read, so it names the new file even if one of them throws;
    // sections read before the throw stay loaded.
    Acft().filename = path;
    for (const char* section : clsAcft::SectionNames()) Acft().ReadAcftSection(path, section);
}
