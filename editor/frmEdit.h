#pragma once
// The editor's property window: a tab per element kind of the preview gauge (captions, scales,
// tic rings, annulars, needles, bugs, icons, hubs, fonts) and three for the gauge-wide pictures
// and settings (frame, back and mask, global). It keeps no model of its own: each tab reads the
// preview control's properties into its boxes and writes them back, element by element, so every
// change shows in the running preview.
//
// What the tabs share: an element ID box with "-" and "+" (stepping wraps round), a count box
// that adds or removes one element at a time after a question, a load routine, an apply routine
// that reads every box before it writes anything (a box that does not convert, or an ID outside
// the elements, changes nothing and shows the apply error), position sliders at 40 steps per
// gauge unit, colour swatches, image browsing and rounding of typed numbers to 4 decimals.
// Immediate writes (sliders, swatches, scale boxes, images) act on the element the tab's ID box
// shows, and only when that box holds a valid element number.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/BoxReader.h"
#include "editor/EditorGlobals.h"
#include "platform/forms/Controls.h"
#include "setup/fonts/modFontDialog.h"

class UserVistrel;

class frmEdit : public forms::Form {
  public:
    frmEdit();
    ~frmEdit() override;

    // The tabs in index order.
    enum Tab : int16_t {
        kTabCaption = 0,
        kTabScale,
        kTabTic,
        kTabAnnular,
        kTabNeedle,
        kTabBug,
        kTabIcon,
        kTabHub,
        kTabFont,
        kTabFrame,
        kTabBack,
        kTabGlobal,
        kTabCount
    };

    forms::TabStrip SSTab1{this, "SSTab1"};

    // Tab 0: captions.
    forms::Frame Frame2{&SSTab1, "Frame2"};
    forms::TextBox txtCaptions{&Frame2, "txtCaptions"};
    forms::CommandButton Command1{&Frame2, "Command1"};
    forms::TextBox Text1{&Frame2, "Text1"};
    forms::CommandButton Command2{&Frame2, "Command2"};
    forms::ControlArray<forms::TextBox> txtCaption{&Frame2, "txtCaption"};
    forms::ControlArray<forms::Label> clrCaption{&Frame2, "clrCaption"};
    forms::CheckBox chkCaption{&Frame2, "chkCaption"};
    forms::TextBox txtX{&Frame2, "txtX"};
    forms::TextBox txtY{&Frame2, "txtY"};
    forms::CommandButton SaveCaptions{&Frame2, "SaveCaptions"};
    forms::Slider sldCaptionX{&SSTab1, "sldCaptionX"};
    forms::Slider sldCaptionY{&SSTab1, "sldCaptionY"};

    // Tab 1: scales.
    forms::Frame Frame1{&SSTab1, "Frame1"};
    forms::TextBox txtScales{&Frame1, "txtScales"};
    forms::CommandButton Command3{&Frame1, "Command3"};
    forms::TextBox Text2{&Frame1, "Text2"};
    forms::CommandButton Command4{&Frame1, "Command4"};
    forms::TextBox txtScaleX{&Frame1, "txtScaleX"};
    forms::TextBox txtScaleY{&Frame1, "txtScaleY"};
    forms::ControlArray<forms::CheckBox> chkScale{&Frame1, "chkScale"};
    forms::ControlArray<forms::TextBox> txtScale{&Frame1, "txtScale"};
    forms::CommandButton SaveScales{&SSTab1, "SaveScales"};
    forms::Slider sldScaleX{&SSTab1, "sldScaleX"};
    forms::Slider sldScaleY{&SSTab1, "sldScaleY"};

    // Tab 2: tic rings.
    forms::Frame Frame3{&SSTab1, "Frame3"};
    forms::TextBox txtTics{&Frame3, "txtTics"};
    forms::CommandButton Command5{&Frame3, "Command5"};
    forms::TextBox Text3{&Frame3, "Text3"};
    forms::CommandButton Command6{&Frame3, "Command6"};
    forms::TextBox txtTicScaleID{&Frame3, "txtTicScaleID"};
    forms::ControlArray<forms::CheckBox> chkTic{&Frame3, "chkTic"};
    forms::ControlArray<forms::TextBox> txtTic{&Frame3, "txtTic"};
    forms::ControlArray<forms::Label> clrTic{&Frame3, "clrTic"};
    forms::CommandButton SaveTics{&Frame3, "SaveTics"};
    forms::Slider sldTic{&SSTab1, "sldTic"};
    forms::Slider sldTic2{&SSTab1, "sldTic2"};

