#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Placement.h"
#include "platform/win32/ManualLoop.h"

using namespace forms;

namespace {

std::vector<std::string> journal;
int liveSettings = 0;

class frmSettings : public Form {
  public:
    CommandButton cmdReload{this, "cmdReload"};
    CommandButton cmdClose{this, "cmdClose"};
    TextBox txtName{this, "txtName"};
    int16_t cancelQuery = 0;
    int16_t cancelUnload = 0;
    int loads = 0;

    frmSettings() : Form("frmSettings") {
        ++liveSettings;
        cmdReload.Click = [this] {
            journal.push_back("reload asked");
            Forms::Reload<frmSettings>();
            // Still running inside the old instance: its controls must be usable.
            txtName.SetText("after reload request");
            journal.push_back("handler done");
        };
        cmdClose.Click = [this] {
            Forms::Unload<frmSettings>();
            // A pump inside the handler (a message box, a wait) runs the loop's posted calls.
            win32::DoEvents();
            txtName.SetText("still alive");
        };
    }
    ~frmSettings() override { --liveSettings; }

    void Form_Load() override {
        ++loads;
        journal.push_back("Load");
        // Referring to the form during its own load finds the same instance.
        EXPECT_EQ(&Forms::Get<frmSettings>(), this);
    }
    void Form_QueryUnload(int16_t& cancel, int16_t mode) override {
        journal.push_back("QueryUnload " + std::to_string(mode));
        cancel = cancelQuery;
    }
    void Form_Unload(int16_t& cancel) override {
        journal.push_back("Unload");
        cancel = cancelUnload;
    }
    void Form_Activate() override { journal.push_back("Activate " + Name()); }
    void Form_Deactivate() override { journal.push_back("Deactivate " + Name()); }
};

class frmDialog : public Form {
  public:
    frmDialog() : Form("frmDialog") {}
    void Form_Activate() override { journal.push_back("Activate " + Name()); }
    void Form_Deactivate() override { journal.push_back("Deactivate " + Name()); }
};

class FormsTest : public ::testing::Test {
  protected:
    void SetUp() override { journal.clear(); }
    void TearDown() override { Forms::UnloadAll(); }
    win32::ManualLoop loop;
    win32::LoopScope scope{loop};
};

TEST_F(FormsTest, FirstUseLoadsOnceAndUnloadMakesTheNextUseFresh) {
    EXPECT_FALSE(Forms::IsLoaded<frmSettings>());
    frmSettings& a = Forms::Get<frmSettings>();
    EXPECT_EQ(&Forms::Get<frmSettings>(), &a);
    EXPECT_EQ(a.loads, 1);
    EXPECT_TRUE(a.IsLoaded());
    a.txtName.SetText("typed");

    EXPECT_TRUE(Forms::Unload<frmSettings>());
    EXPECT_FALSE(Forms::IsLoaded<frmSettings>());
    frmSettings& b = Forms::Get<frmSettings>();
    EXPECT_EQ(b.txtName.Text(), "");
    EXPECT_EQ(b.loads, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Load", "QueryUnload 1", "Unload", "Load"}));
}

TEST_F(FormsTest, CancelledQueryUnloadOrUnloadKeepsTheForm) {
    struct Case {
        int16_t cancelQuery, cancelUnload;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        frmSettings& f = Forms::Get<frmSettings>();
        f.cancelQuery = c.cancelQuery;
        f.cancelUnload = c.cancelUnload;
        EXPECT_FALSE(Forms::Unload<frmSettings>());
        EXPECT_TRUE(Forms::IsLoaded<frmSettings>());
        EXPECT_EQ(&Forms::Get<frmSettings>(), &f);
        f.cancelQuery = f.cancelUnload = 0;
        EXPECT_TRUE(Forms::Unload<frmSettings>());
    }
}

// A second close while QueryUnload waits for an answer (its message box pumps the loop) leaves
// the decision to the first one, which may still cancel.
TEST_F(FormsTest, CloseDuringAnUnloadHandlerLeavesTheDecisionToIt) {
    struct frmAsk : Form {
        frmAsk() : Form("frmAsk") {}
        void Form_QueryUnload(int16_t& cancel, int16_t) override {
            EXPECT_FALSE(Forms::Unload(*this, vbFormControlMenu));
            cancel = 1;
        }
    };
    frmAsk& f = Forms::Get<frmAsk>();
    EXPECT_FALSE(Forms::Unload<frmAsk>());
    loop.DoEvents();
    EXPECT_EQ(Forms::Peek<frmAsk>(), &f);
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(FormsTest, CloseBoxAsksWithModeZero) {
    frmSettings& f = Forms::Get<frmSettings>();
    f.Show();
    f.UserClose();
    EXPECT_FALSE(Forms::IsLoaded<frmSettings>());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "QueryUnload 0"), journal.end());
}

// A dialog's close box presses its Cancel button (enabled and shown) instead of unloading it:
// Cancel decides how the dialog ends.
TEST_F(FormsTest, TheCloseBoxOfADialogIsItsCancelButton) {
    frmSettings& f = Forms::Get<frmSettings>();
    f.Show();
    int cancelled = 0;
    f.cmdReload.Click = [&cancelled] { ++cancelled; };
    f.cmdReload.SetCancel(true);
    journal.clear();
    f.UserClose();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(Forms::Peek<frmSettings>(), &f);
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(journal.empty());
    // A Cancel the user cannot press is no way out: the close box asks as on any form.
    f.cmdReload.SetEnabled(false);
    f.UserClose();
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(Forms::IsLoaded<frmSettings>());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "QueryUnload 0"), journal.end());
}

