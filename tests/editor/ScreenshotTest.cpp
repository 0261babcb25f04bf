// The editor's windows as the user sees them: the preview drawn by the OpenGL ES device at the
// display's rate, the property window beside it. The windows are grabbed to PNG files in the
// build folder (editor-shots/) for a look by eye.

// The editor's headers first: the gauge library uses "slots" as a name, which Qt defines.
#include <gtest/gtest.h>

#include "editor/EditorGlobals.h"
#include "editor/frmEdit.h"
#include "editor/frmInput.h"
#include "editor/frmTest.h"
#include "gaugelib/UserVistrel.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include "editor/qt/EditorViews.h"
#include "gaugelib/qt/UserVistrelWidget.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtRuntime.h"
#include "platform/win32/Path.h"
#include "platform/win32/PrivateProfile.h"
#include "tests/qt/DialogCheck.h"

namespace {

// The windows are looked at on a desktop screen of 1280 x 1024 pixels.
const bool kScreen = (UseOffscreenScreen(1280, 1024), true);

namespace fs = std::filesystem;

QApplication& App() {
    static int argc = 1;
    static char name[] = "test_editor_views";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void PumpFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QMainWindow* WindowOf(forms::Form& form) {
    auto* view = dynamic_cast<qtviews::QtFormView*>(form.View());
    return view ? view->Window() : nullptr;
}

bool HasLitPixels(const QImage& image) {
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qGray(image.pixel(x, y)) > 64) return true;
    return false;
}

class EditorViews : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        d3d8::gl::UseGlDevices();
        if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
        root = fs::temp_directory_path() / ("skyrend-editor-views-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data", root, fs::copy_options::recursive);
        std::ofstream(root / "Control.cfg", std::ios::binary)
            << "Cockpit,Generic\r\nType,panel1 - Main panel\r\nGauge,Asi\r\nTransparent, 0 \r\n"
               "Tab, 4 \r\nCaptionId,0\r\nScaleId,0\r\nTicId,0\r\nAnnularId,0\r\nNeedleId,0\r\n"
               "BugId,0\r\nIconId,0\r\nHubId,0\r\nFontId,0\r\n";
        win32::App::SetPath(root.string());
        editor::ResetGlobals();
        runtime = std::make_unique<qtviews::QtRuntime>();
        editorqt::RegisterEditorWidgets();
        fs::create_directories(SKYREND_SHOTS_DIR);
    }
    void TearDown() override {
        runtime.reset();
        win32::App::SetPath(std::nullopt);
        editor::ResetGlobals();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Shot(forms::Form& form, const std::string& name) {
        QMainWindow* w = WindowOf(form);
        ASSERT_NE(w, nullptr);
        QImage image = w->grab().toImage();
        EXPECT_TRUE(image.save(
            QString::fromStdString(std::string(SKYREND_SHOTS_DIR) + "/" + name + ".png")));
    }

    fs::path root;
    std::unique_ptr<qtviews::QtRuntime> runtime;
};

TEST_F(EditorViews, PreviewAndPropertyWindowOnScreen) {
    frmTest& t = MainWindow();
    PumpFor(600);
    ASSERT_TRUE(editor::G().GaugeRunning);
    auto* preview =
        qobject_cast<QWidget*>(dynamic_cast<qtviews::QtFormView*>(t.View())->WidgetOf(t.Preview()));
    auto* gauge = dynamic_cast<UserVistrelWidget*>(preview);
    ASSERT_NE(gauge, nullptr);
    // The sample gauge, 100 x 100 on its panel, is shown as large as the preview's area allows,
    // and keeps its panel size.
    const std::string file = (root / "Cockpits/Generic/gauges1/Asi.ini").string();
    auto side = [&](const char* key) {
        return std::stoi(win32::GetPrivateProfileString("Panel", key, "0", file));
    };
    EXPECT_EQ(gauge->size(), QSize(512, 512));
    EXPECT_EQ(t.Gauge().ControlWidth(), side("Width"));
    EXPECT_EQ(t.Gauge().ControlHeight(), side("Height"));
    EXPECT_FALSE(gauge->Shown().isNull());
    EXPECT_TRUE(HasLitPixels(gauge->Shown()));
    EXPECT_NE(t.Text1.Text(), "");

    frmEdit& e = EditWindow();
    QMainWindow* edit = WindowOf(e);
    ASSERT_NE(edit, nullptr);
    QTabBar* bar = edit->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count(), 12);
    EXPECT_EQ(bar->currentIndex(), frmEdit::kTabNeedle);

    // The needle moves in the preview as its slider does.
    e.sldNeedle.SetValue(120);
    PumpFor(200);
    Shot(t, "main-window");
    Shot(e, "property-needle");
    for (auto [tab, name] : {std::pair{frmEdit::kTabCaption, "property-caption"},
                             std::pair{frmEdit::kTabTic, "property-tic"},
                             std::pair{frmEdit::kTabGlobal, "property-global"}}) {
        e.SSTab1.UserSelectTab(tab);
        PumpFor(50);
        Shot(e, name);
    }
}

