/*
 * Runs the flight instrument settings for the gauge that the instrument set-up dialog is editing.
 * Loading takes over that dialog's edit session, sets a mark in it, reads the gauge's members into
 * the boxes and opens the controls that the gauge's name calls for. Needle style, colour and image
 * reach the gauge at once, while the other settings wait for OK; Cancel and an unload from outside
 * roll the session back to the mark. Members of an element concern the one selected last, so a
 * Select has to come before its reads and writes. Members the gauge lacks are counted and logged.
 */
#include "setup/frmAGauge.h"

#include <cmath>
#include <initializer_list>

#include "panel/LoaderServices.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/UiService.h"
#include "setup/GaugeEdits.h"
#include "setup/SetupServices.h"
#include "setup/SimVariableCatalogue.h"
#include "setup/frmLocate.h"
#include "setup/frmXY.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace {

constexpr int32_t kBackColor = 0x00CBBEB4;
constexpr int32_t kBoxDesignColor = 0x00C0C0C0;
// Radians to degrees and back, with pi taken in single precision.
constexpr double kRadToDeg = 57.295777918682;
constexpr double kDegToRad = 0.0174532930056254;

// The index is the row in Label1, and the other methods grey or retitle captions by that number: 6
// is the scale top, 9 the digit colour, 12 and 13 sky and earth. A caption put in between would
// shift them all. Rows 0 to 8 belong to the number boxes on the left.
constexpr const char* kRowCaptions[] = {
    "Scale 0",  "Vstall",     "Vfe",         "Vno",        "Vne",
    "Red stop", "Scale top",  "Scale Start", "Scale Stop", "Digit/Stop color",
    "Numerals", "Name color", "Sky color",   "Earth color"};

// The pictures that may be swapped when the needle style changes. Another file name counts as the
// gauge's own picture and is left alone; the comparison is exact, capitals included.
bool IsStandardImage(const std::string& fileName) {
    return fileName == "arrow.png" || fileName == "triangle.png" || fileName == "pointer.png";
}

}  // namespace

frmAGauge::frmAGauge() : forms::Form("frmAGauge") {
    BuildLayout();
    WireEvents();
}

// Places and sizes are in twips, 15 to a pixel at 96 pixels per inch, so the 450 added to the
// height are the 30 pixels of the frame and title bar. The layout is the same for every gauge;
// CommonState and KindStep later decide what can be seen and used.
void frmAGauge::BuildLayout() {
    SetCaption("Flight instrument settings");
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(kBackColor);
    // The window's frame and title bar take about 30 pixels of its height.
    Move(0, 0, 8880 + 120, 5865 + 450);

    // Rows 0 to 8 stand 360 apart, so row 8 lies at 240 + 8 x 360 = 3120. Later rows take their
    // height from rightRows[i - 9]: row 9 lies at 1800 and row 13 at 4680.
    for (int16_t i = 0; i < 14; ++i) {
        forms::Label& l = Label1.Create(i);
        l.SetCaption(kRowCaptions[i]);
        l.SetBackColor(kBackColor);
        static const float rightRows[] = {1800, 2160, 2520, 4320, 4680};
        if (i <= 8)
            l.Move(480, 240 + 360 * static_cast<float>(i), 960, 255);
        else
            l.Move(2520, rightRows[i - 9], i == 11 ? 945 : 1320, 255);
    }
    // In the order of captions 0 to 8 and with the same spacing, so that each box stands beside
    // its own label.
    forms::TextBox* numbers[] = {&txtMin,  &txtVs,  &txtVfe,     &txtVno,   &txtVne,
                                 &txtStop, &txtMax, &txtScStart, &txtScStop};
    for (int i = 0; i < 9; ++i) numbers[i]->Move(1440, 240 + 360 * static_cast<float>(i), 675, 285);
    // The back colour of such a label is the setting itself: loading stores the gauge's colour
    // there and OK reads it back. The opaque back style makes it show.
    auto colourBox = [](forms::Label& l, float x, float y) {
        l.SetBorderStyle(1);
        l.SetBackStyle(1);
        l.SetBackColor(kBoxDesignColor);
        l.SetToolTipText("click to open palette");
        l.Move(x, y, 255, 255);
    };
    auto box = [](forms::CheckBox& c, const char* caption, float x, float y) {
        c.SetCaption(caption);
        c.SetBackColor(kBackColor);
        c.Move(x, y, 1815, 255);
    };
    colourBox(clrVs, 120, 600);
    colourBox(clrVfe, 120, 960);
    colourBox(clrVno, 120, 1320);
    colourBox(clrVne, 120, 1680);
    box(chkBlueline, "Blue line", 2520, 240);
    chkBlueline.SetWidth(1335);
    txtBlueLine.SetText("0");
    txtBlueLine.Move(3960, 240, 735, 285);
    colourBox(clrBlue, 2160, 240);
    box(chkRedline, "Red line", 2520, 600);
    chkRedline.SetToolTipText("no longer active");
    box(chkAnnulars, "Rings", 2520, 960);
    box(chkBarpole, "Barber pole", 2520, 1320);
    colourBox(clrTics, 2160, 1800);
    colourBox(clrInd, 2160, 2160);
    colourBox(clrName, 2160, 2520);
    txtName.Move(3480, 2520, 1215, 285);
    lblUnit.SetCaption("Unit");
    lblUnit.SetBackColor(kBackColor);
    lblUnit.Move(2520, 2880, 855, 255);
    txtUnit.Move(3480, 2880, 1215, 285);
    box(chkTas, "TAS indication", 2520, 3600);
    colourBox(clrTas, 2160, 3600);
    box(chkMach, "Mach indication", 2520, 3960);
    colourBox(clrMach, 2160, 3960);
    colourBox(clrSKy, 2160, 4320);
    colourBox(clrEarth, 2160, 4680);
    box(chkRmi, "RMI mode", 4200, 3240);
    box(chkRoll, "Roll bank scale", 4200, 3600);
    box(chkShape, "Jet type", 4200, 3960);
    box(chkTTG, "TTG indication", 4200, 4320);
    box(chkBaro, "Display Inches of HG", 4200, 4680);
    chkBaro.SetWidth(2175);
    box(chkBubbles, "Show air bubbles", 4200, 5040);
    // Greyed until a gauge needs them: KindStep opens chkTas and chkMach for "Asi", chkRmi for
    // "AdfInd", chkTTG for "HSInd" and chkBaro for some kinds of "Alti".
    for (forms::CheckBox* c : {&chkBaro, &chkTTG, &chkRmi, &chkMach, &chkTas, &chkShape, &chkRoll})
        c->SetEnabled(false);

    fraNeedle.SetCaption("Needle type");
    fraNeedle.SetBackColor(kBackColor);
    fraNeedle.Move(4800, 0, 3855, 2415);
    lblFontID.SetCaption("Needle ID");
    lblFontID.SetBackColor(kBackColor);
    lblFontID.Move(240, 390, 900, 255);
    txtNeedleID.SetFont({"System", 9.75f, true});
    txtNeedleID.Move(1200, 360, 615, 285);
    cmdSens.SetCaption("Non-linear");
    cmdSens.Move(2640, 330, 1095, 345);
    // The style options stand in the order pointer, arrow, triangle: styles 0, 2, 1.
    const struct {
        int16_t index;
        const char* caption;
        float x;
    } styles[] = {{0, "Pointer", 240}, {2, "Arrow", 1560}, {1, "Triangle", 2640}};
    for (const auto& s : styles) {
        // The element index is the needle style, so a click can pass it straight to NeedleStyle
        // and loading can use the style to find its button.
        forms::OptionButton& o = optNType.Create(s.index);
        o.SetCaption(s.caption);
        o.SetToolTipText("Actual shape depends on image in library");
        o.SetBackColor(kBackColor);
        o.Move(s.x, 720, 1095, 255);
    }
    chkStop.SetCaption("NeedleStop");
    chkStop.SetBackColor(kBackColor);
    chkStop.Move(240, 1080, 1455, 255);
    Label4.SetCaption("Stopvalue");
    Label4.SetBackColor(kBackColor);
    Label4.Move(1920, 1110, 900, 255);
    txtNeedlestop.SetText("0");
    txtNeedlestop.Move(2880, 1080, 855, 285);
    Label2.SetCaption("Colour");
    Label2.SetBackColor(kBackColor);
    Label2.Move(240, 1590, 900, 255);
    colourBox(clrNeedle, 1200, 1560);
    lblscalar.SetCaption("Scalar");
    lblscalar.SetBackColor(kBackColor);
    lblscalar.Move(1920, 1590, 900, 255);
    txtScalar.SetText("1");
    txtScalar.Move(2880, 1560, 855, 285);
    lblscalar.SetVisible(false);
    txtScalar.SetVisible(false);
    Label3.SetCaption("Parameter");
    Label3.SetBackColor(kBackColor);
    Label3.Move(240, 1950, 855, 255);
    Label3.SetVisible(false);
    // The user can pick but not type. Because the list is sorted, a row number says nothing about
    // the variable; the slot is in the item data.
    cboParams.SetStyle(forms::vbComboDropdownList);
    cboParams.SetSorted(true);
    cboParams.SetToolTipText("Change panel");
    cboParams.Move(1080, 1920, 2655, 315);

    auto frame = [](forms::Frame& f, float y) {
        f.SetBackColor(kBackColor);
        f.Move(6600, y, 2055, 1095);
        f.SetVisible(false);
    };
    auto option = [](forms::OptionButton& o, const char* caption, float y) {
        o.SetCaption(caption);
        o.SetBackColor(kBackColor);
        o.Move(120, y, 1815, 255);
    };
    frame(FraSpoiler, 2760);
    option(optSpoiler, "Spoiler indicator", 300);
    option(optHeat, "Carb heat indicator", 660);
    frame(FraJetstart, 3960);
    option(optJetstart, "Jet starter indicator", 300);
    option(optMagneto, "Magneto indicator", 660);

    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(6240, 5400, 1215, 375);
    cmdExit.SetCaption("OK");
    cmdExit.Move(7560, 5400, 1215, 375);
    SetDefaultButton(&cmdExit);
    SetCancelButton(&cmdCancel);
}

