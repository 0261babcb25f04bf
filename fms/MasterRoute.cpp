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
#include "platform/dao/Dao.h"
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

// The route a panel takes from its master: the legs of one EXEC with the profile (PROF) and the
// figures (PERF) the master wrote with them, and the trip's airports its database holds with
// them (the master writes those rows before the files). It is taken whole, when all three read
// sound and the database names the route's airports, and it is all the panel shows of the
// master's route: the map and its corner, every CDU page.
struct MastersRoute {
    std::vector<FlightplanLeg> legs, profile;
    MasterFigures figures;
    std::vector<planning::AirportRow> airports;
};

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
    // That the master's data are not there yet, as the status bar says it now (empty while it
    // does not): drawn from the rest of this state after every look (SayMastersData).
    std::string notThereText;
    // The values of this panel's the share refused as read-only: asked again with the next
    // write probe.
    std::vector<std::pair<std::string, std::string>> refused;
    // When the share was last tried for writes.
    bool started = false;
    uint32_t probedAt = 0;
    // A route of the master's run that is on now has been taken (or the run has none).
    bool takenThisRun = false;
    // The state of the publication last taken (shell::MasterShareAsk::publicationTaken).
    std::string publicationTaken;
    // The route shown, kept whole: put back when something of this PC's own replaced it (an
    // FMS made anew starts without a route).
    std::optional<MastersRoute> shown;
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

// The route of the files one look read; nullopt and why (the file named) when one of them is
// not sound.
std::optional<MastersRoute> ReadRoute(const shell::MasterShareReading& look, std::string& why) {
    if (look.otherError) {
        why = *look.otherError;
        return std::nullopt;
    }
    MastersRoute route;
    std::string what;
    std::optional<std::vector<FlightplanLeg>> legs = ParseExchangeFile(look.exec, &what);
    if (!legs) {
        why = "EXEC: " + what;
        return std::nullopt;
    }
    std::optional<std::vector<FlightplanLeg>> profile = ParseExchangeFile(look.prof, &what);
    if (!profile) {
        why = "PROF: " + what;
        return std::nullopt;
    }
    std::optional<MasterFigures> figures = ParseFiguresFile(look.perf, &what);
    if (!figures) {
        why = "PERF: " + what;
        return std::nullopt;
    }
    // Three sound files of two publications (the master wrote while they were read, or one
    // of its writes failed) are none.
    if (!look.readWhole) {
        why = "EXEC, PROF and PERF: not of one publication (the master was writing them)";
        return std::nullopt;
    }
    // The airports from this PC's copy of the master's database, made by the same look after
    // it read the files: one that names none (the master's database not written yet, or its
    // copy failed) is no whole publication, and is tried again.
    if (!look.mirror.empty() && look.mirrorError.empty()) {
        try {
            dao::OpenOptions readOnly;
            readOnly.readOnly = true;
            const std::shared_ptr<dao::Database> temp = dao::Database::Open(look.mirror, readOnly);
            route.airports = planning::ReadAirportRows(*temp);
            temp->Close();
        } catch (const dao::DaoError& e) {
            why = "temp.mdb: " + e.Description();
            return std::nullopt;
        }
    }
    if (!planning::NameTheTripsAirports(route.airports)) {
        why = "temp.mdb: no airports of the route";
        return std::nullopt;
    }
    route.legs = std::move(*legs);
    route.profile = std::move(*profile);
    route.figures = std::move(*figures);
    return route;
}

// The route shown from now on, or none (the master cannot be reached, has stopped or runs
// without one): the legs, the CDU's pages and figures, and the active waypoint with its
// distance, which the route taken gives again (its first leg after the start).
void ShowRoute(FollowState& st, const MastersRoute* route) {
    if (route != (st.shown ? &*st.shown : nullptr)) {
        if (route)
            st.shown = *route;
        else
            st.shown.reset();
    }
    planning::Fms().DxToActiveWaypoint = 0;
    planning::Fms().DxFrom = planning::DxSource::None;
    planning::Panel().ActiveWaypoint.clear();
    if (!route) {
        planning::FlightplanLegs().assign(1, FlightplanLeg{});
        planning::Fms().IsExecuted = false;
        DropMastersRouteFromCdu();
        return;
    }
    planning::FlightplanLegs() = route->legs;
    planning::Fms().IsExecuted = true;
    ShowMastersRouteOnCdu(route->profile, &route->figures, route->airports);
}

void DropRoute(FollowState& st) {
    ShowRoute(st, nullptr);
}

