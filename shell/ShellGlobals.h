#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vb/Variant.h"
#include "platform/win32/UiService.h"

namespace shell {

// The program's product name and version, as captions, messages and the peer's hello see them.
// The main window's caption and the title of every message box without one of its own carry the
// same name.
inline constexpr const char* kProductName = "Skyrend_Single";
inline constexpr const char* kProgramTitle = kProductName;
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

// The client's settings, read from Avionel.ini and the panel file and kept for the whole run.
struct ClientSettingGlobals {
    std::string CockpitName;
    std::string CockpitFolder;  // program folder + "\Cockpits\" + CockpitName + "\"
    std::string PreviousCockpitFolder;
    std::string PanelFile;     // base name; the file is CockpitFolder + PanelFile + ".ini"
    std::string GaugesFolder;  // "gauges" + last character of PanelFile (with "\" after a choice)
    std::string ClientIdent;
    int16_t PanelOn = 1;
    int16_t PanelEngines = 0;
    int32_t PanelWidth = 15360;  // twips
    int32_t PanelHeight = 11520;
    int32_t PanelTop = 0;
    int32_t PanelLeft = 0;
    int32_t MainTop = 0;
    int32_t MainLeft = 0;
    int16_t ProcSpeed = 99;  // MHz; 99 asks for the measured clock
    int32_t PanelTimerMs = 100;
    int16_t LockControls = 0;
    int16_t NoBorder = 0;
    int16_t AllowRemoteSwitching = 0;
    int16_t KeyCommandsOn = 0;
};

// The colour tables the panel set-up dialog picks from; entries are COLORREF values.
struct PaletteColors {
    std::array<win32::ColorRef, 13> PanelDayColors{};
    std::array<win32::ColorRef, 13> FrameDayColors{};
    std::array<win32::ColorRef, 13> PanelNightColors{};
    std::array<win32::ColorRef, 13> FrameNightColors{};
    std::array<win32::ColorRef, 5> GaugeDayColors{};
    std::array<win32::ColorRef, 5> GaugeNightColors{};
};

// One row of the key command table: command code, key code, description, unused field.
using KeyCommandRow = std::array<vb::Variant, 4>;

// The FMC master's share as the panel window knows it; kept for the whole run, also while the
// panel window is unloaded.
struct FmcLink {
    std::string FMC;       // master's host name as typed
    std::string FMCShare;  // "\\" + host + "\Avionel\FMS\"
    std::string FMCFile;   // "ND_" + master's host name in capitals
    std::string NDFile;    // "ND_" + this PC's host name in capitals
    bool HasMaster = false;
    bool IsMaster = false;
};

// What the last master share check found of a share that is there but is no master for this
// PC: it took no writes from it; the native path it was looked at under.
struct FmcShareCheck {
    bool NotWritable = false;
    // The check got no answer from the share in its time (its server gone or hanging).
    bool NotAnswering = false;
    std::string Shown;
};

// The panel's lighting settings, read from and saved to Avionel.ini by the main window and
// changed by its menus; they keep their values while the panel window is unloaded.
struct PanelLightingSettings {
    int16_t BacklightAuto = 0;   // 1: the lighting follows the simulator's light switch
    int16_t BacklightDepth = 0;  // opacity of the backlight overlay, 0 to 255
    int32_t BacklightColor = 0;
    int16_t GlareOn = 0;  // the "Glare On" menu state, 1 or 0
    // The colour of the palette form's sample shape, the colour dialog's start (light grey
    // until one is chosen).
    int32_t BacklightSampleColor = 0xE0E0E0;
};

// The longest PollMessage kept while no tick collects it: one datagram's worth.
inline constexpr std::size_t kPollMessageLimit = 2048;

// Program-wide values of the shell, in one place so a test can start from a fresh set.
struct Globals {
    ClientSettingGlobals ClientSettings;
    PaletteColors Palette;
    FmcLink Fmc;
    FmcShareCheck FmcCheck;
    PanelLightingSettings PanelLighting;
    std::vector<KeyCommandRow> KeyCommandTable;

