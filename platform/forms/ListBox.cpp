/*
 * Adds per-entry selection to the shared list: an entry counts as selected when it is the current
 * ListIndex, so no flags are kept.
 */
#include "platform/forms/ListBox.h"

namespace forms {

ListBox::ListBox(Container* parent, std::string name, int16_t index)
    : ListControl(parent, std::move(name), index) {}

bool ListBox::Selected(int16_t index) const {
    CheckIndex(index);
    return index == ListIndex();
}

void ListBox::SetSelected(int16_t index, bool selected) {
    CheckIndex(index);
    // Deselecting an entry that is not the current one changes nothing.
    if (selected)
        SetListIndex(index);
    else if (index == ListIndex())
        SetListIndex(-1);
}

void ListBox::CopyPropertiesFrom(const Control& other) {
    ListControl::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const ListBox*>(&other)) SetSorted(o->Sorted());
}

}  // namespace forms
