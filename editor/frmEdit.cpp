// The property window: its tabs, the mechanics the element tabs share and the shared routines.
// Each tab's boxes, load and apply routines are in frmEdit<Tab>.cpp.
#include "editor/frmEdit.h"

#include <algorithm>
#include <cmath>

#include "editor/BoxReader.h"
#include "editor/EditorPaths.h"
#include "editor/frmTest.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/modMain.h"

using editor::Kind;
using forms::Forms;

frmEdit& EditWindow() {
    return Forms::Get<frmEdit>();
}

// The order matters: kinds_ is filled first because the layout walks it, and the handlers are
// attached last, so the texts set during the layout do not reach them. The rows must follow the
// order of Kind, since kinds_ is indexed by it.
frmEdit::frmEdit() : forms::Form("frmEdit") {
    kinds_ = {{
        {kTabCaption, "Caption", &Text1, &txtCaptions, &Command1, &Command2, &frmEdit::ShowCaption},
        {kTabScale, "Scale", &Text2, &txtScales, &Command3, &Command4, &frmEdit::ShowScale},
        {kTabTic, "Tic", &Text3, &txtTics, &Command5, &Command6, &frmEdit::ShowTic},
        {kTabAnnular, "Annular", &Text4, &txtAnnulars, &Command7, &Command8, &frmEdit::ShowAnnular},
        {kTabNeedle, "Needle", &Text5, &txtNeedles, &Command9, &Command10, &frmEdit::ShowNeedle},
        {kTabBug, "Bug", &Text6, &txtBugs, &Command11, &Command12, &frmEdit::ShowBug},
        {kTabIcon, "Icon", &Text7, &txtIcons, &Command13, &Command14, &frmEdit::ShowIcon},
        {kTabHub, "Hub", &Text8, &txtHubs, &Command15, &Command16, &frmEdit::ShowHub},
        {kTabFont, "Font", &Text9, &txtFonts, &Command17, &Command18, &frmEdit::ShowFont},
    }};
    BuildLayout();
    editor::UseEditorFont(*this);
    WireShared();
    WireCaptionTab();
    WireScaleTab();
    WireTicTab();
    WireAnnularTab();
    WireNeedleTab();
    WireBugTab();
    WireIconTab();
    WireHubTab();
    WireFontTab();
    WirePictureTabs();
    WireGlobalTab();
}

frmEdit::~frmEdit() = default;

// --- layout ----------------------------------------------------------------------------------

namespace {

// A swatch stands this far left of its number box, and is made wider by this much.
constexpr float kSwatchStep = 360;
constexpr float kSwatchWiden = 105;

}  // namespace

void frmEdit::BuildLayout() {
    SetCaption("Edit gauge");
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(0xC0C0C0);
    // Tall enough for the whole tab control under the window's caption.
    Move(10200, 600, 8175, 7950);
    SSTab1.Move(0, 0, 8055, 7455);
    for (const char* caption : {"Caption", "Scale", "Tic", "Annular", "Needle", "Bug", "Icon",
                                "Hub", "Font", "Frame", "Back", " Global"})
        SSTab1.AddTab(caption);

    // The element tabs' top rows: the count box, then the ID box between "-" and "+".
    for (const KindInfo& k : kinds_) {
        // A placeholder until Form_Activate fills in the remembered IDs. Being negative, it is
        // refused by SelectShown, so no element is changed through it.
        k.id->SetText("-99");
        k.count->SetText("0");
        k.minus->SetCaption("-");
        k.plus->SetCaption("+");
    }
    // The ID boxes from caption to bug cannot be typed in and change through "-" and "+" or from
    // code; icon, hub and font stay open to typing. The loop relies on the order of Kind.
    for (int k = editor::kCaption; k <= editor::kBug; ++k) kinds_[k].id->SetLocked(true);

    BuildCaptionTab();
    BuildScaleTab();
    BuildTicTab();
    BuildAnnularTab();
    BuildNeedleTab();
    BuildBugTab();
    BuildIconTab();
    BuildHubTab();
    BuildFontTab();
    BuildFrameTab();
    BuildBackTab();
    BuildGlobalTab();
    // A swatch is wide enough for "none" in the window's own font; its number box, just right
    // of it, gives up that much of its width.
    const std::vector<forms::Control*> all = AllControls();
    // This has to follow the building of the tabs, because swatches are found by their tooltip and
    // number boxes by their place. A swatch at 2040, 285 wide, with its box at 2400 becomes 390
    // wide and the box moves to 2505, so the gap of 75 between them stays.
    for (forms::Control* swatch : all) {
        if (swatch->ToolTipText() != "click to open palette") continue;
        for (forms::Control* box : all)
            if (box->Kind() == forms::ControlKind::TextBox && box->Parent() == swatch->Parent() &&
                std::abs(box->Top() - swatch->Top()) <= 60 &&
                box->Left() == swatch->Left() + kSwatchStep)
                box->Move(box->Left() + kSwatchWiden, box->Top(), box->Width() - kSwatchWiden,
                          box->Height());
        swatch->Move(swatch->Left(), swatch->Top(), swatch->Width() + kSwatchWiden,
                     swatch->Height());
    }
}

