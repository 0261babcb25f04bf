/*
 * Builds the Qt widgets and menus of a form and ties them to its model. MakeWidget makes a missing
 * parent container first, gets the widget from NewControlWidget, then connects it, records it and
 * copies the control's state into it; DropWidget undoes this. Picture and shape widgets paint
 * straight from the model, so they are detached before their deferred deletion. BuildMenus fills
 * the menu bar and AddMenuItems the levels below it, both recording each action by its menu.
 */
#include "platform/qt/QtWidgetFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <algorithm>
#include <map>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/qt/FormWindowController.h"
#include "platform/qt/QtFormLook.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtText.h"

namespace qtviews {

using namespace forms;

namespace {

// The map is built on first use, so a factory can be registered during static initialisation,
// whatever the order of the source files.
std::map<std::string, WidgetFactory>& Factories() {
    static std::map<std::string, WidgetFactory> f;
    return f;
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
        // A system back colour is not filled here, which leaves the widget's own background
        // showing.
        if (!IsSystemColor(model_->BackColor())) p.fillRect(rect(), ColorOf(model_->BackColor()));
        QPixmap pic = PictureOf(model_->Picture());
        if (!pic.isNull()) p.drawPixmap(0, 0, pic);
        // The whole list is replayed at each repaint, in order, so later commands cover earlier
        // ones.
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
                    // A wide point is a filled square centred on its coordinates: width 4 at (10,
                    // 10) covers 8 to 12 on both axes.
                    if (c.width <= 1)
                        p.drawPoint(QPointF(c.x1, c.y1));
                    else
                        p.fillRect(
                            QRectF(c.x1 - c.width / 2.0, c.y1 - c.width / 2.0, c.width, c.width),
                            ColorOf(c.color));
                    break;
                case DrawCommand::Kind::Circle:
                    // For a circle x2 holds the radius, used both ways, and y2 is not read.
                    p.drawEllipse(QPointF(c.x1, c.y1), c.x2, c.x2);
                    break;
                case DrawCommand::Kind::Text: {
                    p.setFont(FontOf(c.font));
                    QFontMetricsF m(p.font());
                    // Qt places text by its baseline while y1 is the top of the text: with y1 20
                    // and an ascent of 12 the baseline is 32.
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
        // Only fill style 0 paints the inside; any other value leaves just the outline.
        if (model_->FillStyle() == 0)
            p.setBrush(ColorOf(model_->FillColor()));
        else
            p.setBrush(Qt::NoBrush);
        // Half a pixel in from each edge, a one-pixel outline lies wholly inside the widget; on
        // the edge itself half of it would be clipped. A 100 by 50 widget gives 99 by 49.
        QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        int16_t s = model_->ShapeType();
        // Types 1, 3 and 5 take the largest centred square: from 99 by 49 the side is 49, starting
        // at x 25.5.
        if (s == 1 || s == 3 || s == 5) {
            double side = std::min(r.width(), r.height());
            r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
        }
        // The corner radii are an eighth of each side. Types 0, 1 and any unknown value end as a
        // plain rectangle.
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

}  // namespace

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

TabWidget::TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
    bar->setDrawBase(true);
    bar->setExpanding(false);
}

// Each call starts over from the widget's own font and the ordinary style, so a strip that grows
// wide again gets its normal tabs back.
void TabWidget::FitTabs() {
    QFont f = font();
    bar->setFont(f);
    bar->setStyle(nullptr);
    if (bar->sizeHint().width() > width()) {
        if (!compact) {
            // Made once, on first need. QWidget::setStyle takes no ownership, so the bar is made
            // its parent and deletes it.
            compact = new CompactTabStyle(style()->name());
            compact->setParent(bar);
        }
        bar->setStyle(compact);
    }
    // From 9 points the steps are 8.5, 8, 7.5 and 7, where it stops even if the tabs are still too
    // wide. A font sized in pixels reports -1 and is not shrunk.
    while (bar->sizeHint().width() > width() && f.pointSizeF() > 7) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        bar->setFont(f);
    }
    bar->setGeometry(0, 0, width(), bar->sizeHint().height());
}

void TabWidget::resizeEvent(QResizeEvent*) {
    FitTabs();
}

QWidget* NewControlWidget(Control& c, QWidget* parent) {
    switch (c.Kind()) {
        case ControlKind::TextBox:
            // MultiLine is read only here, at creation; the two cases are different widget
            // classes, so a later change needs a new widget.
            if (static_cast<TextBox&>(c).MultiLine()) return new QPlainTextEdit(parent);
            return new QLineEdit(parent);
        case ControlKind::CheckBox:
            return new QCheckBox(parent);
        case ControlKind::OptionButton: {
            auto* b = new QRadioButton(parent);
            b->setAutoExclusive(false);  // the model keeps each container's group
            return b;
        }
        case ControlKind::ComboBox:
            return new QComboBox(parent);
        case ControlKind::ListBox:
            return new QListWidget(parent);
        case ControlKind::CommandButton: {
            auto* b = new QPushButton(parent);
            // In a QDialog an auto-default button would answer Return whenever it has the focus.
            b->setAutoDefault(false);
            return b;
        }
        case ControlKind::Label:
            return new QLabel(parent);
        case ControlKind::Frame:
            return new QGroupBox(parent);
        case ControlKind::PictureBox:
            return new PictureWidget(static_cast<PictureBox*>(&c), parent);
        case ControlKind::Shape:
            return new ShapeWidget(static_cast<Shape*>(&c), parent);
        case ControlKind::StatusBar: {
            auto* w = new QWidget(parent);
            auto* layout = new QHBoxLayout(w);
            layout->setContentsMargins(2, 1, 2, 1);
            layout->setSpacing(2);
            return w;
        }
        case ControlKind::Slider:
            return new QSlider(parent);
        case ControlKind::TabStrip:
            return new TabWidget(parent);
        case ControlKind::Custom: {
            // A type name with no registered factory gets a plain empty widget, so the control
            // still has something to place and to parent children to.
            auto it = Factories().find(c.TypeName());
            return it != Factories().end() ? it->second(c, parent) : new QWidget(parent);
        }
        case ControlKind::Timer:
        case ControlKind::Winsock:
            return nullptr;
    }
    return nullptr;
}

// Other widget classes, and null, pass through both casts untouched.
void DetachControlWidget(QWidget* w) {
    if (auto* pw = dynamic_cast<PictureWidget*>(w)) pw->Detach();
    if (auto* sw = dynamic_cast<ShapeWidget*>(w)) sw->Detach();
}

// Registering a name again replaces its factory; widgets already made stay as they are.
void RegisterWidgetFactory(const std::string& typeName, WidgetFactory factory) {
    Factories()[typeName] = std::move(factory);
}

void FormWindowController::MakeWidget(Control& c) {
    // A control that already has its widget is left alone, so controls can be made in any order
    // and a container made early by its child is not made twice.
    if (c.Windowless() || widgets.count(&c)) return;
    QWidget* parent = client;
    if (c.Parent() && c.Parent() != form) {
        auto* pc = dynamic_cast<Control*>(c.Parent());
        if (pc) {
            auto it = widgets.find(pc);
            if (it == widgets.end()) MakeWidget(*pc);
            // Looked up again because the call above may have added the container, or nothing if
            // it is windowless; in that case the child goes on the client area.
            it = widgets.find(pc);
            if (it != widgets.end()) parent = it->second;
        }
    }
    QWidget* w = NewControlWidget(c, parent);
    if (!w) return;
    ConnectSignals(w, c);
    w->setObjectName(Q(c.Name()));
    widgets[&c] = w;
    Watch(w, c);
    if (auto* b = dynamic_cast<QComboBox*>(w)) {
        // An editable combo box takes its typing in an inner line edit, a separate widget with its
        // own events, so that is watched for the same control.
        if (b->lineEdit()) Watch(b->lineEdit(), c);
    }
    if (auto* t = dynamic_cast<TabWidget*>(w)) Watch(t->bar, c);
    for (Prop p : {Prop::Geometry, Prop::Enabled, Prop::ToolTipText, Prop::Colors, Prop::Font})
        SyncCommon(c, p);
    SyncContent(c);
    // Visibility comes last, so the widget does not appear before it has its place, look and
    // content.
    SyncCommon(c, Prop::Visible);
    // Children made before this container was there get their parent now.
    if (auto* cont = dynamic_cast<Container*>(&c)) {
        for (Control* child : cont->Controls()) {
            auto it = widgets.find(child);
            if (it != widgets.end() && it->second->parentWidget() != w) {
                // QWidget::setParent hides the widget and its position now counts from the new
                // parent, so geometry and visibility are applied again.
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
    // One control can have several watched widgets, such as a combo box and its line edit, so the
    // whole map is searched by value.
    for (auto i = controlOf.begin(); i != controlOf.end();) {
        if (i->second == &c) {
            i->first->removeEventFilter(this);
            QObject::disconnect(i->first, nullptr, this, nullptr);
            i = controlOf.erase(i);
        } else {
            ++i;
        }
    }
    DetachControlWidget(w);
    QObject::disconnect(w, nullptr, this, nullptr);
    // Deletion waits for the event loop, so the widget is hidden now to vanish at once.
    w->hide();
    w->deleteLater();
}

void FormWindowController::AddMenuItems(QMenu* into, const MenuHolder& holder,
                                        const Menu* excluded) {
    for (Menu* m : holder.Items()) {
        // Leaving out a menu leaves out everything below it, since its items are reached only
        // through it.
        if (m == excluded) continue;
        QAction* a;
        if (m->IsSeparator()) {
            a = into->addSeparator();
        } else if (!m->Items().empty()) {
            QMenu* sub = into->addMenu(Q(m->Caption()));
            AddMenuItems(sub, *m, excluded);
            // A submenu is recorded by the action that stands for it in its parent, so both kinds
            // of entry are found in the same map.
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
    // Emptied together with the bar, so no menu, the excluded one included, stays mapped to an
    // action of the previous build.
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

}  // namespace qtviews
