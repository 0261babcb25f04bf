/*
 * Implements the state and events shared by the form controls, the containers that list them and
 * the scopes their handlers run in. A property setter stores the new value and then calls Notify,
 * which passes the change to the form's view if there is one. User input takes the other
 * direction: the User members check that the control can be reached and raise its event.
 * Containers and controls point at each other without owning, so whichever is destroyed first must
 * undo the link.
 */
#include "platform/forms/Control.h"

#include <algorithm>

#include "platform/forms/Form.h"

namespace forms {

Control::Control(Container* parent, std::string name, int16_t index)
    : parent_(parent), name_(std::move(name)), index_(index) {
    if (!parent_) return;
    // A new control goes to the end of the tab order.
    if (Form* f = ParentForm()) tabIndex_ = static_cast<int16_t>(f->AllControls().size());
    parent_->AddChild(this);
}

// The form is told while the control is still linked to its parent, because ParentForm finds the
// form through that link. A null parent means the container died first or there never was one, and
// nothing is left to undo.
Control::~Control() {
    if (!parent_) return;
    if (Form* f = ParentForm()) f->ControlGone(this);
    parent_->RemoveChild(this);
}

Form* Control::ParentForm() const {
    return parent_ ? parent_->OwnerForm() : nullptr;
}

void Control::Move(float left, float top, float width, float height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Notify(Prop::Geometry);
}

void Control::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Notify(Prop::Visible);
}

void Control::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Notify(Prop::Enabled);
}

bool Control::EffectivelyEnabled() const {
    return enabled_ && (!parent_ || parent_->ChildrenEnabled());
}

// Any position other than 0 counts as 1. There is no check for an unchanged value, since a sibling
// may have been moved in front meanwhile and the same request then matters again.
void Control::ZOrder(int16_t position) {
    zOrder_ = position == 0 ? 0 : 1;
    Notify(Prop::ZOrder);
}

void Control::SetToolTipText(std::string v) {
    if (v == toolTip_) return;
    toolTip_ = std::move(v);
    Notify(Prop::ToolTipText);
}

void Control::SetBackColor(int32_t c) {
    if (c == backColor_) return;
    backColor_ = c;
    Notify(Prop::Colors);
}

void Control::SetForeColor(int32_t c) {
    if (c == foreColor_) return;
    foreColor_ = c;
    Notify(Prop::Colors);
}

void Control::SetFont(const FontSpec& f) {
    if (f == font_) return;
    font_ = f;
    Notify(Prop::Font);
}

// Without a form the number is just stored. Otherwise the control is taken out of the sorted order
// first, so that v is its final place among the rest: with A, B, C, D at 0 to 3, giving D index 1
// yields A, D, B, C, renumbered 0 to 3. A negative v means the front and one past the end means
// the back.
void Control::SetTabIndex(int16_t v) {
    Form* f = ParentForm();
    if (!f) {
        tabIndex_ = v;
        return;
    }
    std::vector<Control*> order = f->AllControls();
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->tabIndex_ < b->tabIndex_; });
    order.erase(std::remove(order.begin(), order.end(), this), order.end());
    size_t at = v < 0 ? 0 : std::min(static_cast<size_t>(v), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
    for (size_t i = 0; i < order.size(); ++i) order[i]->tabIndex_ = static_cast<int16_t>(i);
    Notify(Prop::TabOrder);
}

void Control::SetTabStop(bool v) {
    if (v == tabStop_) return;
    tabStop_ = v;
    Notify(Prop::TabOrder);
}

void Control::SetFocus() {
    if (Form* f = ParentForm()) f->FocusChanged(this);
}

bool Control::HasFocus() const {
    Form* f = ParentForm();
    return f && f->ActiveControl() == this;
}

// Writes the fields directly, without notices; ControlArray::Load announces the element to the
// view once the copy is done. The tab index is not taken over, so the new element keeps the place
// its constructor gave it.
void Control::CopyPropertiesFrom(const Control& other) {
    left_ = other.left_;
    top_ = other.top_;
    width_ = other.width_;
    height_ = other.height_;
    enabled_ = other.enabled_;
    tag_ = other.tag_;
    toolTip_ = other.toolTip_;
    backColor_ = other.backColor_;
    foreColor_ = other.foreColor_;
    font_ = other.font_;
    tabStop_ = other.tabStop_;
    // A new element starts hidden, as a loaded control-array element does.
    visible_ = false;
}

void Control::UserClick() {
    if (EffectivelyEnabled()) Raise(Click);
}

void Control::UserDblClick() {
    if (EffectivelyEnabled()) Raise(DblClick);
}

// Twips are 15 to the pixel, so a point 10 pixels in is reported as 150.
void Control::ToScale(float px, float py, float& x, float& y) const {
    x = px * 15.0f;
    y = py * 15.0f;
}

void Control::UserMouseDown(int16_t button, int16_t shift, float px, float py) {
    if (!EffectivelyEnabled()) return;
    float x, y;
    ToScale(px, py, x, y);
    Raise(MouseDown, button, shift, x, y);
}

void Control::UserMouseMove(int16_t button, int16_t shift, float px, float py) {
    if (!EffectivelyEnabled()) return;
    float x, y;
    ToScale(px, py, x, y);
    Raise(MouseMove, button, shift, x, y);
}

void Control::UserMouseUp(int16_t button, int16_t shift, float px, float py) {
    if (!EffectivelyEnabled()) return;
    float x, y;
    ToScale(px, py, x, y);
    Raise(MouseUp, button, shift, x, y);
}

void Control::Announce() {
    Form* f = ParentForm();
    if (f && f->View()) f->View()->ControlAdded(*this);
}

void Control::UserFocus() {
    SetFocus();
}

// Without a form or a view the change is simply kept in the model, so controls work with no
// window.
void Control::Notify(Prop p) {
    Form* f = ParentForm();
    if (f && f->View()) f->View()->ControlChanged(*this, p);
}

// Clearing parent_ makes a later ~Control return at once and ParentForm give nullptr.
Container::~Container() {
    // Children still registered belong to a container that dies first (a control array
    // declared before its frame); they must not reach back into it.
    for (Control* c : children_) c->parent_ = nullptr;
}

void Container::AddChild(Control* c) {
    children_.push_back(c);
}

void Container::RemoveChild(Control* c) {
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

namespace {
// The scopes open now, innermost first (one UI thread).
HandlerScope* innermostScope = nullptr;
}  // namespace

// Scopes form a linked stack through outer_, so they must end in the reverse order of their start,
// as local variables do. A null form is allowed: the scope is linked but counts no handler depth.
HandlerScope::HandlerScope(Form* form) : form_(form), outer_(innermostScope) {
    if (form_) ++form_->handlerDepth_;
    innermostScope = this;
}

HandlerScope::~HandlerScope() {
    if (form_) --form_->handlerDepth_;
    innermostScope = outer_;
}

// Scopes without a form are skipped, so a handler of a formless control reports the nearest
// enclosing form.
Form* HandlerScope::Innermost() {
    for (HandlerScope* s = innermostScope; s; s = s->outer_)
        if (s->form_) return s->form_;
    return nullptr;
}

}  // namespace forms
