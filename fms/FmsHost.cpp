#include "fms/FmsHost.h"

#include <ctime>

#include "shell/ShellGlobals.h"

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

FrameValues CurrentFrame() {
    if (const auto& frame = SKYREND_WIRED(Host().Frame)) return frame();
    return Host().Values;
}

std::pair<int, int> Today() {
    const FmsHostServices& h = Host();
    if (h.Today) return h.Today();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_mon + 1, local.tm_mday};
}

}  // namespace fms
