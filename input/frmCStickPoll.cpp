// One poll of a stick: the device read, the axes (damping, inversion, curve, null zone) and
// the buttons, switches and encoders, each change a token for the simulator-side peer.
#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "input/StickInput.h"
#include "input/clsJoyst.h"
#include "input/frmCStick.h"
#include "input/modClientAxis.h"
#include "platform/dinput/DirectInput.h"
#include "platform/forms/Forms.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/win32/MessageLoop.h"
#include "shell/MainWindowPort.h"
#include "shell/ShellGlobals.h"

namespace {

// The number a setting's text holds. Texts of plain digits (what the boxes and the lists put
// there) are read at once; anything else goes through the locale's conversion, which raises
// error 13 for a text that is no number.
double TextNumber(const std::string& text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && *p == ' ') ++p;
    while (end > p && end[-1] == ' ') --end;
    int value = 0;
    auto [ptr, ec] = std::from_chars(p, end, value);
    if (p < end && ec == std::errc() && ptr == end) return value;
    return vb::CDbl(text);
}

int16_t CodeOf(const std::string& text) {
    return vb::CInt(TextNumber(text));
}

// The tokens of one poll. They go to PollMessage when the poll ends, however it ends (tokens
// made before a failure stay), and only while the peer link is connected: nothing else
// collects them, and an uncollected message must not grow for as long as the sticks run.
class Tokens {
  public:
    ~Tokens() {
        if (!text_.empty() && shell::G().PeerConnected) shell::AppendPollMessage(text_);
    }
    // kind + " " + code + separator + value + separator
    void Add(char kind, const std::string& code, const std::string& value) {
        const std::string& sep = shell::G().FieldSeparator;
        text_ += kind;
        text_ += ' ';
        text_ += code;
        text_ += sep;
        text_ += value;
        text_ += sep;
    }
    void Add(char kind, int16_t code, const std::string& value) {
        Add(kind, vb::CStr(code), value);
    }

  private:
    std::string text_;
};

void SetLamp(forms::Shape& lamp, bool on) {
    lamp.SetFillColor(on ? input::kIndicatorOn : input::kIndicatorOff);
}

// Writes a value box only when its text changes: the boxes are written at every poll.
void ShowValue(forms::TextBox& box, int16_t v) {
    char digits[8];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    (void)ec;
    const std::string_view text(digits, static_cast<size_t>(end - digits));
    if (box.Text() != text) box.SetText(std::string(text));
}

// How many entries the main window's sub-panel list has (0 without a main window).
int16_t SubPanelCount(shell::MainWindowPort* main) {
    return main ? main->Choices().SubPanelCount : 0;
}

}  // namespace

bool frmCStick::Released() const {
    return input::Sticks().IsReleased(this);
}

void frmCStick::PollStick() {
    auto& devices = JoystickDevices();
    const size_t position = static_cast<size_t>(myID_) + 1;
    if (myID_ < 0 || position >= devices.size() || !devices[position]) return;
    dinput::Device& device = *devices[position];
    dinput::JoyState state;
    // A stick that cannot be read (unplugged, lost) sends nothing and keeps what it had sent;
    // the next poll acquires it again.
    if (!dinput::Succeeded(device.Acquire()) || !dinput::Succeeded(device.Poll()) ||
        !dinput::Succeeded(device.GetDeviceStateJoystick(state)))
        return;
    PollState(state);
}

int16_t frmCStick::LocalAnalog(int16_t code, int16_t value) {
    if (code != kSubPanelCode) return 0;
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    const int16_t count = SubPanelCount(main);
    const int16_t index = vb::CInt((32767.0 - value) / 32767 * count - 0.5);
    if (index == poll.LastSubPanel || index < 0 || index >= count) return 0;
    poll.LastSubPanel = index;
    main->ShowSubPanel(index);
    return 1;
}

void frmCStick::LocalSwitch(int16_t code, int16_t value) {
    if (code != kSubPanelCode) return;
    shell::MainWindowPort* main = shell::LoadedMainWindow();
    if (value >= 0 && value < SubPanelCount(main)) main->ShowSubPanel(value);
}

