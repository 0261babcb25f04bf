#pragma once

#include <functional>
#include <utility>

namespace forms {

// One event of a control or form: the form's code installs its handler, the control raises it.
// A form handles each event once, so an event holds one handler; assigning replaces it.
template <class... A>
class Event {
  public:
    using Handler = std::function<void(A...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Event& operator=(Handler handler) {
        handler_ = std::move(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

    // Calls the handler, if any. A copy runs, so a handler may replace itself safely.
    void Invoke(A... args) const {
        if (!handler_) return;
        Handler h = handler_;
        h(std::forward<A>(args)...);
    }

  private:
    Handler handler_;
};

}  // namespace forms
