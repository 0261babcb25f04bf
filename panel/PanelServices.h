#pragma once
// What the panel core calls of the subsystems above it: the display routines and set-up
// routines of the glass cockpit, engine and flight instruments, the FMS behind the CDU and the
// instrument set-up dialog. Those folders include the panel, never the other way round: each
// fills its entries at start-up (apps/ calls their install routines), one family at a time.

#include <cstdint>
#include <functional>
#include <string>

namespace panel {

class PanelGauge;

// The display routines, in the display cycle's order. Each draws its gauges from the panel
// state and skips the gauges that are not on the panel.
struct DisplayRoutines {
    std::function<void()> DisplayLabel;
    std::function<void()> DisplayAcf;
    std::function<void()> DisplayPfdBoeing;
    std::function<void()> DisplayPfdCessna;
    std::function<void()> DisplayND;
    std::function<void()> DisplayCDU;
    std::function<void()> DisplayNav;
    std::function<void()> DisplayEng;
    std::function<void()> DisplayRadio;
    std::function<void()> DisplayMisc;
    std::function<void()> DisplayAP;
    std::function<void()> DisplayCntls;
};

// The glass cockpit displays' services besides their display routines.
struct GlassServices {
    // Switches the navigation display to mode "1" to "7" and writes the mode to the FMC share.
    std::function<void(const std::string& mode)> SwitchMode;
    // PLAN-mode route stepping: +1, -1 or 0 (first waypoint).
    std::function<int16_t(int16_t step)> CycleWaypoints;
    // Centres the PLAN map on route waypoint n (a number as text).
    std::function<int16_t(const std::string& n)> StepWaypoints;
    // Recomputes the current flap detent and its reference speed.
    std::function<void()> RecalcDash;
};

// The flight, navigation and radio instruments' set-up routines that lighting and flap changes
// run again.
struct InstrumentServices {
    std::function<void(PanelGauge gauge)> InitAcfGauge;
    std::function<void(PanelGauge gauge)> InitMisc;
    std::function<void(PanelGauge gauge)> InitRadio;
};

// The engine family's values the frame intake writes back to the simulator.
struct EngineServices {
    // The EPR target of engine index (0 to 3) at its throttle, single precision; error 9
    // outside the engines. Empty: the intake leaves the frame's target field as it came.
    std::function<float(int16_t index)> GetEPRTarget;
};

// The FMS object behind the CDU, as the panel feeds it and passes keys to it.
struct FmsServices {
    // The layout name of the CDU page shown last; empty while no page is loaded (no CDU page
    // is active, so CDU keys do nothing).
    std::function<std::string()> CduPageName;
    std::function<void(int16_t key)> TypeSpecificCduCommands;
    std::function<void(int16_t line)> Cdu_Lsk;
    std::function<void(int16_t line)> Cdu_Rsk;
    std::function<void(int16_t character)> TypeScratchpad;
    std::function<void(int16_t)> LnavCriteria;
    std::function<void(float)> CrossingLat;
    std::function<void(float)> CrossingLon;
    // The FMC message id; setting it looks the message up (as a bound query parameter) and
    // shows it in the scratchpad.
    std::function<std::string()> MessageId;
    std::function<void(const std::string&)> SetMessageId;
    std::function<void(int16_t)> PhaseOfFlightEnum;
    std::function<std::string()> PhaseOfFlight;
    std::function<void(float)> DxToActiveWaypoint;
    // Whether that distance has a reading, on every frame (planning::Fms().DxReads).
    std::function<void(bool)> DxReads;
    std::function<void(float)> CrsToActiveWaypoint;
    // A panel that is not the FMC master follows its master's share and takes its route,
    // whatever displays it has (called on every tick; raises when an EXEC cannot be taken).
    std::function<void()> FollowMaster;
};

// The instrument set-up dialog.
struct SetupServices {
    // Shows "Instrument setup" for the gauge frmPanel.cntgauge refers to (modeless, no owner);
    // its load sets the panel window's Tag to "1" and stops the display timer.
    std::function<void()> ShowLocate;
};

struct Services {
    DisplayRoutines Display;
    GlassServices Glass;
    InstrumentServices Instruments;
    EngineServices Engine;
    FmsServices Fms;
    SetupServices Setup;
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
// so one added there is filled too; the EPR target and the master to follow stay empty, which
// has a meaning of its own.
void FillAbsentServices();

}  // namespace panel
