// The main window as the user sees it when it is shown: a Qt window with its title, boxes,
// menus and status bar, driven by the same model the shell's tests drive.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include "platform/qt/QtFormView.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace {

class MainWindowView : public shelltest::ProgramFolder {
  protected:
    static void SetUpTestSuite() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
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
    EXPECT_EQ(window->windowTitle().toStdString(), "Skyrend 1.0");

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

}  // namespace
