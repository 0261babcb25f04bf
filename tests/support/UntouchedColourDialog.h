#pragma once
// The dialogs as a user who opens the colour dialog and presses OK without touching anything:
// the colour dialog answers exactly the colour it was opened on; every other box and dialog is
// scripted.

#include "platform/win32/ScriptedUi.h"

namespace testsupport {

class UntouchedColourDialog : public win32::ScriptedUi {
  public:
    std::optional<win32::ColorRef> ChooseColor(win32::ColorRef initial) override {
        ScriptedUi::ChooseColor(initial);
        return initial;
    }
};

}  // namespace testsupport
