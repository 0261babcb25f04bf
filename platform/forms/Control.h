#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Event.h"

namespace forms {

class Form;
class Container;

// Colours are Basic colour numbers: 0x00BBGGRR; numbers with the high bit set name a system
// colour (0x80000000 + index), which the views take from the desktop's palette.
constexpr int32_t vbButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t vbButtonText = static_cast<int32_t>(0x80000012);
constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005);
constexpr int32_t vbWindowText = static_cast<int32_t>(0x80000008);
constexpr int32_t RGB(int r, int g, int b) {
    return (r & 255) | (g & 255) << 8 | (b & 255) << 16;
}
inline bool IsSystemColor(int32_t color) {
    return color < 0 && color != -1;
}

// Shift masks of the key and mouse events.
constexpr int16_t vbShiftMask = 1;
constexpr int16_t vbCtrlMask = 2;
constexpr int16_t vbAltMask = 4;
// Mouse buttons.
constexpr int16_t vbLeftButton = 1;
constexpr int16_t vbRightButton = 2;
constexpr int16_t vbMiddleButton = 4;

// What changed in a model, so that a view refreshes only that part of its widget.
enum class Prop {
    Caption,
    Text,
    Value,
    Enabled,
    Visible,
    Geometry,
    List,
    ListIndex,
    Colors,
    ToolTipText,
    Locked,
    Range,
    Tabs,
    Panels,
    Drawing,
    Picture,
    Font,
    Focus,
    Checked,
    WindowState,
    Style,
    TabOrder,
    ZOrder,
};

enum class ControlKind {
    TextBox,
    CheckBox,
    OptionButton,
    ComboBox,
    ListBox,
    CommandButton,
    Label,
    Frame,
    PictureBox,
    Shape,
    Timer,
    StatusBar,
    Slider,
    TabStrip,
    Winsock,
    Custom,  // a control of another library (a gauge); its view comes from a registered factory
};

struct FontSpec {
    std::string Name = "MS Sans Serif";
    float Size = 8.25f;  // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    bool operator==(const FontSpec&) const = default;
};

