// The set-up dialogs as the user sees them: Qt windows over the form models, driven through
// their widgets. Each leaves a screenshot in setup-shots/ of the build folder.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "panel/GaugeCfg.h"
#include "panel/PanelServices.h"
#include "panel/qt/PanelViews.h"
#include "platform/forms/Placement.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtUiService.h"
#include "setup/frmAGauge.h"
#include "setup/frmXY.h"
#include "shell/PanelWindowServices.h"
#include "tests/qt/DialogCheck.h"
#include "tests/qt/QtTestApp.h"
#include "tests/support/XSession.h"
#include "tests/setup/SetupFixture.h"

namespace {

namespace fs = std::filesystem;

// The dialogs are looked at on a desktop screen of 1280 x 1024 pixels; the run on a display with a
// window manager (UnderAWindowManager) keeps the platform it is given.
const bool kScreen =
    std::getenv("SKYREND_MANAGED_DISPLAY") || (UseOffscreenScreen(1280, 1024), true);

class SetupViews : public setuptest::SetupFixture {
  protected:
    static void SetUpTestSuite() {
        TestApp();
        qtviews::InstallQtViews();
        panelqt::InstallViews();
    }
    void TearDown() override {
        SetupFixture::TearDown();
        QApplication::processEvents();
    }
    void SetUp() override {
        SetupFixture::SetUp();
        // The fixture's scripted modal view must not replace the Qt views here.
        qtviews::InstallQtViews();
        LoadPanel();
    }
    static qtviews::QtFormView& View(forms::Form& f) {
        auto* v = dynamic_cast<qtviews::QtFormView*>(f.View());
        EXPECT_NE(v, nullptr);
        return *v;
    }
    template <class W>
    static W* Widget(forms::Form& f, const forms::Control& c) {
        return qobject_cast<W*>(View(f).WidgetOf(c));
    }
    static QImage Shot(forms::Form& f, const char* name) {
        QApplication::processEvents();
        QMainWindow* w = View(f).Window();
        QImage image = w->grab().toImage();
        QDir().mkpath(SKYREND_SHOTS_DIR);
        image.save(QString(SKYREND_SHOTS_DIR) + "/" + name + ".png", "PNG");
        return image;
    }
    // Pixels that are neither the window's background nor white: something was drawn.
    static int Dark(const QImage& image, QRect area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(image.pixel(x, y)) < 60) ++n;
        return n;
    }
};

TEST_F(SetupViews, PanelSetup) {
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    EXPECT_EQ(View(s).Window()->windowTitle().toStdString(), "Panel setup");
    auto* asi = Widget<QCheckBox>(s, s.chkGa(0));
    ASSERT_NE(asi, nullptr);
    EXPECT_EQ(asi->text().toStdString(), "ASI");
    EXPECT_TRUE(asi->isEnabled());
    EXPECT_FALSE(Widget<QCheckBox>(s, s.chkGa(1))->isEnabled());
    asi->click();
    EXPECT_EQ(s.chkGa(0).Value(), asi->isChecked() ? 1 : 0);
    Shot(s, "panel-setup");
    // The panel-wide settings, which this build hides, as they would look.
    s.Frame1.SetVisible(true);
    s.Layout();
    Shot(s, "panel-setup-settings");
    Widget<QPushButton>(s, s.cmdCancel)->click();
    EXPECT_FALSE(s.Visible());
}

TEST_F(SetupViews, InstrumentSetupAndItsSettings) {
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(View(*d).Window()->windowTitle().toStdString(), "Instrument setup");
    auto* size = Widget<QSlider>(*d, d->sldGaugeSize);
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->value(), 100);
    auto* types = Widget<QComboBox>(*d, d->cboType);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText().toStdString(), "Generic");
    Shot(*d, "instrument-setup");

    // Advanced: the settings are modal in the program; shown modeless here to look at them.
    d->Hide();
    frmAGauge& s = forms::Forms::Get<frmAGauge>();
    s.Show();
    EXPECT_EQ(View(s).Window()->windowTitle().toStdString(), "Flight instrument settings");
    auto* params = Widget<QComboBox>(s, s.cboParams);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->currentText().toStdString(), "Indicated airspeed");
    Shot(s, "flight-instrument-settings");
    Widget<QPushButton>(s, s.cmdCancel)->click();
    QApplication::processEvents();
    EXPECT_TRUE(d->Visible());
    Widget<QPushButton>(*d, d->cmdCancel)->click();
    QApplication::processEvents();
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), nullptr);
}

