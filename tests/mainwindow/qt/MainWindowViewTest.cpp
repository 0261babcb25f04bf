// The main window as the user sees it when it is shown: a Qt window with its title, boxes,
// menus and status bar, driven by the same model the shell's tests drive.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <set>

#include "planning/AiracImport.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtUiService.h"
#include "platform/win32/PrivateProfile.h"
#include "shell/PanelWindowServices.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/qt/DialogCheck.h"
#include "tests/qt/QtTestApp.h"
#include "tests/support/FolderSnapshot.h"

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

// Flightplan > Update AIRAC through the program's own boxes: OK on its notice, by the mouse or
// by Return, runs the import to its end and names the new cycle; Cancel, Escape and the close
// box leave every file as it was and say so in the log.
TEST_F(MainWindowView, UpdateAiracRunsOnOkAndStopsOnCancelThroughTheRealBoxes) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
    fs::copy(data / "Data", fs::path(dir.Root()) / "Data", fs::copy_options::recursive);
    planning::ImportReport built =
        planning::ImportAirac((data / "Data").string(), dir.Native("FMS/db/brantec.mdb"), {},
                              (data / "FMS" / "db" / "world.txt").string());
    ASSERT_TRUE(built.ok);
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    m.Show();
    QApplication::processEvents();
    auto* view = dynamic_cast<qtviews::QtFormView*>(m.View());
    ASSERT_NE(view, nullptr);
    QAction* airac = view->ActionOf(m.mnuAirac);
    ASSERT_NE(airac, nullptr);
    qtviews::QtUiService boxes;
    win32::UiScope real(boxes);
    const std::string notice = "About to update AIRAC, this will take some time, please wait...";
    const std::string cycle = dir.Native("FMS/db/Copyright/cycle_info.txt");
    for (const BoxAnswer& w : OkCancelAnswers()) {
        SCOPED_TRACE(w.way);
        fs::remove(cycle);
        const testsupport::FolderSnapshot before(dir.Root());
        const int cancelled = LoggedTimes("Update AIRAC cancelled");
        BoxWatch watch([&](QMessageBox* b) {
            if (b->text().toStdString() == notice)
                w.press(b);
            else if (QPushButton* first = b->defaultButton())
                first->click();  // any other box: noted, and answered by its first button
            else
                b->reject();
        });
        airac->trigger();
        PumpUntil([&] {
            return fs::exists(cycle) || LoggedTimes("Update AIRAC cancelled") > cancelled;
        });
        ASSERT_FALSE(watch.texts.empty());
        EXPECT_EQ(watch.texts.front(), notice);
        EXPECT_EQ(watch.texts.size(), 1u) << watch.texts.back();
        if (w.goesOn) {
            EXPECT_TRUE(fs::exists(cycle));
            EXPECT_EQ(LoggedTimes("Update AIRAC cancelled"), cancelled);
            win32::FlushPrivateProfileCache();
            EXPECT_EQ(win32::GetPrivateProfileString("Ident", "NavData", "",
                                                     dir.Native("FMS/db/dbase.ini")),
                      "SKY2601");
        } else {
            EXPECT_EQ(LoggedTimes("Update AIRAC cancelled"), cancelled + 1);
            EXPECT_EQ(before.ChangesSince(), std::set<std::string>{});
        }
    }
}

}  // namespace
