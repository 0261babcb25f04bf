#pragma once
// The Qt widget of each kind of control. The widgets only draw; the controller
// (FormWindowController.h) connects them to the model and keeps them up to date.

#include <QWidget>

#include "platform/forms/Control.h"

class QResizeEvent;
class QTabBar;

namespace qtviews {

class CompactTabStyle;

// A tab strip: the bar on top; the children sit on the widget itself.
class TabWidget : public QWidget {
  public:
    explicit TabWidget(QWidget* parent);
    QTabBar* bar;

    // Every tab in view: a row of tabs wider than the strip closes up, then takes a smaller
    // font (down to 7 points), rather than scroll buttons that hide the last tabs.
    void FitTabs();

  private:
    CompactTabStyle* compact = nullptr;

  protected:
    void resizeEvent(QResizeEvent*) override;
};

// A new widget for the control, under the parent; none for a control without a window (a
// timer, a socket).
QWidget* NewControlWidget(forms::Control& c, QWidget* parent);

// A widget that draws its control itself stops reading it: the control is going while the
// widget waits for the event loop to release it.
void DetachControlWidget(QWidget* w);

}  // namespace qtviews
