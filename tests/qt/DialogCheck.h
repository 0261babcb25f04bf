#pragma once
// What a user sees of a dialog on the screen: whether it lies on the screen, which of its
// controls are cut off (a text wider than its button, box or label, a control reaching out of
// the window), and a picture of the screen with the windows where they stand.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

// The off-screen platform with one screen of this size; to be called before the application is
// made (the default off-screen screen is 800 x 600, smaller than the desktop dialogs are made
// for).
inline void UseOffscreenScreen(int width, int height) {
    const QString path =
        QDir::temp().filePath(QString("skyrend-screen-%1x%2.json").arg(width).arg(height));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QString("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                        "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, "
                        "\"dpr\": 1}]}")
                    .arg(width)
                    .arg(height)
                    .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toUtf8());
}

// The window's rectangle on the screen, its frame left out (the off-screen platform has none).
inline QRect ScreenRectOf(const QWidget* window) {
    return QRect(window->pos(), window->size());
}

inline bool OnScreen(const QWidget* window) {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s && s->geometry().contains(ScreenRectOf(window));
}

// "name: why" for every shown control of the window that is cut off.
inline std::vector<std::string> CutOffControls(QWidget* window) {
    std::vector<std::string> out;
    const QRect inside = window->rect();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0) continue;
        const std::string name = (w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                                            : w->objectName().toStdString());
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(at)) out.push_back(name + ": reaches out of the window");
        if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && tabs->sizeHint().width() > tabs->width())
            out.push_back(name + ": not every tab in view");
        QString text;
        int room = w->width();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
            QStyleOptionButton o;
            o.initFrom(b);
            if (qobject_cast<QCheckBox*>(w))
                room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, w) +
                        w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, w);
            else if (qobject_cast<QRadioButton*>(w))
                room -= w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &o, w) +
                        w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &o, w);
            else if (qobject_cast<QPushButton*>(w))
                room -= 2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, &o, w);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->wordWrap() || !l->pixmap().isNull()) continue;
            text = l->text();
            room -= 2 * l->margin() + 2 * l->frameWidth();
        }
        text.remove('&');
        if (text.isEmpty()) continue;
        const int needed = w->fontMetrics().horizontalAdvance(text);
        if (needed > room)
            out.push_back(name + ": \"" + text.toStdString() + "\" needs " +
                          std::to_string(needed) + " px of " + std::to_string(room));
    }
    return out;
}

// "name: text needs n px of m" for every shown one-line text box of the window whose text is
// wider than the box can show.
inline std::vector<std::string> CutOffTexts(QWidget* window) {
    std::vector<std::string> out;
    for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(window) || e->text().isEmpty()) continue;
        // The frame and the text's margins of the style in use.
        const int room = e->contentsRect().width() - 4;
        const int needed = e->fontMetrics().horizontalAdvance(e->text());
        if (needed > room)
            out.push_back((e->objectName().isEmpty() ? std::string("QLineEdit")
                                                     : e->objectName().toStdString()) +
                          ": \"" + e->text().toStdString() + "\" needs " + std::to_string(needed) +
                          " px of " + std::to_string(room));
    }
    return out;
}

// The boxes of the window's title bar, as the window system is asked for them: "minimise",
// "maximise", "close" in that order, then "fixed" when the user cannot resize the window.
inline std::string TitleBoxes(const QWidget* window) {
    const Qt::WindowFlags f = window->windowFlags();
    std::string out;
    auto add = [&out](const char* what) { out += (out.empty() ? "" : " ") + std::string(what); };
    // Without the customize hint the window system puts in all three.
    const bool all = !f.testFlag(Qt::CustomizeWindowHint) && !f.testFlag(Qt::FramelessWindowHint);
    if (all || f.testFlag(Qt::WindowMinimizeButtonHint)) add("minimise");
    if (all || f.testFlag(Qt::WindowMaximizeButtonHint)) add("maximise");
    if (all || f.testFlag(Qt::WindowCloseButtonHint) || f.testFlag(Qt::WindowSystemMenuHint))
        add("close");
    if (window->minimumSize() == window->maximumSize()) add("fixed");
    return out;
}

// The screen at half size, grey, with each window drawn where it stands and outlined.
inline QImage ScreenPicture(const std::vector<QWidget*>& windows) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const QSize size = s ? s->geometry().size() : QSize(1024, 768);
    QImage screen(size, QImage::Format_RGB32);
    screen.fill(QColor(40, 44, 52));
    QPainter p(&screen);
    for (QWidget* w : windows) {
        const QRect at = ScreenRectOf(w);
        p.drawImage(at.topLeft(), w->grab().toImage());
        p.setPen(QPen(QColor(255, 200, 0), 2));
        p.drawRect(at.adjusted(0, 0, -1, -1));
    }
    p.end();
    return screen.scaled(size / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The five ways a user answers an OK/Cancel box, and whether each goes on: the buttons, the keys
// a keyboard user presses (sent where the box has put its focus) and the window manager's close.
struct BoxAnswer {
    const char* way;
    void (*press)(QMessageBox*);
    bool goesOn;
};

inline void PressKeyIn(QMessageBox* box, int key) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : box;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
}

// A box takes the user's keys once it is the active window (before that, under a loaded machine,
// the focus may still be in the window below it).
inline bool TakesInput(QMessageBox* box) { return box->isVisible() && box->isActiveWindow(); }

// A box an answer did not close is closed after a while, so that the test fails on what the box
// answered instead of waiting for ever.
inline void CloseIfStuck(QMessageBox* box) {
    QTimer::singleShot(2000, box, [box] {
        if (box->isVisible()) box->done(-1);
    });
}

inline const std::vector<BoxAnswer>& OkCancelAnswers() {
    static const std::vector<BoxAnswer> answers = {
        {"Cancel", [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); }, false},
        {"Escape", [](QMessageBox* b) { PressKeyIn(b, Qt::Key_Escape); }, false},
        {"close box", [](QMessageBox* b) { b->windowHandle()->close(); }, false},
        {"OK", [](QMessageBox* b) { b->button(QMessageBox::Ok)->click(); }, true},
        {"Return", [](QMessageBox* b) { PressKeyIn(b, Qt::Key_Return); }, true},
    };
    return answers;
}

// Acts on each message box that is up once the event loop runs, until stopped.
class BoxWatch {
  public:
    explicit BoxWatch(std::function<void(QMessageBox*)> act) : act_(std::move(act)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last_ || !TakesInput(box)) return;
            last_ = box;
            texts.push_back(box->text().toStdString());
            CloseIfStuck(box);
            act_(box);
        });
        poll_.start();
    }
    std::vector<std::string> texts;

  private:
    std::function<void(QMessageBox*)> act_;
    QTimer poll_;
    QPointer<QMessageBox> last_;
};
