// The texts the stick dialogs show for keystrokes.
#include <gtest/gtest.h>

#include "input/modMainKeys.h"

namespace {

// A code is 1000 plus 1000 times the modifier bits plus the key. 4065 is therefore modifiers 3
// (Shift 1 and Ctrl 2) with key 65, "Ctrl-Shft-A".
TEST(KeyText, StoredKeystrokeCodesReadAsPrefixAndKeyName) {
    struct Case {
        int16_t code;
        const char* text;
    };
    const Case cases[] = {
        {1112, "F1"},           {3112, "Ctrl-F1"},     {2065, "Shft-A"},      {4065, "Ctrl-Shft-A"},
        {6112, "Shft-Alt-F1"},  {7112, "Ctrl-Alt-F1"}, {8112, "Ctrl-Alt-F1"}, {5191, "Alt-/"},
        {1107, "GREY + "},      {1091, "["},  // a key without a name of its own: its character
        {3017, "Ctrl-CONTROL"},               // Ctrl pressed on its own is a keystroke too
    };
    for (const Case& c : cases) EXPECT_EQ(modMain::KeyCodeToText(c.code), c.text) << c.code;
}

// Names from the table come first, so 110 reads "GREY . " and not the letter n. Keys such as 65
// and 48 fall back to their character.
TEST(KeyText, KeyNamesFromTheTableElseTheCharacter) {
    struct Case {
        int16_t key;
        const char* name;
    };
    const Case cases[] = {{220, "\\"},   {96, "NUMPAD 0"},     {105, "NUMPAD 9"}, {127, "F16"},
                          {192, "`"},    {110, "GREY . "},     {65, "A"},         {48, "0"},
                          {13, "ENTER"}, {145, "SCROLL LOCK"}, {223, "ANY"},      {46, "DELETE"}};
    for (const Case& c : cases) EXPECT_EQ(modMain::KeyName(c.key), c.name) << c.key;
}

// Key 112 with modifiers 7 gives 1000 + 7000 + 112 = 8112.
TEST(KeyText, CaptureBuildsTheCodeAndThePrefixFromTheModifiers) {
    EXPECT_EQ(modMain::KeystrokeCode(65, 1), 2065);
    EXPECT_EQ(modMain::KeystrokeCode(112, 7), 8112);
    const char* prefixes[] = {"",     "Shft-",     "Ctrl-",     "Ctrl-Shft-",
                              "Alt-", "Shft-Alt-", "Ctrl-Alt-", "Ctrl-Alt-"};
    // The index is the modifier bits: 1 Shift, 2 Ctrl, 4 Alt. 6 and 7 share "Ctrl-Alt-", so the
    // text cannot be turned back into a code.
    for (int16_t m = 0; m < 8; ++m) EXPECT_EQ(modMain::ModifierPrefix(m), prefixes[m]) << m;
}

}  // namespace
