// The stick set-up dialog: layout, load, initialisation, the two tabs and their modes, key
// capture, the curve editor and OK. The poll is in frmCStickPoll.cpp.
#include "input/frmCStick.h"

#include "input/StickInput.h"
#include "input/StickLists.h"
#include "input/modMainKeys.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "platform/win32/Path.h"
#include "platform/win32/UiService.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace {

constexpr int32_t kBackground = 0x00CBBEB4;
constexpr const char* kNoSwitchesTip = "If you have no switches, you can use up to 15 buttons";

// Rows stand 480 twips apart from 600 down the tab; the tab's frame starts 360 down.
constexpr float kFrameLeft = 60, kFrameTop = 360;
// The result is relative to the tab's frame, while Place expects tab coordinates, so BuildLayout
// adds kFrameTop back before using it. Row 2 gives 600 + 960 - 360 = 1200 here; its top becomes
// 1560, and Place turns that into 1200 again.
float RowTop(int i) {
    return 600 + 480.0f * static_cast<float>(i) - kFrameTop;
}
// Takes coordinates measured on the tab and makes them relative to the frame that holds the
// control. A heading at left 240, top 360 lands at 180, 0 inside the frame. The size passes
// through unchanged.
void Place(forms::Control& c, float left, float top, float width, float height) {
    c.Move(left - kFrameLeft, top - kFrameTop, width, height);
}

// Tags are text, but modes are compared as numbers. The mode Tags sit on the damp boxes (0 axis, 1
// encoder) and on the on/off boxes (0 plain button, 1 on/off switch, 2 encoder).
bool IsTag(const forms::Control& c, double value) {
    return vb::Val(c.Tag()) == value;
}

// The parts every row of both tabs has: its indicator, its selector and an acceleration box.
forms::Shape& MakeLamp(forms::ControlArray<forms::Shape>& lamps, int16_t i, float top) {
    forms::Shape& lamp = lamps.Create(i);
    input::StyleIndicator(lamp);
    // The lamp is 255 high and a row 315, so an offset of 30 leaves 30 above and 30 below and
    // centres the lamp in its row.
    Place(lamp, 420, top + 30, 255, 255);
    return lamp;
}
forms::OptionButton& MakeRow(forms::ControlArray<forms::OptionButton>& rows, int16_t i,
                             std::string caption, float top) {
    forms::OptionButton& row = rows.Create(i);
    row.SetCaption(std::move(caption));
    row.SetBackColor(kBackground);
    Place(row, 1080, top, 1215, 315);
    return row;
}
forms::TextBox& MakeAccelerationBox(forms::ControlArray<forms::TextBox>& boxes, int16_t i,
                                    float left, float top) {
    forms::TextBox& acc = boxes.Create(i);
    acc.SetText("1");
    // Hidden at first because it shares its place with controls of the normal mode.
    // SetAxisCoderState and SetBtnCoderState show the boxes of rows 0 and 2 when their tab holds
    // encoders.
    acc.SetVisible(false);
    Place(acc, left, top, 735, 315);
    return acc;
}

}  // namespace

float EncoderTimeBase = 0;

frmCStick::frmCStick() : forms::Form("frmCStick") {
    // The layout comes first: while it sets texts and values, none of the handlers from WireEvents
    // is attached yet, so nothing reacts to half-built rows or to row pointers that are still
    // null.
    BuildLayout();
    WireEvents();
}

frmCStick::~frmCStick() = default;

