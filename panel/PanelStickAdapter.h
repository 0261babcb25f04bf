#pragma once
// The panel's side of the stick input: the radio displays of the panel window, the panel's
// radio value table, the flap detents and increment of the panel's flap set-up, and the
// simulator's version code. The program installs it at start so that a stick acts on the
// panel.

#include "input/StickPanel.h"

namespace panel {

class PanelStickAdapter : public input::StickPanel {
  public:
    bool PanelLoaded() const override;
    // Raise error 91 when the panel window is not loaded: a stick poll never loads it.
    vb::Variant GetRadioMember(int16_t display, int32_t member) override;
    void SetRadioMember(int16_t display, int32_t member, const vb::Variant& value) override;
    void SetRadioValue(int16_t display, int16_t slot, float value) override;
    const input::FlapDetentTable& FlapDetents() const override;
    int16_t FlapIncrement() const override;
    int16_t SimulatorCode() const override;

  private:
    // The panel keeps its own table type; this is a copy of it taken at each ask.
    mutable input::FlapDetentTable detents_{};
};

// Sets the program's adapter as the stick input's panel.
void InstallStickPanel();

}  // namespace panel
