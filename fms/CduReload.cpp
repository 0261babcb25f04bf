// Key 140: the FMS set up again in one go from the situation saved as the trip "temp": the route
// loaded and executed, PERF INIT, N1 LIMIT and TAKEOFF REF filled as a finished pre-flight, and
// the active waypoint typed beforehand handed to the planner's recalculation.
#include <filesystem>

#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "fms/ShareFiles.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "shell/clsIniRw.h"

namespace fms {

namespace {

constexpr const char* kSituation = "temp";

}  // namespace

// Why the saved situation cannot be reloaded, or nothing: its file, its aircraft, the airports
// and runways its route starts and ends at and every waypoint of its route are checked before
// anything is changed, so that a reload that cannot be done leaves the FMS as it was. The trip
// file is taken once and only the keys checked are read from it.
std::optional<CduPages::ReloadRefusal> CduPages::WhyNoReload() {
    const auto path = clsTrip::TripPath(kSituation);
    const std::string native = path ? win32::Path::Native(*path) : std::string();
    std::error_code ec;
    if (native.empty() || !std::filesystem::is_regular_file(native, ec))
        return ReloadRefusal{"no saved situation (" +
                                 (native.empty() ? std::string(kSituation) : native) +
                                 " not found): a completed pre-flight saves it",
                             "NO SAVED SITUATION"};
    const auto file = win32::ProfileForReading(*path);
    auto text = [&](const char* section, const std::string& key) {
        return vb::CStr(clsIniRw::ReadIniValue(section, key, *file));
    };
    if (file->SectionNames().empty())
        return ReloadRefusal{"the saved situation " + native + " is empty or no trip file",
                             "SITUATION FILE INVALID"};
    for (const char* section : {"General", "Departure", "Destination"})
        if (!file->HasSection(section) || (std::string(section) != "General" &&
                                           vb::Trim(text(section, "Icaocode")).empty()))
            return ReloadRefusal{"the saved situation " + native + " has no " + section +
                                     (std::string(section) == "General" ? " section" : " airport"),
                                 "SITUATION FILE INVALID"};
    try {
        clsAcft aircraft;
        for (const char* section : clsAcft::SectionNames())
            aircraft.ReadAcftSection(Cfg().AircraftFile(), section);
    } catch (const vb::Error& e) {
        return ReloadRefusal{"the aircraft file " + Cfg().AircraftFile() +
                                 " cannot be read: " + e.Description(),
                             "AIRCRAFT FILE INVALID"};
    }
    const std::string table = route_.LookupTable;
    struct Restore {
        FmsRoute& route;
        std::string table;
        ~Restore() { route.LookupTable = table; }
    } restore{route_, table};
    auto unknown = [](const std::string& what, const std::string& ident) {
        return ReloadRefusal{"the saved situation's " + what + " is not in the navigation database",
                             ident + " NOT IN DATABASE"};
    };
    for (const char* section : {"Departure", "Destination"}) {
        const bool origin = std::string(section) == "Departure";
        clsApt airport;
        airport.ReadAptSection(*path, section);
        int32_t count = 0;
        route_.LookupTable = "Airports";
        route_.OpenNavRecordsById(airport.AptIcao, count);
        if (count > 0) route_.OpenRunwayRecords(airport.AptIcao, "", count);
        if (count == 0)
            return unknown(std::string(origin ? "origin " : "destination ") + airport.AptIcao +
                               " with its runways",
                           airport.AptIcao);
        // A runway named must be one of the airport's (none named: the recalculation takes
        // the first).
        if (airport.RwNr != "0" && !vb::Trim(airport.RwNr).empty()) {
            route_.OpenRunwayRecords(airport.AptIcao, airport.RwNr, count);
            if (count == 0)
                return unknown(std::string(origin ? "departure" : "arrival") + " runway " +
                                   airport.RwNr + " at " + airport.AptIcao,
                               "RW" + airport.RwNr);
        }
    }
    // Every waypoint must be where the route pages look it up, or the route would lose it, and
    // every airway must be one the database has, through the waypoint before and this one, or
    // the planner would drop the waypoint it leads to.
    const int count = vb::CInt(vb::Val(text("General", "Waypoints")));
    std::string before;
    for (int n = 1; n <= count; ++n) {
        const std::string k = std::to_string(n);
        RouteEntry w;
        w.ID = text("Waypoints", "ID" + k);
        w.Type = text("Waypoints", "Type" + k);
        const std::string via = vb::Trim(text("Waypoints", "Via" + k));
        const std::string id = vb::Trim(w.ID);
        if (!via.empty() && via != "DIRECT" && via != kInputPlaceholder) {
            route_.LookupTable = "Routes";
            int32_t rows = 0;
            route_.OpenNavRecordsById(via, rows);
            if (rows == 0) return unknown("airway " + via + " to waypoint " + k + " " + id, via);
            // The first waypoint is flown to direct from the departure runway: an airway there
            // has no fix to be joined at.
            if (n == 1 && !route_.IsFixOnAirway(via, id))
                return ReloadRefusal{
                    "the saved situation's waypoint " + id + " is not on airway " + via,
                    id + " NOT ON " + via};
            if (n == 1)
                return ReloadRefusal{"the saved situation's first waypoint " + id +
                                         " is reached via airway " + via +
                                         " from the departure runway, which is on no airway",
                                     via + " FROM RUNWAY"};
            for (const std::string& fix : {id, before})
                if (!route_.IsFixOnAirway(via, fix))
                    return ReloadRefusal{
                        "the saved situation's waypoint " + fix + " is not on airway " + via,
                        fix + " NOT ON " + via};
        }
        before = id;
        if (vb::Trim(w.Type) == "CUS") continue;
        const float lat = static_cast<float>(vb::Val(text("Waypoints", "Lat" + k)));
        const float lon = static_cast<float>(vb::Val(text("Waypoints", "Lon" + k)));
        route_.LookupTable = vb::Trim(w.Type) == "INT" ? "Fixes" : "Navaids";
        int16_t flag = 0;
        if (!w.ID.empty()) route_.FindNavRecordAtPosition(w, lat, lon, flag);
        if (flag != 1)
            return unknown("waypoint " + std::to_string(n) + " " + w.ID + " at its place",
                           w.ID.empty() ? std::string("WAYPOINT") : w.ID);
    }
    return std::nullopt;
}

void CduPages::Cdu_Reload_Sit() {
    if (const auto why = WhyNoReload()) {
        planning::StatusText(2, "Reload: " + why->status);
        planning::Log("Reload: " + why->status);
        // On the CDU too: the pilot who pressed the key is looking there.
        ShowError(why->scratchpad);
        if (active_) active_->WriteToSP();
        return;
    }
    // The reload sets the whole FMS up again: an entry error still shown from before is no
    // longer the pilot's, and would hold back every recalculation of the reload. The entry it
    // refused goes with it: it is no waypoint to make the active one.
    if (isError_) {
        sp_[1].clear();
        if (active_) active_->SetErrorEntry("");
    }
    isError_ = false;
    sp_[2].clear();
    SetPhaseOfFlightEnum(2);
    bool show = false;
    route_.ShowRtePage(show);
    clsTrip& trip = planning::Trip();
    trip.SetAcft(nullptr);
    trip.Init(kSituation);
    // Loaded and activated with one recalculation: a first one without the mark would be
    // made again at once.
    route_.LoadRouteFromTrip(false);
    route_.RecalculateRoute(true);

    ShowPerfInitPage(show);
    FillPerfInitFromTrip();

    ShowN1LimitPage(show);
    if (DerateTakeoff() >= 1) SelectTakeoffRating(DerateTakeoff());
    if (DerateClimb() >= 1) SelectClimbRating(DerateClimb());

    ShowTakeoffPage(show);
    FillTakeoffFromTrip();

    // The pages filled since the recalculation changed neither the route nor what it is
    // calculated from (the ratings applied again are the situation's own).
    route_.ExecuteRoute(false);

    if (!sp_[1].empty()) {
        const std::string path = win32::App::Path() + "\\FMS\\ACTIVE";
        const std::string native = win32::Path::Native(path);
        try {
            if (native.empty()) throw vb::Error(vb::err::PathNotFound, path + " cannot be written");
            WriteFileReplacing(native, sp_[1] + "\r\n");
        } catch (const std::exception& e) {
            // The recalculation must not take the waypoint of an earlier reload.
            std::error_code ec;
            if (!native.empty()) std::filesystem::remove(native, ec);
            ReportError("Reload: ", e);
        }
        sp_[1].clear();
    }
    planning::ReCalcFlightplanAndperfdata();
}

}  // namespace fms
