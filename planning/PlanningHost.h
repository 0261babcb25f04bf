#pragma once

// What the planner takes from the panel window and from the FMS. Both live in folders above
// this one, so they reach the planner through this one object: the panel and the FMS keep its
// values current (and set its hooks) at start-up; tests and the headless tool fill it by hand.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "performance/PerfContext.h"

namespace planning {

struct PanelServices {
    // \\<FMC host>\Avionel\FMS\ (ends with "\"); empty means the program's own FMS folder.
    std::string FMCShare;
    bool HasMaster = true;
    bool IsMaster = true;
    float MapLat = 0, MapLon = 0;
    float PlanLat = 0, PlanLon = 0;
    bool UpdateMap = false;
    // Frame values.
    float CurrentOAT = 15, CurrentTAT = 15;
    float CurrentAlt = 0;
    int32_t CurrentGAlt = 0;
    float CurrentIAS = 0, CurrentTAS = 0, CurrentVS = 0;
    float CurrentBaro = 0;
    float GrossWeight = 0;
    float CurrentTrack = 0;  // true track over the ground, degrees
    // The frame's on-ground flag; none until a frame has given one.
    std::optional<bool> OnGround;
    int16_t FlapIndex = 0;
    bool NavModeFMS = false;
    std::string ActiveWaypoint;
    bool PeerLinkConnected = false;
    // The cockpit's flap table, as the panel loading read it (even detents until then).
    std::array<performance::FlapDetent, 17> FlapDetents =
        performance::EvenFlapDetents({0, 1, 2, 5, 10, 15, 25, 30, 40});
    std::function<void()> SetPfdForFlightPhase;
    // On the FMC master itself: its temporary database was not there when last looked for
    // (said once).
    bool MasterDataMissing = false;
    // Whether the FMC master's program was running at the last look at its running mark
    // (modMain::RunningMarkHeld); unset until a panel that is not the master has looked. The
    // data of a master known to be stopped are not taken.
    std::optional<bool> MasterRunning;
    // On a panel that is not the master: this PC's copy of the master's temporary database
    // (empty while there is none), which the displays and the FMS read in its place, and the
    // master's own file as this PC reaches it (what the user is told).
    std::string MasterTempCopy;
    std::string MasterTempShown;

    // FMCShare, or this PC's own FMS share when it is empty.
    std::string Share() const;
    // Where the master's files that the FMS reads (plan.cfg, the trips, the aircraft folders)
    // are read from: the share on the master, and on a panel of another PC's master this PC's
    // copy of them (a file call on that share could wait for as long as its server does).
    std::string MasterFiles() const;
};

// Where the distance to the active waypoint comes from.
enum class DxSource : uint8_t {
    None,      // no frame has given one yet
    Frame,     // the frame carries it
    Position,  // derived from the aircraft's position to the waypoint at DxWaypointLat/Lon
};

struct FmsServices {
    int16_t PhaseOfFlightEnum = 0;  // 0 INIT .. 8 COMPLETE
    float DxToActiveWaypoint = 0;
    DxSource DxFrom = DxSource::None;
    float DxWaypointLat = 0, DxWaypointLon = 0;
    // Whether DxToActiveWaypoint has a reading now: what the frame intake works it out from
    // (the frame's own distance, or the position for the placeholder) has one. Every display
    // and page that shows the distance, or a time worked out from it, asks this; the trip's
    // sums count on with the last good distance, as they do with the altitude.
    bool DxReads = true;
    bool IsExecuted = false;
    int16_t DerateTakeoff = 1;  // 1 TO, 2 TO-1, 3 TO-2
    int16_t DerateClimb = 1;
    std::vector<std::string> StatusFiles{""};
    std::vector<std::string> FlightplanFiles{""};

    // 1.0, 0.97 or 0.94 for rating 1, 2, 3.
    float DerateTakeoffPercentage() const;
    float DerateClimbPercentage() const;

    // Set by the FMS; unset hooks do nothing (the derate setters store the rating).
    std::function<void(int16_t)> SetDerateTakeoff;
    std::function<void(int16_t)> SetDerateClimb;
    std::function<bool(const std::string&)> ReshuffleWpts;
    std::function<void()> SetCduPageForFlightPhase;
    std::function<void()> UpdateRwyObjects;
    std::function<void()> UpdateTempDb;
    std::function<bool(const std::string&)> IndexBeyondTC;
};

PanelServices& Panel();
FmsServices& Fms();
// Fresh values and no hooks (tests).
void ResetHost();

// Status bar and log of the main window; the shell sets them, the default writes the log only.
struct ShellServices {
    std::function<void(int16_t panel, const std::string& text)> SetStatusText;
    // Empties the panel when it still shows the text.
    std::function<void(int16_t panel, const std::string& text)> ClearStatusText;
    std::function<void(const std::string& text)> WriteLog;
};
ShellServices& Shell();
void StatusText(int16_t panel, const std::string& text);
void ClearStatusText(int16_t panel, const std::string& text);
void Log(const std::string& text);

}  // namespace planning
