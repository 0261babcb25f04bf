// Handing a collected frame to the device, the way the control's draw path says: every draw in
// the passes' order (layered), or with the draws that can change no pixel left out and the
// full-gauge layers that stand together composed into one off-screen layer (composited).
//
// Why a frame, or part of one, takes the layered path:
//  - the host asked for it (VistrelRender::SetDrawPath);
//  - the device offers no layers: a device without them is one that records what a Direct3D 8
//    device would be asked, and it gets every draw as the passes make it;
//  - the device's blend or texture-stage states are not the ones every pass sets up (source-alpha
//    blending, alpha from the texture): what can be left out, and how a layer composes, follows
//    from those states alone;
//  - a full-gauge layer that stands alone between elements: there is nothing to compose it with;
//  - a run of layers that changed since the last frame: it may change again on the next one, and
//    composing costs one blend more than drawing the run, so it is composed only once it holds
//    still for a frame;
//  - a run that would not compose exactly: each blend on the back buffer rounds to whole steps,
//    so where two or more translucent layers of a run lie over what may change (no opaque layer
//    of the run beneath them), one blend of their composite parts from the layers by a step or
//    two. A backlight overlay and a dark glare are translucent everywhere, so a lit gauge's run
//    over changing content stays layered; over content that holds still the underlay folds them
//    in, exactly.
// Elements (rings, labels, needles, captions, the map) are never composed: any of them can change
// on every frame, and they are small.

#include <algorithm>
#include <cmath>

#include "gaugelib/RenderState.h"

namespace {

using Kind = VistrelDraw::Kind;

// The side of the tiles in which what an opaque layer hides is judged, in pixels.
constexpr uint32_t kTile = 16;

// Sets only what changed between draws.
class Submitter {
  public:
    Submitter(d3d8::Device& device, VistrelRender::RenderCounts& counts)
        : dev_(device), counts_(counts) {}

    void Draw(const VistrelDraw& d, bool blend = true) {
        if (first_ || !(d.world == world_)) {
            dev_.SetTransform(d3d8::D3DTS_WORLD, world_ = d.world);
            ++counts_.transforms;
        }
        if (first_ || !(d.projection == projection_)) {
            dev_.SetTransform(d3d8::D3DTS_PROJECTION, projection_ = d.projection);
            ++counts_.transforms;
        }
        if (first_ || d.texture != texture_) {
            dev_.SetTexture(0, texture_ = d.texture);
            ++counts_.binds;
        }
        if (blend != blend_) dev_.SetRenderState(d3d8::D3DRS_ALPHABLENDENABLE, blend_ = blend);
        if (d.clip != clip_) {
            clip_ = d.clip;
            dev_.SetClipRects(clip_ ? std::span<const d3d8::Rect>(*clip_)
                                    : std::span<const d3d8::Rect>());
        }
        first_ = false;
        dev_.DrawPrimitiveUP(d3d8::D3DPT_TRIANGLESTRIP, 2, d.v, sizeof(d3d8::Vertex));
    }

    // Leaves the device as the passes left their state: the last transforms, stage 0 unbound,
    // blending on.
    void Finish(const d3d8::Matrix& world, const d3d8::Matrix& projection) {
        if (first_ || !(world == world_)) dev_.SetTransform(d3d8::D3DTS_WORLD, world);
        if (first_ || !(projection == projection_))
            dev_.SetTransform(d3d8::D3DTS_PROJECTION, projection);
        if (first_ || texture_) dev_.SetTexture(0, nullptr);
        if (!blend_) dev_.SetRenderState(d3d8::D3DRS_ALPHABLENDENABLE, 1);
        if (clip_) dev_.SetClipRects({});
    }

