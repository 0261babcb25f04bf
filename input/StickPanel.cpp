/*
 * Answers the stick input's questions about the panel through one replaceable pointer. Panel looks
 * the pointer up on every call, so a reference kept across SetStickPanel still leads to the
 * earlier panel.
 */
#include "input/StickPanel.h"

#include "platform/vb/Error.h"
#include "simlink/modSkyrend.h"

namespace input {

namespace {

// No panel: nothing to swap, no flap detents; the simulator link tells the rest.
class NoPanel : public StickPanel {
  public:
    bool PanelLoaded() const override { return false; }
    // Raises the error Visual Basic gives for a member of an unset object; asking PanelLoaded
    // first avoids it.
    vb::Variant GetRadioMember(int16_t, int32_t) override {
        vb::Raise(vb::err::ObjectVariableNotSet);
    }
    void SetRadioMember(int16_t, int32_t, const vb::Variant&) override {
        vb::Raise(vb::err::ObjectVariableNotSet);
    }
    void SetRadioValue(int16_t, int16_t, float) override {}
    const FlapDetentTable& FlapDetents() const override { return detents_; }
    int16_t FlapIncrement() const override { return modSkyrend::StartValues().FlapIncrement; }
    int16_t SimulatorCode() const override { return modSkyrend::StartValues().SimVersionCode; }

  private:
    // All zero, so record 0 gives a detent count of 0.
    FlapDetentTable detents_{};
};

StickPanel*& Current() {
    static StickPanel* panel = nullptr;
    return panel;
}

}  // namespace

StickPanel& Panel() {
    static NoPanel standIn;
    return Current() ? *Current() : standIn;
}

void SetStickPanel(StickPanel* panel) {
    Current() = panel;
}

}  // namespace input