// A control on a form: a plain object whose properties and events follow the Basic controls.
// Geometry is in twips (15 per pixel) relative to the container. Setting a property from code
// raises the same events as the control does for the user, where the Basic control does so;
// the User* members are what a view (or a test standing in for the user) calls.
class Control {
  public:
    Control(Container* parent, std::string name, int16_t index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind Kind() const = 0;
    // For Custom controls: the name their view factory is registered under.
    virtual std::string TypeName() const { return {}; }
    // Invisible at run time (Timer, Winsock): no widget.
    virtual bool Windowless() const { return false; }

    const std::string& Name() const { return name_; }
    int16_t Index() const { return index_; }  // -1 outside a control array
    Container* Parent() const { return parent_; }
    Form* ParentForm() const;

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float v) { Move(v, top_, width_, height_); }
    void SetTop(float v) { Move(left_, v, width_, height_); }
    void SetWidth(float v) { Move(left_, top_, v, height_); }
    void SetHeight(float v) { Move(left_, top_, width_, v); }
    void Move(float left, float top, float width, float height);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool v);
    // Enabled and every container up to the form enabled: only then does the user reach it.
    bool EffectivelyEnabled() const;

    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }
    const std::string& ToolTipText() const { return toolTip_; }
    void SetToolTipText(std::string v);
    // Basic's ZOrder: 0 puts the control in front of its siblings, 1 behind them.
    void ZOrder(int16_t position = 0);
    int16_t ZOrderAsked() const { return zOrder_; }
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t c);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t c);
    const FontSpec& Font() const { return font_; }
    void SetFont(const FontSpec& f);
    // The place in the form's tab order. Setting it moves the control there and renumbers the
    // others, as Basic does, so the numbers stay 0 .. n-1 without gaps or doubles.
    int16_t TabIndex() const { return tabIndex_; }
    void SetTabIndex(int16_t v);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);

    // Moves the focus here: the control that had it gets LostFocus, then this one GotFocus.
    void SetFocus();
    bool HasFocus() const;

    // Copies what a run-time element of a control array takes over from the first element
    // (appearance, geometry, caption, enabled state, tag); values and lists stay fresh.
    virtual void CopyPropertiesFrom(const Control& other);
    // Hooks of the form's life: controls bound to the loop start and stop with it.
    virtual void OnFormLoad() {}
    virtual void OnFormUnload() {}
    // Tells a form that is already on screen about a control made at run time (once it is fully
    // constructed).
    void Announce();

    Event<> GotFocus;
    Event<> LostFocus;
    Event<> Click;
    Event<> DblClick;
    Event<int16_t, int16_t, float, float> MouseDown;  // button, shift, x, y
    Event<int16_t, int16_t, float, float> MouseMove;
    Event<int16_t, int16_t, float, float> MouseUp;
    Event<int16_t&, int16_t> KeyDown;  // key code (0 swallows it), shift
    Event<int16_t&, int16_t> KeyUp;
    Event<int16_t&> KeyPress;  // character code (0 swallows it)

    // The user's side. Mouse positions are pixels inside the control.
    virtual void UserClick();
    void UserDblClick();
    void UserMouseDown(int16_t button, int16_t shift, float px, float py);
    void UserMouseMove(int16_t button, int16_t shift, float px, float py);
    void UserMouseUp(int16_t button, int16_t shift, float px, float py);
    void UserFocus();  // the user moved the focus here

    // Raises a control's event inside its form's handler scope (the form cannot be destroyed
    // under a running handler).
    template <class... A, class... B>
    void Raise(const Event<A...>& event, B&&... args);
    // True while one of this control's own events runs (it cannot be unloaded then).
    bool InEvent() const { return raising_ > 0; }

  protected:
    void Notify(Prop p);
    // Pixels inside the control to the units its mouse events report (twips by default).
    virtual void ToScale(float px, float py, float& x, float& y) const;

  private:
    friend class Container;
    Container* parent_;
    std::string name_;
    int16_t index_;
    float left_ = 0, top_ = 0, width_ = 1200, height_ = 375;
    bool visible_ = true;
    bool enabled_ = true;
    std::string tag_;
    int16_t zOrder_ = -1;  // -1: never asked
    std::string toolTip_;
    int32_t backColor_ = vbButtonFace;
    int32_t foreColor_ = vbButtonText;
    FontSpec font_;
    int16_t tabIndex_ = 0;
    bool tabStop_ = true;
    int raising_ = 0;
};

// Holds controls: the form itself, frames, picture boxes and tab strips. Children are kept in
// the order they were created (declaration order of the form's members).
class Container {
  public:
    virtual ~Container();
    const std::vector<Control*>& Controls() const { return children_; }
    virtual Form* OwnerForm() = 0;
    // Whether children can be reached by the user (a disabled frame disables its children).
    virtual bool ChildrenEnabled() const = 0;

  private:
    friend class Control;
    void AddChild(Control* c);
    void RemoveChild(Control* c);
    std::vector<Control*> children_;
};

// Runs a handler of a form inside its handler scope.
class HandlerScope {
  public:
    explicit HandlerScope(Form* form);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

    // The form whose handler runs innermost now (the one a message box it shows belongs to),
    // or nullptr outside every handler.
    static Form* Innermost();

  private:
    Form* form_;
    HandlerScope* outer_;
};

template <class... A, class... B>
void Control::Raise(const Event<A...>& event, B&&... args) {
    if (!event) return;
    HandlerScope scope(ParentForm());
    struct Raising {
        int& depth;
        explicit Raising(int& d) : depth(d) { ++depth; }
        ~Raising() { --depth; }
    } raising(raising_);
    event.Invoke(std::forward<B>(args)...);
}

}  // namespace forms
