// The gauge library's headers come before any Qt header.
#include "gaugelib/UserVistrel.h"
#include "panel/PanelGauge.h"

#include "gaugelib/qt/UserVistrelWidget.h"
#include "panel/qt/PanelViews.h"
#include "platform/agauge/qt/AGaugeWidget.h"
#include "platform/qt/QtFormView.h"

namespace panelqt {

namespace {

// The form's view releases its window from the loop, which can be after the form and its
// controls have gone; the gauge's widget must never outlive the gauge it shows, so the control
// takes it down with itself.
class VistrelWidget : public UserVistrelWidget {
  public:
    VistrelWidget(panel::VistrelControl& c, QWidget* parent)
        : UserVistrelWidget(c.Gauge(), parent), control_(&c) {
        c.SetOnDestroy([this] {
            control_ = nullptr;
            delete this;
        });
    }
    ~VistrelWidget() override {
        if (control_) control_->SetOnDestroy(nullptr);
    }

  private:
    panel::VistrelControl* control_;
};

}  // namespace

void InstallViews() {
    qtviews::RegisterWidgetFactory(
        "UserVistrel", [](forms::Control& c, QWidget* parent) -> QWidget* {
            return new VistrelWidget(static_cast<panel::VistrelControl&>(c), parent);
        });
    agauge::RegisterWidget();
}

}  // namespace panelqt
