// The route model: its cuts, searches, the EXEC arming and the two text operations.
#include <cmath>

#include "fms/FmsCdu.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "performance/clsAcft.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace fms {

// Keeps the route in step across three lists: the route entries being edited, the trip's waypoints
// and the calculated legs. Edits cut or join entries and flag breaks and changes, CopyRouteToTrip
// hands the entries to the planner's trip, and the searches map between entries and legs.
// NoteExecutedRoute stores what was executed, and RouteState compares the present trip with it to
// tell ACT from MOD. That answer, together with the check for discontinuities, decides whether
// EXEC is armed and its lamp lit. Waypoints count from index 1 in these lists.
FmsRoute::FmsRoute(FmsCdu& cdu) : cdu_(&cdu) {}

const std::string& FmsRoute::RouteEntryIdent(int16_t index) const {
    if (index < 0 || index > Ub(RouteEntries))
        throw vb::Error(vb::err::SubscriptOutOfRange, "Route entry " + std::to_string(index));
    return RouteEntries[static_cast<size_t>(index)].ID;
}

void FmsRoute::SetRouteEntryIdent(int16_t index, const std::string& ident) {
    if (index < 0) throw vb::Error(vb::err::SubscriptOutOfRange, "Route entry -1");
    // Writing past the end grows the route with blank entries: with a last index of 3, setting
    // index 6 also creates blank entries 4 and 5.
    if (index > Ub(RouteEntries)) RouteEntries.resize(static_cast<size_t>(index) + 1);
    RouteEntries[static_cast<size_t>(index)].ID = ident;
}

void FmsRoute::TruncateRouteAt(const std::string& ident) {
    // Entry 0 is never a match, so the route keeps at least that one. The matching entry goes
    // together with all that follow; an unknown ident changes nothing.
    for (size_t i = 1; i < RouteEntries.size(); ++i)
        if (RouteEntries[i].ID == ident) {
            RouteEntries.resize(i);
            return;
        }
}

int16_t FmsRoute::DeleteRouteEntry(int16_t n) {
    const int16_t last = Ub(RouteEntries);
    if (n < 1 || last < 1) return n;
    if (n < last) {
        // The neighbours are changed before the erase, while the old indexes still hold. Deleting
        // 3 of 5 makes old entry 4 DIRECT and flags entry 2 as the one the break follows; old
        // entry 4 then moves to 3.
        RouteEntries[static_cast<size_t>(n) + 1].Via = "DIRECT";
        RouteEntry& before = RouteEntries[static_cast<size_t>(n) - 1];
        before.IsDisc = true;
        before.IsMod = true;
        RouteEntries.erase(RouteEntries.begin() + n);
    } else {
        // With the last entry gone the break lies just before the destination, so the destination
        // carries it, as in CopyRouteToTrip.
        planning::Trip().Des().IsDisc = true;
        RouteEntries.pop_back();
    }
    return n;
}

void FmsRoute::DeleteLeg(int16_t n) {
    std::vector<FlightplanLeg>& legs = Legs();
    // Neither leg 0 nor the last leg can be deleted, so both a leg before and a leg after the gap
    // exist for the lines below.
    if (n <= 0 || n >= Ub(legs)) return;
    legs.erase(legs.begin() + n);
    FlightplanLeg& before = legs[static_cast<size_t>(n) - 1];
    before.IsDisc = true;
    before.IsMod = true;
    // After the erase the following leg has moved to n. It no longer joins from its old
    // predecessor, so its former Via cannot stand.
    legs[static_cast<size_t>(n)].Via = "DIRECT";
}

namespace {

// Entries index.. are replaced by those from p on; false when the call is out of its range.
template <typename T>
bool CloseUp(std::vector<T>& a, int16_t p, int16_t index) {
    // With index 2 and p 5, entries 2, 3 and 4 go and old entry 5 lands at 2. Because p is at most
    // the last index, that entry survives, and because index is at least 1 there is one before it:
    // callers may use both after a true result.
    if (index <= 0 || index >= p || p > Ub(a) || index >= Ub(a)) return false;
    a.erase(a.begin() + index, a.begin() + p);
    return true;
}

}  // namespace

