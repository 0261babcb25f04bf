// Where a frame differs from the last one: the cells a changed draw of either frame may change.

#include "gaugelib/RedrawRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "gaugelib/DrawCoverage.h"
#include "gaugelib/PixelStacks.h"

namespace VistrelFrame {

namespace {

// The colour an element gives every pixel it covers, where that is the same wherever its quad
// lies: an opaque texture of one colour throughout (or none), the same colours at every corner.
// Two elements of one paint leave a pixel that each covers the same.
struct Paint {
    uint64_t serial = 0, generation = 0;
    d3d8::D3DCOLOR diffuse = 0, specular = 0;
    bool operator==(const Paint&) const = default;
};

// The paint of an element whose corners share their colours (whether its texture is of one
// opaque colour is for the caller to tell: a texture of an earlier frame may be gone). A draw's
// alpha comes of its texture alone (the states every pass sets up), so the corners' alpha is no
// part of its paint: a bar drawn twice, once with its diffuse alpha 0, is one paint.
bool CornersAlike(const VistrelDraw& d, Paint& paint) {
    if (d.kind != Kind::Element) return false;
    constexpr d3d8::D3DCOLOR kColour = 0xFFFFFFu;
    for (int i = 1; i < 4; ++i)
        if ((d.v[i].diffuse & kColour) != (d.v[0].diffuse & kColour) ||
            d.v[i].specular != d.v[0].specular)
            return false;
    paint = {d.textureSerial, d.textureGeneration, d.v[0].diffuse & kColour, d.v[0].specular};
    return true;
}

// Whether a texture reads one opaque colour at every texel, so that a filtered sample anywhere
// reads it too (only small textures are read through: the uniform-colour ones are 8 texels
// square).
bool OneOpaqueColour(const d3d8::Texture* t) {
    if (!t) return true;  // alpha from the texture: opaque white where there is none
    if (uint64_t(t->Width()) * t->Height() > 4096 || t->Alpha().min != 255) return false;
    const d3d8::D3DCOLOR* px = std::as_const(*t).Pixels();
    const size_t n = size_t(t->Width()) * t->Height();
    for (size_t i = 1; i < n; ++i)
        if ((px[i] & 0xFFFFFFu) != (px[0] & 0xFFFFFFu)) return false;
    return n > 0;
}

// Marks the cells of its box in which a draw may change a pixel: where its quad (and, for a draw
// of this frame, the alpha of its texture) leaves a cell clear, or where later opaque layers of its
// frame hide it (`hidden`, by tiles), it changes none there. A quad too thin to judge by its
// square (a line) marks the cells its triangles reach. Each tile is judged whole first: one that
// the draw leaves clear (or covers throughout) needs no look at its cells.
// The side of a line (a * x + b * y + c > 0, in pixels) beyond which a changed draw gives each
// pixel centre what its match in the other frame gives (see SameHalf), but for the boxes of the
// judged paint drawn after it among the same changed draws (`later`), which may cover a centre
// in one frame only.
struct Half {
    double a = 0, b = 0, c = -1;
    std::vector<d3d8::Rect> later;
    // Whether every centre of x0..x1, y0..y1 lies on it by more than a step of the grid, and
    // none in a later paint's box.
    bool Holds(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        constexpr double kMargin = 1.0 / 64;
        for (const uint32_t x : {x0, x1})
            for (const uint32_t y : {y0, y1})
                if (!(a * x + b * y + c > kMargin)) return false;
        const d3d8::Rect box{int32_t(x0), int32_t(y0), int32_t(x1) + 1, int32_t(y1) + 1};
        return std::none_of(later.begin(), later.end(),
                            [&](const d3d8::Rect& r) { return Overlaps(r, box); });
    }
};

struct Paints;
// The boxes of the judged paint among the changed draws nowFrom..nowTo of this frame and
// lastFrom..lastTo of the last (their ends excluded).
std::vector<d3d8::Rect> LaterPaintBoxes(const Paints& paints, const FrameSide& now,
                                        const FrameSide& last, const Screen& screen, size_t nowFrom,
                                        size_t nowTo, size_t lastFrom, size_t lastTo);

// A changed picture drawn again a hair off (a label on the ladder whose corners moved a step of
// the grid, both of its triangles with them), with its match in the other frame: the same
// texture, the same colour at every corner of both, between the same unchanged draws and in the
// same order against the other changed draws there. A pixel centre that neither frame's draw
// changes (beyond its quad for sure, or reading only samples of alpha 0), or that both cover for
// sure and where both read the same filtered sample, changes nothing. The sample is worked out
// as the device's rasteriser works it (Device::SubTexelBits): the texel coordinate, in double
// from the draw's corners, clip w and texture coordinates as the rasteriser interpolates them
// (per triangle, in perspective), rounded to the nearest step of its sub-texel precision (both
// steps where it lies within the device's margin of a bound), the step's texels mixed by its
// fraction across, then down; where that cannot be told, a sample is the same where every texel
// either frame may read holds one value. The judge is shared by the pair's two draws: a cell
// found to hold is looked at once.
class SampleJudge {
  public:
    // Whether a pair may be judged so, by what is told at a glance.
    static bool Fits(const VistrelDraw& n, const VistrelDraw& l, const Screen& screen) {
        if (screen.subTexelBits == 0 || screen.subTexelBits > 16 || n.kind != Kind::Element ||
            l.kind != Kind::Element || !n.texture || n.textureSerial == 0 ||
            n.textureSerial != l.textureSerial || n.textureGeneration != l.textureGeneration ||
            n.texture->Serial() != n.textureSerial ||
            n.texture->Generation() != n.textureGeneration)
            return false;
        for (const VistrelDraw* d : {&n, &l})
            for (const d3d8::Vertex& v : d->v)
                if (v.diffuse != n.v[0].diffuse || v.specular != n.v[0].specular) return false;
        const d3d8::Texture* t = n.texture;
        return t->Width() != 0 && t->Height() != 0 && std::as_const(*t).Pixels();
    }
    SampleJudge(const VistrelDraw& n, const VistrelDraw& l, const Screen& screen,
                const Paints& paints, const FrameSide& now, const FrameSide& last)
        : texture_(n.texture),
          bits_(int(screen.subTexelBits)),
          draws_{&n, &l},
          screen_(&screen),
          paints_(&paints),
          now_(&now),
          last_(&last),
          stepsPerTexel_(std::ldexp(1.0, bits_)),
          marginU_(d3d8::Device::SubTexelMargin(uint32_t(bits_), n.texture->Width(), 1)),
          marginV_(d3d8::Device::SubTexelMargin(uint32_t(bits_), n.texture->Height(), 1)) {}

