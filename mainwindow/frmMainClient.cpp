// The main window: layout, load, status bar, timers, menus and the panel geometry helpers.
#include "mainwindow/frmMainClient.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "fms/clsFMS.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/StickService.h"
#include "shell/modClient.h"
#include "shell/modLocale.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace {

std::string ProductCaption() {
    return std::string(shell::kProductName) + " " + std::to_string(shell::kVersionMajor) + "." +
           std::to_string(shell::kVersionMinor);
}

constexpr int32_t kBackground = 0xCBBEB4;  // RGB(180, 190, 203) as a COLORREF

}  // namespace

// Asking for the form loads it when it is not loaded yet. Code that must not bring the window up
// has to test IsLoaded first.
frmMainClient& MainClient() {
    return forms::Forms::Get<frmMainClient>();
}

// The layout comes before the events so that the starting texts raise no handlers. Otherwise
// setting txtSticks to "1" would already run txtSticks_Change on a half-built form.
frmMainClient::frmMainClient() : forms::Form("frmMainClient") {
    BuildLayout();
    WireEvents();
}

frmMainClient::~frmMainClient() = default;

// Positions and sizes are in twips, 15 to a pixel. Controls in a frame count from the frame's
// corner: chkStick at 120, 300 lies inside fraStick, which itself starts at 120, 1320.
void frmMainClient::BuildLayout() {
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(kBackground);
    Move(0, 0, 7710, 8400);

    auto place = [](forms::Control& c, float l, float t, float w, float h) { c.Move(l, t, w, h); };
    lblDir.SetCaption("Cockpit type");
    place(lblDir, 120, 120, 1800, 255);
    place(cboDir, 120, 375, 2400, 315);
    cboDir.SetStyle(forms::vbComboDropdownList);
    cboDir.SetToolTipText("Change cockpit");
    lblSub.SetCaption("Cockpit panel");
    place(lblSub, 2640, 120, 1800, 255);
    place(cboSub, 2640, 375, 2400, 315);
    cboSub.SetStyle(forms::vbComboDropdownList);
    cboSub.SetToolTipText("Change panel");
    lblIdent.SetCaption("Client Ident");
    place(lblIdent, 5160, 120, 1800, 255);
    place(CboClientIdent, 5160, 375, 2280, 315);
    CboClientIdent.SetStyle(forms::vbComboDropdownList);

    chkPanel.SetCaption("Enable panel");
    place(chkPanel, 120, 840, 1800, 315);
    cmdReload.SetCaption("Reload");
    place(cmdReload, 2040, 810, 1200, 375);
    cmdPanel.SetCaption("Panel setup");
    place(cmdPanel, 3360, 810, 1200, 375);
    cmdTemplates.SetCaption("Templates");
    place(cmdTemplates, 4680, 810, 1200, 375);
    cmdPicker.SetCaption("Panel picker");
    place(cmdPicker, 6000, 810, 1440, 375);
    // Commands this program has no action for are shown, and shown as such.
    cmdTemplates.SetEnabled(false);
    cmdPicker.SetEnabled(false);
    mnuCopy.SetEnabled(false);
    mnuKeys.SetEnabled(false);
    // The flap angles are typed here only when the simulator gives no flap increment; the
    // box then shows under the joysticks, with its caption.
    Label14.SetCaption("Flap pos");
    place(Label14, 120, 3300, 3600, 255);
    Label14.SetVisible(false);
    place(txtflaps, 120, 3555, 3600, 315);
    txtflaps.SetToolTipText(
        "Fs98 ONLY: Enter flap positions comma separated for joystick and gauge configuration");
    txtflaps.SetEnabled(false);
    txtflaps.SetVisible(false);
    txtCPU.SetText("333");
    txtCPU.SetVisible(false);

    fraStick.SetCaption("Joysticks");
    fraStick.SetBackColor(kBackground);
    place(fraStick, 120, 1320, 3600, 1860);
    chkStick.SetCaption("Enable joysticks");
    place(chkStick, 120, 300, 2000, 315);
    lblSticks.SetCaption("Sticks");
    place(lblSticks, 120, 690, 700, 255);
    txtSticks.SetText("1");
    place(txtSticks, 120, 945, 600, 315);
    lblStick.SetCaption("Stick");
    place(lblStick, 840, 690, 900, 255);
    place(cboStick, 840, 945, 900, 315);
    cboStick.SetStyle(forms::vbComboDropdownList);
    lblPoll.SetCaption("Polling (ms)");
    place(lblPoll, 1860, 690, 1200, 255);
    txtPoll.SetText("200");
    place(txtPoll, 1860, 945, 780, 315);
    cmdStick.SetCaption("Stick setup");
    cmdStick.SetEnabled(false);  // enabled while the sticks are on
    place(cmdStick, 120, 1380, 1800, 375);

    fraConn.SetCaption("Connection");
    fraConn.SetBackColor(kBackground);
    place(fraConn, 3840, 1320, 3600, 3000);
    // Each label sits level with its box, the first row clear of the frame's border.
    lblHost.SetCaption("Connect to Host");
    place(lblHost, 120, 480, 1900, 255);
    txtHost.SetText(win32::HostName());
    place(txtHost, 2040, 420, 1440, 315);
    lblIP.SetCaption("Avionel IP address");
    place(lblIP, 120, 870, 1900, 255);
    place(txtIP, 2040, 810, 1440, 315);
    lblPort.SetCaption("Avionel port");
    place(lblPort, 120, 1260, 1900, 255);
    txtPort.SetText("0");
    place(txtPort, 2040, 1200, 1440, 315);
    lblTalk.SetCaption("Talk to Skyrend (ms)");
    place(lblTalk, 120, 1650, 1900, 255);
    txtTalk.SetText("0");
    place(txtTalk, 2040, 1590, 1440, 315);
    Option1.SetToolTipText("Connected!");
    place(Option1, 120, 1995, 300, 255);
    lblFMS.SetCaption("Master machine");
    place(lblFMS, 120, 2400, 1900, 255);
    place(txtFMS, 2040, 2340, 1440, 315);
    lblMapFrom.SetCaption("Map updates from");
    lblMapFrom.SetVisible(false);
    txtMapFrom.SetVisible(false);
    place(txtMapFrom, 2040, 2700, 1440, 315);
    cmdStop.SetCaption("Stop");
    cmdStop.SetVisible(false);

    Frame4.SetCaption("AP");
    Frame4.SetBackColor(kBackground);
    place(Frame4, 120, 4440, 7320, 2160);
    forms::CheckBox* boxes[] = {&ApConn, &ApLeft, &ApCnt, &ApRgt,  &AtArm,  &TOGA,
                                &LNAV,   &VNAV,   &Alt,   &Vorloc, &HdgSel, &Spd,
                                &AtSpd,  &Vspd,   &N1,    &App,    &Lvlchg};
    const char* names[] = {"ApConn", "ApLeft", "ApCnt", "ApRgt",  "AtArm",  "TOGA",
                           "LNAV",   "VNAV",   "Alt",   "Vorloc", "HdgSel", "Spd",
                           "AtSpd",  "Vspd",   "N1",    "App",    "Lvlchg"};
    // Six boxes to a row: box 7 goes to column 1 of row 1, at 1320, 660. The boxes and names
    // arrays are read in step, so an entry added to one needs its partner in the other and a
    // higher count here.
    for (int i = 0; i < 17; ++i) {
        boxes[i]->SetCaption(names[i]);
        place(*boxes[i], 120 + (i % 6) * 1200, 300 + (i / 6) * 360, 1140, 315);
    }
    forms::TextBox* values[] = {&txtMcpAlt,  &txtMcpCrs, &txtMcpHdg, &txtMcpSpd,
                                &txtMcpVspd, &txtMcpN1,  &txtPhase};
    const char* valueNames[] = {"Alt", "Crs", "Hdg", "Spd", "V/S", "N1", "Phase"};
    // Each caption shares its column with the value box below it. The step of 1020 leaves a gap of
    // 60 between boxes, and the seventh ends at 7200, inside the 7320 wide frame.
    for (int16_t i = 0; i < 7; ++i) {
        forms::Label& label = lblMcp.Create(i);
        label.SetCaption(valueNames[i]);
        place(label, 120 + i * 1020, 1380, 960, 255);
        // The boxes only display: MirrorMcp fills them from the panel's state, so typing is
        // switched off.
        values[i]->SetEnabled(false);
        place(*values[i], 120 + i * 1020, 1635, 960, 315);
    }

    sbStatusBar.AddPanel("Status information", 3855);
    sbStatusBar.AddPanel("", 3855);
    place(sbStatusBar, 0, 7500, 7710, 375);

    tmrpanel.SetInterval(101);
    tmrShow.SetInterval(100);
    // The display cycle stays off until RunDisplayCycle of the main window port switches it on.
    tmrShow.SetEnabled(false);
    tmrkey.SetInterval(50);
    tmrCount.SetInterval(5000);

    const char* conversions[] = {"Convert 640 x 480",  "Convert 800 x 600",  "Convert 1024 x 768",
                                 "Convert 1152 x 864", "Convert 1280 x 960", "Convert 1600 x 1200",
                                 "Custom resolution"};
    // The index is the meaning of the entry: 0 to 5 select the rows of the size table in
    // Conversion_Click, 6 asks for a percentage. Reorder both together.
    for (int16_t i = 0; i < 7; ++i) Conversion.Create(i).SetCaption(conversions[i]);
    const char* fmsTypes[] = {"737-300 22k", "737-400 23.5K", "737-700 24K", "737-700 20K"};
    // FmsTypeRead ticks the entry whose index is the panel's FmsType, so this order must follow
    // that numbering.
    for (int16_t i = 0; i < 4; ++i) FMSType.Create(i).SetCaption(fmsTypes[i]);
}

