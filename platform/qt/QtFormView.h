#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/forms/Form.h"

class QAction;
class QEventLoop;
class QMainWindow;
class QMenu;
class QWidget;

namespace qtviews {

// From now on every form gets a Qt window when it is first shown.
void InstallQtViews();

// The widget of a control of another library (a gauge), made for its TypeName. The factory's
// widget keeps itself up to date; the view places, shows and enables it.
using WidgetFactory = std::function<QWidget*(forms::Control& control, QWidget* parent)>;
void RegisterWidgetFactory(const std::string& typeName, WidgetFactory factory);

class FormWindowController;

// The Qt view of one form: a window at the form's place (15 twips per pixel) holding a widget
// per control. Model changes are pushed to the widgets with their signals blocked; what the
// user does reaches the model through its User* members, so no change travels back as a second
// event. The Qt objects are released from the event loop, never under a running handler.
class QtFormView : public forms::FormView {
  public:
    explicit QtFormView(forms::Form& form);
    ~QtFormView() override;

    QMainWindow* Window() const;
    QWidget* WidgetOf(const forms::Control& control) const;
    QAction* ActionOf(const forms::Menu& menu) const;

    void FormChanged(forms::Prop p) override;
    void ControlChanged(forms::Control& c, forms::Prop p) override;
    void ControlAdded(forms::Control& c) override;
    void ControlRemoved(forms::Control& c) override;
    void MenuChanged(forms::Menu& m) override;
    void MenuAdded(forms::Menu& m) override;
    void MenuRemoved(forms::Menu& m) override;
    void PopupMenu(forms::Menu& m) override;
    void RunModal() override;

  private:
    FormWindowController* controller_;
};

}  // namespace qtviews
