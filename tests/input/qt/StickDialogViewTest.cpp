// The stick dialogs as the user sees them: Qt windows over the same models, and the stick
// timers running inside the modal dialog on Qt's own loop.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QTimer>

#include "platform/qt/QtFormView.h"
#include "platform/qt/QtMessageLoop.h"
#include "tests/input/StickFixture.h"
#include "tests/qt/DialogCheck.h"
#include "tests/qt/QtTestApp.h"
#include "tests/support/XSession.h"

namespace {

// The dialogs are looked at on a desktop screen of 1280 x 1024 pixels.
// Under a window manager (UnderAWindowManager) the platform given is kept.
const bool kScreen =
    std::getenv("SKYREND_MANAGED_DISPLAY") || (UseOffscreenScreen(1280, 1024), true);

class StickDialogView : public inputtest::StickFixture {
  protected:
    static void SetUpTestSuite() {
        TestApp();
        qtviews::InstallQtViews();
    }
    void TearDown() override {
        StickFixture::TearDown();
        QApplication::processEvents();
    }
    static void Snapshot(QWidget* w, const char* variable) {
        if (const char* out = std::getenv(variable))
            w->grab()
                .scaled(w->width() * 2, w->height() * 2)
                .save(QString::fromLocal8Bit(out), "PNG");
    }
    dinput::VirtualJoystick device;
};

TEST_F(StickDialogView, ShowsTheStickSettingsAndTakesTheUsersChoices) {
    WriteStick(0, inputtest::StickText("13", "14", "22", "16", "100"));
    SwitchOn();
    ASSERT_TRUE(On());
    frmCStick& s = *Stick(0);
    s.Show();  // modeless here; the program shows it modally
    auto* view = dynamic_cast<qtviews::QtFormView*>(s.View());
    ASSERT_NE(view, nullptr);
    QMainWindow* window = view->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(),
              "Joystick #1 setup - 4 axes, 4 buttons/switches");
    auto* list = qobject_cast<QComboBox*>(view->WidgetOf(s.cboAxes));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentText().toStdString(), "Aileron");
    auto* row = qobject_cast<QRadioButton*>(view->WidgetOf(s.optAxes(2)));
    ASSERT_NE(row, nullptr);
    row->click();
    EXPECT_EQ(s.ChannelID(), 2);
    EXPECT_EQ(list->currentText().toStdString(), "Flaps");
    auto* null = qobject_cast<QLineEdit*>(view->WidgetOf(s.txtNull(0)));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->text().toStdString(), "100");
    s.PollState([] {
        dinput::JoyState st;
        st.X = 2 * 4321;
        return st;
    }());
    QApplication::processEvents();
    auto* value = qobject_cast<QLineEdit*>(view->WidgetOf(s.txtValue(0)));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text().toStdString(), "4321");
    Snapshot(window, "SKYREND_STICK_SNAPSHOT");

    s.SSTab1.SetTab(1);
    auto* third = qobject_cast<QRadioButton*>(view->WidgetOf(s.optSwitches(2)));
    ASSERT_NE(third, nullptr);
    third->click();
    auto* onOff = qobject_cast<QCheckBox*>(view->WidgetOf(s.OnOff(2)));
    ASSERT_NE(onOff, nullptr);
    EXPECT_TRUE(onOff->isEnabled());
    onOff->click();
    EXPECT_EQ(s.OnOff(2).Tag(), "1");
    EXPECT_FALSE(s.cmdMore.Enabled());
    QApplication::processEvents();
    Snapshot(window, "SKYREND_STICK_BUTTONS_SNAPSHOT");

    // A key pressed in the key box reaches the dialog's capture as Windows knows the key.
    auto* first = qobject_cast<QRadioButton*>(view->WidgetOf(s.optSwitches(0)));
    ASSERT_NE(first, nullptr);
    first->click();
    s.chkKeyBtn.SetValue(forms::vbChecked);
    s.txtKeyBtn.SetFocus();
    QApplication::processEvents();
    QWidget* keys = view->WidgetOf(s.txtKeyBtn);
    ASSERT_NE(keys, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(keys, &press);
    EXPECT_EQ(s.optSwitches(0).Tag(), "7112");
    EXPECT_EQ(s.txtKeyBtn.Text(), "Ctrl-Alt-F1");
    s.Hide();
}

