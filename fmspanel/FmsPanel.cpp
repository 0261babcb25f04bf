/*
 * Connects the panel, the loader and the FMS by filling their tables of callbacks. Calls from the
 * panel go to the CDU pages, the loader's start steps configure and initialise the FMS, and the
 * FMS in turn gets its frame values, date and key commands from here. Install only stores the
 * functions; they look up the FMS and the panel window each time they run. The one state kept here
 * is which panel window the CDU was bound in.
 */
#include "fmspanel/FmsPanel.h"

#include "fms/CduScreen.h"
#include "fms/FmsHost.h"
#include "fms/MasterRoute.h"
#include "fms/clsFMS.h"
#include "gaugelib/UserVistrel.h"
#include "panel/LoaderServices.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "performance/clsCfg.h"
#include "planning/Planner.h"
#include "platform/forms/Forms.h"
#include "shell/ShellGlobals.h"

namespace fmspanel {

namespace {

// The panel window the FMS was handed its CDU in; compared with the live window only, never
// used once that window is gone.
const frmPanel* g_boundPanel = nullptr;

// Looked up afresh on every call. A panel other than the bound one gives null until SetCduDisplay
// binds it, so no gauge pointer is kept across a reload.
UserVistrel* LiveCdu() {
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    if (!panel || panel != g_boundPanel) return nullptr;
    return &panel->CDU.Gauge();
}

fms::VistrelCduScreen& Screen() {
    static fms::VistrelCduScreen screen(&LiveCdu);
    return screen;
}

// Makes the FMS object if there is none yet.
fms::CduPages& Pages() {
    return fms::FMS().Pages();
}

}  // namespace

void Install() {
    panel::FmsServices& f = panel::Svc().Fms;
    f.CduPageName = []() -> std::string {
        // Existence is tested first because FMS() would create the object just to answer this
        // question.
        if (!fms::FMSExists() || !fms::FMS().IsInitialised) return {};
        const fms::clsCDU* active = Pages().Active();
        return active ? active->name() : std::string();
    };
    f.TypeSpecificCduCommands = [](int16_t key) { Pages().TypeSpecificCduCommands(key); };
    f.Cdu_Lsk = [](int16_t line) { Pages().Cdu_Lsk(line); };
    f.Cdu_Rsk = [](int16_t line) { Pages().Cdu_Rsk(line); };
    f.TypeScratchpad = [](int16_t c) { Pages().TypeScratchpad(c); };
    f.LnavCriteria = [](int16_t v) { Pages().LnavCriteria = v; };
    f.CrossingLat = [](float v) { Pages().CrossingLat = v; };
    f.CrossingLon = [](float v) { Pages().CrossingLon = v; };
    f.MessageId = []() { return Pages().MessageId(); };
    f.SetMessageId = [](const std::string& id) { Pages().SetMessageId(id); };
    f.PhaseOfFlightEnum = [](int16_t phase) { Pages().SetPhaseOfFlightEnum(phase); };
    f.PhaseOfFlight = []() { return Pages().PhaseOfFlight(); };
    f.DxToActiveWaypoint = [](float dx) { Pages().SetDxToActiveWaypoint(dx); };
    f.DxReads = [](bool reads) { Pages().SetDxToActiveWaypointReads(reads); };
    f.CrsToActiveWaypoint = [](float crs) { Pages().SetCrsToActiveWaypoint(crs); };
    f.FollowMaster = [] { (void)fms::FollowMaster(); };
    f.FollowsMaster = true;

    panel::FmsStart& start = panel::Loader().Fms;
    start.IsInitialised = [] { return fms::FMSExists() && fms::FMS().IsInitialised; };
    start.ConfigFms = [] {
        int16_t counter = 0;
        planning::ThePlanner().ConfigFms(counter);
    };
    start.Aircraft = [] { return Cfg().Aircraft(); };
    start.SetCduDisplay = [](panel::PanelGauge cdu) {
        frmPanel* panel = forms::Forms::Peek<frmPanel>();
        // Binds only when the gauge passed in is the CDU of the live panel; anything else unbinds.
        // The empty and null tests must come before the pointers are used.
        g_boundPanel =
            cdu.IsEmpty() || !panel || cdu.Vistrel() != &panel->CDU.Gauge() ? nullptr : panel;
        // The same screen object is handed over even when nothing was bound; it finds the gauge
        // through LiveCdu.
        Pages().SetCduDisplay(&Screen());
    };
    start.Initialise = [](bool loadFirst) { fms::FMS().Initialise(loadFirst); };

    // The FMS's queued commands reach the tick through the link wiring of the program's start.
    fms::FmsHostServices& host = fms::Host();
    host.Frame = [] {
        const panel::PanelState& s = panel::State();
        fms::FrameValues v;
        v.FuelOnBoard = s.FuelOnBoard;
        v.GrossWeight = s.GrossWeight;
        v.CurrentAlt = s.CurrentAlt;
        v.CurrentOAT = s.CurrentOAT;
        v.FlapIndex = s.FlapIndex;
        v.GMT = s.GMT;
        v.SimClockSeconds = shell::G().PanelClockSeconds;
        // These flags say whether the panel state has a reading for the value, which the number
        // alone cannot show.
        v.FuelOnBoardReads = s.FieldHasReading(43);
        v.GrossWeightReads = s.SlotHasReading(152);
        v.OatReads = s.SlotHasReading(121);
        v.TimeOfDayReads = s.HasTimeOfDay();
        v.CrsToActiveWaypointReads = s.SlotHasReading(178);
        return v;
    };
    host.Today = fms::ComputerDate;
    // A key the FMS hands on runs its command of the key table; a key without one is not typed.
    host.KeyCommand = [](int16_t keyCode) {
        frmPanel* panel = forms::Forms::Peek<frmPanel>();
        if (!panel) return;
        // The cell is tested for a number before it is converted. The first matching row ends the
        // search, so a key code listed twice runs its command once.
        for (const shell::KeyCommandRow& row : shell::G().KeyCommandTable)
            if (row[1].HoldsNumber() && row[1].ToDouble() == keyCode) {
                panel->KeyCommands(keyCode);
                return;
            }
    };
}

}  // namespace fmspanel
