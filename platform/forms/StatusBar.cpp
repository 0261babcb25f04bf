/*
 * Keeps an ordered list of panels and tells listeners through Notify when one is added or altered.
 * At turns a number counted from 1 into a place in the vector, and the getters and setters go
 * through it, so they share its range check. The setters stay silent when the new value equals the
 * old.
 */
#include "platform/forms/StatusBar.h"

#include "platform/vb/Error.h"

namespace forms {

StatusBar::StatusBar(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {
    SetTabStop(false);
}

int16_t StatusBar::AddPanel(std::string text, float width) {
    panels_.push_back(Panel{std::move(text), width, {}});
    Notify(Prop::Panels);
    return PanelCount();
}

const StatusBar::Panel& StatusBar::At(int16_t panel) const {
    if (panel < 1 || panel > PanelCount()) vb::Raise(35600, "Index out of bounds");
    return panels_[panel - 1];
}

const std::string& StatusBar::PanelText(int16_t panel) const {
    return At(panel).text;
}

void StatusBar::SetPanelText(int16_t panel, std::string text) {
    // At is const for the getters' sake; the cast is allowed here because this method runs on a
    // non-const object.
    Panel& p = const_cast<Panel&>(At(panel));
    if (p.text == text) return;
    p.text = std::move(text);
    Notify(Prop::Panels);
}

float StatusBar::PanelWidth(int16_t panel) const {
    return At(panel).width;
}

void StatusBar::SetPanelWidth(int16_t panel, float width) {
    Panel& p = const_cast<Panel&>(At(panel));
    if (p.width == width) return;
    p.width = width;
    Notify(Prop::Panels);
}

const std::string& StatusBar::PanelToolTipText(int16_t panel) const {
    return At(panel).toolTip;
}

void StatusBar::SetPanelToolTipText(int16_t panel, std::string text) {
    Panel& p = const_cast<Panel&>(At(panel));
    if (p.toolTip == text) return;
    p.toolTip = std::move(text);
    Notify(Prop::Panels);
}

void StatusBar::UserPanelClick(int16_t panel) {
    // A click outside the panels is dropped without an error, unlike a bad number passed from
    // code.
    if (panel < 1 || panel > PanelCount() || !EffectivelyEnabled()) return;
    Raise(PanelClick, panel);
}

void StatusBar::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const StatusBar*>(&other)) panels_ = o->panels_;
}

}  // namespace forms