    // Whether every centre of x0..x1, y0..y1 changes nothing, but for those `half` holds.
    // A frame's judges give up together after kMostMisses cells that did not hold (or pairs that
    // could not be set up): a drift's labels miss a few dozen a frame, while a map turned a hair
    // holds hundreds of labels whose every cell changes, each looked at to its first centre.
    static constexpr int kMostMisses = 64;
    bool Holds(const TileBox& b, const Half* half) {
        if (*misses >= kMostMisses) return false;
        if (Judge(b, half)) return true;
        if (ready_ >= 0 || !counted_) ++*misses;
        counted_ = ready_ < 0;
        return false;
    }
    int* misses = nullptr;  // the frame's count, shared by its judges

  private:
    bool counted_ = false;  // a pair that cannot be set up counts once
    bool Judge(const TileBox& b, const Half* half) {
        // Set up at the first cell asked for: most pairs are never asked.
        if (ready_ == 0) {
            ready_ = -1;
            const Screen& screen = *screen_;
            sides_ = std::make_unique<Side[]>(2);
            for (int f = 0; f < 2; ++f)
                if (!sides_[f].Place(*draws_[f], screen)) return false;
            // Only a picture that crept by a few steps of the grid (a drift's) is worth the look:
            // one that moved further (a map's symbols as it turns) reads other samples wherever
            // its text shows, and the look at its centres would cost more than it spares.
            constexpr double kCreep = 1.0 / 16;
            for (int i = 0; i < 4; ++i)
                if (!(std::fabs(sides_[0].sx[i] - sides_[1].sx[i]) <= kCreep &&
                      std::fabs(sides_[0].sy[i] - sides_[1].sy[i]) <= kCreep))
                    return false;
            // The rasteriser multiplies a sample by the vertex colour as interpolated, through
            // its own approximate 1 / w: one sample may round to another pixel in the other
            // frame unless that colour is white (the product is the sample) or 1 / w is the same
            // throughout both quads (the colour interpolated is then the same everywhere).
            if ((draws_[0]->v[0].diffuse & 0xFFFFFFu) != 0xFFFFFFu)
                for (const Side* s = &sides_[0]; s != &sides_[0] + 2; ++s)
                    for (const float w : s->w)
                        if (std::memcmp(&w, &sides_[0].w[0], sizeof w) != 0) return false;
            for (int f = 0; f < 2; ++f) {
                Side& side = sides_[f];
                const VistrelDraw& d = *draws_[f];
                if (!side.edges.Set(d, screen, PaintMargins{})) return false;
                // A quad too thin for its square to be judged is judged by its edges alone.
                side.hasCover =
                    side.cover.Set(d, screen.view, screen.width, screen.height, texture_, true);
            }
            // The pair's half, where it has one, found them already (over the same draws).
            later_ = half ? half->later
                          : LaterPaintBoxes(*paints_, *now_, *last_, screen, nowAfter, nowEnd,
                                            lastAfter, lastEnd);
            ready_ = 1;
        }
        if (ready_ < 0) return false;
        const uint64_t key = (uint64_t(b.y0) << 32) | b.x0;
        if (std::find(held_.begin(), held_.end(), key) != held_.end()) return true;
        const d3d8::Rect box{int32_t(b.x0), int32_t(b.y0), int32_t(b.x1) + 1, int32_t(b.y1) + 1};
        for (const d3d8::Rect& r : later_)
            if (Overlaps(r, box)) return false;
        // Clear throughout in both frames, told from the texels at once (most of a label's box).
        if (sides_[0].hasCover && sides_[1].hasCover &&
            sides_[0].cover.ClearThroughout(b.x0, b.y0, b.x1, b.y1) &&
            sides_[1].cover.ClearThroughout(b.x0, b.y0, b.x1, b.y1)) {
            held_.push_back(key);
            return true;
        }
        for (uint32_t y = b.y0; y <= b.y1; ++y) {
            const Cover rows[2] = {sides_[0].edges.Over(int32_t(b.x0), int32_t(b.x1), int32_t(y)),
                                   sides_[1].edges.Over(int32_t(b.x0), int32_t(b.x1), int32_t(y))};
            for (uint32_t x = b.x0; x <= b.x1; ++x)
                if (!(half && half->Holds(x, y, x, y)) && !Same(x, y, rows)) return false;
        }
        held_.push_back(key);
        return true;
    }

  public:
    // The draws after the pair among the changed draws of its gap, in each frame: the boxes of
    // the judged paint among them are not judged (see Half::later), found at the set-up.
    size_t nowAfter = 0, nowEnd = 0, lastAfter = 0, lastEnd = 0;

