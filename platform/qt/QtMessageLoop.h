#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "platform/win32/LoopCore.h"
#include "platform/win32/MessageLoop.h"

class QSocketNotifier;

namespace qtviews {

// The program's message loop on Qt's: window timers run from one QTimer set to the next due
// moment, posted calls are queued to the Qt event loop, watched descriptors are socket
// notifiers. DoEvents processes Qt's pending events and whatever of ours is due, so timers run
// inside modal dialogs and nested pumps as they do on Windows. An exception that escapes a
// callback is written to standard error and the loop goes on.
class QtMessageLoop : public QObject, public win32::MessageLoop {
  public:
    QtMessageLoop();
    ~QtMessageLoop() override;

    void SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                  Callback callback) override;
    bool KillTimer(const void* owner, TimerId id) override;
    void KillTimersOf(const void* owner) override;
    bool HasTimer(const void* owner, TimerId id) const override;
    void Post(Callback call) override;
    void WatchFd(int fd, Callback onReady) override;
    void UnwatchFd(int fd) override;
    void DoEvents() override;
    void DoWindowEvents() override;
    std::uint32_t TickCount() const override;
    void Sleep(std::uint32_t ms) override;
    int Run() override;
    void Quit(int code = 0) override;

  private:
    std::uint64_t NowMs() const;
    void Reschedule();
    void RunTimers();
    void RunPosted();

    struct Watch {
        std::unique_ptr<QSocketNotifier> notifier;
        std::shared_ptr<Callback> callback;
        std::shared_ptr<bool> running;
    };

    win32::LoopCore core_;
    QElapsedTimer clock_;
    QTimer wake_;
    std::map<int, Watch> watches_;
    // Inside DoWindowEvents: our timers and posted calls wait.
    bool windowEventsOnly_ = false;
};

}  // namespace qtviews
