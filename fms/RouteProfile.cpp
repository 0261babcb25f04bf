// EXEC and PROF on the FMC share, and the stored vertical profile.
#include <cmath>

#include "fms/CduPage.h"
#include "fms/ExchangeFiles.h"
#include "fms/FmsCdu.h"
#include "fms/FmsRoute.h"
#include "fms/RouteSupport.h"
#include "fms/ShareFiles.h"
#include "performance/clsAcft.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace fms {

float OneDecimal(float x) {
    const float y = static_cast<float>(static_cast<double>(x) * 10.0);
    const float whole = std::trunc(y);
    const float up = y - whole >= 0.5f ? whole + 1.0f : whole;
    return static_cast<float>(static_cast<double>(up) / 10.0);
}

std::string NumText(float x) {
    return vb::CStr(x);
}

void FmsRoute::WriteExchangeFiles() {
    for (auto* legs : {&Legs(), &ProfileLegs}) {
        for (FlightplanLeg& g : *legs) g.Color = kColorExecuted;
        WriteShareFile(legs == &ProfileLegs ? "PROF" : "EXEC", FormatExchangeFile(*legs));
    }
    WriteShareFile("PERF", FormatFiguresFile(Figures()));
}

MasterFigures FmsRoute::Figures() {
    MasterFigures f = FiguresOfTheTrip();
    f.RouteModified = RouteModified;
    f.PerfInitComplete = cdu_->IsPerfInitComplete() && cdu_->IsDerateSelected();
    f.TakeoffRefComplete = cdu_->IsTakeoffRefComplete();
    f.PerfInitFuel = cdu_->PerfInitFuel();
    // RTE's "PERF INIT>" as this EXEC leaves it: EXEC on a route page puts it there, and it
    // stays from an EXEC before.
    CduPage& rte = cdu_->RtePage();
    if (rte.Initialised()) {
        const int16_t shown = rte.PAGE();
        rte.SetPAGE(1);
        f.RtePerfInitPrompt = RoutePageInFront() || rte.RSK(6) == "PERF INIT>";
        rte.SetPAGE(shown);
    }
    return f;
}

bool FmsRoute::ReadProfileFile() {
    std::string why;
    const std::optional<std::string> path = ShareFilePath("PROF");
    auto legs = path ? ReadExchangeFile(*path, &why) : std::nullopt;
    if (!legs) {
        planning::Log("PROF not taken: " + (path ? why : std::string("no share")));
        return false;
    }
    ProfileLegs = std::move(*legs);
    return true;
}

void FmsRoute::StripProfilePoints() {
    std::vector<FlightplanLeg>& legs = Legs();
    if (legs.size() < 2) return;
    // A profile point splits the leg it lies on: the leg after it takes the whole distance and
    // time from the waypoint before, so that the legs still add up to the route's total.
    size_t kept = 1;
    float dx = 0, time = 0;
    for (size_t i = 1; i < legs.size(); ++i) {
        if (Trimmed(legs[i].Type) == "PRF") {
            dx += legs[i].DxInt;
            time += legs[i].Time;
            continue;
        }
        if (kept != i) legs[kept] = std::move(legs[i]);
        legs[kept].DxInt += dx;
        legs[kept].Time += time;
        dx = time = 0;
        ++kept;
    }
    legs.resize(kept);
}

void FmsRoute::FindTcTdDistances(float& tc, float& td) const {
    if (!planning::Fms().IsExecuted) return;
    for (size_t i = 1; i < ProfileLegs.size(); ++i) {
        const std::string id = Trimmed(ProfileLegs[i].ID);
        if (id == "T/C") tc = ProfileLegs[i].DxAc;
        if (id == "T/D") td = ProfileLegs[i].DxAc;
    }
}

bool FmsRoute::IsBeyond(const std::string& Entry, const char* point) const {
    const int K = Ub(ProfileLegs);
    int from = K;
    for (int i = 1; i <= K - 1; ++i)
        if (ProfileLegs[static_cast<size_t>(i)].ID == Entry) {
            from = i;
            break;
        }
    for (int i = from; i <= K - 1; ++i)
        if (Trimmed(ProfileLegs[static_cast<size_t>(i)].ID) == point) return false;
    return true;
}

bool FmsRoute::IndexBeyondTC(const std::string& Entry) const {
    return IsBeyond(Entry, "T/C");
}

bool FmsRoute::IndexBeyondTD(const std::string& Entry) const {
    return IsBeyond(Entry, "T/D");
}

}  // namespace fms
