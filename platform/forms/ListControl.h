#pragma once

#include <string>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

// The list both ComboBox and ListBox keep: items with their ItemData, the selection, sorting.
// Setting ListIndex to another entry raises Click; SetListIndexSilently (the CB_SETCURSEL
// route) moves the selection without any event. Adding, removing and clearing raise nothing.
class ListControl : public Control {
  public:
    ListControl(Container* parent, std::string name, int16_t index);

    // Inserts at index (-1: the end, or the sorted place when Sorted). An index beyond the list
    // raises error 5.
    void AddItem(const std::string& item, int16_t index = -1);
    void RemoveItem(int16_t index);
    void Clear();
    int16_t ListCount() const { return static_cast<int16_t>(items_.size()); }
    // The entry's text; "" outside the list.
    std::string List(int16_t index) const;
    void SetList(int16_t index, std::string text);
    int32_t ItemData(int16_t index) const;
    void SetItemData(int16_t index, int32_t value);
    // Where the last AddItem put its entry (-1 before any).
    int16_t NewIndex() const { return newIndex_; }
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v) { sorted_ = v; }

    int16_t ListIndex() const { return listIndex_; }
    // -1 clears the selection; anything outside -1 .. ListCount-1 raises error 380.
    void SetListIndex(int16_t index);
    void SetListIndexSilently(int16_t index);

    // The user picked an entry.
    void UserSelect(int16_t index);

  protected:
    // Why the selection moved: ListIndex was set, or the entries under it changed.
    enum class SelectionCause { Index, List };
    // The selection moved (the combo's text follows it).
    virtual void SelectionMoved(SelectionCause cause) { (void)cause; }
    void CheckIndex(int16_t index) const;

  private:
    bool MoveSelection(int16_t index);
    struct Item {
        std::string text;
        int32_t data = 0;
    };
    std::vector<Item> items_;
    int16_t listIndex_ = -1;
    int16_t newIndex_ = -1;
    bool sorted_ = false;
};

}  // namespace forms
