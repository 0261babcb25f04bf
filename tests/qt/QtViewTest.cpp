/*
 * Loads forms whose views are Qt windows and checks the link between model and widgets in both
 * directions. Setting a property in the model must show in the widget, and acting on the widget
 * must change the model, with each change raising its event once and not again as an echo. The
 * fixture installs the Qt view factory before each test and unloads the forms after it; the tests
 * reach a control's widget through the form's QtFormView. Positions in the model are twips, 15 to
 * a pixel, so many expected numbers are the model's divided by 15.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

#include "QtTestApp.h"
#include "platform/forms/Controls.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/vb/Error.h"

using namespace forms;

namespace {

// Kept outside the form because the form is already unloaded when the test reads it.
std::vector<int16_t> closeModes;

// A form with most kinds of control on it, used by many of the tests below. A control takes its
// parent in its constructor, so a parent has to be declared before its children, as fraAP is
// before opt0 and opt1. The handlers count events by control name, which lets a test compare all
// events at once and notice one that should not have come.
struct frmView : Form {
    CheckBox chkPanel{this, "chkPanel"};
    Frame fraAP{this, "fraAP"};
    OptionButton opt0{&fraAP, "opt0"}, opt1{&fraAP, "opt1"};
    TextBox txtPort{this, "txtPort"};
    ComboBox cboDir{this, "cboDir"};
    Slider sldSize{this, "sldSize"};
    Label lblInfo{this, "lblInfo"};
    CommandButton cmdExit{this, "cmdExit"};
    StatusBar sbStatusBar{this, "sbStatusBar"};
    Menu mnuPanel{this, "mnuPanel", "&Panel"};
    Menu mnuNoBorder{&mnuPanel, "mnuNoBorder", "&No Border"};
    std::map<std::string, int> count;

    frmView() : Form("frmView") {
        SetCaption("Skyrend");
        // In pixels this is a window at 40, 20 with a size of 514 by 400.
        Move(600, 300, 7710, 6000);
        chkPanel.SetCaption("Enable panel");
        chkPanel.Move(120, 120, 2000, 300);
        fraAP.Move(120, 600, 3000, 1500);
        opt0.Move(120, 240, 1500, 300);
        opt1.Move(120, 600, 1500, 300);
        txtPort.Move(120, 2200, 1500, 300);
        cboDir.Move(120, 2700, 2000, 300);
        cboDir.SetStyle(vbComboDropdownList);
        cboDir.AddItem("Generic");
        cboDir.AddItem("B737");
        sldSize.Move(120, 3200, 3000, 450);
        sldSize.SetMax(100);
        lblInfo.Move(3300, 120, 2000, 300);
        cmdExit.SetCaption("Exit");
        cmdExit.Move(3300, 600, 1200, 375);
        sbStatusBar.Move(0, 0, 7710, 300);
        sbStatusBar.AddPanel("Status information");
        sbStatusBar.AddPanel();
        // Makes a handler that adds one under the given name. The returned lambda holds copies of
        // the form pointer and the name, so it stays usable after the constructor has ended.
        auto counter = [this](const char* n) { return [this, n] { ++count[n]; }; };
        chkPanel.Click = counter("chkPanel");
        opt0.Click = counter("opt0");
        opt1.Click = counter("opt1");
        txtPort.Change = counter("txtPort");
        cboDir.Click = counter("cboDir");
        sldSize.Change = counter("sldSize");
        cmdExit.Click = counter("cmdExit");
        mnuNoBorder.Click = [this] {
            ++count["mnuNoBorder"];
            // The handler itself flips the tick, so the menu's checked state follows from the
            // model and not from the action being triggered.
            mnuNoBorder.SetChecked(!mnuNoBorder.Checked());
        };
    }
    void Form_QueryUnload(int16_t&, int16_t mode) override { closeModes.push_back(mode); }
    void Form_Resize() override { ++resizes; }
    int resizes = 0;
};

// Gives each test a message loop and the Qt views. The loop and its scope are members, so they
// exist before SetUp and are still there when TearDown unloads the forms.
class QtViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestApp();
        closeModes.clear();
        qtviews::InstallQtViews();
    }
    void TearDown() override {
        // Unloading comes before the factory is removed, and queued events run last, while the
        // loop still exists. Without it a form changed by one test would still be loaded for the
        // next.
        Forms::UnloadAll();
        Forms::SetViewFactory(nullptr);
        QCoreApplication::processEvents();
    }
    // Finds the widget that stands for a control. The result is null when the form has no Qt view
    // or when the widget is not of the class asked for, so a wrong kind of widget shows up as
    // well.
    template <class W>
    W* Widget(Form& f, const Control& c) {
        auto* view = dynamic_cast<qtviews::QtFormView*>(f.View());
        return view ? qobject_cast<W*>(view->WidgetOf(c)) : nullptr;
    }
    qtviews::QtMessageLoop loop;
    // Must stay below the loop: members are built in the order declared and destroyed in reverse.
    win32::LoopScope scope{loop};
};

TEST_F(QtViewTest, WindowTakesTheFormsCaptionAndTwipGeometry) {
    frmView& f = Forms::Get<frmView>();
    f.Show();
    auto* view = dynamic_cast<qtviews::QtFormView*>(f.View());
    ASSERT_NE(view, nullptr);
    QMainWindow* w = view->Window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Skyrend");
    QWidget* chk = view->WidgetOf(f.chkPanel);
    // 120 / 15 = 8 for left and top, 2000 / 15 = 133 with the fraction dropped, and 300 / 15 = 20.
    EXPECT_EQ(chk->geometry(), QRect(8, 8, 133, 20));
    // A child of a frame sits inside the frame's widget.
    EXPECT_EQ(view->WidgetOf(f.opt0)->parentWidget(), view->WidgetOf(f.fraAP));
    f.SetCaption("Panel: Generic \xB0");
    // The model holds the degree sign as the single byte 0xB0; the window title must show the
    // character U+00B0.
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Panel: Generic \u00B0"));
    // The model's own placement does not come back as a move or resize.
    QCoreApplication::processEvents();
    // Exactly the values set in the constructor, so no rounding through pixels has crept back into
    // the model.
    EXPECT_EQ(f.Left(), 600);
    EXPECT_EQ(f.Height(), 6000);
    EXPECT_EQ(f.resizes, 0);
    // The user's does.
    w->resize(w->width() + 10, w->height());
    QCoreApplication::processEvents();
    // Ten pixels wider is 150 twips.
    EXPECT_EQ(f.Width(), 7710 + 150);
    EXPECT_EQ(f.resizes, 1);
    f.Hide();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(QtViewTest, ModelChangesShowInTheWidgetsAndRaiseOneEventEach) {
    frmView& f = Forms::Get<frmView>();
    f.Show();
    // From here on each property is set in code alone; the events it raises are counted at the end
    // of the test.
    f.chkPanel.SetValue(vbChecked);
    f.opt1.SetValue(true);
    f.txtPort.SetText("5005");
    f.cboDir.SetListIndex(1);
    f.sldSize.SetValue(40);
    // The whole text reaches the widget, a Chr(0) and the code page's own characters included.
    f.lblInfo.SetCaption(std::string("ready\0 \xB0", 8));
    // Panels are numbered from 1 in the model, so panel 2 is the second label, labels[1].
    f.sbStatusBar.SetPanelText(2, "Init Eng: failed");
    f.cmdExit.SetEnabled(false);

    EXPECT_EQ(Widget<QCheckBox>(f, f.chkPanel)->checkState(), Qt::Checked);
    EXPECT_TRUE(Widget<QRadioButton>(f, f.opt1)->isChecked());
    EXPECT_EQ(Widget<QLineEdit>(f, f.txtPort)->text(), "5005");
    // A text set from code shows from its start, a number longer than the box included.
    f.txtPort.SetText("29.9999916517418");
    // QLineEdit puts the cursor at the end when its text is set, which would scroll a long number
    // to its last digits.
    EXPECT_EQ(Widget<QLineEdit>(f, f.txtPort)->cursorPosition(), 0);
    f.txtPort.SetText("5005");
    EXPECT_EQ(Widget<QComboBox>(f, f.cboDir)->currentIndex(), 1);
    EXPECT_EQ(Widget<QSlider>(f, f.sldSize)->value(), 40);
    // The caption is 8 bytes long: five letters, the Chr(0), a space and the degree sign. Its
    // length was given explicitly, since the text would otherwise end at the Chr(0).
    EXPECT_EQ(Widget<QLabel>(f, f.lblInfo)->text(),
              QStringLiteral("ready") + QChar(0) + QStringLiteral(" \u00B0"));
    EXPECT_FALSE(Widget<QPushButton>(f, f.cmdExit)->isEnabled());
    auto labels = Widget<QWidget>(f, f.sbStatusBar)->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[1]->text(), "Init Eng: failed");
    // A text longer than the panel shows whole as the panel's tooltip.
    const std::string longer = "Save config: /home/pilot/Skyrend/prog/Avionel.ini could not be "
                               "saved (disk full)";
    f.sbStatusBar.SetPanelText(2, longer);
    EXPECT_EQ(labels[1]->toolTip(), QString::fromStdString(longer));

    // Lets anything still queued arrive first, so that a late second event would be counted too.
    QCoreApplication::processEvents();
    // The text box has 3 because its text was set three times. opt0, cmdExit and the menu are
    // absent, since the map gains a name only when its event comes.
    EXPECT_EQ(f.count,
              (std::map<std::string, int>{
                  {"chkPanel", 1}, {"opt1", 1}, {"txtPort", 3}, {"cboDir", 1}, {"sldSize", 1}}));
}

// A click on a status panel's label reports that panel; a panel with a tooltip of its own
// shows it under the pointer instead of its text.
TEST_F(QtViewTest, AStatusPanelReportsItsClickAndShowsItsOwnTooltip) {
    frmView& f = Forms::Get<frmView>();
    std::vector<int16_t> clicked;
    f.sbStatusBar.PanelClick = [&](int16_t panel) { clicked.push_back(panel); };
    f.Show();
    f.sbStatusBar.SetPanelText(2, "latest");
    f.sbStatusBar.SetPanelToolTipText(2, "latest\nolder");
    auto labels = Widget<QWidget>(f, f.sbStatusBar)->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[1]->toolTip(), "latest\nolder");
    // The first panel has no tooltip of its own, so it shows its text.
    EXPECT_EQ(labels[0]->toolTip(), "Status information");
    // Going back to the second panel shows that each click is reported afresh: labels 1, 0, 1 give
    // panels 2, 1, 2.
    for (int i : {1, 0, 1}) {
        QLabel* l = labels[i];
        const QPointF at(3, 3);
        // Press and release are built by hand, because a QLabel has no click() to call.
        QMouseEvent press(QEvent::MouseButtonPress, at, l->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, l->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(l, &press);
        QApplication::sendEvent(l, &release);
    }
    EXPECT_EQ(clicked, (std::vector<int16_t>{2, 1, 2}));
    f.sbStatusBar.SetPanelToolTipText(2, "");
    // Emptying a panel's own tooltip brings its text back as the tooltip.
    EXPECT_EQ(labels[1]->toolTip(), "latest");
}

TEST_F(QtViewTest, WidgetActionsReachTheModelOnce) {
    frmView& f = Forms::Get<frmView>();
    f.Show();
    Widget<QCheckBox>(f, f.chkPanel)->click();
    EXPECT_EQ(f.chkPanel.Value(), vbChecked);
    Widget<QRadioButton>(f, f.opt0)->click();
    // Choosing the second button has to clear the first, in the model and in the widget.
    Widget<QRadioButton>(f, f.opt1)->click();
    EXPECT_FALSE(f.opt0.Value());
    EXPECT_FALSE(Widget<QRadioButton>(f, f.opt0)->isChecked());
    // A click on the selected button clicks again and leaves its tick.
    Widget<QRadioButton>(f, f.opt1)->click();
    EXPECT_TRUE(Widget<QRadioButton>(f, f.opt1)->isChecked());
    Widget<QPushButton>(f, f.cmdExit)->click();
    // Qt emits activated for a choice the user makes and not for an index set in code, so the
    // signal is raised directly to stand for the user.
    Q_EMIT Widget<QComboBox>(f, f.cboDir)->activated(1);
    EXPECT_EQ(f.cboDir.Text(), "B737");

    QLineEdit* port = Widget<QLineEdit>(f, f.txtPort);
    f.txtPort.SetFocus();
    // Carries the text "7" as well as the key code, since a line edit inserts the event's text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(port, &press);
    EXPECT_EQ(f.txtPort.Text(), "7");
    // A KeyPress handler that swallows a key, and one that changes it.
    f.txtPort.KeyPress = [](int16_t& k) { k = k == 'x' ? 0 : (k == 'a' ? 'A' : k); };
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    // The handler sets the key to 0, so nothing is inserted and no Change is raised.
    QApplication::sendEvent(port, &x);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(port, &a);
    // The swallowed x has left no trace and the a has arrived as A, both in the model and in the
    // widget.
    EXPECT_EQ(f.txtPort.Text(), "7A");
    EXPECT_EQ(port->text(), "7A");

    QAction* noBorder = dynamic_cast<qtviews::QtFormView*>(f.View())->ActionOf(f.mnuNoBorder);
    ASSERT_NE(noBorder, nullptr);
    // Triggered twice, so that the tick is seen to go on and off again through the handler.
    noBorder->trigger();
    EXPECT_TRUE(f.mnuNoBorder.Checked());
    EXPECT_TRUE(noBorder->isChecked());
    noBorder->trigger();
    EXPECT_FALSE(noBorder->isChecked());

    QCoreApplication::processEvents();
    // The totals of the whole test: opt1 has 2 for its two clicks, txtPort 2 for the characters 7
    // and A that went in, and the menu 2 for its two triggers.
    EXPECT_EQ(f.count, (std::map<std::string, int>{{"chkPanel", 1},
                                                   {"opt0", 1},
                                                   {"opt1", 2},
                                                   {"cmdExit", 1},
                                                   {"cboDir", 1},
                                                   {"txtPort", 2},
                                                   {"mnuNoBorder", 2}}));
}

TEST_F(QtViewTest, RunTimeElementsFramesAndTabsFollowTheModel) {
    struct frmSetupLike : Form {
        TabStrip SSTab1{this, "SSTab1"};
        Frame frOptions{&SSTab1, "frOptions"};
        CheckBox chkLin{&frOptions, "chkLin"};
        TextBox txtScale{&SSTab1, "txtScale"};
        ControlArray<CheckBox> chkCLabel{this, "chkCLabel"};
        frmSetupLike() : Form("frmSetupLike") {
            SSTab1.Move(0, 0, 6000, 4000);
            SSTab1.AddTab("Needles");
            SSTab1.AddTab("Scales");
            // Tabs are counted from 0 here: the frame goes on Needles and the text box on Scales.
            SSTab1.PlaceOnTab(frOptions, 0);
            SSTab1.PlaceOnTab(txtScale, 1);
            chkCLabel.Create(0).Move(120, 4200, 1500, 255);
        }
    };
    frmSetupLike& f = Forms::Get<frmSetupLike>();
    f.Show();
    auto* view = dynamic_cast<qtviews::QtFormView*>(f.View());
    QWidget* frame = view->WidgetOf(f.frOptions);
    QWidget* text = view->WidgetOf(f.txtScale);
    // isHidden() asks about the widget itself, while isVisible() would also depend on the windows
    // and frames around it.
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(text->isHidden());
    f.SSTab1.SetTab(1);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_FALSE(text->isHidden());

    f.frOptions.SetEnabled(false);
    EXPECT_FALSE(view->WidgetOf(f.chkLin)->isEnabled());  // disabled with its frame
    // Disabling the frame greys the child's widget, but the child's own property in the model
    // keeps its value.
    EXPECT_TRUE(f.chkLin.Enabled());

    // Adds an element while the form is already showing, so its widget has to be made on the spot
    // instead of with the rest of the view.
    CheckBox& added = f.chkCLabel.Load(1);
    added.SetTop(4560);
    added.SetCaption("Custom 1");
    added.SetVisible(true);
    auto* box = qobject_cast<QCheckBox*>(view->WidgetOf(added));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Custom 1");
    // 4560 / 15 = 304.
    EXPECT_EQ(box->geometry().top(), 304);
    EXPECT_FALSE(box->isHidden());
    f.chkCLabel.Unload(1);
    EXPECT_EQ(view->WidgetOf(added), nullptr);
    QCoreApplication::processEvents();
}

TEST_F(QtViewTest, ControlsOfOtherLibrariesGetTheirRegisteredWidget) {
    // A control type the Qt views do not know themselves. The name it returns is the key under
    // which its widget maker is registered below.
    struct Gauge : CustomControl {
        using CustomControl::CustomControl;
        std::string TypeName() const override { return "TestGauge"; }
    };
    // Registered before the form is shown, so that the factory is there when the view needs a
    // widget for this type.
    qtviews::RegisterWidgetFactory(
        "TestGauge", [](Control&, QWidget* parent) { return new QLabel("gauge", parent); });
    struct frmGauges : Form {
        Gauge UC3D{this, "UC3D"};
        int clicks = 0, downs = 0;
        frmGauges() : Form("frmGauges") {
            UC3D.Move(150, 150, 3000, 3000);
            UC3D.Click = [this] { ++clicks; };
            UC3D.MouseDown = [this](int16_t button, int16_t, float x, float) {
                // Mouse positions arrive in twips: a press at pixel 10 must be reported as 150.
                // Other buttons and positions are not counted.
                if (button == vbRightButton && x == 150) ++downs;
            };
        }
    };
    frmGauges& f = Forms::Get<frmGauges>();
    f.Show();
    auto* w = qobject_cast<QLabel*>(Widget<QWidget>(f, f.UC3D));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(10, 10, 200, 200));
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(10, 5), w->mapToGlobal(QPointF(10, 5)),
                     Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    // A right press without a release: it counts as a MouseDown but must not become a click.
    QApplication::sendEvent(w, &down);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), w->mapToGlobal(QPointF(20, 20)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20),
                        w->mapToGlobal(QPointF(20, 20)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    EXPECT_EQ(f.downs, 1);
    // One click, from the left press and release. That press does not add to downs, being neither
    // the right button nor at 150.
    EXPECT_EQ(f.clicks, 1);
}

TEST_F(QtViewTest, ScreenReportsTheDesktopAndSetsTheHourglass) {
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The screen's width in pixels times 15 twips.
    EXPECT_EQ(Screen::Width(), screen->size().width() * 15.0f);
    Screen::SetMousePointer(vbHourglass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen::SetMousePointer(vbDefault);
    // No override cursor may be left at all, so each one set has to be taken off again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// An error no handler traps ends at the widget: the window and the next events carry on.
TEST_F(QtViewTest, AnUntrappedErrorInAHandlerStopsAtTheWidget) {
    frmView& f = Forms::Get<frmView>();
    f.Show();
    // Three handlers raise, each behind a different route from Qt: a button click, a menu action
    // and a key press. An error that got through would end this test at the call that set it off,
    // so reaching the check box at the end is part of the proof.
    f.cmdExit.Click = [] { vb::Raise(6, "Overflow"); };
    f.mnuNoBorder.Click = [] { vb::Raise(11, "Division by zero"); };
    QLineEdit* port = Widget<QLineEdit>(f, f.txtPort);
    f.txtPort.KeyPress = [](int16_t&) { vb::Raise(5, "Invalid procedure call or argument"); };
    Widget<QPushButton>(f, f.cmdExit)->click();
    dynamic_cast<qtviews::QtFormView*>(f.View())->ActionOf(f.mnuNoBorder)->trigger();
    f.txtPort.SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(port, &press);
    Widget<QCheckBox>(f, f.chkPanel)->click();
    EXPECT_EQ(f.chkPanel.Value(), vbChecked);
    // The check box works as usual after the three errors, in its value and in its event.
    EXPECT_EQ(f.count["chkPanel"], 1);
}

// The title bar has the boxes the form has and no others; a fixed border cannot be resized
// or maximised by the user.
TEST_F(QtViewTest, TheTitleBarHasTheFormsBoxesOnly) {
    // The first four columns are what the form is given, the last four what its window must then
    // have. The last row asks for both buttons but gets neither, because without a control box
    // they have no place.
    const struct {
        int16_t border;
        bool controlBox, min, max;
        bool close, minimise, maximise, fixed;
    } cases[] = {
        {2, true, true, true, true, true, true, false},
        {2, true, false, true, true, false, true, false},
        {1, true, true, true, true, false, false, true},  // fixed single: no min or max
        {3, true, false, false, true, false, false, true},
        {3, false, true, true, false, false, false, true},
        {2, false, true, true, false, false, false, false},  // no control box: no box at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.border << c.controlBox << c.min << c.max);
        frmView& f = Forms::Get<frmView>();
        // Set before Show, so that the window is made with these properties from the start.
        f.SetBorderStyle(c.border);
        f.SetControlBox(c.controlBox);
        f.SetMinButton(c.min);
        f.SetMaxButton(c.max);
        f.Show();
        QMainWindow* w = dynamic_cast<qtviews::QtFormView*>(f.View())->Window();
        const Qt::WindowFlags flags = w->windowFlags();
        // This hint tells Qt to leave out its default title bar buttons, so that only those asked
        // for appear.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowSystemMenuHint), c.close);
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
        EXPECT_EQ(flags.testFlag(Qt::WindowMaximizeButtonHint), c.maximise);
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.fixed);
        EXPECT_EQ(w->width(), static_cast<int>(f.ScaleWidth() / 15));
        // Unloaded after each row, so that the next Get builds a new form and nothing carries over
        // from the row before.
        Forms::Unload<frmView>();
        QCoreApplication::processEvents();
    }
}

TEST_F(QtViewTest, CloseBoxUnloadsThroughQueryUnloadModeZero) {
    frmView& f = Forms::Get<frmView>();
    f.Show();
    QMainWindow* w = dynamic_cast<qtviews::QtFormView*>(f.View())->Window();
    w->close();
    // The form may be unloaded in a later round of the event loop than the close itself, so this
    // waits until it is gone.
    PumpUntil([] { return !Forms::IsLoaded<frmView>(); });
    EXPECT_FALSE(Forms::IsLoaded<frmView>());
    // Comparing the whole list also checks that the form was asked just once.
    EXPECT_EQ(closeModes, (std::vector<int16_t>{vbFormControlMenu}));
}

}  // namespace

namespace {

// Two labels that overlap. In pixels lblUnder covers 8 to 108 across and 8 to 48 down, while
// lblOver starts at 40, 20.
struct frmStack : Form {
    Label lblUnder{this, "lblUnder"};
    Label lblOver{this, "lblOver"};
    frmStack() : Form("frmStack") {
        Move(600, 300, 4000, 3000);
        lblUnder.Move(120, 120, 1500, 600);
        lblOver.Move(600, 300, 1500, 600);
    }
};

// ZOrder 0 brings a control in front of the siblings made after it, 1 sends it behind them, as
// on the screen the user looks at: the widget found where the two overlap.
TEST_F(QtViewTest, ZOrderPutsAControlInFrontOrBehind) {
    frmStack& f = Forms::Get<frmStack>();
    f.Show();
    auto* view = dynamic_cast<qtviews::QtFormView*>(f.View());
    ASSERT_NE(view, nullptr);
    QWidget* under = view->WidgetOf(f.lblUnder);
    QWidget* over = view->WidgetOf(f.lblOver);
    QWidget* parent = under->parentWidget();
    // The point 45, 25 in the parent's coordinates, which lies inside both labels.
    const QPoint both = over->geometry().topLeft() + QPoint(5, 5);
    // The checks below mean something only if the labels really overlap at this point.
    ASSERT_TRUE(under->geometry().contains(both));
    EXPECT_EQ(parent->childAt(both), over) << "made last, in front";
    f.lblUnder.ZOrder(0);
    EXPECT_EQ(parent->childAt(both), under);
    f.lblUnder.ZOrder(1);
    EXPECT_EQ(parent->childAt(both), over);
}

}  // namespace
