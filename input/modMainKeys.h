#pragma once

// The texts the stick dialogs show for a keystroke: "Ctrl-" and the like, then the key's name.

#include <cstdint>
#include <string>

namespace modMain {

// The name of a Windows virtual-key code (0 to 255): a fixed name where the key has one
// ("F1", "NUMPAD 0", "GREY + "), else the one character of that code.
std::string KeyName(const int16_t& keyCode);

// The modifier prefix of a shift mask (1 Shift, 2 Ctrl, 4 Alt), the first rule that holds:
// Alt and Ctrl "Ctrl-Alt-" (Shift not shown), Alt and Shift "Shft-Alt-", Alt "Alt-", Ctrl and
// Shift "Ctrl-Shft-", Shift "Shft-", Ctrl "Ctrl-", none "".
std::string ModifierPrefix(int16_t shift);

// The keystroke code of a key pressed with a shift mask: (mask + 1) x 1000 + key code.
int16_t KeystrokeCode(int16_t keyCode, int16_t shift);

// The text of a key pressed with a shift mask, as the key box shows it while capturing.
std::string KeystrokeText(int16_t keyCode, int16_t shift);

// The text of a stored keystroke code (above 1000): prefix and key name.
std::string KeyCodeToText(const int16_t& code);

}  // namespace modMain
