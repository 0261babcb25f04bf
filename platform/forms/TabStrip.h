#pragma once

#include <map>
#include <vector>

#include "platform/forms/Control.h"

namespace forms {

// A tabbed container (tab strip, tabbed dialog). Tabs are numbered from 0; Tab is the one in
// front. Setting Tab to another tab raises Click with the previous one; a number outside the
// tabs raises error 380. Controls put on a tab show only while it is in front.
class TabStrip : public Control, public Container {
  public:
    using ParentType = Container;
    TabStrip(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::TabStrip; }
    Form* OwnerForm() override { return ParentForm(); }
    bool ChildrenEnabled() const override { return EffectivelyEnabled(); }

    int16_t AddTab(std::string caption);
    int16_t Tabs() const { return static_cast<int16_t>(captions_.size()); }
    std::string TabCaption(int16_t tab) const;
    void SetTabCaption(int16_t tab, std::string caption);
    int16_t Tab() const { return tab_; }
    void SetTab(int16_t tab);

    // Puts a child on a tab; children not put on any tab show on all of them.
    void PlaceOnTab(Control& child, int16_t tab);
    int16_t TabOf(const Control& child) const;
    // Whether a child shows with the current tab in front.
    bool ShowsChild(const Control& child) const;

    void CopyPropertiesFrom(const Control& other) override;

    Event<int16_t> TabClick;  // Click(PreviousTab)

    void UserSelectTab(int16_t tab);

  private:
    std::vector<std::string> captions_;
    std::map<const Control*, int16_t> placed_;
    int16_t tab_ = 0;
};

}  // namespace forms
