#pragma once

// A program folder with the main window loaded, the function lists in its text folder, the
// sticks installed as the main window's stick service and only virtual joysticks listed. The
// peer link counts as connected, so polls put their tokens into PollMessage, which starts
// empty; Tokens() takes what came since.

#include <gtest/gtest.h>

#include <string>

#include "input/StickInput.h"
#include "platform/dinput/DirectInput.h"
#include "platform/dinput/VirtualJoystick.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace inputtest {

// Axes of a virtual stick by channel: X, Y, the first slider, Rz.
constexpr int kAxisOfChannel[4] = {0, 1, 6, 5};

// Thirteen-field axis lines with the identity curve and no inversion, and push buttons.
inline std::string StickText(const char* x = "13", const char* y = "14", const char* z = "17",
                             const char* r = "16", const char* nullZone = "0") {
    std::string out;
    const char* names[4] = {"X-Axis", "Y-Axis", "Z-Axis", "R-Axis"};
    const char* codes[4] = {x, y, z, r};
    for (int c = 0; c < 4; ++c)
        out +=
            std::string(names[c]) + ", " + codes[c] + "," + nullZone + ",0,0,1,0,33,66,1,1,1,0\r\n";
    out += "Button-1,230,0,1\r\nButton-2,46,0,1\r\nButton-3,206,0,1\r\nButton-4,207,0,1\r\n";
    for (int k = 5; k <= 15; ++k)
        out += "Button-" + std::to_string(k) + "," + std::to_string(300 + k) + "\r\n";
    return out;
}

class StickFixture : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        for (const char* list : {"anasort.txt", "togsort.txt", "butsort.txt", "encoder.txt"})
            shelltest::WriteFile(
                dir.Native(std::string("txt/") + list),
                shelltest::ReadFile(std::string(SKYREND_SOURCE_DIR) + "/data/txt/" + list));
        input::InstallStickInput();
        ASSERT_TRUE(RunStart());
        shell::G().PeerConnected = true;
        shell::G().PollMessage.clear();
    }
    void TearDown() override {
        input::ResetStickInput();
        ProgramFolder::TearDown();
    }

    void WriteStick(int n, const std::string& text) {
        shelltest::WriteFile(
            dir.Native("Cockpits/Generic/stick/stick" + std::to_string(n) + ".cfg"), text);
    }
    std::string StickFile(int n) {
        return shelltest::ReadFile(
            dir.Native("Cockpits/Generic/stick/stick" + std::to_string(n) + ".cfg"));
    }
    // "Enable joysticks" as the user ticks it.
    void SwitchOn() { Main().chkStick.SetValue(forms::vbChecked); }
    bool On() { return Main().chkStick.Value() == forms::vbChecked; }
    frmCStick* Stick(int16_t n) { return input::Sticks().StickForm(n); }
    bool Polling(int16_t n) {
        frmCStick* s = Stick(n);
        return s && loop.HasTimer(s, 0);
    }
    std::string Tokens() {
        std::string t = shell::G().PollMessage;
        shell::G().PollMessage.clear();
        return t;
    }
    int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : LogLines()) n += l == line;
        return n;
    }

    dinput::OptionsScope joysticks{{.VirtualOnly = true}};
};

}  // namespace inputtest
