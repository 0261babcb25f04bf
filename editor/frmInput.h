#pragma once
// The stagger values dialog: shifts every scale origin, caption position or icon position of
// the preview gauge by one offset. Both offsets are read before anything moves; an offset that
// is no number, or one that moves a position beyond what it can hold, moves nothing.

#include "platform/forms/Controls.h"

class frmInput : public forms::Form {
  public:
    frmInput();

    forms::ControlArray<forms::CheckBox> chkElement{this, "chkElement"};
    forms::Label Label5{this, "Label5"};
    forms::TextBox txtStaggerX{this, "txtStaggerX"};
    forms::Label Label6{this, "Label6"};
    forms::TextBox txtStaggerY{this, "txtStaggerY"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::CommandButton cmdOK{this, "cmdOK"};

    void Form_Load() override;

    // Shifts the checked groups of the preview gauge; false (nothing moved) when an offset is no
    // number or a shifted position does not fit.
    bool ApplyOffsets();

  private:
    void cmdOK_Click();
};
