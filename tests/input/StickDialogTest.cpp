// The stick set-up dialog and the additional buttons dialog, driven as the user drives them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "input/StickFile.h"
#include "platform/forms/Forms.h"
#include "tests/input/StickFixture.h"
#include "tests/support/FolderSnapshot.h"

namespace {

using inputtest::StickText;

class StickDialog : public inputtest::StickFixture {
  protected:
    // Stick 0 on and its dialog shown from the main window.
    frmCStick& Open(const std::string& file = StickText()) {
        WriteStick(0, file);
        SwitchOn();
        EXPECT_TRUE(On());
        Main().cmdStick.UserClick();
        frmCStick* s = Stick(0);
        EXPECT_TRUE(s && s->Visible());
        return *s;
    }
    std::string Codes(const frmCStick& s) { return input::StickFileText(s.Settings()); }
    void Choose(forms::ComboBox& list, const std::string& text) {
        for (int16_t i = 0; i < list.ListCount(); ++i)
            if (list.List(i) == text) return list.UserSelect(i);
        ADD_FAILURE() << "no entry " << text;
    }

    dinput::VirtualJoystick device;
};

TEST_F(StickDialog, AFreshStickHasIdentityCurvesAndItsSecondAxisSelectsSubPanels) {
    frmCStick fresh;
    fresh.Load();
    input::StickSettings s = fresh.Settings();
    for (const auto& a : s.Axes) EXPECT_EQ(a.Curve, input::SensitivityCurve{});
    EXPECT_EQ(s.Axes[0].Code, "");
    EXPECT_EQ(s.Axes[1].Code, "999");
    EXPECT_EQ(fresh.txtValue(3).Text(), "0");
    EXPECT_EQ(fresh.Caption(), "Joystick setup");
    EXPECT_GT(fresh.cboAxes.ListCount(), 0);
    EXPECT_EQ(fresh.cboCoder.ListCount(), fresh.cboACoder.ListCount());
    for (int16_t i = 0; i < fresh.cboCoder.ListCount(); ++i) {
        EXPECT_EQ(fresh.cboCoder.List(i), fresh.cboACoder.List(i));
        EXPECT_EQ(fresh.cboCoder.ItemData(i), fresh.cboACoder.ItemData(i));
    }
}

TEST_F(StickDialog, OpensAtTheStoredMainWindowPlaceOnTheAxesWithTheFirstRowsChosen) {
    frmCStick& s = Open();
    EXPECT_TRUE(s.Modal());
    EXPECT_EQ(s.Left(), 900);
    EXPECT_EQ(s.Top(), 600);
    EXPECT_EQ(s.SSTab1.Tab(), 0);
    EXPECT_TRUE(s.optAxes(0).Value());
    EXPECT_TRUE(s.optSwitches(0).Value());
    EXPECT_EQ(s.ChannelID(), 0);
    EXPECT_EQ(s.cboAxes.Text(), "Aileron");
    EXPECT_TRUE(s.cmdMore.Enabled());  // no switches: buttons 5 to 15 from chords
}

TEST_F(StickDialog, SelectingRowsNeverChangesACodeAndAnUnlistedCodeShowsTheLastEntry) {
    frmCStick& s = Open(StickText("13", "555"));
    const std::string before = Codes(s);
    for (int16_t i : {1, 3, 2, 0}) s.optAxes(i).UserClick();
    for (int16_t i : {2, 1, 3, 0}) s.optSwitches(i).UserClick();
    EXPECT_EQ(Codes(s), before);
    s.optAxes(1).UserClick();
    EXPECT_EQ(s.ChannelID(), 1);
    EXPECT_EQ(s.cboAxes.ListIndex(), s.cboAxes.ListCount() - 1);
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    EXPECT_NE(StickFile(0).find("Y-Axis, 555,"), std::string::npos);
}

TEST_F(StickDialog, ChoosingAFunctionSetsTheSelectedRow) {
    frmCStick& s = Open();
    s.optAxes(2).UserClick();
    Choose(s.cboAxes, "Flaps");
    EXPECT_EQ(s.optAxes(2).Tag(), "22");
    EXPECT_EQ(s.cboAxes.ToolTipText(), "Flaps");
    s.optSwitches(3).UserClick();
    Choose(s.cboButtons, "Gear toggle");
    EXPECT_EQ(s.optSwitches(3).Tag(), "205");
    // The poll uses it at once.
    s.PollState([] {
        dinput::JoyState st;
        st.Buttons[3] = 128;
        return st;
    }());
    EXPECT_EQ(Tokens(), "P 205 1 ");
}

TEST_F(StickDialog, CapturesKeysWhileTheKeyBoxHasTheFocus) {
    frmCStick& s = Open();
    s.optSwitches(1).UserClick();
    s.SSTab1.UserSelectTab(1);
    s.chkKeyBtn.UserClick();
    EXPECT_TRUE(s.txtKeyBtn.Visible());
    EXPECT_FALSE(s.cboButtons.Visible());
    EXPECT_EQ(s.txtKeyBtn.Text(), "46");  // the code as a number until a key comes
    s.UserKeyDown(65, 1);                 // no focus: no capture
    EXPECT_EQ(s.optSwitches(1).Tag(), "46");
    s.txtKeyBtn.SetFocus();
    EXPECT_EQ(s.txtKeyBtn.BackColor(), input::kKeyCaptureColor);
    s.UserKeyDown(65, 1);
    EXPECT_EQ(s.optSwitches(1).Tag(), "2065");
    EXPECT_EQ(s.txtKeyBtn.Text(), "Shft-A");
    s.UserKeyDown(112, 7);
    EXPECT_EQ(s.optSwitches(1).Tag(), "8112");
    EXPECT_EQ(s.txtKeyBtn.Text(), "Ctrl-Alt-F1");
    s.UserKeyDown(27, 1);  // Shift and Escape; Escape alone is the dialog's Cancel
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(s.optSwitches(1).Tag(), "2027");
    s.cmdOK.SetFocus();
    EXPECT_NE(s.txtKeyBtn.BackColor(), input::kKeyCaptureColor);

    // Back on the row, the key shows with its modifiers.
    s.optSwitches(0).UserClick();
    s.optSwitches(1).UserClick();
    EXPECT_EQ(s.chkKeyBtn.Value(), forms::vbChecked);
    EXPECT_EQ(s.txtKeyBtn.Text(), "Shft-ESCAPE");
    // Unchecking "Send Key" brings the push-button list back; the code stays.
    s.chkKeyBtn.UserClick();
    EXPECT_TRUE(s.cboButtons.Visible());
    EXPECT_FALSE(s.txtKeyBtn.Visible());
    EXPECT_EQ(s.optSwitches(1).Tag(), "2027");
}

TEST_F(StickDialog, ASwitchGetsNoKeystroke) {
    frmCStick& s = Open();
    s.OnOff(0).UserClick();
    EXPECT_EQ(s.OnOff(0).Tag(), "1");
    EXPECT_FALSE(s.cmdMore.Enabled());
    EXPECT_TRUE(s.cboSwitches.Visible());
    s.txtKeyBtn.SetFocus();
    s.UserKeyDown(70, 0);
    EXPECT_EQ(ui.Last().text, "Switches are not allowed to have keystrokes assigned!");
    EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Exclamation);
    EXPECT_EQ(s.optSwitches(0).Tag(), "230");
    EXPECT_EQ(s.txtKeyBtn.Text(), "F");
    s.OnOff(0).UserClick();  // the last switch unchecked: buttons 5 to 15 again
    EXPECT_TRUE(s.cmdMore.Enabled());
    EXPECT_EQ(s.OnOff(0).Tag(), "0");
}

