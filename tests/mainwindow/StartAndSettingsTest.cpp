// The start sequence, the settings file, cockpit and panel selection and the exits, on a
// temporary program folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow/modApps.h"
#include "mainwindow/modClientStart.h"
#include "platform/win32/FileReplace.h"
#include "setup/frmSetup.h"
#include "shell/clsSystem.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/support/UntouchedColourDialog.h"

namespace {

using shelltest::ReadFile;
using shelltest::WriteFile;

class Start : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
    }
    void TearDown() override {
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
};

// A picture a gauge of the panel names that is not there: the gauge is drawn without it, and
// the log and the status bar say so once.
TEST_F(Start, AMissingPictureIsSaidInTheLogAndTheStatusBar) {
    namespace fs = std::filesystem;
    const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
    for (const char* folder : {"GBmp", "Imagery"})
        fs::copy(data / folder, dir.Native(folder), fs::copy_options::recursive);
    std::string asi = ReadFile((data / "Cockpits" / "Generic" / "gauges1" / "Asi.ini").string());
    const std::string named = "NeedleImage=needle.png";
    asi.replace(asi.find(named), named.size(), "NeedleImage=gone-needle.png");
    WriteFile(dir.Native("Cockpits/Generic/gauges1/Asi.ini"), asi);
    std::string panel = ReadFile(dir.Native("Cockpits/Generic/panel1.ini"));
    panel.replace(panel.find("[Gauges]\r\n"), 10, "[Gauges]\r\nAsi=1\r\n");
    WriteFile(dir.Native("Cockpits/Generic/panel1.ini"), panel);
    ASSERT_TRUE(RunStart());
    const std::string tail = "gone-needle.png (NeedleImage of " +
                             dir.Native("Cockpits/Generic/gauges1/Asi.ini") +
                             ") is missing; drawn without it";
    std::vector<std::string> said;
    for (const std::string& line : LogLines())
        if (line.rfind("Gauge picture ", 0) == 0) said.push_back(line);
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(LogLines());
    EXPECT_EQ(said[0].substr(said[0].size() - tail.size()), tail);
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), said[0]);
}

// A log the program cannot write (a folder in place of the file): the start goes on, and the
// status bar says so once, with the file and the cause, as the standard error does.
TEST_F(Start, ALogThatCannotBeWrittenIsSaidInTheStatusBar) {
    // (Not empty: the start's removal of the last run's log takes an empty one away.)
    const std::string log = dir.Native("txt/log.txt");
    WriteFile(log + "/kept", "");
    // The 2D gauges' design files, so that nothing else of the start takes the status bar.
    std::filesystem::copy(std::filesystem::path(SKYREND_SOURCE_DIR) / "data" / "AGauge",
                          dir.Native("AGauge"), std::filesystem::copy_options::recursive);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(RunStart());
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string said = "The log " + log +
                             " cannot be written (a folder of that name is in the way): its "
                             "lines are lost until it can";
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), said);
    size_t times = 0;
    for (size_t at = err.find(said); at != std::string::npos; at = err.find(said, at + 1))
        ++times;
    EXPECT_EQ(times, 1u) << err;
}

// A key table that is there but cannot be read: the start goes on with every key off, and the
// log and the status bar say so with the file and the cause.
TEST_F(Start, AnUnreadableKeyTableIsSaidInTheStatusBar) {
    const std::string file = dir.Native("txt/keyconfig.txt");
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    ASSERT_TRUE(RunStart());
    EXPECT_TRUE(shell::G().KeyCommandTable.empty());
    const std::string said = "Key commands are off: " + file +
                             " cannot be read (a folder of that name is in the way)";
    EXPECT_TRUE(Logged(said)) << testing::PrintToString(LogLines());
    // Later steps of the start write to the same panel: the table read again, on its own.
    Main().sbStatusBar.SetPanelText(2, "");
    modMain::LoadKeyConfig();
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), said);
}

