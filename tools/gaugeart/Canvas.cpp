/*
 * Rasterises shapes and coverage bitmaps into a float RGBA pixel array and writes it out as a PNG.
 * Discs, rings, polygons and radial bars all reduce to an inside test and a bounding box handed to
 * fill, which samples the test over each pixel; bitmaps are resampled by blendBitmap instead. Both
 * paths end in blendPixel, which composites over what is already there, so the order of the
 * drawing calls decides what lies on top. Pixel rows run downwards while gauge units run upwards,
 * so y is flipped at each conversion.
 */
#include "tools/gaugeart/Canvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace gaugeart {

namespace {
constexpr int kSamples = 5;  // per axis: 25 coverage levels per pixel
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// The unit rectangle is 2 * halfX wide, so 200 pixels with halfX 50 give 2 pixels a unit. Both
// halves must be above zero, as the scales divide by them. The pixels start fully transparent.
Canvas::Canvas(int width, int height, double halfX, double halfY)
    : width_(width),
      height_(height),
      halfX_(halfX),
      halfY_(halfY),
      sx_(width / (2.0 * halfX)),
      sy_(height / (2.0 * halfY)),
      pixels_(static_cast<size_t>(width) * height) {}

// Pixels off the canvas are ignored, so callers need not clip. Coverage scales the colour's alpha:
// white at coverage 0.5 over opaque black gives 0.5 grey, still opaque.
void Canvas::blendPixel(int px, int py, Rgba c, float coverage) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    const float a = c.a * coverage;
    if (a <= 0) return;
    Rgba& d = pixels_[static_cast<size_t>(py) * width_ + px];
    // Straight-alpha "over".
    const float outA = a + d.a * (1 - a);
    if (outA <= 0) {
        d = {};
        return;
    }
    // Colours are stored unmultiplied, so the alpha-weighted sum is divided by the new alpha. Over
    // an empty pixel this gives back the colour of c itself.
    d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
    d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
    d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
    d.a = outA;
}

void Canvas::fill(const Box& box, const Inside& inside, const Paint& paint) {
    // The box in pixels, one pixel wider on each side against rounding and clipped to the canvas;
    // a box wholly outside leaves the loops empty. The top row comes from y1, because y is
    // flipped.
    const int px0 = std::max(0, static_cast<int>(std::floor((box.x0 + halfX_) * sx_)) - 1);
    const int px1 = std::min(width_ - 1, static_cast<int>(std::ceil((box.x1 + halfX_) * sx_)) + 1);
    const int py0 = std::max(0, static_cast<int>(std::floor((halfY_ - box.y1) * sy_)) - 1);
    const int py1 = std::min(height_ - 1, static_cast<int>(std::ceil((halfY_ - box.y0) * sy_)) + 1);
    for (int py = py0; py <= py1; ++py) {
        for (int px = px0; px <= px1; ++px) {
            int hits = 0;
            for (int j = 0; j < kSamples; ++j) {
                // Samples sit at the centres of a 5 by 5 grid, at 0.1, 0.3, 0.5, 0.7 and 0.9 of
                // the pixel.
                const double y = halfY_ - (py + (j + 0.5) / kSamples) / sy_;
                for (int i = 0; i < kSamples; ++i) {
                    const double x = (px + (i + 0.5) / kSamples) / sx_ - halfX_;
                    if (inside(x, y)) ++hits;
                }
            }
            if (hits == 0) continue;
            // The paint is asked once per pixel, at its centre, which can lie just outside the
            // shape on an edge pixel. With 10 of 25 samples inside, its colour goes on at coverage
            // 0.4.
            const double cx = (px + 0.5) / sx_ - halfX_;
            const double cy = halfY_ - (py + 0.5) / sy_;
            blendPixel(px, py, paint(cx, cy), hits / float(kSamples * kSamples));
        }
    }
}

void Canvas::fill(const Box& box, const Inside& inside, Rgba colour) {
    fill(box, inside, [colour](double, double) { return colour; });
}

void Canvas::disc(double cx, double cy, double r, Rgba colour) {
    fill(
        {cx - r, cy - r, cx + r, cy + r},
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; },
        colour);
}

void Canvas::ring(double cx, double cy, double r0, double r1, Rgba colour) {
    fill(
        {cx - r1, cy - r1, cx + r1, cy + r1},
        [=](double x, double y) {
            const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d >= r0 * r0 && d <= r1 * r1;
        },
        colour);
}

