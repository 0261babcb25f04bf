// Whether the few cells a region marks may show other pixels in this frame than in the last,
// judged pixel centre by pixel centre.

#include "gaugelib/PixelStacks.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "gaugelib/DrawCoverage.h"

namespace VistrelFrame {

namespace {

// Cells looked at centre by centre at most: an idle render of the panel's gauges marks a few.
constexpr size_t kFewCells = 32;

// A texture by its serial and generation.
uint64_t TextureKey(uint64_t serial, uint64_t generation) {
    return serial * 0x9E3779B97F4A7C15ull ^ generation;
}

// What a draw does at one pixel centre: nothing; replaces the pixel with a colour known from its
// inputs (a texel, the corners' diffuse and specular colours: a quad of paint, or a picture whose
// texels about the centre are of one opaque colour); replaces it with what its own texels give;
// or anything else (mixes with it, or cannot be told).
struct Verdict {
    enum class Is : uint8_t { Clear, Colour, Opaque, Mixed };
    Is is = Is::Clear;
    d3d8::D3DCOLOR texel = 0, diffuse = 0, specular = 0;
};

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

// One frame's draws, each judged at pixel centres when first asked about.
class FrameProbe {
  public:
    // `textures`: the texture to read for a draw (nullptr: not at hand), `known` whether that is
    // known (a draw without a texture reads none).
    using TextureOf = const d3d8::Texture* (*)(const void* context, const VistrelDraw& d,
                                               bool& known);
    FrameProbe(const Screen& screen, const std::vector<VistrelDraw>& draws, TextureOf textureOf,
               const void* context)
        : screen_(screen),
          draws_(draws),
          judged_(draws.size()),
          textureOf_(textureOf),
          context_(context) {}

    const std::vector<VistrelDraw>& Draws() const { return draws_; }

    // The back-buffer pixels the draw may touch (empty: none).
    const d3d8::Rect& Box(size_t k) { return Looked(k).box; }

