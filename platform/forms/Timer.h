#pragma once

#include "platform/forms/Control.h"

namespace forms {

// A timer control: a window timer of its form on the program's message loop. It runs while
// Enabled and Interval > 0 and its form is loaded; setting Interval restarts the period;
// setting Enabled to True when it already is changes nothing. The timer dies with its form.
// Its event is Tick (Basic's Timer event).
class Timer : public Control {
  public:
    using ParentType = Container;
    Timer(Container* parent, std::string name, int16_t index = -1);
    ~Timer() override;
    ControlKind Kind() const override { return ControlKind::Timer; }
    bool Windowless() const override { return true; }

    int32_t Interval() const { return interval_; }
    // 0 .. 65535 ms; other values raise error 380.
    void SetInterval(int32_t ms);
    void SetEnabled(bool v) override;
    bool Running() const;

    void CopyPropertiesFrom(const Control& other) override;
    void OnFormLoad() override;
    void OnFormUnload() override;

    Event<> Tick;

  private:
    void Restart();
    void Stop();
    int32_t interval_ = 0;
    uintptr_t id_;
};

}  // namespace forms
