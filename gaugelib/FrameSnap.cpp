// The corners of a frame's elements put on a sub-pixel grid of the back buffer, their worlds
// folded in: a value that drifts by a hair between frames moves nothing until a corner crosses a
// step, and what is drawn follows from the state alone.

#include <algorithm>
#include <cmath>
#include <iterator>

#include "gaugelib/DrawGeometry.h"
#include "gaugelib/RenderState.h"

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
    std::vector<VistrelDraw> from = frame;
    bool haveM = false;
    d3d8::Matrix m, projection;
    for (size_t k = 0; k < frame.size(); ++k) {
        VistrelDraw& d = frame[k];
        if (d.kind != VistrelDraw::Kind::Element || !VistrelFrame::Affine(d.world)) continue;
        if (sameView && k < from_.size() && d == from_[k]) {
            d = to_[k];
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
            // The corner's place on the back buffer, put on the grid, and the point of the
            // same depth that lands there.
            const double gx = std::round((cx / cw + 1) / 2 * width * steps) / steps;
            const double gy = std::round((1 - cy / cw) / 2 * height * steps) / steps;
            const double nx = 2 * gx / width - 1, ny = 1 - 2 * gy / height;
            const double wz = z * at(2, 3) + at(3, 3);
            const double a11 = at(0, 0) - nx * at(0, 3), a12 = at(1, 0) - nx * at(1, 3);
            const double a21 = at(0, 1) - ny * at(0, 3), a22 = at(1, 1) - ny * at(1, 3);
            const double b1 = nx * wz - (z * at(2, 0) + at(3, 0));
            const double b2 = ny * wz - (z * at(2, 1) + at(3, 1));
            const double det = a11 * a22 - a12 * a21;
            const double sx = (b1 * a22 - a12 * b2) / det, sy = (a11 * b2 - a21 * b1) / det;
            if (!(det != 0) || !std::isfinite(sx) || !std::isfinite(sy)) {
                all = false;
                break;
            }
            snapped[i] = v;
            snapped[i].x = static_cast<float>(sx);
            snapped[i].y = static_cast<float>(sy);
        }
        if (all) std::copy(std::begin(snapped), std::end(snapped), d.v);
    }
    from_.swap(from);
    to_ = frame;
}