// Tab goes round the instrument set-up's controls from Save Gauge on, passing over the boxes
// that only show a value (the gauge's name, the sliders' numbers).
TEST_F(SetupViews, TabGoesRoundTheInstrumentSetupPastTheBoxesThatOnlyShow) {
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    QMainWindow* w = View(*d).Window();
    QWidget* save = View(*d).WidgetOf(d->cmdExit);
    ASSERT_NE(save, nullptr);
    std::set<QWidget*> shownOnly;
    for (forms::TextBox* box : {&d->txtGauge, &d->txtWidth, &d->txtFrame, &d->txtFont})
        shownOnly.insert(View(*d).WidgetOf(*box));
    QWidget* at = save;
    std::vector<std::string> visited;
    for (int step = 0; step < 40; ++step) {
        at = at->nextInFocusChain();
        while (at != save &&
               !(at->isVisibleTo(w) && at->isEnabled() && (at->focusPolicy() & Qt::TabFocus)))
            at = at->nextInFocusChain();
        if (at == save) break;
        visited.push_back(at->objectName().toStdString());
        EXPECT_EQ(shownOnly.count(at), 0u) << at->objectName().toStdString();
    }
    ASSERT_FALSE(visited.empty());
    EXPECT_EQ(visited.front(), "cboType");
    EXPECT_EQ(visited.back(), "cmdCancel");
    // Such a box still takes a click.
    EXPECT_TRUE(View(*d).WidgetOf(d->txtWidth)->focusPolicy() & Qt::ClickFocus);
    d->cmdCancel.UserClick();
}

// The instrument set-up of a gauge at the bottom of the screen opens with its bottom row on the
// screen: the window's height, menu bar and the frame the form reckons with (30 pixels of caption
// and border) included, is the form's.
TEST_F(SetupViews, TheInstrumentSetupOfALowGaugeEndsOnTheScreen) {
    ASSERT_TRUE(kScreen);
    Panel().Show();
    panel::PanelGauge low(Panel().Hori);
    low.SetTop(Panel().ScaleHeight() / 15 - low.Height());
    frmLocate* d = Select(low);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    QMainWindow* w = View(*d).Window();
    const int frame = 30;  // 450 twips
    const int bottom = QGuiApplication::primaryScreen()->geometry().bottom() + 1;
    EXPECT_LE(w->y() + w->height() + frame, bottom + 2)
        << "top " << w->y() << ", height " << w->height() << ", menu " << w->menuBar()->height();
    EXPECT_LE(std::abs(w->height() + frame - static_cast<int>(d->Height() / 15)), 2);
    EXPECT_EQ(CutOffControls(w), std::vector<std::string>{});
    d->cmdCancel.UserClick();
}

// Each dialog's title bar has no box: the dialogs end by their own buttons.
TEST_F(SetupViews, TheDialogsHaveNoTitleBarBoxes) {
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    EXPECT_EQ(TitleBoxes(View(s).Window()), "fixed");
    s.cmdCancel.UserClick();
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(TitleBoxes(View(*d).Window()), "fixed");
    d->Hide();
    frmAGauge& a = forms::Forms::Get<frmAGauge>();
    a.Show();
    EXPECT_EQ(TitleBoxes(View(a).Window()), "fixed");
    frmXY& xy = forms::Forms::Get<frmXY>();
    xy.InitForGauge();
    xy.Show();
    EXPECT_EQ(TitleBoxes(View(xy).Window()), "fixed");
    xy.cmdCancel.UserClick();
    a.cmdCancel.UserClick();
    QApplication::processEvents();
    if (frmLocate* back = forms::Forms::Peek<frmLocate>()) back->cmdCancel.UserClick();
}

