#include "platform/qt/QtFormView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <optional>

#include "platform/forms/Controls.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlace.h"
#include "platform/win32/Path.h"

namespace qtviews {

using namespace forms;

namespace {

std::map<std::string, WidgetFactory>& Factories() {
    static std::map<std::string, WidgetFactory> f;
    return f;
}

// An error no handler trapped stops at the widget that started the event: it is reported and
// the program goes on, as it does for the loop's timers and posted calls. Qt itself must never
// see an exception.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        std::cerr << "Unhandled error in an event: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "Unhandled error in an event" << std::endl;
    }
}

int Px(float twips) {
    return static_cast<int>(std::lround(twips / 15.0f));
}

QColor ColorOf(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The style's grey for disabled text is made for its own light grey: on a coloured background
// (the set-up dialogs' blue-grey) it all but vanishes, so greyed captions take a shade of the
// background instead, as Windows' etched text does.
void SetDisabledText(QPalette& pal, const QColor& back) {
    const QColor text = back.lightness() > 96 ? back.darker(175) : back.lighter(175);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, text);
}

QFont FontOf(const FontSpec& f) {
    QFont q(Q(f.Name));
    if (f.Size > 0) q.setPointSizeF(f.Size);
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    q.setStrikeOut(f.Strikethrough);
    return q;
}

QPixmap PictureOf(const std::string& path) {
    if (path.empty()) return {};
    return QPixmap(QString::fromUtf8(win32::Path::Native(path).c_str()));
}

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

// A picture box: back colour, picture, then the kept drawing.
class PictureWidget : public QWidget {
  public:
    PictureWidget(PictureBox* model, QWidget* parent) : QWidget(parent), model_(model) {}
    void Detach() { model_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!model_) return;
        if (!IsSystemColor(model_->BackColor())) p.fillRect(rect(), ColorOf(model_->BackColor()));
        QPixmap pic = PictureOf(model_->Picture());
        if (!pic.isNull()) p.drawPixmap(0, 0, pic);
        for (const DrawCommand& c : model_->Drawing()) {
            QPen pen(ColorOf(c.color));
            pen.setWidth(c.width);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            switch (c.kind) {
                case DrawCommand::Kind::Line:
                    p.drawLine(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2));
                    break;
                case DrawCommand::Kind::Box:
                    p.drawRect(QRectF(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2)));
                    break;
                case DrawCommand::Kind::FilledBox:
                    p.fillRect(QRectF(QPointF(c.x1, c.y1), QPointF(c.x2, c.y2)), ColorOf(c.color));
                    break;
                case DrawCommand::Kind::Point:
                    if (c.width <= 1)
                        p.drawPoint(QPointF(c.x1, c.y1));
                    else
                        p.fillRect(
                            QRectF(c.x1 - c.width / 2.0, c.y1 - c.width / 2.0, c.width, c.width),
                            ColorOf(c.color));
                    break;
                case DrawCommand::Kind::Circle:
                    p.drawEllipse(QPointF(c.x1, c.y1), c.x2, c.x2);
                    break;
                case DrawCommand::Kind::Text: {
                    p.setFont(FontOf(c.font));
                    QFontMetricsF m(p.font());
                    p.drawText(QPointF(c.x1, c.y1 + m.ascent()), Q(c.text));
                    break;
                }
            }
        }
    }

  private:
    PictureBox* model_;
};

class ShapeWidget : public QWidget {
  public:
    ShapeWidget(Shape* model, QWidget* parent) : QWidget(parent), model_(model) {}
    void Detach() { model_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!model_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(ColorOf(model_->BorderColor()));
        if (model_->FillStyle() == 0)
            p.setBrush(ColorOf(model_->FillColor()));
        else
            p.setBrush(Qt::NoBrush);
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        int16_t s = model_->ShapeType();
        if (s == 1 || s == 3 || s == 5) {
            double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        if (s == 2 || s == 3)
            p.drawEllipse(r);
        else if (s == 4 || s == 5)
            p.drawRoundedRect(r, r.width() / 8, r.height() / 8);
        else
            p.drawRect(r);
    }

  private:
    Shape* model_;
};

// A tab strip: the bar on top; the children sit on the widget itself.
// Tabs with less room beside their text than the style gives them.
class CompactTabStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TabBarTabHSpace) return 10;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class TabWidget : public QWidget {
  public:
    explicit TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
        bar->setDrawBase(true);
        bar->setExpanding(false);
    }
    QTabBar* bar;

    // Every tab in view: a row of tabs wider than the strip closes up, then takes a smaller
    // font (down to 7 points), rather than scroll buttons that hide the last tabs.
    void FitTabs() {
        QFont f = font();
        bar->setFont(f);
        bar->setStyle(nullptr);
        if (bar->sizeHint().width() > width()) {
            if (!compact) {
                compact = new CompactTabStyle(style()->name());
                compact->setParent(bar);
            }
            bar->setStyle(compact);
        }
        while (bar->sizeHint().width() > width() && f.pointSizeF() > 7) {
            f.setPointSizeF(f.pointSizeF() - 0.5);
            bar->setFont(f);
        }
        bar->setGeometry(0, 0, width(), bar->sizeHint().height());
    }

  private:
    CompactTabStyle* compact = nullptr;

  protected:
    void resizeEvent(QResizeEvent*) override { FitTabs(); }
};

}  // namespace