// Ties each control to its handler. The handlers capture this, which holds because the controls
// are members of the same form. Members of a control array share one handler and are told apart by
// the index passed to it.
void frmMainClient::WireEvents() {
    cmdExit.SetCaption("Exit");
    cmdExit.Move(6240, 6720, 1200, 375);
    cmdExit.Click = [this] { cmdExit_Click(); };
    cmdReload.Click = [this] { cmdReload_Click(); };
    cmdPanel.Click = [this] { cmdPanel_Click(); };
    cmdStop.Click = [this] { cmdStop_Click(); };
    // Passes the 0-based list position, so the entry shown as "1" opens stick 0.
    cmdStick.Click = [this] { shell::Sticks().OpenStickSetup(cboStick.ListIndex()); };
    cboDir.Click = [this] { cboDir_Click(); };
    cboSub.Click = [this] { cboSub_Click(); };
    // On focus the general tip set in the layout gives way to the full text of the current choice.
    cboDir.GotFocus = [this] { cboDir.SetToolTipText(cboDir.Text()); };
    cboSub.GotFocus = [this] { cboSub.SetToolTipText(cboSub.Text()); };
    chkStick.Click = [this] { chkStick_Click(); };
    txtSticks.Change = [this] { txtSticks_Change(); };
    txtPoll.Change = [this] { txtPoll_Change(); };
    txtPort.Change = [this] { txtPort_Change(); };
    txtPort.LostFocus = [this] { txtPort_LostFocus(); };
    txtTalk.Change = [this] { txtTalk_Change(); };
    txtFMS.LostFocus = [this] { txtFMS_LostFocus(); };
    Winsock1.DataArrival = [this](int32_t bytes) { Winsock1_DataArrival(bytes); };
    // Errors the socket reports on its own (a peer whose port closed) end up where the
    // handling's own errors go.
    Winsock1.Error = [this](int32_t, const std::string& description) {
        ReportLinkError(description);
    };

    tmrpanel.Tick = [] { shell::StartPanel(); };
    // Unchecking the panel box does not stop this timer; its ticks just draw nothing until the box
    // is checked again.
    tmrShow.Tick = [this] {
        if (chkPanel.Value() == forms::vbChecked) shell::DisplayPanel();
    };
    // Fires once per start: it switches itself off, and KeyTaken starts it again for the next key.
    // The panel window may have closed in the meantime, so it is tested first.
    tmrkey.Tick = [this] {
        if (forms::Form* panel = shell::PanelWindow()) panel->SetKeyPreview(true);
        tmrkey.SetEnabled(false);
    };

    mnuExit.Click = [this] { mnuExit_Click(); };
    mnuNoBorder.Click = [this] { mnuNoBorder_Click(); };
    mnuLock.Click = [this] { mnuLock_Click(); };
    mnuRemote.Click = [this] { mnuRemote_Click(); };
    mnuShowNames.Click = [this] { mnuShowNames_Click(); };
    Conversion.Handle(&forms::Menu::Click, [this](int16_t index) { Conversion_Click(index); });
    mnuMirror.Click = [this] { MirrorPanel(); };
    mnuKeysOn.Click = [this] { mnuKeysOn_Click(); };
    mnuAuto.Click = [this] { mnuAuto_Click(); };
    mnuDepth.Click = [this] { mnuDepth_Click(); };
    mnuColour.Click = [this] { mnuColour_Click(); };
    mnuGlare.Click = [this] { mnuGlare_Click(); };
    mnuMCP.Click = [this] { mnuMCP_Click(); };
    mnuManual.Click = [this] { mnuManual_Click(); };
    // More faults than a tooltip can show: a click on status panel 2 brings the next page.
    sbStatusBar.PanelClick = [this](int16_t panel) {
        if (panel != 2) return;
        faultsPage_.Turn(faults_.listed.size());
        ShowFaults();
    };
    WirePlanningMenus();
}

