// The main window: layout, start, the renew and the preview loop, the camera sliders and the
// buttons. The lists and the state file are in frmTestLists.cpp.
#include "editor/frmTest.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "editor/EditorGlobals.h"
#include "editor/EditorPaths.h"
#include "editor/EditorStateFile.h"
#include "editor/frmEdit.h"
#include "editor/frmInput.h"
#include "editor/modEditor.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"

namespace fs = std::filesystem;
using forms::Forms;

namespace {

constexpr float kTwipsPerPixel = 15.0f;
// The largest preview: 512 pixels high, 640 wide. Under it stand the camera slider and the rows
// of lists, boxes and buttons: the window is the preview's height and kBelowPreview high, and a
// screen too low for that shows a smaller preview, so that every control stays on the screen.
constexpr float kMaxHeight = 7680.0f;
constexpr float kMaxWidth = 9600.0f;
constexpr float kBelowPreview = 3245.0f;
// A panel size the gauge file does not give: the Default button's 512 pixels.
constexpr float kDefaultSide = 7680.0f;
constexpr float kSmallSide = 2175.0f;
constexpr win32::MessageLoop::TimerId kFrameTimer = 1;

int16_t Pixels(float twips) {
    return vb::CInt(static_cast<double>(twips) / kTwipsPerPixel);
}

// A [Panel] size in twips: the stored pixels x 15, or the default when the key is missing, not
// a number or not above 0.
float PanelSide(const std::string& key, const std::string& iniPath) {
    vb::Variant v = clsIniRw::ReadIniValue("Panel", key, iniPath);
    if (!v.HoldsNumber()) return kDefaultSide;
    double pixels = v.ToDouble();
    if (!std::isfinite(pixels) || pixels <= 0) return kDefaultSide;
    return static_cast<float>(std::min(pixels, 1e6) * kTwipsPerPixel);
}

// A whole number of [Panel] (Top, Left, DirectionX) as the control keeps it, 0 when it is
// missing or no number.
int16_t PanelNumber(const std::string& key, const std::string& iniPath) {
    vb::Variant v = clsIniRw::ReadIniValue("Panel", key, iniPath);
    if (!v.HoldsNumber()) return 0;
    const double n = v.ToDouble();
    return std::isfinite(n) ? static_cast<int16_t>(std::clamp(std::nearbyint(n), -32768.0, 32767.0))
                            : int16_t{0};
}

void Pointer(int16_t p) {
    forms::Screen::SetMousePointer(p);
}

}  // namespace

frmTest& MainWindow() {
    return Forms::Get<frmTest>();
}

frmTest::frmTest() : forms::Form("frmTest") {
    BuildLayout();
    editor::UseEditorFont(*this);
    WireEvents();
}

frmTest::~frmTest() {
    *alive_ = false;
}

std::string frmTest::StateFilePath() {
    return win32::App::Path() + "\\Control.cfg";
}

void frmTest::BuildLayout() {
    SetCaption("Skyrend - Gauge Editor");
    SetBorderStyle(1);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(0xC0C0C0);

    UC3D.Create(0).Move(0, 0, 3840, 3840);
    SliderX.SetMin(-100);
    SliderX.SetMax(100);
    SliderY.SetOrientation(1);
    SliderY.SetMin(-100);
    SliderY.SetMax(100);
    SliderY.Move(9645, 0, 255, 9645);
    Label2.SetCaption("Cam X");
    txtX.SetText("0");
    Label4.SetCaption("Cam Y");
    txtY.SetText("0");
    cboDir.SetStyle(forms::vbComboDropdownList);
    cboDir.SetToolTipText("When disconnected, change a/c");
    cboSub.SetStyle(forms::vbComboDropdownList);
    cboSub.SetToolTipText("Change panel");
    cboGauges.SetStyle(forms::vbComboDropdown);
    Label1.SetCaption("FPS");
    Text1.SetLocked(true);
    chkNonlin.SetCaption("Draw non-lin tics");
    chkTransp.SetCaption("Labels transparant");
    for (auto [b, caption] : {std::pair<forms::CommandButton*, const char*>{&Command3, "Reset"},
                              {&cmdStagger, "Stagger..."},
                              {&Command4, "Small"},
                              {&Command5, "Default"},
                              {&cmdSave, "Save"},
                              {&Command1, "Exit"}})
        b->SetCaption(caption);
    cmdSave.SetDefault(true);
    LayOut(kMaxHeight);
}