TEST_F(StickDialog, NumberBoxesKeepDigitsAndNeverTouchACode) {
    frmCStick& s = Open();
    const std::string codes = s.optAxes(0).Tag();
    s.txtNull(0).UserSetText("12a");
    EXPECT_EQ(s.txtNull(0).Text(), "12");
    s.txtNull(0).UserSetText("");
    EXPECT_EQ(s.txtNull(0).Text(), "0");
    s.txtAccA(2).UserSetText("x");
    EXPECT_EQ(s.txtAccA(2).Text(), "0");
    s.txtAccBtn(0).UserSetText("3.5");
    EXPECT_EQ(s.txtAccBtn(0).Text(), "3");
    EXPECT_EQ(s.optAxes(0).Tag(), codes);
}

TEST_F(StickDialog, TheAxesTabTurnsIntoTwoEncodersAndBackWithItsCodes) {
    frmCStick& s = Open();
    const std::string before = Codes(s);
    s.cmdCoderAxis.UserClick();
    EXPECT_EQ(s.AxisCoderOn, 1);
    EXPECT_FALSE(s.optAxes(1).Visible());
    EXPECT_FALSE(s.optAxes(3).Visible());
    EXPECT_EQ(s.optAxes(0).Caption(), "Encoder 1");
    EXPECT_EQ(s.optAxes(2).Caption(), "Encoder 2");
    EXPECT_TRUE(s.cboACoder.Visible());
    EXPECT_FALSE(s.cboAxes.Visible());
    EXPECT_FALSE(s.cmdSens.Enabled());
    EXPECT_EQ(s.lblValue.Caption(), "Active");
    EXPECT_TRUE(s.txtAccA(0).Visible());
    EXPECT_FALSE(s.txtNull(0).Visible());
    EXPECT_EQ(s.cmdCoderAxis.Caption(), "Axes...");
    for (int16_t i = 0; i < 4; ++i) EXPECT_EQ(s.chkDamp(i).Tag(), "1");
    s.cmdCoderAxis.UserClick();
    EXPECT_EQ(s.AxisCoderOn, 0);
    EXPECT_TRUE(s.optAxes(3).Visible());
    EXPECT_EQ(s.optAxes(0).Caption(), "X-Axis");
    EXPECT_EQ(Codes(s), before);
}