// A shortcut, not a deletion that leaves a gap: no IsDisc is set, and the entry now at index is
// reached direct. The first argument is the later position, the second the earlier.
void FmsRoute::RemoveRouteEntriesBetween(int16_t p, int16_t index) {
    if (!CloseUp(RouteEntries, p, index)) return;
    RouteEntries[static_cast<size_t>(index)].Via = "DIRECT";
    RouteEntries[static_cast<size_t>(index) - 1].IsMod = true;
}

void FmsRoute::RemoveTripWaypointsBetween(int16_t p, int16_t index) {
    std::vector<RouteEntry>& trip = planning::TripWaypoints();
    if (!CloseUp(trip, p, index)) return;
    trip[static_cast<size_t>(index)].Via = "DIRECT";
    trip[static_cast<size_t>(index)].IsMod = true;
}

// Here the surviving leg is marked as changed, and its Via is left alone, unlike in the two lists
// above.
void FmsRoute::RemoveLegsBetween(int16_t p, int16_t index) {
    std::vector<FlightplanLeg>& legs = Legs();
    if (!CloseUp(legs, p, index)) return;
    legs[static_cast<size_t>(index)].IsMod = true;
}

void FmsRoute::MarkModificationPending() {
    // EXEC is never armed over a break or when nothing differs from the executed route, so callers
    // may call this after any edit without checking first.
    if (DiscontinuityCount != 0 || HasDiscontinuity() || !WaitsForExec()) return;
    ExecPending = true;
    SetExecLightCode(1);
}

// RouteModified is a precondition throughout. Before a first execution an activated route waits as
// it stands; afterwards it waits when it differs from the executed one or IsExecuted has been
// cleared.
bool FmsRoute::WaitsForExec() const {
    // A route not activated (ACTIVATE, RELOAD) is none EXEC would execute.
    return RouteModified &&
           (!HasActiveRoute || RouteState() == "MOD" || !planning::Fms().IsExecuted);
}

void FmsRoute::ArmExecForWhatWaits() {
    // Acts only on a change of state, so repeated calls do not send the lamp command again.
    const bool armed = DiscontinuityCount == 0 && !HasDiscontinuity() && WaitsForExec();
    if (armed && !ExecPending)
        MarkModificationPending();
    else if (!armed && ExecPending)
        ClearModificationPending();
}

void FmsRoute::ClearModificationPending() {
    ExecPending = false;
    SetExecLightCode(0);
}

void FmsRoute::SetExecLightCode(int16_t on) {
    SendPendingCommand(on > 0 ? kExecLampOn : kExecLampOff);
}

// On false, entry and via keep the caller's values. Leg 0 may be asked for, but entry 0 is never
// returned.
bool FmsRoute::FindRouteEntryOfLeg(int16_t leg, int16_t& entry, std::string& via) const {
    const std::vector<FlightplanLeg>& legs = Legs();
    if (leg < 0 || leg > Ub(legs)) return false;
    for (int16_t i = 1; i <= Ub(RouteEntries); ++i)
        if (Corresponds(RouteEntries[static_cast<size_t>(i)], legs[static_cast<size_t>(leg)])) {
            entry = i;
            via = RouteEntries[static_cast<size_t>(i)].Via;
            return true;
        }
    return false;
}

// The search starts at leg 1, so 0 clearly means that no leg corresponds.
int16_t FmsRoute::FindLegOfRouteEntry(int16_t entry) const {
    if (entry < 0 || entry > Ub(RouteEntries)) return 0;
    const std::vector<FlightplanLeg>& legs = Legs();
    for (int16_t i = 1; i <= Ub(legs); ++i)
        if (Corresponds(RouteEntries[static_cast<size_t>(entry)], legs[static_cast<size_t>(i)]))
            return i;
    return 0;
}

