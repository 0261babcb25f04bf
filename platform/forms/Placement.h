#pragma once
// Where a dialog opens: on the screen, and near the window it was opened from. A position kept
// from another session or another screen (a stored main-window place, a panel larger than the
// screen) must never put a dialog where part of it cannot be reached.

#include <optional>
#include <string_view>

namespace forms {

class Form;

// A rectangle of the screen, in twips.
struct ScreenRect {
    float left = 0, top = 0, width = 0, height = 0;
};

// The form's own rectangle.
ScreenRect RectOf(const Form& form);

// Moves the form so that the whole of it lies on the screen; a form larger than the screen keeps
// its top-left corner on it.
void KeepOnScreen(Form& form);

// Places the form beside the rectangle, top edges level: to its right when it fits on the screen
// there, else to its left, else below it, else above it, else over it; then on the screen.
void PlaceBeside(Form& form, const ScreenRect& anchor);

// Places the form centred across the rectangle, top edges level, then on the screen.
void PlaceCentredOn(Form& form, const ScreenRect& anchor);

// The rectangle of the loaded and shown form of that name (a dialog's opener), if there is one.
std::optional<ScreenRect> ShownFormRect(std::string_view name);

}  // namespace forms
