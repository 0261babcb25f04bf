#pragma once
// Where a dialog opens: on the screen, and near the window it was opened from. A position kept
// from another session or another screen (a stored main-window place, a panel larger than the
// screen) must never put a dialog where part of it cannot be reached.

#include <optional>
#include <string_view>

namespace forms {

class Control;
class Form;

// A rectangle of the screen, in twips.
struct ScreenRect {
    float left = 0, top = 0, width = 0, height = 0;
};

// The form's own rectangle.
ScreenRect RectOf(const Form& form);
// A control's rectangle on the screen: its form's inner area is the form less its borders,
// caption and menu bar.
ScreenRect RectOf(const Control& control);

// Moves the form so that the whole of it lies on the screen; a form larger than the screen keeps
// its top-left corner on it.
void KeepOnScreen(Form& form);

// Places the form beside the rectangle, top edges level: to its right when it fits on the screen
// there, else to its left, else below it, else above it, else over it; then on the screen.
void PlaceBeside(Form& form, const ScreenRect& anchor);

// Places the form centred across the rectangle, top edges level, then on the screen.
void PlaceCentredOn(Form& form, const ScreenRect& anchor);

// Places the form just above the rectangle, centred across it (a dialog over the button that
// opened it); below it where the screen has no room above; then on the screen.
void PlaceOver(Form& form, const ScreenRect& anchor);

// The rectangle of the loaded and shown form of that name (a dialog's opener), if there is one.
std::optional<ScreenRect> ShownFormRect(std::string_view name);

}  // namespace forms
