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
    void CopyPropertiesFrom(const Control& other) override;

  private:
    struct Panel {
        std::string text;
        float width = 1440;
    };
    const Panel& At(int16_t panel) const;
    std::vector<Panel> panels_;
};

}  // namespace forms
