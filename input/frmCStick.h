#pragma once

// One joystick (stick): its settings, held in the controls of this form as the set-up dialog
// shows them, its polling, and the set-up dialog itself. The poll reads the controls at every
// tick, so an edit in the dialog acts at the next poll; only OK writes the stick's file.
// OK and Cancel hide the dialog and never unload it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "input/StickCurveEditor.h"
#include "input/StickDialogParts.h"
#include "input/StickFile.h"
#include "input/StickShaping.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/OptionButton.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TextBox.h"

namespace dinput {
struct JoyState;
}

// The code encoder rows get in place of a keystroke.
constexpr int16_t kEncoderKeyCode = 126;
// The function code that selects a sub-panel instead of sending a token.
constexpr int16_t kSubPanelCode = 999;

// What a poll keeps for the next one (all zero when the stick starts).
struct StickPollState {
    std::array<int16_t, 4> Damped{};
    std::array<int16_t, 4> LastOut{};
    int16_t LastSubPanel = 0;
    std::array<int16_t, 15> ButtonState{};
    std::array<int16_t, 4> AxisLevels{};    // previous encoder contact levels, by channel
    std::array<int16_t, 4> ButtonLevels{};  // and by button
    input::EncoderGroup AxisEncoders, ButtonEncoders;
    input::PushHistory History;
};

// The interval the encoders' timing rule measures steps against. Nothing gives it a value, so
// it is 0: every encoder step counts once, however fast the knob turns.
extern float EncoderTimeBase;

class frmCStick : public forms::Form {
  public:
    frmCStick();
    ~frmCStick() override;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_KeyDown(int16_t& keyCode, int16_t shift) override;

    // --- Identity and curve properties -----------------------------------------------------
    int16_t MyID() const { return myID_; }
    void SetMyID(int16_t id) { myID_ = id; }
    int16_t ChannelID() const { return channelID_; }
    void SetChannelID(int16_t c);
    // The curve of the channel ChannelID selects.
    float y1() const { return curves_[Channel()].y1; }
    float x2() const { return curves_[Channel()].x2; }
    float x3() const { return curves_[Channel()].x3; }
    float m1() const { return curves_[Channel()].m1; }
    float m2() const { return curves_[Channel()].m2; }
    float m3() const { return curves_[Channel()].m3; }
    void Sety1(float v) { curves_[Channel()].y1 = v; }
    void Setx2(float v) { curves_[Channel()].x2 = v; }
    void Setx3(float v) { curves_[Channel()].x3 = v; }
    void Setm1(float v) { curves_[Channel()].m1 = v; }
    void Setm2(float v) { curves_[Channel()].m2 = v; }
    void Setm3(float v) { curves_[Channel()].m3 = v; }
    // The curve of one channel (0 to 3), whatever ChannelID says.
    const input::SensitivityCurve& Curve(int16_t channel) const;

    // --- Settings as the stick file holds them ------------------------------------------------
    // The form's settings (the codes of buttons 5 to 15 are not the form's: left empty).
    input::StickSettings Settings() const;
    // Puts settings into the controls, as the stick start does before Form_Init.
    void ApplySettings(const input::StickSettings& s);

    // --- Dialog ----------------------------------------------------------------------------------
    // Once, after the stick's file was read: caption, on/off boxes, tab modes, selected rows.
    void Form_Init();
    void SetAxisCoderState();
    void SetBtnCoderState();

    // --- Polling ---------------------------------------------------------------------------------
    // One poll: reads the device, then PollState. A device that cannot be read is skipped: no
    // token, nothing remembered; the next poll acquires it again.
    void PollStick();
    // The poll after the device read, on a state already read.
    void PollState(const dinput::JoyState& state);
    int16_t LocalAnalog(int16_t code, int16_t value);
    void LocalSwitch(int16_t code, int16_t value);
    int16_t push(int16_t& value) { return poll.History.push(value); }

    StickPollState poll;
    int16_t AxisCoderOn = 0;
    bool BtnCoderOn = false;
    int16_t ButtonLayout = 0;
    bool InitDone = false;
    // Key capture runs while the key box has the focus.
    bool KeyCapture = false;