TEST_F(StickDialog, TheButtonsTabTurnsIntoEncodersEvenWithASwitchOnButtonFour) {
    frmCStick& s = Open();
    s.optSwitches(3).UserClick();
    s.OnOff(3).UserClick();
    s.optSwitches(0).UserClick();
    s.txtKeyBtn.SetFocus();
    s.UserKeyDown(112, 0);  // button 1 sends F1
    EXPECT_EQ(s.optSwitches(0).Tag(), "1112");
    s.cmdCoderBtn.UserClick();
    EXPECT_EQ(s.ButtonLayout, 2);
    EXPECT_TRUE(s.BtnCoderOn);
    for (int16_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s.OnOff(i).Tag(), "2") << i;
        EXPECT_FALSE(s.OnOff(i).Visible()) << i;
    }
    EXPECT_EQ(s.optSwitches(0).Tag(), "126");  // an encoder row sends no keystroke
    EXPECT_EQ(s.optSwitches(0).Caption(), "Encoder 1");
    EXPECT_TRUE(s.cboCoder.Visible());
    Choose(s.cboCoder, "MCP altitude");
    EXPECT_EQ(s.optSwitches(0).Tag(), "302");
    EXPECT_EQ(s.ButtonLayout, 2);  // still encoders
    s.cmdCoderBtn.UserClick();
    EXPECT_EQ(s.ButtonLayout, 1);
    EXPECT_EQ(s.optSwitches(0).Caption(), "Button 1");
}

