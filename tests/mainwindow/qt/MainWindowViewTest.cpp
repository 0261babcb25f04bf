// The main window as the user sees it when it is shown: a Qt window with its title, boxes,
// menus and status bar, driven by the same model the shell's tests drive.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include "platform/qt/QtFormView.h"
#include "shell/PanelWindowServices.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/qt/DialogCheck.h"

namespace {

class MainWindowView : public shelltest::ProgramFolder {
  protected:
    static void SetUpTestSuite() {
        UseOffscreenScreen(1280, 1024);
        static int argc = 1;
        static char name[] = "test_mainwindowqt";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        qtviews::InstallQtViews();
    }
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
    }
    void TearDown() override {
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
        QApplication::processEvents();
    }
};

TEST_F(MainWindowView, ShowsTheSettingsAndFollowsTheModel) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    m.Show();
    auto* view = dynamic_cast<qtviews::QtFormView*>(m.View());
    ASSERT_NE(view, nullptr);
    QMainWindow* window = view->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle().toStdString(), "Skyrend_Single 1.0");

    auto* fms = qobject_cast<QLineEdit*>(view->WidgetOf(m.txtFMS));
    ASSERT_NE(fms, nullptr);
    EXPECT_EQ(fms->text().toStdString(), "TESTPC");

    m.SetStatusText(2, "Init Eng: overflow");
    QApplication::processEvents();
    QWidget* bar = view->WidgetOf(m.sbStatusBar);
    ASSERT_NE(bar, nullptr);
    bool shown = false;
    for (QLabel* label : bar->findChildren<QLabel*>())
        shown |= label->text().toStdString() == "Init Eng: overflow";
    EXPECT_TRUE(shown);

    QAction* glare = view->ActionOf(m.mnuGlare);
    ASSERT_NE(glare, nullptr);
    glare->trigger();  // the user's click reaches the model once
    EXPECT_TRUE(m.mnuGlare.Checked());
    EXPECT_EQ(panel::GlareOn(), 1);

    if (const char* out = std::getenv("SKYREND_SHELL_SNAPSHOT"))
        window->grab().save(QString::fromLocal8Bit(out), "PNG");
}

// "Panel setup" opens the set-up dialog centred on the main window where it stands, and on the
// screen (the main window at 60, 40 pixels is narrower than the dialog), with every control of
// both windows whole; the commands without an action are shown disabled. The screen goes to
// setup-shots/screen-main-window.png.
TEST_F(MainWindowView, PanelSetupOpensOnTheScreenFromTheMainWindow) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    m.Show();
    QApplication::processEvents();
    auto* view = dynamic_cast<qtviews::QtFormView*>(m.View());
    ASSERT_NE(view, nullptr);
    QMainWindow* main = view->Window();
    EXPECT_EQ(CutOffControls(main), std::vector<std::string>{});
    for (forms::Control* c : std::initializer_list<forms::Control*>{&m.cmdTemplates, &m.cmdPicker})
        EXPECT_FALSE(view->WidgetOf(*c)->isEnabled());
    for (forms::Menu* item : {&m.mnuCopy, &m.mnuKeys}) EXPECT_FALSE(view->ActionOf(*item)->isEnabled());

    auto* button = qobject_cast<QPushButton*>(view->WidgetOf(m.cmdPanel));
    ASSERT_NE(button, nullptr);
    button->click();
    QApplication::processEvents();
    forms::Form* setup = shell::LoadedSetupForm();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->Visible());
    QMainWindow* dialog = dynamic_cast<qtviews::QtFormView*>(setup->View())->Window();
    EXPECT_TRUE(OnScreen(dialog)) << dialog->x() << "," << dialog->y();
    EXPECT_EQ(dialog->y(), main->y());
    EXPECT_EQ(CutOffControls(dialog), std::vector<std::string>{});
    QDir().mkpath(SKYREND_SHOTS_DIR);
    ScreenPicture({main, dialog}).save(QString(SKYREND_SHOTS_DIR) + "/screen-main-window.png");
}

}  // namespace
