// The FMC master's share when it goes away during the run or holds something that never
// delivers: the exchange reads give nothing at once, the writes are lost quietly, the next
// check tells the user the machine is not found, and no file of this PC changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/clsSystem.h"
#include "shell/modMain.h"
#include "tests/mainwindow/ProgramFolder.h"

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
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().text,
              "FMC machine 'host1' not found\r\nPossible cause: Machine is off,\r\nor it has no "
              "Avionel share");
    EXPECT_EQ(ReadFile(dir.Native("Avionel.ini")), ini);
}

TEST_F(MasterShareFault, AnExchangeFileThatNeverDeliversIsNotWaitedFor) {
    // A pipe nobody writes to stands for a share that never answers a read.
    ASSERT_EQ(::mkfifo((share + "/EXEC").c_str(), 0600), 0);
    // Waiting on it would hang here until the test's time limit.
    EXPECT_EQ(modMain::ReadFmsShareFile("EXEC"), "");
    // A write replaces it with a plain file, which reads again.
    modMain::WriteFmsShareFile("EXEC", "3");
    EXPECT_EQ(modMain::ReadFmsShareFile("EXEC"), "3");
    EXPECT_EQ(ReadFile(dir.Native("Avionel.ini")), ini);
}

}  // namespace
