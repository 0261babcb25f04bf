#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "simlink/clsFSUIPC.h"

// The simulator link's start, its 60 ms data clock, and what the link needs of the program
// around it (log, status bar, main window, message boxes, timers, the end of the program).
namespace simlink {

// What the link asks of its host program. The shell wires these to its log, status bar, main
// window and message loop; tests wire them to recorders and a manual loop. Every hook left
// empty does nothing, except End, which ends the process.
struct SimLinkHost {
    std::function<void(const std::string& line)> WriteLog;
    std::function<void(int16_t panel, const std::string& text)> SetStatusText;
    // A message box with the critical icon and an OK button.
    std::function<void(const std::string& text, const std::string& title)> CriticalBox;
    std::function<void(const std::string& caption)> SetMainCaption;
    std::function<void()> HideMainWindow;
    // Lets the program process its pending messages (the readiness wait calls it).
    std::function<void()> DoEvents;
    // Blocks the UI thread (retry pauses, the readiness wait); std::this_thread when empty.
    std::function<void(int32_t ms)> Sleep;
    // Window timers keyed by (owner, id); setting a running one replaces it.
    std::function<void(uintptr_t owner, int32_t id, int32_t ms, std::function<void()> tick)>
        SetTimer;
    std::function<void(uintptr_t owner, int32_t id)> KillTimer;
    // True once the user asked to leave (Exit) while the link waits for the simulator.
    std::function<bool()> ExitRequested;
    // Ends the program at once, with no shut-down sequence. Empty: the process exits.
    std::function<void()> End;
    // Timer owners: the main window (data clock) and the panel window (panel timer).
    uintptr_t MainWindow = 1;
    uintptr_t PanelWindow = 2;
    // Product name and version for the main window's caption.
    std::string ProductName = "Skyrend_Single";
    int32_t VersionMajor = 1;
    int32_t VersionMinor = 0;
};

SimLinkHost& Host();

// Thrown by EndProgram when the End hook returns (tests): nothing after an end may run.
struct ProgramEnded : std::exception {
    const char* what() const noexcept override { return "program ended"; }
};

// The link's services, for the link itself and its read sets.
void WriteLog(const std::string& line);
void SetStatusText(int16_t panel, const std::string& text);
void CriticalBox(const std::string& text, const std::string& title);
void SleepMs(int32_t ms);
void StopDataClock();   // timer id 0 on the main window
void StopPanelTimer();  // timer id 0 on the panel window
[[noreturn]] void EndProgram();

// The one IPC client of the program, created on first use.
clsFSUIPC& Link();
// Drops the client (closing its link) so that the next Link() starts afresh (tests).
void ResetLink();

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

// The exchanges the data clock runs. The read sets and decoders install theirs; tests put in
// their own. ResetRecords clears the engine and NAV records at each link start.
struct ExchangeHooks {
    std::function<void()> ResetRecords;
    std::function<void()> FsTick;
    std::function<void()> XPlaneTick;
};
ExchangeHooks& Exchanges();

// Connects to the simulator, waits until it is ready, runs one tick and starts the 60 ms data
// clock (timer id 0 on the main window).
void StartSimLink();
// The data clock's tick: the X-Plane exchange under XPUIPC, the FS exchange otherwise.
void SimTick();
// The part of a path after its last backslash.
std::string FileNameOnly(const std::string& path);
// Int(v / 16) * 10 + (v Mod 16).
int16_t BcdToDecimal(int16_t v);

// Period of the data clock.
constexpr int32_t kDataClockMs = 60;

}  // namespace modSkyrend