// The Qt objects behind one view. It outlives the model's view object until the event loop
// releases it, and does nothing once detached.
class FormWindowController : public QObject {
  public:
    explicit FormWindowController(Form& form);
    ~FormWindowController() override;
    void Detach();

    Form* form = nullptr;
    QMainWindow* window = nullptr;
    QWidget* client = nullptr;
    std::map<const Control*, QWidget*> widgets;
    std::map<QObject*, Control*> controlOf;
    std::map<const Menu*, QAction*> actions;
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
    void MakeWidget(Control& c);
    void DropWidget(Control& c);
    void SyncCommon(Control& c, Prop p);
    void SyncContent(Control& c);
    void SyncFormGeometry();
    QPoint FramePlaceFor(QPoint wanted, QSize inner) const;
    QPoint FramePlaceFor(QPoint wanted) const { return FramePlaceFor(wanted, window->size()); }
    bool FrameKnown() const;
    void TellPlace(QPoint place, QPoint wanted);
    void SyncForm(Prop p);
    void SyncChildrenVisibility(TabStrip& t);
    void LayoutStatusBars();
    void SyncTabOrder();
    bool ShouldShow(const Control& c) const;
    void BuildMenus(const Menu* excluded = nullptr);
    void AddMenuItems(QMenu* into, const MenuHolder& holder, const Menu* excluded);
    QAction* MakeAction(Menu& m, QObject* parent);
    void SyncMenu(Menu& m);
    void RunModal();
    void Watch(QWidget* w, Control& c);

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

  private:
    bool FilterEvent(QObject* obj, QEvent* ev);
};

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
    if (!form) return;
    form = nullptr;
    if (modalLoop) modalLoop->quit();
    for (auto& [c, w] : widgets) {
        if (auto* pw = dynamic_cast<PictureWidget*>(w)) pw->Detach();
        if (auto* sw = dynamic_cast<ShapeWidget*>(w)) sw->Detach();
    }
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
    for (Prop p : {Prop::Caption, Prop::Colors, Prop::Picture, Prop::Style, Prop::Enabled,
                   Prop::Geometry, Prop::WindowState, Prop::Visible})
        SyncForm(p);
}

void FormWindowController::Watch(QWidget* w, Control& c) {
    controlOf[w] = &c;
    w->installEventFilter(this);
}