void Canvas::polygon(const std::vector<Point>& pts, Rgba colour) {
    // The box below starts from the first point, so there must be one.
    if (pts.empty()) return;
    Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (const Point& p : pts) {
        b.x0 = std::min(b.x0, p.x);
        b.x1 = std::max(b.x1, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.y1 = std::max(b.y1, p.y);
    }
    fill(
        b, [&pts](double x, double y) { return insidePolygon(pts, x, y); }, colour);
}

void Canvas::radialBar(double deg, double r0, double r1, double width, Rgba colour) {
    const double a = deg * kPi / 180;
    const double ux = std::sin(a), uy = std::cos(a);  // along the radius
    const double vx = uy, vy = -ux;                   // across it
    const double h = width / 2;
    // At 90 degrees, radii 10 to 20 and width 4, the corners are (10, 2), (20, 2), (20, -2) and
    // (10, -2).
    polygon({{ux * r0 - vx * h, uy * r0 - vy * h},
             {ux * r1 - vx * h, uy * r1 - vy * h},
             {ux * r1 + vx * h, uy * r1 + vy * h},
             {ux * r0 + vx * h, uy * r0 + vy * h}},
            colour);
}

// Walks the canvas pixels and turns each one back into the bitmap, so a turned bitmap leaves no
// holes. Only the centre is scaled from units. alpha must hold at least w * h bytes.
void Canvas::blendBitmap(const std::vector<uint8_t>& alpha, int w, int h, double cx, double cy,
                         double deg, Rgba colour) {
    if (w <= 0 || h <= 0) return;
    const double a = deg * kPi / 180;
    const double cs = std::cos(a), sn = std::sin(a);
    // Centre in pixels; the bitmap is turned clockwise on screen (y down in pixels).
    const double pcx = (cx + halfX_) * sx_, pcy = (halfY_ - cy) * sy_;
    // Half the diagonal covers the bitmap at any angle, and 2 more pixels leave room for the
    // blended edge: 30 by 40 reaches 27.
    const double reach = std::sqrt(double(w) * w + double(h) * h) / 2 + 2;
    const int px0 = std::max(0, int(pcx - reach)), px1 = std::min(width_ - 1, int(pcx + reach));
    const int py0 = std::max(0, int(pcy - reach)), py1 = std::min(height_ - 1, int(pcy + reach));
    auto at = [&](int x, int y) -> float {
        // Zero outside the bitmap lets its borders fade out in the interpolation.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return alpha[static_cast<size_t>(y) * w + x] / 255.0f;
    };
    for (int py = py0; py <= py1; ++py) {
        for (int px = px0; px <= px1; ++px) {
            const double dx = px + 0.5 - pcx, dy = py + 0.5 - pcy;
            // Inverse of a clockwise turn in y-down pixel space.
            const double sxp = dx * cs + dy * sn + w / 2.0 - 0.5;
            // The half pixel taken off on both axes makes whole numbers fall on bitmap pixel
            // centres: the middle of a 4-pixel side is 1.5, halfway between pixels 1 and 2.
            const double syp = -dx * sn + dy * cs + h / 2.0 - 0.5;
            const int ix = int(std::floor(sxp)), iy = int(std::floor(syp));
            const float fx = float(sxp - ix), fy = float(syp - iy);
            // Bilinear mix of the four neighbours; the weights add up to 1.
            const float v = at(ix, iy) * (1 - fx) * (1 - fy) + at(ix + 1, iy) * fx * (1 - fy) +
                            at(ix, iy + 1) * (1 - fx) * fy + at(ix + 1, iy + 1) * fx * fy;
            if (v > 0) blendPixel(px, py, colour, v);
        }
    }
}

bool Canvas::writePng(const std::string& path, std::string& error) const {
    std::vector<uint8_t> bytes(pixels_.size() * 4);
    // Rounds to the nearest byte and clamps, so 0.5 becomes 128.
    auto q = [](float v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
    };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        // Fully transparent pixels carry black, so that resampling never bleeds stray colour.
        const bool clear = q(p.a) == 0;
        bytes[i * 4 + 0] = clear ? 0 : q(p.r);
        bytes[i * 4 + 1] = clear ? 0 : q(p.g);
        bytes[i * 4 + 2] = clear ? 0 : q(p.b);
        bytes[i * 4 + 3] = q(p.a);
        // Opaque pure red is the loader's transparent key; keep artwork off it.
        if (bytes[i * 4 + 0] == 255 && bytes[i * 4 + 1] == 0 && bytes[i * 4 + 2] == 0)
            bytes[i * 4 + 1] = 1;
    }
    // A global of stb_image_write, read during the write call, so it has to be set first.
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Sums the edges crossing the height of y to the right of the point, plus one going up and minus
// one going down. For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1), only the right
// side counts, giving 1. An empty list gives false.
bool insidePolygon(const std::vector<Point>& pts, double x, double y) {
    int winding = 0;
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        const double cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        // One end is compared with <= and the other with >, so a vertex exactly at y is not
        // counted for both its edges, and level edges are not counted at all.
        if (a.y <= y) {
            if (b.y > y && cross > 0) ++winding;
        } else if (b.y <= y && cross < 0) {
            --winding;
        }
    }
    return winding != 0;
}

Point polar(double deg, double r) {
    const double a = deg * kPi / 180;
    // Sine goes with x because the angle starts at the top and runs clockwise: 90 degrees at
    // radius 10 is (10, 0).
    return {r * std::sin(a), r * std::cos(a)};
}

}  // namespace gaugeart