// txtStop, txtScStart, txtScStop, txtBlueLine, txtScalar and txtNeedlestop get no filter while the
// user types; NumbersValid tests them on OK for the gauges that use them.
void frmAGauge::WireEvents() {
    txtNeedleID.Change = [this] { txtNeedleID_Change(); };
    for (forms::TextBox* t : {&txtMin, &txtVs, &txtVfe, &txtVno, &txtVne})
        t->Change = [this, t] { NumberFilter(*t, true); };
    txtMax.Change = [this] { NumberFilter(txtMax, false); };
    // Written at once to the needle selected last, without waiting for OK. Cancel takes it back
    // through the mark.
    optNType.Handle(&forms::OptionButton::Click, [this](int16_t i) { Set("NeedleStyle", i); });
    // One handler serves all the colour boxes. The label is captured with it, so that ColourBoxUp
    // can tell the needle's box from the others.
    for (forms::Label* l : {&clrVs, &clrVfe, &clrVno, &clrVne, &clrBlue, &clrNeedle, &clrTics,
                            &clrInd, &clrTas, &clrMach, &clrName, &clrSKy, &clrEarth})
        l->MouseUp = [this, l](int16_t button, int16_t, float, float) { ColourBoxUp(*l, button); };
    // Tells a choice of the user from the row that ParameterSearch sets. OK writes the variable
    // only when this is true.
    cboParams.Click = [this] { paramPicked_ = true; };
    // The editor is prepared before it is shown, because a modal Show comes back only after the
    // editor has closed.
    cmdSens.Click = [this] {
        frmXY& editor = forms::Forms::Get<frmXY>();
        editor.InitForGauge();
        editor.Show(forms::vbModal);
    };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

// The order of the list is the tab order, from 0 for txtMin to 18 for cmdExit. A new control goes
// in at its place and the later numbers follow by themselves.
void frmAGauge::SetTabs() {
    int16_t tab = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtMin, &txtVs, &txtVfe, &txtVno, &txtVne, &txtStop, &txtMax, &txtScStart, &txtScStop,
             &chkBlueline, &txtBlueLine, &chkRedline, &chkRmi, &chkRoll, &chkTas, &chkMach, &chkTTG,
             &cmdCancel, &cmdExit})
        c->SetTabIndex(tab++);
}

// --- the gauge's members ------------------------------------------------------------------------

std::optional<vb::Variant> frmAGauge::Read(const char* member) {
    // An empty result means there is no session or the gauge did not give the member. It is
    // counted, and the caller either leaves its control as it is or falls back to a value of its
    // own.
    std::optional<vb::Variant> v = edits_ ? edits_->TryGet(member) : std::nullopt;
    if (!v) ++skipped_;
    return v;
}

// Callers usually pass the colour the box has now, so a gauge without the member leaves the box
// unchanged.
int32_t frmAGauge::ReadColour(const char* member, int32_t fallback) {
    std::optional<vb::Variant> v = Read(member);
    return v ? v->ToLong() : fallback;
}

// A write the gauge does not take is counted and the next one goes on, so one apply method can
// serve gauges that differ in their elements.
void frmAGauge::Set(const char* member, const vb::Variant& value) {
    if (!edits_ || !edits_->TryLet(member, value)) ++skipped_;
}

// A selection reports failure by raising, unlike the Try calls above, so the error is caught here
// and added to the same count. Without a session nothing is selected or counted.
void frmAGauge::Select(const char* selector, int16_t index) {
    try {
        if (edits_) edits_->Select(selector, index);
    } catch (const vb::Error&) {
        ++skipped_;
    }
}

