// The gauge library's headers come before any Qt header: they use "slots" as a name.
#include "editor/VistrelControl.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "editor/qt/EditorViews.h"
#include "gaugelib/qt/UserVistrelWidget.h"
#include "platform/qt/QtFormView.h"

namespace editorqt {

namespace {

// Holds the gauge for as long as its widget lives: Qt releases widgets from its event loop,
// after the form that made them may be gone. Declared before the widget base, so it is
// destroyed after it.
struct GaugeKeeper {
    std::shared_ptr<UserVistrel> gauge;
};

class HostedGaugeWidget : private GaugeKeeper, public UserVistrelWidget {
  public:
    HostedGaugeWidget(std::shared_ptr<UserVistrel> gauge, QWidget* parent)
        : GaugeKeeper{std::move(gauge)}, UserVistrelWidget(*GaugeKeeper::gauge, parent) {}
};

}  // namespace

void RegisterEditorWidgets() {
    qtviews::RegisterWidgetFactory(
        VistrelControl::kProgId, [](forms::Control& control, QWidget* parent) -> QWidget* {
            return new HostedGaugeWidget(static_cast<VistrelControl&>(control).SharedGauge(),
                                         parent);
        });
}

uint32_t DisplayFrameInterval() {
    QScreen* screen = QGuiApplication::primaryScreen();
    double rate = screen ? screen->refreshRate() : 0.0;
    if (!std::isfinite(rate) || rate < 1.0) rate = 60.0;
    return static_cast<uint32_t>(std::clamp(std::lround(1000.0 / rate), 4L, 100L));
}

}  // namespace editorqt
