#pragma once

// What the stick set-up dialog and the additional buttons dialog share: their indicators and
// their key box, which captures keys while it has the focus.

#include <cstdint>
#include <functional>
#include <string>

#include "input/modMainKeys.h"
#include "platform/forms/Shape.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Conversions.h"

namespace input {

// The indicators' colours: white off, red on.
constexpr int32_t kIndicatorOff = 0x00FFFFFF;
constexpr int32_t kIndicatorOn = 0x000000FF;
// The key box's colour while it captures keys.
constexpr int32_t kKeyCaptureColor = 0x00C0C0FF;

// A round indicator, off.
inline void StyleIndicator(forms::Shape& lamp) {
    lamp.SetShapeType(3);
    lamp.SetFillStyle(0);
    lamp.SetFillColor(kIndicatorOff);
}

// A locked key box that captures while it has the focus (capture follows it) and shows that in
// its colour, taking restColour() back when the focus leaves.
inline void WireKeyBox(forms::TextBox& box, bool& capture, std::function<int32_t()> restColour) {
    box.SetLocked(true);
    box.SetToolTipText("Click here and press key combination");
    box.GotFocus = [&box, &capture] {
        capture = true;
        box.SetBackColor(kKeyCaptureColor);
    };
    box.LostFocus = [&box, &capture, restColour] {
        capture = false;
        box.SetBackColor(restColour());
    };
}

// The key box's text for a button's code: the key's name ("F5", "Ctrl-A") for a keystroke (a key
// with its modifiers, a code above 1000), so that a key shows as it showed when it was captured;
// any other code (a function of the lists, a code no key gives) as the number it is, until a key
// is captured.
inline std::string KeyBoxText(const std::string& code) {
    const double v = vb::Val(code);
    return v > 1000 && v < 32767.5 ? modMain::KeyCodeToText(vb::CInt(v)) : code;
}

}  // namespace input
