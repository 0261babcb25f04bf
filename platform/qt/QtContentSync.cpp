// The model's state pushed into the widgets and the window, with the widgets' signals blocked
// where setting them would report a change back.

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/qt/FormWindowController.h"
#include "platform/qt/QtFormLook.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtWidgetFactory.h"
#include "platform/qt/WindowPlace.h"

namespace qtviews {

using namespace forms;

namespace {

void SyncTextBox(const TextBox& t, QWidget* w) {
    QString text = Q(t.Text());
    if (auto* e = dynamic_cast<QLineEdit*>(w)) {
        if (e->text() != text) {
            e->setText(text);
            // A box set from code shows the start of its text, as Windows shows it: a
            // number too long for the box loses its last digits from view, not its
            // first ones. Where the user is typing the caret stays at the end.
            if (!e->hasFocus()) e->setCursorPosition(0);
        }
        e->setReadOnly(t.Locked());
        e->setAlignment(t.Alignment() == 1   ? Qt::AlignRight
                        : t.Alignment() == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft);
    } else if (auto* m = dynamic_cast<QPlainTextEdit*>(w)) {
        if (m->toPlainText() != text) m->setPlainText(text);
        m->setReadOnly(t.Locked());
    }
}

void SyncListBox(const ListBox& m, QListWidget* l) {
    bool same = l->count() == m.ListCount();
    for (int16_t i = 0; same && i < m.ListCount(); ++i) same = l->item(i)->text() == Q(m.List(i));
    if (!same) {
        l->clear();
        for (int16_t i = 0; i < m.ListCount(); ++i) l->addItem(Q(m.List(i)));
    }
    l->setCurrentRow(m.ListIndex());
}

void SyncStatusBar(const StatusBar& m, QWidget* w) {
    auto* layout = static_cast<QHBoxLayout*>(w->layout());
    while (layout->count() > m.PanelCount()) {
        QLayoutItem* item = layout->takeAt(layout->count() - 1);
        delete item->widget();
        delete item;
    }
    while (layout->count() < m.PanelCount()) {
        auto* l = new QLabel(w);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        layout->addWidget(l);
    }
    for (int16_t i = 1; i <= m.PanelCount(); ++i) {
        auto* l = static_cast<QLabel*>(layout->itemAt(i - 1)->widget());
        l->setText(Q(m.PanelText(i)));
        // A text longer than its panel is cut where the panel ends: the whole of it
        // shows under the pointer, unless the panel has a tooltip of its own.
        l->setToolTip(Q(m.PanelToolTipText(i).empty() ? m.PanelText(i) : m.PanelToolTipText(i)));
        if (i < m.PanelCount())
            l->setFixedWidth(Px(m.PanelWidth(i)));
        else
            layout->setStretch(i - 1, 1);
    }
}

void SyncSlider(const Slider& m, QSlider* s) {
    s->setOrientation(m.Orientation() == 1 ? Qt::Vertical : Qt::Horizontal);
    // A vertical track bar grows downwards.
    s->setInvertedAppearance(m.Orientation() == 1);
    s->setInvertedControls(m.Orientation() == 1);
    s->setRange(m.Min(), m.Max());
    s->setSingleStep(m.SmallChange());
    s->setPageStep(m.LargeChange());
    s->setTickInterval(m.TickFrequency());
    s->setTickPosition(QSlider::TicksBelow);
    if (!s->isSliderDown()) s->setValue(m.Value());
}

}  // namespace

void FormWindowController::SyncTabOrder() {
    std::vector<Control*> order = form->AllControls();
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    QWidget* previous = nullptr;
    for (Control* c : order) {
        auto it = widgets.find(c);
        if (it == widgets.end() || it->second->focusPolicy() == Qt::NoFocus) continue;
        // A control without a tab stop is passed over by Tab and still takes a click.
        const int policy = it->second->focusPolicy();
        it->second->setFocusPolicy(static_cast<Qt::FocusPolicy>(
            c->TabStop() ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
        if (previous) QWidget::setTabOrder(previous, it->second);
        previous = it->second;
    }
}

bool FormWindowController::ShouldShow(const Control& c) const {
    if (!c.Visible()) return false;
    if (auto* t = dynamic_cast<const TabStrip*>(c.Parent())) return t->ShowsChild(c);
    return true;
}

void FormWindowController::SyncChildrenVisibility(TabStrip& t) {
    for (Control* child : t.Controls()) SyncCommon(*child, Prop::Visible);
}

void FormWindowController::LayoutStatusBars() {
    // A status bar sits along the bottom of the window, the full width.
    for (auto& [c, w] : widgets) {
        if (c->Kind() != ControlKind::StatusBar || c->Parent() != form) continue;
        int h = std::max(Px(c->Height()), 18);
        w->setGeometry(0, client->height() - h, client->width(), h);
    }
}

void FormWindowController::SyncCommon(Control& c, Prop p) {
    auto it = widgets.find(&c);
    if (it == widgets.end()) return;
    QWidget* w = it->second;
    switch (p) {
        case Prop::Geometry:
            if (c.Kind() == ControlKind::StatusBar && c.Parent() == form)
                LayoutStatusBars();
            else
                w->setGeometry(Px(c.Left()), Px(c.Top()), Px(c.Width()), Px(c.Height()));
            break;
        case Prop::Visible:
            w->setVisible(ShouldShow(c));
            break;
        case Prop::ZOrder:
            if (c.ZOrderAsked() == 0)
                w->raise();
            else
                w->lower();
            break;
        case Prop::Enabled:
            SyncEnabled(c, w);
            break;
        case Prop::ToolTipText:
            w->setToolTip(Q(c.ToolTipText()));
            break;
        case Prop::Colors: {
            QPalette pal = w->palette();
            bool opaque = true;
            if (auto* l = dynamic_cast<Label*>(&c)) opaque = l->BackStyle() == 1;
            if (!IsSystemColor(c.BackColor())) {
                for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
                    pal.setColor(role, ColorOf(c.BackColor()));
                w->setAutoFillBackground(opaque);
                SetDisabledText(pal, ColorOf(c.BackColor()));
            }
            if (!IsSystemColor(c.ForeColor()))
                for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    pal.setColor(role, ColorOf(c.ForeColor()));
            w->setPalette(pal);
            w->update();
            break;
        }
        case Prop::Font:
            w->setFont(FontOf(c.Font()));
            break;
        case Prop::Focus:
            if (!w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
            break;
        case Prop::TabOrder:
            SyncTabOrder();
            break;
        default:
            SyncContent(c);
            break;
    }
}

// Qt hands the focus of a widget it disables on to the next one in the tab order, which the form
// hears of as the user's move: a handler that disables boxes and enables some of them again (the
// panel set-up on each activation) walked the focus off them onto the button after them, which
// Return then pressed. As on Windows the focus stays with the control the form has in hand, and
// its widget takes it again once it is enabled.
void FormWindowController::SyncEnabled(Control& c, QWidget* w) {
    QWidget* focused = w->window()->focusWidget();
    if (!c.Enabled() && focused && (focused == w || w->isAncestorOf(focused)))
        focused->clearFocus();
    w->setEnabled(c.Enabled());
    if (!c.Enabled() || w->window()->focusWidget()) return;
    auto it = widgets.find(form->ActiveControl());
    if (it != widgets.end() && (it->second == w || w->isAncestorOf(it->second)) &&
        it->second->isEnabled())
        it->second->setFocus(Qt::OtherFocusReason);
}

void FormWindowController::SyncContent(Control& c) {
    auto it = widgets.find(&c);
    if (it == widgets.end()) return;
    QWidget* w = it->second;
    QSignalBlocker block(w);
    switch (c.Kind()) {
        case ControlKind::TextBox:
            SyncTextBox(static_cast<TextBox&>(c), w);
            break;
        case ControlKind::CheckBox: {
            auto& m = static_cast<CheckBox&>(c);
            auto* b = static_cast<QCheckBox*>(w);
            b->setText(Q(m.Caption()));
            b->setTristate(m.Value() == vbGrayed);
            b->setCheckState(m.Value() == vbChecked  ? Qt::Checked
                             : m.Value() == vbGrayed ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
            break;
        }
        case ControlKind::OptionButton: {
            auto& m = static_cast<OptionButton&>(c);
            auto* b = static_cast<QRadioButton*>(w);
            b->setText(Q(m.Caption()));
            b->setChecked(m.Value());
            break;
        }
        case ControlKind::ComboBox: {
            auto& m = static_cast<ComboBox&>(c);
            auto* b = static_cast<QComboBox*>(w);
            bool editable = m.Style() != vbComboDropdownList;
            if (b->isEditable() != editable) {
                b->setEditable(editable);
                if (editable) {
                    // The entries are the model's: Enter in the edit part adds none of its own.
                    b->setInsertPolicy(QComboBox::NoInsert);
                    Watch(b->lineEdit(), c);
                    ConnectEditText(b->lineEdit(), c);
                }
            }
            bool same = b->count() == m.ListCount();
            for (int16_t i = 0; same && i < m.ListCount(); ++i)
                same = b->itemText(i) == Q(m.List(i));
            if (!same) {
                b->clear();
                for (int16_t i = 0; i < m.ListCount(); ++i) b->addItem(Q(m.List(i)));
            }
            b->setCurrentIndex(m.ListIndex());
            if (editable && b->lineEdit() && b->currentText() != Q(m.Text())) {
                QSignalBlocker blockEdit(b->lineEdit());
                b->setEditText(Q(m.Text()));
            }
            break;
        }
        case ControlKind::ListBox:
            SyncListBox(static_cast<ListBox&>(c), static_cast<QListWidget*>(w));
            break;
        case ControlKind::CommandButton: {
            auto& m = static_cast<CommandButton&>(c);
            auto* b = static_cast<QPushButton*>(w);
            b->setText(Q(m.Caption()));
            QPixmap pic = PictureOf(m.Picture());
            b->setIcon(pic.isNull() ? QIcon() : QIcon(pic));
            b->setDefault(m.Default());
            break;
        }
        case ControlKind::Label: {
            auto& m = static_cast<Label&>(c);
            auto* l = static_cast<QLabel*>(w);
            l->setText(Q(m.Caption()));
            l->setWordWrap(m.WordWrap());
            l->setAlignment((m.Alignment() == 1   ? Qt::AlignRight
                             : m.Alignment() == 2 ? Qt::AlignHCenter
                                                  : Qt::AlignLeft) |
                            Qt::AlignTop);
            l->setFrameStyle(m.BorderStyle() == 1 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
            SyncCommon(c, Prop::Colors);
            break;
        }
        case ControlKind::Frame: {
            auto& m = static_cast<Frame&>(c);
            auto* g = static_cast<QGroupBox*>(w);
            g->setTitle(Q(m.Caption()));
            g->setFlat(m.BorderStyle() == 0);
            break;
        }
        case ControlKind::PictureBox:
        case ControlKind::Shape:
        // A control of another library asks for a repaint when what it shows changed.
        case ControlKind::Custom:
            w->update();
            break;
        case ControlKind::StatusBar:
            SyncStatusBar(static_cast<StatusBar&>(c), w);
            break;
        case ControlKind::Slider:
            SyncSlider(static_cast<Slider&>(c), static_cast<QSlider*>(w));
            break;
        case ControlKind::TabStrip: {
            auto& m = static_cast<TabStrip&>(c);
            auto* t = static_cast<TabWidget*>(w);
            QSignalBlocker blockBar(t->bar);
            while (t->bar->count() > m.Tabs()) t->bar->removeTab(t->bar->count() - 1);
            for (int16_t i = 0; i < m.Tabs(); ++i) {
                if (i >= t->bar->count())
                    t->bar->addTab(Q(m.TabCaption(i)));
                else
                    t->bar->setTabText(i, Q(m.TabCaption(i)));
            }
            t->bar->setCurrentIndex(m.Tab());
            t->FitTabs();
            SyncChildrenVisibility(m);
            break;
        }
        default:
            break;
    }
}

// Asked of the window system's window each time: the widget's own frame (its frameGeometry and
// pos) is taken only at a move or resize from the window system, so a frame told after the
// window's last move stays unknown there until the window moves again.
bool FormWindowController::FrameKnown() const {
    const QWindow* handle = window->windowHandle();
    return handle && !handle->frameMargins().isNull();
}

QPoint FormWindowController::FramePlaceFor(QPoint wanted) const {
    return FramePlaceFor(wanted, window->size());
}

namespace {

QMainWindow* WindowOfForm(const Form* f) {
    auto* v = f ? dynamic_cast<QtFormView*>(f->View()) : nullptr;
    return v ? v->Window() : nullptr;
}

// The owned windows on show go over the program's other windows again, and the modal ones over
// them: a set-up dialog left open never lies hidden behind the panel or the main window it was
// opened from, where nothing would say it is open, and a modal box stays in front of it.
void RaiseOwnedWindows() {
    for (bool modal : {false, true})
        for (Form* f : Forms::Loaded()) {
            if (!f->Visible() || (modal ? !f->Modal() : !f->Owner())) continue;
            if (QMainWindow* w = WindowOfForm(f); w && w->isVisible()) w->raise();
        }
}

}  // namespace

void FormWindowController::ApplyOwner() {
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    QWindow* parent = nullptr;
    if (QMainWindow* owner = WindowOfForm(form->Owner())) {
        owner->winId();
        parent = owner->windowHandle();
    }
    if (handle->transientParent() != parent) handle->setTransientParent(parent);
}

// Comes to the front (shown again, or its owner's window came there), its owned windows over it.
void FormWindowController::ToFront() {
    window->raise();
    if (!form->Owner()) RaiseOwnedWindows();
}

// Where the frame goes for the place the form asks: on the free area of the screen it is asked
// on, by the frame the window system reported, or while it has not, by the frame the form
// counts with (its outer size less its inner one).
QPoint FormWindowController::FramePlaceFor(QPoint wanted, QSize inner) const {
    // A window without a frame (the panel) stands where its file puts it, across screens or
    // partly off them as its user laid it out.
    if (form->BorderStyle() == 0) return wanted;
    QScreen* screen = QGuiApplication::screenAt(wanted);
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    std::optional<QMargins> margins;
    if (FrameKnown()) margins = window->windowHandle()->frameMargins();
    const int border = std::max(0, Px(form->Width() - form->ScaleWidth()) / 2);
    const int top =
        std::max(border, Px(form->Height() - form->ScaleHeight()) - border - menuOffset);
    return PlaceWindow(available, margins, QMargins(border, top, border, border), inner, wanted)
        .frame;
}

// The form learns where its window went when that is not where it asked (kept on the screen),
// so that what reads its place, and its next show, go by the window the user sees.
void FormWindowController::TellPlace(QPoint place, QPoint wanted) {
    if (place != wanted)
        form->UserMoved(place.x() * 15.0f, place.y() * 15.0f, form->Width(), form->Height());
}

// Shows the window with its frame at the form's place. A window shown again takes the place Qt
// last knew for it, which lags behind one given to its shown window until Qt has heard back from
// the window system: a form that placed itself on its activation (the curve editor, over its
// opener) and was then made modal, which hides and shows its window, opened where it had been.
void FormWindowController::ShowAtFormPlace() {
    // Known before the window is mapped, so that the window system opens it as its owner's.
    window->winId();
    ApplyOwner();
    framePlace = QPoint(Px(form->Left()), Px(form->Top()));
    QPoint place = FramePlaceFor(*framePlace);
    // Asked by the frame before the window is mapped too: the window system then maps it with
    // its frame there, where it would otherwise put the inner area and the title bar above it.
    if (QWindow* handle = window->windowHandle()) handle->setFramePosition(place);
    window->show();
    ApplyOwner();
    place = FramePlaceFor(*framePlace);
    if (QWindow* handle = window->windowHandle()) handle->setFramePosition(place);
    TellPlace(place, *framePlace);
    AwaitFrame();
}

void FormWindowController::SyncFormGeometry() {
    int menuHeight = window->menuBar()->isVisible() || !form->Items().empty()
                         ? window->menuBar()->sizeHint().height()
                         : 0;
    menuOffset = menuHeight;
    // The form's place is its window's, frame and title bar included. A window on show is
    // placed by its frame: moved as a widget, a window whose frame the window manager has not
    // reported yet would have its inner area there and its title bar above it. (A hidden one
    // is placed again so when it is shown.)
    const QSize size(Px(form->ScaleWidth()), Px(form->ScaleHeight()) + menuHeight);
    const QPoint wanted(Px(form->Left()), Px(form->Top()));
    const QPoint place = FramePlaceFor(wanted, size);
    if (QWindow* handle = window->windowHandle(); handle && window->isVisible()) {
        handle->setFramePosition(place);
        framePlace = wanted;
        AwaitFrame();
    } else {
        window->move(place);
    }
    if (form->BorderStyle() == 2) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize(size);
    } else {
        // A fixed border: the user can neither resize nor maximise the window, which would
        // hide what stands beside it (the editor's property window) or open it empty.
        window->setFixedSize(size);
    }
    LayoutStatusBars();
    TellPlace(place, wanted);
}

void FormWindowController::SyncForm(Prop p) {
    switch (p) {
        case Prop::Caption:
            window->setWindowTitle(Q(form->Caption()));
            break;
        case Prop::Geometry:
            SyncFormGeometry();
            break;
        case Prop::Visible:
            if (form->Visible()) {
                ShowAtFormPlace();
                ToFront();
                window->activateWindow();
                ownActivation.start();
            } else {
                window->hide();
                if (modalLoop) modalLoop->quit();
            }
            break;
        case Prop::ZOrder:
            // Asked for again while on show: it comes to the front, in case it lies beneath.
            if (!form->Visible() || !window->isVisible()) break;
            ApplyOwner();
            ToFront();
            window->activateWindow();
            ownActivation.start();
            break;
        case Prop::Enabled:
            window->setEnabled(form->Enabled());
            break;
        case Prop::WindowState:
            window->setWindowState(form->WindowState() == vbMinimized   ? Qt::WindowMinimized
                                   : form->WindowState() == vbMaximized ? Qt::WindowMaximized
                                                                        : Qt::WindowNoState);
            break;
        case Prop::Colors:
        case Prop::Picture: {
            QPalette pal = client->palette();
            if (!IsSystemColor(form->BackColor())) {
                pal.setColor(QPalette::Window, ColorOf(form->BackColor()));
                SetDisabledText(pal, ColorOf(form->BackColor()));
            }
            QPixmap pic = PictureOf(form->Picture());
            if (!pic.isNull()) pal.setBrush(QPalette::Window, QBrush(pic));
            client->setPalette(pal);
            client->setAutoFillBackground(true);
            break;
        }
        case Prop::Style: {
            Qt::WindowFlags flags = Qt::Window;
            if (form->BorderStyle() == 0)
                flags |= Qt::FramelessWindowHint;
            else {
                // Only the boxes the form has: without the customize hint the window system
                // gives every window a minimise, a maximise and a close box. Without a control
                // box a form has none of them; minimise and maximise need a sizable border.
                flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
                if (form->ControlBox()) {
                    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
                    if (form->MinButton() && form->BorderStyle() == 2)
                        flags |= Qt::WindowMinimizeButtonHint;
                    if (form->MaxButton() && form->BorderStyle() == 2)
                        flags |= Qt::WindowMaximizeButtonHint;
                }
            }
            if (window->windowFlags() != flags) {
                bool shown = window->isVisible();
                window->setWindowFlags(flags);
                if (shown) window->show();
            }
            SyncFormGeometry();
            break;
        }
        default:
            break;
    }
}

void FormWindowController::SyncMenu(Menu& m) {
    auto it = actions.find(&m);
    if (it == actions.end()) return;
    QAction* a = it->second;
    QSignalBlocker block(a);
    if (!m.IsSeparator()) a->setText(Q(m.Caption()));
    // A tick and nothing else, as a menu shows it: an entry ticked once and unticked again
    // shows no empty box beside it.
    a->setCheckable(m.Checked());
    a->setChecked(m.Checked());
    a->setEnabled(m.Enabled());
    a->setVisible(m.Visible());
}

}  // namespace qtviews