TEST_F(FormsTest, ReloadFromOwnHandlerIsQueuedOnTheLoop) {
    frmSettings& old = Forms::Get<frmSettings>();
    journal.clear();
    old.cmdReload.UserClick();
    // Nothing was unloaded on the stack of the running handler.
    EXPECT_EQ(journal, (std::vector<std::string>{"reload asked", "handler done"}));
    EXPECT_EQ(Forms::Peek<frmSettings>(), &old);

    loop.DoEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"reload asked", "handler done", "QueryUnload 1",
                                                 "Unload", "Load"}));
    frmSettings* fresh = Forms::Peek<frmSettings>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->txtName.Text(), "");
    loop.DoEvents();
    EXPECT_EQ(liveSettings, 1);
}

TEST_F(FormsTest, UnloadFromOwnHandlerReleasesTheObjectAfterwards) {
    frmSettings& f = Forms::Get<frmSettings>();
    f.cmdClose.UserClick();  // unloads, pumps, then keeps using its own controls
    EXPECT_FALSE(Forms::IsLoaded<frmSettings>());
    EXPECT_EQ(liveSettings, 1);
    loop.DoEvents();
    loop.DoEvents();
    EXPECT_EQ(liveSettings, 0);
}

// Code still holding the unloaded instance (its own handler, a caller of Get whose Form_Load
// unloaded it) cannot bring it back beside its successor.
TEST_F(FormsTest, AnUnloadedInstanceNeverLoadsAgain) {
    frmSettings& old = Forms::Get<frmSettings>();
    ASSERT_TRUE(Forms::Unload<frmSettings>());
    old.Show();
    old.Load();
    EXPECT_FALSE(old.IsLoaded());
    EXPECT_FALSE(old.Visible());
    EXPECT_EQ(old.loads, 1);
    EXPECT_FALSE(Forms::IsLoaded<frmSettings>());
    frmSettings& fresh = Forms::Get<frmSettings>();
    EXPECT_NE(&fresh, &old);
    EXPECT_EQ(fresh.loads, 1);
}

TEST_F(FormsTest, ReloadOutsideAHandlerIsImmediate) {
    frmSettings& old = Forms::Get<frmSettings>();
    old.txtName.SetText("x");
    bool ran = false;
    Forms::Reload<frmSettings>([&](frmSettings& f) {
        ran = true;
        EXPECT_EQ(f.txtName.Text(), "");
    });
    EXPECT_TRUE(ran);
}

