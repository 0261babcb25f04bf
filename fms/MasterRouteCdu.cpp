#include "fms/MasterRouteCdu.h"

#include "fms/clsFMS.h"
#include "planning/PlanningHost.h"
#include "planning/modPlanning.h"

namespace fms {

namespace {

bool CduIsUp() {
    return FMSExists() && FMS().IsInitialised;
}

// The route pages follow the route at once when one of them is shown; another page builds
// them afresh when it leads there.
void RedrawRoutePages() {
    FmsRoute& route = FMS().Route();
    CduPages& pages = FMS().Pages();
    const clsCDU* shown = pages.Active();
    const std::string name = shown ? shown->name() : std::string();
    if (name == "Legs") {
        route.ShowLegsPage();
        route.TitleRoutePages();
        pages.Active()->WriteToGauge();
    } else if (name == "Rte") {
        route.ShowRtePage();
        route.TitleRoutePages();
        pages.Active()->WriteToGauge();
    }
}

}  // namespace

void ShowMastersRouteOnCdu(const std::vector<FlightplanLeg>& profile) {
    if (!CduIsUp()) return;
    FmsRoute& route = FMS().Route();
    route.ProfileLegs = profile;
    // The route entries as the legs give them (the airways are the master's own), the copies
    // of the executed route, and the state of an executed route: ACT, through its destination.
    route.RebuildRouteFromLegs();
    route.ActiveLegs = planning::FlightplanLegs();
    route.ActiveRouteEntries = route.RouteEntries;
    route.ActiveTripWaypoints = planning::TripWaypoints();
    route.NoteExecutedRoute();
    route.RouteModified = true;
    route.ExecPending = true;
    RedrawRoutePages();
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
    RedrawRoutePages();
}

}  // namespace fms