  private:
    d3d8::Device& dev_;
    VistrelRender::RenderCounts& counts_;
    bool first_ = true;
    d3d8::Matrix world_, projection_;
    d3d8::Texture* texture_ = nullptr;
    bool blend_ = true;
    std::shared_ptr<const std::vector<d3d8::Rect>> clip_;
};

// The states every pass sets up: blending source over destination, stage 0 taking its alpha from
// the texture (white and opaque where there is none), no alpha test.
bool StatesAsSetUp(const d3d8::Device& dev) {
    return dev.GetRenderState(d3d8::D3DRS_ALPHABLENDENABLE) != 0 &&
           dev.GetRenderState(d3d8::D3DRS_SRCBLEND) == d3d8::D3DBLEND_SRCALPHA &&
           dev.GetRenderState(d3d8::D3DRS_DESTBLEND) == d3d8::D3DBLEND_INVSRCALPHA &&
           dev.GetRenderState(d3d8::D3DRS_BLENDOP) == d3d8::D3DBLENDOP_ADD &&
           dev.GetRenderState(d3d8::D3DRS_ALPHATESTENABLE) == 0 &&
           dev.GetTextureStageState(0, d3d8::D3DTSS_ALPHAOP) == d3d8::D3DTOP_SELECTARG1 &&
           dev.GetTextureStageState(0, d3d8::D3DTSS_ALPHAARG1) == d3d8::D3DTA_TEXTURE;
}

struct Clip {
    float x, y, z, w;
};

Clip ToClip(const d3d8::Vertex& v, const d3d8::Matrix& m) {
    return {v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + m(3, 0),
            v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + m(3, 1),
            v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + m(3, 2),
            v.x * m(0, 3) + v.y * m(1, 3) + v.z * m(2, 3) + m(3, 3)};
}

// What a draw does to the pixels, judged from its geometry and its texture.
struct Effect {
    bool none = false;       // changes no pixel
    bool opaque = false;     // replaces what it covers
    bool coversAll = false;  // opaque, and covers every pixel of the back buffer
};

Effect Judge(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
             uint32_t height, uint32_t cull) {
    Effect e;
    // With alpha from the texture, a texture transparent throughout adds nothing.
    d3d8::Texture::AlphaRange alpha{255, 255};
    if (d.texture) alpha = d.texture->Alpha();
    if (alpha.max == 0) return e.none = true, e;
    e.opaque = alpha.min == 255;
    // A quad of no area in its own space has none anywhere.
    auto area = [&](const d3d8::Vertex& a, const d3d8::Vertex& b, const d3d8::Vertex& c) {
        float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        return uy * vz - uz * vy != 0.0f || uz * vx - ux * vz != 0.0f || ux * vy - uy * vx != 0.0f;
    };
    if (!area(d.v[0], d.v[1], d.v[2]) && !area(d.v[1], d.v[3], d.v[2])) return e.none = true, e;
    // Wholly beyond one plane of the clip volume (x and y within -w..w, z within 0..w).
    d3d8::Matrix m = d3d8::MatrixMultiply(d.world, viewProjection);
    Clip p[4];
    for (int i = 0; i < 4; ++i) p[i] = ToClip(d.v[i], m);
    auto beyond = [&](auto outside) {
        return outside(p[0]) && outside(p[1]) && outside(p[2]) && outside(p[3]);
    };
    if (beyond([](const Clip& q) { return q.x > q.w; }) ||
        beyond([](const Clip& q) { return q.x < -q.w; }) ||
        beyond([](const Clip& q) { return q.y > q.w; }) ||
        beyond([](const Clip& q) { return q.y < -q.w; }) ||
        beyond([](const Clip& q) { return q.z < 0.0f; }) ||
        beyond([](const Clip& q) { return q.z > q.w; }))
        return e.none = true, e;
    if (!e.opaque) return e;
    // Covers the back buffer: every vertex in front of the eye and within the depth range, the
    // quad convex and facing the way the cull mode draws, and the centres of the four corner
    // pixels inside it (pixel centres lie on whole screen coordinates).
    double sx[4], sy[4];
    for (int i = 0; i < 4; ++i) {
        if (!(p[i].w > 0.0f) || p[i].z < 0.0f || p[i].z > p[i].w) return e;
        sx[i] = (p[i].x / p[i].w + 1.0) / 2.0 * width;
        sy[i] = (1.0 - p[i].y / p[i].w) / 2.0 * height;
    }
    const int ring[4] = {0, 1, 3, 2};
    auto cross = [&](int a, int b, double x, double y) {
        return (sx[b] - sx[a]) * (y - sy[a]) - (sy[b] - sy[a]) * (x - sx[a]);
    };
    // Screen y runs down: a clockwise quad has positive turns.
    double turn = cross(ring[0], ring[1], sx[ring[2]], sy[ring[2]]);
    if (turn == 0.0) return e;
    if ((cull == d3d8::D3DCULL_CCW && turn < 0.0) || (cull == d3d8::D3DCULL_CW && turn > 0.0))
        return e;
    double sign = turn > 0.0 ? 1.0 : -1.0;
    for (int k = 0; k < 4; ++k)
        if (sign *
                cross(ring[k], ring[(k + 1) % 4], sx[ring[(k + 2) % 4]], sy[ring[(k + 2) % 4]]) <=
            0.0)
            return e;
    const double margin = 0.01;
    const double cx[4] = {0, double(width) - 1, 0, double(width) - 1};
    const double cy[4] = {0, 0, double(height) - 1, double(height) - 1};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
            int a = ring[k], b = ring[(k + 1) % 4];
            double len = std::hypot(sx[b] - sx[a], sy[b] - sy[a]);
            if (sign * cross(a, b, cx[c], cy[c]) < margin * len) return e;
        }
    e.coversAll = true;
    return e;
}