// These flags lie outside the gauge, so the session does not see them change. It is given a step
// that puts the old value back, stored before the change. The step keeps the address of the flag,
// which therefore has to outlive the session.
void frmAGauge::SetFlag(int16_t& flag, int16_t value) {
    const int16_t before = flag;
    int16_t* slot = &flag;
    if (edits_) edits_->Remember([slot, before] { *slot = before; });
    flag = value;
}

// --- loading ------------------------------------------------------------------------------------

void frmAGauge::Form_Load() {
    // Peek looks for the open instrument set-up dialog without creating one. This dialog has no
    // session of its own and cannot work when that one is missing.
    frmLocate* locate = forms::Forms::Peek<frmLocate>();
    edits_ = locate ? locate->Edits() : nullptr;
    if (!edits_ || !edits_->Alive()) {
        // Set before the unload, so that Form_Unload does not roll back to a mark that was never
        // taken.
        closing_ = true;
        forms::Forms::Unload(*this);
        return;
    }
    // Has to come before Loading, which can already write NeedleImage through the needle's change
    // handler. Edits made in the instrument set-up dialog before this point lie ahead of the mark
    // and survive Cancel.
    mark_ = edits_->Mark();
    // The name decides which controls open, which numbers are tested and which elements OK writes.
    name_ = edits_->Gauge().Name();
    Loading();
    if (skipped_ > 0)
        modMain::WriteLog("Flight instrument settings: " + name_ + ": " + std::to_string(skipped_) +
                          " elements the gauge lacks");
    skipped_ = 0;
}

// The order matters. The variable list is filled before ParameterSearch looks for a row in it, and
// CommonState closes the controls before KindStep opens those of this gauge. Run the other way
// round, CommonState would close them again.
void frmAGauge::Loading() {
    modMain::FillSimVariableList(cboParams, 0);
    Select("NeedleID", 0);
    std::optional<vb::Variant> needles = Read("Needles");
    // Setting the text runs txtNeedleID_Change, which loads the style, colour, scalar and stop
    // value of needle 0. A gauge without needles keeps the box as it was.
    if (needles && vb::CInt(*needles) > 0) txtNeedleID.SetText("0");
    ParameterSearch();
    CommonState();
    Select("NeedleID", 0);
    // Style 3 has no option button; only 0, 1 and 2 have one.
    if (std::optional<vb::Variant> style = Read("NeedleStyle"); style && vb::CInt(*style) != 3) {
        const int16_t s = vb::CInt(*style);
        if (optNType.Exists(s)) optNType(s).SetValue(true);
    }
    if (std::optional<vb::Variant> scalar = Read("NeedleScalar"))
        txtScalar.SetText(vb::CStr(*scalar));
    // Zero stands in the boxes that this kind of gauge does not fill. It has to be written before
    // KindStep, which puts the gauge's own numbers over it.
    for (forms::TextBox* t :
         {&txtMin, &txtVs, &txtVfe, &txtVno, &txtVne, &txtStop, &txtMax, &txtScStart, &txtScStop})
        t->SetText("0");
    KindStep(name_);
    Select("AnnularID", 0);
}

// The common starting point: whatever belongs to particular gauges is hidden or greyed, so a
// control that KindStep does not name stays out of reach. The needle stop and the digit, needle
// and name colours are left open, and KindStep greys those a gauge cannot use.
void frmAGauge::CommonState() {
    fraNeedle.SetEnabled(false);
    fraNeedle.SetVisible(false);
    cboParams.SetEnabled(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &FraSpoiler, &FraJetstart, &txtName, &txtUnit, &lblUnit, &txtScalar, &lblscalar})
        c->SetVisible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txtMin,      &txtVs,      &txtVfe,     &txtVno,     &txtVne,      &txtStop,
             &txtMax,      &txtScStart, &txtScStop,  &chkRedline, &chkBlueline, &txtBlueLine,
             &chkAnnulars, &chkBarpole, &chkBubbles, &clrVs,      &clrVfe,      &clrVno,
             &clrVne,      &clrBlue,    &clrInd,     &clrTas,     &clrMach,     &clrSKy,
             &clrEarth,    &cmdSens})
        c->SetEnabled(false);
    txtNeedlestop.SetEnabled(true);
    chkStop.SetEnabled(true);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&clrTics, &clrNeedle, &clrName})
        c->SetEnabled(true);
    // The sky and earth captions, opened again for "PFD", "Hori" and "AInd".
    Label1(12).SetEnabled(false);
    Label1(13).SetEnabled(false);
    SetTabs();
}

// The entry of the needle's simulator variable; none when the catalogue has no such slot, so
// that OK cannot bind the needle to a variable the user never chose.
void frmAGauge::ParameterSearch() {
    std::optional<vb::Variant> parameter = Read("NeedleParameter");
    int16_t found = -1;
    if (parameter && parameter->IsNumeric()) {
        const double slot = parameter->ToDouble();
        // Compares the slot in the item data, since the sorted rows are not in slot order, and
        // stops at the first match. When none matches, found stays -1 and no row is selected.
        for (int16_t i = 0; i < cboParams.ListCount() && found < 0; ++i)
            if (cboParams.ItemData(i) == slot) found = i;
    }
    modClient::SetComboIndex(cboParams, found);
    // Cleared after the row has been set, so that a click event raised by setting it does not
    // count as the user's choice.
    paramPicked_ = false;
}

// Keeps the needle picture in step with the style, but only while it is one of the three standard
// pictures. Style 2 on "pointer.png" gives "arrow.png" in the gauge's BitmapPath folder. Style 3
// has no picture: the name is emptied and HasNeedleImage is switched off.
void frmAGauge::FollowStandardImage(int16_t style) {
    std::optional<vb::Variant> image = Read("NeedleImage");
    if (!image || !IsStandardImage(modClient::FileNameOfPath(vb::CStr(*image)))) return;
    // Indexed by style: 0 pointer, 1 triangle, 2 arrow. ApplyNeedleGroup holds the same table and
    // has to agree with it.
    static const char* files[] = {"pointer.png", "triangle.png", "arrow.png"};
    if (style >= 0 && style <= 2) {
        const std::string folder = vb::CStr(Read("BitmapPath").value_or(std::string()));
        Set("NeedleImage", folder + "\\" + files[style]);
    } else if (style == 3) {
        Set("NeedleImage", std::string());
        Set("HasNeedleImage", false);
    }
}

