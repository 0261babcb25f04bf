/*
 * Keeps the single panel, FMS and shell objects through which the planner reaches the rest of the
 * program, picks the folder for FMS files, and passes status and log text to the shell's hooks.
 */
#include "planning/PlanningHost.h"

#include "platform/win32/Path.h"
#include "shell/MasterShare.h"
#include "shell/ShellGlobals.h"
#include "shell/modMain.h"

namespace planning {

std::string PanelServices::Share() const {
    if (!FMCShare.empty()) return FMCShare;
    if (!shell::G().Fmc.FMCShare.empty()) return shell::G().Fmc.FMCShare;
    return shell::OwnFmsShare();
}

std::string PanelServices::MasterFiles() const {
    // With no master at all, the folder is Share(), just as on the master itself.
    return HasMaster && !IsMaster ? shell::MasterFilesCopy() : Share();
}

namespace {
float Factor(int16_t rating) {
    // A rating other than 2 or 3, 0 included, counts as 1.0.
    return rating == 2 ? 0.97f : rating == 3 ? 0.94f : 1.0f;
}
}  // namespace

float FmsServices::DerateTakeoffPercentage() const {
    return Factor(DerateTakeoff);
}
float FmsServices::DerateClimbPercentage() const {
    return Factor(DerateClimb);
}

PanelServices& Panel() {
    static PanelServices p;
    return p;
}
FmsServices& Fms() {
    static FmsServices f;
    return f;
}
ShellServices& Shell() {
    static ShellServices s;
    return s;
}

// Assigns into the existing objects, so references already handed out stay valid; Shell() keeps
// its hooks.
void ResetHost() {
    Panel() = PanelServices{};
    Fms() = FmsServices{};
}

void StatusText(int16_t panel, const std::string& text) {
    if (Shell().SetStatusText) Shell().SetStatusText(panel, text);
}

void ClearStatusText(int16_t panel, const std::string& text) {
    if (Shell().ClearStatusText) Shell().ClearStatusText(panel, text);
}

void Log(const std::string& text) {
    if (Shell().WriteLog)
        Shell().WriteLog(text);
    else
        modMain::WriteLog(text);
}

}  // namespace planning