TEST_F(Start, ANormalStartLogsResetsAndLoadsThePanel) {
    WriteFile(dir.Native("txt/log.txt"), "previous run\r\n");
    ASSERT_TRUE(RunStart());
    auto lines = LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "SetBrantecSeparators");
    EXPECT_EQ(lines[1], "Initialise");
    EXPECT_TRUE(Logged("Get CPU speed"));
    EXPECT_TRUE(Logged("Init panel setup"));
    EXPECT_TRUE(Logged("Init panel"));
    // The panel window's load, and with it the link start, comes after "Init panel".
    EXPECT_EQ(linkStartLogLines,
              std::vector<std::string>({"SetBrantecSeparators", "Initialise", "Get CPU speed",
                                        "Master machine TESTPC: this PC is the FMC master",
                                        "Init panel setup", "Init panel"}));
    EXPECT_EQ(lines.back(), "Ready init");
    EXPECT_FALSE(Logged("previous run"));

    EXPECT_EQ(ReadFile(dir.Native("FMS/db/temp.mdb")), "template");
    EXPECT_TRUE(shell::G().SingleMode);
    EXPECT_EQ(shell::G().FieldSeparator, " ");
    EXPECT_EQ(shell::G().Palette.PanelDayColors[12], win32::RGB(199, 209, 224));
    EXPECT_EQ(shell::G().Palette.GaugeNightColors[1], win32::RGB(34, 34, 17));
    EXPECT_EQ(shell::G().Palette.GaugeDayColors[4], 0);

    EXPECT_EQ(linkStarts, 1);
    frmPanel* panel = forms::Forms::Peek<frmPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Visible());
    EXPECT_EQ(panel->Caption(), "Panel: Generic");
    EXPECT_TRUE(Main().tmrShow.Enabled());
    EXPECT_FALSE(Main().Visible());
    EXPECT_EQ(Main().Caption(), "Skyrend_Single 1.0");
    // A box without a title of its own carries the name the main window shows.
    EXPECT_EQ(win32::App::Title(), "Skyrend_Single");
    EXPECT_EQ(Main().Top(), 600);
    EXPECT_EQ(Main().Left(), 900);
    EXPECT_EQ(Main().PanelName, "Main");
    EXPECT_EQ(Main().txtflaps.Text(), "0,1,5,15,30,40");
    EXPECT_EQ(Main().ResolX(), 1024);
    EXPECT_EQ(shell::G().ClientSettings.PanelEngines, 2);
    EXPECT_EQ(shell::G().ClientSettings.PanelTimerMs, 100);
    EXPECT_EQ(shell::G().KeyCommandTable.size(), 2u);
    // This PC is its own FMC master: its flag file is in its own share.
    EXPECT_TRUE(panel::HasMaster());
    EXPECT_TRUE(panel::IsMaster());
    EXPECT_EQ(ReadFile(dir.Native("FMS/ND_TESTPC")), "0\r\n");
    EXPECT_EQ(Main().txtFMS.Text(), "TESTPC");
    EXPECT_TRUE(ui.History().empty());
}

TEST_F(Start, AMissingRunTimeFileEndsBeforeAnythingElse) {
    WriteFile(dir.Native("txt/log.txt"), "previous run\r\n");
    std::filesystem::remove(dir.Native("system/libEGL.so.1"));
    EXPECT_FALSE(RunStart());
    EXPECT_EQ(ui.Last().text, modClient::SystemFolder() + "\\libEGL.so.1 not found\r\n" +
                                  "You are missing a system file");
    auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "previous run");
    EXPECT_EQ(lines[1], "Checking system files...");
    EXPECT_EQ(ReadFile(dir.Native("FMS/db/temp.mdb")), "old temp");
}

TEST_F(Start, AnUnwritableProgramFolderEndsBeforeTheLogIsDeleted) {
    // A program folder that cannot be written to: here one that is a file, not a folder.
    std::string blocked = dir.Native("blocked");
    WriteFile(blocked, "not a folder");
    win32::App::SetPath(blocked);
    EXPECT_FALSE(RunStart());
    EXPECT_EQ(ui.Last().text.rfind("Couldn't  write to " + blocked, 0), 0u) << ui.Last().text;
    EXPECT_NE(ui.Last().text.find("\r\nCheck your file permissions"), std::string::npos);
}

// A program folder on a full disk: the probe's bytes find no room (at once, or when they are
// flushed). The box says the disk is full, the probe file is gone, nothing stored changed.
TEST_F(Start, AFullDiskIsSaidToBeFullAndLeavesNoProbeFile) {
    WriteFile(dir.Native("txt/log.txt"), "previous run\r\n");
    const auto stored = StoredFiles();
    win32::FileFaults full;
    full.writeLimit = 0;
    {
        win32::FileFaultScope scope(full);
        EXPECT_FALSE(RunStart());
    }
    EXPECT_EQ(ui.Last().text, "Couldn't  write to " + dir.Root() +
                                  "\r\nThe disk is full: free some space on it, then start the "
                                  "program again");
    for (const auto& e : std::filesystem::directory_iterator(dir.Root()))
        EXPECT_EQ(e.path().filename().string().rfind("~skyrend-access-", 0), std::string::npos)
            << e.path();
    EXPECT_EQ(StoredFiles(), stored);
    EXPECT_EQ(ReadFile(dir.Native("txt/log.txt")).rfind("previous run\r\n", 0), 0u);
}

