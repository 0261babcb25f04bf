#pragma once
// What a quad does to the pixel centres of a tile, a cell or one pixel of the back buffer, judged
// from its geometry and the alpha summary its texture keeps, conservatively: a cover it cannot
// tell for sure is a cover in part. The frame's stages judge with it what an opaque layer hides,
// whether a run of layers composes exactly, and where a changed draw may change a pixel.

#include <cstdint>
#include <memory>
#include <vector>

#include "gaugelib/DrawGeometry.h"

namespace VistrelFrame {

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

// What a draw does to the pixel centres of one tile: nothing, replaces every one, or mixes with
// some (translucent, or too near the quad's edge or a texel of another alpha to tell).
enum class Cover : uint8_t { Clear, Opaque, Part };

// Where a quad lies on the screen: the map of the screen onto the quad's unit square (its corners
// 0, 1, 2, 3 at (0, 0), (1, 0), (0, 1), (1, 1)), and of that square onto its texture.
class QuadMap {
  public:
    // False when the quad cannot be judged (behind the eye, a bow tie, degenerate, too small).
    bool Set(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width, uint32_t height);
    // Where pixel centre (x, y) falls in the square; false where it cannot tell (beyond the
    // horizon of a quad seen in perspective).
    bool ToSquare(double x, double y, double& a, double& b) const;
    bool ToTexture(double a, double b, double& u, double& v) const {
        return toTexture_.Apply(a, b, u, v);
    }
    // The divisor of the map onto the texture at (a, b): of one sign over a region, the region's
    // corners bound where its points fall in the texture.
    double TextureDivisor(double a, double b) const {
        return toTexture_.m[2][0] * a + toTexture_.m[2][1] * b + toTexture_.m[2][2];
    }
    // How near the square's edge a point lies for its cover to be left to rounding.
    double Margin() const { return margin_; }

  private:
    Map3 toSquare_, toTexture_;
    double margin_ = 0;
    int horizon_ = 1;  // the side of the plane the quad lies on
};

// The alpha a filtered sample of a texture can read, from the summary it keeps (made once per
// texture: loaded textures never change) and, for one point, from its pixels.
class TextureAlpha {
  public:
    // Without `read` the texture is not looked at (a draw of an earlier frame, whose texture may
    // be gone or hold other pixels now): it is taken to mix with every pixel.
    void Set(const d3d8::Texture* texture, bool read);
    // The cover of the whole texture, when its alpha does not vary.
    Cover Uniform() const { return uniform_; }
    bool Varies() const { return blocks_ != nullptr; }
    // The cover of a filtered sample anywhere in the texture box u0..u1, v0..v1; Part where it
    // cannot tell.
    Cover InBox(double u0, double u1, double v0, double v1) const;
    // The cover of a filtered sample at (u, v): the texels about the point it reads.
    Cover At(double u, double v) const;
    // Whether every filtered sample in the texture box u0..u1, v0..v1 reads only texels of alpha
    // 0, judged by the texels themselves (false also where the box is too large to look at).
    bool ClearIn(double u0, double u1, double v0, double v1) const;

  private:
    // The lowest and highest alpha a filtered sample anywhere in the box can read: the texels
    // from one before to one after the box's ends, wrapping as the texture address mode does,
    // judged by the blocks that hold them.
    bool Footprint(double u0, double u1, double v0, double v1, uint8_t& lo, uint8_t& hi) const;

    Cover uniform_ = Cover::Part;
    const d3d8::Texture::AlphaBlocks* blocks_ = nullptr;
    const d3d8::D3DCOLOR* pixels_ = nullptr;
    uint32_t texW_ = 0, texH_ = 0;
};

// A quad's cover of the tiles of the back buffer, one tile at a time: the tile's corners taken
// into the quad and its texture bound what every pixel centre of the tile can read.
class Coverage {
  public:
    // False when the quad cannot be judged (behind the eye, degenerate, too small). Without
    // `alpha` the texture is not read (see TextureAlpha::Set): the quad is taken to mix with
    // every pixel it covers.
    bool Set(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width, uint32_t height,
             bool alpha = true) {
        return Set(d, view, width, height, d.texture, alpha);
    }
    // With `texture` read in place of the draw's own: a texture of the same serial and generation
    // holds the same texels (a draw of the last frame whose texture this frame draws too).
    bool Set(const VistrelDraw& d, const d3d8::Matrix& view, uint32_t width, uint32_t height,
             const d3d8::Texture* texture, bool alpha) {
        if (!quad_.Set(d, view, width, height)) return false;
        alpha_.Set(texture, alpha);
        return true;
    }
    // Whether the alpha it reads varies over its texture (a text picture's).
    bool AlphaVaries() const { return alpha_.Varies(); }
    // Without the texture at hand (see Set): where in it the draw's texture shows anything.
    void SetShows(const VistrelRenderState::Shows* shows) { shows_ = shows; }