// Projective maps of the plane, for where a pixel centre falls in a quad and in its texture.
struct Map3 {
    double m[3][3];
    bool Apply(double x, double y, double& ox, double& oy) const {
        double w = m[2][0] * x + m[2][1] * y + m[2][2];
        if (w == 0.0) return false;
        ox = (m[0][0] * x + m[0][1] * y + m[0][2]) / w;
        oy = (m[1][0] * x + m[1][1] * y + m[1][2]) / w;
        return true;
    }
};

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

// The lowest and highest alpha of the 4 x 4 texels around each texel (wrapping, as the texture
// address mode does): whatever a filtered sample near a texel reads lies between them.
struct AlphaSpans {
    uint32_t w = 0, h = 0;
    std::vector<uint8_t> lo, hi;

    explicit AlphaSpans(const d3d8::Texture& t) : w(t.Width()), h(t.Height()) {
        size_t n = size_t(w) * h;
        std::vector<uint8_t> a(n), rlo(n), rhi(n);
        bool opaque = t.Format() == d3d8::D3DFMT_X8R8G8B8;
        for (size_t i = 0; i < n; ++i) a[i] = opaque ? 255 : uint8_t(t.Pixels()[i] >> 24);
        lo.resize(n);
        hi.resize(n);
        // Over `count` lines of `len` texels (`step` apart, lines `stride` apart): the lowest of
        // `in` and the highest of `inHigh` (or `in`) over the texels from one before to two after.
        auto span = [](const std::vector<uint8_t>& in, std::vector<uint8_t>& low,
                       std::vector<uint8_t>& high, const std::vector<uint8_t>* inHigh, uint32_t len,
                       uint32_t count, size_t step, size_t stride) {
            for (uint32_t line = 0; line < count; ++line)
                for (uint32_t k = 0; k < len; ++k) {
                    uint8_t l = 255, g = 0;
                    for (int d = -1; d <= 2; ++d) {
                        size_t at = line * stride + ((k + len + d) % len) * step;
                        l = std::min(l, in[at]);
                        g = std::max(g, inHigh ? (*inHigh)[at] : in[at]);
                    }
                    size_t here = line * stride + k * step;
                    low[here] = l;
                    high[here] = g;
                }
        };
        span(a, rlo, rhi, nullptr, w, h, 1, w);  // along the rows
        span(rlo, lo, hi, &rhi, h, w, w, 1);     // then along the columns, of the row spans
    }
};

// What a draw does to one pixel centre: nothing, replaces it, or mixes with it (translucent, or
// too near the quad's edge or a texel of another alpha to tell).
enum class Cover : uint8_t { Clear, Opaque, Part };

