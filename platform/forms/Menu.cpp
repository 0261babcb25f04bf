/*
 * Links menu items into a tree of plain pointers: an item joins its parent's list when constructed
 * and leaves it when destroyed, and a holder does not delete its items. MenuForm climbs the
 * parents to find the form, and additions, changes and removals are reported to that form's view
 * if it has one.
 */
#include "platform/forms/Menu.h"

#include <algorithm>

#include "platform/forms/Form.h"

namespace forms {

MenuHolder::~MenuHolder() = default;

Menu::Menu(MenuHolder* parent, std::string name, std::string caption, int16_t index)
    : parent_(parent), name_(std::move(name)), index_(index), caption_(std::move(caption)) {
    if (parent_) parent_->items_.push_back(this);
}

Menu::~Menu() {
    // Surviving children are detached, so their own destructors do not reach into a list that is
    // gone.
    for (Menu* m : Items()) m->parent_ = nullptr;
    if (!parent_) return;
    // Comes before the erase, so the view is told while the item is still in its parent's list.
    if (Form* f = MenuForm(); f && f->View()) f->View()->MenuRemoved(*this);
    auto& items = parent_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
}

Form* Menu::MenuForm() {
    return parent_ ? parent_->MenuForm() : nullptr;
}

void Menu::SetCaption(std::string v) {
    if (v == caption_) return;
    caption_ = std::move(v);
    Notify();
}

void Menu::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    Notify();
}

void Menu::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    Notify();
}

void Menu::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    Notify();
}

void Menu::CopyPropertiesFrom(const Menu& other) {
    caption_ = other.caption_;
    checked_ = other.checked_;
    enabled_ = other.enabled_;
    visible_ = other.visible_;
    tag_ = other.tag_;
}

void Menu::Announce() {
    if (Form* f = MenuForm(); f && f->View()) f->View()->MenuAdded(*this);
}

void Menu::UserClick() {
    // The cast gives null at the first holder that is not a Menu, which ends the climb.
    for (Menu* m = this; m; m = dynamic_cast<Menu*>(m->parent_))
        if (!m->enabled_ || !m->visible_) return;
    if (!Click) return;
    HandlerScope scope(MenuForm());
    Click.Invoke();
}

void Menu::Notify() {
    if (Form* f = MenuForm(); f && f->View()) f->View()->MenuChanged(*this);
}

}  // namespace forms