// Creates the controls of both tabs in their normal, non-encoder look and fills the row pointer
// arrays. The other methods follow those pointers without a null check, so a new row array has to
// be filled here too.
void frmCStick::BuildLayout() {
    SetCaption("Joystick setup");
    SetBorderStyle(1);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(kBackground);
    // The form gets key presses ahead of the control that has the focus; Form_KeyDown depends on
    // this to capture a keystroke for a button.
    SetKeyPreview(true);
    // The dialog's inner area is 5580 x 4680; the border and caption come on top.
    Move(0, 0, 5580 + 120, 4680 + 450);

    SSTab1.Move(120, 120, 5415, 3975);
    SSTab1.AddTab("Analog Inputs");
    SSTab1.AddTab("Button Inputs");
    // Both frames take the same rectangle, and the tab strip decides which of them is seen.
    for (forms::Frame* f : {&fraAxes, &fraButtons}) {
        f->SetBorderStyle(0);
        f->SetBackColor(kBackground);
        f->Move(kFrameLeft, kFrameTop, 5295, 3555);
    }
    SSTab1.PlaceOnTab(fraAxes, 0);
    SSTab1.PlaceOnTab(fraButtons, 1);

    // --- Axes ---
    struct Heading {
        forms::Label& label;
        const char* caption;
        float left;
    };
    for (const Heading& h :
         {Heading{lblValue, "Value", 240}, Heading{lblAxisName, "Name", 1080},
          Heading{lblNull, "Null zone", 2400}, Heading{lblDamp, "Damp", 3360},
          Heading{lblInvert, "Invert", 4200}, Heading{lblAccA, "Accelleration", 2400},
          Heading{Label6, "Active", 240}, Heading{Label4, "Name", 1080},
          Heading{lblType, "Type", 2400}, Heading{lblAccBtn, "Acceleration", 3600}}) {
        h.label.SetCaption(h.caption);
        h.label.SetBackColor(kBackground);
        Place(h.label, h.left, 360, 1200, 255);
    }
    // Shares its place at 2400 with the "Null zone" heading. SetAxisCoderState shows one and hides
    // the other.
    lblAccA.SetVisible(false);
    lblType.SetVisible(false);
    lblAccBtn.SetVisible(false);
    for (int16_t i = 0; i < 4; ++i) {
        const float top = RowTop(i) + kFrameTop;
        forms::TextBox& value = txtValue.Create(i);
        value.SetEnabled(false);
        Place(value, 240, top, 735, 315);
        forms::Shape& lamp = MakeLamp(shpAxis, i, top);
        // The lamp lies over the value box, which spans 240 to 975. The box is for axes and the
        // lamp for encoders, so the two must not be visible together.
        lamp.SetVisible(false);
        forms::OptionButton& row =
            MakeRow(optAxes, i, input::kAxisNames[static_cast<size_t>(i)], top);
        Place(txtNull.Create(i), 2400, top, 735, 315);
        forms::TextBox& acc = MakeAccelerationBox(txtAccA, i, 2400, top);
        forms::CheckBox& damp = chkDamp.Create(i);
        // This Tag has nothing to do with damping: it holds the row's mode, "0" for an axis and
        // "1" for an encoder. Damping itself is the tick, and Settings stores the two separately
        // as Mode and Damp.
        damp.SetTag("0");
        damp.SetBackColor(kBackground);
        Place(damp, 3480, top, 255, 315);
        forms::CheckBox& invert = chkInvert.Create(i);
        invert.SetBackColor(kBackground);
        Place(invert, 4320, top, 255, 315);

        // The pointers name the same controls as the control arrays: axisRow_[i] is optAxes(i),
        // dampBox_[i] is chkDamp(i). A change through one is seen through the other.
        axisRow_[i] = &row;
        valueBox_[i] = &value;
        nullBox_[i] = &txtNull(i);
        axisAccBox_[i] = &acc;
        dampBox_[i] = &damp;
        invertBox_[i] = &invert;
        axisLamp_[i] = &lamp;
    }
    // The second axis starts as the sub-panel selector, code 999. ApplySettings replaces this with
    // the code of the settings it is given.
    optAxes(1).SetTag(std::to_string(kSubPanelCode));
    // The two lists lie on top of each other; SetAxisCoderState keeps just one of them visible,
    // depending on the mode.
    for (forms::ComboBox* list : {&cboAxes, &cboACoder}) {
        list->SetStyle(forms::vbComboDropdownList);
        Place(*list, 1440, 2520, 3600, 315);
    }
    cboACoder.SetVisible(false);
    cmdCoderAxis.SetCaption("Encoder...");
    cmdCoderAxis.SetToolTipText(kNoSwitchesTip);
    Place(cmdCoderAxis, 360, 3000, 1455, 375);
    cmdSens.SetCaption("Sensitivity");
    Place(cmdSens, 3360, 3000, 1455, 375);

    // --- Buttons ---
    for (int16_t i = 0; i < 4; ++i) {
        const float top = RowTop(i) + kFrameTop;
        forms::Shape& lamp = MakeLamp(shpOnOff, i, top);
        forms::OptionButton& row = MakeRow(optSwitches, i, "Button " + std::to_string(i + 1), top);
        forms::CheckBox& onOff = OnOff.Create(i);
        onOff.SetCaption("On/Off switch");
        onOff.SetBackColor(kBackground);
        Place(onOff, 2400, top, 1455, 315);
        // Overlaps the on/off box of the same row, which reaches from 2400 to 3855, so
        // SetBtnCoderState shows one or the other.
        forms::TextBox& acc = MakeAccelerationBox(txtAccBtn, i, 3600, top);

        buttonRow_[i] = &row;
        onOffBox_[i] = &onOff;
        buttonAccBox_[i] = &acc;
        buttonLamp_[i] = &lamp;
    }
    chkKeyBtn.SetCaption("Send Key");
    chkKeyBtn.SetBackColor(kBackground);
    Place(chkKeyBtn, 360, 2520, 1140, 315);
    // These three lists and the key box below share one place. Code that shows one of them has to
    // hide the others, or they cover each other.
    for (forms::ComboBox* list : {&cboButtons, &cboSwitches, &cboCoder}) {
        list->SetStyle(forms::vbComboDropdownList);
        Place(*list, 1560, 2520, 3480, 315);
    }
    cboSwitches.SetVisible(false);
    cboCoder.SetVisible(false);
    // KeyCapture goes to the key box's wiring and is tested in Form_KeyDown: while it is false,
    // key presses leave the button codes alone.
    input::WireKeyBox(txtKeyBtn, KeyCapture, [] { return forms::vbWindowBackground; });
    txtKeyBtn.SetVisible(false);
    Place(txtKeyBtn, 1560, 2520, 3480, 315);
    cmdCoderBtn.SetCaption("Encoder...");
    cmdCoderBtn.SetToolTipText(kNoSwitchesTip);
    Place(cmdCoderBtn, 360, 3000, 1455, 375);
    cmdMore.SetCaption("Button 5-15...");
    cmdMore.SetToolTipText(kNoSwitchesTip);
    Place(cmdMore, 1920, 3000, 1455, 375);

    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(2760, 4200, 1215, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(4200, 4200, 1215, 375);
    SetDefaultButton(&cmdOK);
    SetCancelButton(&cmdCancel);
}

void frmCStick::WireEvents() {
    optAxes.Handle(&forms::OptionButton::Click, [this](int16_t i) { optAxes_Click(i); });
    cboAxes.Click = [this] { ApplyAxisFunction(cboAxes); };
    cboACoder.Click = [this] { ApplyAxisFunction(cboACoder); };
    optSwitches.Handle(&forms::OptionButton::Click, [this](int16_t i) { optSwitches_Click(i); });
    OnOff.Handle(&forms::CheckBox::Click, [this](int16_t i) { OnOff_Click(i); });
    cboButtons.Click = [this] { ApplyButtonFunction(cboButtons); };
    cboSwitches.Click = [this] { ApplyButtonFunction(cboSwitches); };
    cboCoder.Click = [this] { ApplyButtonFunction(cboCoder); };
    chkKeyBtn.Click = [this] { chkKeyBtn_Click(); };
    cmdCoderAxis.Click = [this] { cmdCoderAxis_Click(); };
    cmdCoderBtn.Click = [this] { cmdCoderBtn_Click(); };
    cmdSens.Click = [this] { cmdSens_Click(); };
    cmdMore.Click = [this] { cmdMore_Click(); };
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    // The number boxes keep digits only; an emptied box shows "0".
    auto digitsOnly = [](forms::TextBox& box) {
        int32_t mode = 1;
        bool minus = false;
        std::string fixed = modClient::FilterNumericText(box.Text(), mode, minus);
        // Written back only if the filter changed something. Should setting the text raise Change
        // again, the second pass finds clean digits and ends there instead of looping.
        if (fixed != box.Text()) box.SetText(fixed);
    };
    txtNull.Handle(&forms::TextBox::Change,
                   [this, digitsOnly](int16_t i) { digitsOnly(txtNull(i)); });
    txtAccA.Handle(&forms::TextBox::Change,
                   [this, digitsOnly](int16_t i) { digitsOnly(txtAccA(i)); });
    txtAccBtn.Handle(&forms::TextBox::Change,
                     [this, digitsOnly](int16_t i) { digitsOnly(txtAccBtn(i)); });
}

void frmCStick::Form_Load() {
    for (int16_t i = 0; i < 4; ++i) txtValue(i).SetText("0");
    // Puts all four channels on the default curve; a later ApplySettings replaces them with the
    // stick's own.
    curves_.fill(input::SensitivityCurve{});
    using input::FunctionList;
    input::FillFunctionList(cboAxes, input::ReadFunctionList(FunctionList::Analog));
    input::FillFunctionList(cboSwitches, input::ReadFunctionList(FunctionList::Toggle));
    input::FillFunctionList(cboButtons, input::ReadFunctionList(FunctionList::Button));
    // Read once and used for both encoder lists, so the two tabs offer the same encoder functions.
    const auto encoders = input::ReadFunctionList(FunctionList::Encoder);
    input::FillFunctionList(cboCoder, encoders);
    input::FillFunctionList(cboACoder, encoders);
}

void frmCStick::Form_Activate() {
    // At the top-left of the window it was opened from, where that window is now, and on the
    // screen.
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    // When the main window is not shown, its saved position stands in. The zero width and height
    // do no harm, since just the left and top are used.
    const forms::ScreenRect opener = forms::ShownFormRect("frmMainClient").value_or(
        forms::ScreenRect{static_cast<float>(s.MainLeft), static_cast<float>(s.MainTop), 0, 0});
    Move(opener.left, opener.top, Width(), Height());
    forms::KeepOnScreen(*this);
    const int16_t row = SelectedAxisRow();
    // Brings ChannelID in line with the selected row, so that the curve properties and the
    // Sensitivity button work on the axis the user sees selected.
    if (row >= 0) SetChannelID(row);
    // Activation also happens on return from a modal window. A snapshot taken then would already
    // contain the user's edits, and Cancel could no longer undo them.
    if (!shownWith_) {
        // Opened now (not back from the curve editor or the more-buttons dialog).
        shownWith_ = Settings();
        // Settings leaves the codes of buttons 5 to 15 empty, so they are added here. Without
        // them, Cancel would hand empty codes to the other dialog.
        if (frmCMore* more = input::Sticks().StickMoreForm(myID_))
            shownWith_->MoreButtons = more->Codes();
    }
}

void frmCStick::Form_Deactivate() {
    // Hidden: the next showing is a new opening.
    if (!Visible()) shownWith_.reset();
}

void frmCStick::SetChannelID(int16_t c) {
    channelID_ = c;
}

const input::SensitivityCurve& frmCStick::Curve(int16_t channel) const {
    // The mask keeps the index within 0 to 3 for whatever number comes in: 5 gives channel 1, and
    // -1 gives channel 3.
    return curves_[static_cast<size_t>(channel & 3)];
}

int16_t frmCStick::SelectedAxisRow() const {
    for (int16_t i = 0; i < 4; ++i)
        if (axisRow_[i]->Value()) return i;
    return -1;
}

int16_t frmCStick::SelectedButtonRow() const {
    for (int16_t i = 0; i < 4; ++i)
        if (buttonRow_[i]->Value()) return i;
    return -1;
}

// --- Settings -----------------------------------------------------------------------------------

input::StickSettings frmCStick::Settings() const {
    // Collects what the controls hold now, edits not yet confirmed included. Null zones and
    // accelerations stay text, just as typed.
    input::StickSettings s;
    for (size_t c = 0; c < 4; ++c) {
        input::StickAxisSettings& a = s.Axes[c];
        a.Code = axisRow_[c]->Tag();
        a.NullZone = nullBox_[c]->Text();
        a.Damp = dampBox_[c]->Value() == forms::vbChecked ? 1 : 0;
        a.Mode = dampBox_[c]->Tag();
        a.Acceleration = axisAccBox_[c]->Text();
        a.Curve = curves_[c];
        a.Invert = invertBox_[c]->Value() == forms::vbChecked ? 1 : 0;
    }
    for (size_t b = 0; b < 4; ++b) {
        s.Buttons[b].Code = buttonRow_[b]->Tag();
        s.Buttons[b].Kind = onOffBox_[b]->Tag();
        s.Buttons[b].Acceleration = buttonAccBox_[b]->Text();
    }
    return s;
}

void frmCStick::ApplySettings(const input::StickSettings& s) {
    // Sets Tags, texts and ticks, but not the look that follows from them: the on/off boxes,
    // captions and visible lists still show the old modes until Form_Init has run.
    for (size_t c = 0; c < 4; ++c) {
        const input::StickAxisSettings& a = s.Axes[c];
        axisRow_[c]->SetTag(a.Code);
        nullBox_[c]->SetText(a.NullZone);
        dampBox_[c]->SetValue(a.Damp);
        dampBox_[c]->SetTag(a.Mode);
        axisAccBox_[c]->SetText(a.Acceleration);
        curves_[c] = a.Curve;
        invertBox_[c]->SetValue(a.Invert);
        axisRow_[c]->SetEnabled(true);
        dampBox_[c]->SetEnabled(true);
        nullBox_[c]->SetEnabled(true);
    }
    for (size_t b = 0; b < 4; ++b) {
        buttonRow_[b]->SetTag(s.Buttons[b].Code);
        onOffBox_[b]->SetTag(s.Buttons[b].Kind);
        buttonAccBox_[b]->SetText(s.Buttons[b].Acceleration);
    }
}

// --- Initialisation and the tabs' modes ------------------------------------------------------

void frmCStick::Form_Init() {
    SetCaption("Joystick #" + std::to_string(myID_ + 1) + " setup - 4 axes, 4 buttons/switches");
    // InitDone must still be false here. Otherwise a change of tick would run OnOff_Click, which
    // rewrites the Tag: unticking a box tagged "2" while BtnCoderOn is false would turn it into
    // "0" and lose the encoder mode.
    for (int16_t i = 0; i < 4; ++i)
        onOffBox_[i]->SetValue(IsTag(*onOffBox_[i], 1) ? forms::vbChecked : forms::vbUnchecked);
    InitDone = true;
    SetAxisCoderState();
    // Selecting row 3 first takes the selection off row 0, so selecting row 0 next is a real
    // change even if it was selected before, and its Click handler can load the list.
    axisRow_[3]->SetValue(true);
    axisRow_[0]->SetValue(true);
    SetBtnCoderState();
    buttonRow_[0]->SetValue(true);
}

void frmCStick::SetAxisCoderState() {
    // The fourth row's mode speaks for the whole tab. cmdCoderAxis_Click therefore flips the Tags
    // of all four rows before it calls this.
    const bool encoders = IsTag(*dampBox_[3], 1);
    axisRow_[1]->SetVisible(!encoders);
    axisRow_[3]->SetVisible(!encoders);
    axisRow_[0]->SetCaption(encoders ? "Encoder 1" : input::kAxisNames[0]);
    axisRow_[2]->SetCaption(encoders ? "Encoder 2" : input::kAxisNames[2]);
    cboAxes.SetVisible(!encoders);
    cboACoder.SetVisible(encoders);
    cmdCoderAxis.SetCaption(encoders ? "Axes..." : "Encoder...");
    lblValue.SetCaption(encoders ? "Active" : "Value");
    lblNull.SetVisible(!encoders);
    lblDamp.SetVisible(!encoders);
    lblInvert.SetVisible(!encoders);
    lblAccA.SetVisible(encoders);
    for (size_t i = 0; i < 4; ++i) {
        valueBox_[i]->SetVisible(!encoders);
        nullBox_[i]->SetVisible(!encoders);
        dampBox_[i]->SetVisible(!encoders);
        invertBox_[i]->SetVisible(!encoders);
    }
    // An encoder is set up on rows 0 and 2 only. The acceleration boxes and lamps of rows 1 and 3
    // stay hidden, as BuildLayout left them.
    for (size_t i : {0, 2}) {
        axisAccBox_[i]->SetVisible(encoders);
        axisLamp_[i]->SetVisible(encoders);
    }
    cmdSens.SetEnabled(!encoders);
    AxisCoderOn = encoders ? 1 : 0;
}

void frmCStick::SetBtnCoderState() {
    // As on the axes tab, the fourth row decides for all: Tag 2 there means encoders, anything
    // else means buttons and switches.
    if (!IsTag(*onOffBox_[3], 2)) {
        buttonRow_[1]->SetVisible(true);
        buttonRow_[3]->SetVisible(true);
        buttonRow_[0]->SetCaption("Button 1");
        buttonRow_[2]->SetCaption("Button 3");
        cboCoder.SetVisible(false);
        chkKeyBtn.SetVisible(true);
        cmdCoderBtn.SetCaption("Encoder...");
        lblType.SetVisible(false);
        lblAccBtn.SetVisible(false);
        int checked = 0;
        // Counts the ticks, not the Tags, so the boxes must already match the Tags when this runs;
        // Form_Init sets them first for that reason.
        for (forms::CheckBox* box : onOffBox_) {
            box->SetVisible(true);
            if (box->Value() == forms::vbChecked) ++checked;
        }
        buttonAccBox_[0]->SetVisible(false);
        buttonAccBox_[2]->SetVisible(false);
        for (forms::Shape* lamp : buttonLamp_) lamp->SetVisible(true);
        cmdMore.SetEnabled(checked == 0);
        // ButtonLayout is 1 for four plain buttons, 0 as soon as one is an on/off switch, and 2
        // for encoders. With one box ticked, checked is 1, the layout is 0 and the "Button
        // 5-15..." button is disabled.
        ButtonLayout = checked == 0 ? 1 : 0;
        BtnCoderOn = false;
        // The list of the button in hand, as a click on it shows it: back from encoders (or
        // their Cancel) with that button still in hand, no click brings it.
        const int16_t row = SelectedButtonRow();
        // With no button selected, the first row stands in, so there is always a valid index.
        const size_t i = row >= 0 ? static_cast<size_t>(row) : 0;
        const bool toggle = IsTag(*onOffBox_[i], 1);
        // Codes above 1000 are keystrokes; 1000 and below are entries of the function lists. For a
        // keystroke both lists stay hidden, because the key box uses their place.
        const bool key = chkKeyBtn.Value() == forms::vbChecked ||
                         (!toggle && vb::Val(buttonRow_[i]->Tag()) > 1000);
        cboSwitches.SetVisible(toggle && !key);
        cboButtons.SetVisible(!toggle && !key);
        return;
    }
    // Must be set before the boxes are unticked below. Unticking can run OnOff_Click, which writes
    // Tag "2" when BtnCoderOn is true but "0" when it is false, and that would undo the encoder
    // mode just chosen.
    BtnCoderOn = true;
    ButtonLayout = 2;
    buttonRow_[1]->SetVisible(false);
    buttonRow_[3]->SetVisible(false);
    buttonRow_[0]->SetCaption("Encoder 1");
    buttonRow_[2]->SetCaption("Encoder 2");
    cboSwitches.SetVisible(false);
    cboButtons.SetVisible(false);
    cboCoder.SetVisible(true);
    chkKeyBtn.SetVisible(false);
    // A keystroke code cannot stay on an encoder row: a Tag of 1065, for instance, becomes 126.
    // The hidden rows 1 and 3 keep their codes.
    for (size_t i : {0, 2})
        if (vb::Val(buttonRow_[i]->Tag()) > 1000)
            buttonRow_[i]->SetTag(std::to_string(kEncoderKeyCode));
    cmdMore.SetEnabled(false);
    cmdCoderBtn.SetCaption("Buttons...");
    lblType.SetVisible(true);
    lblAccBtn.SetVisible(true);
    for (forms::CheckBox* box : onOffBox_) {
        box->SetValue(forms::vbUnchecked);
        box->SetVisible(false);
    }
    buttonAccBox_[0]->SetVisible(true);
    buttonAccBox_[2]->SetVisible(true);
    for (size_t i = 0; i < 4; ++i) buttonLamp_[i]->SetVisible(i == 0 || i == 2);
}

// --- Axes tab ---------------------------------------------------------------------------------

void frmCStick::optAxes_Click(int16_t index) {
    const size_t i = static_cast<size_t>(index);
    // The list follows this row's own mode Tag, not the fourth row's, and shows the entry for the
    // code the row holds.
    input::ShowCodeInList(IsTag(*dampBox_[i], 0) ? cboAxes : cboACoder, axisRow_[i]->Tag());
    SetChannelID(index);
}

void frmCStick::ApplyAxisFunction(forms::ComboBox& list) {
    // The chosen entry's number becomes the Tag of the selected row, where the poll picks it up.
    // With no row selected or no entry chosen, the Tag keeps its old code.
    const int16_t row = SelectedAxisRow();
    if (row >= 0) {
        const size_t i = static_cast<size_t>(row);
        forms::ComboBox& source = IsTag(*dampBox_[i], 0) ? cboAxes : cboACoder;
        if (source.ListIndex() >= 0)
            axisRow_[i]->SetTag(std::to_string(source.ItemData(source.ListIndex())));
    }
    list.SetToolTipText(list.Text());
}

void frmCStick::cmdCoderAxis_Click() {
    // Flips the mode of each row but leaves the function codes in the row Tags as they are. The
    // Tags must change before SetAxisCoderState, which reads them.
    for (forms::CheckBox* box : dampBox_) box->SetTag(IsTag(*box, 1) ? "0" : "1");
    SetAxisCoderState();
    // The detour over row 1 makes row 0 a new selection, so its code is looked up in the list of
    // the new mode.
    axisRow_[1]->SetValue(true);
    axisRow_[0]->SetValue(true);
}

void frmCStick::cmdSens_Click() {
    const int16_t c = channelID_;
    const int16_t value = vb::CInt(vb::Val(valueBox_[static_cast<size_t>(c & 3)]->Text()));
    std::optional<input::SensitivityCurve> edited;
    {
        // The editor is modal: a poll inside it may stop the sticks and let go of this form.
        input::StickInput::Busy busy;
        edited = input::CurveEditor().EditStickCurve(myID_, Curve(c), value);
    }
    // No result means the editor gave nothing to apply, and the curve stays as it was.
    if (!edited) return;
    // The setters write to the channel that ChannelID selects, and the new curve acts without
    // waiting for OK.
    Sety1(edited->y1);
    Setm1(edited->m1);
    Setx2(edited->x2);
    Setm2(edited->m2);
    Setx3(edited->x3);
    Setm3(edited->m3);
}

// --- Buttons tab ------------------------------------------------------------------------------

void frmCStick::optSwitches_Click(int16_t index) {
    const size_t i = static_cast<size_t>(index);
    // Comes first because it rewrites the mode Tag from the tick, and the branches below go by
    // that Tag.
    OnOff_Click(index);
    txtKeyBtn.SetVisible(false);
    const std::string& kind = onOffBox_[i]->Tag();
    const std::string& code = buttonRow_[i]->Tag();
    if (vb::Val(kind) == 1) {
        input::ShowCodeInList(cboSwitches, code);
        chkKeyBtn.SetValue(forms::vbUnchecked);
    } else if (vb::Val(kind) == 2) {
        input::ShowCodeInList(cboCoder, code);
    } else if (vb::Val(code) <= 1000) {
        chkKeyBtn.SetValue(forms::vbUnchecked);
        cboSwitches.SetVisible(false);
        cboCoder.SetVisible(false);
        cboButtons.SetVisible(true);
        input::ShowCodeInList(cboButtons, code);
    } else {
        // A keystroke, with or without modifiers: the key box shows it.
        chkKeyBtn.SetValue(forms::vbChecked);
        txtKeyBtn.SetText(input::KeyBoxText(code));
    }
    // Only the selected row's box can be clicked. OnOff_Click swaps the lists according to the
    // clicked box, so a click on another row's box would show a list that does not fit the button
    // in hand.
    for (forms::CheckBox* box : onOffBox_) box->SetEnabled(false);
    onOffBox_[i]->SetEnabled(true);
}

void frmCStick::OnOff_Click(int16_t index) {
    if (!InitDone) return;
    forms::CheckBox& box = *onOffBox_[static_cast<size_t>(index)];
    if (box.Value() == forms::vbChecked) {
        cboSwitches.SetVisible(true);
        cboButtons.SetVisible(false);
        cboCoder.SetVisible(false);
        // On/off switches cannot send keystrokes; Form_KeyDown refuses them as well.
        chkKeyBtn.SetEnabled(false);
        txtKeyBtn.SetVisible(false);
        box.SetTag("1");
    } else {
        cboCoder.SetVisible(BtnCoderOn);
        cboButtons.SetVisible(!BtnCoderOn);
        cboSwitches.SetVisible(false);
        // An unticked box means an encoder while the tab holds encoders and a plain button
        // otherwise, so the same untick gives "2" or "0".
        box.SetTag(BtnCoderOn ? "2" : "0");
        chkKeyBtn.SetEnabled(true);
    }
    bool anyChecked = false;
    for (forms::CheckBox* b : onOffBox_) anyChecked |= b->Value() == forms::vbChecked;
    // The buttons 5 to 15 are combinations of plain buttons: there are none while the tab holds
    // encoders, whose switch to encoders unticks the boxes through here.
    cmdMore.SetEnabled(!anyChecked && !BtnCoderOn);
}

void frmCStick::ApplyButtonFunction(forms::ComboBox& list) {
    const int16_t row = SelectedButtonRow();
    if (row >= 0) {
        const size_t i = static_cast<size_t>(row);
        const double kind = vb::Val(onOffBox_[i]->Tag());
        // The row's mode picks the list to read from, which need not be the list that raised the
        // event; the tool tip below goes to the latter.
        forms::ComboBox& source = kind == 1 ? cboSwitches : (kind == 2 ? cboCoder : cboButtons);
        if (source.ListIndex() >= 0)
            buttonRow_[i]->SetTag(std::to_string(source.ItemData(source.ListIndex())));
    }
    SetBtnCoderState();
    list.SetToolTipText(list.Text());
}

void frmCStick::chkKeyBtn_Click() {
    const int16_t row = SelectedButtonRow();
    // The tick swaps the key box and the lists but leaves the row's code alone. The code changes
    // later, when a key is captured or a list entry is chosen.
    if (chkKeyBtn.Value() == forms::vbChecked) {
        txtKeyBtn.SetVisible(true);
        cboButtons.SetVisible(false);
        cboSwitches.SetVisible(false);
        cboCoder.SetVisible(false);
        if (row >= 0)
            txtKeyBtn.SetText(input::KeyBoxText(buttonRow_[static_cast<size_t>(row)]->Tag()));
    } else {
        txtKeyBtn.SetVisible(false);
        if (row >= 0 && IsTag(*onOffBox_[static_cast<size_t>(row)], 0) && !BtnCoderOn)
            cboButtons.SetVisible(true);
    }
}

void frmCStick::cmdCoderBtn_Click() {
    // Switching to encoders and back does not restore on/off switches: Tags 0, 1, 0, 0 become 2,
    // 2, 2, 2 and then 0, 0, 0, 0.
    for (forms::CheckBox* box : onOffBox_) box->SetTag(IsTag(*box, 2) ? "0" : "2");
    SetBtnCoderState();
    buttonRow_[1]->SetValue(true);
    buttonRow_[0]->SetValue(true);
}

void frmCStick::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    if (!KeyCapture) return;
    const int16_t code = modMain::KeystrokeCode(keyCode, shift);
    const std::string text = modMain::KeystrokeText(keyCode, shift);
    const int16_t row = SelectedButtonRow();
    // For an on/off switch the user gets a message and the row keeps its code. Otherwise the
    // keystroke's code goes straight into the row's Tag.
    if (row >= 0 && IsTag(*onOffBox_[static_cast<size_t>(row)], 1))
        win32::MsgBox("Switches are not allowed to have keystrokes assigned!",
                      win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation);
    else if (row >= 0)
        buttonRow_[static_cast<size_t>(row)]->SetTag(std::to_string(code));
    txtKeyBtn.SetText(text);
}

