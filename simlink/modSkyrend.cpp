#include "simlink/modSkyrend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/vb/Conversions.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "simlink/AnswerPace.h"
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

SimLinkHost HeadlessHost(std::function<void(const std::string& text)> say) {
    SimLinkHost host;
    host.WriteLog = [say](const std::string& line) {
        if (say) say(line);
    };
    host.SetStatusText = [say](int16_t, const std::string& text) {
        if (say) say(text);
    };
    host.ClearStatusText = [](int16_t, const std::string&) {};
    host.SetMainCaption = [](const std::string&) {};
    host.HideMainWindow = [] {};
    host.ShowMainWindow = [] {};
    host.MainWindowVisible = [] { return false; };
    host.ExitRequested = [] { return false; };
    host.End = [] {};
    return host;
}

void WriteLog(const std::string& line) {
    if (const auto& f = shell::Wired(Host().WriteLog, "simlink::Host().WriteLog")) f(line);
}

void SetStatusText(int16_t panel, const std::string& text) {
    if (const auto& f = shell::Wired(Host().SetStatusText, "simlink::Host().SetStatusText"))
        f(panel, text);
}

void ShowMainWindow() {
    if (const auto& f = shell::Wired(Host().ShowMainWindow, "simlink::Host().ShowMainWindow")) f();
}

void HideMainWindow() {
    if (const auto& f = shell::Wired(Host().HideMainWindow, "simlink::Host().HideMainWindow")) f();
}

