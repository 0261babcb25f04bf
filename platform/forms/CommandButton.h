#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A push button. SetValue(true) (Basic's "cmd.Value = True") presses it from code: Click runs
// at once.
class CommandButton : public Control {
  public:
    using ParentType = Container;
    CommandButton(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::CommandButton; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    // The image of a graphical button (a file path; "" none).
    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string path);
    bool Value() const { return false; }
    void SetValue(bool pressed);
    // Makes the button the one Enter (Default) or Escape (Cancel) presses on its form.
    void SetDefault(bool v);
    void SetCancel(bool v);
    bool Default() const;
    bool Cancel() const;
    void CopyPropertiesFrom(const Control& other) override;

  private:
    std::string caption_;
    std::string picture_;
};

}  // namespace forms
