#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

#include "QtTestApp.h"
#include "platform/forms/Controls.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/QtRuntime.h"
#include "platform/qt/QtUiService.h"
#include "platform/win32/Path.h"

namespace {

// Acts on the modal dialog that is up once the event loop runs.
void WhenModalUp(std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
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
    auto seen = std::make_shared<Seen>();
    WhenModalUp([seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        box->button(QMessageBox::Yes)->click();
    });
    win32::MsgBoxResult r = ui.MsgBox("Do you want to exit Avionel?", win32::MsgBoxButtons::YesNo,
                                      win32::MsgBoxIcon::Exclamation, "Exit program");
    EXPECT_EQ(r, win32::MsgBoxResult::Yes);
    EXPECT_EQ(seen->title, "Exit program");
    EXPECT_EQ(seen->text, "Do you want to exit Avionel?");
    EXPECT_EQ(seen->icon, QMessageBox::Warning);
}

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
    EXPECT_EQ(ui.InputBox("Backlight colour depth:", "", ""), "200\xB0");
}

struct frmCaller : forms::Form {
    int activations = 0;
    frmCaller() : Form("frmCaller") {}
    void Form_Activate() override { ++activations; }
};
struct frmModal : forms::Form {
    frmModal() : Form("frmModal") {}
};

TEST(QtModalTest, ModalShowReturnsWhenTheFormHidesAndActivatesTheCaller) {
    TestApp();
    qtviews::QtMessageLoop loop;
    win32::LoopScope scope(loop);
    qtviews::InstallQtViews();
    frmCaller& caller = forms::Forms::Get<frmCaller>();
    caller.Show();
    frmModal& dlg = forms::Forms::Get<frmModal>();
    bool wasModal = false;
    QTimer::singleShot(10, [&] {
        wasModal = dlg.Modal();
        dlg.Hide();
    });
    dlg.Show(forms::vbModal);
    EXPECT_TRUE(wasModal);
    EXPECT_FALSE(dlg.Modal());
    EXPECT_EQ(forms::Forms::ActiveForm(), &caller);
    EXPECT_EQ(caller.activations, 2);
    forms::Forms::UnloadAll();
    forms::Forms::SetViewFactory(nullptr);
    QCoreApplication::processEvents();
}

}  // namespace

namespace {

TEST(QtRuntimeTest, InstallsTheQtLoopDialogsAndViewsAndPutsTheDefaultsBack) {
    TestApp();
    win32::MessageLoop* before = &win32::Loop();
    {
        qtviews::QtRuntime runtime;
        EXPECT_EQ(&win32::Loop(), &runtime.Loop());
        EXPECT_EQ(&win32::Ui(), &runtime.Ui());
        frmModal& f = forms::Forms::Get<frmModal>();
        f.Show();
        EXPECT_NE(dynamic_cast<qtviews::QtFormView*>(f.View()), nullptr);
    }
    EXPECT_FALSE(forms::Forms::IsLoaded<frmModal>());
    EXPECT_EQ(&win32::Loop(), before);
}

}  // namespace