  private:
    // One frame's draw: its cover, and its triangles' planes of u / w, v / w and 1 / w over the
    // screen, the quad's shared edge and the side of it corner 0 lies on.
    struct Side {
        PaintEdges edges;
        Coverage cover;
        bool hasCover = false;
        double plane[2][3][3];          // triangle, (u / w, v / w, 1 / w), (x, y, 1)
        double ea = 0, eb = 0, ec = 0;  // the shared edge, in pixels, positive on corner 0's side
        double sx[4], sy[4];            // the corners on the screen
        float w[4];                     // their clip w
        bool Place(const VistrelDraw& d, const Screen& screen) {
            ClipMatrix m;
            const d3d8::Matrix& wvp = m.Of(d, screen.view);
            double iw[4];
            for (int i = 0; i < 4; ++i) {
                const Clip c = ToClip(d.v[i], wvp);
                if (!(c.w > 0.0f) || !std::isfinite(c.x) || !std::isfinite(c.y)) return false;
                sx[i] = (double(c.x) / c.w + 1.0) / 2.0 * screen.width;
                sy[i] = (1.0 - double(c.y) / c.w) / 2.0 * screen.height;
                iw[i] = 1.0 / double(c.w);
                w[i] = c.w;
                // The rasteriser puts a corner on its own steps of 1/256 pixel, which moves the
                // texture coordinates it interpolates from there: only corners already on them
                // (the grid's, up to the roundings of the transforms) are where they are taken.
                constexpr double kOff = 1.0 / 16;  // of a step
                for (const double p : {sx[i], sy[i]})
                    if (!(std::fabs(p * 256 - std::round(p * 256)) <= kOff)) return false;
            }
            const int tri[2][3] = {{0, 1, 2}, {3, 1, 2}};
            for (int t = 0; t < 2; ++t) {
                const int* k = tri[t];
                const double x0 = sx[k[0]], y0 = sy[k[0]];
                const double ax = sx[k[1]] - x0, ay = sy[k[1]] - y0;
                const double bx = sx[k[2]] - x0, by = sy[k[2]] - y0;
                const double det = ax * by - ay * bx;
                if (!(std::fabs(det) > 1e-9) || !std::isfinite(det)) return false;
                for (int a = 0; a < 3; ++a) {
                    auto value = [&](int i) {
                        return (a == 0 ? d.v[i].tu : a == 1 ? d.v[i].tv : 1.0) * iw[i];
                    };
                    const double f0 = value(k[0]), d1 = value(k[1]) - f0, d2 = value(k[2]) - f0;
                    // f(x, y) = f0 + d1 * l1 + d2 * l2, the barycentric l1, l2 linear in x, y.
                    const double gx = (d1 * by - d2 * ay) / det, gy = (d2 * ax - d1 * bx) / det;
                    plane[t][a][0] = gx, plane[t][a][1] = gy;
                    plane[t][a][2] = f0 - gx * x0 - gy * y0;
                }
            }
            const double ex = sx[2] - sx[1], ey = sy[2] - sy[1], len = std::hypot(ex, ey);
            if (!(len > 0) || !std::isfinite(len)) return false;
            ea = -ey / len, eb = ex / len, ec = (ey * sx[1] - ex * sy[1]) / len;
            if (ea * sx[0] + eb * sy[0] + ec < 0) ea = -ea, eb = -eb, ec = -ec;
            return true;
        }
        // How far a centre lies from the shared edge, in pixels, positive on corner 0's side
        // (triangle 0's); within kNearEdge of it either triangle may sample it.
        static constexpr double kNearEdge = 1.0 / 32;
        double FromEdge(double x, double y) const { return ea * x + eb * y + ec; }
        // The texture coordinate at a centre by triangle t.
        bool At(int t, double x, double y, double& u, double& v) const {
            auto p = [&](int a) {
                return plane[t][a][0] * x + plane[t][a][1] * y + plane[t][a][2];
            };
            const double w = p(2);
            if (!(w > 0)) return false;
            u = p(0) / w, v = p(1) / w;
            return std::isfinite(u) && std::isfinite(v);
        }
    };

    // The steps one axis's texel coordinate may be put on: the nearest, and where it lies
    // within the device's margin of a bound, the one beyond that bound too (`steps[1]`, else
    // the same as `steps[0]`). False where the coordinate is too far out to tell.
    bool Steps(double c, uint32_t size, double margin, int64_t steps[2]) const {
        const double at = (c * size - 0.5) * stepsPerTexel_;
        constexpr double kFar = double(int64_t(1) << 50);
        if (!(std::fabs(at) < kFar)) return false;
        const double k = std::floor(at + 0.5);
        steps[0] = steps[1] = int64_t(k);
        // The margin for a coordinate within the texture's span, grown beyond it.
        if (std::fabs(c) > 1) margin = d3d8::Device::SubTexelMargin(uint32_t(bits_), size, c);
        if (!(margin < 0.5)) return false;
        if (0.5 - std::fabs(at - k) <= margin) steps[1] += at > k ? 1 : -1;
        return true;
    }

    // The sample the rasteriser reads on steps su, sv: the texels of their whole parts and the
    // ones after, mixed by their fractions across, then down, each channel as a + ((b - a) * f +
    // half a step) >> bits (GlSamplingTest pins it). False where the texels leave the texture.
    bool Filtered(int64_t su, int64_t sv, d3d8::D3DCOLOR& out) const {
        const int64_t mask = (int64_t(1) << bits_) - 1, half = int64_t(1) << (bits_ - 1);
        const int64_t i0 = su >> bits_, j0 = sv >> bits_;
        const int64_t fu = su & mask, fv = sv & mask;
        const int64_t w = texture_->Width(), h = texture_->Height();
        const int64_t i1 = fu ? i0 + 1 : i0, j1 = fv ? j0 + 1 : j0;
        if (i0 < 0 || j0 < 0 || i1 >= w || j1 >= h) return false;
        const d3d8::D3DCOLOR* px = std::as_const(*texture_).Pixels();
        const d3d8::D3DCOLOR t00 = px[j0 * w + i0], t10 = px[j0 * w + i1];
        const d3d8::D3DCOLOR t01 = px[j1 * w + i0], t11 = px[j1 * w + i1];
        auto lerp = [&](int64_t a, int64_t b, int64_t f) {
            return a + (((b - a) * f + half) >> bits_);
        };
        out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            auto at = [&](d3d8::D3DCOLOR c) { return int64_t((c >> shift) & 0xFF); };
            const int64_t top = lerp(at(t00), at(t10), fu), bottom = lerp(at(t01), at(t11), fu);
            out |= d3d8::D3DCOLOR(lerp(top, bottom, fv)) << shift;
        }
        return true;
    }

    // The texels about a coordinate that a sample may read, by whole indices (false where they
    // leave the texture: the address mode would say what is read).
    static bool Reads(double c, uint32_t size, int64_t& lo, int64_t& hi) {
        const double s = c * size - 0.5;
        if (!(s > -1 && s < double(size))) return false;
        lo = int64_t(std::floor(s - 1.0 / 128)), hi = int64_t(std::floor(s + 1.0 / 128)) + 1;
        return lo >= 0 && hi < int64_t(size);
    }

