// What a quad does to the pixel centres of the back buffer, judged from its geometry and the
// alpha its texture keeps.

#include "gaugelib/DrawCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

namespace {

// The grid steps from the origin a corner worked out exactly may lie (a million pixels): an
// edge's products stay within 64 bits.
constexpr int64_t kMostSteps = int64_t(1) << 26;

// The part of a quad the rasteriser draws, as the half-planes inside its edges (c * x + e * y +
// f: the signed distance in pixels, positive inside), over the rows of pixel centres it may reach:
// the quad cut to the depth range (z from 0 to w), a convex polygon of up to 6 edges.
struct Edges {
    static constexpr int kMost = 8;
    double c[kMost], e[kMost], f[kMost], inv[kMost];  // inv: 1 / c, or 0 where c is 0
    int n = 0;
    // An edge between corners on the grid within the back buffer, in whole steps of the grid (a
    // pixel centre at (x, y) lies ic * x + ie * y + ifs steps squared inside it), judged without
    // a margin.
    bool exact[kMost];
    int64_t ic[kMost], ie[kMost], ifs[kMost];
    // An exact edge's bound on the row at hand, carried from row to row: the quotient of its
    // steps by its slope (rounded down) and what is left, and what one row down adds to each. A
    // quad's rows are taken one after another, so a division is made only on its first.
    int64_t bound[kMost], left[kMost], rowBound[kMost], rowLeft[kMost];
    int32_t boundY = INT32_MIN;  // the row `bound` holds
    int64_t from = 0;  // where its spans began on that row: the quads are kept in that order
    double edgeMargin[kMost];  // for an edge not judged in whole steps
    int32_t y0, y1;
    const std::vector<d3d8::Rect>* clip;
    bool now;  // a quad of this frame (or of the last)
};

// Whether a screen position lies on the grid the corners are put on (VistrelRender::kPixelGrid
// steps a pixel), up to the roundings of single precision, and near enough for its edges to be
// worked out in whole steps of 64 bits.
bool OnGrid(double v) {
    const double steps = v * VistrelRender::kPixelGrid;
    return std::fabs(steps) < double(kMostSteps) &&
           std::fabs(steps - std::nearbyint(steps)) < 1.0 / 64;
}

// Whole quotients rounded down and up, for a divisor above 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0);
}
int64_t CeilDiv(int64_t a, int64_t b) {
    return a / b + (a % b != 0 && a > 0);
}

// A convex polygon in clip space: a quad cut by two planes has at most six corners.
struct ClipRing {
    static constexpr size_t kMost = 8;
    Clip p[kMost];
    size_t n = 0;
};

// The quad's corners in clip space, in their order round it, cut by the planes z >= 0 and
// z <= w; false when nothing is left.
bool CutToDepth(const VistrelDraw& d, const Screen& screen, ClipRing& out) {
    const d3d8::Matrix m =
        d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, screen.view), d.projection);
    const int ring[4] = {0, 1, 3, 2};
    ClipRing in;
    for (int k : ring) in.p[in.n++] = ToClip(d.v[k], m);
    for (int plane = 0; plane < 2; ++plane) {
        auto distance = [plane](const Clip& p) { return plane == 0 ? p.z : p.w - p.z; };
        out.n = 0;
        for (size_t k = 0; k < in.n; ++k) {
            const Clip& a = in.p[k];
            const Clip& b = in.p[(k + 1) % in.n];
            const double da = distance(a), db = distance(b);
            if (da >= 0) out.p[out.n++] = a;
            if ((da >= 0) != (db >= 0)) {
                const float t = float(da / (da - db));
                out.p[out.n++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y),
                                  a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
            }
        }
        std::swap(in, out);
        if (in.n == 0) return false;
    }
    out = in;
    return true;
}

