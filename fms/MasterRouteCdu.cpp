#include "fms/MasterRouteCdu.h"

#include "fms/CduTexts.h"
#include "fms/clsFMS.h"
#include "performance/clsAcft.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/dao/Dao.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace fms {

namespace {

// The trip of this PC's CDU before it took a route of the master's: what its pages show
// without a route (the airports and figures a CDU starts with, as the master's own after a
// restart, with the master's aircraft values as its database last gave them), put back whole
// when the route goes.
struct TripWithoutARoute {
    MasterFigures figures;
    clsApt dep, des, alt;
};
std::optional<TripWithoutARoute>& Unrouted() {
    static std::optional<TripWithoutARoute> trip;
    return trip;
}

bool CduIsUp() {
    return FMSExists() && FMS().IsInitialised;
}

// The master's aircraft values (N1, FMC speed) as its temporary database holds them, through
// this PC's copy: what a master without a route shows on TAKEOFF REF, CLB and N1 LIMIT. This
// PC's planner reads them at its start only, often before the first copy is there. Kept with
// the trip without a route, so that a master that cannot be reached leaves the last values.
void TakeMastersAircraft() {
    planning::FollowTempDatabase();
    const std::shared_ptr<dao::Database>& temp = planning::TempDatabase();
    if (!temp) return;
    try {
        if (!planning::ReadAircraftRow(*temp)) return;
    } catch (const dao::DaoError&) {
        // Said by the map, which reads the same file; the values stay as they were.
        return;
    }
    if (std::optional<TripWithoutARoute>& none = Unrouted()) {
        const clsAcft& a = planning::Trip().Acft();
        none->figures.TakeoffN1 = a.TakeoffN1;
        none->figures.ClimbN1 = a.ClimbN1;
        none->figures.VelocityFmc = a.VelocityFmc;
    }
}

// A performance or route page in front shown again from what the trip holds now, as it
// would be shown by its key.
void ShowFrontPageAgain() {
    FmsRoute& route = FMS().Route();
    CduPages& pages = FMS().Pages();
    CduPage* shown = pages.Active();
    const std::string name = shown ? shown->name() : std::string();
    if (name == "Legs") route.ShowLegsPage();
    if (name == "Rte") route.ShowRtePage();
    using Builder = void (CduPages::*)(bool&);
    static const std::pair<const char*, Builder> kPerformancePages[] = {
        {"Perf", &CduPages::ShowPerfInitPage},   {"N1Limit", &CduPages::ShowN1LimitPage},
        {"Takeoff", &CduPages::ShowTakeoffPage}, {"Clb", &CduPages::ShowClbPage},
        {"Crz", &CduPages::ShowCrzPage},         {"Des", &CduPages::ShowDesPage}};
    for (const auto& [layout, show] : kPerformancePages)
        if (name == layout) {
            bool probe = false;
            (pages.*show)(probe);
        }
}

// The trip as the master published it: its airports as the master's temporary database held
// them with the route, its name and figures from PERF.
void TakeTrip(const MasterFigures* figures, const std::vector<planning::AirportRow>& airports) {
    clsTrip& trip = planning::Trip();
    if (!Unrouted())
        Unrouted() = TripWithoutARoute{FiguresOfTheTrip(), trip.dep(), trip.Des(), trip.ALT()};
    // The planner's handle follows the copy the route was taken with (its FMC messages).
    planning::FollowTempDatabase();
    planning::PutIntoTrip(airports);
    // A route without figures is one of no trip: its pages ask for every entry.
    TakeFiguresIntoTrip(figures ? *figures : MasterFigures{});
}

// RTE sub-page 1 as the master's loaded trip and its recalculation leave it.
void FillRteHeader(CduPage& rte) {
    clsTrip& trip = planning::Trip();
    rte.SetPAGE(1);
    auto shown = [](const std::string& ident) {
        return ident.empty() ? std::string("---") : ident;
    };
    // The placeholder an airport holds before one is named is no airport to show, nor its runway.
    const std::string origin = trip.dep().NamedIcao();
    rte.SetLSK(1, shown(origin));
    rte.SetLSK(2, trip.name);
    rte.SetLSK(3, shown(origin.empty() ? std::string() : trip.dep().RwNr));
    rte.SetLSKlbl(3, "RUNWAY");
    rte.SetRSK(1, shown(trip.Des().NamedIcao()));
    rte.SetRSKlbl(3, "ACTIVE LINK");
    rte.SetRSK(3, "NO CONN");
    rte.SetRSK(5, "REVERSE>");
    rte.SetLSK(5, "<SAVE");
    rte.SetRSK(6, "");
}

}  // namespace

