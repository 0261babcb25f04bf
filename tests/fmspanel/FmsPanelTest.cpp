// The FMS on the panel: the sample cockpit loaded with its CDU gauge and the sample FMS share;
// the CDU pages land on the gauge's captions, the panel's keys reach the CDU through the key
// command table, and a panel reload hands the FMS the new window's gauge.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fms/CduPages.h"
#include "fms/CduScreen.h"
#include "fms/FmsHost.h"
#include "fms/clsFMS.h"
#include "fmspanel/FmsPanel.h"
#include "gaugelib/UserVistrel.h"
#include "performance/PerfTables.h"
#include "shell/modMain.h"
#include "tests/panel/LoaderFixture.h"
#include "tools/cdu/CduSession.h"

namespace {

namespace fs = std::filesystem;

class CduOnThePanel : public paneltest::LoaderFixture {
  protected:
    void SetUp() override {
        cdutool::ResetFmsAndPlanning();
        paneltest::LoaderFixture::SetUp();
        CopySample();
        const fs::path share = dir.Native("FMS");
        fs::copy(std::string(SKYREND_SOURCE_DIR) + "/data/FMS", share, fs::copy_options::recursive);
        fs::copy_file(share / "db" / "empty.mdb", share / "db" / "temp.mdb");
        performance::SetShareFolderOverride(win32::App::Path() + "\\FMS\\");
        fms::Host().Values.CurrentOAT = 15;
        // This PC is the FMC master, whose CDU edits the route (the fixture's panel is not).
        shell::G().Fmc.HasMaster = true;
        shell::G().Fmc.IsMaster = true;
        modMain::LoadKeyConfig();
        fmspanel::Install();
        ASSERT_TRUE(Load());
        ASSERT_TRUE(fms::FMSExists() && fms::FMS().IsInitialised);
    }
    void TearDown() override {
        paneltest::LoaderFixture::TearDown();
        performance::SetShareFolderOverride(std::nullopt);
        cdutool::ResetFmsAndPlanning();
    }

    std::string Caption(int16_t id) {
        UserVistrel& cdu = Panel().CDU.Gauge();
        cdu.CaptionID(id);
        return cdu.Caption();
    }
    std::string Title() { return Caption(fms::kCaptionTitle); }
    std::string Scratchpad() { return Caption(fms::kCaptionScratchpad); }
    // A key as the window receives it: shift is the mask of Shift 1, Ctrl 2, Alt 4.
    void Key(int16_t keyCode, int16_t shift = 0) { Panel().Form_KeyDown(keyCode, shift); }
};

TEST_F(CduOnThePanel, PagesShowOnTheGaugeAndThePanelKeysReachThem) {
    EXPECT_EQ(Title(), "MENU");
    EXPECT_EQ(Caption(fms::LeftLabelCaption(1) + 1), "<FMC");

    struct Step {
        int16_t keyCode, shift;
        const char* title;
        const char* scratchpad;
    };
    const Step steps[] = {
        {82, 4, "RTE", ""},             // Alt+R: RTE
        {90, 0, "RTE", "Z"},            // letters go to the scratchpad
        {88, 0, "RTE", "ZX"},           //
        {8, 0, "RTE", "Z"},             // Backspace: CLR
        {77, 4, "MENU", "Z"},           // Alt+M: MENU, the scratchpad stays
        {8, 0, "MENU", ""},             //
        {73, 4, "INIT/REF INDEX", ""},  // Alt+I: INIT REF
        {112, 2, "IDENT", ""},          // Ctrl+F1: line key 1L, <IDENT
        {46, 0, "IDENT", "DELETE"},     // Delete: DEL
        {97, 0, "IDENT", "1"},          // a numpad digit takes the place of DELETE
        {186, 0, "IDENT", "1"},         // a key the CDU has no use for types nothing
    };
    for (const Step& s : steps) {
        Key(s.keyCode, s.shift);
        EXPECT_EQ(Title(), s.title) << s.keyCode << "/" << s.shift;
        EXPECT_EQ(Scratchpad(), s.scratchpad) << s.keyCode << "/" << s.shift;
    }
}

TEST_F(CduOnThePanel, AReloadRebindsTheCduAndNothingDrawsOnTheWindowThatWent) {
    Key(82, 4);  // RTE
    ASSERT_EQ(Title(), "RTE");
    forms::Forms::Unload<frmPanel>();
    forms::Forms::ReleaseUnloaded();
    // With the window gone the FMS goes on and draws nowhere.
    fms::CduPages& cdu = fms::FMS().Pages();
    cdu.TypeScratchpad('Q');
    cdu.TypeSpecificCduCommands(119);  // MENU
    ASSERT_TRUE(Load());
    // The new window's gauge shows the last FMC page, and takes the keys.
    EXPECT_EQ(Title(), "RTE");
    Key(65);
    EXPECT_EQ(Scratchpad(), "QA");
}

}  // namespace

TEST_F(CduOnThePanel, APerfInitSelectionHandsItsKeyToThePanelsKeyTable) {
    // The key G, bound here to MENU; the sample key table binds it to nothing.
    shell::KeyCommandRow row;
    row[0] = 2119.0;
    row[1] = 1071.0;
    row[2] = std::string("test: G shows MENU");
    row[3] = 0.0;
    shell::G().KeyCommandTable.push_back(row);
    Key(73, 4);   // INIT REF
    Key(114, 2);  // 3L: <PERF
    ASSERT_EQ(Title(), "PERF INIT");
    Key(112, 2);  // 1L with an empty scratchpad: the gross weight selected
    EXPECT_EQ(Title(), "MENU");
    EXPECT_EQ(Scratchpad(), "");
}