TEST_F(FormsTest, ClosingAModalDialogActivatesItsCallerAgain) {
    frmSettings& main = Forms::Get<frmSettings>();
    main.Show();
    frmDialog& dlg = Forms::Get<frmDialog>();
    dlg.Show(vbModal);  // no view: returns at once, the dialog stays up
    EXPECT_TRUE(dlg.Modal());
    dlg.Hide();
    EXPECT_EQ(Forms::ActiveForm(), &main);
    EXPECT_EQ(journal, (std::vector<std::string>{"Load", "Activate frmSettings",
                                                 "Deactivate frmSettings", "Activate frmDialog",
                                                 "Deactivate frmDialog", "Activate frmSettings"}));
    // Showing the active form again raises nothing.
    journal.clear();
    main.Show();
    EXPECT_TRUE(journal.empty());
}

// A form that is not one of the program's singletons: one of several dialog instances.
TEST_F(FormsTest, InstanceFormsLoadOnShowAndUnloadWithoutRelease) {
    struct frmStick : Form {
        int loads = 0;
        frmStick() : Form("frmStick") {}
        void Form_Load() override { ++loads; }
    } own;
    EXPECT_FALSE(own.IsLoaded());
    own.Show();
    EXPECT_TRUE(own.IsLoaded());
    EXPECT_TRUE(Forms::Loaded().empty());  // not one of the registered forms
    EXPECT_TRUE(Forms::Unload(own));
    EXPECT_FALSE(own.IsLoaded());
    EXPECT_FALSE(own.Visible());
    own.Load();
    EXPECT_EQ(own.loads, 2);
}

TEST_F(FormsTest, KeyPreviewGivesTheFormTheKeyFirst) {
    struct frmKeys : Form {
        TextBox txt{this, "txt"};
        int16_t swallow = 0;
        std::vector<std::string> seen;
        frmKeys() : Form("frmKeys") {
            txt.KeyDown = [this](int16_t& k, int16_t) {
                seen.push_back("txt " + std::to_string(k));
            };
        }
        void Form_KeyDown(int16_t& k, int16_t shift) override {
            seen.push_back("form " + std::to_string(k) + "/" + std::to_string(shift));
            if (swallow) k = 0;
        }
    } f;
    f.Load();
    f.txt.SetFocus();
    f.UserKeyDown(65, vbShiftMask);  // no preview: the text box only
    f.SetKeyPreview(true);
    f.UserKeyDown(66, 0);
    f.swallow = 1;
    f.UserKeyDown(67, vbCtrlMask);
    EXPECT_EQ(f.seen, (std::vector<std::string>{"txt 65", "form 66/0", "txt 66", "form 67/2"}));
}

TEST_F(FormsTest, WithoutPreviewTheFormHearsKeysOnlyWhenNothingCanTakeTheFocus) {
    struct frmPanelLike : Form {
        Label lblName{this, "lblName"};
        CommandButton cmdGauge{this, "cmdGauge"};
        int heard = 0;
        frmPanelLike() : Form("frmPanelLike") {}
        void Form_KeyDown(int16_t&, int16_t) override { ++heard; }
    } f;
    f.Load();
    f.UserKeyDown(65, 0);  // a button could take the focus: preview off means no key
    EXPECT_EQ(f.heard, 0);
    f.SetKeyPreview(true);
    f.UserKeyDown(65, 0);
    EXPECT_EQ(f.heard, 1);
    f.SetKeyPreview(false);
    f.cmdGauge.SetVisible(false);  // only a label left: the form hears the key itself
    f.UserKeyDown(65, 0);
    EXPECT_EQ(f.heard, 2);
}

TEST_F(FormsTest, EnterAndEscapePressDefaultAndCancelButtons) {
    struct frmDlg : Form {
        CommandButton ok{this, "cmdOK"}, cancel{this, "cmdCancel"};
        std::string pressed;
        frmDlg() : Form("frmDlg") {
            ok.SetDefault(true);
            cancel.SetCancel(true);
            ok.Click = [this] { pressed += "ok "; };
            cancel.Click = [this] { pressed += "cancel "; };
        }
    } f;
    f.Load();
    f.UserKeyDown(13, 0);
    f.UserKeyDown(27, 0);
    f.ok.SetEnabled(false);
    f.UserKeyDown(13, 0);
    // A button with the focus takes Enter from the default one.
    f.ok.SetEnabled(true);
    f.cancel.SetFocus();
    f.UserKeyDown(13, 0);
    EXPECT_EQ(f.pressed, "ok cancel cancel ");
}

