// What the user does in a form's window, turned into the form's events: the widgets' signals and
// the events Qt sends the window and its widgets. Every path into the model goes through its
// User* members and is guarded; none runs once the view is detached.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include "platform/forms/Controls.h"
#include "platform/qt/FormWindowController.h"
#include "platform/qt/Guarded.h"
#include "platform/qt/QtFormLook.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWidgetFactory.h"

namespace qtviews {

using namespace forms;

namespace {

int16_t ButtonOf(Qt::MouseButton b) {
    switch (b) {
        case Qt::LeftButton:
            return vbLeftButton;
        case Qt::RightButton:
            return vbRightButton;
        case Qt::MiddleButton:
            return vbMiddleButton;
        default:
            return 0;
    }
}

int16_t ButtonsOf(Qt::MouseButtons b) {
    int16_t out = 0;
    if (b & Qt::LeftButton) out |= vbLeftButton;
    if (b & Qt::RightButton) out |= vbRightButton;
    if (b & Qt::MiddleButton) out |= vbMiddleButton;
    return out;
}

}  // namespace

void FormWindowController::Watch(QWidget* w, Control& c) {
    controlOf[w] = &c;
    w->installEventFilter(this);
}

// The signals of the buttons, boxes and lists. The plain controls' mouse comes through the
// event filter; the widget of another library's control reaches its control itself.
void FormWindowController::ConnectSignals(QWidget* w, Control& c) {
    Control* cp = &c;
    switch (c.Kind()) {
        case ControlKind::TextBox:
            if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
                connect(e, &QPlainTextEdit::textChanged, this, [this, e, cp] {
                    if (!form) return;
                    Guarded([&] { static_cast<TextBox*>(cp)->UserSetText(S(e->toPlainText())); });
                });
            } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
                ConnectEditText(e, c);
            }
            break;
        case ControlKind::CheckBox:
            connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserClick(); });
            });
            break;
        case ControlKind::OptionButton:
            connect(static_cast<QRadioButton*>(w), &QRadioButton::clicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserClick(); });
            });
            break;
        case ControlKind::ComboBox:
            connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, [this, cp](int i) {
                if (form)
                    Guarded(
                        [&] { static_cast<ComboBox*>(cp)->UserSelect(static_cast<int16_t>(i)); });
            });
            break;
        case ControlKind::ListBox: {
            auto* l = static_cast<QListWidget*>(w);
            connect(l, &QListWidget::currentRowChanged, this, [this, cp](int row) {
                if (form)
                    Guarded(
                        [&] { static_cast<ListBox*>(cp)->UserSelect(static_cast<int16_t>(row)); });
            });
            connect(l, &QListWidget::itemDoubleClicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserDblClick(); });
            });
            break;
        }
        case ControlKind::CommandButton:
            connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserClick(); });
            });
            break;
        case ControlKind::Slider: {
            auto* s = static_cast<QSlider*>(w);
            connect(s, &QSlider::sliderMoved, this, [this, cp](int v) {
                if (form) Guarded([&] { static_cast<Slider*>(cp)->UserScroll(v); });
            });
            connect(s, &QSlider::valueChanged, this, [this, s, cp](int v) {
                if (form && !s->isSliderDown())
                    Guarded([&] { static_cast<Slider*>(cp)->UserSetValue(v); });
            });
            connect(s, &QSlider::sliderReleased, this, [this, s, cp] {
                if (form) Guarded([&] { static_cast<Slider*>(cp)->UserSetValue(s->value()); });
            });
            break;
        }
        case ControlKind::TabStrip:
            connect(static_cast<TabWidget*>(w)->bar, &QTabBar::currentChanged, this,
                    [this, cp](int i) {
                        if (form)
                            Guarded([&] {
                                static_cast<TabStrip*>(cp)->UserSelectTab(static_cast<int16_t>(i));
                            });
                    });
            break;
        default:
            break;
    }
}