    // Tab 3: annulars.
    forms::Frame Frame4{&SSTab1, "Frame4"};
    forms::TextBox txtAnnulars{&Frame4, "txtAnnulars"};
    forms::CommandButton Command7{&Frame4, "Command7"};
    forms::TextBox Text4{&Frame4, "Text4"};
    forms::CommandButton Command8{&Frame4, "Command8"};
    forms::TextBox txtAnnularScaleID{&Frame4, "txtAnnularScaleID"};
    forms::CheckBox chkAnnular{&Frame4, "chkAnnular"};
    forms::ControlArray<forms::TextBox> txtAnnular{&Frame4, "txtAnnular"};
    forms::ControlArray<forms::Label> clrAnnular{&Frame4, "clrAnnular"};
    forms::CommandButton SaveAnnulars{&Frame4, "SaveAnnulars"};
    forms::Slider sldAnnular{&SSTab1, "sldAnnular"};
    forms::Slider sldAnnular2{&SSTab1, "sldAnnular2"};

    // Tab 4: needles.
    forms::Frame Frame5{&SSTab1, "Frame5"};
    forms::TextBox txtNeedles{&Frame5, "txtNeedles"};
    forms::CommandButton Command9{&Frame5, "Command9"};
    forms::TextBox Text5{&Frame5, "Text5"};
    forms::CommandButton Command10{&Frame5, "Command10"};
    forms::TextBox txtNeedleScaleID{&Frame5, "txtNeedleScaleID"};
    forms::ControlArray<forms::CheckBox> chkNeedle{&Frame5, "chkNeedle"};
    forms::ControlArray<forms::TextBox> txtNeedle{&Frame5, "txtNeedle"};
    forms::CommandButton cmdBrowseNeedleImage{&Frame5, "cmdBrowseNeedleImage"};
    forms::ControlArray<forms::Label> clrNeedle{&Frame5, "clrNeedle"};
    forms::CommandButton SaveNeedles{&Frame5, "SaveNeedles"};
    forms::Slider sldNeedle{&SSTab1, "sldNeedle"};

    // Tab 5: bugs.
    forms::Frame Frame6{&SSTab1, "Frame6"};
    forms::TextBox txtBugs{&Frame6, "txtBugs"};
    forms::CommandButton Command11{&Frame6, "Command11"};
    forms::TextBox Text6{&Frame6, "Text6"};
    forms::CommandButton Command12{&Frame6, "Command12"};
    forms::TextBox txtBugScaleID{&Frame6, "txtBugScaleID"};
    forms::TextBox txtBugTicID{&Frame6, "txtBugTicID"};
    forms::ControlArray<forms::CheckBox> chkBug{&Frame6, "chkBug"};
    forms::ControlArray<forms::TextBox> txtBug{&Frame6, "txtBug"};
    forms::CommandButton cmdBrowseBugImage{&Frame6, "cmdBrowseBugImage"};
    forms::ControlArray<forms::Label> clrBug{&Frame6, "clrBug"};
    forms::CommandButton SaveBugs{&Frame6, "SaveBugs"};
    forms::Slider sldBug{&SSTab1, "sldBug"};

    // Tab 6: icons.
    forms::Frame Frame8{&SSTab1, "Frame8"};
    forms::TextBox txtIcons{&Frame8, "txtIcons"};
    forms::CommandButton Command13{&Frame8, "Command13"};
    forms::TextBox Text7{&Frame8, "Text7"};
    forms::CommandButton Command14{&Frame8, "Command14"};
    forms::TextBox txtIconX{&Frame8, "txtIconX"};
    forms::TextBox txtIconY{&Frame8, "txtIconY"};
    forms::CheckBox chkIcon{&Frame8, "chkIcon"};
    forms::ControlArray<forms::TextBox> txtIcon{&Frame8, "txtIcon"};
    forms::ControlArray<forms::Label> clrIcon{&Frame8, "clrIcon"};
    forms::CommandButton cmdBrowseIconImage{&Frame8, "cmdBrowseIconImage"};
    forms::CommandButton SaveIcons{&Frame8, "SaveIcons"};
    forms::Slider sldIconX{&SSTab1, "sldIconX"};
    forms::Slider sldIconY{&SSTab1, "sldIconY"};

