#pragma once

#include "platform/forms/Control.h"

namespace forms {

// An option button. Setting Value to True clears the other option buttons of the same
// container and raises Click when it was False; the buttons cleared raise nothing.
class OptionButton : public Control {
  public:
    using ParentType = Container;
    OptionButton(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::OptionButton; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    bool Value() const { return value_; }
    void SetValue(bool v);
    void CopyPropertiesFrom(const Control& other) override;

    // A click selects the button and raises Click, also when it was selected already.
    void UserClick() override;

  private:
    void Select();
    std::string caption_;
    bool value_ = false;
};

}  // namespace forms
