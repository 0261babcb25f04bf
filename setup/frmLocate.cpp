/*
 * Lets the user edit the gauge selected on the panel while the panel shows the result. Form_Load
 * takes the gauge, wraps it in a GaugeEdits object and fills the controls under the opening_ flag,
 * which tells most handlers that a value is being shown and not changed. From then on the handlers
 * write to the gauge through edits_, so the work can be kept or taken back as a whole. Close does
 * one or the other exactly once, whichever way the dialog ends. The gauge's kind, found from the
 * panel's collections, picks the 3D or 2D opening and then the controls that stay usable.
 */
#include "setup/frmLocate.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "gaugelib/UserVistrel.h"
#include "panel/Init3DGauge.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/agauge/AGauge.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Placement.h"
#include "platform/forms/Timer.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "setup/SetupFiles.h"
#include "setup/frmAGauge.h"
#include "setup/frmSetup.h"
#include "shell/MainWindowPort.h"
#include "shell/PanelWindowServices.h"
#include "shell/ShellGlobals.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"

namespace setup {

// The function's static object lives for the whole run, so a folder picked in one opening of the
// dialog is offered again in the next. Callers get a reference and write to it directly.
ImageFolderMemory& ImageFolders() {
    static ImageFolderMemory folders;
    return folders;
}

// Looks the gauge's name up in the panel's collections, one flag for each. The flags are
// independent, so a name found in two collections sets both; KindStep then acts on the first match
// in its own order. Without a panel or a gauge the flags come back as constructed.
GaugeKindFlags KindOf(const panel::PanelGauge& gauge) {
    GaugeKindFlags k;
    frmPanel* p = forms::Forms::Peek<frmPanel>();
    if (!p || gauge.IsEmpty()) return k;
    const std::string& n = gauge.Name();
    auto has = [&n](const panel::GaugeCollection& c) { return !c.Find(n).IsEmpty(); };
    k.IsGlass = has(p->colGlassGauges);
    k.IsAircraft = has(p->colAcfGauges);
    k.IsNav = has(p->colNavGauges);
    k.IsEngine = has(p->colEngGauges);
    k.IsDigital = has(p->colDigGauges);
    k.IsTape = has(p->colTapeGauges);
    k.IsFuel = has(p->colFuelGauges);
    k.IsMisc = has(p->colMiscGauges);
    k.IsRadio = has(p->colRadioGauges);
    return k;
}

// The two excluded names count as 2D even when the engine flag is set, so they open through
// OpenAs2D and their frame is measured as a border, not as a picture scale.
bool Is3DKind(const GaugeKindFlags& k, const std::string& name) {
    return (k.IsFuel || k.IsEngine || k.IsNav || k.IsAircraft || k.IsGlass) && name != "EngInd" &&
           name != "EngAnn";
}

}  // namespace setup

