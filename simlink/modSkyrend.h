#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "shell/HookMembers.h"
#include "simlink/AnswerPace.h"
#include "simlink/clsFSUIPC.h"

// The simulator link's start, its 60 ms data clock, and what the link needs of the program
// around it (log, status bar, main window, message boxes, timers, the end of the program).
namespace simlink {

// Timer owners until the shell gives its windows.
inline const char kMainWindowMark = 0;
inline const char kPanelWindowMark = 0;

// What the link asks of its host program beyond the message loop and the UI service of
// platform/win32 (timers, DoEvents, Sleep and message boxes go through win32::Loop() and
// win32::Ui()). The program's wiring (apps/ProgramServices.h) sets these to its log, status
// bar and main window; tests set them
// to recorders. A hook left empty is a fault of that wiring: the test build ends there, naming
// it (shell::UnsetHook); elsewhere it does nothing, except End, which then ends the process.
struct SimLinkHost {
    SKYREND_HOOK(WriteLog, void(const std::string& line));
    SKYREND_HOOK(SetStatusText, void(int16_t panel, const std::string& text));
    // Empties the status panel when it still shows text (the link's own notice, gone by).
    SKYREND_HOOK(ClearStatusText, void(int16_t panel, const std::string& text));
    SKYREND_HOOK(SetMainCaption, void(const std::string& caption));
    SKYREND_HOOK(HideMainWindow, void());
    // Shows the main window (its status bar and Exit) while the link waits for the simulator.
    SKYREND_HOOK(ShowMainWindow, void());
    // Whether the main window is on screen (a main window the link showed is hidden again).
    SKYREND_HOOK(MainWindowVisible, bool());
    // True once the user asked to leave (Exit) while the link waits for the simulator.
    SKYREND_HOOK(ExitRequested, bool());
    // Ends the program at once, with no shut-down sequence.
    SKYREND_HOOK(End, void());
    // Timer owners: the main window (data clock) and the panel window (panel timer).
    const void* MainWindow = &kMainWindowMark;
    const void* PanelWindow = &kPanelWindowMark;
    // Product name and version for the main window's caption.
    std::string ProductName = "Skyrend_Single";
    int32_t VersionMajor = 1;
    int32_t VersionMinor = 0;
};

SimLinkHost& Host();
// A host for a run of the link without the program around it (the tools, the fuzz targets, the
// tests of one part of the link): what the link says, log lines and status texts alike, goes to
// `say` (nowhere when it is empty); the main window's hooks do nothing, the window is never on
// screen and no exit is asked for; End returns, so EndProgram throws ProgramEnded.
SimLinkHost HeadlessHost(std::function<void(const std::string& text)> say = {});

// Thrown by EndProgram when the End hook returns (tests): nothing after an end may run.
struct ProgramEnded : std::exception {
    const char* what() const noexcept override { return "program ended"; }
};

// The link's services, for the link itself and its read sets.
void WriteLog(const std::string& line);
void SetStatusText(int16_t panel, const std::string& text);
// The main window: shown while the link waits on the simulator, hidden once it runs.
void ShowMainWindow();
void HideMainWindow();
bool MainWindowVisible();
// A message box with the critical icon and an OK button.
void CriticalBox(const std::string& text, const std::string& title);
// Blocks the UI thread through the message loop (a manual loop in tests just moves its clock).
void SleepMs(int32_t ms);
void StopDataClock();   // timer id 0 on the main window
void StopPanelTimer();  // timer id 0 on the panel window
[[noreturn]] void EndProgram();

// What the link's exchanges tell the user (through the status bar, the log and the main
// window; see AnswerPace for when): the link calls these on the loop's thread as an exchange of
// the running program goes out, as one of its sends fails, and as it comes back.
void ExchangeStarted(const clsFSUIPC& link);
// timedOut: the send was not answered in time (else the module is not there).
void ExchangeSendFailed(const clsFSUIPC& link, bool timedOut);
void ExchangeEnded(const clsFSUIPC& link, const SendOutcome& outcome);
// The link is released: nothing more of its exchanges is waited for.
void ForgetExchanges(const clsFSUIPC& link);
// The link gave up (every send failed): logs the line, tells the user in a message box what
// happened and what to do, and ends the program.
[[noreturn]] void LinkLost(const clsFSUIPC& link, const std::string& logLine, int32_t code);
// What a box that ends the program for the link adds: that the program ends, and what to do.
std::string EndsNow(const std::string& module);
inline constexpr uint32_t kSilenceNoticeMs = AnswerPace::kSilenceMs;
// What the error panel says while no new flight data come.
inline constexpr const char* kNoFlightDataError =
    "Skyrend data Error: no new flight data from the simulator";

// The one IPC client of the program, created on first use.
clsFSUIPC& Link();
// Drops the client (closing its link, abandoning its exchange and a start in progress) so that
// the next Link() starts afresh (tests).
void ResetLink();
// The program is ending: the data clock stops, a start in progress is dropped and the link is
// closed, abandoning the exchange in flight, so that nothing of the link runs, says or shows
// anything while the exit saves (a box of the exit runs the loop).
void StopForExit();

}  // namespace simlink

namespace modSkyrend {

// Values the link start sets and the decoders read.
struct LinkStartValues {
    int16_t EngineCount = 0;
    int16_t SimVersionCode = 0;
    int16_t Fs2kVersion = 0;
    float StandardQnh = 0.0f;
    std::array<int16_t, 14> EfisPresets{};
    int16_t FlapIncrement = 0;
    int16_t FlapPositionCount = 0;
};
LinkStartValues& StartValues();

// The raw lever travel of one flap detent from the simulator's word at 0x3BFA: the increment is
// kept as a 16-bit Integer, and a word that does not fit is treated as no increment at all, like
// 0, which means the simulator's usual 2047 (nine detents).
inline int16_t FlapIncrementOf(int32_t word) {
    return (word == 0 || word > 32767) ? int16_t{2047} : static_cast<int16_t>(word);
}

// The exchanges the data clock runs: the read sets and decoders (SimExchanges::Install, which
// StartSimLink calls when no exchange is installed), or a test's own. ResetRecords clears the
// engine and NAV records at each link start. A tick sends its read set off and returns; its frame
// is built when the answer is back (the link's WhenIdle runs after that), and FrameBuilt is then
// called (the frame dump prints it).
struct ExchangeHooks {
    std::function<void()> ResetRecords;
    std::function<void()> FsTick;
    std::function<void()> XPlaneTick;
    std::function<void()> FrameBuilt;
};
ExchangeHooks& Exchanges();

// Connects to the simulator, waits until it is ready, runs one tick and starts the 60 ms data
// clock (timer id 0 on the main window). It returns at once: the windows are drawn first, and
// the start goes on from the loop, one exchange after the other, while the program takes input.
// A start begun again (a panel reload) replaces one still in progress.
void StartSimLink();
// From StartSimLink until the data clock runs (or the start ended the program).
bool StartInProgress();
// The data clock's tick: the X-Plane exchange under XPUIPC, the FS exchange otherwise. While a
// start is in progress the start has the link, and the tick does nothing.
void SimTick();
// The part of a path after its last backslash.
std::string FileNameOnly(const std::string& path);
// Int(v / 16) * 10 + (v Mod 16).
int16_t BcdToDecimal(int16_t v);

// Period of the data clock.
constexpr int32_t kDataClockMs = 60;

}  // namespace modSkyrend
