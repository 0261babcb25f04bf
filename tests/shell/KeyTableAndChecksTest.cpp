// The key command table, the run-time file check, the write test and the FMS share files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"
#include "platform/win32/System.h"
#include "shell/ShellGlobals.h"
#include "shell/modClient.h"
#include "shell/modMain.h"
#include "tests/shell/TempFolder.h"

namespace {

using shelltest::ReadFile;
using shelltest::TempFolder;
using shelltest::WriteFile;

class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        shell::ResetGlobals();
        shell::EndProgramThrows();
        std::filesystem::create_directories(dir.Native("txt"));
        shell::G().TextPath = dir.Win("txt");
    }
    void TearDown() override {
        shell::SetEndProgramHook({});
        shell::ResetGlobals();
        win32::SetKnownFolder(win32::KnownFolder::System, std::nullopt);
        win32::SetHostName(std::nullopt);
    }
    std::string Log() const { return ReadFile(dir.Native("txt/log.txt")); }
    TempFolder dir;
    win32::ScriptedUi ui;
    win32::UiScope uiScope{ui};
};

using KeyTable = ShellFixture;

TEST_F(KeyTable, RowsCommentsAndMalformedLines) {
    WriteFile(dir.Native("txt/keyconfig.txt"),
              "1112,1112,\"Toggle map\",0\r\n"
              "0,0,\"# a comment row\",0\r\n"
              "2059,3112,Local fifty-nine,0\r\n"
              "1500,1113\r\n"                  // too few fields: dropped alone
              "1,2,3,4,5\r\n"                  // too many
              "x,1114,\"not a code\",0\r\n"    // command code is no number
              "1112,1112,\"Second F1\",0\r\n"  // same key as the first row: kept, never reached
              "\r\n"
              "7,7065,last row without line end,0");
    modMain::LoadKeyConfig();
    const auto& table = shell::G().KeyCommandTable;
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0][0].ToDouble(), 1112);
    EXPECT_EQ(table[0][2].StringValue(), "Toggle map");
    EXPECT_EQ(table[1][0].ToDouble(), 2059);
    EXPECT_EQ(table[1][1].ToDouble(), 3112);
    EXPECT_EQ(table[1][2].StringValue(), "Local fifty-nine");
    EXPECT_EQ(table[2][2].StringValue(), "Second F1");
    EXPECT_EQ(table[3][1].ToDouble(), 7065);

    std::string log = Log();
    EXPECT_NE(log.find("line 4 skipped: 1500,1113"), std::string::npos) << log;
    EXPECT_NE(log.find("line 5 skipped"), std::string::npos);
    EXPECT_NE(log.find("line 6 skipped"), std::string::npos);
    EXPECT_EQ(log.find("line 2 "), std::string::npos);
}

// A junk line of any length costs the log one short line that still shows its start.
TEST_F(KeyTable, AJunkLineIsLoggedCut) {
    WriteFile(dir.Native("txt/keyconfig.txt"),
              std::string(10000, 'x') + "\r\n1112,1112,\"Toggle map\",0\r\n");
    modMain::LoadKeyConfig();
    EXPECT_EQ(shell::G().KeyCommandTable.size(), 1u);
    const std::string log = Log();
    EXPECT_LT(log.size(), 200u) << log.size();
    EXPECT_EQ(log.rfind("keyconfig.txt line 1 skipped: xxxxxxxx", 0), 0u) << log;
    EXPECT_NE(log.find("(10000 characters)"), std::string::npos) << log;
}

// A junk line of control and binary bytes (a NUL, 0xFF, an escape) is logged in escapes, so the
// log stays a text file; its printable characters stay as they are.
TEST_F(KeyTable, AJunkLineIsLoggedInEscapes) {
    WriteFile(dir.Native("txt/keyconfig.txt"),
              std::string("ab\0c\xFF\x1B[2J\x7F\tz", 12) + "\r\n1112,1112,\"Toggle map\",0\r\n");
    modMain::LoadKeyConfig();
    EXPECT_EQ(shell::G().KeyCommandTable.size(), 1u);
    EXPECT_EQ(Log(), "keyconfig.txt line 1 skipped: ab\\x00c\\xFF\\x1B[2J\\x7F\\x09z\r\n");
}