// Everything under the preview's area, which is as high as the largest preview.
void frmTest::LayOut(float area) {
    previewArea_ = area;
    Move(Left(), Top(), 12255, area + kBelowPreview);
    SliderX.Move(0, area + 140, 9645, 255);
    const float row = area + 500;  // the lists and the camera boxes
    cboDir.Move(120, row, 3855, 315);
    cboSub.Move(120, row + 360, 3855, 315);
    cboGauges.Move(4080, row, 2295, 315);
    Label2.Move(7920, row, 615, 255);
    txtX.Move(8640, row, 615, 285);
    Label4.Move(9480, row, 615, 255);
    txtY.Move(10200, row, 615, 285);
    Label1.Move(120, row + 840, 495, 255);
    Text1.Move(720, row + 840, 615, 285);
    chkNonlin.Move(120, row + 1560, 1935, 255);
    chkTransp.Move(120, row + 1920, 1935, 255);
    float left = 2280;
    for (forms::CommandButton* b : {&Command3, &cmdStagger, &Command4, &Command5, &cmdSave,
                                    &Command1}) {
        b->Move(left, row + 1680, 975, 375);
        left += 1200;
    }
}

void frmTest::WireEvents() {
    Command3.Click = [this] { Command3_Click(); };
    cmdStagger.Click = [this] { cmdStagger_Click(); };
    Command4.Click = [this] { SizeButton(kSmallSide); };
    Command5.Click = [this] { SizeButton(kDefaultSide); };
    cmdSave.Click = [this] { cmdSave_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    SliderX.Change = [this] { SliderX_Change(); };
    SliderY.Change = [this] { SliderY_Change(); };
    cboDir.Click = [this] { cboDir_Click(); };
    cboSub.Click = [this] { cboSub_Click(); };
    cboGauges.Click = [this] { cboGauges_Click(); };
}

// --- start ---------------------------------------------------------------------------------

void frmTest::Form_Load() {
    SetTop(1500);
    editor::EditorState state = editor::ReadEditorState(win32::Path::Native(StateFilePath()));
    CpDir = state.Cockpit;
    gauge = vb::Trim(state.Gauge);
    PanDir = state.PanelName();
    GDir = "gauges" + (PanDir.empty() ? std::string() : PanDir.substr(PanDir.size() - 1));
    transparent_ = state.Transparent;
    tabje = state.Tab;
    editor::G().RememberedIds = state.Ids;

    // The saved aircraft must be a folder of Cockpits; otherwise the first one stands in.
    std::string cockpits = win32::App::Path() + "\\Cockpits\\";
    std::error_code ec;
    bool exists =
        editor::IsPlainName(CpDir) && fs::is_directory(win32::Path::Native(cockpits + CpDir), ec);
    if (!exists) {
        std::vector<std::string> names = editor::SubFolders(cockpits);
        CpDir = names.empty() ? std::string() : names.front();
    }

    // The preview shrinks on a screen too low for the window with the largest one.
    LayOut(std::clamp(forms::Screen::Height() - kBelowPreview, kSmallSide, kMaxHeight));
    UserVistrel& g = Gauge();
    g.ControlID(0);
    g.AvionelPath(win32::App::Path());
    g.CockpitPath("Cockpits\\" + CpDir + "\\" + GDir);
    g.ShowNames(false);
    SetDirlist();
    chkTransp.SetValue(transparent_ == 1 ? forms::vbChecked : forms::vbUnchecked);
    Renew();
}

void frmTest::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
    (void)cancel;
    (void)unloadMode;
    if (!exiting_) Command1.SetValue(true);
}

void frmTest::Form_Unload(int16_t& cancel) {
    (void)cancel;
    win32::Loop().KillTimersOf(this);
    framesStarted_ = false;
    editor::G().GaugeRunning = false;
    Forms::Unload<frmEdit>();
}

