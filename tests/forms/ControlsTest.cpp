/*
 * Drives forms and controls through two kinds of call, property setters as program code uses them
 * and User... methods that stand for the person at the screen, and checks the events, values and
 * error numbers that result. A shared form type writes its events to a journal; a table of cases
 * runs one action each on a new instance and compares the whole journal, while the later tests
 * reuse that form or declare a small one of their own. In each test the loop and its scope are
 * declared before the form, so the form is destroyed while both still exist.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/vb/Error.h"
#include "platform/win32/ManualLoop.h"

using namespace forms;

namespace {

// A form with one control of each kind, every event written to a journal.
struct frmAll : Form {
    // Handlers append here in the order they run. It is declared before the controls, so it is
    // built first and destroyed last.
    std::vector<std::string> events;
    CheckBox chk{this, "chk"};
    // Must stay above the controls that take its address as their container, because members are
    // built in declaration order. The same holds for mnuFile and mnuExit.
    Frame fra{this, "fra"};
    OptionButton opt1{&fra, "opt1"}, opt2{&fra, "opt2"};
    OptionButton optOut{this, "optOut"};  // another container: another group
    TextBox txt{this, "txt"};
    ComboBox cbo{this, "cbo"};
    ComboBox cboList{this, "cboList"};
    ListBox lst{this, "lst"};
    CommandButton cmd{&fra, "cmd"};
    Slider sld{this, "sld"};
    TabStrip tab{this, "tab"};
    Menu mnuFile{this, "mnuFile", "&File"};
    Menu mnuExit{&mnuFile, "mnuExit", "&Exit"};
    // Off by default, so the text box only journals; a case switches it on to make the Change
    // handler write back.
    bool filterDigits = false;

    // The journal is not cleared after construction. An event raised here, by adding entries or by
    // Load for example, would therefore show up at the front of what the cases compare.
    frmAll() : Form("frmAll") {
        // The returned handler keeps only the pointer to the text, which is enough because it is
        // given string literals, and these live as long as the program.
        auto log = [this](const char* what) { return [this, what] { events.push_back(what); }; };
        chk.Click = log("chk.Click");
        opt1.Click = log("opt1.Click");
        opt2.Click = log("opt2.Click");
        optOut.Click = log("optOut.Click");
        txt.Change = [this] {
            events.push_back("txt.Change " + txt.Text());
            if (!filterDigits) return;
            // A filter that writes back into its own box, as the number boxes do.
            std::string kept;
            // The digits are gathered in a separate string, so the box is written only after the
            // loop over its text has ended.
            for (char c : txt.Text())
                if (c >= '0' && c <= '9') kept += c;
            // This raises Change again from inside Change when the text differs. With "1x2" the
            // outer call writes "12", the nested call filters "12" to "12", and that equal text
            // raises nothing, which ends the recursion.
            txt.SetText(kept);
        };
        cbo.Click = log("cbo.Click");
        cbo.Change = log("cbo.Change");
        cboList.SetStyle(vbComboDropdownList);
        cboList.Click = log("cboList.Click");
        lst.Click = log("lst.Click");
        cmd.Click = log("cmd.Click");
        sld.SetMax(100);
        sld.Change = log("sld.Change");
        sld.Scroll = log("sld.Scroll");
        tab.AddTab("One");
        tab.AddTab("Two");
        tab.TabClick = [this](int16_t prev) {
            events.push_back("tab.Click " + std::to_string(prev));
        };
        mnuExit.Click = log("mnuExit.Click");
        for (auto* c : {&cbo, &cboList}) {
            c->AddItem("Alpha");
            c->AddItem("Beta");
        }
        lst.AddItem("one");
        lst.AddItem("two");
        Load();
    }
};

// One row of the table. The name also becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct EventCase {
    const char* name;
    std::function<void(frmAll&)> act;
    // The complete journal in order, so a surplus event fails a case just as a missing one does.
    std::vector<std::string> expected;
};

class EventRules : public ::testing::TestWithParam<EventCase> {};

TEST_P(EventRules, RaiseExactlyTheseEvents) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    frmAll f;
    GetParam().act(f);
    EXPECT_EQ(f.events, GetParam().expected);
}

using V = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Controls, EventRules,
    ::testing::Values(
        EventCase{"CheckValueFromCodeClicks", [](frmAll& f) { f.chk.SetValue(1); }, V{"chk.Click"}},
        EventCase{"CheckSameValueIsSilent",
                  [](frmAll& f) {
                      // 0 is the value the box starts with, so this is silent; the first 2 clicks
                      // and the second does not. One event remains from three calls.
                      f.chk.SetValue(0);
                      f.chk.SetValue(2);
                      f.chk.SetValue(2);
                  },
                  V{"chk.Click"}},
        EventCase{"CheckUserClickToggles",
                  [](frmAll& f) {
                      // The value goes 0, 1, 0, and each step clicks.
                      f.chk.UserClick();
                      f.chk.UserClick();
                      EXPECT_EQ(f.chk.Value(), 0);
                  },
                  V{"chk.Click", "chk.Click"}},
        EventCase{"OptionFromCodeClicksAndClearsItsGroupOnly",
                  [](frmAll& f) {
                      // optOut sits on the form and the other two in the frame, so selecting opt1
                      // and opt2 leaves it on. Clearing opt1 raises no event of its own, and
                      // setting opt2 a second time is silent, which leaves three clicks from four
                      // calls.
                      f.optOut.SetValue(true);
                      f.opt1.SetValue(true);
                      f.opt2.SetValue(true);
                      f.opt2.SetValue(true);
                      EXPECT_FALSE(f.opt1.Value());
                      EXPECT_TRUE(f.optOut.Value());
                  },
                  V{"optOut.Click", "opt1.Click", "opt2.Click"}},
        EventCase{"OptionUserClickOnSelectedStillClicks",
                  [](frmAll& f) {
                      // A user's click is reported even when the button is already on, unlike
                      // setting True again from code.
                      f.opt1.UserClick();
                      f.opt1.UserClick();
                  },
                  V{"opt1.Click", "opt1.Click"}},
        EventCase{"TextChangesOnlyOnDifference",
                  [](frmAll& f) {
                      f.txt.SetText("a");
                      f.txt.SetText("a");
                      f.txt.UserSetText("ab");
                  },
                  V{"txt.Change a", "txt.Change ab"}},
        EventCase{"TextFilterWritingBackNests",
                  [](frmAll& f) {
                      f.filterDigits = true;
                      f.txt.UserSetText("1x2");
                      EXPECT_EQ(f.txt.Text(), "12");
                  },
                  V{"txt.Change 1x2", "txt.Change 12"}},
        EventCase{"LockedTextIgnoresTheUser",
                  [](frmAll& f) {
                      // Locking stops only the user's path: "typed" leaves no event, while the
                      // setter still changes the text.
                      f.txt.SetLocked(true);
                      f.txt.UserSetText("typed");
                      f.txt.SetText("code");
                  },
                  V{"txt.Change code"}},
        EventCase{"ComboListIndexClicksSilentSetterDoesNot",
                  [](frmAll& f) {
                      f.cbo.SetListIndex(1);
                      f.cbo.SetListIndex(1);
                      // Moves the selection and the text to "Alpha" without Click. Clear then
                      // drops the selection, also without an event, so only the first
                      // SetListIndex(1) is journalled.
                      f.cbo.SetListIndexSilently(0);
                      EXPECT_EQ(f.cbo.Text(), "Alpha");
                      f.cbo.Clear();
                      EXPECT_EQ(f.cbo.ListIndex(), -1);
                  },
                  V{"cbo.Click"}},
        EventCase{"EditableComboTextChanges",
                  [](frmAll& f) {
                      // Text that arrives in the edit part raises Change, not Click, whether code
                      // or the user puts it there.
                      f.cbo.SetText("Gamma");
                      f.cbo.UserSetText("Gam");
                  },
                  V{"cbo.Change", "cbo.Change"}},
        EventCase{"EditableComboTextKeepsTheSelectionOnlyWhileItNamesIt",
                  [](frmAll& f) {
                      f.cbo.SetListIndex(1);
                      // "Gamma" names no entry, so the selection is dropped along with the Change.
                      f.cbo.SetText("Gamma");
                      EXPECT_EQ(f.cbo.ListIndex(), -1);
                      EXPECT_EQ(f.cbo.Text(), "Gamma");
                      f.cbo.SetListIndex(0);
                      f.cbo.RemoveItem(0);  // the entry goes, the text it put there stays
                      EXPECT_EQ(f.cbo.Text(), "Alpha");
                      // After the removal, index 0 is "Beta". The removal had already dropped the
                      // selection, so choosing 0 again counts as a change and clicks.
                      f.cbo.SetListIndex(0);
                      f.cbo.SetListIndex(-1);  // no entry: the edit part empties
                      EXPECT_EQ(f.cbo.Text(), "");
                  },
                  V{"cbo.Click", "cbo.Change", "cbo.Click", "cbo.Click", "cbo.Click"}},
        EventCase{"DropDownListTextSelectsTheEntry",
                  [](frmAll& f) {
                      // The match ignores case, and the text read back has the spelling of the
                      // list, "Beta".
                      f.cboList.SetText("beta");
                      EXPECT_EQ(f.cboList.ListIndex(), 1);
                      EXPECT_EQ(f.cboList.Text(), "Beta");
                  },
                  V{"cboList.Click"}},
        EventCase{"ListBoxSelectionClicks",
                  [](frmAll& f) {
                      f.lst.UserSelect(0);
                      f.lst.SetSelected(1, true);
                      // Entry 1 is selected by now, so deselecting entry 0 neither clicks nor
                      // disturbs it.
                      f.lst.SetSelected(0, false);  // not the selected one: nothing
                      EXPECT_EQ(f.lst.Text(), "two");
                  },
                  V{"lst.Click", "lst.Click"}},
        EventCase{"ButtonValuePressesIt", [](frmAll& f) { f.cmd.SetValue(true); }, V{"cmd.Click"}},
        EventCase{"DisabledFrameDisablesItsChildren",
                  [](frmAll& f) {
                      f.fra.SetEnabled(false);
                      f.cmd.UserClick();
                      f.opt1.UserClick();
                      // The button's own flag stays True under a disabled frame; only the
                      // effective state takes the container into account. Enabling the frame is
                      // therefore enough to make the button work again.
                      EXPECT_TRUE(f.cmd.Enabled());
                      EXPECT_FALSE(f.cmd.EffectivelyEnabled());
                      f.fra.SetEnabled(true);
                      f.cmd.UserClick();
                  },
                  V{"cmd.Click"}},
        EventCase{"SliderValueChangesScrollOnlyFromTheUser",
                  [](frmAll& f) {
                      f.sld.SetValue(5);
                      f.sld.SetValue(5);
                      f.sld.UserScroll(6);
                      f.sld.UserScroll(7);
                      // The drag to 7 raised Scroll but no Change. Settling on 7 raises Change
                      // although the drag had already reached it, and settling there again is
                      // silent.
                      f.sld.UserSetValue(7);
                      f.sld.UserSetValue(7);
                  },
                  V{"sld.Change", "sld.Scroll", "sld.Scroll", "sld.Change"}},
        EventCase{"TabClickReportsThePreviousTab",
                  [](frmAll& f) {
                      // Tabs count from 0 and the first is current at the start, so the handler
                      // receives 0. Selecting the same tab again is silent, and going back reports
                      // 1.
                      f.tab.SetTab(1);
                      f.tab.SetTab(1);
                      f.tab.UserSelectTab(0);
                  },
                  V{"tab.Click 0", "tab.Click 1"}},
        EventCase{"MenuClicksOnlyWhileEnabled",
                  [](frmAll& f) {
                      f.mnuExit.UserClick();
                      // Disabling the parent menu also silences its child, whose own setting is
                      // not touched here.
                      f.mnuFile.SetEnabled(false);
                      f.mnuExit.UserClick();
                  },
                  V{"mnuExit.Click"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values outside what a control takes raise Basic's errors and change nothing.
TEST(ControlErrors, InvalidValuesRaiseTheControlsErrors) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    frmAll f;
    struct Case {
        const char* name;
        std::function<void()> act;
        int number;
    };
    // The cases share one form, so a rejected call must leave it as it was for the next. The
    // limits come from the constructor: two entries per list, two tabs and a slider maximum of
    // 100, which makes index 2 and value 101 the first ones out of range.
    const Case cases[] = {
        {"check value 3", [&] { f.chk.SetValue(3); }, 380},
        {"list index past the end", [&] { f.cbo.SetListIndex(2); }, 380},
        {"drop-down text not in the list", [&] { f.cboList.SetText("Zulu"); }, 383},
        {"item data past the end", [&] { f.lst.ItemData(5); }, 381},
        {"remove past the end", [&] { f.lst.RemoveItem(2); }, 5},
        {"slider value over max", [&] { f.sld.SetValue(101); }, 380},
        {"slider min over max", [&] { f.sld.SetMin(200); }, 380},
        {"tab past the last", [&] { f.tab.SetTab(2); }, 380},
    };
    for (const Case& c : cases) {
        try {
            c.act();
            // Reached only when the call returned normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), c.number) << c.name;
        }
    }
    // A rejected value must raise no event either, so the journal is still empty after all the
    // cases.
    EXPECT_TRUE(f.events.empty());
    EXPECT_EQ(f.sld.Min(), 0);
    EXPECT_EQ(f.cboList.ListIndex(), -1);
}

TEST(ListControl, SortedInsertAndSelectionFollowTheEntry) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    frmAll f;
    ListBox& l = f.lst;
    l.Clear();
    l.SetSorted(true);
    // The order ignores case; by character code the capitals would come before "alpha". "Charlie"
    // arrives last and lands at index 2, which is what NewIndex reports.
    for (const char* s : {"delta", "Bravo", "alpha", "Charlie"}) l.AddItem(s);
    EXPECT_EQ(l.NewIndex(), 2);  // Charlie between Bravo and delta
    std::vector<std::string> items;
    for (int16_t i = 0; i < l.ListCount(); ++i) items.push_back(l.List(i));
    EXPECT_EQ(items, (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta"}));
    l.SetListIndexSilently(2);
    l.SetItemData(2, 77);
    l.AddItem("aardvark");  // before the selection: it moves with its entry
    EXPECT_EQ(l.ListIndex(), 3);
    EXPECT_EQ(l.ItemData(3), 77);
    // Removing the selected entry leaves nothing selected; the selection does not pass to a
    // neighbour.
    l.RemoveItem(3);
    EXPECT_EQ(l.ListIndex(), -1);
    // Reading the text of an entry that does not exist gives an empty string, whereas reading its
    // item data raises an error.
    EXPECT_EQ(l.List(99), "");
}

TEST(ControlArrays, GrowAtRunTimeAndHandlersGetTheIndex) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    struct frmArr : Form {
        ControlArray<CheckBox> chkGauge{this, "chkGauge"};
        ControlArray<Menu> mnuConvert{this, "mnuConvert"};
        std::vector<int> clicked;
        frmArr() : Form("frmArr") {
            // Element 0 is the pattern for those loaded later: its caption, position and tag are
            // expected on the new element.
            CheckBox& first = chkGauge.Create(0);
            first.SetCaption("Gauge");
            first.Move(120, 360, 1500, 255);
            first.SetTag("g0");
            // Set once for the array. Element 3 does not exist yet, but its clicks will reach this
            // handler with index 3.
            chkGauge.Handle(&CheckBox::Click, [this](int16_t i) { clicked.push_back(i); });
            mnuConvert.Create(0).SetCaption("640 x 480");
            // The added 100 keeps menu clicks apart from check box clicks in the shared list, so
            // menu 6 is recorded as 106.
            mnuConvert.Handle(&Menu::Click, [this](int16_t i) { clicked.push_back(100 + i); });
            Load();
        }
    } f;

    // Indexes may leave gaps. With 0 and 3 loaded, Count is 2 while UBound is 3.
    CheckBox& added = f.chkGauge.Load(3);
    EXPECT_EQ(added.Index(), 3);
    EXPECT_EQ(added.Name(), "chkGauge");
    EXPECT_EQ(added.Caption(), "Gauge");
    EXPECT_EQ(added.Tag(), "g0");
    EXPECT_EQ(added.Top(), 360);
    EXPECT_FALSE(added.Visible());  // shown by the form's code
    EXPECT_EQ(added.Value(), 0);
    added.SetValue(1);
    f.chkGauge(0).SetValue(1);
    f.mnuConvert.Load(6).UserClick();
    EXPECT_EQ(f.clicked, (std::vector<int>{3, 0, 106}));
    EXPECT_EQ(f.chkGauge.Count(), 2);
    EXPECT_EQ(f.chkGauge.UBound(), 3);

    // Gives the number of the Basic error an action raises, or 0 when it raises none.
    auto errorOf = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const vb::Error& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf([&] { f.chkGauge.Load(3); }), 360);
    // Element 0 was made by Create in the constructor, not by Load, and such an element cannot be
    // unloaded.
    EXPECT_EQ(errorOf([&] { f.chkGauge.Unload(0); }), 362);
    // Index 2 lies below UBound but was never loaded, so looking it up fails.
    EXPECT_EQ(errorOf([&] { f.chkGauge(2); }), 340);
    // An element cannot unload itself from its own event: it is still running the handler.
    int fromOwnEvent = 0;
    added.Click = [&] { fromOwnEvent = errorOf([&] { f.chkGauge.Unload(3); }); };
    // The value has been 1 since the earlier click, so 0 is a change and runs the handler just
    // assigned.
    added.SetValue(0);
    EXPECT_EQ(fromOwnEvent, 365);
    f.chkGauge.Unload(3);
    EXPECT_EQ(errorOf([&] { f.chkGauge(3); }), 340);
    // Only check box 0 is left to count. Menu elements 0 and 6 still exist but are not among the
    // form's controls.
    EXPECT_EQ(f.Controls().size(), 1u);
}

TEST(PictureBoxDrawing, ScaleMapsDrawingAndMouseToPixels) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    struct frmPic : Form {
        PictureBox Pic1{this, "Pic1"};
        float downX = 0, downY = 0;
        frmPic() : Form("frmPic") {
            Pic1.Move(0, 0, 1500, 1500);  // 100 x 100 pixels
            Pic1.MouseDown = [this](int16_t, int16_t, float x, float y) {
                downX = x;
                downY = y;
            };
        }
    } f;
    PictureBox& p = f.Pic1;
    // The corners map to pixels as (x + 1) * 50 across and (1 - y) * 50 down.
    p.Scale(-1, 1, 1, -1);  // a unit square, y upwards
    p.SetForeColor(RGB(255, 0, 0));
    // Given no colour, the line takes the fore colour set just before. It runs from pixel (0, 0)
    // to (100, 100).
    p.Line(-1, 1, 1, -1);
    p.PSet(0, 0, RGB(0, 0, 255));
    ASSERT_EQ(p.Drawing().size(), 2u);
    EXPECT_FLOAT_EQ(p.Drawing()[0].x1, 0);
    EXPECT_FLOAT_EQ(p.Drawing()[0].y2, 100);
    EXPECT_EQ(p.Drawing()[0].color, RGB(255, 0, 0));
    EXPECT_FLOAT_EQ(p.Drawing()[1].x1, 50);
    // The mouse arrives in pixels and the handler gets scale units: 75 / 50 - 1 = 0.5 across and 1
    // - 25 / 50 = 0.5 upwards.
    p.UserMouseDown(vbLeftButton, 0, 75, 25);
    EXPECT_FLOAT_EQ(f.downX, 0.5f);
    EXPECT_FLOAT_EQ(f.downY, 0.5f);
    p.Cls();
    EXPECT_TRUE(p.Drawing().empty());
    // Clearing puts the pen back at the left edge of the scale, which is -1 here and not 0.
    EXPECT_FLOAT_EQ(p.CurrentX(), -1);
}

TEST(StatusBarPanels, NumberedFromOne) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    struct frmSb : Form {
        StatusBar sbStatusBar{this, "sbStatusBar"};
        frmSb() : Form("frmSb") {
            sbStatusBar.AddPanel("Status information");
            sbStatusBar.AddPanel();
        }
    } f;
    // The second panel was added without text. The spaces around the x must survive, so the text
    // is not trimmed.
    f.sbStatusBar.SetPanelText(2, " x ");
    EXPECT_EQ(f.sbStatusBar.PanelText(1), "Status information");
    EXPECT_EQ(f.sbStatusBar.PanelText(2), " x ");
    EXPECT_THROW(f.sbStatusBar.PanelText(3), vb::Error);
    EXPECT_THROW(f.sbStatusBar.SetPanelText(0, "x"), vb::Error);
    // A panel's own tooltip, by its number as its text.
    f.sbStatusBar.SetPanelToolTipText(2, "a\nb");
    EXPECT_EQ(f.sbStatusBar.PanelToolTipText(2), "a\nb");
    EXPECT_EQ(f.sbStatusBar.PanelToolTipText(1), "");
    EXPECT_THROW(f.sbStatusBar.SetPanelToolTipText(3, "x"), vb::Error);
    // A click names its panel; none reaches a bar the user cannot reach, nor a panel it has not.
    std::vector<int16_t> clicked;
    f.sbStatusBar.PanelClick = [&](int16_t panel) { clicked.push_back(panel); };
    f.sbStatusBar.UserPanelClick(2);
    // With two panels, a click on number 3 is ignored without an error, while the text and tooltip
    // calls throw for it.
    f.sbStatusBar.UserPanelClick(3);
    f.sbStatusBar.SetEnabled(false);
    f.sbStatusBar.UserPanelClick(1);
    EXPECT_EQ(clicked, std::vector<int16_t>{2});
}

}  // namespace
