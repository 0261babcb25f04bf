// Loading the trip's route, the recalculation (ACTIVATE), EXEC and ERASE.
#include <optional>

#include "fms/CduPage.h"
#include "fms/CduTexts.h"
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "fms/ShareFiles.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"

namespace fms {

namespace {

const std::string kDashes13(13, '-');

void RestoreStepLine(CduPage& legs) {
    legs.SetRSKAll(6, "STEP>");
    legs.SetLSKlblAll(6, kDashes13);
    legs.SetCENlblAll(6, kDashes13);
    legs.SetRSKlblAll(6, kDashes13);
}

}  // namespace

void FmsRoute::LoadRouteFromTrip(bool recalculate) {
    clsTrip& trip = planning::Trip();
    CduPage& rte = cdu_->RtePage();
    if (!rte.Initialised()) {
        // The layout first, so that loading it later does not overwrite the lines set here.
        cdu_->AttachDisplay(rte);
        rte.InitCduPages("Rte");
    }
    rte.SetPAGE(1);
    rte.SetLSK(2, trip.name);

    LookupTable = "Airports";
    int32_t count = 0;
    OpenNavRecordsById(trip.dep().AptIcao, count);
    rte.SetLSK(1, count > 0 ? trip.dep().AptIcao : "---");
    auto runway = OpenRunwayRecords(rte.LSK(1), trip.dep().RwNr, count);
    if (count > 0) RunwayRecordToAirport(trip.dep(), *runway);
    rte.SetLSK(3, count > 0 ? trip.dep().RwNr : "---");
    rte.SetLSKlbl(3, "RUNWAY");
    OpenNavRecordsById(trip.Des().AptIcao, count);
    rte.SetRSK(1, count > 0 ? trip.Des().AptIcao : "---");

    rte.CutToFirstSubPage();
    FillRtePages();
    rte.SetPAGE(1);

    auto arrivals = OpenRunwayRecords(rte.RSK(1), trip.Des().RwNr, count);
    cdu_->FillArrivalsPage(rte.RSK(1), *arrivals);
    cdu_->ArrivalsPage().SetCEN(1, "<SEL>");

    ShowRtePage();
    cdu_->InvalidatePerformancePages();
    // A route loaded is not yet the executed one.
    ForgetExecutedRoute();
    if (recalculate) RecalculateRoute(false);
    SetRteActivatePrompts();

    Cfg().CfgTrip = trip.name;
    Cfg().WriteCfgSection(planning::Panel().Share() + "plan.cfg", "Flight");
}

void FmsRoute::RecalculateRoute(bool mark) {
    if (cdu_->IsError()) return;
    Recalculate(mark);
}

void FmsRoute::Recalculate(bool mark) {
    clsTrip& trip = planning::Trip();
    CduPage& rte = cdu_->RtePage();
    cdu_->SetCduSave(cdu_->CduActive());
    const int16_t shown = rte.PAGE();
    rte.SetPAGE(1);

    int32_t count = 0;
    {
        const bool noRunway = rte.LSK(3).find("--") != std::string::npos;
        auto rs = OpenRunwayRecords(rte.LSK(1), noRunway ? std::string() : rte.LSK(3), count);
        RunwayRecordToAirport(trip.dep(), *rs);
    }
    {
        std::unique_ptr<dao::Recordset> rs;
        if (trip.Des().RwNr != "0") {
            const std::string& nr = trip.Des().RwNr;
            const size_t blank = nr.find(' ');
            rs = OpenRunwayRecords(rte.RSK(1),
                                   blank == std::string::npos ? nr : nr.substr(blank + 1), count);
        }
        if (!rs || count == 0) rs = OpenRunwayRecords(rte.RSK(1), "", count);
        RunwayRecordToAirport(trip.Des(), *rs);
    }

    CopyRouteToTrip();
    rte.SetLSK(5, "<SAVE");
    rte.SetRSK(6, "");
    rte.UpdateChildren(6, 0, cdu_->LastKeyIsLeft(), false);
    rte.WriteToGauge();

    // Activated for modification: the page fills below arm EXEC and light its lamp, unless a
    // discontinuity is left.
    if (mark) RouteModified = true;
    // The planner's rewrite of the waypoint rows and their colours and the runway rows reach
    // the other panels together: they never see the plain rows of a half-updated route.
    std::optional<dao::Transaction> publish;
    if (auto& temp = planning::TempDatabase(); temp && temp->IsOpen()) publish.emplace(*temp);
    planning::ThePlanner().CalcFlightPlan(RouteModified);
    // A cruise level entered before the weight was known (only the aircraft's ceiling limited
    // it then) may lie above what the weight allows: the highest level the weight allows is
    // planned instead, and the scratchpad says so.
    clsAcft& acft = trip.Acft();
    CduPage& perf = cdu_->PerfInitPage();
    // The weight is known once PERF INIT shows it (no longer asks for it).
    const bool weightKnown =
        perf.Initialised() && perf.LSKAll(1).find(kEntryBox) == std::string::npos;
    if (RouteModified && weightKnown && acft.MaxCruiseFL > 0 &&
        acft.EnteredCruiseFL() > acft.MaxCruiseFL) {
        const int32_t highest = acft.MaxCruiseFL;
        acft.SetCruiseFL(highest);
        planning::ThePlanner().CalcFlightPlan(RouteModified);
        if (perf.RSKAll(1).find(kEntryBox) == std::string::npos)
            perf.SetRSKAll(1, "FL" + std::to_string(highest));
        cdu_->ShowMessage("MAX ALT FL" + std::to_string(highest));
    }
    ProfileLegs = Legs();

    ShowRouteOnItsPages(shown);
    UpdateTempDb();
    UpdateRwyObjects();
    if (publish) publish->Commit();
    cdu_->SetCduActive(cdu_->CduSave());
}

// RTE and LEGS shown again from the route as it stands, LEGS built from RTE's first sub-page;
// RTE is left on `shown`, the sub-page the pilot was looking at.
void FmsRoute::ShowRouteOnItsPages(int16_t shown) {
    CduPage& rte = cdu_->RtePage();
    ShowRtePage();
    rte.SetPAGE(1);
    ShowLegsPage();
    rte.SetPAGE(shown);
}

// The legs as EXEC last executed them, unmarked; the executed route starts at the runway, or at
// the waypoint it was moved on past.
void FmsRoute::LegsFromExecuted() {
    std::vector<FlightplanLeg>& g = Legs();
    g = ActiveLegs;
    for (FlightplanLeg& leg : g) leg.IsDisc = leg.IsMod = false;
    if (!g.empty()) Navigate::SetLegZero(g[0], Navigate::LegZero::Built);
}

// The trip's waypoints as EXEC last executed them, and their count with them: the RTE fill
// takes a trip of no waypoints for a route of none, whatever the array holds.
void FmsRoute::TripWaypointsFromExecuted() {
    planning::TripWaypoints() = ActiveTripWaypoints;
    planning::Trip().NumOfWaypts = Ub(ActiveTripWaypoints);
}

void FmsRoute::WriteStatusFiles() {
    planning::ListStatusFiles();
    for (const std::string& name : planning::Fms().StatusFiles) {
        if (name.empty()) continue;
        WriteShareFile(name, " 1 \r\n");
    }
}

void FmsRoute::ExecuteRoute(bool recalculate) {
    // A route with a discontinuity is never executed, whoever asks: it waits for EXEC once the
    // discontinuity is closed.
    if (HasDiscontinuity()) {
        ClearModificationPending();
        return;
    }
    CduPage& legs = cdu_->LegsPage();
    if (LegsLineOneDirect) {
        LegsLineOneDirect = false;
        RestoreStepLine(legs);
        legs.SetRSKRo(6, true);
    }
    for (RouteEntry& e : RouteEntries) e.IsMod = false;
    for (RouteEntry& e : planning::TripWaypoints()) e.IsMod = false;
    planning::Fms().IsExecuted = true;
    CduPage* active = cdu_->CduActive();
    if (active && active->name() == "Perf") active->SetRSK(6, "N1 LIMIT>");

    // An entry refused a moment ago (its message still shown) is no part of the route: EXEC
    // executes the route as calculated from what the pages hold.
    if (recalculate) Recalculate(false);

    ActiveLegs = Legs();
    ActiveRouteEntries = RouteEntries;
    ActiveTripWaypoints = planning::TripWaypoints();
    NoteExecutedRoute();
    WriteExchangeFiles();
    WriteStatusFiles();
    // A route executed is activated, however it was executed (EXEC, the flaps or a speed on
    // TAKEOFF REF, a reload): a change of it is an edit that waits for EXEC and ERASE takes
    // back, never a quiet change under an ACT title. Set once published, so what goes out is
    // what an unactivated route's execution always published.
    RouteModified = true;

    active = cdu_->CduActive();
    const bool routePage = RoutePageInFront();
    if (active && !routePage && active->name() == "Perf") {
        CduPage& perf = *active;
        const int16_t shown = perf.PAGE();
        perf.SetPAGE(1);
        perf.SetTitleColumn("L");
        perf.SetTITLE("ACT PERF INIT");
        perf.UpdateChildren(6, 0, cdu_->LastKeyIsLeft(), false);
        perf.SetPAGE(shown);
        perf.WriteToGauge();
        perf.SetState("ACT");
    }
    TitleExecutedPages(routePage);
    TitlePerfInitPage();
    // The figures page in front shows what was just published.
    cdu_->ShowFiguresPageAgain();
    if (active) active->WriteToGauge();
    // Nothing waits for EXEC now: the lamp goes out and a second press executes nothing.
    ExecPending = false;
    SetExecLightCode(0);
}

bool FmsRoute::RoutePageInFront() {
    const CduPage* active = cdu_->CduActive();
    return active && (active->name() == "Legs" || active->name() == "Rte");
}

void FmsRoute::TitleExecutedPages(bool routePage) {
    auto titleAct = [&](CduPage& page, const char* title, bool perfPrompt) {
        const int16_t shown = page.PAGE();
        page.SetPAGE(1);
        if (perfPrompt) page.SetRSK(6, "PERF INIT>");
        page.SetTitleColumn("L");
        page.SetTITLE(title);
        page.UpdateChildren(6, 0, cdu_->LastKeyIsLeft(), false);
        page.SetPAGE(shown);
        page.SetState("ACT");
        // Written on sub-page 1, whose line 6 every sub-page then takes over.
        page.SetLSKAll(6, "<INDEX");
        page.UpdateChildren(6, 0, true, false);
    };
    // The route pages say ACT wherever EXEC was pressed (TAKEOFF REF, PERF INIT, a reload).
    CduPage& rte = cdu_->RtePage();
    CduPage& legs = cdu_->LegsPage();
    if (rte.Initialised()) titleAct(rte, "ACT RTE", routePage);
    if (legs.Initialised()) titleAct(legs, "ACT RTE LEGS", false);
}

void FmsRoute::EraseRoute() {
    CduPage& rte = cdu_->RtePage();
    CduPage& legs = cdu_->LegsPage();
    LegsLineOneDirect = false;
    RestoreStepLine(legs);
    legs.SetRSKAll(5, "");
    legs.SetRSKlblAll(5, "");
    legs.SetCENlblAll(5, "");

    clsTrip& trip = planning::Trip();
    LegsFromExecuted();
    RouteEntries = ActiveRouteEntries;
    for (RouteEntry& e : RouteEntries) e.IsDisc = false;
    TripWaypointsFromExecuted();
    // The cruise level, reserves and transition altitude EXEC executed go back with the route,
    // and the profile with them; PERF INIT shows them again.
    const bool perfEdited = PerformancePending();
    PerformanceFromExecuted();
    if (CduPage& perf = cdu_->PerfInitPage(); perfEdited && perf.Initialised()) {
        perf.SetLSKAll(4, WeightText(trip.Acft().FuelReserve()));
        perf.SetRSKAll(4, std::to_string(trip.TransAltitude));
    }
    // The departure runway goes back with the route, and so do the destination (and the
    // alternate a new arrival runway made of the old one): each is an edit like any other,
    // and EXEC would fly from or to it.
    if (ActiveDepartureAirport) {
        trip.dep() = *ActiveDepartureAirport;
        rte.SetLSKAll(3, trip.dep().RwNr);
    }
    if (ActiveDestinationAirport) {
        clsApt& des = trip.Des();
        des = *ActiveDestinationAirport;
        des.IsDisc = des.IsMod = false;
        if (ActiveAlternateAirport) trip.ALT() = *ActiveAlternateAirport;
        rte.SetRSKAll(1, des.AptIcao);
        int32_t count = 0;
        auto arrivals = OpenRunwayRecords(des.AptIcao, des.RwNr, count);
        if (count > 0) {
            // Filling ARRIVALS shows it: the page ERASE was pressed on stays the one shown.
            CduPage* shownPage = cdu_->CduActive();
            cdu_->FillArrivalsPage(des.AptIcao, *arrivals);
            cdu_->ArrivalsPage().SetCEN(1, "<SEL>");
            if (shownPage) {
                cdu_->SetCduActive(shownPage);
                cdu_->SetLastFmcPage(*shownPage);
            }
        }
    }

    const int16_t shown = legs.PAGE();
    legs.CutToFirstSubPage();
    FillLegsPages();
    legs.SetPAGE(shown);
    cdu_->LockPromptLines(legs);

    rte.CutToFirstSubPage();
    FillRtePages();
    cdu_->LockPromptLines(rte);
    TitleRoutePages();

    ExecuteRoute();
}

}  // namespace fms
