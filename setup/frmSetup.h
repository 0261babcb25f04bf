#pragma once

// The panel set-up form as the shell uses it today: loading it loads the panel; its engine
// count box is enabled by the shell. The panel set-up dialog replaces this.
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"

class frmSetup : public forms::Form {
  public:
    frmSetup();
    void Form_Load() override;
    forms::TextBox txtEng{this, "txtEng"};
};
