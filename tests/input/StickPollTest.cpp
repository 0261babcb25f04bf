// One stick poll on device states given by the test: axes with their null zone, damping and
// inversion, the sub-panel selection, push buttons and chords, switches and encoders.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dinput/DirectInput.h"
#include "tests/input/FakePanel.h"
#include "tests/input/StickFixture.h"

namespace {

using inputtest::StickText;

// A device state with raw channel values (0 to 32767) and buttons (from 1) pressed.
dinput::JoyState State(std::vector<int> raw, std::vector<int> pressed = {}) {
    dinput::JoyState s;
    raw.resize(4, 0);
    s.X = 2 * raw[0];
    s.Y = 2 * raw[1];
    s.Slider[0] = 2 * raw[2];
    s.Rz = 2 * raw[3];
    for (int b : pressed) s.Buttons[b - 1] = 128;
    return s;
}

class StickPoll : public inputtest::StickFixture {
  protected:
    // Stick 0 up and running from a file; the test polls it itself.
    frmCStick& Start(const std::string& file) {
        WriteStick(0, file);
        SwitchOn();
        EXPECT_TRUE(On());
        frmCStick* s = Stick(0);
        EXPECT_NE(s, nullptr);
        loop.KillTimer(s, 0);  // only the test polls
        return *s;
    }
    std::string Poll(frmCStick& s, const dinput::JoyState& state) {
        s.PollState(state);
        return Tokens();
    }

    dinput::VirtualJoystick device;
};

TEST_F(StickPoll, TheNullZoneHoldsBackSmallChangesUntilTheyAddUp) {
    frmCStick& s = Start(StickText("999", "14", "17", "16", "100"));
    s.optAxes(0).SetTag("34");  // 0 to 100 percent
    struct Step {
        int raw;
        const char* tokens;
    };
    // Outputs 1000, 1090, 1101 after a sent 1000: nothing, nothing, then 1101; 1090 is not
    // remembered.
    for (Step step : {Step{1000, "A 34 3 "}, Step{1090, ""}, Step{1000, ""}, Step{1101, "A 34 3 "},
                      Step{1101, ""}, Step{1000, "A 34 3 "}, Step{32767, "A 34 100 "}})
        EXPECT_EQ(Poll(s, State({step.raw})), step.tokens) << step.raw;
    EXPECT_EQ(s.poll.LastOut[0], 32767);

    s.txtNull(0).SetText("0");  // every change of at least 1, nothing unchanged
    EXPECT_EQ(Poll(s, State({32766})), "A 34 100 ");
    EXPECT_EQ(Poll(s, State({32766})), "");
}

TEST_F(StickPoll, DampingAndInversionComeBeforeTheCurveAndTheValueBoxShowsThem) {
    frmCStick& s = Start(StickText("48", "48", "48", "48"));
    s.chkDamp(0).SetValue(forms::vbChecked);
    s.chkInvert(1).SetValue(forms::vbChecked);
    s.chkDamp(2).SetValue(forms::vbChecked);
    s.chkInvert(2).SetValue(forms::vbChecked);
    // 48 sends half the shaped value.
    EXPECT_EQ(Poll(s, State({32767, 0, 32767, 100})), "A 48 4096 A 48 16384 A 48 12288 A 48 50 ");
    EXPECT_EQ(s.txtValue(0).Text(), "8192");
    EXPECT_EQ(s.txtValue(1).Text(), "32767");
    EXPECT_EQ(s.txtValue(2).Text(), "24575");  // damped to 8192, then inverted
    EXPECT_EQ(s.txtValue(3).Text(), "100");
    EXPECT_EQ(Poll(s, State({32767, 0, 32767, 100})), "A 48 7168 A 48 9216 ");
    EXPECT_EQ(s.txtValue(0).Text(), "14336");
}

TEST_F(StickPoll, EachAxisHasItsOwnCurve) {
    frmCStick& s = Start(StickText("48", "48", "48", "48"));
    s.SetChannelID(1);
    s.Setm1(2);  // channel 1 only
    s.Setm2(2);
    s.Setm3(2);
    s.SetChannelID(3);
    s.Setx3(0);  // channel 3: output = x^2 / 100 ... with m1 = 0.01
    s.Setm1(0.01f);
    s.Setm2(0);
    s.Setm3(0);
    EXPECT_EQ(Poll(s, State({10000, 10000, 10000, 16384})),
              "A 48 5000 A 48 10000 A 48 5000 A 48 4096 ");
    EXPECT_EQ(s.txtValue(1).Text(), "10000");  // the box shows the value before the curve
}

TEST_F(StickPoll, TheSubPanelAxisPicksABandOfTheSubPanelList) {
    shelltest::WriteFile(dir.Native("Cockpits/Generic/panel3.ini"),
                         "[General]\r\nName=Pedestal\r\n");
    Main().FillSublist();
    ASSERT_EQ(Main().cboSub.ListCount(), 3);
    frmCStick& s = Start(StickText());
    struct Case {
        int16_t value;
        int16_t returned, entry;
    };
    // 32767 selects entry 0, 16384 entry 1, 0 entry 2; within the band nothing happens.
    for (Case c : {Case{16384, 1, 1}, Case{16000, 0, 1}, Case{32767, 1, 0}, Case{0, 1, 2},
                   Case{100, 0, 2}}) {
        EXPECT_EQ(s.LocalAnalog(999, c.value), c.returned) << c.value;
        EXPECT_EQ(Main().cboSub.ListIndex(), c.entry) << c.value;
    }
    EXPECT_EQ(s.LocalAnalog(13, 16384), 0);
}

TEST_F(StickPoll, PushButtonsToggleAtEveryPollTheyAreHeldAndChordsMakeButtonsFiveToFifteen) {
    frmCStick& s = Start(StickText());
    ASSERT_EQ(s.ButtonLayout, 1);
    EXPECT_EQ(Poll(s, State({}, {1})), "P 230 1 ");
    // Held for four more polls: toggles each time.
    for (const char* t : {"P 230 0 ", "P 230 1 ", "P 230 0 ", "P 230 1 "})
        EXPECT_EQ(Poll(s, State({}, {1})), t);
    EXPECT_EQ(s.shpOnOff(0).FillColor(), input::kIndicatorOn);
    struct Case {
        std::vector<int> pressed;
        const char* tokens;
    };
    for (const Case& c :
         {Case{{1, 2}, "P 305 1 "}, Case{{1, 2, 3, 4}, "P 308 1 "}, Case{{3, 4}, "P 315 1 "},
          Case{{2}, "P 46 1 "}, Case{{6}, ""}, Case{{}, ""}})
        EXPECT_EQ(Poll(s, State({}, c.pressed)), c.tokens) << c.tokens;
    frmCMore* more = input::Sticks().StickMoreForm(0);
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->shpOnOff(0).FillColor(), input::kIndicatorOn);   // button 5 is on
    EXPECT_EQ(more->shpOnOff(1).FillColor(), input::kIndicatorOff);  // button 6 never was
}

