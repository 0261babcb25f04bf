// Settings saves that meet a full disk, a write error half-way, a read-only file or folder: the
// user reads the failure in a box, status panel 2 and the log, and the stored files stay whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/win32/FileReplace.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace {

using shelltest::ReadFile;

class SettingsSaveFault : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        ASSERT_TRUE(RunStart());
    }
    void TearDown() override {
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    std::string Panel2() { return Main().sbStatusBar.PanelText(2); }
};

// Puts a file or folder's mode back however the test ends.
struct ModeGuard {
    std::string path;
    mode_t old;
    ModeGuard(std::string p, mode_t mode) : path(std::move(p)) {
        struct stat st;
        ::stat(path.c_str(), &st);
        old = st.st_mode & 07777;
        ::chmod(path.c_str(), mode);
    }
    ~ModeGuard() { ::chmod(path.c_str(), old); }
};

TEST_F(SettingsSaveFault, TheUserHearsOfAFailedSaveAndTheFileStaysWhole) {
    struct Case {
        const char* name;
        const char* reason;
        std::function<std::shared_ptr<void>()> arm;
    };
    const std::string folder = dir.Root();
    const std::string ini = dir.Native("Avionel.ini");
    auto seam = [](win32::FileFaults f) { return std::make_shared<win32::FileFaultScope>(f); };
    const std::vector<Case> cases = {
        {"full disk", "disk full",
         [&] {
             win32::FileFaults f;
             f.writeLimit = 0;
             return seam(f);
         }},
        {"full disk half-way", "disk full",
         [&] {
             win32::FileFaults f;
             f.writeLimit = ReadFile(ini).size() / 2;
             return seam(f);
         }},
        {"write error half-way", "write error",
         [&] {
             win32::FileFaults f;
             f.writeLimit = ReadFile(ini).size() / 2;
             f.writeError = EIO;
             return seam(f);
         }},
        {"read-only file", "permission denied",
         [&]() -> std::shared_ptr<void> { return std::make_shared<ModeGuard>(ini, 0444); }},
        {"read-only folder", "permission denied",
         [&]() -> std::shared_ptr<void> {
             // Permissions stop no write of the superuser: the file layer's seam stands in.
             if (::geteuid() == 0) {
                 win32::FileFaults f;
                 f.createError = EACCES;
                 return seam(f);
             }
             return std::make_shared<ModeGuard>(folder, 0555);
         }},
    };
    Main().SaveCfg();
    const std::string polling = Ini("Polling");
    int n = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string stored = ReadFile(ini);
        Main().txtPoll.SetText(std::to_string(++n));
        Main().sbStatusBar.SetPanelText(2, "");
        {
            auto armed = c.arm();
            Main().SaveCfg();
        }
        const std::string shown =
            "Save config: " + dir.Native("Avionel.ini") + " could not be saved (" + c.reason + ")";
        EXPECT_EQ(Panel2(), shown);
        EXPECT_TRUE(Logged(shown));
        EXPECT_EQ(ui.Last().text, shown);
        EXPECT_EQ(ReadFile(ini), stored);
        EXPECT_EQ(Ini("Polling"), polling);
    }
    // With the fault gone the next save stores the setting.
    Main().SaveCfg();
    EXPECT_EQ(Ini("Polling"), std::to_string(n));
}

// Each save of the exit that fails is said in a box naming the file, as this system writes
// paths, and the cause; the program then ends with a failure status. An exit whose saves all
// went through ends with 0.
TEST_F(SettingsSaveFault, AnExitOntoAFullDiskKeepsTheFlapsAndTheSettings) {
    const std::string flaps = ReadFile(dir.Native("Cockpits/Generic/Flaps.cfg"));
    const std::string ini = ReadFile(dir.Native("Avionel.ini"));
    Main().txtflaps.SetText("0,2,10,20");
    ui.Clear();
    int status = -1;
    {
        win32::FileFaults f;
        f.writeLimit = 3;
        win32::FileFaultScope scope(f);
        try {
            Main().cmdExit_Click();
        } catch (const shell::ProgramEnded& e) {
            status = e.code;
        }
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadFile(dir.Native("Cockpits/Generic/Flaps.cfg")), flaps);
    EXPECT_EQ(ReadFile(dir.Native("Avionel.ini")), ini);
    const std::vector<std::string> said = {
        "Save position: " + dir.Native("FMS/plan.cfg") + " could not be saved (disk full)",
        "Save flaps: " + dir.Native("Cockpits/Generic/Flaps.cfg") +
            " could not be saved (disk full)",
        "Save config: " + dir.Native("Avionel.ini") + " could not be saved (disk full)"};
    // One box, at the end, says every failure of the exit.
    ASSERT_EQ(ui.History().size(), 1u);
    EXPECT_EQ(ui.Last().title, "File error");
    EXPECT_EQ(ui.Last().text, said[0] + "\r\n" + said[1] + "\r\n" + said[2]);
    for (const std::string& line : said) EXPECT_TRUE(Logged(line)) << line;
    EXPECT_TRUE(Logged("Quit"));

    ASSERT_TRUE(RunStart());
    status = -1;
    try {
        Main().cmdExit_Click();
    } catch (const shell::ProgramEnded& e) {
        status = e.code;
    }
    EXPECT_EQ(status, 0);
}

}  // namespace
