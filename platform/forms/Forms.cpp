#include "platform/forms/Forms.h"

#include <algorithm>
#include <map>

#include "platform/win32/MessageLoop.h"

namespace forms {

namespace {

struct Registry {
    std::map<std::type_index, std::unique_ptr<Form>> loaded;
    // Unloaded forms waiting to be released from the loop.
    std::vector<std::unique_ptr<Form>> released;
    bool releasePosted = false;
    // Forms in the order they were last activated, the active one last.
    std::vector<Form*> activation;
    Form* active = nullptr;
    Forms::ViewFactory viewFactory;
};

Registry& R() {
    // Never destroyed: forms still loaded when the program ends are not torn down after the
    // loop and the services they use have gone.
    static Registry* r = new Registry;
    return *r;
}

void PostRelease() {
    Registry& r = R();
    if (r.releasePosted) return;
    r.releasePosted = true;
    win32::Loop().Post([] {
        R().releasePosted = false;
        Forms::ReleaseUnloaded();
    });
}

}  // namespace

Form* Forms::Find(std::type_index type) {
    auto& loaded = R().loaded;
    auto it = loaded.find(type);
    return it == loaded.end() ? nullptr : it->second.get();
}

void Forms::Register(std::type_index type, std::unique_ptr<Form> form) {
    R().loaded[type] = std::move(form);
}

bool Forms::Unload(Form& form, int16_t mode) {
    if (!form.RunUnload(mode)) return false;
    Registry& r = R();
    for (auto it = r.loaded.begin(); it != r.loaded.end(); ++it) {
        if (it->second.get() != &form) continue;
        // The caller may be running inside the form; release it once the stack has unwound.
        form.released_ = true;
        r.released.push_back(std::move(it->second));
        r.loaded.erase(it);
        PostRelease();
        break;
    }
    return true;
}

void Forms::PostReload(std::function<void()> reload) {
    win32::Loop().Post(std::move(reload));
}

void Forms::AbandonViews() {
    SetViewFactory(nullptr);
    for (auto& [type, form] : R().loaded) form->AbandonView();
}

std::vector<Form*> Forms::Loaded() {
    std::vector<Form*> out;
    for (auto& [type, form] : R().loaded) out.push_back(form.get());
    return out;
}

void Forms::UnloadAll() {
    Registry& r = R();
    // Unload handlers may load other forms; go round until none is left, but give up on a
    // form that keeps coming back.
    for (int round = 0; round < 8 && !r.loaded.empty(); ++round) {
        for (Form* f : Loaded()) {
            if (!Unload(*f, vbAppWindows)) {
                // A cancel cannot hold the end of the program.
                for (auto it = r.loaded.begin(); it != r.loaded.end(); ++it) {
                    if (it->second.get() != f) continue;
                    f->DestroyView();
                    f->released_ = true;
                    r.released.push_back(std::move(it->second));
                    r.loaded.erase(it);
                    break;
                }
            }
        }
    }
    ReleaseUnloaded();
    r.loaded.clear();
}

void Forms::ReleaseUnloaded() {
    // A release posted to a loop that has gone (a test's) must not block the next one.
    R().releasePosted = false;
    // A released form's destructor may unload others; take the list first. A form whose
    // handler is still running below a nested pump waits for the next turn.
    std::vector<std::unique_ptr<Form>> waiting;
    while (!R().released.empty()) {
        std::vector<std::unique_ptr<Form>> batch = std::move(R().released);
        R().released.clear();
        for (auto& f : batch)
            if (f->InHandler()) waiting.push_back(std::move(f));
        batch.clear();
    }
    if (waiting.empty()) return;
    for (auto& f : waiting) R().released.push_back(std::move(f));
    PostRelease();
}

Form* Forms::ActiveForm() {
    return R().active;
}

void Forms::SetViewFactory(ViewFactory factory) {
    R().viewFactory = std::move(factory);
}

std::unique_ptr<FormView> Forms::MakeView(Form& form) {
    const auto& f = R().viewFactory;
    return f ? f(form) : nullptr;
}

void Forms::Activate(Form* form) {
    Registry& r = R();
    if (!form) {
        // The active form went away: the one active before it that is still on screen
        // becomes active again (a modal dialog closing hands back to its caller).
        Form* gone = r.active;
        auto& a = r.activation;
        a.erase(std::remove(a.begin(), a.end(), gone), a.end());
        Form* next = nullptr;
        for (auto it = a.rbegin(); it != a.rend(); ++it)
            if ((*it)->IsLoaded() && (*it)->Visible()) {
                next = *it;
                break;
            }
        r.active = nullptr;
        if (gone && gone->IsLoaded() && !gone->unloading_) {
            HandlerScope scope(gone);
            gone->Form_Deactivate();
        }
        if (next) Activate(next);
        return;
    }
    if (r.active == form) return;
    Form* old = r.active;
    auto& a = r.activation;
    a.erase(std::remove(a.begin(), a.end(), form), a.end());
    a.push_back(form);
    r.active = form;
    if (old && old->IsLoaded()) {
        HandlerScope scope(old);
        old->Form_Deactivate();
    }
    if (r.active == form) {
        HandlerScope scope(form);
        form->Form_Activate();
    }
}

void Forms::FormGone(Form* form) {
    Registry& r = R();
    auto& a = r.activation;
    a.erase(std::remove(a.begin(), a.end(), form), a.end());
    if (r.active == form) r.active = nullptr;
}

}  // namespace forms
