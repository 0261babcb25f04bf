/*
 * Holds a label's text and look. A setter returns early on an unchanged value and otherwise stores
 * it before notifying; alignment, border style and back style share the Style notification, so a
 * handler cannot tell from it which of them changed.
 */
#include "platform/forms/Label.h"

namespace forms {

Label::Label(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetTabStop(false);
}

void Label::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    Notify(Prop::Caption);
}

void Label::SetAlignment(int16_t v) {
    if (v == alignment_) return;
    alignment_ = v;
    Notify(Prop::Style);
}

void Label::SetBorderStyle(int16_t v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    Notify(Prop::Style);
}

void Label::SetBackStyle(int16_t v) {
    if (v == backStyle_) return;
    backStyle_ = v;
    Notify(Prop::Style);
}

// The fields are written directly, past the setters, so this level sends no notification for them.
void Label::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const Label*>(&other)) {
        caption_ = o->caption_;
        alignment_ = o->alignment_;
        borderStyle_ = o->borderStyle_;
        backStyle_ = o->backStyle_;
        wordWrap_ = o->wordWrap_;
    }
}

}  // namespace forms
