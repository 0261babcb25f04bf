#pragma once
// What the panel core calls of the subsystems above it: the display routines and set-up
// routines of the glass cockpit, engine and flight instruments, the FMS behind the CDU and the
// instrument set-up dialog. Those folders include the panel, never the other way round: each
// fills its entries at start-up (apps/ calls their install routines), one family at a time.

#include <cstdint>
#include <functional>
#include <string>

#include "shell/HookMembers.h"

namespace panel {

class PanelGauge;

// The display routines, in the display cycle's order. Each draws its gauges from the panel
// state and skips the gauges that are not on the panel.
struct DisplayRoutines {
    SKYREND_HOOK(DisplayLabel, void());
    SKYREND_HOOK(DisplayAcf, void());
    SKYREND_HOOK(DisplayPfdBoeing, void());
    SKYREND_HOOK(DisplayPfdCessna, void());
    SKYREND_HOOK(DisplayND, void());
    SKYREND_HOOK(DisplayCDU, void());
    SKYREND_HOOK(DisplayNav, void());
    SKYREND_HOOK(DisplayEng, void());
    SKYREND_HOOK(DisplayRadio, void());
    SKYREND_HOOK(DisplayMisc, void());
    SKYREND_HOOK(DisplayAP, void());
    SKYREND_HOOK(DisplayCntls, void());
};

// The glass cockpit displays' services besides their display routines.
struct GlassServices {
    // Switches the navigation display to mode "1" to "7" and writes the mode to the FMC share.
    SKYREND_HOOK(SwitchMode, void(const std::string& mode));
    // PLAN-mode route stepping: +1, -1 or 0 (first waypoint).
    SKYREND_HOOK(CycleWaypoints, int16_t(int16_t step));
    // Centres the PLAN map on route waypoint n (a number as text).
    SKYREND_HOOK(StepWaypoints, int16_t(const std::string& n));
    // Recomputes the current flap detent and its reference speed.
    SKYREND_HOOK(RecalcDash, void());
};

// The flight, navigation and radio instruments' set-up routines that lighting and flap changes
// run again.
struct InstrumentServices {
    SKYREND_HOOK(InitAcfGauge, void(PanelGauge gauge));
    SKYREND_HOOK(InitMisc, void(PanelGauge gauge));
    SKYREND_HOOK(InitRadio, void(PanelGauge gauge));
};

// The engine family's values the frame intake writes back to the simulator.
struct EngineServices {
    // The EPR target of engine index (0 to 3) at its throttle, single precision; error 9
    // outside the engines. Empty (no engine family): the intake leaves the frame's target
    // field as it came.
    SKYREND_HOOK_EMPTY_HAS_MEANING(GetEPRTarget, float(int16_t index));
};

// The FMS object behind the CDU, as the panel feeds it and passes keys to it.
struct FmsServices {
    // The layout name of the CDU page shown last; empty while no page is loaded (no CDU page
    // is active, so CDU keys do nothing).
    SKYREND_HOOK(CduPageName, std::string());
    SKYREND_HOOK(TypeSpecificCduCommands, void(int16_t key));
    SKYREND_HOOK(Cdu_Lsk, void(int16_t line));
    SKYREND_HOOK(Cdu_Rsk, void(int16_t line));
    SKYREND_HOOK(TypeScratchpad, void(int16_t character));
    SKYREND_HOOK(LnavCriteria, void(int16_t));
    SKYREND_HOOK(CrossingLat, void(float));
    SKYREND_HOOK(CrossingLon, void(float));
    // The FMC message id; setting it looks the message up (as a bound query parameter) and
    // shows it in the scratchpad.
    SKYREND_HOOK(MessageId, std::string());
    SKYREND_HOOK(SetMessageId, void(const std::string&));
    SKYREND_HOOK(PhaseOfFlightEnum, void(int16_t));
    SKYREND_HOOK(PhaseOfFlight, std::string());
    SKYREND_HOOK(DxToActiveWaypoint, void(float));
    // Whether that distance has a reading, on every frame (planning::Fms().DxReads).
    SKYREND_HOOK(DxReads, void(bool));
    SKYREND_HOOK(CrsToActiveWaypoint, void(float));
    // A panel that is not the FMC master follows its master's share and takes its route,
    // whatever displays it has (called on every tick; raises when an EXEC cannot be taken).
    SKYREND_HOOK(FollowMaster, void());
    // Whether an FMS on the panel follows the master so (the program's does); a run of the
    // panel without the FMS family follows none, and reads the PLAN map's step on its own.
    bool FollowsMaster = false;
};

// The instrument set-up dialog.
struct SetupServices {
    // Shows "Instrument setup" for the gauge frmPanel.cntgauge refers to (modeless, no owner);
    // its load sets the panel window's Tag to "1" and stops the display timer.
    SKYREND_HOOK(ShowLocate, void());
};

struct Services {
    SKYREND_HOOKS(Display, DisplayRoutines);
    SKYREND_HOOKS(Glass, GlassServices);
    SKYREND_HOOKS(Instruments, InstrumentServices);
    SKYREND_HOOKS(Engine, EngineServices);
    SKYREND_HOOKS(Fms, FmsServices);
    SKYREND_HOOKS(Setup, SetupServices);
};

// The program's services (filled at start-up; tests fill their own fakes).
Services& Svc();
// Every entry empty again (tests).
void ResetServices();
// Every entry no family filled, set to do nothing (a query answers empty, 0): for a run of the
// panel without some of the families above it, which the test or the fuzz target says so by
// calling this once it installed the ones it looks at. An entry left empty is a wiring fault:
// the test build ends where it is used (shell::UnsetHook). The program's own wiring fills every
// entry and never calls this. The entries are read off the structs above (shell/HookMembers.h),
// so one added there is filled too, but for one whose declaration says that its emptiness
// means something (the EPR target).
void FillAbsentServices();

}  // namespace panel
