// The main window as the user sees it when it is shown: a Qt window with its title, boxes,
// menus and status bar, driven by the same model the shell's tests drive.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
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
#include "tests/support/XSession.h"

namespace {

class MainWindowView : public shelltest::ProgramFolder {
  protected:
    static void SetUpTestSuite() {
        if (!std::getenv("SKYREND_MANAGED_DISPLAY")) UseOffscreenScreen(1280, 1024);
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
    // The sample's AIRAC data in the program folder (and the sample's other folders named), and
    // the navigation database built from it as an import leaves it; false when it was not built.
    bool WithTheSampleNavData(std::initializer_list<const char*> folders = {}) {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder : folders)
            fs::copy(data / folder, fs::path(dir.Root()) / folder,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(data / "Data", fs::path(dir.Root()) / "Data",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return planning::ImportAirac((data / "Data").string(), dir.Native("FMS/db/brantec.mdb"),
                                     {}, (data / "FMS" / "db" / "world.txt").string())
            .ok;
    }
    // The start run and the main window shown: its view, or nullptr.
    qtviews::QtFormView* StartShown() {
        if (!RunStart()) return nullptr;
        Main().Show();
        QApplication::processEvents();
        return dynamic_cast<qtviews::QtFormView*>(Main().View());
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
    ASSERT_TRUE(WithTheSampleNavData());
    qtviews::QtFormView* view = StartShown();
    ASSERT_NE(view, nullptr);
    frmMainClient& m = Main();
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

// Every command of the main window that writes files, by every way in (its menu entry; the
// boxes' buttons, Return, Escape and the close box), on a copy of the sample folder: the files
// written are those the screen names, each compared byte for byte with the copy before the
// command. A conversion writes the gauge files of the subpanel it asks about (places, sizes and
// font sizes) and that panel's resolution; Update AIRAC the navigation database, its cycle and
// its name; an answer that stops either writes nothing.
TEST_F(MainWindowView, EveryCommandThatWritesWritesTheFilesItNames) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
    ASSERT_TRUE(WithTheSampleNavData({"Cockpits", "Repository", "GBmp", "Imagery", "MBmp"}));
    qtviews::QtFormView* view = StartShown();
    ASSERT_NE(view, nullptr);
    frmMainClient& m = Main();
    qtviews::QtUiService boxes;
    win32::UiScope real(boxes);

    // What a conversion of panel 1 may write: its gauges' places, sizes and fonts, and its own
    // resolution; gauge 2's folder and every other file stay.
    const std::string gauges = "Cockpits/Generic/gauges1/";
    const std::set<std::string> resolution{"Cockpits/Generic/panel1.ini: General.XRes",
                                           "Cockpits/Generic/panel1.ini: General.YRes"};
    const auto aConversion = [&](const std::set<std::string>& changed) {
        std::set<std::string> others;
        int gaugeFiles = 0;
        for (const std::string& c : changed) {
            if (resolution.count(c)) continue;
            const bool placed = c.rfind(gauges, 0) == 0 &&
                                (c.find(".cfg") != std::string::npos ||
                                 c.find(".ini: Panel.") != std::string::npos);
            if (placed)
                ++gaugeFiles;
            else
                others.insert(c);
        }
        EXPECT_EQ(others, std::set<std::string>{});
        EXPECT_GT(gaugeFiles, 20);
        for (const std::string& r : resolution) EXPECT_EQ(changed.count(r), 1u) << r;
    };
    const std::set<std::string> airac{"FMS/db/Copyright/cycle_info.txt (new)",
                                      "FMS/db/brantec.mdb",
                                      "FMS/db/dbase.ini (new)"};
    struct Way {
        const char* name;
        std::function<void(QMessageBox*)> press;
        bool goesOn;
    };
    const std::vector<Way> yesNo = {
        {"Yes", [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }, true},
        {"Return", [](QMessageBox* b) { PressKeyIn(b, Qt::Key_Return); }, true},
        {"No", [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }, false},
        {"Escape", [](QMessageBox* b) { PressKeyIn(b, Qt::Key_Escape); }, false},
        {"close box", [](QMessageBox* b) { b->windowHandle()->close(); }, false},
    };
    struct Command {
        const char* name;
        forms::Menu* entry;
        std::string question;  // the box whose answer decides
        const char* percentage;  // typed into the percentage box, when the command asks one
    };
    const Command commands[] = {
        {"Convert 800 x 600", &m.Conversion[1],
         "Do you want to convert the current subpanel to 800 x 600 resolution?", nullptr},
        {"Custom resolution", &m.Conversion[6],
         "Do you want to convert the current subpanel to 1280 x 960 resolution?", "125"},
        {"Update AIRAC", &m.mnuAirac,
         "About to update AIRAC, this will take some time, please wait...", nullptr},
    };
    const std::string cycle = dir.Native("FMS/db/Copyright/cycle_info.txt");
    const std::string panelFile = shelltest::ReadFile(dir.Native("Cockpits/Generic/panel1.ini"));
    for (const Command& c : commands) {
        const bool isAirac = c.entry == &m.mnuAirac;
        std::vector<Way> ways = yesNo;
        if (isAirac) {
            ways.clear();
            for (const BoxAnswer& a : OkCancelAnswers()) ways.push_back({a.way, a.press, a.goesOn});
        }
        for (const Way& w : ways) {
            SCOPED_TRACE(std::string(c.name) + ", " + w.name);
            QAction* action = view->ActionOf(*c.entry);
            ASSERT_NE(action, nullptr);
            bool asked = false, ended = false;
            QTimer typing;
            typing.setInterval(5);
            QObject::connect(&typing, &QTimer::timeout, [&] {
                auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                if (!box || !c.percentage) return;
                box->setTextValue(QString::fromLatin1(c.percentage));
                box->accept();
            });
            typing.start();
            BoxWatch watch([&](QMessageBox* b) {
                const std::string text = b->text().toStdString();
                if (text == c.question) {
                    asked = true;
                    w.press(b);
                    if (!w.goesOn) ended = true;
                } else {
                    // Any other box (what the command says at its end, or a question not
                    // expected) is noted and answered by its way out.
                    ended = true;
                    if (QAbstractButton* out = b->escapeButton())
                        out->click();
                    else
                        b->reject();
                }
            });
            const int finished = LoggedTimes("Update AIRAC cancelled");
            if (isAirac) fs::remove(cycle);
            const testsupport::FolderSnapshot start(dir.Root());
            action->trigger();
            PumpUntil([&] {
                return ended || (isAirac && fs::exists(cycle)) ||
                       LoggedTimes("Update AIRAC cancelled") > finished;
            });
            EXPECT_TRUE(asked);
            std::set<std::string> changed = start.ChangesSince();
            if (!w.goesOn)
                EXPECT_EQ(changed, std::set<std::string>{});
            else if (isAirac)
                EXPECT_EQ(changed, airac);
            else
                aConversion(changed);
            // The next way starts from the folder as it was (the database's name file new again;
            // the database itself is rebuilt by every import).
            if (isAirac) {
                fs::remove(dir.Native("FMS/db/dbase.ini"));
            } else if (w.goesOn) {
                for (const fs::directory_entry& e :
                     fs::directory_iterator(data / "Cockpits/Generic/gauges1"))
                    fs::copy_file(e.path(), dir.Native(gauges + e.path().filename().string()),
                                  fs::copy_options::overwrite_existing);
                shelltest::WriteFile(dir.Native("Cockpits/Generic/panel1.ini"), panelFile);
                win32::FlushPrivateProfileCache();
                m.ReLoadAcft();
            }
            // The question, and after a conversion its "Conversion ready".
            EXPECT_EQ(watch.texts.size(), w.goesOn && !isAirac ? 2u : 1u) << watch.texts.back();
        }
    }
}

// The Conversion menu after conversions through the real boxes: the entry of the panel file's
// resolution is ticked, and every other shows nothing beside it (no empty box where a tick was).
TEST_F(MainWindowView, TheConversionMenuTicksOneEntryAndShowsNoEmptyBoxes) {
    qtviews::QtFormView* view = StartShown();
    ASSERT_NE(view, nullptr);
    frmMainClient& m = Main();
    qtviews::QtUiService boxes;
    win32::UiScope real(boxes);
    for (int16_t entry : {1, 2, 4, 2}) {
        SCOPED_TRACE(entry);
        BoxWatch watch([&](QMessageBox* b) {
            if (QAbstractButton* yes = b->button(QMessageBox::Yes))
                yes->click();
            else
                b->defaultButton()->click();
        });
        view->ActionOf(m.Conversion[entry])->trigger();
        PumpUntil([&] { return watch.texts.size() >= 2; });
        for (int16_t i = 0; i <= 6; ++i) {
            QAction* a = view->ActionOf(m.Conversion[i]);
            EXPECT_EQ(m.Conversion[i].Checked(), i == entry) << i;
            EXPECT_EQ(a->isChecked(), i == entry) << i;
            EXPECT_EQ(a->isCheckable(), i == entry) << i;
        }
    }
}

// The boxes of the main window's commands open over the main window, the panel on show and
// active when the command is chosen: the percentage and its refusal, the conversion's question
// and its "Conversion ready", the backlight depth and its refusal.
TEST_F(MainWindowView, TheMainWindowsBoxesOpenOverIt) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    m.Show();
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    QApplication::processEvents();
    auto* view = dynamic_cast<qtviews::QtFormView*>(m.View());
    ASSERT_NE(view, nullptr);
    QMainWindow* main = view->Window();
    QMainWindow* panelWindow = dynamic_cast<qtviews::QtFormView*>(panel->View())->Window();
    qtviews::QtUiService boxes;
    win32::UiScope real(boxes);
    struct Command {
        forms::Menu* entry;
        const char* typed;  // into its input box
        size_t boxes;       // the boxes it shows
    } commands[] = {
        {&m.Conversion[6], "abc", 2},
        {&m.Conversion[6], "50", 2},
        {&m.Conversion[1], nullptr, 2},
        {&m.mnuDepth, "word", 2},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.entry->Caption() + (c.typed ? std::string(", ") + c.typed : ""));
        panelWindow->activateWindow();
        QApplication::processEvents();
        std::vector<std::string> seen;
        QTimer poll;
        poll.setInterval(5);
        QPointer<QWidget> last;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || box == last || !box->isVisible()) return;
            last = box;
            seen.push_back(box->windowTitle().toStdString());
            EXPECT_EQ(box->parentWidget(), static_cast<QWidget*>(main)) << seen.back();
            // Centred across its opener, as a dialog of a window opens.
            EXPECT_NEAR(box->geometry().center().x(), main->geometry().center().x(), 2)
                << seen.back();
            if (auto* input = qobject_cast<QInputDialog*>(box)) {
                input->setTextValue(QString::fromLatin1(c.typed));
                input->accept();
            } else if (auto* message = qobject_cast<QMessageBox*>(box)) {
                if (QAbstractButton* no = message->button(QMessageBox::No);
                    no && std::string(c.typed ? c.typed : "") == "50")
                    no->click();
                else if (QAbstractButton* yes = message->button(QMessageBox::Yes))
                    yes->click();
                else
                    message->defaultButton()->click();
            }
        });
        poll.start();
        view->ActionOf(*c.entry)->trigger();
        PumpUntil([&] { return seen.size() >= c.boxes && !QApplication::activeModalWidget(); });
        EXPECT_EQ(seen.size(), c.boxes);
    }
}