void frmCStick::PollState(const dinput::JoyState& state) {
    // The stick may be let go of inside this poll; it stays alive until the poll is over.
    input::StickInput::Busy busy;
    forms::HandlerScope scope(this);
    Tokens out;
    try {
        std::array<int16_t, 32> b;
        for (size_t i = 0; i < 32; ++i) b[i] = input::ButtonValue(state.Buttons[i]);
        if (ButtonLayout == 1) input::ApplyChords(b);

        // --- Axes: damping and inversion ---
        const int32_t source[4] = {state.X, state.Y, state.Slider[0], state.Rz};
        std::array<int16_t, 4> v;
        for (size_t c = 0; c < 4; ++c) {
            const int16_t raw = static_cast<int16_t>(std::clamp(source[c] / 2, 0, 32767));
            v[c] = raw;
            if (dampBox_[c]->Value() == forms::vbChecked) {
                v[c] = input::DampStep(poll.Damped[c], raw);
                poll.Damped[c] = v[c];
            }
            if (invertBox_[c]->Value() == forms::vbChecked)
                v[c] = static_cast<int16_t>(32767 - v[c]);
        }

        const uint32_t now = win32::GetTickCount();
        // One encoder of a group: a step is a token (unless the reversal filter drops it) and
        // lights the lamp red for +1, white for -1.
        auto encoder = [&](int16_t l1, int16_t l2, int16_t& p1, int16_t& p2, input::EncoderGroup& g,
                           const std::string& code, const std::string& acceleration,
                           forms::Shape& lamp) {
            if (l1 == p1 && l2 == p2) return;
            const int32_t acc = vb::CLng(TextNumber(acceleration));
            input::EncoderStep step =
                input::StepEncoder({l1, l2, p1, p2}, g, poll.History, now, acc, EncoderTimeBase);
            if (step.Send && !code.empty())
                out.Add('E', CodeOf(code),
                        vb::CStr(static_cast<float>(step.Factor * step.Direction)));
            SetLamp(lamp, step.Direction == 1);
        };

        if (AxisCoderOn) {
            auto level = [&v](size_t c) -> int16_t { return v[c] <= 8192 ? 1 : 0; };
            auto& prev = poll.AxisLevels;
            for (size_t first : {0, 2})
                encoder(level(first), level(first + 1), prev[first], prev[first + 1],
                        poll.AxisEncoders, axisRow_[first]->Tag(), axisAccBox_[first]->Text(),
                        *axisLamp_[first]);
        } else {
            for (size_t c = 0; c < 4; ++c) {
                const int16_t shaped = input::ShapeAxis(curves_[c], v[c]);
                if (TextNumber(nullBox_[c]->Text()) < std::abs(poll.LastOut[c] - shaped)) {
                    const std::string& tag = axisRow_[c]->Tag();
                    // An axis without a function sends nothing.
                    if (!tag.empty()) {
                        const int16_t code = CodeOf(tag);
                        if (code != kSubPanelCode || LocalAnalog(code, shaped) == 1)
                            out.Add('A', code,
                                    modClient::AxisToSimValue(code, static_cast<float>(shaped))
                                        .ToString());
                    }
                    poll.LastOut[c] = shaped;
                    // The selection reloaded the panel, which stopped the sticks: this stick is
                    // gone once the poll returns, and the poll ends here.
                    if (Released()) return;
                }
                ShowValue(*valueBox_[c], v[c]);
            }
        }

        // --- Buttons, switches and button encoders ---
        if (ButtonLayout == 1) {
            frmCMore* more = nullptr;
            for (size_t i = 0; i < 15; ++i) {
                if (b[i] != 1) continue;
                if (i >= 4 && !more) {
                    more = input::Sticks().StickMoreForm(myID_);
                    if (!more) vb::Raise(vb::err::ObjectVariableNotSet);
                }
                int16_t& toggled = poll.ButtonState[i];
                toggled = static_cast<int16_t>(1 - toggled);
                const std::string& tag = i < 4 ? buttonRow_[i]->Tag() : more->Code(i - 4);
                if (!tag.empty()) {
                    const int16_t code = CodeOf(tag);
                    out.Add('P', code, vb::CStr(modClient::SwapRadioStandby(code, toggled)));
                }
                SetLamp(i < 4 ? *buttonLamp_[i] : more->Lamp(i - 4), toggled != 0);
            }
        } else if (ButtonLayout == 2) {
            auto& prev = poll.ButtonLevels;
            for (size_t first : {0, 2})
                encoder(b[first], b[first + 1], prev[first], prev[first + 1], poll.ButtonEncoders,
                        buttonRow_[first]->Tag(), buttonAccBox_[first]->Text(),
                        *buttonLamp_[first]);
        } else {
            for (size_t i = 0; i < 4; ++i) {
                const std::string& kind = onOffBox_[i]->Tag();
                const std::string& tag = buttonRow_[i]->Tag();
                int16_t& last = poll.ButtonState[i];
                if (kind == "1") {
                    if (b[i] == last) continue;
                    if (!tag.empty()) {
                        if (CodeOf(tag) == kSubPanelCode) LocalSwitch(kSubPanelCode, b[i]);
                        out.Add('T', tag, vb::CStr(b[i]));
                    }
                    last = b[i];
                    if (Released()) return;
                } else if (kind == "0" && b[i] == 1) {
                    last = static_cast<int16_t>(1 - last);
                    if (!tag.empty()) {
                        const int16_t code = CodeOf(tag);
                        out.Add('P', code, vb::CStr(modClient::SwapRadioStandby(code, last)));
                    }
                }
            }
            for (size_t i = 0; i < 4; ++i) SetLamp(*buttonLamp_[i], poll.ButtonState[i] != 0);
        }
    } catch (const vb::Error&) {
        // A setting that is no number, a companion form that is not there: this poll ends, the
        // next one tries again.
    }
}