// Makes the typed needle the selected one and loads its settings into the needle frame. Where it
// corrects the text it returns at once, because the corrected text runs the handler again and that
// second run does the loading.
void frmAGauge::txtNeedleID_Change() {
    if (!edits_) return;
    int32_t noDecimals = 1;
    bool minus = false;
    const std::string filtered =
        modClient::FilterNumericText(txtNeedleID.Text(), noDecimals, minus);
    if (filtered != txtNeedleID.Text()) {
        txtNeedleID.SetText(filtered);
        return;
    }
    const int16_t last = static_cast<int16_t>(vb::CInt(Read("Needles").value_or(int16_t{0})) - 1);
    // With three needles last is 2: typing 5 selects needle 2 and writes "2" into the box, which
    // brings the handler back to load that needle.
    if (vb::Val(filtered) > last) {
        Select("NeedleID", last);
        txtNeedleID.SetText(std::to_string(last < 0 ? 0 : last));
        if (last < 0) return;
        return;
    }
    Select("NeedleID", vb::CInt(vb::Val(filtered)));
    // A gauge that gives no style is treated as style 3, for which the buttons are all cleared.
    const int16_t style = vb::CInt(Read("NeedleStyle").value_or(int16_t{3}));
    if (style != 3 && optNType.Exists(style)) {
        optNType(style).SetValue(true);
    } else {
        for (forms::OptionButton* o : optNType.Elements()) o->SetValue(false);
    }
    clrNeedle.SetBackColor(ReadColour("NeedleColor", clrNeedle.BackColor()));
    FollowStandardImage(style);
    if (std::optional<vb::Variant> scalar = Read("NeedleScalar"))
        txtScalar.SetText(vb::CStr(*scalar));
    // A stop value of 0 means that the needle has no stop, and ApplyNeedleGroup writes 0 for an
    // unticked box. A ticked box with the value 0 therefore comes back unticked.
    const double stop = Read("NeedleStopValue").value_or(0.0).ToDouble();
    chkStop.SetValue(stop != 0 ? forms::vbChecked : forms::vbUnchecked);
    txtNeedlestop.SetText(chkStop.Value() == forms::vbChecked ? vb::CStr(stop) : "0");
    // Also clears the mark of a picked variable, so OK writes one only if it was picked after the
    // last change of needle.
    ParameterSearch();
}

// The filtered text replaces what was typed on each change, so the caret is put back behind its
// last character for typing to go on.
void frmAGauge::NumberFilter(forms::TextBox& box, bool minus) {
    int32_t oneSeparator = 0;
    box.SetText(modClient::FilterNumericText(box.Text(), oneSeparator, minus));
    box.SetSelStart(static_cast<int32_t>(box.Text().size()));
}

// The box takes a new colour only when the colour dialog returns true. The needle colour goes to
// the gauge at once, on the needle named in the ID box, where an empty text counts as needle 0.
// The other colours stay in their boxes until OK.
void frmAGauge::ColourBoxUp(forms::Label& box, int16_t button) {
    if (button == forms::vbLeftButton) {
        int32_t colour = box.BackColor();
        if (modMain::ChooseBackColor(colour)) box.SetBackColor(colour);
    }
    if (&box == &clrNeedle) {
        Select("NeedleID", vb::CInt(vb::Val(txtNeedleID.Text())));
        Set("NeedleColor", clrNeedle.BackColor());
    }
}

