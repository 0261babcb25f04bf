// The gauge library's headers come before any Qt header.
#include "gaugelib/UserVistrel.h"
#include "panel/PanelGauge.h"

#include "gaugelib/qt/UserVistrelWidget.h"
#include "panel/qt/PanelViews.h"
#include "platform/agauge/qt/AGaugeWidget.h"
#include "platform/qt/QtFormView.h"

namespace panelqt {

void InstallViews() {
    qtviews::RegisterWidgetFactory(
        "UserVistrel", [](forms::Control& c, QWidget* parent) -> QWidget* {
            return new UserVistrelWidget(static_cast<panel::VistrelControl&>(c).Gauge(), parent);
        });
    agauge::RegisterWidget();
}

}  // namespace panelqt
