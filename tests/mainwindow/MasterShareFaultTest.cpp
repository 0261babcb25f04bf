// The FMC master's share when it goes away during the run or holds something that never
// delivers: the exchange reads give nothing at once, the writes are lost quietly, the next
// check tells the user the machine is not found, and no file of this PC changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "gaugelib/UserVistrel.h"
#include "shell/MasterShare.h"
#include "shell/clsSystem.h"
#include "shell/modMain.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/panel/PanelTestSupport.h"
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

// The master's share stops answering while this PC runs, in each mode of its ND, as a panel
// of that master and without a master (the share was silent when the check looked): the
// panel's own tick, a key and Exit all come back, whatever the mode asks of the share (the
// PLAN map's step lives there). A call that waited on the share would wait until the test cuts
// it.
struct SilentShareCase {
    const char* mode;
    bool withMaster;
};

class SilentShareUnderThePanel : public MissingShareAtStart,
                                 public ::testing::WithParamInterface<SilentShareCase> {};

TEST_P(SilentShareUnderThePanel, TheTickAKeyAndExitNeverWaitOnIt) {
    const SilentShareCase c = GetParam();
    std::filesystem::create_directories(share);
    std::optional<shelltest::SilentMount> silent;
    if (!c.withMaster) silent.emplace(dir.Native("shares/host1/Avionel"));
    if (silent && !silent->Active()) GTEST_SKIP() << "no FUSE mount here";
    // A start with the share silent, whose check finds no master, comes back too.
    bool started = false;
    if (silent)
        ASSERT_TRUE(shelltest::Answered([&] { started = RunStart(); }, *silent))
            << "the start waited on the share";
    else
        started = RunStart();
    ASSERT_TRUE(started);
    ASSERT_EQ(panel::HasMaster(), c.withMaster);
    // What the panel's load says of a CDU it leaves off: the share does not answer.
    EXPECT_EQ(shell::G().FmcCheck.NotAnswering, !c.withMaster);
    if (c.withMaster) silent.emplace(dir.Native("shares/host1/Avionel"));
    if (!silent->Active()) GTEST_SKIP() << "no FUSE mount here";
    frmPanel& p = *forms::Forms::Peek<frmPanel>();
    UserVistrel& nd = p.ND.Gauge();
    nd.HasNavMap(true);
    nd.Mode(c.mode);
    // F7 doubles the ND's range.
    shell::G().KeyCommandTable.push_back(
        shell::KeyCommandRow{vb::Variant(2081.0), vb::Variant(1118.0), vb::Variant(), vb::Variant()});
    int16_t rangeAfterKey = 0;
    bool exited = false;
    const bool answered = shelltest::Answered(
        [&] {
            // Three seconds of the panel's ticks, with new flight data each.
            for (int i = 0; i < 30; ++i) {
                FlightData().SimDataFrame =
                    paneltest::FrameBuilder().Slot(147, std::to_string(i)).Text();
                p.StartPanel();
                loop.Advance(100);
            }
            panel::State().NdRange = 10;
            p.SetKeyPreview(true);
            int16_t f7 = 118;
            p.UserKeyDown(f7, 0);
            rangeAfterKey = panel::State().NdRange;
            exited = Ends([&] { Main().cmdExit_Click(); });
        },
        *silent);
    ASSERT_TRUE(answered) << "a call of the panel waited on the share";
    EXPECT_EQ(nd.Mode(), c.mode);
    EXPECT_EQ(rangeAfterKey, 20) << "the key was taken";
    EXPECT_TRUE(exited);
}

INSTANTIATE_TEST_SUITE_P(
    EachNdMode, SilentShareUnderThePanel,
    ::testing::Values(SilentShareCase{"PLAN", true}, SilentShareCase{"MAP", true},
                      SilentShareCase{"APP", true}, SilentShareCase{"VOR", true},
                      SilentShareCase{"PLAN", false}, SilentShareCase{"MAP", false},
                      SilentShareCase{"APP", false}, SilentShareCase{"VOR", false}),
    [](const ::testing::TestParamInfo<SilentShareCase>& i) {
        return std::string(i.param.mode) + (i.param.withMaster ? "WithItsMaster" : "WithoutMaster");
    });

// This PC's copies of its master's data (a folder for the temporary database, one for the
// master's files, both in the temporary folder) go on every way out of the program, which ends
// without its destructors: Exit, and a signal or the display lost, which end as Exit does
// through ExitOnSignal.
TEST_F(MissingShareAtStart, TheCopiesOfTheMastersDataGoOnEveryWayOut) {
    std::filesystem::create_directories(share);
    shelltest::WriteFile(share + "/plan.cfg", "[Flight]\r\n");
    struct Way {
        const char* name;
        void (frmMainClient::*out)();
    };
    for (const Way way : {Way{"Exit", &frmMainClient::cmdExit_Click},
                          Way{"a signal", &frmMainClient::ExitOnSignal}}) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(RunStart());
        ASSERT_TRUE(panel::HasMaster());
        const std::string mirror = shell::MasterShare().MirrorFolder();
        const std::string files = shell::MasterFilesCopy();
        ASSERT_TRUE(std::filesystem::is_directory(mirror));
        ASSERT_TRUE(std::filesystem::exists(files + "plan.cfg")) << "copied by the check";
        EXPECT_TRUE(Ends([&] { (Main().*way.out)(); }));
        EXPECT_FALSE(std::filesystem::exists(mirror));
        EXPECT_FALSE(std::filesystem::exists(files));
    }
}

}  // namespace