// Opens the controls of one kind of gauge and fills them from its elements. OK writes a kind's
// boxes back whether or not the user touched them, so a box that a branch leaves unfilled would
// put its old colour into the gauge. A change here therefore goes together with one in ApplyKind,
// or in ApplyAirspeed for "Asi".
void frmAGauge::KindStep(const std::string& n) {
    auto grey = [this](std::initializer_list<int16_t> rows) {
        for (int16_t r : rows) Label1(r).SetEnabled(false);
    };
    auto greyRange = [this](int16_t from, int16_t to) {
        for (int16_t r = from; r <= to; ++r) Label1(r).SetEnabled(false);
    };
    auto show = [](std::initializer_list<forms::Control*> controls) {
        for (forms::Control* c : controls) {
            c->SetVisible(true);
            c->SetEnabled(true);
        }
    };
    // The variable list and the curve button come along for "Asi", "Volts" and "Amps"; "Verti"
    // opens the curve button by itself.
    auto needleFrame = [this, &show](bool withParams) {
        show({&fraNeedle});
        if (withParams) show({&cboParams, &cmdSens});
    };
    // When the gauge gives no colour the box keeps the one it has, so several calls on one box
    // leave the last colour read.
    auto colourOf = [this](forms::Label& box, const char* selector, int16_t i, const char* member) {
        Select(selector, i);
        box.SetBackColor(ReadColour(member, box.BackColor()));
    };
    auto textOf = [this](forms::TextBox& box, int16_t caption) {
        Select("CaptionID", caption);
        if (std::optional<vb::Variant> v = Read("Caption")) box.SetText(vb::CStr(*v));
    };
    auto ticsAndNeedle = [&] {
        colourOf(clrTics, "TicID", 0, "TicColor");
        colourOf(clrNeedle, "NeedleID", 0, "NeedleColor");
    };

    if (n == "PFD") {
        show({&Label1(12), &Label1(13), &clrSKy, &clrEarth});
        greyRange(0, 8);
        chkRoll.SetEnabled(false);
        // Here sky and earth are annulars 0 and 1, while "Hori" and "AInd" keep them in tics 18
        // and 19.
        colourOf(clrSKy, "AnnularID", 0, "AnnularColor");
        colourOf(clrEarth, "AnnularID", 1, "AnnularColor");
    } else if (n == "ND" || n == "CDU") {
    } else if (n == "Asi") {
        show({&txtName,    &txtUnit,   &lblUnit,     &txtScalar,   &lblscalar,   &txtMin,
              &txtVs,      &txtVfe,    &txtVno,      &txtVne,      &txtStop,     &txtMax,
              &txtScStart, &txtScStop, &chkBlueline, &txtBlueLine, &chkAnnulars, &chkBarpole,
              &clrVs,      &clrVfe,    &clrVno,      &clrVne,      &clrBlue,     &clrTas,
              &clrMach,    &chkTas,    &chkMach});
        for (int16_t r = 0; r <= 9; ++r) show({&Label1(r)});
        needleFrame(true);
        chkRedline.SetEnabled(false);
        LoadAirspeed();
    } else if (n == "Alti") {
        show({&txtName, &txtUnit, &lblUnit, &txtScalar, &lblscalar, &clrInd});
        needleFrame(false);
        greyRange(0, 8);
        ticsAndNeedle();
        colourOf(clrName, "CaptionID", 1, "CaptionColor");
        colourOf(clrInd, "CaptionID", 0, "CaptionColor");
        textOf(txtName, 1);
        textOf(txtUnit, 2);
        const std::string codeBase = vb::CStr(Read("CodeBase").value_or(std::string()));
        if (codeBase == "Cessna" || codeBase == "Beechcraft") {
            chkBaro.SetEnabled(false);
        } else {
            chkBaro.SetEnabled(true);
            // Needle 3 being on means that inches are displayed. When OK writes the choice, it
            // sets needle 4 to the opposite.
            Select("NeedleID", 3);
            chkBaro.SetValue(Read("NeedleOn").value_or(false).ToBool() ? 1 : 0);
        }
    } else if (n == "AltAsi") {
        show({&txtName, &txtUnit, &lblUnit, &clrInd});
        greyRange(0, 8);
        ticsAndNeedle();
        colourOf(clrName, "CaptionID", 0, "CaptionColor");
        colourOf(clrInd, "CaptionID", 2, "CaptionColor");
        textOf(txtName, 0);
        textOf(txtUnit, 6);
    } else if (n == "Hori" || n == "AInd") {
        show({&Label1(12), &Label1(13), &clrSKy, &clrEarth});
        greyRange(0, 8);
        if (n == "AInd") chkRoll.SetEnabled(false);
        colourOf(clrSKy, "TicID", 18, "TicColor");
        colourOf(clrEarth, "TicID", 19, "TicColor");
        colourOf(clrTics, "TicID", 0, "TicColor");
    } else if (n == "Verti") {
        show({&txtName, &txtUnit, &lblUnit, &txtScalar, &lblscalar, &txtMax, &Label1(6)});
        needleFrame(false);
        show({&cmdSens});
        // For this gauge the box holds one limit for both directions: ApplyKind uses it as the
        // maximum and its negative as the minimum.
        Label1(6).SetCaption("Max value");
        grey({0, 1, 2, 3, 4, 5, 7, 8, 10});
        clrInd.SetEnabled(false);
        textOf(txtName, 0);
        textOf(txtUnit, 1);
        ticsAndNeedle();
        colourOf(clrName, "CaptionID", 0, "CaptionColor");
        if (std::optional<vb::Variant> max = Read("ScaleMaxValue")) txtMax.SetText(vb::CStr(*max));
    } else if (n == "HSInd") {
        show({&Label1(9), &Label2, &chkTTG});
        greyRange(0, 11);
        // The range just greyed includes row 9, so the digit colour caption is enabled again after
        // it.
        Label1(9).SetEnabled(true);
        clrInd.SetEnabled(false);
        clrName.SetEnabled(false);
        // Comes from a flag shared with the navigation displays and not from a member of the
        // gauge.
        chkTTG.SetValue(setup::ShowTtgIndication() == 1 ? 1 : 0);
        ticsAndNeedle();
    } else if (n == "DirInd" || n == "Vor1" || n == "Vor2") {
        grey({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11});
        clrInd.SetEnabled(false);
        clrName.SetEnabled(false);
        colourOf(clrTics, "TicID", 0, "TicColor");
        if (n == "DirInd") {
            // The needle selected by the loading's needle step.
            clrNeedle.SetBackColor(ReadColour("NeedleColor", clrNeedle.BackColor()));
        } else {
            colourOf(clrNeedle, "NeedleID", 0, "NeedleColor");
        }
    } else if (n == "AdfInd") {
        show({&chkRmi});
        fraNeedle.SetEnabled(false);
        fraNeedle.SetVisible(false);
        grey({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11});
        clrInd.SetEnabled(false);
        clrName.SetEnabled(false);
        chkRmi.SetValue(Read("AdfInRmiMode").value_or(false).ToBool() ? 1 : 0);
        colourOf(clrTics, "TicID", 0, "TicColor");
        // The pointer of this gauge is a bug and not a needle, so the needle colour box is read
        // from bug 0, and OK writes it back there.
        colourOf(clrNeedle, "BugID", 0, "BugColor");
    } else if (n == "RadAlt") {
        needleFrame(false);
        show({&Label2, &Label1(11), &clrInd});
        greyRange(0, 10);
        // The six tics share one box, which ends with the colour read last. OK then gives that
        // single colour to all six; captions 0 and 1 share the name box in the same way.
        for (int16_t t = 0; t <= 5; ++t) colourOf(clrTics, "TicID", t, "TicColor");
        colourOf(clrNeedle, "NeedleID", 0, "NeedleColor");
        colourOf(clrName, "CaptionID", 0, "CaptionColor");
        colourOf(clrName, "CaptionID", 1, "CaptionColor");
    } else if (n == "FlapInd" || n == "Clock1") {
        show({&Label1(11)});
        greyRange(0, 8);
        grey({10});
        clrInd.SetEnabled(false);
        if (n == "FlapInd") {
            // The digit colour is read from annular 0; OK writes it to tic 0 and to the annulars.
            colourOf(clrTics, "AnnularID", 0, "AnnularColor");
            colourOf(clrNeedle, "NeedleID", 0, "NeedleColor");
            // OK colours the name captions from this box: it starts from their colour.
            colourOf(clrName, "CaptionID", 0, "CaptionColor");
        } else {
            ticsAndNeedle();
            colourOf(clrName, "CaptionID", 0, "CaptionColor");
        }
    } else if (n == "CntInd") {
        show({&FraSpoiler, &FraJetstart, &optSpoiler, &optHeat, &optJetstart, &optMagneto});
        grey({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11});
        clrInd.SetEnabled(false);
        // The caption texts tell which version the gauge shows. Only the exact text "CARB HEAT" in
        // caption 3 or "MAGNETO" in caption 5 selects that option; another text, or none, selects
        // spoilers or jet start.
        Select("CaptionID", 3);
        const bool heat = vb::CStr(Read("Caption").value_or(std::string())) == "CARB HEAT";
        (heat ? optHeat : optSpoiler).SetValue(true);
        Select("CaptionID", 5);
        const bool magneto = vb::CStr(Read("Caption").value_or(std::string())) == "MAGNETO";
        (magneto ? optMagneto : optJetstart).SetValue(true);
    } else if (n == "WetComp") {
        show({&chkBubbles});
        chkBubbles.SetValue(Read("BugOn").value_or(false).ToBool() ? 1 : 0);
    } else if (n == "Volts" || n == "Amps") {
        needleFrame(true);
    } else {
        chkRoll.SetEnabled(false);
    }
}

