/*
 * Forwards the free functions to whichever loop one process-wide atomic pointer names; while that
 * is null, a SystemLoop built on first need stands in.
 */
#include "platform/win32/MessageLoop.h"

#include <atomic>

#include "platform/win32/SystemLoop.h"

namespace win32 {

namespace {

std::atomic<MessageLoop*>& Installed() {
    static std::atomic<MessageLoop*> loop{nullptr};
    return loop;
}

}  // namespace

MessageLoop& Loop() {
    if (MessageLoop* loop = Installed().load()) return *loop;
    static SystemLoop fallback;
    return fallback;
}

void SetLoop(MessageLoop* loop) {
    Installed().store(loop);
}

std::uint32_t GetTickCount() {
    return Loop().TickCount();
}
void Sleep(std::uint32_t ms) {
    Loop().Sleep(ms);
}
void DoEvents() {
    Loop().DoEvents();
}

// Saves the raw pointer rather than Loop(), so null is restored as null; nested scopes must end in
// reverse order.
LoopScope::LoopScope(MessageLoop& loop) : previous_(Installed().load()) {
    SetLoop(&loop);
}
LoopScope::~LoopScope() {
    SetLoop(previous_);
}

}  // namespace win32
