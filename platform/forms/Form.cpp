#include "platform/forms/Form.h"

#include <algorithm>
#include <atomic>

#include "platform/forms/Forms.h"
#include "platform/win32/MessageLoop.h"

namespace forms {

namespace {
std::atomic<uintptr_t> nextHwnd{0x10000};

void CollectControls(const Container& c, std::vector<Control*>& out) {
    for (Control* child : c.Controls()) {
        out.push_back(child);
        if (auto* inner = dynamic_cast<Container*>(child)) CollectControls(*inner, out);
    }
}
}  // namespace

Form::Form(std::string name) : name_(std::move(name)), hwnd_(nextHwnd += 0x10) {}

Form::~Form() {
    DropOwnership();
    DestroyView();
    win32::Loop().KillTimersOf(this);
    Forms::FormGone(this);
}

void Form::NotifyForm(Prop p) {
    if (view_) view_->FormChanged(p);
}

void Form::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    NotifyForm(Prop::Caption);
}

void Form::Move(float left, float top, float width, float height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    NotifyForm(Prop::Geometry);
    if (resized && loaded_) {
        HandlerScope scope(this);
        Form_Resize();
    }
}

float Form::ScaleWidth() const {
    // A bordered window loses its frame to the inner area: about 8 pixels across, 30 down with
    // the caption. A borderless one keeps all of it.
    return borderStyle_ == 0 ? width_ : std::max(0.0f, width_ - 120.0f);
}

float Form::ScaleHeight() const {
    // A menu bar takes its row from the inner area too, as on Windows: the form's height is
    // the whole window, so that a dialog kept on the screen keeps its bottom row there.
    const float menuBar = Items().empty() ? 0.0f : kMenuBarHeight;
    return borderStyle_ == 0 ? height_ : std::max(0.0f, height_ - 450.0f - menuBar);
}

void Form::SetVisible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

void Form::Show(int16_t modal) {
    Load();
    if (!loaded_) return;  // Form_Load unloaded it again
    if (!view_) AttachView(Forms::MakeView(*this));
    if (!visible_) {
        visible_ = true;
        NotifyForm(Prop::Visible);
    } else {
        NotifyForm(Prop::ZOrder);
    }
    Forms::Activate(this);
    if (modal == vbModal) {
        modal_ = true;
        NotifyForm(Prop::Style);
        if (view_) view_->RunModal();
    }
}

void Form::SetOwner(Form* owner) {
    if (owner == owner_ || owner == this) return;
    if (owner_) {
        auto& o = owner_->owned_;
        o.erase(std::remove(o.begin(), o.end(), this), o.end());
    }
    owner_ = owner;
    if (owner_) owner_->owned_.push_back(this);
}

// Neither side of an ownership outlives the other's unload.
void Form::DropOwnership() {
    SetOwner(nullptr);
    for (Form* f : std::vector<Form*>(owned_)) f->SetOwner(nullptr);
    owned_.clear();
}

void Form::Hide() {
    Load();
    bool wasModal = modal_;
    modal_ = false;
    if (wasModal) NotifyForm(Prop::Style);
    if (!visible_) return;
    visible_ = false;
    NotifyForm(Prop::Visible);
    if (Forms::ActiveForm() == this) Forms::Activate(nullptr);
}

void Form::SetWindowState(int16_t s) {
    if (s == windowState_) return;
    windowState_ = s;
    NotifyForm(Prop::WindowState);
}

void Form::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    NotifyForm(Prop::Enabled);
}

void Form::SetBackColor(int32_t c) {
    if (c == backColor_) return;
    backColor_ = c;
    NotifyForm(Prop::Colors);
}

void Form::SetPicture(std::string path) {
    if (path == picture_) return;
    picture_ = std::move(path);
    NotifyForm(Prop::Picture);
}

void Form::SetBorderStyle(int16_t v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    NotifyForm(Prop::Style);
}

void Form::SetControlBox(bool v) {
    if (v == controlBox_) return;
    controlBox_ = v;
    NotifyForm(Prop::Style);
}

void Form::PopupMenu(Menu& menu) {
    if (view_) view_->PopupMenu(menu);
}

void Form::Load() {
    if (loaded_ || unloading_ || released_) return;
    loaded_ = true;
    for (Control* c : AllControls()) c->OnFormLoad();
    HandlerScope scope(this);
    Form_Load();
}

void Form::AttachView(std::unique_ptr<FormView> view) {
    view_ = std::move(view);
}

void Form::AbandonView() {
    (void)view_.release();
}

void Form::DestroyView() {
    // Released before anything else of the form, so the view never sees half a form.
    std::unique_ptr<FormView> gone = std::move(view_);
    gone.reset();
}

std::vector<Control*> Form::AllControls() const {
    std::vector<Control*> out;
    CollectControls(*this, out);
    return out;
}