    // What one frame's draw does at a centre: nothing (beyond its quad for sure, or every sample
    // it may read there of alpha 0, which leaves the pixel as it is), gives it one sample (inside
    // for sure, every step its coordinates may be put on reading the same), or cannot tell. The
    // texture coordinates are those of the triangle on the centre's side of the shared edge, of
    // both near it.
    enum class Does { Nothing, Sample, Unsure };
    Does At(Side& s, Cover row, uint32_t x, uint32_t y, d3d8::D3DCOLOR& sample, double us[2],
            double vs[2], int& n) const {
        const Cover edge = row != Cover::Part ? row : s.edges.At(int32_t(x), int32_t(y));
        if (edge == Cover::Clear) return Does::Nothing;
        // Where its samples cannot be told (texels beyond the texture's edge, which the address
        // mode reads), by the texels about the point at all.
        auto around = [&] {
            return s.hasCover && s.cover.At(x, y) == Cover::Clear ? Does::Nothing : Does::Unsure;
        };
        const double side = s.FromEdge(x, y);
        n = 0;
        for (int t = 0; t < 2; ++t) {
            if (t == 0 ? side < -Side::kNearEdge : side > Side::kNearEdge) continue;
            if (!s.At(t, x, y, us[n], vs[n])) return around();
            ++n;
        }
        const uint32_t w = texture_->Width(), h = texture_->Height();
        bool one = true, clear = true;
        for (int i = 0; i < n; ++i) {
            int64_t su[2], sv[2];
            if (!Steps(us[i], w, marginU_, su) || !Steps(vs[i], h, marginV_, sv)) return around();
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    if ((a && su[1] == su[0]) || (b && sv[1] == sv[0])) continue;
                    d3d8::D3DCOLOR c;
                    if (!Filtered(su[a], sv[b], c)) return around();
                    one = one && (i + a + b == 0 || c == sample);
                    clear = clear && (c >> 24) == 0;
                    sample = c;
                }
        }
        if (clear) return Does::Nothing;
        return edge == Cover::Opaque && one ? Does::Sample : Does::Unsure;
    }

    // Whether both frames put a centre that both cover for sure on the same steps for sure, by
    // one triangle each (most of a label that crept): the same texels, the same weights.
    bool SameSteps(uint32_t x, uint32_t y) const {
        const uint32_t w = texture_->Width(), h = texture_->Height();
        int64_t steps[2][2];
        for (int f = 0; f < 2; ++f) {
            const Side& s = sides_[f];
            const double side = s.FromEdge(x, y);
            if (std::fabs(side) <= Side::kNearEdge) return false;
            double u, v;
            int64_t su[2], sv[2];
            if (!s.At(side > 0 ? 0 : 1, x, y, u, v) || !Steps(u, w, marginU_, su) ||
                !Steps(v, h, marginV_, sv) || su[0] != su[1] || sv[0] != sv[1])
                return false;
            steps[f][0] = su[0], steps[f][1] = sv[0];
        }
        return steps[0][0] == steps[1][0] && steps[0][1] == steps[1][1];
    }

    // Whether the centre changes nothing. `rows`: each frame's cover of the centre's row of the
    // cell, where it tells at once.
    bool Same(uint32_t x, uint32_t y, const Cover rows[2]) {
        if (rows[0] == Cover::Opaque && rows[1] == Cover::Opaque && SameSteps(x, y)) return true;
        d3d8::D3DCOLOR sample[2] = {0, 0};
        double us[4], vs[4];
        int n[2] = {0, 0};
        const Does a = At(sides_[0], rows[0], x, y, sample[0], us, vs, n[0]);
        const Does b = At(sides_[1], rows[1], x, y, sample[1], us + n[0], vs + n[0], n[1]);
        if (a == Does::Nothing && b == Does::Nothing) return true;
        if (a == Does::Sample && b == Does::Sample && sample[0] == sample[1]) return true;
        // Both cover it for sure, and every texel either may read holds one value.
        for (int f = 0; f < 2; ++f)
            if (sides_[f].edges.At(int32_t(x), int32_t(y)) != Cover::Opaque) return false;
        if (a == Does::Nothing || b == Does::Nothing || n[0] == 0 || n[1] == 0) return false;
        const uint32_t w = texture_->Width(), h = texture_->Height();
        int64_t x0 = INT64_MAX, x1 = INT64_MIN, y0 = INT64_MAX, y1 = INT64_MIN;
        for (int i = 0; i < n[0] + n[1]; ++i) {
            int64_t lo, hi, top, bottom;
            if (!Reads(us[i], w, lo, hi) || !Reads(vs[i], h, top, bottom)) return false;
            x0 = std::min(x0, lo), x1 = std::max(x1, hi);
            y0 = std::min(y0, top), y1 = std::max(y1, bottom);
        }
        if ((x1 - x0 + 1) * (y1 - y0 + 1) > 64) return false;
        const d3d8::D3DCOLOR* px = std::as_const(*texture_).Pixels();
        const d3d8::D3DCOLOR one = px[size_t(y0) * w + size_t(x0)];
        for (int64_t ty = y0; ty <= y1; ++ty)
            for (int64_t tx = x0; tx <= x1; ++tx)
                if (px[size_t(ty) * w + size_t(tx)] != one) return false;
        return true;
    }

    const d3d8::Texture* texture_ = nullptr;
    int bits_ = 0;
    const VistrelDraw* draws_[2] = {nullptr, nullptr};
    const Screen* screen_ = nullptr;
    const Paints* paints_ = nullptr;
    const FrameSide *now_ = nullptr, *last_ = nullptr;
    double stepsPerTexel_ = 0, marginU_ = 0, marginV_ = 0;  // the margins within the texture
    int ready_ = 0;  // 0: not set up yet, 1: set up, -1: cannot be judged
    std::unique_ptr<Side[]>
        sides_;  // both frames' draws, from the set-up on (most pairs have none)
    std::vector<d3d8::Rect> later_;
    std::vector<uint64_t> held_;
};

