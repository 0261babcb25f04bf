#pragma once

// The panel set-up form as the shell uses it today: loading it loads the panel; its engine
// count box is enabled by the shell; OK and Cancel close it and start the display again. The
// panel set-up dialog replaces this.

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"

class frmSetup : public forms::Form {
  public:
    frmSetup();
    void Form_Load() override;
    void Form_Activate() override;
    forms::TextBox txtEng{this, "txtEng"};
    forms::CommandButton cmdOK{this, "cmdOK"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};

  private:
    void Close();
};

namespace setup {

// Fills the shell's entries for the panel set-up form (shell/PanelWindowServices.h).
void InstallShellServices();

}  // namespace setup