// A window manager that offers a minimise box on every window (openbox) cannot hide a set-up
// dialog: minimised, each comes straight back on show, so the panel's gauges, which wait for
// the dialog, are never locked out by a window nobody can find. A reload of the panel closes
// the instrument set-up as its Cancel: its gauge goes with the panel.
TEST_F(SetupViews, ASetupDialogCannotBeMinimisedAndAReloadClosesIt) {
    auto comesBack = [](forms::Form& f) {
        SCOPED_TRACE(f.Name());
        QMainWindow* w = View(f).Window();
        QApplication::processEvents();
        w->setWindowState(Qt::WindowMinimized);  // as the window manager's box does
        PumpUntil([w] { return !w->isMinimized(); });
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(f.WindowState(), forms::vbNormal);
    };
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    comesBack(s);
    s.cmdCancel.UserClick();
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    comesBack(*d);
    frmAGauge& a = forms::Forms::Get<frmAGauge>();
    a.Show();  // modal in the program; shown modeless here
    comesBack(a);
    a.cmdCancel.UserClick();
    QApplication::processEvents();
    ASSERT_TRUE(forms::Forms::IsLoaded<frmLocate>());
    const std::string asi = GaugeFile("Asi.ini");
    shell::UnloadSetupForm();  // what a reload does before the panel goes
    EXPECT_FALSE(forms::Forms::IsLoaded<frmLocate>());
    EXPECT_EQ(Panel().Tag(), "0");
    EXPECT_EQ(GaugeFile("Asi.ini"), asi);
}

TEST_F(SetupViews, TheCurveEditorDrawsItsGraph) {
    frmXY& xy = forms::Forms::Get<frmXY>();
    xy.InitForStick(0, 20000, {0, 30, 70, 0.5f, 1.5f, 0.5f});
    xy.Show();
    QImage linear = Shot(xy, "curve-editor-linear");
    auto* pic = View(xy).WidgetOf(xy.Pic1);
    ASSERT_NE(pic, nullptr);
    const QRect area(pic->mapTo(View(xy).Window(), QPoint(30, 30)), QSize(230, 230));
    EXPECT_GT(Dark(linear, area), 200);
    xy.InitForStick(0, 8000, {0, 50, 0, 0.004f, 0.6f, 0});
    QImage parabola = Shot(xy, "curve-editor-quadratic");
    EXPECT_GT(Dark(parabola, area), 100);
    Widget<QPushButton>(xy, xy.cmdCancel)->click();
    EXPECT_FALSE(xy.Visible());
}

