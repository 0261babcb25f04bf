/*
 * Exercises a user interface that shows nothing: it answers each dialog from a queue filled
 * beforehand and keeps every request in a history the test can inspect. The first test goes
 * through the free functions and Ui(), which reach the scripted object while a UiScope is alive;
 * the next two call the object directly. The last test covers the splitting of NUL-separated file
 * filters.
 */
#include "platform/win32/ScriptedUi.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/win32/Path.h"

namespace {

using win32::MsgBoxButtons;
using win32::MsgBoxIcon;
using win32::MsgBoxResult;
using win32::ScriptedUi;

TEST(ScriptedUi, RecordsWhatIsShownAndAnswersFromTheQueue) {
    ScriptedUi ui;
    win32::UiScope scope(ui);
    win32::App::SetTitle("Skyrend_Single");
    // Answers are taken in the order queued, whatever their type, so these four must follow the
    // order of the four dialogs below.
    ui.AnswerMsgBox(MsgBoxResult::No);
    ui.AnswerText("42");
    ui.AnswerColor(win32::RGB(224, 224, 224));
    ui.AnswerText("/home/pilot/plan.pln");

    EXPECT_EQ(win32::MsgBox("Quit?", MsgBoxButtons::YesNo, MsgBoxIcon::Question), MsgBoxResult::No);
    EXPECT_EQ(win32::InputBox("Depth:", "Backlight", "128"), "42");
    EXPECT_EQ(win32::Ui().ChooseColor(win32::RGB(0, 0, 128)), win32::RGB(224, 224, 224));
    // The explicit length keeps the embedded NULs: 11 + 1 for the name, 5 + 1 for the pattern and
    // 1 for the literal's own terminator make 19.
    win32::FileDialogRequest open{std::string("PLN (*.pln)\0*.pln\0", 19), "/docs", "select", ""};
    EXPECT_EQ(win32::Ui().GetOpenFileName(open), "/home/pilot/plan.pln");
    EXPECT_EQ(ui.PendingAnswers(), 0u);

    const auto& h = ui.History();
    ASSERT_EQ(h.size(), 4u);
    EXPECT_EQ(h[0].kind, ScriptedUi::Kind::MsgBox);
    EXPECT_EQ(h[0].icon, MsgBoxIcon::Question);
    EXPECT_EQ(h[0].title, "Skyrend_Single");  // an empty title is the program's
    EXPECT_EQ(h[0].text, "Quit?");
    EXPECT_EQ(h[1].kind, ScriptedUi::Kind::InputBox);
    EXPECT_EQ(h[1].title, "Backlight");
    EXPECT_EQ(h[1].defaultText, "128");
    EXPECT_EQ(h[2].color, win32::RGB(0, 0, 128));
    EXPECT_EQ(h[3].kind, ScriptedUi::Kind::OpenFile);
    EXPECT_EQ(h[3].file.filter, open.filter);
    EXPECT_EQ(ui.Last().title, "select");
    // The title is set by a static call, not on ui, so it would outlive this test.
    win32::App::SetTitle("Skyrend");
}

TEST(ScriptedUi, WithoutAnswersTakesTheFirstButtonAndCancelsDialogs) {
    ScriptedUi ui;
    EXPECT_EQ(ui.MsgBox("t", MsgBoxButtons::OK, MsgBoxIcon::Critical, "x"), MsgBoxResult::OK);
    EXPECT_EQ(ui.MsgBox("t", MsgBoxButtons::YesNo, MsgBoxIcon::None, "x"), MsgBoxResult::Yes);
    EXPECT_EQ(ui.InputBox("p", "t", "dflt"), "dflt");
    EXPECT_EQ(ui.ChooseColor(0), std::nullopt);
    EXPECT_EQ(ui.ChooseFont({"Arial", 10}), std::nullopt);
    EXPECT_EQ(ui.GetSaveFileName({}), "");
    // Dialogs that had no answer queued are recorded as well: two message boxes and four others.
    EXPECT_EQ(ui.History().size(), 6u);
}

TEST(ScriptedUi, AWronglyScriptedAnswerIsATestError) {
    ScriptedUi ui;
    ui.AnswerText("text");
    EXPECT_THROW(ui.MsgBox("t", MsgBoxButtons::OK, MsgBoxIcon::None, ""), std::logic_error);
    ui.AnswerMsgBox(MsgBoxResult::Yes);
    EXPECT_THROW(ui.MsgBox("t", MsgBoxButtons::OKCancel, MsgBoxIcon::None, ""), std::logic_error);
    win32::FontChoice f{"Courier New", 12, true};
    ui.AnswerFont(f);
    // Getting the font back shows that both rejected answers left the queue; a leftover would have
    // been met first.
    EXPECT_EQ(ui.ChooseFont({}), f);
}

TEST(FileFilter, SplitsTheWindowsFilterIntoPairs) {
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(
        win32::FileFilterPairs(std::string("PNG (*.png)\0*.png\0All Files (*.*)\0*.*\0\0", 40)),
        (P{{"PNG (*.png)", "*.png"}, {"All Files (*.*)", "*.*"}}));
    // 18 is 6 + 1 + 11, so the last pattern ends with the string and not with a NUL.
    EXPECT_EQ(win32::FileFilterPairs(std::string("Images\0*.png;*.bmp", 18)),
              (P{{"Images", "*.png;*.bmp"}}));
    // A name with no pattern after it makes no pair.
    EXPECT_EQ(win32::FileFilterPairs(std::string("Lonely\0", 7)), P{});
    EXPECT_EQ(win32::FileFilterPairs(""), P{});
}

}  // namespace