bool Form::RunUnload(int16_t mode) {
    if (!loaded_) return true;
    // Asked again while the first unload's handlers run (a close under their message box): the
    // first one decides, and may still be cancelled.
    if (unloading_) return false;
    unloading_ = true;
    {
        HandlerScope scope(this);
        int16_t cancel = 0;
        Form_QueryUnload(cancel, mode);
        if (cancel == 0) Form_Unload(cancel);
        if (cancel != 0) {
            unloading_ = false;
            return false;
        }
    }
    bool wasVisible = visible_;
    visible_ = false;
    modal_ = false;
    if (wasVisible && Forms::ActiveForm() == this) Forms::Activate(nullptr);
    DropOwnership();
    DestroyView();
    for (Control* c : AllControls()) c->OnFormUnload();
    win32::Loop().KillTimersOf(this);
    activeControl_ = nullptr;
    loaded_ = false;
    unloading_ = false;
    return true;
}

void Form::FocusChanged(Control* to) {
    if (to == activeControl_) return;
    Control* old = activeControl_;
    activeControl_ = to;
    if (view_ && to) view_->ControlChanged(*to, Prop::Focus);
    if (old) old->Raise(old->LostFocus);
    if (to && activeControl_ == to) to->Raise(to->GotFocus);
}

void Form::ControlGone(Control* c) {
    if (activeControl_ == c) activeControl_ = nullptr;
    if (defaultButton_ == c) defaultButton_ = nullptr;
    if (cancelButton_ == c) cancelButton_ = nullptr;
    if (view_) view_->ControlRemoved(*c);
}

void Form::UserClose() {
    // A dialog's close box (and Alt-F4) is its Cancel: closing the window must leave nothing
    // that Cancel would have put back, nor the program waiting on a dialog that is gone (a
    // hidden opener, a panel that ignores its gauges until the dialog ends).
    if (cancelButton_ && cancelButton_->EffectivelyEnabled() && cancelButton_->Visible()) {
        cancelButton_->UserClick();
        return;
    }
    Forms::Unload(*this, vbFormControlMenu);
}

void Form::UserActivated() {
    if (loaded_ && visible_) Forms::Activate(this);
}

void Form::UserMoved(float left, float top, float width, float height) {
    Move(left, top, width, height);
}

void Form::UserWindowState(int16_t state) {
    SetWindowState(state);
}

Control* Form::EnterButton() const {
    // A button with the focus is the default one while it has it.
    if (activeControl_ && activeControl_->Kind() == ControlKind::CommandButton)
        return activeControl_;
    return defaultButton_;
}

bool Form::FormTakesKeys(const Control* focused) const {
    if (keyPreview_) return true;
    if (focused) return false;
    // Without key preview the form itself hears keys only when no control can take the focus.
    for (Control* c : AllControls())
        if (!c->Windowless() && c->TabStop() && c->Visible() && c->EffectivelyEnabled())
            return false;
    return true;
}

void Form::UserKeyDown(int16_t keyCode, int16_t shift) {
    if (!enabled_) return;
    Control* focused = activeControl_;
    if (keyCode == 13 && shift == 0 && focused) {
        HandlerScope scope(this);
        if (Form_EnterIn(*focused)) return;
    }
    Control* enter = EnterButton();
    if (keyCode == 13 && shift == 0 && enter && enter->EffectivelyEnabled() && enter->Visible()) {
        enter->UserClick();
        return;
    }
    if (keyCode == 27 && shift == 0 && cancelButton_ && cancelButton_->EffectivelyEnabled() &&
        cancelButton_->Visible()) {
        cancelButton_->UserClick();
        return;
    }
    if (FormTakesKeys(focused)) {
        HandlerScope scope(this);
        Form_KeyDown(keyCode, shift);
        if (keyCode == 0) return;
    }
    if (focused && activeControl_ == focused) focused->Raise(focused->KeyDown, keyCode, shift);
}

void Form::UserKeyUp(int16_t keyCode, int16_t shift) {
    if (!enabled_) return;
    Control* focused = activeControl_;
    if (FormTakesKeys(focused)) {
        HandlerScope scope(this);
        Form_KeyUp(keyCode, shift);
        if (keyCode == 0) return;
    }
    if (focused && activeControl_ == focused) focused->Raise(focused->KeyUp, keyCode, shift);
}

int16_t Form::UserKeyPress(int16_t keyAscii) {
    if (!enabled_) return 0;
    Control* focused = activeControl_;
    if (FormTakesKeys(focused)) {
        HandlerScope scope(this);
        Form_KeyPress(keyAscii);
        if (keyAscii == 0) return 0;
    }
    if (focused && activeControl_ == focused) focused->Raise(focused->KeyPress, keyAscii);
    return keyAscii;
}

}  // namespace forms