// Each dialog opens on the screen and near the window it was opened from, with every control
// whole: the panel set-up from a main window stored off the screen's left edge, the instrument
// set-up beside its gauge, the flight instrument settings where that was, the curve editor over
// them. The screen with the windows goes to setup-shots/screen-*.png.
TEST_F(SetupViews, EveryDialogOpensOnTheScreenWhole) {
    ASSERT_TRUE(kScreen);
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    auto screenShot = [](std::vector<QWidget*> windows, const char* name) {
        QDir().mkpath(SKYREND_SHOTS_DIR);
        ScreenPicture(windows).save(QString(SKYREND_SHOTS_DIR) + "/screen-" + name + ".png");
    };
    auto whole = [](forms::Form& f) {
        QApplication::processEvents();
        QMainWindow* w = View(f).Window();
        EXPECT_TRUE(OnScreen(w)) << f.Name() << " at " << w->x() << "," << w->y();
        EXPECT_EQ(CutOffControls(w), std::vector<std::string>{}) << f.Name();
        return w;
    };
    shell::G().ClientSettings.MainLeft = -3000;
    frmPanel& panel = Panel();
    panel.Show();
    QWidget* panelWindow = View(panel).Window();

    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    QMainWindow* setupWindow = whole(s);
    EXPECT_EQ(setupWindow->x(), 0);
    screenShot({panelWindow, setupWindow}, "panel-setup");
    s.cmdCancel.UserClick();

    frmLocate* d = Select(Panel().Hori);
    ASSERT_NE(d, nullptr);
    QMainWindow* locate = whole(*d);
    const QRect gauge(Panel().Hori.Left() / 15 + panelWindow->x(),
                      Panel().Hori.Top() / 15 + panelWindow->y(), Panel().Hori.Width() / 15,
                      Panel().Hori.Height() / 15);
    EXPECT_FALSE(ScreenRectOf(locate).intersects(gauge));
    EXPECT_LT(std::abs(locate->x() - gauge.right()), 4);  // right beside it
    screenShot({panelWindow, locate}, "instrument-setup");

    // The settings are modal in the program; shown modeless here to look at them.
    d->Hide();
    frmAGauge& a = forms::Forms::Get<frmAGauge>();
    a.Move(d->Left(), d->Top(), a.Width(), a.Height());
    forms::KeepOnScreen(a);
    a.Show();
    QMainWindow* settings = whole(a);
    frmXY& xy = forms::Forms::Get<frmXY>();
    xy.InitForGauge();
    xy.Show();
    QMainWindow* curve = whole(xy);
    EXPECT_TRUE(ScreenRectOf(settings).intersects(ScreenRectOf(curve)));
    screenShot({panelWindow, settings, curve}, "flight-instrument-settings");
    xy.cmdCancel.UserClick();
    a.cmdCancel.UserClick();
    QApplication::processEvents();
    if (frmLocate* back = forms::Forms::Peek<frmLocate>()) back->cmdCancel.UserClick();
}

// The zero box's question through the program's own Yes/No box, answered by Return (its
// default, Yes): the shown gauges go to 0, 0, and it is asked once. No and Escape on such a box
// are pressed in the box service's own test, and the question's No in its scripted flow test
// (each answer here costs a save and a rebuild of the whole panel).
TEST_F(SetupViews, TheZeroBoxsQuestionIsAnsweredThroughTheRealBox) {
    qtviews::QtUiService boxes;
    win32::UiScope real(boxes);
    frmSetup& s = forms::Forms::Get<frmSetup>();
    auto radioTop = [this] {
        return vb::Val(
            vb::CStr(cfg::DecodeGauge(cfg::Layout::Radio, GaugeFile("NavCom1.cfg")).head.top));
    };
    ASSERT_NE(radioTop(), 0);
    s.Show();
    s.chkZero.SetValue(1);
    BoxWatch watch([](QMessageBox* b) { PressKeyIn(b, Qt::Key_Return); });
    s.cmdOK.UserClick();
    ASSERT_EQ(watch.texts.size(), 1u);
    EXPECT_EQ(radioTop(), 0);
    EXPECT_FALSE(s.Visible());
}

// Opened, the panel set-up has its first box in hand and OK as the button Return presses, which
// shows as such; Tab goes on to the next box.
TEST_F(SetupViews, ThePanelSetupOpensOnItsFirstBoxAndTabGoesOn) {
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    QApplication::processEvents();
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->objectName().toStdString(), "chkGlass");
    EXPECT_TRUE(Widget<QPushButton>(s, s.cmdOK)->isDefault());
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(at, &tab);
    QApplication::processEvents();
    QWidget* next = QApplication::focusWidget();
    EXPECT_NE(next, View(s).WidgetOf(s.cmdAddLabel));
    EXPECT_NE(next, View(s).WidgetOf(s.cmdAddCustom));
    EXPECT_EQ(next->objectName().toStdString().rfind("chk", 0), 0u)
        << next->objectName().toStdString();
    s.cmdCancel.UserClick();
}

