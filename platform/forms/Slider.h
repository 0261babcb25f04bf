#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A slider (track bar). Setting Value raises Change when it changes, from code too; a drag
// raises Scroll on every step and Change when the value settles. Min above Max, and a Value
// outside Min .. Max, raise error 380 and change nothing. A vertical slider grows downwards.
class Slider : public Control {
  public:
    using ParentType = Container;
    Slider(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::Slider; }

    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    void SetMin(int32_t v);
    void SetMax(int32_t v);
    int32_t Value() const { return value_; }
    void SetValue(int32_t v);
    int32_t SmallChange() const { return smallChange_; }
    void SetSmallChange(int32_t v) { smallChange_ = v; }
    int32_t LargeChange() const { return largeChange_; }
    void SetLargeChange(int32_t v) { largeChange_ = v; }
    int32_t TickFrequency() const { return tickFrequency_; }
    void SetTickFrequency(int32_t v);
    // 0 horizontal, 1 vertical.
    int16_t Orientation() const { return orientation_; }
    void SetOrientation(int16_t v);
    void CopyPropertiesFrom(const Control& other) override;

    Event<> Change;
    Event<> Scroll;

    // The user is dragging the thumb to v.
    void UserScroll(int32_t v);
    // The user moved the slider to v and let go (a key, a page click, the end of a drag).
    void UserSetValue(int32_t v);

  private:
    int32_t min_ = 0;
    int32_t max_ = 10;
    int32_t value_ = 0;
    int32_t changedAt_ = 0;  // the value the last Change reported
    int32_t smallChange_ = 1;
    int32_t largeChange_ = 5;
    int32_t tickFrequency_ = 1;
    int16_t orientation_ = 0;
};

}  // namespace forms
