/*
 * Connects the glass display routines to the panel by filling its tables of callbacks. The lambdas
 * that draw a gauge look the panel window up on each call, so installing them does not need the
 * window, and without one they do nothing. Drawing can be redirected through one hook shared by
 * the whole program.
 */
#include "displays/glass/GlassDisplays.h"

#include <functional>
#include <utility>

#include "gaugelib/UserVistrel.h"
#include "panel/LoaderServices.h"
#include "panel/PanelServices.h"
#include "panel/frmPanel.h"
#include "planning/PlanningHost.h"
#include "platform/forms/Forms.h"

namespace glass {

namespace {

// Runs a routine on one glass gauge of the panel window, when there is a window.
template <class Routine>
void OnGauge(panel::VistrelControl frmPanel::*gauge, Routine routine) {
    if (frmPanel* p = forms::Forms::Peek<frmPanel>()) routine((p->*gauge).Gauge());
}

// Being a function-local static, the hook is built on first use, whatever the order of static
// initialisation.
std::function<void(UserVistrel&)>& Hook() {
    static std::function<void(UserVistrel&)> hook;
    return hook;
}

}  // namespace

void SetRenderHook(std::function<void(UserVistrel&)> hook) {
    Hook() = std::move(hook);
}

void RenderGauge(UserVistrel& gauge) {
    if (Hook())
        Hook()(gauge);
    else
        gauge.Render();
}

void InstallGlassDisplays() {
    panel::DisplayRoutines& d = panel::Svc().Display;
    d.DisplayPfdBoeing = [] { OnGauge(&frmPanel::PFD, DisplayPfdBoeing); };
    d.DisplayPfdCessna = [] { OnGauge(&frmPanel::PFD, DisplayPfdCessna); };
    d.DisplayND = [] { OnGauge(&frmPanel::ND, DisplayND); };
    d.DisplayCDU = [] { OnGauge(&frmPanel::CDU, DisplayCDU); };

    panel::GlassServices& g = panel::Svc().Glass;
    g.SwitchMode = SwitchMode;
    // An empty result becomes -1, since the service hands back a plain number.
    g.CycleWaypoints = [](int16_t step) { return CycleWaypoints(step).value_or(int16_t{-1}); };
    g.StepWaypoints = [](const std::string& n) { return StepWaypoints(n).value_or(int16_t{-1}); };

    panel::Loader().Setup.InitGlass = InitGlass;
    planning::Panel().SetPfdForFlightPhase = [] { OnGauge(&frmPanel::PFD, SetPfdForFlightPhase); };
}

}  // namespace glass
