#pragma once
// Failures of the panel tick and the display cycle. Each is shown in status panel 2 of the main
// window whether or not the simulator-side peer is connected, and logged: a text is logged the
// first time and then at most once a minute with the count of its repeats, and the log takes at
// most a few lines a minute in all, so a failure that repeats on every tick never floods it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/UiService.h"

namespace panel {

class PanelGauge;

// Shows and logs prefix + description.
void ReportError(const std::string& prefix, const std::string& description);
// A failure reported under the prefix is over: its text leaves status panel 2 where it still
// shows, the log takes the line, and the next failure under the prefix is logged at once.
void ReportRecovered(const std::string& prefix, const std::string& line);
// How the log took a failure that is over.
enum class Recovered {
    Said,    // the log took a line of it, or knows nothing of it: its return is logged
    Folded,  // every text under the prefix came past the lines a minute allows: not logged
};
// As ReportRecovered, but a return whose failure the log never said is not logged here: the
// caller says such returns of one burst together (LogRecoveredTogether), so that a burst comes
// back in as many lines as it was said in.
Recovered ReportRecoveredAsSaid(const std::string& prefix, const std::string& line);
// The returns ReportRecoveredAsSaid folded in one burst: one alone is logged as its own line,
// several as `together`, one line.
void LogRecoveredTogether(const std::vector<std::string>& lines, const std::string& together);
// A folded return (`said`, what its failure began with) held back with the others, so that
// returns that come one by one are logged together as a burst that came at once is: at most
// once in kErrorRepeatMs (TakeHeldReturns). One that fails again before is no return.
void HoldReturn(const std::string& said);
void DropHeldReturn(const std::string& said);
// The held returns when the log takes them now (none held, or their line a minute ago or more):
// they are no longer held.
std::vector<std::string> TakeHeldReturns();
// Runs one routine, reporting what it raises under the prefix; false when it failed.
bool Trap(const std::string& prefix, const std::function<void()>& routine);
// Runs the work of one gauge: a failure is reported with the gauge's name after the prefix and
// the caller goes on with its next gauge.
bool TrapGauge(const PanelGauge& gauge, const std::string& prefix,
               const std::function<void()>& work);
// A message box of the panel's, its text logged as it is shown: what a box told the user can be
// read again in the log, where the boxes of the start are not seen once they are closed.
void SayInBox(const std::string& text, const std::string& title = "",
              win32::MsgBoxIcon icon = win32::MsgBoxIcon::None);
// Forgets what was logged (tests).
void ResetErrorLog();

inline constexpr uint32_t kErrorRepeatMs = 60000;
inline constexpr int kErrorLinesPerMinute = 20;

}  // namespace panel
