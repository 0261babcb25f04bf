// The route commands beside EXEC and ERASE: clear, REVERSE, STEP and SAVE.
#include <algorithm>
#include <filesystem>

#include "fms/CduPage.h"
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "fms/ShareFiles.h"
#include "performance/clsCfg.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"

namespace fs = std::filesystem;

namespace fms {

// Entry 0 and leg 0 stay as placeholders, so an empty route is one element and not none.
// ReverseRoute calls this too, and must set the new destination only afterwards because the
// destination is reset here.
void FmsRoute::ClearRoute() {
    CduPage& legs = cdu_->LegsPage();
    CduPage& rte = cdu_->RtePage();
    // Until LEGS is initialised again, Cdu_STEP ignores the key.
    legs.SetInitialised(false);
    ShowLegsPage();
    cdu_->SetCduActive(&rte);
    rte.CutToFirstSubPage();
    RouteEntries.assign(1, RouteEntry{});
    // The trip's route goes with it: no page brings the cleared route back.
    CopyRouteToTrip();
    Legs().resize(1);
    planning::Trip().Des().Initialise();
    if (auto& temp = planning::TempDatabase(); temp && temp->IsOpen()) {
        dao::Transaction t(*temp);
        temp->Execute("DELETE * FROM Waypoints");
        t.Commit();
    }
    RouteModified = false;
    ExecPending = false;
    ForgetExecutedRoute();
}

// The departure takes the destination's airport and runway before ClearRoute resets the
// destination; the old departure waits in locals and is put in afterwards.
void FmsRoute::ReverseRoute() {
    clsTrip& trip = planning::Trip();
    CduPage& rte = cdu_->RtePage();
    const std::string icao = trip.dep().AptIcao, runway = trip.dep().RwNr;
    trip.dep().AptIcao = trip.Des().AptIcao;
    trip.dep().RwNr = trip.Des().RwNr;
    // ClearRoute cuts RouteEntries down to entry 0, so the reversed list is built from this copy.
    ActiveRouteEntries = RouteEntries;
    rte.SetPAGE(1);
    rte.SetLSK(3, kInputPlaceholder);
    ClearRoute();
    trip.Des().AptIcao = icao;
    trip.Des().RwNr = runway;

    rte.SetPAGE(1);
    rte.SetTITLE("RTE");
    rte.SetLSK(1, trip.dep().AptIcao);
    rte.SetLSK(2, kInputPlaceholder);
    rte.SetLSK(3, kInputPlaceholder);
    rte.SetRSK(1, trip.Des().AptIcao);
    rte.SetLSK(5, "");
    rte.SetRSK(5, "");
    rte.SetRSK(6, "");

    // Entry 0 is not a route point. With n = 3, entries A, B, C become C, B, A.
    const size_t n = ActiveRouteEntries.size() - 1;
    RouteEntries.assign(ActiveRouteEntries.size(), RouteEntry{});
    for (size_t k = 1; k <= n; ++k) RouteEntries[k] = ActiveRouteEntries[n + 1 - k];
    // Each airway stays with the point that now ends it.
    for (size_t k = n; k >= 1; --k) RouteEntries[k].Via = RouteEntries[k - 1].Via;
    // Nothing comes before the new first point, so no airway can lead to it. A DIRECT, B via V1, C
    // via V2 ends as C DIRECT, B via V2, A via V1.
    if (n >= 1) RouteEntries[1].Via = "DIRECT";
    // The legs follow the reversed route: LEGS shows what RTE does.
    Recalculate(false);
}

// Does nothing unless LEGS is the page in view and has been initialised. The new index is also
// written to the share.
void FmsRoute::Cdu_STEP() {
    CduPage* active = cdu_->CduActive();
    CduPage& legs = cdu_->LegsPage();
    if (active != &legs || !legs.Initialised()) return;
    ++StepIndex;
    legs.CutToFirstSubPage();
    FillLegsPages();
    legs.SetRSKAll(6, "STEP>");
    legs.UpdateChildren(6, 0, false, false);
    active->WriteToGauge();
    WriteShareValue("STEP", std::to_string(StepIndex));
}

// Returns false when RTE is not the active page or the trip cannot be saved, and throws when no
// number is left. The page, the plan list and plan.cfg change only after a successful save.
bool FmsRoute::SaveRoute() {
    CduPage* active = cdu_->CduActive();
    CduPage& rte = cdu_->RtePage();
    if (active != &rte) return false;
    // Origin and destination form the name: EDDF and EDDM with number 001 give EDDFEDDM001.
    const std::string base = rte.LSKAll(1) + rte.RSKAll(1);
    const std::optional<std::string> number = NextPlanFileNumber(base);
    if (!number)
        throw vb::Error(vb::err::FileAlreadyExists,
                        "No plan file number is free for " + base + " (001 to 999 are taken)");
    const std::string name = base + *number;
    if (!planning::Trip().Save(name)) return false;
    rte.SetLSKAll(2, name);
    planning::FmsServices& fms = planning::Fms();
    fms.FlightplanFiles.push_back(name);
    Cfg().WriteCfgSection(planning::Panel().Share() + "plan.cfg", "Flight");
    return true;
}

// Takes one more than the highest number in use, so gaps stay: 001 and 003 give 004. A missing
// folder gives 001.
std::optional<std::string> FmsRoute::NextPlanFileNumber(const std::string& base) const {
    // Indexed by the file number itself, 0 to 999.
    std::vector<bool> taken(1000, false);
    int highest = 0;
    const std::string folder = win32::Path::Native(planning::Panel().Share() + "plan");
    std::error_code ec;
    // Both sides are lowered, as Windows file names ignore case.
    const std::string prefix = win32::Cp1252::ToLower(base);
    if (!folder.empty() && fs::is_directory(folder, ec))
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string file = win32::Cp1252::ToLower(entry.path().filename().string());
            // Three digits and ".trp" make seven characters after the prefix, so longer names
            // sharing the prefix do not count.
            if (file.size() != prefix.size() + 7 || file.compare(0, prefix.size(), prefix) != 0 ||
                file.compare(prefix.size() + 3, 4, ".trp") != 0)
                continue;
            const std::string digits = file.substr(prefix.size(), 3);
            if (!std::all_of(digits.begin(), digits.end(),
                             [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            // Exactly three digits got this far, so the number always fits the table.
            const int n = std::stoi(digits);
            taken[static_cast<size_t>(n)] = true;
            highest = std::max(highest, n);
        }
    int next = highest + 1;
    if (next > 999) {
        // Past 999 the lowest number not in use; a saved route is never overwritten.
        next = 0;
        for (int n = 1; n <= 999 && !next; ++n)
            if (!taken[static_cast<size_t>(n)]) next = n;
        if (!next) return std::nullopt;
    }
    // The zero padding keeps the name in the three-digit form the scan above recognises.
    return vb::Format(static_cast<int32_t>(next), "000");
}

}  // namespace fms
