#pragma once
// One piece of work run on a thread of its own and its result, shared by the thread and the
// one who asked for it: the asker may stop waiting and look again later, and a thread that
// hangs (a file call on a share that does not answer) keeps the job alive by itself.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace shell {

template <typename T>
class ThreadJob {
  public:
    // Runs work on a detached thread; what it throws leaves the result as it was made (T{}).
    static std::shared_ptr<ThreadJob> Start(std::function<T()> work, T ifFailed = T{}) {
        auto job = std::make_shared<ThreadJob>();
        std::thread([job, work = std::move(work), ifFailed = std::move(ifFailed)]() mutable {
            T result = std::move(ifFailed);
            try {
                result = work();
            } catch (const std::exception&) {
                // A job that fails as a whole gives what it gives when it fails.
            }
            std::lock_guard lock(job->mutex_);
            job->result_ = std::move(result);
            job->finished_ = true;
            job->done_.notify_all();
        }).detach();
        return job;
    }
    bool Finished() {
        std::lock_guard lock(mutex_);
        return finished_;
    }
    // Waits up to ms; true when the job has come back.
    bool Wait(uint32_t ms) {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return finished_; });
    }
    // The result once the job has come back, once: a second Take() gives nothing, and
    // Taken() tells that apart from a job still under way (a moved-from result is no result).
    std::optional<T> Take() {
        std::lock_guard lock(mutex_);
        if (!finished_ || taken_) return std::nullopt;
        taken_ = true;
        return std::move(result_);
    }
    bool Taken() {
        std::lock_guard lock(mutex_);
        return taken_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool taken_ = false;
    T result_{};
};

}  // namespace shell
