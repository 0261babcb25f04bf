#pragma once
// What the panel, the sticks and the set-up dialogs use of the main window: its controls, by
// their names on the window, and the few routines of it they call. The main window sits above
// them (mainwindow/) and is reached only through this port, which the program's wiring sets at
// start-up (apps/ProgramServices.h). A program without a main window sets none.

#include <cstdint>
#include <string>

namespace forms {
class CheckBox;
class ComboBox;
class Form;
class Label;
class Menu;
class StatusBar;
class TextBox;
class Timer;
template <class T>
class ControlArray;
}  // namespace forms

namespace shell {

class MainWindowPort {
  public:
    virtual ~MainWindowPort() = default;

    // Whether the main window is loaded; every other entry loads it when it is not.
    virtual bool Loaded() const = 0;
    virtual forms::Form& Window() = 0;

    // --- the panel ---------------------------------------------------------------------------
    virtual forms::CheckBox& chkPanel() = 0;
    virtual forms::ComboBox& cboSub() = 0;
    virtual forms::TextBox& txtflaps() = 0;
    virtual forms::Label& Label14() = 0;
    virtual forms::Timer& tmrShow() = 0;
    virtual forms::Timer& tmrkey() = 0;
    virtual forms::StatusBar& sbStatusBar() = 0;
    virtual forms::Menu& mnuNoBorder() = 0;
    virtual forms::Menu& mnuLock() = 0;
    virtual forms::Menu& mnuGlare() = 0;
    virtual forms::Menu& mnuShowNames() = 0;
    virtual forms::ControlArray<forms::Menu>& Conversion() = 0;
    virtual forms::ControlArray<forms::Menu>& FMSType() = 0;
    virtual std::string& PanelName() = 0;
    virtual int32_t& BacklightSampleColor() = 0;
    virtual int16_t ResolX() = 0;
    virtual int16_t ResolY() = 0;

    // --- the sticks --------------------------------------------------------------------------
    virtual forms::CheckBox& chkStick() = 0;
    virtual forms::TextBox& txtSticks() = 0;
    virtual forms::TextBox& txtPoll() = 0;

    // --- the autopilot frame, which mirrors the simulator's MCP -----------------------------
    virtual forms::CheckBox& ApConn() = 0;
    virtual forms::CheckBox& ApLeft() = 0;
    virtual forms::CheckBox& ApCnt() = 0;
    virtual forms::CheckBox& ApRgt() = 0;
    virtual forms::CheckBox& AtArm() = 0;
    virtual forms::CheckBox& TOGA() = 0;
    virtual forms::CheckBox& LNAV() = 0;
    virtual forms::CheckBox& VNAV() = 0;
    virtual forms::CheckBox& Alt() = 0;
    virtual forms::CheckBox& Vorloc() = 0;
    virtual forms::CheckBox& HdgSel() = 0;
    virtual forms::CheckBox& Spd() = 0;
    virtual forms::CheckBox& AtSpd() = 0;
    virtual forms::CheckBox& Vspd() = 0;
    virtual forms::CheckBox& N1() = 0;
    virtual forms::CheckBox& App() = 0;
    virtual forms::CheckBox& Lvlchg() = 0;
    virtual forms::TextBox& txtMcpAlt() = 0;
    virtual forms::TextBox& txtMcpCrs() = 0;
    virtual forms::TextBox& txtMcpHdg() = 0;
    virtual forms::TextBox& txtMcpSpd() = 0;
    virtual forms::TextBox& txtMcpVspd() = 0;
    virtual forms::TextBox& txtMcpN1() = 0;
    virtual forms::TextBox& txtPhase() = 0;

    // --- routines ----------------------------------------------------------------------------
    virtual void SetStatusText(int16_t panel, const std::string& text) = 0;
    virtual void DoFlaps() = 0;
    virtual void ReloadPanel() = 0;
    virtual void ReLoadAcft() = 0;
    virtual void SaveCfg() = 0;
    virtual void SetPanelFull(int16_t widen, int16_t move) = 0;
    virtual void ReCalcFlightplanAndperfdata() = 0;
    [[noreturn]] virtual void QuitDirectly() = 0;
    // Remote panel switching on request of the frame: by list index, or by an axis value.
    virtual void SelectSubPanel(int16_t n) = 0;
    virtual void SelectSubPanelByAxis(int16_t v) = 0;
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
