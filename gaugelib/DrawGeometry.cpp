// Where a collected draw lands on the back buffer and what it can do to the pixels there.

#include "gaugelib/DrawGeometry.h"

#include <cmath>

namespace VistrelFrame {

bool Affine(const d3d8::Matrix& m) {
    return m(0, 3) == 0.0f && m(1, 3) == 0.0f && m(2, 3) == 0.0f && m(3, 3) == 1.0f;
}

d3d8::Vertex Folded(const d3d8::Vertex& v, const d3d8::Matrix& m) {
    d3d8::Vertex o = v;
    o.x = v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + m(3, 0);
    o.y = v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + m(3, 1);
    o.z = v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + m(3, 2);
    return o;
}

Effect Judge(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
             uint32_t height, uint32_t cull) {
    Effect e;
    // The geometry is judged first: a texture's alpha is read (and a picture resampled to its
    // size) only for a draw that reaches the back buffer.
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
    // With alpha from the texture, a texture transparent throughout adds nothing.
    d3d8::Texture::AlphaRange alpha{255, 255};
    if (d.texture) alpha = d.texture->Alpha();
    if (alpha.max == 0) return e.none = true, e;
    e.opaque = alpha.min == 255;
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

bool OnScreen(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width, uint32_t height,
              double sx[4], double sy[4], bool whole) {
    const d3d8::Matrix m = d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, view), d.projection);
    for (int i = 0; i < 4; ++i) {
        const Clip p = ToClip(d.v[i], m);
        if (!(p.w > 0.0f)) return false;
        if (whole && !(p.z >= 0.0f && p.z <= p.w)) return false;
        sx[i] = (p.x / p.w + 1.0) / 2.0 * width;
        sy[i] = (1.0 - p.y / p.w) / 2.0 * height;
        if (!std::isfinite(sx[i]) || !std::isfinite(sy[i])) return false;
    }
    return true;
}

bool ScreenBox(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
               uint32_t height, d3d8::Rect& box) {
    return BoxOf(d, d3d8::MatrixMultiply(d.world, viewProjection), width, height, box);
}