void Mark(const Screen& screen, const VistrelDraw& d, const VistrelRenderState::Shows* shows,
          const std::vector<uint8_t>* hidden, std::vector<uint8_t>& dirty, bool fewChanged,
          const d3d8::Texture* same = nullptr, const Half* unchanged = nullptr,
          SampleJudge* samples = nullptr) {
    const d3d8::Matrix& view = screen.view;
    const uint32_t width = screen.width, height = screen.height;
    d3d8::Rect box;
    if (!ScreenBox(d, d3d8::MatrixMultiply(view, d.projection), width, height, box)) return;
    Coverage cover;
    const bool judged = same ? cover.Set(d, view, width, height, same, true)
                             : cover.Set(d, view, width, height, !shows);
    cover.SetShows(shows);
    // A picture whose alpha varies (a label's text) is judged at each pixel centre of a cell its
    // box and alpha blocks leave open: a sample there reads only texels of alpha 0, which leave
    // the pixel as it is, or it may change it. Its text fills a small part of its box, and the
    // blocks of texels that tell it at a glance are coarser than the cells. Where many draws
    // changed (a map whose symbols all moved), the frame is drawn in full or in many pieces
    // anyway, and the look at every pixel centre of theirs would cost the main thread more than
    // it spares (the map of 500 symbols: 60 ms a render).
    const bool byCentre = fewChanged && judged && cover.AlphaVaries();
    // The centres on the side it draws as its match does change nothing.
    auto asMatch = [&](const TileBox& b) {
        return unchanged && unchanged->Holds(b.x0, b.y0, b.x1, b.y1);
    };
    auto clearThroughout = [&](const TileBox& b) {
        // Most cells a label's box leaves open are clear throughout: told from its texels at
        // once, else centre by centre.
        if (cover.ClearThroughout(b.x0, b.y0, b.x1, b.y1)) return true;
        for (uint32_t y = b.y0; y <= b.y1; ++y)
            for (uint32_t x = b.x0; x <= b.x1; ++x)
                if (cover.At(x, y) != Cover::Clear && !asMatch({x, y, x, y})) return false;
        return true;
    };
    double sx[4], sy[4];
    const bool placed = !judged && OnScreen(d, view, width, height, sx, sy);
    const double tx0[3] = {sx[0], sx[1], sx[2]}, ty0[3] = {sy[0], sy[1], sy[2]};
    const double tx1[3] = {sx[1], sx[3], sx[2]}, ty1[3] = {sy[1], sy[3], sy[2]};
    // 1: the draw may change a pixel of the box, 0: none, 2: it cannot tell. Inside the
    // quad, a texture that mixes with the tile's pixels mixes with its cells' too, but
    // for gaps a few pixels wide that a cut quad leaves little of: its cells are not judged.
    auto touches = [&](const TileBox& b) -> int {
        if (judged) {
            bool within = false;
            const Cover c = cover.Tile(b.x0, b.y0, b.x1, b.y1, &within);
            return c == Cover::Clear ? 0 : c == Cover::Opaque || within ? 1 : 2;
        }
        if (!placed) return 1;
        // A pixel beyond a triangle's edge by less than one may still be touched.
        const double x0 = b.x0 - 1.5, y0 = b.y0 - 1.5, x1 = b.x1 + 1.5, y1 = b.y1 + 1.5;
        return TriangleReaches(tx0, ty0, x0, y0, x1, y1) ||
                       TriangleReaches(tx1, ty1, x0, y0, x1, y1)
                   ? 2
                   : 0;
    };
    const uint32_t cx0 = uint32_t(box.left) / kCell, cx1 = uint32_t(box.right - 1) / kCell;
    const uint32_t cy0 = uint32_t(box.top) / kCell, cy1 = uint32_t(box.bottom - 1) / kCell;
    for (auto ty = uint32_t(box.top) / kTile; ty <= uint32_t(box.bottom - 1) / kTile; ++ty)
        for (auto tx = uint32_t(box.left) / kTile; tx <= uint32_t(box.right - 1) / kTile;
             ++tx) {
            if (hidden && (*hidden)[size_t(ty) * screen.cols + tx]) continue;
            // The cells of the tile within the box, and whether any is still open.
            const uint32_t x0 = std::max(cx0, tx * kCellsPerTile),
                           x1 = std::min(cx1, (tx + 1) * kCellsPerTile - 1);
            const uint32_t y0 = std::max(cy0, ty * kCellsPerTile),
                           y1 = std::min(cy1, (ty + 1) * kCellsPerTile - 1);
            auto open = [&](size_t at) { return !dirty[at]; };
            bool any = false;
            for (uint32_t cy = y0; cy <= y1 && !any; ++cy)
                for (uint32_t cx = x0; cx <= x1 && !any; ++cx)
                    any = open(size_t(cy) * screen.cellCols + cx);
            if (!any) continue;
            const TileBox tile = TileAt(tx, ty, width, height);
            if (asMatch(tile)) continue;
            const int whole = touches(tile);
            if (whole == 0) continue;
            for (uint32_t cy = y0; cy <= y1; ++cy)
                for (uint32_t cx = x0; cx <= x1; ++cx) {
                    const size_t at = size_t(cy) * screen.cellCols + cx;
                    if (!open(at)) continue;
                    const TileBox cell = TileAt(cx, cy, width, height, kCell);
                    dirty[at] = !asMatch(cell) && (whole == 1 || touches(cell) != 0) &&
                                !(byCentre && clearThroughout(cell)) &&
                                !(samples && samples->Holds(cell, unchanged));
                }
        }
}

// The changed elements of one opaque paint between the same two unchanged draws, in this frame and
// the last; the cells where what they cover changed, and those they may reach (see PaintChange).
struct PaintGroup {
    size_t gap;
    Paint paint;
    std::vector<const VistrelDraw*> now, last;
    std::vector<size_t> nowAt, lastAt;  // where they lie in their frames, in order
    std::vector<uint32_t> reach;  // the cells they may touch in either frame, in order
    bool judged = false;          // false: its draws mark their cells themselves
    // Whether all of this group's draws come before all of another's, in both frames.
    bool Below(const PaintGroup& o) const {
        return !nowAt.empty() && !o.nowAt.empty() && !lastAt.empty() && !o.lastAt.empty() &&
               nowAt.back() < o.nowAt.front() && lastAt.back() < o.lastAt.front();
    }
};

