#pragma once

#include <cstdint>
#include <functional>

namespace win32 {

// The one UI thread's loop: window timers, posted calls and watched file descriptors.
//
// A window timer is keyed by (owner, id): setting it again replaces it (the period restarts
// from now), KillTimer stops it, KillTimersOf stops every timer of an owner (a window's timers
// die with it). A timer whose callback is still running is not fired again from a nested
// DoEvents; posted calls run once, in the order posted.
class MessageLoop {
  public:
    using TimerId = std::uintptr_t;
    using Callback = std::function<void()>;

    virtual ~MessageLoop() = default;

    // A period of 0 is raised to the platform minimum of 10 ms.
    virtual void SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                          Callback callback) = 0;
    // Returns false when no such timer ran.
    virtual bool KillTimer(const void* owner, TimerId id) = 0;
    virtual void KillTimersOf(const void* owner) = 0;
    virtual bool HasTimer(const void* owner, TimerId id) const = 0;

    // Runs the call on the loop's thread at its next turn. Safe to call from any thread.
    virtual void Post(Callback call) = 0;

    // Calls onReady whenever the descriptor is readable (or has hung up / failed). One watch
    // per descriptor: watching it again replaces the callback.
    virtual void WatchFd(int fd, Callback onReady) = 0;
    virtual void UnwatchFd(int fd) = 0;

    // Runs, once each, the timers that are due, the posted calls and the ready descriptors.
    virtual void DoEvents() = 0;
    // Lets the windows repaint (and the window system's own events through) while the caller
    // blocks the thread on something that must not be re-entered: the loop's timers, posted
    // calls and watched descriptors wait, and so does the user's input.
    virtual void DoWindowEvents() {}

    // Milliseconds since an arbitrary start, wrapping like GetTickCount.
    virtual std::uint32_t TickCount() const = 0;
    // Blocks the thread; nothing of the loop runs meanwhile.
    virtual void Sleep(std::uint32_t ms) = 0;

    // Runs until Quit is called; returns Quit's code.
    virtual int Run() = 0;
    virtual void Quit(int code = 0) = 0;
};

// The loop the program runs on. Until SetLoop is called this is a process-wide SystemLoop.
MessageLoop& Loop();
// Installs a loop (not owned); nullptr goes back to the default one.
void SetLoop(MessageLoop* loop);

// Shorthands on the current loop.
std::uint32_t GetTickCount();
void Sleep(std::uint32_t ms);
void DoEvents();

// Installs a loop for a scope and puts the previous one back on exit (tests).
class LoopScope {
  public:
    explicit LoopScope(MessageLoop& loop);
    ~LoopScope();
    LoopScope(const LoopScope&) = delete;
    LoopScope& operator=(const LoopScope&) = delete;

  private:
    MessageLoop* previous_;
};

}  // namespace win32