// Prepares the shared globals and then places the window. The settings have to be loaded before
// Move, which takes the saved left and top from them; width and height stay as the layout set
// them.
void frmMainClient::Form_Load() {
    shell::Globals& g = shell::G();
    g.SingleMode = true;
    SetTabs();
    SetCaption(ProductCaption());
    SetTextPath(win32::App::Path() + "\\txt");
    modMain::LoadKeyConfig();
    modMain::WriteLog("SetBrantecSeparators");
    g.DecimalSeparator = modMain::GetDecimalSeparator();
    modLocale::SetBrantecSeparators();
    modMain::WriteLog("Initialise");
    LoadClientSettings();
    Move(static_cast<float>(g.ClientSettings.MainLeft),
         static_cast<float>(g.ClientSettings.MainTop), Width(), Height());
    // Set only once the window stands at its saved place, so the moves before this one can be told
    // from later ones.
    placed_ = true;
}

std::string frmMainClient::TextPath() const {
    return shell::G().TextPath;
}

void frmMainClient::SetTextPath(const std::string& path) {
    shell::G().TextPath = path;
}

// Every field of a frame bad at once, and then as many more from elsewhere, stays listed.
static_assert(frmMainClient::kFaultsKept >= 4 * panel::PanelState::kFieldKeys);

