#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32/ManualLoop.h"
#include "platform/win32/SystemLoop.h"

namespace {

using win32::ManualLoop;

struct Owner {
    int unused = 0;
};

class Manual : public testing::Test {
  protected:
    // Records "name@time" for each callback.
    win32::MessageLoop::Callback Log(std::string name) {
        return [this, name] { log_.push_back(name + "@" + std::to_string(loop_.Now())); };
    }

    ManualLoop loop_;
    Owner a_, b_;
    std::vector<std::string> log_;
};

TEST_F(Manual, TimersFireInTimeOrderWithTheirPeriods) {
    loop_.SetTimer(&a_, 0, 60, Log("clock"));
    loop_.SetTimer(&b_, 0, 100, Log("panel"));
    loop_.Advance(300);
    EXPECT_EQ(log_, (std::vector<std::string>{"clock@60", "panel@100", "clock@120", "clock@180",
                                              "panel@200", "clock@240", "clock@300", "panel@300"}));
    EXPECT_EQ(loop_.TickCount(), 300u);
}

TEST_F(Manual, SettingAgainReplacesAndRestartsTheTimer) {
    loop_.SetTimer(&a_, 0, 100, Log("old"));
    loop_.Advance(50);
    loop_.SetTimer(&a_, 0, 100, Log("new"));
    loop_.SetTimer(&a_, 1, 0, Log("min"));  // a period of 0 is the 10 ms minimum
    loop_.Advance(100);
    EXPECT_EQ(log_, (std::vector<std::string>{"min@60", "min@70", "min@80", "min@90", "min@100",
                                              "min@110", "min@120", "min@130", "min@140", "new@150",
                                              "min@150"}));
}

TEST_F(Manual, KilledTimersAndTimersOfAGoneOwnerStop) {
    loop_.SetTimer(&a_, 0, 100, Log("a0"));
    loop_.SetTimer(&a_, 7, 100, Log("a7"));
    loop_.SetTimer(&b_, 0, 100, Log("b0"));
    // A one-shot: the callback kills its own timer.
    loop_.SetTimer(&b_, 1, 50, [this] {
        log_.push_back("once");
        loop_.KillTimer(&b_, 1);
    });
    loop_.Advance(100);
    EXPECT_TRUE(loop_.KillTimer(&a_, 7));
    EXPECT_FALSE(loop_.KillTimer(&a_, 7));
    loop_.Advance(100);
    loop_.KillTimersOf(&a_);
    EXPECT_FALSE(loop_.HasTimer(&a_, 0));
    EXPECT_TRUE(loop_.HasTimer(&b_, 0));
    loop_.Advance(100);
    EXPECT_EQ(log_, (std::vector<std::string>{"once", "a0@100", "a7@100", "b0@100", "a0@200",
                                              "b0@200", "b0@300"}));
}

TEST_F(Manual, PostedCallsRunOnceInOrder) {
    loop_.Post(Log("first"));
    loop_.Post([this] {
        log_.push_back("second");
        loop_.Post(Log("posted by second"));
    });
    loop_.DoEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"first@0", "second"}));
    loop_.DoEvents();
    loop_.DoEvents();
    EXPECT_EQ(log_.size(), 3u);
    EXPECT_EQ(log_.back(), "posted by second@0");

    // A call that pumps the loop (a message box) runs what was posted before what it posts.
    log_.clear();
    loop_.Post([this] {
        loop_.Post(Log("posted inside"));
        loop_.DoEvents();
        log_.push_back("box closed");
    });
    loop_.Post(Log("posted before"));
    loop_.DoEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"posted before@0", "posted inside@0", "box closed"}));
}

TEST_F(Manual, ATimerIsNotReenteredFromItsOwnDoEvents) {
    int depth = 0, maxDepth = 0, ticks = 0;
    loop_.SetTimer(&a_, 0, 100, [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        // Waiting inside the tick, as a blocking wait with DoEvents does.
        loop_.Sleep(500);
        loop_.DoEvents();
        --depth;
    });
    loop_.SetTimer(&b_, 0, 100, Log("other"));
    loop_.Advance(100);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(ticks, 1);
    // The other timer ran inside the wait, once, however long the wait was.
    EXPECT_EQ(log_, (std::vector<std::string>{"other@600"}));
}

