// The panel tick: the frame intake and what follows from it.

#include <exception>

#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelErrors.h"
#include "panel/PanelLoader.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "panel/PlanningView.h"
#include "panel/frmPanel.h"
#include "planning/NavDatabase.h"
#include "planning/Planner.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/MessageLoop.h"
#include "shell/MainWindowPort.h"
#include "shell/MasterShare.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "simlink/modSkyrend.h"

namespace {

// No new frame for this long comes from a link that no longer runs: one the link has not built
// again, whose text has not changed either (a live frame carries the simulator's clock, but
// one whose every value has none, or a paused simulator's, comes again the same).
constexpr uint32_t kStaleFrameMs = 3000;
constexpr const char* kStalePrefix = "Skyrend data Error: ";
constexpr const char* kStaleText = "no new flight data from the simulator";

// What the tick does at the fields it hangs on, on this panel window.
class PanelIntakeActions : public panel::FrameIntakeActions {
  public:
    explicit PanelIntakeActions(frmPanel& panel) : panel_(panel) {}

    void WriteRadio(int16_t display, int16_t element, const std::string& token) override {
        if (!panel_.NavCom.Exists(display)) return;
        agauge::AGauge& radio = panel_.NavCom(display);
        radio.Let(66, vb::Variant(element));
        radio.Let(77, vb::Variant(token));
    }
    void SwitchBacklighting(int16_t value) override { panel_.SwitchBacklighting(value); }
    void PanelPowerChanged(int16_t power) override {
        // The gauges come back from the wait first: power off keeps what they are.
        panel_.EndWaitForFlightData();
        panel_.BlankGauges(power == 0 ? 1 : 0);
        panel_.SetRadioBrightness(panel::State().BatterySwitch);
    }
    void FlapIncrementChanged() override {
        UserVistrel& flaps = panel_.FlapInd.Gauge();
        if (!flaps.ControlInitialised()) return;
        flaps.ControlInitialised(false);
        panel::DoFlaps();
        if (!panel::Init3DGauge(panel_.FlapInd, 0, "")) return;
        if (const auto& init = SKYREND_WIRED(panel::Svc().Instruments.InitAcfGauge))
            init(panel_.FlapInd);
    }

  private:
    frmPanel& panel_;
};

// The flight plan's recalculation belongs to the planner: one that fails (a missing aircraft
// file) is reported, and the panel's own steps of the tick still run.
void Recalculate(shell::MainWindowPort& main) {
    panel::Trap("Skyrend data Error: ", [&] { main.RefreshFlightPlan(); });
    panel::TakePlanningWrites();
}

}  // namespace

void frmPanel::StartPanel() {
    panel::PanelState& s = panel::State();
    shell::Globals& g = shell::G();
    // A tick that runs through takes back what a failed one said.
    bool failed = false;
    struct AfterTick {
        frmPanel& panel;
        const bool& failed;
        ~AfterTick() {
            if (!failed) panel.TickRanThrough();
        }
    } after{*this, failed};
    try {
        s.SlowSmoothing = 0.1f;
        s.FastSmoothing = 0.35f;
        if (g.ServerMessage == "Xterm") g.ServerMessage.clear();
        const std::string frame = FlightData().SimDataFrame;
        // Until its first flight data the panel has nothing to show: it waits, and says so.
        if (frame.empty()) {
            if (s.FramesApplied == 0) WaitForFlightData();
            return;
        }
        // A link that stopped leaves its last frame behind: flag it rather than show it as
        // live.
        const uint32_t now = win32::GetTickCount();
        const uint64_t built = FlightData().FramesBuilt;
        if (frame != s.LastFrame || built != s.LastFramesBuilt) {
            s.LastFrame = frame;
            s.LastFramesBuilt = built;
            s.LastFrameChangeMs = now;
            // The frames come again: what was said of their absence goes.
            if (s.FrameStale)
                panel::ReportRecovered(std::string(kStalePrefix) + kStaleText,
                                       "Skyrend data: new flight data from the simulator again");
            s.FrameStale = false;
        } else if (!s.FrameStale && now - s.LastFrameChangeMs >= kStaleFrameMs) {
            s.FrameStale = true;
            panel::ReportError(kStalePrefix, kStaleText);
        }
        PanelIntakeActions actions(*this);
        const bool taken = panel::TakeFrame(frame, s, panel::ProgramIntakeContext(), actions);
        if (s.FramesApplied == 0) {
            WaitForFlightData();
            return;
        }
        EndWaitForFlightData();
        if (!taken) return;
        TickAfterIntake();
    } catch (const vb::Error& e) {
        failed = true;
        ReportTickError(e.Description());
    } catch (const simlink::ProgramEnded&) {
        failed = true;
        throw;
    } catch (const std::exception& e) {
        failed = true;
        ReportTickError(e.what());
    }
}