// Both windows and the stagger dialog lie on the screen with every control whole, on every tab
// of the property window; the screen goes to editor-shots/screen-editor.png.
TEST_F(EditorViews, TheWindowsLieOnTheScreenWhole) {
    ASSERT_TRUE(kScreen);
    frmTest& t = MainWindow();
    PumpFor(300);
    QMainWindow* main = WindowOf(t);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(OnScreen(main));
    EXPECT_EQ(CutOffControls(main), std::vector<std::string>{});
    // The main window closes (as Exit) and cannot be maximised over the property window; the
    // property window and the stagger dialog have no box.
    EXPECT_EQ(TitleBoxes(main), "close fixed");
    frmEdit& e = EditWindow();
    QMainWindow* edit = WindowOf(e);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(OnScreen(edit));
    EXPECT_EQ(TitleBoxes(edit), "fixed");
    for (int16_t tab = 0; tab < frmEdit::kTabCount; ++tab) {
        e.SSTab1.UserSelectTab(tab);
        PumpFor(20);
        EXPECT_EQ(CutOffControls(edit), std::vector<std::string>{}) << "tab " << tab;
        EXPECT_EQ(CutOffTexts(edit), std::vector<std::string>{}) << "tab " << tab;
    }
    e.SSTab1.UserSelectTab(frmEdit::kTabCaption);
    frmInput& stagger = forms::Forms::Get<frmInput>();
    stagger.Show();  // modal in the program
    PumpFor(20);
    QMainWindow* dialog = WindowOf(stagger);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(OnScreen(dialog));
    EXPECT_EQ(TitleBoxes(dialog), "fixed");
    EXPECT_TRUE(ScreenRectOf(main).intersects(ScreenRectOf(dialog)));
    EXPECT_EQ(CutOffControls(dialog), std::vector<std::string>{});
    ScreenPicture({main, edit, dialog})
        .save(QString::fromStdString(std::string(SKYREND_SHOTS_DIR) + "/screen-editor.png"));
    forms::Forms::Unload<frmInput>();
}

// The property window's "Add ...?" question through the program's own box: OK (the mouse or
// Return) adds the element and saves the gauge; Cancel, Escape and the close box leave the
// count and the file as they were.
TEST_F(EditorViews, TheAddQuestionAnswersWhatWasPressed) {
    MainWindow();
    PumpFor(300);
    const fs::path asi = root / "Cockpits/Generic/gauges1/Asi.ini";
    auto read = [&] {
        std::ifstream in(asi, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const BoxAnswer& w : OkCancelAnswers()) {
        SCOPED_TRACE(w.way);
        frmEdit& e = *forms::Forms::Peek<frmEdit>();
        e.SSTab1.UserSelectTab(frmEdit::kTabCaption);
        PumpFor(50);
        const int count = MainWindow().Gauge().Captions();
        ASSERT_EQ(e.CountBox(editor::kCaption).Text(), std::to_string(count));
        const std::string file = read();
        auto asked = std::make_shared<std::string>();
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !asked->empty() || !TakesInput(box)) return;
            *asked = box->text().toStdString();
            CloseIfStuck(box);
            w.press(box);
        });
        poll.start();
        e.CountBox(editor::kCaption).UserSetText(std::to_string(count + 1));
        poll.stop();
        PumpFor(100);
        EXPECT_EQ(asked->rfind("Add ", 0), 0u) << *asked;
        frmEdit& now = *forms::Forms::Peek<frmEdit>();
        if (w.goesOn) {
            EXPECT_EQ(MainWindow().Gauge().Captions(), count + 1);
            EXPECT_NE(read(), file);
        } else {
            EXPECT_EQ(now.CountBox(editor::kCaption).Text(), std::to_string(count));
            EXPECT_EQ(MainWindow().Gauge().Captions(), count);
            EXPECT_EQ(read(), file);
        }
    }
}

// In the real window, a listed name typed into the gauge list's text and Return brings that
// gauge up and writes no file: the Return is not the Save of the gauge on show under that name.
TEST_F(EditorViews, ReturnOnATypedListedNameLoadsThatGauge) {
    frmTest& t = MainWindow();
    PumpFor(300);
    ASSERT_EQ(t.Gauge().GaugeName(), "Airspeed");
    const fs::path alti = root / "Cockpits/Generic/gauges1/Alti.ini";
    auto read = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = read(alti);
    auto* view = dynamic_cast<qtviews::QtFormView*>(t.View());
    ASSERT_NE(view, nullptr);
    auto* combo = qobject_cast<QComboBox*>(view->WidgetOf(t.cboGauges));
    ASSERT_NE(combo, nullptr);
    QLineEdit* edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    view->Window()->activateWindow();
    edit->setFocus();
    PumpFor(50);
    edit->selectAll();
    for (const char* key : {"A", "l", "t", "i"}) {
        QKeyEvent press(QEvent::KeyPress, QKeySequence(key)[0].key(), Qt::NoModifier, key);
        QApplication::sendEvent(edit, &press);
    }
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(edit, &ret);
    PumpFor(300);
    EXPECT_EQ(t.cboGauges.Text(), "Alti");
    EXPECT_EQ(t.Gauge().GaugeName(), "Altimeter");
    EXPECT_EQ(read(alti), before);
}

}  // namespace
