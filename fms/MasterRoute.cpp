#include "fms/MasterRoute.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "fms/ExchangeFiles.h"
#include "fms/MasterRouteCdu.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/modPlanning.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/FileReplace.h"
#include "platform/win32/MessageLoop.h"
#include "shell/MasterShare.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace fms {

namespace {

struct FollowState {
    MasterFollow out;
    // What the last look said of the master: "stopped", "running" and its database's
    // identity, or "silent" while the share does not answer.
    std::string data;
    uint64_t copyGeneration = 0;
    // The last flag read and the native FMS folder last seen.
    int16_t lastFlag = 0;
    std::string folder;
    // A write the share refused as read-only: said once (naming that file), the flag tried
    // again at the share's pace, the recovery said too.
    bool readOnly = false;
    std::string readOnlyPath;
    uint32_t retryAt = 0;
    // An EXEC that did not load: when to try it again.
    bool execRetryPending = false;
    uint32_t execRetryAt = 0;
    bool retryRecovered = false;
    // The share does not answer: said once.
    std::string silentText;
    // The master's database could not be copied: said once.
    std::string copyFailure;
    // The mount carries no file locks: said once.
    std::string noLocksText;
    // When the share was last tried for writes.
    bool started = false;
    uint32_t probedAt = 0;
    // A route of the master's run that is on now has been taken (or the run has none).
    bool takenThisRun = false;
};

FollowState& State() {
    static FollowState s;
    return s;
}

bool PanelOfAnotherMaster() {
    const shell::FmcLink& fmc = shell::G().Fmc;
    return fmc.HasMaster && !fmc.IsMaster;
}

// The flag file's number: 0 for anything that is not a whole number.
int16_t FlagValue(const std::string& text) {
    std::optional<double> v = vb::TryCDbl(vb::Trim(text));
    if (!v || !(std::fabs(*v) < 32767.5)) return 0;
    return vb::CInt(*v);
}

void Say(const std::string& text) {
    planning::Log(text);
    planning::StatusText(2, text);
}

void Unsay(std::string& said, const std::string& line) {
    if (said.empty()) return;
    planning::ClearStatusText(2, said);
    said.clear();
    if (!line.empty()) planning::Log(line);
}

// The master cannot be reached or has stopped: its route is none of this panel's.
void DropRoute() {
    planning::FlightplanLegs().assign(1, FlightplanLeg{});
    planning::Fms().IsExecuted = false;
    DropMastersRouteFromCdu();
}

// What became of a write on the share (a file or the write probe of its folder). A flag that
// could not be put back is tried again at the share's pace.
void NoteWrite(FollowState& st, const std::string& path, int error, uint32_t now, bool flag) {
    if (error == 0) {
        if (st.readOnly) {
            planning::ClearStatusText(2, modClient::CannotWriteText(st.readOnlyPath, EROFS));
            planning::Log("can write to " + st.readOnlyPath + " again");
        }
        st.readOnly = false;
        return;
    }
    // Any other failure is a lost value, as when the share has gone.
    if (!modMain::IsReadOnlyError(error)) return;
    if (!st.readOnly) {
        st.readOnlyPath = path;
        Say(modClient::CannotWriteText(path, error));
        st.retryAt = now + modMain::kShareRetryMs;
    }
    st.readOnly = true;
    if (flag) st.retryAt = now + modMain::kShareRetryMs;
}

void NoteLocks(FollowState& st, const shell::MasterShareLook& look) {
    if (look.lockError == 0) {
        Unsay(st.noLocksText, "");
        return;
    }
    if (!st.noLocksText.empty()) return;
    st.noLocksText = modMain::NoFileLocksText(
        look.folder + "/" + modMain::kRunningFile, look.lockError);
    Say(st.noLocksText);
}

void Silent(FollowState& st) {
    if (!st.silentText.empty()) return;
    const std::string folder = st.folder.empty() ? shell::G().Fmc.FMCShare : st.folder;
    st.silentText = "The FMC master's share " + folder +
                    " does not answer: no route until it answers again";
    Say(st.silentText);
    // That the master's data are not there is what this says already.
    planning::Panel().MasterDataMissing = true;
    planning::Panel().MasterRunning = false;
    planning::Panel().MasterTempCopy.clear();
    st.data = "silent";
    ++st.out.dataChanges;
    DropRoute();
}

void TakeRoute(FollowState& st, std::vector<FlightplanLeg> legs, const shell::MasterShareLook& look) {
    planning::FlightplanLegs() = std::move(legs);
    planning::Fms().IsExecuted = true;
    std::optional<std::vector<FlightplanLeg>> profile = ParseExchangeFile(look.prof);
    // A master that writes no figures yet: its pages' figures stay this panel's own.
    const std::optional<MasterFigures> figures = ParseFiguresFile(look.perf);
    ShowMastersRouteOnCdu(profile ? *profile : planning::FlightplanLegs(),
                          figures ? &*figures : nullptr);
    st.takenThisRun = true;
    ++st.out.routesTaken;
}

void Apply(FollowState& st, const shell::MasterShareLook& look, uint32_t now) {
    if (!st.silentText.empty()) {
        Unsay(st.silentText, "The FMC master's share " + look.folder + " answers again");
        planning::Panel().MasterDataMissing = false;
    }
    st.folder = look.folder;
    for (const shell::MasterShareLook::Written& w : look.written)
        NoteWrite(st, w.path, w.error, now, w.name == shell::G().Fmc.NDFile);
    if (look.probe) NoteWrite(st, look.folder, *look.probe, now, false);
    if (look.found) NoteLocks(st, look);

    const bool running = look.found && look.running;
    const std::string data = running ? "running " + look.tempIdentity : "stopped";
    planning::PanelServices& panel = planning::Panel();
    panel.MasterRunning = running;
    panel.MasterTempShown = look.tempPath;
    panel.MasterTempCopy = look.mirror;
    // A database that cannot be copied (damaged, cut short) is said once and left out.
    if (!look.mirrorError.empty()) {
        panel.MasterTempCopy.clear();
        // What this says already: not "not there yet" as well.
        panel.MasterDataMissing = true;
        const std::string text = planning::DamagedTempDatabaseText(look.tempPath, look.mirrorError);
        if (text != st.copyFailure) Say(text);
        st.copyFailure = text;
    } else if (!look.mirror.empty()) {
        st.copyFailure.clear();
    }
    if (data != st.data) {
        st.data = data;
        ++st.out.dataChanges;
        // Another run of the master (or none): the route to take is that run's.
        st.takenThisRun = false;
        if (!running) DropRoute();
    }
    if (look.mirrorGeneration != st.copyGeneration) {
        st.copyGeneration = look.mirrorGeneration;
        ++st.out.copies;
    }

    st.lastFlag = FlagValue(look.flag);
    // Joined after the master's EXEC: that route is taken as the flag would have brought it.
    const bool joined = st.lastFlag < 1 && look.joined;
    if (st.lastFlag < 1 && !joined) return;
    const bool waiting = st.readOnly && static_cast<int32_t>(now - st.retryAt) < 0;
    // The route of a master that has stopped is not taken, and its flag is put back, so that
    // the master's next run starts from its own data.
    if (!running) {
        if (!joined && !waiting) shell::MasterShare().QueueWrite(shell::G().Fmc.NDFile, " 0 ");
        return;
    }
    // Until the 1 can be put back it is the route taken already.
    if ((waiting && !joined) || !look.execRead) return;
    // A route that did not load is tried again a little later, not on every look.
    if (st.execRetryPending && static_cast<int32_t>(now - st.execRetryAt) < 0) return;
    const bool retry = st.execRetryPending;
    st.execRetryPending = true;
    st.execRetryAt = now + kExecRetryMs;
    if (look.execError) {
        // The run's EXEC gone since: nothing to join.
        if (joined) {
            st.execRetryPending = false;
            st.takenThisRun = true;
            return;
        }
        throw vb::Error(vb::err::FileNotFound, "EXEC: " + *look.execError);
    }
    std::string why;
    std::optional<std::vector<FlightplanLeg>> legs = ParseExchangeFile(look.exec, &why);
    if (!legs) vb::Raise(vb::err::TypeMismatch, "EXEC not taken: " + why);
    st.execRetryPending = false;
    if (retry) st.retryRecovered = true;
    TakeRoute(st, std::move(*legs), look);
    if (joined) return;
    st.out.flag = 1;
    shell::MasterShare().QueueWrite(shell::G().Fmc.NDFile, " 0 ");
}

}  // namespace