// A quad's cover of the pixel centres, judged from its geometry and its texture's alpha.
class Coverage {
  public:
    // False when the quad cannot be judged (behind the eye, degenerate, too small).
    bool Set(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width, uint32_t height) {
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
        if (!Invert(SquareTo(sx, sy), toSquare_)) return false;
        toTexture_ = SquareTo(tu, tv);
        double side = std::min(
            {std::hypot(sx[1] - sx[0], sy[1] - sy[0]), std::hypot(sx[2] - sx[0], sy[2] - sy[0]),
             std::hypot(sx[3] - sx[1], sy[3] - sy[1]), std::hypot(sx[3] - sx[2], sy[3] - sy[2])});
        if (!(side > 4.0)) return false;
        // Whether a pixel centre this near the edge is covered is left to rounding.
        margin_ = 0.05 / side;
        d3d8::Texture::AlphaRange a{255, 255};
        if (d.texture) a = d.texture->Alpha();
        uniform_ = a.max == 0 ? Cover::Clear : a.min == 255 ? Cover::Opaque : Cover::Part;
        spans_.reset();
        if (a.min != a.max) spans_ = std::make_unique<AlphaSpans>(*d.texture);
        return true;
    }

    // False when the centre cannot be judged.
    bool At(uint32_t x, uint32_t y, Cover& cover) const {
        double a, b;
        if (!toSquare_.Apply(x, y, a, b)) return false;
        double m = margin_;
        if (a < -m || a > 1 + m || b < -m || b > 1 + m) return cover = Cover::Clear, true;
        bool edge = a < m || a > 1 - m || b < m || b > 1 - m;
        cover = uniform_;
        if (spans_) {
            double u, v;
            if (!toTexture_.Apply(a, b, u, v)) return false;
            double fx = std::floor(u * spans_->w - 0.5), fy = std::floor(v * spans_->h - 0.5);
            if (!std::isfinite(fx) || !std::isfinite(fy)) return false;
            auto wrap = [](double f, uint32_t n) {
                double r = std::fmod(f, double(n));
                return uint32_t(r < 0 ? r + n : r);
            };
            size_t at = size_t(wrap(fy, spans_->h)) * spans_->w + wrap(fx, spans_->w);
            uint8_t lo = spans_->lo[at], hi = spans_->hi[at];
            cover = hi == 0 ? Cover::Clear : lo == 255 ? Cover::Opaque : Cover::Part;
        }
        if (edge && cover == Cover::Opaque) cover = Cover::Part;
        return true;
    }

  private:
    Map3 toSquare_, toTexture_;
    double margin_ = 0;
    Cover uniform_ = Cover::Part;
    std::unique_ptr<AlphaSpans> spans_;
};

// Whether drawing these layers as one blend of their composite gives every pixel exactly what
// drawing them one by one gives: at every pixel at most one of them is translucent over what may
// change beneath the run (an opaque layer of the run resets that: above it all is known). Judged
// conservatively (see Coverage).
bool ComposesExactly(const std::vector<const VistrelDraw*>& run, const d3d8::Matrix& view,
                     uint32_t width, uint32_t height) {
    std::vector<Coverage> layers(run.size());
    for (size_t i = 0; i < run.size(); ++i)
        if (!layers[i].Set(*run[i], view, width, height)) return false;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            int changing = 0;
            for (const Coverage& l : layers) {
                Cover c;
                if (!l.At(x, y, c)) return false;
                if (c == Cover::Opaque)
                    changing = 0;
                else if (c == Cover::Part && ++changing > 1)
                    return false;
            }
        }
    return true;
}

// The tiles of the back buffer in which a draw replaces every pixel.
std::vector<uint8_t> OpaqueTiles(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width,
                                 uint32_t height, uint32_t cols, uint32_t rows) {
    std::vector<uint8_t> tiles(size_t(cols) * rows, 0);
    Coverage cover;
    if (!cover.Set(d, view, width, height)) return tiles;
    for (uint32_t ty = 0; ty < rows; ++ty)
        for (uint32_t tx = 0; tx < cols; ++tx) {
            bool all = true;
            for (uint32_t y = ty * kTile; all && y < std::min(height, (ty + 1) * kTile); ++y)
                for (uint32_t x = tx * kTile; all && x < std::min(width, (tx + 1) * kTile); ++x) {
                    Cover c;
                    all = cover.At(x, y, c) && c == Cover::Opaque;
                }
            tiles[size_t(ty) * cols + tx] = all;
        }
    return tiles;
}

