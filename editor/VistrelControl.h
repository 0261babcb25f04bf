#pragma once
// A 3D gauge control placed on a form: the form model's control that owns a UserVistrel. Its
// Height and Width are the control's size on the form (twips); the gauge keeps its own sizes.
// A Qt program shows it through the widget registered under its type name.

#include <memory>
#include <string>

#include "gaugelib/UserVistrel.h"
#include "platform/forms/CustomControl.h"

class VistrelControl : public forms::CustomControl {
  public:
    using ParentType = forms::Container;
    // The type name the editor creates its gauge controls by.
    static constexpr const char* kProgId = "VistrelE.UserVistrel";

    VistrelControl(forms::Container* parent, std::string name, int16_t index = -1)
        : CustomControl(parent, std::move(name), index), gauge_(std::make_shared<UserVistrel>()) {}
    std::string TypeName() const override { return kProgId; }

    UserVistrel& Gauge() const { return *gauge_; }
    // The gauge is shared with the widget that shows it, which Qt may release after the form.
    const std::shared_ptr<UserVistrel>& SharedGauge() const { return gauge_; }

  private:
    std::shared_ptr<UserVistrel> gauge_;
};