    // Tab 7: hubs.
    forms::Frame Frame9{&SSTab1, "Frame9"};
    forms::TextBox txtHubs{&Frame9, "txtHubs"};
    forms::CommandButton Command15{&Frame9, "Command15"};
    forms::TextBox Text8{&Frame9, "Text8"};
    forms::CommandButton Command16{&Frame9, "Command16"};
    forms::TextBox txtHubScaleID{&Frame9, "txtHubScaleID"};
    forms::CheckBox chkHub{&Frame9, "chkHub"};
    forms::ControlArray<forms::TextBox> txtHub{&Frame9, "txtHub"};
    forms::ControlArray<forms::Label> clrHub{&Frame9, "clrHub"};
    forms::CommandButton cmdBrowseHubImage{&Frame9, "cmdBrowseHubImage"};
    forms::CommandButton SaveHubs{&Frame9, "SaveHubs"};

    // Tab 8: fonts.
    forms::Frame Frame7{&SSTab1, "Frame7"};
    forms::TextBox txtFonts{&Frame7, "txtFonts"};
    forms::CommandButton Command17{&Frame7, "Command17"};
    forms::TextBox Text9{&Frame7, "Text9"};
    forms::CommandButton Command18{&Frame7, "Command18"};
    forms::ControlArray<forms::TextBox> txtFont{&Frame7, "txtFont"};
    forms::CommandButton cmdSetFont{&Frame7, "cmdSetFont"};
    forms::CommandButton SaveFonts{&Frame7, "SaveFonts"};
    forms::Slider sldFont{&SSTab1, "sldFont"};

    // Tab 9: frame picture.
    forms::Frame Frame10{&SSTab1, "Frame10"};
    forms::ControlArray<forms::Label> clrFrame{&Frame10, "clrFrame"};
    forms::ControlArray<forms::TextBox> txtFrame{&Frame10, "txtFrame"};
    forms::CommandButton cmdbrowseFrameImage{&Frame10, "cmdbrowseFrameImage"};
    forms::CommandButton SaveFrame{&Frame10, "SaveFrame"};
    forms::Slider sldFrame{&SSTab1, "sldFrame"};

    // Tab 10: background and mask pictures.
    forms::Frame Frame11{&SSTab1, "Frame11"};
    forms::ControlArray<forms::Label> clrBack{&Frame11, "clrBack"};
    forms::ControlArray<forms::TextBox> txtBack{&Frame11, "txtBack"};
    forms::CommandButton cmdBrowseBackimage{&Frame11, "cmdBrowseBackimage"};
    forms::ControlArray<forms::Label> clrMask{&Frame11, "clrMask"};
    forms::ControlArray<forms::TextBox> txtMask{&Frame11, "txtMask"};
    forms::CommandButton cmdBrowseMaskImage{&Frame11, "cmdBrowseMaskImage"};
    forms::CommandButton SaveBack{&Frame11, "SaveBack"};
    forms::Slider sldBack{&SSTab1, "sldBack"};
    forms::Slider sldMask{&SSTab1, "sldMask"};

    // Tab 11: gauge-wide settings.
    forms::Frame Frame12{&SSTab1, "Frame12"};
    forms::TextBox txtFamily{&Frame12, "txtFamily"};
    forms::TextBox txtAcftType{&Frame12, "txtAcftType"};
    forms::TextBox txtGaugeName{&Frame12, "txtGaugeName"};
    forms::TextBox txtCapDraworder{&Frame12, "txtCapDraworder"};
    forms::TextBox txtIcoDraworder{&Frame12, "txtIcoDraworder"};
    forms::TextBox txtFOV{&Frame12, "txtFOV"};
    forms::TextBox txtInflate{&Frame12, "txtInflate"};
    forms::TextBox txtQuadsize{&Frame12, "txtQuadsize"};
    forms::TextBox txtFontRes{&Frame12, "txtFontRes"};
    forms::TextBox txtHeight{&Frame12, "txtHeight"};
    forms::TextBox txtWidth{&Frame12, "txtWidth"};
    forms::CheckBox chkAspect{&Frame12, "chkAspect"};
    forms::CommandButton Command19{&Frame12, "Command19"};
    forms::Slider sldGHeight{&SSTab1, "sldGHeight"};
    forms::Slider sldGWidth{&SSTab1, "sldGWidth"};