// Whether a quad lies wholly in hidden tiles.
bool Under(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
           uint32_t height, const std::vector<uint8_t>& hidden, uint32_t cols, uint32_t rows) {
    d3d8::Matrix m = d3d8::MatrixMultiply(d.world, viewProjection);
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const d3d8::Vertex& v : d.v) {
        Clip p = ToClip(v, m);
        if (!(p.w > 0.0f)) return false;
        double sx = (p.x / p.w + 1.0) / 2.0 * width, sy = (1.0 - p.y / p.w) / 2.0 * height;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
    // A pixel beyond the box's edge by less than one may still be touched.
    double tx0 = std::floor((x0 - 1) / kTile), tx1 = std::floor((x1 + 1) / kTile);
    double ty0 = std::floor((y0 - 1) / kTile), ty1 = std::floor((y1 + 1) / kTile);
    if (!(tx0 >= 0 && ty0 >= 0 && tx1 < cols && ty1 < rows)) return false;
    for (auto ty = uint32_t(ty0); ty <= uint32_t(ty1); ++ty)
        for (auto tx = uint32_t(tx0); tx <= uint32_t(tx1); ++tx)
            if (!hidden[size_t(ty) * cols + tx]) return false;
    return true;
}

// Where a layer under hidden tiles still has to be drawn: for each of about eight bands of tile
// rows, the box of the tiles not hidden in it. Each rectangle costs the rasteriser one more pass
// over the layer's triangles, so a few boxes do better than the exact outline; none when they
// would spare less than a tenth of the back buffer.
std::vector<d3d8::Rect> OpenRects(const std::vector<uint8_t>& hidden, uint32_t cols, uint32_t rows,
                                  uint32_t width, uint32_t height) {
    std::vector<d3d8::Rect> out;
    uint32_t band = std::max(1u, (rows + 7) / 8);
    int64_t area = 0;
    for (uint32_t b0 = 0; b0 < rows; b0 += band) {
        uint32_t b1 = std::min(rows, b0 + band);
        uint32_t x0 = cols, x1 = 0;
        for (uint32_t ty = b0; ty < b1; ++ty)
            for (uint32_t tx = 0; tx < cols; ++tx)
                if (!hidden[size_t(ty) * cols + tx])
                    x0 = std::min(x0, tx), x1 = std::max(x1, tx + 1);
        if (x0 >= x1) continue;
        d3d8::Rect r{int32_t(x0 * kTile), int32_t(b0 * kTile), int32_t(std::min(width, x1 * kTile)),
                     int32_t(std::min(height, b1 * kTile))};
        if (!out.empty() && out.back().left == r.left && out.back().right == r.right &&
            out.back().bottom == r.top)
            out.back().bottom = r.bottom;
        else
            out.push_back(r);
        area += int64_t(r.right - r.left) * (r.bottom - r.top);
    }
    if (!out.empty() && area * 10 > int64_t(width) * height * 9)
        return {{0, 0, int32_t(width), int32_t(height)}};
    return out;
}

}  // namespace

namespace VistrelRender {

void SetDrawPath(UserVistrel& control, DrawPath path) {
    VistrelRenderState& st = VistrelRenderer::State(control);
    if (st.path == path) return;
    st.path = path;
    st.DropLayers();
    st.haveLast = false;  // the next render draws afresh the new way
}

}  // namespace VistrelRender

