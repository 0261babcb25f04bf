// Whether the few cells a region marks may show other pixels in this frame than in the last,
// judged pixel centre by pixel centre.

#include "gaugelib/PixelStacks.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "gaugelib/DrawCoverage.h"

namespace VistrelFrame {

namespace {

// Cells looked at centre by centre at most: an idle render of the panel's gauges marks a few.
constexpr size_t kFewCells = 32;

// What a draw does at one pixel centre: nothing; replaces the pixel with a colour known from its
// inputs (a texel, the corners' diffuse and specular colours: a quad of paint, or a picture whose
// texels about the centre are of one opaque colour); replaces it with what its own texels give;
// or anything else (mixes with it, or cannot be told).
struct Verdict {
    enum class Is : uint8_t { Clear, Colour, Opaque, Mixed };
    Is is = Is::Clear;
    d3d8::D3DCOLOR texel = 0, diffuse = 0, specular = 0;
};

// What a draw's pixels are told to be before they are judged: neither clear nor one thing, with
// the vertex colours the draw blends its texels with.
Verdict MixedOf(const VistrelDraw& d) {
    Verdict out;
    out.is = Verdict::Is::Mixed;
    out.diffuse = d.v[0].diffuse & 0xFFFFFFu;
    out.specular = d.v[0].specular;
    return out;
}

// The texels filtered samples at texel positions p0..p1 across and q0..q1 down may read (a
// position p reads the texels floor(p) and floor(p) + 1 of its row, texel centres on whole
// positions), `slack` more each way for the roundings of the interpolation: transparent
// throughout, opaque of one colour, opaque, or neither. Nothing is wrapped: a look that reaches
// past the texture's edge tells nothing.
enum class Texels : uint8_t { Clear, OneColour, Opaque, Mixed };
Texels TexelsAbout(const d3d8::Texture& t, double p0, double p1, double q0, double q1,
                   d3d8::D3DCOLOR& colour) {
    constexpr double kSlack = 1.0 / 64;
    const int64_t w = t.Width(), h = t.Height();
    const double x0 = std::floor(p0 - kSlack), x1 = std::floor(p1 + kSlack) + 1;
    const double y0 = std::floor(q0 - kSlack), y1 = std::floor(q1 + kSlack) + 1;
    if (!(x0 >= 0 && y0 >= 0 && x1 < double(w) && y1 < double(h))) return Texels::Mixed;
    // A texture without alpha reads as opaque.
    const d3d8::D3DCOLOR forced = t.Format() == d3d8::D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
    const d3d8::D3DCOLOR* px = std::as_const(t).Pixels();
    bool clear = true, opaque = true, one = true;
    const d3d8::D3DCOLOR first = px[size_t(y0) * size_t(w) + size_t(x0)] | forced;
    for (auto y = int64_t(y0); y <= int64_t(y1); ++y)
        for (auto x = int64_t(x0); x <= int64_t(x1); ++x) {
            const d3d8::D3DCOLOR c = px[size_t(y) * size_t(w) + size_t(x)] | forced;
            const uint32_t alpha = c >> 24;
            clear = clear && alpha == 0;
            opaque = opaque && alpha == 255;
            one = one && c == first;
        }
    if (clear) return Texels::Clear;
    if (!opaque) return Texels::Mixed;
    colour = first;
    return one ? Texels::OneColour : Texels::Opaque;
}

// The colour every texel of a texture holds, where they all hold one (only small textures are
// read through: the uniform-colour ones are 8 texels square); opaque white where there is none,
// as a stage without a texture reads.
bool OneColourTexture(const d3d8::Texture* t, d3d8::D3DCOLOR& colour) {
    if (!t) return colour = 0xFFFFFFFFu, true;
    const size_t n = size_t(t->Width()) * t->Height();
    if (n == 0 || n > 4096) return false;
    const d3d8::D3DCOLOR forced = t->Format() == d3d8::D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
    const d3d8::D3DCOLOR* px = std::as_const(*t).Pixels();
    for (size_t i = 1; i < n; ++i)
        if ((px[i] | forced) != (px[0] | forced)) return false;
    colour = px[0] | forced;
    return true;
}

// One frame's draws, each judged at pixel centres when first asked about. A draw of the last
// frame equal to one of this frame (a pair of the draws' match) is judged as that one.
class FrameProbe {
  public:
    // `textures`: the texture to read for a draw (nullptr: not at hand), `known` whether that is
    // known (a draw without a texture reads none).
    using TextureOf = const d3d8::Texture* (*)(const void* context, const VistrelDraw& d,
                                               bool& known);
    // `twin`, `same`: the frame whose draw same[k] (-1: none) is equal to draw k. `boxes`: the
    // boxes of draws `from` on, worked out already (nullptr: none).
    FrameProbe(const Screen& screen, const std::vector<VistrelDraw>& draws, TextureOf textureOf,
               const void* context, FrameProbe* twin = nullptr,
               const std::vector<int32_t>* same = nullptr,
               const std::vector<d3d8::Rect>* boxes = nullptr, size_t from = 0)
        : screen_(screen),
          draws_(draws),
          textureOf_(textureOf),
          context_(context),
          twin_(twin),
          same_(same),
          box_(draws.size()),
          boxed_(draws.size(), 0),
          slot_(draws.size(), -1) {
        if (!boxes) return;
        for (size_t k = from; k < draws.size() && k < boxes->size(); ++k)
            box_[k] = (*boxes)[k], boxed_[k] = 1;
    }

