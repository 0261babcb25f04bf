#pragma once
// "Instrument setup": edits one gauge of the panel, the one the user selected on the panel when
// the dialog opened: its size, frame size, frame and back images, font, direction and, for the
// radio displays, the digits-only layout. Slider and box changes show on the panel at once;
// Save Gauge writes the gauge's file (or switches a 3D gauge to another gauge type picked in
// the type list); Cancel puts the gauge back as it was. While the dialog is open the panel
// window's Tag is "1", which makes the panel ignore gauge selections, and the display timer is
// stopped. Its Gauge menu repeats the main window's border, lock, backlighting and glare
// commands; Advanced opens the flight instrument settings of a 3D gauge.

#include <cstdint>
#include <memory>
#include <string>

#include "panel/PanelGauge.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/Slider.h"
#include "platform/forms/TextBox.h"
#include "setup/GaugeEdits.h"
#include "setup/fonts/modFontDialog.h"

namespace setup {

// The folders the image pickers opened last; they last for the program's run.
struct ImageFolderMemory {
    std::string frame;  // empty: <program folder>\Imagery\Frames
    std::string back;   // empty: the program folder
};
ImageFolderMemory& ImageFolders();

// Which of the panel's collections hold a gauge of the selected gauge's name.
struct GaugeKindFlags {
    bool IsGlass = false, IsAircraft = false, IsNav = false, IsEngine = false, IsDigital = false,
         IsTape = false, IsFuel = false, IsMisc = false, IsRadio = false;
};
// The flags of a gauge on the panel window, and whether the dialogs treat it as a 3D gauge.
GaugeKindFlags KindOf(const panel::PanelGauge& gauge);
bool Is3DKind(const GaugeKindFlags& kind, const std::string& name);

}  // namespace setup

class frmLocate : public forms::Form {
  public:
    frmLocate();
    ~frmLocate() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t& cancel) override;

    forms::TextBox txtGauge{this, "txtGauge"};
    forms::ComboBox cboType{this, "cboType"};
    forms::Slider sldGaugeSize{this, "sldGaugeSize"};
    forms::TextBox txtWidth{this, "txtWidth"};
    forms::Frame frOptions{this, "frOptions"};
    forms::CheckBox chkFrameImage{&frOptions, "chkFrameImage"};
    forms::TextBox txtFrameImage{&frOptions, "txtFrameImage"};
    forms::CommandButton cmdFrameImage{&frOptions, "cmdFrameImage"};
    forms::Label lblFrameType{&frOptions, "lblFrameType"};
    forms::ControlArray<forms::OptionButton> optFrame{&frOptions, "optFrame"};
    forms::Label Label3{&frOptions, "Label3"};
    forms::Slider sldFrameSize{&frOptions, "sldFrameSize"};
    forms::TextBox txtFrame{&frOptions, "txtFrame"};
    forms::Label lblFont{&frOptions, "lblFont"};
    forms::TextBox txtFontID{&frOptions, "txtFontID"};
    forms::Slider sldFont{&frOptions, "sldFont"};
    forms::TextBox txtFont{&frOptions, "txtFont"};
    forms::CheckBox chkImage{&frOptions, "chkImage"};
    forms::TextBox txtImage{&frOptions, "txtImage"};
    forms::CommandButton cmdImage{&frOptions, "cmdImage"};
    forms::CommandButton cmdSetFont{this, "cmdSetFont"};
    forms::ControlArray<forms::CommandButton> cmdDirection{this, "cmdDirection"};
    forms::CheckBox chkRadioDigits{this, "chkRadioDigits"};
    forms::CheckBox chkRepeat{this, "chkRepeat"};
    forms::CommandButton cmdAdvanced{this, "cmdAdvanced"};
    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::CommandButton cmdExit{this, "cmdExit"};

    // The Gauge menu: 0 "&No Border", 1 "&Lock Gauges", 2 "Backlighting..." (Auto, Depth,
    // Colour), 3 "Glare On", 4 "Choose gauge", 5 "&Exit".
    forms::Menu mnuGauge{this, "mnuGauge", "&Gauge"};
    forms::ControlArray<forms::Menu> Gauge{&mnuGauge, "Gauge"};
    forms::ControlArray<forms::Menu> Backlighting{&mnuGauge, "Backlighting"};

    // --- the dialog's state ------------------------------------------------------------------
    setup::GaugeKindFlags GaugeKind;
    bool Is3D = false;
    int16_t SavedWidth = 0, SavedHeight = 0;
    std::string BackImagePath, FrameImagePath;
    modFontDialog::FontChoice FontChoice;

    // The gauge the dialog works on, and its edits since the dialog opened.
    const panel::PanelGauge& SelectedGauge() const { return gauge_; }
    setup::GaugeEdits* Edits() const { return edits_.get(); }

    void SetTabs();
    // Gives another gauge the dialog's frame, size, font and image settings.
    void SetUserBaseProps(panel::PanelGauge gauge);
    // Writes the selected gauge (and, with "Repeat for next engines", its siblings); false when
    // nothing could be saved (Frame Bitmap ticked without an image), the dialog then stays.
    bool SaveCurrentGauge();
    void FillTypeList(panel::PanelGauge gauge);
    // Copies the picked type's files of the gauge into the cockpit's gauges folder.
    void LoadGaugeType();
    // Sets the gauge (and its engine or tank instances) up again from the copied files, redraws
    // the panel and closes the dialog.
    void ReinitGauge();
    bool ShowFontDialog();
    // The font dialog's sizes at the dialog's pixels per inch.
    static float PointsToPixels(float points, float pixelsPerInch, float pointsPerInch = 72);
    static int16_t PixelsToPoints(float pixels, float pixelsPerInch, float pointsPerInch = 72);

    // The buttons and menus.
    void cmdExit_Click();
    void cmdCancel_Click();
    void cmdAdvanced_Click();
    void Gauge_Click(int16_t index);
    void Backlighting_Click(int16_t index);

  private:
    void BuildLayout();
    void WireEvents();
    void Opening();
    void OpenAs3D();
    void OpenAs2D();
    void KindStep();
    void EnableDirections(bool on);
    // Closes the dialog: the edits kept (saved) or undone, the timer and the panel's Tag back.
    void Close(bool keepEdits, bool restartTimer = true);

    void sldGaugeSize_Change();
    void sldFrameSize_Change();
    void sldFont_Change();
    void txtFontID_Change();
    void cmdSetFont_Click();
    void optFrame_Click(int16_t index);
    void chkFrameImage_Click();
    void cmdFrameImage_Click();
    void chkImage_Click();
    void cmdImage_Click();
    void cmdDirection_Click(int16_t index);
    void chkRadioDigits_Click();
    void RadioLayout(bool digitsOnly);

    // The frame size in hundredths: a 3D gauge's frame picture scale, a 2D gauge's frame inset.
    void SetFrameSize(panel::PanelGauge gauge, int32_t hundredths, bool allSides);
    int32_t FrameSizeOf(const panel::PanelGauge& gauge) const;
    int16_t Engines() const;

    // The frame picture the gauge's file names (its bare name), when that picture is there.
    std::string FramePictureOfFile() const;

    panel::PanelGauge gauge_;
    std::unique_ptr<setup::GaugeEdits> edits_;
    std::string fileFramePicture_;
    std::string repeat_ = "0";
    bool opening_ = false;
    bool typePicked_ = false;
    bool closed_ = false;
};