// What the rasteriser draws of the quad, as its edges: false when that cannot be told by edges
// (behind the eye, not convex on the screen); true with no edges when it draws nothing (cut away,
// of no area, or facing the way the cull mode leaves out).
bool EdgesOf(const VistrelDraw& d, const Screen& screen, const PaintMargins& margins, Edges& q) {
    q.n = 0;
    q.y0 = 1, q.y1 = 0;
    q.clip = d.clip ? d.clip.get() : nullptr;
    ClipRing ring;
    if (!CutToDepth(d, screen, ring)) return true;
    const Clip* cut = ring.p;
    const size_t n = ring.n;
    double sx[Edges::kMost], sy[Edges::kMost];
    for (size_t k = 0; k < n; ++k) {
        if (!(cut[k].w > 0.0f)) return false;
        sx[k] = (cut[k].x / cut[k].w + 1.0) / 2.0 * screen.width;
        sy[k] = (1.0 - cut[k].y / cut[k].w) / 2.0 * screen.height;
        if (!std::isfinite(sx[k]) || !std::isfinite(sy[k])) return false;
    }
    // Corners on the grid lie on the rasteriser's own sub-pixel steps: only the roundings of
    // the transforms part where it puts them from where they fall here.
    bool onGrid = n == 4;
    for (size_t k = 0; k < n && onGrid; ++k) onGrid = OnGrid(sx[k]) && OnGrid(sy[k]);
    double area = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t b = (k + 1) % n;
        area += sx[k] * sy[b] - sx[b] * sy[k];
    }
    // Screen y runs down: a clockwise polygon has a positive area.
    if (area == 0.0 || (screen.cull == d3d8::D3DCULL_CCW && area < 0) ||
        (screen.cull == d3d8::D3DCULL_CW && area > 0))
        return true;
    const double sign = area > 0 ? 1.0 : -1.0;
    for (size_t k = 0; k < n; ++k) {
        const size_t b = (k + 1) % n, c = (k + 2) % n;
        const double t = (sx[b] - sx[k]) * (sy[c] - sy[b]) - (sy[b] - sy[k]) * (sx[c] - sx[b]);
        if (sign * t < 0) return false;
    }
    // On the grid, the rasteriser's corners are the grid's points themselves (the roundings of
    // the transforms are far below the half step of its own it rounds them to), and whether a
    // pixel centre lies inside an edge is worked out as it does, in whole steps: only a centre on
    // an edge is left to its rule of ties.
    int64_t gx[Edges::kMost], gy[Edges::kMost];
    // A quad that reaches beyond where the device draws edges from their corners is cut to it
    // on the way: an edge between two corners within it is drawn from those corners, one that
    // leaves it from a corner of the cut, rounded to a step of the rasteriser's own off its line.
    const d3d8::Rect& uncut = screen.uncut;
    bool inside[Edges::kMost];
    for (size_t k = 0; k < n; ++k)
        inside[k] = onGrid && sx[k] >= uncut.left && sx[k] <= uncut.right - 1.0 &&
                    sy[k] >= uncut.top && sy[k] <= uncut.bottom - 1.0;
    if (onGrid) {
        for (size_t k = 0; k < n; ++k) {
            gx[k] = int64_t(std::nearbyint(sx[k] * VistrelRender::kPixelGrid));
            gy[k] = int64_t(std::nearbyint(sy[k] * VistrelRender::kPixelGrid));
        }
    }
    const int64_t steps = VistrelRender::kPixelGrid;
    for (size_t k = 0; k < n; ++k) {
        const size_t b = (k + 1) % n;
        const double ex = sx[b] - sx[k], ey = sy[b] - sy[k], len = std::hypot(ex, ey);
        if (onGrid ? gx[b] == gx[k] && gy[b] == gy[k] : !(len > 0))
            continue;  // corners that fell together
        const int i = q.n++;
        q.exact[i] = inside[k] && inside[b];
        q.edgeMargin[i] = !onGrid ? margins.any : q.exact[i] ? 0.0 : margins.cut;
        q.c[i] = -sign * ey / len;
        q.e[i] = sign * ex / len;
        q.f[i] = sign * (ey * sx[k] - ex * sy[k]) / len;
        q.inv[i] = q.c[i] != 0.0 ? 1.0 / q.c[i] : 0.0;
        if (q.exact[i]) {
            const int64_t s = sign > 0 ? 1 : -1, dx = gx[b] - gx[k], dy = gy[b] - gy[k];
            q.ic[i] = -s * steps * dy;
            q.ie[i] = s * steps * dx;
            q.ifs[i] = s * (dy * gx[k] - dx * gy[k]);
            if (q.ic[i] != 0) {
                const int64_t by = q.ic[i] > 0 ? q.ic[i] : -q.ic[i];
                const int64_t down = q.ic[i] > 0 ? -q.ie[i] : q.ie[i];
                q.rowBound[i] = FloorDiv(down, by);
                q.rowLeft[i] = down - q.rowBound[i] * by;
            }
        }
    }
    if (q.n < 3) {
        q.n = 0;
        return true;
    }
    double top = sy[0], bottom = sy[0];
    for (size_t k = 1; k < n; ++k) top = std::min(top, sy[k]), bottom = std::max(bottom, sy[k]);
    if (onGrid) {
        // A corner of the cut may lie a step of the grid beyond the corners' rows.
        int64_t gTop = gy[0], gBottom = gy[0];
        for (size_t k = 1; k < n; ++k)
            gTop = std::min(gTop, gy[k]), gBottom = std::max(gBottom, gy[k]);
        const int64_t slack = std::all_of(inside, inside + n, [](bool b) { return b; }) ? 0 : 1;
        q.y0 = int32_t(std::clamp<int64_t>(CeilDiv(gTop - slack, steps), 0, screen.height));
        q.y1 = int32_t(
            std::clamp<int64_t>(FloorDiv(gBottom + slack, steps), -1, int64_t(screen.height) - 1));
        return true;
    }
    q.y0 = int32_t(std::max(0.0, std::ceil(top - margins.any)));
    q.y1 = int32_t(std::min(double(screen.height) - 1, std::floor(bottom + margins.any)));
    return true;
}