TEST_F(StickPoll, ARadioSwapButtonSwapsAtEveryPress) {
    inputtest::FakePanel panel;
    panel.values[0] = {118.5f, 121.3f};
    frmCStick& s = Start(StickText());
    EXPECT_EQ(Poll(s, State({}, {2})), "P 46 121.3 ");
    EXPECT_EQ(Poll(s, State({}, {2})), "P 46 118.5 ");
    EXPECT_FLOAT_EQ(panel.values[0][0], 118.5f);
}

TEST_F(StickPoll, SwitchesSendTheirPositionOnceAndAStickWithSwitchesHasNoChords) {
    frmCStick& s = Start(StickText());
    s.optSwitches(1).SetValue(true);
    s.OnOff(1).SetValue(forms::vbChecked);
    s.optSwitches(1).SetTag("111");
    s.SetBtnCoderState();  // as the dialog's choice of a switch function does
    ASSERT_EQ(s.ButtonLayout, 0);
    EXPECT_EQ(Poll(s, State({}, {2})), "T 111 1 ");
    EXPECT_EQ(Poll(s, State({}, {2})), "");
    EXPECT_EQ(s.shpOnOff(1).FillColor(), input::kIndicatorOn);
    EXPECT_EQ(Poll(s, State({}, {1, 2})), "P 230 1 ");  // a chord is two buttons here
    EXPECT_EQ(Poll(s, State({}, {6, 7})), "T 111 0 ");  // inputs 5 and up count for nothing
    EXPECT_EQ(s.shpOnOff(1).FillColor(), input::kIndicatorOff);
}