void frmPanel::ReportTickError(const std::string& description) {
    const std::string prefix = "Skyrend data Error: ";
    tickErrors_.insert(prefix + description);
    panel::ReportError(prefix, description);
}

void frmPanel::TickRanThrough() {
    for (const std::string& text : tickErrors_)
        panel::ReportRecovered(text, "Skyrend data: the panel tick runs again after \"" + text + "\"");
    tickErrors_.clear();
}

void frmPanel::TickAfterIntake() {
    panel::PanelState& s = panel::State();
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    panel::PublishPlanningView();
    if (panel::HasMaster() && !panel::IsMaster()) {
        // The master's route is the panel's, whatever displays show it; an EXEC that cannot be
        // taken is said and tried again.
        if (panel::Svc().Fms.FollowsMaster)
            panel::Trap("UpdateNavMapErrh Error: ", [] { panel::Svc().Fms.FollowMaster(); });
        // The FMS of a panel that is not the master reads the master's temporary database,
        // which the master's restart replaces: the planner's handle follows the file.
        if (s.NavModeFMS) planning::FollowTempDatabase();
    }
    // Master recalculation on a new active waypoint. A link without an FMS sends "0" for none:
    // taken as an ident it differed from the route's every frame, and the master recalculated
    // its plan and rebuilt the map on each one.
    const std::string& waypoint =
        s.FrameFields[static_cast<size_t>(SimDataFrame::TailFieldIndex(188, s.FrameEngines))];
    const bool namesWaypoint = !waypoint.empty() && waypoint != "0";
    if (panel::IsMaster() && namesWaypoint && waypoint != s.ActiveWaypoint && main)
        Recalculate(*main);
    // A link without an FMS names no active waypoint (its placeholder "0"): the master moves
    // its route on by the aircraft's position, and the distance follows the new waypoint.
    if (panel::IsMaster() && !namesWaypoint && s.FieldHasReading(4) && s.FieldHasReading(5)) {
        panel::Trap("Skyrend data Error: ", [&] {
            if (!planning::SequencePassedWaypoint(s.MapLatValue, s.MapLonValue, s.CurrentGSValue,
                                                  s.CurrentIAS, s.OnGround != 0))
                return;
            panel::TakePlanningWrites();
            PanelIntakeActions actions(*this);
            if (const auto d = actions.DistanceToActiveWaypoint(s.MapLatValue, s.MapLonValue))
                actions.FmsDxToActiveWaypoint(*d);
        });
    }
    NdStepFromShare();
    if (main) main->Show(shell::PanelNews::FrameTaken);
    RemotePanelSelection();
    panel::SmoothValues(s);
    if (s.FlapLever != s.FlapIndex) {
        s.FlapIndex = s.FlapLever;
        if (panel::IsMaster() && main) Recalculate(*main);
        if (const auto& recalc = SKYREND_WIRED(panel::Svc().Glass.RecalcDash)) recalc();
    }
    if (main && main->Choices().PanelEnabled) display();
}

// The PLAN map follows the waypoint step kept on the FMC share. The file is read off the
// interface thread, its place on this PC worked out there too (that looks at the share), and
// the map moves only when the step changes; an empty or unreadable step leaves the map where
// it is.
void frmPanel::NdStepFromShare() {
    UserVistrel& nd = ND.Gauge();
    if (!nd.HasNavMap() || nd.Mode() != "PLAN") {
        lastStepActedOn_.clear();
        return;
    }
    // Another PC's share is read with the master's other files where the panel follows its
    // master (the FMS on the panel); else on a reader of its own.
    const bool followed = panel::HasMaster() && !panel::IsMaster() && panel::Svc().Fms.FollowsMaster;
    const std::string folder = modMain::FmsShareFolder();
    std::string step = followed ? shell::MasterShare().LastStep()
                                : stepReader_.Poll(folder.empty() ? "" : folder + "STEP",
                                                   win32::GetTickCount());
    if (step.empty() || step == lastStepActedOn_ || !vb::TryCDbl(step)) return;
    lastStepActedOn_ = step;
    if (const auto& stepTo = SKYREND_WIRED(panel::Svc().Glass.StepWaypoints)) stepTo(step);
}

// The simulator asks for another sub-panel. Selecting one reloads the panel, which must not
// happen under this tick: the selection runs from the loop once the tick has returned.
void frmPanel::RemotePanelSelection() {
    const panel::PanelState& s = panel::State();
    const int16_t swap = s.PanelSwap;
    if (swap <= 0 || swap == 1 || shell::G().ClientSettings.AllowRemoteSwitching != 1) return;
    win32::Loop().Post([swap] {
        shell::MainWindowPort* main = shell::LoadedMainWindow();
        if (!main) return;
        const int16_t count = main->Choices().SubPanelCount;
        main->ShowSubPanel(swap > 3 ? modClient::SubPanelOfAxis(swap, count)
                                    : static_cast<int16_t>(swap - 2));
    });
}