    const std::vector<VistrelDraw>& Draws() const { return draws_; }
    // The draw of the twin frame equal to draw k, or -1.
    int32_t Twin(size_t k) const { return same_ ? (*same_)[k] : -1; }

    // The back-buffer pixels the draw may touch (empty: none).
    const d3d8::Rect& Box(size_t k) {
        if (Twin(k) >= 0) return twin_->Box(size_t(Twin(k)));
        if (boxed_[k]) return box_[k];
        boxed_[k] = 1;
        const VistrelDraw& d = draws_[k];
        if (!madeViewProjection_ || !(d.projection == projection_)) {
            projection_ = d.projection;
            viewProjection_ = d3d8::MatrixMultiply(screen_.view, d.projection);
            madeViewProjection_ = true;
        }
        if (!ScreenBox(d, viewProjection_, screen_.width, screen_.height, box_[k]))
            box_[k] = {0, 0, 0, 0};
        return box_[k];
    }

    Verdict At(size_t k, int32_t x, int32_t y) {
        if (Twin(k) >= 0) return twin_->At(size_t(Twin(k)), x, y);
        const d3d8::Rect& b = Box(k);
        if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return {};
        Look& j = Looked(k);
        Verdict out = MixedOf(draws_[k]);
        if (j.how == How::Paint) {
            switch (j.edges.At(x, y)) {
                case Cover::Clear:
                    return {};
                case Cover::Opaque:
                    if (j.opaquePaint) out.is = Verdict::Is::Colour, out.texel = j.colour;
                    return out;
                case Cover::Part:
                    return out;
            }
        }
        if (j.how != How::Picture) return out;
        const Cover cover = j.edges.At(x, y);
        if (cover == Cover::Clear) return {};
        double p0, p1, q0, q1;
        if (!TexelPositions(j, x, y, p0, p1, q0, q1)) return out;
        d3d8::D3DCOLOR colour = 0;
        const Texels t = TexelsAbout(*j.texture, p0, p1, q0, q1, colour);
        if (t == Texels::Clear) return {};  // a blend of alpha 0 leaves the pixel as it is
        if (cover != Cover::Opaque || t == Texels::Mixed) return out;
        if (t == Texels::OneColour && j.alike)
            out.is = Verdict::Is::Colour, out.texel = colour;
        else
            out.is = Verdict::Is::Opaque;
        return out;
    }

