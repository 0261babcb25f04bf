#pragma once

#include <vector>

#include "platform/forms/Control.h"

namespace forms {

// A status bar of text panels, numbered from 1 as Basic's Panels collection.
class StatusBar : public Control {
  public:
    using ParentType = Container;
    StatusBar(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::StatusBar; }

    // Adds a panel at the end and returns its number.
    int16_t AddPanel(std::string text = {}, float width = 1440);
    int16_t PanelCount() const { return static_cast<int16_t>(panels_.size()); }
    // Panel numbers outside 1 .. PanelCount raise error 35600 ("Index out of bounds").
    const std::string& PanelText(int16_t panel) const;
    void SetPanelText(int16_t panel, std::string text);
    float PanelWidth(int16_t panel) const;
    void SetPanelWidth(int16_t panel, float width);
    // A panel's own tooltip; while it has none, the pointer over it shows the panel's text
    // (whole where the panel cuts it).
    const std::string& PanelToolTipText(int16_t panel) const;
    void SetPanelToolTipText(int16_t panel, std::string text);
    void CopyPropertiesFrom(const Control& other) override;

    // PanelClick(Panel): a click on a panel, by its number.
    Event<int16_t> PanelClick;
    // The user's side.
    void UserPanelClick(int16_t panel);

  private:
    struct Panel {
        std::string text;
        float width = 1440;
        std::string toolTip;
    };
    const Panel& At(int16_t panel) const;
    std::vector<Panel> panels_;
};

}  // namespace forms
