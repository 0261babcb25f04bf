/*
 * Serves the stick input from live panel data through one adapter object. Radio members are read
 * and written on the NavCom controls of the loaded panel window, while radio values go straight
 * into the panel state and need no window. Flap and simulator data are fetched afresh at each
 * call.
 */
#include "panel/PanelStickAdapter.h"

#include "panel/FlapDetents.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Error.h"
#include "simlink/modSkyrend.h"

namespace panel {

namespace {

frmPanel& LoadedPanel() {
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    // Raising here lets the callers use the reference without a null check of their own.
    if (!p) vb::Raise(vb::err::ObjectVariableNotSet);
    return *p;
}

// The displays a stick can address (0 COM1 to 8 COM2), the slots active and standby.
constexpr int16_t kDisplays = 9;
constexpr int16_t kSlots = 2;

}  // namespace

bool PanelStickAdapter::PanelLoaded() const {
    return forms::Forms::Peek<frmPanel>() != nullptr;
}

vb::Variant PanelStickAdapter::GetRadioMember(int16_t display, int32_t member) {
    return LoadedPanel().NavCom(display).Get(member);
}

void PanelStickAdapter::SetRadioMember(int16_t display, int32_t member, const vb::Variant& value) {
    LoadedPanel().NavCom(display).Let(member, value);
}

void PanelStickAdapter::SetRadioValue(int16_t display, int16_t slot, float value) {
    if (display < 0 || display >= kDisplays || slot < 0 || slot >= kSlots)
        vb::Raise(vb::err::SubscriptOutOfRange);
    // The active values come first, then the standby ones: display 8 in slot 1 lands at 8 + 9 * 1
    // = 17, the highest index.
    State().RadioMemory[static_cast<size_t>(display + kDisplays * slot)] = value;
}

const input::FlapDetentTable& PanelStickAdapter::FlapDetents() const {
    const ::FlapDetentTable& t = ::FlapDetents();
    // Refills the one member table, so a reference handed out earlier shows the new values too.
    for (size_t i = 0; i < t.size(); ++i) detents_[i] = {t[i].Threshold, t[i].Angle, t[i].Position};
    return detents_;
}

int16_t PanelStickAdapter::FlapIncrement() const {
    return panel::FlapIncrement();
}

int16_t PanelStickAdapter::SimulatorCode() const {
    return modSkyrend::StartValues().SimVersionCode;
}

void InstallStickPanel() {
    // Static because the stick input is handed its address, which must stay valid after this
    // returns.
    static PanelStickAdapter adapter;
    input::SetStickPanel(&adapter);
}

}  // namespace panel