// Without a flap increment from the simulator (no frame yet, or a load that failed) the flap
// angle box is for typing: it shows with its caption in a place of its own, not unlabelled over
// the window's first controls.
TEST_F(Start, TheFlapBoxShowsWithItsCaptionInAPlaceOfItsOwn) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    ASSERT_TRUE(m.txtflaps.Visible());
    EXPECT_TRUE(m.Label14.Visible());
    EXPECT_EQ(m.Label14.Caption(), "Flap pos");
    EXPECT_LE(m.Label14.Top() + m.Label14.Height(), m.txtflaps.Top()) << "the caption is above it";
    auto overlap = [](const forms::Control& a, const forms::Control& b) {
        return a.Left() < b.Left() + b.Width() && b.Left() < a.Left() + a.Width() &&
               a.Top() < b.Top() + b.Height() && b.Top() < a.Top() + a.Height();
    };
    for (forms::Control* c : m.AllControls()) {
        if (c == &m.txtflaps || c == &m.Label14 || !c->Visible() || c->Parent() != &m) continue;
        EXPECT_FALSE(overlap(*c, m.txtflaps)) << c->Name();
        EXPECT_FALSE(overlap(*c, m.Label14)) << c->Name();
    }
    EXPECT_LE(m.txtflaps.Top() + m.txtflaps.Height(), m.sbStatusBar.Top());
}

TEST_F(Start, AMissingKeyTableEndsWithTheFileMessage) {
    std::filesystem::remove(dir.Native("txt/keyconfig.txt"));
    EXPECT_FALSE(RunStart());
    EXPECT_EQ(ui.Last().title, "File error");
    EXPECT_EQ(ui.Last().text, dir.Root() + "\\txt\\keyconfig.txt not found");
}

TEST_F(Start, AMissingTemplateLeavesTheTemporaryDatabase) {
    std::filesystem::remove(dir.Native("FMS/db/empty.mdb"));
    ASSERT_TRUE(RunStart());
    EXPECT_EQ(ReadFile(dir.Native("FMS/db/temp.mdb")), "old temp");
}

TEST_F(Start, WithThePanelOffThePanelTimerStillStartsTheLink) {
    WriteFile(dir.Native("Avionel.ini"), std::string(shelltest::kDefaultIni) + "PanelOn=0\r\n");
    win32::FlushPrivateProfileCache();
    // The first PanelOn of the file wins: write the file without it.
    std::string ini = shelltest::kDefaultIni;
    ini.replace(ini.find("PanelOn=1"), 9, "PanelOn=0");
    WriteFile(dir.Native("Avionel.ini"), ini);
    win32::FlushPrivateProfileCache();
    ASSERT_TRUE(RunStart());
    EXPECT_EQ(linkStarts, 0);
    EXPECT_FALSE(Main().cmdPanel.Enabled());
    loop.Advance(120);
    EXPECT_EQ(linkStarts, 1);
    ASSERT_NE(forms::Forms::Peek<frmPanel>(), nullptr);
    EXPECT_FALSE(forms::Forms::Peek<frmPanel>()->Visible());
    EXPECT_FALSE(Main().tmrShow.Enabled());
}

TEST_F(Start, MissingRequiredKeysAndAStoredClockOfZeroGetDefaults) {
    WriteFile(dir.Native("Avionel.ini"), "[Avionel]\r\nProcSpeed=0\r\nPanelLeft=-480000\r\n");
    win32::FlushPrivateProfileCache();
    clsSystem::SetCPUSpeedForTests(0);
    ASSERT_TRUE(RunStart());
    const auto& s = shell::G().ClientSettings;
    EXPECT_EQ(s.CockpitName, "Generic");  // "Default" does not exist: the first cockpit
    EXPECT_EQ(s.PanelFile, "panel1");
    EXPECT_EQ(s.PanelOn, 1);
    EXPECT_EQ(s.PanelLeft, 0);
    EXPECT_EQ(s.PanelWidth, 15360);
    EXPECT_EQ(s.PanelHeight, 11520);
    EXPECT_EQ(s.ProcSpeed, 99);
    EXPECT_EQ(s.PanelTimerMs, 333);
    EXPECT_EQ(Main().txtSticks.Text(), "1");
    EXPECT_EQ(Main().txtPoll.Text(), "200");
}