void VistrelRenderer::DrawFrame(UserVistrel& c) {
    d3d8::Device& dev = Dev(c);
    VistrelRenderState& st = State(c);
    const std::vector<VistrelDraw>& frame = st.frame;
    dev.Clear(0, nullptr, d3d8::D3DCLEAR_TARGET, static_cast<d3d8::D3DCOLOR>(c.backColorA_), 1.0f,
              0);
    d3d8::SceneGuard scene(dev);
    Submitter out(dev, st.counts);
    bool composite =
        st.path == VistrelRender::DrawPath::Composited && dev.OffersLayers() && StatesAsSetUp(dev);
    if (!composite) {
        for (const VistrelDraw& d : frame) out.Draw(d);
        st.counts.draws += frame.size();
        out.Finish(st.world, st.projection);
        scene.End();
        dev.Present(nullptr, nullptr, 0, nullptr);
        return;
    }

    // Judge every draw; an opaque one that covers the whole back buffer hides all before it.
    const auto& pp = dev.GetPresentParameters();
    d3d8::Matrix view = dev.GetTransform(d3d8::D3DTS_VIEW);
    uint32_t cull = dev.GetRenderState(d3d8::D3DRS_CULLMODE);
    std::vector<Effect> effects(frame.size());
    size_t start = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
        effects[i] = Judge(frame[i], d3d8::MatrixMultiply(view, frame[i].projection),
                           pp.BackBufferWidth, pp.BackBufferHeight, cull);
        if (effects[i].coversAll) start = i;
    }
    // Copies of the draws kept, so that each can carry where it is clipped.
    std::vector<VistrelDraw> keep;
    std::vector<Effect> keepEffects;
    for (size_t i = start; i < frame.size(); ++i)
        if (!effects[i].none) {
            keep.push_back(frame[i]);
            keepEffects.push_back(effects[i]);
        }
    // What the opaque parts of later full-gauge layers hide, by tiles: an element wholly under
    // them is left out, a layer is clipped to the rest.
    const uint32_t width = pp.BackBufferWidth, height = pp.BackBufferHeight;
    const uint32_t cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    std::vector<uint8_t> hidden(size_t(cols) * rows, 0);
    bool anyHidden = false;
    std::shared_ptr<const std::vector<d3d8::Rect>> open;
    std::vector<uint8_t> gone(keep.size(), 0);
    std::vector<VistrelRenderState::Occluder> occluders;
    for (size_t k = keep.size(); k-- > 0;) {
        VistrelDraw& d = keep[k];
        if (anyHidden) {
            if (d.kind == Kind::Element) {
                gone[k] = Under(d, d3d8::MatrixMultiply(view, d.projection), width, height, hidden,
                                cols, rows);
            } else {
                if (!open)
                    open = std::make_shared<const std::vector<d3d8::Rect>>(
                        OpenRects(hidden, cols, rows, width, height));
                if (open->empty())
                    gone[k] = 1;
                else if (!(open->size() == 1 &&
                           (*open)[0] == d3d8::Rect{0, 0, int32_t(width), int32_t(height)}))
                    d.clip = open;
            }
        }
        if (gone[k] || d.kind == Kind::Element || !d.texture || d.texture->Alpha().max != 255)
            continue;
        VistrelDraw bare = d;
        bare.clip.reset();
        auto known =
            std::find_if(st.occluders.begin(), st.occluders.end(),
                         [&](const VistrelRenderState::Occluder& o) { return o.draw == bare; });
        occluders.push_back(known != st.occluders.end()
                                ? std::move(*known)
                                : VistrelRenderState::Occluder{
                                      bare, OpaqueTiles(bare, view, width, height, cols, rows)});
        const std::vector<uint8_t>& tiles = occluders.back().tiles;
        for (size_t t = 0; t < tiles.size(); ++t)
            if (tiles[t] && !hidden[t]) {
                hidden[t] = 1;
                anyHidden = true;
                open.reset();
            }
    }
    st.occluders = std::move(occluders);
    {
        size_t n = 0;
        for (size_t k = 0; k < keep.size(); ++k)
            if (!gone[k]) {
                keep[n] = std::move(keep[k]);
                keepEffects[n] = keepEffects[k];
                ++n;
            }
        keep.resize(n);
        keepEffects.resize(n);
    }
    st.counts.dropped += frame.size() - keep.size();
    auto at = [&](size_t k) -> const VistrelDraw& { return keep[k]; };
    auto layerKind = [&](size_t k) { return at(k).kind != Kind::Element; };

    // Segments: single draws, and runs of two or more full-gauge layers that stand together.
    struct Segment {
        size_t from, to;
        bool run;
    };
    std::vector<Segment> segments;
    for (size_t k = 0; k < keep.size();) {
        size_t end = k;
        while (end < keep.size() && layerKind(end)) ++end;
        if (end - k >= 2) {
            segments.push_back({k, end, true});
            k = end;
        } else {
            segments.push_back({k, k + 1, false});
            ++k;
        }
    }

    // The draws that lead this frame as they led the last one held still.
    const int32_t back = c.backColorA_;
    size_t still = 0;
    if (st.haveLastKept && st.lastKeptBackColor == back)
        while (still < keep.size() && still < st.lastKept.size() && at(still) == st.lastKept[still])
            ++still;
    // The underlay stands in for the draws it was taken after while they lead the frame.
    VistrelRenderState::Underlay& under = st.underlay;
    size_t from = 0;
    if (under.taken && under.backColor == back && under.draws.size() <= keep.size()) {
        size_t n = under.draws.size();
        size_t k = 0;
        while (k < n && at(k) == under.draws[k]) ++k;
        if (k == n) {
            dev.DrawLayer(*under.layer);
            ++st.counts.underlaysReused;
            from = n;
        }
    }
    // A new underlay is taken after the still draws (at the end of a segment), when it would stand
    // in for more than the one in use and for at least one full-gauge layer: a copy costs about
    // what drawing one such layer does, while small draws cost less than a copy.
    size_t takeAt = 0;
    bool wholeLayer = false;
    for (const Segment& g : segments) {
        if (g.to > still) break;
        for (size_t k = g.from; k < g.to; ++k) wholeLayer = wholeLayer || layerKind(k);
        if (g.to > from && wholeLayer) takeAt = g.to;
    }
    if (takeAt == keep.size()) takeAt = 0;  // nothing would follow it

    // An opaque full-gauge layer replaces what it covers: it needs no blend.
    auto draw = [&](size_t k) {
        out.Draw(keep[k], !(keepEffects[k].opaque && keep[k].kind != Kind::Element));
        ++st.counts.draws;
    };
    size_t run = 0;
    for (const Segment& g : segments) {
        VistrelRenderState::Run* r = nullptr;
        if (g.run) {
            if (st.runs.size() <= run) st.runs.resize(run + 1);
            r = &st.runs[run++];
        }
        if (g.to <= from) continue;  // the underlay holds it
        if (!r || g.from < from) {
            for (size_t k = std::max(g.from, from); k < g.to; ++k) draw(k);
        } else {
            // Composed once it holds still, then drawn as one.
            std::vector<VistrelDraw> draws;
            draws.reserve(g.to - g.from);
            for (size_t k = g.from; k < g.to; ++k) draws.push_back(at(k));
            bool same = r->draws == draws;
            if (same && r->verdict == VistrelRenderState::Run::Verdict::Unknown) {
                std::vector<const VistrelDraw*> parts;
                for (size_t k = g.from; k < g.to; ++k) parts.push_back(&at(k));
                bool exact = ComposesExactly(parts, view, pp.BackBufferWidth, pp.BackBufferHeight);
                r->verdict = exact ? VistrelRenderState::Run::Verdict::Exact
                                   : VistrelRenderState::Run::Verdict::Inexact;
                if (!exact) ++st.counts.layersRefused;
            }
            if (same && r->verdict == VistrelRenderState::Run::Verdict::Inexact) {
                for (size_t k = g.from; k < g.to; ++k) draw(k);
            } else if (same && r->composed) {
                dev.DrawLayer(*r->layer);
                ++st.counts.layersReused;
            } else if (same) {
                if (!r->layer) r->layer = dev.CreateLayer();
                dev.BeginLayer(*r->layer);
                for (size_t k = g.from; k < g.to; ++k) draw(k);
                dev.EndLayer();
                dev.DrawLayer(*r->layer);
                r->composed = true;
                ++st.counts.layersComposed;
            } else {
                for (size_t k = g.from; k < g.to; ++k) draw(k);
                r->draws = std::move(draws);
                r->composed = false;
                r->verdict = VistrelRenderState::Run::Verdict::Unknown;
            }
        }
        if (g.to == takeAt) {
            if (!under.layer) under.layer = dev.CreateLayer();
            dev.CopyToLayer(*under.layer);
            under.backColor = back;
            under.draws.clear();
            for (size_t k = 0; k < takeAt; ++k) under.draws.push_back(at(k));
            under.taken = true;
            ++st.counts.underlaysTaken;
        }
    }
    st.runs.resize(run);
    st.lastKept.clear();
    for (size_t k = 0; k < keep.size(); ++k) st.lastKept.push_back(at(k));
    st.lastKeptBackColor = back;
    st.haveLastKept = true;
    out.Finish(st.world, st.projection);
    scene.End();
    dev.Present(nullptr, nullptr, 0, nullptr);
}