void frmCStick::cmdMore_Click() {
    if (frmCMore* more = input::Sticks().StickMoreForm(myID_)) {
        // The position is handed over just before showing, so the second dialog opens where this
        // one stands now.
        more->OpenFrom(forms::RectOf(*this));
        input::Sticks().ShowModal(*more);
    }
}

// --- Closing --------------------------------------------------------------------------------

void frmCStick::cmdOK_Click() {
    const std::string path = input::StickFilePath(shell::G().ClientSettings.CockpitFolder, myID_);
    input::StickSettings s = Settings();
    // Settings cannot supply the codes of buttons 5 to 15. Without this step the file would be
    // written with those codes empty.
    if (frmCMore* more = input::Sticks().StickMoreForm(myID_)) s.MoreButtons = more->Codes();
    const std::string failure = input::SaveStickFile(win32::Path::Native(path), s);
    // An empty text means the file was saved; otherwise the text is the reason, which goes to the
    // log and to the user.
    if (!failure.empty()) {
        // The settings stay in force; the dialog stays open so that the user knows.
        const std::string shown = win32::Path::Shown(path);
        modMain::WriteLog("Stick setup: " + shown + " not saved: " + failure);
        win32::MsgBox(shown + " could not be saved: " + failure, win32::MsgBoxButtons::OK,
                      win32::MsgBoxIcon::Exclamation, "File error");
        return;
    }
    Hide();
    // A snapshot kept past this point would let a later Cancel bring back the settings from before
    // this OK.
    shownWith_.reset();
}

// Cancel puts back what the dialog showed when it opened: the polling, which reads the
// controls, goes on with the stick as it was, and the next OK writes nothing the user cancelled.
void frmCStick::cmdCancel_Click() {
    if (shownWith_) {
        // Works on a copy, so the values stay valid even if shownWith_ is reset while the controls
        // are being changed.
        const input::StickSettings s = *shownWith_;
        ApplySettings(s);
        if (frmCMore* more = input::Sticks().StickMoreForm(myID_)) more->SetCodes(s.MoreButtons);
        InitDone = false;  // the boxes are set as the stick's start sets them
        // Needed after ApplySettings to bring ticks, captions and visible lists back in line with
        // the restored Tags, for example when the user had switched a tab to encoders before
        // cancelling.
        Form_Init();
    }
    Hide();
    shownWith_.reset();
}
