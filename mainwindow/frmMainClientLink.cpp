// The main window's UDP link with the simulator-side peer, and the FMC master's share.
#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>
#include <filesystem>

#include "fms/clsFMS.h"
#include "mainwindow/frmMainClient.h"
#include "mainwindow/modClientStart.h"
#include "planning/PlanningHost.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "platform/win32/UiService.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kMaxMessage = 2048;

// The peer's IPv4 address for a host name or address text; "" when it cannot be resolved.
std::string ResolveIPv4(const std::string& host) {
    if (host.empty()) return "";
    in_addr a{};
    if (inet_pton(AF_INET, host.c_str(), &a) == 1) return host;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res) return "";
    char buf[INET_ADDRSTRLEN] = {};
    const auto* sin = reinterpret_cast<const sockaddr_in*>(res->ai_addr);
    inet_ntop(AF_INET, &sin->sin_addr, buf, sizeof buf);
    freeaddrinfo(res);
    return buf;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A hello taken apart and checked as a whole before anything acts on it.
struct Hello {
    char simCode = 0;
    std::string version;
    std::string cockpit;
    char engines = 0;
    int16_t flapDetents = 0;
    std::string separator;  // the text after the fifth "\"
};

// Why a hello is refused ("" when it is well formed).
std::string ParseHello(const std::string& text, Hello& h) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (int i = 0; i < 5; ++i) {
        size_t p = text.find('\\', start);
        if (p == std::string::npos) return "hello with fewer than five fields";
        parts.push_back(text.substr(start, p - start));
        start = p + 1;
    }
    h.separator = text.substr(start);
    if (parts[0].empty() || !IsDigit(parts[0][0])) return "hello without a simulator code";
    h.simCode = parts[0][0];
    h.version = parts[1];
    if (h.version.empty()) return "hello without a version";
    h.cockpit = parts[2];
    if (parts[3].empty() || !IsDigit(parts[3][0])) return "hello without an engine count";
    h.engines = parts[3][0];
    const std::string& flaps = parts[4];
    if (flaps.empty() || !vb::IsNumeric(flaps)) return "hello without a flap detent count";
    try {
        h.flapDetents = vb::CInt(flaps);
    } catch (const vb::Error&) {
        return "hello with a flap detent count out of range";
    }
    // The cockpit must be one existing entry of the cockpits folder: a name, never a path.
    const std::string& c = h.cockpit;
    if (c.empty() || c == "." || c == ".." || c.find_first_of("\\/:") != std::string::npos ||
        !win32::Path::IsValidShareName(c))
        return "hello with an invalid cockpit name";
    std::optional<std::string> native =
        win32::Path::InsideFolder(win32::App::Path() + "\\Cockpits", c);
    std::error_code ec;
    if (!native || !fs::is_directory(*native, ec)) return "hello names an unknown cockpit";
    return "";
}

}  // namespace

void frmMainClient::SetPeer(const std::string& address, int32_t port) {
    peerAddress_ = ResolveIPv4(address);
    peerPort_ = port;
}

