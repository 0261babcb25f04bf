#pragma once
// The editor's main window: the live preview of one gauge definition file, the aircraft, panel
// and gauge lists, the camera sliders, the frame counter and the Reset, Stagger, Small, Default,
// Save and Exit buttons.
//
// The preview is drawn by one loop driven by the message loop: a window timer at the display's
// refresh period draws a frame while GaugeRunning is set, and the window's events run between two
// frames. A renew asked for from a handler (a gauge chosen, Save, Reset, the property window) is
// kept pending and done in full before the next frame, never inside the handler that asked for
// it, so renews never nest however often they are asked for.

#include <cstdint>
#include <memory>
#include <string>

#include "editor/VistrelControl.h"
#include "platform/forms/Controls.h"

class frmTest : public forms::Form {
  public:
    frmTest();
    ~frmTest() override;

    forms::ControlArray<VistrelControl> UC3D{this, "UC3D"};
    forms::Slider SliderX{this, "SliderX"};
    forms::Slider SliderY{this, "SliderY"};
    forms::Label Label2{this, "Label2"};
    forms::TextBox txtX{this, "txtX"};
    forms::Label Label4{this, "Label4"};
    forms::TextBox txtY{this, "txtY"};
    forms::ComboBox cboDir{this, "cboDir"};
    forms::ComboBox cboSub{this, "cboSub"};
    forms::ComboBox cboGauges{this, "cboGauges"};
    forms::Label Label1{this, "Label1"};
    forms::TextBox Text1{this, "Text1"};
    forms::CheckBox chkNonlin{this, "chkNonlin"};
    forms::CheckBox chkTransp{this, "chkTransp"};
    forms::CommandButton Command3{this, "Command3"};
    forms::CommandButton cmdStagger{this, "cmdStagger"};
    forms::CommandButton Command4{this, "Command4"};
    forms::CommandButton Command5{this, "Command5"};
    forms::CommandButton cmdSave{this, "cmdSave"};
    forms::CommandButton Command1{this, "Command1"};

    // The choices the lists keep and the state file stores.
    std::string gauge, CpDir, PanDir, GDir;
    int16_t tabje = 0;

    void Form_Load() override;
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;
    void Form_Unload(int16_t& cancel) override;
    bool Form_EnterIn(forms::Control& focused) override;

    // Asks for a renew: the gauge of the gauge box is loaded into the preview, sized, the
    // property window opened anew and the preview started. Done before the next frame.
    void Renew();
    // Renders the preview controls 0 to last once each and counts the frame.
    void rungauge(int16_t last);
    void PlaceSliders();

    // The state file and the lists.
    void SaveEditorState();
    int16_t SetDirlist();
    void FillSublist();
    void FillGaugeList();
    void SelectSavedGauge();

    // The gauge's size on its panel, in twips: what Save writes as its [Panel] size. A renew
    // shows the preview at that size fitted to its area; the size buttons and the Global tab
    // show it at a size they set, which becomes the panel size.
    float PanelHeight() const { return panelHeight_; }
    float PanelWidth() const { return panelWidth_; }
    void SizePreview(float height, float width);

    // The preview control and its gauge.
    VistrelControl& Preview() const { return UC3D(0); }
    UserVistrel& Gauge() const { return UC3D(0).Gauge(); }

    // The loop, for the program and the tests: a pending renew is done now; one frame is drawn
    // (after a pending renew) when the preview runs.
    bool RenewPending() const { return renewPending_; }
    void RunPendingRenew();
    void Frame();
    // The number of renews done so far, and whether the last one loaded its gauge.
    int RenewCount() const { return renews_; }
    bool GaugeLoaded() const { return gaugeLoaded_; }
    // The frame counter's best count.
    int16_t BestFrames() const { return best_; }

    // The state file's path (the program folder's Control.cfg).
    static std::string StateFilePath();

    // The height of the preview's area (twips): the largest preview, as the screen allows.
    float PreviewArea() const { return previewArea_; }

  private:
    void BuildLayout();
    void LayOut(float area);
    void WireEvents();
    void DoRenew();
    bool CheckImageFolder();
    void StartFrames();
    void SetSliderShown(forms::Slider& slider, double position);
    void StorePanelPlace();

    void Command3_Click();
    void cmdStagger_Click();
    void SizeButton(float twips);
    void cmdSave_Click();
    void Command1_Click();
    void SliderX_Change();
    void SliderY_Change();
    void cboDir_Click();
    void cboSub_Click();
    void cboGauges_Click();

    // The gauge's place and size on its panel as its file gives them ([Panel]; twips for the
    // size): a save writes them back as they were, whatever size the preview is shown at, and
    // only "Small" and "Default" change the size.
    float panelHeight_ = 0, panelWidth_ = 0;
    float previewArea_ = 0;
    int16_t panelTop_ = 0, panelLeft_ = 0, panelDirection_ = 0;

    bool renewPending_ = false;
    bool renewPosted_ = false;
    bool framesStarted_ = false;
    bool gaugeLoaded_ = true;
    // The file the gauge on show was read from (folder and name, upper case): the one existing
    // file a save may write; any other name is a new file or refused.
    std::string shownFolder_, shownName_;
    bool IsShownGauge(const std::string& name) const;
    bool exiting_ = false;
    // Set while the window itself moves the camera sliders: only the user's moves move the
    // camera.
    bool settingSliders_ = false;
    int renews_ = 0;
    // The frame counter: start of the counting window (tick count), frames in it, best count.
    uint32_t windowStart_ = 0;
    int32_t frames_ = 0;
    int16_t best_ = 0;
    int16_t transparent_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The main window (loads it on first use).
frmTest& MainWindow();