// --- renew and the preview loop ------------------------------------------------------------

void frmTest::Renew() {
    renewPending_ = true;
    if (renewPosted_) return;
    renewPosted_ = true;
    std::shared_ptr<bool> alive = alive_;
    win32::Loop().Post([this, alive] {
        if (!*alive) return;
        renewPosted_ = false;
        RunPendingRenew();
    });
}

void frmTest::RunPendingRenew() {
    if (!renewPending_) return;
    renewPending_ = false;
    DoRenew();
}

void frmTest::DoRenew() {
    ++renews_;
    UserVistrel& g = Gauge();
    int16_t last = static_cast<int16_t>(UC3D.Count() - 1);
    (void)last;
    // No frame is drawn while the gauge is being set up, even from a dialog's own loop.
    editor::G().GaugeRunning = false;
    Show();
    Move(0, 600, Width(), Height());
    forms::KeepOnScreen(*this);
    std::string name = cboGauges.Text();
    if (name.empty()) return;  // no gauge to show
    if (!editor::IsPlainName(name)) {
        win32::MsgBox("Gauge name not allowed: " + name, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation, editor::kEditorTitle);
        return;
    }
    Pointer(forms::vbHourglass);
    try {
        g.ReadIniFile(name);
        gaugeLoaded_ = true;
        shownFolder_ = vb::UCase(g.CockpitPath());
        shownName_ = vb::UCase(name);
    } catch (const std::exception& e) {
        // The control holds what was read up to the fault; it must not be saved over the file.
        gaugeLoaded_ = false;
        Pointer(forms::vbDefault);
        Forms::Unload<frmEdit>();
        win32::MsgBox(
            "Gauge file could not be read: " + name + ".ini (" + std::string(e.what()) + ")",
            win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, editor::kEditorTitle);
        return;
    }
    g.Overlays(1);
    g.OverlayID(0);
    g.OverlayX(0);
    g.OverlayY(0);
    if (!CheckImageFolder()) {
        // The renew stops here: the preview stays still until the next one.
        Pointer(forms::vbDefault);
        Forms::Unload<frmEdit>();
        return;
    }
    SetCaption(g.Family() + " - " + g.AircraftType() + " - " + g.GaugeName());
    SetSliderShown(SliderX, g.CameraPositionX());
    SetSliderShown(SliderY, -g.CameraPositionY());
    std::string iniPath = win32::App::Path() + g.CockpitPath() + name + ".ini";
    g.DirectionX(0);
    g.DirectionY(1);
    if (chkTransp.Value() == forms::vbChecked) g.GaugeTransparent(true);
    Pointer(forms::vbDefault);

    Forms::Unload<frmEdit>();
    Forms::Get<frmEdit>().Show();

    // The gauge keeps its place and size on the panel; the preview shows it as large as its
    // area allows, so that a caption or a tic can be read whatever the gauge's size.
    panelHeight_ = PanelSide("Height", iniPath);
    panelWidth_ = PanelSide("Width", iniPath);
    panelTop_ = PanelNumber("Top", iniPath);
    panelLeft_ = PanelNumber("Left", iniPath);
    panelDirection_ = PanelNumber("DirectionX", iniPath);
    float h = previewArea_, w = kMaxWidth;
    if (panelHeight_ * kMaxWidth >= panelWidth_ * previewArea_)
        w = panelWidth_ * previewArea_ / panelHeight_;
    else
        h = panelHeight_ * kMaxWidth / panelWidth_;
    g.AspectRatio(panelHeight_ / panelWidth_);
    float s = w > h ? w : h;
    VistrelControl& preview = Preview();
    preview.Move(preview.Left(), preview.Top(), w, h);
    g.RenderHeight(Pixels(s));
    g.RenderWidth(Pixels(s));
    StorePanelPlace();
    bool running = false;
    try {
        running = g.Initialise();
        g.InitScale();
    } catch (const std::exception&) {
        running = false;
    }
    g.Enabled(true);
    PlaceSliders();
    editor::G().GaugeRunning = running;
    StartFrames();
}

