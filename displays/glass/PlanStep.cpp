// Plan mode: the plan map's centre stepped from one route waypoint to the next, here and on
// every panel through the FMC share's STEP file.

#include <cmath>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassState.h"
#include "panel/PanelState.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "shell/MasterShare.h"
#include "shell/modMain.h"

namespace glass {

namespace {

void Centre(const FlightplanLeg& leg) {
    panel::PanelState& s = panel::State();
    s.PlanLat = leg.Lat;
    s.PlanLon = leg.Lon;
    s.UpdateMap = true;
}

}  // namespace

std::optional<int16_t> CycleWaypoints(int16_t value) {
    WindowState& w = Window();
    const std::vector<FlightplanLeg>& legs = w.MapRouteLegs;
    const int16_t U = static_cast<int16_t>(legs.size()) - 1;
    if (U <= 0) return std::nullopt;
    int16_t& step = w.PlanStep;
    if (value >= 1) {
        ++step;
        w.PlanStepDirection = 1;
        if (step > U - 1) step = 0;
    } else if (value < 0) {
        --step;
        w.PlanStepDirection = 0;
        if (step < 0) step = static_cast<int16_t>(U - 1);
    } else {
        step = 1;
    }
    // A profile point (top of climb, top of descent) is no place to stop: one more step, and
    // never off the route.
    if (vb::Trim(legs[static_cast<size_t>(step)].Type) == "PRF") {
        step = static_cast<int16_t>(w.PlanStepDirection > 0 ? step + 1 : step - 1);
        if (step < 0) step = 0;
        if (step > U) step = U;
    }
    Centre(legs[static_cast<size_t>(step)]);
    shell::WriteMasterShareValue("STEP", vb::CStr(static_cast<double>(step)));
    return step;
}

std::optional<int16_t> StepWaypoints(const std::string& value) {
    const std::vector<FlightplanLeg>& legs = Window().MapRouteLegs;
    const int16_t U = static_cast<int16_t>(legs.size()) - 1;
    // What another PC wrote: only a whole leg number is taken.
    std::optional<double> n = vb::TryCDbl(vb::Trim(value));
    if (!n || *n < 0 || *n != std::floor(*n) || *n > 32767) return std::nullopt;
    const int16_t i = *n > U - 1 ? int16_t{0} : static_cast<int16_t>(*n);
    Centre(legs[static_cast<size_t>(i)]);
    return i;
}

}  // namespace glass
