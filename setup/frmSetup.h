#pragma once
// "Panel setup": the panel's gauge selection, colours and options, and the editor of the panel
// file. Loading the form builds the panel (InitPanel fills the panel's set-up store from the
// panel file); from then on the form's boxes show that store and every change the user makes
// goes into it, so the panel core, the loader and the displays read the user's choices from it.
// OK writes the panel file, re-saves the gauges when positions are to move, and rebuilds the
// panel; Cancel hides the form. The form is hidden almost always; it lives as long as the panel
// window and is unloaded with it when the main window reloads the panel.
//
// This is the single-gauge build: each activation leaves only eight basic instrument boxes
// usable and hides the "Panel settings" frame, and OK accepts at most one of seven of them.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/Placement.h"
#include "platform/forms/TextBox.h"

namespace panel {
class GaugeCollection;
struct SetupBox;
}  // namespace panel

class frmSetup : public forms::Form {
  public:
    frmSetup();
    ~frmSetup() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;

    // The window that opens the dialog next, when it is not the main window (the instrument
    // set-up's "Choose gauge"): the dialog opens on it.
    void OpenFrom(const forms::ScreenRect& opener) { opener_ = opener; }

    // The gauge and label boxes, in the order the panel file lists them.
    using Boxes = forms::ControlArray<forms::CheckBox>;
    Boxes chkGlass{this, "chkGlass"}, chkGa{this, "chkGa"}, chkNGauge{this, "chkNGauge"},
        chkFGauge{this, "chkFGauge"}, chkEGauge{this, "chkEGauge"}, chkDGauge{this, "chkDGauge"},
        chkTGauge{this, "chkTGauge"}, chkRGauge{this, "chkRGauge"}, chkMgauge{this, "chkMgauge"},
        chkLabel{this, "chkLabel"}, chkALabel{this, "chkALabel"}, chkCLabel{this, "chkCLabel"};
    forms::ControlArray<forms::Label> lblColumn{this, "lblColumn"};

    forms::Frame Frame1{this, "Frame1"};
    forms::Label lblPanel{&Frame1, "lblPanel"}, lblNight{&Frame1, "lblNight"};
    forms::ComboBox cboPanel{&Frame1, "cboPanel"}, cboNight{&Frame1, "cboNight"},
        cboGauge{&Frame1, "cboGauge"}, cboFrame{&Frame1, "cboFrame"};
    forms::Label clrPanel{&Frame1, "clrPanel"}, clrNight{&Frame1, "clrNight"},
        clrGauge{&Frame1, "clrGauge"}, clrFrame{&Frame1, "clrFrame"};
    forms::CheckBox chkGaugeCol{&Frame1, "chkGaugeCol"}, chkFrameCol{&Frame1, "chkFrameCol"},
        chkBorder{&Frame1, "chkBorder"}, chkFrame{&Frame1, "chkFrame"},
        chkBlack{&Frame1, "chkBlack"}, chkFrameBitmap{&Frame1, "chkFrameBitmap"},
        chkZero{&Frame1, "chkZero"};
    forms::Label lblName{&Frame1, "lblName"}, lblEng{&Frame1, "lblEng"};
    forms::TextBox txtPanelName{&Frame1, "txtPanelName"}, txtEng{&Frame1, "txtEng"};
    // The offsets stand under the boxes, outside the frame: they are the one way the dialog
    // moves the gauges, and the frame is hidden.
    forms::Label lblX{this, "lblX"}, lblY{this, "lblY"};
    forms::TextBox txtX{this, "txtX"}, txtY{this, "txtY"};

    // Kept in the panel file only; never shown.
    forms::CheckBox chkMaskCol{this, "chkMaskCol"};
    forms::ComboBox cboMask{this, "cboMask"};
    forms::Label clrMask{this, "clrMask"};

    forms::CommandButton cmdAddCustom{this, "cmdAddCustom"}, cmdAddLabel{this, "cmdAddLabel"};
    forms::CommandButton cmdOK{this, "cmdOK"}, cmdCancel{this, "cmdCancel"};

    // The panel's design resolution, as the panel load read it.
    float XRes = 0, YRes = 0;

    // The position corrections of the next batch save, and the panel-wide flags.
    int16_t OffsetX() const;
    int16_t OffsetY() const;
    int16_t ShowBorder() const;
    void SetShowBorder(int16_t v);
    int16_t BlackCockpit() const;
    void SetBlackCockpit(int16_t v);
    int16_t FrameOn() const;
    void SetFrameOn(int16_t v);

    // Writes the panel file from the boxes and applies the gauge boxes to the panel window.
    // False, with the failure reported, when the file could not be written (the old one stays).
    bool SaveSetup(float& XResPanel, float& YResPanel);
    void SetTabs() {}
    // Shows and enables (value 1) or hides and disables (0) every member of the collection with
    // that control name.
    static void ShowGaugeInCollection(const panel::GaugeCollection& collection,
                                      const std::string& name, int16_t value);
    void LimitGaugeBoxes();
    // True when at most one of the seven single instruments is ticked, or only boxes of the
    // sample's classic set (ASI, Alt, TC, VSI, ADF); else the message, which names the boxes
    // ticked together and says which may stand together.
    bool CheckSingleGauge();
    // Whether the boxes, lists, options or offsets differ from what the dialog showed when it
    // opened.
    bool ChangedSinceOpening() const;

    // The box arrays in panel-file order.
    std::array<Boxes*, 12> BoxArrays();

    // The handlers.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdAddCustom_Click();
    void cmdAddLabel_Click();

  private:
    std::optional<forms::ScreenRect> opener_;
    // What the dialog showed when it was last opened: Cancel puts it back.
    struct Opening;
    std::unique_ptr<Opening> opened_;
    void PutBackOpening();
    // The files of the ticked custom gauges and labels that have none yet (boxes made by
    // "Add"): copies of the previous one's, a gauge named as itself and placed where it covers
    // no other. False, with the failure said, when one cannot be made.
    bool MakeCustomFiles();
    void MakeCustomGauge(int16_t number);
    // The last custom gauges and labels whose files "Add" made in this run and which are
    // unticked again go as they came: their boxes now, their files, and (after SaveSetup, by
    // DropKeys) their panel-file keys. The tags of those dropped.
    std::vector<std::string> DropUntickedAdditions();
    static void DropKeys(const std::vector<std::string>& tags);

    void BuildLayout();
    void WireEvents();
    // The boxes, lists and texts from the panel's set-up store (after each panel load).
    void TakeStore();
    std::vector<panel::SetupBox>& StoreBoxes(size_t array);
    forms::CheckBox& AddBox(Boxes& boxes, int16_t index, std::string caption, std::string tag);
    // A box an "Add" button makes: below the last one, usable and unchecked, and in the store.
    void AddRunTimeBox(Boxes& boxes, std::vector<panel::SetupBox>& store, std::string caption,
                       std::string tag);
    void ColourPicked(int list, int16_t index);
    void SwatchClicked(int list);
    void OffsetChanged(forms::TextBox& box);
    bool TakeOffsets();
    void BuildPanel();

  public:
    // Places the buttons under the boxes, or under the "Panel settings" frame while it shows.
    void Layout();
};

namespace setup {

// Fills the shell's entries for the panel set-up form (shell/PanelWindowServices.h).
void InstallShellServices();

}  // namespace setup