TEST_F(FormsTest, TabIndexRenumbersTheOthers) {
    struct frmTabs : Form {
        TextBox a{this, "a"}, b{this, "b"}, c{this, "c"}, d{this, "d"};
        frmTabs() : Form("frmTabs") {}
    } f;
    auto order = [&] {
        std::string s;
        for (Control* x : {static_cast<Control*>(&f.a), static_cast<Control*>(&f.b),
                           static_cast<Control*>(&f.c), static_cast<Control*>(&f.d)})
            s += std::to_string(x->TabIndex());
        return s;
    };
    EXPECT_EQ(order(), "0123");  // creation order
    // Numbering controls one after the other from 0 gives exactly that order.
    f.d.SetTabIndex(0);
    f.b.SetTabIndex(1);
    EXPECT_EQ(order(), "2130");
    f.a.SetTabIndex(99);  // past the end: last
    EXPECT_EQ(order(), "3120");
}

TEST_F(FormsTest, FocusMovesWithLostFocusBeforeGotFocus) {
    struct frmFocus : Form {
        TextBox a{this, "a"}, b{this, "b"};
        std::vector<std::string> seen;
        frmFocus() : Form("frmFocus") {
            a.GotFocus = [this] { seen.push_back("a got"); };
            a.LostFocus = [this] { seen.push_back("a lost"); };
            b.GotFocus = [this] { seen.push_back("b got"); };
        }
    } f;
    f.a.SetFocus();
    f.a.SetFocus();
    f.b.UserFocus();
    EXPECT_EQ(f.seen, (std::vector<std::string>{"a got", "a lost", "b got"}));
    EXPECT_EQ(f.ActiveControl(), &f.b);
}

}  // namespace

// Where dialogs open, on a screen of 1024 x 768 pixels (15360 x 11520 twips): beside their
// opener where that fits, and always wholly on the screen.
TEST(Placement, DialogsOpenNearTheirOpenerAndOnTheScreen) {
    Screen::SetHooks({[] { return 15360.0f; }, [] { return 11520.0f; }, {}});
    Form dialog("frmDialog");
    dialog.Move(0, 0, 6000, 5700);
    struct Case {
        const char* what;
        ScreenRect opener;
        float left, top;
    } beside[] = {
        {"to the right", {1500, 3000, 1500, 1500}, 3000, 3000},
        {"to the left, no room on the right", {9000, 1500, 1500, 1500}, 3000, 1500},
        {"below, no room either side", {5000, 1500, 5000, 1500}, 5000, 3000},
        {"above, no room below either", {4000, 6000, 7000, 5000}, 4000, 300},
        {"kept on the screen at its foot", {1500, 9000, 1500, 1500}, 3000, 5820},
    };
    for (const Case& c : beside) {
        PlaceBeside(dialog, c.opener);
        EXPECT_EQ(dialog.Left(), c.left) << c.what;
        EXPECT_EQ(dialog.Top(), c.top) << c.what;
    }
    // Centred on a main window stored off the screen's left edge: at the edge.
    PlaceCentredOn(dialog, {-2000, 600, 7710, 8400});
    EXPECT_EQ(dialog.Left(), 0);
    EXPECT_EQ(dialog.Top(), 600);
    PlaceCentredOn(dialog, {3000, 600, 7710, 8400});
    EXPECT_EQ(dialog.Left(), 3000 + 3855 - 3000);
    dialog.Move(14000, -500, 6000, 5700);
    KeepOnScreen(dialog);
    EXPECT_EQ(dialog.Left(), 15360 - 6000);
    EXPECT_EQ(dialog.Top(), 0);
    // Larger than the screen: its top-left corner stays on it.
    dialog.Move(-100, 200, 20000, 5700);
    KeepOnScreen(dialog);
    EXPECT_EQ(dialog.Left(), 0);
    Screen::SetHooks({});
}