// The stick set-up, each tab, and its additional buttons: on the screen, every control whole
// (the "Send Key" box too).
TEST_F(StickDialogView, TheStickDialogsOpenOnTheScreenWhole) {
    ASSERT_TRUE(kScreen);
    WriteStick(0, inputtest::StickText("13", "14", "22", "16", "100"));
    SwitchOn();
    ASSERT_TRUE(On());
    frmCStick& s = *Stick(0);
    s.Show();
    QMainWindow* window = dynamic_cast<qtviews::QtFormView*>(s.View())->Window();
    // Neither dialog has a box in its title bar: they end by their own buttons.
    EXPECT_EQ(TitleBoxes(window), "fixed");
    for (int16_t tab = 0; tab < s.SSTab1.Tabs(); ++tab) {
        s.SSTab1.SetTab(tab);
        QApplication::processEvents();
        EXPECT_TRUE(OnScreen(window));
        EXPECT_EQ(CutOffControls(window), std::vector<std::string>{}) << "tab " << tab;
        if (tab == 1) Snapshot(window, "SKYREND_STICK_BUTTONS_SNAPSHOT");
    }
    s.Hide();
    frmCMore* more = input::Sticks().StickMoreForm(0);
    ASSERT_NE(more, nullptr);
    more->Show();
    QApplication::processEvents();
    QMainWindow* buttons = dynamic_cast<qtviews::QtFormView*>(more->View())->Window();
    EXPECT_TRUE(OnScreen(buttons));
    EXPECT_EQ(TitleBoxes(buttons), "");
    EXPECT_EQ(CutOffControls(buttons), std::vector<std::string>{});
    Snapshot(buttons, "SKYREND_STICK_MORE_SNAPSHOT");
    more->Hide();
}

TEST_F(StickDialogView, TheModalDialogKeepsPollingAndCanBeClosedByItsOwnPoll) {
    qtviews::QtMessageLoop qtLoop;
    win32::LoopScope onQt{qtLoop};
    WriteStick(0, inputtest::StickText("13", "999"));
    Main().txtPoll.SetText("10");
    SwitchOn();
    ASSERT_TRUE(On());
    frmCStick* polled = Stick(0);
    // Once the dialog is up, the stick's Y axis goes to the second sub-panel's band: the poll
    // inside the modal dialog reloads the panel, which stops the sticks and closes the dialog.
    QTimer::singleShot(50, [this] { device.SetAxis(1, 2 * 16383); });
    QTimer::singleShot(3000, [polled] {
        if (polled->Visible()) polled->Hide();  // a safety net: the test fails below
    });
    Main().cmdStick.UserClick();  // returns once the dialog is hidden
    EXPECT_EQ(Main().cboSub.ListIndex(), 1);
    // The sticks are on again for the new panel, each with a new stick object.
    EXPECT_TRUE(On());
    EXPECT_NE(Stick(0), polled);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    qtLoop.DoEvents();
}


// The real flow: the stick set-up opened modally from the main window (moved by the user near the
// screen's right edge), then "Button 5-15..." from it: the stick set-up opens at the main window's
// top-left and the buttons dialog at the stick set-up's, each frame where the model puts it.
TEST_F(StickDialogView, TheButtonsDialogOpensAtTheStickSetupsTopLeft) {
    qtviews::QtMessageLoop qtLoop;
    win32::LoopScope onQt{qtLoop};
    WriteStick(0, inputtest::StickText("13", "14", "22", "16", "100"));
    SwitchOn();
    ASSERT_TRUE(On());
    Main().Show();
    QMainWindow* main = dynamic_cast<qtviews::QtFormView*>(Main().View())->Window();
    // Moved as a user drags it: by its frame, once the window manager (if any) has framed it.
    PumpUntil([&] {
        return main->isVisible() && (QGuiApplication::platformName() != QLatin1String("xcb") ||
                                     !main->windowHandle()->frameMargins().isNull());
    });
    main->move(1030, 100);  // partly off the screen: the window goes back onto it
    PumpUntil([&] { return main->frameGeometry().right() < 1280; });
    frmCStick* s = Stick(0);
    ASSERT_NE(s, nullptr);
    const auto frame = [](forms::Form& f) {
        return dynamic_cast<qtviews::QtFormView*>(f.View())->Window()->frameGeometry().topLeft();
    };
    bool checked = false;
    QTimer::singleShot(0, [&] {
        PumpUntil([&] { return s->Visible() && frame(*s) == frame(Main()); });
        EXPECT_EQ(frame(*s), frame(Main()));
        QTimer::singleShot(0, [&] {
            frmCMore* more = input::Sticks().StickMoreForm(0);
            PumpUntil([&] { return more->Visible() && frame(*more) == frame(*s); });
            EXPECT_EQ(frame(*more), frame(*s));
            checked = true;
            more->Hide();
            QTimer::singleShot(0, [&] { s->Hide(); });
        });
        s->cmdMore.UserClick();
    });
    Main().cmdStick.UserClick();  // returns once the stick set-up is hidden
    EXPECT_TRUE(checked);
}

// The case above under the real Qt platform (xcb) on an X server with a window manager (Xvfb and
// openbox, 1366 x 768), in a process of its own.
TEST(StickDialogPlace, UnderAWindowManager) {
    testsupport::ExpectToPassUnderAWindowManager("StickDialogView.TheButtonsDialogOpensAtTheStickSetupsTopLeft", 1);
}

}  // namespace
