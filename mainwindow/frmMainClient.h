#pragma once

// The panel program's main window: the host of the shell. It carries the settings controls
// Avionel.ini is read into and written from, the menus, the status bar every subsystem
// reports through, the timers that drive the panel and the UDP socket of the peer link. It is
// loaded once by the start and stays hidden except after an AIRAC update.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/forms/Winsock.h"
#include "platform/win32/ChildProcess.h"
#include "shell/FaultPages.h"
#include "shell/modClient.h"
#include "shell/MainWindowPort.h"
#include "shell/modMain.h"

class frmMainClient : public forms::Form {
  public:
    frmMainClient();
    ~frmMainClient() override;

    void Form_Load() override;
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;

    // --- Public operations ---------------------------------------------------------------
    void SaveCfg();
    void ReLoadAcft();
    void ReloadPanel();
    void DoFlaps();
    void ReCalcFlightplanAndperfdata();
    void SendFsData(const std::string& text);
    // False when there is nothing left to start (see shell::StickService).
    bool InitJoystick();
    // The close boxes' and the gauge dialog's way out: the full exit (Shutdown), so that nothing
    // the user set is lost by the way the program is left.
    [[noreturn]] void QuitDirectly();
    int16_t SetDirlist();
    void FillSublist();
    void FillIdent();
    void SetStatusText(int16_t panel, const std::string& text);
    // The status bar takes no empty text: a notice is taken back explicitly, and only while it
    // is still what the panel shows.
    void ClearStatusText(int16_t panel, const std::string& text);
    // The same for whatever text was said under the prefix.
    void TakeBackStatusText(int16_t panel, const std::string& prefix);
    // The faults said in status panel 2 and not taken back, the latest first: its tooltip
    // lists them a page at a time (a click on the panel turns the page), and while this window
    // is hidden the panel's status line counts them.
    const std::vector<std::string>& FaultsSaid() const { return faults_.listed; }
    const shell::FaultList& Faults() const { return faults_; }
    const shell::FaultPages& FaultsPage() const { return faultsPage_; }
    // The list's bound, against texts that never repeat: far above the faults a frame's fields
    // and the links can say at once. What it drops is counted as not listed.
    static constexpr size_t kFaultsKept = 2048;
    // What the user set here that the panel, the sticks and the dialogs go by.
    shell::MainWindowChoices Choices() const;
    // Shows what changed on the panel, read from the panel's state.
    void ShowPanelNews(shell::PanelNews news);
    void StartAllSticks();
    void KillAllSticks();
    void SetTabs();
    void MirrorPanel();
    static uint8_t HiByte(int32_t w) { return static_cast<uint8_t>((w >> 8) & 0xFF); }
    static uint8_t LoByte(int32_t w) { return static_cast<uint8_t>(w & 0xFF); }
    int16_t ResolX() const;
    void SetResolX(int16_t v) { resolX_ = v; }
    int16_t ResolY() const;
    void SetResolY(int16_t v) { resolY_ = v; }
    float StoredResolX() const { return resolX_; }
    float StoredResolY() const { return resolY_; }
    std::string PanelName;
    std::string TextPath() const;
    void SetTextPath(const std::string& path);
    static void getnext(std::string& line, char separator, std::string& field);
    void SetPanelFull(int16_t widen, int16_t move);
    bool BindSock(int32_t localPort, const std::string& localIP);

    // --- Settings (Avionel.ini) ------------------------------------------------------------
    void LoadClientSettings();

    // --- Exits -------------------------------------------------------------------------------
    [[noreturn]] void cmdExit_Click();
    // The Exit command of a signal (a logout, a lost session, Ctrl+C): nobody may be there to
    // answer a box, so the exit's failures are only logged.
    [[noreturn]] void ExitOnSignal();
    // The one shut-down routine of every exit path.
    [[noreturn]] void Shutdown(bool bySignal = false);
    // A shut-down has begun (a box it shows lets other events run).
    bool Exiting() const { return exiting_; }

