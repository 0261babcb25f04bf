/*
 * Passes the shell's calls on to the main form, so that shell code can drive the window without
 * knowing its class. The port keeps no state: each call fetches the form again, so it does not
 * hold on to a form that has been unloaded.
 */
#include "mainwindow/MainClientPort.h"

#include "mainwindow/frmMainClient.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "shell/ShellGlobals.h"

namespace mainwindow {

namespace {

class Port final : public shell::MainWindowPort {
  public:
    bool Loaded() const override { return forms::Forms::IsLoaded<frmMainClient>(); }
    shell::MainWindowChoices Choices() const override { return MainClient().Choices(); }

    void Say(int16_t panel, const std::string& text) override {
        MainClient().SetStatusText(panel, text);
    }
    void TakeBack(int16_t panel, const std::string& prefix) override {
        MainClient().TakeBackStatusText(panel, prefix);
    }
    void Show(shell::PanelNews news) override { MainClient().ShowPanelNews(news); }

    void RefreshFlightPlan() override { MainClient().ReCalcFlightplanAndperfdata(); }
    void RunDisplayCycle(bool run) override { MainClient().tmrShow.SetEnabled(run); }
    void KeyTaken() override {
        // The key timer turns key preview on again once it fires.
        frmMainClient& main = MainClient();
        // Off and on again restarts the interval, so key preview returns after the last key taken,
        // not the first.
        main.tmrkey.SetEnabled(false);
        main.tmrkey.SetEnabled(true);
    }
    void ShowSubPanel(int16_t index) override {
        forms::ComboBox& sub = MainClient().cboSub;
        // An index outside the list is dropped. Selecting an entry raises the box's Click, which
        // switches the panel as a user's choice does.
        if (index >= 0 && index < sub.ListCount()) sub.SetListIndex(index);
    }
    void ReloadPanel() override { MainClient().ReloadPanel(); }
    void BorderSwitched() override {
        frmMainClient& main = MainClient();
        const bool none = shell::G().ClientSettings.NoBorder == 1;
        // These pairs must match those in mnuNoBorder_Click, since both move the same stored
        // position.
        main.SetPanelFull(none ? 120 : 0, none ? 60 : -60);
        main.SaveCfg();
        main.ReLoadAcft();
    }
    void SticksFound(int16_t count) override {
        // The count box's change stops the sticks; checking the box again starts them for the
        // new count.
        frmMainClient& main = MainClient();
        main.txtSticks.SetText(vb::CStr(count));
        main.chkStick.SetValue(forms::vbChecked);
    }
    [[noreturn]] void ExitProgram() override { MainClient().QuitDirectly(); }
};

}  // namespace

shell::MainWindowPort& MainClientPort() {
    static Port port;
    return port;
}

}  // namespace mainwindow
