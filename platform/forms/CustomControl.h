#pragma once

#include "platform/forms/Control.h"

namespace forms {

// The base of a control from another library (a gauge) placed on a form. Its view comes from
// the widget factory registered under TypeName(); Invalidate asks that widget to repaint.
class CustomControl : public Control {
  public:
    using ParentType = Container;
    CustomControl(Container* parent, std::string name, int16_t index = -1)
        : Control(parent, std::move(name), index) {}
    ControlKind Kind() const override { return ControlKind::Custom; }

    void Invalidate() { Notify(Prop::Drawing); }
};

}  // namespace forms
