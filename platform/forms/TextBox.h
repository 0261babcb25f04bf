#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A text box. Setting Text to a different text raises Change, from code as from typing; a
// Change handler that writes the box again raises a nested Change.
class TextBox : public Control {
  public:
    using ParentType = Container;
    TextBox(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::TextBox; }

    const std::string& Text() const { return text_; }
    void SetText(std::string v);
    bool Locked() const { return locked_; }
    void SetLocked(bool v);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool v) { multiLine_ = v; }
    // Limits what the user types (0: no limit); text set from code is cut to it too.
    int32_t MaxLength() const { return maxLength_; }
    void SetMaxLength(int32_t v) { maxLength_ = v; }
    // 0 left, 1 right, 2 centre.
    int16_t Alignment() const { return alignment_; }
    void SetAlignment(int16_t v);
    int32_t SelStart() const { return selStart_; }
    void SetSelStart(int32_t v);
    int32_t SelLength() const { return selLength_; }
    void SetSelLength(int32_t v);
    std::string SelText() const;
    void CopyPropertiesFrom(const Control& other) override;

    Event<> Change;

    // The user edited the text (ignored while locked or disabled).
    void UserSetText(std::string v);

  private:
    std::string text_;
    bool locked_ = false;
    bool multiLine_ = false;
    int32_t maxLength_ = 0;
    int16_t alignment_ = 0;
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
};

}  // namespace forms