struct Span {
    int32_t a, b;  // pixel centres a..b
};

// Adds the pixel centres a..b of row y (clipped to the back buffer and to the quad's clip).
void AddSpan(const Edges& q, int32_t y, int64_t a, int64_t b, uint32_t width,
             std::vector<Span>& out) {
    const auto xa = int32_t(std::clamp<int64_t>(a, 0, width));
    const auto xb = int32_t(std::clamp<int64_t>(b, -1, int64_t(width) - 1));
    if (xa > xb) return;
    if (!q.clip) {
        out.push_back({xa, xb});
        return;
    }
    for (const d3d8::Rect& r : *q.clip)
        if (r.top <= y && y < r.bottom) {
            const int32_t l = std::max(xa, r.left), h = std::min(xb, r.right - 1);
            if (l <= h) out.push_back({l, h});
        }
}

// The first and the last pixel centre strictly beyond a bound of an edge not judged in whole
// steps, as a whole column (bounds brought to just beyond the back buffer first, so that the
// whole parts are those of floor and ceil and stay within range).
int64_t FirstAfter(double lo, uint32_t width) {
    lo = std::clamp(lo, -1.0, double(width));
    auto x = int64_t(lo);
    if (double(x) > lo) --x;  // floor
    return x + 1;
}
int64_t LastBefore(double hi, uint32_t width) {
    hi = std::clamp(hi, -1.0, double(width));
    auto x = int64_t(hi);
    if (double(x) < hi) ++x;  // ceil
    return x - 1;
}

// The pixel centres of row y inside every edge of the quad for sure (`inner`: in whole steps, or
// by more than the edge's margin) and those it may reach (`outer`), as spans. The bounds are kept
// as the first and last whole centre each edge leaves in, so that an edge judged in whole steps
// needs no rounding at all.
void SpansOf(Edges& q, int32_t y, uint32_t width, std::vector<Span>& outer,
             std::vector<Span>& inner) {
    constexpr int64_t kNone = int64_t(1) << 40;  // beyond any back buffer
    int64_t aOut = -kNone, bOut = kNone, aIn = -kNone, bIn = kNone;
    const bool next = q.boundY != INT32_MIN && y == q.boundY + 1;
    const bool fresh = !next && y != q.boundY;
    q.boundY = y;
    for (int k = 0; k < q.n; ++k) {
        if (q.exact[k]) {
            // Inside the edge, or on it (its rule of ties decides): the first or last such
            // centre, whole (a centre on the bound counts to the outer span only).
            const int64_t c = q.ic[k];
            if (c == 0) {
                const int64_t rest = q.ie[k] * y + q.ifs[k];
                if (rest < 0) {
                    q.boundY = INT32_MIN;  // the edges after this one were not carried
                    return;
                }
                if (rest == 0) aIn = kNone;  // on the edge throughout
                continue;
            }
            // The steps the edge's bound lies from x = 0, over the slope: floor and ceiling.
            const int64_t by = c > 0 ? c : -c;
            if (fresh) {
                const int64_t rest = q.ie[k] * y + q.ifs[k], steps = c > 0 ? -rest : rest;
                q.bound[k] = FloorDiv(steps, by);
                q.left[k] = steps - q.bound[k] * by;
            } else if (next) {
                q.bound[k] += q.rowBound[k];
                q.left[k] += q.rowLeft[k];
                if (q.left[k] >= by) q.left[k] -= by, ++q.bound[k];
            }
            const int64_t floor = q.bound[k], ceil = floor + (q.left[k] != 0);
            if (c > 0) {
                aOut = std::max(aOut, ceil);
                aIn = std::max(aIn, floor + 1);
            } else {
                bOut = std::min(bOut, floor);
                bIn = std::min(bIn, ceil - 1);
            }
            continue;
        }
        const double rest = q.e[k] * y + q.f[k], margin = q.edgeMargin[k];
        if (q.c[k] == 0.0) {
            if (rest <= -margin) {
                q.boundY = INT32_MIN;
                return;
            }
            if (rest <= margin) aIn = kNone;  // nothing inside by the margin
        } else if (q.c[k] > 0) {
            aOut = std::max(aOut, FirstAfter((-margin - rest) * q.inv[k], width));
            aIn = std::max(aIn, FirstAfter((margin - rest) * q.inv[k], width));
        } else {
            bOut = std::min(bOut, LastBefore((-margin - rest) * q.inv[k], width));
            bIn = std::min(bIn, LastBefore((margin - rest) * q.inv[k], width));
        }
    }
    q.from = aOut;
    AddSpan(q, y, aOut, bOut, width, outer);
    AddSpan(q, y, aIn, bIn, width, inner);
}