TEST_F(Manual, ATimerStoppedAndRestartedInItsTickIsStillNotReentered) {
    int depth = 0, maxDepth = 0, ticks = 0;
    std::function<void()> tick = [&] {
        ++ticks;
        maxDepth = std::max(maxDepth, ++depth);
        // As a Timer control switched off and on again from its own Tick.
        loop_.KillTimer(&a_, 0);
        loop_.SetTimer(&a_, 0, 100, tick);
        loop_.Sleep(500);
        loop_.DoEvents();
        --depth;
    };
    loop_.SetTimer(&a_, 0, 100, tick);
    loop_.Advance(100);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(loop_.HasTimer(&a_, 0));
}

TEST_F(Manual, SleepMovesTheClockWithoutRunningAnything) {
    win32::LoopScope scope(loop_);
    loop_.SetTimer(&a_, 0, 100, Log("t"));
    loop_.Post(Log("p"));
    win32::Sleep(1000);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(win32::GetTickCount(), 1000u);
    // One due tick, not ten: missed ticks do not pile up.
    win32::DoEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"p@1000", "t@1000"}));
    loop_.Advance(100);
    EXPECT_EQ(log_.back(), "t@1100");
    // The same when the clock is moved on by Advance after a sleep.
    loop_.Sleep(1000);
    loop_.Advance(0);
    loop_.Advance(100);
    EXPECT_EQ(log_, (std::vector<std::string>{"p@1000", "t@1000", "t@1100", "t@2100", "t@2200"}));
}

TEST_F(Manual, WatchedDescriptorsAreCalledWhenReadable) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, fds), 0);
    std::vector<std::string> got;
    loop_.WatchFd(fds[0], [&] {
        char buf[64];
        ssize_t n = ::recv(fds[0], buf, sizeof buf, 0);
        got.emplace_back(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    });
    loop_.DoEvents();
    EXPECT_TRUE(got.empty());
    ASSERT_EQ(::send(fds[1], "hello", 5, 0), 5);
    loop_.Advance(10);
    EXPECT_EQ(got, std::vector<std::string>{"hello"});
    loop_.UnwatchFd(fds[0]);
    ASSERT_EQ(::send(fds[1], "again", 5, 0), 5);
    loop_.DoEvents();
    EXPECT_EQ(got.size(), 1u);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(Manual, RunsUntilQuit) {
    int ticks = 0;
    loop_.SetTimer(&a_, 0, 100, [&] {
        if (++ticks == 3) loop_.Quit(7);
    });
    EXPECT_EQ(loop_.Run(), 7);
    EXPECT_EQ(loop_.Now(), 300u);
    loop_.KillTimer(&a_, 0);
    EXPECT_EQ(loop_.Run(), 7);  // nothing left to do: returns at once
}

// A call posted from another thread waits for the loop's next turn, with the clock where it
// was; the test can wait for it without reading any clock.
TEST_F(Manual, ACallPostedFromAnotherThreadIsWaitedForAndRunsAtTheNextTurn) {
    EXPECT_FALSE(loop_.WaitForPosted(0));
    bool ran = false;
    std::thread poster([this, &ran] { loop_.Post([&ran] { ran = true; }); });
    ASSERT_TRUE(loop_.WaitForPosted(30000));
    poster.join();
    EXPECT_FALSE(ran);
    const uint64_t now = loop_.Now();
    loop_.DoEvents();
    EXPECT_TRUE(ran);
    EXPECT_EQ(loop_.Now(), now);
    EXPECT_FALSE(loop_.WaitForPosted(0));
}

TEST(SystemLoop, RunsTimersAndCallsPostedFromOtherThreads) {
    win32::SystemLoop loop;
    Owner owner;
    int ticks = 0;
    loop.SetTimer(&owner, 1, 10, [&] {
        if (++ticks == 2) {
            loop.KillTimer(&owner, 1);
            std::thread([&loop] { loop.Post([&loop] { loop.Quit(3); }); }).detach();
        }
    });
    EXPECT_EQ(loop.Run(), 3);
    EXPECT_EQ(ticks, 2);
}

}  // namespace
