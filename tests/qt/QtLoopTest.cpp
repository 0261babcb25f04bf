/*
 * Runs the Qt message loop against real timers, a pipe and a second thread, then checks two plain
 * conversions: Windows file filters to Qt's form and Qt keys to virtual-key codes. The loop tests
 * set up their sources first and then pump events until a condition holds or the rounds run out,
 * so a callback that does not come ends in a failed expectation and not in a hang.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "QtTestApp.h"
#include "platform/qt/QtKeys.h"
#include "platform/qt/QtMessageLoop.h"
#include "platform/qt/QtUiService.h"

namespace {

TEST(QtMessageLoopTest, TimersPostedCallsAndDescriptorsRunOnQtsLoop) {
    TestApp();
    qtviews::QtMessageLoop loop;
    // Only the address matters: with the number beside it, it identifies the timer.
    int owner = 0;
    int ticks = 0;
    loop.SetTimer(&owner, 0, 10, [&] {
        // The timer kills itself from inside its own callback; the count must then stop at exactly
        // 3.
        if (++ticks == 3) loop.KillTimer(&owner, 0);
    });
    bool posted = false;
    loop.Post([&] { posted = true; });
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    loop.WatchFd(fds[0], [&] {
        char buf[16];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0) got.append(buf, static_cast<size_t>(n));
    });
    ASSERT_EQ(write(fds[1], "ab", 2), 2);

    PumpUntil([&] { return ticks >= 3 && posted && got == "ab"; });
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(loop.HasTimer(&owner, 0));
    EXPECT_TRUE(posted);
    EXPECT_EQ(got, "ab");
    // Unwatched before it is closed, because the system may give the same descriptor number to the
    // next file opened.
    loop.UnwatchFd(fds[0]);
    close(fds[0]);
    close(fds[1]);
}

// The link thread hands its answers to the loop: calls posted from another thread run on the
// loop's own thread, in the order posted.
TEST(QtMessageLoopTest, CallsPostedFromAnotherThreadRunOnTheLoopInOrder) {
    TestApp();
    qtviews::QtMessageLoop loop;
    const std::thread::id loopThread = std::this_thread::get_id();
    std::vector<int> order;
    bool onLoopThread = true;
    std::thread poster([&] {
        for (int i = 0; i < 50; ++i)
            loop.Post([&, i] {
                order.push_back(i);
                onLoopThread = onLoopThread && std::this_thread::get_id() == loopThread;
            });
    });
    // All 50 calls are posted before the loop gets to run, so Post must not wait for its call. The
    // vector needs no lock, as the calls that fill it are expected on this thread.
    poster.join();
    PumpUntil([&] { return order.size() == 50; });
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_TRUE(onLoopThread);
}

TEST(QtMessageLoopTest, DoEventsRunsOtherTimersInsideARunningOne) {
    TestApp();
    qtviews::QtMessageLoop loop;
    int owner = 0;
    int inner = 0;
    bool done = false;
    loop.SetTimer(&owner, 1, 5, [&] { ++inner; });
    loop.SetTimer(&owner, 2, 5, [&] {
        // Kills itself first, so that the events pumped below cannot start this callback again
        // within itself.
        loop.KillTimer(&owner, 2);
        // A wait that pumps, as the link start's readiness loop does.
        for (int i = 0; i < 200 && inner < 2; ++i) {
            loop.DoEvents();
            usleep(2000);
        }
        done = true;
    });
    PumpUntil([&] { return done; });
    EXPECT_GE(inner, 2);
    // The first timer is still running and its callback refers to locals of this test.
    loop.KillTimersOf(&owner);
}

TEST(QtFileFilterTest, WindowsFiltersBecomeQtFilters) {
    TestApp();
    struct Case {
        std::string windows;
        const char* qt;
    };
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs. Semicolons between patterns become spaces, a lone *.*
    // becomes *, and panel*.* stays as it is.
    const Case cases[] = {
        {"PNG (*.png)\0*.png\0JPG (*.jpg)\0*.jpg\0All Files (*.*)\0*.*\0"s,
         "PNG (*.png);;JPG (*.jpg);;All Files (*)"},
        {"Images\0*.bmp;*.gif\0"s, "Images (*.bmp *.gif)"},
        {"Panel files\0panel*.*\0"s, "Panel files (panel*.*)"},
        {""s, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qtviews::QtFileFilter(c.windows), c.qt) << c.qt;
}

TEST(QtKeysTest, QtKeysMapToVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        int16_t vk;
    };
    // Keypad 5 differs from the 5 of the top row, and a shifted character gives the code of its
    // key: the exclamation mark gives 49, the key of the 1.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},          {Qt::Key_7, Qt::NoModifier, 55},
        {Qt::Key_F1, Qt::NoModifier, 112},        {Qt::Key_F12, Qt::NoModifier, 123},
        {Qt::Key_Return, Qt::NoModifier, 13},     {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Left, Qt::NoModifier, 37},       {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Control, Qt::NoModifier, 17},    {Qt::Key_5, Qt::KeypadModifier, 0x65},
        {Qt::Key_Plus, Qt::KeypadModifier, 0x6B}, {Qt::Key_Semicolon, Qt::NoModifier, 186},
        {Qt::Key_Exclam, Qt::ShiftModifier, 49},  {Qt::Key_BracketLeft, Qt::NoModifier, 219},
    };
    for (const Case& c : cases) EXPECT_EQ(qtviews::VirtualKey(c.key, c.mods), c.vk) << c.key;
    // Shift counts 1 and Alt 4, which makes 5.
    EXPECT_EQ(qtviews::ShiftMask(Qt::ShiftModifier | Qt::AltModifier), 5);
}

}  // namespace