forms::Label& frmEdit::AddLabel(forms::Container& parent, const std::string& caption, float x,
                                float y, float width) {
    // The form owns the label through labels_. The vector holds pointers, so a returned reference
    // stays valid when later labels make it grow.
    labels_.push_back(std::make_unique<forms::Label>(&parent, "Label"));
    forms::Label& l = *labels_.back();
    l.SetCaption(caption);
    l.SetBackStyle(0);
    l.Move(x, y + 30, width, 255);
    return l;
}

void frmEdit::Place(forms::Control& c, float x, float y, float width, float height) {
    c.Move(x, y, width, height);
}

forms::TextBox& frmEdit::BoxRow(forms::Container& frame, forms::TextBox& box,
                                const std::string& label, float labelX, float boxX, float y,
                                float width, float labelWidth) {
    AddLabel(frame, label, labelX, y, labelWidth);
    box.SetText("0");
    Place(box, boxX, y, width);
    return box;
}

void frmEdit::ElementRows(Kind kind, forms::Container& frame, float labelX, float boxX, float idY) {
    const KindInfo& k = kinds_[kind];
    AddLabel(frame, std::string(k.caption) + "s", labelX, 360, 840);
    Place(*k.count, boxX, 360, 495);
    AddLabel(frame, "ID", labelX, idY, 840);
    Place(*k.minus, boxX, idY, 375);
    Place(*k.id, boxX + 360, idY, 375);
    Place(*k.plus, boxX + 840, idY, 375);
}

// Creates one box for each label, with the label's position as the box's index, in rows 360 apart.
// The third box, index 2, is 2400 wide instead of 900.
void frmEdit::PictureRows(forms::Container& frame, forms::ControlArray<forms::TextBox>& boxes,
                          std::initializer_list<const char*> labels, float y) {
    int16_t i = 0;
    for (const char* label : labels) {
        BoxRow(frame, boxes.Create(i), label, 240, 2040, y + 360.0f * i, i == 2 ? 2400 : 900);
        ++i;
    }
}

void frmEdit::MakeSwatch(forms::Label& swatch, float x, float y) {
    swatch.SetBorderStyle(1);
    swatch.SetBackStyle(1);
    // BuildLayout recognises swatches by this exact text, so a change here must be made there too.
    swatch.SetToolTipText("click to open palette");
    swatch.Move(x, y, 285, 285);
}

// Orientation 0 lies flat, with length as its width; any other value stands upright, with length
// as its height.
void frmEdit::MakeSlider(forms::Slider& s, Tab tab, int16_t orientation, int32_t min, int32_t max,
                         float x, float y, float length) {
    s.SetOrientation(orientation);
    s.SetMin(min);
    s.SetMax(max);
    if (orientation == 0)
        s.Move(x, y, length, 255);
    else
        s.Move(x, y, 255, length);
    PutOnTab(s, tab);
}

void frmEdit::PutOnTab(forms::Control& c, Tab tab) {
    SSTab1.PlaceOnTab(c, tab);
}

// --- the window's events ---------------------------------------------------------------------