    // --- The UDP peer link ---------------------------------------------------------------
    void Winsock1_DataArrival(int32_t bytesTotal);
    // Handles one datagram that came from the configured peer.
    void HandlePeerMessage(const std::string& message);
    void cmdStop_Click();
    // The only sender whose datagrams are taken: address (IPv4 text) and port.
    void SetPeer(const std::string& address, int32_t port);
    const std::string& PeerAddress() const { return peerAddress_; }
    int32_t PeerPort() const { return peerPort_; }

    // --- The FMC master share --------------------------------------------------------------
    void txtFMS_LostFocus();
    // A share that is not there, or that takes no files, is reported once, without a message
    // box, and looked at again every kMasterShareRetryMs until this PC can use it; then the
    // panel is reloaded with it.
    // The check's file calls run on a thread of its own; the interface waits for them at most
    // waitMs (at start, longer than when the box is left), and a share that has not answered
    // by then is said to, and taken up when it does.
    bool CheckMasterShare(uint32_t waitMs = kMasterShareStartWaitMs);
    bool CheckSimShare();
    static constexpr uint32_t kMasterShareRetryMs = modMain::kShareRetryMs;
    static constexpr uint32_t kMasterShareStartWaitMs = 2000;
    static constexpr uint32_t kMasterShareWaitMs = 300;
    // Waits up to ms for a check of the share under way and takes what it found as its look
    // every few seconds does (tests).
    void SettleMasterShareCheck(uint32_t ms);

    // --- Controls ----------------------------------------------------------------------------
    forms::Label lblDir{this, "Label1"};
    forms::ComboBox cboDir{this, "cboDir"};
    forms::Label lblSub{this, "Label2"};
    forms::ComboBox cboSub{this, "cboSub"};
    forms::CheckBox chkPanel{this, "chkPanel"};
    forms::CommandButton cmdReload{this, "cmdReload"};
    forms::CommandButton cmdPanel{this, "cmdPanel"};
    forms::CommandButton cmdTemplates{this, "cmdTemplates"};
    forms::CommandButton cmdPicker{this, "cmdPicker"};
    forms::CommandButton cmdExit{this, "cmdExit"};
    forms::Label lblIdent{this, "Label3"};
    forms::ComboBox CboClientIdent{this, "CboClientIdent"};
    forms::TextBox txtflaps{this, "txtflaps"};
    // The caption of txtflaps, shown with it.
    forms::Label Label14{this, "Label14"};
    forms::TextBox txtCPU{this, "txtCPU"};

    forms::Frame fraStick{this, "Frame2"};
    forms::CheckBox chkStick{&fraStick, "chkStick"};
    forms::Label lblSticks{&fraStick, "Label10"};
    forms::TextBox txtSticks{&fraStick, "txtSticks"};
    forms::Label lblStick{&fraStick, "Label11"};
    forms::ComboBox cboStick{&fraStick, "cboStick"};
    forms::Label lblPoll{&fraStick, "Label12"};
    forms::TextBox txtPoll{&fraStick, "txtPoll"};
    forms::CommandButton cmdStick{&fraStick, "cmdStick"};

    forms::Frame fraConn{this, "Frame1"};
    forms::Label lblHost{&fraConn, "Label4"};
    forms::TextBox txtHost{&fraConn, "txtHost"};
    forms::Label lblIP{&fraConn, "Label5"};
    forms::TextBox txtIP{&fraConn, "txtIP"};
    forms::Label lblPort{&fraConn, "Label6"};
    forms::TextBox txtPort{&fraConn, "txtPort"};
    forms::Label lblTalk{&fraConn, "Label7"};
    forms::TextBox txtTalk{&fraConn, "txtTalk"};
    forms::OptionButton Option1{&fraConn, "Option1"};
    forms::Label lblFMS{&fraConn, "Label8"};
    forms::TextBox txtFMS{&fraConn, "txtFMS"};
    forms::Label lblMapFrom{&fraConn, "Label9"};
    forms::TextBox txtMapFrom{&fraConn, "txtMapFrom"};
    forms::Winsock Winsock1{this, "Winsock1"};
    forms::Timer tmrConn{this, "tmrConn"};
    forms::CommandButton cmdStop{this, "cmdStop"};