// Sorts and merges spans that overlap or touch.
void Merge(std::vector<Span>& spans) {
    // A row mostly holds few spans, or spans nearly in order (given by quads in the order of
    // their spans on the row before): those sorted by insertion.
    auto before = [](const Span& l, const Span& r) { return l.a < r.a; };
    if (spans.size() > 64)
        std::sort(spans.begin(), spans.end(), before);
    else
        for (size_t i = 1; i < spans.size(); ++i)
            for (size_t j = i; j > 0 && before(spans[j], spans[j - 1]); --j)
                std::swap(spans[j], spans[j - 1]);
    size_t n = 0;
    for (size_t i = 0; i < spans.size();) {
        Span m = spans[i++];
        while (i < spans.size() && spans[i].a <= m.b + 1) m.b = std::max(m.b, spans[i++].b);
        spans[n++] = m;
    }
    spans.resize(n);
}

// Where both of two merged lists of spans hold.
void Both(const std::vector<Span>& x, const std::vector<Span>& y, std::vector<Span>& out) {
    out.clear();
    for (size_t i = 0, j = 0; i < x.size() && j < y.size();) {
        const int32_t a = std::max(x[i].a, y[j].a), b = std::min(x[i].b, y[j].b);
        if (a <= b) out.push_back({a, b});
        if (x[i].b < y[j].b)
            ++i;
        else
            ++j;
    }
}

// Marks the cells of cell row `cy` that the pixel centres a..b lie in, but for those of tiles
// `hidden` holds.
void MarkCells(std::vector<uint8_t>& cells, const Screen& screen, uint32_t cy, int32_t a,
               int32_t b, const std::vector<uint8_t>* hidden) {
    const size_t row = size_t(cy) * screen.cellCols;
    for (auto cx = uint32_t(a) / kCell; cx <= uint32_t(b) / kCell; ++cx)
        if (!hidden || !(*hidden)[size_t(cy / kCellsPerTile) * screen.cols + cx / kCellsPerTile])
            cells[row + cx] = 1;
}

}  // namespace

