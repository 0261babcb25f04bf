/*
 * Connects a form model to its Qt window. QtFormView receives the model's notifications and passes
 * them to a FormWindowController, which holds the window and the maps from controls and menus to
 * their Qt objects. The controller can outlive the view, since it is deleted from the event loop;
 * a null form marks it as detached, and the change notifications do nothing then. InstallQtViews
 * makes this view the one forms get and supplies the screen's size and pointer.
 */
#include "platform/qt/QtFormView.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QScreen>

#include "platform/forms/Controls.h"
#include "platform/qt/FormWindowController.h"
#include "platform/qt/QtWidgetFactory.h"

namespace qtviews {

using namespace forms;

// The window has no parent, so Detach has to release it; client belongs to the window and goes
// with it.
FormWindowController::FormWindowController(Form& f) : form(&f) {
    window = new QMainWindow();
    client = new QWidget(window);
    window->setCentralWidget(client);
    window->installEventFilter(this);
    client->installEventFilter(this);
    Build();
}

FormWindowController::~FormWindowController() {
    Detach();
}

void FormWindowController::Detach() {
    // The null form doubles as the "already detached" mark, so the destructor's call after the
    // view's does nothing. It is cleared before the rest, and a running modal loop is told to end.
    if (!form) return;
    form = nullptr;
    if (modalLoop) modalLoop->quit();
    for (auto& [c, w] : widgets) DetachControlWidget(w);
    widgets.clear();
    controlOf.clear();
    actions.clear();
    if (window) {
        window->removeEventFilter(this);
        window->hide();
        // Child widgets may be inside their own signal right now.
        window->deleteLater();
        window = nullptr;
    }
}

void FormWindowController::Build() {
    for (Control* c : form->AllControls()) MakeWidget(*c);
    BuildMenus();
    SyncTabOrder();
    // Visible comes last, so the other properties have been pushed before the form's visibility
    // is.
    for (Prop p : {Prop::Caption, Prop::Colors, Prop::Picture, Prop::Style, Prop::Enabled,
                   Prop::Geometry, Prop::WindowState, Prop::Visible})
        SyncForm(p);
}

QtFormView::QtFormView(Form& form) : controller_(new FormWindowController(form)) {}

QtFormView::~QtFormView() {
    // Detach cuts the link to the form at once, while the controller itself waits for the event
    // loop because one of its handlers may still be running.
    controller_->Detach();
    controller_->deleteLater();
}

QMainWindow* QtFormView::Window() const {
    return controller_->window;
}

QWidget* QtFormView::WidgetOf(const Control& control) const {
    auto it = controller_->widgets.find(&control);
    return it == controller_->widgets.end() ? nullptr : it->second;
}

QAction* QtFormView::ActionOf(const Menu& menu) const {
    auto it = controller_->actions.find(&menu);
    return it == controller_->actions.end() ? nullptr : it->second;
}

void QtFormView::FormChanged(Prop p) {
    if (controller_->form) controller_->SyncForm(p);
}

void QtFormView::ControlChanged(Control& c, Prop p) {
    if (!controller_->form) return;
    controller_->SyncCommon(c, p);
    if (p == Prop::Visible || p == Prop::Enabled) {
        if (auto* t = dynamic_cast<TabStrip*>(&c)) controller_->SyncChildrenVisibility(*t);
    }
}

void QtFormView::ControlAdded(Control& c) {
    if (controller_->form) controller_->MakeWidget(c);
}

void QtFormView::ControlRemoved(Control& c) {
    if (controller_->form) controller_->DropWidget(c);
}

void QtFormView::MenuChanged(Menu& m) {
    if (controller_->form) controller_->SyncMenu(m);
}

void QtFormView::MenuAdded(Menu&) {
    if (controller_->form) controller_->BuildMenus();
}

void QtFormView::MenuRemoved(Menu& m) {
    if (controller_->form) controller_->BuildMenus(&m);
}

void QtFormView::PopupMenu(Menu& m) {
    if (!controller_->form) return;
    // exec runs its own event loop, in which a chosen command may close the form and destroy this
    // view. Afterwards only the local guarded pointer may be used: it is null once the controller
    // is deleted, and its form is null if deletion is still pending.
    QPointer<FormWindowController> ctl(controller_);
    QMenu popup;
    controller_->AddMenuItems(&popup, m, nullptr);
    popup.exec(QCursor::pos());
    // The pop-up's actions die with it; the menu bar's map is rebuilt.
    if (ctl && ctl->form) ctl->BuildMenus();
}

void QtFormView::RunModal() {
    controller_->RunModal();
}

void InstallQtViews() {
    Forms::SetViewFactory([](Form& form) { return std::make_unique<QtFormView>(form); });
    Screen::Hooks hooks;
    hooks.width = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        // Pixels to twips: 1920 pixels give 28800. With no screen, the size is taken as 1024 by
        // 768 pixels.
        return s ? s->size().width() * 15.0f : 1024 * 15.0f;
    };
    hooks.height = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size().height() * 15.0f : 768 * 15.0f;
    };
    // Qt stacks override cursors, so the stack is emptied first and at most one remains. The
    // default pointer sets none, which lets the widgets show their own.
    hooks.pointerChanged = [](int16_t pointer) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        if (pointer == vbHourglass)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (pointer != vbDefault)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    };
    Screen::SetHooks(std::move(hooks));
}

}  // namespace qtviews