    forms::Frame Frame4{this, "Frame4"};
    forms::CheckBox ApConn{&Frame4, "ApConn"}, ApLeft{&Frame4, "ApLeft"}, ApCnt{&Frame4, "ApCnt"},
        ApRgt{&Frame4, "ApRgt"}, AtArm{&Frame4, "AtArm"}, TOGA{&Frame4, "TOGA"},
        LNAV{&Frame4, "LNAV"}, VNAV{&Frame4, "VNAV"}, Alt{&Frame4, "Alt"},
        Vorloc{&Frame4, "Vorloc"}, HdgSel{&Frame4, "HdgSel"}, Spd{&Frame4, "Spd"},
        AtSpd{&Frame4, "AtSpd"}, Vspd{&Frame4, "Vspd"}, N1{&Frame4, "N1"}, App{&Frame4, "App"},
        Lvlchg{&Frame4, "Lvlchg"};
    // What each autopilot value box shows.
    forms::ControlArray<forms::Label> lblMcp{&Frame4, "lblMcp"};
    forms::TextBox txtMcpAlt{&Frame4, "txtMcpAlt"}, txtMcpCrs{&Frame4, "txtMcpCrs"},
        txtMcpHdg{&Frame4, "txtMcpHdg"}, txtMcpSpd{&Frame4, "txtMcpSpd"},
        txtMcpVspd{&Frame4, "txtMcpVspd"}, txtMcpN1{&Frame4, "txtMcpN1"},
        txtPhase{&Frame4, "txtPhase"};

    forms::StatusBar sbStatusBar{this, "sbStatusBar"};
    forms::Timer tmrpanel{this, "tmrpanel"};
    forms::Timer tmrShow{this, "tmrShow"};
    forms::Timer tmrkey{this, "tmrkey"};
    forms::Timer tmrCount{this, "tmrCount"};

    // --- Menus -------------------------------------------------------------------------------
    forms::Menu mnuFile{this, "mnuFile", "&File"};
    forms::Menu mnuTemplate{&mnuFile, "mnuTemplate", "&Save as Template..."};
    forms::Menu mnuFileSep{&mnuFile, "mnuFileSep", "-"};
    forms::Menu mnuExit{&mnuFile, "mnuExit", "&Exit"};
    forms::Menu mnuPanel{this, "mnuPanel", "&Panel"};
    forms::Menu mnuNoBorder{&mnuPanel, "mnuNoBorder", "&No Border"};
    forms::Menu mnuLock{&mnuPanel, "mnuLock", "&Lock Gauges"};
    forms::Menu mnuRemote{&mnuPanel, "mnuRemote", "&Allow remote panel switching"};
    forms::Menu mnuShowNames{&mnuPanel, "mnuShowNames", "&Show gauge names"};
    forms::Menu mnuConv{&mnuPanel, "mnuConv", "&Conversion..."};
    forms::ControlArray<forms::Menu> Conversion{&mnuConv, "Conversion"};
    forms::Menu mnuCopy{&mnuPanel, "mnuCopy", "&Copy gauge"};
    forms::Menu mnuMirror{&mnuPanel, "mnuMirror", "&Mirror"};
    forms::Menu mnuKeys{&mnuPanel, "mnuKeys", "Configure &Key Commands"};
    forms::Menu mnuKeysOn{&mnuPanel, "mnuKeysOn", "Key commands On"};
    forms::Menu mnuBacklight{&mnuPanel, "mnuBacklight", "Backlighting..."};
    forms::Menu mnuAuto{&mnuBacklight, "mnuAuto", "Auto"};
    forms::Menu mnuDepth{&mnuBacklight, "mnuDepth", "Depth"};
    forms::Menu mnuColour{&mnuBacklight, "mnuColour", "Colour"};
    forms::Menu mnuGlare{&mnuPanel, "mnuGlare", "Glare On"};
    forms::Menu mnuFlightplan{this, "mnuFlightplan", "&Flightplan"};
    forms::Menu mnuImport4{&mnuFlightplan, "mnuImport4", "Import FS200&4"};
    forms::Menu mnuImportX{&mnuFlightplan, "mnuImportX", "Import FS&X"};
    forms::Menu mnuAirac{&mnuFlightplan, "mnuAirac", "&Update AIRAC"};
    forms::Menu mnuFmsType{&mnuFlightplan, "mnuFmsType", "FMS Type..."};
    forms::ControlArray<forms::Menu> FMSType{&mnuFmsType, "FMSType"};
    forms::Menu mnuHardware{this, "mnuHardware", "Hard&ware"};
    forms::Menu mnuMCP{&mnuHardware, "mnuMCP", "CPFlight MCP"};
    forms::Menu mnuHelp{this, "mnuHelp", "&Help"};
    forms::Menu mnuManual{&mnuHelp, "mnuManual", "&Manual"};