TEST_F(Start, ProcessorClockRules) {
    struct Case {
        const char* stored;
        int32_t measured;
        int16_t speed;
        int32_t periodMs;
    } cases[] = {{"99", 2400, 2400, 100},
                 {"150", 2400, 150, 311},
                 {"200", 0, 200, 233},
                 {"140", 0, 140, 333},
                 {"466", 0, 466, 100}};
    for (const auto& c : cases) {
        forms::Forms::UnloadAll();
        forms::Forms::ReleaseUnloaded();
        shell::ResetGlobals();
        std::string ini = shelltest::kDefaultIni;
        ini.replace(ini.find("ProcSpeed=99"), 12, std::string("ProcSpeed=") + c.stored);
        WriteFile(dir.Native("Avionel.ini"), ini);
        win32::FlushPrivateProfileCache();
        clsSystem::SetCPUSpeedForTests(c.measured);
        ASSERT_TRUE(RunStart()) << c.stored;
        EXPECT_EQ(shell::G().ClientSettings.ProcSpeed, c.speed) << c.stored;
        EXPECT_EQ(shell::G().ClientSettings.PanelTimerMs, c.periodMs) << c.stored;
        // The measured clock is this run's: a stored 99 asks for it again at the next start.
        Main().SaveCfg();
        EXPECT_EQ(Ini("ProcSpeed"), c.stored);
    }
}

// A run that changes no setting leaves the settings file's bytes as they were (its LF line ends
// too).
TEST_F(Start, ASaveOfUnchangedSettingsLeavesTheFileAsItWas) {
    std::string ini = shelltest::kDefaultIni;
    for (size_t at = ini.find("\r\n"); at != std::string::npos; at = ini.find("\r\n", at))
        ini.erase(at, 1);
    ini += "LockControls=0\nNoBorder=0\nBackLightAuto=0\nBackLightDepth=0\nBackLightColor=0\n"
           "GlareOn=0\nFMCHost=testpc\n";
    WriteFile(dir.Native("Avionel.ini"), ini);
    win32::FlushPrivateProfileCache();
    clsSystem::SetCPUSpeedForTests(2400);
    ASSERT_TRUE(RunStart());
    // The backlight's colour and depth dialogs, both cancelled, change no setting; nor does the
    // colour dialog left by OK untouched, which opens on the backlight's colour in force.
    ui.AnswerColor(std::nullopt);
    Main().mnuColour_Click();
    ui.AnswerText("");
    Main().mnuDepth_Click();
    {
        testsupport::UntouchedColourDialog untouched;
        win32::UiScope scope(untouched);
        Main().mnuColour_Click();
        EXPECT_EQ(untouched.Last().color, 0);
    }
    Main().SaveCfg();
    EXPECT_EQ(ReadFile(dir.Native("Avionel.ini")), ini);
}

TEST_F(Start, SettingsRoundTrip) {
    std::string ini = shelltest::kDefaultIni;
    ini += "LockControls=1\r\nBackLightAuto=1\r\nBackLightDepth=120\r\nBackLightColor=255\r\n";
    WriteFile(dir.Native("Avionel.ini"), ini);
    win32::FlushPrivateProfileCache();
    ASSERT_TRUE(RunStart());
    EXPECT_TRUE(Main().mnuLock.Checked());
    EXPECT_FALSE(Main().mnuNoBorder.Checked());
    EXPECT_TRUE(Main().mnuAuto.Checked());
    EXPECT_EQ(panel::BacklightDepth(), 120);
    Main().mnuGlare_Click();
    shell::G().ClientSettings.PanelLeft = -480000;
    Main().SaveCfg();
    EXPECT_EQ(Ini("GlareOn"), "1");
    EXPECT_EQ(Ini("BackLightAuto"), "1");
    EXPECT_EQ(Ini("BackLightColor"), "255");
    EXPECT_EQ(Ini("PanelLeft"), "0");
    EXPECT_EQ(Ini("PanelWidth"), "15360");
    EXPECT_EQ(Ini("Name"), "CAP");
    EXPECT_EQ(Ini("Cockpit"), "Generic");
    EXPECT_EQ(Ini("ProcSpeed"), "99");
    // No master named: this PC is, and the file still names none (a copy of the folder on
    // another PC makes that one its own master); another PC named is kept.
    EXPECT_EQ(Ini("FMCHost"), "");
    shell::SetFMC("flightdeck");
    Main().SaveCfg();
    EXPECT_EQ(Ini("FMCHost"), "flightdeck");
}