// Annulars 0 to 3 are the speed bands: scale 0 to Vfe, Vstall to Vno, Vno to Vne, and Vne to the
// red stop. Vno and Vne are each read twice, as the end of one band and the start of the next, and
// the later read stays in the box. Annular 4 is the blue line.
void frmAGauge::LoadAirspeed() {
    auto annular = [this](int16_t i, forms::TextBox& start, forms::TextBox& stop) {
        Select("AnnularID", i);
        if (std::optional<vb::Variant> v = Read("AnnularStartValue")) start.SetText(vb::CStr(*v));
        if (std::optional<vb::Variant> v = Read("AnnularStopValue")) stop.SetText(vb::CStr(*v));
        // The colour of the band, for the caller to put into both the number box and the colour
        // box. A gauge without it gets the design grey.
        return ReadColour("AnnularColor", kBoxDesignColor);
    };
    int32_t c = annular(0, txtMin, txtVfe);
    txtVfe.SetBackColor(c);
    clrVfe.SetBackColor(c);
    c = annular(1, txtVs, txtVno);
    txtVs.SetBackColor(c);
    clrVs.SetBackColor(c);
    c = annular(2, txtVno, txtVne);
    txtVno.SetBackColor(c);
    clrVno.SetBackColor(c);
    // Read while annular 2 is selected; its state stands for all the rings, and OK switches
    // annulars 0 to 3 together.
    chkAnnulars.SetValue(Read("AnnularOn").value_or(false).ToBool() ? 1 : 0);
    c = annular(3, txtVne, txtStop);
    txtVne.SetBackColor(c);
    txtStop.SetBackColor(c);
    clrVne.SetBackColor(c);
    if (std::optional<vb::Variant> v = Read("ScaleMaxValue")) txtMax.SetText(vb::CStr(*v));
    // Keeps the text as shown beside the exact radians. Half a radian shows as about 28.65
    // degrees, and turning the rounded text back would shift the angle a little on each OK.
    auto degrees = [this](const char* member, forms::TextBox& box, ShownAngle& shown) {
        if (std::optional<vb::Variant> v = Read(member)) {
            box.SetText(vb::CStr(static_cast<float>(v->ToDouble() * kRadToDeg)));
            shown = {box.Text(), v->ToDouble()};
        }
    };
    degrees("ScaleStartAngle", txtScStart, shownStart_);
    degrees("ScaleStopAngle", txtScStop, shownStop_);
    // Needle 1 is the barber pole and needle 0 the airspeed needle, selected further down for its
    // colour.
    Select("NeedleID", 1);
    chkBarpole.SetValue(Read("NeedleOn").value_or(false).ToBool() ? 1 : 0);
    Select("CaptionID", 0);
    if (std::optional<vb::Variant> v = Read("Caption")) txtName.SetText(vb::CStr(*v));
    Select("CaptionID", 5);
    if (std::optional<vb::Variant> v = Read("Caption")) txtUnit.SetText(vb::CStr(*v));
    Select("CaptionID", 6);
    Select("TicID", 0);
    clrTics.SetBackColor(ReadColour("TicColor", clrTics.BackColor()));
    Select("NeedleID", 0);
    clrNeedle.SetBackColor(ReadColour("NeedleColor", clrNeedle.BackColor()));
    // Each readout has two captions, 1 and 2 for TAS and 3 and 4 for Mach; the second of each pair
    // carries the colour shown in the box.
    const struct {
        forms::Label* box;
        int16_t caption;
    } captions[] = {{&clrName, 0}, {&clrTas, 2}, {&clrMach, 4}};
    for (const auto& k : captions) {
        Select("CaptionID", k.caption);
        k.box->SetBackColor(ReadColour("CaptionColor", k.box->BackColor()));
    }
    // Only the start of the blue line is shown. OK works out its end from it.
    Select("AnnularID", 4);
    chkBlueline.SetValue(Read("AnnularOn").value_or(false).ToBool() ? 1 : 0);
    if (std::optional<vb::Variant> v = Read("AnnularStartValue")) txtBlueLine.SetText(vb::CStr(*v));
    clrBlue.SetBackColor(ReadColour("AnnularColor", clrBlue.BackColor()));
    // Shared panel flags and not members of the gauge: 0 is the TAS readout, 1 the Mach readout.
    const std::array<int16_t, 2>& flags = panel::AsiReadoutFlags();
    chkTas.SetValue(flags[0] == 1 ? 1 : 0);
    chkMach.SetValue(flags[1] == 1 ? 1 : 0);
}

// --- OK -----------------------------------------------------------------------------------------

namespace {

// The kinds whose needle style, picture and stop value OK writes. NumbersValid asks the same
// question, so the stop value is tested wherever it may be converted.
bool NeedleGroupKind(const std::string& n) {
    return n == "Verti" || n == "Alti" || n == "RadAlt" || n == "AdfInd" || n == "Asi" ||
           n == "Amps";
}

}  // namespace

// Runs before OK writes anything, so a refused number leaves the gauge as it was before the click.
// The list has to hold each text that the apply methods convert for this gauge, because a
// conversion that raises halfway would leave the settings partly written.
bool frmAGauge::NumbersValid() {
    struct Field {
        forms::TextBox* box;
        const char* name;
    };
    std::vector<Field> fields;
    if (NeedleGroupKind(name_) && chkStop.Value() == forms::vbChecked)
        fields.push_back({&txtNeedlestop, "Stopvalue"});
    if (name_ == "Asi") {
        for (const Field& f : std::initializer_list<Field>{{&txtMin, "Scale 0"},
                                                           {&txtVfe, "Vfe"},
                                                           {&txtVs, "Vstall"},
                                                           {&txtVno, "Vno"},
                                                           {&txtVne, "Vne"},
                                                           {&txtStop, "Red stop"},
                                                           {&txtBlueLine, "Blue line"},
                                                           {&txtMax, "Scale top"},
                                                           {&txtScStart, "Scale Start"},
                                                           {&txtScStop, "Scale Stop"},
                                                           {&txtScalar, "Scalar"}})
            fields.push_back(f);
    } else if (name_ == "Verti") {
        fields.push_back({&txtMax, "Max value"});
    }
    for (const Field& f : fields) {
        if (vb::IsNumeric(f.box->Text())) {
            const double v = vb::CDbl(f.box->Text());
            // Some of these values pass through CSng, whose range ends just above 3.4e38. A text
            // such as "1e39" is a number but is refused here, before the conversion can overflow.
            if (std::isfinite(v) && std::fabs(v) <= 3.4e38) continue;
        }
        win32::MsgBox(std::string("Please type a number for ") + f.name, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation);
        // Stops at the first wrong field and puts the user into it; the dialog stays open.
        f.box->SetFocus();
        return false;
    }
    return true;
}

// Writes the needle named in the ID box and no other. The first option button that is on decides
// the style; with none on, nothing is written, the stop value included.
void frmAGauge::ApplyNeedleGroup() {
    if (!NeedleGroupKind(name_)) return;
    Select("NeedleID", vb::CInt(vb::Val(txtNeedleID.Text())));
    for (int16_t k : {0, 1, 2}) {
        if (!optNType.Exists(k) || !optNType(k).Value()) continue;
        Set("NeedleStyle", k);
        std::optional<vb::Variant> image = Read("NeedleImage");
        // Only a standard picture follows the style, as in FollowStandardImage; a gauge's own
        // needle picture stays.
        if (image && IsStandardImage(modClient::FileNameOfPath(vb::CStr(*image)))) {
            static const char* files[] = {"pointer.png", "triangle.png", "arrow.png"};
            const std::string folder = vb::CStr(Read("BitmapPath").value_or(std::string()));
            Set("NeedleImage", folder + "\\" + files[k]);
        }
        Set("NeedleStopValue",
            chkStop.Value() == forms::vbChecked ? vb::CDbl(txtNeedlestop.Text()) : 0.0);
        return;
    }
}

// Tests first, then writes the needle group, the variable and the settings of the kind, in that
// order. When the session has ended there is nothing to write to, so the dialog just closes.
// Settings the gauge does not take are logged and do not stop the others.
void frmAGauge::cmdExit_Click() {
    if (!edits_ || !edits_->Alive()) {
        ReturnToLocate();
        return;
    }
    if (!NumbersValid()) return;
    skipped_ = 0;
    ApplyNeedleGroup();
    // Has to come before ApplyAirspeed, which selects needles 0 and 1: the variable goes to the
    // needle selected at this point. The slot in the item data is written, not the row, and only
    // after a pick by the user.
    if ((name_ == "Asi" || name_ == "Amps" || name_ == "Volts") && paramPicked_ &&
        cboParams.ListIndex() >= 0)
        Set("NeedleParameter", std::to_string(cboParams.ItemData(cboParams.ListIndex())));
    if (name_ == "Asi")
        ApplyAirspeed();
    else
        ApplyKind(name_);
    if (skipped_ > 0)
        modMain::WriteLog("Flight instrument settings: " + name_ + ": " + std::to_string(skipped_) +
                          " settings the gauge has no element for");
    ReturnToLocate();
}

