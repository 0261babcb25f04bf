#pragma once

#include "platform/forms/ListControl.h"

namespace forms {

constexpr int16_t vbComboDropdown = 0;
constexpr int16_t vbComboSimple = 1;
constexpr int16_t vbComboDropdownList = 2;

// A combo box. In the drop-down list style the text is the selected entry, and setting Text
// selects the entry of that text (case-insensitive; raises Click), or raises error 383 when
// there is none. In the editable styles setting Text raises Change, and a text other than the
// selected entry's leaves no entry selected; selecting no entry (ListIndex -1) empties the text.
class ComboBox : public ListControl {
  public:
    using ParentType = Container;
    ComboBox(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::ComboBox; }

    int16_t Style() const { return style_; }
    void SetStyle(int16_t v);
    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    void CopyPropertiesFrom(const Control& other) override;

    Event<> Change;

    // The user typed into the edit part (editable styles).
    void UserSetText(std::string v);

  protected:
    void SelectionMoved(SelectionCause cause) override;

  private:
    void DropStaleSelection();
    int16_t style_ = vbComboDropdown;
    std::string text_;
};

}  // namespace forms
