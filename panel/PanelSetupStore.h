#pragma once
// The panel set-up dialog's boxes, lists and options as the panel loader fills them from the
// panel file: the program's record of which gauge kinds the panel has, its colours and options,
// and what the dialog writes back (SaveSetup). The dialog's view binds its controls to this
// store; the store lives as long as the dialog: a fresh dialog (a change of cockpit or panel)
// starts from a fresh store (ResetSetupStore), a reload from its OK button keeps it, custom boxes
// included.

#include <cstdint>
#include <string>
#include <vector>

namespace panel {

// One check box: Value 0 unticked, 1 ticked, 2 grey; Tag is its [Gauges] key.
struct SetupBox {
    int16_t Value = 0;
    std::string Tag;
    std::string Caption;
    std::string ToolTipText;
    float Top = 0;  // twips, in the dialog
    float Left = 0;
    bool Visible = true;
    bool Enabled = true;
};

class PanelSetupStore {
  public:
    PanelSetupStore();

    // The box arrays, by element number.
    std::vector<SetupBox> chkGlass, chkGa, chkNGauge, chkFGauge, chkEGauge, chkDGauge, chkTGauge,
        chkRGauge, chkMgauge, chkLabel, chkALabel, chkCLabel;

    // The colour lists' selected entries (-1: none yet). Selecting an entry runs its handler,
    // which sets the matching colour of the panel (see SelectNight ... SelectGauge).
    int16_t cboNight = -1, cboPanel = -1, cboFrame = -1, cboGauge = -1;
    // Selects the entry a panel-file value stands for: 0 to 11 is the entry's number; a larger
    // value is a colour, which selects the entry holding it, or is stored as the user's own
    // colour in entry 0. An entry beyond the list raises error 380 (Invalid property value).
    void SelectNight(int32_t value);
    void SelectPanel(int32_t value);
    void SelectFrame(int32_t value);
    void SelectGauge(int32_t value);

    // Option boxes and the properties behind them (0 or 1).
    int16_t chkFrameBitmap = 0, chkFrame = 0, chkBorder = 0, chkBlack = 0, chkGaugeCol = 0,
            chkFrameCol = 0, chkMaskCol = 0;
    int16_t FrameOn = 0, ShowBorder = 0, BlackCockpit = 0;

    // The position corrections a batch save applies to the visible gauges.
    int16_t chkZero = 0;
    int32_t OffsetX = 0, OffsetY = 0;  // pixels

    std::string txtPanelName, txtEng;

    // Writes the current panel's file: [General] XRes, YRes (the arguments), Name, Engines;
    // [Gauges] every box's Tag with its Value; [Panel] the colours and options. Other keys of
    // the file stay. Written through a scratch file renamed over the old one; a vb::Error on
    // failure leaves the old file.
    void SaveSetup(float width, float height) const;

  private:
    void Selected(int16_t& list, int32_t value, int which);
};

// The dialog's store (made on first use).
PanelSetupStore& SetupStore();
// A fresh store, as a freshly loaded dialog has.
void ResetSetupStore();

}  // namespace panel