// The function only ever sets found to true, so the caller must clear it first.
void FmsRoute::FindRouteEntryAtPosition(const std::string& ident, int16_t& index, float lat,
                                        float lon, std::string& via, bool& found) const {
    for (int16_t i = 1; i <= Ub(RouteEntries); ++i) {
        const RouteEntry& e = RouteEntries[static_cast<size_t>(i)];
        // Coordinates must be exactly equal, which holds for values copied from one list to
        // another but not for recalculated ones. The navigation look-up by position uses a
        // tolerance instead.
        if (e.ID == ident && e.Lat == lat && e.Lon == lon) {
            index = i;
            via = e.Via;
            found = true;
            return;
        }
    }
}

bool FmsRoute::FindLegAtPosition(const std::string& ident, int16_t& index, float lat,
                                 float lon) const {
    const std::vector<FlightplanLeg>& legs = Legs();
    for (int16_t i = 1; i <= Ub(legs); ++i) {
        const FlightplanLeg& g = legs[static_cast<size_t>(i)];
        if (Trimmed(g.ID) == ident && g.Lat == lat && g.Lon == lon) {
            index = i;
            return true;
        }
    }
    return false;
}

bool FmsRoute::FindLegIdent(const std::string& ident, int16_t& index) const {
    const std::vector<FlightplanLeg>& legs = Legs();
    for (int16_t i = 1; i <= Ub(legs); ++i)
        if (Trimmed(legs[static_cast<size_t>(i)].ID) == ident) {
            index = i;
            return true;
        }
    return false;
}

// The last leg is left out, unlike in FindLegIdent. A negative start is taken as 0, and since leg
// 0 can then be examined, a result of 0 stands for a match there as well as for none.
int16_t FmsRoute::FindLegIdentFrom(const std::string& ident, int16_t start) const {
    const std::vector<FlightplanLeg>& legs = Legs();
    for (int16_t i = std::max<int16_t>(start, 0); i < Ub(legs); ++i)
        if (Trimmed(legs[static_cast<size_t>(i)].ID) == ident) return i;
    return 0;
}

int16_t FmsRoute::FindRouteIdentFrom(const std::string& ident, int16_t start) const {
    // The search ends at the shorter of the two lists, less the last leg: with last indexes of 8
    // entries and 6 legs it stops at entry 5.
    const int16_t end = std::min<int16_t>(Ub(RouteEntries), static_cast<int16_t>(Ub(Legs()) - 1));
    for (int16_t i = std::max<int16_t>(start, 0); i <= end; ++i)
        if (Trimmed(RouteEntries[static_cast<size_t>(i)].ID) == ident) return i;
    return 0;
}

// Entry n itself is examined, whereas FindPrevLegDiscontinuity begins at the leg before n.
std::optional<int16_t> FmsRoute::FindPrevRouteDiscontinuity(int16_t n) const {
    for (int16_t i = std::min<int16_t>(n, Ub(RouteEntries)); i >= 1; --i)
        if (RouteEntries[static_cast<size_t>(i)].IsDisc) return i;
    return std::nullopt;
}

std::optional<int16_t> FmsRoute::FindPrevLegDiscontinuity(int16_t n) const {
    const std::vector<FlightplanLeg>& legs = Legs();
    for (int16_t i = std::min<int16_t>(static_cast<int16_t>(n - 1), Ub(legs)); i >= 1; --i)
        if (legs[static_cast<size_t>(i)].IsDisc) return i;
    return std::nullopt;
}

// Accepts digits with an optional C, L or R as third and last character: "27" and "27L" pass, "9L"
// and "27LX" do not. Digits of any length pass, and so does empty text, so a caller that needs a
// runway checks for that itself.
bool FmsRoute::IsRunwayIdent(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 2 && (c == 'C' || c == 'L' || c == 'R')) return text.size() == 3;
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string FmsRoute::FormatAltitude(int32_t altitude) const {
    // The transition altitude itself already counts as a flight level. With 18000, 17999 stays
    // "17999", 18000 gives "FL180" and 18050 is rounded down to "FL180". No zeros are added in
    // front: with 5000, 6500 gives "FL65".
    if (altitude < planning::Trip().TransAltitude) return vb::CStr(altitude);
    return "FL" + vb::CStr(static_cast<int32_t>(std::floor(altitude / 100.0)));
}