// The counterpart of LoadAirspeed, with the same element numbers. The boxes are converted without
// a test here, because NumbersValid has already passed them.
void frmAGauge::ApplyAirspeed() {
    const bool rings = chkAnnulars.Value() == forms::vbChecked;
    for (int16_t i : {0, 1, 2, 3}) {
        Select("AnnularID", i);
        Set("AnnularOn", rings);
    }
    // Vno ends band 1 and starts band 2, and Vne ends band 2 and starts band 3, so neighbouring
    // bands meet without a gap. With Vno at 130, band 1 stops and band 2 starts at 130.
    const struct {
        int16_t annular;
        forms::TextBox *start, *stop;
        forms::Label* colour;
    } bands[] = {{0, &txtMin, &txtVfe, &clrVfe},
                 {1, &txtVs, &txtVno, &clrVs},
                 {2, &txtVno, &txtVne, &clrVno},
                 {3, &txtVne, &txtStop, &clrVne}};
    for (const auto& b : bands) {
        Select("AnnularID", b.annular);
        Set("AnnularStartValue", vb::CDbl(b.start->Text()));
        Set("AnnularStopValue", vb::CDbl(b.stop->Text()));
        Set("AnnularColor", b.colour->BackColor());
    }
    Select("AnnularID", 4);
    Set("AnnularOn", chkBlueline.Value() == forms::vbChecked);
    Set("AnnularStartValue", static_cast<double>(vb::CSng(txtBlueLine.Text())));
    // Reads back the start just written and makes the band one unit wide: a blue line at 120 runs
    // from 120 to 121.
    Set("AnnularStopValue", Read("AnnularStartValue").value_or(0.0).ToDouble() + 1);
    Set("AnnularColor", clrBlue.BackColor());
    // The scale and tics 0 and 1 get the same end, so that the marks do not stop short of the
    // scale or run past it.
    const double max = vb::CDbl(txtMax.Text());
    Set("ScaleMaxValue", max);
    for (int16_t t : {0, 1}) {
        Select("TicID", t);
        Set("TicStopValue", max);
        Set("TicColor", clrTics.BackColor());
    }
    // An angle the user left as shown keeps its radians: the degrees shown are rounded.
    auto radians = [](const forms::TextBox& box, const ShownAngle& shown) {
        return box.Text() == shown.text ? shown.radians : vb::CDbl(box.Text()) * kDegToRad;
    };
    Set("ScaleStartAngle", radians(txtScStart, shownStart_));
    Set("ScaleStopAngle", radians(txtScStop, shownStop_));
    Select("CaptionID", 0);
    Set("CaptionColor", clrName.BackColor());
    Set("Caption", txtName.Text());
    Select("CaptionID", 5);
    Set("Caption", txtUnit.Text());
    Select("NeedleID", 0);
    Set("NeedleScalar", vb::CDbl(txtScalar.Text()));
    std::array<int16_t, 2>& flags = panel::AsiReadoutFlags();
    // One row for each readout: its box and colour, the first of its two captions, the caption
    // that carries the colour, its icon and its panel flag. TAS uses captions 1 and 2, Mach 3 and
    // 4.
    const struct {
        forms::CheckBox* box;
        forms::Label* colour;
        int16_t first, coloured, icon;
        size_t flag;
    } readouts[] = {{&chkTas, &clrTas, 1, 2, 0, 0}, {&chkMach, &clrMach, 3, 4, 1, 1}};
    for (const auto& r : readouts) {
        const bool on = r.box->Value() == forms::vbChecked;
        for (int16_t c : {r.first, static_cast<int16_t>(r.first + 1)}) {
            Select("CaptionID", c);
            Set("CaptionOn", on);
        }
        // The colour of a readout that is switched off is left as the gauge has it.
        if (on) {
            Select("CaptionID", r.coloured);
            Set("CaptionColor", r.colour->BackColor());
        }
        Select("IconID", r.icon);
        Set("IconOn", on);
        SetFlag(flags[r.flag], on ? 1 : 0);
    }
    Select("NeedleID", 1);
    Set("NeedleOn", chkBarpole.Value() == forms::vbChecked);
}

