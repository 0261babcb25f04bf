#pragma once
// A panel that is not the FMC master reaches its master's share only from a thread of its own:
// a share on another PC can stop answering (its server gone, a mount whose process stopped),
// and every file call on it, a path lookup included, then waits for as long as the server does.
// The interface thread only asks for a look and takes what the last one found; a look that has
// not come back within the time-out is a share that does not answer.
//
// One look, in this order: the files this panel asked to write (its flag, the ND mode, the plan
// step), the share folder, the master's running mark, this panel's flag, STEP, NDMODE, EXEC,
// PROF and PERF when the flag asks for the route, and last the master's temporary database
// (copied to a folder of this PC when it has changed, and afresh by a look that read EXEC,
// whatever its size and time say, so that the displays and the FMS read a local file; copied
// after the EXEC, it is at least as new as the route). Now and then a look also tries whether
// the share still takes writes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shell/ThreadJob.h"

namespace shell {

struct MasterShareAsk {
    // \\<host>\Avionel\FMS\ (ends with "\"); empty: no share to look at.
    std::string share;
    // This panel's flag file in that folder.
    std::string flagName;
    // Files to write first: name and value (a one-value file).
    std::vector<std::pair<std::string, std::string>> writes;
    // Try whether the share takes writes.
    bool probeWrite = false;
    // Bring this PC's copy of the master's files up to date (CopyMasterFiles).
    bool copyFiles = false;
    // This panel has not taken a route of the master's run yet: an EXEC the master made since
    // it started is read whatever the flag says (the flag of a panel that joins after the
    // EXEC was reset by its own share check).
    bool joining = false;
    // The state (files, sizes, times of change) of the EXEC, PROF and PERF this panel took
    // last: a whole publication of the run written since is read whatever the flag says, as
    // the master may have set the flag again between this panel's read of it and its reset
    // (which then took it back).
    std::string publicationTaken;
};

// What one look at the share read (the master share check's outcome, which says whether there
// is a master at all, is modClient::MasterShareLook).
struct MasterShareReading {
    // The share's FMS folder is there.
    bool found = false;
    // Native paths as this PC reaches them (what the user is told).
    std::string folder, tempPath, flagPath;
    // The master's program holds its running mark.
    bool running = false;
    // Asking the mark failed with this errno (ENOLCK: the mount carries no file locks).
    int lockError = 0;
    // When the master's program took its running mark (its time of change), empty when it
    // does not run: each run of the master has its own, whatever the looks saw in between.
    std::string runStart;
    // The identity of the master's temporary database ("device:inode"), empty when it is not
    // there; the master's restart makes a new file.
    std::string tempIdentity;
    // This PC's copy of that database as of this look, empty when there is none (no master
    // running, no file); what it failed with when it could not be made. A look that reads the
    // exchange files copies the database afresh: the file's size and time as a mount reports
    // them may be those of before its last change.
    std::string mirror;
    uint64_t mirrorGeneration = 0;
    std::string mirrorError;
    int mirrorFileError = 0;
    // The first value of this panel's flag file, of STEP and of NDMODE.
    std::string flag, step, ndMode;
    // The copy of the master's files was brought up to date: why a file of it could not be
    // ("" when all went well).
    std::optional<std::string> filesError;
    // The flag asked for the route, or this panel joined after the master's EXEC (joined):
    // EXEC, PROF and PERF as read, and why one of them could not be read ("PROF: ..." for
    // the others).
    bool execRead = false, joined = false;
    // The flag asks for the route, but the EXEC there was written by a run of the master
    // before the one that runs now: nothing was read, the flag is to be put back.
    bool flagOfARunBefore = false;
    std::string exec, prof, perf;
    // The state of EXEC, PROF and PERF as the look found them before reading them; empty
    // while one is missing or the master is writing them.
    std::string publication;
    // The files read were one publication: its state was whole before the reads and the same
    // after them (else the master wrote while they were read).
    bool readWhole = false;
    std::optional<std::string> execError, otherError;
    // The writes asked for: the file as this PC reaches it, the value and the errno (0:
    // written).
    struct Written {
        std::string name, path;
        int error = 0;
        std::string value;
    };
    std::vector<Written> written;
    // A write probe ran: its errno (0: the share takes writes).
    std::optional<int> probe;
};

class MasterShareReader {
  public:
    MasterShareReader();
    ~MasterShareReader();
    MasterShareReader(const MasterShareReader&) = delete;
    MasterShareReader& operator=(const MasterShareReader&) = delete;