bool frmTest::CheckImageFolder() {
    const std::string family = Gauge().Family();
    if (!family.empty() && !editor::IsPlainName(family)) {
        win32::MsgBox("Gauge family name not allowed: " + family, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation, editor::kEditorTitle);
        return false;
    }
    std::string program = win32::App::Path();
    std::string folder = program + "\\Gbmp\\" + family;
    std::error_code ec;
    if (fs::exists(win32::Path::Native(folder), ec)) return true;
    win32::MsgBoxResult answer = win32::MsgBox(
        "Bitmap directory not found: " + folder + "\r\n" + "Create it?",
        win32::MsgBoxButtons::YesNo, win32::MsgBoxIcon::Exclamation, editor::kEditorTitle);
    if (answer != win32::MsgBoxResult::Yes) return false;
    fs::create_directories(win32::Path::Native(folder), ec);
    std::string reason;
    bool ok = !ec;
    for (const char* seed : {"tic.png", "ann.png"}) {
        if (!ok) break;
        ok = editor::CopyImageInto(program + "\\GBmp\\Generic\\" + seed, folder, seed, reason);
    }
    if (!ok)
        win32::MsgBox("Bitmap directory could not be made: " + folder, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation, editor::kEditorTitle);
    return true;
}

void frmTest::StartFrames() {
    if (framesStarted_) return;
    framesStarted_ = true;
    win32::Loop().SetTimer(this, kFrameTimer, editor::G().FrameIntervalMs, [this] { Frame(); });
}

void frmTest::Frame() {
    if (renewPending_) RunPendingRenew();
    if (!editor::G().GaugeRunning) return;
    Gauge().IconID(0);
    rungauge(static_cast<int16_t>(UC3D.Count() - 1));
}

void frmTest::rungauge(int16_t last) {
    for (int16_t i = 0; i <= last; ++i) {
        try {
            UC3D(i).Gauge().Render();
        } catch (const std::exception&) {
            // A gauge that cannot be drawn stops the preview instead of failing every frame.
            editor::G().GaugeRunning = false;
            return;
        }
        uint32_t now = win32::GetTickCount();
        // Unsigned: the difference stays right when the tick count wraps.
        if (now - windowStart_ >= 1000) {
            if (frames_ >= best_) best_ = static_cast<int16_t>(std::min<int32_t>(frames_, 32767));
            frames_ = 0;
            windowStart_ = win32::GetTickCount();
        }
        ++frames_;
        Text1.SetText(vb::CStr(best_));
    }
}

void frmTest::PlaceSliders() {
    VistrelControl& p = Preview();
    SliderX.Move(SliderX.Left(), p.Height() + 140, p.Width(), SliderX.Height());
    SliderY.Move(p.Width() + 140, SliderY.Top(), SliderY.Width(), p.Height());
}

void frmTest::SetSliderShown(forms::Slider& slider, double position) {
    double p = std::isfinite(position) ? position : 0.0;
    p = std::clamp(p, static_cast<double>(slider.Min()), static_cast<double>(slider.Max()));
    settingSliders_ = true;
    slider.SetValue(vb::CLng(p));
    settingSliders_ = false;
    if (&slider == &SliderX)
        txtX.SetText(vb::CStr(SliderX.Value()));
    else
        txtY.SetText(vb::CStr(-SliderY.Value()));
}

// --- camera sliders ------------------------------------------------------------------------

void frmTest::SliderX_Change() {
    if (settingSliders_) return;
    Pointer(forms::vbHourglass);
    UserVistrel& g = Gauge();
    g.CameraPositionX(static_cast<float>(SliderX.Value()));
    txtX.SetText(vb::CStr(SliderX.Value()));
    try {
        g.Initialise();
        g.InitScale();
    } catch (const std::exception&) {
    }
    Pointer(forms::vbDefault);
}