    // What the draw does over every pixel centre of a cell its box meets where that is one
    // thing: nothing (Clear), gives each the one colour of a paint or of a picture's texels
    // (Colour), or replaces each with its texels (Opaque); anything else: Mixed, to be judged
    // centre by centre.
    Verdict Over(size_t k, const TileBox& cell) {
        if (Twin(k) >= 0) return twin_->Over(size_t(Twin(k)), cell);
        Look& j = Looked(k);
        Verdict out = MixedOf(draws_[k]);
        if (j.how == How::Unknown) return out;
        bool clear = true, opaque = true;
        for (uint32_t y = cell.y0; y <= cell.y1 && (clear || opaque); ++y) {
            const Cover c = j.edges.Over(int32_t(cell.x0), int32_t(cell.x1), int32_t(y));
            clear = clear && c == Cover::Clear;
            opaque = opaque && c == Cover::Opaque;
        }
        if (clear) return {};
        if (j.how == How::Paint) {
            if (opaque && j.opaquePaint) out.is = Verdict::Is::Colour, out.texel = j.colour;
            return out;
        }
        double p0, p1, q0, q1;
        if (!TexelBox(j, cell, p0, p1, q0, q1)) return out;
        d3d8::D3DCOLOR colour = 0;
        const Texels t = TexelsAbout(*j.texture, p0, p1, q0, q1, colour);
        if (t == Texels::Clear) return {};
        if (!opaque || t == Texels::Mixed) return out;
        if (t == Texels::OneColour && j.alike)
            out.is = Verdict::Is::Colour, out.texel = colour;
        else
            out.is = Verdict::Is::Opaque;
        return out;
    }

  private:
    enum class How : uint8_t { Paint, Picture, Unknown };
    // A picture's triangle: its corners, its area (twice, signed) and its edges' lengths.
    struct Triangle {
        int corner[3];
        double area, len[3];
    };
    struct Look {
        How how = How::Unknown;
        PaintEdges edges;
        // A picture's corners on the screen, their 1 / w, and its texel positions there.
        double sx[4], sy[4], iw[4], tp[4], tq[4];
        Triangle triangles[2];
        const d3d8::Texture* texture = nullptr;
        d3d8::D3DCOLOR colour = 0;  // a paint's texel
        bool opaquePaint = false;
        bool alike = false;  // the corners share their diffuse and specular colours
    };

    Look& Looked(size_t k) {
        if (slot_[k] >= 0) return looks_[size_t(slot_[k])];
        slot_[k] = int32_t(looks_.size());
        Look& j = looks_.emplace_back();
        const VistrelDraw& d = draws_[k];
        j.alike = true;
        for (int i = 1; i < 4; ++i)
            j.alike = j.alike && (d.v[i].diffuse & 0xFFFFFFu) == (d.v[0].diffuse & 0xFFFFFFu) &&
                      d.v[i].specular == d.v[0].specular;
        bool known = false;
        j.texture = textureOf_(context_, d, known);
        if (!known) return j;
        if (d.kind == VistrelDraw::Kind::Element && j.alike &&
            OneColourTexture(j.texture, j.colour) && j.edges.Set(d, screen_, PaintMargins{})) {
            j.how = How::Paint;
            j.opaquePaint = (j.colour >> 24) == 255;
            return j;
        }
        if (!j.texture || !j.edges.Set(d, screen_, PaintMargins{})) return j;
        const d3d8::Matrix m =
            d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, screen_.view), d.projection);
        for (int i = 0; i < 4; ++i) {
            const Clip c = ToClip(d.v[i], m);
            if (!(c.w > 0.0f)) return j;
            j.iw[i] = 1.0 / double(c.w);
            j.sx[i] = (double(c.x) * j.iw[i] + 1.0) / 2.0 * screen_.width;
            j.sy[i] = (1.0 - double(c.y) * j.iw[i]) / 2.0 * screen_.height;
            j.tp[i] = double(d.v[i].tu) * j.texture->Width() - 0.5;
            j.tq[i] = double(d.v[i].tv) * j.texture->Height() - 0.5;
            if (!std::isfinite(j.sx[i]) || !std::isfinite(j.sy[i])) return j;
        }
        // The quad is two triangles, split along its corners 1 and 2.
        constexpr int kTriangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
        for (int t = 0; t < 2; ++t) {
            Triangle& tr = j.triangles[t];
            for (int i = 0; i < 3; ++i) tr.corner[i] = kTriangles[t][i];
            const double ax = j.sx[tr.corner[0]], ay = j.sy[tr.corner[0]];
            const double bx = j.sx[tr.corner[1]], by = j.sy[tr.corner[1]];
            const double cx = j.sx[tr.corner[2]], cy = j.sy[tr.corner[2]];
            tr.area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
            tr.len[0] = std::hypot(cx - bx, cy - by);
            tr.len[1] = std::hypot(ax - cx, ay - cy);
            tr.len[2] = std::hypot(bx - ax, by - ay);
        }
        j.how = How::Picture;
        return j;
    }

