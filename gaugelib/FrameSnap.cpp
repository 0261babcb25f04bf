// The corners of a frame's elements put on a sub-pixel grid of the back buffer, their worlds
// folded in: a value that drifts by a hair between frames moves nothing until a corner crosses a
// step, and what is drawn follows from the state alone.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gaugelib/DrawGeometry.h"
#include "gaugelib/RenderState.h"

namespace {

// The depth of a corner seen in perspective, on a grid of its own: its clip w rounded to 13 bits
// (a step of at most 1/8192 of it). An element turned a hair in depth (the pitch ladder's drum as
// the pitch drifts) keeps its place on the screen's grid while its corners' depths creep, which
// changes the perspective across it by far less than a texel, yet made it a draw of its own on
// every render; on the grid it is drawn as it was until a depth crosses a step. The corner is the
// point that lands on screen position (nx, ny) at the rounded w, worked out from the same inputs
// the same way each time, so that a corner that did not move gets the same vertex bit for bit.
// False where w does not depend on the point (no perspective): the depth is kept then. Only
// pictures are put on it: a quad of one colour is judged by its edges alone, and the strips of
// one paint that abut (an attitude drum's sky) are judged best together, all of them changed; one
// kept by its depths while its neighbours move leaves their union's seam to be drawn again.
bool OnDepthGrid(const d3d8::Matrix& mat, double nx, double ny, double cw, double& x, double& y,
                 double& z) {
    auto m = [&](int r, int col) { return static_cast<double>(mat(r, col)); };
    if (m(0, 3) == 0 && m(1, 3) == 0 && m(2, 3) == 0) return false;
    int e = 0;
    std::frexp(cw, &e);
    const double step = std::ldexp(1.0, e - 13);
    const double w = std::round(cw / step) * step;
    // x m00 + y m10 + z m20 = nx w - m30, the same for m01 (ny w) and m03 (w), by Cramer's rule.
    const double a[3][3] = {{m(0, 0), m(1, 0), m(2, 0)},
                            {m(0, 1), m(1, 1), m(2, 1)},
                            {m(0, 3), m(1, 3), m(2, 3)}};
    const double b[3] = {nx * w - m(3, 0), ny * w - m(3, 1), w - m(3, 3)};
    auto det3 = [](const double (&c)[3][3]) {
        return c[0][0] * (c[1][1] * c[2][2] - c[1][2] * c[2][1]) -
               c[0][1] * (c[1][0] * c[2][2] - c[1][2] * c[2][0]) +
               c[0][2] * (c[1][0] * c[2][1] - c[1][1] * c[2][0]);
    };
    const double det = det3(a);
    if (!(std::fabs(det) > 0)) return false;
    double out[3];
    for (int col = 0; col < 3; ++col) {
        double c[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) c[r][k] = k == col ? b[r] : a[r][k];
        out[col] = det3(c) / det;
    }
    x = out[0], y = out[1], z = out[2];
    return true;
}

}  // namespace

void VistrelRenderer::SnapFrame(UserVistrel& c) {
    d3d8::Device& dev = Dev(c);
    if (!dev.OffersLayers()) return;
    const auto& pp = dev.GetPresentParameters();
    VistrelRenderState& st = State(c);
    st.grid.Snap(st.frame, dev.GetTransform(d3d8::D3DTS_VIEW), pp.BackBufferWidth,
                 pp.BackBufferHeight);
}

void PixelGrid::Snap(std::vector<VistrelDraw>& frame, const d3d8::Matrix& view, uint32_t w,
                     uint32_t h) {
    const double width = w, height = h;
    const double steps = VistrelRender::kPixelGrid;
    const bool sameView = view == view_ && w == width_ && h == height_;
    view_ = view;
    width_ = w;
    height_ = h;
    // The draws as given and as put on the grid are kept for the next call, each updated in
    // place only where a draw differs from the last call's: most of a frame is as it was.
    const size_t before = sameView ? std::min(from_.size(), to_.size()) : 0;
    from_.resize(frame.size());
    to_.resize(frame.size());
    bool haveM = false;
    d3d8::Matrix m, projection;
    for (size_t k = 0; k < frame.size(); ++k) {
        VistrelDraw& d = frame[k];
        if (k < before && d == from_[k]) {
            d = to_[k];
            continue;
        }
        from_[k] = d;
        if (d.kind != VistrelDraw::Kind::Element || !VistrelFrame::Affine(d.world)) {
            to_[k] = d;
            continue;
        }
        for (d3d8::Vertex& x : d.v) x = VistrelFrame::Folded(x, d.world);
        d.world = d3d8::MatrixIdentity();
        // Cut while the quad is still the parallelogram the cut needs.
        VistrelFrame::TrimQuad(d);
        if (!haveM || !(projection == d.projection)) {
            m = d3d8::MatrixMultiply(view, projection = d.projection);
            haveM = true;
        }
        auto at = [&](int r, int col) { return static_cast<double>(m(r, col)); };
        // A picture, not a texture of one colour (those are kColorTextureSize square).
        const bool pictured = d.texture && uint64_t(d.texture->Width()) * d.texture->Height() >
                                               uint64_t(VistrelRender::kColorTextureSize) *
                                                   VistrelRender::kColorTextureSize;
        d3d8::Vertex snapped[4];
        bool all = true;
        for (int i = 0; i < 4 && all; ++i) {
            const d3d8::Vertex& v = d.v[i];
            const double x = v.x, y = v.y, z = v.z;
            const double cw = x * at(0, 3) + y * at(1, 3) + z * at(2, 3) + at(3, 3);
            const double cx = x * at(0, 0) + y * at(1, 0) + z * at(2, 0) + at(3, 0);
            const double cy = x * at(0, 1) + y * at(1, 1) + z * at(2, 1) + at(3, 1);
            if (!(cw > 0)) {
                all = false;
                break;
            }
            // The corner's place on the back buffer, put on the grid.
            const double gx = std::round((cx / cw + 1) / 2 * width * steps) / steps;
            const double gy = std::round((1 - cy / cw) / 2 * height * steps) / steps;
            const double nx = 2 * gx / width - 1, ny = 1 - 2 * gy / height;
            double sx, sy, sz = z;
            if (!pictured || !OnDepthGrid(m, nx, ny, cw, sx, sy, sz)) {
                // A projection without perspective: the point of the same depth that lands
                // there.
                const double wz = z * at(2, 3) + at(3, 3);
                const double a11 = at(0, 0) - nx * at(0, 3), a12 = at(1, 0) - nx * at(1, 3);
                const double a21 = at(0, 1) - ny * at(0, 3), a22 = at(1, 1) - ny * at(1, 3);
                const double b1 = nx * wz - (z * at(2, 0) + at(3, 0));
                const double b2 = ny * wz - (z * at(2, 1) + at(3, 1));
                const double det = a11 * a22 - a12 * a21;
                sx = (b1 * a22 - a12 * b2) / det, sy = (a11 * b2 - a21 * b1) / det;
                if (!(det != 0)) sx = NAN;
            }
            if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz)) {
                all = false;
                break;
            }
            snapped[i] = v;
            snapped[i].x = static_cast<float>(sx);
            snapped[i].y = static_cast<float>(sy);
            snapped[i].z = static_cast<float>(sz);
        }
        if (all) std::copy(std::begin(snapped), std::end(snapped), d.v);
        to_[k] = d;
    }
}
