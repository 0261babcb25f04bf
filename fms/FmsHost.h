#pragma once

// What the FMS takes from the panel beyond planning's PanelServices: the command line to the
// simulator-side peer. The panel sets the hook at start-up; the FMS never includes the panel.
#include <functional>
#include <string>

namespace fms {

struct FmsHostServices {
    // The panel's PendingCommand: sent to the peer on its next tick; a new text replaces one
    // not yet sent.
    std::function<void(const std::string&)> SetPendingCommand;
    // The last command handed over (kept also without a hook, for headless use and tests).
    std::string PendingCommand;
};

FmsHostServices& Host();
// Hands a command to the panel.
void SendPendingCommand(const std::string& command);

}  // namespace fms
