#pragma once
// The Qt objects behind one form view, shared by the files that make its widgets
// (QtWidgetFactory.cpp), push the model's state into them (QtContentSync.cpp) and turn what Qt
// reports into the form's events (QtEventBridge.cpp). Only the view's own files include it.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <map>
#include <optional>

#include "platform/forms/Form.h"

class QAction;
class QEvent;
class QEventLoop;
class QMainWindow;
class QMenu;
class QWidget;

namespace forms {
class TabStrip;
}

namespace qtviews {

// It outlives the model's view object until the event loop releases it, and does nothing once
// detached.
class FormWindowController : public QObject {
  public:
    explicit FormWindowController(forms::Form& form);
    ~FormWindowController() override;
    void Detach();

    forms::Form* form = nullptr;
    QMainWindow* window = nullptr;
    QWidget* client = nullptr;
    std::map<const forms::Control*, QWidget*> widgets;
    std::map<QObject*, forms::Control*> controlOf;
    std::map<const forms::Menu*, QAction*> actions;
    QEventLoop* modalLoop = nullptr;
    const QEvent* lastKey = nullptr;
    // When the model raised the window itself: the activation Qt reports for that is its echo.
    QElapsedTimer ownActivation;
    // The height the window was given for its menu bar.
    int menuOffset = 0;
    // Where the window's frame is to stand, until the window system has told its frame: a
    // window mapped before its frame is known is placed by its inner area, with the title bar
    // above the place (off the screen at its top), and is moved once the frame is known.
    std::optional<QPoint> framePlace;
    ulong lastKeyTime = 0;

    void Build();

    // The widgets and menus (QtWidgetFactory.cpp).
    void MakeWidget(forms::Control& c);
    void DropWidget(forms::Control& c);
    void BuildMenus(const forms::Menu* excluded = nullptr);
    void AddMenuItems(QMenu* into, const forms::MenuHolder& holder, const forms::Menu* excluded);

    // The model's state into the widgets and the window (QtContentSync.cpp).
    void SyncCommon(forms::Control& c, forms::Prop p);
    void SyncEnabled(forms::Control& c, QWidget* w);
    void SyncContent(forms::Control& c);
    void SyncFormGeometry();
    QPoint FramePlaceFor(QPoint wanted, QSize inner) const;
    QPoint FramePlaceFor(QPoint wanted) const;
    bool FrameKnown() const;
    void TellPlace(QPoint place, QPoint wanted);
    void ShowAtFormPlace();
    bool PlaceByKnownFrame();
    void AwaitFrame();
    // The window kept in front of its owner's (the form's Owner), by the window system and by
    // raising it again whenever another of the program's windows comes to the front.
    void ApplyOwner();
    void ToFront();
    void SyncForm(forms::Prop p);
    void SyncChildrenVisibility(forms::TabStrip& t);
    void LayoutStatusBars();
    void SyncTabOrder();
    bool ShouldShow(const forms::Control& c) const;
    void SyncMenu(forms::Menu& m);

    // What the user does, into the model (QtEventBridge.cpp).
    void ConnectSignals(QWidget* w, forms::Control& c);
    void ConnectEditText(QWidget* edit, forms::Control& c);
    QAction* MakeAction(forms::Menu& m, QObject* parent);
    void RunModal();
    void Watch(QWidget* w, forms::Control& c);

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    bool FilterEvent(QObject* obj, QEvent* ev);
    bool CloseEvent(QObject* obj, QEvent* ev);
    void ActivateEvent(QObject* obj);
    void MoveOrResizeEvent(QObject* obj);
    void WindowStateEvent(QObject* obj);
    bool KeyEvent(QObject* obj, QEvent* ev);
    bool MouseEvent(QObject* obj, QEvent* ev);
};

}  // namespace qtviews
