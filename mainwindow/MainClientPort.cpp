#include "mainwindow/MainClientPort.h"

#include "mainwindow/frmMainClient.h"
#include "mainwindow/modClient.h"
#include "platform/forms/Forms.h"

namespace mainwindow {

namespace {

class Port final : public shell::MainWindowPort {
  public:
    bool Loaded() const override { return forms::Forms::IsLoaded<frmMainClient>(); }
    forms::Form& Window() override { return MainClient(); }

    forms::CheckBox& chkPanel() override { return MainClient().chkPanel; }
    forms::CheckBox& chkStick() override { return MainClient().chkStick; }
    forms::CheckBox& ApConn() override { return MainClient().ApConn; }
    forms::CheckBox& ApLeft() override { return MainClient().ApLeft; }
    forms::CheckBox& ApCnt() override { return MainClient().ApCnt; }
    forms::CheckBox& ApRgt() override { return MainClient().ApRgt; }
    forms::CheckBox& AtArm() override { return MainClient().AtArm; }
    forms::CheckBox& TOGA() override { return MainClient().TOGA; }
    forms::CheckBox& LNAV() override { return MainClient().LNAV; }
    forms::CheckBox& VNAV() override { return MainClient().VNAV; }
    forms::CheckBox& Alt() override { return MainClient().Alt; }
    forms::CheckBox& Vorloc() override { return MainClient().Vorloc; }
    forms::CheckBox& HdgSel() override { return MainClient().HdgSel; }
    forms::CheckBox& Spd() override { return MainClient().Spd; }
    forms::CheckBox& AtSpd() override { return MainClient().AtSpd; }
    forms::CheckBox& Vspd() override { return MainClient().Vspd; }
    forms::CheckBox& N1() override { return MainClient().N1; }
    forms::CheckBox& App() override { return MainClient().App; }
    forms::CheckBox& Lvlchg() override { return MainClient().Lvlchg; }
    forms::ComboBox& cboSub() override { return MainClient().cboSub; }
    forms::TextBox& txtflaps() override { return MainClient().txtflaps; }
    forms::TextBox& txtSticks() override { return MainClient().txtSticks; }
    forms::TextBox& txtPoll() override { return MainClient().txtPoll; }
    forms::TextBox& txtMcpAlt() override { return MainClient().txtMcpAlt; }
    forms::TextBox& txtMcpCrs() override { return MainClient().txtMcpCrs; }
    forms::TextBox& txtMcpHdg() override { return MainClient().txtMcpHdg; }
    forms::TextBox& txtMcpSpd() override { return MainClient().txtMcpSpd; }
    forms::TextBox& txtMcpVspd() override { return MainClient().txtMcpVspd; }
    forms::TextBox& txtMcpN1() override { return MainClient().txtMcpN1; }
    forms::TextBox& txtPhase() override { return MainClient().txtPhase; }
    forms::Label& Label14() override { return MainClient().Label14; }
    forms::Timer& tmrShow() override { return MainClient().tmrShow; }
    forms::Timer& tmrkey() override { return MainClient().tmrkey; }
    forms::StatusBar& sbStatusBar() override { return MainClient().sbStatusBar; }
    forms::Menu& mnuNoBorder() override { return MainClient().mnuNoBorder; }
    forms::Menu& mnuLock() override { return MainClient().mnuLock; }
    forms::Menu& mnuGlare() override { return MainClient().mnuGlare; }
    forms::Menu& mnuShowNames() override { return MainClient().mnuShowNames; }
    forms::ControlArray<forms::Menu>& Conversion() override { return MainClient().Conversion; }
    forms::ControlArray<forms::Menu>& FMSType() override { return MainClient().FMSType; }
    std::string& PanelName() override { return MainClient().PanelName; }
    int32_t& BacklightSampleColor() override { return MainClient().BacklightSampleColor; }
    int16_t ResolX() override { return MainClient().ResolX(); }
    int16_t ResolY() override { return MainClient().ResolY(); }

    void SetStatusText(int16_t panel, const std::string& text) override {
        MainClient().SetStatusText(panel, text);
    }
    void DoFlaps() override { MainClient().DoFlaps(); }
    void ReloadPanel() override { MainClient().ReloadPanel(); }
    void ReLoadAcft() override { MainClient().ReLoadAcft(); }
    void SaveCfg() override { MainClient().SaveCfg(); }
    void SetPanelFull(int16_t widen, int16_t move) override {
        MainClient().SetPanelFull(widen, move);
    }
    void ReCalcFlightplanAndperfdata() override { MainClient().ReCalcFlightplanAndperfdata(); }
    [[noreturn]] void QuitDirectly() override { MainClient().QuitDirectly(); }
    void SelectSubPanel(int16_t n) override { modClient::SelectSubPanel(n); }
    void SelectSubPanelByAxis(int16_t v) override { modClient::SelectSubPanelByAxis(v); }
};

}  // namespace

shell::MainWindowPort& MainClientPort() {
    static Port port;
    return port;
}

}  // namespace mainwindow
