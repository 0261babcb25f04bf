// What a quad does to the pixel centres of the back buffer, judged from its geometry and the
// alpha its texture keeps.

#include "gaugelib/DrawCoverage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace VistrelFrame {

namespace {

// The map of the unit square onto the quad whose corners (0, 0), (1, 0), (0, 1), (1, 1) go to
// (x[0], y[0]) .. (x[3], y[3]): the vertex order of a start quad.
Map3 SquareTo(const double x[4], const double y[4]) {
    double dx1 = x[1] - x[3], dx2 = x[2] - x[3], dx3 = x[0] - x[1] + x[3] - x[2];
    double dy1 = y[1] - y[3], dy2 = y[2] - y[3], dy3 = y[0] - y[1] + y[3] - y[2];
    double g = 0, h = 0;
    double det = dx1 * dy2 - dx2 * dy1;
    if ((dx3 != 0.0 || dy3 != 0.0) && det != 0.0) {
        g = (dx3 * dy2 - dx2 * dy3) / det;
        h = (dx1 * dy3 - dx3 * dy1) / det;
    }
    return {{{x[1] - x[0] + g * x[1], x[2] - x[0] + h * x[2], x[0]},
             {y[1] - y[0] + g * y[1], y[2] - y[0] + h * y[2], y[0]},
             {g, h, 1.0}}};
}

bool Invert(const Map3& a, Map3& out) {
    const auto& m = a.m;
    double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (det == 0.0 || !std::isfinite(det)) return false;
    double r = 1.0 / det;
    out = {{{c00 * r, (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * r,
             (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * r},
            {c01 * r, (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * r,
             (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * r},
            {c02 * r, (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * r,
             (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * r}}};
    return true;
}


}  // namespace

bool QuadMap::Set(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width,
                  uint32_t height) {
    d3d8::Matrix m = d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, view), d.projection);
    double sx[4], sy[4], tu[4], tv[4];
    for (int i = 0; i < 4; ++i) {
        Clip p = ToClip(d.v[i], m);
        if (!(p.w > 0.0f)) return false;
        sx[i] = (p.x / p.w + 1.0) / 2.0 * width;
        sy[i] = (1.0 - p.y / p.w) / 2.0 * height;
        tu[i] = d.v[i].tu;
        tv[i] = d.v[i].tv;
    }
    // A quad whose corners do not turn one way round on the screen (a bow tie) is no map of
    // the square that a tile's corners bound.
    const int ring[4] = {0, 1, 3, 2};
    int turns = 0;
    for (int k = 0; k < 4; ++k) {
        int a = ring[k], b = ring[(k + 1) % 4], n = ring[(k + 2) % 4];
        double t = (sx[b] - sx[a]) * (sy[n] - sy[b]) - (sy[b] - sy[a]) * (sx[n] - sx[b]);
        turns += t > 0 ? 1 : t < 0 ? -1 : 0;
    }
    if (turns != 4 && turns != -4) return false;
    if (!Invert(SquareTo(sx, sy), toSquare_)) return false;
    toTexture_ = SquareTo(tu, tv);
    double side = std::min(
        {std::hypot(sx[1] - sx[0], sy[1] - sy[0]), std::hypot(sx[2] - sx[0], sy[2] - sy[0]),
         std::hypot(sx[3] - sx[1], sy[3] - sy[1]), std::hypot(sx[3] - sx[2], sy[3] - sy[2])});
    if (!(side > 4.0)) return false;
    // Whether a pixel centre this near the edge is covered is left to rounding.
    margin_ = 0.05 / side;
    // The side of the plane the quad lies on (the other side of the horizon maps back through
    // infinity).
    double cx = (sx[0] + sx[1] + sx[2] + sx[3]) / 4, cy = (sy[0] + sy[1] + sy[2] + sy[3]) / 4;
    const auto& s = toSquare_.m;
    horizon_ = s[2][0] * cx + s[2][1] * cy + s[2][2] > 0 ? 1 : -1;
    return true;
}

bool QuadMap::ToSquare(double x, double y, double& a, double& b) const {
    const auto& s = toSquare_.m;
    if ((s[2][0] * x + s[2][1] * y + s[2][2]) * horizon_ <= 0) return false;
    return toSquare_.Apply(x, y, a, b);
}

void TextureAlpha::Set(const d3d8::Texture* texture, bool read) {
    if (!read) {
        uniform_ = Cover::Part;
        blocks_ = nullptr;
        return;
    }
    d3d8::Texture::AlphaRange a{255, 255};
    if (texture) a = texture->Alpha();
    uniform_ = a.max == 0 ? Cover::Clear : a.min == 255 ? Cover::Opaque : Cover::Part;
    blocks_ = a.min != a.max ? &texture->Blocks() : nullptr;
    if (blocks_) {
        texW_ = texture->Width();
        texH_ = texture->Height();
        pixels_ = texture->Pixels();  // read: shared pixels stay shared
    }
}

Cover TextureAlpha::InBox(double u0, double u1, double v0, double v1) const {
    uint8_t lo = 255, hi = 0;
    if (!Footprint(u0, u1, v0, v1, lo, hi)) return Cover::Part;
    return hi == 0 ? Cover::Clear : lo == 255 ? Cover::Opaque : Cover::Part;
}

Cover TextureAlpha::At(double u, double v) const {
    double fx = std::floor(u * texW_ - 0.5), fy = std::floor(v * texH_ - 0.5);
    if (!std::isfinite(fx) || !std::isfinite(fy)) return Cover::Part;
    auto wrap = [](double f, uint32_t n) {
        double r = std::fmod(f, double(n));
        return uint32_t(r < 0 ? r + n : r);
    };
    uint8_t lo = 255, hi = 0;
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx) {
            auto alpha =
                uint8_t(pixels_[size_t(wrap(fy + dy, texH_)) * texW_ + wrap(fx + dx, texW_)] >> 24);
            lo = std::min(lo, alpha);
            hi = std::max(hi, alpha);
        }
    return hi == 0 ? Cover::Clear : lo == 255 ? Cover::Opaque : Cover::Part;
}

bool TextureAlpha::Footprint(double u0, double u1, double v0, double v1, uint8_t& lo,
                             uint8_t& hi) const {
    double fx0 = std::floor(u0 * texW_ - 0.5) - 1, fx1 = std::floor(u1 * texW_ - 0.5) + 2;
    double fy0 = std::floor(v0 * texH_ - 0.5) - 1, fy1 = std::floor(v1 * texH_ - 0.5) + 2;
    if (!std::isfinite(fx0) || !std::isfinite(fx1) || !std::isfinite(fy0) ||
        !std::isfinite(fy1))
        return false;
    const uint32_t k = d3d8::Texture::AlphaBlocks::kBlock;
    // Block columns (or rows) that the texel span x0..x1 touches, wrapped.
    auto span = [&](double f0, double f1, uint32_t n, uint32_t count, std::vector<uint32_t>& out) {
        if (f1 - f0 + 1 >= double(n)) {
            for (uint32_t i = 0; i < count; ++i) out.push_back(i);
            return;
        }
        auto wrap = [n](int64_t t) { return uint32_t(((t % n) + n) % n); };
        for (int64_t t = int64_t(f0); t <= int64_t(f1);) {
            uint32_t w = wrap(t), block = w / k;
            if (out.empty() || out.back() != block) out.push_back(block);
            t += int64_t((block + 1) * k - w);  // to the next block
        }
    };
    std::vector<uint32_t> cols, rows;
    span(fx0, fx1, texW_, blocks_->cols, cols);
    span(fy0, fy1, texH_, blocks_->rows, rows);
    for (uint32_t r : rows)
        for (uint32_t c : cols) {
            size_t at = size_t(r) * blocks_->cols + c;
            lo = std::min(lo, blocks_->lo[at]);
            hi = std::max(hi, blocks_->hi[at]);
        }
    return true;
}

Cover Coverage::Tile(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, bool* within) const {
    if (within) *within = false;
    const double px[4] = {double(x0), double(x1), double(x0), double(x1)};
    const double py[4] = {double(y0), double(y0), double(y1), double(y1)};
    double a[4], b[4];
    for (int i = 0; i < 4; ++i)
        if (!quad_.ToSquare(px[i], py[i], a[i], b[i])) return Cover::Part;
    const double m = quad_.Margin();
    auto all = [&](auto test) {
        for (int i = 0; i < 4; ++i)
            if (!test(i)) return false;
        return true;
    };
    // The tile maps to a convex quadrilateral of the quad's square: beyond one of the square's
    // sides with all four corners, it is beyond it throughout.
    if (all([&](int i) { return a[i] < -m; }) || all([&](int i) { return a[i] > 1 + m; }) ||
        all([&](int i) { return b[i] < -m; }) || all([&](int i) { return b[i] > 1 + m; }))
        return Cover::Clear;
    bool inside = all([&](int i) { return a[i] >= m && a[i] <= 1 - m; }) &&
                  all([&](int i) { return b[i] >= m && b[i] <= 1 - m; });
    if (within) *within = inside;
    Cover cover = alpha_.Uniform();
    if (alpha_.Varies()) {
        double u0 = 1e30, v0 = 1e30, u1 = -1e30, v1 = -1e30;
        for (int i = 0; i < 4; ++i) {
            double u, v;
            if (!quad_.ToTexture(a[i], b[i], u, v)) return Cover::Part;
            u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
        }
        cover = alpha_.InBox(u0, u1, v0, v1);
    }
    if (shows_) {
        // Beyond one side of the box where the texture shows with all four corners: the tile
        // reads nothing there.
        double u[4], v[4];
        for (int i = 0; i < 4; ++i)
            if (!quad_.ToTexture(a[i], b[i], u[i], v[i])) return Cover::Part;
        if (all([&](int i) { return u[i] < shows_->u0; }) ||
            all([&](int i) { return u[i] > shows_->u1; }) ||
            all([&](int i) { return v[i] < shows_->v0; }) ||
            all([&](int i) { return v[i] > shows_->v1; }))
            return Cover::Clear;
    }
    if (cover == Cover::Clear) return cover;
    if (!inside) return Cover::Part;
    return cover;
}

Cover Coverage::At(uint32_t x, uint32_t y) const {
    double a, b;
    if (!quad_.ToSquare(x, y, a, b)) return Cover::Part;
    const double m = quad_.Margin();
    if (a < -m || a > 1 + m || b < -m || b > 1 + m) return Cover::Clear;
    bool edge = a < m || a > 1 - m || b < m || b > 1 - m;
    Cover cover = alpha_.Uniform();
    if (alpha_.Varies()) {
        double u, v;
        if (!quad_.ToTexture(a, b, u, v)) return Cover::Part;
        cover = alpha_.At(u, v);
    }
    if (edge && cover == Cover::Opaque) cover = Cover::Part;
    return cover;
}

std::vector<uint8_t> CoveredCells(const std::vector<const VistrelDraw*>& draws,
                                  const d3d8::Matrix& view, uint32_t width, uint32_t height,
                                  uint32_t cols, uint32_t rows, uint32_t side) {
    constexpr double kInside = 0.1;
    // Each quad as the half-planes inside its edges by kInside (c * x + e * y + f >= 0), over
    // the rows of pixel centres it spans.
    struct Quad {
        double c[4], e[4], f[4];
        int32_t y0, y1;
        const std::vector<d3d8::Rect>* clip;
    };
    std::vector<Quad> quads;
    const int ring[4] = {0, 1, 3, 2};
    for (const VistrelDraw* d : draws) {
        double sx[4], sy[4];
        if (!OnScreen(*d, view, width, height, sx, sy, true)) continue;
        double area = 0;
        for (int k = 0; k < 4; ++k) {
            const int a = ring[k], b = ring[(k + 1) % 4];
            area += sx[a] * sy[b] - sx[b] * sy[a];
        }
        if (area == 0.0) continue;
        const double sign = area > 0 ? 1.0 : -1.0;
        bool convex = true;
        for (int k = 0; k < 4 && convex; ++k) {
            const int a = ring[k], b = ring[(k + 1) % 4], n = ring[(k + 2) % 4];
            const double t = (sx[b] - sx[a]) * (sy[n] - sy[b]) - (sy[b] - sy[a]) * (sx[n] - sx[b]);
            convex = sign * t > 0;
        }
        if (!convex) continue;
        Quad q;
        for (int k = 0; k < 4; ++k) {
            const int a = ring[k], b = ring[(k + 1) % 4];
            const double ex = sx[b] - sx[a], ey = sy[b] - sy[a];
            q.c[k] = -sign * ey;
            q.e[k] = sign * ex;
            q.f[k] = sign * (ey * sx[a] - ex * sy[a]) - kInside * std::hypot(ex, ey);
        }
        const double top = std::min({sy[0], sy[1], sy[2], sy[3]}),
                     bottom = std::max({sy[0], sy[1], sy[2], sy[3]});
        q.y0 = int32_t(std::max(0.0, std::ceil(top)));
        q.y1 = int32_t(std::min(double(height) - 1, std::floor(bottom)));
        q.clip = d->clip ? d->clip.get() : nullptr;
        if (q.y0 <= q.y1) quads.push_back(q);
    }
    std::vector<uint8_t> covered(size_t(cols) * rows, 0);
    if (quads.empty()) return covered;
    // The quads by their first rows, those that cross the row at hand kept apart.
    std::sort(quads.begin(), quads.end(), [](const Quad& l, const Quad& r) { return l.y0 < r.y0; });
    std::vector<const Quad*> active;
    size_t nextQuad = 0;
    struct Span {
        int32_t a, b;
    };
    std::vector<Span> spans;
    // Per cell of the cell row: the rows in which a merged span holds it whole, as steps up and
    // down along the row.
    std::vector<int32_t> steps(size_t(cols) + 1, 0);
    for (uint32_t cy = 0; cy < rows; ++cy) {
        const auto yEnd = int32_t(std::min(height, (cy + 1) * side));
        bool any = false;
        for (auto y = int32_t(cy * side); y < yEnd; ++y) {
            spans.clear();
            while (nextQuad < quads.size() && quads[nextQuad].y0 <= y)
                active.push_back(&quads[nextQuad++]);
            std::erase_if(active, [y](const Quad* q) { return q->y1 < y; });
            for (const Quad* at : active) {
                const Quad& q = *at;
                double lo = 0, hi = double(width) - 1;
                for (int k = 0; k < 4; ++k) {
                    const double rest = q.e[k] * y + q.f[k];
                    if (q.c[k] == 0.0) {
                        if (rest < 0) hi = -1;
                    } else if (q.c[k] > 0) {
                        lo = std::max(lo, -rest / q.c[k]);
                    } else {
                        hi = std::min(hi, -rest / q.c[k]);
                    }
                }
                if (!(lo <= hi)) continue;
                const auto xa = int32_t(std::ceil(lo)), xb = int32_t(std::floor(hi));
                if (xa > xb) continue;
                if (!q.clip) {
                    spans.push_back({xa, xb});
                    continue;
                }
                for (const d3d8::Rect& r : *q.clip)
                    if (r.top <= y && y < r.bottom) {
                        const int32_t a = std::max(xa, r.left), b = std::min(xb, r.right - 1);
                        if (a <= b) spans.push_back({a, b});
                    }
            }
            if (spans.size() > 1)
                std::sort(spans.begin(), spans.end(),
                          [](const Span& l, const Span& r) { return l.a < r.a; });
            for (size_t i = 0; i < spans.size();) {
                Span m = spans[i++];
                while (i < spans.size() && spans[i].a <= m.b + 1) m.b = std::max(m.b, spans[i++].b);
                // The cells from the first that starts in the span to the last that ends in it.
                const auto c0 = uint32_t(m.a + int32_t(side) - 1) / side;
                const uint32_t c1 = m.b == int32_t(width) - 1 ? cols : uint32_t(m.b + 1) / side;
                if (c0 >= c1) continue;
                ++steps[c0];
                --steps[c1];
                any = true;
            }
        }
        if (!any) continue;
        const int32_t n = yEnd - int32_t(cy * side);
        int32_t held = 0;
        for (uint32_t cx = 0; cx < cols; ++cx) {
            held += steps[cx];
            steps[cx] = 0;
            covered[size_t(cy) * cols + cx] = held == n;
        }
        steps[cols] = 0;
    }
    return covered;
}

}  // namespace VistrelFrame
