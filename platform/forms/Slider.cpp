/*
 * Keeps a position within a range and decides which moves become events. value_ is the current
 * position and changedAt_ the one last settled on, so during a drag UserScroll moves value_ and
 * leaves changedAt_ behind until UserSetValue compares them. SetMin, SetMax and SetValue refuse
 * bad numbers, while user input is clamped.
 */
#include "platform/forms/Slider.h"

#include <algorithm>

#include "platform/vb/Error.h"

namespace forms {

namespace {
[[noreturn]] void Invalid() {
    vb::Raise(380, "Invalid property value");
}
}  // namespace

Slider::Slider(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {}

void Slider::SetMin(int32_t v) {
    if (v > max_) Invalid();
    min_ = v;
    // The track bar pulls its position into the new range without a Change.
    value_ = changedAt_ = std::clamp(value_, min_, max_);
    Notify(Prop::Range);
}

void Slider::SetMax(int32_t v) {
    if (v < min_) Invalid();
    max_ = v;
    value_ = changedAt_ = std::clamp(value_, min_, max_);
    Notify(Prop::Range);
}

void Slider::SetValue(int32_t v) {
    if (v < min_ || v > max_) Invalid();
    if (v == value_) return;
    value_ = changedAt_ = v;
    Notify(Prop::Value);
    Raise(Change);
}

void Slider::SetTickFrequency(int32_t v) {
    tickFrequency_ = v;
    Notify(Prop::Range);
}

void Slider::SetOrientation(int16_t v) {
    if (v == orientation_) return;
    orientation_ = v;
    Notify(Prop::Style);
}

void Slider::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const Slider*>(&other)) {
        min_ = o->min_;
        max_ = o->max_;
        // The source's position is not taken; this slider's own one is fitted into the copied
        // range without an event.
        value_ = changedAt_ = std::clamp(value_, min_, max_);
        smallChange_ = o->smallChange_;
        largeChange_ = o->largeChange_;
        tickFrequency_ = o->tickFrequency_;
        orientation_ = o->orientation_;
    }
}

void Slider::UserScroll(int32_t v) {
    if (!EffectivelyEnabled()) {
        Notify(Prop::Value);
        return;
    }
    v = std::clamp(v, min_, max_);
    value_ = v;
    Raise(Scroll);
}

void Slider::UserSetValue(int32_t v) {
    if (!EffectivelyEnabled()) {
        Notify(Prop::Value);
        return;
    }
    v = std::clamp(v, min_, max_);
    value_ = v;
    // Compares with changedAt_, since a drag has already stored v: dragging from 3 to 7 leaves
    // value_ 7 and changedAt_ 3, so letting go raises Change, while ending back at 3 raises none.
    if (v == changedAt_) return;
    changedAt_ = v;
    Raise(Change);
}

}  // namespace forms
