/*
 * Holds the tab captions, the number of the front tab and a map from child to tab. Selections by
 * code and by the user meet in SetTab, which stores the new tab before it notifies and raises
 * TabClick, so a handler already sees the new one. Showing is worked out on request by ShowsChild;
 * a child missing from the map counts as being on tab -1 and shows everywhere.
 */
#include "platform/forms/TabStrip.h"

#include "platform/vb/Error.h"

namespace forms {

TabStrip::TabStrip(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {}

int16_t TabStrip::AddTab(std::string caption) {
    captions_.push_back(std::move(caption));
    Notify(Prop::Tabs);
    return Tabs() - 1;
}

std::string TabStrip::TabCaption(int16_t tab) const {
    if (tab < 0 || tab >= Tabs()) vb::Raise(380, "Invalid property value");
    return captions_[tab];
}

void TabStrip::SetTabCaption(int16_t tab, std::string caption) {
    if (tab < 0 || tab >= Tabs()) vb::Raise(380, "Invalid property value");
    captions_[tab] = std::move(caption);
    Notify(Prop::Tabs);
}

void TabStrip::SetTab(int16_t tab) {
    if (tab < 0 || tab >= Tabs()) vb::Raise(380, "Invalid property value");
    if (tab == tab_) return;
    int16_t previous = tab_;
    tab_ = tab;
    Notify(Prop::Value);
    Raise(TabClick, previous);
}

void TabStrip::PlaceOnTab(Control& child, int16_t tab) {
    // The key is the child's address, so placing a child again replaces its earlier tab.
    placed_[&child] = tab;
    Notify(Prop::Tabs);
}

int16_t TabStrip::TabOf(const Control& child) const {
    auto it = placed_.find(&child);
    return it == placed_.end() ? -1 : it->second;
}

bool TabStrip::ShowsChild(const Control& child) const {
    int16_t t = TabOf(child);
    return t < 0 || t == tab_;
}

void TabStrip::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const TabStrip*>(&other)) captions_ = o->captions_;
}

void TabStrip::UserSelectTab(int16_t tab) {
    if (!EffectivelyEnabled() || tab < 0 || tab >= Tabs()) {
        Notify(Prop::Value);
        return;
    }
    SetTab(tab);
}

}  // namespace forms