bool frmMainClient::BindSock(int32_t localPort, const std::string& localIP) {
    try {
        Winsock1.Close();
        Winsock1.Bind(localPort, localIP);
        if (peerAddress_.empty()) SetPeer(txtHost.Text(), peerPort_);
        return true;
    } catch (const vb::Error&) {
        win32::MsgBox(std::string("Incorrect local PC Name or IP address,") + "\r\n" +
                          "please empty IP box and restart Avionel",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return false;
    }
}

void frmMainClient::SendToPeer(const std::string& text) {
    // Replies go to the configured peer, never to whoever sent the last datagram.
    Winsock1.SetRemoteHost(peerAddress_);
    Winsock1.SetRemotePort(peerPort_);
    Winsock1.SendData(text);
}

void frmMainClient::SendFsData(const std::string& text) {
    SetStatusText(1, text);
    SendToPeer(text);
}

void frmMainClient::ReportLinkError(const std::string& description) {
    SetStatusText(2, "DataArr: " + description);
    if (description != "The connection is reset by remote side")
        modMain::WriteLog("DataArr: " + description);
}

void frmMainClient::Winsock1_DataArrival(int32_t bytesTotal) {
    if (bytesTotal < 2) return;
    std::string message;
    try {
        Winsock1.GetData(message, kMaxMessage);
    } catch (const vb::Error& e) {
        ReportLinkError(e.Description());
        return;
    }
    if (peerAddress_.empty() || Winsock1.RemoteHostIP() != peerAddress_ ||
        Winsock1.RemotePort() != peerPort_) {
        modMain::WriteLog("DataArr: datagram from " + Winsock1.RemoteHostIP() + ":" +
                          std::to_string(Winsock1.RemotePort()) + " ignored");
        return;
    }
    HandlePeerMessage(message);
}

void frmMainClient::HandlePeerMessage(const std::string& message) {
    if (message.size() < 2) return;
    try {
        if (message.find("Xterm") != std::string::npos) {
            shell::G().ServerMessage = message;
            HandleStop();
        } else if (message.find('\\') == std::string::npos) {
            shell::G().ServerMessage = message;
            HandleTick();
        } else {
            HandleHello(message);
        }
    } catch (const shell::ProgramEnded&) {
        throw;
    } catch (const vb::Error& e) {
        ReportLinkError(e.Description());
    }
}

void frmMainClient::HandleStop() {
    modMain::WriteLog("Stop request");
    SetStatusText(1, "Closing.....");
    win32::Loop().KillTimer(shell::PanelTimerOwner(), 0);
    chkPanel.SetValue(forms::vbUnchecked);
    ReLoadAcft();
    chkPanel.SetValue(forms::vbChecked);
    if (forms::Form* panel = shell::PanelWindow()) panel->SetTag("0");
    cmdStop_Click();
    cmdPanel.SetEnabled(true);
    tmrShow.SetEnabled(true);
}

void frmMainClient::HandleTick() {
    shell::Globals& g = shell::G();
    g.PeerConnected = true;
    Option1.SetValue(!Option1.Value());
    if (forms::Form* panel = shell::PanelWindow()) panel->SetTag("1");
    if (!g.PendingCommand.empty()) {
        SendFsData("p " + g.PendingCommand);
        g.PendingCommand.clear();
    }
    if (cmdStick.Enabled()) SendToPeer(g.PollMessage);
    g.PollMessage = shell::PollPrefix();
}

void frmMainClient::HandleHello(const std::string& message) {
    shell::Globals& g = shell::G();
    shell::ClientSettingGlobals& s = g.ClientSettings;
    Hello h;
    std::string refused = ParseHello(message, h);
    if (!refused.empty()) {
        // A malformed hello changes nothing: the panel, sticks and timers stay as they are.
        modMain::WriteLog("DataArr: " + refused);
        SetStatusText(2, "DataArr: " + refused);
        return;
    }
    g.ServerMessage = message;
    modMain::WriteLog("Panel change or restart");
    cmdPanel.SetEnabled(false);
    SetStatusText(1, "Connected to Skyrend ");
    if (chkStick.Value() == forms::vbChecked) KillAllSticks();
    win32::Loop().KillTimer(shell::PanelTimerOwner(), 0);
    if (!g.SingleMode) tmrpanel.SetEnabled(false);
    modSkyrend::StartValues().SimVersionCode = static_cast<int16_t>(h.simCode - '0');

    const char revisionDigit = std::to_string(shell::kVersionRevision)[0];
    if (h.version[0] != revisionDigit) {
        win32::MsgBox("This version requires Skyrend " + std::to_string(shell::kVersionMajor) +
                          "." + std::to_string(shell::kVersionMinor) + "." +
                          std::to_string(shell::kVersionRevision) + "#",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
        SetStatusText(2, "Skyrend and Avionel Versions do not match");
        cmdExit_Click();
    }
    s.CockpitName = h.cockpit;
    s.PanelEngines = static_cast<int16_t>(h.engines - '0');
    g.FlapDetentCount = h.flapDetents;
    if (h.separator.size() == 1 && h.separator != g.DecimalSeparator) {
        win32::MsgBox(std::string("Regional settings on the Avionel PC should be") + "\r\n" +
                          "the same as on your Skyrend PC. Please correct.",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        SetStatusText(2, "Regional settings incorrect for Skyrend");
        cmdExit_Click();
    }
    g.ServerMessage.clear();
    SetDirlist();
    s.CockpitFolder = win32::App::Path() + "\\Cockpits\\" + s.CockpitName + "\\";
    DoFlaps();
    if (forms::Form* panel = shell::LoadedPanelWindow())
        if (panel->WindowState() == forms::vbMinimized) panel->SetWindowState(forms::vbNormal);
    shell::UnloadPanelWindow();
    shell::UnloadSetupForm();
    fms::FMS().IsInitialised = false;
    if (chkStick.Value() == forms::vbChecked && InitJoystick() &&
        chkStick.Value() == forms::vbChecked)
        StartAllSticks();
    if (chkPanel.Value() == forms::vbChecked) {
        modMain::WriteLog("Re-init panel setup");
        shell::ShowSetupForm();
        shell::HideSetupForm();
        SetCaption(s.ClientIdent + " " + std::to_string(shell::kVersionMajor) + "." +
                   std::to_string(shell::kVersionMinor));
        forms::Form* panel = shell::PanelWindow();
        if (panel && panel->Visible()) panel->Show();
        tmrShow.SetEnabled(false);
        if (g.SingleMode)
            win32::Loop().SetTimer(shell::PanelTimerOwner(), 0, s.PanelTimerMs,
                                   [] { modMain::PanelTimerProc(); });
        else
            tmrpanel.SetEnabled(true);
        if (panel) panel->SetTag("1");
    }
    SendToPeer(g.PollMessage);
    shell::HideSetupForm();
}

void frmMainClient::cmdStop_Click() {
    shell::Globals& g = shell::G();
    if (g.PeerConnected) {
        Winsock1.Close();
        g.PeerConnected = false;
        cmdStop.SetCaption("Start");
        SetStatusText(1, "Transfer stopped");
        cmdPanel.SetEnabled(true);
    } else {
        cmdStop.SetCaption("Stop");
        SetStatusText(1, "Transfer started");
        cmdPanel.SetEnabled(false);
    }
}

void frmMainClient::txtPort_Change() {
    int32_t mode = 1;
    bool minus = false;
    std::string filtered = modClient::FilterNumericText(txtPort.Text(), mode, minus);
    if (filtered != txtPort.Text()) txtPort.SetText(filtered);
}

void frmMainClient::txtPort_LostFocus() {
    const std::string text = txtPort.Text();
    double value = text.empty() ? 0 : vb::Val(text);
    if (text.empty() || value >= 32767) {
        txtPort.SetText("");
        return;
    }
    shell::G().ClientPort = static_cast<int16_t>(value);
}

void frmMainClient::txtTalk_Change() {
    int32_t mode = 1;
    bool minus = false;
    std::string filtered = modClient::FilterNumericText(txtTalk.Text(), mode, minus);
    if (filtered != txtTalk.Text()) {
        txtTalk.SetText(filtered);
        return;
    }
    // A value too large for the 16-bit interval is refused: the box loses its last digit.
    double v = vb::Val(filtered);
    if (v > 32767) {
        txtTalk.SetText(filtered.substr(0, filtered.size() - 1));
        return;
    }
    if (!filtered.empty()) shell::G().TalkInterval = static_cast<int16_t>(v);
}

// --- The FMC master's share -------------------------------------------------------------------

void frmMainClient::txtFMS_LostFocus() {
    shell::SetFMC(txtFMS.Text());
    txtFMS.SetText(vb::UCase(txtFMS.Text()));
    txtMapFrom.SetText(txtFMS.Text());
    CheckMasterShare(kMasterShareWaitMs);
    ReloadPanel();
}

namespace {

// The owner of the timer that looks for a missing master share again.
const int kMasterShareTimerOwner = 0;
constexpr win32::MessageLoop::TimerId kMasterShareTimer = 1;

}  // namespace

bool frmMainClient::CheckMasterShare(uint32_t waitMs) {
    win32::Loop().KillTimer(&kMasterShareTimerOwner, kMasterShareTimer);
    shareCheck_.Begin();
    if (!shareCheck_.Wait(waitMs)) {
        modClient::MasterShareFinding none = modClient::MasterShareAsked();
        return TakeMasterShareFinding(none, true);
    }
    return TakeMasterShareFinding(*shareCheck_.Take(), false);
}

bool frmMainClient::TakeMasterShareFinding(const modClient::MasterShareFinding& found,
                                          bool notAnswering) {
    const std::string fmc = shell::G().Fmc.FMC;
    int error = 0;
    const modClient::MasterShareLook look =
        notAnswering ? modClient::TakeMasterShareFinding({}, &error)
                     : modClient::TakeMasterShareFinding(found, &error);
    // A share that does not answer is named as written: finding it on this PC would wait on
    // it too.
    std::string share = found.share;
    if (!share.empty() && share.back() == '\\') share.pop_back();
    if (notAnswering) {
        // What the panel's load says of a CDU it leaves off.
        shell::G().FmcCheck.NotAnswering = true;
        shell::G().FmcCheck.Shown = share;
    }
    const bool result = look == modClient::MasterShareLook::Found;
    if (result) {
        // The master machine's name may well be this PC's by mistake: say which role it took.
        modMain::WriteLog("Master machine " + vb::UCase(fmc) + ": " +
                          (shell::G().Fmc.IsMaster ? "this PC is the FMC master"
                                                   : "this PC is a panel of that FMC master"));
        if (!masterMissingReported_.empty()) {
            if (masterReportText_.rfind("cannot write to ", 0) == 0)
                modMain::WriteLog("can write to " + found.shown + " again");
            ClearStatusText(2, masterReportText_);
        }
        masterMissingReported_.clear();
        masterReportText_.clear();
    } else {
        // The master may be off or still starting, or its share may not let this PC write or
        // not answer: the panel goes on without it, and the share is looked at again until it
        // can be used.
        const std::string again =
            "Looking for it again every " + std::to_string(kMasterShareRetryMs / 1000) + " s";
        const std::string text =
            notAnswering ? "The FMC master's share " + share + " does not answer. " + again
            : look == modClient::MasterShareLook::NotWritable
                ? modClient::CannotWriteText(found.shown, error)
                : "FMC machine '" + fmc + "' not found. " +
                      "Possible cause: Machine is off, or it has no Avionel share. " + again;
        if (masterMissingReported_ != fmc || masterReportText_ != text) {
            modMain::WriteLog(text);
            SetStatusText(2, text);
            masterMissingReported_ = fmc;
            masterReportText_ = text;
        }
        if (!fmc.empty())
            win32::Loop().SetTimer(
                &kMasterShareTimerOwner, kMasterShareTimer, kMasterShareRetryMs, [] {
                    if (frmMainClient* main = forms::Forms::Peek<frmMainClient>())
                        main->LookForMasterShareAgain();
                });
    }
    txtFMS.SetText(vb::UCase(fmc));
    txtMapFrom.SetText(vb::UCase(fmc));
    // The planner finds its settings on the master's share from now on, also before a panel
    // is loaded (the FMS type menu); the panel keeps the rest of the planner's view current.
    planning::PanelServices& planner = planning::Panel();
    planner.FMCShare = shell::G().Fmc.FMCShare;
    planner.HasMaster = shell::G().Fmc.HasMaster;
    planner.IsMaster = shell::G().Fmc.IsMaster;
    return result;
}

// Every few seconds: a check is begun unless one still hangs, and what one found is taken
// once it has come back; the interface waits for it only a moment.
void frmMainClient::LookForMasterShareAgain() {
    if (!shareCheck_.Busy()) shareCheck_.Begin();
    (void)shareCheck_.Wait(kMasterShareWaitMs);
    (void)TakeLateMasterShareFinding();
}

bool frmMainClient::TakeLateMasterShareFinding() {
    std::optional<modClient::MasterShareFinding> found = shareCheck_.Take();
    if (!found) return false;
    const bool usable = found->look == modClient::MasterShareLook::Found &&
                        found->fmc == shell::G().Fmc.FMC;
    if (usable) {
        win32::Loop().KillTimer(&kMasterShareTimerOwner, kMasterShareTimer);
        modMain::WriteLog("Master machine " + vb::UCase(shell::G().Fmc.FMC) + " found");
    }
    (void)TakeMasterShareFinding(*found, false);
    if (usable) ReloadPanel();
    return usable;
}

void frmMainClient::SettleMasterShareCheck(uint32_t ms) {
    if (shareCheck_.Wait(ms)) (void)TakeLateMasterShareFinding();
}

bool frmMainClient::CheckSimShare() {
    const std::string host = txtHost.Text();
    std::string native = win32::Path::Native("\\\\" + host + "\\Skyrend\\Data");
    std::error_code ec;
    if (!native.empty() && fs::is_directory(native, ec)) return true;
    win32::MsgBox("FMC machine " + host + " does not exist" + "\r\n" +
                      "Please create a share on Skyrend folder",
                  win32::MsgBoxButtons::OK, win32::MsgBoxIcon::None);
    return false;
}

// --- Hardware menu: the MCP program ------------------------------------------------------------

void frmMainClient::mnuMCP_Click() {
    mnuMCP.SetChecked(!mnuMCP.Checked());
    if (!mnuMCP.Checked()) return;
    const std::string file = win32::App::Path() + "\\Avionel.ini";
    vb::Variant port = clsIniRw::ReadIniValue("Avionel", "MCP_COM", file);
    if (!port.HoldsNumber()) {
        std::string answer = win32::InputBox("Please enter the COM port of your MCP:");
        if (!vb::IsNumeric(answer)) {
            // Given up: nothing runs, so the entry is not left ticked.
            mnuMCP.SetChecked(false);
            return;
        }
        port = vb::Variant(vb::Val(answer));
    }
    if (double p = port.ToDouble(); p >= -32768 && p <= 32767) shell::G().McpComPort = vb::CInt(p);
    // The MCP program is a Windows program: its command line is configurable. The default
    // path is quoted, as a program folder may hold blanks.
    std::string command = vb::CStr(clsIniRw::ReadIniValue("Avionel", "MCPCommand", file));
    if (command.empty()) command = "\"" + win32::App::Path() + "\\childapps\\CPFlight.exe\"";
    if (mcp_.IsRunning() || mcp_.Start(command)) return;
    // A program that cannot be started must not look started.
    mnuMCP.SetChecked(false);
    modMain::WriteLog("CPFlight MCP: cannot start " + command);
    win32::MsgBox("Cannot start " + command, win32::MsgBoxButtons::OK,
                  win32::MsgBoxIcon::Exclamation);
}
