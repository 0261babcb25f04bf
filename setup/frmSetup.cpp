#include "setup/frmSetup.h"

#include "panel/PanelLoader.h"
#include "panel/PanelSetupStore.h"
#include "panel/frmPanel.h"
#include "platform/forms/Forms.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/frmMainClient.h"

frmSetup::frmSetup() : forms::Form("frmSetup") {
    SetCaption("Panel setup");
    Move(0, 0, 4200, 1800);
    txtEng.Move(120, 120, 900, 315);
    txtEng.SetEnabled(false);
    cmdOK.SetCaption("OK");
    cmdOK.Move(1560, 840, 1140, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2820, 840, 1140, 375);
    cmdOK.Click = [this] { Close(); };
    cmdCancel.Click = [this] { Close(); };
}

void frmSetup::Form_Load() {
    bool success = false;
    float xres = 0, yres = 0;
    // A freshly loaded dialog starts from fresh boxes; a reload from OK keeps them.
    panel::ResetSetupStore();
    panel::InitPanel(success, xres, yres);
    if (success) forms::Forms::Get<frmPanel>().Show();
}

// The form opens at the main window's top, centred on it.
void frmSetup::Form_Activate() {
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    float left = static_cast<float>(s.MainLeft);
    if (frmMainClient* main = forms::Forms::Peek<frmMainClient>())
        left += (main->Width() - Width()) / 2;
    Move(left, static_cast<float>(s.MainTop), Width(), Height());
}

// "Panel setup" stopped the display while the form is open.
void frmSetup::Close() {
    Hide();
    if (frmMainClient* main = forms::Forms::Peek<frmMainClient>()) main->tmrShow.SetEnabled(true);
}

namespace setup {

void InstallShellServices() {
    shell::PanelWindowServices& p = shell::Panel();
    p.SetupForm = []() -> forms::Form& { return forms::Forms::Get<frmSetup>(); };
    p.LoadedSetupForm = []() -> forms::Form* { return forms::Forms::Peek<frmSetup>(); };
    p.UnloadSetupForm = [] { forms::Forms::Unload<frmSetup>(); };
    p.EnableSetupEngines = [] {
        if (frmSetup* f = forms::Forms::Peek<frmSetup>()) f->txtEng.SetEnabled(true);
    };
}

}  // namespace setup
