/*
 * Runs a message-loop timer keyed by the owning form and an id of its own. Changes of the interval
 * or enabled state and the loading of the form all lead to Restart, which checks the conditions
 * afresh and either arms the timer or stops it.
 */
#include "platform/forms/Timer.h"

#include <atomic>

#include "platform/forms/Form.h"
#include "platform/vb/Error.h"
#include "platform/win32/MessageLoop.h"

namespace forms {

namespace {
// Ids well away from the small ones the program's own SetTimer calls use on the same window.
std::atomic<uintptr_t> nextId{0x7000};
}  // namespace

// Counting up before use makes the first id 0x7001, and the atomic counter keeps ids distinct
// across threads.
Timer::Timer(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index), id_(++nextId) {}

Timer::~Timer() {
    Stop();
}

bool Timer::Running() const {
    Form* f = ParentForm();
    return f && win32::Loop().HasTimer(f, id_);
}

void Timer::SetInterval(int32_t ms) {
    if (ms < 0 || ms > 65535) vb::Raise(380, "Invalid property value");
    interval_ = ms;
    Restart();
}

void Timer::SetEnabled(bool v) {
    if (v == Enabled()) return;
    Control::SetEnabled(v);
    Restart();
}

void Timer::Restart() {
    Form* f = ParentForm();
    if (!f) return;
    if (!Enabled() || interval_ == 0 || !f->IsLoaded()) {
        Stop();
        return;
    }
    // The callback holds a bare this, so the destructor has to call Stop.
    win32::Loop().SetTimer(f, id_, static_cast<uint32_t>(interval_), [this] { Raise(Tick); });
}

void Timer::Stop() {
    if (Form* f = ParentForm()) win32::Loop().KillTimer(f, id_);
}

void Timer::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const Timer*>(&other)) interval_ = o->interval_;
}

void Timer::OnFormLoad() {
    Restart();
}

void Timer::OnFormUnload() {
    Stop();
}

}  // namespace forms