// Blank texts are ignored, so a caller cannot empty a panel this way; ClearStatusText and
// TakeBackStatusText do that. Panels count from 1, and a number outside the bar is dropped without
// an error.
void frmMainClient::SetStatusText(int16_t panel, const std::string& text) {
    if (vb::Trim(text).empty()) return;
    if (panel < 1 || panel > sbStatusBar.PanelCount()) return;
    sbStatusBar.SetPanelText(panel, text);
    if (panel != 2) return;
    // Panel 2 shows the latest fault; its tooltip keeps every fault still current within reach.
    faults_.Say(text, kFaultsKept);
    ShowFaults();
}

// Brings the tooltip and the panel window's status line in step with the fault list. It must run
// after each change to the list, the page or the window's visibility. While this window shows, the
// panel is handed an empty list, so the faults are not said twice.
void frmMainClient::ShowFaults() {
    faultsPage_.Follow(faults_.listed.size());
    sbStatusBar.SetPanelToolTipText(2, faultsPage_.Tip(faults_));
    // With this window hidden, the panel's own status line says them.
    shell::SayFaultsOnPanel(Visible() ? shell::FaultList() : faults_);
}

void frmMainClient::SetShown(bool shown) {
    if (shown)
        Show();
    else
        Hide();
    // Must follow Show or Hide, because ShowFaults reads Visible() to choose where the faults are
    // said.
    ShowFaults();
}

// Takes back the faults that gone accepts. The text on show is tested separately and before the
// list changes, because it decides whether the status panel needs a new text. With faults A and
// then B, and B on show, taking back A leaves B standing, while taking back B brings A forward.
void frmMainClient::FaultsGone(const std::function<bool(const std::string&)>& gone) {
    const bool shown = gone(sbStatusBar.PanelText(2));
    // When neither the list nor the shown text matched, nothing is redrawn.
    if (!faults_.TakeBack(gone) && !shown) return;
    // What is still current shows in its place: only what came back is taken back.
    if (shown) sbStatusBar.SetPanelText(2, faults_.Latest());
    ShowFaults();
}

void frmMainClient::StatusTextGone(int16_t panel) {
    sbStatusBar.SetPanelText(panel, "");
}

// Clears only an exact match, so a caller cannot wipe a newer text that has replaced its own.
// Panel 2 goes through the fault list, since the text may still be listed there while another is
// on show.
void frmMainClient::ClearStatusText(int16_t panel, const std::string& text) {
    if (panel == 2) {
        FaultsGone([&](const std::string& f) { return f == text; });
        return;
    }
    if (panel >= 1 && panel <= sbStatusBar.PanelCount() && sbStatusBar.PanelText(panel) == text)
        StatusTextGone(panel);
}

void frmMainClient::TakeBackStatusText(int16_t panel, const std::string& prefix) {
    if (panel == 2) {
        // rfind from position 0 can match only at the start, so this tests for a prefix. The empty
        // test matters for an empty prefix, which would otherwise match an empty panel as if a
        // fault were shown.
        FaultsGone([&](const std::string& f) { return !f.empty() && f.rfind(prefix, 0) == 0; });
        return;
    }
    if (panel >= 1 && panel <= sbStatusBar.PanelCount() &&
        sbStatusBar.PanelText(panel).rfind(prefix, 0) == 0)
        StatusTextGone(panel);
}

// A copy of the window's state at this moment. Callers that need current values ask again, as the
// stick poll does for the number of sub-panels.
shell::MainWindowChoices frmMainClient::Choices() const {
    shell::MainWindowChoices c;
    c.PanelEnabled = chkPanel.Value() == forms::vbChecked;
    c.ShowGaugeNames = mnuShowNames.Checked();
    c.NoBorder = mnuNoBorder.Checked();
    c.LockGauges = mnuLock.Checked();
    c.GlareOn = mnuGlare.Checked();
    c.ResolX = ResolX();
    c.ResolY = ResolY();
    c.SubPanelCount = cboSub.ListCount();
    c.SubPanel = cboSub.ListIndex();
    c.SubPanelText = cboSub.Text();
    c.SticksText = txtSticks.Text();
    c.PollText = txtPoll.Text();
    c.Place = forms::RectOf(*this);
    c.Hwnd = Hwnd();
    return c;
}

