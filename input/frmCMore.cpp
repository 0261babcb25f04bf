/*
 * Lets the user give buttons 5 to 15 of a stick a function or a keystroke. The codes live as text
 * in the tags of the row buttons: clicking a row shows its code, and a list choice or a captured
 * key writes the selected row's tag at once. Form_Activate takes a snapshot of the tags in
 * shownWith_, which Cancel writes back and OK drops.
 */
#include "input/frmCMore.h"

#include "input/StickDialogParts.h"
#include "input/StickLists.h"
#include "input/frmCStick.h"
#include "input/modMainKeys.h"
#include "platform/forms/Placement.h"
#include "platform/vb/Conversions.h"
#include "shell/ShellGlobals.h"

namespace {
constexpr int32_t kBackground = 0x00CBBEB4;
}

frmCMore::frmCMore() : forms::Form("frmCMore") {
    SetCaption("Assign  additional buttons");
    SetControlBox(false);
    SetBackColor(0x00C0C0C0);
    // The form has to see keys before its controls do, or Form_KeyDown would miss those typed
    // while a control has the focus.
    SetKeyPreview(true);
    // The dialog's inner area is 6375 x 4050; the border and caption come on top.
    Move(0, 0, 6375 + 120, 4050 + 450);
    fraButtons.SetCaption("Buttons");
    fraButtons.SetBackColor(kBackground);
    fraButtons.Move(120, 120, 6135, 3375);

    // Three columns of rows headed "Active" (indicators) and "Name" (row selectors): buttons 5
    // to 8, 9 to 12 and 13 to 15.
    const float columns[3] = {840, 2760, 4800};
    forms::Label* headings[3][2] = {
        {&lblActive1, &lblName1}, {&lblActive2, &lblName2}, {&lblActive3, &lblName3}};
    for (int col = 0; col < 3; ++col) {
        headings[col][0]->SetCaption("Active");
        headings[col][0]->Move(columns[col] - 600, 300, 600, 255);
        headings[col][1]->SetCaption("Name");
        headings[col][1]->Move(columns[col], 300, 1200, 255);
        for (forms::Label* l : headings[col]) l->SetBackColor(kBackground);
    }
    for (int16_t k = 0; k < 11; ++k) {
        // Each column takes four rows before the next begins: k = 9 falls in the third column,
        // second row, at x 4800 and y 1080, as Button 14.
        const float x = columns[k / 4];
        const float y = 600 + 480.0f * static_cast<float>(k % 4);
        forms::Shape& lamp = shpOnOff.Create(k);
        input::StyleIndicator(lamp);
        lamp.Move(x - 480, y + 30, 255, 255);
        forms::OptionButton& row = optSwitches.Create(k);
        row.SetCaption("Button " + std::to_string(k + 5));
        row.SetBackColor(kBackground);
        row.Move(x, y, 1215, 315);
        rows_[static_cast<size_t>(k)] = &row;
        lamps_[static_cast<size_t>(k)] = &lamp;
    }
    chkKeyBtn.SetCaption("Send Key");
    chkKeyBtn.SetBackColor(kBackground);
    chkKeyBtn.Move(240, 2640, 1140, 315);
    cboButtons.SetStyle(forms::vbComboDropdownList);
    cboButtons.Move(1440, 2640, 3480, 315);
    input::WireKeyBox(txtKeyBtn, KeyCapture, [this] { return cboButtons.BackColor(); });
    txtKeyBtn.SetVisible(false);
    // Same place as the list; chkKeyBtn_Click shows one and hides the other.
    txtKeyBtn.Move(1440, 2640, 3480, 315);
    cmdCancel.SetCaption("Cancel");
    cmdCancel.Move(3480, 3600, 1215, 375);
    cmdOK.SetCaption("OK");
    cmdOK.Move(4920, 3600, 1215, 375);
    SetDefaultButton(&cmdOK);
    SetCancelButton(&cmdCancel);

    optSwitches.Handle(&forms::OptionButton::Click, [this](int16_t k) { optSwitches_Click(k); });
    cboButtons.Click = [this] { cboButtons_Click(); };
    chkKeyBtn.Click = [this] { chkKeyBtn_Click(); };
    cmdOK.Click = [this] {
        Hide();
        shownWith_.reset();
    };
    cmdCancel.Click = [this] {
        // The codes go back before Hide, because hiding can bring on Form_Deactivate, which drops
        // the snapshot.
        if (shownWith_) SetCodes(*shownWith_);
        Hide();
        shownWith_.reset();
    };
}

