// SIGTERM (a logout), SIGHUP (a lost session) and SIGINT (Ctrl+C) are the Exit command: a save
// under way when one comes is finished, then the full exit runs (settings saved, temp.mdb
// removed, "Quit" logged). A run ended in the middle of a save leaves a hidden scratch file,
// which the next start removes.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "platform/win32/ExitSignals.h"
#include "platform/win32/FileReplace.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ReadFile;
using shelltest::WriteFile;

class ExitSignal : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        modClient::TakeExitSignals();
    }
    void TearDown() override {
        win32::ReleaseExitSignals();
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    // The scratch files of saves in a folder.
    std::vector<std::string> Scratch(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Native(folder)))
            if (e.path().filename().string().rfind(".~", 0) == 0)
                names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(ExitSignal, EachSignalFinishesTheSaveUnderWayThenRunsTheExit) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        const std::string name = win32::ExitSignalName(signal);
        SCOPED_TRACE(name);
        ASSERT_TRUE(RunStart());
        const std::string polling = std::to_string(300 + signal);
        Main().txtPoll.SetText(polling);
        frmSetup& setup = forms::Forms::Get<frmSetup>();
        setup.txtPanelName.SetText("Saved through " + name);
        {
            // The signal comes while the panel file is half saved: written, not yet in place.
            win32::FileFaults f;
            f.beforeRename = [signal] { ::raise(signal); };
            win32::FileFaultScope during(f);
            setup.cmdOK.UserClick();
        }
        EXPECT_FALSE(Logged("Quit")) << "the exit waits for the loop";
        int status = -1;
        try {
            loop.DoEvents();
        } catch (const shell::ProgramEnded& e) {
            status = e.code;
        }
        EXPECT_EQ(status, 0);
        EXPECT_NE(ReadFile(dir.Native("Cockpits/Generic/panel1.ini"))
                      .find("Name=Saved through " + name + "\r\n"),
                  std::string::npos);
        EXPECT_TRUE(Scratch("Cockpits/Generic").empty());
        EXPECT_TRUE(Scratch("").empty());
        EXPECT_EQ(Ini("Polling"), polling);
        EXPECT_FALSE(fs::exists(dir.Native("FMS/db/temp.mdb")));
        const std::vector<std::string> lines = LogLines();
        const auto asked = std::find(lines.begin(), lines.end(), name + ": Exit");
        ASSERT_NE(asked, lines.end()) << testing::PrintToString(lines);
        EXPECT_NE(std::find(asked, lines.end(), "Exit"), lines.end());
        EXPECT_EQ(lines.back(), "Quit");
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Quit"), 1);
    }
}

// A logout while the start is still loading the main window, under a box of the start that
// runs the loop (here the loop runs from inside the load's first save, as a box there would run
// it): the exit keeps the main window's place as the settings give it, not the place of a
// window the start has not yet put there.
TEST_F(ExitSignal, ASignalWhileTheStartLoadsKeepsTheMainWindowsPlace) {
    bool underTheBox = false;
    int status = -1;
    win32::FileFaults f;
    f.beforeRename = [&] {
        if (underTheBox) return;
        underTheBox = true;
        ::raise(SIGTERM);
        // The program ends here; what the test's end of the program leaves running after it is
        // no part of the test.
        try {
            loop.DoEvents();
        } catch (const shell::ProgramEnded& e) {
            status = e.code;
        }
    };
    {
        win32::FileFaultScope during(f);
        RunStart();
    }
    ASSERT_TRUE(underTheBox);
    EXPECT_EQ(status, 0) << testing::PrintToString(LogLines());
    EXPECT_TRUE(Logged("SIGTERM: Exit"));
    EXPECT_EQ(Ini("MainTop"), "600");
    EXPECT_EQ(Ini("MainLeft"), "900");
}

// A run killed in the middle of a save left its scratch files; the next start removes them and
// says so, and leaves those of a process that still runs (another program saving now) and
// every file of another name.
TEST_F(ExitSignal, TheNextStartRemovesWhatACutOffSaveLeft) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = "." + std::to_string(gone) + "-0-0";
    const std::string alive = "." + std::to_string(::getppid()) + "-3-0";
    const std::vector<std::string> left = {
        dir.Native("Cockpits/Generic/.~panel1.ini" + dead),
        dir.Native(".~Avionel.ini" + dead),
        dir.Native("Cockpits/Generic/gauges1/.~Asi.ini" + dead),
    };
    const std::vector<std::string> kept = {
        dir.Native("Cockpits/Generic/.~panel2.ini" + alive),
        dir.Native("Cockpits/Generic/.~notes"),
        dir.Native("Cockpits/Generic/panel1.ini" + dead),
    };
    for (const std::string& f : left) WriteFile(f, "half a save");
    for (const std::string& f : kept) WriteFile(f, "someone's");
    ASSERT_TRUE(RunStart());
    for (const std::string& f : left) {
        EXPECT_FALSE(fs::exists(f)) << f;
        EXPECT_TRUE(Logged("Removed " + f + ", left by a save that did not finish")) << f;
    }
    for (const std::string& f : kept) EXPECT_EQ(ReadFile(f), "someone's") << f;
}

}  // namespace