// The news carries no data of its own: the handlers read the panel's shared state, which the
// sender must have filled in before calling.
void frmMainClient::ShowPanelNews(shell::PanelNews news) {
    const panel::PanelState::LoadedFacts& facts = panel::State().Facts;
    switch (news) {
        case shell::PanelNews::FrameTaken:
            MirrorMcp();
            return;
        case shell::PanelNews::PanelRead:
            PanelName = facts.Name;
            // The resolution is taken over before the menu is ticked, so the window's own size and
            // the tick describe the same panel.
            TakeDesignResolution();
            TickConversion(facts.ResolutionEntry);
            return;
        case shell::PanelNews::FlapsRead:
            // With no increment from the simulator the user types the flap angles into the box.
            txtflaps.SetText(facts.FlapLine);
            txtflaps.SetEnabled(facts.FlapsTyped);
            txtflaps.SetVisible(facts.FlapsTyped);
            Label14.SetVisible(facts.FlapsTyped);
            // Holds the text exactly as it was put in the box, as DoFlaps does, so a later edit by
            // the user can be told from it.
            FlapsAsRead = facts.FlapLine;
            return;
        case shell::PanelNews::FmsTypeRead:
            if (facts.FmsType >= 0 && facts.FmsType < FMSType.Count())
                FMSType[facts.FmsType].SetChecked(true);
            return;
        case shell::PanelNews::LoadStopped:
            // Where the user looks: the panel is gone, its cause is in status panel 2 here.
            if (!Visible()) SetShown(true);
            return;
    }
}

// The design resolution is the panel's, as its file holds it: the loaded panel's, also after a
// reload of a converted panel or a switch to another one, and the new one once a conversion has
// written it. A conversion, its percentage, the menu's tick, a mirror and the panel window's size
// start from it.
void frmMainClient::TakeDesignResolution() {
    const panel::PanelState::LoadedFacts& facts = panel::State().Facts;
    // Both sides must be positive or neither is taken, so the stored pair stays a matching one
    // when the panel gives no size.
    if (facts.XRes > 0 && facts.YRes > 0) {
        resolX_ = facts.XRes;
        resolY_ = facts.YRes;
    }
}

// At most one entry ends up ticked. An entry outside 0 to 6 clears them all.
void frmMainClient::TickConversion(int16_t entry) {
    for (int16_t i = 0; i <= 6; ++i) Conversion[i].SetChecked(i == entry);
}

namespace {

// Any value other than 0 counts as checked. The box is written only on a change, since this runs
// for each frame taken and a needless write would raise events and redraw.
void SetBox(forms::CheckBox& box, int16_t value) {
    int16_t v = value != 0 ? forms::vbChecked : forms::vbUnchecked;
    if (box.Value() != v) box.SetValue(v);
}

void SetBox(forms::TextBox& box, const std::string& text) {
    if (box.Text() != text) box.SetText(text);
}

}  // namespace

// Copies the autopilot state one way, from the panel to the boxes. SetBox skips those that already
// agree, which keeps the call cheap enough for each frame.
void frmMainClient::MirrorMcp() {
    const panel::PanelState& s = panel::State();
    SetBox(ApConn, s.McpApDiscon);
    SetBox(ApLeft, s.McpCmdLA);
    SetBox(ApCnt, s.McpCmdC);
    SetBox(ApRgt, s.McpCmdRB);
    SetBox(AtArm, s.McpAt);
    SetBox(N1, s.McpN1);
    SetBox(Spd, s.McpSpd);
    SetBox(AtSpd, s.McpAtSpd);
    SetBox(Vorloc, s.McpVorLoc);
    SetBox(App, s.McpApp);
    SetBox(HdgSel, s.McpHdgHld);
    SetBox(Alt, s.McpAltHld);
    SetBox(Vspd, s.McpVs);
    SetBox(TOGA, s.McpToga);
    SetBox(LNAV, s.McpLnav);
    SetBox(VNAV, s.McpVnav);
    SetBox(Lvlchg, s.McpLvlChg);
    SetBox(txtMcpAlt, vb::CStr(s.McpAlt));
    SetBox(txtMcpHdg, vb::CStr(s.McpHeading));
    SetBox(txtMcpN1, vb::CStr(s.McpRpm));
    SetBox(txtMcpSpd, vb::CStr(s.McpSpeed));
    SetBox(txtMcpVspd, vb::CStr(s.McpVSpeed));
    SetBox(txtMcpCrs, vb::CStr(s.McpCourse));
    const auto& phase = SKYREND_WIRED(panel::Svc().Fms.PhaseOfFlight);
    // Without a phase service the box is emptied instead of keeping an old phase.
    SetBox(txtPhase, phase ? phase() : std::string());
}

