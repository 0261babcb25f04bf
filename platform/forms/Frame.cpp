/*
 * Holds a frame's caption and border style; a setter ignores an unchanged value and otherwise
 * stores it before notifying, so a handler that reads back sees the new one.
 */
#include "platform/forms/Frame.h"

namespace forms {

Frame::Frame(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetTabStop(false);
}

void Frame::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    Notify(Prop::Caption);
}

void Frame::SetBorderStyle(int16_t v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    Notify(Prop::Style);
}

// A source that is not a Frame passes on only what the base class copies.
void Frame::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const Frame*>(&other)) {
        caption_ = o->caption_;
        borderStyle_ = o->borderStyle_;
    }
}

}  // namespace forms