void FmsRoute::CopyRouteToTrip() {
    // A break after the last entry is the one before the destination: the destination holds
    // it, so that RTE shows that gap once, as LEGS does, and one runway closes it.
    if (RouteEntries.size() > 1) {
        RouteEntry& last = RouteEntries.back();
        // Moved before the copy below, so that the trip's last waypoint does not carry the break
        // as well. The flag is only set here, never cleared, so a break already held by the
        // destination stays.
        if (last.IsDisc) planning::Trip().Des().IsDisc = true;
        last.IsDisc = false;
    }
    std::vector<RouteEntry>& trip = planning::TripWaypoints();
    // Rebuilt from blank entries, so nothing of a longer earlier route remains. Fields not copied
    // below keep their defaults, and so does entry 0.
    trip.assign(RouteEntries.size(), RouteEntry{});
    for (size_t i = 1; i < RouteEntries.size(); ++i) {
        const RouteEntry& e = RouteEntries[i];
        RouteEntry& t = trip[i];
        t.ID = e.ID;
        t.Name = e.Name;
        t.Lat = e.Lat;
        t.Lon = e.Lon;
        t.Type = e.Type;
        t.Via = e.Via;
        t.IsDisc = e.IsDisc;
        t.IsMod = e.IsMod;
    }
    // The last index equals the number of waypoints because entry 0 is not counted: five elements
    // make four waypoints.
    planning::Trip().NumOfWaypts = Ub(RouteEntries);
}

}  // namespace fms

namespace fms {

namespace {

bool AnyDiscontinuity(const std::vector<RouteEntry>& entries) {
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].IsDisc) return true;
    return false;
}

// The runway is part of the text, so a change from "EDDF 25L" to "EDDF 25R" counts as another
// destination in RouteState.
std::string DestinationOf(clsTrip& trip) {
    return trip.Des().AptIcao + " " + trip.Des().RwNr;
}

std::string DepartureOf(const clsApt& dep) {
    return dep.AptIcao + " " + dep.RwNr;
}

}  // namespace

void FmsRoute::CopyTripToRoute() {
    const std::vector<RouteEntry>& trip = planning::TripWaypoints();
    // Entry 0 is created even for an empty trip, which keeps the last index at 0 and entry 0
    // addressable.
    RouteEntries.assign(std::max<size_t>(trip.size(), 1), RouteEntry{});
    for (size_t i = 1; i < trip.size(); ++i) {
        RouteEntries[i] = trip[i];
        RouteEntries[i].Altitude = 0;
    }
}

// All three lists and the destination are asked, because an edit may have flagged one of them
// before a recalculation brings the others into line.
bool FmsRoute::HasDiscontinuity() const {
    if (AnyDiscontinuity(RouteEntries) || AnyDiscontinuity(planning::TripWaypoints()) ||
        planning::Trip().Des().IsDisc)
        return true;
    const std::vector<FlightplanLeg>& g = Legs();
    // Only legs before the destination count; a break at or beyond it does not hold up EXEC.
    const int16_t dest = DestinationLeg();
    for (int16_t i = 1; i < dest; ++i)
        if (g[static_cast<size_t>(i)].IsDisc) return true;
    return false;
}

// Empty without an executed route, otherwise "MOD" or "ACT". The state comes from comparing
// contents, not from IsMod flags, so an edit undone by hand reads ACT again.
std::string FmsRoute::RouteState() const {
    if (!HasActiveRoute) return "";
    bool edited = LegsLineOneDirect || HasDiscontinuity() ||
                  DestinationOf(planning::Trip()) != ActiveDestination ||
                  (ActiveDepartureAirport &&
                   DepartureOf(planning::Trip().dep()) != DepartureOf(*ActiveDepartureAirport));
    const std::vector<RouteEntry>& now = planning::TripWaypoints();
    const std::vector<RouteEntry>& executed = ActiveTripWaypoints;
    // The sizes are compared first: the loop below indexes both lists and runs only while edited
    // is false, hence only when they are equally long.
    edited =
        edited || CruiseLevelPending() || PerformancePending() || now.size() != executed.size();
    for (size_t i = 1; !edited && i < now.size(); ++i)
        edited = Trimmed(now[i].ID) != Trimmed(executed[i].ID) || now[i].Via != executed[i].Via ||
                 Trimmed(now[i].Type) != Trimmed(executed[i].Type);
    return edited ? "MOD" : "ACT";
}