namespace {

constexpr const char* kSliderTip = "PgUp, PgDn, Arrows for big or small change";
// Pairs of description and pattern, separated by bars; a new picture type needs both halves.
constexpr const char* kImageFilter = "PNG (*.png);*.png|JPG (*.jpg);*.jpg|Bitmap (*.bmp);*.bmp";
// The window's whole height, its menu bar included: the buttons' row ends 5175 twips down the
// inner area.
constexpr float kDialogHeight = 6000;
// The dialog's pixels per logical inch (the font dialog's sizes).
constexpr float kPixelsPerInch = 96;

// Null when the panel is not loaded, so callers test the result before using it.
frmPanel* Panel() {
    return forms::Forms::Peek<frmPanel>();
}
shell::MainWindowPort* Main() {
    return shell::LoadedMainWindow();
}

// Form_Load stops the display cycle here and Close starts it again, unless the caller of Close
// asks for it to stay off. Without a main window nothing happens.
void DisplayTimer(bool on) {
    if (shell::MainWindowPort* m = Main()) m->RunDisplayCycle(on);
}

// "1" marks the panel while this dialog is open, "0" once Close has finished.
void PanelTag(const char* tag) {
    if (frmPanel* p = Panel()) p->SetTag(tag);
}

// Goes through the Basic conversion because std::to_string would write a double of 350 as
// "350.000000".
std::string Num(double v) {
    return vb::CStr(vb::Variant(v));
}

// The part of a path after its last separator, "\" or "/".
std::string NameOfFile(const std::string& path) {
    // Without a separator the whole text is the name. FramePictureOfFile relies on this: a name
    // that comes back changed had a folder in it.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// A path as the user reads it on this system: with "/" between its names.
std::string ShownPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
// The last separator stays on the result. A path without one gives an empty text, which the
// picture handlers take as no folder remembered yet.
std::string FolderOfFile(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Brings a gauge's value into the slider's range: with 1 to 48, a size of 27.25 gives 27 and 60
// gives 48. NaN and infinity must be caught first, since converting them to an integer is
// undefined.
int32_t Clamp(const forms::Slider& s, double v) {
    if (!std::isfinite(v)) return s.Min();
    return static_cast<int32_t>(std::clamp<double>(std::round(v), s.Min(), s.Max()));
}

}  // namespace

// The layout comes before the wiring, so the texts and ranges set while building reach no handler.
frmLocate::frmLocate() : forms::Form("frmLocate") {
    BuildLayout();
    WireEvents();
}

frmLocate::~frmLocate() = default;

// Positions are in twips, 15 to a pixel as Form_Load counts them. The elements of the control
// arrays are created here, and SetTabs and KindStep later address them by index.
void frmLocate::BuildLayout() {
    SetCaption("Instrument setup");
    SetBorderStyle(3);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    Move(0, 0, 6360, kDialogHeight);

    txtGauge.Move(120, 120, 3180, 315);
    txtGauge.SetLocked(true);
    txtGauge.SetEnabled(false);
    cboType.SetStyle(forms::vbComboDropdownList);
    cboType.SetToolTipText("Select gauge family");
    cboType.Move(3420, 120, 2640, 315);
    // The maximum goes in before the minimum, so a minimum such as 24 never meets a smaller
    // maximum than the one meant for it.
    auto slider = [](forms::Slider& s, int32_t min, int32_t max, int32_t large, int32_t tick) {
        s.SetMax(max);
        s.SetMin(min);
        s.SetLargeChange(large);
        s.SetSmallChange(1);
        s.SetTickFrequency(tick);
        s.SetToolTipText(kSliderTip);
    };
    slider(sldGaugeSize, 24, 1680, 25, 50);
    sldGaugeSize.Move(120, 540, 5100, 420);
    txtWidth.SetLocked(true);
    txtWidth.Move(5340, 600, 720, 315);

    frOptions.Move(120, 1080, 5460, 2760);
    // An image row: its switch, the file's name and the button that picks the file.
    auto imageRow = [](forms::CheckBox& on, forms::TextBox& file, forms::CommandButton& pick,
                       const char* caption, float y) {
        on.SetCaption(caption);
        on.SetToolTipText("Background, no scale elements");
        on.Move(120, y, 1680, 315);
        file.SetToolTipText("Please select an image");
        file.Move(1860, y, 2760, 315);
        pick.SetCaption("......");
        pick.Move(4680, y, 600, 315);
    };
    imageRow(chkFrameImage, txtFrameImage, cmdFrameImage, "Frame Bitmap", 300);
    lblFrameType.SetCaption("Frame type");
    lblFrameType.Move(120, 780, 1200, 255);
    const char* styles[] = {"None", "Rectangular", "Circular"};
    // The index is the gauge's FrameStyle value itself, written as it stands by optFrame_Click, so
    // the captions must keep this order.
    for (int16_t i = 0; i < 3; ++i) {
        forms::OptionButton& o = optFrame.Create(i);
        o.SetCaption(styles[i]);
        o.SetToolTipText("Frame shape");
        o.Move(1320 + 1320 * static_cast<float>(i), 780, 1260, 255);
        // The style buttons lie on the same strip as the frame size slider, 780 twips down the
        // frame, and so start hidden.
        o.SetVisible(false);
    }
    Label3.SetCaption(" Frame Size");
    Label3.Move(120, 840, 1440, 255);
    slider(sldFrameSize, 0, 200, 40, 20);
    sldFrameSize.Move(1860, 780, 2760, 420);
    txtFrame.SetLocked(true);
    txtFrame.Move(4680, 840, 600, 315);
    lblFont.SetCaption("Font");
    lblFont.Move(120, 1440, 600, 255);
    txtFontID.SetText("0");
    txtFontID.Move(840, 1380, 600, 315);
    slider(sldFont, 1, 48, 4, 4);
    sldFont.Move(1860, 1320, 2760, 420);
    txtFont.SetLocked(true);
    txtFont.Move(4680, 1380, 600, 315);
    imageRow(chkImage, txtImage, cmdImage, "Gauge Bitmap", 2040);
    cmdSetFont.SetCaption("......");
    cmdSetFont.SetToolTipText("Font");
    cmdSetFont.Move(5640, 2460, 540, 315);

    // The direction the gauge faces: up, to the right, to the left.
    const char* directions[] = {"Up", "Right", "Left"};
    // The index picks the entry of the x and y tables in cmdDirection_Click; both orders must
    // change together.
    for (int16_t i = 0; i < 3; ++i) {
        forms::CommandButton& b = cmdDirection.Create(i);
        b.SetCaption(directions[i]);
        b.SetToolTipText("Gauge direction");
        b.Move(120 + 720 * static_cast<float>(i), 3960, 660, 375);
    }
    chkRadioDigits.SetCaption("Radio digits only");
    chkRadioDigits.Move(2400, 3960, 2160, 315);
    chkRadioDigits.SetVisible(false);
    chkRepeat.SetCaption("Repeat for next engines");
    chkRepeat.Move(2400, 4320, 2520, 315);

    cmdAdvanced.SetCaption("Advanced");
    cmdAdvanced.Move(120, 4800, 1215, 375);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(3480, 4800, 1215, 375);
    cmdExit.SetCaption("Save Gauge");
    cmdExit.Move(4800, 4800, 1260, 375);
    SetDefaultButton(&cmdExit);
    SetCancelButton(&cmdCancel);

    // An item's place in this list is the number Gauge_Click switches on. Moving or inserting an
    // item means renumbering the cases there.
    const char* items[] = {"&No Border", "&Lock Gauges", "Backlighting...",
                           "Glare On",   "Choose gauge", "&Exit"};
    for (int16_t i = 0; i < 6; ++i) Gauge.Create(i).SetCaption(items[i]);
    const char* lighting[] = {"Auto", "Depth", "Colour"};
    // These hang under item 2 of the Gauge menu, so that menu has to be created first.
    for (int16_t i = 0; i < 3; ++i) Backlighting.Create(i, &Gauge(2)).SetCaption(lighting[i]);
}

void frmLocate::WireEvents() {
    // Change and Scroll share one handler, so the gauge follows the thumb while it is dragged as
    // well as when it is let go. The other two sliders work the same way.
    sldGaugeSize.Change = [this] { sldGaugeSize_Change(); };
    sldGaugeSize.Scroll = [this] { sldGaugeSize_Change(); };
    sldFrameSize.Change = [this] { sldFrameSize_Change(); };
    sldFrameSize.Scroll = [this] { sldFrameSize_Change(); };
    sldFont.Change = [this] { sldFont_Change(); };
    sldFont.Scroll = [this] { sldFont_Change(); };
    txtFontID.Change = [this] { txtFontID_Change(); };
    cmdSetFont.Click = [this] { cmdSetFont_Click(); };
    optFrame.Handle(&forms::OptionButton::Click, [this](int16_t i) { optFrame_Click(i); });
    chkFrameImage.Click = [this] { chkFrameImage_Click(); };
    cmdFrameImage.Click = [this] { cmdFrameImage_Click(); };
    chkImage.Click = [this] { chkImage_Click(); };
    cmdImage.Click = [this] { cmdImage_Click(); };
    cmdDirection.Handle(&forms::CommandButton::Click, [this](int16_t i) { cmdDirection_Click(i); });
    chkRadioDigits.Click = [this] { chkRadioDigits_Click(); };
    // The choice is held as text in repeat_, from which Form_Activate sets the box again.
    chkRepeat.Click = [this] { repeat_ = chkRepeat.Value() == forms::vbChecked ? "1" : "0"; };
    // A pick changes nothing on the gauge yet. cmdExit_Click looks at typePicked_ and also
    // compares the text with the gauge's family, so picking the present type again causes no
    // switch.
    cboType.Click = [this] {
        typePicked_ = true;
        win32::MsgBox("Please Save Gauge to activate changes", win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Information);
    };
    cmdAdvanced.Click = [this] { cmdAdvanced_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    Gauge.Handle(&forms::Menu::Click, [this](int16_t i) { Gauge_Click(i); });
    Backlighting.Handle(&forms::Menu::Click, [this](int16_t i) { Backlighting_Click(i); });
}

// The keyboard goes through the dialog as it stands, top to bottom, and Save Gauge comes last;
// the boxes that only show a slider's value are passed over.
void frmLocate::SetTabs() {
    // Numbers follow the order of the list, from 0 for the type box to 22 for Save Gauge. A new
    // control gets its place by being put into the list.
    int16_t tab = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &cboType, &sldGaugeSize, &chkFrameImage, &txtFrameImage, &cmdFrameImage,
             &optFrame(0), &optFrame(1), &optFrame(2), &sldFrameSize, &txtFontID, &sldFont,
             &cmdSetFont, &chkImage, &txtImage, &cmdImage, &cmdDirection(0), &cmdDirection(1),
             &cmdDirection(2), &chkRadioDigits, &chkRepeat, &cmdAdvanced, &cmdCancel, &cmdExit})
        c->SetTabIndex(tab++);
    for (forms::TextBox* shown : {&txtGauge, &txtWidth, &txtFrame, &txtFont})
        shown->SetTabStop(false);
}

// The panel's engine count, as its load read it from the panel file.
int16_t frmLocate::Engines() const {
    // An engine count of 0 is taken as 1 and one of 6 as 4, so loops over engines always have a
    // first one and stop at the fourth.
    return static_cast<int16_t>(std::clamp<int>(FlightData().EngineCount, 1, 4));
}

// --- opening ------------------------------------------------------------------------------------

void frmLocate::Form_Load() {
    frmPanel* p = Panel();
    if (!p || p->cntgauge.IsEmpty()) {
        // Nothing selected on a panel: there is nothing to edit.
        closed_ = true;
        // closed_ is already set, so the Form_Unload this leads to finds Close finished and leaves
        // the timer and the panel's tag alone, neither of which has been touched yet.
        forms::Forms::Unload(*this);
        return;
    }
    // The selected gauge is taken now and kept: a press on another gauge while the dialog is
    // open must not move its work there.
    gauge_ = p->cntgauge;
    // Has to exist before Opening, which reads the gauge through it, and before any handler
    // writes, since Close takes changes back through this object.
    edits_ = std::make_unique<setup::GaugeEdits>(gauge_);
    PanelTag("1");
    DisplayTimer(false);
    // Filling the controls can set off their handlers. While this is true the sliders and picture
    // switches update their boxes but write nothing to the gauge.
    opening_ = true;
    try {
        // An error ends the filling at that point, so steps further down Opening are skipped; what
        // was filled before it stays.
        Opening();
    } catch (const vb::Error& e) {
        // A gauge that lacks what the dialog shows opens with what could be read.
        modMain::WriteLog("Instrument setup: " + e.Description());
    }
    // Reached after success and after a logged error alike. Left true, it would cut the sliders
    // off from the gauge for as long as the dialog is open.
    opening_ = false;
    // Beside the gauge, so that what the sliders do to it can be seen.
    forms::ScreenRect at{0, 0, 0, 0};
    // Gauges are placed in pixels and forms in twips: a gauge 100 pixels from the panel's left
    // edge lies 1500 twips to the right of the panel's own Left.
    if (frmPanel* panel = Panel())
        at = {panel->Left() + 15 * gauge_.Left(), panel->Top() + 15 * gauge_.Top(),
              15 * gauge_.Width(), 15 * gauge_.Height()};
    forms::PlaceBeside(*this, at);
}

// The order matters: the kind flags and Is3D decide which opening runs and how FrameSizeOf
// measures, and KindStep comes last because it overrides settings made on the way.
void frmLocate::Opening() {
    EnableDirections(false);
    SetTabs();
    GaugeKind = setup::KindOf(gauge_);
    Is3D = setup::Is3DKind(GaugeKind, gauge_.Name());
    if (Is3D)
        OpenAs3D();
    else
        OpenAs2D();
    txtFrame.SetText(std::to_string(sldFrameSize.Value()));
    const double width = gauge_.Width(), height = gauge_.Height();
    sldGaugeSize.SetValue(Clamp(sldGaugeSize, width));
    txtWidth.SetText(Num(std::round(width)));
    // Whole-number copies of the gauge's size, refreshed by the handlers that resize it.
    SavedWidth = vb::CInt(width);
    SavedHeight = vb::CInt(height);
    // Selects the gauge's first font entry to match the 0 the box is about to show; FontSize and
    // the other font members then speak of that entry.
    edits_->TryLet("FontID", int16_t{0});
    // A text that does not change raises no Change, so the handler is called directly when the box
    // already holds "0". In the other case setting the text runs it.
    if (txtFontID.Text() == "0")
        txtFontID_Change();
    else
        txtFontID.SetText("0");
    if (std::optional<vb::Variant> size = edits_->TryGet("FontSize")) {
        sldFont.SetValue(Clamp(sldFont, size->ToDouble()));
        // Written after the slider, whose handler puts its own limited value in the box: a size of
        // 60 leaves the slider at 48 and the box at 60.
        txtFont.SetText(Num(vb::CInt(*size)));
    }
    txtGauge.SetText(gauge_.Tag());
    std::optional<vb::Variant> family = edits_->TryGet("Family");
    // The flight instrument settings are there for the glass, aircraft and navigation gauges.
    const bool settings = GaugeKind.IsGlass || GaugeKind.IsAircraft || GaugeKind.IsNav;
    // The family must be readable and read exactly "Generic", case included. KindStep can still
    // switch the button off afterwards.
    cmdAdvanced.SetEnabled(Is3D && settings && family && vb::CStr(*family) == "Generic");
    chkImage.SetEnabled(true);
    chkRepeat.SetVisible(true);
    // Runs after the general settings so that it can undo them: the repeat switch shown just above
    // is hidden again for a navigation gauge, for example.
    KindStep();
}

void frmLocate::OpenAs3D() {
    cboType.SetEnabled(gauge_.Name() != "Custom");
    const bool back = edits_->Get("HasBackImage").ToBool();
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &chkImage, &txtImage, &cmdImage, &chkFrameImage, &txtFrameImage, &cmdFrameImage})
        c->SetVisible(true);
    if (back) {
        BackImagePath = vb::CStr(edits_->Get("BackPicture"));
        chkImage.SetValue(forms::vbChecked);
        txtImage.SetText(ShownPath(BackImagePath));
        txtImage.SetToolTipText(ShownPath(BackImagePath));
    } else {
        // If this runs chkImage_Click, opening_ keeps that handler from clearing the gauge's
        // BackPicture.
        chkImage.SetValue(forms::vbUnchecked);
        txtImage.SetText("");
        txtImage.SetEnabled(false);
        BackImagePath.clear();
    }
    lblFrameType.SetVisible(false);
    // The panel takes every gauge's frame picture away while "Show gauge frame " is off; the
    // gauge still has it, and the box says so.
    fileFramePicture_ = FramePictureOfFile();
    const bool framed = edits_->Get("HasFrameImage").ToBool();
    if (framed || !fileFramePicture_.empty()) {
        // The gauge's own path wins while its frame is shown. Otherwise the name from its file is
        // completed: "ring.png" becomes the program folder plus \Imagery\Frames\ring.png.
        FrameImagePath =
            framed ? vb::CStr(edits_->Get("FramePicture"))
                   : win32::App::Path() + "\\Imagery\\Frames\\" + fileFramePicture_;
        // With opening_ set, ticking the box does not write HasFrameImage, so opening the dialog
        // does not turn on a frame that the panel has switched off.
        chkFrameImage.SetValue(forms::vbChecked);
        txtFrameImage.SetText(ShownPath(FrameImagePath));
        txtFrameImage.SetToolTipText(ShownPath(FrameImagePath));
    } else {
        chkFrameImage.SetValue(forms::vbUnchecked);
        txtFrameImage.SetText("");
        txtFrameImage.SetEnabled(false);
        FrameImagePath.clear();
    }
    sldFrameSize.SetValue(Clamp(sldFrameSize, FrameSizeOf(gauge_)));
    FillTypeList(gauge_);
}

