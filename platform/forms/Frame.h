#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A frame around other controls. A disabled frame disables its children for the user; their
// own Enabled properties keep their values.
class Frame : public Control, public Container {
  public:
    using ParentType = Container;
    Frame(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::Frame; }
    Form* OwnerForm() override { return ParentForm(); }
    bool ChildrenEnabled() const override { return EffectivelyEnabled(); }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    int16_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int16_t v);
    void CopyPropertiesFrom(const Control& other) override;

  private:
    std::string caption_;
    int16_t borderStyle_ = 1;
};

}  // namespace forms
