/*
 * Works out where a form should open relative to a rectangle in screen twips, and moves it there.
 * RectOf and ShownFormRect supply such rectangles, and the Place functions pick a corner from
 * them. They all finish in MoveTo, which clamps that corner to the screen, so a Place function
 * tests only the direction it is choosing and leaves the other axis to the clamp.
 */
#include "platform/forms/Placement.h"

#include <algorithm>

#include "platform/forms/Control.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Screen.h"

namespace forms {

namespace {

// The lower bound is applied last so that it wins when the form is larger than the room: start 50,
// size 1200, room 1000 gives -200, then 0.
float Within(float start, float size, float room) {
    return std::max(0.0f, std::min(start, room - size));
}

void MoveTo(Form& form, float left, float top) {
    const float l = Within(left, form.Width(), Screen::Width());
    const float t = Within(top, form.Height(), Screen::Height());
    if (l != form.Left() || t != form.Top()) form.Move(l, t, form.Width(), form.Height());
}

}  // namespace

ScreenRect RectOf(const Form& form) {
    return {form.Left(), form.Top(), form.Width(), form.Height()};
}

ScreenRect RectOf(const Control& control) {
    ScreenRect r{control.Left(), control.Top(), control.Width(), control.Height()};
    Container* parent = control.Parent();
    if (auto* inner = dynamic_cast<Control*>(parent)) {
        // Recursion adds up the positions of nested containers until the parent is a form.
        const ScreenRect outer = RectOf(*inner);
        r.left += outer.left;
        r.top += outer.top;
    } else if (auto* form = dynamic_cast<Form*>(parent)) {
        // Side borders are taken as equal, and the bottom one as the same: width 6000 with 5880
        // inside gives 60. With height 5000 and 4500 inside, 440 remains above the inner area for
        // the top border, caption and menu bar.
        const float border = (form->Width() - form->ScaleWidth()) / 2;
        r.left += form->Left() + border;
        r.top += form->Top() + form->Height() - form->ScaleHeight() - border;
    }
    return r;
}

void KeepOnScreen(Form& form) {
    MoveTo(form, form.Left(), form.Top());
}

void PlaceBeside(Form& form, const ScreenRect& a) {
    const float w = form.Width(), h = form.Height();
    const float right = a.left + a.width, below = a.top + a.height;
    if (right + w <= Screen::Width())
        MoveTo(form, right, a.top);
    else if (a.left - w >= 0)
        MoveTo(form, a.left - w, a.top);
    else if (below + h <= Screen::Height())
        MoveTo(form, a.left, below);
    else if (a.top - h >= 0)
        MoveTo(form, a.left, a.top - h);
    else
        MoveTo(form, a.left, a.top);
}

void PlaceCentredOn(Form& form, const ScreenRect& a) {
    MoveTo(form, a.left + a.width / 2 - form.Width() / 2, a.top);
}

void PlaceOver(Form& form, const ScreenRect& a) {
    const float left = a.left + a.width / 2 - form.Width() / 2;
    if (a.top - form.Height() >= 0)
        MoveTo(form, left, a.top - form.Height());
    else
        MoveTo(form, left, a.top + a.height);
}

std::optional<ScreenRect> ShownFormRect(std::string_view name) {
    for (const Form* f : Forms::Loaded())
        if (f->Name() == name && f->Visible()) return RectOf(*f);
    return std::nullopt;
}

}  // namespace forms