// Reload from the main window: the panel comes back, and the main window, where the user
// pressed Reload, stays in front of it and keeps the input (under a window manager, its place
// in the manager's stacking too).
TEST_F(MainWindowView, AReloadKeepsTheMainWindowInFront) {
    const bool managed = std::getenv("SKYREND_MANAGED_DISPLAY") != nullptr;
    if (managed) {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    }
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    m.Show();
    auto* view = dynamic_cast<qtviews::QtFormView*>(m.View());
    ASSERT_NE(view, nullptr);
    QMainWindow* main = view->Window();
    // The user switches to the main window (the window system's activation of a window just
    // shown counts as the show's own).
    main->activateWindow();
    PumpUntil([&] { return QApplication::activeWindow() == main; });
    ASSERT_EQ(QApplication::activeWindow(), main);
    m.UserActivated();
    auto* reload = qobject_cast<QPushButton*>(view->WidgetOf(m.cmdReload));
    ASSERT_NE(reload, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        reload->click();
        PumpUntil([&] { return QApplication::activeWindow() == main; });
        frmPanel* panel = forms::Forms::Peek<frmPanel>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->Visible());
        QWidget* active = QApplication::activeWindow();
        EXPECT_EQ(active, static_cast<QWidget*>(main))
            << (active ? active->windowTitle().toStdString() : std::string("none"));
        if (managed) {
            QMainWindow* shown = dynamic_cast<qtviews::QtFormView*>(panel->View())->Window();
            const auto over = [&] {
                return testsupport::StackLevel(main->winId()) >
                       testsupport::StackLevel(shown->winId());
            };
            PumpUntil(over);
            EXPECT_TRUE(over()) << testsupport::StackLevel(main->winId()) << " "
                                << testsupport::StackLevel(shown->winId());
        }
    }
}

// The case above under the real Qt platform (xcb) on an X server with a window manager (Xvfb and
// openbox, 1366 x 768), in a process of its own: the window manager's stacking after a Reload.
TEST(MainWindowStacking, UnderAWindowManager) {
    testsupport::ExpectToPassUnderAWindowManager("MainWindowView.AReloadKeepsTheMainWindowInFront", 1);
}

}  // namespace