void frmLocate::OpenAs2D() {
    cboType.SetEnabled(false);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&chkImage, &txtImage, &cmdImage, &chkFrameImage,
                                                &txtFrameImage, &cmdFrameImage, &lblFrameType})
        c->SetVisible(false);
    sldFrameSize.SetValue(Clamp(sldFrameSize, FrameSizeOf(gauge_)));
    // A style outside 0 to 2 has no button and selects none. Otherwise the click this can cause
    // writes the same style back and shows or hides the frame size row to match.
    if (std::optional<vb::Variant> style = edits_->TryGet("FrameStyle")) {
        const int16_t s = vb::CInt(*style);
        if (s >= 0 && s < 3) optFrame(s).SetValue(true);
    }
}

// Reads the frame picture named in the gauge's own file, independent of what the gauge shows at
// present. The result is empty unless it is a plain file name that exists in the frames folder; a
// gauge without a Vistrel control gives empty too.
std::string frmLocate::FramePictureOfFile() const {
    UserVistrel* v = gauge_.Vistrel();
    if (!v) return {};
    const std::string file = panel::GaugesFolder() + panel::LoadedGaugeFile(*v) + ".ini";
    const std::string name = vb::Trim(vb::CStr(clsIniRw::ReadIniValue("Frame", "FramePicture", file)));
    // "0" in the file counts as no picture. A name with a folder is refused as well:
    // "sub\ring.png" differs from its last part "ring.png".
    if (name.empty() || name == "0" || NameOfFile(name) != name) return {};
    return modMain::FileExists(win32::App::Path() + "\\Imagery\\Frames\\" + name) ? name
                                                                                   : std::string();
}

