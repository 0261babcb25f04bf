/*
 * Keeps a check box's caption and value, and tells the view of a new value before Click runs. An
 * enabled box's user click goes through SetValue, the same path code takes.
 */
#include "platform/forms/CheckBox.h"

#include "platform/vb/Error.h"

namespace forms {

CheckBox::CheckBox(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {}

void CheckBox::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    Notify(Prop::Caption);
}

void CheckBox::SetValue(int16_t v) {
    if (v < 0 || v > 2) vb::Raise(380, "Invalid property value");
    if (v == value_) return;
    value_ = v;
    Notify(Prop::Value);
    Raise(Click);
}

void CheckBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const CheckBox*>(&other)) caption_ = o->caption_;
}

void CheckBox::UserClick() {
    if (!EffectivelyEnabled()) {
        // The value is unchanged; the notice lets a view that already flipped its widget show the
        // model's value again.
        Notify(Prop::Value);
        return;
    }
    SetValue(value_ == vbChecked ? vbUnchecked : vbChecked);
}

}  // namespace forms