    // Where the texels a picture reads at pixel centre (x, y) lie, as the rasteriser
    // interpolates its texture coordinates over the triangle that covers the centre,
    // perspective-correct: the range over both where the centre lies on or near the split.
    // False where neither reaches it.
    static bool TexelPositions(const Look& j, int32_t x, int32_t y, double& p0, double& p1,
                               double& q0, double& q1) {
        constexpr double kNear = 1.0 / 128;  // pixels beyond a triangle's edge still judged by it
        p0 = q0 = 1e300, p1 = q1 = -1e300;
        bool any = false;
        for (const Triangle& tr : j.triangles) {
            const int* t = tr.corner;
            const double ax = j.sx[t[0]], ay = j.sy[t[0]], bx = j.sx[t[1]], by = j.sy[t[1]];
            const double cx = j.sx[t[2]], cy = j.sy[t[2]];
            const double area = tr.area;
            if (area == 0.0) continue;
            // The centre's weights of the corners, and its distance inside each edge.
            const double l[3] = {((bx - x) * (cy - y) - (by - y) * (cx - x)) / area,
                                 ((cx - x) * (ay - y) - (cy - y) * (ax - x)) / area,
                                 ((ax - x) * (by - y) - (ay - y) * (bx - x)) / area};
            bool near = true;
            for (int i = 0; i < 3; ++i) near = near && l[i] * std::fabs(area) >= -kNear * tr.len[i];
            if (!near) continue;
            double sw = 0, sp = 0, sq = 0;
            for (int i = 0; i < 3; ++i) {
                sw += l[i] * j.iw[t[i]];
                sp += l[i] * j.iw[t[i]] * j.tp[t[i]];
                sq += l[i] * j.iw[t[i]] * j.tq[t[i]];
            }
            if (!(sw != 0.0)) return false;
            const double p = sp / sw, q = sq / sw;
            if (!std::isfinite(p) || !std::isfinite(q)) return false;
            p0 = std::min(p0, p), p1 = std::max(p1, p), q0 = std::min(q0, q), q1 = std::max(q1, q);
            any = true;
        }
        return any;
    }

    // The box of the texel positions a picture reads anywhere over a cell: each triangle's
    // interpolation is a projective map of the screen (its 1 / w positive over the cell), which
    // takes the cell to the convex hull of where it takes its corners, whichever triangle covers
    // which part of it. False where 1 / w is not positive over it.
    static bool TexelBox(const Look& j, const TileBox& cell, double& p0, double& p1, double& q0,
                         double& q1) {
        p0 = q0 = 1e300, p1 = q1 = -1e300;
        const double xs[2] = {double(cell.x0), double(cell.x1)};
        const double ys[2] = {double(cell.y0), double(cell.y1)};
        bool any = false;
        for (const Triangle& tr : j.triangles) {
            if (tr.area == 0.0) continue;
            const int* t = tr.corner;
            const double ax = j.sx[t[0]], ay = j.sy[t[0]], bx = j.sx[t[1]], by = j.sy[t[1]];
            const double cx = j.sx[t[2]], cy = j.sy[t[2]];
            for (double x : xs)
                for (double y : ys) {
                    const double l[3] = {((bx - x) * (cy - y) - (by - y) * (cx - x)) / tr.area,
                                         ((cx - x) * (ay - y) - (cy - y) * (ax - x)) / tr.area,
                                         ((ax - x) * (by - y) - (ay - y) * (bx - x)) / tr.area};
                    double sw = 0, sp = 0, sq = 0;
                    for (int i = 0; i < 3; ++i) {
                        sw += l[i] * j.iw[t[i]];
                        sp += l[i] * j.iw[t[i]] * j.tp[t[i]];
                        sq += l[i] * j.iw[t[i]] * j.tq[t[i]];
                    }
                    if (!(sw > 0.0)) return false;
                    const double p = sp / sw, q = sq / sw;
                    if (!std::isfinite(p) || !std::isfinite(q)) return false;
                    p0 = std::min(p0, p), p1 = std::max(p1, p);
                    q0 = std::min(q0, q), q1 = std::max(q1, q);
                    any = true;
                }
        }
        return any;
    }

