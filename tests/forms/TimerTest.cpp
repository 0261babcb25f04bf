/*
 * Runs form timers against a clock the test moves by hand, so each tick falls at a known
 * millisecond. The fixture puts its loop in scope and publishes it through a file-level pointer;
 * forms built afterwards take that pointer and record tick times from it. Each test then advances
 * the clock and compares what the handlers recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/Controls.h"
#include "platform/win32/ManualLoop.h"

using namespace forms;

namespace {

// Forms::Get builds the form without arguments, so the loop reaches it through this pointer, which
// must be set before a form is constructed.
win32::ManualLoop* clockLoop = nullptr;

struct frmClock : Form {
    Timer tmrShow{this, "tmrShow"};
    Timer tmrKey{this, "tmrKey"};
    std::vector<uint64_t> shows;
    int keys = 0;
    win32::ManualLoop* loop = clockLoop;

    frmClock() : Form("frmClock") {
        tmrShow.SetInterval(100);
        tmrShow.Tick = [this] { shows.push_back(loop->Now()); };
        // A one-shot: the tick stops its own timer.
        tmrKey.SetInterval(50);
        tmrKey.Tick = [this] {
            ++keys;
            tmrKey.SetEnabled(false);
        };
    }
};

class TimerTest : public ::testing::Test {
  protected:
    win32::ManualLoop loop;
    win32::LoopScope scope{loop};
    void SetUp() override { clockLoop = &loop; }
};

TEST_F(TimerTest, RunsOnlyOnceItsFormIsLoaded) {
    frmClock f;
    loop.Advance(300);
    EXPECT_TRUE(f.shows.empty());
    f.Load();
    // Loading at 300 starts the period there: the clock ends at 650, so 400, 500 and 600 tick and
    // 700 does not.
    loop.Advance(350);
    EXPECT_EQ(f.shows, (std::vector<uint64_t>{400, 500, 600}));
}

TEST_F(TimerTest, EnabledAndIntervalRules) {
    frmClock f;
    f.Load();
    loop.Advance(150);  // shows at 100; key fired once at 50 and stopped itself
    EXPECT_EQ(f.keys, 1);
    EXPECT_FALSE(f.tmrKey.Running());

    // Enabling an enabled timer changes nothing: the next tick stays at 200.
    f.tmrShow.SetEnabled(true);
    loop.Advance(60);
    EXPECT_EQ(f.shows, (std::vector<uint64_t>{100, 200}));

    // A new interval restarts the period from now (210).
    f.tmrShow.SetInterval(100);
    // This stops at 305, past the old schedule's 300 but short of 310, so a tick here would mean
    // the period had not restarted.
    loop.Advance(95);
    EXPECT_EQ(f.shows.size(), 2u);
    loop.Advance(10);
    EXPECT_EQ(f.shows.back(), 310u);

    f.tmrShow.SetEnabled(false);
    f.tmrKey.SetEnabled(true);
    loop.Advance(500);
    EXPECT_EQ(f.shows.size(), 3u);
    EXPECT_EQ(f.keys, 2);

    f.tmrShow.SetEnabled(true);
    f.tmrShow.SetInterval(0);  // interval 0 stops it
    loop.Advance(500);
    EXPECT_EQ(f.shows.size(), 3u);
}

TEST_F(TimerTest, TimersDieWithTheirForm) {
    frmClock& f = Forms::Get<frmClock>();
    (void)f;
    Forms::Unload<frmClock>();
    loop.Advance(1000);
    Forms::ReleaseUnloaded();
    frmClock& again = Forms::Get<frmClock>();
    loop.Advance(100);
    EXPECT_EQ(again.shows.size(), 1u);
    Forms::UnloadAll();
}

}  // namespace