TEST_F(Start, PanelListsIgnoreLetterCase) {
    std::filesystem::rename(dir.Native("Cockpits/Generic/panel2.ini"),
                            dir.Native("Cockpits/Generic/PANEL2.INI"));
    std::string ini = shelltest::kDefaultIni;
    ini.replace(ini.find("Panel=panel1"), 12, "Panel=panel2");
    WriteFile(dir.Native("Avionel.ini"), ini);
    win32::FlushPrivateProfileCache();
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    ASSERT_EQ(m.cboSub.ListCount(), 2);
    EXPECT_EQ(m.cboSub.List(0), "panel1 - Main");
    EXPECT_EQ(m.cboSub.List(1), "PANEL2 - Overhead");
    EXPECT_EQ(m.cboSub.ListIndex(), 1);
    EXPECT_EQ(m.cboDir.List(0), "Generic");
    EXPECT_EQ(m.CboClientIdent.ListIndex(), 0);
    EXPECT_EQ(linkStarts, 1);  // selecting the stored panel did not reload

    m.cboSub.SetListIndex(0);  // a choice reloads the panel
    EXPECT_EQ(shell::G().ClientSettings.PanelFile, "panel1");
    EXPECT_EQ(shell::G().ClientSettings.GaugesFolder, "\\gauges1");
    EXPECT_EQ(linkStarts, 2);
    EXPECT_TRUE(Logged("Reload aircraft"));
    EXPECT_EQ(m.Caption(), "Skyrend_Single 1.0 CAP");
}

TEST_F(Start, RemotePanelSwitchingByAxis) {
    WriteFile(dir.Native("Cockpits/Generic/panel3.ini"), "[General]\r\nName=Lower\r\n");
    ASSERT_TRUE(RunStart());
    struct Case {
        int16_t v;
        int16_t entry;
    } cases[] = {{16384, 1}, {4, 2}, {32767, 0}};
    for (const auto& c : cases) {
        modClient::SelectSubPanelByAxis(c.v);
        EXPECT_EQ(Main().cboSub.ListIndex(), c.entry) << c.v;
    }
    int starts = linkStarts;
    modClient::SelectSubPanel(7);  // beyond the list: ignored
    EXPECT_EQ(linkStarts, starts);
    modClient::SelectSubPanel(2);
    EXPECT_EQ(Main().cboSub.ListIndex(), 2);
}

