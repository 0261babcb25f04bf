#pragma once
// Reads a one-value file of a share (the FMC share's "STEP"), or asks the share something
// else, off the interface thread: a read that hangs on a dead network share never holds up the
// panel. The file is named as the share names it ("\\HOST\Avionel\FMS\STEP"): working out
// where that is on this PC looks at the share too, so that happens on the reader's thread as
// well. The caller asks on every tick; a read runs in the background at most every refresh
// period, one at a time, and the latest value read is kept. A read that has not finished
// within the time-out leaves the value unknown (empty).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/ThreadJob.h"

namespace panel {

class ShareValueReader {
  public:
    // What a read gives for the file as the share names it; by default the first value of a
    // one-value file.
    using ReadFunction = std::function<std::string(const std::string& sharePath)>;
    ShareValueReader();
    explicit ShareValueReader(ReadFunction read);
    ~ShareValueReader();
    ShareValueReader(const ShareValueReader&) = delete;
    ShareValueReader& operator=(const ShareValueReader&) = delete;

    // The latest value of the file (empty when unknown or unreadable), starting a fresh read
    // when the last one is older than the refresh period. nowMs is the loop's tick count. A
    // path of "" clears the value.
    std::string Poll(const std::string& sharePath, uint32_t nowMs);
    // Waits up to ms for a running read to finish (tests).
    void WaitForRead(uint32_t ms);
    // The last read did not come back within the time-out (the share does not answer).
    bool TimedOut() const { return timedOut_; }

    static constexpr uint32_t kRefreshMs = 500;
    static constexpr uint32_t kTimeoutMs = 2000;

    // The first value of a one-value file as Basic's Input # reads it; "" on any failure.
    static std::string ReadFirstValue(const std::string& nativePath);

  private:
    ReadFunction read_;
    std::shared_ptr<shell::ThreadJob<std::string>> job_;
    std::string path_;
    std::string value_;
    uint32_t startedAt_ = 0;
    bool everStarted_ = false;
    bool timedOut_ = false;
};

}  // namespace panel