    // The cover of the pixel centres x0..x1, y0..y1 (inclusive); `within`, when given, tells
    // whether they all lie inside the quad (a cover in part then comes of the texture alone).
    Cover Tile(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, bool* within = nullptr) const;
    // The cover of one pixel centre, where a tile is too coarse to tell.
    Cover At(uint32_t x, uint32_t y) const;
    // Whether At gives Clear at every pixel centre x0..x1, y0..y1 (inclusive), told at once from
    // the texels the box's corners bound where that shows it; false where it does not (the
    // centres are then to be judged one by one).
    bool ClearThroughout(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const;

  private:
    QuadMap quad_;
    TextureAlpha alpha_;
    const VistrelRenderState::Shows* shows_ = nullptr;
};

// How far (in pixels) from where a quad's edge falls here the rasteriser may draw it. Corners on
// the grid of VistrelRender::kPixelGrid steps a pixel are steps of the rasteriser's own (it
// places corners on steps of 1/256 pixel, as Mesa's does, or of 1/64 at the least), where the
// roundings of the transforms put them exactly: an edge between two of them where the device
// draws edges from their corners (Screen::uncut) is judged in whole steps, as the rasteriser
// judges it, with no margin. An edge on the grid that leaves that box ends at a corner of the
// rasteriser's cut, rounded to its steps off the edge's line, by up to 1/362 pixel (`cut`: on
// llvmpipe pixel centres 1/590 pixel inside such an edge were drawn outside it); any other, half
// a step of the rasteriser and the roundings of the transforms (`any`).
struct PaintMargins {
    double cut = 1.0 / 256;
    double any = 1.0 / 128;
};

// Where the pixel centres that a paint covers differ between two frames: the quads of one opaque
// paint in this frame (`now`) and in the last, each as the rasteriser draws it (cut to the depth
// range, left out where the cull mode leaves it out), each pixel centre judged against their
// edges. Covered for sure (inside a quad by more than its margin, within its clip) in both
// frames, it holds the paint in both; beyond the margin outside every quad in both, the paint
// does not reach it in either; any other pixel may differ. Marks (1) in `changed` the cells
// (kCell pixels square) that hold such a pixel, but for those of the tiles `hidden` holds (may be
// null), and gives in `reach` (when asked for) the cells the paint may touch in either frame, in
// order; without it the pixel centres of hidden tiles are not looked at. False, with nothing
// marked, where a quad cannot be judged by its edges (behind the eye, not convex on the screen).
bool PaintChange(const std::vector<const VistrelDraw*>& now,
                 const std::vector<const VistrelDraw*>& last, const Screen& screen,
                 const PaintMargins& margins, const std::vector<uint8_t>* hidden,
                 std::vector<uint8_t>& changed, std::vector<uint32_t>* reach);

// One quad of paint judged at single pixel centres against its edges, as PaintChange judges
// them: Clear beyond an edge or its clip for sure, Opaque inside every edge for sure (whether it
// replaces the pixel there is its paint's to say), Part on or near one.
class PaintEdges {
  public:
    // False where its edges cannot tell (behind the eye, not convex on the screen).
    bool Set(const VistrelDraw& d, const Screen& screen, const PaintMargins& margins);
    Cover At(int32_t x, int32_t y) { return Over(x, x, y); }
    // The same for the centres x0..x1 of row y together: Clear beyond for every one, Opaque
    // inside for every one, Part otherwise.
    Cover Over(int32_t x0, int32_t x1, int32_t y);

  private:
    std::shared_ptr<void> quad_;  // its edges, of a type of DrawCoverage.cpp's own
    uint32_t width_ = 0;
};

}  // namespace VistrelFrame
