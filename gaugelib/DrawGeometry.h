#pragma once
// Where a collected draw lands on the back buffer, and what it can do to the pixels there, judged
// from its geometry and its texture alone: the plain facts every stage of the composited frame
// builds on (DrawCoverage, LayerOcclusion, RedrawRegion, the frame itself), and the cut and fold
// both draw paths apply to an element so that they give the device the same vertices.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "gaugelib/RenderState.h"

namespace VistrelFrame {

using Kind = VistrelDraw::Kind;

// The side of the tiles in which what an opaque layer hides is judged, in pixels.
inline constexpr uint32_t kTile = 16;
// The side of the cells in which where a frame differs from the last is marked: a thin line or
// the edge of a turning sector marks a band of cells about it, of which a tile is mostly pixels
// that did not change. A tile is judged first, and cell by cell only where it leaves it open.
// Cells of 4 pixels spare a fifth more of the pixels drawn, but their marking costs the main
// thread more than the rasteriser gains (measured on two rasteriser threads at 800 and 1,600
// pixels).
inline constexpr uint32_t kCell = 8;
inline constexpr uint32_t kCellsPerTile = kTile / kCell;
static_assert(kTile % kCell == 0);

// The back buffer a frame is drawn on: its size, the view transform, and its grids of tiles and
// of cells.
struct Screen {
    d3d8::Matrix view;
    uint32_t width = 0, height = 0;
    uint32_t cols = 0, rows = 0;          // tiles
    uint32_t cellCols = 0, cellRows = 0;  // cells
    uint32_t cull = d3d8::D3DCULL_NONE;   // the triangles the device leaves out
    // Where a corner may lie for the device to draw an edge from it as it is (Device::UncutBox):
    // beyond, the rasteriser cuts the edge at a corner of its own.
    d3d8::Rect uncut{0, 0, 0, 0};
    Screen() = default;
    Screen(const d3d8::Matrix& v, uint32_t w, uint32_t h, uint32_t cullMode = d3d8::D3DCULL_NONE)
        : view(v),
          width(w),
          height(h),
          cols((w + kTile - 1) / kTile),
          rows((h + kTile - 1) / kTile),
          cellCols((w + kCell - 1) / kCell),
          cellRows((h + kCell - 1) / kCell),
          cull(cullMode),
          uncut{0, 0, int32_t(w), int32_t(h)} {}
    d3d8::Rect Whole() const { return {0, 0, int32_t(width), int32_t(height)}; }
};

// The view times a draw's projection, worked out again only when the projection differs from
// the last draw's: the draws of a frame mostly share one.
class ViewProjection {
  public:
    explicit ViewProjection(const d3d8::Matrix& view) : view_(view) {}
    const d3d8::Matrix& Of(const d3d8::Matrix& projection) {
        if (!have_ || !(projection == projection_)) {
            projection_ = projection;
            product_ = d3d8::MatrixMultiply(view_, projection);
            have_ = true;
        }
        return product_;
    }

