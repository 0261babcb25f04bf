/*
 * Keeps the single set of panel hooks, created on first use, and falls back to the stored frame
 * values or the system clock where no hook is wired.
 */
#include "fms/FmsHost.h"

#include <ctime>

#include "shell/ShellGlobals.h"

namespace fms {

FmsHostServices& Host() {
    static FmsHostServices host;
    return host;
}

void SendPendingCommand(const std::string& command) {
    // Stored before the hook runs, so the text is kept with or without one.
    Host().PendingCommand = command;
    if (const auto& set = SKYREND_WIRED(Host().SetPendingCommand)) set(command);
}

FrameValues CurrentFrame() {
    if (const auto& frame = SKYREND_WIRED(Host().Frame)) return frame();
    return Host().Values;
}

std::pair<int, int> Today() {
    if (const auto& today = SKYREND_WIRED(Host().Today)) return today();
    return ComputerDate();
}

std::pair<int, int> ComputerDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, so March (2) becomes 3; tm_mday already starts at 1.
    return {local.tm_mon + 1, local.tm_mday};
}

}  // namespace fms
