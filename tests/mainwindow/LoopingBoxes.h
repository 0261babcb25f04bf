#pragma once
// Message boxes that let the program's loop run while they are open, as a real box does: what
// runs while one is open is the test's (the loop for a while, a signal that comes meanwhile).
// Every box is recorded and answered as win32::ScriptedUi does; a box opened from inside another
// one is recorded and answered at once.

#include <functional>

#include "platform/win32/ScriptedUi.h"

namespace shelltest {

class LoopingBoxes : public win32::ScriptedUi {
  public:
    // Runs while the outermost box is open.
    std::function<void(const Shown& box)> whileOpen;

    win32::MsgBoxResult MsgBox(const std::string& text, win32::MsgBoxButtons buttons,
                               win32::MsgBoxIcon icon, const std::string& title) override {
        const win32::MsgBoxResult answer = ScriptedUi::MsgBox(text, buttons, icon, title);
        if (whileOpen && depth_ == 0) {
            ++depth_;
            struct Leave {
                int& depth;
                ~Leave() { --depth; }
            } leave{depth_};
            whileOpen(Last());
        }
        return answer;
    }

  private:
    int depth_ = 0;
};

}  // namespace shelltest