void frmMainClient::SetTabs() {
    forms::Control* order[] = {&cboDir,   &cboSub,    &txtflaps, &cmdTemplates, &chkPanel, &txtCPU,
                               &cmdPanel, &cmdStop,   &cmdExit,  &txtHost,      &txtIP,    &txtPort,
                               &chkStick, &txtSticks, &txtPoll,  &cmdStick,     &cboStick};
    int16_t i = 0;
    // A control's place in the array is its place in the tab order, so a new stop is added by
    // inserting it there.
    for (forms::Control* c : order) c->SetTabIndex(i++);
}

// Rounds to whole pixels, halves to the even number. A value above 32767 would raise an overflow,
// which is why Conversion_Click refuses such sizes.
int16_t frmMainClient::ResolX() const {
    return vb::CInt(static_cast<double>(resolX_));
}
int16_t frmMainClient::ResolY() const {
    return vb::CInt(static_cast<double>(resolY_));
}

void frmMainClient::getnext(std::string& line, char separator, std::string& field) {
    field = modMain::NextField(line, separator);
}

// Works out the panel window's size afresh, at 15 twips to a pixel, but shifts its position from
// where it was. For 1024 x 768, widen 120 and move 60 give 15480 x 11640 and take 30 off top and
// left; move -60 adds the 30 back. Call it once per switch, because a repeated call shifts the
// window again.
void frmMainClient::SetPanelFull(int16_t widen, int16_t move) {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    s.PanelWidth = static_cast<int32_t>(ResolX()) * 15 + widen;
    s.PanelHeight = static_cast<int32_t>(ResolY()) * 15 + widen;
    int32_t half = vb::CLng(static_cast<double>(move) / 2.0);
    s.PanelTop -= half;
    s.PanelLeft -= half;
}

// --- Menus ------------------------------------------------------------------------------------

void frmMainClient::mnuExit_Click() {
    if (win32::MsgBox("Do you want to exit Avionel?", win32::MsgBoxButtons::YesNo,
                      win32::MsgBoxIcon::Exclamation, "Exit program") == win32::MsgBoxResult::Yes)
        cmdExit.UserClick();
}

// Switches the border and reloads the panel with it. The settings are brought up to date and saved
// before the reload.
void frmMainClient::mnuNoBorder_Click() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    mnuNoBorder.SetChecked(!mnuNoBorder.Checked());
    s.NoBorder = mnuNoBorder.Checked() ? 1 : 0;
    // Works on a copy of the list text, so cutting off its first word leaves the box as it is.
    // That word becomes the panel file.
    std::string text = cboSub.Text();
    getnext(text, ' ', s.PanelFile);
    // The last character of the panel file picks the gauges folder: a name ending in 2 gives
    // "\gauges2", and an empty name plain "\gauges". The test for empty keeps substr from starting
    // before the text.
    s.GaugesFolder =
        "\\gauges" + (s.PanelFile.empty() ? "" : s.PanelFile.substr(s.PanelFile.size() - 1));
    if (s.NoBorder == 1)
        SetPanelFull(120, 60);
    else
        SetPanelFull(0, -60);
    SaveCfg();
    ReLoadAcft();
}

void frmMainClient::mnuLock_Click() {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    mnuLock.SetChecked(!mnuLock.Checked());
    s.LockControls = mnuLock.Checked() ? 1 : 0;
    // Built from the cockpit name each time, so the lock note cannot pile up and vanishes on
    // unlocking.
    std::string caption = "Panel: " + s.CockpitName;
    if (s.LockControls == 1) caption += " - Gauges are locked";
    if (forms::Form* panel = shell::PanelWindow()) panel->SetCaption(caption);
}

void frmMainClient::mnuRemote_Click() {
    mnuRemote.SetChecked(!mnuRemote.Checked());
    shell::G().ClientSettings.AllowRemoteSwitching = mnuRemote.Checked() ? 1 : 0;
}

void frmMainClient::mnuShowNames_Click() {
    mnuShowNames.SetChecked(!mnuShowNames.Checked());
    // The reload makes the panel take up the new setting, which it can read as ShowGaugeNames in
    // Choices().
    ReLoadAcft();
}

