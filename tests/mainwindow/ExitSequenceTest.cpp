// The exit is one sequence, whatever happens while it runs: the link stops first, every save runs
// though the one before it failed, and the failures are said at the end in one box (in the log
// only when a signal asked for the exit, at a logout where nobody answers a box). The boxes here
// let the loop run while they are open, as real ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/modClientStart.h"
#include "platform/win32/ExitSignals.h"
#include "platform/win32/FileReplace.h"
#include "tests/mainwindow/LinkedProgram.h"
#include "tests/mainwindow/LoopingBoxes.h"

namespace {

namespace fs = std::filesystem;

class ExitSequence : public shelltest::LinkedProgram {
  protected:
    void SetUp() override {
        LinkedProgram::SetUp();
        ASSERT_TRUE(RunStart());
        ASSERT_TRUE(linktest::SettleStart(loop));
        ASSERT_TRUE(linktest::Tick(loop));
        // A change the exit writes to Flaps.cfg.
        Main().txtflaps.SetText("0,2,10,20");
        // Were the link still running, its next exchange would fail at once and give up soon.
        LinkTiming& t = simlink::Link().Timing;
        t.sendTimeoutMs = 200;
        t.sends = 3;
        t.retryPauseMs = 20;
    }
    // While a box is open: the loop runs as the user reads it, for 4 s on the test's clock. The
    // link has no exchange in hand, so nothing of it can come in from its thread, and starts
    // none: whatever of it would still tick or give up does so on the loop's clock.
    void RunTheLoopAWhile() {
        EXPECT_FALSE(simlink::Link().ExchangeInFlight());
        for (int i = 0; i < 40; ++i) {
            loop.Advance(100);
            loop.DoEvents();
            EXPECT_FALSE(simlink::Link().ExchangeInFlight()) << "after " << (i + 1) * 100 << " ms";
        }
    }
    // Runs the exit; its status, -1 when it did not end the program.
    template <class F>
    int ExitStatus(F&& exit) {
        try {
            exit();
        } catch (const shell::ProgramEnded& e) {
            return e.code;
        }
        return -1;
    }
    std::vector<std::string> Failures() const {
        return {"Save position: " + dir.Native("FMS/plan.cfg") + " could not be saved (disk full)",
                "Save flaps: " + dir.Native("Cockpits/Generic/Flaps.cfg") +
                    " could not be saved (disk full)",
                "Save config: " + dir.Native("Avionel.ini") + " could not be saved (disk full)"};
    }
    shelltest::LoopingBoxes boxes;
    win32::UiScope boxScope{boxes};
};

// Exit onto a full disk while the simulator has gone: every save is tried, temp.mdb goes and
// "Quit" is logged before the one box that names all three failures; the link, stopped first,
// neither ticks nor gives up inside that box.
TEST_F(ExitSequence, EverySaveRunsBeforeTheOneBoxAndTheLinkStaysStill) {
    server.Stop();
    std::vector<std::string> logAtTheBox;
    bool tempAtTheBox = true;
    boxes.whileOpen = [&](const win32::ScriptedUi::Shown&) {
        logAtTheBox = LogLines();
        tempAtTheBox = fs::exists(dir.Native("FMS/db/temp.mdb"));
        RunTheLoopAWhile();
    };
    int status = -1;
    {
        win32::FileFaults f;
        f.writeLimit = 0;
        win32::FileFaultScope full(f);
        status = ExitStatus([&] { Main().cmdExit.UserClick(); });
    }
    EXPECT_EQ(status, 1);
    ASSERT_EQ(boxes.History().size(), 1u) << boxes.Last().title << ": " << boxes.Last().text;
    EXPECT_EQ(boxes.History()[0].title, "File error");
    const std::vector<std::string> failures = Failures();
    EXPECT_EQ(boxes.History()[0].text, failures[0] + "\r\n" + failures[1] + "\r\n" + failures[2]);
    for (const std::string& line : failures)
        EXPECT_NE(std::find(logAtTheBox.begin(), logAtTheBox.end(), line), logAtTheBox.end())
            << line;
    ASSERT_FALSE(logAtTheBox.empty());
    EXPECT_EQ(logAtTheBox.back(), "Quit");
    EXPECT_FALSE(tempAtTheBox);
    EXPECT_FALSE(simlink::Link().ExchangeInFlight());
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("Process error"), std::string::npos) << line;
}

// A logout's SIGTERM onto a full disk: nobody is there to answer a box, so none is shown; the
// failures are in the log, and the exit runs to its end with a failure status.
TEST_F(ExitSequence, ASignalsExitLogsItsFailuresAndShowsNoBox) {
    modClient::TakeExitSignals();
    int status = -1;
    {
        win32::FileFaults f;
        f.writeLimit = 0;
        win32::FileFaultScope full(f);
        ::raise(SIGTERM);
        status = ExitStatus([&] { loop.DoEvents(); });
    }
    win32::ReleaseExitSignals();
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(boxes.History().empty()) << boxes.Last().text;
    for (const std::string& line : Failures()) EXPECT_TRUE(Logged(line)) << line;
    EXPECT_EQ(LogLines().back(), "Quit");
    EXPECT_FALSE(fs::exists(dir.Native("FMS/db/temp.mdb")));
}

}  // namespace