    // --- Controls ----------------------------------------------------------------------------
    forms::TabStrip SSTab1{this, "SSTab1"};
    forms::Frame fraAxes{&SSTab1, "fraAxes"};
    forms::Label lblValue{&fraAxes, "lblValue"};
    forms::Label lblAxisName{&fraAxes, "lblAxisName"};
    forms::Label lblNull{&fraAxes, "lblNull"};
    forms::Label lblDamp{&fraAxes, "lblDamp"};
    forms::Label lblInvert{&fraAxes, "lblInvert"};
    forms::Label lblAccA{&fraAxes, "lblAccA"};
    forms::ControlArray<forms::TextBox> txtValue{&fraAxes, "txtValue"};
    forms::ControlArray<forms::Shape> shpAxis{&fraAxes, "shpAxis"};
    forms::ControlArray<forms::OptionButton> optAxes{&fraAxes, "optAxes"};
    forms::ControlArray<forms::TextBox> txtNull{&fraAxes, "txtNull"};
    forms::ControlArray<forms::TextBox> txtAccA{&fraAxes, "txtAccA"};
    forms::ControlArray<forms::CheckBox> chkDamp{&fraAxes, "chkDamp"};
    forms::ControlArray<forms::CheckBox> chkInvert{&fraAxes, "chkInvert"};
    forms::ComboBox cboAxes{&fraAxes, "cboAxes"};
    forms::ComboBox cboACoder{&fraAxes, "cboACoder"};
    forms::CommandButton cmdCoderAxis{&fraAxes, "cmdCoderAxis"};
    forms::CommandButton cmdSens{&fraAxes, "cmdSens"};

    forms::Frame fraButtons{&SSTab1, "fraButtons"};
    forms::Label Label6{&fraButtons, "Label6"};
    forms::Label Label4{&fraButtons, "Label4"};
    forms::Label lblType{&fraButtons, "lblType"};
    forms::Label lblAccBtn{&fraButtons, "lblAccBtn"};
    forms::ControlArray<forms::Shape> shpOnOff{&fraButtons, "shpOnOff"};
    forms::ControlArray<forms::OptionButton> optSwitches{&fraButtons, "optSwitches"};
    forms::ControlArray<forms::CheckBox> OnOff{&fraButtons, "OnOff"};
    forms::ControlArray<forms::TextBox> txtAccBtn{&fraButtons, "txtAccBtn"};
    forms::CheckBox chkKeyBtn{&fraButtons, "chkKeyBtn"};
    forms::ComboBox cboButtons{&fraButtons, "cboButtons"};
    forms::ComboBox cboSwitches{&fraButtons, "cboSwitches"};
    forms::ComboBox cboCoder{&fraButtons, "cboCoder"};
    forms::TextBox txtKeyBtn{&fraButtons, "txtKeyBtn"};
    forms::CommandButton cmdCoderBtn{&fraButtons, "cmdCoderBtn"};
    forms::CommandButton cmdMore{&fraButtons, "cmdMore"};

    forms::CommandButton cmdCancel{this, "cmdCancel"};
    forms::CommandButton cmdOK{this, "cmdOK"};

    // --- Handlers ----------------------------------------------------------------------------
    void optAxes_Click(int16_t index);
    void ApplyAxisFunction(forms::ComboBox& list);
    void optSwitches_Click(int16_t index);
    void OnOff_Click(int16_t index);
    void ApplyButtonFunction(forms::ComboBox& list);
    void chkKeyBtn_Click();
    void cmdCoderAxis_Click();
    void cmdCoderBtn_Click();
    void cmdSens_Click();
    void cmdMore_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // The selected rows (-1 when none).
    int16_t SelectedAxisRow() const;
    int16_t SelectedButtonRow() const;

  private:
    size_t Channel() const { return static_cast<size_t>(channelID_ & 3); }
    void BuildLayout();
    void WireEvents();
    void ShowKeyBox(bool shown);
    // True once the stick start has let go of this stick (a sub-panel selection inside this
    // poll reloaded the panel and stopped the sticks): the poll ends there.
    bool Released() const;

    // The settings the dialog showed when it was opened: Cancel puts them back.
    std::optional<input::StickSettings> shownWith_;
    int16_t myID_ = 0;
    int16_t channelID_ = 0;
    std::array<input::SensitivityCurve, 4> curves_{};

    // The controls the poll reads, by row, found once.
    std::array<forms::OptionButton*, 4> axisRow_{};
    std::array<forms::TextBox*, 4> valueBox_{}, nullBox_{}, axisAccBox_{};
    std::array<forms::CheckBox*, 4> dampBox_{}, invertBox_{};
    std::array<forms::Shape*, 4> axisLamp_{};
    std::array<forms::OptionButton*, 4> buttonRow_{};
    std::array<forms::CheckBox*, 4> onOffBox_{};
    std::array<forms::TextBox*, 4> buttonAccBox_{};
    std::array<forms::Shape*, 4> buttonLamp_{};
};
