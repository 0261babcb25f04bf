/*
 * Opens real Qt dialogs off screen, answers them as a user would, and compares what the blocking
 * calls give back. A test first arms WhenModalUp and then calls the service; the dialog runs its
 * own nested event loop, the armed timer fires inside it, and the callback reads the widgets and
 * closes the dialog so that the call can return. Further tests cover the window a box opens over,
 * a form shown modally, and the runtime that installs loop, dialogs and views. Forms live in the
 * registry forms::Forms, which outlasts a single test, so a test that loads forms must see them
 * unloaded before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QFontDatabase>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "QtTestApp.h"
#include "platform/forms/Controls.h"
#include "platform/qt/QtFontDialog.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/QtRuntime.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtUiService.h"
#include "platform/win32/Path.h"

namespace {

// Acts on the modal dialog that is up once the event loop runs.
void WhenModalUp(std::function<void(QWidget*)> act) {
    // On the heap and without a parent, because the timer has to outlive this function: it ticks
    // only after the caller has gone on into the blocking dialog call.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Both captures are copies, since the locals they come from are gone by the first tick.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* w = QApplication::activeModalWidget();
        // Ticks that come before the dialog is up do nothing, and the timer goes on polling.
        if (!w) return;
        // Stopped before act runs, because act may pump events itself; a timer still running would
        // then tick again and act twice on the same dialog. Deletion is put off because the timer
        // is still emitting the signal that runs this lambda, and it holds the lambda too.
        poll->stop();
        poll->deleteLater();
        act(w);
    });
    poll->start();
}

TEST(QtUiServiceTest, MessageBoxShowsTextTitleIconAndReturnsTheAnswer) {
    TestApp();
    qtviews::QtUiService ui;
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
    };
    // Shared between the callback and the test body, so the values are still there to compare once
    // the box and the callback are gone.
    auto seen = std::make_shared<Seen>();
    WhenModalUp([seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A fatal assertion inside a lambda returns from the lambda alone; the test body around it
        // carries on.
        ASSERT_NE(box, nullptr);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        // The click ends the box's nested loop, which lets the blocked MsgBox call below return.
        box->button(QMessageBox::Yes)->click();
    });
    win32::MsgBoxResult r = ui.MsgBox("Do you want to exit Avionel?", win32::MsgBoxButtons::YesNo,
                                      win32::MsgBoxIcon::Exclamation, "Exit program");
    EXPECT_EQ(r, win32::MsgBoxResult::Yes);
    EXPECT_EQ(seen->title, "Exit program");
    EXPECT_EQ(seen->text, "Do you want to exit Avionel?");
    // Qt names the exclamation icon Warning.
    EXPECT_EQ(seen->icon, QMessageBox::Warning);
}

// Every kind of box, with every icon, answers what the user did: each button as itself, Return
// as the first button (OK, Yes), Escape and the window's close box as Cancel, or No where the
// box has no Cancel, or its one button.
TEST(QtUiServiceTest, EveryBoxAnswersWhatWasPressed) {
    TestApp();
    qtviews::QtUiService ui;
    using B = win32::MsgBoxButtons;
    using R = win32::MsgBoxResult;
    // The ways a user can end a box. Click goes through one given button; the other three leave it
    // to the box to decide which answer they mean.
    enum class Way { Click, Return, Escape, CloseBox };
    // One row for each set of buttons: which Qt buttons must appear and what each answers, then
    // the answers for Return and for Escape. The close box is expected to answer as Escape does.
    struct Kind {
        B buttons;
        std::vector<std::pair<QMessageBox::StandardButton, R>> shown;  // in order
        R onReturn, onEscape;
    } kinds[] = {
        {B::OK, {{QMessageBox::Ok, R::OK}}, R::OK, R::OK},
        {B::OKCancel,
         {{QMessageBox::Ok, R::OK}, {QMessageBox::Cancel, R::Cancel}},
         R::OK,
         R::Cancel},
        {B::YesNo, {{QMessageBox::Yes, R::Yes}, {QMessageBox::No, R::No}}, R::Yes, R::No},
    };
    const std::pair<win32::MsgBoxIcon, QMessageBox::Icon> icons[] = {
        {win32::MsgBoxIcon::None, QMessageBox::NoIcon},
        {win32::MsgBoxIcon::Critical, QMessageBox::Critical},
        {win32::MsgBoxIcon::Exclamation, QMessageBox::Warning},
        {win32::MsgBoxIcon::Information, QMessageBox::Information},
        {win32::MsgBoxIcon::Question, QMessageBox::Question},
    };
    // Each set of buttons meets each icon, and each pair gets a fresh box for every way of closing
    // it. That is 4 ways for OK and 5 each for OKCancel and YesNo, so 14 boxes per icon and 70 in
    // all.
    for (const Kind& k : kinds)
        for (const auto& [icon, qtIcon] : icons) {
            struct Act {
                Way way;
                QMessageBox::StandardButton button;
                R answer;
                const char* name;
            };
            std::vector<Act> acts;
            for (const auto& [button, answer] : k.shown)
                acts.push_back({Way::Click, button, answer, "click"});
            // NoButton fills the place for the ways that press no particular button; the switch
            // below reads the button for Click alone.
            acts.push_back({Way::Return, QMessageBox::NoButton, k.onReturn, "Return"});
            acts.push_back({Way::Escape, QMessageBox::NoButton, k.onEscape, "Escape"});
            acts.push_back({Way::CloseBox, QMessageBox::NoButton, k.onEscape, "close box"});
            for (const Act& act : acts) {
                // Names the combination in a failure message, since the same expectations run for
                // all of them.
                SCOPED_TRACE(testing::Message() << "buttons " << static_cast<int>(k.buttons)
                                                << ", icon " << static_cast<int>(icon) << ", "
                                                << act.name << " " << static_cast<int>(act.button));
                auto seen = std::make_shared<std::vector<QMessageBox::StandardButton>>();
                auto seenIcon = std::make_shared<QMessageBox::Icon>(QMessageBox::NoIcon);
                auto stuck = std::make_shared<bool>(false);
                WhenModalUp([act, seen, seenIcon, stuck](QWidget* w) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    ASSERT_NE(box, nullptr);
                    *seenIcon = box->icon();
                    // Records which buttons the box really has before anything closes it.
                    for (QAbstractButton* b : box->buttons())
                        seen->push_back(box->standardButton(b));
                    switch (act.way) {
                        case Way::Click:
                            box->button(act.button)->click();
                            break;
                        case Way::Return:
                        case Way::Escape: {
                            // Keys go where the user's keys go: to the widget with the focus.
                            QWidget* to =
                                QApplication::focusWidget() ? QApplication::focusWidget() : box;
                            const int key =
                                act.way == Way::Return ? Qt::Key_Return : Qt::Key_Escape;
                            // A key press without its release is enough here. Sent directly, it
                            // reaches the focused widget first, and Qt passes a key that widget
                            // ignores up to its parents, and so to the box.
                            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                            QApplication::sendEvent(to, &press);
                            break;
                        }
                        case Way::CloseBox:
                            // As the window system closes it: a close of the window itself.
                            box->windowHandle()->close();
                            break;
                    }
                    // What did not close it must not leave the test waiting for ever.
                    QTimer::singleShot(500, box, [box, stuck] {
                        *stuck = true;
                        // Ends the nested loop with a value that is no standard button, so that
                        // MsgBox returns and the flag reports the failure. The box is also the
                        // timer's context object, so the shot is dropped if the box is destroyed
                        // within the 500 ms.
                        box->done(-1);
                    });
                });
                // Blocks until the callback has closed the box, so the values it recorded are
                // complete on the lines after this one.
                EXPECT_EQ(ui.MsgBox("Are you sure?", k.buttons, icon, "Box"), act.answer);
                EXPECT_FALSE(*stuck) << "the box stayed open";
                EXPECT_EQ(*seenIcon, qtIcon);
                std::vector<QMessageBox::StandardButton> expected;
                for (const auto& [button, answer] : k.shown) expected.push_back(button);
                // Sorting both lists makes the comparison one of which buttons are there, whatever
                // order the box lists them in.
                std::sort(seen->begin(), seen->end());
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(*seen, expected);
            }
        }
}

// The first box opens with 128 already in it and is cancelled: the result must be empty, not that
// default. The second is accepted with a degree sign typed in, which has to come back in the
// program's own one-byte characters.
TEST(QtUiServiceTest, CancelledInputBoxGivesEmptyText) {
    TestApp();
    qtviews::QtUiService ui;
    WhenModalUp([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->labelText(), "Backlight colour depth:");
        EXPECT_EQ(dlg->textValue(), "128");
        dlg->reject();
    });
    EXPECT_EQ(ui.InputBox("Backlight colour depth:", "", "128"), "");
    WhenModalUp([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->setTextValue(QString::fromUtf8("200\u00B0"));
        dlg->accept();
    });
    // The two UTF-8 bytes of U+00B0 given to Qt come back as the single byte 0xB0.
    EXPECT_EQ(ui.InputBox("Backlight colour depth:", "", ""), "200\xB0");
}

// The picture chooser (the file dialog Qt draws itself here) shows each file's size, type and
// date whole, for opening and for saving; cancelled, it gives back no file.
TEST(QtUiServiceTest, TheFileDialogsShowEachColumnWhole) {
    TestApp();
    qtviews::QtUiService ui;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"panel-background-night.bmp", "face.png"}) {
        QFile f(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A size of 83968 bytes gives the size column a real number to show.
        f.write(QByteArray(82 * 1024, 'x'));
    }
    win32::FileDialogRequest request;
    const char filter[] = "Pictures (*.bmp;*.png)\0*.bmp;*.png\0";
    // The length is given because the filter holds NUL characters, at the first of which a plain
    // conversion would stop. Subtracting 1 drops just the terminator the compiler adds and keeps
    // the NUL written at the end.
    request.filter = std::string(filter, sizeof filter - 1);
    request.initialFolder = folder.path().toStdString();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        std::vector<std::string> cut;
        int rows = 0;
        // Capturing by reference works here because the dialog call below does not return before
        // this callback has closed the dialog.
        WhenModalUp([&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            auto* view = dialog ? dialog->findChild<QTreeView*>("treeView") : nullptr;
            if (!view) {
                ADD_FAILURE() << "no file dialog with a detail view: "
                              << w->metaObject()->className();
                // Closes whatever came up instead, or the blocking call would not return.
                w->close();
                return;
            }
            // The columns to be measured exist in the detail view only.
            dialog->setViewMode(QFileDialog::Detail);
            // Qt reads the folder in the background, so the two rows appear some time after the
            // dialog does. This pumps events from inside the dialog's own loop.
            PumpUntil([&] {
                return view->model()->rowCount(view->rootIndex()) >= 2 && view->isVisible();
            });
            // One more round lets pending layout and column resizing happen before the widths are
            // measured.
            QApplication::processEvents();
            rows = view->model()->rowCount(view->rootIndex());
            // Columns start at 1: the file name in column 0 is not part of this check.
            for (int r = 0; r < rows; ++r)
                for (int c = 1; c < view->header()->count(); ++c) {
                    const QModelIndex i = view->model()->index(r, c, view->rootIndex());
                    const QString text = i.data().toString();
                    // What the view itself needs to draw the column's cells whole.
                    const int needed = static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c);
                    if (!view->header()->isSectionHidden(c) && view->columnWidth(c) < needed)
                        cut.push_back(text.toStdString() + ": " +
                                      std::to_string(view->columnWidth(c)) + " px of " +
                                      std::to_string(needed));
                }
            dialog->reject();
        });
        const std::string chosen =
            save ? ui.GetSaveFileName(request) : ui.GetOpenFileName(request);
        // Without this count an empty view would pass, as it has no cell to find cut.
        EXPECT_EQ(rows, 2);
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // each cut cell with its widths.
        EXPECT_EQ(cut, std::vector<std::string>{});
        EXPECT_EQ(chosen, "");
    }
}

// The font chooser on a face this system has only as a substitute's name (Arial, drawn with
// Liberation Sans) and on an installed one: the face is listed and selected, the style and size
// are the font's own, and OK without a change gives back what came in. A change of style
// changes that alone; a typed face keeps the spelling it came in with; a face nobody has is
// refused.
TEST(QtUiServiceTest, FontChooserKeepsTheFaceItWasOpenedOn) {
    TestApp();
    qtviews::QtUiService ui;
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    // A precondition of the whole test: with a real Arial installed, the cases below would no
    // longer exercise a substituted face.
    ASSERT_FALSE(QFontDatabase::families().contains("Arial", Qt::CaseInsensitive))
        << "this check needs a system where Arial is only a substitute";
    const win32::FontChoice arial{"Arial", 9, true};
    // The fractional size checks that 7.6 points is neither rounded in the size box nor on the way
    // back.
    const win32::FontChoice own{qtviews::S(installed), 7.6, false, true, true};
    ASSERT_TRUE(QFontDatabase::families().contains("Liberation Sans", Qt::CaseInsensitive));
    const win32::FontChoice liberation{"Liberation Sans", 9, true};
    // What the chooser opens on, what the user does to it before pressing OK, and what must come
    // back; no value means the choice is refused and then given up.
    struct Case {
        win32::FontChoice initial;
        std::function<void(qtviews::QtFontDialog&)> user;
        std::optional<win32::FontChoice> answer;
    } cases[] = {
        {arial, [](qtviews::QtFontDialog&) {}, arial},
        {own, [](qtviews::QtFontDialog&) {}, own},
        {arial, [](qtviews::QtFontDialog& d) { d.StyleList()->setCurrentRow(0); },
         win32::FontChoice{"Arial", 9}},
        {arial,
         [](qtviews::QtFontDialog& d) {
             d.FaceBox()->setText("ARIAL");
             d.UnderlineBox()->setChecked(true);
         },
         win32::FontChoice{"Arial", 9, true, false, true}},
        {arial, [](qtviews::QtFontDialog& d) { d.SizeBox()->setText("12"); },
         win32::FontChoice{"Arial", 12, true}},
        {arial, [](qtviews::QtFontDialog& d) { d.FaceBox()->setText("No Such Face"); },
         std::nullopt},
        // A gauge switched to the stand-in gets its Windows face back.
        {liberation, [](qtviews::QtFontDialog& d) { d.FaceBox()->setText("Arial"); }, arial},
        {liberation, [](qtviews::QtFontDialog& d) { d.FaceBox()->setText("times new roman"); },
         win32::FontChoice{"Times New Roman", 9, true}},
    };
    for (const Case& c : cases) {
        // Several cases open on the same font, so the trace tells the face and size but not the
        // user's action.
        SCOPED_TRACE(c.initial.face + " " + std::to_string(c.initial.points));
        auto shown = std::make_shared<std::pair<QString, QString>>();
        auto refused = std::make_shared<bool>(false);
        WhenModalUp([&c, shown, refused](QWidget* w) {
            auto* d = dynamic_cast<qtviews::QtFontDialog*>(w);
            ASSERT_NE(d, nullptr);
            *shown = {d->FaceBox()->text(), d->SizeBox()->text()};
            // Runs after the opening state was recorded and before OK, so the recorded face and
            // size are those the chooser itself filled in.
            c.user(*d);
            // A refusal says why in a box over the chooser; the user closes it and gives up.
            auto* poll = new QTimer;
            // This second timer has to be running before accept() is called, because a refusal
            // blocks inside accept() in a message box of its own.
            poll->setInterval(5);
            QObject::connect(poll, &QTimer::timeout, [poll, d, refused] {
                // Without a refusal the active modal widget is still the chooser, the cast gives
                // null, and polling goes on.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box) return;
                poll->stop();
                poll->deleteLater();
                *refused = true;
                box->accept();
                // The reject waits for a later event, so that the refusal box can finish closing
                // and accept() can return before the chooser itself is ended.
                QTimer::singleShot(0, d, [d] { d->reject(); });
            });
            poll->start();
            d->accept();
            // Without a refusal the timer is still running and has to be disposed of here. After
            // one it has already disposed of itself, and the pointer must not be used again.
            if (!*refused) {
                poll->stop();
                poll->deleteLater();
            }
        });
        EXPECT_EQ(ui.ChooseFont(c.initial), c.answer);
        EXPECT_EQ(shown->first, qtviews::Q(c.initial.face));
        // Formatted as the size box should show it: 9 gives "9" and 7.6 gives "7.6", with no
        // trailing zeros.
        EXPECT_EQ(shown->second, QString::number(c.initial.points, 'g', 6));
        EXPECT_EQ(*refused, !c.answer.has_value());
    }
    EXPECT_TRUE(qtviews::ChooserFaces("Arial").contains("Arial"));
    EXPECT_EQ(qtviews::ChooserFaces(installed).count(installed), 1);
    // Whatever it opens on, the chooser offers the Windows faces drawn here with a stand-in,
    // each once.
    const QStringList faces = qtviews::ChooserFaces("Liberation Sans");
    for (const char* face : {"Arial", "Times New Roman", "Courier New", "Verdana"})
        EXPECT_EQ(faces.count(face), 1) << face;
    EXPECT_EQ(qtviews::ChooserFaces("Arial").count("Arial"), 1);
}

// The chooser's labels show no "&": each marks its box's key, as its box's buddy.
TEST(QtUiServiceTest, FontChooserLabelsShowTheirKeysNotAnAmpersand) {
    TestApp();
    // The dialog is built but not shown, so nothing blocks and no callback is needed.
    qtviews::QtFontDialog d(win32::FontChoice{"Arial", 9}, nullptr);
    int marked = 0;
    for (QLabel* label : d.findChildren<QLabel*>()) {
        if (!label->text().contains('&')) continue;
        ++marked;
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    // Fixes the number of labels with a key, so the loop cannot pass by finding none.
    EXPECT_EQ(marked, 3);
    EXPECT_EQ(d.findChildren<QLabel*>()[0]->buddy(), d.FaceBox());
}

// Stays open behind the modal form and counts how often it is activated.
struct frmCaller : forms::Form {
    int activations = 0;
    frmCaller() : Form("frmCaller") {}
    void Form_Activate() override { ++activations; }
};
struct frmModal : forms::Form {
    frmModal() : Form("frmModal") {}
};

struct frmAsker : forms::Form {
    frmAsker() : Form("frmAsker") {
        SetBorderStyle(1);
        // Positions and sizes are in twips, 15 to a pixel: the window is placed at 40, 40 and is
        // 400 by 300 pixels.
        Move(40 * 15, 40 * 15, 400 * 15, 300 * 15);
    }
    forms::CommandButton cmdAsk{this, "cmdAsk"};
};

// Starts at pixel 600, to the right of frmAsker, which ends at 40 + 400 = 440, so the two windows
// are apart.
struct frmBeside : forms::Form {
    frmBeside() : Form("frmBeside") { Move(600 * 15, 300 * 15, 500 * 15, 400 * 15); }
};

// A box opens over the window whose handler shows it, also while another window is the active
// one (the panel beside the main window): Qt centres it on that window.
TEST(QtUiServiceTest, ABoxOpensOverTheWindowThatAsksForIt) {
    TestApp();
    qtviews::QtMessageLoop loop;
    // Declared after the loop it refers to, and therefore destroyed before it.
    win32::LoopScope scope(loop);
    qtviews::InstallQtViews();
    qtviews::QtUiService ui;
    frmAsker& asker = forms::Forms::Get<frmAsker>();
    asker.Show();
    frmBeside& beside = forms::Forms::Get<frmBeside>();
    // Shown second, so that the asking window is no longer the one shown last when its button is
    // clicked.
    beside.Show();
    QCoreApplication::processEvents();
    QWidget* ownerSeen = nullptr;
    asker.cmdAsk.Click = [&] {
        WhenModalUp([&](QWidget* w) {
            ownerSeen = w->parentWidget();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        ui.MsgBox("Conversion ready", win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Information,
                  "");
    };
    // Runs the Click handler right here, and with it the whole life of the box; ownerSeen is set
    // by the time this returns.
    asker.cmdAsk.UserClick();
    EXPECT_EQ(ownerSeen, static_cast<QWidget*>(
                             dynamic_cast<qtviews::QtFormView*>(asker.View())->Window()));
    // The forms go while the Qt views are still installed, then the factory is taken out, and
    // events still queued run while the loop object exists.
    forms::Forms::UnloadAll();
    forms::Forms::SetViewFactory(nullptr);
    QCoreApplication::processEvents();
}

TEST(QtModalTest, ModalShowReturnsWhenTheFormHidesAndActivatesTheCaller) {
    TestApp();
    qtviews::QtMessageLoop loop;
    win32::LoopScope scope(loop);
    qtviews::InstallQtViews();
    frmCaller& caller = forms::Forms::Get<frmCaller>();
    caller.Show();
    frmModal& dlg = forms::Forms::Get<frmModal>();
    bool wasModal = false;
    // Armed before the modal Show, which does not return until something hides the form. The timer
    // fires inside it, the one time at which Modal() can be seen true.
    QTimer::singleShot(10, [&] {
        wasModal = dlg.Modal();
        dlg.Hide();
    });
    dlg.Show(forms::vbModal);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dlg.Modal());
    EXPECT_EQ(forms::Forms::ActiveForm(), &caller);
    // Once for the caller's own Show and once more when the modal form hides and the caller
    // becomes active again.
    EXPECT_EQ(caller.activations, 2);
    forms::Forms::UnloadAll();
    forms::Forms::SetViewFactory(nullptr);
    QCoreApplication::processEvents();
}

}  // namespace

namespace {

TEST(QtRuntimeTest, InstallsTheQtLoopDialogsAndViewsAndPutsTheDefaultsBack) {
    TestApp();
    // Remembers which loop was current, to compare by address after the runtime is gone.
    win32::MessageLoop* before = &win32::Loop();
    {
        // Lives for this block only, so the checks after it see what its destructor leaves behind.
        qtviews::QtRuntime runtime;
        EXPECT_EQ(&win32::Loop(), &runtime.Loop());
        EXPECT_EQ(&win32::Ui(), &runtime.Ui());
        frmModal& f = forms::Forms::Get<frmModal>();
        f.Show();
        EXPECT_NE(dynamic_cast<qtviews::QtFormView*>(f.View()), nullptr);
    }
    // Nothing in the test unloads the form; the end of the runtime has to do it.
    EXPECT_FALSE(forms::Forms::IsLoaded<frmModal>());
    EXPECT_EQ(&win32::Loop(), before);
}

}  // namespace
