#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32/LoopCore.h"
#include "platform/win32/MessageLoop.h"

namespace win32 {

// A loop on the real monotonic clock that waits in poll(); for programs without a toolkit
// (tools, servers) and the default until a program installs its own.
class SystemLoop : public MessageLoop {
  public:
    SystemLoop();
    ~SystemLoop() override;
    SystemLoop(const SystemLoop&) = delete;
    SystemLoop& operator=(const SystemLoop&) = delete;

    void SetTimer(const void* owner, TimerId id, std::uint32_t periodMs,
                  Callback callback) override;
    bool KillTimer(const void* owner, TimerId id) override;
    void KillTimersOf(const void* owner) override;
    bool HasTimer(const void* owner, TimerId id) const override;
    void Post(Callback call) override;
    void WatchFd(int fd, Callback onReady) override;
    void UnwatchFd(int fd) override;
    void DoEvents() override;
    std::uint32_t TickCount() const override;
    void Sleep(std::uint32_t ms) override;
    int Run() override;
    void Quit(int code = 0) override;

  private:
    std::uint64_t NowMs() const;
    void Wake();

    LoopCore core_;
    int wakeFd_ = -1;
    std::atomic<bool> quit_{false};
    int quitCode_ = 0;
};

}  // namespace win32
