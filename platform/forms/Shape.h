#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A shape: a rectangle (0), square (1), oval (2), circle (3), rounded rectangle (4) or
// rounded square (5), drawn in its fill colour (fill style 0 solid, 1 transparent).
class Shape : public Control {
  public:
    using ParentType = Container;
    Shape(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::Shape; }

    int16_t ShapeType() const { return shape_; }
    void SetShapeType(int16_t v);
    int32_t FillColor() const { return fillColor_; }
    void SetFillColor(int32_t c);
    int16_t FillStyle() const { return fillStyle_; }
    void SetFillStyle(int16_t v);
    int32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(int32_t c);
    void CopyPropertiesFrom(const Control& other) override;

  private:
    int16_t shape_ = 0;
    int32_t fillColor_ = 0;
    int16_t fillStyle_ = 1;
    int32_t borderColor_ = 0;
};

}  // namespace forms
