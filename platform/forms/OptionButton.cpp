/*
 * Choosing a button switches off the others in its container. Setting the value and a user's click
 * both go through Select, which notifies but raises no event; the caller raises Click afterwards,
 * so its handler finds the group already settled.
 */
#include "platform/forms/OptionButton.h"

namespace forms {

OptionButton::OptionButton(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {}

void OptionButton::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    Notify(Prop::Caption);
}

void OptionButton::Select() {
    if (Parent()) {
        for (Control* c : Parent()->Controls()) {
            auto* o = dynamic_cast<OptionButton*>(c);
            if (o && o != this && o->value_) {
                o->value_ = false;
                o->Notify(Prop::Value);
            }
        }
    }
    value_ = true;
    Notify(Prop::Value);
}

void OptionButton::SetValue(bool v) {
    if (v == value_) return;
    // Clearing a button chooses no other one, so the group may be left with none on, and no Click
    // is raised.
    if (!v) {
        value_ = false;
        Notify(Prop::Value);
        return;
    }
    Select();
    Raise(Click);
}

void OptionButton::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    // The value is left out, so a copy does not take over the source's selection.
    if (auto* o = dynamic_cast<const OptionButton*>(&other)) caption_ = o->caption_;
}

void OptionButton::UserClick() {
    if (!EffectivelyEnabled()) {
        Notify(Prop::Value);
        return;
    }
    if (value_)
        Notify(Prop::Value);  // a widget that untoggled itself on the click shows the tick again
    else
        Select();
    Raise(Click);
}

}  // namespace forms
