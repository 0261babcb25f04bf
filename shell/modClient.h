#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/ThreadJob.h"

namespace forms {
class ListControl;
}

namespace modClient {

// A result that is a Single on one branch and a Double on another. Callers that only need
// the value widen it; callers that turn it into text must keep the kind, because a Single
// and a Double of the same value print differently.
struct SingleOrDouble {
    double Value = 0;
    bool IsSingle = true;
    operator double() const { return Value; }
};

// Rounding family: round-half-up on the truncated value (negative values are truncated
// toward zero, -2.7 gives -2), all in single precision.
int16_t RoundToInt(const float& x);  // error 6 when the result leaves the 16-bit range
float RoundHalfUp(const float& x);
float RoundTo2(float& x);  // x becomes round-half-up of x * 100
float RoundToDecimals(float x, int16_t n);

// Radio frequency step snapping; x is left holding x * 10 by the first two.
SingleOrDouble SnapNavFraction(float& x);
SingleOrDouble SnapComFraction(float& x);
SingleOrDouble FloorToHalf(const float& x);

// Check of a text typed into a numeric box: the text when it is a valid entry, else the text
// without its last character; "0" for the empty text. Mode 0 allows one decimal separator,
// mode 1 none, any other mode any number.
std::string FilterNumericText(const std::string& text, int32_t& mode, bool& allowMinus);

// The sub-panel list's entry an axis value picks (32767 the first, -32768 the last) among count
// entries; -1 when the list is empty.
int16_t SubPanelOfAxis(int16_t value, int16_t count);

// The text after the last "\"; the empty text when there is none.
std::string FileNameOfPath(const std::string& path);

// --- Start-up and file checks (the start itself: mainwindow/modClient.h) -----------------------

// The start's reset of this PC's temporary database: a fresh copy of its template renamed over
// "temp.mdb" in this PC's own FMS share; any failure leaves both files as they were.
void ResetTempDatabase();

// One run-time file the program needs: the name the program knows it by and the file of this
// platform that stands in for it, looked for in the system folder.
struct SystemFile {
    const char* knownAs;
    const char* file;
};
// The run-time files checked at start, in their order.
const std::vector<SystemFile>& SystemFileList();
// Step 1-4 of the start: ends the program with the missing-file message at the first file
// not found.
void CheckSystemFiles();

// Write test (writeTest True: a test file is written, read back and deleted; its name is
// unique, so no file of the user is touched) or read test of a folder; a failure shows the
// file-access message and ends the program.
void CheckFileAccess(const std::string& path, bool writeTest);

// Whether a folder takes a file (the write test above, without its message and end): 0, or the
// errno of the step that failed.
int WriteAccessError(const std::string& path);
// "cannot write to <native path>: the share is read-only", or the reason of another error.
std::string CannotWriteText(const std::string& nativePath, int error);

// The master share check's look at the share of frmPanel.FMC (frmMainClient.CheckMasterShare
// says what it found): HasMaster and IsMaster set from it, this PC's flag file written with "0"
// when the share is there and takes files. NotWritable: the share is there but a file cannot be
// written to it (*error the errno); this PC then goes on without a master, as with a missing
// share.
enum class MasterShareLook { Missing, NotWritable, Found };
MasterShareLook LookAtMasterShare(int* error = nullptr);

// The same check in two halves, so that the file calls on the share run off the interface
// thread: what the check found of one master's share (file calls only, on any thread: its
// folder, the write test, this PC's flag written with "0", and on a panel of another PC's
// master the copy of the master's files brought up to date) ...
struct MasterShareFinding {
    std::string fmc, share, ndFile;
    bool thisPc = false;
    MasterShareLook look = MasterShareLook::Missing;
    int error = 0;
    // The share folder as this PC reaches it ("" when it is not there).
    std::string shown;
};
MasterShareFinding FindMasterShare(MasterShareFinding asked);
// ... and that finding taken into the FMC link (HasMaster, IsMaster, FmcCheck), on the
// interface thread; a finding for another master than the one now named is no master.
MasterShareLook TakeMasterShareFinding(const MasterShareFinding& found, int* error = nullptr);
// What to look for: the share of the FMC link's master as it is now named.
MasterShareFinding MasterShareAsked();

// One master share check at a time on a thread of its own; one that hangs on a share that
// does not answer is left to end on its own, and no second is begun for the same share while
// it hangs.
class MasterShareCheck {
  public:
    // Begins the check of the master now named, unless one of it is under way.
    void Begin();
    // A check has been begun and its finding not taken yet.
    bool Busy() const;
    // Waits up to ms for the check under way; true when it has come back.
    bool Wait(uint32_t ms);
    // The finding once it has come back, once.
    std::optional<MasterShareFinding> Take();

  private:
    std::shared_ptr<shell::ThreadJob<MasterShareFinding>> job_;
    // The master the check under way looks for.
    std::string asked_;
};

// The folder the system's shared libraries live in, without a trailing separator.
std::string SystemFolder();

// When no file or folder of that name exists: "<path> not found" and the end of the program.
void RequireFile(const std::string& path);

// True when a file or folder of that name exists.
bool PathExists(const std::string& path);

// Selects a combo box entry without raising its Click event.
void SetComboIndex(forms::ListControl& box, int16_t index);

// The owner of the main window's window timers (timer id 0: the data clock).
const void* MainWindowOwner();

}  // namespace modClient