void FmsRoute::ForgetExecutedRoute() {
    // A route loaded or cleared starts where the flight phase says (the runway on the ground),
    // not at a waypoint another route was moved on past.
    std::vector<FlightplanLeg>& g = Legs();
    if (!g.empty()) Navigate::SetLegZero(g[0], Navigate::LegZero::NewRoute);
    // With this false, RouteState is empty and the pending checks ignore the stored Executed
    // values. The emptied airports make EraseRoute leave the trip's departure and destination as
    // they are.
    HasActiveRoute = false;
    ActiveDepartureAirport.reset();
    ActiveDestinationAirport.reset();
    ActiveAlternateAirport.reset();
}

bool FmsRoute::CruiseLevelPending() const {
    return HasActiveRoute && planning::Trip().Acft().EnteredCruiseFL() != ExecutedCruiseFL;
}

bool FmsRoute::PerformancePending() const {
    clsTrip& trip = planning::Trip();
    return HasActiveRoute && (trip.Acft().EnteredFuelReserve() != ExecutedFuelReserve ||
                              trip.TransAltitude != ExecutedTransAltitude);
}

void FmsRoute::PerformanceEntered() {
    // Before the first EXEC the entry is only stored: the pre-flight's calculations take it.
    if (!HasActiveRoute) return;
    // Called directly rather than through RecalculateRoute, which does nothing while the CDU shows
    // an error. It comes first so that arming EXEC and titling the pages judge the calculated
    // route.
    Recalculate(false);
    MarkModificationPending();
    TitleRoutePages();
}

// EraseRoute asks PerformancePending before calling this, because afterwards reserve and
// transition altitude equal the executed values and the answer would be false.
void FmsRoute::PerformanceFromExecuted() {
    clsTrip& trip = planning::Trip();
    trip.Acft().SetCruiseFL(ExecutedCruiseFL);
    trip.Acft().SetFuelReserve(ExecutedFuelReserve);
    trip.TransAltitude = ExecutedTransAltitude;
}

void FmsRoute::TitlePerfInitPage() {
    CduPage& perf = cdu_->PerfInitPage();
    if (!HasActiveRoute || !perf.Initialised()) return;
    const bool pending = CruiseLevelPending() || PerformancePending();
    // A page that is neither pending nor marked MOD keeps its title. One still marked MOD goes on,
    // to be set back to ACT after EXEC or ERASE.
    if (!pending && perf.State() != "MOD") return;
    const int16_t shown = perf.PAGE();
    perf.SetPAGE(1);
    perf.SetState(pending ? "MOD" : "ACT");
    perf.SetTITLE(perf.State() + " PERF INIT");
    perf.SetPAGE(shown);
}

// Sets the baseline RouteState and the pending checks compare with, so it must run after the last
// recalculation of an execution. The airports are kept whole for EraseRoute to put back.
void FmsRoute::NoteExecutedRoute() {
    HasActiveRoute = true;
    ExecutedCruiseFL = planning::Trip().Acft().EnteredCruiseFL();
    ExecutedFuelReserve = planning::Trip().Acft().EnteredFuelReserve();
    ExecutedTransAltitude = planning::Trip().TransAltitude;
    ActiveDestination = DestinationOf(planning::Trip());
    ActiveDepartureAirport = planning::Trip().dep();
    ActiveDestinationAirport = planning::Trip().Des();
    ActiveAlternateAirport = planning::Trip().ALT();
}

}  // namespace fms