const MasterFollow& FollowMaster() {
    FollowState& st = State();
    st.out.flag = 0;
    if (!PanelOfAnotherMaster()) return st.out;
    const uint32_t now = win32::GetTickCount();
    if (!st.started) {
        st.started = true;
        st.probedAt = now;
    }
    const shell::FmcLink& fmc = shell::G().Fmc;
    shell::MasterShareAsk ask;
    ask.share = fmc.FMCShare;
    ask.flagName = fmc.NDFile;
    ask.probeWrite = now - st.probedAt >= modMain::kShareRetryMs;
    // The master's files this panel's FMS reads are copied again at the same pace.
    ask.copyFiles = ask.probeWrite;
    ask.joining = !st.takenThisRun;
    shell::MasterShareReader& reader = shell::MasterShare();
    std::optional<shell::MasterShareLook> look = reader.Poll(ask, now);
    if (!look) {
        if (reader.NotAnswering(now)) Silent(st);
        // A 1 that could not be put back stays the route taken.
        if (st.readOnly && st.lastFlag >= 1 && planning::Panel().MasterRunning == true &&
            static_cast<int32_t>(now - st.retryAt) < 0)
            st.out.flag = 1;
        return st.out;
    }
    if (look->probe) st.probedAt = now;
    Apply(st, *look, now);
    return st.out;
}

bool TakeRetryRecovered() {
    const bool was = State().retryRecovered;
    State().retryRecovered = false;
    return was;
}

void ForgetMaster() {
    FollowState& st = State();
    // What the user was told goes with it.
    Unsay(st.silentText, "");
    Unsay(st.noLocksText, "");
    st = FollowState{};
    shell::ResetMasterShare();
    planning::Panel().MasterRunning.reset();
    planning::Panel().MasterTempCopy.clear();
    planning::Panel().MasterTempShown.clear();
}

void WaitForMasterLook(uint32_t ms) {
    shell::MasterShare().WaitForLook(ms);
}

}  // namespace fms