// The needle's curve editor opened as the user opens it, through Advanced and the needle's
// button, each dialog modal: it stands over the flight instrument settings, top edges level,
// where its form says it is.
TEST_F(SetupViews, TheNeedlesCurveEditorOpensOverTheSettingsThatOpenedIt) {
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    QRect settings, curve;
    QPoint curveForm;
    QTimer::singleShot(0, [&] {
        frmAGauge& a = forms::Forms::Get<frmAGauge>();
        frmXY& xy = forms::Forms::Get<frmXY>();
        QTimer::singleShot(0, [&] {
            QApplication::processEvents();
            settings = ScreenRectOf(View(a).Window());
            curve = ScreenRectOf(View(xy).Window());
            curveForm = QPoint(static_cast<int>(std::lround(xy.Left() / 15)),
                               static_cast<int>(std::lround(xy.Top() / 15)));
            xy.cmdCancel.UserClick();
        });
        a.cmdSens.UserClick();
        a.cmdCancel.UserClick();
    });
    d->cmdAdvanced.UserClick();
    QApplication::processEvents();
    ASSERT_FALSE(curve.isEmpty());
    EXPECT_EQ(curve.x(), curveForm.x());
    EXPECT_EQ(curve.y(), curveForm.y());
    EXPECT_EQ(curve.y(), settings.y());
    EXPECT_LE(std::abs(curve.center().x() - settings.center().x()), 2)
        << "editor at " << curve.x() << ", settings at " << settings.x();
    if (frmLocate* back = forms::Forms::Peek<frmLocate>()) back->cmdCancel.UserClick();
}

// Opened again after a click on one of its buttons closed it, the panel set-up starts on its
// first box as a fresh one does: the window does not give the focus back to that button, which
// Return would then press instead of OK. (The window system's activation, which hands the window
// the widget it had in hand, is looked at through the window's own focus widget: the off-screen
// platform does not activate a window shown again.)
TEST_F(SetupViews, ThePanelSetupOpenedAgainStartsOnItsFirstBox) {
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    QApplication::processEvents();
    QWidget* first = View(s).Window()->focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName().toStdString(), "chkGlass");
    for (forms::CommandButton* closing : {&s.cmdCancel, &s.cmdOK}) {
        SCOPED_TRACE(closing->Name());
        auto* button = Widget<QPushButton>(s, *closing);
        // A click gives the button the focus, in the window and in the form (the window the
        // off-screen platform showed again is not active, and tells the form nothing).
        button->setFocus(Qt::MouseFocusReason);
        closing->UserFocus();
        QApplication::processEvents();
        button->click();
        QApplication::processEvents();
        ASSERT_FALSE(s.Visible());
        s.Show();
        QApplication::processEvents();
        EXPECT_EQ(View(s).Window()->focusWidget(), first)
            << View(s).Window()->focusWidget()->objectName().toStdString();
        EXPECT_EQ(s.ActiveControl(), &s.chkGlass(2));
        EXPECT_EQ(s.EnterButton(), &s.cmdOK);
    }
    s.cmdCancel.UserClick();
}

// The panel set-up limits its boxes on each activation, disabling them and enabling the basic
// ones again. A box of those with the focus keeps it when the user comes back from another
// window: the focus does not walk on through the boxes onto "Add", which Return would press.
TEST_F(SetupViews, ABoxInHandKeepsTheFocusWhenThePanelSetupIsActivatedAgain) {
    frmSetup& s = forms::Forms::Get<frmSetup>();
    s.Show();
    QApplication::processEvents();
    QWidget* asi = View(s).WidgetOf(s.chkGa(0));
    ASSERT_NE(asi, nullptr);
    asi->setFocus(Qt::MouseFocusReason);
    s.chkGa(0).UserFocus();
    QApplication::processEvents();
    Panel().UserActivated();  // the user goes to the panel window and back
    s.UserActivated();
    QApplication::processEvents();
    QWidget* at = View(s).Window()->focusWidget();
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at, asi) << at->objectName().toStdString();
    EXPECT_EQ(s.ActiveControl(), &s.chkGa(0));
    EXPECT_EQ(s.EnterButton(), &s.cmdOK);
    s.cmdCancel.UserClick();
}

