// What a quad does to the pixel centres of the back buffer, judged from its geometry and the
// alpha its texture keeps.

#include "gaugelib/DrawCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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
    // A picture is judged at every pixel centre of the cells its box leaves open: the texels
    // about a point are read by whole indices, row by row, and the look ends once they mix.
    constexpr double kFar = double(int64_t(1) << 40);
    if (std::fabs(fx) > kFar || std::fabs(fy) > kFar) {
        fx = std::fmod(fx, double(texW_));
        fy = std::fmod(fy, double(texH_));
    }
    const auto x0 = int64_t(fx) - 1, y0 = int64_t(fy) - 1;
    const int64_t w = texW_, h = texH_;
    auto wrap = [](int64_t t, int64_t n) { return size_t(((t % n) + n) % n); };
    size_t cols[4];
    const bool inside = x0 >= 0 && x0 + 3 < w;
    for (int dx = 0; dx < 4; ++dx) cols[dx] = inside ? size_t(x0 + dx) : wrap(x0 + dx, w);
    uint8_t lo = 255, hi = 0;
    for (int dy = 0; dy < 4; ++dy) {
        const int64_t y = y0 + dy;
        const d3d8::D3DCOLOR* row = pixels_ + (y >= 0 && y < h ? size_t(y) : wrap(y, h)) * texW_;
        for (size_t x : cols) {
            const auto alpha = uint8_t(row[x] >> 24);
            lo = std::min(lo, alpha);
            hi = std::max(hi, alpha);
        }
        if (lo != 255 && hi != 0) return Cover::Part;
    }
    return hi == 0 ? Cover::Clear : lo == 255 ? Cover::Opaque : Cover::Part;
}

bool TextureAlpha::ClearIn(double u0, double u1, double v0, double v1) const {
    if (!blocks_) return uniform_ == Cover::Clear;
    // The texels a sample anywhere in the box reads, and one more each way for the roundings
    // of the maps at a point inside it.
    const double fx0 = std::floor(u0 * texW_ - 0.5) - 2, fx1 = std::floor(u1 * texW_ - 0.5) + 3;
    const double fy0 = std::floor(v0 * texH_ - 0.5) - 2, fy1 = std::floor(v1 * texH_ - 0.5) + 3;
    // A box of more texels than its centres would read one by one is not worth the look (a
    // picture drawn smaller than its texels).
    constexpr double kMostTexels = 256;
    if (!(fx1 >= fx0 && fy1 >= fy0) || (fx1 - fx0 + 1) * (fy1 - fy0 + 1) > kMostTexels)
        return false;
    // The blocks tell most boxes at a glance: all of alpha 0, or one with none of alpha 0.
    uint8_t lo = 255, hi = 0;
    const double du = 2.0 / texW_, dv = 2.0 / texH_;  // wider than the box: roundings
    if (Footprint(u0 - du, u1 + du, v0 - dv, v1 + dv, lo, hi)) {
        if (hi == 0) return true;
        if (lo > 0) return false;
    }
    const auto x0 = int64_t(fx0), x1 = int64_t(fx1), y0 = int64_t(fy0), y1 = int64_t(fy1);
    const int64_t w = texW_, h = texH_;
    auto wrap = [](int64_t t, int64_t n) { return size_t(((t % n) + n) % n); };
    for (int64_t y = y0; y <= y1; ++y) {
        const d3d8::D3DCOLOR* row = pixels_ + wrap(y, h) * texW_;
        for (int64_t x = x0; x <= x1; ++x)
            if ((row[x >= 0 && x < w ? size_t(x) : wrap(x, w)] >> 24) != 0) return false;
    }
    return true;
}

bool TextureAlpha::Footprint(double u0, double u1, double v0, double v1, uint8_t& lo,
                             uint8_t& hi) const {
    double fx0 = std::floor(u0 * texW_ - 0.5) - 1, fx1 = std::floor(u1 * texW_ - 0.5) + 2;
    double fy0 = std::floor(v0 * texH_ - 0.5) - 1, fy1 = std::floor(v1 * texH_ - 0.5) + 2;
    if (!std::isfinite(fx0) || !std::isfinite(fx1) || !std::isfinite(fy0) ||
        !std::isfinite(fy1))
        return false;
    const uint32_t k = d3d8::Texture::AlphaBlocks::kBlock;
    // The block columns (or rows) that the texel span f0..f1 touches, wrapped: one run of them,
    // or two where the span wraps round the texture's edge.
    struct Runs {
        uint32_t from[2], to[2];  // inclusive
        int n;
    };
    auto span = [&](double f0, double f1, uint32_t n, uint32_t count) {
        if (f1 - f0 + 1 >= double(n)) return Runs{{0, 0}, {count - 1, 0}, 1};
        auto wrap = [n](int64_t t) { return uint32_t(((t % n) + n) % n); };
        const uint32_t w0 = wrap(int64_t(f0)), w1 = wrap(int64_t(f1));
        if (w0 <= w1) return Runs{{w0 / k, 0}, {w1 / k, 0}, 1};
        return Runs{{w0 / k, 0}, {count - 1, w1 / k}, 2};
    };
    const Runs cols = span(fx0, fx1, texW_, blocks_->cols);
    const Runs rows = span(fy0, fy1, texH_, blocks_->rows);
    for (int ry = 0; ry < rows.n; ++ry)
        for (uint32_t r = rows.from[ry]; r <= rows.to[ry]; ++r)
            for (int rx = 0; rx < cols.n; ++rx)
                for (uint32_t c = cols.from[rx]; c <= cols.to[rx]; ++c) {
                    const size_t at = size_t(r) * blocks_->cols + c;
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

bool Coverage::ClearThroughout(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
    if (!alpha_.Varies()) return alpha_.Uniform() == Cover::Clear;
    // The box maps into the texture through two projective maps; with their divisors of one
    // sign at its corners (on the quad's side of the horizon, and no pole of the texture's map
    // between them), its centres fall within the box of its corners' texture points.
    const double px[4] = {double(x0), double(x1), double(x0), double(x1)};
    const double py[4] = {double(y0), double(y0), double(y1), double(y1)};
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        double a, b, u, v;
        if (!quad_.ToSquare(px[i], py[i], a, b)) return false;
        const double divisor = quad_.TextureDivisor(a, b);
        const int s = divisor > 0 ? 1 : divisor < 0 ? -1 : 0;
        if (s == 0 || (sign != 0 && s != sign)) return false;
        sign = s;
        if (!quad_.ToTexture(a, b, u, v) || !std::isfinite(u) || !std::isfinite(v)) return false;
        u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
    }
    return alpha_.ClearIn(u0, u1, v0, v1);
}

}  // namespace VistrelFrame