// The groups of paint, and the group of each changed draw of either frame (SIZE_MAX: none).
struct Paints {
    std::vector<PaintGroup> groups;
    std::vector<size_t> nowGroup, lastGroup;
    bool Judged(size_t g) const { return g != SIZE_MAX && groups[g].judged; }
};

// Groups the changed elements of one opaque paint by the unchanged draws before them. The gap of
// a changed draw: how many unchanged draws come before it, in either frame.
Paints GroupPaints(const FrameSide& now, const FrameSide& last) {
    Paints s;
    std::vector<PaintGroup>& groups = s.groups;
    s.nowGroup.assign(now.draws.size(), SIZE_MAX);
    s.lastGroup.assign(last.draws.size(), SIZE_MAX);
    // The groups by their gap and paint.
    std::unordered_map<uint64_t, std::vector<size_t>> byKey;
    auto key = [](size_t gap, const Paint& p) {
        return (uint64_t(gap) * 0x9E3779B97F4A7C15ull) ^ (p.serial * 0xC2B2AE3D27D4EB4Full) ^
               (p.generation << 17) ^ (uint64_t(p.diffuse) << 32) ^ p.specular;
    };
    auto find = [&](size_t gap, const Paint& p) {
        const auto at = byKey.find(key(gap, p));
        if (at != byKey.end())
            for (size_t g : at->second)
                if (groups[g].gap == gap && groups[g].paint == p) return g;
        return SIZE_MAX;
    };
    size_t gap = 0;
    for (size_t k = 0; k < now.draws.size(); ++k) {
        Paint p;
        if (!now.changed[k]) {
            ++gap;
        } else if ((*now.effects)[k].opaque && CornersAlike(now.draws[k], p) &&
                   OneOpaqueColour(now.draws[k].texture)) {
            size_t g = find(gap, p);
            if (g == SIZE_MAX) {
                groups.push_back({gap, p, {}, {}, {}, {}, {}, false});
                g = groups.size() - 1;
                byKey[key(gap, p)].push_back(g);
            }
            groups[g].now.push_back(&now.draws[k]);
            groups[g].nowAt.push_back(k);
            s.nowGroup[k] = g;
        }
    }
    // A draw of the last frame of a paint that one of this frame shows: the texture is the same
    // (its serial and generation say so), so it was of one opaque colour then too.
    gap = 0;
    for (size_t k = 0; k < last.draws.size(); ++k) {
        Paint p;
        if (!last.changed[k]) {
            ++gap;
        } else if (CornersAlike(last.draws[k], p)) {
            const size_t g = find(gap, p);
            if (g == SIZE_MAX) continue;
            groups[g].last.push_back(&last.draws[k]);
            groups[g].lastAt.push_back(k);
            s.lastGroup[k] = g;
        }
    }
    return s;
}