    // --- Menu handlers (public so that the gauge locate dialog can share them) --------------
    void mnuExit_Click();
    void mnuNoBorder_Click();
    void mnuLock_Click();
    void mnuRemote_Click();
    void mnuShowNames_Click();
    void Conversion_Click(int16_t index);
    void mnuKeysOn_Click();
    void mnuAuto_Click();
    void mnuDepth_Click();
    void mnuColour_Click();
    void mnuGlare_Click();
    void mnuMCP_Click();
    // The planning menus (frmMainClientPlanning.cpp).
    void mnuFlightplan_Click(int16_t index);
    void FMSType_Click(int16_t index);
    void WirePlanningMenus();
    void mnuManual_Click();
    void cmdPanel_Click();
    void cboDir_Click();
    void cboSub_Click();
    void cmdReload_Click();
    void chkStick_Click();
    void txtSticks_Change();
    void txtPoll_Change();
    void txtPort_Change();
    void txtPort_LostFocus();
    void txtTalk_Change();

    // The MCP hardware program started from the Hardware menu (closed by the full exit).
    win32::ChildProcess& McpProcess() { return mcp_; }

    // The flap line as DoFlaps last read it (the exit writes only a changed, non-empty line).
    std::string FlapsAsRead;

    // Runs the panel set-up of the start and of the reload.
    void RunPanelSetup();

  private:
    void BuildLayout();
    // The autopilot frame mirrors the simulator's MCP as the panel's last frame gave it.
    void MirrorMcp();
    void TakeDesignResolution();
    // Ticks the Conversion entry of a design resolution (6: none of the fixed sizes).
    void TickConversion(int16_t entry);
    void WireEvents();
    void ProcessorClockSteps();
    void GeometryGuard();
    void HandleStop();
    void HandleTick();
    void HandleHello(const std::string& message);

  public:
    // "DataArr: " + description in status panel 2 and the log (not the log for a reset peer).
    void ReportLinkError(const std::string& description);
    // Shows or hides this window; the faults still current go to where they can be seen then
    // (the panel's own line while this window is hidden).
    void SetShown(bool shown);

  private:
    void SendToPeer(const std::string& text);

    float resolX_ = 0;
    float resolY_ = 0;
    bool exiting_ = false;
    // The load has put the window where the settings keep it: until then its own place is no
    // place of the user's.
    bool placed_ = false;
    shell::FaultList faults_;
    shell::FaultPages faultsPage_;
    void ShowFaults();
    void FaultsGone(const std::function<bool(const std::string&)>& gone);
    void StatusTextGone(int16_t panel);
    // The processor clock as the settings hold it and as the load showed it: a stored 99 ("ask
    // the system") stays 99 in the file while the user leaves the shown clock as it is.
    int16_t storedProcSpeed_ = 99;
    std::string shownProcSpeed_;
    std::string peerAddress_;
    int32_t peerPort_ = 0;
    win32::ChildProcess mcp_;
    // The planner was configured by the recalculation itself (the CDU start does it where
    // there is a CDU); tried once per aircraft choice.
    bool plannerConfigTried_ = false;
    // The aircraft and failure of the last recalculation that failed: the same failure again
    // is not reported again.
    std::string lastRecalcFailure_;
    // The master's host name whose share was last reported missing or read-only, with what was
    // said (each said once).
    std::string masterMissingReported_;
    std::string masterReportText_;
    modClient::MasterShareCheck shareCheck_;
    void LookForMasterShareAgain();
    // What a check found, said and taken into the FMC link; notAnswering: it had not come back.
    bool TakeMasterShareFinding(const modClient::MasterShareFinding& found, bool notAnswering);
    bool TakeLateMasterShareFinding();
};

// The main window (loaded on first use).
frmMainClient& MainClient();