    Verdict At(size_t k, int32_t x, int32_t y) {
        Look& j = Looked(k);
        const d3d8::Rect& b = j.box;
        if (x < b.left || x >= b.right || y < b.top || y >= b.bottom) return {};
        const VistrelDraw& d = draws_[k];
        Verdict out;
        out.is = Verdict::Is::Mixed;
        out.diffuse = d.v[0].diffuse & 0xFFFFFFu;
        out.specular = d.v[0].specular;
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

  private:
    enum class How : uint8_t { Paint, Picture, Unknown };
    struct Look {
        bool set = false;
        d3d8::Rect box{0, 0, 0, 0};
        How how = How::Unknown;
        PaintEdges edges;
        // A picture's corners on the screen, their 1 / w, and its texel positions there.
        double sx[4], sy[4], iw[4], tp[4], tq[4];
        const d3d8::Texture* texture = nullptr;
        d3d8::D3DCOLOR colour = 0;  // a paint's texel
        bool opaquePaint = false;
        bool alike = false;  // the corners share their diffuse and specular colours
    };

    Look& Looked(size_t k) {
        Look& j = judged_[k];
        if (j.set) return j;
        j.set = true;
        const VistrelDraw& d = draws_[k];
        if (!ScreenBox(d, d3d8::MatrixMultiply(screen_.view, d.projection), screen_.width,
                       screen_.height, j.box))
            j.box = {0, 0, 0, 0};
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
        j.how = How::Picture;
        return j;
    }

    // Where the texels a picture reads at pixel centre (x, y) lie, as the rasteriser
    // interpolates its texture coordinates over the triangle that covers the centre (the quad is
    // two, split along its corners 1 and 2), perspective-correct: the range over both where the
    // centre lies on or near the split. False where neither reaches it.
    static bool TexelPositions(const Look& j, int32_t x, int32_t y, double& p0, double& p1,
                               double& q0, double& q1) {
        constexpr int kTriangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
        constexpr double kNear = 1.0 / 128;  // pixels beyond a triangle's edge still judged by it
        p0 = q0 = 1e300, p1 = q1 = -1e300;
        bool any = false;
        for (const auto& t : kTriangles) {
            const double ax = j.sx[t[0]], ay = j.sy[t[0]], bx = j.sx[t[1]], by = j.sy[t[1]];
            const double cx = j.sx[t[2]], cy = j.sy[t[2]];
            const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
            if (area == 0.0) continue;
            // The centre's weights of the corners, and its distance inside each edge.
            const double l[3] = {((bx - x) * (cy - y) - (by - y) * (cx - x)) / area,
                                 ((cx - x) * (ay - y) - (cy - y) * (ax - x)) / area,
                                 ((ax - x) * (by - y) - (ay - y) * (bx - x)) / area};
            const double len[3] = {std::hypot(cx - bx, cy - by), std::hypot(ax - cx, ay - cy),
                                   std::hypot(bx - ax, by - ay)};
            bool near = true;
            for (int i = 0; i < 3; ++i) near = near && l[i] * std::fabs(area) >= -kNear * len[i];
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

    const Screen& screen_;
    const std::vector<VistrelDraw>& draws_;
    std::vector<Look> judged_;
    TextureOf textureOf_;
    const void* context_;
};

// What a frame shows at a pixel centre, looking down from its last draw: the draws that may
// touch it down to the first that replaces it for sure, or to the back colour.
struct Entry {
    Verdict verdict;
    const VistrelDraw* draw = nullptr;  // nullptr: the back colour
};
void StackAt(FrameProbe& probe, const std::vector<size_t>& reaching, int32_t x, int32_t y,
             std::vector<Entry>& out) {
    out.clear();
    for (size_t i = reaching.size(); i-- > 0;) {
        const size_t k = reaching[i];
        const Verdict v = probe.At(k, x, y);
        if (v.is == Verdict::Is::Clear) continue;
        out.push_back({v, &probe.Draws()[k]});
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

// The draws of a frame whose boxes meet a cell, in order.
void Reaching(FrameProbe& probe, const TileBox& cell, std::vector<size_t>& out) {
    out.clear();
    for (size_t k = 0; k < probe.Draws().size(); ++k) {
        const d3d8::Rect& b = probe.Box(k);
        if (b.left <= int32_t(cell.x1) && int32_t(cell.x0) < b.right && b.top <= int32_t(cell.y1) &&
            int32_t(cell.y0) < b.bottom)
            out.push_back(k);
    }
}

}  // namespace

void UnmarkCellsShownAlike(const Screen& screen, const FrameSide& now, const FrameSide& last,
                           std::vector<uint8_t>& cells) {
    size_t marked = 0;
    for (uint8_t c : cells) marked += c;
    if (marked == 0 || marked > kFewCells) return;
    // This frame's draws read their own textures; the last frame's, a texture of this frame of
    // the same serial and generation (loaded textures never change; one whose pixels change
    // takes a new generation), or none.
    std::unordered_map<uint64_t, const d3d8::Texture*> textures;
    for (const VistrelDraw& d : now.draws)
        if (d.texture)
            textures.emplace(TextureKey(d.textureSerial, d.textureGeneration), d.texture);
    const FrameProbe::TextureOf own = [](const void*, const VistrelDraw& d, bool& known) {
        known = true;
        return static_cast<const d3d8::Texture*>(d.texture);
    };
    const FrameProbe::TextureOf same = [](const void* context, const VistrelDraw& d, bool& known) {
        known = d.textureSerial == 0;
        if (known) return static_cast<const d3d8::Texture*>(nullptr);
        const auto& map =
            *static_cast<const std::unordered_map<uint64_t, const d3d8::Texture*>*>(context);
        const auto at = map.find(TextureKey(d.textureSerial, d.textureGeneration));
        if (at == map.end() || at->second->Serial() != d.textureSerial ||
            at->second->Generation() != d.textureGeneration)
            return static_cast<const d3d8::Texture*>(nullptr);
        known = true;
        return at->second;
    };
    FrameProbe nowProbe(screen, now.draws, own, nullptr);
    FrameProbe lastProbe(screen, last.draws, same, &textures);
    std::vector<size_t> nowReach, lastReach;
    std::vector<Entry> nowStack, lastStack;
    for (size_t at = 0; at < cells.size(); ++at) {
        if (!cells[at]) continue;
        const TileBox cell = TileAt(uint32_t(at % screen.cellCols), uint32_t(at / screen.cellCols),
                                    screen.width, screen.height, kCell);
        Reaching(nowProbe, cell, nowReach);
        Reaching(lastProbe, cell, lastReach);
        bool alike = true;
        for (uint32_t y = cell.y0; y <= cell.y1 && alike; ++y)
            for (uint32_t x = cell.x0; x <= cell.x1 && alike; ++x) {
                StackAt(nowProbe, nowReach, int32_t(x), int32_t(y), nowStack);
                StackAt(lastProbe, lastReach, int32_t(x), int32_t(y), lastStack);
                alike = Alike(nowStack, lastStack);
            }
        if (alike) cells[at] = 0;
    }
}

}  // namespace VistrelFrame