void ShowMastersRouteOnCdu(const std::vector<FlightplanLeg>& profile, const MasterFigures* figures,
                           const std::vector<planning::AirportRow>& airports) {
    if (!CduIsUp()) return;
    FmsRoute& route = FMS().Route();
    CduPages& pages = FMS().Pages();
    // What the panel's user looks at stays in front; the pages behind it follow the route.
    CduPage* shown = pages.Active();
    TakeTrip(figures, airports);
    route.ProfileLegs = profile;
    route.RouteModified = figures ? figures->RouteModified : true;
    // The route entries as the legs give them (each leg carries its airway), the copies of the
    // executed route, and the state of an executed route: ACT, through its destination.
    route.RebuildRouteFromLegs();
    route.ActiveLegs = planning::FlightplanLegs();
    route.ActiveRouteEntries = route.RouteEntries;
    route.ActiveTripWaypoints = planning::TripWaypoints();
    route.NoteExecutedRoute();
    route.ExecPending = true;

    bool probe = false;
    // The performance pages as the master's entries left them, the ratings as it chose them;
    // nothing of the route before stays on them.
    pages.InvalidatePerformancePages();
    // The fuel as the master's PERF INIT shows it: this PC's frame may not be there yet.
    pages.SetMastersFuel(figures && figures->PerfInitFuel > 0
                             ? std::optional<float>(figures->PerfInitFuel)
                             : std::nullopt);
    if (figures && figures->PerfInitComplete) {
        pages.ShowPerfInitPage(probe);
        pages.FillPerfInitFromTrip();
        pages.ShowN1LimitPage(probe);
        if (pages.DerateTakeoff() >= 1) pages.SelectTakeoffRating(pages.DerateTakeoff());
        if (pages.DerateClimb() >= 1) pages.SelectClimbRating(pages.DerateClimb());
    }
    if (figures && figures->TakeoffRefComplete) {
        pages.ShowTakeoffPage(probe);
        pages.FillTakeoffFromTrip();
    }

    CduPage& rte = pages.RtePage();
    route.ShowRtePage();
    FillRteHeader(rte);
    rte.CutToFirstSubPage();
    route.FillRtePages();
    route.ShowLegsPage();
    // RTE's "PERF INIT>" where the master's RTE shows it.
    route.TitleExecutedPages(figures && figures->RtePerfInitPrompt);
    if (shown) {
        pages.SetCduActive(shown);
        shown->WriteToGauge();
    }
}

void DropMastersRouteFromCdu() {
    if (!CduIsUp()) return;
    FmsRoute& route = FMS().Route();
    route.RouteEntries.assign(1, RouteEntry{});
    route.CopyRouteToTrip();
    route.ActiveRouteEntries.assign(1, RouteEntry{});
    route.ActiveTripWaypoints.assign(1, RouteEntry{});
    route.ActiveLegs.assign(1, FlightplanLeg{});
    route.ProfileLegs.assign(1, FlightplanLeg{});
    route.HasActiveRoute = false;
    route.RouteModified = false;
    route.ExecPending = false;
    CduPages& pages = FMS().Pages();
    // The trip goes with the route: its airports and figures are those of a CDU without one.
    if (const std::optional<TripWithoutARoute>& none = Unrouted()) {
        clsTrip& trip = planning::Trip();
        TakeFiguresIntoTrip(none->figures);
        trip.SetDep(std::make_unique<clsApt>(none->dep));
        trip.SetDes(std::make_unique<clsApt>(none->des));
        trip.SetALT(std::make_unique<clsApt>(none->alt));
    }
    // The route and performance pages are those of a CDU that has no route yet, as the
    // master's own are once it restarts: loaded again from their layouts when next shown, at
    // once when one of them is shown now.
    for (CduPage* page : {&pages.RtePage(), &pages.LegsPage()}) {
        page->SetInitialised(false);
        // The executed route's titles stand to the left; the layout's own are centred.
        page->SetTitleColumn("C");
    }
    TakeMastersAircraft();
    pages.SetMastersFuel(std::nullopt);
    pages.InvalidatePerformancePages();
    ShowFrontPageAgain();
}

void ShowMastersAircraftOnCdu() {
    if (!CduIsUp()) return;
    TakeMastersAircraft();
    ShowFrontPageAgain();
}

}  // namespace fms