void FormWindowController::MakeWidget(Control& c) {
    if (c.Windowless() || widgets.count(&c)) return;
    QWidget* parent = client;
    if (c.Parent() && c.Parent() != form) {
        auto* pc = dynamic_cast<Control*>(c.Parent());
        if (pc) {
            auto it = widgets.find(pc);
            if (it == widgets.end()) MakeWidget(*pc);
            it = widgets.find(pc);
            if (it != widgets.end()) parent = it->second;
        }
    }
    QWidget* w = nullptr;
    Control* cp = &c;
    switch (c.Kind()) {
        case ControlKind::TextBox: {
            auto& t = static_cast<TextBox&>(c);
            if (t.MultiLine()) {
                auto* e = new QPlainTextEdit(parent);
                connect(e, &QPlainTextEdit::textChanged, this, [this, e, cp] {
                    if (!form) return;
                    Guarded([&] { static_cast<TextBox*>(cp)->UserSetText(S(e->toPlainText())); });
                });
                w = e;
            } else {
                auto* e = new QLineEdit(parent);
                connect(e, &QLineEdit::textEdited, this, [this, cp](const QString& s) {
                    if (!form) return;
                    Guarded([&] { static_cast<TextBox*>(cp)->UserSetText(S(s)); });
                });
                w = e;
            }
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(parent);
            connect(b, &QCheckBox::clicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserClick(); });
            });
            w = b;
            break;
        }
        case ControlKind::OptionButton: {
            auto* b = new QRadioButton(parent);
            b->setAutoExclusive(false);  // the model keeps each container's group
            connect(b, &QRadioButton::clicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserClick(); });
            });
            w = b;
            break;
        }
        case ControlKind::ComboBox: {
            auto* b = new QComboBox(parent);
            connect(b, &QComboBox::activated, this, [this, cp](int i) {
                if (form)
                    Guarded(
                        [&] { static_cast<ComboBox*>(cp)->UserSelect(static_cast<int16_t>(i)); });
            });
            w = b;
            break;
        }
        case ControlKind::ListBox: {
            auto* l = new QListWidget(parent);
            connect(l, &QListWidget::currentRowChanged, this, [this, cp](int row) {
                if (form)
                    Guarded(
                        [&] { static_cast<ListBox*>(cp)->UserSelect(static_cast<int16_t>(row)); });
            });
            connect(l, &QListWidget::itemDoubleClicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserDblClick(); });
            });
            w = l;
            break;
        }
        case ControlKind::CommandButton: {
            auto* b = new QPushButton(parent);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, [this, cp] {
                if (form) Guarded([&] { cp->UserClick(); });
            });
            w = b;
            break;
        }
        case ControlKind::Label:
            w = new QLabel(parent);
            break;
        case ControlKind::Frame:
            w = new QGroupBox(parent);
            break;
        case ControlKind::PictureBox:
            w = new PictureWidget(static_cast<PictureBox*>(cp), parent);
            break;
        case ControlKind::Shape:
            w = new ShapeWidget(static_cast<Shape*>(cp), parent);
            break;
        case ControlKind::StatusBar: {
            w = new QWidget(parent);
            auto* layout = new QHBoxLayout(w);
            layout->setContentsMargins(2, 1, 2, 1);
            layout->setSpacing(2);
            break;
        }
        case ControlKind::Slider: {
            auto* s = new QSlider(parent);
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
            w = s;
            break;
        }
        case ControlKind::TabStrip: {
            auto* t = new TabWidget(parent);
            connect(t->bar, &QTabBar::currentChanged, this, [this, cp](int i) {
                if (form)
                    Guarded([&] {
                        static_cast<TabStrip*>(cp)->UserSelectTab(static_cast<int16_t>(i));
                    });
            });
            w = t;
            break;
        }
        case ControlKind::Custom: {
            auto it = Factories().find(c.TypeName());
            w = it != Factories().end() ? it->second(c, parent) : new QWidget(parent);
            break;
        }
        case ControlKind::Timer:
        case ControlKind::Winsock:
            return;
    }
    if (!w) return;
    w->setObjectName(Q(c.Name()));
    widgets[&c] = w;
    Watch(w, c);
    if (auto* b = dynamic_cast<QComboBox*>(w)) {
        if (b->lineEdit()) Watch(b->lineEdit(), c);
    }
    if (auto* t = dynamic_cast<TabWidget*>(w)) Watch(t->bar, c);
    for (Prop p : {Prop::Geometry, Prop::Enabled, Prop::ToolTipText, Prop::Colors, Prop::Font})
        SyncCommon(c, p);
    SyncContent(c);
    SyncCommon(c, Prop::Visible);
    // Children made before this container was there get their parent now.
    if (auto* cont = dynamic_cast<Container*>(&c)) {
        for (Control* child : cont->Controls()) {
            auto it = widgets.find(child);
            if (it != widgets.end() && it->second->parentWidget() != w) {
                it->second->setParent(w);
                SyncCommon(*child, Prop::Geometry);
                SyncCommon(*child, Prop::Visible);
            }
        }
    }
}

void FormWindowController::DropWidget(Control& c) {
    auto it = widgets.find(&c);
    if (it == widgets.end()) return;
    QWidget* w = it->second;
    widgets.erase(it);
    for (auto i = controlOf.begin(); i != controlOf.end();) {
        if (i->second == &c) {
            i->first->removeEventFilter(this);
            QObject::disconnect(i->first, nullptr, this, nullptr);
            i = controlOf.erase(i);
        } else {
            ++i;
        }
    }
    if (auto* pw = dynamic_cast<PictureWidget*>(w)) pw->Detach();
    if (auto* sw = dynamic_cast<ShapeWidget*>(w)) sw->Detach();
    QObject::disconnect(w, nullptr, this, nullptr);
    w->hide();
    w->deleteLater();
}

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
            w->setEnabled(c.Enabled());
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

