#pragma once
// A panel that is not the FMC master follows its master through the share, read off the
// interface thread (shell::MasterShare): whether the master's program runs, its temporary
// database (read through this PC's copy of it), and the route of each EXEC, which it takes for
// the whole panel, whatever displays it has: the map draws it and the CDU shows it. When the
// master stops, its share goes or stops answering, the route is dropped and the panel says
// why; the writes this panel makes on the share (its flag, the ND mode, the plan step) go with
// the reader's looks, and a share that stops taking them is said once.
#include <cstdint>
#include <string>

namespace fms {

// What following the master has done so far, as counts the displays compare with those of
// their last build.
struct MasterFollow {
    // The master stopped, came back or replaced its data, or its share stopped answering or
    // answers again: the route is another one (its active waypoint is looked for again).
    uint32_t dataChanges = 0;
    // This PC's copy of the master's database was made again (an edit or a new profile there).
    uint32_t copies = 0;
    // An EXEC taken.
    uint32_t routesTaken = 0;
    // The flag as it stands after the exchange: 1 while a route taken has not been answered
    // with a 0 on the share yet, else 0.
    int16_t flag = 0;
};

// One step of following the master: takes the reader's last look and begins the next. Does
// nothing on the master itself or without one. An EXEC that cannot be taken raises (error 13,
// "EXEC not taken: " and why) and is tried again a second later; the flag stays at 1.
const MasterFollow& FollowMaster();
// The route was taken on a retry since the last call (said once by the caller).
bool TakeRetryRecovered();
// Starts afresh (a new panel window, tests): the reader, what it saw and the counts are
// dropped.
void ForgetMaster();
// Waits up to ms for the look under way (tests).
void WaitForMasterLook(uint32_t ms);

inline constexpr uint32_t kExecRetryMs = 1000;

}  // namespace fms
