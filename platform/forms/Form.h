#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/Menu.h"

namespace forms {

class Form;

// QueryUnload modes.
constexpr int16_t vbFormControlMenu = 0;  // the close box, Alt-F4
constexpr int16_t vbFormCode = 1;         // Unload from code
constexpr int16_t vbAppWindows = 2;       // the session ends
constexpr int16_t vbAppTaskManager = 3;

enum FormWindowState : int16_t { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };
constexpr int16_t vbModeless = 0;
constexpr int16_t vbModal = 1;

// The on-screen side of a form, made by the toolkit layer when the form is first shown and
// destroyed before the form's controls are. The model tells it every change; the view tells the
// model what the user did through the User* members, never by setting properties, so that a
// change the model made never comes back as a second event.
class FormView {
  public:
    virtual ~FormView() = default;
    virtual void FormChanged(Prop p) = 0;
    virtual void ControlChanged(Control& c, Prop p) = 0;
    virtual void ControlAdded(Control& c) = 0;
    virtual void ControlRemoved(Control& c) = 0;
    virtual void MenuChanged(Menu& m) = 0;
    virtual void MenuAdded(Menu& m) = 0;
    virtual void MenuRemoved(Menu& m) = 0;
    virtual void PopupMenu(Menu& m) = 0;
    // Shows the form modally: returns once the form is hidden or unloaded.
    virtual void RunModal() = 0;
};

// A Basic form: a window with its controls as members of the derived class. The Form_* members
// are its events; a derived form overrides those it handles.
class Form : public Container, public MenuHolder {
  public:
    explicit Form(std::string name);
    ~Form() override;

