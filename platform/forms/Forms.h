#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/forms/Form.h"

namespace forms {

// The program's forms, one instance per form class, loaded on first use as Basic does:
// Forms::Get<frmPanel>() creates the form and runs its Form_Load when it is not loaded, and
// returns the loaded one otherwise. Unload runs the form's QueryUnload and Unload events and
// removes it, so the next Get makes a fresh one. The object itself is released from the message
// loop, never on the stack of code that may still be running inside it.
class Forms {
  public:
    template <class T>
    static T& Get();
    template <class T>
    static bool IsLoaded() {
        return Find(typeid(T)) != nullptr;
    }
    // The loaded instance or nullptr (does not load).
    template <class T>
    static T* Peek() {
        return static_cast<T*>(Find(typeid(T)));
    }
    // False when a QueryUnload or Unload handler cancelled, or when the form's unload is already
    // running (the running one decides).
    template <class T>
    static bool Unload() {
        Form* f = Find(typeid(T));
        return f ? Unload(*f) : true;
    }
    static bool Unload(Form& form, int16_t mode = vbFormCode);
    // Unloads the form and loads it again. Asked from inside one of the form's own handlers, the
    // reload is queued on the message loop and runs after the handler has returned; `then` runs
    // on the fresh instance.
    template <class T>
    static void Reload(std::function<void(T&)> then = {});

    static std::vector<Form*> Loaded();
    // Unloads every form (the end of the program, and a fresh start for each test); cancels are
    // ignored. Forms waiting for release are released.
    static void UnloadAll();
    // Releases unloaded forms now instead of from the loop (tests, and the end of the program).
    static void ReleaseUnloaded();
    // Every loaded form lets go of its view without destroying it, and no form gets a view
    // from now on: the program goes on without the windows (its display has gone).
    static void AbandonViews();

    static Form* ActiveForm();

    using ViewFactory = std::function<std::unique_ptr<FormView>(Form&)>;
    // The toolkit layer's maker of views; without one forms run without any window (tests).
    static void SetViewFactory(ViewFactory factory);
    static std::unique_ptr<FormView> MakeView(Form& form);

    // Internals used by Form.
    static void Activate(Form* form);
    static void FormGone(Form* form);

  private:
    static Form* Find(std::type_index type);
    static void Register(std::type_index type, std::unique_ptr<Form> form);
    static void PostReload(std::function<void()> reload);
};

template <class T>
T& Forms::Get() {
    if (Form* f = Find(typeid(T))) return static_cast<T&>(*f);
    auto made = std::make_unique<T>();
    T& form = *made;
    Register(typeid(T), std::move(made));
    form.Load();
    return form;
}

template <class T>
void Forms::Reload(std::function<void(T&)> then) {
    auto reload = [then] {
        if (!Unload<T>()) return;
        T& fresh = Get<T>();
        if (then) then(fresh);
    };
    T* current = Peek<T>();
    if (current && current->InHandler())
        PostReload(reload);
    else
        reload();
}

}  // namespace forms