    // The look that has come back since the last call, once. Otherwise a new look is begun
    // when none is under way and the last began at least kRefreshMs ago (the writes queued go
    // with it), and nothing is returned. nowMs is the loop's tick count.
    std::optional<MasterShareReading> Poll(const MasterShareAsk& ask, uint32_t nowMs);
    // A look has been under way for kTimeoutMs or longer: the share does not answer.
    bool NotAnswering(uint32_t nowMs) const;
    // A file to write with the next look (the last value asked for a name wins).
    void QueueWrite(const std::string& name, const std::string& value);
    // The same, unless a value for the name is queued already (a write tried again after the
    // share refused it gives way to a newer one).
    void QueueWriteAgain(const std::string& name, const std::string& value);
    // Waits up to ms for a look under way to come back (tests).
    void WaitForLook(uint32_t ms);
    // The folder of this PC that holds the copy of the master's temporary database.
    const std::string& MirrorFolder() const;
    // STEP and NDMODE as the last look that came back read them (empty before one came back).
    const std::string& LastStep() const { return lastStep_; }
    const std::string& LastNdMode() const { return lastNdMode_; }

    static constexpr uint32_t kRefreshMs = 500;
    static constexpr uint32_t kTimeoutMs = 2000;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<ThreadJob<MasterShareReading>> job_;
    std::vector<std::pair<std::string, std::string>> queued_;
    uint32_t startedAt_ = 0;
    bool everStarted_ = false;
    std::string lastStep_, lastNdMode_;
};

// The program's one reader (made on first use); ResetMasterShare() drops it, and a look still
// hanging on a dead share then ends on its own.
MasterShareReader& MasterShare();
void ResetMasterShare();

// This PC's copies of the master's data (the temporary database's folder and the files'
// folder) removed: the program ends (Exit, a signal, the display lost all end through
// shell::EndProgram, which runs this as a step of its own once a folder was made), and ends
// without its destructors.
void RemoveMasterCopies();
// The copy folders in the temporary folder (the system's when empty) that a program of this
// user left which runs no more (killed, the power gone), removed; the folders removed.
std::vector<std::string> RemoveStaleMasterCopies(const std::string& tempFolder = "");

// A one-value file of the FMC master's share (the ND mode, the plan step): on a panel of
// another PC's master written with the reader's next look (what became of it is said by the
// one who follows the master, fms::FollowMaster), on the master itself at once, and not at all
// without a master. A lost value is not reported.
void WriteMasterShareValue(const std::string& name, const std::string& value);

// This PC's copy of the files of the master's share that its FMS reads (plan.cfg, the trips of
// plan\, the aircraft folders of acft\), so that a panel of another PC's master reads them
// from a local folder: a native folder ending in "/", made on first use, removed when the
// program ends. Empty when no folder could be made.
std::string MasterFilesCopy();
// Brings that copy up to date with the share ("\\<host>\Avionel\FMS\"): a file changed since
// it was copied (its size or time) is copied again, one gone from the share is removed; the
// copy of another share is dropped first. Runs on any thread, one copy at a time; "" or why a
// file could not be copied.
std::string CopyMasterFiles(const std::string& share);

// One look at the share, as the reader's thread makes it (tests call it directly). The copy
// of the temporary database goes into mirrorFolder, made again only when the master's file has
// changed since the copy of lastMirrored (its identity, size and time), which is updated.
MasterShareReading LookAtShare(const MasterShareAsk& ask, const std::string& mirrorFolder,
                               std::string& lastMirrored, uint64_t& mirrorGeneration);

}  // namespace shell