// The tiles that later opaque layers hide for every draw of a group, in both frames (nullptr:
// none).
std::shared_ptr<std::vector<uint8_t>> HiddenForAll(const PaintGroup& g, const FrameSide& now,
                                                   const FrameSide& last) {
    std::shared_ptr<std::vector<uint8_t>> all;
    // Draws of a frame mostly share a few: each is folded in once.
    std::vector<const std::vector<uint8_t>*> seen;
    for (const auto& [at, side] : {std::pair{&g.nowAt, &now}, std::pair{&g.lastAt, &last}})
        for (size_t k : *at) {
            const std::vector<uint8_t>* h = side->hiddenAt[k].get();
            if (!h) return nullptr;
            if (std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
            seen.push_back(h);
            if (!all) {
                all = std::make_shared<std::vector<uint8_t>>(*h);
            } else {
                uint8_t* out = all->data();
                const uint8_t* in = h->data();
                const size_t n = std::min(all->size(), h->size());
                for (size_t t = 0; t < n; ++t) out[t] &= in[t];
            }
        }
    return all;
}

// Where elements of one paint that changed may change a pixel: a pixel that the changed elements
// of one paint between the same two unchanged draws cover in both frames holds that paint after
// them in both, whatever lay beneath (the sky of an attitude ball, turned a little: only where
// its edge moved does a pixel change); one they reach in neither frame is as the other draws
// leave it. Draws of another paint between the same two unchanged draws mark their cells
// themselves; where the elements of two paints there may both reach a cell, the order of the two
// may differ, and it is marked, unless one group's draws all come before the other's in both
// frames (the ground drawn over the sky).
// Whether a group's cover is worth judging pixel centre by pixel centre: where its quads crept by
// a quarter of a pixel at most (the drift of a steady flight), or where one of them is wide enough to
// cover cells in both frames (the sky of an attitude ball). Thin quads that moved further (a map's dashes as
// it turns) cover nothing for sure in both frames, and their draws mark their cells themselves
// at less cost.
bool WorthJudging(const PaintGroup& g, const Screen& screen) {
    constexpr double kCreep = 0.25, kWide = 8.0;
    for (const std::vector<const VistrelDraw*>* side : {&g.now, &g.last})
        for (const VistrelDraw* d : *side) {
            double sx[4], sy[4];
            if (!OnScreen(*d, screen.view, screen.width, screen.height, sx, sy)) return true;
            double narrowest = 1e300;  // squared
            for (const auto& [a, b] : {std::pair{0, 1}, {1, 3}, {3, 2}, {2, 0}}) {
                const double dx = sx[b] - sx[a], dy = sy[b] - sy[a];
                narrowest = std::min(narrowest, dx * dx + dy * dy);
            }
            if (narrowest >= kWide * kWide) return true;
        }
    if (g.now.size() != g.last.size()) return false;
    for (size_t k = 0; k < g.now.size(); ++k) {
        double nx[4], ny[4], lx[4], ly[4];
        if (!OnScreen(*g.now[k], screen.view, screen.width, screen.height, nx, ny) ||
            !OnScreen(*g.last[k], screen.view, screen.width, screen.height, lx, ly))
            return true;
        for (int i = 0; i < 4; ++i)
            if (std::fabs(nx[i] - lx[i]) > kCreep || std::fabs(ny[i] - ly[i]) > kCreep)
                return false;
    }
    return true;
}

void MarkPaints(const Screen& screen, const FrameSide& now, const FrameSide& last, Paints& paints,
                std::vector<uint8_t>& dirty) {
    std::vector<PaintGroup>& groups = paints.groups;
    // A group's reach is asked for only where another group of its gap may come in another order
    // against it (neither lies wholly below the other in both frames); the others are spared the
    // look at the pixel centres of hidden tiles.
    std::vector<uint8_t> reachAsked(groups.size(), 0);
    for (size_t a = 0; a < groups.size(); ++a)
        for (size_t b = a + 1; b < groups.size() && groups[b].gap == groups[a].gap; ++b)
            if (!groups[a].Below(groups[b]) && !groups[b].Below(groups[a]))
                reachAsked[a] = reachAsked[b] = 1;
    for (size_t k = 0; k < groups.size(); ++k) {
        PaintGroup& g = groups[k];
        g.judged = false;
        g.reach.clear();
        if (!WorthJudging(g, screen)) continue;
        const auto hidden = HiddenForAll(g, now, last);
        g.judged = PaintChange(g.now, g.last, screen, PaintMargins{}, hidden.get(), dirty,
                               reachAsked[k] ? &g.reach : nullptr);
    }
    // Pairs of one gap whose order may differ: where both may reach a cell.
    for (size_t a = 0; a < groups.size(); ++a)
        for (size_t b = a + 1; b < groups.size() && groups[b].gap == groups[a].gap; ++b) {
            const PaintGroup &ga = groups[a], &gb = groups[b];
            if (!ga.judged || !gb.judged || ga.Below(gb) || gb.Below(ga)) continue;
            for (size_t i = 0, j = 0; i < ga.reach.size() && j < gb.reach.size();) {
                if (ga.reach[i] < gb.reach[j]) {
                    ++i;
                } else if (gb.reach[j] < ga.reach[i]) {
                    ++j;
                } else {
                    dirty[ga.reach[i]] = 1;
                    ++i, ++j;
                }
            }
        }
}

std::vector<d3d8::Rect> LaterPaintBoxes(const Paints& paints, const FrameSide& now,
                                        const FrameSide& last, const Screen& screen, size_t nowFrom,
                                        size_t nowTo, size_t lastFrom, size_t lastTo) {
    std::vector<d3d8::Rect> boxes;
    ViewProjection m(screen.view);
    const std::tuple<const FrameSide*, const std::vector<size_t>*, size_t, size_t> sides[2] = {
        {&now, &paints.nowGroup, nowFrom, nowTo}, {&last, &paints.lastGroup, lastFrom, lastTo}};
    for (const auto& [side, groups, from, to] : sides)
        for (size_t k = from; k < to; ++k) {
            const VistrelDraw& d = side->draws[k];
            d3d8::Rect box;
            if (paints.Judged((*groups)[k]) &&
                ScreenBox(d, m.Of(d.projection), screen.width, screen.height, box))
                boxes.push_back(box);
        }
    return boxes;
}

// A changed element drawn again with one of its quad's two triangles (0, 1, 2) and (2, 1, 3) as
// it was, bit for bit (a label on the ladder whose one corner moved a step of the grid): that
// triangle is rasterised and sampled as before, and the other lies beyond their shared edge in
// both frames, so beyond that edge on the first one's side each pixel centre is either the first
// triangle's, as before, or neither's. Drawn between the same unchanged draws as its match and in
// the same order against the other changed draws there, the element changes no pixel there.
// The side of the shared edge that holds, or none.
std::optional<Half> SameHalf(const VistrelDraw& n, const VistrelDraw& l, const Screen& screen) {
    if (n.kind != Kind::Element || l.kind != Kind::Element || n.texture != l.texture ||
        n.textureSerial != l.textureSerial || n.textureGeneration != l.textureGeneration ||
        std::memcmp(&n.world, &l.world, sizeof n.world) != 0 ||
        std::memcmp(&n.projection, &l.projection, sizeof n.projection) != 0 ||
        !(n.clip ? l.clip && *n.clip == *l.clip : !l.clip))
        return std::nullopt;
    auto same = [&](int i) { return std::memcmp(&n.v[i], &l.v[i], sizeof n.v[i]) == 0; };
    if (!same(1) || !same(2)) return std::nullopt;
    // The corner of the triangle kept, and the other triangle's.
    int kept, moved;
    if (same(0) && !same(3))
        kept = 0, moved = 3;
    else if (same(3) && !same(0))
        kept = 3, moved = 0;
    else
        return std::nullopt;
    double nx[4], ny[4], lx[4], ly[4];
    if (!OnScreen(n, screen.view, screen.width, screen.height, nx, ny) ||
        !OnScreen(l, screen.view, screen.width, screen.height, lx, ly))
        return std::nullopt;
    // The shared edge's line, its distance in pixels, positive on the kept corner's side.
    const double ex = nx[2] - nx[1], ey = ny[2] - ny[1], len = std::hypot(ex, ey);
    if (!(len > 0) || !std::isfinite(len)) return std::nullopt;
    Half h;
    h.a = -ey / len, h.b = ex / len, h.c = (ey * nx[1] - ex * ny[1]) / len;
    auto side = [&](double x, double y) { return h.a * x + h.b * y + h.c; };
    if (side(nx[kept], ny[kept]) < 0) h.a = -h.a, h.b = -h.b, h.c = -h.c;
    if (!(side(nx[kept], ny[kept]) > 0 && side(nx[moved], ny[moved]) < 0 &&
          side(lx[moved], ly[moved]) < 0))
        return std::nullopt;
    return h;
}

// The changed draws of each frame matched by SameHalf, for each draw its match's side (none: it
// has no match). The changed draws between the same two unchanged draws are matched in order,
// where they are as many in both frames and each is a draw of the same picture as its match, so
// that the order of what each pixel there is drawn with is the same in both. A judged paint
// drawn after a match among them may cover a centre in one frame and not in the other, where the
// pixel still holds the paint in both (PaintChange leaves it): its box is left to the match to
// mark.
void MatchHalves(const FrameSide& now, const FrameSide& last, const Paints& paints,
                 const Screen& screen, std::vector<std::optional<Half>>& nowHalf,
                 std::vector<std::optional<Half>>& lastHalf, std::vector<SampleJudge*>& nowJudge,
                 std::vector<SampleJudge*>& lastJudge, std::deque<SampleJudge>& judges,
                 int& misses) {
    nowHalf.assign(now.draws.size(), std::nullopt);
    lastHalf.assign(last.draws.size(), std::nullopt);
    nowJudge.assign(now.draws.size(), nullptr);
    lastJudge.assign(last.draws.size(), nullptr);
    size_t i = 0, j = 0;
    while (i < now.draws.size() || j < last.draws.size()) {
        // The changed draws of one gap in each frame: up to the next unchanged draw.
        const size_t i0 = i, j0 = j;
        while (i < now.draws.size() && now.changed[i]) ++i;
        while (j < last.draws.size() && last.changed[j]) ++j;
        if (i - i0 == j - j0 && i > i0) {
            bool alike = true;
            for (size_t k = 0; k < i - i0 && alike; ++k) {
                const VistrelDraw &n = now.draws[i0 + k], &l = last.draws[j0 + k];
                alike = n.kind == l.kind && n.textureSerial == l.textureSerial &&
                        n.textureGeneration == l.textureGeneration;
            }
            for (size_t k = 0; k < i - i0 && alike; ++k) {
                const VistrelDraw &n = now.draws[i0 + k], &l = last.draws[j0 + k];
                if ((nowHalf[i0 + k] = SameHalf(n, l, screen))) {
                    nowHalf[i0 + k]->later = LaterPaintBoxes(paints, now, last, screen, i0 + k + 1,
                                                             i, j0 + k + 1, j);
                    lastHalf[j0 + k] = nowHalf[i0 + k];
                }
                if (paints.Judged(paints.nowGroup[i0 + k]) ||
                    paints.Judged(paints.lastGroup[j0 + k]) || !SampleJudge::Fits(n, l, screen))
                    continue;
                SampleJudge& judge = judges.emplace_back(n, l, screen, paints, now, last);
                judge.nowAfter = i0 + k + 1, judge.nowEnd = i;
                judge.lastAfter = j0 + k + 1, judge.lastEnd = j;
                judge.misses = &misses;
                nowJudge[i0 + k] = lastJudge[j0 + k] = &judge;
            }
        }
        // Past the unchanged draw that ends the gap, in both frames.
        if (i < now.draws.size()) ++i;
        if (j < last.draws.size()) ++j;
    }
}

}  // namespace

