#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A label; with an opaque back style and a border it serves as a colour swatch.
class Label : public Control {
  public:
    using ParentType = Container;
    Label(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::Label; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    // 0 left, 1 right, 2 centre.
    int16_t Alignment() const { return alignment_; }
    void SetAlignment(int16_t v);
    // 0 none, 1 fixed single.
    int16_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int16_t v);
    // 0 transparent, 1 opaque.
    int16_t BackStyle() const { return backStyle_; }
    void SetBackStyle(int16_t v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    void CopyPropertiesFrom(const Control& other) override;

  private:
    std::string caption_;
    int16_t alignment_ = 0;
    int16_t borderStyle_ = 0;
    int16_t backStyle_ = 1;
    bool wordWrap_ = false;
};

}  // namespace forms
