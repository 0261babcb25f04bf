#pragma once
// The signals that ask a program to end (SIGTERM at logout or shut-down, SIGHUP when its session
// or terminal goes, SIGINT from Ctrl+C), taken as the program's own Exit command. The handler
// only writes the signal's number into a pipe; the loop's watch on the pipe runs the exit
// between two messages, so a save under way is finished first and nothing is done inside a
// signal handler, whichever thread the signal lands on.

#include <functional>

namespace win32 {

// Installs the handlers and a watch on the current loop; onExit runs on the loop's thread with
// the signal's number. Installing again replaces onExit.
void TakeExitSignals(std::function<void(int signal)> onExit);
// Puts the signals' earlier handlers back and removes the watch (tests).
void ReleaseExitSignals();

// "SIGTERM", "SIGHUP", "SIGINT", else "a signal".
const char* ExitSignalName(int signal);

}  // namespace win32
