#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/ipc/Ipc.h"

namespace win32 {
class MessageLoop;
}

namespace simlink {

// The thread that waits on the simulator, so that the program's own thread never does. It runs
// one job at a time: the job does the blocking send and keeps to what it was handed (it never
// reads or writes program state); when it returns, its completion is posted to the message loop
// that started it, and only there does anything act on the outcome. Notes the job posts on the
// way (a send that failed) go the same way, in order, before the completion.
class LinkThread {
  public:
    // Runs on the link thread; the interrupt is raised when the job is abandoned, and every
    // wait of the job must end on it.
    using Job = std::function<void(const ipc::Interrupt&)>;
    using Call = std::function<void()>;

    LinkThread();
    // Abandons a job still running and ends the thread.
    ~LinkThread();
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    // Hands the job to the thread; done runs on loop once the job has returned. False (and
    // nothing runs) while an earlier job's completion has not run yet.
    bool Run(Job job, win32::MessageLoop& loop, Call done);
    // From the job: posts a note to the job's loop (dropped when the job is abandoned, also when
    // it is posted after the abandon).
    void Note(Call note);
    // From a job's start until its completion ran on the loop, or until it was abandoned.
    bool Busy() const { return busy_; }
    // Ends the job in hand at once and waits until it has returned: neither its notes still
    // to come nor its completion run. Nothing when no job is in hand.
    void Abandon();

  private:
    struct Shared;
    void Serve();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    // Loop side only.
    bool busy_ = false;
};

}  // namespace simlink