void frmLocate::EnableDirections(bool on) {
    for (forms::CommandButton* b : cmdDirection.Elements()) b->SetEnabled(on);
}

// Only the first matching kind is acted on, so a gauge in two collections follows the earlier
// branch, with glass first. The direction buttons were switched off in Opening and stay off in the
// branches that do not enable them.
void frmLocate::KindStep() {
    const std::string& name = gauge_.Name();
    auto noBackImage = [this] {
        for (forms::Control* c :
             std::initializer_list<forms::Control*>{&chkImage, &txtImage, &cmdImage})
            c->SetEnabled(false);
    };
    // A gauge without a needle style gives -1, which matches no test below, so the picture
    // controls are left as they are.
    auto needleStyle = [this]() -> int16_t {
        std::optional<vb::Variant> s = edits_->TryGet("NeedleStyle");
        return s ? vb::CInt(*s) : int16_t{-1};
    };
    const setup::GaugeKindFlags& k = GaugeKind;
    if (k.IsGlass) {
        EnableDirections(true);
        sldFrameSize.SetEnabled(false);
        sldFont.SetEnabled(true);
        chkRepeat.SetEnabled(false);
    } else if (k.IsAircraft) {
        EnableDirections(true);
        chkRepeat.SetVisible(false);
        if (name == "Hori" || name == "AInd" || name == "AltAsi" || name == "WetComp")
            noBackImage();
        if (name == "Sync") cmdAdvanced.SetEnabled(false);
    } else if (k.IsNav) {
        EnableDirections(true);
        chkRepeat.SetVisible(false);
        if (name == "Vor1" || name == "Vor2") noBackImage();
    } else if (k.IsEngine) {
        if (name != "EngInd" && name != "EngAnn") EnableDirections(true);
        if (needleStyle() == 3) {
            // Unticking also empties the file box through the click handler, while opening_ spares
            // the gauge's own picture setting.
            chkImage.SetValue(forms::vbUnchecked);
            chkImage.SetEnabled(false);
            cmdImage.SetEnabled(false);
        }
    } else if (k.IsDigital || k.IsTape) {
    } else if (k.IsFuel) {
        EnableDirections(true);
        chkRepeat.SetVisible(false);
        if (needleStyle() == 3) noBackImage();
    } else if (k.IsRadio) {
        for (forms::OptionButton* o : optFrame.Elements()) o->SetEnabled(false);
        if (gauge_.Tag() != "Markers") chkRadioDigits.SetVisible(true);
        // This choice belongs to the panel's state and not to the gauge, so it is shown from
        // there.
        chkRadioDigits.SetValue(panel::State().RadioDigitsOnly == 1 ? forms::vbChecked
                                                                    : forms::vbUnchecked);
        chkRepeat.SetVisible(false);
    } else if (k.IsMisc) {
        chkRepeat.SetVisible(false);
        if (name == "FlapLin") frOptions.SetEnabled(false);
    }
}

