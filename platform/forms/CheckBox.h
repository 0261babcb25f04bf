#pragma once

#include "platform/forms/Control.h"

namespace forms {

constexpr int16_t vbUnchecked = 0;
constexpr int16_t vbChecked = 1;
constexpr int16_t vbGrayed = 2;

// A check box. Setting Value raises Click when the value changes (from code too); setting
// the value it already has raises nothing.
class CheckBox : public Control {
  public:
    using ParentType = Container;
    CheckBox(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::CheckBox; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    int16_t Value() const { return value_; }
    // 0, 1 or 2; other values raise error 380.
    void SetValue(int16_t v);
    void CopyPropertiesFrom(const Control& other) override;

    // A click: grey and unchecked become checked, checked becomes unchecked.
    void UserClick() override;

  private:
    std::string caption_;
    int16_t value_ = vbUnchecked;
};

}  // namespace forms
