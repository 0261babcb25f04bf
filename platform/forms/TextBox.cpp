#include "platform/forms/TextBox.h"

#include <algorithm>

namespace forms {

TextBox::TextBox(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
}

void TextBox::SetText(std::string v) {
    if (maxLength_ > 0 && static_cast<int32_t>(v.size()) > maxLength_) v.resize(maxLength_);
    if (v == text_) return;
    text_ = std::move(v);
    // The caret goes to the start, as after a WM_SETTEXT.
    selStart_ = 0;
    selLength_ = 0;
    Notify(Prop::Text);
    Raise(Change);
}

void TextBox::SetLocked(bool v) {
    if (v == locked_) return;
    locked_ = v;
    Notify(Prop::Locked);
}

void TextBox::SetAlignment(int16_t v) {
    if (v == alignment_) return;
    alignment_ = v;
    Notify(Prop::Style);
}

void TextBox::SetSelStart(int32_t v) {
    selStart_ = std::clamp<int32_t>(v, 0, static_cast<int32_t>(text_.size()));
    selLength_ = std::min<int32_t>(selLength_, static_cast<int32_t>(text_.size()) - selStart_);
}

void TextBox::SetSelLength(int32_t v) {
    selLength_ = std::clamp<int32_t>(v, 0, static_cast<int32_t>(text_.size()) - selStart_);
}

std::string TextBox::SelText() const {
    return text_.substr(selStart_, selLength_);
}

void TextBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const TextBox*>(&other)) {
        locked_ = o->locked_;
        multiLine_ = o->multiLine_;
        maxLength_ = o->maxLength_;
        alignment_ = o->alignment_;
    }
}

void TextBox::UserSetText(std::string v) {
    if (locked_ || !EffectivelyEnabled()) {
        Notify(Prop::Text);  // put the model's text back into the widget
        return;
    }
    SetText(std::move(v));
    selStart_ = static_cast<int32_t>(text_.size());
    // The model may have cut or rewritten what was typed; the widget shows the model's text.
    Notify(Prop::Text);
}

}  // namespace forms