// Runs again whenever the dialog becomes active, so the menu marks follow the main window's
// present choices and not those at loading.
void frmLocate::Form_Activate() {
    chkRepeat.SetValue(repeat_ == "1" ? forms::vbChecked : forms::vbUnchecked);
    if (shell::MainWindowPort* m = Main()) {
        const shell::MainWindowChoices c = m->Choices();
        Gauge(0).SetChecked(c.NoBorder);
        Gauge(1).SetChecked(c.LockGauges);
        Gauge(3).SetChecked(c.GlareOn);
    }
    SetHeight(kDialogHeight);
    // Back from the flight instrument settings, where that dialog was.
    forms::KeepOnScreen(*this);
}

// --- what the controls do to the gauge ----------------------------------------------------------

int32_t frmLocate::FrameSizeOf(const panel::PanelGauge& gauge) const {
    // Gives hundredths in both cases: a 3D picture scale of 0.35 is 35. A gauge without the member
    // gives 0.
    if (Is3D) {
        std::optional<vb::Variant> scale = edits_->TryGet("FramePicScale");
        return scale ? static_cast<int32_t>(std::lround(100 * scale->ToDouble())) : 0;
    }
    // Our 2D control draws its frame as a border of so many pixels; the dialog speaks of an inset
    // in the control's own units (the shorter side / 3.4 pixels).
    agauge::AGauge* a = gauge.AGauge();
    if (!a) return 0;
    // For a gauge of 340 by 400 pixels the unit is 340 / 3.4 = 100 pixels, so a border of 20
    // pixels reads as 20 hundredths. A gauge with no extent gives 0 and is not divided by.
    const float unit = std::min(a->PixelWidth(), a->PixelHeight()) / 3.4f;
    return unit > 0 ? static_cast<int32_t>(std::lround(100 * a->BorderWidth() / unit)) : 0;
}

// The inverse of FrameSizeOf: 35 becomes a picture scale of 0.35, or a 35 pixel border on a gauge
// whose shorter side is 340. The dialog's own gauge is written through edits_, so Cancel restores
// it; another gauge is written directly and is not covered by that.
void frmLocate::SetFrameSize(panel::PanelGauge gauge, int32_t hundredths, bool allSides) {
    (void)allSides;
    const double v = hundredths / 100.0;
    const bool selected = gauge == gauge_;
    if (Is3D) {
        if (selected)
            edits_->TryLet("FramePicScale", v);
        else
            try {
                // Another gauge may lack the member; it is then left as it is.
                gauge.Let("FramePicScale", v);
            } catch (const vb::Error&) {
            }
        return;
    }
    agauge::AGauge* a = gauge.AGauge();
    if (!a) return;
    const float unit = std::min(a->PixelWidth(), a->PixelHeight()) / 3.4f;
    const float border = static_cast<float>(v) * unit;
    if (selected)
        edits_->TryLet("BorderWidth", border);
    else
        a->BorderWidth(border);
}

void frmLocate::sldGaugeSize_Change() {
    // Nothing is written while the controls are being filled, before a gauge has been taken, or
    // once the edits report the gauge as gone.
    if (opening_ || !edits_ || !edits_->Alive()) return;
    const int32_t v = sldGaugeSize.Value();
    const int32_t w = vb::CLng(gauge_.Width());
    // Keeps the gauge's proportions: at 400 by 300, a slider value of 600 gives a ratio of 1.5 and
    // a height of 450. Both sizes are read before either is written, since a ratio taken after the
    // new width is in place would be 1. A width of 0 leaves the height unchanged.
    const float ratio = w > 0 ? static_cast<float>(static_cast<double>(v) / w) : 1.0f;
    const float height = static_cast<float>(gauge_.Height() * static_cast<double>(ratio));
    edits_->Let("Width", static_cast<float>(v));
    edits_->Let("Height", height);
    SavedWidth = vb::CInt(gauge_.Width());
    SavedHeight = vb::CInt(gauge_.Height());
    txtWidth.SetText(std::to_string(v));
}

void frmLocate::sldFrameSize_Change() {
    // Comes before the opening_ test so that the number beside the slider is right while the
    // dialog fills too.
    txtFrame.SetText(std::to_string(sldFrameSize.Value()));
    if (opening_ || !edits_ || !edits_->Alive()) return;
    SetFrameSize(gauge_, sldFrameSize.Value(), true);
}

void frmLocate::sldFont_Change() {
    txtFont.SetText(std::to_string(sldFont.Value()));
    if (opening_ || !edits_ || !edits_->Alive()) return;
    // The size goes to the font entry selected at that moment, so the entry shown in the box is
    // selected again first.
    edits_->TryLet("FontID", vb::Val(txtFontID.Text()));
    edits_->TryLet("FontSize", static_cast<float>(sldFont.Value()));
    // Keeps the record in step with the gauge; otherwise cmdSetFont_Click would open on the old
    // size and miss or invent a change.
    FontChoice.size = sldFont.Value();
}

// Selects the typed font entry on the gauge and loads FontChoice and the size controls from it. It
// does not test opening_, because Opening relies on it for the first entry.
void frmLocate::txtFontID_Change() {
    if (!edits_ || !edits_->Alive()) return;
    int32_t noDecimals = 1;
    bool minus = false;
    const std::string filtered = modClient::FilterNumericText(txtFontID.Text(), noDecimals, minus);
    if (filtered != txtFontID.Text()) {
        txtFontID.SetText(filtered);  // runs this again with the clean text
        return;
    }
    const std::optional<vb::Variant> fonts = edits_->TryGet("Fonts");
    // Entries count from 0, so 16 fonts give 15 as the last. A missing or zero count gives 0,
    // which leaves the first entry selectable.
    const int16_t last = static_cast<int16_t>(std::max(0, (fonts ? vb::CInt(*fonts) : 1) - 1));
    const double typed = vb::Val(filtered);
    // A number too high is replaced: with 15 as the last entry, 20 selects 15 and the new text
    // runs this handler again, which then loads that entry.
    if (typed > last) {
        edits_->TryLet("FontID", last);
        txtFontID.SetText(std::to_string(last));
        return;
    }
    edits_->TryLet("FontID", static_cast<int16_t>(typed));
    // Rebuilt from the entry, with false, empty or 0 for what the gauge does not offer. The font
    // dialog starts from this record and its answer is compared with it.
    FontChoice = {};
    FontChoice.italic = edits_->TryGet("FontItalic").value_or(false).ToBool();
    FontChoice.bold = edits_->TryGet("FontBold").value_or(false).ToBool();
    FontChoice.faceName = vb::CStr(edits_->TryGet("Font").value_or(std::string()));
    const double size = edits_->TryGet("FontSize").value_or(0.0).ToDouble();
    FontChoice.size = std::isfinite(size) ? vb::CLng(size) : 0;
    FontChoice.color = 0;
    FontChoice.SetStandardOptions();
    // The old value is put back, not false: this also runs in the middle of Opening, and clearing
    // the flag there would let the remaining steps write to the gauge.
    const bool wasOpening = opening_;
    opening_ = true;  // the slider only shows the entry's size
    sldFont.SetValue(Clamp(sldFont, size));
    opening_ = wasOpening;
    txtFont.SetText(std::to_string(FontChoice.size));
}

