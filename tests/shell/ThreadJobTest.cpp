// A job on a thread of its own: its result is taken once, a job that throws gives what it
// gives when it fails, and the asker may stop waiting on one that hangs.
#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

#include "shell/ThreadJob.h"

namespace {

using shell::ThreadJob;

TEST(ThreadJob, TheResultIsTakenOnceAndASecondTakeSaysItWasTaken) {
    auto job = ThreadJob<std::string>::Start([] { return std::string("look"); });
    ASSERT_TRUE(job->Wait(10000));
    EXPECT_FALSE(job->Taken());
    EXPECT_EQ(job->Take(), "look");
    EXPECT_TRUE(job->Taken());
    // Not the emptied string the first take left behind.
    EXPECT_EQ(job->Take(), std::nullopt);
    EXPECT_TRUE(job->Finished());
}

TEST(ThreadJob, AJobThatThrowsGivesWhatItGivesWhenItFails) {
    auto job = ThreadJob<std::string>::Start(
        []() -> std::string { throw std::runtime_error("share gone"); }, "nothing found");
    ASSERT_TRUE(job->Wait(10000));
    EXPECT_EQ(job->Take(), "nothing found");
}

// The gate holds the job the way a share that does not answer holds a file call: the asker
// is told "not yet" as often as it asks, and the result comes once the gate opens.
TEST(ThreadJob, AHangingJobLeavesTheAskerFreeAndComesBackLater) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    auto job = ThreadJob<int>::Start([open] {
        open.wait();
        return 7;
    });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(job->Finished());
        EXPECT_EQ(job->Take(), std::nullopt);
        EXPECT_FALSE(job->Taken()) << "still under way, not taken";
    }
    gate.set_value();
    ASSERT_TRUE(job->Wait(10000));
    EXPECT_EQ(job->Take(), 7);
}

}  // namespace