// A table that is there but cannot be read leaves every key off: the log says so, with the file
// as this system writes it and the cause (the status bar gets the same line).
TEST_F(KeyTable, AnUnreadableFileIsNamedWithItsCauseAndTheKeysAreOff) {
    struct Case {
        const char* name;
        const char* cause;
        std::function<bool()> make;  // false: the case cannot be made here
    };
    const std::string file = dir.Native("txt/keyconfig.txt");
    const Case cases[] = {
        {"no read permission", "permission denied",
         [&] {
             WriteFile(file, "1112,1112,\"Toggle map\",0\r\n");
             ::chmod(file.c_str(), 0);
             // The superuser reads it all the same.
             return ::geteuid() != 0;
         }},
        {"a folder in its place", "a folder of that name is in the way",
         [&] { return std::filesystem::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        std::filesystem::remove(dir.Native("txt/log.txt"));
        if (!c.make()) continue;
        modMain::LoadKeyConfig();
        EXPECT_TRUE(shell::G().KeyCommandTable.empty());
        const std::string said = "Key commands are off: " + file + " cannot be read (" +
                                 c.cause + ")";
        EXPECT_EQ(Log(), said + "\r\n");
        ::chmod(file.c_str(), 0644);
    }
}

TEST_F(KeyTable, AnEmptyFileGivesAnEmptyTable) {
    WriteFile(dir.Native("txt/keyconfig.txt"), "");
    modMain::LoadKeyConfig();
    EXPECT_TRUE(shell::G().KeyCommandTable.empty());
}

TEST_F(KeyTable, AMissingFileEndsTheProgramWithTheFileMessage) {
    EXPECT_THROW(modMain::LoadKeyConfig(), shell::ProgramEnded);
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().text, dir.Win("txt") + "\\keyconfig.txt not found");
    EXPECT_EQ(ui.Last().title, "File error");
    EXPECT_EQ(ui.Last().icon, win32::MsgBoxIcon::Exclamation);
}

using StartChecks = ShellFixture;

TEST_F(StartChecks, RequireFileAcceptsFoldersAndFiles) {
    std::filesystem::create_directories(dir.Native("folder"));
    EXPECT_NO_THROW(modClient::RequireFile(dir.Win("folder")));
    EXPECT_NO_THROW(modClient::RequireFile(dir.Win("txt")));
    EXPECT_THROW(modClient::RequireFile(dir.Win("none.txt")), shell::ProgramEnded);
}

TEST_F(StartChecks, AMissingRunTimeFileIsNamedAndEndsTheProgram) {
    std::string sys = dir.Native("system");
    win32::SetKnownFolder(win32::KnownFolder::System, sys);
    std::filesystem::create_directories(sys);
    const auto& list = modClient::SystemFileList();
    // Every file present except the second; one of them as a folder, which counts as well.
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == 1) continue;
        if (i == 0)
            std::filesystem::create_directories(sys + "/" + list[i].file);
        else
            WriteFile(sys + "/" + list[i].file, "x");
    }
    EXPECT_THROW(modClient::CheckSystemFiles(), shell::ProgramEnded);
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().text, modClient::SystemFolder() + "\\" + list[1].file + " not found\r\n" +
                                  "You are missing a system file");

    WriteFile(sys + "/" + list[1].file, "x");
    EXPECT_NO_THROW(modClient::CheckSystemFiles());
}

TEST_F(StartChecks, WriteTestLeavesNoFileAndTouchesNoUserFile) {
    WriteFile(dir.Native("test.txt"), "the user's own file");
    modClient::CheckFileAccess(dir.Root(), true);
    EXPECT_EQ(ReadFile(dir.Native("test.txt")), "the user's own file");
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Root())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);  // txt and test.txt
    EXPECT_TRUE(ui.History().empty());
}

TEST_F(StartChecks, AMissingFolderFailsTheWriteTest) {
    EXPECT_THROW(modClient::CheckFileAccess(dir.Win("gauges1"), true), shell::ProgramEnded);
    EXPECT_EQ(ui.Last().text.rfind("Couldn't  write to " + dir.Win("gauges1"), 0), 0u);
}

using ShareFiles = ShellFixture;

TEST_F(ShareFiles, WriteReadAndFailures) {
    ::setenv("SKYREND_SHARES", dir.Native("shares").c_str(), 1);
    std::filesystem::create_directories(dir.Native("shares/host1/Avionel/FMS"));
    shell::G().Fmc.FMC = "host1";
    modMain::WriteFmsShareFile("ND_MODE", "3");
    EXPECT_EQ(ReadFile(dir.Native("shares/host1/Avionel/FMS/ND_MODE")), "3\r\n");
    EXPECT_EQ(modMain::ReadFmsShareFile("ND_MODE"), "3");
    modMain::WriteFmsShareFile("ND_MODE", "12,5");
    EXPECT_EQ(modMain::ReadFmsShareFile("ND_MODE"), "12");
    EXPECT_EQ(modMain::ReadFmsShareFile("nothing"), "");
    // Names that would leave the share are refused.
    modMain::WriteFmsShareFile("..\\escape", "1");
    EXPECT_FALSE(std::filesystem::exists(dir.Native("shares/host1/Avionel/escape")));
    // No temporary files stay behind.
    size_t entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Native("shares/host1/Avionel/FMS"))) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);

    shell::G().Fmc.FMC = "";
    EXPECT_EQ(modMain::ReadFmsShareFile("ND_MODE"), "");
    shell::G().Fmc.FMC = "hostX";  // no such share: the write is lost quietly
    EXPECT_NO_THROW(modMain::WriteFmsShareFile("ND_MODE", "1"));
    ::unsetenv("SKYREND_SHARES");
}

TEST(PollMessage, IsCappedByDroppingWholeOldTokens) {
    shell::ResetGlobals();
    shell::G().ClientPort = 5005;
    shell::G().PollMessage = shell::PollPrefix();
    EXPECT_EQ(shell::G().PollMessage, "p5");
    for (int i = 0; i < 1000; ++i) shell::AppendPollMessage("A 12 " + std::to_string(i) + " ");
    const std::string& msg = shell::G().PollMessage;
    EXPECT_LE(msg.size(), shell::kPollMessageLimit);
    EXPECT_EQ(msg.substr(0, 4), "p5A ");
    EXPECT_EQ(msg.substr(msg.size() - 9), "A 12 999 ");
    shell::ResetGlobals();
}

}  // namespace
