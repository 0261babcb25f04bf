#include "panel/PanelState.h"

#include <memory>

#include "panel/PlanningView.h"
#include "shell/ShellGlobals.h"

namespace panel {

PanelState::PanelState() {
    FrameFields.fill("0");
    LastGoodTokens.fill("0");
    StatusTexts.fill("0");
}

void PanelState::ResetForLoad() {
    NavRadios = {};
    NdRange = 40;
    StatusTexts.fill("0");
    FlapsLeft = 0;
    GearNose = 16383.0f;
    FrameFields.fill("0");
    LastGoodTokens.fill("0");
    FieldReported.fill(false);
    CustomNeedleTable = {};
}

namespace {
std::unique_ptr<PanelState>& Instance() {
    static std::unique_ptr<PanelState> s = std::make_unique<PanelState>();
    return s;
}
}  // namespace

PanelState& State() {
    return *Instance();
}

void ResetState() {
    Instance() = std::make_unique<PanelState>();
    ResetPlanningView();
}

int16_t& BacklightAuto() {
    return shell::G().PanelLighting.BacklightAuto;
}
int16_t& BacklightDepth() {
    return shell::G().PanelLighting.BacklightDepth;
}
int32_t& BacklightColor() {
    return shell::G().PanelLighting.BacklightColor;
}
int16_t& GlareOn() {
    return shell::G().PanelLighting.GlareOn;
}
int16_t& FlapIncrement() {
    return shell::G().FlapDetentCount;
}
const std::string& FMC() {
    return shell::G().Fmc.FMC;
}
void SetFMC(const std::string& host) {
    shell::SetFMC(host);
}
const std::string& FMCShare() {
    return shell::G().Fmc.FMCShare;
}
const std::string& NDFile() {
    return shell::G().Fmc.NDFile;
}
bool HasMaster() {
    return shell::G().Fmc.HasMaster;
}
bool IsMaster() {
    return shell::G().Fmc.IsMaster;
}

}  // namespace panel