void frmEdit::WireShared() {
    SSTab1.TabClick = [this](int16_t) { SSTab1_Click(); };
    for (int k = 0; k < editor::kKinds; ++k) {
        // Each handler captures its own copy of the kind, since the loop variable is gone by the
        // time a button is clicked.
        Kind kind = static_cast<Kind>(k);
        kinds_[k].minus->Click = [this, kind] { Step(kind, -1); };
        kinds_[k].plus->Click = [this, kind] { Step(kind, 1); };
        kinds_[k].count->Change = [this, kind] { CountBoxChanged(kind); };
    }
}

void frmEdit::Form_Load() {
    Move(10200, 600, Width(), Height());
    forms::KeepOnScreen(*this);
    ShowTab(MainWindow().tabje);
}

// Closing from the window's own menu is refused; an unload for another reason, such as one from
// code, goes ahead.
void frmEdit::Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
    if (unloadMode == forms::vbFormControlMenu) cancel = 1;
}

// The IDs go into the boxes before the tab is shown, because showing the Tic tab reads its ID box
// straight away. This happens at each activation, so IDs stepped to in between give way to the
// remembered ones.
void frmEdit::Form_Activate() {
    for (int k = 0; k < editor::kKinds; ++k)
        kinds_[k].id->SetText(vb::CStr(editor::G().RememberedIds[k]));
    ShowTab(MainWindow().tabje);
}

void frmEdit::ShowTab(int16_t tab) {
    // A tab outside the window (a state file from elsewhere) shows the first one.
    if (tab < 0 || tab >= kTabCount) tab = kTabCaption;
    // The tab's click does the loading. When the wanted tab is already in front, the click is run
    // by hand, so its boxes are filled again all the same.
    if (SSTab1.Tab() != tab)
        SSTab1.SetTab(tab);  // raises the tab's click
    else
        SSTab1_Click();
}

// Loads the tab now in front and notes it in the main window, from where Form_Load and
// Form_Activate take it again. Frame, Back and Global have no row in kinds_ and so get their own
// cases; an element tab is found by its row and loaded through the row's show routine.
void frmEdit::SSTab1_Click() {
    int16_t tab = SSTab1.Tab();
    MainWindow().tabje = tab;
    // Brings the tic ID into range and selects that tic before the tab is loaded: with five tics,
    // the placeholder "-99" becomes 4.
    if (tab == kTabTic) Quietly([this] { C().TicID(ClampElementIndex(Text3, C().tics())); });
    switch (tab) {
        case kTabFrame:
            Quietly([this] { ShowFrame(); });
            return;
        case kTabBack:
            Quietly([this] { ShowBack(); });
            return;
        case kTabGlobal:
            Quietly([this] { ShowGlobal(); });
            return;
        default:
            for (const KindInfo& k : kinds_)
                if (k.tab == tab) Quietly([this, &k] { (this->*k.show)(); });
    }
}

// --- the element mechanics -------------------------------------------------------------------

UserVistrel& frmEdit::C() const {
    return MainWindow().Gauge();
}

forms::TextBox& frmEdit::IdBox(Kind kind) {
    return *kinds_[kind].id;
}

forms::TextBox& frmEdit::CountBox(Kind kind) {
    return *kinds_[kind].count;
}

// The default case stands for fonts, here and in SetIdOf, IdOf and AddOrRemove. A kind added to
// the enum would be treated as a font until it has its own case in the four switches.
int16_t frmEdit::CountOf(Kind kind) const {
    UserVistrel& c = C();
    switch (kind) {
        case editor::kCaption:
            return c.Captions();
        case editor::kScale:
            return c.Scales();
        case editor::kTic:
            return c.tics();
        case editor::kAnnular:
            return c.Annulars();
        case editor::kNeedle:
            return c.Needles();
        case editor::kBug:
            return c.Bugs();
        case editor::kIcon:
            return c.Icons();
        case editor::kHub:
            return c.Hubs();
        default:
            return c.Fonts();
    }
}

void frmEdit::SetIdOf(Kind kind, int16_t id) {
    UserVistrel& c = C();
    switch (kind) {
        case editor::kCaption:
            return c.CaptionID(id);
        case editor::kScale:
            return c.ScaleID(id);
        case editor::kTic:
            return c.TicID(id);
        case editor::kAnnular:
            return c.AnnularID(id);
        case editor::kNeedle:
            return c.NeedleID(id);
        case editor::kBug:
            return c.BugID(id);
        case editor::kIcon:
            return c.IconID(id);
        case editor::kHub:
            return c.HubID(id);
        default:
            return c.FontID(id);
    }
}

