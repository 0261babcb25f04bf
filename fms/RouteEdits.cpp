// Route edits from the CDU: delete, insert and direct-to on RTE and LEGS, the rebuild of the
// route entries from the legs, the runway-extension fix, airway lines, the next RTE input line
// and the sequencing of the route as the aircraft passes its waypoints.
#include <cmath>
#include <filesystem>
#include <optional>

#include "fms/CduPage.h"
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"

namespace fs = std::filesystem;

namespace fms {

namespace {

constexpr double kPi = 3.14159265358979;

bool Holds(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// The leg is the next fix of its airway after the leg before, where each of the two lies.
bool FollowsOnAirway(const FlightplanLeg& before, const FlightplanLeg& leg) {
    int32_t count = 0;
    auto rs = Navigate::OpenAirwaySegment(leg.Via, Trimmed(before.ID), Trimmed(leg.ID), count,
                                          Navigate::LatLon{before.Lat, before.Lon},
                                          Navigate::LatLon{leg.Lat, leg.Lon});
    return count == 1;
}

}  // namespace

void FmsRoute::PublishRouteRows(bool fromLegs) {
    // One transaction for the waypoint and the runway rows: the panels see both or neither.
    std::optional<dao::Transaction> publish;
    if (auto& temp = planning::TempDatabase(); temp && temp->IsOpen()) publish.emplace(*temp);
    if (fromLegs)
        UpdateTempDb();
    else
        UpdateTempWaypointsFromRoute(kColorExecuted);
    UpdateRwyObjects();
    if (publish) publish->Commit();
}

bool FmsRoute::DeleteLineEntry(bool left, int16_t line) {
    CduPage* active = cdu_->CduActive();
    bool accepted = true;
    if (!active) return false;
    const std::string& page = active->name();
    if (page == "FltPlns") {
        if (left) {
            // The plan file named on the line, refused when the name could leave the folder.
            if (const auto path = clsTrip::TripPath(active->LSK(line))) {
                std::error_code ec;
                fs::remove(win32::Path::Native(*path), ec);
            }
            active->SetLSK(line, "");
        }
    } else if (page == "Rte") {
        // Only a route entry is deleted: the destination, a discontinuity and the input line
        // are not entries.
        const ShownRow row = RteRowAt(active->PAGE(), line);
        if (!left && row.kind == ShownRow::Kind::Item) {
            CduPage& rte = *active;
            DeleteRouteEntry(row.index);
            // The legs follow at once: LEGS and EXEC see the route RTE shows.
            Recalculate(false);
            rte.UpdateChildren(6, 0, false, false);
        } else {
            accepted = false;
        }
    } else if (page == "Legs") {
        if (left) {
            CduPage& legs = *active;
            StripProfilePoints();
            const ShownRow row = LegsRowAt(legs.PAGE(), line);
            const int16_t k = row.kind == ShownRow::Kind::Item ? row.index : 0;
            // Leg 1, the destination and what follows it, a discontinuity and the blank lines
            // after the last leg are never deleted.
            if (k > 1 && k < DestinationLeg()) {
                DeleteLeg(k);
                RebuildRouteFromLegs();
                const int16_t shown = legs.PAGE();
                // The legs are calculated again, as after an RTE edit: the courses and
                // distances LEGS shows are those EXEC will fly.
                Recalculate(false);
                legs.SetPAGE(shown);
                legs.UpdateChildren(6, 0, false, false);
            } else {
                accepted = false;
            }
        }
    } else if (left ? !active->LSKRo(line) : !active->RSKRo(line)) {
        if (left)
            active->SetLSK(line, "");
        else
            active->SetRSK(line, "");
    }
    // A refused delete changes nothing, the page state included.
    if (accepted) TitleRoutePages();
    return accepted;
}

int16_t FmsRoute::InsertWaypoint(int16_t line, const std::string& ident, const std::string& name,
                                 float& lat, float& lon, std::string& type) {
    CduPage* active = cdu_->CduActive();
    const int16_t shown = active ? active->PAGE() : 1;
    if (active && active->name() == "Rte") {
        CduPage& rte = *active;
        // The entry of the line: an entry line, or after the last entry the destination's.
        const ShownRow row = RteRowAt(rte.PAGE(), line);
        int16_t k = 0;
        if (row.kind == ShownRow::Kind::Item) k = row.index;
        if (row.kind == ShownRow::Kind::Destination ||
            row.kind == ShownRow::Kind::DestinationMarker)
            k = static_cast<int16_t>(Ub(RouteEntries) + 1);
        const std::string to = rte.RSK(line);
        int16_t p = 0, q = 0;
        std::string via;
        bool asEntry = false;
        FindRouteEntryAtPosition(to, p, lat, lon, via, asEntry);
        const bool asLeg = FindLegAtPosition(to, q, lat, lon);
        // A waypoint the route already holds is a direct-to only onto a line before it; one
        // that lies earlier in the route, or that is a leg along an airway and no entry, is
        // refused: the route stays as it is on both pages.
        if (asEntry != asLeg || (asEntry && p <= k)) return kWaypointRefused;
        if (asEntry && asLeg) {
            RemoveRouteEntriesBetween(p, k);
        } else if (!asEntry && !asLeg && k >= 1) {
            InsertRouteEntry(k, ident, name, lat, lon, type);
            const int16_t at = std::min<int16_t>(k, Ub(RouteEntries));
            RouteEntries[static_cast<size_t>(at)].Via = "DIRECT";
            if (at < Ub(RouteEntries)) {
                RouteEntries[static_cast<size_t>(at)].IsDisc = true;
                RouteEntries[static_cast<size_t>(at) + 1].Via = "DIRECT";
            } else {
                planning::Trip().Des().IsDisc = true;
            }
        }
        // The legs follow every edit, so that LEGS and EXEC see the route RTE shows.
        if (k >= 1)
            Recalculate(false);
        else
            ShowRtePage();
    } else if (active && active->name() == "Legs") {
        CduPage& legs = *active;
        const ShownRow row = LegsRowAt(legs.PAGE(), legs.LastKeyHit());
        const int16_t k = row.kind == ShownRow::Kind::Item ? row.index : 0;
        int16_t p = 0;
        std::vector<FlightplanLeg>& g = Legs();
        const bool found = FindLegAtPosition(legs.LSK(legs.LastKeyHit()), p, lat, lon);
        // A leg that lies on or before the line cannot be flown to from it: refused.
        if (found && p <= k) return kWaypointRefused;
        if (found) {
            // The course shown above the chosen leg, whatever sub-page it is on (taken before
            // the legs close up).
            const int16_t shownAt = LegsRowOfLeg(p);
            const std::string label = shownAt > 0 ? legs.LSKlblAll(RowIndex(shownAt, 1)) : "";
            RemoveLegsBetween(p, k);
            if (k >= 1 && k <= Ub(g)) g[static_cast<size_t>(k)].Via = "DIRECT";
            if (k == 1) {
                LegsLineOneDirect = true;
                InterceptCourse = static_cast<float>(vb::Val(vb::Left(label, 3)));
            }
        } else if (k >= 1) {
            bool disc = false;
            InsertLeg(k, ident, name, lat, lon, type, disc);
        }
        RebuildRouteFromLegs();
        // Calculated again in either case: the legs LEGS shows are the legs EXEC will fly.
        Recalculate(false);
        if (k >= 1 && k <= Ub(g) && g[static_cast<size_t>(k)].IsDisc) {
            ShowLegsPage();
            for (size_t i = static_cast<size_t>(k); i <= static_cast<size_t>(k) + 1 && i < g.size();
                 ++i) {
                g[i].IsMod = true;
                g[i].Color = kColorModified;
            }
        } else {
            for (FlightplanLeg& leg : g) {
                leg.IsMod = !leg.IsMod;
                leg.Color = leg.IsMod ? kColorModified : kColorExecuted;
            }
        }
        PublishRouteRows(true);
    }
    if (CduPage* now = cdu_->CduActive()) now->SetPAGE(shown);
    TitleRoutePages();
    return 0;
}

void FmsRoute::InsertLeg(int16_t n, const std::string& ident, const std::string& name, float lat,
                         float lon, std::string& type, bool& disc) {
    std::vector<FlightplanLeg>& g = Legs();
    const size_t at = static_cast<size_t>(std::clamp<int>(n, 0, static_cast<int>(g.size())));
    FlightplanLeg leg = at < g.size() ? g[at] : FlightplanLeg{};
    leg.SetID(ident);
    leg.Lat = lat;
    leg.Lon = lon;
    leg.Name = name;
    leg.Type = type;
    if (disc) leg.IsDisc = true;
    g.insert(g.begin() + static_cast<std::ptrdiff_t>(at), std::move(leg));
    type.clear();
}

void FmsRoute::InsertRouteEntry(int16_t n, const std::string& ident, const std::string& name,
                                float lat, float lon, std::string& type) {
    const size_t at =
        static_cast<size_t>(std::clamp<int>(n, 1, static_cast<int>(RouteEntries.size())));
    RouteEntry e = at < RouteEntries.size() ? RouteEntries[at] : RouteEntry{};
    e.ID = ident;
    e.Lat = lat;
    e.Lon = lon;
    e.Name = name;
    e.Type = type;
    RouteEntries.insert(RouteEntries.begin() + static_cast<std::ptrdiff_t>(at), std::move(e));
    type.clear();
}

void FmsRoute::PutRouteEntryAtEnd(const std::string& ident, const std::string& via, float lat,
                                  float lon, const std::string& type, const std::string& name,
                                  int16_t& offset) {
    // Entry 0 is never an entry: "overwrite the last" on an empty route appends.
    const int16_t index = std::max<int16_t>(1, static_cast<int16_t>(Ub(RouteEntries) + offset));
    SetRouteEntryIdent(index, ident);
    RouteEntry& e = RouteEntries[static_cast<size_t>(index)];
    e.Lat = lat;
    e.Lon = lon;
    e.Name = name;
    e.Via = via;
    e.Type = type;
}

int16_t FmsRoute::DestinationLeg() const {
    const std::vector<FlightplanLeg>& g = Legs();
    for (int16_t i = 1; i <= Ub(g); ++i)
        if (g[static_cast<size_t>(i)].Type == kTypeRunway) return i;
    return static_cast<int16_t>(Ub(g));
}

void FmsRoute::RebuildRouteFromLegs() {
    std::vector<FlightplanLeg>& g = Legs();
    // The destination runway leg, and the alternate and empty legs after it, give no entry.
    const int dest = DestinationLeg();
    for (int i = 2; i < dest; ++i) {
        FlightplanLeg& leg = g[static_cast<size_t>(i)];
        if (leg.Via == "DIRECT" || leg.Via.empty()) {
            leg.Via = "DIRECT";
            continue;
        }
        if (!IsFixOnAirway(leg.Via, Trimmed(leg.ID))) {
            leg.Via = "DIRECT";
            leg.IsDisc = true;
        } else if (!FollowsOnAirway(g[static_cast<size_t>(i) - 1], leg)) {
            // Flown along the airway from the leg before, it would pass fixes the legs no longer
            // hold (a leg deleted, or the legs closed up over a break): the leg is flown direct.
            leg.Via = "DIRECT";
        }
    }
    RouteEntries.assign(1, RouteEntry{});
    for (int i = 1; i < dest && !g[static_cast<size_t>(i)].Via.empty(); ++i) {
        const FlightplanLeg& leg = g[static_cast<size_t>(i)];
        const std::string& nextVia = g[static_cast<size_t>(i) + 1].Via;
        const bool airway = leg.Via != "DIRECT";
        if (airway && nextVia == (i == 1 ? std::string() : leg.Via)) continue;
        RouteEntry e;
        e.ID = Trimmed(leg.ID);
        e.Via = leg.Via;
        e.Name = leg.Name;
        e.Type = leg.Type;
        e.Lat = leg.Lat;
        e.Lon = leg.Lon;
        e.IsDisc = leg.IsDisc;
        e.IsMod = leg.IsMod;
        RouteEntries.push_back(std::move(e));
    }
    // Every page rebuilds the route from the trip: it takes the edit at once.
    CopyRouteToTrip();
}

void FmsRoute::AddRunwayExtensionFix() {
    clsTrip& trip = planning::Trip();
    const clsApt& des = trip.Des();
    int16_t index = 0;
    for (int16_t i = 1; i <= Ub(RouteEntries); ++i)
        if (vb::Left(RouteEntries[static_cast<size_t>(i)].ID, 3) == "RX-") {
            index = i;
            break;
        }
    if (index == 0) index = static_cast<int16_t>(Ub(RouteEntries) + 1);
    SetRouteEntryIdent(index, "RX-" + des.RwNr);
    const double d = des.RwLgt * 0.305 / 3704.0 + trip.FAFdx;
    const float a = static_cast<float>(des.RwAzim * kPi / 180.0 + kPi);
    RouteEntry& e = RouteEntries[static_cast<size_t>(index)];
    e.Lat = static_cast<float>(des.rwlat + d * std::cos(a) / 60.0);
    e.Lon = static_cast<float>(des.rwlon +
                               d * std::sin(a) / (60.0 * std::cos(des.rwlat * kPi / 180.0)));
    e.Name = "RWY EXT";
    e.Via = "DIRECT";
    e.Type = "CUS";
    e.IsMod = true;
    RouteEntries[static_cast<size_t>(index) - 1].IsDisc = true;
    CopyRouteToTrip();
}

void FmsRoute::SetRouteAirwayAtLine(const std::string& via, const std::string& ident) {
    CduPage* active = cdu_->CduActive();
    if (!active) return;
    // The entry of the line as RTE shows it; the input and the destination lines add one
    // before the destination.
    const ShownRow row = RteRowAt(active->PAGE(), active->LastKeyHit());
    using Kind = ShownRow::Kind;
    int16_t k = 0;
    if (row.kind == Kind::Item) k = row.index;
    if (row.kind == Kind::Input || row.kind == Kind::Destination ||
        row.kind == Kind::DestinationMarker)
        k = static_cast<int16_t>(Ub(RouteEntries) + 1);
    if (k < 1) return;
    SetRouteEntryIdent(k, ident);
    RouteEntries[static_cast<size_t>(k)].Via = via;
}

void FmsRoute::SetRouteEntryVia(int16_t entry, const std::string& via) {
    if (entry < 1 || entry > Ub(RouteEntries)) return;
    RouteEntry& e = RouteEntries[static_cast<size_t>(entry)];
    if (e.Via == via) return;
    e.Via = via;
    e.IsMod = true;
    CopyRouteToTrip();
    if (!RouteModified) return;
    Recalculate(false);
    TitleRoutePages();
    ArmExecForWhatWaits();
}

void FmsRoute::PrepareNextRteLine() {
    CduPage& rte = cdu_->RtePage();
    // Sub-page 1 holds the origin, destination and prompts, no route line: an entry on LEGS
    // (which comes here too) must not put an input line there.
    if (rte.PAGE() < 2) return;
    const std::string& last = rte.RSK(rte.LastKeyHit());
    if (last.empty() || Holds(last, "---")) return;
    int16_t i = 6;
    for (int16_t n = 1; n <= 5; ++n) {
        if (vb::Left(rte.RSK(n), 3) == "---") return;
        if (rte.RSK(n).empty()) {
            i = n;
            break;
        }
    }
    const int16_t before = static_cast<int16_t>(i - 1);
    if (Holds(rte.CENlbl(i), "---")) {
        if (Holds(rte.LSK(before), "---") && !Holds(rte.RSK(before), "---"))
            rte.SetLSK(before, "DIRECT");
        if (rte.PAGE() == rte.PAGES()) rte.AddPage(1);
    } else if (!Holds(rte.RSK(before), "---") && Holds(rte.LSK(before), "---")) {
        rte.SetLSK(before, "DIRECT");
        rte.SetLSK(i, kInputPlaceholder);
        rte.SetRSK(i, kInputPlaceholder);
    } else if (Holds(rte.RSK(before), kBoxes2.c_str()) ||
               (!rte.LSK(before).empty() && !rte.RSK(before).empty())) {
        rte.SetLSK(i, kInputPlaceholder);
        rte.SetRSK(i, kInputPlaceholder);
    }
}

bool FmsRoute::MoveRouteOn(const std::string& active) {
    const int16_t count = Ub(planning::TripWaypoints());
    const int16_t last = Ub(RouteEntries);
    if (count < 1 || last < 1) return false;
    std::vector<FlightplanLeg>& g = Legs();
    int16_t activeLeg = 0;
    const bool activeIsLeg = FindLegIdent(active, activeLeg);
    // Leg 0 takes the waypoint just passed, the leg before the active one (else the entry
    // before it), and the route is flown on from there: the leg to the active waypoint starts
    // where the aircraft left the route's last waypoint, not at the departure runway.
    auto legZeroTakes = [&](int16_t e) {
        if (activeIsLeg && activeLeg >= 2) {
            const FlightplanLeg passed = g[static_cast<size_t>(activeLeg) - 1];
            Navigate::SetLegZero(g[0], Navigate::LegZero::Passed, passed.ID, passed.Lat,
                                 passed.Lon);
        } else {
            const RouteEntry& from = RouteEntries[static_cast<size_t>(e)];
            Navigate::SetLegZero(g[0], Navigate::LegZero::Passed, from.ID, from.Lat, from.Lon);
        }
    };
    auto entryOneTakesLeg = [&](int16_t k) {
        const FlightplanLeg& leg = g[static_cast<size_t>(k)];
        RouteEntry& e = RouteEntries[1];
        e.ID = Trimmed(leg.ID);
        e.Lat = leg.Lat;
        e.Lon = leg.Lon;
        e.Name = leg.Name;
        e.Type = leg.Type;
        e.Via = "DIRECT";
    };
    if (count == 1 || last == 1) {
        if (RouteEntries[1].ID == active) return false;
        legZeroTakes(1);
        RouteEntries.erase(RouteEntries.begin() + 1);
    } else if (RouteEntries[1].ID == active) {
        // Still flying to entry 1: the route stays as it is.
    } else if (RouteEntries[2].ID == active) {
        legZeroTakes(1);
        RouteEntries.erase(RouteEntries.begin() + 1);
        RouteEntries[1].Via = "DIRECT";
    } else {
        const int16_t k = activeLeg;
        const bool isLeg = activeIsLeg;
        int16_t a = 0;
        for (int16_t i = 1; i <= last - 1 && !a; ++i)
            if (RouteEntries[static_cast<size_t>(i)].ID == active) a = i;
        if (isLeg && k == 2) {
            legZeroTakes(1);
            entryOneTakesLeg(2);
        } else if (a) {
            legZeroTakes(static_cast<int16_t>(a - 1));
            RouteEntries.erase(RouteEntries.begin() + 1, RouteEntries.begin() + a);
            RouteEntries[1].Via = "DIRECT";
        } else if (isLeg) {
            legZeroTakes(1);
            entryOneTakesLeg(k);
            // The entries from the first that lies at or after leg k follow it; when none
            // does, the active waypoint is all that is left of the route.
            int16_t from = 0;
            for (int16_t i = 2; i <= last && !from; ++i)
                if (FindLegIdentFrom(Trimmed(RouteEntries[static_cast<size_t>(i)].ID), k) != 0)
                    from = i;
            if (from)
                RouteEntries.erase(RouteEntries.begin() + 2, RouteEntries.begin() + from);
            else
                RouteEntries.resize(2);
        } else {
            return false;
        }
    }
    return true;
}

bool FmsRoute::ReshuffleWpts(const std::string& active) {
    if (RouteState() != "MOD") {
        if (!MoveRouteOn(active)) return false;
        ExecuteRoute();
        return true;
    }
    // An edit waits for EXEC: the route moved on and executed is the one EXEC executed, not
    // the edit. The edit is put aside whole, the executed route put in its place, moved on and
    // executed, and the edit brought back.
    clsTrip& trip = planning::Trip();
    CduPage& rte = cdu_->RtePage();
    struct Edit {
        std::vector<RouteEntry> entries, trip;
        std::vector<FlightplanLeg> legs, profile;
        clsApt dep, des, alt;
        int32_t cruiseFL;
        float fuelReserve;
        int32_t transAltitude;
        bool direct;
        std::string destinationLine;
    };
    const int16_t shownRte = rte.PAGE();
    rte.SetPAGE(1);
    const Edit edit{RouteEntries,
                    planning::TripWaypoints(),
                    Legs(),
                    ProfileLegs,
                    trip.dep(),
                    trip.Des(),
                    trip.ALT(),
                    trip.Acft().EnteredCruiseFL(),
                    trip.Acft().EnteredFuelReserve(),
                    trip.TransAltitude,
                    LegsLineOneDirect,
                    rte.RSK(1)};
    rte.SetPAGE(shownRte);
    auto destinationLine = [&](const std::string& text) {
        const int16_t shown = rte.PAGE();
        rte.SetPAGE(1);
        rte.SetRSK(1, text);
        rte.SetPAGE(shown);
    };

    const std::vector<FlightplanLeg> executedLegs = ActiveLegs;
    LegsFromExecuted();
    // The trip's waypoints are EXEC's copy of the entries (the RTE fill keeps no other).
    TripWaypointsFromExecuted();
    CopyTripToRoute();
    for (RouteEntry& e : RouteEntries) e.IsDisc = false;
    PerformanceFromExecuted();
    if (ActiveDepartureAirport) trip.dep() = *ActiveDepartureAirport;
    if (ActiveDestinationAirport) {
        trip.Des() = *ActiveDestinationAirport;
        trip.Des().IsDisc = trip.Des().IsMod = false;
        if (ActiveAlternateAirport) trip.ALT() = *ActiveAlternateAirport;
        destinationLine(trip.Des().AptIcao);
    }
    LegsLineOneDirect = false;

    auto bringBackEdit = [&] {
        RouteEntries = edit.entries;
        planning::TripWaypoints() = edit.trip;
        Legs() = edit.legs;
        ProfileLegs = edit.profile;
        trip.dep() = edit.dep;
        trip.Des() = edit.des;
        trip.ALT() = edit.alt;
        trip.Acft().SetCruiseFL(edit.cruiseFL);
        trip.Acft().SetFuelReserve(edit.fuelReserve);
        trip.TransAltitude = edit.transAltitude;
        LegsLineOneDirect = edit.direct;
        destinationLine(edit.destinationLine);
    };
    const bool moved = MoveRouteOn(active);
    if (moved) ExecuteRoute();
    bringBackEdit();
    if (!moved) return false;

    // The edit moves on where it goes by the waypoint just passed, as the executed route did:
    // its leg 1 is that waypoint and its leg 2 one the aircraft can fly to next. Any other edit
    // (a direct-to elsewhere, a break after the waypoint) waits as the pilot left it.
    const std::vector<FlightplanLeg>& e = Legs();
    bool movesOn = executedLegs.size() > 1 && e.size() > 2 && !e[1].IsDisc &&
                   Trimmed(e[1].ID) == Trimmed(executedLegs[1].ID) &&
                   std::fabs(e[1].Lat - executedLegs[1].Lat) < 1e-4f &&
                   std::fabs(e[1].Lon - executedLegs[1].Lon) < 1e-4f && !Trimmed(e[2].ID).empty() &&
                   e[2].Type != kTypeProfile && e[2].Type != kTypeRunway;
    if (movesOn) movesOn = MoveRouteOn(Trimmed(e[2].ID));
    if (movesOn) {
        Recalculate(false);
    } else {
        // The pages, the map's rows and the runway rows show the edit again, as it was.
        std::optional<dao::Transaction> publish;
        if (auto& temp = planning::TempDatabase(); temp && temp->IsOpen()) publish.emplace(*temp);
        ShowRouteOnItsPages(rte.PAGE());
        UpdateTempDb();
        UpdateRwyObjects();
        if (publish) publish->Commit();
    }
    TitleRoutePages();
    // The edit moved on may now be the route executed: nothing is left for EXEC then.
    ArmExecForWhatWaits();
    if (CduPage* shown = cdu_->CduActive()) shown->WriteToGauge();
    return true;
}

}  // namespace fms