// Finds the target size, from the table or from a percentage of the design resolution, asks for
// consent and then converts. Each return before the Convert call leaves the panel and its
// resolution untouched.
void frmMainClient::Conversion_Click(int16_t index) {
    static const int16_t sizes[6][2] = {{640, 480},  {800, 600},  {1024, 768},
                                        {1152, 864}, {1280, 960}, {1600, 1200}};
    int16_t width = 0, height = 0;
    if (index >= 0 && index < 6) {
        width = sizes[index][0];
        height = sizes[index][1];
    } else {
        std::string answer = win32::InputBox("Please enter a percentage:");
        // Cancel (or an emptied box) is no answer: nothing to convert, nothing to say.
        if (vb::Trim(answer).empty()) return;
        // Stays empty both for a text that is no number and for a number that cannot be converted,
        // so one test further down covers the two.
        std::optional<double> value =
            vb::IsNumeric(answer) ? vb::TryCDbl(answer) : std::optional<double>();
        // The new size must be a real, drawable resolution: at least one pixel and within
        // the 16-bit range the panel geometry is kept in.
        auto size = [this](double percent) -> std::optional<std::pair<int16_t, int16_t>> {
            // At 150 percent, 1024 x 768 becomes 1536 x 1152. Halves round to the even number.
            float p = static_cast<float>(percent / 100.0);
            double w = std::nearbyint(static_cast<double>(p * resolX_));
            double h = std::nearbyint(static_cast<double>(p * resolY_));
            // Written as the negation of what is wanted, so a NaN, which fails each comparison, is
            // refused too. The casts to 16 bits below rely on this check.
            if (!(p > 0 && w >= 1 && h >= 1 && w <= 32767 && h <= 32767)) return std::nullopt;
            return std::pair{static_cast<int16_t>(w), static_cast<int16_t>(h)};
        };
        const auto converted = value ? size(*value) : std::nullopt;
        if (!converted) {
            // The box says what it takes: the whole percentages that give such a resolution.
            const float larger = std::max(1.0f, std::max(resolX_, resolY_));
            // The division gives a first guess for the upper limit and the loops correct it with
            // the same rounding as size itself. For 1024 x 768 the guess is 3199, which gives
            // 32758 x 24568 and fits, while 3200 would give 32768; the message then says 1 to
            // 3199. The upward search may stop at 100, which gives the resolution itself.
            int lowest = 1, highest = static_cast<int>(3276700.0f / larger);
            while (lowest < 100 && !size(lowest)) ++lowest;
            while (highest > lowest && !size(highest)) --highest;
            while (size(highest + 1)) ++highest;
            win32::MsgBox("This is not a valid percentage! Please type a number from " +
                              std::to_string(lowest) + " to " + std::to_string(highest) +
                              ", the size in percent of " + vb::CStr(resolX_) + " x " +
                              vb::CStr(resolY_) + ".",
                          win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
            return;
        }
        width = converted->first;
        height = converted->second;
    }
    std::string text = std::to_string(width) + " x " + std::to_string(height);
    modMain::WriteLog("Convert to: " + text);
    if (win32::MsgBox("Do you want to convert the current subpanel to " + text + " resolution?",
                      win32::MsgBoxButtons::YesNo, win32::MsgBoxIcon::Exclamation,
                      "Panel resolution") != win32::MsgBoxResult::Yes)
        return;
    shell::PanelWindowServices& panel = shell::Panel();
    // Convert takes the height first and the width second, the reverse of the order in the text
    // above.
    if (panel.Convert) panel.Convert(height, width);
    // Reads back what the panel now holds instead of trusting the requested size, so a conversion
    // that changed nothing leaves the old resolution. The menu tick after it uses the result.
    TakeDesignResolution();
    if (panel.SetConversionMenuChecks) panel.SetConversionMenuChecks(resolX_, resolY_);
}

void frmMainClient::mnuKeysOn_Click() {
    mnuKeysOn.SetChecked(!mnuKeysOn.Checked());
    shell::G().ClientSettings.KeyCommandsOn = mnuKeysOn.Checked() ? 1 : 0;
}

void frmMainClient::mnuAuto_Click() {
    mnuAuto.SetChecked(!mnuAuto.Checked());
    shell::G().PanelLighting.BacklightAuto = mnuAuto.Checked() ? 1 : 0;
}

void frmMainClient::mnuDepth_Click() {
    // The box shows the depth in force; Cancel (or an emptied box) keeps it.
    std::string answer = win32::InputBox("Backlight colour depth:", "",
                                         std::to_string(shell::G().PanelLighting.BacklightDepth));
    if (vb::Trim(answer).empty()) return;
    try {
        // Rounds to a whole number, halves to the even one: 12.5 becomes 12. A text that is no
        // number raises an error and ends in the message below, with the depth unchanged.
        int16_t depth = vb::CInt(answer);
        // A depth is an opacity: negative answers mean none.
        if (depth < 0) depth = 0;
        shell::G().PanelLighting.BacklightDepth = depth >= 256 ? 255 : depth;
    } catch (const vb::Error& e) {
        // A number too large for 16 bits is still a clear answer: 40000 is taken as 255 and -40000
        // as 0, just as smaller numbers outside the range are.
        if (e.Number() == vb::err::Overflow && vb::IsNumeric(answer)) {
            shell::G().PanelLighting.BacklightDepth = vb::Val(answer) > 0 ? 255 : 0;
            return;
        }
        win32::MsgBox("Please type a number between 0 and 255\r\n" + e.Description(),
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
    }
}

void frmMainClient::mnuColour_Click() {
    // The dialog opens on the backlight's colour in force; Cancel, or OK without a change,
    // keeps it as it was.
    shell::PanelLightingSettings& l = shell::G().PanelLighting;
    // A local copy, because the dialog writes its choice into the variable. The settings change
    // only after it returns true, and then both colours together.
    int32_t colour = l.BacklightColor;
    if (!modMain::ChooseBackColor(colour)) return;
    l.BacklightSampleColor = colour;
    l.BacklightColor = colour;
}

void frmMainClient::mnuGlare_Click() {
    mnuGlare.SetChecked(!mnuGlare.Checked());
    shell::G().PanelLighting.GlareOn = mnuGlare.Checked() ? 1 : 0;
}

void frmMainClient::mnuManual_Click() {
    modMain::OpenDocument("file:///" + win32::App::Path() + "\\docs\\manual.htm");
}

// While a peer is connected the set-up does not open, and the button goes grey instead.
void frmMainClient::cmdPanel_Click() {
    if (shell::G().PeerConnected) {
        cmdPanel.SetEnabled(false);
        return;
    }
    // Stopped before the set-up opens, so the display cycle does not draw the panel behind it.
    tmrShow.SetEnabled(false);
    shell::ShowSetupForm();
}

// --- Panel set-up -------------------------------------------------------------------------

void frmMainClient::RunPanelSetup() {
    modMain::WriteLog("Init panel setup");
    try {
        shell::ShowSetupForm();
        shell::HideSetupForm();
    } catch (const shell::ProgramEnded&) {
        // The two ProgramEnded kinds are passed on ahead of the general handler, so a request to
        // end the program is not logged as a failed set-up and swallowed.
        throw;
    } catch (const vb::Error& e) {
        modMain::WriteLog("Panel setup: " + e.Description());
    } catch (const simlink::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        modMain::WriteLog(std::string("Panel setup: ") + e.what());
    }
}

// --- Flaps, sticks -----------------------------------------------------------------------

void frmMainClient::DoFlaps() {
    // With no flap service set, the line is empty and the box is cleared.
    std::string line = shell::Panel().DoFlaps ? shell::Panel().DoFlaps() : std::string();
    txtflaps.SetText(line);
    FlapsAsRead = line;
}

// The result tells chkStick_Click whether it still has to start the sticks.
bool frmMainClient::InitJoystick() {
    return shell::Sticks().InitJoystick();
}

void frmMainClient::StartAllSticks() {
    shell::Sticks().StartAllSticks();
}

void frmMainClient::KillAllSticks() {
    shell::Sticks().KillAllSticks();
}

void frmMainClient::chkStick_Click() {
    // A set-up that switched the sticks off again, or lowered the count and started them
    // itself, leaves nothing to do here.
    if (chkStick.Value() == forms::vbChecked && !InitJoystick()) return;
    // The box is read again because InitJoystick may have changed it.
    if (chkStick.Value() == forms::vbChecked) {
        StartAllSticks();
        cmdStick.SetEnabled(true);
    } else {
        // The set-up button goes off before the sticks do, so it cannot be used while they are
        // being stopped.
        cmdStick.SetEnabled(false);
        KillAllSticks();
    }
}

// Unchecking comes first: it stops the running sticks before the count changes, and the user or
// SticksFound checks the box again for the new count.
void frmMainClient::txtSticks_Change() {
    chkStick.SetValue(forms::vbUnchecked);
    const std::string text = txtSticks.Text();
    int32_t mode = 1;
    bool minus = false;
    std::string fixed = modClient::FilterNumericText(text, mode, minus);
    if (fixed == text) {
        const double n = vb::Val(text);
        // Keeps the count from 1 to 8: an empty text or "0" becomes "1", "12" becomes "8", and a
        // text in range stays as typed.
        fixed = n < 1 ? "1" : (n > 8 ? "8" : text);
    }
    // The corrected text comes back through this same handler and then equals its own correction,
    // so the nesting ends after that pass and the list is built only from a valid count.
    if (fixed != text) {
        txtSticks.SetText(fixed);
        return;  // the change raised by the line above finishes the job
    }
    cboStick.Clear();
    for (int i = 1; i <= static_cast<int>(vb::Val(text)); ++i) cboStick.AddItem(std::to_string(i));
    // The count is at least 1, so entry 0 exists. It is selected without raising the box's events,
    // since the user has chosen nothing.
    cboStick.SetListIndexSilently(0);
}

void frmMainClient::txtPoll_Change() {
    int32_t mode = 1;
    bool minus = false;
    std::string fixed = modClient::FilterNumericText(txtPoll.Text(), mode, minus);
    // Writes only when the filter changed something. Writing each time would raise Change again
    // for a text that is already right.
    if (fixed != txtPoll.Text()) txtPoll.SetText(fixed);
}
