#include "platform/qt/QtRuntime.h"

#include <QCoreApplication>

#include "platform/forms/Forms.h"
#include "platform/forms/Screen.h"
#include "platform/qt/QtFormView.h"

namespace qtviews {

QtRuntime::QtRuntime() {
    win32::SetLoop(&loop_);
    win32::SetUi(&ui_);
    InstallQtViews();
}

QtRuntime::~QtRuntime() {
    forms::Forms::UnloadAll();
    forms::Forms::SetViewFactory(nullptr);
    forms::Screen::SetHooks({});
    // Windows and notifiers released from the loop go before the loop does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    win32::SetUi(nullptr);
    win32::SetLoop(nullptr);
}

}  // namespace qtviews
