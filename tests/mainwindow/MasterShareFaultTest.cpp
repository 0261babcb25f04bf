// The FMC master's share when it goes away during the run or holds something that never
// delivers: the exchange reads give nothing at once, the writes are lost quietly, the next
// check tells the user the machine is not found, and no file of this PC changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/clsSystem.h"
#include "shell/modMain.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/shell/ReadOnlyView.h"
#include "tests/shell/SilentMount.h"

namespace {

using shelltest::ReadFile;

class MasterShareFault : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        ASSERT_TRUE(RunStart());
        ::setenv("SKYREND_SHARES", dir.Native("shares").c_str(), 1);
        std::filesystem::create_directories(share);
        panel::SetFMC("host1");
        ASSERT_TRUE(Main().CheckMasterShare());
        ini = ReadFile(dir.Native("Avionel.ini"));
    }
    void TearDown() override {
        ::unsetenv("SKYREND_SHARES");
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    std::string share = dir.Native("shares/host1/Avionel/FMS");
    std::string ini;
    static constexpr const char* kNotFound =
        "FMC machine 'host1' not found. Possible cause: Machine is off, or it has no Avionel "
        "share. Looking for it again every 5 s";
};

TEST_F(MasterShareFault, AShareThatWentAwayGivesNothingAndIsReportedAtTheNextCheck) {
    modMain::WriteFmsShareFile("EXEC", "1");
    ASSERT_EQ(modMain::ReadFmsShareFile("EXEC"), "1");
    std::filesystem::remove_all(dir.Native("shares/host1"));

    EXPECT_EQ(modMain::ReadFmsShareFile("EXEC"), "");
    EXPECT_NO_THROW(modMain::WriteFmsShareFile("EXEC", "2"));
    EXPECT_FALSE(std::filesystem::exists(dir.Native("shares/host1")));

    ui.Clear();
    EXPECT_FALSE(Main().CheckMasterShare());
    EXPECT_FALSE(panel::HasMaster());
    EXPECT_TRUE(ui.History().empty());
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), kNotFound);
    EXPECT_EQ(ReadFile(dir.Native("Avionel.ini")), ini);
}

TEST_F(MasterShareFault, AnExchangeFileThatNeverDeliversIsNotWaitedFor) {
    // A pipe nobody writes to stands for a share that never answers a read.
    ASSERT_EQ(::mkfifo((share + "/EXEC").c_str(), 0600), 0);
    // Opening it to read would hold the program's one thread here until the test's time limit.
    EXPECT_EQ(modMain::ReadFmsShareFile("EXEC"), "");
    // Nor is it written through or replaced: the file layer replaces only plain files, and a
    // write that cannot be done says so rather than waiting for a reader.
    EXPECT_NE(modMain::TryWriteFmsShareFile("EXEC", "3"), 0);
    EXPECT_EQ(modMain::ReadFmsShareFile("EXEC"), "");
    EXPECT_EQ(ReadFile(dir.Native("Avionel.ini")), ini);
}

// The master's PC is off when this panel starts: said once, in the status bar and the log,
// with no box holding the start up; the share is looked for again every few seconds without a
// word, and once it is there this panel takes its place in the cockpit (its flag, the panel
// reloaded) without the master machine being typed again.
class MissingShareAtStart : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        ::setenv("SKYREND_SHARES", dir.Native("shares").c_str(), 1);
        shelltest::WriteFile(dir.Native("Avionel.ini"),
                             shelltest::kDefaultIni + std::string("FMCHost=host1\r\n"));
        frmPanel::SetDesignFolder(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge");
    }
    void TearDown() override {
        ::unsetenv("SKYREND_SHARES");
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    // The look every few seconds, and what it found taken, however long the machine takes.
    void LookAgain() {
        loop.Advance(frmMainClient::kMasterShareRetryMs);
        Main().SettleMasterShareCheck(10000);
    }
    int TimesLogged(const std::string& said) {
        int times = 0;
        for (const std::string& line : LogLines()) times += line == said;
        return times;
    }
    std::string share = dir.Native("shares/host1/Avionel/FMS");
};

