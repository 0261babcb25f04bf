/*
 * Keeps the entries, the selected position and the place of the last insertion in step as the list
 * changes. A change to the entries is stored first, then notified, and SelectionMoved comes last
 * where the selected entry is affected. Selection requests all pass through MoveSelection, and
 * SetListIndex raises Click on top when it reports a real move.
 */
#include "platform/forms/ListControl.h"

#include "platform/vb/Error.h"
#include "platform/win32/Cp1252.h"

namespace forms {

ListControl::ListControl(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
}

void ListControl::CheckIndex(int16_t index) const {
    if (index < 0 || index >= ListCount()) vb::Raise(381, "Invalid property array index");
}

void ListControl::AddItem(const std::string& item, int16_t index) {
    if (index < -1 || index > ListCount()) vb::Raise(vb::err::InvalidProcedureCall);
    // The cap keeps the count and the positions within int16_t, whose largest value is 32767.
    if (items_.size() >= 32767) vb::Raise(vb::err::OutOfMemory);
    size_t at = items_.size();
    // An explicit index wins over sorting, so a sorted list can be put out of order this way.
    if (index >= 0) {
        at = static_cast<size_t>(index);
    } else if (sorted_) {
        // Sorted lists compare without regard to case; equal entries keep their order.
        std::string key = win32::Cp1252::ToLower(item);
        // Adding B to b, d passes b, because an equal key does not stop the scan, and lands at 1.
        at = 0;
        while (at < items_.size() && win32::Cp1252::ToLower(items_[at].text) <= key) ++at;
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), Item{item, 0});
    newIndex_ = static_cast<int16_t>(at);
    // An insertion at or before the selection pushes the selected entry down: with 2 selected,
    // adding at 2 makes it 3. It is still the same entry, so SelectionMoved is not called.
    if (listIndex_ >= 0 && static_cast<int16_t>(at) <= listIndex_) ++listIndex_;
    Notify(Prop::List);
}

void ListControl::RemoveItem(int16_t index) {
    if (index < 0 || index >= ListCount()) vb::Raise(vb::err::InvalidProcedureCall);
    items_.erase(items_.begin() + index);
    // Must be taken before listIndex_ is reset below, since it is needed again after the
    // notification.
    bool selectionGone = index == listIndex_;
    if (selectionGone)
        listIndex_ = -1;
    else if (index < listIndex_)
        --listIndex_;
    Notify(Prop::List);
    if (selectionGone) SelectionMoved(SelectionCause::List);
}

void ListControl::Clear() {
    items_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
    Notify(Prop::List);
    SelectionMoved(SelectionCause::List);
}

std::string ListControl::List(int16_t index) const {
    if (index < 0 || index >= ListCount()) return {};
    return items_[index].text;
}

void ListControl::SetList(int16_t index, std::string text) {
    CheckIndex(index);
    items_[index].text = std::move(text);
    Notify(Prop::List);
    if (index == listIndex_) SelectionMoved(SelectionCause::List);
}

int32_t ListControl::ItemData(int16_t index) const {
    CheckIndex(index);
    return items_[index].data;
}

void ListControl::SetItemData(int16_t index, int32_t value) {
    CheckIndex(index);
    items_[index].data = value;
}

bool ListControl::MoveSelection(int16_t index) {
    if (index < -1 || index >= ListCount()) vb::Raise(380, "Invalid property value");
    if (index == listIndex_) return false;
    listIndex_ = index;
    Notify(Prop::ListIndex);
    SelectionMoved(SelectionCause::Index);
    return true;
}

void ListControl::SetListIndex(int16_t index) {
    if (MoveSelection(index)) Raise(Click);
}

void ListControl::SetListIndexSilently(int16_t index) {
    MoveSelection(index);
}

void ListControl::UserSelect(int16_t index) {
    if (!EffectivelyEnabled() || index < -1 || index >= ListCount()) {
        // The selection stays as it was, but announcing it lets a view that already shows the
        // user's pick go back.
        Notify(Prop::ListIndex);
        return;
    }
    SetListIndex(index);
}

}  // namespace forms
