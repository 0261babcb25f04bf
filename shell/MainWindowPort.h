#pragma once
// What the panel, the sticks and the set-up dialogs ask of the main window, in their own words:
// the user's choices on it, read as plain data, and a few operations. None of them reaches a
// control of the main window. The main window sits above them (mainwindow/) and reads the
// panel's state itself for what it shows of it (the autopilot mirror, the flap line, the panel's
// name); the panel only tells it when that changed. The program's wiring sets the port at
// start-up (apps/ProgramServices.h); a program without a main window sets none.

#include <cstdint>
#include <string>

#include "platform/forms/Placement.h"

namespace shell {

// What the user set on the main window that the panel, the sticks and the dialogs go by.
struct MainWindowChoices {
    bool PanelEnabled = false;    // "Enable panel": the display cycle draws the panel
    bool ShowGaugeNames = false;  // Panel menu "Show gauge names"
    bool NoBorder = false;        // Panel menu "No Border"
    bool LockGauges = false;      // Panel menu "Lock Gauges"
    bool GlareOn = false;         // Panel menu "Glare On"
    // The panel's design resolution as the settings give it (pixels).
    int16_t ResolX = 0;
    int16_t ResolY = 0;
    // The sub-panel list: how many entries, the one chosen (-1: none) and its text.
    int16_t SubPanelCount = 0;
    int16_t SubPanel = -1;
    std::string SubPanelText;
    // The joystick boxes as typed: how many sticks, and their polling time in ms.
    std::string SticksText;
    std::string PollText;
    // Where the window is (a dialog opened from it opens on it) and its handle (the owner the
    // sticks are bound to).
    forms::ScreenRect Place;
    uintptr_t Hwnd = 0;
};

// What changed on the panel that the main window shows of it (it reads panel::State() then).
enum class PanelNews {
    FrameTaken,   // a frame was taken in: the autopilot mirror and the flight phase
    PanelRead,    // a load read the panel file: its name and design resolution
    FlapsRead,    // the flap angles were read (or are to be typed)
    FmsTypeRead,  // the CDU's start found the FMS's aircraft among the FMS types
    LoadStopped,  // a load stopped short: the panel shows nothing, so the window says why
};

class MainWindowPort {
  public:
    virtual ~MainWindowPort() = default;

    // Whether the main window is loaded; every other entry loads it when it is not.
    virtual bool Loaded() const = 0;
    virtual MainWindowChoices Choices() const = 0;

    // Says a text in status panel 1 (progress) or 2 (a fault); a blank text is not taken.
    virtual void Say(int16_t panel, const std::string& text) = 0;
    // Takes back what was said in the panel under the prefix, while it still shows there.
    virtual void TakeBack(int16_t panel, const std::string& prefix) = 0;
    virtual void Show(PanelNews news) = 0;

    // The flight plan and the performance data worked out again (a new active waypoint, the
    // flaps moved).
    virtual void RefreshFlightPlan() = 0;
    // The display cycle runs (after a load, or a dialog that held it), or holds while a dialog
    // works on a gauge.
    virtual void RunDisplayCycle(bool run) = 0;
    // A key was taken on the panel: its key preview comes back once the key timer has run.
    virtual void KeyTaken() = 0;
    // Loads the panel of the sub-panel list's entry (a number of the list; the entry shown now
    // stays as it is).
    virtual void ShowSubPanel(int16_t index) = 0;
    // Loads the panel shown now again.
    virtual void ReloadPanel() = 0;
    // The panel's border was switched elsewhere (ClientSettings.NoBorder): the panel's size
    // follows it, the settings are saved and the panel is loaded again.
    virtual void BorderSwitched() = 0;
    // Fewer sticks are there than the stick box asks for: it shows how many there are.
    virtual void SticksFound(int16_t count) = 0;
    // The program's exit, as the main window's Exit runs it: every setting and position saved,
    // the child program closed, the sticks stopped, the temporary database removed; no return.
    // The panel's close box and the gauge dialog's Exit end the program this way.
    [[noreturn]] virtual void ExitProgram() = 0;
};

// The main window while it is loaded; nullptr when it is not, or when the program has none.
MainWindowPort* LoadedMainWindow();
// The main window, loading it when it is not. A program without one has no use for it: in the
// test build that ends the program at once, naming the port (see UnsetHook), else it throws
// std::logic_error.
MainWindowPort& MainWindow();
// Sets the port (not owned); nullptr takes it away.
void SetMainWindowPort(MainWindowPort* port);

}  // namespace shell
