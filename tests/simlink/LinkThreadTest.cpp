// The link thread alone, on a manual loop: a job's notes and its completion run on the loop, in
// order, and none of them runs once the job was abandoned, whenever the job posts them and
// whatever the loop does meanwhile. The jobs here wait on the interrupt or on a gate the test
// opens, so the order of events is the test's, never a thread's timing.
#include "simlink/LinkThread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/ManualLoop.h"

namespace {

using simlink::LinkThread;

// A door the job waits at until the test opens it (or the job is abandoned), and the test's
// wait until the job has come to it.
class Gate {
  public:
    // The job: arrives, and waits until opened; false when abandoned meanwhile.
    bool Pass(const ipc::Interrupt& interrupt) {
        {
            std::lock_guard lock(mutex_);
            ++arrived_;
        }
        changed_.notify_all();
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (opened_ >= arrived_) return true;
            }
            if (!interrupt.Wait(10)) return false;
        }
    }
    // The test: waits (a generous bound, never a duration) until the job stands at the gate
    // for the nth time.
    bool AwaitArrival(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return arrived_ >= n; });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        ++opened_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int opened_ = 0;
};

class LinkThreadTest : public ::testing::Test {
  protected:
    // Runs what the loop has, waiting (in real time, bounded) for a call the thread posts.
    void RunPosted() {
        while (loop.WaitForPosted(200)) loop.DoEvents();
    }
    win32::ManualLoop loop;
    std::vector<std::string> ran;
};

// A send that fails just as the link is abandoned posts its note after Abandon: it belongs to
// the abandoned job and never runs, not even before the next job begins.
TEST_F(LinkThreadTest, ANoteAfterAbandonNeverRuns) {
    LinkThread thread;
    Gate gate;
    ASSERT_TRUE(thread.Run(
        [&](const ipc::Interrupt& interrupt) {
            gate.Pass(interrupt);  // ends on the abandon
            thread.Note([&] { ran.push_back("note of the abandoned job"); });
        },
        loop, [&] { ran.push_back("completion of the abandoned job"); }));
    ASSERT_TRUE(gate.AwaitArrival(1));
    thread.Abandon();
    EXPECT_FALSE(thread.Busy());
    RunPosted();
    loop.DoEvents();
    EXPECT_TRUE(ran.empty()) << ran.front();

    // The next job's own note and completion run.
    ASSERT_TRUE(
        thread.Run([&](const ipc::Interrupt&) { thread.Note([&] { ran.push_back("note"); }); },
                   loop, [&] { ran.push_back("done"); }));
    while (thread.Busy()) {
        ASSERT_TRUE(loop.WaitForPosted(30000));
        loop.DoEvents();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"note", "done"}));
}

// Abandoned between two sends: the first send's note, already on the loop, does not run after
// the abandon, nothing of the second send comes, and the thread takes the next job at once.
TEST_F(LinkThreadTest, AbandonBetweenSendsLeavesNothingOfTheJob) {
    LinkThread thread;
    Gate gate;
    ASSERT_TRUE(thread.Run(
        [&](const ipc::Interrupt& interrupt) {
            thread.Note([&] { ran.push_back("send 1 failed"); });
            if (!gate.Pass(interrupt)) return;  // the pause between the sends
            thread.Note([&] { ran.push_back("send 2 failed"); });
        },
        loop, [&] { ran.push_back("completion"); }));
    ASSERT_TRUE(gate.AwaitArrival(1));
    // The first note is on the loop, not yet run.
    ASSERT_TRUE(loop.WaitForPosted(30000));
    thread.Abandon();
    gate.Open();
    RunPosted();
    loop.DoEvents();
    EXPECT_TRUE(ran.empty()) << ran.front();
    EXPECT_FALSE(thread.Busy());

    bool second = false;
    ASSERT_TRUE(thread.Run([](const ipc::Interrupt&) {}, loop, [&] { second = true; }));
    while (!second) {
        ASSERT_TRUE(loop.WaitForPosted(30000));
        loop.DoEvents();
    }
    EXPECT_TRUE(ran.empty());
}

// The link thread ends with its owner while a job waits on the simulator: the wait is broken
// off, the destructor returns, and nothing of the job runs on the loop after it.
TEST_F(LinkThreadTest, TheDestructorEndsAJobInFlight) {
    auto thread = std::make_unique<LinkThread>();
    Gate gate;
    bool abandoned = false;
    LinkThread* raw = thread.get();
    ASSERT_TRUE(thread->Run(
        [&](const ipc::Interrupt& interrupt) {
            abandoned = !gate.Pass(interrupt);
            raw->Note([&] { ran.push_back("note"); });
        },
        loop, [&] { ran.push_back("completion"); }));
    ASSERT_TRUE(gate.AwaitArrival(1));
    thread.reset();
    EXPECT_TRUE(abandoned);
    RunPosted();
    loop.DoEvents();
    EXPECT_TRUE(ran.empty()) << ran.front();
}

// A job that has returned, its completion not yet run on the loop when its owner goes: the
// completion never runs.
TEST_F(LinkThreadTest, TheDestructorDropsACompletionStillOnTheLoop) {
    auto thread = std::make_unique<LinkThread>();
    ASSERT_TRUE(
        thread->Run([](const ipc::Interrupt&) {}, loop, [&] { ran.push_back("completion"); }));
    ASSERT_TRUE(loop.WaitForPosted(30000));
    thread.reset();
    loop.DoEvents();
    EXPECT_TRUE(ran.empty());
}

}  // namespace