// A one-line edit, a text box's or the edit part of a combo box: what the user types.
void FormWindowController::ConnectEditText(QWidget* edit, Control& c) {
    Control* cp = &c;
    connect(static_cast<QLineEdit*>(edit), &QLineEdit::textEdited, this,
            [this, cp](const QString& s) {
                if (!form) return;
                Guarded([&] {
                    if (cp->Kind() == ControlKind::ComboBox)
                        static_cast<ComboBox*>(cp)->UserSetText(S(s));
                    else
                        static_cast<TextBox*>(cp)->UserSetText(S(s));
                });
            });
}

QAction* FormWindowController::MakeAction(Menu& m, QObject* parent) {
    auto* a = new QAction(Q(m.Caption()), parent);
    Menu* mp = &m;
    connect(a, &QAction::triggered, this, [this, mp] {
        if (!form || !actions.count(mp)) return;
        Guarded([&] { mp->UserClick(); });
        // The handler decides the tick; Qt's own toggling is overruled.
        if (form && actions.count(mp)) SyncMenu(*mp);
    });
    return a;
}

void FormWindowController::RunModal() {
    if (!form || !form->Visible() || modalLoop) return;
    QPointer<FormWindowController> self(this);
    // Qt takes a window's modality when it is shown.
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    ShowAtFormPlace();
    QEventLoop loop;
    modalLoop = &loop;
    loop.exec();
    if (!self) return;
    modalLoop = nullptr;
    if (window) window->setWindowModality(Qt::NonModal);
}

bool FormWindowController::eventFilter(QObject* obj, QEvent* ev) {
    bool handled = false;
    Guarded([&] { handled = FilterEvent(obj, ev); });
    return handled;
}

bool FormWindowController::FilterEvent(QObject* obj, QEvent* ev) {
    if (!form) return false;
    switch (ev->type()) {
        case QEvent::Close:
            return CloseEvent(obj, ev);
        case QEvent::WindowActivate:
            ActivateEvent(obj);
            break;
        case QEvent::Move:
        case QEvent::Resize:
            MoveOrResizeEvent(obj);
            break;
        case QEvent::WindowStateChange:
            WindowStateEvent(obj);
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return KeyEvent(obj, ev);
        case QEvent::FocusIn: {
            auto it = controlOf.find(obj);
            if (it != controlOf.end()) it->second->UserFocus();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return MouseEvent(obj, ev);
        default:
            break;
    }
    return false;
}

bool FormWindowController::CloseEvent(QObject* obj, QEvent* ev) {
    if (obj != window) return false;
    ev->ignore();
    // Unloading destroys this window; do it once Qt is done with the close.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (form) Guarded([&] { form->UserClose(); });
        },
        Qt::QueuedConnection);
    return true;
}

void FormWindowController::ActivateEvent(QObject* obj) {
    if (obj != window) return;
    // Our own show comes back as an activation, possibly after the model has activated another
    // form since; only the user's switches count.
    bool echo = ownActivation.isValid() && ownActivation.elapsed() < 1000;
    ownActivation.invalidate();
    Form* active = Forms::ActiveForm();
    // While a modal form is up no other form becomes active.
    bool blocked = active && active != form && active->Modal() && active->Visible();
    // A click on a window no form owns (the panel, the main window) brings it to the front:
    // the owned dialogs go over it again once the window system has raised it.
    if (!form->Owner()) {
        QPointer<FormWindowController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->form && self->window && self->window->isVisible()) self->ToFront();
        });
    }
    if (!echo && !blocked) form->UserActivated();
}