    const Screen& screen_;
    const std::vector<VistrelDraw>& draws_;
    TextureOf textureOf_;
    const void* context_;
    FrameProbe* twin_;
    const std::vector<int32_t>* same_;
    std::vector<d3d8::Rect> box_;
    std::vector<uint8_t> boxed_;
    d3d8::Matrix projection_{}, viewProjection_{};  // of the draw last boxed
    bool madeViewProjection_ = false;
    std::vector<int32_t> slot_;  // where in looks_ a draw's look lies (-1: not yet)
    std::deque<Look> looks_;
};

// What a frame shows at a pixel centre, looking down from its last draw: the draws that may
// touch it down to the first that replaces it for sure, or to the back colour.
struct Entry {
    Verdict verdict;
    const VistrelDraw* draw = nullptr;  // nullptr: the back colour
};

// A draw that may touch a cell, top down, with what it does over the whole cell where that is
// one thing (Mixed: judged centre by centre).
struct Layer {
    size_t k;
    Verdict whole;
};

void StackAt(FrameProbe& probe, const std::vector<Layer>& layers, size_t from, int32_t x, int32_t y,
             std::vector<Entry>& out) {
    out.clear();
    for (size_t i = from; i < layers.size(); ++i) {
        const Layer& l = layers[i];
        const Verdict v = l.whole.is == Verdict::Is::Mixed ? probe.At(l.k, x, y) : l.whole;
        if (v.is == Verdict::Is::Clear) continue;
        out.push_back({v, &probe.Draws()[l.k]});
        if (v.is != Verdict::Is::Mixed) return;
    }
    out.push_back({});
}

// Whether two stacks give the pixel alike: the same draws over the same base, or over bases that
// give one colour from the same inputs.
bool Alike(const std::vector<Entry>& a, const std::vector<Entry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Entry &x = a[i], &y = b[i];
        if (!x.draw || !y.draw) {
            if (x.draw != y.draw) return false;
            continue;
        }
        if (x.verdict.is != y.verdict.is) return false;
        if (x.verdict.is == Verdict::Is::Colour) {
            if (x.verdict.texel != y.verdict.texel || x.verdict.diffuse != y.verdict.diffuse ||
                x.verdict.specular != y.verdict.specular)
                return false;
        } else if (!(*x.draw == *y.draw)) {
            return false;
        }
    }
    return true;
}

// The draws of a frame that may touch a cell, top down, down to the first that replaces all of
// it.
void LayersOf(FrameProbe& probe, const TileBox& cell, std::vector<Layer>& out) {
    out.clear();
    for (size_t k = probe.Draws().size(); k-- > 0;) {
        const d3d8::Rect& b = probe.Box(k);
        if (!(b.left <= int32_t(cell.x1) && int32_t(cell.x0) < b.right &&
              b.top <= int32_t(cell.y1) && int32_t(cell.y0) < b.bottom))
            continue;
        const Verdict v = probe.Over(k, cell);
        if (v.is == Verdict::Is::Clear) continue;
        out.push_back({k, v});
        if (v.is != Verdict::Is::Mixed) return;
    }
}

// Whether a layer of each frame does the same to every pixel centre of the cell: the same
// draw (which reads the same texels in both, the last frame's texture being of the same serial
// and generation), or draws that give all of it one colour.
bool SameLayer(const FrameProbe& a, const Layer& x, const FrameProbe& b, const Layer& y) {
    if (b.Twin(y.k) == int32_t(x.k)) return true;
    if (x.whole.is != y.whole.is) return false;
    if (x.whole.is == Verdict::Is::Colour)
        return x.whole.texel == y.whole.texel && x.whole.diffuse == y.whole.diffuse &&
               x.whole.specular == y.whole.specular;
    return a.Draws()[x.k] == b.Draws()[y.k];
}

}  // namespace

