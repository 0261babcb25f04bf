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

namespace fms {

namespace {

bool CduIsUp() {
    return FMSExists() && FMS().IsInitialised;
}

// The trip as the master has it: its airports from the master's temporary database (through
// this PC's copy), its name and figures from PERF.
void TakeTrip(const MasterFigures* figures) {
    clsTrip& trip = planning::Trip();
    planning::FollowTempDatabase();
    if (const std::shared_ptr<dao::Database>& temp = planning::TempDatabase()) {
        try {
            (void)planning::ReadTripAirports(*temp);
        } catch (const dao::DaoError&) {
            // Said by the map, which reads the same file; the airports stay as they were.
        }
    }
    if (!figures) return;
    const MasterFigures& f = *figures;
    trip.name = f.TripName;
    trip.TransAltitude = f.TransAltitude;
    trip.ToFlap = f.TakeoffFlap;
    planning::Fms().DerateTakeoff = f.DerateTakeoff;
    planning::Fms().DerateClimb = f.DerateClimb;
    clsAcft& a = trip.Acft();
    a.TakeoffWeight = f.TakeoffWeight;
    a.TripFuel = f.TripFuel;
    a.ZeroFuelWeight = f.ZeroFuelWeight;
    a.SetFuelReserve(f.FuelReserve);
    a.LandingWeight = f.LandingWeight;
    a.FuelAtDestination = f.FuelAtDestination;
    a.MaxCruiseFL = f.MaxCruiseFL;
    a.SetCruiseFL(f.CruiseFL);
    a.TimeToTC = f.TimeToTC;
    a.DistanceToTCValue = f.DistanceToTC;
    a.TimeToTD = f.TimeToTD;
    a.DistanceToTDValue = f.DistanceToTD;
    a.InitialCruiseIAS = f.InitialCruiseIAS;
    a.CruiseIAS = f.CruiseIAS;
    a.VelocityFmc = f.VelocityFmc;
    a.VelocityMachFmc = f.VelocityMachFmc;
    a.ClimbMach = f.ClimbMach;
    a.CruiseMach = f.CruiseMach;
    a.DescentMach = f.DescentMach;
    a.SetVelocity1(f.V1);
    a.SetVelocityR(f.VR);
    a.SetVelocity2(f.V2);
}

// RTE sub-page 1 as the master's loaded trip and its recalculation leave it.
void FillRteHeader(CduPage& rte) {
    clsTrip& trip = planning::Trip();
    rte.SetPAGE(1);
    auto shown = [](const std::string& ident) {
        return ident.empty() ? std::string("---") : ident;
    };
    rte.SetLSK(1, shown(trip.dep().AptIcao));
    rte.SetLSK(2, trip.name);
    rte.SetLSK(3, shown(trip.dep().RwNr));
    rte.SetLSKlbl(3, "RUNWAY");
    rte.SetRSK(1, shown(trip.Des().AptIcao));
    rte.SetRSKlbl(3, "ACTIVE LINK");
    rte.SetRSK(3, "NO CONN");
    rte.SetRSK(5, "REVERSE>");
    rte.SetLSK(5, "<SAVE");
    rte.SetRSK(6, "");
}

}  // namespace

void ShowMastersRouteOnCdu(const std::vector<FlightplanLeg>& profile,
                           const MasterFigures* figures) {
    if (!CduIsUp()) return;
    FmsRoute& route = FMS().Route();
    CduPages& pages = FMS().Pages();
    // What the panel's user looks at stays in front; the pages behind it follow the route.
    CduPage* shown = pages.Active();
    TakeTrip(figures);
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
    // The performance pages as the master's entries left them, the ratings as it chose them.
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
    route.TitleExecutedPages(false);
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
    // The route pages are those of a CDU that has no route yet, as the master's own are once
    // it restarts: loaded again from their layouts when next shown, at once when one of them
    // is shown now.
    for (CduPage* page : {&pages.RtePage(), &pages.LegsPage()}) {
        page->SetInitialised(false);
        // The executed route's titles stand to the left; the layout's own are centred.
        page->SetTitleColumn("C");
    }
    CduPage* shown = pages.Active();
    const std::string name = shown ? shown->name() : std::string();
    if (name == "Legs") route.ShowLegsPage();
    if (name == "Rte") route.ShowRtePage();
}

}  // namespace fms
