#include "platform/forms/ComboBox.h"

#include "platform/vb/Error.h"
#include "platform/win32/Cp1252.h"

namespace forms {

ComboBox::ComboBox(Container* parent, std::string name, int16_t index)
    : ListControl(parent, std::move(name), index) {}

void ComboBox::SetStyle(int16_t v) {
    if (v == style_) return;
    style_ = v;
    Notify(Prop::Style);
}

void ComboBox::SelectionMoved(SelectionCause cause) {
    if (ListIndex() >= 0) {
        text_ = List(ListIndex());
    } else if (style_ == vbComboDropdownList || ListCount() == 0 ||
               cause == SelectionCause::Index) {
        // Selecting no entry empties the edit part too; an entry removed from under an
        // editable box leaves what it shows.
        text_.clear();
    }
    Notify(Prop::Text);
}

void ComboBox::DropStaleSelection() {
    // Text that no longer names the selected entry ends the selection, and the text stays.
    if (ListIndex() < 0 || List(ListIndex()) == text_) return;
    std::string kept = text_;
    SetListIndexSilently(-1);
    text_ = std::move(kept);
}

void ComboBox::SetText(std::string v) {
    if (style_ == vbComboDropdownList) {
        for (int16_t i = 0; i < ListCount(); ++i) {
            if (win32::Cp1252::EqualsNoCase(List(i), v)) {
                SetListIndex(i);
                return;
            }
        }
        if (v.empty()) {
            SetListIndex(-1);
            return;
        }
        vb::Raise(383, "'Text' property is read-only");
    }
    if (v == text_) return;
    text_ = std::move(v);
    DropStaleSelection();
    Notify(Prop::Text);
    Raise(Change);
}

void ComboBox::CopyPropertiesFrom(const Control& other) {
    ListControl::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const ComboBox*>(&other)) {
        style_ = o->style_;
        SetSorted(o->Sorted());
    }
}

void ComboBox::UserSetText(std::string v) {
    if (style_ == vbComboDropdownList || !EffectivelyEnabled()) {
        Notify(Prop::Text);
        return;
    }
    if (v == text_) return;
    text_ = std::move(v);
    // Typing does not select an entry; the selection goes unless the text names it.
    DropStaleSelection();
    Notify(Prop::Text);
    Raise(Change);
}

}  // namespace forms