int16_t frmEdit::IdOf(Kind kind) const {
    UserVistrel& c = C();
    switch (kind) {
        case editor::kCaption:
            return c.CaptionID();
        case editor::kScale:
            return c.ScaleID();
        case editor::kTic:
            return c.TicID();
        case editor::kAnnular:
            return c.AnnularID();
        case editor::kNeedle:
            return c.NeedleID();
        case editor::kBug:
            return c.BugID();
        case editor::kIcon:
            return c.IconID();
        case editor::kHub:
            return c.HubID();
        default:
            return c.FontID();
    }
}

// The amount is 1 to add an element or -1 to remove the last one, as CountBoxChanged works it out.
void frmEdit::AddOrRemove(Kind kind, int add) {
    UserVistrel& c = C();
    vb::Variant a(static_cast<int16_t>(add));
    switch (kind) {
        case editor::kCaption:
            return c.AddCaption(a);
        case editor::kScale:
            return c.AddScale(a);
        case editor::kTic:
            return c.AddTic(a);
        case editor::kAnnular:
            return c.AddAnnular(a);
        case editor::kNeedle:
            return c.AddNeedle(a);
        case editor::kBug:
            return c.AddBug(a);
        case editor::kIcon:
            return c.AddIcon(a);
        case editor::kHub:
            return c.AddHub(a);
        default:
            return c.AddFont(a);
    }
}

