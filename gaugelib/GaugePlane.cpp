// Where the render puts a tic ring's points over the gauge's pictures, and the opening the mask
// picture leaves about a point: for a host that keeps a ring's tics to what its pictures leave
// open.

#include <algorithm>
#include <cmath>
#include <vector>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "gaugelib/VistrelNumerics.h"

using Vistrel::Sng;

namespace VistrelRender {

bool TicPointOnPlane(UserVistrel& control, int16_t tic, double k, double across, PlanePoint& at) {
    return VistrelRenderer::TicPointOnPlane(control, tic, k, across, at, false);
}

bool TicCentreOnPlane(UserVistrel& control, int16_t tic, PlanePoint& at) {
    return VistrelRenderer::TicCentreOnPlane(control, tic, at);
}

std::optional<PlaneBox> MaskOpeningAround(UserVistrel& control, double x, double y) {
    return VistrelRenderer::MaskOpeningAround(control, x, y);
}

}  // namespace VistrelRender

bool VistrelRenderer::TicPointOnPlane(UserVistrel& c, int16_t tic, double k, double across,
                                      VistrelRender::PlanePoint& at, bool centre) {
    if (tic < 0 || tic >= c.ticsCount_ || static_cast<size_t>(tic) >= c.shapes_.tics.Size() ||
        !c.shapes_.tics.slots[static_cast<size_t>(tic)])
        return false;
    const clsShapes3D& ring = *c.shapes_.tics.slots[static_cast<size_t>(tic)];
    const auto& sc = c.scales_;
    if (ring.TicScaleID() < 0 || static_cast<size_t>(ring.TicScaleID()) >= sc.Size()) return false;
    const size_t s = static_cast<size_t>(ring.TicScaleID());
    // The circle as the ring's rebuild lays it out: its first tic at the scale's start angle, one
    // step of the scale per TicDelta, the radius of a ring stood on edge its label radius.
    float span = Sng(sc.stopAngle[s] - sc.startAngle[s]);
    if (span < 0) span = Sng(static_cast<double>(span) + Vistrel::kFullTurn);
    const double range = Sng(sc.maxValue[s] - sc.minValue[s]);
    if (range == 0) return false;
    const double step = Sng(std::fabs(static_cast<double>(span) * ring.TicDelta() / range));
    const double r = centre ? 0
                     : ring.TicNormal() != 0
                         ? static_cast<double>(ring.LinScale()) * ring.TicLabelRadius()
                         : (ring.TicOuterRadius() + ring.TicInnerRadius()) / 2;
    const double a = static_cast<double>(Sng(sc.startAngle[s])) + k * step;
    const d3d8::Vector3 local{Sng(r * std::sin(a) + sc.originX[s]),
                              Sng(r * std::cos(a) + sc.originY[s]), Sng(across)};
    const d3d8::Vector3 p = d3d8::Vec3TransformCoord(
        local, PlaceWorld(c, ring.TicNormal(), ring.TicVar(), ring.TicOrthoVar(), s));
    // Seen from the eye, which looks at the gauge's centre: the depth the projection clips, and
    // where the line of sight meets the pictures' plane.
    const d3d8::Vector3 eye = CameraEye(c);
    const d3d8::Vector3 look = d3d8::Vec3Normalize(d3d8::Vec3Subtract({0, 0, 0}, eye));
    const double depth = d3d8::Vec3Dot(d3d8::Vec3Subtract(p, eye), look);
    if (!(depth > 0) || !(p.z > eye.z)) return false;
    const double t = -static_cast<double>(eye.z) / (static_cast<double>(p.z) - eye.z);
    at.x = eye.x + (static_cast<double>(p.x) - eye.x) * t;
    at.y = eye.y + (static_cast<double>(p.y) - eye.y) * t;
    const bool clip = sc.clipTic[s];
    const double zn = clip ? sc.clipMin[s] : 0.1, zf = clip ? sc.clipMax[s] : 500.0;
    at.cut = depth < zn || depth > zf;
    return true;
}

bool VistrelRenderer::TicCentreOnPlane(UserVistrel& c, int16_t tic, VistrelRender::PlanePoint& at) {
    // The centre is the point of a circle of no radius.
    return TicPointOnPlane(c, tic, 0, 0, at, true);
}

std::optional<VistrelRender::PlaneBox> VistrelRenderer::MaskOpeningAround(UserVistrel& c, double x,
                                                                          double y) {
    if (!c.render_ || c.hasMaskImage_ == 0 || c.maskPicNoReading_) return std::nullopt;
    const TextureTable& pictures = c.render_->textures.picture;
    if (pictures.size() < 2 || !pictures[1]) return std::nullopt;
    const d3d8::Texture& mask = *pictures[1];
    const uint32_t w = mask.Width(), h = mask.Height();
    const double half = Sng(kPictureHalfSide * c.maskPicScale_);
    if (w == 0 || h == 0 || !(half > 0)) return std::nullopt;
    // The mask is drawn turned by its value about the gauge's centre: the point is turned back
    // into the picture's own square, the opening's box out of it.
    const d3d8::Matrix turn = World(0, 0, Sng(c.maskpicValue_), 1, 0, 0, 0, 0, 0, 0);
    d3d8::Matrix back;
    if (!d3d8::MatrixInverse(turn, back)) return std::nullopt;
    const d3d8::Vector3 p = d3d8::Vec3TransformCoord({Sng(x), Sng(y), 0.0f}, back);
    const double u0 = std::floor((p.x + half) / (2 * half) * w);
    const double v0 = std::floor((half - p.y) / (2 * half) * h);
    if (!(u0 >= 0 && v0 >= 0 && u0 < w && v0 < h)) return std::nullopt;
    auto open = [&](uint32_t i) { return (mask.Pixels()[i] >> 24) < 128; };
    const uint32_t seed = static_cast<uint32_t>(v0) * w + static_cast<uint32_t>(u0);
    if (!open(seed)) return std::nullopt;
    // The texels that show through joined to the point's, side by side.
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    std::vector<uint32_t> next{seed};
    seen[seed] = 1;
    uint32_t left = w, right = 0, top = h, bottom = 0;
    while (!next.empty()) {
        const uint32_t i = next.back();
        next.pop_back();
        const uint32_t u = i % w, v = i / w;
        left = std::min(left, u), right = std::max(right, u);
        top = std::min(top, v), bottom = std::max(bottom, v);
        auto visit = [&](uint32_t j) {
            if (!seen[j] && open(j)) {
                seen[j] = 1;
                next.push_back(j);
            }
        };
        if (u > 0) visit(i - 1);
        if (u + 1 < w) visit(i + 1);
        if (v > 0) visit(i - w);
        if (v + 1 < h) visit(i + w);
    }
    const double x0 = static_cast<double>(left) / w * 2 * half - half;
    const double x1 = static_cast<double>(right + 1) / w * 2 * half - half;
    const double y0 = half - static_cast<double>(bottom + 1) / h * 2 * half;
    const double y1 = half - static_cast<double>(top) / h * 2 * half;
    VistrelRender::PlaneBox box{1e300, -1e300, 1e300, -1e300};
    for (const double cx : {x0, x1})
        for (const double cy : {y0, y1}) {
            const d3d8::Vector3 q = d3d8::Vec3TransformCoord({Sng(cx), Sng(cy), 0.0f}, turn);
            box.left = std::min<double>(box.left, q.x),
            box.right = std::max<double>(box.right, q.x);
            box.bottom = std::min<double>(box.bottom, q.y),
            box.top = std::max<double>(box.top, q.y);
        }
    return box;
}
