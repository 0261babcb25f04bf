#pragma once

#include <cstdint>
#include <string>

// The start sequence and the routines of modClient that act on the main window (the shell's
// routines of modClient, which need no window: shell/modClient.h).
namespace modClient {

// The program's entry: run-time file check, write test, log and temporary database reset,
// program-wide values, then the main window's load. Returns once the main window is loaded.
void Main();

// Closes the peer socket and shows the synchronisation error for a reason.
void ShowSyncError(const std::string& reason);

// SIGTERM, SIGHUP and SIGINT from now on run the Exit command (the main window's full exit)
// between two messages of the loop; before the main window is there they end the program.
void TakeExitSignals();

// Remote panel switching on request of the frame.
void SelectSubPanel(int16_t n);
void SelectSubPanelByAxis(int16_t v);

}  // namespace modClient