// Makes the element named in the ID box the control's current one, which the property setters then
// write to. Callers must write only on true: after false an earlier element is still selected and
// would take the value.
bool frmEdit::SelectShown(Kind kind) {
    try {
        std::optional<double> v = vb::TryCDbl(kinds_[kind].id->Text());
        // Written as a negated range so that a value that is not a number fails too. The upper
        // bound keeps CInt within an Integer: 32767.4 still rounds to 32767.
        if (!v || !(*v > -0.5 && *v < 32767.5)) return false;
        int16_t id = vb::CInt(*v);
        if (id >= CountOf(kind)) return false;
        SetIdOf(kind, id);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Runs a step and swallows its exception, so a failing control call does not leave an event
// handler. What the step wrote before it failed stays written.
void frmEdit::Quietly(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
        // What the control cannot do for a box is left undone; the box can be changed again.
    }
}

// Brings the number of elements to the number typed, one element at a time. With five captions, 9
// is cut to 6 and 2 is raised to 4. Setting the box's text raises Change again, as in VB, and that
// second pass asks the question and does the work.
void frmEdit::CountBoxChanged(Kind kind) {
    forms::TextBox& box = *kinds_[kind].count;
    std::optional<double> v = vb::TryCDbl(box.Text());
    // Text that is no number, as a box may hold while it is being typed in, is left alone without
    // a message.
    if (!v) return;
    int16_t c = 0;
    try {
        c = CountOf(kind);
    } catch (const std::exception&) {
        return;
    }
    // No count below 0 and none an Integer cannot hold: the box goes back to the count.
    if (!(*v > -0.5 && *v < 32767.5)) {
        box.SetText(vb::CStr(c));
        return;
    }
    int16_t n = vb::CInt(*v);
    if (n > c + 1) {
        box.SetText(vb::CStr(c + 1));
        return;
    }
    if (n < c - 1) {
        box.SetText(vb::CStr(c - 1));
        return;
    }
    // This also ends the pass that follows when the box is put back to the count after a refused
    // number or a Cancel.
    if (n == c) return;
    const KindInfo& k = kinds_[kind];
    int add = n == c + 1 ? 1 : -1;
    // Fonts are added and removed without a question.
    if (kind != editor::kFont) {
        std::string question =
            std::string(add == 1 ? "Add " : "Remove last ") + SSTab1.TabCaption(k.tab) + "?";
        win32::MsgBoxResult answer =
            win32::MsgBox(question, win32::MsgBoxButtons::OKCancel, win32::MsgBoxIcon::Exclamation,
                          editor::kEditorTitle);
        if (answer != win32::MsgBoxResult::OK) {
            box.SetText(vb::CStr(c));
            return;
        }
    }
    // The preview loop renders while this flag is set, so it is cleared before the elements change
    // under it.
    editor::G().GaugeRunning = false;
    try {
        AddOrRemove(kind, add);
        // The ID is read back from the control, so the box shows the element that is current after
        // the change.
        k.id->SetText(vb::CStr(IdOf(kind)));
    } catch (const std::exception&) {
        editor::ShowApplyError();
    }
    PressSave();
    MainWindow().Renew();
}

// Moves the ID by one and loads that element. No range is checked here, so the kind's show routine
// can be handed -1 or the count itself.
void frmEdit::Step(Kind kind, int delta) {
    forms::TextBox& box = *kinds_[kind].id;
    std::optional<double> v = vb::TryCDbl(box.Text());
    // Text that is no number, or one of a million or more either way, counts as 0: "abc" becomes 1
    // with "+" and -1 with "-".
    double n = v && std::abs(*v) < 1e6 ? std::nearbyint(*v) : 0.0;
    box.SetText(vb::CStr(n + delta));
    Quietly([this, kind] { (this->*kinds_[kind].show)(); });
}

// The caller must have read its boxes through r before this call, because r tells here whether one
// of them failed. Then nothing is written. An exception inside write is reported the same way, but
// the properties set before it keep their new values.
bool frmEdit::WriteApplied(const editor::BoxReader& r, const std::function<void()>& write) {
    if (!r) {
        editor::ShowApplyError();
        return false;
    }
    try {
        write();
    } catch (const std::exception&) {
        editor::ShowApplyError();
        return false;
    }
    return true;
}

void frmEdit::PressSave() {
    // As with a VB command button, setting Value to true acts as a click, so the save goes the
    // same way as when the user presses it.
    MainWindow().cmdSave.SetValue(true);
}

// --- the shared routines ---------------------------------------------------------------------

int16_t frmEdit::ClampElementIndex(forms::TextBox& box, int16_t count) {
    // Wraps around at both ends and writes the result back to the box. With five elements, "-1"
    // gives 4, "5" gives 0, and text that is no number gives 0. Without elements a negative number
    // comes out as -1, which SelectShown refuses.
    int16_t result = 0;
    if (std::optional<double> v = vb::TryCDbl(box.Text())) {
        // Beyond the Integer range a number still counts as negative or as past the last one.
        int32_t n;
        if (*v < -32768.5)
            n = -1;
        else if (*v > 32767.5)
            n = 32767;
        else
            n = vb::CInt(*v);
        // The wrap from below comes first; its result, count - 1, then passes the upper check
        // unchanged.
        if (n < 0) n = count - 1;
        if (n > count - 1) n = 0;
        result = static_cast<int16_t>(n);
    }
    box.SetText(vb::CStr(result));
    return result;
}

// Shifts the wanted decimals in front of the point, cuts the rest and adds one when the part cut
// off was at least a half. With 4 decimals, 1.23456 becomes 12345.6, then 12346, then 1.2346. For
// a negative value that part is not above zero, so the digits are just cut: -1.23456 gives
// -1.2345.
float frmEdit::RoundTo(float value, int16_t decimals) {
    double scale = std::pow(10.0, decimals);
    float a = static_cast<float>(static_cast<double>(value) * scale);
    float whole = vb::Fix(a);
    float r = a - whole < 0.5f ? whole : whole + 1.0f;
    return static_cast<float>(static_cast<double>(r) / scale);
}

// Writes starting values to the control's current element, so a new element must be selected
// before the call. The kind is matched by its exact name, and a name without a branch here changes
// nothing. The setters share one Quietly, so the first that fails skips those after it.
void frmEdit::SetElementDefaults(const std::string& kind) {
    UserVistrel& c = C();
    // A kind the control never had storage for cannot take them: the window goes on without.
    Quietly([&] {
        if (kind == "Tic") {
            c.TicON(true);
            c.TicOpacity(255);
            c.TicColor(0xFFFFFF);
            c.TicDelta(1.0);
            c.TicFloatOffset(0);
            c.TicFontID(0);
            c.TicInnerRadius(16.0);
            c.TicLabel(true);
            c.TicLabelRadius(13.0);
            c.TicLabelRotated(false);
            c.TicLabelXtraRotated(false);
            c.TicOuterRadius(18.0);
            c.TicScaleID(0);
            c.TicStartValue(0);
            c.TicStopValue(100.0);
            c.TicStyle(0);
            c.TicWidth(0.6);
            c.TicNormal(0);
            c.TicFactor(1.0f);
            c.TicOffset(0);
            c.TicLabelOffset(0);
            c.TicLabelColor(0xFFFFFF);
            // -1 is the value SetSwatch shows as "none".
            c.TicLabelBackColor(-1);
            c.TicLabelInvert(false);
            c.TicLabels(0);
        } else if (kind == "Annular") {
            c.AnnularOn(true);
            c.AnnularColor(0xFFFFFF);
            c.AnnularFloatOffset(0);
            c.AnnularInnerRadius(16.0);
            c.AnnularOuterRadius(18.0);
            c.AnnularScaleID(0);
            c.AnnularStartValue(0);
            c.AnnularStopValue(100.0);
            c.AnnularNormal(0);
            c.AnnularOffset(0);
        } else if (kind == "Needle") {
            c.NeedleOn(true);
            c.NeedleColor(0xFFFFFF);
            c.NeedleDigital(false);
            c.NeedleDigitalColor(0xFFFFFF);
            c.NeedleDigitalBackColor(-1);
            c.NeedleDigitalDecimals(0);
            c.NeedleDigitalFontID(0);
            c.NeedleDigitalX(0);
            c.NeedleDigitalY(-13.0);
            c.NeedleLength(15.3);
            c.NeedleScaleID(0);
            c.NeedleShape("0");
            c.NeedleStyle(1);
            c.NeedleValue(20.0);
            c.NeedleWidth(15.3);
            c.NeedleBase(0);
            c.NeedleNormal(0);
            c.NeedleImage("");
        } else if (kind == "Bug") {
            c.BugScaleID(0);
            c.BugTicID(0);
            c.BugOn(true);
            c.BugLength(4.2);
            c.BugWidth(4.2);
            c.BugBase(14.5);
            c.BugNormal(0);
            c.BugImage("");
            c.BugColor(0x80FF);
        } else if (kind == "Icon") {
            c.IconOn(true);
            c.IconOpacity(255);
            c.IconColor(0xFFFFFF);
            c.IconHeight(10.0);
            c.IconWidth(10.0);
            c.IconX(0);
            c.IconY(0);
            c.IconImage("");
        }
    });
}

bool frmEdit::ShowFontDialog() {
    return modFontDialog::ShowFontDialog(fontState_);
}

// --- sliders, swatches, rounding, images ----------------------------------------------------

bool frmEdit::ShowOnSlider(forms::Slider& s, double position) {
    // The slider shows the value; its handler stays out, since the handler would write the
    // slider's step (1/40 of a unit for a place) over the value the element holds.
    const bool onTrack =
        std::isfinite(position) && position >= s.Min() - 0.5 && position <= s.Max() + 0.5;
    // Off the track the slider rests at the nearer end, and a position that is not finite rests at
    // the minimum. Half a step beyond an end still counts as on the track: 100.4 on a track up to
    // 100 shows as 100. The result tells the caller which case it was.
    quietSliders_ = true;
    if (onTrack)
        s.SetValue(std::clamp(vb::CLng(position), s.Min(), s.Max()));
    else
        s.SetValue(std::isfinite(position) && position > 0 ? s.Max() : s.Min());
    quietSliders_ = false;
    return onTrack;
}

void frmEdit::LoadPositionSlider(forms::Slider& s, double coordinate, bool vertical,
                                 forms::TextBox& box) {
    // The slider has 40 steps to a unit, so 2.5 stands at 100. A vertical slider counts downwards
    // while the coordinate counts upwards, hence the changed sign: 2.5 stands at -100 there.
    double p = coordinate * 40.0;
    ShowOnSlider(s, vertical ? -p : p);
    // The element keeps its place, on the track or beyond it, and the box shows it.
    ShowNumber(box, coordinate);
}

// Carries a typed number over to its slider: "3" with a factor of 40 gives 120, or -120 on a
// vertical one. The quiet flag stays down, unlike in ShowOnSlider, so the slider's handler is not
// held back and can act on the move.
void frmEdit::MoveSliderTo(forms::Slider& s, const std::string& text, double factor,
                           bool vertical) {
    std::optional<double> v = vb::TryCDbl(text);
    if (!v) return;
    double p = *v * factor;
    if (vertical) p = -p;
    if (!std::isfinite(p)) return;
    // Clamping before the conversion keeps a huge number from overflowing CLng; it ends at the end
    // of the track.
    p = std::clamp(p, static_cast<double>(s.Min()), static_cast<double>(s.Max()));
    s.SetValue(vb::CLng(p));
}

// Starts from -1000 to 1000, and a bound that is not given stays there. The order lets the caller
// keep the minimum below the maximum at each step: 2000 to 3000 needs the maximum first, -3000 to
// -2000 the minimum.
void frmEdit::SetSliderRange(forms::Slider& s, std::optional<double> min, std::optional<double> max,
                             bool minFirst) {
    s.SetMin(-1000);
    s.SetMax(1000);
    auto bound = [&s](std::optional<double> v, bool isMax) {
        if (!v) return;
        try {
            int32_t b = vb::CLng(*v);
            if (isMax)
                s.SetMax(b);
            else
                s.SetMin(b);
        } catch (const std::exception&) {
            // A bound the slider cannot take is skipped.
        }
    };
    if (minFirst) {
        bound(min, false);
        bound(max, true);
    } else {
        bound(max, true);
        bound(min, false);
    }
}

void frmEdit::SetSwatch(forms::Label& swatch, int32_t color) {
    // No colour (-1) is said in words, in a tag that fills the swatch: any colour shown for it
    // would read as that colour.
    const bool none = color == -1;
    swatch.SetFont(editor::EditorFont());
    swatch.SetAlignment(2);
    swatch.SetBorderStyle(none ? 0 : 1);
    swatch.SetCaption(none ? "none" : "");
    swatch.SetBackColor(none ? 0xFFFFFF : color);
}

// Returns what the swatch is painted with. For one that says "none" this is the white SetSwatch
// gave it, not -1, so it stands for the element's colour only after a choice.
int32_t frmEdit::SwatchColor(const forms::Label& swatch) const {
    return swatch.BackColor();
}

bool frmEdit::ChooseSwatchColor(forms::Label& swatch) {
    // The variable goes in as the swatch's present colour and comes back as the chosen one; on
    // Cancel the swatch is not repainted.
    int32_t color = swatch.BackColor();
    if (!modMain::ChooseBackColor(color)) return false;
    swatch.SetBackColor(color);
    return true;
}

void frmEdit::SwatchClicked(forms::Label& swatch, forms::TextBox& box, std::optional<Kind> kind,
                            const std::function<void(UserVistrel&, int32_t)>& write) {
    // Cancel leaves the element as it was: a swatch that says "none" has no colour of its own
    // to write, and writing what it is painted with would give the element one.
    if (!ChooseSwatchColor(swatch)) return;
    int32_t color = SwatchColor(swatch);
    Quietly([&] {
        // Without a kind the colour belongs to no numbered element and is written directly. With
        // one, the element in the ID box has to be selected first.
        if (!kind || SelectShown(*kind)) write(C(), color);
    });
    box.SetText(vb::CStr(color));
}

// Hands the setter the path of the copy in the gauge's folder, not that of the file the user
// picked. After a Cancel or a failed copy the element keeps its image.
void frmEdit::ImageChosen(forms::TextBox& box, const std::string& folder, std::optional<Kind> kind,
                          const std::function<void(UserVistrel&, const std::string&)>& write) {
    std::optional<std::string> copy = BrowseImage(box, folder);
    if (!copy) return;
    Quietly([&] {
        if (!kind || SelectShown(*kind)) write(C(), *copy);
    });
}

void frmEdit::ShowAngle(forms::TextBox& box, double radians) {
    const double degrees = radians * editor::kRadToDeg;
    box.SetText(vb::CStr(degrees));
    // The text is read back from the box, because BoxReader compares it with the box's text to
    // tell whether the user changed it. While they match, Radians returns the stored radians and
    // skips the way through degrees, which would not give back the same bits.
    shown_[&box] = {box.Text(), degrees, radians};
}

// Rounds a typed number to 4 decimals, so "3.14159" becomes "3.1416". A box that still shows its
// loaded text is left alone: rounding it would change the text, and BoxReader would then take it
// for an edit and lose the exact value.
void frmEdit::RoundBox(forms::TextBox& box) {
    if (auto shown = shown_.find(&box); shown != shown_.end() && shown->second.text == box.Text())
        return;
    std::optional<double> v = vb::TryCDbl(box.Text());
    if (!v) return;
    try {
        box.SetText(vb::CStr(RoundTo(vb::CSng(*v), 4)));
    } catch (const std::exception&) {
        // A number a Single cannot hold stays as typed.
    }
}

std::string frmEdit::ImageFolder() const {
    // The image folder is the program folder's GBmp\<family>\<sub-folder>, named by the gauge
    // file: an image is copied there only while both names are plain ones.
    UserVistrel& c = C();
    std::string folder = c.BitmapPath();
    std::string prefix = c.AvionelPath() + "\\GBmp\\";
    // A folder equal to the prefix is refused as well, since it names no family.
    if (folder.size() <= prefix.size() || folder.compare(0, prefix.size(), prefix) != 0) return {};
    std::string rest = folder.substr(prefix.size());
    size_t sep = rest.find('\\');
    // Exactly two levels pass: "Fam\Sub" is accepted, "Fam" has no separator, and in
    // "Fam\Sub\More" the second part still holds one and is not a plain name. The empty result
    // makes BrowseImage refuse to copy.
    if (sep == std::string::npos || !editor::IsPlainName(rest.substr(0, sep)) ||
        !editor::IsPlainName(rest.substr(sep + 1)))
        return {};
    return folder;
}

std::string frmEdit::FramesFolder() const {
    return C().AvionelPath() + "\\Imagery\\Frames";
}

// Lets the user pick an image, copies it into the folder and returns the copy's path. Nothing
// comes back after a Cancel, without a folder or when the copy fails; the last two are reported in
// a message.
std::optional<std::string> frmEdit::BrowseImage(forms::TextBox& box, const std::string& folder) {
    // A reference into the shared globals, so what is assigned below is where the next dialog
    // starts, whichever tab opens it.
    std::string& last = editor::G().LastImageFolder;
    // The first look is where the picture goes: the gauge's own picture folder, or the frames'.
    if (last.empty())
        last = (folder.empty() ? C().AvionelPath() + "\\Imagery" : folder) + "\\";
    std::string filter = "PNG (*.png);*.png|JPG (*.jpg);*.jpg|Bitmap (*.bmp);*.bmp";
    std::string title = "select image";
    std::string chosen = editor::WindowsPathOf(modMain::ShowOpenFileDialog(last, filter, title));
    if (chosen.empty()) return std::nullopt;
    std::string name;
    // The folder is remembered before the copy is tried, so after a refused copy the next dialog
    // still opens where the user last looked.
    last = modMain::SplitPath(chosen, name);
    auto report = [](const std::string& text) {
        win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation,
                      editor::kEditorTitle);
    };
    if (folder.empty()) {
        report("The gauge's image folder is not a folder of the program: no image is copied");
        return std::nullopt;
    }
    std::string reason;
    if (!editor::CopyImageInto(chosen, folder, name, reason)) {
        report("The image could not be copied to " + folder + ": " + reason);
        return std::nullopt;
    }
    // The box shows where the image came from, while the caller gets the path of the copy.
    box.SetText(last + name);
    return folder + "\\" + name;
}

void frmEdit::ScaleIndexBox(forms::TextBox& box, Kind kind,
                            const std::function<void(int16_t)>& write) {
    Quietly([&] {
        // The scale number is wrapped into range and shown first, even if the ID box then names no
        // element and nothing is written.
        int16_t n = ClampElementIndex(box, C().Scales());
        if (SelectShown(kind)) write(n);
    });
}
