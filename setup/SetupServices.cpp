#include "setup/SetupServices.h"

#include "input/StickCurveEditor.h"
#include "panel/PanelServices.h"
#include "platform/forms/Forms.h"
#include "panel/frmPanel.h"
#include "setup/frmLocate.h"
#include "setup/frmSetup.h"
#include "setup/frmXY.h"
#include "shell/ShellGlobals.h"

namespace setup {

namespace {

std::function<int16_t&()>& TtgSource() {
    static std::function<int16_t&()> source;
    return source;
}

}  // namespace

void InstallPanelServices() {
    panel::Svc().Setup.ShowLocate = [] {
        // One dialog at a time: while one is open the panel's selections do not reach here,
        // but bring it to the front, where the user can see that it is open.
        if (frmLocate* open = forms::Forms::Peek<frmLocate>(); open && open->IsLoaded()) {
            if (open->Visible() && !open->Modal()) open->Show();
            return;
        }
        frmLocate& dialog = forms::Forms::Get<frmLocate>();
        if (!dialog.IsLoaded()) return;
        dialog.SetOwner(forms::Forms::Peek<frmPanel>());
        dialog.Show();
    };
}

void InstallStickCurveEditor() {
    static StickCurveDialog dialog;
    input::SetStickCurveEditor(&dialog);
}

void Install() {
    InstallShellServices();
    InstallPanelServices();
    InstallStickCurveEditor();
}

int16_t& ShowTtgIndication() {
    static int16_t own = 0;
    if (TtgSource()) return TtgSource()();
    shell::UnsetHook("setup::SetTtgIndicationSource");
    return own;
}

void SetTtgIndicationSource(std::function<int16_t&()> source) {
    TtgSource() = std::move(source);
}

}  // namespace setup