void frmLocate::cmdSetFont_Click() {
    if (!edits_->Alive()) return;
    // A copy from before the dialog, since the dialog changes FontChoice in place. The comparisons
    // below need both states.
    const modFontDialog::FontChoice shown = FontChoice;
    if (!ShowFontDialog()) return;
    // The gauge takes what the user changed in the dialog, no more: the dialog shows whole
    // points and no underline, which the gauge's own font need not be.
    const modFontDialog::FontChoice& c = FontChoice;
    if (c.strikethrough != shown.strikethrough)
        edits_->TryLet("FontStrikethru", c.strikethrough);
    if (c.underline != shown.underline) edits_->TryLet("FontUnderline", c.underline);
    if (c.bold != shown.bold) edits_->TryLet("FontBold", c.bold);
    if (c.italic != shown.italic) edits_->TryLet("FontItalic", c.italic);
    // A new face goes to two members of the gauge, so both have to be written together.
    if (c.faceName != shown.faceName) {
        edits_->TryLet("Font", c.faceName);
        edits_->TryLet("Fontname", c.faceName);
    }
    if (c.size != shown.size) edits_->TryLet("FontSize", static_cast<float>(c.size));
    const double size = edits_->TryGet("FontSize").value_or(0.0).ToDouble();
    // Keeps the slider's whole number from being written back: a size of 27.25 would otherwise
    // become 27.
    opening_ = true;
    sldFont.SetValue(Clamp(sldFont, size));
    opening_ = false;
    // Follows the slider because its handler writes the rounded value into this box; here the
    // gauge's size appears with its fraction.
    txtFont.SetText(Num(size));
}

bool frmLocate::ShowFontDialog() {
    // Fills FontChoice in place and gives false when no font was chosen, at which cmdSetFont_Click
    // stops before writing.
    return modFontDialog::ShowFontDialog(FontChoice, kPixelsPerInch);
}

float frmLocate::PointsToPixels(float points, float pixelsPerInch, float pointsPerInch) {
    return modFontDialog::PointsToPixels(points, pixelsPerInch, pointsPerInch);
}

int16_t frmLocate::PixelsToPoints(float pixels, float pixelsPerInch, float pointsPerInch) {
    return modFontDialog::PixelsToPoints(pixels, pixelsPerInch, pointsPerInch);
}

void frmLocate::optFrame_Click(int16_t index) {
    edits_->TryLet("FrameStyle", index);
    // Style 0 is None, which has no frame to size, so the whole size row goes.
    const bool shown = index != 0;
    sldFrameSize.SetVisible(shown);
    Label3.SetVisible(shown);
    txtFrame.SetVisible(shown);
}

void frmLocate::chkFrameImage_Click() {
    if (chkFrameImage.Value() == forms::vbChecked) {
        cmdFrameImage.SetEnabled(true);
        txtFrameImage.SetEnabled(true);
        // Ticking turns the frame on with whatever picture the gauge holds; a new one comes from
        // the button beside it.
        if (!opening_) edits_->TryLet("HasFrameImage", true);
        return;
    }
    txtFrameImage.SetEnabled(false);
    cmdFrameImage.SetEnabled(false);
    txtFrameImage.SetText("");
    if (opening_) return;
    // Unticking takes the picture away as well as the switch, both through edits_ so that Cancel
    // can bring them back.
    edits_->TryLet("FramePicture", std::string());
    edits_->TryLet("HasFrameImage", false);
}

void frmLocate::cmdFrameImage_Click() {
    setup::ImageFolderMemory& folders = setup::ImageFolders();
    // The first use in a run starts in the program's own frames folder, later ones where the last
    // frame picture was found.
    std::string folder =
        folders.frame.empty() ? win32::App::Path() + "\\Imagery\\Frames" : folders.frame;
    std::string filter = kImageFilter, title = "select image";
    const std::string chosen = modMain::ShowOpenFileDialog(folder, filter, title);
    if (chosen.empty()) return;
    folders.frame = FolderOfFile(chosen);
    FrameImagePath = chosen;
    txtFrameImage.SetText(ShownPath(FrameImagePath));
    txtFrameImage.SetToolTipText(ShownPath(FrameImagePath));
    // The frame picture is used from where it lies, by its full path; unlike the background in
    // cmdImage_Click it is not copied.
    edits_->TryLet("FramePicture", FrameImagePath);
}

void frmLocate::chkImage_Click() {
    if (chkImage.Value() == forms::vbChecked) {
        // Ticking opens the file box and button without touching the gauge, which gets its picture
        // when cmdImage_Click has one. For this one name they stay closed.
        const bool usable = gauge_.Name() != "AInd";
        txtImage.SetEnabled(usable);
        cmdImage.SetEnabled(usable);
        return;
    }
    txtImage.SetEnabled(false);
    cmdImage.SetEnabled(false);
    txtImage.SetText("");
    if (!opening_) edits_->TryLet("BackPicture", std::string());
}