TEST_F(Start, TheFullExitWritesFlapsSettingsAndEnds) {
    ASSERT_TRUE(RunStart());
    Main().txtflaps.SetText(" 0,2,10,20 ");
    EXPECT_TRUE(Ends([&] { Main().cmdExit_Click(); }));
    EXPECT_EQ(ReadFile(dir.Native("Cockpits/Generic/Flaps.cfg")), "0,2,10,20\r\nkeep this\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Native("FMS/db/temp.mdb")));
    EXPECT_EQ(Ini("Cockpit"), "Generic");
    auto lines = LogLines();
    EXPECT_TRUE(Logged("Exit"));
    EXPECT_TRUE(Logged("terminating child apps..."));
    EXPECT_EQ(lines.back(), "Quit");
    EXPECT_TRUE(ui.History().empty());
    EXPECT_FALSE(fms::FMSExists());
}

TEST_F(Start, AnEmptyFlapLineNeverOverwritesTheFile) {
    ASSERT_TRUE(RunStart());
    Main().txtflaps.SetText("");
    EXPECT_TRUE(Ends([&] { Main().cmdExit_Click(); }));
    EXPECT_EQ(ReadFile(dir.Native("Cockpits/Generic/Flaps.cfg")),
              "0,1,5,15,30,40\r\nkeep this\r\n");
}

// Every way out runs the one shut-down routine: the close box skips none of the Exit button's
// steps.
TEST_F(Start, TheCloseBoxRunsTheWholeShutDown) {
    ASSERT_TRUE(RunStart());
    forms::Forms::Peek<frmPanel>()->Move(300, 450, 15360, 11520);
    Main().txtflaps.SetText("9,9");
    EXPECT_TRUE(Ends([&] { Main().UserClose(); }));
    EXPECT_EQ(Ini("PanelTop"), "450");
    EXPECT_EQ(ReadFile(dir.Native("Cockpits/Generic/Flaps.cfg")), "9,9\r\nkeep this\r\n");
    EXPECT_TRUE(Logged("Exit"));
    EXPECT_EQ(LogLines().back(), "Quit");
}

TEST_F(Start, AFullExitStoresTheMovedPanel) {
    ASSERT_TRUE(RunStart());
    forms::Forms::Peek<frmPanel>()->Move(300, 450, 15360, 11520);
    EXPECT_TRUE(Ends([&] { Main().cmdExit_Click(); }));
    EXPECT_EQ(Ini("PanelTop"), "450");
    EXPECT_EQ(Ini("PanelLeft"), "300");
}

TEST_F(Start, ThePanelWindowsCloseBoxWarnsAndQuits) {
    ASSERT_TRUE(RunStart());
    Main().txtflaps.SetText("9,9");
    EXPECT_TRUE(Ends([&] { forms::Forms::Peek<frmPanel>()->UserClose(); }));
    ASSERT_FALSE(ui.History().empty());
    EXPECT_EQ(ui.History()[0].text.rfind("Please do NOT use Alt-F4, use R-click and Gauge menu, Exit. ", 0),
              0u);
    EXPECT_NE(ui.History()[0].text.find(" now ends as Exit ends it, its settings saved."),
              std::string::npos)
        << "what follows the box";
    EXPECT_EQ(ui.History()[0].icon, win32::MsgBoxIcon::Critical);
    // The full shut-down ran: the flap line was written back.
    EXPECT_EQ(ReadFile(dir.Native("Cockpits/Generic/Flaps.cfg")), "9,9\r\nkeep this\r\n");
    EXPECT_EQ(LogLines().back(), "Quit");
}

TEST_F(Start, KeysRunTheirCommandsThroughTheTable) {
    ASSERT_TRUE(RunStart());
    frmPanel& panel = *forms::Forms::Peek<frmPanel>();
    int16_t f1 = 112;
    panel.Form_KeyDown(f1, 0);
    panel.Form_KeyDown(f1, 2);  // Ctrl+F1: 3112, local command 59
    int16_t a = 65;
    EXPECT_EQ(shell::G().PendingCommand, "P 1112 0 ");
    EXPECT_EQ(panel::State().EfisMins, 1);
    panel.Form_KeyDown(a, 1);  // Shift+A: 2065, no row and no CDU page: nothing
    EXPECT_EQ(shell::G().PendingCommand, "P 1112 0 ");
    EXPECT_FALSE(panel.KeyPreview());
    loop.Advance(60);
    EXPECT_TRUE(panel.KeyPreview());
}

TEST_F(Start, MainWindowHelpers) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    m.SetStatusText(2, "error text");
    m.SetStatusText(2, "   ");
    EXPECT_EQ(m.sbStatusBar.PanelText(2), "error text");
    m.SetStatusText(1, " x ");
    EXPECT_EQ(m.sbStatusBar.PanelText(1), " x ");

    auto& s = shell::G().ClientSettings;
    s.PanelTop = s.PanelLeft = 0;
    m.SetPanelFull(120, 60);
    EXPECT_EQ(s.PanelWidth, 15480);
    EXPECT_EQ(s.PanelHeight, 11640);
    EXPECT_EQ(s.PanelTop, -30);
    m.SetPanelFull(0, -60);
    EXPECT_EQ(s.PanelWidth, 15360);
    EXPECT_EQ(s.PanelTop, 0);
    m.SetResolX(2200);
    m.SetPanelFull(0, 0);
    EXPECT_EQ(s.PanelWidth, 33000);
    EXPECT_EQ(frmMainClient::HiByte(0x1234), 0x12);
    EXPECT_EQ(frmMainClient::LoByte(0x1234), 0x34);
}

