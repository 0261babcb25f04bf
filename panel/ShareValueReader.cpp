#include "panel/ShareValueReader.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/vb/FileIO.h"

namespace panel {

// One background read; the reader thread and the panel share it.
struct ShareValueReader::Job {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::string value;
};

ShareValueReader::ShareValueReader() : read_(&ShareValueReader::ReadFirstValue) {}

ShareValueReader::ShareValueReader(ReadFunction read) : read_(std::move(read)) {}

// A read still hanging on a dead share keeps its job alive by itself and ends on its own.
ShareValueReader::~ShareValueReader() = default;

std::string ShareValueReader::ReadFirstValue(const std::string& nativePath) {
    try {
        vb::ListReader reader = vb::ListReader::FromFile(nativePath);
        if (reader.Eof()) return "";
        return reader.InputString();
    } catch (...) {
        return "";
    }
}

std::string ShareValueReader::Poll(const std::string& nativePath, uint32_t nowMs) {
    if (nativePath != path_) {
        path_ = nativePath;
        value_.clear();
        job_.reset();
        everStarted_ = false;
        timedOut_ = false;
    }
    if (path_.empty()) return "";
    if (job_) {
        std::unique_lock lock(job_->mutex);
        if (job_->finished) {
            value_ = job_->value;
            timedOut_ = false;
            lock.unlock();
            job_.reset();
        } else if (nowMs - startedAt_ >= kTimeoutMs) {
            // The share does not answer: the value is unknown until a read comes back.
            value_.clear();
            timedOut_ = true;
        }
    }
    if (!job_ && (!everStarted_ || nowMs - startedAt_ >= kRefreshMs)) {
        auto job = std::make_shared<Job>();
        job_ = job;
        startedAt_ = nowMs;
        everStarted_ = true;
        std::thread([job, path = path_, read = read_] {
            std::string v = read(path);
            std::lock_guard lock(job->mutex);
            job->value = std::move(v);
            job->finished = true;
            job->done.notify_all();
        }).detach();
    }
    return value_;
}

void ShareValueReader::WaitForRead(uint32_t ms) {
    if (!job_) return;
    std::unique_lock lock(job_->mutex);
    job_->done.wait_for(lock, std::chrono::milliseconds(ms), [&] { return job_->finished; });
}

}  // namespace panel