// Once the frame is known the window goes where its frame belongs; true while it is not there
// yet. The place stays asked for until the window system has put the frame there: a request
// made while the window was being mapped can be lost (the window then opens where it last was),
// and the moves the window system reports before it has answered are its lag, not the user's.
bool FormWindowController::PlaceByKnownFrame() {
    if (!window || !window->isVisible() || !framePlace || !FrameKnown()) return false;
    QWindow* handle = window->windowHandle();
    const QPoint place = FramePlaceFor(*framePlace);
    if (handle->framePosition() != place) {
        // By the inner area, which the window system places as asked, whatever it does with a
        // frame position given to a window on show.
        const QMargins m = handle->frameMargins();
        handle->setPosition(place + QPoint(m.left(), m.top()));
        return true;
    }
    framePlace.reset();
    // The widget takes the frame in as a move from the window system would give it, so that its
    // place reads as the frame's and not as the inner area's.
    if (window->frameGeometry() != handle->frameGeometry()) {
        QMoveEvent moved(handle->position(), handle->position());
        QCoreApplication::sendEvent(handle, &moved);
    }
    return false;
}

// A window manager may tell the frame after the window's last move (its extents as a property of
// their own, which Qt takes in without a move event): until then the window is looked at again
// now and then, for a while after it was placed; a busy machine's window manager can take
// seconds. After the last look the place is no longer held, so that a window the window system
// keeps elsewhere, or never frames (a window manager without frames), is not fought over with
// the user and takes the user's moves.
void FormWindowController::AwaitFrame() {
    QPointer<FormWindowController> self(this);
    for (int ms : {20, 50, 100, 200, 400, 800, 1600, 3200, 6400})
        QTimer::singleShot(ms, this, [self, ms] {
            if (!self || !self->form) return;
            self->PlaceByKnownFrame();
            if (ms == 6400) self->framePlace.reset();
        });
}