void frmTest::SliderY_Change() {
    if (settingSliders_) return;
    Pointer(forms::vbHourglass);
    UserVistrel& g = Gauge();
    txtY.SetText(vb::CStr(-SliderY.Value()));
    g.CameraPositionY(static_cast<float>(-SliderY.Value()));
    try {
        g.Initialise();
        g.InitScale();
    } catch (const std::exception&) {
    }
    Pointer(forms::vbDefault);
}

// --- buttons -------------------------------------------------------------------------------

void frmTest::Command3_Click() {
    UserVistrel& g = Gauge();
    g.CameraPositionX(0);
    SetSliderShown(SliderX, 0);
    g.CameraPositionY(0);
    SetSliderShown(SliderY, 0);
    g.GaugeTransparent(chkTransp.Value() == forms::vbChecked);
    g.DrawNonlinTics(chkNonlin.Value() == forms::vbChecked);
    Forms::Unload<frmEdit>();
    Renew();
}

void frmTest::cmdStagger_Click() {
    frmInput& dialog = Forms::Get<frmInput>();
    dialog.Show(forms::vbModal);
    cmdSave.SetValue(true);
}

void frmTest::SizeButton(float twips) {
    SizePreview(twips, twips);
    PlaceSliders();
}

void frmTest::SizePreview(float height, float width) {
    VistrelControl& p = Preview();
    p.Move(p.Left(), p.Top(), width, height);
    panelHeight_ = height;
    panelWidth_ = width;
    StorePanelPlace();
}

// The place and size the gauge's next save writes into its [Panel].
void frmTest::StorePanelPlace() {
    UserVistrel& g = Gauge();
    g.ControlTop(panelTop_);
    g.ControlLeft(panelLeft_);
    g.ControlHeight(Pixels(panelHeight_));
    g.ControlWidth(Pixels(panelWidth_));
}

void frmTest::cmdSave_Click() {
    UserVistrel& g = Gauge();
    StorePanelPlace();
    std::string name = cboGauges.Text();
    auto refuse = [](const std::string& text) {
        win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation,
                      editor::kEditorTitle);
    };
    if (!editor::IsPlainName(name)) {
        refuse("Gauge name not allowed: " + name);
        return;
    }
    if (!gaugeLoaded_) {
        refuse("The gauge could not be read and is not saved: " + name);
        return;
    }
    // The gauge on show goes into the file it was read from, or into a new file (a copy, which
    // loses nothing); never over another gauge's file, of this panel or another, whose name was
    // typed into the list or left there by a panel choice.
    std::error_code ec;
    if (!IsShownGauge(name) &&
        fs::exists(win32::Path::Native(win32::App::Path() + g.CockpitPath() + name + ".ini"), ec)) {
        refuse("The gauge on show is not " + name + " of " + cboSub.Text() +
               ", and that file is kept as it is; select the gauge to edit it.");
        return;
    }
    bool saved = false;
    // The preview faces up; the file keeps the direction the gauge faces on its panel.
    g.DirectionX(panelDirection_);
    try {
        saved = g.WriteIniFile(name);
    } catch (const std::exception&) {
        saved = false;
    }
    g.DirectionX(0);
    if (!saved) {
        // The preview keeps the edits: a renew would read the old file back over them.
        refuse("Gauge file could not be written: " + win32::App::Path() + g.CockpitPath() + name +
               ".ini");
        return;
    }
    Renew();
}

bool frmTest::IsShownGauge(const std::string& name) const {
    return vb::UCase(Gauge().CockpitPath()) == shownFolder_ && vb::UCase(name) == shownName_;
}

// Return in the gauge list's text on a listed name brings that gauge up, as choosing it from
// the list does; only the name of the gauge on show, or a new one, goes on to Save.
bool frmTest::Form_EnterIn(forms::Control& focused) {
    if (&focused != &cboGauges) return false;
    int16_t i = modEditor::FindComboEntry(cboGauges.Text(), cboGauges);
    if (i < 0 || IsShownGauge(cboGauges.List(i))) return false;
    modClient::SetComboIndex(cboGauges, i);
    cboGauges_Click();
    return true;
}

void frmTest::Command1_Click() {
    exiting_ = true;
    SaveEditorState();
    editor::EndProgram(0);
}