TEST_F(StickPoll, ASubPanelSwitchSelectsItsEntryAndStillSendsItsToken) {
    frmCStick& s = Start(StickText());
    s.OnOff(0).SetValue(forms::vbChecked);
    s.optSwitches(0).SetTag("999");
    s.SetBtnCoderState();
    ASSERT_EQ(s.ButtonLayout, 0);
    EXPECT_EQ(Poll(s, State({}, {1})), "T 999 1 ");
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    // The reload stopped the sticks and started them again, each with a new stick object; the
    // polled one goes once the poll is over.
    EXPECT_TRUE(On());
    frmCStick* polled = &s;
    loop.Advance(10);
    EXPECT_NE(Stick(0), nullptr);
    EXPECT_NE(Stick(0), polled);
}

TEST_F(StickPoll, ButtonEncodersStepWithTheReversalFilter) {
    frmCStick& s = Start(StickText());
    s.cmdCoderBtn_Click();
    ASSERT_EQ(s.ButtonLayout, 2);
    s.optSwitches(0).SetTag("300");
    s.optSwitches(2).SetTag("306");
    const std::vector<std::vector<int>> right = {{2}, {1, 2}, {1}, {}};
    std::string sent;
    for (const auto& b : right) {
        loop.Advance(50);
        sent += Poll(s, State({}, b));
    }
    EXPECT_EQ(sent, "E 300 1 E 300 1 E 300 1 E 300 1 ");
    EXPECT_EQ(s.shpOnOff(0).FillColor(), input::kIndicatorOn);
    sent.clear();
    for (const auto& b : std::vector<std::vector<int>>{{1}, {1, 2}, {2}}) {  // back the other way
        loop.Advance(50);
        sent += Poll(s, State({}, b));
    }
    EXPECT_EQ(sent, "E 300 -1 E 300 -1 ");  // the first step back is dropped
    EXPECT_EQ(s.shpOnOff(0).FillColor(), input::kIndicatorOff);
    loop.Advance(50);
    // The second encoder shares the group's direction: its first step (+1) is a reversal.
    EXPECT_EQ(Poll(s, State({}, {2, 4})), "");
}

TEST_F(StickPoll, AxisEncodersReadAContactClosedAtOrBelowAQuarter) {
    frmCStick& s = Start(StickText("310", "0", "311", "0"));
    s.cmdCoderAxis_Click();
    ASSERT_EQ(s.AxisCoderOn, 1);
    // Contacts at rest read open (above 8192); 8192 exactly is closed.
    EXPECT_EQ(Poll(s, State({32767, 32767, 32767, 32767})), "");
    loop.Advance(50);
    EXPECT_EQ(Poll(s, State({32767, 8192, 32767, 32767})), "E 310 1 ");
    loop.Advance(50);
    EXPECT_EQ(Poll(s, State({8193, 8192, 32767, 32767})), "");
    loop.Advance(50);
    EXPECT_EQ(Poll(s, State({8192, 8192, 32767, 32767})), "E 310 1 ");
    EXPECT_EQ(s.shpAxis(0).FillColor(), input::kIndicatorOn);
    EXPECT_EQ(s.txtValue(0).Text(), "0");  // the value boxes rest in encoder mode
}

TEST_F(StickPoll, ASettingThatIsNoNumberEndsThePollAndKeepsTheTokensBeforeIt) {
    frmCStick& s = Start(StickText());
    s.optAxes(1).SetTag("abc");
    EXPECT_EQ(Poll(s, State({1000, 1000, 1000})), "A 13 15383 ");
    EXPECT_EQ(s.poll.LastOut[2], 0);  // never reached
    s.optAxes(1).SetTag("14");
    EXPECT_EQ(Poll(s, State({1000, 1000, 1000})), "A 14 15383 A 17 1000 ");
}

TEST_F(StickPoll, AnAxisOrButtonWithoutAFunctionSendsNothing) {
    frmCStick& s = Start(StickText());
    s.optAxes(0).SetTag("");
    s.optSwitches(0).SetTag("");
    EXPECT_EQ(Poll(s, State({5000}, {1})), "");
    EXPECT_EQ(s.poll.LastOut[0], 5000);
    EXPECT_EQ(s.poll.ButtonState[0], 1);
}

}  // namespace