void FormWindowController::SyncContent(Control& c) {
    auto it = widgets.find(&c);
    if (it == widgets.end()) return;
    QWidget* w = it->second;
    QSignalBlocker block(w);
    switch (c.Kind()) {
        case ControlKind::TextBox: {
            auto& t = static_cast<TextBox&>(c);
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
            break;
        }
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
                    Control* cp = &c;
                    connect(b->lineEdit(), &QLineEdit::textEdited, this,
                            [this, cp](const QString& s) {
                                if (form)
                                    Guarded([&] { static_cast<ComboBox*>(cp)->UserSetText(S(s)); });
                            });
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
        case ControlKind::ListBox: {
            auto& m = static_cast<ListBox&>(c);
            auto* l = static_cast<QListWidget*>(w);
            bool same = l->count() == m.ListCount();
            for (int16_t i = 0; same && i < m.ListCount(); ++i)
                same = l->item(i)->text() == Q(m.List(i));
            if (!same) {
                l->clear();
                for (int16_t i = 0; i < m.ListCount(); ++i) l->addItem(Q(m.List(i)));
            }
            l->setCurrentRow(m.ListIndex());
            break;
        }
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
        case ControlKind::StatusBar: {
            auto& m = static_cast<StatusBar&>(c);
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
                // shows under the pointer.
                l->setToolTip(Q(m.PanelText(i)));
                if (i < m.PanelCount())
                    l->setFixedWidth(Px(m.PanelWidth(i)));
                else
                    layout->setStretch(i - 1, 1);
            }
            break;
        }
        case ControlKind::Slider: {
            auto& m = static_cast<Slider&>(c);
            auto* s = static_cast<QSlider*>(w);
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
            break;
        }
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

bool FormWindowController::FrameKnown() const {
    return window->frameGeometry() != window->geometry();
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
    if (FrameKnown()) {
        const QRect f = window->frameGeometry(), g = window->geometry();
        margins = QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                           f.bottom() - g.bottom());
    }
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
                window->show();
                framePlace = QPoint(Px(form->Left()), Px(form->Top()));
                const QPoint place = FramePlaceFor(*framePlace);
                if (QWindow* handle = window->windowHandle()) handle->setFramePosition(place);
                TellPlace(place, *framePlace);
                window->raise();
                window->activateWindow();
                ownActivation.start();
            } else {
                window->hide();
                if (modalLoop) modalLoop->quit();
            }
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

void FormWindowController::AddMenuItems(QMenu* into, const MenuHolder& holder,
                                        const Menu* excluded) {
    for (Menu* m : holder.Items()) {
        if (m == excluded) continue;
        QAction* a;
        if (m->IsSeparator()) {
            a = into->addSeparator();
        } else if (!m->Items().empty()) {
            QMenu* sub = into->addMenu(Q(m->Caption()));
            AddMenuItems(sub, *m, excluded);
            a = sub->menuAction();
        } else {
            a = MakeAction(*m, into);
            into->addAction(a);
        }
        actions[m] = a;
        SyncMenu(*m);
    }
}

void FormWindowController::BuildMenus(const Menu* excluded) {
    QMenuBar* bar = window->menuBar();
    bar->clear();
    actions.clear();
    for (Menu* m : form->Items()) {
        if (m == excluded) continue;
        QAction* a;
        if (!m->Items().empty()) {
            QMenu* sub = bar->addMenu(Q(m->Caption()));
            AddMenuItems(sub, *m, excluded);
            a = sub->menuAction();
        } else {
            a = MakeAction(*m, bar);
            bar->addAction(a);
        }
        actions[m] = a;
        SyncMenu(*m);
    }
    bar->setVisible(!form->Items().empty());
}

void FormWindowController::SyncMenu(Menu& m) {
    auto it = actions.find(&m);
    if (it == actions.end()) return;
    QAction* a = it->second;
    QSignalBlocker block(a);
    if (!m.IsSeparator()) a->setText(Q(m.Caption()));
    a->setCheckable(m.Checked() || a->isCheckable());
    a->setChecked(m.Checked());
    a->setEnabled(m.Enabled());
    a->setVisible(m.Visible());
}