bool BoxOf(const VistrelDraw& d, const d3d8::Matrix& m, uint32_t width, uint32_t height,
           d3d8::Rect& box) {
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    bool behind = false;
    for (const d3d8::Vertex& v : d.v) {
        Clip p = ToClip(v, m);
        if (!(p.w > 0.0f)) {
            behind = true;
            break;
        }
        double sx = (p.x / p.w + 1.0) / 2.0 * width, sy = (1.0 - p.y / p.w) / 2.0 * height;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
    if (behind) {
        x0 = y0 = 0;
        x1 = width, y1 = height;
    }
    box = {int32_t(std::clamp(std::floor(x0 - 1), 0.0, double(width))),
           int32_t(std::clamp(std::floor(y0 - 1), 0.0, double(height))),
           int32_t(std::clamp(std::ceil(x1 + 2), 0.0, double(width))),
           int32_t(std::clamp(std::ceil(y1 + 2), 0.0, double(height)))};
    if (d.clip) {
        d3d8::Rect all{box.right, box.bottom, box.left, box.top};
        for (const d3d8::Rect& r : *d.clip) {
            all.left = std::min(all.left, std::max(box.left, r.left));
            all.top = std::min(all.top, std::max(box.top, r.top));
            all.right = std::max(all.right, std::min(box.right, r.right));
            all.bottom = std::max(all.bottom, std::min(box.bottom, r.bottom));
        }
        box = all;
    }
    return box.right > box.left && box.bottom > box.top;
}

bool TriangleReaches(const double x[3], const double y[3], double x0, double y0, double x1,
                     double y1) {
    if (std::max({x[0], x[1], x[2]}) < x0 || std::min({x[0], x[1], x[2]}) > x1 ||
        std::max({y[0], y[1], y[2]}) < y0 || std::min({y[0], y[1], y[2]}) > y1)
        return false;
    const double bx[4] = {x0, x1, x0, x1}, by[4] = {y0, y0, y1, y1};
    for (int k = 0; k < 3; ++k) {
        const int a = k, b = (k + 1) % 3;
        const double nx = y[b] - y[a], ny = x[a] - x[b];  // a normal of the edge
        if (nx == 0.0 && ny == 0.0) continue;
        double t0 = 1e300, t1 = -1e300;
        for (int i = 0; i < 3; ++i) {
            const double t = nx * x[i] + ny * y[i];
            t0 = std::min(t0, t), t1 = std::max(t1, t);
        }
        double b0 = 1e300, b1 = -1e300;
        for (int i = 0; i < 4; ++i) {
            const double t = nx * bx[i] + ny * by[i];
            b0 = std::min(b0, t), b1 = std::max(b1, t);
        }
        if (b1 < t0 || b0 > t1) return false;
    }
    return true;
}

VistrelRenderState::Shows ShowsOf(const VistrelDraw& d) {
    VistrelRenderState::Shows all{-1e30, 1e30, -1e30, 1e30};
    const d3d8::Texture* t = d.texture;
    if (!t) return all;
    // Texture coordinates beyond 0..1 wrap: a box within one copy of the texture says nothing.
    for (const d3d8::Vertex& x : d.v)
        if (!(x.tu >= 0.0f && x.tu <= 1.0f && x.tv >= 0.0f && x.tv <= 1.0f)) return all;
    const d3d8::Texture::AlphaRange alpha = t->Alpha();
    if (alpha.max == 0) return {1, 0, 1, 0};  // shows nothing
    if (alpha.min > 0) return all;
    const auto& b = t->Blocks();
    const double w = t->Width(), h = t->Height();
    auto range = [](uint32_t lo, uint32_t hi, double n, double& a, double& z) {
        a = -1e30, z = 1e30;
        if (lo == 0 || hi == uint32_t(n)) return;
        a = (double(lo) - 1.5) / n;
        z = (double(hi) + 1.5) / n;
    };
    VistrelRenderState::Shows s;
    range(b.x0, b.x1, w, s.u0, s.u1);
    range(b.y0, b.y1, h, s.v0, s.v1);
    return s;
}

void TrimQuad(VistrelDraw& d) {
    const d3d8::Texture* t = d.texture;
    if (d.kind != Kind::Element || !t) return;
    d3d8::Texture::AlphaRange alpha = t->Alpha();
    if (alpha.max == 0 || alpha.min > 0) return;
    const d3d8::Vertex* v = d.v;
    for (int i = 1; i < 4; ++i)
        if (v[i].diffuse != v[0].diffuse || v[i].specular != v[0].specular) return;
    if (v[0].tu != v[2].tu || v[1].tu != v[3].tu || v[0].tv != v[1].tv || v[2].tv != v[3].tv ||
        v[0].tu == v[1].tu || v[0].tv == v[2].tv)
        return;
    auto flat = [](float a0, float a1, float a2, float a3) {
        double e = double(a1) + a2 - a0 - a3;
        double scale = std::max({std::fabs(a0), std::fabs(a1), std::fabs(a2), std::fabs(a3), 1.0f});
        return std::fabs(e) <= 1e-6 * scale;
    };
    if (!flat(v[0].x, v[1].x, v[2].x, v[3].x) || !flat(v[0].y, v[1].y, v[2].y, v[3].y) ||
        !flat(v[0].z, v[1].z, v[2].z, v[3].z))
        return;
    // Where the texture shows anything, within the one copy of it the quad spans (coordinates
    // beyond 0..1 wrap: ShowsOf then says everywhere, and nothing is cut), out to whole texels.
    const VistrelRenderState::Shows shows = ShowsOf(d);
    const double w = t->Width(), h = t->Height();
    const double ua = std::floor(std::max(0.0, shows.u0) * w) / w;
    const double ub = std::ceil(std::min(1.0, shows.u1) * w) / w;
    const double va = std::floor(std::max(0.0, shows.v0) * h) / h;
    const double vb = std::ceil(std::min(1.0, shows.v1) * h) / h;
    if (ua <= 0 && ub >= 1 && va <= 0 && vb >= 1) return;
    // The quad's own parameters s (along 0 -> 1) and t (along 0 -> 2) of those coordinates.
    auto param = [](double a, double z, double c0, double c1, double& p0, double& p1) {
        p0 = (a - c0) / (c1 - c0);
        p1 = (z - c0) / (c1 - c0);
        if (p0 > p1) std::swap(p0, p1);
        p0 = std::clamp(p0, 0.0, 1.0);
        p1 = std::clamp(p1, 0.0, 1.0);
    };
    double s0, s1, t0, t1;
    param(ua, ub, v[0].tu, v[1].tu, s0, s1);
    param(va, vb, v[0].tv, v[2].tv, t0, t1);
    if (!(s1 > s0 && t1 > t0)) return;
    // A cut that spares only a sliver of the quad is not worth its roundings.
    if ((s1 - s0) * (t1 - t0) > 0.9) return;
    d3d8::Vertex out[4];
    const double ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
    for (int i = 0; i < 4; ++i) {
        out[i] = v[0];
        auto at = [&](float a0, float a1, float a2) {
            return float(a0 + ss[i] * (double(a1) - a0) + ts[i] * (double(a2) - a0));
        };
        out[i].x = at(v[0].x, v[1].x, v[2].x);
        out[i].y = at(v[0].y, v[1].y, v[2].y);
        out[i].z = at(v[0].z, v[1].z, v[2].z);
        out[i].tu = float(v[0].tu + ss[i] * (double(v[1].tu) - v[0].tu));
        out[i].tv = float(v[0].tv + ts[i] * (double(v[2].tv) - v[0].tv));
    }
    std::copy(std::begin(out), std::end(out), d.v);
}

}  // namespace VistrelFrame