    void Form_Load() override;
    void Form_Activate() override;
    // The window has no close box; one the window system adds anyway (or Alt-F4) leaves it
    // open: it goes with the editor.
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) override;

    // Stores the tab in frmTest.tabje and loads it.
    void SSTab1_Click();

    // The load and apply routines. An apply returns false when it wrote nothing (a box that
    // does not convert, an ID outside the elements); the apply error has then been shown.
    void ShowCaption();
    bool ApplyCaption();
    void ShowScale();
    bool ApplyScale();
    void ShowTic();
    bool ApplyTic();
    void ShowAnnular();
    bool ApplyAnnular();
    void ShowNeedle();
    bool ApplyNeedle();
    void ShowBug();
    bool ApplyBug();
    void ShowIcon();
    bool ApplyIcon();
    void ShowHub();
    bool ApplyHub();
    void ShowFont();
    bool ApplyFont();
    void ShowFrame();
    bool ApplyFrame();
    void ShowBack();
    bool ApplyBack();
    void ShowGlobal();
    bool ApplyGlobal();

    // The shared routines.
    int16_t ClampElementIndex(forms::TextBox& box, int16_t count);
    void SetElementDefaults(const std::string& kind);
    static float RoundTo(float value, int16_t decimals);
    // The font dialog on the tab's font state; true when a font was chosen.
    bool ShowFontDialog();
    modFontDialog::FontChoice& FontState() { return fontState_; }

    // The ID box and the count box of a kind.
    forms::TextBox& IdBox(editor::Kind kind);
    forms::TextBox& CountBox(editor::Kind kind);

  private:
    struct KindInfo {
        Tab tab;
        const char* caption;
        forms::TextBox* id;
        forms::TextBox* count;
        forms::CommandButton* minus;
        forms::CommandButton* plus;
        void (frmEdit::*show)();
    };

    void BuildLayout();
    void BuildCaptionTab();
    void BuildScaleTab();
    void BuildTicTab();
    void BuildAnnularTab();
    void BuildNeedleTab();
    void BuildBugTab();
    void BuildIconTab();
    void BuildHubTab();
    void BuildFontTab();
    void BuildFrameTab();
    void BuildBackTab();
    void BuildGlobalTab();
    void WireShared();
    void WireCaptionTab();
    void WireScaleTab();
    void WireTicTab();
    void WireAnnularTab();
    void WireNeedleTab();
    void WireBugTab();
    void WireIconTab();
    void WireHubTab();
    void WireFontTab();
    void WirePictureTabs();
    void WireGlobalTab();

    // Layout helpers: a label at (x, y) and a control beside it.
    forms::Label& AddLabel(forms::Container& parent, const std::string& caption, float x, float y,
                           float width = 1680);
    void Place(forms::Control& c, float x, float y, float width, float height = 285);
    // A label and its box (which starts with the text "0").
    forms::TextBox& BoxRow(forms::Container& frame, forms::TextBox& box, const std::string& label,
                           float labelX, float boxX, float y, float width = 900,
                           float labelWidth = 1680);
    // The rows an element tab starts with: the count box, and below it the ID box between "-"
    // and "+".
    void ElementRows(editor::Kind kind, forms::Container& frame, float labelX, float boxX,
                     float idY);
    // The rows of a picture tab: one box per label from y down, the picture's name box wide.
    void PictureRows(forms::Container& frame, forms::ControlArray<forms::TextBox>& boxes,
                     std::initializer_list<const char*> labels, float y);
    void MakeSwatch(forms::Label& swatch, float x, float y);
    void MakeSlider(forms::Slider& s, Tab tab, int16_t orientation, int32_t min, int32_t max,
                    float x, float y, float length);
    void PutOnTab(forms::Control& c, Tab tab);

    // The shared mechanics.
    UserVistrel& C() const;
    int16_t CountOf(editor::Kind kind) const;
    void SetIdOf(editor::Kind kind, int16_t id);
    int16_t IdOf(editor::Kind kind) const;
    void AddOrRemove(editor::Kind kind, int add);
    void CountBoxChanged(editor::Kind kind);
    void Step(editor::Kind kind, int delta);
    void ShowTab(int16_t tab);
    // The element the ID box shows, when it is a valid one; selects it in the control.
    bool SelectShown(editor::Kind kind);
    // Runs a load step or a live edit; the control's errors end it quietly, as a slider or a
    // box can always be moved again.
    void Quietly(const std::function<void()>& step);
    // Shows a position on a slider as the load routines do: a position on the track is set
    // (running the slider's handler when it moves); one beyond it shows at the track's end
    // without the handler, and the result is false.
    bool ShowOnSlider(forms::Slider& s, double position);
    // Position sliders.
    void LoadPositionSlider(forms::Slider& s, double coordinate, bool vertical,
                            forms::TextBox& box);
    void MoveSliderTo(forms::Slider& s, const std::string& text, double factor, bool vertical);
    // Sets a slider's range as the load routines do: widened first, then each bound that can be
    // set, in the order given, the others skipped.
    void SetSliderRange(forms::Slider& s, std::optional<double> min, std::optional<double> max,
                        bool minFirst);
    // Colour swatches.
    void SetSwatch(forms::Label& swatch, int32_t color);
    int32_t SwatchColor(const forms::Label& swatch) const;
    // The colour dialog on a swatch: true, and the swatch painted, when a colour was chosen.
    bool ChooseSwatchColor(forms::Label& swatch);
    // A swatch's click: the colour dialog, then the chosen colour written into the element the
    // tab shows (into the gauge for no kind) and shown in the swatch's number box. Cancel
    // changes nothing.
    void SwatchClicked(forms::Label& swatch, forms::TextBox& box, std::optional<editor::Kind> kind,
                       const std::function<void(UserVistrel&, int32_t)>& write);
    // An image browse: the copy's path written into the element the tab shows (into the gauge
    // for no kind).
    void ImageChosen(forms::TextBox& box, const std::string& folder,
                     std::optional<editor::Kind> kind,
                     const std::function<void(UserVistrel&, const std::string&)>& write);
    // Rounds a box to 4 decimals (its text left as typed when it is no number); a box that
    // shows what the load put there is left alone.
    void RoundBox(forms::TextBox& box);
    // A number into a box as the load routines show it (CStr), kept with the number it shows:
    // an apply reads a box left as shown as that number.
    template <class T>
    void ShowNumber(forms::TextBox& box, T value) {
        box.SetText(vb::CStr(value));
        shown_[&box] = {box.Text(), static_cast<double>(value), static_cast<double>(value)};
    }
    // An angle in radians, shown in degrees.
    void ShowAngle(forms::TextBox& box, double radians);
    // Image browsing: the chosen file's path shown in the box and its copy's path, or nothing.
    std::optional<std::string> BrowseImage(forms::TextBox& box, const std::string& folder);
    std::string ImageFolder() const;
    std::string FramesFolder() const;
    // The end of every apply routine: nothing is written when a box did not read (the apply
    // error is shown), else the writes run; an error the control raises shows it too.
    bool WriteApplied(const editor::BoxReader& r, const std::function<void()>& write);
    // Presses the main window's Save.
    void PressSave();

    void CaptionBoxChanged(int16_t index);
    void CaptionSliderX();
    void CaptionSliderY();
    void ScaleSlider(bool vertical);
    void TicBoxChanged(int16_t index);
    void TicScaleBoxChanged();
    void TicSlider();
    void TicOrthoClick();
    void AnnularSlider();
    void AnnularOrthoClick();
    void BugSlider();
    void IconSlider(bool vertical);
    void GlobalSizeSlider(bool height);
    void ScaleIndexBox(forms::TextBox& box, editor::Kind kind,
                       const std::function<void(int16_t)>& write);
    void SetFontClick();
    // The font boxes but the resolution, from the current font.
    void ShowFontBoxes();
    void PictureScaleSlider(forms::Slider& s, forms::TextBox& box,
                            const std::function<void(double)>& write,
                            const std::function<double()>& read);

    std::array<KindInfo, editor::kKinds> kinds_;
    // Set while a load routine fills the Icon tab's angle box, which applies only what is typed.
    bool filling_ = false;
    // Set while a load routine shows a position it cannot reach: the slider's handler stays out.
    bool quietSliders_ = false;
    // The caption shown without a CaptionXRight (-1: none): its box shows the 20 a
    // right-aligned caption would need, which an apply stores only when the caption is
    // right-aligned or the user typed another number.
    int16_t captionXRightEmpty_ = -1;
    // The needle value box as the needle tab showed it: a value left as shown is not applied,
    // so that a needle resting at its stop value keeps the value its file holds.
    std::string shownNeedleValue_;
    // The Global tab is showing the gauge's size: its sliders do not resize the preview.
    bool loadingSizes_ = false;
    // The size sliders as the tab showed them: an Apply that finds them there leaves the
    // preview at the size it is shown at.
    int32_t shownGHeight_ = 0, shownGWidth_ = 0;
    std::vector<std::unique_ptr<forms::Label>> labels_;
    editor::ShownNumbers shown_;
    modFontDialog::FontChoice fontState_;
};

// The property window (loads it on first use).
frmEdit& EditWindow();