// Cancel puts back what the dialog showed when it opened: the polling goes on with the stick as
// it was, the dialog opens again as it was, and its OK then changes no file of the folder.
// Cancel, and the close box of either dialog, which is Cancel.
TEST_F(StickDialog, CancelPutsBackWhatTheDialogShowed) {
    const struct {
        const char* way;
        bool closeBox;
    } ways[] = {{"Cancel", false}, {"the close box", true}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        frmCStick& s = Open();
        const testsupport::FolderSnapshot before(dir.Root());
        const std::string codes = Codes(s);
        s.chkInvert(0).UserClick();
        s.optSwitches(1).UserClick();
        s.cmdMore.UserClick();
        frmCMore& more = *input::Sticks().StickMoreForm(0);
        ASSERT_TRUE(more.Visible());
        const std::string button8 = more.optSwitches(3).Tag();
        more.optSwitches(3).UserClick();
        Choose(more.cboButtons, "Pause");
        if (way.closeBox)
            more.UserClose();
        else
            more.cmdCancel.UserClick();
        EXPECT_FALSE(more.Visible());
        EXPECT_EQ(more.optSwitches(3).Tag(), button8);
        s.cmdCoderAxis.UserClick();  // "Encoder..."
        ASSERT_EQ(s.AxisCoderOn, 1);
        s.cmdCoderBtn.UserClick();
        ASSERT_TRUE(s.BtnCoderOn);
        if (way.closeBox)
            s.UserClose();
        else
            s.cmdCancel.UserClick();
        EXPECT_FALSE(s.Visible());
        EXPECT_EQ(Codes(s), codes);
        EXPECT_EQ(s.chkInvert(0).Value(), forms::vbUnchecked);
        s.PollState(dinput::JoyState{});
        EXPECT_EQ(Tokens().find("A 13 -16384"), std::string::npos);  // X at 0, not inverted
        Main().cmdStick.UserClick();
        EXPECT_EQ(s.AxisCoderOn, 0);
        EXPECT_FALSE(s.BtnCoderOn);
        EXPECT_EQ(s.cmdCoderAxis.Caption(), "Encoder...");
        EXPECT_TRUE(s.optAxes(3).Visible());
        s.cmdOK.UserClick();
        EXPECT_FALSE(s.Visible());
        EXPECT_EQ(before.ChangesSince(), std::set<std::string>{});
    }
}

// Back from encoders, by "Buttons..." or by Cancel and the dialog opened again, the buttons tab
// shows the function list of the button in hand without a click on it.
TEST_F(StickDialog, BackFromEncodersTheButtonInHandShowsItsList) {
    frmCStick& s = Open();
    s.SSTab1.SetTab(1);
    ASSERT_TRUE(s.cboButtons.Visible());
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "Buttons...");
        s.cmdCoderBtn.UserClick();  // "Encoder..."
        ASSERT_TRUE(s.BtnCoderOn);
        EXPECT_FALSE(s.cboButtons.Visible());
        EXPECT_TRUE(s.cboCoder.Visible());
        if (cancel) {
            s.cmdCancel.UserClick();
            Main().cmdStick.UserClick();
            s.SSTab1.SetTab(1);
        } else {
            s.cmdCoderBtn.UserClick();  // "Buttons..."
        }
        ASSERT_FALSE(s.BtnCoderOn);
        EXPECT_TRUE(s.cboButtons.Visible());
        EXPECT_FALSE(s.cboCoder.Visible());
        EXPECT_FALSE(s.cboSwitches.Visible());
    }
    s.cmdCancel.UserClick();
}

// "Button 5-15..." is usable only while the buttons tab holds plain buttons: not with an on/off
// switch among them, and not in encoder mode, whichever box was ticked before the switch.
TEST_F(StickDialog, TheAdditionalButtonsAreOfferedOnlyForPlainButtons) {
    frmCStick& s = Open();
    s.SSTab1.SetTab(1);
    ASSERT_FALSE(s.BtnCoderOn);
    const bool ticked[] = {false, true};
    for (bool tick : ticked) {
        SCOPED_TRACE(tick);
        if (tick) {
            s.optSwitches(1).UserClick();
            s.OnOff(1).UserClick();
        }
        EXPECT_EQ(s.cmdMore.Enabled(), !tick);
        s.cmdCoderBtn.UserClick();  // "Encoder..."
        ASSERT_TRUE(s.BtnCoderOn);
        EXPECT_FALSE(s.cmdMore.Enabled());
        s.cmdCoderBtn.UserClick();  // "Buttons..."
        ASSERT_FALSE(s.BtnCoderOn);
        EXPECT_TRUE(s.cmdMore.Enabled());
    }
    s.cmdCancel.UserClick();
}

