// The RTE page: its route lines from the trip, its prompts, and the ACT/MOD state of the route
// pages.
#include "fms/CduPage.h"
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "performance/clsCfg.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"

namespace fms {

void FmsRoute::ShowRtePage() {
    bool probe = false;
    ShowRtePage(probe);
}

void FmsRoute::ShowRtePage(bool& IsImpl) {
    if (IsImpl) {
        IsImpl = false;
        return;
    }
    CduPage& rte = cdu_->RtePage();
    if (rte.Initialised()) {
        rte.CutToFirstSubPage();
        FillRtePages();
        // Every sub-page offers what sub-page 1 does on line 6 (ERASE while an edit waits).
        rte.UpdateChildren(6, 0, true, false);
    } else {
        cdu_->AttachDisplay(rte);
        rte.InitCduPages("Rte");
        rte.SetLSKAll(1, kBoxes4);
        rte.SetRSKAll(1, kBoxes4);
    }
    ShowPage(rte);
}

void FmsRoute::ShowPage(CduPage& page) {
    page.WriteToGauge();
    cdu_->SetCduActive(&page);
    cdu_->SetLastFmcPage(page);
    cdu_->LockPromptLines(page);
}

void FmsRoute::FillRtePages() {
    clsTrip& trip = planning::Trip();
    CduPage& rte = cdu_->RtePage();
    if (trip.NumOfWaypts == 0) {
        // Origin and destination without a waypoint between them: the route's first line is
        // still there to be filled in.
        auto entered = [](const std::string& airport) {
            return !airport.empty() && airport.find(kEntryBox) == std::string::npos &&
                   airport.find("---") == std::string::npos;
        };
        if (rte.Initialised() && rte.PAGES() == 1 && entered(rte.LSKAll(1)) &&
            entered(rte.RSKAll(1)))
            rte.AddPage(1);
        return;
    }
    const std::vector<RouteEntry>& tripWpts = planning::TripWaypoints();
    RouteEntries.assign(1, RouteEntry{});
    ActiveRouteEntries.assign(1, RouteEntry{});
    InputLinePresent = false;
    if (rte.PAGES() == 1) rte.AddPage(1);

    const int n = Ub(tripWpts);
    DiscontinuityCount = ModifiedCount = 0;
    for (int i = 1; i <= n; ++i) {
        if (tripWpts[static_cast<size_t>(i)].IsDisc) ++DiscontinuityCount;
        if (tripWpts[static_cast<size_t>(i)].IsMod) ++ModifiedCount;
    }
    if (ModifiedCount > 0) {
        trip.dep().IsMod = true;
        ++ModifiedCount;
        if (trip.Des().IsMod) ++ModifiedCount;
    }
    const bool destinationRunway = trip.Des().RwNr != "0";
    if (destinationRunway) {
        if (trip.Des().IsDisc) ++DiscontinuityCount;
        rte.AddPage(static_cast<int16_t>((n + DiscontinuityCount) / 5));
    } else {
        rte.AddPage(static_cast<int16_t>((n + DiscontinuityCount - 1) / 5));
    }

    // The route entries are the trip's waypoints that the database still holds at their place.
    for (int i = 1; i <= n; ++i) {
        const RouteEntry& w = tripWpts[static_cast<size_t>(i)];
        if (Trimmed(w.Type) == "CUS") {
            RouteEntries.push_back(w);
            RouteEntries.back().Altitude = 0;
            continue;
        }
        LookupTable = Trimmed(w.Type) == "INT" ? "Fixes" : "Navaids";
        int16_t flag = 0;
        auto rs = FindNavRecordAtPosition(w, w.Lat, w.Lon, flag);
        if (flag != 1) continue;
        RouteEntry e;
        e.ID = w.ID;
        e.Name = w.Name;
        e.Via = w.Via;
        e.Type = w.Type;
        e.IsDisc = w.IsDisc;
        e.IsMod = w.IsMod;
        e.Lat = rs->Fields("Lat").ToSingle();
        e.Lon = rs->Fields("Lon").ToSingle();
        RouteEntries.push_back(std::move(e));
    }
    WriteRouteLines(rte);

    if (!RouteModified && !cdu_->IsError() && DiscontinuityCount == 0 && !InputLinePresent)
        SetRteActivatePrompts();
    ArmExecForWhatWaits();
}

std::vector<FmsRoute::ShownRow> FmsRoute::RteRows() const {
    using Kind = ShownRow::Kind;
    // The entries, with a marker line after each discontinuity; the destination follows while
    // the route is activated; a sub-page that is not full ends with the input line. The break
    // before a destination runway is shown activated or not: LEGS, which lists the destination
    // either way, shows it, and both pages draw one route.
    std::vector<ShownRow> rows(1);
    for (int16_t i = 1; i <= Ub(RouteEntries); ++i) {
        rows.push_back({Kind::Item, i});
        if (RouteEntries[static_cast<size_t>(i)].IsDisc) rows.push_back({Kind::Marker, i});
    }
    const clsApt& des = planning::Trip().Des();
    if (des.RwNr != "0") {
        if (des.IsDisc) rows.push_back({Kind::DestinationMarker, Ub(RouteEntries)});
        if (RouteModified) rows.push_back({Kind::Destination, 0});
    }
    if ((rows.size() - 1) % 5 != 0) rows.push_back({Kind::Input, 0});
    return rows;
}

FmsRoute::ShownRow FmsRoute::RteRowAt(int16_t page, int16_t line) const {
    return RowOfLine(RteRows(), page, line, 2);
}

void FmsRoute::WriteRouteLines(CduPage& rte) {
    using Kind = ShownRow::Kind;
    const std::vector<ShownRow> rows = RteRows();
    const clsApt& des = planning::Trip().Des();
    // The discontinuity's text takes the whole label row: the VIA and TO labels make way.
    auto discontinuityLabel = [&](int16_t index) {
        rte.SetCENlblAll(index, kRouteDiscontinuity);
        rte.SetLSKlblAll(index, "");
        rte.SetRSKlblAll(index, "");
    };
    bool afterMarker = false;
    for (size_t r = 1; r < rows.size(); ++r) {
        const ShownRow& row = rows[r];
        const int16_t index = RowIndex(static_cast<int>(r), 2);
        if (index > rte.PAGES() * 6) rte.AddPage(1);
        std::string to, via;
        switch (row.kind) {
            case Kind::Item:
                to = RouteEntries[static_cast<size_t>(row.index)].ID;
                via = RouteEntries[static_cast<size_t>(row.index)].Via;
                break;
            case Kind::Marker:
            case Kind::DestinationMarker:
                to = kBoxes5;
                break;
            case Kind::Destination:
                to = "RW" + des.RwNr;
                via = "DIRECT";
                break;
            case Kind::Input:
            case Kind::None:
                to = via = kInputPlaceholder;
                break;
        }
        rte.SetRSKAll(index, to);
        rte.SetLSKAll(index, via);
        if (row.kind == Kind::Item) {
            rte.SetCENlblColAll(index, "C");
            if (afterMarker)
                discontinuityLabel(index);
            else
                rte.SetCENlblAll(index, "");
            if (via == kInputPlaceholder) InputLinePresent = true;
        } else if (row.kind == Kind::DestinationMarker) {
            discontinuityLabel(index);
        }
        afterMarker = row.kind == Kind::Marker;
    }
}

bool FmsRoute::RouteHasEntries() const {
    return RouteEntries.size() > 1 && !RouteEntries[1].ID.empty();
}

void FmsRoute::SetRteActivatePrompts() {
    RouteModified = false;
    CduPage& rte = cdu_->RtePage();
    const int16_t shown = rte.PAGE();
    rte.SetPAGE(1);
    rte.SetRSKlbl(3, "ACTIVE LINK");
    rte.SetRSK(3, "NO CONN");
    rte.SetRSK(5, "REVERSE>");
    if (RouteHasEntries()) {
        rte.SetRSK(6, "ACTIVATE>");
        clsTrip& trip = planning::Trip();
        trip.LoadAircraftFile(Cfg().AircraftFile());
        trip.name = rte.LSK(2);
    } else {
        rte.SetRSK(6, "");
    }
    rte.UpdateChildren(6, 0, false, false);
    rte.SetPAGE(shown);
}

void FmsRoute::UpdatePageState(CduPage& page) {
    if (page.name() == "Rte" || page.name() == "Legs") {
        // The route pages say what the route is: ACT for the executed route, MOD while an edit
        // of it waits for EXEC, nothing before the first EXEC. A state that flips at every call
        // would say ACT of a route never executed.
        const std::string state = RouteState();
        page.SetState(state);
        page.SetLSKAll(6, state == "MOD" ? "<ERASE" : "<INDEX");
    } else if (RouteModified) {
        const std::string& state = page.State();
        if (state.empty()) {
            page.SetState("ACT");
        } else if (state == "ACT") {
            page.SetState("MOD");
        } else if (state == "MOD") {
            page.SetState("ACT");
            page.SetLSKAll(6, "<INDEX");
        }
    }
    page.UpdateChildren(6, 0, true, false);
}

namespace {

std::string RouteTitle(const CduPage& page, const char* name) {
    return page.State().empty() ? std::string(name) : page.State() + " " + name;
}

}  // namespace

void FmsRoute::TitleRoutePages() {
    CduPage& rte = cdu_->RtePage();
    CduPage& legs = cdu_->LegsPage();
    UpdatePageState(rte);
    rte.SetTITLE(RouteTitle(rte, "RTE"));
    UpdatePageState(legs);
    legs.SetTITLE(RouteTitle(legs, "RTE LEGS"));
    TitlePerfInitPage();
}

}  // namespace fms