// The route shown stands as it was taken: one that this PC's FMS replaced since (made anew,
// it starts without a route) is put back whole.
void KeepRouteShown(FollowState& st) {
    if (!st.shown) return;
    if (planning::Fms().IsExecuted && planning::FlightplanLegs().size() == st.shown->legs.size())
        return;
    ShowRoute(st, &*st.shown);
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

// A mount that carries no file locks hides whether the master runs: that is the cause the
// user is told and keeps seeing (not "not there yet" after it), until the mount carries them.
void NoteLocks(FollowState& st, const shell::MasterShareReading& look) {
    if (look.lockError == 0) {
        Unsay(st.noLocksText, "");
        return;
    }
    if (!st.noLocksText.empty()) return;
    st.noLocksText =
        modMain::NoFileLocksText(look.folder + "/" + modMain::kRunningFile, look.lockError);
    Say(st.noLocksText);
}

void Silent(FollowState& st) {
    if (!st.silentText.empty()) return;
    const std::string folder = st.folder.empty() ? shell::G().Fmc.FMCShare : st.folder;
    st.silentText =
        "The FMC master's share " + folder + " does not answer: no route until it answers again";
    Say(st.silentText);
    planning::Panel().MasterRunning = false;
    planning::Panel().MasterTempCopy.clear();
    st.data = "silent";
    ++st.out.dataChanges;
    DropRoute(st);
}

// What the share said of itself: it answers again, the writes asked for, its locks.
void NoteShare(FollowState& st, const shell::MasterShareReading& look, uint32_t now) {
    if (!st.silentText.empty())
        Unsay(st.silentText, "The FMC master's share " + look.folder + " answers again");
    st.folder = look.folder;
    for (const shell::MasterShareReading::Written& w : look.written) {
        const bool flag = w.name == shell::G().Fmc.NDFile;
        NoteWrite(st, w.path, w.error, now, flag);
        // A value of this panel's (the ND mode, the plan step) that a read-only share refused
        // goes again at the share's pace, until it is written or a newer one replaces it.
        if (!flag && modMain::IsReadOnlyError(w.error)) st.refused.emplace_back(w.name, w.value);
    }
    if (look.probe) NoteWrite(st, look.folder, *look.probe, now, false);
    if (look.found) NoteLocks(st, look);
}

// What the look found of the master's program and its database; whether it runs. Another run
// of the master, or none, has a route of its own to take: the one shown goes when it stops.
bool NoteMaster(FollowState& st, const shell::MasterShareReading& look) {
    const bool running = look.found && look.running;
    const std::string data =
        running ? "running " + look.runStart + " " + look.tempIdentity : "stopped";
    planning::PanelServices& panel = planning::Panel();
    panel.MasterRunning = running;
    panel.MasterTempShown = look.tempPath;
    panel.MasterTempCopy = look.mirror;
    // A database that cannot be copied (damaged, cut short) is said once and left out.
    if (!look.mirrorError.empty()) {
        panel.MasterTempCopy.clear();
        const std::string text = planning::DamagedTempDatabaseText(look.tempPath, look.mirrorError);
        if (text != st.copyFailure) {
            Unsay(st.copyFailure, "");
            Say(text);
        }
        st.copyFailure = text;
    } else {
        // Copied since, or nothing to copy (the master does not run): the failure is over.
        Unsay(st.copyFailure, "");
    }
    // A restart over between two looks is another run all the same: what it has is its own.
    if (data != st.data) {
        st.data = data;
        ++st.out.dataChanges;
        st.takenThisRun = false;
        st.publicationTaken.clear();
        if (!running || st.shown) DropRoute(st);
    }
    if (look.mirrorGeneration != st.copyGeneration) {
        st.copyGeneration = look.mirrorGeneration;
        ++st.out.copies;
        // Without a route the pages show the master's aircraft as its database has it.
        if (!st.shown) ShowMastersAircraftOnCdu();
    }
    return running;
}

// What a look offers of the route: nothing to take, the flag of a stopped master to put back,
// the EXEC the flag asks for, or the EXEC of the master's run this panel joined after.
enum class Offer { Nothing, PutFlagBack, Flagged, Joined };

Offer OfferOf(const FollowState& st, const shell::MasterShareReading& look, bool running,
              uint32_t now) {
    const bool flagged = st.lastFlag >= 1;
    if (!flagged && !look.joined) return Offer::Nothing;
    // A flag that could not be put back stays the route taken until the share's next try.
    const bool waiting = st.readOnly && static_cast<int32_t>(now - st.retryAt) < 0;
    // The route of a master that has stopped is not taken, and its flag is put back, so that
    // the master's next run starts from its own data.
    // A mount without locks cannot tell a stopped master from one that runs: the flag stays
    // for the route it asks for.
    if (!running)
        return flagged && !waiting && look.lockError == 0 ? Offer::PutFlagBack : Offer::Nothing;
    // So is the flag of an EXEC a run before wrote: the run on now has published nothing yet.
    if (look.flagOfARunBefore) return waiting ? Offer::Nothing : Offer::PutFlagBack;
    if ((waiting && flagged) || !look.execRead) return Offer::Nothing;
    // A route that did not load is tried again a little later, not on every look.
    if (st.execRetryPending && static_cast<int32_t>(now - st.execRetryAt) < 0)
        return Offer::Nothing;
    return flagged ? Offer::Flagged : Offer::Joined;
}

// The EXEC offered, with its PROF and PERF: taken whole, or nothing of it and said (raised,
// tried again a second later); the route shown before stays.
void TakeExec(FollowState& st, const shell::MasterShareReading& look, Offer offer, uint32_t now) {
    const bool retry = st.execRetryPending;
    st.execRetryPending = true;
    st.execRetryAt = now + kExecRetryMs;
    if (look.execError) {
        // The run's EXEC gone since: nothing to join.
        if (offer == Offer::Joined) {
            st.execRetryPending = false;
            st.takenThisRun = true;
            return;
        }
        throw vb::Error(vb::err::FileNotFound, "EXEC: " + *look.execError);
    }
    std::string why;
    const std::optional<MastersRoute> route = ReadRoute(look, why);
    if (!route) vb::Raise(vb::err::TypeMismatch, "EXEC not taken: " + why);
    st.execRetryPending = false;
    if (retry) st.retryRecovered = true;
    ShowRoute(st, &*route);
    st.takenThisRun = true;
    st.publicationTaken = look.publication;
    ++st.out.routesTaken;
    if (offer == Offer::Joined) return;
    st.out.flag = 1;
    shell::MasterShare().QueueWrite(shell::G().Fmc.NDFile, " 0 ");
}

// What the status bar says of the master's data is a view of the state the panel is in: nothing
// while it draws a route taken, nor while it says a cause of the share's that keeps the data
// away (the share does not answer, carries no locks, its database cannot be copied); else,
// while the master does not run or its database has not been copied, that the data are not
// there yet. Said in the log each time it comes.
void SayMastersData(FollowState& st) {
    const planning::PanelServices& panel = planning::Panel();
    const bool there = panel.MasterRunning == true && !panel.MasterTempCopy.empty();
    const bool causeSaid =
        !st.silentText.empty() || !st.noLocksText.empty() || !st.copyFailure.empty();
    const std::string word = st.shown || causeSaid || there
                                 ? std::string()
                                 : planning::MasterDataText(panel.MasterTempShown);
    if (word == st.notThereText) return;
    Unsay(st.notThereText, "");
    if (word.empty()) return;
    st.notThereText = word;
    Say(word);
}

void Apply(FollowState& st, const shell::MasterShareReading& look, uint32_t now) {
    NoteShare(st, look, now);
    const bool running = NoteMaster(st, look);
    // Said before a route is offered: an EXEC not taken raises, and leaves the route shown.
    SayMastersData(st);
    st.lastFlag = FlagValue(look.flag);
    const Offer offer = OfferOf(st, look, running, now);
    if (offer == Offer::PutFlagBack) shell::MasterShare().QueueWrite(shell::G().Fmc.NDFile, " 0 ");
    if (offer == Offer::Flagged || offer == Offer::Joined) TakeExec(st, look, offer, now);
    SayMastersData(st);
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
    if (ask.probeWrite) {
        for (const auto& [name, value] : st.refused)
            shell::MasterShare().QueueWriteAgain(name, value);
        st.refused.clear();
    }
    // The master's files this panel's FMS reads are copied again at the same pace.
    ask.copyFiles = ask.probeWrite;
    ask.joining = !st.takenThisRun;
    ask.publicationTaken = st.publicationTaken;
    KeepRouteShown(st);
    shell::MasterShareReader& reader = shell::MasterShare();
    std::optional<shell::MasterShareReading> look = reader.Poll(ask, now);
    if (!look) {
        if (reader.NotAnswering(now)) {
            Silent(st);
            SayMastersData(st);
        }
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
    Unsay(st.notThereText, "");
    Unsay(st.copyFailure, "");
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
