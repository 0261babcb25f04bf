// The page half of a line-select key with an empty scratchpad: the copy kept for a later entry on
// RTE and LEGS, the choice from the SELECT DESIRED WPT list, the computed values that PERF INIT
// and TAKEOFF REF fill in, and the arrival choice on ARRIVALS.
#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "performance/clsAcft.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Strings.h"
#include "shell/ShellGlobals.h"

namespace fms {

namespace {

bool Holds(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// The key the PERF INIT selection hands on to the panel: G, no modifier.
constexpr int16_t kKeyG = 1071;

}  // namespace

void CduPages::SelectLine(bool IsLeftKey, int16_t& line, std::string& ActionRequest,
                          std::string& ActionText) {
    if (!active_) return;
    clsCDU& page = *active_;
    const std::string& name = page.name();
    if (name == "Rte" || name == "Legs") {
        // The entry or leg of the copied line as the page shows it; a line that shows neither
        // (a discontinuity, the destination, an input line) is no copy of one.
        if (!sp_[1].empty() && copiedLine_ == line) {
            const FmsRoute::ShownRow row = name == "Rte" ? route_.RteRowAt(page.PAGE(), line)
                                                         : route_.LegsRowAt(page.PAGE(), line);
            copiedLine_ = row.kind == FmsRoute::ShownRow::Kind::Item ? row.index : int16_t{0};
        }
    } else if (isError_ && (name == "Select" || (name == "Arr" && page.CEN(line) != "<SEL>"))) {
        // A choice that changes the route waits for CLR, as an entry does: the legs are not
        // calculated again while an error shows, and a route changed without them would be
        // one route on RTE and another on LEGS.
        copiedLine_ = 0;
        sp_[1].clear();
    } else if (name == "Select") {
        SelectFromList(line);
    } else if (name == "Perf") {
        SelectPerfLine(IsLeftKey, line);
    } else if (name == "Takeoff") {
        SelectTakeoffLine(IsLeftKey, line);
    } else if (name == "Arr") {
        copiedLine_ = 0;
        if (!IsLeftKey && page.RSKlbl(line) != "RWY EXT" && !sp_[1].empty()) {
            if (page.CEN(line) != "<SEL>") {
                ActionText = page.RSK(line);
                ActionRequest = "Arr";
            } else {
                page.SetCEN(line, "");
                ActionText = page.TITLE().substr(0, 4);
                ActionRequest = "ARR>";
            }
        }
        sp_[1].clear();
    } else {
        copiedLine_ = 0;
    }
}

void CduPages::SelectFromList(int16_t line) {
    copiedLine_ = 0;
    clsCDU& list = *active_;
    const std::string ident = vb::Trim(list.LSKlbl(line));
    float lat = list.LatList(line), lon = list.LonList(line);
    std::string type = list.TypeList(line);
    const std::string name = list.NameList(line);
    if (list.ParentName() == "Rte")
        active_ = &Page("Rte");
    else if (list.ParentName() == "Legs")
        active_ = &Page("Legs");
    // The choice goes to the line and VIA of the page that opened the list.
    const ListOrigin origin = listOrigin_;
    if (ident.empty()) return;
    clsCDU& rte = Page("Rte");
    if (!origin.replace) {
        if (origin.page == "Rte") {
            const std::string& via = origin.via;
            if (Holds(via, "---") || via == "DIRECT") {
                int16_t offset = 1;
                route_.PutRouteEntryAtEnd(ident, via, lat, lon, type, name, offset);
                route_.RecalculateRoute(false);
            } else {
                int32_t count = 0;
                route_.OpenAirwayFixRecords(via, ident, count);
                if (count == 0) {
                    ShowError("INVALID ENTRY");
                    rte.SetRSK(origin.line, kBoxes5);
                } else {
                    int16_t offset = 0;
                    route_.PutRouteEntryAtEnd(ident, via, lat, lon, type, name, offset);
                    route_.RecalculateRoute(false);
                }
            }
        }
    } else if (route_.DiscontinuityCount != 0) {
        RefuseEntry(origin.page == "Legs", origin.line, kCloseTheBreakFirst);
    } else if (route_.InsertWaypoint(origin.line, ident, name, lat, lon, type) ==
               FmsRoute::kWaypointRefused) {
        RefuseEntry(origin.page == "Legs", origin.line, "INVALID ENTRY");
    }
    route_.PrepareNextRteLine();
    if (!isError_) sp_[1].clear();
}

void CduPages::SelectPerfLine(bool left, int16_t line) {
    copiedLine_ = 0;
    clsCDU& p = *active_;
    const std::string side = left ? p.LSK(line) : p.RSK(line);
    if (Holds(side, "--") || Holds(side, kBoxes2) || side == "0") {
        clsTrip& trip = planning::Trip();
        const clsAcft& a = trip.Acft();
        if (left) {
            switch (line) {
                case 1:
                    p.SetLSK(1, WeightText(a.TakeoffWeight));
                    break;
                case 2:
                    p.SetLSK(2, TripFuelText(WeightText(a.TripFuel)));
                    break;
                case 3:
                    p.SetLSK(3, WeightText(a.ZeroFuelWeight));
                    break;
                case 4:
                    p.SetLSK(4, WeightText(a.FuelReserve()));
                    break;
                case 5:
                    p.SetLSK(5, "000");
                    break;
                default:
                    break;
            }
        } else if (line == 1) {
            p.SetCENCol(1, "RR");
            p.SetCEN(1, "FL" + std::to_string(a.MaxCruiseFL) + " /");
            p.SetRSK(1, "FL" + std::to_string(a.CruiseFL()));
        } else if (line == 4) {
            p.SetRSK(4, std::to_string(trip.TransAltitude));
        }
        sp_[1].clear();
    }
    const bool complete = IsPerfInitComplete();
    // After EXEC the title says whether an entry waits for EXEC; a selection changes nothing.
    if (route_.HasActiveRoute) {
        route_.TitlePerfInitPage();
    } else if (complete && p.RSK(6) == "N1 LIMIT>") {
        clsCDU& perf = Page("Perf");
        route_.UpdatePageState(perf);
        p.SetTITLE(perf.State() + " PERF INIT");
    }
    if (!complete) p.SetRSK(6, "");
    // Handed to the panel's key command as a key of its own, never through the system's input.
    if (const auto& key = SKYREND_WIRED(Host().KeyCommand)) key(kKeyG);
}

void CduPages::SelectTakeoffLine(bool left, int16_t line) {
    copiedLine_ = 0;
    clsCDU& t = *active_;
    const clsAcft& a = planning::Trip().Acft();
    if (left && line == 1) t.SetLSK(1, std::to_string(planning::Trip().ToFlap));
    if (!left && line >= 1 && line <= 3) {
        // A speed not yet computed (nothing to compute it from) is no speed: the line asks for
        // it as before.
        const int16_t speed = line == 1 ? a.Velocity1() : line == 2 ? a.VelocityR() : a.Velocity2();
        t.SetRSK(line, speed > 0 ? std::to_string(speed) + "KT" : "---");
    }
    sp_[1].clear();
    t.SetCEN(4, "");
    t.SetCENlbl(4, "");
    t.SetLSKlbl(4, "");
    t.SetRSKlbl(4, "");
    PreflightCheck(t);
}

}  // namespace fms
