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

namespace fms {

namespace {

constexpr const char* kSituation = "temp";

}  // namespace

// Why the saved situation cannot be reloaded, or nothing: its file, its aircraft and the
// airports and runways its route starts and ends at are checked before anything is changed, so
// that a reload that cannot be done leaves the FMS as it was.
std::optional<std::string> CduPages::WhyNoReload() {
    const auto path = clsTrip::TripPath(kSituation);
    const std::string native = path ? win32::Path::Native(*path) : std::string();
    std::error_code ec;
    if (native.empty() || !std::filesystem::is_regular_file(native, ec))
        return "no saved situation (" + (native.empty() ? std::string(kSituation) : native) +
               " not found): a completed pre-flight saves it";
    try {
        clsAcft aircraft;
        for (const char* section : clsAcft::SectionNames())
            aircraft.ReadAcftSection(Cfg().AircraftFile(), section);
    } catch (const vb::Error& e) {
        return "the aircraft file " + Cfg().AircraftFile() + " cannot be read: " + e.Description();
    }
    const std::string table = route_.LookupTable;
    auto unknown = [&](const char* section, const char* what) -> std::optional<std::string> {
        clsApt airport;
        airport.ReadAptSection(*path, section);
        int32_t count = 0;
        route_.LookupTable = "Airports";
        route_.OpenNavRecordsById(airport.AptIcao, count);
        if (count > 0) route_.OpenRunwayRecords(airport.AptIcao, "", count);
        route_.LookupTable = table;
        if (count > 0) return std::nullopt;
        return std::string("the saved situation's ") + what + " " + airport.AptIcao +
               " is not in the navigation database with its runways";
    };
    if (auto why = unknown("Departure", "origin")) return why;
    return unknown("Destination", "destination");
}

void CduPages::Cdu_Reload_Sit() {
    if (const auto why = WhyNoReload()) {
        planning::StatusText(2, "Reload: " + *why);
        planning::Log("Reload: " + *why);
        return;
    }
    SetPhaseOfFlightEnum(2);
    bool show = false;
    route_.ShowRtePage(show);
    clsTrip& trip = planning::Trip();
    trip.SetAcft(nullptr);
    trip.Init(kSituation);
    route_.LoadRouteFromTrip();
    route_.RecalculateRoute(true);

    ShowPerfInitPage(show);
    {
        clsCDU& p = Page("Perf");
        const clsAcft& a = trip.Acft();
        p.SetLSK(1, WeightText(a.TakeoffWeight));
        p.SetCENCol(1, "RR");
        p.SetCEN(1, "FL" + std::to_string(a.MaxCruiseFL) + " /");
        p.SetRSK(1, "FL" + std::to_string(a.CruiseFL()));
        p.SetLSK(2, WeightText(a.TripFuel) + "/" + WeightText(CurrentFrame().FuelOnBoard));
        p.SetLSK(3, WeightText(a.ZeroFuelWeight));
        p.SetLSK(4, WeightText(a.FuelReserve()));
        p.SetRSK(4, std::to_string(trip.TransAltitude));
        p.SetLSK(5, "000");
        p.WriteToGauge();
    }

    ShowN1LimitPage(show);
    if (DerateTakeoff() >= 1) SelectTakeoffRating(DerateTakeoff());
    if (DerateClimb() >= 1) SelectClimbRating(DerateClimb());

    ShowTakeoffPage(show);
    {
        clsCDU& t = Page("Takeoff");
        const clsAcft& a = trip.Acft();
        t.SetLSK(1, std::to_string(trip.ToFlap));
        t.SetLSKlbl(2, TakeoffRatingLabel());
        t.SetLSK(2, N1PairText(DeratedTakeoffN1()));
        t.SetLSK(3, "22.5%");
        t.SetCENCol(3, "L");
        t.SetCEN(3, " 5.25");
        t.SetRSK(1, std::to_string(a.Velocity1()));
        t.SetRSK(2, std::to_string(a.VelocityR()));
        t.SetRSK(3, std::to_string(a.Velocity2()));
        t.SetCENlblCol(4, "C");
        t.SetCENlbl(4, "PRE-FLT COMPLETE");
        t.SetLSKlbl(4, "--------");
        t.SetRSKlbl(4, "--------");
        for (int16_t n = 2; n <= 5; ++n) t.SetLSKRo(n, true);
        t.SetRSKRo(4, true);
        t.SetRSKRo(5, true);
    }

    route_.ExecuteRoute();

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
