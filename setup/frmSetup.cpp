#include "setup/frmSetup.h"

#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"

frmSetup::frmSetup() : forms::Form("frmSetup") {
    SetCaption("Panel setup");
}

void frmSetup::Form_Load() {
    bool success = false;
    float xres = 0, yres = 0;
    frmPanel::InitPanel(success, xres, yres);
    if (success) forms::Forms::Get<frmPanel>().Show();
}