TEST_F(StickDialog, OkWritesTheWholeFileOrSaysWhyItCouldNot) {
    frmCStick& s = Open();
    s.chkDamp(3).UserClick();
    s.SetChannelID(2);
    s.Setm1(0.5f);
    frmCMore* more = input::Sticks().StickMoreForm(0);
    ASSERT_NE(more, nullptr);
    more->optSwitches(4).SetTag("3112");
    s.cmdOK.UserClick();
    EXPECT_FALSE(s.Visible());
    input::StickFileRead read = input::ReadStickFile(StickFile(0), input::StickSettings{});
    ASSERT_TRUE(read.Complete()) << read.Error;
    EXPECT_EQ(read.Settings.Axes[3].Damp, 1);
    EXPECT_FLOAT_EQ(read.Settings.Axes[2].Curve.m1, 0.5f);
    EXPECT_EQ(read.Settings.MoreButtons[4], "3112");

    // The stick folder turned into a file: OK says so and the dialog stays.
    std::filesystem::remove_all(dir.Native("Cockpits/Generic/stick"));
    shelltest::WriteFile(dir.Native("Cockpits/Generic/stick"), "in the way");
    Main().cmdStick.UserClick();
    s.cmdOK.UserClick();
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(ui.Last().title, "File error");
    EXPECT_EQ(ui.Last().text.rfind(dir.Native("Cockpits/Generic/stick/stick0.cfg") +
                                       " could not be saved",
                                   0),
              0u)
        << ui.Last().text;
    EXPECT_EQ(shelltest::ReadFile(dir.Native("Cockpits/Generic/stick")), "in the way");
}

// A curve editor that answers as told and remembers what it was handed.
class TestCurveEditor : public input::StickCurveEditor {
  public:
    TestCurveEditor() { input::SetStickCurveEditor(this); }
    ~TestCurveEditor() override { input::SetStickCurveEditor(nullptr); }
    std::optional<input::SensitivityCurve> EditStickCurve(int16_t stick,
                                                          const input::SensitivityCurve& curve,
                                                          int16_t axisValue) override {
        handed = {stick, curve, axisValue};
        return answer;
    }
    struct Handed {
        int16_t stick = -1;
        input::SensitivityCurve curve;
        int16_t value = -1;
    } handed;
    std::optional<input::SensitivityCurve> answer;
};

TEST_F(StickDialog, SensitivityEditsTheCurveOfTheSelectedAxis) {
    frmCStick& s = Open();
    s.PollState([] {
        dinput::JoyState st;
        st.Rz = 2 * 12345;
        return st;
    }());
    s.optAxes(3).UserClick();
    {
        TestCurveEditor editor;
        editor.answer = input::SensitivityCurve{0, 0, 0, 0.01f, 0, 0};
        s.cmdSens.UserClick();
        EXPECT_EQ(editor.handed.stick, 0);
        EXPECT_EQ(editor.handed.value, 12345);
        EXPECT_EQ(editor.handed.curve, input::SensitivityCurve{});
        EXPECT_EQ(s.Curve(3), *editor.answer);
        EXPECT_EQ(s.Curve(0), input::SensitivityCurve{});

        editor.answer.reset();  // Cancel
        s.cmdSens.UserClick();
        EXPECT_EQ(s.Curve(3).m1, 0.01f);
    }
    // Without the set-up dialogs' editor: a message, and nothing changes.
    ui.Clear();
    s.cmdSens.UserClick();
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Information);
    EXPECT_EQ(s.Curve(3).m1, 0.01f);
}

