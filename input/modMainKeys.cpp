/*
 * Converts between a keystroke, its stored number and its text. KeystrokeCode packs the shift mask
 * and key into one number, KeyCodeToText unpacks it, and both the live and the stored keystroke
 * get their text from KeystrokeText. The name table is the only data kept, and it does not change
 * once built.
 */
#include "input/modMainKeys.h"

#include <array>

#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace modMain {

namespace {

// The keys with a name of their own; the others are named by their character.
const std::array<std::string, 256>& KeyNames() {
    // Built once, at the first call, and then handed out by reference. An empty entry means that
    // the key has no name here.
    static const std::array<std::string, 256> names = [] {
        std::array<std::string, 256> n{};
        n[1] = "LEFT MOUSE";
        n[2] = "RIGHT MOUSE";
        n[3] = "CANCEL";
        n[4] = "MIDDLE MOUSE";
        n[8] = "BACKSPACE";
        n[9] = "TAB";
        n[12] = "CLEAR";
        n[13] = "ENTER";
        n[16] = "SHIFT";
        n[17] = "CONTROL";
        n[18] = "ALT";
        n[19] = "PAUSE";
        n[20] = "CAPSLOCK";
        n[27] = "ESCAPE";
        const char* navigation[] = {"SPACE",      "PAGE UP",    "PAGE DOWN",    "END",
                                    "HOME",       "LEFT ARROW", "UP ARROW",     "RIGHT ARROW",
                                    "DOWN ARROW", "SELECT",     "PRINT SCREEN", "EXECUTE",
                                    "SNAPSHOT",   "INSERT",     "DELETE",       "HELP"};
        // The three loops fill runs of consecutive codes: 32 to 47, 96 to 105 and 112 to 127. The
        // order of the navigation names is therefore their key code order.
        for (int i = 0; i < 16; ++i) n[32 + i] = navigation[i];
        for (int i = 0; i < 10; ++i) n[96 + i] = "NUMPAD " + std::to_string(i);
        n[106] = "GREY *";
        n[107] = "GREY + ";
        n[108] = "NUMPAD ENTER";
        n[109] = "GREY -";
        n[110] = "GREY . ";
        n[111] = "GREY /";
        for (int i = 0; i < 16; ++i) n[112 + i] = "F" + std::to_string(i + 1);
        n[144] = "NUMLOCK";
        n[145] = "SCROLL LOCK";
        n[186] = ";";
        n[187] = "=";
        n[188] = ",";
        n[189] = "-";
        n[190] = ".";
        n[191] = "/";
        n[192] = "`";
        n[219] = "[";
        n[220] = "\\";
        n[221] = "]";
        n[222] = "'";
        n[223] = "ANY";
        return n;
    }();
    return names;
}

}  // namespace

std::string KeyName(const int16_t& keyCode) {
    if (keyCode >= 0 && keyCode < 256)
        if (const std::string& name = KeyNames()[static_cast<size_t>(keyCode)]; !name.empty())
            return name;
    return vb::Chr(keyCode);
}

std::string ModifierPrefix(int16_t shift) {
    const bool s = shift & 1, c = shift & 2, a = shift & 4;
    if (a && c) return "Ctrl-Alt-";
    if (a && s) return "Shft-Alt-";
    if (a) return "Alt-";
    if (c && s) return "Ctrl-Shft-";
    if (s) return "Shft-";
    if (c) return "Ctrl-";
    return "";
}

// Ctrl with A is (2 + 1) * 1000 + 65 = 3065. The added 1 keeps the thousands at 1 or more even
// without a modifier.
int16_t KeystrokeCode(int16_t keyCode, int16_t shift) {
    return vb::CInt((shift + 1) * 1000 + keyCode);
}

std::string KeystrokeText(int16_t keyCode, int16_t shift) {
    return ModifierPrefix(shift) + KeyName(keyCode);
}

std::string KeyCodeToText(const int16_t& code) {
    // Undoes KeystrokeCode: 3065 gives 3.065, whose whole part 3 less 1 is the mask 2. Taking 3 *
    // 1000 off leaves key 65, so the text is "Ctrl-A".
    const float q = static_cast<float>(code / 1000.0);
    const int16_t m = vb::CInt(vb::Int(q) - 1);
    const int16_t key = vb::CInt(code - (m + 1) * 1000);
    return KeystrokeText(key, m);
}

}  // namespace modMain