void UnmarkIfAllShownAlike(const Screen& screen, const FrameSide& now, const FrameSide& last,
                           const std::vector<d3d8::Rect>& boxes, size_t from,
                           std::vector<uint8_t>& cells) {
    size_t marked = 0;
    for (uint8_t c : cells) marked += c;
    if (marked == 0 || marked > kFewCells) return;
    // This frame's draws read their own textures; the last frame's, a texture of this frame of
    // the same serial and generation (loaded textures never change; one whose pixels change
    // takes a new generation), or none.
    const FrameProbe::TextureOf own = [](const void*, const VistrelDraw& d, bool& known) {
        known = true;
        return static_cast<const d3d8::Texture*>(d.texture);
    };
    const FrameProbe::TextureOf same = [](const void* context, const VistrelDraw& d, bool& known) {
        known = d.textureSerial == 0;
        if (known) return static_cast<const d3d8::Texture*>(nullptr);
        for (const VistrelDraw& o : *static_cast<const std::vector<VistrelDraw>*>(context))
            if (o.texture && o.textureSerial == d.textureSerial &&
                o.textureGeneration == d.textureGeneration &&
                o.texture->Serial() == d.textureSerial &&
                o.texture->Generation() == d.textureGeneration) {
                known = true;
                return static_cast<const d3d8::Texture*>(o.texture);
            }
        return static_cast<const d3d8::Texture*>(nullptr);
    };
    // The draws both frames hold, paired in their order: the match is a common subsequence of
    // pairs of equal draws.
    std::vector<int32_t> twins(last.draws.size(), -1);
    for (size_t i = 0, k = 0;; ++i, ++k) {
        while (i < now.draws.size() && now.changed[i]) ++i;
        while (k < last.draws.size() && last.changed[k]) ++k;
        if (i >= now.draws.size() || k >= last.draws.size()) break;
        twins[k] = int32_t(i);
    }
    FrameProbe nowProbe(screen, now.draws, own, nullptr, nullptr, nullptr, &boxes, from);
    FrameProbe lastProbe(screen, last.draws, same, &now.draws, &nowProbe, &twins);
    std::vector<Layer> nowLayers, lastLayers;
    std::vector<Entry> nowStack, lastStack;
    for (size_t at = 0; at < cells.size(); ++at) {
        if (!cells[at]) continue;
        const TileBox cell = TileAt(uint32_t(at % screen.cellCols), uint32_t(at / screen.cellCols),
                                    screen.width, screen.height, kCell);
        LayersOf(nowProbe, cell, nowLayers);
        LayersOf(lastProbe, cell, lastLayers);
        // The layers on top that both frames share: judged once for both.
        size_t shared = 0;
        while (shared < nowLayers.size() && shared < lastLayers.size() &&
               SameLayer(nowProbe, nowLayers[shared], lastProbe, lastLayers[shared]))
            ++shared;
        if (shared == nowLayers.size() && shared == lastLayers.size()) continue;
        for (uint32_t y = cell.y0; y <= cell.y1; ++y)
            for (uint32_t x = cell.x0; x <= cell.x1; ++x) {
                bool covered = false;  // by a shared layer, for sure
                for (size_t i = 0; i < shared && !covered; ++i) {
                    const Layer& l = nowLayers[i];
                    const Verdict::Is is = l.whole.is == Verdict::Is::Mixed
                                               ? nowProbe.At(l.k, int32_t(x), int32_t(y)).is
                                               : l.whole.is;
                    covered = is == Verdict::Is::Colour || is == Verdict::Is::Opaque;
                }
                if (covered) continue;
                StackAt(nowProbe, nowLayers, shared, int32_t(x), int32_t(y), nowStack);
                StackAt(lastProbe, lastLayers, shared, int32_t(x), int32_t(y), lastStack);
                if (!Alike(nowStack, lastStack)) return;  // drawn anyway
            }
    }
    std::fill(cells.begin(), cells.end(), uint8_t(0));
}

}  // namespace VistrelFrame