// The counterpart of KindStep: each branch spreads the few colours and texts of the dialog over
// the elements of that gauge. The element numbers hold for one kind only; caption 0 is the name in
// "Verti", while in "Alti" the name is caption 1. A name without a branch writes nothing here.
void frmAGauge::ApplyKind(const std::string& n) {
    const int32_t tics = clrTics.BackColor(), needle = clrNeedle.BackColor(),
                  name = clrName.BackColor(), ind = clrInd.BackColor();
    // The label flag is off for tics whose label colour is to stay as it is.
    auto tic = [this](int16_t i, int32_t colour, bool label) {
        Select("TicID", i);
        Set("TicColor", colour);
        if (label) Set("TicLabelColor", colour);
    };
    auto element = [this](const char* selector, int16_t i, const char* member,
                          const vb::Variant& v) {
        Select(selector, i);
        Set(member, v);
    };
    if (n == "PFD") {
        element("AnnularID", 0, "AnnularColor", clrSKy.BackColor());
        element("AnnularID", 1, "AnnularColor", clrEarth.BackColor());
    } else if (n == "Hori" || n == "AInd") {
        tic(18, clrSKy.BackColor(), false);
        tic(19, clrEarth.BackColor(), false);
        // "Hori" takes the digit colour on tics 0 to 17, "AInd" on 0 to 11 and 17. Tics 18 and 19
        // are left out because they have just received sky and earth.
        for (int16_t t = 0; t <= 17; ++t)
            if (n == "Hori" || t <= 11 || t == 17) tic(t, tics, true);
        if (n == "Hori") element("IconID", 5, "IconColor", tics);
    } else if (n == "Alti") {
        tic(0, tics, true);
        tic(1, tics, false);
        for (int16_t i : {0, 1}) element("NeedleID", i, "NeedleColor", needle);
        element("CaptionID", 1, "CaptionColor", name);
        for (int16_t i : {0, 2}) element("CaptionID", i, "CaptionColor", ind);
        Select("CaptionID", 1);
        Set("CaptionOn", true);
        Set("Caption", txtName.Text());
        Select("CaptionID", 2);
        Set("CaptionOn", true);
        Set("Caption", txtUnit.Text());
        const std::string codeBase = vb::CStr(Read("CodeBase").value_or(std::string()));
        if (codeBase == "Generic" || codeBase == "Collins") {
            // Needles 3 and 4 are written as opposites, so that one of the two units is on and the
            // other off.
            const bool inches = chkBaro.Value() == forms::vbChecked;
            element("NeedleID", 3, "NeedleOn", inches);
            element("NeedleID", 4, "NeedleOn", !inches);
        }
    } else if (n == "AltAsi") {
        tic(0, tics, true);
        tic(1, tics, false);
        tic(2, tics, true);
        tic(3, tics, false);
        tic(4, tics, false);
        for (int16_t i = 0; i <= 5; ++i) element("IconID", i, "IconColor", tics);
        element("NeedleID", 0, "NeedleColor", needle);
        element("HubID", 0, "HubColor", needle);
        for (int16_t i : {0, 5}) element("CaptionID", i, "CaptionColor", name);
        for (int16_t i : {2, 4}) element("CaptionID", i, "CaptionColor", ind);
        // These tics take the indication colour on their labels alone; their marks are not
        // touched.
        for (int16_t t = 5; t <= 9; ++t) element("TicID", t, "TicLabelColor", ind);
        // The name goes back to the caption it was read from.
        element("CaptionID", 0, "Caption", txtName.Text());
        element("CaptionID", 6, "Caption", txtUnit.Text());
    } else if (n == "Verti") {
        // With 2000 in the box, scale 2 and tic 2 run from -2000 to 2000. Scales 0 and 1 and tics
        // 0 and 1 get only the top value and keep their own start.
        const double v = vb::CSng(txtMax.Text());
        for (int16_t s : {0, 1}) element("ScaleID", s, "ScaleMaxValue", v);
        Select("ScaleID", 2);
        Set("ScaleMinValue", -v);
        Set("ScaleMaxValue", v);
        for (int16_t t : {0, 1}) element("TicID", t, "TicStopValue", v);
        Select("TicID", 2);
        Set("TicStartValue", -v);
        Set("TicStopValue", v);
        tic(0, tics, true);
        tic(1, tics, false);
        tic(2, tics, true);
        element("NeedleID", 0, "NeedleColor", needle);
        element("HubID", 0, "HubColor", needle);
        for (int16_t i : {0, 1}) element("CaptionID", i, "CaptionColor", name);
        element("CaptionID", 0, "Caption", txtName.Text());
        element("CaptionID", 1, "Caption", txtUnit.Text());
    } else if (n == "HSInd") {
        tic(0, tics, true);
        tic(1, tics, false);
        tic(2, tics, false);
        const bool ttg = chkTTG.Value() == forms::vbChecked;
        // The flag and the caption text have to change together, or the caption would name a value
        // other than the one shown. SetFlag lets Cancel in the session put the flag back.
        SetFlag(setup::ShowTtgIndication(), ttg ? 1 : 0);
        element("CaptionID", 2, "Caption", std::string(ttg ? "TTG" : "TAS"));
    } else if (n == "DirInd") {
        tic(0, tics, true);
        tic(1, tics, false);
        tic(2, tics, false);
        for (int16_t i : {0, 1}) element("NeedleID", i, "NeedleColor", needle);
        // The hubs follow the digit colour here, while "AltAsi" and "Verti" give them the needle
        // colour.
        for (int16_t i : {0, 1}) element("HubID", i, "HubColor", tics);
    } else if (n == "AdfInd") {
        Set("AdfInRmiMode", chkRmi.Value() == forms::vbChecked);
        for (int16_t t : {0, 1, 2}) tic(t, tics, false);
        element("BugID", 0, "BugColor", needle);
    } else if (n == "Vor1" || n == "Vor2") {
        for (int16_t t = 0; t <= 6; ++t) tic(t, tics, false);
        // The captions take the digit colour, since the name colour box is greyed for these
        // gauges.
        for (int16_t i = 0; i <= 2; ++i) element("CaptionID", i, "CaptionColor", tics);
        for (int16_t i = 0; i <= 2; ++i) element("NeedleID", i, "NeedleColor", needle);
    } else if (n == "RadAlt") {
        for (int16_t t = 0; t <= 5; ++t) tic(t, tics, false);
        element("NeedleID", 0, "NeedleColor", needle);
        for (int16_t i : {1, 0}) element("CaptionID", i, "CaptionColor", name);
    } else if (n == "FlapInd") {
        tic(0, tics, true);
        // The number of annulars comes from the gauge. When it gives none the count is 0 and the
        // loop does nothing.
        const int16_t annulars = vb::CInt(Read("Annulars").value_or(int16_t{0}));
        for (int16_t i = 0; i < annulars; ++i) element("AnnularID", i, "AnnularColor", tics);
        element("NeedleID", 0, "NeedleColor", needle);
        for (int16_t i : {0, 1}) element("CaptionID", i, "CaptionColor", name);
    } else if (n == "Clock1") {
        tic(0, tics, true);
        tic(1, tics, false);
        for (int16_t i : {0, 1}) element("NeedleID", i, "NeedleColor", needle);
        // Needle 2 gets a fixed colour, whatever the needle box shows.
        element("NeedleID", 2, "NeedleColor", int32_t{255});
        element("CaptionID", 0, "CaptionColor", name);
    } else if (n == "CntInd") {
        // KindStep compares with these texts the next time the dialog opens, so a change to "CARB
        // HEAT" or "MAGNETO" has to be made in both places.
        element("CaptionID", 3, "Caption", std::string(optHeat.Value() ? "CARB HEAT" : "SPOILERS"));
        element("CaptionID", 5, "Caption",
                std::string(optMagneto.Value() ? "MAGNETO" : "JET START"));
    } else if (n == "WetComp") {
        Set("BugOn", chkBubbles.Value() == forms::vbChecked);
    }
}

// --- closing ------------------------------------------------------------------------------------

void frmAGauge::ReturnToLocate() {
    // Marks the closing as settled, so that Form_Unload does not roll back what OK has just
    // written.
    closing_ = true;
    frmLocate* locate = forms::Forms::Peek<frmLocate>();
    // The position is taken before the unload, and after it only local variables are used, because
    // the form's own state can no longer be relied on. The instrument set-up dialog then appears
    // where this one stood, in its own size.
    const float top = Top(), left = Left();
    forms::Forms::Unload(*this);
    if (locate) {
        locate->Move(left, top, locate->Width(), locate->Height());
        locate->Show();
    }
}

void frmAGauge::cmdCancel_Click() {
    // Everything this dialog changed goes back; the instrument set-up dialog stays open, so the
    // panel keeps ignoring gauge selections.
    if (edits_) edits_->RestoreTo(mark_);
    ReturnToLocate();
}

void frmAGauge::Form_Unload(int16_t& cancel) {
    (void)cancel;
    // OK, Cancel and a load without a session have already decided what happens to the edits.
    if (closing_) return;
    // Unloaded from outside (the instrument set-up dialog closing): as Cancel, without going
    // back to it.
    closing_ = true;
    if (edits_) edits_->RestoreTo(mark_);
}