  private:
    d3d8::Matrix view_, projection_, product_;
    bool have_ = false;
};

// The pixel centres of tile (tx, ty), or of the cell there of `side` pixels.
struct TileBox {
    uint32_t x0, y0, x1, y1;
};
inline TileBox TileAt(uint32_t tx, uint32_t ty, uint32_t width, uint32_t height,
                      uint32_t side = kTile) {
    return {tx * side, ty * side, std::min(width, (tx + 1) * side) - 1,
            std::min(height, (ty + 1) * side) - 1};
}

// A vertex in clip space.
struct Clip {
    float x, y, z, w;
};
inline Clip ToClip(const d3d8::Vertex& v, const d3d8::Matrix& m) {
    return {v.x * m(0, 0) + v.y * m(1, 0) + v.z * m(2, 0) + m(3, 0),
            v.x * m(0, 1) + v.y * m(1, 1) + v.z * m(2, 1) + m(3, 1),
            v.x * m(0, 2) + v.y * m(1, 2) + v.z * m(2, 2) + m(3, 2),
            v.x * m(0, 3) + v.y * m(1, 3) + v.z * m(2, 3) + m(3, 3)};
}

// An affine world transform (row vectors, last column 0, 0, 0, 1): one that can be folded into
// the vertices.
bool Affine(const d3d8::Matrix& m);
d3d8::Vertex Folded(const d3d8::Vertex& v, const d3d8::Matrix& m);

inline bool Overlaps(const d3d8::Rect& a, const d3d8::Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A draw's world times the view times its projection (in that order), worked out again only where
// the world or the projection differs bit for bit from the last draw's: the draws of a frame
// mostly share both.
class ClipMatrix {
  public:
    const d3d8::Matrix& Of(const VistrelDraw& d, const d3d8::Matrix& view) {
        if (!have_ || std::memcmp(&d.world, &world_, sizeof world_) != 0 ||
            std::memcmp(&d.projection, &projection_, sizeof projection_) != 0 ||
            std::memcmp(&view, &view_, sizeof view_) != 0) {
            world_ = d.world;
            projection_ = d.projection;
            view_ = view;
            product_ = d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, view), d.projection);
            have_ = true;
        }
        return product_;
    }

  private:
    d3d8::Matrix world_, projection_, view_, product_;
    bool have_ = false;
};

// A quad's corners on the screen (pixel centres on whole coordinates); false when one lies
// behind the eye (or, with `whole`, outside the depth range, where the rasteriser cuts the quad).
bool OnScreen(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width, uint32_t height,
              double sx[4], double sy[4], bool whole = false);

// The box of back-buffer pixels a draw may touch (a pixel beyond its edge by less than one
// included), clipped to the back buffer and to the draw's own clip; false when it touches none.
// A quad that reaches behind the eye may touch any pixel.
bool ScreenBox(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
               uint32_t height, d3d8::Rect& box);
// The same, given the draw's world times the view and projection (`worldViewProjection`).
bool BoxOf(const VistrelDraw& d, const d3d8::Matrix& worldViewProjection, uint32_t width,
           uint32_t height, d3d8::Rect& box);

// Whether a triangle may touch a point of the box x0..x1, y0..y1: no axis of the box nor normal of
// the triangle's edges keeps them apart. A triangle of no area (a line, a point) is judged as the
// segment or point it is.
bool TriangleReaches(const double x[3], const double y[3], double x0, double y0, double x1,
                     double y1);

// What a draw does to the pixels, judged from its geometry and its texture.
struct Effect {
    bool none = false;       // changes no pixel
    bool opaque = false;     // replaces what it covers
    bool coversAll = false;  // opaque, and covers every pixel of the back buffer
};
Effect Judge(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
             uint32_t height, uint32_t cull);

// Where in its texture a draw shows anything: the box of its texels with alpha above 0, grown by
// the texel and a half a filtered sample reaches beyond its point; everywhere where that box
// reaches an edge (the wrap brings it to the opposite edge), where the draw's texture
// coordinates leave 0..1, or where there is no texture.
VistrelRenderState::Shows ShowsOf(const VistrelDraw& d);

// Cuts a textured quad down to the part of its texture where a filtered sample can read any alpha
// above 0 (on whole texels): elsewhere it adds nothing under source-alpha blending (a blend with
// alpha 0 leaves the pixel as it is), yet costs the rasteriser its pixels (a label's text fills a
// small part of its texture). The cut corners sample the texture where the whole quad does, up to
// a rounding of the interpolation, so both paths cut every element the same way (as they fold
// it): they give the device the same vertices, and the cut quads of one texture go to it as one
// draw where a clip of their own would make each a draw. Only a flat quad (a parallelogram, one
// colour) with its texture laid straight on it, within one copy of the texture, is cut.
void TrimQuad(VistrelDraw& d);

// The draws of a frame that can change a pixel, elements cut to where their textures show
// anything, each with what it does to the pixels and the tiles that later opaque layers of the
// frame hide of it (nullptr: none).
struct KeptDraws {
    std::vector<VistrelDraw> draws;
    std::vector<Effect> effects;
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> hiddenAt;
};

}  // namespace VistrelFrame
