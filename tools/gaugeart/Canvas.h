// A small RGBA canvas for gauge artwork. Shapes are given in gauge units (y up) and are
// anti-aliased by supersampling; the canvas maps a unit rectangle onto its pixels, with
// separate x and y scales so that textures stretched onto non-square quads can be drawn in
// the units of the quad they end up on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gaugeart {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// Colour from 8-bit components.
inline Rgba rgb(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

struct Box {
    double x0, y0, x1, y1;  // gauge units, x0 < x1, y0 < y1
};

using Inside = std::function<bool(double x, double y)>;
using Paint = std::function<Rgba(double x, double y)>;

struct Point {
    double x, y;
};

class Canvas {
  public:
    // width x height pixels showing the unit rectangle [-halfX, halfX] x [-halfY, halfY].
    Canvas(int width, int height, double halfX, double halfY);

    int width() const { return width_; }
    int height() const { return height_; }
    double pixelsPerUnitX() const { return sx_; }
    double pixelsPerUnitY() const { return sy_; }

    // Paints every pixel by coverage of `inside` within `box`, colour from `paint`.
    void fill(const Box& box, const Inside& inside, const Paint& paint);
    void fill(const Box& box, const Inside& inside, Rgba colour);

    // Common shapes.
    void disc(double cx, double cy, double r, Rgba colour);
    void ring(double cx, double cy, double r0, double r1, Rgba colour);
    void polygon(const std::vector<Point>& pts, Rgba colour);
    // A bar along the radius at clockwise angle `deg` from twelve o'clock, from radius r0 to
    // r1, `width` wide.
    void radialBar(double deg, double r0, double r1, double width, Rgba colour);

    // Blends an 8-bit coverage bitmap (w x h, row-major) whose centre lands on (cx, cy) in
    // units, turned clockwise by `deg`; one bitmap pixel is one canvas pixel.
    void blendBitmap(const std::vector<uint8_t>& alpha, int w, int h, double cx, double cy,
                     double deg, Rgba colour);

    // Writes the canvas as an 8-bit RGBA PNG; false with a message on failure.
    bool writePng(const std::string& path, std::string& error) const;

  private:
    void blendPixel(int px, int py, Rgba c, float coverage);

    int width_, height_;
    double halfX_, halfY_, sx_, sy_;
    std::vector<Rgba> pixels_;
};

// True when (x, y) lies inside the polygon (non-zero winding).
bool insidePolygon(const std::vector<Point>& pts, double x, double y);

// Point at clockwise angle `deg` from twelve o'clock, radius r.
Point polar(double deg, double r);

}  // namespace gaugeart