TEST_F(MissingShareAtStart, IsSaidOnceAndFoundWhenItComes) {
    ASSERT_TRUE(RunStart());
    EXPECT_FALSE(panel::HasMaster());
    EXPECT_TRUE(ui.History().empty()) << ui.Last().text;
    const std::string said =
        "FMC machine 'host1' not found. Possible cause: Machine is off, or it has no Avionel "
        "share. Looking for it again every 5 s";
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), said);
    const int starts = linkStarts;
    for (int i = 0; i < 3; ++i) loop.Advance(frmMainClient::kMasterShareRetryMs);
    EXPECT_FALSE(panel::HasMaster());
    EXPECT_EQ(linkStarts, starts) << "no reload while the share is away";

    std::filesystem::create_directories(share);
    LookAgain();
    EXPECT_TRUE(panel::HasMaster());
    EXPECT_FALSE(panel::IsMaster());
    EXPECT_EQ(ReadFile(share + "/ND_TESTPC"), "0\r\n");
    EXPECT_EQ(linkStarts, starts + 1) << "the panel reloaded with its master";
    // No simulator answers here, so the status bar has moved on to saying that.
    EXPECT_NE(Main().sbStatusBar.PanelText(2), said) << "the word on the missing share is gone";
    EXPECT_TRUE(ui.History().empty());
    int times = 0;
    for (const std::string& line : LogLines()) times += line == said;
    EXPECT_EQ(times, 1);
    EXPECT_TRUE(Logged("Master machine HOST1: this PC is a panel of that FMC master"));
    loop.Advance(frmMainClient::kMasterShareRetryMs);
    EXPECT_EQ(linkStarts, starts + 1) << "found once";
}

// The master's share is there but takes no writes from this PC when it starts: no box ends the
// program; the local path tried is said once, in the status bar and the log, and the panel goes
// on without a master as with a missing share, until the share takes writes.
TEST_F(MissingShareAtStart, AReadOnlyShareIsSaidWithItsLocalPathAndThePanelGoesOn) {
    std::filesystem::create_directories(share);
    shelltest::ReadOnlyView readOnly(share);
    if (!readOnly.Active()) GTEST_SKIP() << "no mount namespace for a read-only share here";
    ASSERT_TRUE(RunStart());
    EXPECT_FALSE(panel::HasMaster());
    EXPECT_TRUE(ui.History().empty()) << ui.Last().text;
    const std::string said = "cannot write to " + share + ": the share is read-only";
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), said);
    const int starts = linkStarts;
    for (int i = 0; i < 3; ++i) loop.Advance(frmMainClient::kMasterShareRetryMs);
    EXPECT_FALSE(panel::HasMaster());
    EXPECT_EQ(linkStarts, starts);
    int times = 0;
    for (const std::string& line : LogLines()) times += line == said;
    EXPECT_EQ(times, 1);

    readOnly.End();
    LookAgain();
    EXPECT_TRUE(panel::HasMaster());
    EXPECT_EQ(ReadFile(share + "/ND_TESTPC"), "0\r\n");
    EXPECT_EQ(linkStarts, starts + 1);
    EXPECT_TRUE(Logged("can write to " + share + " again"));
    EXPECT_NE(Main().sbStatusBar.PanelText(2), said);
    EXPECT_TRUE(ui.History().empty());
}

// The master's share stops answering while this PC runs (its server gone: every file call on
// it, a path lookup included, waits): leaving the "Master machine" box and the looks every few
// seconds never hold up the main window; the panel goes on without a master, the share is said
// not to answer, once, and once it answers again it is taken up and the panel reloaded.
TEST_F(MissingShareAtStart, AShareThatDoesNotAnswerNeverHoldsUpTheMainWindow) {
    std::filesystem::create_directories(share);
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(panel::HasMaster());
    shelltest::SilentMount silent(dir.Native("shares/host1/Avionel"));
    if (!silent.Active()) GTEST_SKIP() << "no FUSE mount here";
    std::string shown;
    const bool answered = shelltest::Answered(
        [&] {
            Main().txtFMS.SetText("host1");
            Main().txtFMS_LostFocus();
            shown = Main().sbStatusBar.PanelText(2);
            for (int i = 0; i < 3; ++i) loop.Advance(frmMainClient::kMasterShareRetryMs);
        },
        silent);
    ASSERT_TRUE(answered) << "the main window waited on the share";
    EXPECT_FALSE(panel::HasMaster());
    const std::string said =
        "The FMC master's share \\\\host1\\Avionel\\FMS does not answer. Looking for it again "
        "every 5 s";
    EXPECT_EQ(shown, said);
    EXPECT_EQ(TimesLogged(said), 1);
    EXPECT_TRUE(ui.History().empty());

    const int starts = linkStarts;
    silent.End();
    for (int i = 0; i < 3 && !panel::HasMaster(); ++i) LookAgain();
    EXPECT_TRUE(panel::HasMaster());
    EXPECT_TRUE(Logged("Master machine HOST1 found"));
    EXPECT_EQ(linkStarts, starts + 1) << "the panel reloaded with its master";
    EXPECT_NE(Main().sbStatusBar.PanelText(2), said);
}

}  // namespace
