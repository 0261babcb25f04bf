/*
 * Records drawing calls as a list of steps instead of painting them. Coordinates come in the box's
 * scale and are turned into pixels at 15 twips each when the step is recorded, so a later change
 * of scale or size does not alter steps already in the list. The drawing calls also move the
 * current point, which is where Print puts its text, and Add stores the step and notifies.
 */
#include "platform/forms/PictureBox.h"

namespace forms {

namespace {
// A drawing is bounded: a box redrawn on every mouse move without Cls would grow without end.
constexpr size_t kMaxDrawing = 100000;
}  // namespace

PictureBox::PictureBox(Container* parent, std::string name, int16_t index)
    : Control(parent, std::move(name), index) {}

void PictureBox::SetPicture(std::string path) {
    if (path == picture_) return;
    picture_ = std::move(path);
    Notify(Prop::Picture);
}

void PictureBox::SetBorderStyle(int16_t v) {
    if (v == borderStyle_) return;
    borderStyle_ = v;
    Notify(Prop::Style);
}

// The extents keep their sign: Scale(0, 100, 100, 0) gives a height of -100, so y = 100 is the top
// edge and y = 0 the bottom one.
void PictureBox::Scale(float x1, float y1, float x2, float y2) {
    customScale_ = true;
    scaleLeft_ = x1;
    scaleTop_ = y1;
    scaleWidth_ = x2 - x1;
    scaleHeight_ = y2 - y1;
}

void PictureBox::ScaleTwips() {
    // The stored extents can stay as they are, because ScaleWidth and ScaleHeight ignore them
    // while this flag is off.
    customScale_ = false;
    scaleLeft_ = scaleTop_ = 0;
}

float PictureBox::ScaleWidth() const {
    return customScale_ ? scaleWidth_ : Width();
}

float PictureBox::ScaleHeight() const {
    return customScale_ ? scaleHeight_ : Height();
}

float PictureBox::ToPixelX(float x) const {
    float sw = ScaleWidth();
    // In a box 3000 twips wide with a scale from 0 to 100, x = 50 gives 50 / 100 * 200, pixel 100.
    // A zero extent gives 0 instead of a division by zero.
    return sw == 0 ? 0 : (x - scaleLeft_) / sw * (Width() / 15.0f);
}

float PictureBox::ToPixelY(float y) const {
    float sh = ScaleHeight();
    return sh == 0 ? 0 : (y - scaleTop_) / sh * (Height() / 15.0f);
}

// The inverse of ToPixelX and ToPixelY; a box with no width or height yields the scale's origin on
// that axis.
void PictureBox::ToScale(float px, float py, float& x, float& y) const {
    float wpx = Width() / 15.0f, hpx = Height() / 15.0f;
    x = scaleLeft_ + (wpx == 0 ? 0 : px / wpx * ScaleWidth());
    y = scaleTop_ + (hpx == 0 ? 0 : py / hpx * ScaleHeight());
}

void PictureBox::Add(DrawCommand c) {
    // At the limit the oldest step makes way, so the newest drawing still appears.
    if (drawing_.size() >= kMaxDrawing) drawing_.erase(drawing_.begin());
    drawing_.push_back(std::move(c));
    Notify(Prop::Drawing);
}

void PictureBox::Cls() {
    drawing_.clear();
    currentX_ = scaleLeft_;
    currentY_ = scaleTop_;
    Notify(Prop::Drawing);
}

void PictureBox::Line(float x1, float y1, float x2, float y2, int32_t color, bool box, bool fill) {
    DrawCommand c;
    // fill decides first, so a filled box comes out whether or not box is set.
    c.kind = fill ? DrawCommand::Kind::FilledBox
                  : (box ? DrawCommand::Kind::Box : DrawCommand::Kind::Line);
    c.x1 = ToPixelX(x1);
    c.y1 = ToPixelY(y1);
    c.x2 = ToPixelX(x2);
    c.y2 = ToPixelY(y2);
    c.color = Colour(color);
    c.width = drawWidth_;
    currentX_ = x2;
    currentY_ = y2;
    Add(std::move(c));
}

void PictureBox::PSet(float x, float y, int32_t color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Point;
    c.x1 = c.x2 = ToPixelX(x);
    c.y1 = c.y2 = ToPixelY(y);
    c.color = Colour(color);
    c.width = drawWidth_;
    currentX_ = x;
    currentY_ = y;
    Add(std::move(c));
}

void PictureBox::Circle(float x, float y, float radius, int32_t color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Circle;
    c.x1 = ToPixelX(x);
    c.y1 = ToPixelY(y);
    // The radius is measured along the horizontal scale.
    float sw = ScaleWidth();
    c.x2 = sw == 0 ? 0 : radius / sw * (Width() / 15.0f);
    c.color = Colour(color);
    c.width = drawWidth_;
    currentX_ = x;
    currentY_ = y;
    Add(std::move(c));
}

float PictureBox::TextHeight() const {
    // One line of text: the font's size plus its leading, in twips, then in the box's scale.
    float twips = Font().Size * 20.0f * 1.2f;
    // A 10-point font makes 240 twips, or 16 pixels; in a box 3000 twips high with a scale height
    // of 100 that is 16 / 200 * 100 = 8.
    float hpx = Height() / 15.0f;
    return hpx == 0 ? 0 : twips / 15.0f / hpx * ScaleHeight();
}

void PictureBox::Print(const std::string& text) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.x1 = ToPixelX(currentX_);
    c.y1 = ToPixelY(currentY_);
    c.color = ForeColor();
    c.text = text;
    c.font = Font();
    // The next Print starts at the left edge of the scale, even if CurrentX had been set elsewhere
    // for this one.
    currentX_ = scaleLeft_;
    currentY_ += TextHeight();
    Add(std::move(c));
}

void PictureBox::CopyPropertiesFrom(const Control& other) {
    Control::CopyPropertiesFrom(other);
    if (auto* o = dynamic_cast<const PictureBox*>(&other)) {
        picture_ = o->picture_;
        borderStyle_ = o->borderStyle_;
        // The scale fields travel together, so the copy maps coordinates by the same scale;
        // recorded steps and the current point are not copied.
        customScale_ = o->customScale_;
        scaleLeft_ = o->scaleLeft_;
        scaleTop_ = o->scaleTop_;
        scaleWidth_ = o->scaleWidth_;
        scaleHeight_ = o->scaleHeight_;
        drawWidth_ = o->drawWidth_;
    }
}

}  // namespace forms
