/*
 * Implements a push button that holds its own caption and picture, while the form remembers which
 * button is its default and which its cancel button. Both roles are therefore set and read through
 * the parent form; without one the role setters do nothing and the getters give false.
 */
#include "platform/forms/CommandButton.h"

#include "platform/forms/Form.h"

namespace forms {

CommandButton::CommandButton(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {}

void CommandButton::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    Notify(Prop::Caption);
}

void CommandButton::SetPicture(std::string path) {
    if (path == picture_) return;
    picture_ = std::move(path);
    Notify(Prop::Picture);
}

void CommandButton::SetValue(bool pressed) {
    if (pressed) Raise(Click);
}

void CommandButton::SetDefault(bool v) {
    Form* f = ParentForm();
    if (!f) return;
    // Clearing takes the role away only if this button holds it, so another button's role
    // survives.
    if (v)
        f->SetDefaultButton(this);
    else if (f->DefaultButton() == this)
        f->SetDefaultButton(nullptr);
    Notify(Prop::Style);
}

void CommandButton::SetCancel(bool v) {
    Form* f = ParentForm();
    if (!f) return;
    if (v)
        f->SetCancelButton(this);
    else if (f->CancelButton() == this)
        f->SetCancelButton(nullptr);
}

bool CommandButton::Default() const {
    Form* f = ParentForm();
    return f && f->DefaultButton() == this;
}

bool CommandButton::Cancel() const {
    Form* f = ParentForm();
    return f && f->CancelButton() == this;
}

void CommandButton::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const CommandButton*>(&other)) {
        // The Default and Cancel roles stay with the first element, since the form holds them.
        caption_ = o->caption_;
        picture_ = o->picture_;
    }
}

}  // namespace forms
