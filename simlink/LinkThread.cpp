#include "simlink/LinkThread.h"

#include "platform/win32/MessageLoop.h"

namespace simlink {

// What the loop side and the link thread share. Everything is read and written under the mutex;
// a completion or note carries the number of its own job (never the number in hand when it is
// posted, which an abandon has already moved on) and runs only while that job is still the one
// in hand, so that an abandoned job leaves no trace on the loop.
struct LinkThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    LinkThread* owner = nullptr;
    ipc::Interrupt interrupt;
    std::uint64_t current = 0;  // the job in hand
    std::uint64_t serving = 0;  // the job the thread runs (or ran last)
    Job job;                    // handed over, not yet taken up by the thread
    win32::MessageLoop* loop = nullptr;
    Call done;
    bool running = false;  // the thread is inside a job
    bool stop = false;
};

LinkThread::LinkThread() : shared_(std::make_shared<Shared>()) {
    shared_->owner = this;
}

LinkThread::~LinkThread() {
    Abandon();
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->changed.notify_all();
    thread_.join();
}

bool LinkThread::Run(Job job, win32::MessageLoop& loop, Call done) {
    if (busy_) return false;
    busy_ = true;
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->current;
        shared_->job = std::move(job);
        shared_->loop = &loop;
        shared_->done = std::move(done);
    }
    if (!thread_.joinable()) thread_ = std::thread([this] { Serve(); });
    shared_->changed.notify_all();
    return true;
}

void LinkThread::Note(Call note) {
    Shared& s = *shared_;
    std::uint64_t id;
    win32::MessageLoop* loop;
    {
        std::lock_guard lock(s.mutex);
        id = s.serving;
        loop = s.loop;
    }
    if (!loop) return;
    loop->Post([shared = shared_, id, note = std::move(note)] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->current != id) return;
        }
        note();
    });
}

void LinkThread::Abandon() {
    if (!busy_) return;
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    ++s.current;
    s.job = nullptr;
    s.done = nullptr;
    if (s.running) {
        s.interrupt.Raise();
        s.changed.wait(lock, [&] { return !s.running; });
        s.interrupt.Clear();
    }
    busy_ = false;
}

void LinkThread::Serve() {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.stop || s.job; });
        if (s.stop) return;
        Job job = std::move(s.job);
        s.job = nullptr;
        const std::uint64_t id = s.current;
        s.serving = id;
        s.running = true;
        lock.unlock();
        job(s.interrupt);
        lock.lock();
        s.running = false;
        if (id == s.current && s.loop) {
            s.loop->Post([shared = shared_, id] {
                Call done;
                {
                    std::lock_guard relock(shared->mutex);
                    if (shared->current != id) return;
                    done = std::move(shared->done);
                    shared->done = nullptr;
                }
                // Free before the completion runs: it may start the next exchange.
                shared->owner->busy_ = false;
                if (done) done();
            });
        }
        s.changed.notify_all();
    }
}

}  // namespace simlink
