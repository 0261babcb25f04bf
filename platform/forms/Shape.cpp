/*
 * Holds a shape's type, fill and border colour, and keeps the control out of the tab order. A
 * setter ignores an unchanged value and otherwise stores it before notifying.
 */
#include "platform/forms/Shape.h"

namespace forms {

Shape::Shape(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetTabStop(false);
}

void Shape::SetShapeType(int16_t v) {
    if (v == shape_) return;
    shape_ = v;
    Notify(Prop::Style);
}

void Shape::SetFillColor(int32_t c) {
    if (c == fillColor_) return;
    fillColor_ = c;
    Notify(Prop::Colors);
}

void Shape::SetFillStyle(int16_t v) {
    if (v == fillStyle_) return;
    fillStyle_ = v;
    // The fill style is announced as Colors, not Style, so a handler has to refresh the whole fill
    // on Colors.
    Notify(Prop::Colors);
}

void Shape::SetBorderColor(int32_t c) {
    if (c == borderColor_) return;
    borderColor_ = c;
    Notify(Prop::Colors);
}

void Shape::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const Shape*>(&other)) {
        shape_ = o->shape_;
        fillColor_ = o->fillColor_;
        fillStyle_ = o->fillStyle_;
        borderColor_ = o->borderColor_;
    }
}

}  // namespace forms