// A set-up dialog is its opener's, as an owned window: the window system keeps it in front of
// that window (it is transient for it), every activation of the panel or of the main window
// raises it over them again, and asking for it again brings it to the front and into the
// user's hands. Offscreen, as here, the platform keeps no stacking of windows to read back; what
// is read is the ownership the window system goes by and which window has the user's input.
TEST_F(SetupViews, ASetupDialogIsItsOpenersAndAskedAgainComesToTheFront) {
    frmPanel& panelForm = Panel();
    QMainWindow* panelWindow = View(panelForm).Window();
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(d->Owner(), &panelForm);
    QWindow* dialog = View(*d).Window()->windowHandle();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->transientParent(), panelWindow->windowHandle());
    const auto active = [] { return QGuiApplication::focusWindow(); };

    // A click on the panel takes the input there; the dialog stays open and asked for again
    // (the panel's press, or its entry) it comes to the front.
    panelWindow->activateWindow();
    PumpUntil([&] { return active() == panelWindow->windowHandle(); });
    EXPECT_EQ(active(), panelWindow->windowHandle());
    EXPECT_TRUE(View(*d).Window()->isVisible());
    panel::Svc().Setup.ShowLocate();
    PumpUntil([&] { return active() == dialog; });
    EXPECT_EQ(active(), dialog);
    EXPECT_EQ(forms::Forms::Peek<frmLocate>(), d);  // the same dialog, not a second one
    Widget<QPushButton>(*d, d->cmdCancel)->click();
    QApplication::processEvents();

    // The panel setup, asked for from the panel's window, is that window's; asked for again
    // it comes back to the front.
    panelForm.Show();
    frmSetup& s = static_cast<frmSetup&>(shell::Panel().SetupForm());
    s.Show();
    QApplication::processEvents();
    EXPECT_EQ(s.Owner(), &panelForm);
    QWindow* setupWindow = View(s).Window()->windowHandle();
    EXPECT_EQ(setupWindow->transientParent(), panelWindow->windowHandle());
    panelWindow->activateWindow();
    PumpUntil([&] { return active() == panelWindow->windowHandle(); });
    shell::ShowSetupForm();
    PumpUntil([&] { return active() == setupWindow; });
    EXPECT_EQ(active(), setupWindow);
    s.cmdCancel.UserClick();
    QApplication::processEvents();
}

// The main window's stand-in beside the panel: a framed window the user can click.
class MainStandIn : public forms::Form {
  public:
    MainStandIn() : forms::Form("frmMainClient") {
        SetCaption("Skyrend");
        SetBorderStyle(1);
        Move(1040 * 15, 100 * 15, 300 * 15, 250 * 15);
    }
};

int Level(QMainWindow* w) {
    return testsupport::StackLevel(w->winId());
}

// A click, as the user's, on a point of `target` that no other of the windows covers.
void ClickOn(QMainWindow* target, const std::vector<QMainWindow*>& others) {
    const QRect t = target->frameGeometry();
    for (int y = t.top() + 40; y < t.bottom(); y += 23)
        for (int x = t.left() + 10; x < t.right(); x += 23) {
            bool free = true;
            for (QMainWindow* o : others) free = free && !o->frameGeometry().contains(x, y);
            if (!free) continue;
            testsupport::Output("/usr/bin/xdotool mousemove --sync " + std::to_string(x) + " " +
                                std::to_string(y) + " click 1");
            return;
        }
    ADD_FAILURE() << "no free point on the window clicked";
}

