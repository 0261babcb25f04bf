#pragma once
// The dialogs as a user who opens the font dialog and presses OK without touching anything: the
// font dialog answers exactly what it was opened with; every other box and dialog is scripted.

#include "platform/win32/ScriptedUi.h"

namespace testsupport {

class UntouchedFontDialog : public win32::ScriptedUi {
  public:
    std::optional<win32::FontChoice> ChooseFont(const win32::FontChoice& initial) override {
        ScriptedUi::ChooseFont(initial);
        return initial;
    }
};

}  // namespace testsupport
