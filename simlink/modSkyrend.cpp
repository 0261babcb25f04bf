#include "simlink/modSkyrend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/vb/Conversions.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "simlink/SimExchanges.h"

namespace simlink {

namespace {
std::unique_ptr<clsFSUIPC>& LinkSlot() {
    static std::unique_ptr<clsFSUIPC> link;
    return link;
}
}  // namespace

SimLinkHost& Host() {
    static SimLinkHost host;
    return host;
}

void WriteLog(const std::string& line) {
    if (Host().WriteLog) Host().WriteLog(line);
}

void SetStatusText(int16_t panel, const std::string& text) {
    if (Host().SetStatusText) Host().SetStatusText(panel, text);
}

void CriticalBox(const std::string& text, const std::string& title) {
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical, title);
}

void SleepMs(int32_t ms) {
    if (ms > 0) win32::Sleep(static_cast<uint32_t>(ms));
}

void StopDataClock() {
    win32::Loop().KillTimer(Host().MainWindow, 0);
}

void StopPanelTimer() {
    win32::Loop().KillTimer(Host().PanelWindow, 0);
}

void EndProgram() {
    if (Host().End) {
        Host().End();
        // A host whose End returns (a test) must still not see the caller carry on.
        throw ProgramEnded();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

namespace {
struct Silence {
    bool told = false;
    bool showedMainWindow = false;
};
Silence& SilenceState() {
    static Silence s;
    return s;
}
}  // namespace

void LinkSilent(const clsFSUIPC& link, uint32_t waitedMs, bool sendFailed) {
    Silence& s = SilenceState();
    if (!s.told && (sendFailed || waitedMs >= kSilenceNoticeMs)) {
        s.told = true;
        const std::string text = link.ModuleName() + " does not answer: no new flight data";
        SetStatusText(1, text);
        SetStatusText(2, "Skyrend data Error: no new flight data from the simulator");
        WriteLog(text + ", trying again");
        // The main window carries the status bar (and Exit, once the link gives up).
        const auto& host = Host();
        if (host.ShowMainWindow && host.MainWindowVisible && !host.MainWindowVisible()) {
            host.ShowMainWindow();
            s.showedMainWindow = true;
        }
    }
    win32::Loop().DoWindowEvents();
}

void LinkAnswers(const clsFSUIPC& link) {
    Silence& s = SilenceState();
    if (!s.told) return;
    s.told = false;
    const std::string text = link.ModuleName() + " answers again";
    SetStatusText(1, text);
    SetStatusText(2, "");
    WriteLog(text);
    if (s.showedMainWindow && Host().HideMainWindow) Host().HideMainWindow();
    s.showedMainWindow = false;
}

void LinkLost(const clsFSUIPC& link, const std::string& logLine, int32_t code) {
    WriteLog(logLine);
    SilenceState() = Silence{};
    std::string program = win32::App::Title();
    if (program.empty()) program = Host().ProductName;
    const std::string& module = link.ModuleName();
    const bool silent = code == FSUIPC_ERR_TIMEOUT || code == FSUIPC_ERR_SENDMSG;
    CriticalBox(std::string(silent ? "The simulator stopped answering" : "The link to the simulator failed") +
                    " (" + module + ": " + link.IpcErrorText(code) +
                    "), so no new flight data can come.\r\n" + program +
                    " ends now. Check that the simulator is running with " + module +
                    ", then start " + program + " again.",
                module + " Process error");
    EndProgram();
}

clsFSUIPC& Link() {
    auto& slot = LinkSlot();
    if (!slot) slot = std::make_unique<clsFSUIPC>();
    return *slot;
}

void ResetLink() {
    LinkSlot().reset();
}

}  // namespace simlink

namespace modSkyrend {

namespace {

// Waits in 500 ms steps until the simulator clears its busy byte at 0x3364. While it waits
// the user sees why (the status text) and can leave through Exit.
void WaitUntilReady(clsFSUIPC& link) {
    bool announced = false;
    for (;;) {
        simlink::SleepMs(500);
        link.ReadBlock(0x3364, 1, 1);
        const bool busy = link.MainBlock[1] != 0;
        if (busy && !announced) {
            simlink::SetStatusText(1, "Waiting for " + link.FSVersion() + " to be ready");
            if (simlink::Host().ShowMainWindow) simlink::Host().ShowMainWindow();
            announced = true;
        }
        win32::DoEvents();
        if (!busy) break;
        if (simlink::Host().ExitRequested && simlink::Host().ExitRequested()) {
            simlink::WriteLog("simulator not ready, exit");
            simlink::EndProgram();
        }
    }
    if (announced) simlink::SetStatusText(1, link.FSVersion() + " ready");
}

}  // namespace

LinkStartValues& StartValues() {
    static LinkStartValues values;
    return values;
}

ExchangeHooks& Exchanges() {
    static ExchangeHooks hooks;
    return hooks;
}

void StartSimLink() {
    auto& host = simlink::Host();
    auto& v = StartValues();
    // A host that put in no exchanges of its own gets the read sets and decoders.
    if (!Exchanges().FsTick && !Exchanges().XPlaneTick) SimExchanges::Install();
    if (Exchanges().ResetRecords) Exchanges().ResetRecords();

    clsFSUIPC& link = simlink::Link();
    if (!link.InitIpcLink()) {
        simlink::WriteLog("fsuipc fail");
        simlink::EndProgram();
    }
    if (host.SetMainCaption)
        host.SetMainCaption(host.ProductName + " " + std::to_string(host.VersionMajor) + "." +
                            std::to_string(host.VersionMinor) + " on: " + link.FSVersion() +
                            ", UIPC version: " + link.IPCVersion());

    v.Fs2kVersion = 2;
    v.EfisPresets = {0, 0, 5, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    link.SetOffset_APHeading(0x07CC);
    link.SetFactor_APHeading(182.0444f);
    v.StandardQnh = 1013.0f;

    link.ReadBlock(0x0AEC, 1, 1);
    v.EngineCount = link.MainBlock[1];

    // The simulator code is a 16-bit word; a module reporting more keeps its low 16 bits.
    v.SimVersionCode = static_cast<int16_t>(link.FSUIPC_FS_Version & 0xFFFF);
    if (link.XPlane() == 1) {
        WaitUntilReady(link);
        SimTick();
    } else {
        if (v.SimVersionCode > 2) WaitUntilReady(link);
        SimTick();
        link.ReadBlock(0x3BFA, 2, 1);
        const int32_t word = link.MainBlock[2] * 256 + link.MainBlock[1];
        // The increment is kept as a 16-bit Integer: a word that does not fit is treated as no
        // increment at all, like 0, rather than stopping the panel's load.
        v.FlapIncrement = (word == 0 || word > 32767) ? int16_t{2047} : static_cast<int16_t>(word);
        v.FlapPositionCount = vb::CInt(16384.0 / v.FlapIncrement + 1.0);
    }
    simlink::WriteLog("ready start");
    win32::Loop().SetTimer(host.MainWindow, 0, kDataClockMs, [] { SimTick(); });
    if (host.HideMainWindow) host.HideMainWindow();
}

void SimTick() {
    const auto& x = Exchanges();
    if (simlink::Link().XPlane() != 0) {
        if (x.XPlaneTick) x.XPlaneTick();
    } else {
        if (x.FsTick) x.FsTick();
    }
}

std::string FileNameOnly(const std::string& path) {
    auto pos = path.rfind('\\');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

int16_t BcdToDecimal(int16_t v) {
    const int32_t high = static_cast<int32_t>(vb::Int(static_cast<double>(v) / 16.0));
    return static_cast<int16_t>(high * 10 + v % 16);
}

}  // namespace modSkyrend