// The main window's design resolution is the panel file's: after Convert 800 x 600 the menu
// ticks 800 x 600, and after a Reload too, and a custom conversion starts from it; choosing
// another panel takes that panel's.
TEST_F(Start, TheDesignResolutionFollowsThePanelLoaded) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    EXPECT_EQ(m.Choices().ResolX, 1024);
    const std::string panelFile = ReadFile(dir.Native("Cockpits/Generic/panel1.ini"));
    ui.AnswerMsgBox(win32::MsgBoxResult::Yes);
    m.Conversion_Click(1);
    EXPECT_EQ(ui.Last().text, "Conversion ready. Select the panel again to reload it");
    EXPECT_TRUE(m.Conversion[1].Checked());
    EXPECT_FALSE(m.Conversion[2].Checked());
    m.ReLoadAcft();
    EXPECT_EQ(m.Choices().ResolX, 800);
    EXPECT_EQ(m.Choices().ResolY, 600);
    EXPECT_TRUE(m.Conversion[1].Checked());
    ui.Clear();
    ui.AnswerText("50");
    ui.AnswerMsgBox(win32::MsgBoxResult::No);
    m.Conversion_Click(6);
    EXPECT_EQ(ui.Last().text,
              "Do you want to convert the current subpanel to 400 x 300 resolution?");
    // Back to 1024 x 768: the panel file is as it was.
    ui.AnswerMsgBox(win32::MsgBoxResult::Yes);
    m.Conversion_Click(2);
    EXPECT_EQ(ReadFile(dir.Native("Cockpits/Generic/panel1.ini")), panelFile);
    m.cboSub.SetListIndex(1);  // the overhead panel, 800 x 600
    EXPECT_EQ(m.Choices().ResolX, 800);
    EXPECT_EQ(m.Choices().ResolY, 600);
}

// Conversions one after another, with or without a Reload between them: the percentage, its
// message and the menu's tick are of the resolution the panel file holds.
TEST_F(Start, ACustomConversionStartsFromThePanelFilesResolution) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    const auto panelRes = [this] {
        win32::FlushPrivateProfileCache();
        const std::string file = dir.Native("Cockpits/Generic/panel1.ini");
        return win32::GetPrivateProfileString("General", "XRes", "", file) + " x " +
               win32::GetPrivateProfileString("General", "YRes", "", file);
    };
    struct Step {
        int16_t entry;
        bool reload;  // a Reload after the conversion
        const char* resolution;  // the panel file's afterwards
        int16_t ticked;
        const char* half;  // what 50 percent offers then
    } steps[] = {
        {4, true, "1280 x 960", 4, "640 x 480"},
        {2, false, "1024 x 768", 2, "512 x 384"},
        {1, false, "800 x 600", 1, "400 x 300"},
        {5, true, "1600 x 1200", 5, "800 x 600"},
        {2, false, "1024 x 768", 2, "512 x 384"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.resolution);
        ui.Clear();
        ui.AnswerMsgBox(win32::MsgBoxResult::Yes);
        m.Conversion_Click(s.entry);
        if (s.reload) m.ReLoadAcft();
        EXPECT_EQ(panelRes(), s.resolution);
        for (int16_t i = 0; i <= 6; ++i) EXPECT_EQ(m.Conversion[i].Checked(), i == s.ticked) << i;
        ui.Clear();
        ui.AnswerText("abc");
        m.Conversion_Click(6);
        EXPECT_NE(ui.Last().text.find(std::string("the size in percent of ") + s.resolution + "."),
                  std::string::npos)
            << ui.Last().text;
        ui.Clear();
        ui.AnswerText("50");
        ui.AnswerMsgBox(win32::MsgBoxResult::No);
        m.Conversion_Click(6);
        EXPECT_EQ(ui.Last().text, std::string("Do you want to convert the current subpanel to ") +
                                      s.half + " resolution?");
    }
}

