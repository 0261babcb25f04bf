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
    if (trip.NumOfWaypts == 0) return;
    CduPage& rte = cdu_->RtePage();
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
    if (DiscontinuityCount > 0)
        ExecPending = false;
    else if (RouteModified && !ExecPending)
        MarkModificationPending();
}

void FmsRoute::WriteRouteLines(CduPage& rte) {
    // The display list: the entries, with a marker line after each discontinuity.
    struct Item {
        std::string to, via;
        bool marker;
    };
    std::vector<Item> items;
    for (size_t i = 1; i < RouteEntries.size(); ++i) {
        items.push_back({RouteEntries[i].ID, RouteEntries[i].Via, false});
        if (RouteEntries[i].IsDisc) items.push_back({kBoxes5, "", true});
    }
    int count = 0;
    bool afterMarker = false;
    auto line = [&](const Item& item) {
        ++count;
        const int16_t index = RowIndex(count, 2);
        if (index > rte.PAGES() * 6) rte.AddPage(1);
        rte.SetRSKAll(index, item.to);
        rte.SetLSKAll(index, item.via);
        return index;
    };
    for (const Item& item : items) {
        const int16_t index = line(item);
        if (!item.marker) {
            rte.SetCENlblColAll(index, "C");
            if (afterMarker) {
                rte.SetCENlblAll(index, kRouteDiscontinuity);
                rte.SetLSKlblAll(index, "");
            } else {
                rte.SetCENlblAll(index, "");
            }
        }
        afterMarker = item.marker;
        if (item.via == kInputPlaceholder) InputLinePresent = true;
    }
    const clsApt& des = planning::Trip().Des();
    if (des.RwNr != "0" && RouteModified) {
        if (des.IsDisc) {
            const int16_t index = line({kBoxes5, "", true});
            rte.SetCENlblAll(index, kRouteDiscontinuity);
        }
        line({"RW" + des.RwNr, "DIRECT", false});
    }
    if (count % 5 != 0) line({kInputPlaceholder, kInputPlaceholder, false});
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
    if (RouteModified) {
        const std::string& state = page.State();
        if (state.empty()) {
            page.SetState("ACT");
        } else if (state == "ACT") {
            page.SetState("MOD");
            if (page.name() == "Rte" || page.name() == "Legs") page.SetLSKAll(6, "<ERASE");
        } else if (state == "MOD") {
            page.SetState("ACT");
            page.SetLSKAll(6, "<INDEX");
        }
    }
    page.UpdateChildren(6, 0, true, false);
}

void FmsRoute::TitleRoutePages() {
    CduPage& rte = cdu_->RtePage();
    CduPage& legs = cdu_->LegsPage();
    UpdatePageState(rte);
    rte.SetTITLE(rte.State() + " RTE");
    UpdatePageState(legs);
    legs.SetTITLE(legs.State() + " RTE LEGS");
}

}  // namespace fms
