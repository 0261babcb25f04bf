// Where a form's frame stands: the one rule every form window is placed by, as a table over the
// two screens the program is used on, before and after the window system reports the frame.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <string>
#include <utility>

#include "QtTestApp.h"
#include "platform/forms/Form.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/WindowPlace.h"

namespace {

using qtviews::PlaceWindow;

TEST(WindowPlace, TheFrameLiesOnTheScreensFreeAreaOrItsCornerDoes) {
    const QRect small(0, 0, 1366, 768), large(0, 0, 1600, 900);
    // A panel along the top, another screen to the right.
    const QRect barred(0, 30, 1366, 738), right(1366, 0, 1600, 900);
    const QMargins assumed(4, 26, 4, 4), openbox(1, 20, 1, 1), twice(2, 40, 2, 2);
    const QSize dialog(560, 430);  // the panel set-up's inner area
    const struct {
        const char* what;
        QRect available;
        std::optional<QMargins> reported;
        QSize inner;
        QPoint wanted, frame, inner_at;
    } cases[] = {
        {"fits: stays", small, std::nullopt, dialog, {394, 100}, {394, 100}, {398, 126}},
        {"frame not known, title bar asked above",
         small,
         std::nullopt,
         dialog,
         {-1, -20},
         {0, 0},
         {4, 26}},
        {"frame known later", small, openbox, dialog, {-1, -20}, {0, 0}, {1, 20}},
        {"after a reload, 1600x900", large, twice, dialog, {-2, -40}, {0, 0}, {2, 40}},
        {"past the bottom right, 1366x768",
         small,
         openbox,
         dialog,
         {1200, 700},
         {1366 - 562, 768 - 451},
         {1366 - 561, 768 - 431}},
        {"past the bottom right, 1600x900",
         large,
         openbox,
         dialog,
         {1500, 850},
         {1600 - 562, 900 - 451},
         {1600 - 561, 900 - 431}},
        {"taller than the screen: its title bar on it",
         small,
         openbox,
         {500, 800},
         {100, 200},
         {100, 0},
         {101, 20}},
        {"larger than the screen both ways",
         small,
         std::nullopt,
         {1400, 800},
         {300, 300},
         {0, 0},
         {4, 26}},
        {"a panel along the top", barred, openbox, dialog, {200, 0}, {200, 30}, {201, 50}},
        {"the other screen",
         right,
         openbox,
         dialog,
         {2900, 50},
         {1366 + 1600 - 562, 50},
         {1366 + 1600 - 561, 70}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const qtviews::WindowPlace p =
            PlaceWindow(c.available, c.reported, assumed, c.inner, c.wanted);
        EXPECT_EQ(p.frame, c.frame);
        EXPECT_EQ(p.inner, c.inner_at);
    }
}

struct Dialog : forms::Form {
    Dialog() : Form("frmPlaced") {
        SetBorderStyle(3);
        SetControlBox(false);
    }
};

// Through the real Qt view: a dialog asked above the screen's top or past its corner opens with
// its window on the screen, on its first show and shown again, and the form knows where it is.
TEST(WindowPlace, ADialogAskedOffTheScreenOpensOnIt) {
    TestApp();
    qtviews::InstallQtViews();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    Dialog d;
    for (const QPoint asked : {QPoint(-15, -300), QPoint(available.right() + 100, 40)}) {
        for (int show = 0; show < 2; ++show) {
            SCOPED_TRACE(std::to_string(asked.x()) + "," + std::to_string(asked.y()) + " show " +
                         std::to_string(show));
            d.Move(asked.x() * 15.0f, asked.y() * 15.0f, 6000, 4500);
            d.Show();
            auto* view = dynamic_cast<qtviews::QtFormView*>(d.View());
            ASSERT_NE(view, nullptr);
            QMainWindow* w = view->Window();
            // Under a window manager (the test run on X by hand) the frame comes later: the
            // window is looked at once the frame is known and the window placed by it.
            const bool framed = QGuiApplication::platformName() != "offscreen";
            PumpUntil([&] {
                return w->isVisible() && available.contains(w->frameGeometry()) &&
                       (!framed || w->frameGeometry() != w->geometry());
            });
            if (framed) PumpUntil([] { return false; });  // any move the frame brings
            EXPECT_TRUE(!framed || w->frameGeometry() != w->geometry()) << "no frame came";
            EXPECT_TRUE(available.contains(w->frameGeometry()))
                << w->frameGeometry().x() << "," << w->frameGeometry().y();
            EXPECT_EQ(d.Left(), w->pos().x() * 15.0f);
            EXPECT_EQ(d.Top(), w->pos().y() * 15.0f);
            d.Hide();
        }
    }
}

// Through the real Qt view: a dialog on show whose window went with its title bar above the
// screen comes back onto it, and the form knows where it went.
TEST(WindowPlace, ADialogMovedAboveTheScreenComesBack) {
    TestApp();
    qtviews::InstallQtViews();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    Dialog d;
    d.Move(394 * 15.0f, 0, 6000, 4500);
    d.Show();
    QMainWindow* w = dynamic_cast<qtviews::QtFormView*>(d.View())->Window();
    PumpUntil([&] { return w->isVisible(); });
    // The first move after the show stands for the window system's placing of the frame.
    w->move(380, available.top() + 100);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    w->move(393, available.top() - 20);
    PumpUntil([&] {
        return w->frameGeometry().left() == 393 && w->frameGeometry().top() >= available.top();
    });
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(393, available.top()));
    EXPECT_EQ(d.Left(), 393 * 15.0f);
    EXPECT_EQ(d.Top(), available.top() * 15.0f);
    d.Hide();
}

// A dialog that places itself when it is activated (beside or over the window it was opened
// from) opens there, modeless and modal alike, also when it was somewhere else before: a modal
// show hides the window and shows it again, and Qt's own idea of where the window stands still
// lagged behind the place the view gave it.
struct PlacedOnActivation : forms::Form {
    PlacedOnActivation() : Form("frmPlacedOnActivation") {
        SetBorderStyle(3);
        SetControlBox(false);
        Move(0, 0, 6000, 4500);
    }
    QPoint asked;
    void Form_Activate() override { Move(asked.x() * 15.0f, asked.y() * 15.0f, Width(), Height()); }
};

TEST(WindowPlace, ADialogPlacedOnItsActivationOpensThereModalOrNot) {
    TestApp();
    qtviews::InstallQtViews();
    PlacedOnActivation d;
    for (const int16_t modal : {forms::vbModeless, forms::vbModal}) {
        for (const QPoint asked : {QPoint(300, 200), QPoint(100, 50)}) {
            SCOPED_TRACE((modal == forms::vbModal ? "modal at " : "modeless at ") +
                         std::to_string(asked.x()) + "," + std::to_string(asked.y()));
            d.asked = asked;
            std::pair<int, int> seen{-1, -1};
            auto look = [&] {
                QApplication::processEvents();
                const QPoint at = dynamic_cast<qtviews::QtFormView*>(d.View())->Window()->pos();
                seen = {at.x(), at.y()};
                d.Hide();
            };
            if (modal == forms::vbModal) {
                QTimer::singleShot(0, look);
                d.Show(forms::vbModal);
            } else {
                d.Show();
                look();
            }
            const std::pair<int, int> place{asked.x(), asked.y()};
            EXPECT_EQ(seen, place);
            EXPECT_EQ(d.Left(), asked.x() * 15.0f);
            EXPECT_EQ(d.Top(), asked.y() * 15.0f);
        }
    }
}

}  // namespace
