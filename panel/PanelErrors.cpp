/*
 * Turns failures of panel routines into status text and a rate-limited log. Trap and TrapGauge run
 * the work and hand what it raises to ReportError, which keeps a record per full text in one
 * shared ErrorLog. The recovery functions erase those records by prefix, so a later failure counts
 * as new, and folded returns can wait in the held list until TakeHeldReturns hands them over. The
 * shared state has no lock, so calls must not overlap on several threads.
 */
#include "panel/PanelErrors.h"

#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <algorithm>
#include <utility>

#include "panel/PanelGauge.h"
#include "platform/vb/Error.h"
#include "platform/win32/MessageLoop.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"
#include "simlink/modSkyrend.h"

namespace panel {

namespace {

struct Seen {
    uint32_t loggedAt = 0;
    uint32_t repeats = 0;
    bool logged = false;  // the log took a line of it
};

struct ErrorLog {
    std::map<std::string, Seen> seen;
    std::deque<uint32_t> recentLines;
    // The folded returns not logged yet, and when the log last took a line of them.
    std::vector<std::string> held;
    std::optional<uint32_t> heldLoggedAt;
};

ErrorLog& Log() {
    static ErrorLog log;
    return log;
}

// Slides a one-minute window over the times of the last lines. A yes also takes a place in it, so
// the caller must then write its line; with 20 lines inside, the answer is no until the oldest is
// 60000 ms old.
bool MayLogLine(uint32_t now) {
    auto& lines = Log().recentLines;
    while (!lines.empty() && now - lines.front() >= kErrorRepeatMs) lines.pop_front();
    if (static_cast<int>(lines.size()) >= kErrorLinesPerMinute) return false;
    lines.push_back(now);
    return true;
}

}  // namespace

void ReportError(const std::string& prefix, const std::string& description) {
    const std::string text = prefix + description;
    shell::SetStatusText(2, text);
    const uint32_t now = win32::GetTickCount();
    auto [it, fresh] = Log().seen.try_emplace(text);
    Seen& s = it->second;
    // Unsigned subtraction keeps the age right when the tick count wraps: from 0xFFFFFF00 to 500
    // is 756 ms.
    if (!fresh && now - s.loggedAt < kErrorRepeatMs) {
        ++s.repeats;
        return;
    }
    if (!MayLogLine(now)) {
        ++s.repeats;
        return;
    }
    std::string line = text;
    // A text logged at 100000 and raised three times before 160000 is logged then with "(3 more
    // since)"; the failure being reported is not in the count.
    if (s.repeats > 0) line += " (" + std::to_string(s.repeats) + " more since)";
    modMain::WriteLog(line);
    s.loggedAt = now;
    s.repeats = 0;
    s.logged = true;
}

Recovered ReportRecoveredAsSaid(const std::string& prefix, const std::string& line) {
    if (shell::MainWindowPort* main = shell::LoadedMainWindow()) main->TakeBack(2, prefix);
    // A text the log never took is one of a burst past its lines a minute; one it knows nothing
    // of (reported before the log was reset, or not through it) is said as it always was.
    bool known = false, logged = false;
    auto& seen = Log().seen;
    // The map is sorted, so the texts under the prefix lie side by side from lower_bound on. A
    // short prefix also takes in longer ones that begin with it, and an empty one would forget
    // every text.
    for (auto it = seen.lower_bound(prefix); it != seen.end() && it->first.rfind(prefix, 0) == 0;) {
        known = true;
        logged = logged || it->second.logged;
        it = seen.erase(it);
    }
    if (known && !logged) return Recovered::Folded;
    modMain::WriteLog(line);
    return Recovered::Said;
}

void ReportRecovered(const std::string& prefix, const std::string& line) {
    if (ReportRecoveredAsSaid(prefix, line) == Recovered::Folded) modMain::WriteLog(line);
}

void LogRecoveredTogether(const std::vector<std::string>& lines, const std::string& together) {
    if (lines.size() == 1) modMain::WriteLog(lines.front());
    if (lines.size() > 1) modMain::WriteLog(together);
}

void HoldReturn(const std::string& said) {
    DropHeldReturn(said);
    Log().held.push_back(said);
}

void DropHeldReturn(const std::string& said) {
    auto& held = Log().held;
    held.erase(std::remove(held.begin(), held.end(), said), held.end());
}

std::vector<std::string> TakeHeldReturns() {
    ErrorLog& log = Log();
    if (log.held.empty()) return {};
    const uint32_t now = win32::GetTickCount();
    if (log.heldLoggedAt && now - *log.heldLoggedAt < kErrorRepeatMs) return {};
    // Stamped only when something is handed over. The caller must log it, as the list is emptied
    // here.
    log.heldLoggedAt = now;
    return std::exchange(log.held, {});
}

bool Trap(const std::string& prefix, const std::function<void()>& routine) {
    if (!routine) return true;
    try {
        routine();
        return true;
    } catch (const vb::Error& e) {
        ReportError(prefix, e.Description());
    } catch (const simlink::ProgramEnded&) {
        // The end of the program is no routine's failure and has to pass through, so this handler
        // stands ahead of the general one below.
        throw;
    } catch (const std::exception& e) {
        ReportError(prefix, e.what());
    }
    return false;
}

bool TrapGauge(const PanelGauge& gauge, const std::string& prefix,
               const std::function<void()>& work) {
    std::string name;
    if (!gauge.IsEmpty()) {
        name = gauge.Name();
        // dgN1 with index 1 becomes "dgN1(1): ", so each element of a control array has its own
        // record in the log.
        if (gauge.Index() >= 0) name += "(" + std::to_string(gauge.Index()) + ")";
        name += ": ";
    }
    return Trap(prefix + name, work);
}

void SayInBox(const std::string& text, const std::string& title, win32::MsgBoxIcon icon) {
    modMain::WriteLog(text);
    win32::MsgBox(text, win32::MsgBoxButtons::OK, icon, title);
}

void ResetErrorLog() {
    Log() = ErrorLog{};
}

}  // namespace panel
