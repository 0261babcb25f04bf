// The dialog, list, file and system-information routines.
#include <gtest/gtest.h>

#include "platform/forms/ComboBox.h"
#include "platform/forms/Form.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/clsSystem.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "tests/shell/TempFolder.h"

namespace {

using shelltest::TempFolder;
using shelltest::WriteFile;

class Dialogs : public ::testing::Test {
  protected:
    win32::ScriptedUi ui;
    win32::UiScope scope{ui};
};

// The colour dialog opens on the colour it edits (dark blue for no colour or a system colour);
// Cancel, and OK on the colour it opened on, change nothing.
TEST_F(Dialogs, ColourDialogStartsOnTheColourItEditsAndKeepsItUnlessAnotherIsChosen) {
    // 0 is a real colour, black, and opens as itself; -1 and 0x8000000F, which turns negative in
    // the cast, both open on dark blue.
    const struct {
        int32_t colour;
        win32::ColorRef opensOn;
    } cases[] = {{0x123456, 0x123456},
                 {0, 0},
                 {0xFFFFFF, 0xFFFFFF},
                 {-1, win32::RGB(0, 0, 128)},
                 {static_cast<int32_t>(0x8000000F), win32::RGB(0, 0, 128)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        int32_t colour = c.colour;
        ui.AnswerColor(std::nullopt);
        EXPECT_FALSE(modMain::ChooseBackColor(colour));
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(ui.Last().color, c.opensOn);
        // For -1 the dialog answers dark blue, which differs from the stored value, yet -1 must
        // survive: the answer counts as a change only against the colour the dialog opened on.
        ui.AnswerColor(c.opensOn);  // OK, nothing touched
        EXPECT_FALSE(modMain::ChooseBackColor(colour));
        EXPECT_EQ(colour, c.colour);
        ui.AnswerColor(win32::RGB(10, 20, 30));
        EXPECT_TRUE(modMain::ChooseBackColor(colour));
        EXPECT_EQ(colour, win32::RGB(10, 20, 30));
    }
}

TEST_F(Dialogs, OpenFileDialogFilterAndCancel) {
    auto entries = modMain::OpenFileFilterEntries("PLN (*.pln);*.pln");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::pair<std::string, std::string>("PLN (*.pln)", "*.pln")));
    EXPECT_EQ(entries[1].first, "All Files (*.*)");
    EXPECT_EQ(entries[1].second, "*.*");

    std::string folder = "C:\\plans", filter = "Flight plans|*.pln", title = "Open plan";
    // No answer has been set, which counts as Cancel and gives an empty path.
    EXPECT_EQ(modMain::ShowOpenFileDialog(folder, filter, title), "");
    EXPECT_EQ(ui.Last().kind, win32::ScriptedUi::Kind::OpenFile);
    ui.AnswerText("  /plans/a.pln ");
    EXPECT_EQ(modMain::ShowOpenFileDialog(folder, filter, title), "/plans/a.pln");
}

TEST_F(Dialogs, AMissingDocumentShowsTheBrowserMessage) {
    modMain::OpenDocument("file:///nowhere/at/all/manual.htm");
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().title, "Browser Unavailable");
    EXPECT_EQ(ui.Last().text,
              "Problem running your web browser. You should check that your browser is correctly "
              "installed.  (Error 2)");
}

class ListForm : public forms::Form {
  public:
    ListForm() : forms::Form("ListForm") {}
    forms::ComboBox box{this, "box"};
};

TEST(Lists, SelectListValueRaisesClickWhileSetComboIndexDoesNot) {
    ListForm f;
    // Thirteen entries, to match the thirteen colours below index for index.
    for (int i = 0; i < 13; ++i) f.box.AddItem("c" + std::to_string(i));
    int clicks = 0;
    f.box.Click = [&] { ++clicks; };
    modClient::SetComboIndex(f.box, 4);
    EXPECT_EQ(f.box.ListIndex(), 4);
    EXPECT_EQ(clicks, 0);
    std::vector<int32_t> colours(13, 0);
    colours[3] = 0x00FF00;
    modMain::SelectListValue(0x00FF00, colours, f.box);
    EXPECT_EQ(f.box.ListIndex(), 3);
    EXPECT_EQ(clicks, 1);
    // No entry holds this colour, so entry 0 is overwritten with it and selected.
    modMain::SelectListValue(0x0000FF, colours, f.box);
    EXPECT_EQ(f.box.ListIndex(), 0);
    EXPECT_EQ(colours[0], 0x0000FF);
}

TEST(Files, FileExistsCountsOrdinaryFilesAndMatchesWildcards) {
    TempFolder dir;
    WriteFile(dir.Native("Panel1.INI"), "");
    WriteFile(dir.Native(".hidden.ini"), "");
    std::filesystem::create_directories(dir.Native("folder.ini"));
    // Only Panel1.INI can make a case true: the folder and the dot file are refused even when
    // named exactly, and letter case is ignored.
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {{"panel1.ini", true},   {"PANEL1.ini", true}, {"panel*.*", true},
                 {"*.ini", true},        {"p?nel1.ini", true}, {"folder.ini", false},
                 {".hidden.ini", false}, {"panel2*", false},   {"none.txt", false}};
    for (const auto& c : cases) EXPECT_EQ(modMain::FileExists(dir.Win(c.name)), c.exists) << c.name;
}

TEST(SystemInfo, DisplaySizeAndClock) {
    clsSystem::SetDisplaySizeSource([](float& w, float& h) {
        w = 1920;
        h = 1080;
    });
    clsSystem system;
    EXPECT_EQ(system.DisplayX(), 1920);
    EXPECT_EQ(system.DisplayY(), 1080);
    EXPECT_EQ(system.DisplayColors(), 0);
    clsSystem::SetDisplaySizeSource(nullptr);
    clsSystem::SetCPUSpeedForTests(2394);
    EXPECT_EQ(clsSystem().GetCPUSpeed(), 2394);
    // -1 withdraws the forced speed rather than becoming the speed; the real figure depends on the
    // machine, so only its sign is checked.
    clsSystem::SetCPUSpeedForTests(-1);
    EXPECT_GE(clsSystem().GetCPUSpeed(), 0);

    EXPECT_EQ(HwConnector::InstanceCount(), 0);
    {
        // The inner block destroys both objects before the count is read again.
        HwConnector a, b;
        EXPECT_EQ(HwConnector::InstanceCount(), 2);
    }
    EXPECT_EQ(HwConnector::InstanceCount(), 0);
}

}  // namespace
