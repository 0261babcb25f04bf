// The entry rules of the route pages: origin, destination, runway and company route on RTE
// sub-page 1 and the rebuild of its line 5, the VIA and TO lines of the later RTE sub-pages, the
// LEGS lines, and the closing of a route discontinuity on either page.
#include "fms/CduPages.h"
#include "fms/FmsRoute.h"
#include "planning/FlightplanLeg.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Strings.h"

namespace fms {

namespace {

bool Holds(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// A destination's runway number before one is chosen.
const std::string kNoRunway = "0";

template <typename T>
int16_t Upper(const std::vector<T>& a) {
    return static_cast<int16_t>(static_cast<int>(a.size()) - 1);
}

}  // namespace

void CduPages::EnterRteLine(bool IsLeftKey, int16_t line, std::string& ActionRequest,
                            std::string& ActionText) {
    clsCDU& rte = *active_;
    if (rte.PAGE() == 1) {
        if (line == 5)
            RebuildRteAroundTrip();
        else
            EnterRteFirstPage(IsLeftKey, line);
        return;
    }
    const int16_t n = line;
    if (n > 1) {
        // An entry below a line that is not filled in is not kept.
        const std::string& above =
            IsLeftKey ? rte.LSK(static_cast<int16_t>(n - 1)) : rte.RSK(static_cast<int16_t>(n - 1));
        if (Holds(above, "---") || above.empty()) {
            rte.SetLSK(n, "");
            rte.SetRSK(n, "");
        }
    }
    if (n > 5) return;
    const std::string entry = IsLeftKey ? rte.LSK(n) : rte.RSK(n);
    if (entry == kInputPlaceholder) return;

    const std::string to = rte.RSK(n);
    std::vector<RouteEntry>& entries = route_.RouteEntries;
    using Kind = FmsRoute::ShownRow::Kind;
    const FmsRoute::ShownRow row = route_.RteRowAt(rte.PAGE(), n);
    const bool onMarker = row.kind == Kind::Marker || row.kind == Kind::DestinationMarker;
    if (previousLineText_ == kBoxes5 && route_.RouteModified && onMarker) {
        clsTrip& trip = planning::Trip();
        std::vector<RouteEntry>& tripWpts = planning::TripWaypoints();
        const bool runway = to.compare(0, 2, "RW") == 0;
        if (runway) {
            // Only a runway of the destination closes the break before the destination: the one
            // the route goes to, or another the pilot chooses with it.
            int32_t count = 0;
            auto chosen =
                row.kind == Kind::DestinationMarker ? DestinationRunway(to, count) : nullptr;
            if (count == 0) {
                rte.SetRSK(n, kBoxes5);
                return ShowError(row.kind == Kind::DestinationMarker ? "NOT IN DATABASE"
                                                                     : "INVALID ENTRY");
            }
            if (to != "RW" + trip.Des().RwNr) FmsRoute::RunwayRecordToAirport(trip.Des(), *chosen);
            trip.Des().IsDisc = false;
        } else {
            const int16_t d = row.index;
            const int16_t k =
                d > 0 ? route_.FindRouteIdentFrom(vb::Trim(to), static_cast<int16_t>(d + 1)) : 0;
            // The entered ident must name an entry after the discontinuity (the destination's
            // has none but its runway): otherwise the discontinuity stays.
            if (k <= d || row.kind == Kind::DestinationMarker) {
                rte.SetRSK(n, kBoxes5);
                return ShowError(RefusalOf(vb::Trim(to)));
            }
            if (d <= Upper(tripWpts)) tripWpts[static_cast<size_t>(d)].IsDisc = false;
            if (k > d + 1) {
                route_.RemoveTripWaypointsBetween(k, static_cast<int16_t>(d + 1));
                if (d + 1 <= Upper(tripWpts)) tripWpts[static_cast<size_t>(d) + 1].Via = "DIRECT";
            }
        }
        // The route entries take the trip's route, and the legs follow: LEGS and EXEC see the
        // closed route.
        route_.CopyTripToRoute();
        route_.Recalculate(false);
        route_.TitleRoutePages();
        return;
    }

    // An ordinary entry: is it the waypoint copied from the route with an empty scratchpad?
    bool copied = false;
    const int16_t c = copiedLine_;
    const std::vector<RouteEntry>& active = route_.ActiveRouteEntries;
    if (Upper(entries) >= 1 && c >= 1) {
        const RouteEntry* from = c <= Upper(entries)  ? &entries[static_cast<size_t>(c)]
                                 : c <= Upper(active) ? &active[static_cast<size_t>(c)]
                                                      : nullptr;
        if (from) {
            copied = from->ID == to && route_.RouteModified;
            rte.SetLatList(1, from->Lat);
            rte.SetLonList(1, from->Lon);
            rte.SetTypeList(1, from->Type);
            rte.SetNameList(1, from->Name);
        }
    }
    copiedLine_ = 0;
    if (copied) {
        ActionRequest = "SelectFromRteExisting";
        ActionText = to;
    } else if (IsLeftKey) {
        if (rte.LSK(n) != "DIRECT") {
            ActionRequest = "Airway";
            ActionText = rte.LSK(n);
        } else if (row.kind == Kind::Item) {
            route_.SetRouteEntryVia(row.index, "DIRECT");
        }
    } else {
        ActionRequest = "SelectFromRte";
        ActionText = to;
    }
}

void CduPages::EnterRteFirstPage(bool IsLeftKey, int16_t line) {
    clsCDU& rte = *active_;
    clsTrip& trip = planning::Trip();
    clsApt& dep = trip.dep();

    // 1. The airport of line 1 on the pressed side.
    const std::string airport = IsLeftKey ? rte.LSK(1) : rte.RSK(1);
    // A flight to where it starts is no route: the destination stays.
    if (!IsLeftKey && line == 1 && !dep.AptIcao.empty() && airport == dep.AptIcao)
        return RefuseEntry(IsLeftKey, line, "INVALID ENTRY");
    if (!Holds(airport, kBoxes2) && airport != dep.AptIcao) {
        route_.LookupTable = "Airports";
        int32_t count = 0;
        auto rs = route_.OpenNavRecordsById(airport, count);
        // A refused airport, runway or company route leaves its line as it was: the lines
        // name what the trip holds, and the recalculation takes its airports and runway from
        // them (boxes or dashes there would be another destination, or no runway at all).
        if (count == 0) return RefuseEntry(IsLeftKey, line, "NOT IN DATABASE");
        const std::string id = vb::Trim(rs->Fields("Id").ToString());
        if (IsLeftKey) {
            dep.AptIcao = id;
            if (route_.RouteModified) {
                rte.SetLSK(3, kInputPlaceholder);
                route_.ClearRoute();
                rte.SetTITLE("RTE");
            }
            rte.SetLSK(2, kInputPlaceholder);
            rte.SetLSK(3, kInputPlaceholder);
            rte.SetRSK(1, kBoxes4);
            rte.SetLSK(5, "");
            rte.SetRSK(5, "");
            rte.SetRSK(6, "");
        } else if (id != trip.Des().AptIcao) {
            clsApt& des = trip.Des();
            des.AptIcao = id;
            // The former destination's runway is no runway of this one.
            des.RwNr = kNoRunway;
            if (route_.RouteModified) {
                // A new destination of an activated route is a route edit: the route is
                // recalculated to it and breaks before it until the pilot has chosen its runway
                // (on ARRIVALS, or its ident typed into the break); EXEC waits for that.
                des.IsDisc = true;
                des.IsMod = true;
                route_.ClearModificationPending();
                route_.Recalculate(false);
                route_.TitleRoutePages();
            }
        }
        rte.SetLSKlbl(3, "RUNWAY");
    }

    // 2. The departure runway.
    const std::string runway = rte.LSK(3);
    if (!Holds(runway, "--") && !runway.empty() && runway != dep.RwNr) {
        int32_t count = 0;
        auto rs = route_.OpenRunwayRecords(rte.LSK(1), runway, count);
        if (count > 0) {
            FmsRoute::RunwayRecordToAirport(dep, *rs);
            dep.RwNr = runway;
            // A new runway of an activated route is a route edit: the legs are calculated
            // from it at once, and after EXEC it waits for EXEC (MOD) as any other edit.
            if (route_.RouteModified) {
                route_.Recalculate(false);
                route_.TitleRoutePages();
                route_.ArmExecForWhatWaits();
            }
        } else {
            RefuseEntry(true, 3, "NOT IN DATABASE");
        }
    }

    // 3. The company route: a saved route of the flight-plan list.
    const std::string company = rte.LSK(2);
    if (!company.empty() && !Holds(company, "--") && company != trip.name) {
        const std::vector<std::string>& plans = planning::Fms().FlightplanFiles;
        bool found = false;
        for (const std::string& plan : plans) found = found || plan == company;
        if (!found) return RefuseEntry(true, 2, "NOT IN DATABASE");
        route_.RouteModified = false;
        trip.SetAcft(nullptr);
        trip.Init(company);
        RebuildShownPage();
        route_.LoadRouteFromTrip();
    }

    // 4. With both airports the route can be reversed.
    if (!Holds(rte.LSKAll(1), kBoxes2) && !Holds(rte.RSKAll(1), kBoxes2)) {
        rte.SetRSKAll(5, "REVERSE>");
        if (rte.PAGES() == 1) {
            rte.AddPage(1);
            rte.SetPAGE(1);
        }
    }
}

void CduPages::RebuildRteAroundTrip() {
    clsCDU& rte = Page("Rte");
    clsTrip& trip = planning::Trip();
    int32_t count = 0;
    {
        auto rs = route_.OpenRunwayRecords(rte.LSKAll(1), trip.dep().RwNr, count);
        if (count > 0) FmsRoute::RunwayRecordToAirport(trip.dep(), *rs);
    }
    rte.SetLSKAll(3, trip.dep().RwNr);
    rte.SetLSKlblAll(3, "RUNWAY");
    route_.CopyRouteToTrip();
    rte.CutToFirstSubPage();
    route_.FillRtePages();
    rte.SetPAGE(1);
    {
        auto rs = route_.OpenRunwayRecords(rte.RSKAll(1), trip.Des().RwNr, count);
        if (count > 0) {
            FmsRoute::RunwayRecordToAirport(trip.Des(), *rs);
            FillArrivalsPage(rte.RSKAll(1), *rs);
            Page("Arr").SetCEN(1, "<SEL>");
        }
    }
    route_.ShowRtePage();
    InvalidatePerformancePages();
    route_.SetRteActivatePrompts();
}

const char* CduPages::RefusalOf(const std::string& ident) {
    const std::string table = route_.LookupTable;
    const bool known = InDatabase(ident);
    route_.LookupTable = table;
    return known ? "INVALID ENTRY" : "NOT IN DATABASE";
}

std::unique_ptr<dao::Recordset> CduPages::DestinationRunway(const std::string& text,
                                                            int32_t& count) {
    count = 0;
    const std::string runway = text.size() > 2 ? text.substr(2) : std::string();
    if (text.compare(0, 2, "RW") != 0 || !FmsRoute::IsRunwayIdent(runway) || runway.empty())
        return nullptr;
    auto rs = route_.OpenRunwayRecords(planning::Trip().Des().AptIcao, runway, count);
    return count > 0 ? std::move(rs) : nullptr;
}

void CduPages::EnterLegsLine(bool IsLeftKey, int16_t line, std::string& ActionRequest,
                             std::string& ActionText) {
    clsCDU& legsPage = *active_;
    const int16_t n = line;
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    if (n >= 1 && n <= 5) {
        // The right lines show the predicted speed and altitude: nothing takes an entry there.
        if (!IsLeftKey) return RefuseEntry(IsLeftKey, n, "INVALID ENTRY");
        const std::string ident = legsPage.LSK(n);
        if (Holds(ident, "---") || ident.empty()) return;
        const FmsRoute::ShownRow row = route_.LegsRowAt(legsPage.PAGE(), n);
        const bool runway = ident.compare(0, 2, "RW") == 0;
        if (previousLineText_ == kBoxes5 && row.kind == FmsRoute::ShownRow::Kind::Marker) {
            clsTrip& trip = planning::Trip();
            const int16_t d = row.index;
            const int16_t dest = route_.DestinationLeg();
            // The leg the route goes on to: a later waypoint, or the destination's runway.
            int16_t k = 0;
            int32_t count = 0;
            std::unique_ptr<dao::Recordset> chosen;
            if (!runway)
                k = route_.FindLegIdentFrom(vb::Trim(ident), static_cast<int16_t>(d + 1));
            else if ((chosen = DestinationRunway(ident, count)) && count > 0)
                k = dest;
            // Only a later leg closes the discontinuity; otherwise it stays.
            if (k <= d) {
                legsPage.SetLSK(n, kBoxes5);
                return ShowError(runway ? "NOT IN DATABASE" : RefusalOf(vb::Trim(ident)));
            }
            // Another runway of the destination than the one the route goes to is chosen.
            if (runway && ident != "RW" + trip.Des().RwNr)
                FmsRoute::RunwayRecordToAirport(trip.Des(), *chosen);
            legs[static_cast<size_t>(d)].IsDisc = false;
            if (k > d + 1) {
                route_.RemoveLegsBetween(k, static_cast<int16_t>(d + 1));
                if (d + 1 <= Upper(legs)) legs[static_cast<size_t>(d) + 1].Via = "DIRECT";
            }
            // Going on to the destination closes the break before it.
            if (k >= dest) trip.Des().IsDisc = false;
            route_.RebuildRouteFromLegs();
            route_.ClearModificationPending();
            const int16_t shown = legsPage.PAGE();
            // The closed route calculated again: the leg after the break is flown from the
            // waypoint before it, and LEGS shows its course and distance at once.
            route_.Recalculate(false);
            legsPage.SetPAGE(shown);
            route_.TitleRoutePages();
            return;
        }
        // An ordinary entry: the leg copied with an empty scratchpad, or an ident to look up.
        const int16_t c = copiedLine_;
        if (c >= 0 && c <= Upper(legs) && ident == vb::Trim(legs[static_cast<size_t>(c)].ID)) {
            const FlightplanLeg& leg = legs[static_cast<size_t>(c)];
            legsPage.SetLatList(1, leg.Lat);
            legsPage.SetLonList(1, leg.Lon);
            legsPage.SetTypeList(1, leg.Type);
            legsPage.SetNameList(1, leg.Name);
            if (IsLeftKey) {
                ActionRequest = "SelectFromLegsExisting";
                ActionText = ident;
            }
        } else if (IsLeftKey) {
            ActionRequest = "SelectFromLegs";
            ActionText = ident;
        }
        return;
    }
    if (n == 6 && route_.LegsLineOneDirect) {
        ActionRequest = "Int_Crs";
        ActionText = legsPage.RSK(6);
    }
}

}  // namespace fms
