#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/forms/Event.h"
#include "platform/forms/Form.h"
#include "platform/vb/Error.h"

namespace forms {

// A control array: controls of one name told apart by an index. Elements made with the form
// (Create) are its design-time elements; Load adds one at run time, taking over the appearance
// of the lowest element, hidden until shown; Unload removes a run-time element. Handlers are
// installed once for the whole array and receive the element's index, for elements made later
// too. Works for menu items as well.
template <class T>
class ControlArray {
  public:
    using Parent = typename T::ParentType;

    ControlArray(Parent* parent, std::string name) : parent_(parent), name_(std::move(name)) {}
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;

    // A design-time element (made with the form; it cannot be unloaded).
    T& Create(int16_t index) {
        T& c = Make(index);
        designTime_.push_back(index);
        return c;
    }
    // A design-time element in another container of the form (a frame).
    T& Create(int16_t index, Parent* parent) {
        T& c = Make(index, parent);
        designTime_.push_back(index);
        return c;
    }

    // Basic's Load: error 360 when the index is in use; error 340 for an index below 0.
    T& Load(int16_t index) {
        if (index < 0)
            vb::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        if (elements_.count(index)) vb::Raise(360, "Object already loaded");
        if (elements_.empty()) vb::Raise(340, "Control array element doesn't exist");
        const T& first = *elements_.begin()->second;
        T& c = Make(index, first.Parent());
        c.CopyPropertiesFrom(first);
        c.Announce();
        if constexpr (std::is_base_of_v<Control, T>) {
            if (Form* f = c.ParentForm(); f && f->IsLoaded()) c.OnFormLoad();
        }
        return c;
    }
    // Basic's Unload of an element: error 362 for a design-time one, 340 for a missing one, 365
    // from inside one of the element's own events (the element is still running its handler).
    void Unload(int16_t index) {
        auto it = elements_.find(index);
        if (it == elements_.end())
            vb::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        for (int16_t d : designTime_)
            if (d == index) vb::Raise(362, "Can't unload controls created at design time");
        if constexpr (std::is_base_of_v<Control, T>) {
            if (it->second->InEvent()) vb::Raise(365, "Unable to unload within this context");
        }
        elements_.erase(it);
    }

    bool Exists(int16_t index) const { return elements_.count(index) != 0; }
    // Error 340 for a missing element, as Basic reports it.
    T& operator()(int16_t index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            vb::Raise(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
        return *it->second;
    }
    T& operator[](int16_t index) const { return (*this)(index); }
    int16_t Count() const { return static_cast<int16_t>(elements_.size()); }
    int16_t LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int16_t UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
    const std::string& Name() const { return name_; }
    // The elements in index order.
    std::vector<T*> Elements() const {
        std::vector<T*> out;
        for (auto& [i, c] : elements_) out.push_back(c.get());
        return out;
    }

    // Installs the array's handler of one event: handler(index, event arguments...).
    template <class C, class... A, class F>
    void Handle(Event<A...> C::*event, F handler) {
        static_assert(std::is_base_of_v<C, T>);
        std::function<void(int16_t, A...)> h = std::move(handler);
        auto bind = [event, h](T& c) {
            int16_t index = c.Index();
            c.*event = [index, h](A... args) { h(index, std::forward<A>(args)...); };
        };
        for (auto& [i, c] : elements_) bind(*c);
        binders_.push_back(bind);
    }

  private:
    T& Make(int16_t index, Parent* parent = nullptr) {
        if (elements_.count(index)) vb::Raise(360, "Object already loaded");
        auto c = std::make_unique<T>(parent ? parent : parent_, name_, index);
        T& ref = *c;
        elements_[index] = std::move(c);
        for (auto& b : binders_) b(ref);
        return ref;
    }

    Parent* parent_;
    std::string name_;
    std::map<int16_t, std::unique_ptr<T>> elements_;
    std::vector<int16_t> designTime_;
    std::vector<std::function<void(T&)>> binders_;
};

}  // namespace forms