TEST_F(StickDialog, TheAdditionalButtonsDialogAssignsButtonsFiveToFifteen) {
    dinput::VirtualJoystick second("B"), third("C");
    WriteStick(1, StickText());
    WriteStick(2, StickText());
    Main().txtSticks.SetText("3");
    SwitchOn();
    Main().cboStick.SetListIndex(2);
    Main().cmdStick.UserClick();
    frmCStick& s = *Stick(2);
    s.optSwitches(1).UserClick();
    s.cmdMore.UserClick();
    frmCMore& more = *input::Sticks().StickMoreForm(2);
    EXPECT_TRUE(more.Visible());
    EXPECT_EQ(more.Caption(), "Joystick #3 setup - Assign 4 additional buttons");
    EXPECT_TRUE(more.optSwitches(0).Value());
    EXPECT_EQ(more.Left(), s.Left());  // at its opener's top-left
    EXPECT_EQ(more.Top(), s.Top());

    more.optSwitches(3).UserClick();  // button 8, code 308, in no list: the last entry shows
    EXPECT_EQ(more.cboButtons.ListIndex(), more.cboButtons.ListCount() - 1);
    EXPECT_EQ(more.optSwitches(3).Tag(), "308");
    Choose(more.cboButtons, "Pause");
    EXPECT_EQ(more.optSwitches(3).Tag(), "220");
    more.UserKeyDown(65, 0);  // the key box does not have the focus
    EXPECT_EQ(more.optSwitches(3).Tag(), "220");
    more.chkKeyBtn.UserClick();
    more.txtKeyBtn.SetFocus();
    more.UserKeyDown(65, 2);
    EXPECT_EQ(more.optSwitches(3).Tag(), "3065");
    EXPECT_EQ(more.txtKeyBtn.Text(), "Ctrl-A");
    more.cmdCancel.UserClick();
    EXPECT_FALSE(more.Visible());
    // Cancel put the codes back.
    EXPECT_EQ(more.optSwitches(3).Tag(), "308");

    // OK keeps them, and only the stick dialog's OK writes them.
    s.cmdMore.UserClick();
    more.optSwitches(3).UserClick();
    Choose(more.cboButtons, "Pause");
    more.cmdOK.UserClick();
    EXPECT_EQ(more.optSwitches(3).Tag(), "220");
    EXPECT_EQ(StickFile(2).find("Button-8,220"), std::string::npos);
    s.cmdOK.UserClick();
    EXPECT_NE(StickFile(2).find("Button-8,220\r\n"), std::string::npos);

    more.Show();
    EXPECT_TRUE(more.optSwitches(0).Value());  // every activation starts on button 5
}

// The key box shows a keystroke by its key's name however the row comes to it: chosen again,
// or "Send Key" unticked and ticked again; a row with a function of the lists shows its code
// until a key comes. In the stick dialog and the additional buttons dialog alike.
TEST_F(StickDialog, TheKeyBoxNamesTheKeyOfTheRowWhicheverWayItShows) {
    frmCStick& s = Open();
    s.SSTab1.SetTab(1);
    s.cmdMore.UserClick();
    frmCMore& more = *input::Sticks().StickMoreForm(0);
    more.cmdOK.UserClick();
    struct Dialog {
        const char* name;
        forms::Form& form;
        forms::ControlArray<forms::OptionButton>& rows;
        forms::CheckBox& sendKey;
        forms::TextBox& keyBox;
        std::function<void()> open;
    } dialogs[] = {
        {"stick", s, s.optSwitches, s.chkKeyBtn, s.txtKeyBtn, [] {}},
        {"additional buttons", more, more.optSwitches, more.chkKeyBtn, more.txtKeyBtn,
         [&] { s.cmdMore.UserClick(); }},
    };
    for (Dialog& d : dialogs) {
        SCOPED_TRACE(d.name);
        d.open();
        d.rows(1).UserClick();
        if (d.sendKey.Value() == forms::vbChecked) d.sendKey.UserClick();
        EXPECT_EQ(d.sendKey.Value(), forms::vbUnchecked);
        const std::string function = d.rows(1).Tag();
        d.sendKey.UserClick();
        EXPECT_EQ(d.keyBox.Text(), function);  // a function: its code until a key comes
        d.keyBox.SetFocus();
        d.form.UserKeyDown(116, 0);  // F5
        EXPECT_EQ(d.rows(1).Tag(), "1116");
        EXPECT_EQ(d.keyBox.Text(), "F5");
        d.sendKey.UserClick();  // unticked, and ticked again
        d.sendKey.UserClick();
        EXPECT_EQ(d.keyBox.Text(), "F5");
        d.rows(0).UserClick();
        d.rows(1).UserClick();
        EXPECT_EQ(d.sendKey.Value(), forms::vbChecked);
        EXPECT_EQ(d.keyBox.Text(), "F5");
        // A code no key gives (a stick file written by hand) shows as it is and stops nothing.
        d.rows(1).SetTag("99999");
        d.sendKey.UserClick();
        d.sendKey.UserClick();
        EXPECT_EQ(d.keyBox.Text(), "99999");
        d.rows(0).UserClick();
        d.rows(1).UserClick();
        EXPECT_EQ(d.keyBox.Text(), "99999");
    }
    more.cmdCancel.UserClick();
    s.cmdCancel.UserClick();
}

}  // namespace
