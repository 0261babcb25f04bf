#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ShellGlobals.h"

namespace forms {
class ListControl;
}

namespace modMain {

// --- Log and files -------------------------------------------------------------------------

// Appends the text as one line (CR LF) to txt\log.txt of the text folder. Never throws: a
// log that cannot be written (missing or read-only txt folder) loses the line, not the run, and
// is said once, on the standard error and in status panel 2, until a line goes in again.
void WriteLog(const std::string& text);

// A save that failed, told to the user in a box and status panel 2 and written to the log as
// what + ": " + file + " could not be saved", the file as this system writes paths, with the
// reason the file layer gave (win32::LastFileError) in brackets when it gave one. The file
// itself was left as it was.
void ReportSaveFailure(const std::string& what, const std::string& file);
// How many saves have failed in this run: the exit ends with a failure status when one of its
// own saves failed.
int SaveFailureCount();
// From now on a save that fails is logged and said in status panel 2 as before, but shows no
// box: its text is kept for the caller, which says them all at once (the exit, whose saves must
// all run, none of them held by a box that nobody answers).
void HoldSaveFailureBoxes();
// The texts held since HoldSaveFailureBoxes, which ends there: a failure shows its box again.
std::vector<std::string> TakeHeldSaveFailures();

// The log file's path as the program builds it (TextPath + "\log.txt").
std::string LogFilePath();

// True when an ordinary file matches the path; wildcards match as in a folder listing.
bool FileExists(const std::string& path);

// Whether a name matches a Windows wildcard pattern ("*", "?"; "*.*" also matches names
// without a dot), letter case ignored.
bool WildcardMatch(std::string_view pattern, std::string_view name);

// The text after the last "\"; the whole path when it holds none.
std::string TrimToFileName(const std::string& path);

// The folder part up to and including the last "\"; name receives the rest.
std::string SplitPath(const std::string& path, std::string& name);

// The user's documents folder; empty when it cannot be told.
std::string MyDocumentsFolder();

// The common-files folder; empty when it cannot be told.
std::string CommonFilesFolder();

// Opens a document with the desktop's "open" action; failures are reported with the
// browser messages.
void OpenDocument(const std::string& file);

// --- Dialogs and lists ---------------------------------------------------------------------

// Shows the colour dialog on backColor (on dark blue when that is no plain colour). When another
// colour is chosen, sets backColor to it and returns true; on Cancel, or OK on the colour it
// opened on, leaves it and returns false.
bool ChooseBackColor(int32_t& backColor);

// The file-open dialog with a filter given as "description|pattern|..." (or ";"); returns the
// chosen path or the empty text.
std::string ShowOpenFileDialog(std::string& initialFolder, std::string& filter, std::string& title);

// The filter entries (description, pattern) that ShowOpenFileDialog offers for a filter text.
std::vector<std::pair<std::string, std::string>> OpenFileFilterEntries(const std::string& filter);

// Selects the box entry that stands for the value: below 12 the value is the index; else the
// first equal entry of the list; else the value is stored into entry 0 and 0 is selected.
void SelectListValue(int32_t value, std::vector<int32_t>& list, forms::ListControl& box);
// The index SelectListValue selects (and the list change it makes), without a box.
int32_t SelectListIndex(int32_t value, std::vector<int32_t>& list);

// --- Locale --------------------------------------------------------------------------------

// The user's decimal separator as text; empty when none is set.
std::string GetDecimalSeparator();

// --- Numbers and text ----------------------------------------------------------------------

float FahrenheitToCelsius(float t);
float CelsiusToFahrenheit(float t);
// Radians; arguments outside -1..1 are pulled inside and written back.
double ArcCos(double& x);
// Radians; 1 and -1 give +-pi/2; values a rounding error outside the range are pulled in as
// ArcCos does; anything further outside gives 0, which the drift-angle display relies on.
double ArcSin(double x);
float TextCenterOffset(const std::string& text, float width, const float& base);
// Sorts entries 1..count of the list ascending with a diminishing-gap insertion sort seeded
// by the caller's gap, which is halved to 0 and left there.
void SortAngles(std::vector<float>& list, float& gap, int16_t& count);
// Shortest text of a Single with "." as decimal separator.
std::string NumToDotText(float x);

std::string ReplaceAll(const std::string& text, char find, const std::string& replacement);
std::string NextField(std::string& line, char separator);
std::string TextAfter(const std::string& text, char separator);

// --- Key command table and FMS share files: see modMain.cpp ------------------------------

// Reads txt\keyconfig.txt into the key command table; a missing file ends the program.
// Lines that are not four fields with numeric command and key codes, and lines whose command
// code cannot be handed on as a 16-bit code, are skipped and logged.
void LoadKeyConfig();
// The rows of a key command file's text; skipped receives a log line per dropped line.
std::vector<shell::KeyCommandRow> ParseKeyConfig(const std::string& bytes,
                                                 std::vector<std::string>* skipped);
void WriteFmsShareFile(const std::string& name, const std::string& value);
// The same write, with what became of it: 0, or the errno of the step that failed (a share
// that went read-only gives EROFS or EACCES; no share or a name that would leave it, ENOENT).
int TryWriteFmsShareFile(const std::string& name, const std::string& value);
// Whether a write that failed with the error met a share that takes no writes.
bool IsReadOnlyError(int error);
std::string ReadFmsShareFile(const std::string& name);
// The same write and read at a native path (any thread).
int WriteOneValueFile(const std::string& nativePath, const std::string& value);
std::string ReadOneValueFile(const std::string& nativePath);
// How often a master share that is missing or takes no writes is looked at again.
inline constexpr uint32_t kShareRetryMs = 5000;
// The native path of a file in the FMC master's share; "" when no share is known or the name
// would leave the share folder. Working it out looks at the share (each name is looked up as
// the share spells it): on a PC that is not the master, only a thread of its own may call it.
std::string FmsShareFilePath(const std::string& name);
// The share's folder as the share names it ("\\HOST\Avionel\FMS\"), made of the names
// alone (no file call, any thread); "" when no share is known.
std::string FmsShareFolder();

// --- The running mark ---------------------------------------------------------------------------

// The program whose FMS share holds the route data (temp.mdb, EXEC) holds the file "RUNNING"
// of that FMS folder locked for as long as it runs; the lock goes with the program however it
// ends, so a panel on another PC takes a share's route data only while the mark is held and
// never draws a route that a stopped program left behind. The lock is an open-file lock, which
// a share mounted with locking (NFS, or SMB without "nobrl") carries to the other PCs.
inline constexpr const char* kRunningFile = "RUNNING";
// What is said of a file whose lock the mount refused (ENOLCK: NFS without its lock service,
// SMB with "nobrl"): the file, that the mount carries no file locks, and what to change.
std::string NoFileLocksText(const std::string& nativePath, int error);
// This program's mark on its own FMS share (shell::OwnFmsShare), made and locked at start; held
// until the program ends. Taken again only when the share's folder is another one. A mount
// that refuses the lock is said once in the log (the other PCs cannot see this program run).
void HoldOwnRunningMark();
// A mark held by this process on the native path of a "RUNNING" file (the file is made when it
// is missing) and its time set to when it was taken; released when the object goes. Held() is
// false when it could not be taken.
class RunningMark {
  public:
    explicit RunningMark(const std::string& nativePath);
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    bool Held() const { return fd_ >= 0; }
    // Why the lock could not be taken (its errno), 0 when it was or the file could not be made.
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};
// Whether a running program holds the mark at the native path: false when there is no such
// file, nobody holds it, or it cannot be asked.
bool RunningMarkHeld(const std::string& nativePath);
// The same; a mark that could not be asked (the lock call failed) gives false and its errno,
// ENOLCK where the mount carries no file locks.
bool AskRunningMark(const std::string& nativePath, int* error);

}  // namespace modMain
