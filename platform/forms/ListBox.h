#pragma once

#include "platform/forms/ListControl.h"

namespace forms {

// A single-selection list box; Text is the selected entry ("" with none).
class ListBox : public ListControl {
  public:
    using ParentType = Container;
    ListBox(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::ListBox; }

    std::string Text() const { return List(ListIndex()); }
    bool Selected(int16_t index) const;
    // Selecting an entry is setting ListIndex (raises Click); deselecting the selected one
    // clears the selection.
    void SetSelected(int16_t index, bool selected);
    void CopyPropertiesFrom(const Control& other) override;
};

}  // namespace forms
