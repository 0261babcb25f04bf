#pragma once

// Buttons 5 to 15 of a stick, which the polling makes from chords of buttons 1 to 4 while none
// of them is an on/off switch: their codes, held in the row selectors' Tags, and the dialog
// that sets them. OK and Cancel only hide it; the codes reach the stick's file through the
// OK of the stick set-up dialog.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/Placement.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"

class frmCMore : public forms::Form {
  public:
    frmCMore();
    ~frmCMore() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int16_t& keyCode, int16_t shift) override;

    // The stick's dialog it is opened from (one form per stick, not found by name): it opens at
    // that dialog's top-left.
    void OpenFrom(const forms::ScreenRect& opener) { opener_ = opener; }

    int16_t MyID() const { return myID_; }
    void SetMyID(int16_t id) { myID_ = id; }

    // The codes of buttons 5 to 15, as the stick file holds them.
    std::array<std::string, 11> Codes() const;
    void SetCodes(const std::array<std::string, 11>& codes);

    // The poll's quick way to the row controls (k = 0 for button 5).
    const std::string& Code(size_t k) const { return rows_[k]->Tag(); }
    forms::Shape& Lamp(size_t k) const { return *lamps_[k]; }

    int16_t SelectedRow() const;
    bool KeyCapture = false;

    forms::Frame fraButtons{this, "Frame1"};
    forms::Label lblActive1{&fraButtons, "lblActive1"};
    forms::Label lblName1{&fraButtons, "lblName1"};
    forms::Label lblActive2{&fraButtons, "lblActive2"};
    forms::Label lblName2{&fraButtons, "lblName2"};
    forms::Label lblActive3{&fraButtons, "lblActive3"};
    forms::Label lblName3{&fraButtons, "lblName3"};
    forms::ControlArray<forms::Shape> shpOnOff{&fraButtons, "shpOnOff"};
    forms::ControlArray<forms::OptionButton> optSwitches{&fraButtons, "optSwitches"};
    forms::CheckBox chkKeyBtn{&fraButtons, "chkKeyBtn"};
    forms::ComboBox cboButtons{&fraButtons, "cboButtons"};
    forms::TextBox txtKeyBtn{&fraButtons, "txtKeyBtn"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::CommandButton cmdOK{this, "cmdOK"};

    void optSwitches_Click(int16_t index);
    void cboButtons_Click();
    void chkKeyBtn_Click();

  private:
    std::optional<forms::ScreenRect> opener_;
    // The codes the dialog showed when it was opened: Cancel puts them back.
    std::optional<std::array<std::string, 11>> shownWith_;
    int16_t myID_ = 0;
    std::array<forms::OptionButton*, 11> rows_{};
    std::array<forms::Shape*, 11> lamps_{};
};
