#pragma once

// What the FMS takes from the panel beyond planning's PanelServices: the command line to the
// simulator-side peer, the frame values the CDU pages show, the key handler and the date. The
// panel sets the hooks at start-up; the FMS never includes the panel. Without them the FMS
// runs on the values kept here (headless use and tests).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "shell/HookMembers.h"

namespace fms {

// The latest flight-data frame's values that the CDU pages show.
struct FrameValues {
    float FuelOnBoard = 0;
    float GrossWeight = 0;  // pounds, as the frame brings it
    float CurrentAlt = 0;   // feet
    float CurrentOAT = 0;   // degrees C, whole degrees
    int16_t FlapIndex = 0;  // flap lever position, 0 flaps up
    float GMT = 0;          // the simulator's time of day: hours + minutes / 100 (14:35 is 14.35)
    int16_t SimClockSeconds = 0;
    // Whether each value a page shows has a reading now (the panel's rule for the fields it
    // comes from; the time of day is GMT with the seconds): a page shows one without as
    // noreading::kText. The FMS's own sums go on with the values as they stand. Without the
    // panel's hook every value reads.
    bool FuelOnBoardReads = true, GrossWeightReads = true, OatReads = true, TimeOfDayReads = true;
    // The course to the active waypoint (CrsToActiveWaypoint, from the frame's tail slot 178).
    bool CrsToActiveWaypointReads = true;
};

struct FmsHostServices {
    // The panel's PendingCommand: sent to the peer on its next tick; a new text replaces one
    // not yet sent.
    SKYREND_HOOK(SetPendingCommand, void(const std::string&));
    // The last command handed over (kept also without a hook, for headless use and tests).
    std::string PendingCommand;

    // The panel's frame values; without the hook, Values.
    SKYREND_HOOK(Frame, FrameValues());
    FrameValues Values;
    // Month and day of the date the CDU shows: the program's wiring gives the computer's.
    SKYREND_HOOK(Today, std::pair<int, int>());
    // The panel's key command for a key code (modifier mask x 1000 + key code + 1000); without
    // it a key the FMS hands on does nothing.
    SKYREND_HOOK(KeyCommand, void(int16_t keyCode));
};

FmsHostServices& Host();
// Hands a command to the panel.
void SendPendingCommand(const std::string& command);
// The frame values of the moment.
FrameValues CurrentFrame();
// Month and day of today.
std::pair<int, int> Today();
// Month and day of the computer's date by its system clock.
std::pair<int, int> ComputerDate();

}  // namespace fms