bool MainWindowVisible() {
    const auto& f = shell::Wired(Host().MainWindowVisible, "simlink::Host().MainWindowVisible");
    return f && f();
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
    if (const auto& end = shell::Wired(Host().End, "simlink::Host().End")) {
        end();
        // A host whose End returns (a test) must still not see the caller carry on.
        throw ProgramEnded();
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

namespace {

// What the user has been told about the exchanges of the running program.
struct Watch {
    AnswerPace pace;
    const clsFSUIPC* link = nullptr;  // the link whose exchange is out
    uint32_t startedAt = 0;           // loop tick when it went out
    bool showedMainWindow = false;
    std::string slowSaid;             // the slowness said among the faults, until in time
};
Watch& TheWatch() {
    static Watch w;
    return w;
}
const char kWatchTimerOwner = 0;

void Tell(const clsFSUIPC& link, AnswerPace::Notice notice) {
    Watch& w = TheWatch();
    const auto& host = Host();
    const std::string& module = link.ModuleName();
    std::string text;
    switch (notice) {
        case AnswerPace::Notice::None:
            return;
        case AnswerPace::Notice::Silent:
            text = module + " does not answer: no new flight data";
            break;
        case AnswerPace::Notice::Again:
            text = module + " answers again";
            break;
        case AnswerPace::Notice::Slow:
            text = module + " answers slowly: " + std::to_string(w.pace.SlowMs()) + " ms";
            break;
        case AnswerPace::Notice::InTime:
            text = module + " answers in time again";
            break;
    }
    // A slow simulator holds the frames back: it is said among the faults (the panel's own line
    // while the main window is hidden) for as long as it lasts.
    const auto& clear = shell::Wired(host.ClearStatusText, "simlink::Host().ClearStatusText");
    if (notice != AnswerPace::Notice::Silent) {
        if (!w.slowSaid.empty() && clear) clear(2, w.slowSaid);
        w.slowSaid.clear();
        if (notice == AnswerPace::Notice::Slow) {
            SetStatusText(2, text);
            w.slowSaid = text;
        }
    }
    SetStatusText(1, text);
    if (notice == AnswerPace::Notice::Silent) {
        SetStatusText(2, kNoFlightDataError);
        WriteLog(text + ", trying again");
        // The main window carries the status bar (and Exit).
        if (!MainWindowVisible()) {
            ShowMainWindow();
            w.showedMainWindow = true;
        }
        return;
    }
    WriteLog(text);
    if (notice == AnswerPace::Notice::InTime) return;
    // The data come again: the silence's traces go.
    if (clear) clear(2, kNoFlightDataError);
    if (w.showedMainWindow) HideMainWindow();
    w.showedMainWindow = false;
}

// Silence is told once the exchange (or, for a slow simulator, its latest send) has gone
// unanswered for what the pace allows.
void WatchForSilence() {
    win32::Loop().SetTimer(&kWatchTimerOwner, 0, TheWatch().pace.SilenceAfterMs(), [] {
        win32::Loop().KillTimer(&kWatchTimerOwner, 0);
        Watch& watch = TheWatch();
        if (watch.link && watch.link->ExchangeInFlight()) Tell(*watch.link, watch.pace.Silence());
    });
}

}  // namespace

void ExchangeStarted(const clsFSUIPC& link) {
    Watch& w = TheWatch();
    w.link = &link;
    w.startedAt = win32::GetTickCount();
    WatchForSilence();
}

void ExchangeSendFailed(const clsFSUIPC& link, bool timedOut) {
    Watch& w = TheWatch();
    const AnswerPace::Notice notice = w.pace.SendFailed(timedOut);
    // A slow simulator's next send is given its time in full.
    if (notice == AnswerPace::Notice::None && !w.pace.Silent()) WatchForSilence();
    Tell(link, notice);
}

void ExchangeEnded(const clsFSUIPC& link, const SendOutcome& outcome) {
    Watch& w = TheWatch();
    win32::Loop().KillTimer(&kWatchTimerOwner, 0);
    w.link = nullptr;
    // Every send failed: the link gives up, and says so itself.
    if (!outcome.sent) return;
    const uint32_t waited = win32::GetTickCount() - w.startedAt;
    Tell(link, w.pace.Answered(waited, outcome.failedSends > outcome.timedOutSends));
}

void ForgetExchanges(const clsFSUIPC& link) {
    Watch& w = TheWatch();
    if (w.link != &link) return;
    win32::Loop().KillTimer(&kWatchTimerOwner, 0);
    w.link = nullptr;
}

std::string EndsNow(const std::string& module) {
    std::string program = win32::App::Title();
    if (program.empty()) program = Host().ProductName;
    return program + " ends now. Check that the simulator is running with " + module +
           ", then start " + program + " again.";
}

void LinkLost(const clsFSUIPC& link, const std::string& logLine, int32_t code) {
    WriteLog(logLine);
    TheWatch().pace.Reset();
    TheWatch().showedMainWindow = false;
    TheWatch().slowSaid.clear();
    const std::string& module = link.ModuleName();
    const bool silent = code == FSUIPC_ERR_TIMEOUT || code == FSUIPC_ERR_SENDMSG;
    CriticalBox(std::string(silent ? "The simulator stopped answering"
                                   : "The link to the simulator failed") +
                    " (" + module + ": " + link.IpcErrorText(code) +
                    "), so no new flight data can come.\r\n" + EndsNow(module),
                module + " Process error");
    EndProgram();
}

clsFSUIPC& Link() {
    auto& slot = LinkSlot();
    if (!slot) slot = std::make_unique<clsFSUIPC>();
    return *slot;
}

}  // namespace simlink

namespace modSkyrend {
void ForgetStart();
}

namespace simlink {

void ResetLink() {
    modSkyrend::ForgetStart();
    LinkSlot().reset();
    TheWatch() = Watch{};
}

void StopForExit() {
    StopDataClock();
    modSkyrend::ForgetStart();
    // Closing abandons the exchange in flight: neither its notes nor its outcome run.
    if (LinkSlot()) LinkSlot()->CloseLink();
}

}  // namespace simlink

namespace modSkyrend {

namespace {

// The start in progress. Each step of it goes on from the loop (an answer, a pause) and first
// checks that its start is still the current one: a start begun again leaves the steps of the
// one it replaced without effect.
struct StartRun {
    uint64_t id = 0;
    bool running = false;
};
StartRun& TheStart() {
    static StartRun r;
    return r;
}
bool StartIsCurrent(uint64_t id) {
    return TheStart().running && TheStart().id == id;
}
const char kStartTimerOwner = 0;

// The data clock's work, also for the start's own first tick.
void RunTick() {
    const auto& x = Exchanges();
    if (simlink::Link().XPlane() != 0) {
        if (const auto& tick = shell::Wired(x.XPlaneTick, "modSkyrend::Exchanges().XPlaneTick"))
            tick();
    } else {
        if (const auto& tick = shell::Wired(x.FsTick, "modSkyrend::Exchanges().FsTick")) tick();
    }
}

void FinishStart() {
    auto& host = simlink::Host();
    TheStart().running = false;
    simlink::WriteLog("ready start");
    win32::Loop().SetTimer(host.MainWindow, 0, kDataClockMs, [] { SimTick(); });
    simlink::HideMainWindow();
}

void ReadFlaps(uint64_t id) {
    simlink::Link().BeginReadBlock(0x3BFA, 2, 1, [id] {
        if (!StartIsCurrent(id)) return;
        const clsFSUIPC& link = simlink::Link();
        auto& v = StartValues();
        const int32_t word = link.MainBlock[2] * 256 + link.MainBlock[1];
        // A word that does not fit is no increment, rather than stopping the panel's load.
        v.FlapIncrement = FlapIncrementOf(word);
        v.FlapPositionCount = vb::CInt(16384.0 / v.FlapIncrement + 1.0);
        FinishStart();
    });
}

void FirstTick(uint64_t id) {
    RunTick();
    simlink::Link().WhenIdle([id] {
        if (!StartIsCurrent(id)) return;
        if (simlink::Link().XPlane() == 1)
            FinishStart();
        else
            ReadFlaps(id);
    });
}

// Waits in 500 ms steps until the simulator clears its busy byte at 0x3364. While it waits
// the user sees why (the status text) and can leave through Exit.
void WaitUntilReady(uint64_t id, bool announced) {
    win32::Loop().SetTimer(&kStartTimerOwner, 0, 500, [id, announced] {
        win32::Loop().KillTimer(&kStartTimerOwner, 0);
        if (!StartIsCurrent(id)) return;
        simlink::Link().BeginReadBlock(0x3364, 1, 1, [id, announced] {
            if (!StartIsCurrent(id)) return;
            const clsFSUIPC& link = simlink::Link();
            const bool busy = link.MainBlock[1] != 0;
            bool told = announced;
            if (busy && !told) {
                simlink::SetStatusText(1, "Waiting for " + link.FSVersion() + " to be ready");
                simlink::ShowMainWindow();
                told = true;
            }
            if (!busy) {
                if (told) simlink::SetStatusText(1, link.FSVersion() + " ready");
                FirstTick(id);
                return;
            }
            const auto& exitRequested =
                shell::Wired(simlink::Host().ExitRequested, "simlink::Host().ExitRequested");
            if (exitRequested && exitRequested()) {
                simlink::WriteLog("simulator not ready, exit");
                TheStart().running = false;
                simlink::EndProgram();
            }
            WaitUntilReady(id, told);
        });
    });
}

void LinkOpened(uint64_t id) {
    auto& host = simlink::Host();
    auto& v = StartValues();
    clsFSUIPC& link = simlink::Link();
    if (const auto& caption = shell::Wired(host.SetMainCaption, "simlink::Host().SetMainCaption"))
        caption(host.ProductName + " " + std::to_string(host.VersionMajor) + "." +
                std::to_string(host.VersionMinor) + " on: " + link.FSVersion() +
                ", UIPC version: " + link.IPCVersion());

    v.Fs2kVersion = 2;
    v.EfisPresets = {0, 0, 5, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    link.SetOffset_APHeading(0x07CC);
    link.SetFactor_APHeading(182.0444f);
    v.StandardQnh = 1013.0f;

    link.BeginReadBlock(0x0AEC, 1, 1, [id] {
        if (!StartIsCurrent(id)) return;
        clsFSUIPC& l = simlink::Link();
        auto& values = StartValues();
        values.EngineCount = l.MainBlock[1];
        // The simulator code is a 16-bit word; a module reporting more keeps its low 16 bits.
        values.SimVersionCode = static_cast<int16_t>(l.FSUIPC_FS_Version & 0xFFFF);
        if (l.XPlane() == 1 || values.SimVersionCode > 2)
            WaitUntilReady(id, false);
        else
            FirstTick(id);
    });
}

}  // namespace

void ForgetStart() {
    TheStart().running = false;
    ++TheStart().id;
}

LinkStartValues& StartValues() {
    static LinkStartValues values;
    return values;
}

ExchangeHooks& Exchanges() {
    static ExchangeHooks hooks;
    return hooks;
}

bool StartInProgress() {
    return TheStart().running;
}

void StartSimLink() {
    // A host that put in no exchanges of its own gets the read sets and decoders.
    if (!Exchanges().FsTick && !Exchanges().XPlaneTick) SimExchanges::Install();
    if (const auto& reset =
            shell::Wired(Exchanges().ResetRecords, "modSkyrend::Exchanges().ResetRecords"))
        reset();
    StartRun& run = TheStart();
    run.running = true;
    const uint64_t id = ++run.id;
    win32::Loop().KillTimer(&kStartTimerOwner, 0);
    // The windows are drawn before the simulator is first asked anything; the start goes on
    // from the loop, which meanwhile takes the user's input.
    win32::Loop().Post([id] {
        if (!StartIsCurrent(id)) return;
        win32::Loop().DoWindowEvents();
        simlink::Link().BeginInitIpcLink([id](bool ok) {
            if (!StartIsCurrent(id)) return;
            if (!ok) {
                TheStart().running = false;
                simlink::WriteLog("fsuipc fail");
                simlink::EndProgram();
            }
            LinkOpened(id);
        });
    });
}

void SimTick() {
    // The start has the link until it starts the clock itself.
    if (StartInProgress()) return;
    RunTick();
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
