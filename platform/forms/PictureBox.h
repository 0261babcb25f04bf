#pragma once

#include <vector>

#include "platform/forms/Control.h"

namespace forms {

// One drawing step of a picture box, in pixels inside the box.
struct DrawCommand {
    enum class Kind { Line, Box, FilledBox, Point, Circle, Text };
    Kind kind = Kind::Line;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Circle: centre and radius in x2
    int32_t color = 0;
    int16_t width = 1;
    std::string text;
    FontSpec font;
    bool operator==(const DrawCommand&) const = default;
};

// A picture box with persistent drawing: Cls, Line, PSet, Circle and Print are kept as a list
// of steps that the view paints over the back colour and picture, so the drawing survives
// repaints. Coordinates are in the box's scale (twips until Scale sets a custom one).
class PictureBox : public Control, public Container {
  public:
    using ParentType = Container;
    PictureBox(Container* parent, std::string name, int16_t index = -1);
    ControlKind Kind() const override { return ControlKind::PictureBox; }
    Form* OwnerForm() override { return ParentForm(); }
    bool ChildrenEnabled() const override { return EffectivelyEnabled(); }

    const std::string& Picture() const { return picture_; }
    void SetPicture(std::string path);
    int16_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int16_t v);

    // The scale: a custom one from Scale, or twips (ScaleWidth/ScaleHeight follow the size).
    void Scale(float x1, float y1, float x2, float y2);
    void ScaleTwips();
    float ScaleLeft() const { return scaleLeft_; }
    float ScaleTop() const { return scaleTop_; }
    float ScaleWidth() const;
    float ScaleHeight() const;

    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    void SetCurrentX(float v) { currentX_ = v; }
    void SetCurrentY(float v) { currentY_ = v; }
    int16_t DrawWidth() const { return drawWidth_; }
    void SetDrawWidth(int16_t v) { drawWidth_ = v < 1 ? 1 : v; }

    // Clears the drawing and puts CurrentX/CurrentY at the scale's origin.
    void Cls();
    // color -1: the fore colour. box: an outline rectangle; fill: a filled one.
    void Line(float x1, float y1, float x2, float y2, int32_t color = -1, bool box = false,
              bool fill = false);
    void PSet(float x, float y, int32_t color = -1);
    void Circle(float x, float y, float radius, int32_t color = -1);
    // Prints at CurrentX/CurrentY and moves down one line.
    void Print(const std::string& text);
    // The height of one printed line, in the box's scale.
    float TextHeight() const;

    const std::vector<DrawCommand>& Drawing() const { return drawing_; }

    void CopyPropertiesFrom(const Control& other) override;

    // Pixels inside the box to its scale.
    void ToScale(float px, float py, float& x, float& y) const override;
    float ToPixelX(float x) const;
    float ToPixelY(float y) const;

  private:
    void Add(DrawCommand c);
    int32_t Colour(int32_t c) const { return c == -1 ? ForeColor() : c; }
    std::string picture_;
    int16_t borderStyle_ = 1;
    bool customScale_ = false;
    float scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;
    float currentX_ = 0, currentY_ = 0;
    int16_t drawWidth_ = 1;
    std::vector<DrawCommand> drawing_;
};

}  // namespace forms