void FormWindowController::RunModal() {
    if (!form || !form->Visible() || modalLoop) return;
    QPointer<FormWindowController> self(this);
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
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
            if (obj == window) {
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
            break;
        case QEvent::WindowActivate:
            if (obj == window) {
                // Our own show comes back as an activation, possibly after the model has
                // activated another form since; only the user's switches count.
                bool echo = ownActivation.isValid() && ownActivation.elapsed() < 1000;
                ownActivation.invalidate();
                Form* active = Forms::ActiveForm();
                // While a modal form is up no other form becomes active.
                bool blocked = active && active != form && active->Modal() && active->Visible();
                if (!echo && !blocked) form->UserActivated();
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (obj == window && window->isVisible() && framePlace && FrameKnown()) {
                // The frame is known now: the window goes where its frame belongs.
                const QPoint place = FramePlaceFor(*framePlace);
                framePlace.reset();
                if (window->pos() != place) {
                    window->move(place);
                    return false;
                }
            }
            if (obj == window && window->isVisible()) {
                float frameW = form->Width() - form->ScaleWidth();
                float frameH = form->Height() - form->ScaleHeight();
                // Measured as the window was sized: the menu bar takes what we gave it.
                QPoint pos = window->pos();
                QSize size(window->width(), window->height() - menuOffset);
                // Only what the user changed goes back: the model's own values round to these.
                if (pos.x() != Px(form->Left()) || pos.y() != Px(form->Top()) ||
                    size.width() != Px(form->ScaleWidth()) ||
                    size.height() != Px(form->ScaleHeight())) {
                    float l = pos.x() != Px(form->Left()) ? pos.x() * 15.0f : form->Left();
                    float t = pos.y() != Px(form->Top()) ? pos.y() * 15.0f : form->Top();
                    float w = size.width() != Px(form->ScaleWidth()) ? size.width() * 15.0f + frameW
                                                                     : form->Width();
                    float h = size.height() != Px(form->ScaleHeight())
                                  ? size.height() * 15.0f + frameH
                                  : form->Height();
                    form->UserMoved(l, t, w, h);
                }
            }
            if (obj == client) LayoutStatusBars();
            break;
        case QEvent::WindowStateChange:
            if (obj == window) {
                Qt::WindowStates s = window->windowState();
                // A form without title-bar boxes (a set-up dialog) cannot be minimised: a window
                // manager that offers it anyway would hide a dialog nothing brings back, and
                // which holds the panel's gauge selections, or all input when modal.
                if ((s & Qt::WindowMinimized) && !form->ControlBox()) {
                    QPointer<QMainWindow> w(window);
                    QTimer::singleShot(0, window, [w] {
                        if (!w) return;
                        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                        w->show();
                        w->raise();
                        w->activateWindow();
                    });
                    break;
                }
                form->UserWindowState(s & Qt::WindowMinimized   ? vbMinimized
                                      : s & Qt::WindowMaximized ? vbMaximized
                                                                : vbNormal);
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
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
            if (text.size() == 1) {
                std::string ch = S(text);
                int16_t ascii = static_cast<unsigned char>(ch.empty() ? 0 : ch[0]);
                if (ascii != 0) {
                    int16_t kept = f->UserKeyPress(ascii);
                    if (!self || !form) return true;
                    if (kept == 0) return true;
                    if (kept != ascii) {
                        // The handler changed the character: type the new one instead.
                        auto* edit = qobject_cast<QLineEdit*>(obj);
                        auto it = controlOf.find(obj);
                        if (edit && it != controlOf.end() &&
                            it->second->Kind() == ControlKind::TextBox) {
                            edit->insert(Q(std::string(1, static_cast<char>(kept))));
                            static_cast<TextBox*>(it->second)->UserSetText(S(edit->text()));
                            return true;
                        }
                    }
                }
            }
            return false;
        }
        case QEvent::FocusIn: {
            auto it = controlOf.find(obj);
            if (it != controlOf.end()) it->second->UserFocus();
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto it = controlOf.find(obj);
            if (it == controlOf.end()) break;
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
                break;
            }
            // Buttons, boxes and lists report through their own signals.
            bool plain = k == ControlKind::Label || k == ControlKind::PictureBox ||
                         k == ControlKind::Shape || k == ControlKind::Frame ||
                         k == ControlKind::Custom;
            if (!plain) break;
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
        default:
            break;
    }
    return false;
}

QtFormView::QtFormView(Form& form) : controller_(new FormWindowController(form)) {}

QtFormView::~QtFormView() {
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
        return s ? s->size().width() * 15.0f : 1024 * 15.0f;
    };
    hooks.height = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size().height() * 15.0f : 768 * 15.0f;
    };
    hooks.pointerChanged = [](int16_t pointer) {
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
        if (pointer == vbHourglass)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else if (pointer != vbDefault)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    };
    Screen::SetHooks(std::move(hooks));
}

void RegisterWidgetFactory(const std::string& typeName, WidgetFactory factory) {
    Factories()[typeName] = std::move(factory);
}

}  // namespace qtviews