frmCMore::~frmCMore() = default;

void frmCMore::Form_Load() {
    input::FillFunctionList(cboButtons, input::ReadFunctionList(input::FunctionList::Button));
}

void frmCMore::Form_Activate() {
    SetCaption("Joystick #" + std::to_string(myID_ + 1) + " setup - Assign 4 additional buttons");
    rows_[0]->SetValue(true);
    // At the top-left of the window it was opened from, where that window is now, and on the
    // screen.
    const shell::ClientSettingGlobals& s = shell::G().ClientSettings;
    // A rectangle in opener_ comes first, then the shown frmCStick window, then the main window's
    // stored position. It is cleared after use so that a later opening does not land at an old
    // place.
    const forms::ScreenRect opener = opener_.value_or(
        forms::ShownFormRect("frmCStick")
            .value_or(forms::ScreenRect{static_cast<float>(s.MainLeft),
                                        static_cast<float>(s.MainTop), 0, 0}));
    opener_.reset();
    Move(opener.left, opener.top, Width(), Height());
    forms::KeepOnScreen(*this);
    // The dialog can be activated again while open. Keeping the first snapshot lets Cancel return
    // to the codes of the opening, not to half-made changes.
    if (!shownWith_) shownWith_ = Codes();
}

void frmCMore::Form_Deactivate() {
    // Hidden: the next showing is a new opening.
    if (!Visible()) shownWith_.reset();
}

// Element k belongs to button k + 5; an empty text is a row without a function.
std::array<std::string, 11> frmCMore::Codes() const {
    std::array<std::string, 11> codes;
    for (size_t k = 0; k < 11; ++k) codes[k] = rows_[k]->Tag();
    return codes;
}

// Changes the tags alone; the list and the key box follow when a row is next clicked.
void frmCMore::SetCodes(const std::array<std::string, 11>& codes) {
    for (size_t k = 0; k < 11; ++k) rows_[k]->SetTag(codes[k]);
}

int16_t frmCMore::SelectedRow() const {
    for (int16_t k = 0; k < 11; ++k)
        if (rows_[static_cast<size_t>(k)]->Value()) return k;
    // No row is selected; callers test for this before they index rows_.
    return -1;
}

void frmCMore::optSwitches_Click(int16_t index) {
    const std::string& code = rows_[static_cast<size_t>(index)]->Tag();
    // This raises no Click, and must not: for a code missing from the list the last entry is
    // shown, and cboButtons_Click would write that entry's code over the row's own.
    input::ShowCodeInList(cboButtons, code);
    // Codes up to and including 1000 belong to the list, larger ones are keystrokes. An empty tag
    // counts as 0 and so clears the box.
    if (vb::Val(code) <= 1000) {
        chkKeyBtn.SetValue(forms::vbUnchecked);
    } else {
        // A keystroke, with or without modifiers: the key box shows it.
        chkKeyBtn.SetValue(forms::vbChecked);
        txtKeyBtn.SetText(input::KeyBoxText(code));
    }
}

void frmCMore::cboButtons_Click() {
    const int16_t row = SelectedRow();
    if (row >= 0 && cboButtons.ListIndex() >= 0)
        rows_[static_cast<size_t>(row)]->SetTag(
            std::to_string(cboButtons.ItemData(cboButtons.ListIndex())));
    cboButtons.SetToolTipText(cboButtons.Text());
}

// Switching between list and key box leaves the stored code alone; the next list choice or
// captured key replaces it.
void frmCMore::chkKeyBtn_Click() {
    const bool keys = chkKeyBtn.Value() == forms::vbChecked;
    txtKeyBtn.SetVisible(keys);
    cboButtons.SetVisible(!keys);
    const int16_t row = SelectedRow();
    if (keys && row >= 0)
        txtKeyBtn.SetText(input::KeyBoxText(rows_[static_cast<size_t>(row)]->Tag()));
}

void frmCMore::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    if (!KeyCapture) return;
    const int16_t row = SelectedRow();
    // Without a selected row the key is still shown in the box but stored nowhere.
    if (row >= 0)
        rows_[static_cast<size_t>(row)]->SetTag(
            std::to_string(modMain::KeystrokeCode(keyCode, shift)));
    txtKeyBtn.SetText(modMain::KeystrokeText(keyCode, shift));
}