void FormWindowController::MoveOrResizeEvent(QObject* obj) {
    if (obj == window && PlaceByKnownFrame()) return;
    // Before a window manager has told the frame of a window placed by it, what moves the window
    // is the window manager placing it (where it was before it was hidden, when the place asked
    // while it was being mapped was lost), not the user, who has no frame to drag yet.
    if (obj == window && framePlace && !FrameKnown() &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
        return;
    if (obj == window && window->isVisible()) {
        float frameW = form->Width() - form->ScaleWidth();
        float frameH = form->Height() - form->ScaleHeight();
        // Measured as the window was sized: the menu bar takes what we gave it.
        QPoint pos = window->pos();
        QSize size(window->width(), window->height() - menuOffset);
        // Only what the user changed goes back: the model's own values round to these.
        if (pos.x() != Px(form->Left()) || pos.y() != Px(form->Top()) ||
            size.width() != Px(form->ScaleWidth()) || size.height() != Px(form->ScaleHeight())) {
            float l = pos.x() != Px(form->Left()) ? pos.x() * 15.0f : form->Left();
            float t = pos.y() != Px(form->Top()) ? pos.y() * 15.0f : form->Top();
            float w = size.width() != Px(form->ScaleWidth()) ? size.width() * 15.0f + frameW
                                                             : form->Width();
            float h = size.height() != Px(form->ScaleHeight()) ? size.height() * 15.0f + frameH
                                                               : form->Height();
            form->UserMoved(l, t, w, h);
        }
    }
    if (obj == client) LayoutStatusBars();
}

void FormWindowController::WindowStateEvent(QObject* obj) {
    if (obj != window) return;
    Qt::WindowStates s = window->windowState();
    // A form without title-bar boxes (a set-up dialog) cannot be minimised: a window manager
    // that offers it anyway would hide a dialog nothing brings back, and which holds the panel's
    // gauge selections, or all input when modal.
    if ((s & Qt::WindowMinimized) && !form->ControlBox()) {
        QPointer<QMainWindow> w(window);
        QTimer::singleShot(0, window, [w] {
            if (!w) return;
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->show();
            w->raise();
            w->activateWindow();
        });
        return;
    }
    form->UserWindowState(s & Qt::WindowMinimized   ? vbMinimized
                          : s & Qt::WindowMaximized ? vbMaximized
                                                    : vbNormal);
}

bool FormWindowController::KeyEvent(QObject* obj, QEvent* ev) {
    auto* ke = static_cast<QKeyEvent*>(ev);
    // An unaccepted key climbs to the parent widgets; the form sees it once.
    if (ev == lastKey && ke->timestamp() == lastKeyTime) return false;
    lastKey = ev;
    lastKeyTime = ke->timestamp();
    int16_t vk = VirtualKey(ke->key(), ke->modifiers());
    int16_t shift = ShiftMask(ke->modifiers());
    QPointer<FormWindowController> self(this);
    Form* f = form;
    if (ev->type() == QEvent::KeyRelease) {
        if (vk) f->UserKeyUp(vk, shift);
        return false;
    }
    bool buttonKey = (vk == 13 && f->EnterButton()) || (vk == 27 && f->CancelButton());
    if (vk) f->UserKeyDown(vk, shift);
    if (!self || !form) return true;
    if (buttonKey && shift == 0) return true;
    QString text = ke->text();
    if (text.size() != 1) return false;
    std::string ch = S(text);
    int16_t ascii = static_cast<unsigned char>(ch.empty() ? 0 : ch[0]);
    if (ascii == 0) return false;
    int16_t kept = f->UserKeyPress(ascii);
    if (!self || !form) return true;
    if (kept == 0) return true;
    if (kept != ascii) {
        // The handler changed the character: type the new one instead.
        auto* edit = qobject_cast<QLineEdit*>(obj);
        auto it = controlOf.find(obj);
        if (edit && it != controlOf.end() && it->second->Kind() == ControlKind::TextBox) {
            edit->insert(Q(std::string(1, static_cast<char>(kept))));
            static_cast<TextBox*>(it->second)->UserSetText(S(edit->text()));
            return true;
        }
    }
    return false;
}

bool FormWindowController::MouseEvent(QObject* obj, QEvent* ev) {
    auto it = controlOf.find(obj);
    if (it == controlOf.end()) return false;
    Control* c = it->second;
    ControlKind k = c->Kind();
    if (k == ControlKind::Slider) {
        // The slider moves first (Change), then the click is reported.
        if (ev->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(
                this,
                [this, c] {
                    if (form && widgets.count(c)) Guarded([&] { c->UserClick(); });
                },
                Qt::QueuedConnection);
        return false;
    }
    if (k == ControlKind::StatusBar) {
        // A panel's label takes no mouse: its release climbs to the bar, which reports the
        // panel under the pointer.
        auto* me = static_cast<QMouseEvent*>(ev);
        if (ev->type() != QEvent::MouseButtonRelease || me->button() != Qt::LeftButton)
            return false;
        auto* bar = static_cast<QWidget*>(obj);
        QWidget* under = bar->childAt(me->position().toPoint());
        const int at = under && bar->layout() ? bar->layout()->indexOf(under) : -1;
        if (at >= 0) static_cast<StatusBar*>(c)->UserPanelClick(static_cast<int16_t>(at + 1));
        return false;
    }
    // Buttons, boxes and lists report through their own signals.
    bool plain = k == ControlKind::Label || k == ControlKind::PictureBox ||
                 k == ControlKind::Shape || k == ControlKind::Frame || k == ControlKind::Custom;
    if (!plain) return false;
    auto* me = static_cast<QMouseEvent*>(ev);
    QPointF p = me->position();
    int16_t shift = ShiftMask(me->modifiers());
    QPointer<FormWindowController> self(this);
    if (ev->type() == QEvent::MouseButtonPress) {
        c->UserMouseDown(ButtonOf(me->button()), shift, p.x(), p.y());
    } else if (ev->type() == QEvent::MouseMove) {
        c->UserMouseMove(ButtonsOf(me->buttons()), shift, p.x(), p.y());
    } else if (ev->type() == QEvent::MouseButtonDblClick) {
        c->UserDblClick();
    } else {
        c->UserMouseUp(ButtonOf(me->button()), shift, p.x(), p.y());
        if (self && form && me->button() == Qt::LeftButton &&
            static_cast<QWidget*>(obj)->rect().contains(p.toPoint()))
            c->UserClick();
    }
    return !self || k != ControlKind::Custom;
}

}  // namespace qtviews