TEST_F(Start, ConversionAndDepthAnswers) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    ui.Clear();
    ui.AnswerText("50");
    ui.AnswerMsgBox(win32::MsgBoxResult::No);
    m.Conversion_Click(6);
    EXPECT_EQ(ui.Last().text,
              "Do you want to convert the current subpanel to 512 x 384 resolution?");
    EXPECT_TRUE(Logged("Convert to: 512 x 384"));
    for (const char* good : {"1", "3199"}) {
        ui.Clear();
        ui.AnswerText(good);
        ui.AnswerMsgBox(win32::MsgBoxResult::No);
        m.Conversion_Click(6);
        EXPECT_EQ(ui.Last().text.rfind("Do you want to convert", 0), 0u) << good;
    }
    for (const char* bad : {"abc", "0", "-20", "999999", "3200"}) {
        ui.Clear();
        ui.AnswerText(bad);
        m.Conversion_Click(6);
        // What to type instead: every whole number in the range converts, the next ones
        // outside it do not.
        EXPECT_EQ(ui.Last().text,
                  "This is not a valid percentage! Please type a number from 1 to 3199, the "
                  "size in percent of 1024 x 768.")
            << bad;
    }
    // Cancel (an empty answer) ends it without a word, and converts nothing.
    for (const char* none : {"", "  "}) {
        ui.Clear();
        ui.AnswerText(none);
        m.Conversion_Click(6);
        EXPECT_EQ(ui.History().size(), 1u) << '"' << none << '"';
        EXPECT_EQ(ui.Last().kind, win32::ScriptedUi::Kind::InputBox);
    }

    struct Case {
        const char* answer;
        int16_t stored;
    } depths[] = {{"300", 255}, {"200", 200}, {"-5", 0}};
    for (const auto& c : depths) {
        ui.Clear();
        ui.AnswerText(c.answer);
        m.mnuDepth_Click();
        EXPECT_EQ(panel::BacklightDepth(), c.stored) << c.answer;
        EXPECT_EQ(ui.History().size(), 1u);
    }
    // The box shows the depth in force; a word is refused with the reason, Cancel (an empty
    // answer) keeps the depth without a word.
    for (const char* kept : {"word", ""}) {
        ui.Clear();
        ui.AnswerText(kept);
        m.mnuDepth_Click();
        EXPECT_EQ(ui.History().front().defaultText, "0");
        EXPECT_EQ(ui.History().size(), *kept ? 2u : 1u) << kept;
        EXPECT_EQ(ui.Last().text.rfind(*kept ? "Please type a number between 0 and 255\r\n"
                                             : "Backlight colour depth:",
                                       0),
                  0u);
        EXPECT_EQ(panel::BacklightDepth(), 0);
    }

    ui.Clear();
    ui.AnswerMsgBox(win32::MsgBoxResult::No);
    m.mnuExit_Click();  // No: the program goes on
    EXPECT_EQ(ui.Last().title, "Exit program");
}

TEST_F(Start, PanelSetupStopsTheDisplayUntilItsFormIsClosed) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        m.cmdPanel.UserClick();
        frmSetup& setup = *forms::Forms::Peek<frmSetup>();
        EXPECT_TRUE(setup.Visible());
        EXPECT_TRUE(setup.txtEng.Enabled());
        EXPECT_FALSE(m.tmrShow.Enabled());
        (ok ? setup.cmdOK : setup.cmdCancel).UserClick();
        EXPECT_FALSE(setup.Visible());
        EXPECT_TRUE(m.tmrShow.Enabled());
    }
}

TEST_F(Start, TheMcpEntryStaysTickedOnlyWhileItsProgramRuns) {
    ASSERT_TRUE(RunStart());
    frmMainClient& m = Main();
    const std::string ini = dir.Win("Avionel.ini");
    struct Case {
        const char* port;     // MCP_COM, nullptr for none
        const char* answer;   // the COM port asked for when there is none
        const char* command;  // MCPCommand
        bool runs;
    } cases[] = {
        {"3", nullptr, "/nonexistent/CPFlight", false},
        {nullptr, "abc", "/bin/sleep 30", false},
        {"3", nullptr, "/bin/sleep 30", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        win32::WritePrivateProfileString(
            "Avionel", "MCP_COM", c.port ? std::optional<std::string>(c.port) : std::nullopt, ini);
        win32::WritePrivateProfileString("Avionel", "MCPCommand", c.command, ini);
        ui.Clear();
        if (c.answer) ui.AnswerText(c.answer);
        m.mnuMCP_Click();
        EXPECT_EQ(m.mnuMCP.Checked(), c.runs);
        EXPECT_EQ(m.McpProcess().IsRunning(), c.runs);
        if (!c.runs && !c.answer) {
            EXPECT_EQ(ui.Last().text, std::string("Cannot start ") + c.command);
            EXPECT_TRUE(Logged(std::string("CPFlight MCP: cannot start ") + c.command));
        }
    }
    modApps::QuitChildApps();
    EXPECT_FALSE(m.McpProcess().IsRunning());
}

TEST_F(Start, MirroringMovesGaugesAcrossAndBack) {
    ASSERT_TRUE(RunStart());
    frmPanel& panel = *forms::Forms::Peek<frmPanel>();
    panel::PanelGauge adi(panel.Hori), dig(panel.dgN1(0));
    adi.SetLeft(100);
    adi.SetWidth(200);
    dig.SetLeft(10);
    dig.SetWidth(50);
    panel.colAcfGauges.Add(adi);
    panel.colDigGauges.Add(dig);
    Main().MirrorPanel();
    EXPECT_EQ(adi.Left(), 724);
    EXPECT_EQ(dig.Left(), 964);
    Main().MirrorPanel();
    EXPECT_EQ(adi.Left(), 100);
    int saves = 0;
    for (const auto& l : LogLines()) saves += l == "Save all gauges";
    EXPECT_EQ(saves, 20);
}

}  // namespace