// Run by UnderAWindowManager in a process of its own, on the display it made (skipped when run
// otherwise): the set-up dialogs over the panel and the main window after clicks on each.
TEST_F(SetupViews, StackingOnTheDisplayOfUnderAWindowManager) {
    if (!std::getenv("SKYREND_MANAGED_DISPLAY")) GTEST_SKIP() << "run by UnderAWindowManager";
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb");
    MainStandIn main;
    main.Show();
    QMainWindow* mainWindow = View(main).Window();
    QMainWindow* panelWindow = View(Panel()).Window();
    const auto above = [&](QMainWindow* dialog) {
        return Level(dialog) > Level(panelWindow) && Level(dialog) > Level(mainWindow);
    };
    const auto staysInFront = [&](forms::Form& dialog) {
        QMainWindow* w = View(dialog).Window();
        PumpUntil([&] { return w->isVisible() && Level(w) >= 0; });
        for (QMainWindow* clicked : {panelWindow, mainWindow, panelWindow}) {
            SCOPED_TRACE(clicked == panelWindow ? "a click on the panel" : "a click on the main window");
            ClickOn(clicked, {w, clicked == panelWindow ? mainWindow : panelWindow});
            // The clicked window comes up first, then the dialog over it.
            PumpUntil([&] { return QGuiApplication::focusWindow() == clicked->windowHandle(); });
            PumpUntil([&] { return above(w); });
            EXPECT_TRUE(above(w)) << Level(w) << " " << Level(panelWindow) << " " << Level(mainWindow);
            EXPECT_TRUE(w->isVisible());
        }
    };
    // The instrument set-up, opened by a press on a gauge of the panel.
    frmLocate* d = Select(Panel().Asi);
    ASSERT_NE(d, nullptr);
    staysInFront(*d);
    Widget<QPushButton>(*d, d->cmdCancel)->click();
    QApplication::processEvents();
    // The panel set-up, asked for from the main window.
    main.Show();
    PumpUntil([&] { return QGuiApplication::focusWindow() == mainWindow->windowHandle(); });
    shell::ShowSetupForm();
    frmSetup& s = *forms::Forms::Peek<frmSetup>();
    EXPECT_EQ(s.Owner(), &main);
    staysInFront(s);
    s.cmdCancel.UserClick();
    QApplication::processEvents();
    main.Hide();
}

// Where the window system has the frame of a window: its top-left corner, read from the X server
// (the client's place less the frame's extents), not from Qt.
QPoint RealFrame(QMainWindow* w) {
    const std::string id = std::to_string(w->winId());
    const std::string info = testsupport::Output("/usr/bin/xwininfo -id " + id + " 2>/dev/null");
    const std::string extents = testsupport::Output(
        "/usr/bin/xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
    auto field = [&](const char* name) {
        const size_t at = info.find(name);
        return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + std::strlen(name));
    };
    int left = 0, right = 0, top = 0, bottom = 0;
    const size_t eq = extents.find('=');
    if (eq != std::string::npos)
        std::sscanf(extents.c_str() + eq + 1, " %d, %d, %d, %d", &left, &right, &top, &bottom);
    return {field("Absolute upper-left X:") - left, field("Absolute upper-left Y:") - top};
}

// Run by UnderAWindowManager: the panel set-up opened again and again, with OKs that move the
// gauges between, opens with its whole frame on the screen each time.
TEST_F(SetupViews, PanelSetupFrameOnTheDisplayOfUnderAWindowManager) {
    if (!std::getenv("SKYREND_MANAGED_DISPLAY")) GTEST_SKIP() << "run by UnderAWindowManager";
    MainStandIn main;
    main.Show();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("opening " + std::to_string(round + 1));
        frmSetup& s = forms::Forms::Get<frmSetup>();
        s.Show();
        QMainWindow* w = View(s).Window();
        // Once the window manager has framed it, and placed the frame where it goes.
        PumpUntil([&] { return w->isVisible() && w->frameGeometry() != w->geometry(); });
        PumpUntil([&] { return RealFrame(w).y() >= 0; });
        const QPoint real = RealFrame(w);
        EXPECT_GE(real.y(), 0) << real.x() << "," << real.y();
        EXPECT_GE(real.x(), 0) << real.x() << "," << real.y();
        // Qt's idea of the frame is the window system's: clicks land where they are aimed.
        EXPECT_EQ(w->frameGeometry().topLeft(), real);
        s.txtX.UserSetText(round % 2 == 0 ? "5" : "-5");
        s.cmdOK.UserClick();
        QApplication::processEvents();
    }
    main.Hide();
}

// The stacking of the set-up dialogs under the real Qt platform (xcb) on an X server with a
// window manager (Xvfb and openbox, 1366 x 768): this program runs the case above again in a
// process of its own on that display.
TEST(SetupStacking, UnderAWindowManager) {
    testsupport::ExpectToPassUnderAWindowManager("SetupViews.*OnTheDisplayOfUnderAWindowManager", 2);
}

}  // namespace