std::vector<uint8_t> ChangedCells(const Screen& screen, const FrameSide& now,
                                  const FrameSide& last) {
    Paints paints = GroupPaints(now, last);
    std::vector<uint8_t> dirty(size_t(screen.cellCols) * screen.cellRows, 0);
    MarkPaints(screen, now, last, paints, dirty);
    constexpr size_t kFewChanged = 64;
    size_t changed = 0;
    for (uint8_t c : now.changed) changed += c;
    for (uint8_t c : last.changed) changed += c;
    const bool few = changed <= kFewChanged;
    std::vector<std::optional<Half>> nowHalf, lastHalf;
    std::vector<SampleJudge*> nowJudge, lastJudge;
    std::deque<SampleJudge> judges;
    int misses = 0;
    MatchHalves(now, last, paints, screen, nowHalf, lastHalf, nowJudge, lastJudge, judges,
                misses);
    for (size_t k = 0; k < now.draws.size(); ++k)
        if (now.changed[k] && !paints.Judged(paints.nowGroup[k]))
            Mark(screen, now.draws[k], nullptr, now.hiddenAt[k].get(), dirty, few, nullptr,
                 nowHalf[k] ? &*nowHalf[k] : nullptr, nowJudge[k]);
    // A texture is known by its serial and generation: a draw of the last frame whose texture a
    // draw of this frame reads is judged by its texels too (loaded textures never change; one
    // whose pixels change takes a new generation).
    // (Gathered at the first such draw: most frames that changed in a few places have few.)
    // By their keys, the first draw's texture of each key first.
    std::vector<std::pair<uint64_t, const d3d8::Texture*>> textures;
    bool gathered = false;
    auto textureKey = [](const VistrelDraw& d) {
        return d.textureSerial * 0x9E3779B97F4A7C15ull ^ d.textureGeneration;
    };
    auto byKey = [](const auto& l, const auto& r) { return l.first < r.first; };
    for (size_t k = 0; k < last.draws.size(); ++k) {
        if (!last.changed[k] || paints.Judged(paints.lastGroup[k])) continue;
        const VistrelDraw& d = last.draws[k];
        const d3d8::Texture* same = nullptr;
        if (few && d.textureSerial != 0 && !gathered) {
            for (const VistrelDraw& n : now.draws)
                if (n.texture) textures.emplace_back(textureKey(n), n.texture);
            std::stable_sort(textures.begin(), textures.end(), byKey);
            gathered = true;
        }
        if (d.textureSerial != 0) {
            const std::pair<uint64_t, const d3d8::Texture*> key{textureKey(d), nullptr};
            const auto at = std::lower_bound(textures.begin(), textures.end(), key, byKey);
            if (at != textures.end() && at->first == key.first &&
                at->second->Serial() == d.textureSerial &&
                at->second->Generation() == d.textureGeneration)
                same = at->second;
        }
        Mark(screen, d, &(*last.shows)[k], last.hiddenAt[k].get(), dirty, few, same,
             lastHalf[k] ? &*lastHalf[k] : nullptr, lastJudge[k]);
    }
    return dirty;
}

Region FindRegion(const Screen& screen, const FrameSide& now, const FrameSide& last,
                  size_t from) {
    Region region;
    std::vector<uint8_t> cells = ChangedCells(screen, now, last);
    region.boxes = DrawBoxes(now.draws, screen, from);
    UnmarkIfAllShownAlike(screen, now, last, region.boxes, from, cells);
    region.rects = CheapestRects(cells, now.draws, region.boxes, from, screen);
    return region;
}

}  // namespace VistrelFrame
