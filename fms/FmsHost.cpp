#include "fms/FmsHost.h"

namespace fms {

FmsHostServices& Host() {
    static FmsHostServices host;
    return host;
}

void SendPendingCommand(const std::string& command) {
    FmsHostServices& h = Host();
    h.PendingCommand = command;
    if (h.SetPendingCommand) h.SetPendingCommand(command);
}

}  // namespace fms
