// The instruments' entries in the panel's services.

#include <algorithm>

#include "displays/instruments/ControlFunctions.h"
#include "displays/instruments/InstrumentState.h"
#include "displays/instruments/Instruments.h"
#include "panel/LoaderServices.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"

namespace instruments {

namespace {

// A display routine on the panel window that is loaded, if any.
template <void (*Routine)(frmPanel&, panel::PanelState&)>
void OnPanel() {
    // The window is looked up on each call, so the entry can be installed before a panel is loaded
    // and does nothing while Peek returns null.
    if (frmPanel* p = forms::Forms::Peek<frmPanel>()) Routine(*p, panel::State());
}

}  // namespace

void Install() {
    panel::DisplayRoutines& d = panel::Svc().Display;
    d.DisplayLabel = OnPanel<DisplayLabel>;
    d.DisplayAcf = OnPanel<DisplayAcf>;
    d.DisplayNav = OnPanel<DisplayNav>;
    d.DisplayRadio = OnPanel<DisplayRadio>;
    d.DisplayMisc = OnPanel<DisplayMisc>;
    d.DisplayAP = OnPanel<DisplayAP>;
    d.DisplayCntls = OnPanel<DisplayCntls>;

    panel::InstrumentServices& i = panel::Svc().Instruments;
    // These take the gauge itself, so they are stored directly without the window lookup.
    i.InitAcfGauge = InitAcfGauge;
    i.InitMisc = InitMisc;
    i.InitRadio = InitRadio;
    // The state is fetched at call time; no panel window is needed.
    panel::Svc().Glass.RecalcDash = [] { RecalcDash(panel::State()); };

    panel::LoaderServices& l = panel::Loader();
    l.Setup.InitAcf = [] {
        if (frmPanel* p = forms::Forms::Peek<frmPanel>()) InitAcf(*p);
    };
    l.Setup.InitNav = [] {
        if (frmPanel* p = forms::Forms::Peek<frmPanel>()) InitNav(*p);
    };
    // The table only grows: with 3 rows, n = 5 adds two empty rows and n = 2 changes nothing. The
    // n > 0 test must come first, since a negative n cast to size_t would ask for an enormous
    // table.
    l.Hooks.GrowCustomSmoothing = [](int16_t n) {
        auto& table = Instruments().CustomNeedles;
        if (n > 0 && table.size() < static_cast<size_t>(n)) table.resize(static_cast<size_t>(n));
    };
    l.Hooks.IsControlFunction = IsControlFunction;
}

}  // namespace instruments