// The chosen picture goes into the gauge's own picture folder of its family. That folder is
// shared by every cockpit: a picture is never copied onto itself, nor over another picture of
// the same name.
void frmLocate::cmdImage_Click() {
    setup::ImageFolderMemory& folders = setup::ImageFolders();
    std::string folder = folders.back.empty() ? win32::App::Path() : folders.back;
    std::string filter = kImageFilter, title = "select image";
    const std::string chosen = modMain::ShowOpenFileDialog(folder, filter, title);
    if (chosen.empty()) return;
    folders.back = FolderOfFile(chosen);
    const std::string family = vb::CStr(edits_->TryGet("Family").value_or(std::string()));
    // For family "Generic", gauge "Alt" and a chosen "dial.png" the target is
    // \GBmp\Generic\Alt_1_1\dial.png under the program folder.
    const std::string targetFolder =
        win32::App::Path() + "\\GBmp\\" + family + "\\" + gauge_.Name() + "_1_1\\";
    const std::string target = targetFolder + NameOfFile(chosen);
    try {
        // Three outcomes: a picture already at the target is used without copying, one whose name
        // is taken by different content is refused with nothing changed, and any other is copied.
        if (!setup::SameFile(chosen, target)) {
            if (modMain::FileExists(target) && !setup::SameContent(chosen, target)) {
                win32::MsgBox("Another picture named " + NameOfFile(chosen) + " is already in " +
                                  targetFolder + "\r\nPlease give your picture another name.",
                              win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
                return;
            }
            // The error code form keeps a failed folder creation from throwing a standard
            // exception, which the handler for vb::Error below would not catch.
            std::error_code ec;
            const std::string native = win32::Path::Native(targetFolder);
            if (!native.empty()) std::filesystem::create_directories(native, ec);
            setup::CopyFileReplacing(chosen, target);
        }
    } catch (const vb::Error& e) {
        win32::MsgBox("The picture could not be copied to " + target + ": " + e.Description(),
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
        return;
    }
    // The gauge gets the copy's path while the box shows where the user picked the file. Only the
    // gauge's setting goes through edits_; the copied file is not part of what Cancel takes back.
    BackImagePath = target;
    txtImage.SetText(ShownPath(chosen));
    txtImage.SetToolTipText(ShownPath(chosen));
    edits_->TryLet("BackPicture", BackImagePath);
}

void frmLocate::cmdDirection_Click(int16_t index) {
    // Index 0 is up (0, 1), 1 is right (1, 0) and 2 is left (-1, 0), in the order of the button
    // captions.
    static const int16_t x[] = {0, 1, -1}, y[] = {1, 0, 0};
    edits_->TryLet("DirectionX", x[index]);
    edits_->TryLet("DirectionY", y[index]);
    win32::MsgBox("Please reload the panel to view changes");
}

void frmLocate::chkRadioDigits_Click() {
    int16_t& digits = panel::State().RadioDigitsOnly;
    const int16_t before = digits;
    // The switch is not a member of the gauge, so edits_ is handed an action that puts the old
    // value back. It has to be taken before the new value is written below.
    edits_->Remember([before] { panel::State().RadioDigitsOnly = before; });
    digits = chkRadioDigits.Value() == forms::vbChecked ? 1 : 0;
    const std::string& tag = gauge_.Tag();
    // For these two the switch alone changes; their layout is not rearranged.
    if (tag == "Markers" || tag == "Jet frequency display") return;
    try {
        RadioLayout(digits == 1);
    } catch (const vb::Error& e) {
        modMain::WriteLog("Radio digits: " + e.Description());
    }
    // RadioLayout sets the gauge's size, so the saved copies are read again, also after a layout
    // that stopped halfway.
    SavedWidth = vb::CInt(gauge_.Width());
    SavedHeight = vb::CInt(gauge_.Height());
}

// Rearranges a radio gauge for digits alone, or sets its height and font sizes for the full face.
// Select picks the font, scale, needle or tic that the Let calls after it address, so the order of
// the lines is part of the result.
void frmLocate::RadioLayout(bool digitsOnly) {
    setup::GaugeEdits& e = *edits_;
    if (!digitsOnly) {
        const int16_t needles = vb::CInt(e.Get("Needles"));
        const double width = vb::CDbl(e.Get("Width"));
        // The height follows from the present width: at 375 a gauge with three needles becomes 164
        // high and another about 181.
        e.Let("Height", width / (needles == 3 ? 2.28658536585366 : 2.071823));
        e.Select("FontID", 1);
        e.Let("FontSize", 27.25f);
        e.Select("FontID", 0);
        e.Let("FontSize", 12.0f);
        return;
    }
    e.Let("Captions", int16_t{0});
    e.Let("Hubs", int16_t{0});
    e.Select("FontID", 1);
    e.Let("FontSize", 27.75f);
    e.Select("ScaleID", 1);
    e.Let("ScaleOriginY", -0.62f);
    e.Select("ScaleID", 2);
    e.Let("ScaleOriginY", 0.02f);
    // The first two readouts stand mirrored about the middle at -2.7 and 2.7; a third, where the
    // gauge has one, goes between them at 0.
    e.Select("NeedleID", 0);
    e.Let("NeedleDigitalX", -2.7f);
    e.Let("NeedleDigitalY", 0.25f);
    e.Select("NeedleID", 1);
    e.Let("NeedleDigitalX", 2.7f);
    e.Let("NeedleDigitalY", 0.25f);
    if (vb::CInt(e.Get("Needles")) == 3) {
        e.Select("NeedleID", 2);
        e.Let("NeedleDigitalX", 0.0f);
        e.Let("NeedleDigitalY", 0.25f);
    }
    e.Select("TicID", 0);
    e.Let("TicInnerRadius", -5.6f);
    e.Let("TicOuterRadius", 5.6f);
    e.Let("TicWidth", 2.5f);
    if (vb::CInt(e.Get("Tics")) == 3) {
        // Read while tic 0 is still selected, so tics 1 and 2 take its colour. Read inside the
        // loop it would give each tic its own.
        const vb::Variant colour = e.Get("TicColor");
        for (int16_t i : {1, 2}) {
            e.Select("TicID", i);
            e.Let("TicColor", colour);
        }
        e.Select("ScaleID", 3);
        e.Let("ScaleOriginY", -0.02f);
    }
    e.Let("Height", 107.1333f);
    e.Let("Width", 375.0f);
}

// --- the buttons
// ----------------------------------------------------------------------------------

void frmLocate::Close(bool keepEdits, bool restartTimer) {
    // Unloading the form below calls Form_Unload, which calls Close(false) again. Without this
    // test, and the flag set before any work, a gauge just saved would be restored to its old
    // state.
    if (closed_) return;
    closed_ = true;
    if (edits_) {
        // RestoreAll also covers actions handed to Remember, such as the radio digits switch.
        if (keepEdits)
            edits_->Keep();
        else
            edits_->RestoreAll();
    }
    // Save Gauge and Exit pass false, so the display cycle is not started from here in those
    // cases.
    if (restartTimer) DisplayTimer(true);
    // The settings dialog opened from this one goes with it.
    if (frmAGauge* settings = forms::Forms::Peek<frmAGauge>()) forms::Forms::Unload(*settings);
    try {
        forms::Forms::Unload(*this);
    } catch (const vb::Error&) {
    }
    // Works on the panel and touches no member of this dialog, which has been unloaded by now.
    PanelTag("0");
}

void frmLocate::Form_Unload(int16_t& cancel) {
    (void)cancel;
    // Unloaded another way than by its buttons (the program ending, a reload): as Cancel.
    Close(false);
}

void frmLocate::cmdCancel_Click() {
    Close(false);
}

void frmLocate::cmdExit_Click() {
    // With the gauge gone there is nothing to save, so the button then ends the dialog as Cancel
    // does.
    if (!edits_ || !edits_->Alive()) {
        Close(false);
        return;
    }
    const std::string family = vb::CStr(edits_->TryGet("Family").value_or(std::string()));
    // A type switch only when the user picked a type other than the gauge's own.
    if (Is3D && typePicked_ && cboType.ListIndex() >= 0 &&
        vb::StrComp(cboType.Text(), family, vb::Compare::Text) != 0) {
        LoadGaugeType();
        ReinitGauge();
        return;
    }
    // A save that fails leaves the dialog open with its edits still pending, so the user can try
    // again or cancel.
    if (!SaveCurrentGauge()) return;
    Close(true, false);
}

void frmLocate::cmdAdvanced_Click() {
    if (!(GaugeKind.IsGlass || GaugeKind.IsAircraft || GaugeKind.IsNav)) return;
    Hide();
    frmAGauge& settings = forms::Forms::Get<frmAGauge>();
    // The settings open where this dialog stood; as their size differs, they are then moved back
    // onto the screen if needed.
    settings.Move(Left(), Top(), settings.Width(), settings.Height());
    forms::KeepOnScreen(settings);
    settings.Show(forms::vbModal);
}

// --- the Gauge menu
// -------------------------------------------------------------------------------

void frmLocate::Gauge_Click(int16_t index) {
    shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    shell::MainWindowPort* main = Main();
    forms::Menu& item = Gauge(index);
    switch (index) {
        case 0: {
            item.SetChecked(!item.Checked());
            s.NoBorder = item.Checked() ? 1 : 0;
            s.PreviousCockpitFolder = s.CockpitFolder;
            if (main) {
                std::string text = main->Choices().SubPanelText;
                s.PanelFile = modMain::NextField(text, ' ');
            }
            // The last character of the panel file's name picks the folder: "Panel2" gives
            // \gauges2, and an empty name gives \gauges. The empty case needs its own branch
            // because size() - 1 would wrap around.
            s.GaugesFolder =
                "\\gauges" +
                (s.PanelFile.empty() ? "" : s.PanelFile.substr(s.PanelFile.size() - 1));
            // The reload rebuilds the panel window and its gauges: the dialog goes first, as
            // Cancel, so that nothing holds on to a gauge of the old window.
            Close(false);
            if (main) main->BorderSwitched();
            return;
        }
        case 1: {
            item.SetChecked(!item.Checked());
            s.LockControls = item.Checked() ? 1 : 0;
            // The title is built anew from the cockpit's name, so locking twice does not add the
            // note twice and unlocking drops it.
            std::string caption = "Panel: " + s.CockpitName;
            if (s.LockControls == 1) caption += " - Gauges are locked";
            if (frmPanel* p = Panel()) p->SetCaption(caption);
            return;
        }
        case 3:
            item.SetChecked(!item.Checked());
            shell::G().PanelLighting.GlareOn = item.Checked() ? 1 : 0;
            return;
        case 4: {
            // The position has to be read before Close unloads this dialog; the set-up window then
            // opens from it.
            const forms::ScreenRect here = forms::RectOf(*this);
            Close(false);
            frmSetup& setupForm = forms::Forms::Get<frmSetup>();
            setupForm.OpenFrom(here);
            // The panel becomes the owner, since this dialog no longer exists as a window to own
            // it.
            setupForm.SetOwner(forms::Forms::Peek<frmPanel>());
            setupForm.Show();
            return;
        }
        case 5:
            // The display cycle stays off because the program is about to end.
            Close(false, false);
            if (main) main->ExitProgram();
            return;
        // Item 2 lands here: it carries the Backlighting submenu, whose entries have their own
        // handler.
        default:
            return;
    }
}

void frmLocate::Backlighting_Click(int16_t index) {
    // These settings are written straight to the program's lighting and not through edits_, so
    // closing the dialog with Cancel leaves them as chosen.
    shell::PanelLightingSettings& l = shell::G().PanelLighting;
    forms::Menu& item = Backlighting(index);
    switch (index) {
        case 0:
            item.SetChecked(!item.Checked());
            l.BacklightAuto = item.Checked() ? 1 : 0;
            return;
        case 1: {
            // The box shows the depth in force; Cancel (or an emptied box) keeps it.
            const std::string answer = win32::InputBox("Backlight colour depth:", "",
                                                       std::to_string(l.BacklightDepth));
            if (vb::Trim(answer).empty()) return;
            try {
                // Converted first and limited afterwards: 300 becomes 255 and -5 becomes 0 without
                // a word, while text, or a number too large for 16 bits such as 40000, raises the
                // error that brings the message.
                const int16_t depth = vb::CInt(answer);
                l.BacklightDepth = std::clamp<int16_t>(depth, 0, 255);
            } catch (const vb::Error&) {
                // The user's own text, not the run-time error's ("Type mismatch").
                win32::MsgBox("Please type a number between 0 and 255\r\n\"" + answer +
                                  "\" is not one.",
                              win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Critical);
            }
            return;
        }
        default: {
            // The dialog opens on the backlight's colour in force; Cancel, or OK without a
            // change, keeps it as it was.
            int32_t colour = l.BacklightColor;
            // The dialog works on a local copy, so leaving it without a choice touches neither of
            // the two stored colours.
            if (!modMain::ChooseBackColor(colour)) return;
            l.BacklightSampleColor = colour;
            l.BacklightColor = colour;
            return;
        }
    }
}