bool PaintChange(const std::vector<const VistrelDraw*>& now,
                 const std::vector<const VistrelDraw*>& last, const Screen& screen,
                 const PaintMargins& margins, const std::vector<uint8_t>* hidden,
                 std::vector<uint8_t>& changed, std::vector<uint32_t>& reach) {
    reach.clear();
    // Kept from call to call: a frame judges many groups of paint, each with few quads.
    struct Scratch {
        std::vector<Edges> quads;
        std::vector<Edges*> byRow, active;
        std::vector<Span> outer, innerNow, innerLast, inner, reachRow;
    };
    thread_local Scratch scratch;
    std::vector<Edges>& quads = scratch.quads;
    quads.clear();
    for (const std::vector<const VistrelDraw*>* side : {&now, &last})
        for (const VistrelDraw* d : *side) {
            Edges q;
            if (!EdgesOf(*d, screen, margins, q)) return false;
            q.now = side == &now;
            if (q.n > 0 && q.y0 <= q.y1) quads.push_back(q);
        }
    // The quads by their first rows, those that cross the row at hand kept apart.
    std::vector<Edges*>& byRow = scratch.byRow;
    byRow.clear();
    for (Edges& q : quads) byRow.push_back(&q);
    std::sort(byRow.begin(), byRow.end(), [](const Edges* l, const Edges* r) { return l->y0 < r->y0; });
    std::vector<Edges*>& active = scratch.active;
    active.clear();
    size_t next = 0;
    std::vector<Span>&outer = scratch.outer, &innerNow = scratch.innerNow,
    &innerLast = scratch.innerLast, &inner = scratch.inner;
    // The cells the paint may touch on the cell row at hand, as runs: gathered over its rows of
    // pixels and handed over once it is done, so that `reach` comes out in order.
    std::vector<Span>& reachRow = scratch.reachRow;
    reachRow.clear();
    uint32_t reachCy = 0;
    auto handOver = [&] {
        Merge(reachRow);
        const size_t row = size_t(reachCy) * screen.cellCols;
        for (const Span& s : reachRow)
            for (auto cx = uint32_t(s.a); cx <= uint32_t(s.b); ++cx)
                reach.push_back(uint32_t(row + cx));
        reachRow.clear();
    };
    for (int32_t y = byRow.empty() ? 0 : byRow.front()->y0; next < byRow.size() || !active.empty();
         ++y) {
        if (active.empty()) y = std::max(y, byRow[next]->y0);  // to the next quad's first row
        while (next < byRow.size() && byRow[next]->y0 <= y) active.push_back(byRow[next++]);
        std::erase_if(active, [y](const Edges* q) { return q->y1 < y; });
        outer.clear();
        innerNow.clear();
        innerLast.clear();
        for (Edges* q : active)
            SpansOf(*q, y, screen.width, outer, q->now ? innerNow : innerLast);
        // The quads in the order their spans begin, for the next row's to come nearly sorted.
        for (size_t i = 1; i < active.size(); ++i)
            for (size_t j = i; j > 0 && active[j]->from < active[j - 1]->from; --j)
                std::swap(active[j], active[j - 1]);
        if (outer.empty()) continue;
        Merge(outer);
        Merge(innerNow);
        Merge(innerLast);
        Both(innerNow, innerLast, inner);
        // What may be covered in either frame, less what is covered for sure in both: a pixel
        // there may hold the paint in one frame and not in the other.
        const uint32_t cy = uint32_t(y) / kCell;
        if (cy != reachCy && !reachRow.empty()) handOver();
        reachCy = cy;
        size_t j = 0;
        for (const Span& s : outer) {
            reachRow.push_back({s.a / int32_t(kCell), s.b / int32_t(kCell)});
            int32_t x = s.a;
            while (x <= s.b) {
                while (j < inner.size() && inner[j].b < x) ++j;
                if (j < inner.size() && inner[j].a <= x) {
                    x = inner[j].b + 1;  // covered for sure in both
                    continue;
                }
                const int32_t end = std::min(s.b, j < inner.size() ? inner[j].a - 1 : s.b);
                MarkCells(changed, screen, cy, x, end, hidden);
                x = end + 1;
            }
        }
    }
    if (!reachRow.empty()) handOver();
    return true;
}

namespace {

// A quad of paint with the spans of the rows last asked about, a row of each eight apart (a
// cell's rows), kept one after the other.
struct PaintQuad : Edges {
    struct Row {
        int32_t y = INT32_MIN;
        uint32_t outer = 0, inner = 0, end = 0;  // where its outer and inner spans lie in `kept`
    };
    Row rows[8];
    std::vector<Span> kept, outer, inner;
};

}  // namespace

bool PaintEdges::Set(const VistrelDraw& d, const Screen& screen, const PaintMargins& margins) {
    if (!quad_) quad_ = std::make_shared<PaintQuad>();
    auto& q = *static_cast<PaintQuad*>(quad_.get());
    width_ = screen.width;
    q.boundY = INT32_MIN;  // no row's bounds carried yet
    for (PaintQuad::Row& r : q.rows) r.y = INT32_MIN;
    q.kept.clear();
    return EdgesOf(d, screen, margins, q);
}

Cover PaintEdges::Over(int32_t x0, int32_t x1, int32_t y) {
    auto& q = *static_cast<PaintQuad*>(quad_.get());
    if (q.n == 0 || y < q.y0 || y > q.y1) return Cover::Clear;
    PaintQuad::Row& r = q.rows[uint32_t(y) % 8];
    if (r.y != y) {
        q.outer.clear();
        q.inner.clear();
        SpansOf(q, y, width_, q.outer, q.inner);
        r.y = y;
        r.outer = uint32_t(q.kept.size());
        q.kept.insert(q.kept.end(), q.outer.begin(), q.outer.end());
        r.inner = uint32_t(q.kept.size());
        q.kept.insert(q.kept.end(), q.inner.begin(), q.inner.end());
        r.end = uint32_t(q.kept.size());
    }
    const Span* spans = q.kept.data();
    for (uint32_t i = r.inner; i < r.end; ++i)
        if (spans[i].a <= x0 && x1 <= spans[i].b) return Cover::Opaque;
    for (uint32_t i = r.outer; i < r.inner; ++i)
        if (spans[i].a <= x1 && x0 <= spans[i].b) return Cover::Part;
    return Cover::Clear;
}

}  // namespace VistrelFrame
