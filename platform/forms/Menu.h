#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Event.h"

namespace forms {

class Form;
class Menu;

// What menu items hang from: a form's menu bar or another item.
class MenuHolder {
  public:
    virtual ~MenuHolder();
    const std::vector<Menu*>& Items() const { return items_; }
    virtual Form* MenuForm() = 0;

  private:
    friend class Menu;
    std::vector<Menu*> items_;
};

// A menu item. A caption of "-" is a separator; an item with items of its own is a submenu.
class Menu : public MenuHolder {
  public:
    using ParentType = MenuHolder;
    Menu(MenuHolder* parent, std::string name, std::string caption = {}, int16_t index = -1);
    // A control-array element.
    Menu(MenuHolder* parent, std::string name, int16_t index)
        : Menu(parent, std::move(name), std::string(), index) {}
    ~Menu() override;

    const std::string& Name() const { return name_; }
    int16_t Index() const { return index_; }
    MenuHolder* Parent() const { return parent_; }
    Form* MenuForm() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool IsSeparator() const { return caption_ == "-"; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string v) { tag_ = std::move(v); }

    // A control-array element takes the first element's caption and state.
    void CopyPropertiesFrom(const Menu& other);
    // Tells a form on screen about an item made at run time.
    void Announce();

    Event<> Click;

    // The user chose the item (ignored while it, or a menu above it, is disabled).
    void UserClick();

  private:
    void Notify();
    MenuHolder* parent_;
    std::string name_;
    int16_t index_;
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
    std::string tag_;
};

}  // namespace forms
