/*
 * Drives the timers and posted calls held in core_ from Qt's event loop. Each change to the timers
 * ends in Reschedule, which arms the one-shot wake_ for the earliest due moment; its timeout runs
 * what is due and arms it again. Posted calls wait in the core's queue until a queued invocation
 * brings RunPosted to the loop's thread. While DoWindowEvents runs, RunTimers and RunPosted return
 * at once, and it arranges their next turn before it leaves.
 */
#include "platform/qt/QtMessageLoop.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>

#include "platform/qt/Guarded.h"

namespace qtviews {

QtMessageLoop::QtMessageLoop() {
    clock_.start();
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&wake_, &QTimer::timeout, this, [this] { RunTimers(); });
}

QtMessageLoop::~QtMessageLoop() = default;

std::uint64_t QtMessageLoop::NowMs() const {
    return static_cast<std::uint64_t>(clock_.elapsed());
}

void QtMessageLoop::Reschedule() {
    std::optional<std::uint64_t> next = core_.NextDue();
    if (!next) {
        wake_.stop();
        return;
    }
    std::uint64_t now = NowMs();
    // The comparison comes first because the difference is unsigned and would wrap for a moment
    // already past. Due at 1500 with the clock at 1200 waits 300 ms; due at 1100 waits 0, the
    // loop's next turn.
    int wait = *next > now ? static_cast<int>(*next - now) : 0;
    wake_.start(wait);
}

void QtMessageLoop::RunTimers() {
    if (windowEventsOnly_) return;  // rescheduled when the window events are done
    Guarded([this] { core_.RunDueTimers(NowMs()); });
    // Callbacks may have set or killed timers, and wake_ fires once only, so it is armed afresh
    // here.
    Reschedule();
}

void QtMessageLoop::RunPosted() {
    if (windowEventsOnly_) return;  // woken again when the window events are done
    Guarded([this] { core_.RunPosted(); });
    Reschedule();
}

void QtMessageLoop::SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                             Callback callback) {
    core_.SetTimer(owner, id, periodMs, std::move(callback), NowMs());
    Reschedule();
}

bool QtMessageLoop::KillTimer(const void* owner, TimerId id) {
    bool had = core_.KillTimer(owner, id);
    Reschedule();
    return had;
}

void QtMessageLoop::KillTimersOf(const void* owner) {
    core_.KillTimersOf(owner);
    Reschedule();
}

bool QtMessageLoop::HasTimer(const void* owner, TimerId id) const {
    return core_.HasTimer(owner, id);
}

void QtMessageLoop::Post(Callback call) {
    // Safe from any thread: the core's queue is locked, the wake-up is a queued call.
    core_.Post(std::move(call));
    QMetaObject::invokeMethod(
        this, [this] { RunPosted(); }, Qt::QueuedConnection);
}

void QtMessageLoop::WatchFd(int fd, Callback onReady) {
    auto it = watches_.find(fd);
    // A descriptor already watched keeps its notifier: the connected lambda shares this function
    // object and finds the new callback in it.
    if (it != watches_.end()) {
        *it->second.callback = std::move(onReady);
        return;
    }
    Watch w;
    w.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    w.callback = std::make_shared<Callback>(std::move(onReady));
    w.running = std::make_shared<bool>(false);
    auto callback = w.callback;
    auto running = w.running;
    QObject::connect(w.notifier.get(), &QSocketNotifier::activated, this, [callback, running] {
        // A nested pump inside the callback must not call it again.
        if (*running) return;
        *running = true;
        auto keep = callback;
        Guarded([&] { (*keep)(); });
        *running = false;
    });
    watches_[fd] = std::move(w);
}

void QtMessageLoop::UnwatchFd(int fd) {
    auto it = watches_.find(fd);
    if (it == watches_.end()) return;
    // Deletion waits for the event loop, so the notifier is disabled now to stop further
    // activations.
    it->second.notifier->setEnabled(false);
    // The notifier may be the one whose signal is running: release it from the event loop.
    it->second.notifier.release()->deleteLater();
    watches_.erase(it);
}

void QtMessageLoop::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Guarded([this] {
        core_.RunPosted();
        core_.RunDueTimers(NowMs());
    });
    Reschedule();
}

void QtMessageLoop::DoWindowEvents() {
    if (windowEventsOnly_) return;
    windowEventsOnly_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::ExcludeSocketNotifiers);
    windowEventsOnly_ = false;
    // A wake-up that came meanwhile was swallowed: ask for the next turn again.
    if (core_.HasPosted())
        QMetaObject::invokeMethod(
            this, [this] { RunPosted(); }, Qt::QueuedConnection);
    // A timeout swallowed during the pump left the one-shot wake_ stopped; without this the timers
    // would stay silent.
    Reschedule();
}

std::uint32_t QtMessageLoop::TickCount() const {
    // Milliseconds since this loop was built, wrapping to 0 after 4294967295, about 49.7 days.
    return static_cast<std::uint32_t>(NowMs());
}

void QtMessageLoop::Sleep(std::uint32_t ms) {
    QThread::msleep(ms);
}

int QtMessageLoop::Run() {
    return QCoreApplication::exec();
}

void QtMessageLoop::Quit(int code) {
    QCoreApplication::exit(code);
}

}  // namespace qtviews
