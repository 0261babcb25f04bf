// The page half of a line-select key with scratchpad text: the entry rules of POS INIT, PERF
// INIT, N1 LIMIT, TAKEOFF REF, CLB, CRZ, DEP/ARR INDEX and ARRIVALS (RTE and LEGS have their own
// file), the completeness tests of the pre-flight pages and the pre-flight check.
#include "fms/CduPages.h"
#include "fms/CduTexts.h"
#include "fms/FmsRoute.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"

namespace fms {

namespace {

bool Holds(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

}  // namespace

void CduPages::EnterLine(bool IsLeftKey, int16_t& line, std::string& ActionRequest,
                         std::string& ActionText) {
    if (!active_) return;
    clsCDU& page = *active_;
    const std::string& name = page.name();
    const std::string entry = IsLeftKey ? page.LSK(line) : page.RSK(line);
    if (name == "Pos") {
        const std::string airport = page.LSK(2);
        if (Holds(airport, "--") || airport.empty()) return;
        int32_t count = 0;
        auto runways = route_.OpenRunwayRecords(airport, "", count);
        if (count > 0) {
            page.SetCENCol(1, "C");
            page.SetCEN(1, FormatLatLon(runways->Fields("Lat").ToSingle(), "Lat"));
            page.SetRSK(1, FormatLatLon(runways->Fields("Lon").ToSingle(), "Lon"));
        } else {
            page.SetLSK(2, "----");
            ShowError("NOT IN DATABASE");
        }
    } else if (name == "Rte") {
        EnterRteLine(IsLeftKey, line, ActionRequest, ActionText);
    } else if (name == "Legs") {
        EnterLegsLine(IsLeftKey, line, ActionRequest, ActionText);
    } else if (name == "Perf") {
        ActionRequest = "Perf";
        ActionText = entry;
        const bool complete = IsPerfInitComplete();
        planning::FmsServices& fms = planning::Fms();
        if (complete && fms.IsExecuted) {
            if (page.RSK(6) == "N1 LIMIT>") {
                clsCDU& perf = Page("Perf");
                route_.UpdatePageState(perf);
                page.SetTITLE(perf.State() + " PERF INIT");
            }
            page.SetRSK(6, "N1 LIMIT>");
        } else {
            page.SetRSK(6, "");
        }
        // A change of the performance data after EXEC waits for the next EXEC.
        fms.IsExecuted = false;
        page.WriteToGauge();
    } else if (name == "N1Limit") {
        page.SetRSK(6, IsDerateSelected() ? "TAKEOFF>" : "");
    } else if (name == "Takeoff") {
        ActionRequest = "Takeoff";
        ActionText = entry;
        page.SetCEN(4, "");
        page.SetCENlbl(4, "");
        page.SetLSKlbl(4, "");
        page.SetRSKlbl(4, "");
        // New flaps ask for new take-off speeds; any other entry keeps them.
        if (IsLeftKey && line == 1 && IsTakeoffFlapEntry(entry) &&
            vb::CInt(vb::CDbl(entry)) != planning::Trip().ToFlap)
            for (int16_t k = 1; k <= 3; ++k) page.SetRSK(k, "");
        PreflightCheck(page);
    } else if (name == "Clb" || name == "Crz") {
        if (!IsLeftKey || line != 1) return;
        std::string shown;
        if (TakeCruiseLevel(entry, shown)) {
            page.SetLSK(1, shown);
        } else {
            ShowError("INVALID ENTRY");
            page.SetLSK(1, kBoxes5);
        }
    } else if (name == "Deparr") {
        ActionRequest = entry;
        ActionText = page.CEN(line);
    } else if (name == "Arr") {
        const std::string distance = page.RSK(3);
        int16_t dx = 0;
        if (page.RSKlbl(line) == "RWY EXT" && vb::IsNumeric(distance) &&
            std::abs(vb::CDbl(distance)) < 32767.0) {
            dx = vb::CInt(vb::CDbl(distance));
            planning::Trip().FAFdx = dx;
            route_.AddRunwayExtensionFix();
            route_.RecalculateRoute(false);
            ActionText = distance;
            ActionRequest = "SelectRwy";
        }
        sp_[1].clear();
    }
}

bool CduPages::IsPerfInitComplete() {
    clsCDU& p = Page("Perf");
    for (int16_t n : {1, 3, 4, 5})
        if (Holds(p.LSK(n), kBoxes2)) return false;
    if (Holds(p.RSK(1), kBoxes2)) return false;
    bool complete = true;
    for (int16_t n = 1; n <= 5; ++n)
        if (p.LSK(n).empty() || Holds(p.LSK(n), kBoxes2)) complete = false;
    for (int16_t n = 1; n <= 4; ++n)
        if (Holds(p.RSK(n), kBoxes2)) complete = false;
    if (complete && !planning::Fms().IsExecuted) route_.MarkModificationPending();
    return complete;
}

bool CduPages::IsDerateSelected() {
    return DerateTakeoff() > 0 && DerateClimb() > 0;
}

bool CduPages::IsTakeoffRefComplete() {
    clsCDU& t = Page("Takeoff");
    if (t.LSK(1).empty() || Holds(t.LSK(1), kBoxes2)) return false;
    for (int16_t n = 1; n <= 3; ++n)
        if (t.RSK(n).empty() || Holds(t.RSK(n), "--")) return false;
    return true;
}

void CduPages::PreflightCheck(clsCDU& takeoff) {
    const bool modified = route_.RouteModified;
    if (IsTakeoffRefComplete() && modified && IsPerfInitComplete() && IsDerateSelected()) {
        takeoff.SetCENCol(4, "C");
        takeoff.SetCENlblCol(4, "C");
        takeoff.SetCENlbl(4, "PRE-FLT COMPLETE");
        takeoff.SetLSKlbl(4, "--------");
        takeoff.SetRSKlbl(4, "--------");
        planning::Trip().Save("temp");
    } else if (IsTakeoffRefComplete() && modified && IsPerfInitComplete()) {
        takeoff.SetLSK(6, "<N1 LIMIT");
    } else if (modified) {
        takeoff.SetLSK(6, "<PERF INIT");
    } else {
        takeoff.SetLSK(6, "<DEPARR");
    }
}

}  // namespace fms