    const std::string& Name() const { return name_; }
    Form* OwnerForm() override { return this; }
    Form* MenuForm() override { return this; }
    bool ChildrenEnabled() const override { return enabled_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float v) { Move(v, top_, width_, height_); }
    void SetTop(float v) { Move(left_, v, width_, height_); }
    void SetWidth(float v) { Move(left_, top_, v, height_); }
    void SetHeight(float v) { Move(left_, top_, width_, v); }
    void Move(float left, float top, float width, float height);
    // The inner area, which a view fills with the form's controls (twips): the window less its
    // frame, caption and menu bar.
    float ScaleWidth() const;
    float ScaleHeight() const;
    // The height of a menu bar (twips): 20 pixels.
    static constexpr float kMenuBarHeight = 300;

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Loads the form when needed, shows it and makes it the active form; a form on show already
    // comes to the front. A modal show returns once the form is hidden again (through the view's
    // modal loop).
    void Show(int16_t modal = vbModeless);
    // The form that owns this one, as a dialog is owned by the window that opened it: its window
    // stays in front of its owner's, and of the program's other windows, until it is closed.
    // Cleared when either of them unloads.
    Form* Owner() const { return owner_; }
    void SetOwner(Form* owner);
    void Hide();
    int16_t WindowState() const { return windowState_; }
    void SetWindowState(int16_t s);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t c);
    const std::string& Picture() const { return picture_; }  // background image file
    void SetPicture(std::string path);
    // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog.
    int16_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int16_t v);
    bool ControlBox() const { return controlBox_; }
    void SetControlBox(bool v);
    bool MinButton() const { return minButton_; }
    void SetMinButton(bool v) { minButton_ = v; }
    bool MaxButton() const { return maxButton_; }
    void SetMaxButton(bool v) { maxButton_ = v; }
    bool Modal() const { return modal_; }

    // The control with the focus, or nullptr.
    Control* ActiveControl() const { return activeControl_; }
    // The buttons Enter and Escape press.
    void SetDefaultButton(Control* button) { defaultButton_ = button; }
    void SetCancelButton(Control* button) { cancelButton_ = button; }
    Control* DefaultButton() const { return defaultButton_; }
    Control* CancelButton() const { return cancelButton_; }
    // The button Enter presses now: the one with the focus, else the default button.
    Control* EnterButton() const;

    // Shows a menu as a pop-up at the mouse.
    void PopupMenu(Menu& menu);

    // Loaded: Form_Load has run and the form has not been unloaded since.
    bool IsLoaded() const { return loaded_; }
    // Runs Form_Load unless the form is loaded (a form that is not registered with Forms, such
    // as one of several instances of a dialog, is loaded this way or by Show). A registered form
    // that has been unloaded stays unloaded: Forms::Get makes its successor.
    void Load();
    // A number naming this window, unique for the run (the owner of its window timers).
    uintptr_t Hwnd() const { return hwnd_; }
    // True while one of the form's own handlers runs.
    bool InHandler() const { return handlerDepth_ > 0; }

    FormView* View() const { return view_.get(); }
    void AttachView(std::unique_ptr<FormView> view);
    void DestroyView();
    // Lets go of the view without destroying it: for a toolkit whose display has gone, where
    // nothing of the view can be taken down any more (the process is ending).
    void AbandonView();

    // Every control of the form, containers before their contents.
    std::vector<Control*> AllControls() const;

    // The user's side.
    // The close box: a dialog with a Cancel button presses it; any other form runs QueryUnload
    // with mode 0, then unloads unless cancelled.
    void UserClose();
    void UserActivated();
    void UserMoved(float left, float top, float width, float height);
    void UserWindowState(int16_t state);
    // A key press on the form: with KeyPreview the form sees it first; then the control with
    // the focus; Enter presses the button with the focus or else the default button, Escape the
    // cancel button.
    void UserKeyDown(int16_t keyCode, int16_t shift);
    void UserKeyUp(int16_t keyCode, int16_t shift);
    // Returns the character after the handlers (0: swallowed).
    int16_t UserKeyPress(int16_t keyAscii);

    // The events.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int16_t& cancel, int16_t unloadMode) {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void Form_Unload(int16_t& cancel) { (void)cancel; }
    virtual void Form_Resize() {}
    virtual void Form_KeyDown(int16_t& keyCode, int16_t shift) {
        (void)keyCode;
        (void)shift;
    }
    virtual void Form_KeyUp(int16_t& keyCode, int16_t shift) {
        (void)keyCode;
        (void)shift;
    }
    virtual void Form_KeyPress(int16_t& keyAscii) { (void)keyAscii; }
    // Enter in the control with the focus, before it presses a button: a form whose control
    // gives Enter a meaning of its own (a name typed into a list that picks that entry) takes
    // it here and returns true; then no button is pressed.
    virtual bool Form_EnterIn(Control& focused) {
        (void)focused;
        return false;
    }

  private:
    friend class Control;
    friend class Menu;
    friend class HandlerScope;
    friend class Forms;
    void NotifyForm(Prop p);
    void ControlGone(Control* c);
    // The unload sequence without deleting the object: QueryUnload, Unload, hide, timers and
    // view gone. False when a handler cancelled it, or when it is already under way.
    bool RunUnload(int16_t mode);
    void FocusChanged(Control* to);
    bool FormTakesKeys(const Control* focused) const;

    std::string name_;
    std::string caption_;
    float left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    bool visible_ = false;
    int16_t windowState_ = vbNormal;
    bool keyPreview_ = false;
    bool enabled_ = true;
    std::string tag_;
    int32_t backColor_ = vbButtonFace;
    std::string picture_;
    int16_t borderStyle_ = 2;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    bool modal_ = false;
    Form* owner_ = nullptr;
    std::vector<Form*> owned_;
    void DropOwnership();
    bool loaded_ = false;
    bool unloading_ = false;
    // Unloaded and waiting for its release: the program's next use makes a fresh instance, so
    // this one never loads again.
    bool released_ = false;
    Control* activeControl_ = nullptr;
    Control* defaultButton_ = nullptr;
    Control* cancelButton_ = nullptr;
    int handlerDepth_ = 0;
    uintptr_t hwnd_;
    std::unique_ptr<FormView> view_;
};

}  // namespace forms