    std::string FieldSeparator = " ";
    bool SingleMode = false;
    std::string TextPath;  // program folder + "\txt"; empty until the main window loads

    // Locale separators (the thousands-separator rule stays inside our own conversions).
    std::string DecimalSeparator;
    bool SeparatorsChanged = false;
    std::string SavedThousandSeparator;

    // UDP link with the simulator-side peer.
    std::string ServerMessage;
    bool PeerConnected = false;
    std::string PendingCommand;
    std::string PollMessage = "p0";
    int16_t ClientPort = 0;
    int16_t TalkInterval = 0;
    int16_t FlapDetentCount = 0;
    // The serial port of the MCP hardware, 0 until the Hardware menu's MCP entry is ticked.
    int16_t McpComPort = 0;

    // Panel clock kept by the panel's frame intake.
    float PanelClockHours = 0;
    int16_t PanelClockMinutes = 0;
    int16_t PanelClockSeconds = 0;
};

Globals& G();
// Starts from a fresh set of values (tests).
void ResetGlobals();

// The PollMessage prefix: "p" + the last digit of the client port.
std::string PollPrefix();
// Appends stick tokens to PollMessage, dropping whole oldest tokens beyond kPollMessageLimit.
void AppendPollMessage(const std::string& tokens);

// Stores the FMC master's host name as typed and derives its share folder and the flag-file
// names. A host name that is no host name (separators, "..", blanks) gives no share folder, so
// nothing is ever read or written outside the share root through it.
void SetFMC(const std::string& host);
// A host name of letters, digits, "-", "_" and ".", not starting with "." or "-".
bool IsValidHostName(const std::string& host);
// This PC's own FMS share, "\\" + this host + "\Avionel\FMS\": the program folder's FMS folder,
// or <share root>/<host>/Avionel/FMS where that folder of its own exists (the path rules). As
// the FMC master this is the folder the other panels see, so every file the master keeps for
// them, and every file it resets, lists or deletes there, goes through this one path.
std::string OwnFmsShare();

// A text in status panel 1 (progress) or 2 (errors) of the main window, for the folders below
// it (through shell/MainWindowPort.h); while the main window is not loaded it goes nowhere.
void SetStatusText(int16_t panel, const std::string& text);

// Ends the program at once (no shut-down sequence) through the hook the program's wiring sets.
// The hook lets tests survive it: a hook that returns still ends the process; a hook that
// throws unwinds to the test. Without a hook the process exits with the code (UnsetHook).
[[noreturn]] void EndProgram(int code = 0);
void SetEndProgramHook(std::function<void(int)> hook);
// A step the program's end runs first (what a destructor would clean up: the end runs none).
void AtProgramEnd(std::function<void()> step);

// A hook of the program's wiring (apps/ProgramServices.h) used while nobody has set it. The
// test build (SKYREND_STRICT_HOOKS) takes that for the wiring fault it is: the process ends at
// once, the hook's name on stderr, so no test passes on a quiet default. Elsewhere it returns
// and the hook's default goes on.
void UnsetHook(const char* name);
// A hook of the program's wiring where it is used: the hook itself, after UnsetHook(name) when
// nobody set it (so the caller's default goes on only outside the test build).
template <class Hook>
const Hook& Wired(const Hook& hook, const char* name) {
    if (!hook) UnsetHook(name);
    return hook;
}
// Wired, named as written: SKYREND_WIRED(panel::Svc().Glass.SwitchMode).
#define SKYREND_WIRED(hook) ::shell::Wired((hook), #hook)

// Thrown by the test hook that EndProgramThrows() installs.
struct ProgramEnded {
    int code;
};
// The test hook: throws ProgramEnded.
[[noreturn]] void ThrowProgramEnded(int code);
// Installs ThrowProgramEnded as the hook (tests).
void EndProgramThrows();

}  // namespace shell
