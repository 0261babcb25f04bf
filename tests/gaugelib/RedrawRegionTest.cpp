// The redraw region as a function of two frames' draws: for each case of a table, a frame of flat
// quads and the frame after it, the region the composited path would draw the second one within.
// The pixels that differ between the two frames are worked out apart, by the pixel-centre rule of
// Direct3D (a pixel takes the colour of the last opaque quad whose area holds its centre): every
// one of them must lie in the region, and the region must keep to where the case says a change
// can be (no draw in full where a few cells changed, no cells of a paint that only turned a hair
// inside itself).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "gaugelib/DrawGeometry.h"
#include "gaugelib/DrawMatching.h"
#include "gaugelib/RedrawRegion.h"
#if SKYREND_HAVE_D3D8GL
#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/gl/GlDevice.h"
#endif

namespace {

using namespace VistrelFrame;

constexpr uint32_t kSide = 256;

// A quad of one colour: a box turned by `turn` degrees about its centre, in pixels (centres on
// whole coordinates, y down).
struct Flat {
    double x0, y0, x1, y1;
    uint32_t colour;
    double turn = 0;
    VistrelDraw::Kind kind = VistrelDraw::Kind::Element;
    // The corners' diffuse alpha: a draw's alpha comes of its texture (here none: opaque).
    uint32_t alpha = 0xFF;
    // How far the right-hand corners lie above where the box puts them, in pixels.
    double rise = 0;
};

// The corners of a flat quad in the vertex order of a start quad: top left, top right, bottom
// left, bottom right.
void Corners(const Flat& f, double x[4], double y[4]) {
    const double cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2;
    const double a = f.turn * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    const double bx[4] = {f.x0, f.x1, f.x0, f.x1}, by[4] = {f.y0, f.y0, f.y1, f.y1};
    for (int i = 0; i < 4; ++i) {
        x[i] = cx + (bx[i] - cx) * c - (by[i] - cy) * s;
        y[i] = cy + (bx[i] - cx) * s + (by[i] - cy) * c - (i % 2 ? f.rise : 0);
    }
}

// Pixels straight onto clip space: x to -1..1 across, y to 1..-1 down.
d3d8::Matrix PixelProjection() {
    d3d8::Matrix m;
    m(0, 0) = 2.0f / kSide;
    m(1, 1) = -2.0f / kSide;
    m(2, 2) = 1;
    m(3, 0) = -1;
    m(3, 1) = 1;
    m(3, 3) = 1;
    return m;
}

VistrelDraw DrawOf(const Flat& f) {
    VistrelDraw d;
    d.kind = f.kind;
    d.world = d3d8::MatrixIdentity();
    d.projection = PixelProjection();
    double x[4], y[4];
    Corners(f, x, y);
    for (int i = 0; i < 4; ++i) {
        d.v[i].x = float(x[i]);
        d.v[i].y = float(y[i]);
        d.v[i].z = 0.5f;
        d.v[i].diffuse = (f.alpha << 24) | f.colour;
        d.v[i].tu = float(i % 2);
        d.v[i].tv = float(i / 2);
    }
    return d;
}

// The picture a frame gives, worked out from the quads alone: a quad that turns the way the cull
// mode leaves out (counter-clockwise on the screen, for D3DCULL_CCW) is not drawn.
std::vector<uint32_t> Picture(const std::vector<Flat>& frame, uint32_t cull) {
    std::vector<uint32_t> px(size_t(kSide) * kSide, 0);
    for (const Flat& f : frame) {
        double x[4], y[4];
        Corners(f, x, y);
        const int ring[4] = {0, 1, 3, 2};
        double area = 0;
        for (int k = 0; k < 4; ++k)
            area += x[ring[k]] * y[ring[(k + 1) % 4]] - x[ring[(k + 1) % 4]] * y[ring[k]];
        if ((cull == d3d8::D3DCULL_CCW && area < 0) || (cull == d3d8::D3DCULL_CW && area > 0))
            continue;
        for (uint32_t py = 0; py < kSide; ++py)
            for (uint32_t pxl = 0; pxl < kSide; ++pxl) {
                int sign = 0;
                bool in = true;
                for (int k = 0; k < 4 && in; ++k) {
                    const int a = ring[k], b = ring[(k + 1) % 4];
                    const double e = (x[b] - x[a]) * (py - y[a]) - (y[b] - y[a]) * (pxl - x[a]);
                    const int s = e > 0 ? 1 : e < 0 ? -1 : 0;
                    if (sign == 0) sign = s;
                    in = s != 0 && s == sign;
                }
                if (in) px[size_t(py) * kSide + pxl] = f.colour;
            }
    }
    return px;
}

struct Box {
    int32_t left, top, right, bottom;
};

struct Case {
    std::string name;
    std::vector<Flat> last, now;
    // The tiles that later opaque layers of the frame hide, the same in both frames.
    std::vector<Box> hidden;
    // What the region may hold: none, drawn in full, or rectangles within these boxes; with
    // `notIn`, no rectangle meets these boxes.
    enum class Expect { Nothing, Full, Within } expect;
    std::vector<Box> within, notIn;
    uint32_t cull = d3d8::D3DCULL_NONE;
};

const Flat kGround{-8, -8, kSide + 8, kSide + 8, 0x404040};

const std::vector<Case> kCases = {
    {"NothingChanged",
     {kGround, {40.5, 40.5, 80.5, 80.5, 0xFF0000}},
     {kGround, {40.5, 40.5, 80.5, 80.5, 0xFF0000}},
     {},
     Case::Expect::Nothing,
     {},
     {}},
    // Moved by a step of the corners' grid, no edge across a pixel centre: no pixel changes, and
    // nothing is drawn.
    {"ASquareMovedPastNoPixelCentre",
     {kGround, {40.3, 40.3, 80.3, 80.3, 0xFF0000}},
     {kGround, {40.3 + 1.0 / 64, 40.3 + 1.0 / 64, 80.3 + 1.0 / 64, 80.3 + 1.0 / 64, 0xFF0000}},
     {},
     Case::Expect::Nothing,
     {},
     {}},
    // Bars of a pitch ladder, thinner than a cell, the first drawn again with its diffuse alpha
    // 0 (which the texture's alpha overrides) before the second, moved by a step of the grid.
    {"ThinBarsMovedPastNoPixelCentre",
     {kGround,
      {60.3, 100.3, 190.3, 105.3, 0xFFFFFF},
      {60.3, 100.3, 190.3, 105.3, 0xFFFFFF, 0, VistrelDraw::Kind::Element, 0},
      {60.3, 140.3, 190.3, 145.3, 0xFFFFFF}},
     {kGround,
      {60.3, 100.3 + 1.0 / 64, 190.3, 105.3 + 1.0 / 64, 0xFFFFFF},
      {60.3, 100.3 + 1.0 / 64, 190.3, 105.3 + 1.0 / 64, 0xFFFFFF, 0, VistrelDraw::Kind::Element, 0},
      {60.3, 140.3 + 1.0 / 64, 190.3, 145.3 + 1.0 / 64, 0xFFFFFF}},
     {},
     Case::Expect::Nothing,
     {},
     {}},
    // Corners on the grid, the long edges rising by 3/64 pixel across, moved a step of the grid
    // along: pixel centres lie within 1/40,000 pixel of those edges, on the same side in both
    // frames, and the rasteriser, whose corners are the grid's points, judges them so.
    {"ASlantedEdgeMovedPastPixelCentresItAlmostMeets",
     {kGround,
      {40 + 5.0 / 64, 60 + 3.0 / 64, 200 + 5.0 / 64, 100 + 3.0 / 64, 0xFF0000, 0,
       VistrelDraw::Kind::Element, 0xFF, 3.0 / 64}},
     {kGround,
      {40 + 6.0 / 64, 60 + 3.0 / 64, 200 + 6.0 / 64, 100 + 3.0 / 64, 0xFF0000, 0,
       VistrelDraw::Kind::Element, 0xFF, 3.0 / 64}},
     {},
     Case::Expect::Nothing,
     {},
     {}},
    {"ASquareMoved",
     {kGround, {40.5, 40.5, 80.5, 80.5, 0xFF0000}},
     {kGround, {56.5, 40.5, 96.5, 80.5, 0xFF0000}},
     {},
     Case::Expect::Within,
     {{32, 32, 104, 88}},
     {}},
    {"ASquareChangedColour",
     {kGround, {100.5, 20.5, 130.5, 60.5, 0xFF0000}},
     {kGround, {100.5, 20.5, 130.5, 60.5, 0x00FF00}},
     {},
     Case::Expect::Within,
     {{96, 16, 136, 64}},
     {}},
    // One paint turned a hair: only along its edges does a pixel change, not inside it.
    {"APaintTurnedAHair",
     {kGround, {48.5, 48.5, 208.5, 208.5, 0x3060C0, 1.0}},
     {kGround, {48.5, 48.5, 208.5, 208.5, 0x3060C0, 1.5}},
     {},
     Case::Expect::Within,
     {{40, 40, 216, 216}},
     {{64, 64, 192, 192}}},
    // Sky and ground of an attitude ball: the ground drawn over the sky in both frames, turned a
    // hair; the sky settles where it covers, and so does the ground.
    {"GroundOverSkyTurned",
     {kGround,
      {48.5, 48.5, 208.5, 208.5, 0x3060C0, 1.0},
      {48.5, 128.5, 208.5, 208.5, 0x805020, 1.0}},
     {kGround,
      {48.5, 48.5, 208.5, 208.5, 0x3060C0, 1.5},
      {48.5, 128.5, 208.5, 208.5, 0x805020, 1.5}},
     {},
     Case::Expect::Within,
     {{40, 40, 216, 216}},
     {{64, 64, 192, 112}, {64, 144, 192, 192}}},
    // Two paints over the same place that trade which lies on top: every pixel of it changes
    // though each paint covers what it covered.
    {"TwoPaintsTradePlaces",
     {kGround,
      {64.5, 64.5, 160.5, 160.5, 0xFF0000, 0.1},
      {64.5, 64.5, 160.5, 160.5, 0x0000FF, 0.2}},
     {kGround,
      {64.5, 64.5, 160.5, 160.5, 0x0000FF, 0.1},
      {64.5, 64.5, 160.5, 160.5, 0xFF0000, 0.2}},
     {},
     Case::Expect::Within,
     {{56, 56, 168, 168}},
     {}},
    // A line a pixel wide laid across the back buffer, moved by two pixels.
    {"AThinLineMoved",
     {kGround, {20.5, 127.7, 236.5, 128.4, 0xFFFFFF, 30}},
     {kGround, {20.5, 129.7, 236.5, 130.4, 0xFFFFFF, 30}},
     {},
     Case::Expect::Within,
     {{16, 56, 240, 204}},
     {{16, 16, 64, 48}, {192, 208, 240, 240}}},
    // A square of one paint turned to face away, which the cull mode leaves out: where it lay
    // the ground shows again, though the paint's quads lie where they lay.
    {"APaintTurnedAwayIsLeftOut",
     {kGround, {40.5, 40.5, 80.5, 80.5, 0xFF0000}, {120.5, 40.5, 160.5, 80.5, 0xFF0000}},
     {kGround, {80.5, 40.5, 40.5, 80.5, 0xFF0000}, {120.5, 40.5, 160.5, 80.5, 0xFF0000}},
     {},
     Case::Expect::Within,
     {{32, 32, 88, 88}},
     {{112, 32, 168, 88}},
     d3d8::D3DCULL_CCW},
    // A square moving under tiles that an opaque layer above it hides: those change nothing.
    // The layer is wider than a gap the region bridges.
    {"AMoveUnderAnOpaqueLayer",
     {kGround, {40.5, 40.5, 216.5, 80.5, 0xFF0000}},
     {kGround, {56.5, 40.5, 232.5, 80.5, 0xFF0000}},
     {{64, 32, 208, 96}},
     Case::Expect::Within,
     {{32, 32, 240, 88}},
     {{64, 32, 208, 96}}},
    // A square moved under an opaque paint drawn after it, which covers where it lay and where
    // it lies: no pixel changes, though its edges crossed pixel centres.
    {"ASquareMovedUnderAnOpaquePaint",
     {kGround, {40.5, 40.5, 80.5, 80.5, 0xFF0000}, {24.5, 24.5, 104.5, 96.5, 0xFFFFFF}},
     {kGround, {44.5, 42.5, 84.5, 82.5, 0xFF0000}, {24.5, 24.5, 104.5, 96.5, 0xFFFFFF}},
     {},
     Case::Expect::Nothing,
     {},
     {}},
    // A needle's tip moved along a label of its own colour, within it: no pixel changes.
    {"ANeedleMovedOverALabelOfItsColour",
     {kGround, {40.5, 60.5, 200.5, 100.5, 0xFFFFFF}, {60.5, 75.5, 120.5, 85.5, 0xFFFFFF, 0.5}},
     {kGround, {40.5, 60.5, 200.5, 100.5, 0xFFFFFF}, {100.5, 75.5, 160.5, 85.5, 0xFFFFFF, 0.7}},
     {},
     Case::Expect::Nothing,
     {},
     {}},
    // The needle moved on past the label's end: there pixels change, and the frame is drawn
    // about the needle as before.
    {"ANeedleLeftALabelOfItsColour",
     {kGround, {40.5, 60.5, 200.5, 100.5, 0xFFFFFF}, {100.5, 75.5, 160.5, 85.5, 0xFFFFFF}},
     {kGround, {40.5, 60.5, 200.5, 100.5, 0xFFFFFF}, {150.5, 75.5, 210.5, 85.5, 0xFFFFFF}},
     {},
     Case::Expect::Within,
     {{88, 64, 224, 96}},
     {}},
    {"ASquareAppeared",
     {kGround},
     {kGround, {150.5, 150.5, 170.5, 170.5, 0x00FFFF}},
     {},
     Case::Expect::Within,
     {{144, 144, 176, 176}},
     {}},
    {"ASquareWentAway",
     {kGround, {150.5, 30.5, 170.5, 50.5, 0x00FFFF}},
     {kGround},
     {},
     Case::Expect::Within,
     {{144, 24, 176, 56}},
     {}},
    // Every pixel changed: drawn in full.
    {"TheGroundChangedColour",
     {kGround, {40.5, 40.5, 80.5, 80.5, 0xFF0000}},
     {{-8, -8, kSide + 8, kSide + 8, 0x505050}, {40.5, 40.5, 80.5, 80.5, 0xFF0000}},
     {},
     Case::Expect::Full,
     {},
     {}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RedrawRegion : public ::testing::TestWithParam<Case> {};

TEST_P(RedrawRegion, HoldsEveryChangedPixelAndKeepsToTheChange) {
    const Case& c = GetParam();
    const Screen screen(d3d8::MatrixIdentity(), kSide, kSide, c.cull);
    std::vector<VistrelDraw> last, now;
    for (const Flat& f : c.last) last.push_back(DrawOf(f));
    for (const Flat& f : c.now) now.push_back(DrawOf(f));
    auto hiddenTiles = std::make_shared<std::vector<uint8_t>>(size_t(screen.cols) * screen.rows, 0);
    for (const Box& b : c.hidden)
        for (int32_t ty = b.top / int32_t(kTile); ty < b.bottom / int32_t(kTile); ++ty)
            for (int32_t tx = b.left / int32_t(kTile); tx < b.right / int32_t(kTile); ++tx)
                (*hiddenTiles)[size_t(ty) * screen.cols + size_t(tx)] = 1;
    std::shared_ptr<const std::vector<uint8_t>> hidden;
    if (!c.hidden.empty()) hidden = hiddenTiles;
    // The ground lies beneath the layer as everything else does.
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> nowHidden(now.size(), hidden),
        lastHidden(last.size(), hidden);
    std::vector<Effect> effects;
    for (const VistrelDraw& d : now)
        effects.push_back(Judge(d, d.projection, kSide, kSide, c.cull));
    std::vector<VistrelRenderState::Shows> shows;
    for (const VistrelDraw& d : last) shows.push_back(ShowsOf(d));
    const DrawMatch match = MatchDraws(now, last);
    const FrameSide nowSide{now, match.nowChanged, nowHidden, &effects, nullptr};
    const FrameSide lastSide{last, match.lastChanged, lastHidden, nullptr, &shows};
    const Region region = FindRegion(screen, nowSide, lastSide, 0);

    // The pixels that changed, outside the hidden boxes (the layer covers them in both frames).
    const std::vector<uint32_t> before = Picture(c.last, c.cull), after = Picture(c.now, c.cull);
    auto inBoxes = [](const std::vector<Box>& boxes, int32_t x, int32_t y) {
        for (const Box& b : boxes)
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) return true;
        return false;
    };
    size_t changed = 0, missed = 0;
    for (int32_t y = 0; y < int32_t(kSide); ++y)
        for (int32_t x = 0; x < int32_t(kSide); ++x) {
            if (inBoxes(c.hidden, x, y)) continue;
            if (before[size_t(y) * kSide + size_t(x)] == after[size_t(y) * kSide + size_t(x)])
                continue;
            ++changed;
            if (!region.rects) continue;  // drawn in full
            bool held = false;
            for (const d3d8::Rect& r : *region.rects)
                held = held || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            missed += !held;
        }
    EXPECT_EQ(missed, 0u) << "of " << changed << " changed pixels";

    switch (c.expect) {
        case Case::Expect::Nothing:
            EXPECT_EQ(changed, 0u);
            ASSERT_TRUE(region.rects.has_value());
            EXPECT_TRUE(region.rects->empty());
            break;
        case Case::Expect::Full:
            EXPECT_FALSE(region.rects.has_value());
            break;
        case Case::Expect::Within:
            EXPECT_GT(changed, 0u);
            ASSERT_TRUE(region.rects.has_value()) << "drawn in full";
            for (const d3d8::Rect& r : *region.rects) {
                bool inside = false;
                for (const Box& b : c.within)
                    inside = inside || (r.left >= b.left && r.right <= b.right && r.top >= b.top &&
                                        r.bottom <= b.bottom);
                EXPECT_TRUE(inside) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
                for (const Box& b : c.notIn)
                    EXPECT_FALSE(r.left < b.right && b.left < r.right && r.top < b.bottom &&
                                 b.top < r.bottom)
                        << r.left << "," << r.top << " " << r.right << "," << r.bottom;
            }
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(TwoFrames, RedrawRegion, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

// Two frames with nothing hidden, as the region's stages are given them: this frame's draws
// judged with their textures, the last frame's by where each showed anything.
struct TwoFramesOf {
    TwoFramesOf(std::vector<VistrelDraw> nowDraws, std::vector<VistrelDraw> lastDraws)
        : now(std::move(nowDraws)),
          last(std::move(lastDraws)),
          match(MatchDraws(now, last)),
          hiddenNow(now.size()),
          hiddenLast(last.size()) {
        for (const VistrelDraw& d : now) effects.push_back(Judge(d, d.projection, kSide, kSide, 0));
        for (const VistrelDraw& d : last) shows.push_back(ShowsOf(d));
    }
    FrameSide Now() const { return {now, match.nowChanged, hiddenNow, &effects, nullptr}; }
    FrameSide Last() const { return {last, match.lastChanged, hiddenLast, nullptr, &shows}; }

    std::vector<VistrelDraw> now, last;
    DrawMatch match;
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> hiddenNow, hiddenLast;
    std::vector<Effect> effects;
    std::vector<VistrelRenderState::Shows> shows;
};

// A label's picture: text (here two strokes) on a small part of a texture that is clear
// elsewhere, moved by a step of the corners' grid, as the pitch ladder's numbers move in a drift.
// Its pixels may change only where a filtered sample reads a texel of its text, in either frame:
// the region holds the cells about the strokes and none of the clear rest of its box, which the
// texture's blocks of alpha alone could not tell apart. The frame before's draw is judged by the
// texture this frame draws with the same serial and generation (its own may be gone).
TEST(RedrawRegionOfAPicture, ALabelMovedAStepIsDrawnWhereItsTextShows) {
    auto texture = std::make_shared<d3d8::Texture>(0, 128, 64, d3d8::D3DFMT_A8R8G8B8, 0,
                                                   d3d8::D3DPOOL_MANAGED);
    texture->Fill(0x00FFFFFF);
    for (uint32_t y = 20; y < 44; ++y)
        for (uint32_t x : {50u, 51u, 70u, 71u}) texture->SetPixel(x, y, 0xFFFFFFFF);
    texture->MarkDirty();
    const Screen screen(d3d8::MatrixIdentity(), kSide, kSide);
    auto label = [&](double dx) {
        VistrelDraw d =
            DrawOf({96.25 + dx, 48.25, 96.25 + dx + 128 * 1.5, 48.25 + 64 * 1.5, 0xFFFFFF});
        d.texture = texture.get();
        d.textureSerial = texture->Serial();
        d.textureGeneration = texture->Generation();
        return d;
    };
    const std::vector<VistrelDraw> last = {DrawOf(kGround), label(0)},
                                   now = {DrawOf(kGround), label(1.0 / 64)};
    const TwoFramesOf frames(now, last);
    const FrameSide nowSide = frames.Now(), lastSide = frames.Last();
    const std::vector<uint8_t> cells = ChangedCells(screen, nowSide, lastSide);
    // The strokes cover pixels 96 + 1.5 x (50 .. 52) and (70 .. 72) across, 48 + 1.5 x (20 .. 44)
    // down; a sample reads texels a texel and a half about its point.
    auto stroke = [](double texel) { return 96.25 + 1.5 * texel; };
    size_t marked = 0;
    for (uint32_t cy = 0; cy < screen.cellRows; ++cy)
        for (uint32_t cx = 0; cx < screen.cellCols; ++cx) {
            const double x0 = cx * kCell, x1 = x0 + kCell - 1, y0 = cy * kCell, y1 = y0 + kCell - 1;
            const bool rows = y1 >= 48.25 + 1.5 * 18 && y0 <= 48.25 + 1.5 * 46;
            const bool first = x1 >= stroke(48) && x0 <= stroke(54);
            const bool second = x1 >= stroke(68) && x0 <= stroke(74);
            const bool text = rows && (first || second);
            const bool mark = cells[size_t(cy) * screen.cellCols + cx] != 0;
            marked += mark;
            // The cells the strokes' pixels lie in must be marked; none far from them may be.
            const bool core =
                y0 >= 48.25 + 1.5 * 21 && y1 <= 48.25 + 1.5 * 43 &&
                ((x0 <= stroke(51) && x1 >= stroke(51)) || (x0 <= stroke(71) && x1 >= stroke(71)));
            if (core) {
                EXPECT_TRUE(mark) << "cell " << cx << "," << cy;
            }
            if (!text) {
                EXPECT_FALSE(mark) << "cell " << cx << "," << cy;
            }
        }
    // The label's box is some 24 by 12 cells.
    EXPECT_LE(marked, 2u * 2 * 6 + 8);
}

// A label whose text fills its picture, drawn again with one corner moved a step of the corners'
// grid (a ladder's number on the drum in a drift): its quad goes to the rasteriser as the
// triangles (0, 1, 2) and (2, 1, 3), and the one that keeps its corners is drawn as before, bit
// for bit, so beyond their shared edge on its side no pixel can change; where the moved corner
// lies on that edge both triangles change. A flat paint drawn after the label between the same
// unchanged draws, over that side in one frame and elsewhere in the other (while the same paint
// drawn before the label covers it in the other), leaves a pixel of the paint in both frames that
// was drawn over the label in one of them only: that pixel must still be drawn.
TEST(RedrawRegionOfAPicture, ALabelWithOneCornerMovedIsDrawnWhereItsMovedTriangleLies) {
    auto texture =
        std::make_shared<d3d8::Texture>(0, 64, 64, d3d8::D3DFMT_A8R8G8B8, 0, d3d8::D3DPOOL_MANAGED);
    for (uint32_t y = 0; y < 64; ++y)
        for (uint32_t x = 0; x < 64; ++x)
            texture->SetPixel(x, y, x % 4 < 2 ? 0xFFFFFFFF : 0x00FFFFFF);
    texture->MarkDirty();
    const Screen screen(d3d8::MatrixIdentity(), kSide, kSide);
    constexpr double kStep = 1.0 / 64;
    // The label over pixels 64.25 .. 192.25 both ways, two pixels a texel.
    auto label = [&](int moved) {
        VistrelDraw d = DrawOf({64.25, 64.25, 192.25, 192.25, 0xFFFFFF});
        if (moved >= 0) d.v[moved].x += float(kStep);
        d.texture = texture.get();
        d.textureSerial = texture->Serial();
        d.textureGeneration = texture->Generation();
        return d;
    };
    // Near corner 0 (top left) and near corner 3 (bottom right), a cell apiece, inside the label.
    const uint32_t nearTopLeft = (80 / kCell) * screen.cellCols + 80 / kCell;
    const uint32_t nearBottomRight = (172 / kCell) * screen.cellCols + 172 / kCell;
    // One paint in two places, a little larger in this frame (no draw of the one frame equals
    // one of the other).
    auto bar = [](bool atTopLeft, bool thisFrame) {
        const double o = atTopLeft ? 72 : 8, side = thisFrame ? 25 : 24;
        return DrawOf({o, o, o + side, o + side, 0xFF00FF});
    };
    struct Case {
        const char* name;
        int moved;                  // the corner moved
        bool barAfter;              // the paint drawn after it moves over the top left
        bool topLeft, bottomRight;  // whether those cells must be drawn
    };
    const Case cases[] = {
        {"the bottom right corner moved", 3, false, false, true},
        {"the top left corner moved", 0, false, true, false},
        {"a corner of the shared edge moved", 1, false, true, true},
        {"a paint drawn after it crosses the kept side", 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VistrelDraw> last = {DrawOf(kGround)}, now = {DrawOf(kGround)};
        if (c.barAfter) {
            // The same paint before the label covers the top left in the last frame, and after
            // it in this one.
            last.push_back(bar(true, false));
            now.push_back(bar(false, true));
        }
        last.push_back(label(-1));
        now.push_back(label(c.moved));
        if (c.barAfter) {
            last.push_back(bar(false, false));
            now.push_back(bar(true, true));
        }
        const TwoFramesOf frames(now, last);
        const FrameSide nowSide = frames.Now(), lastSide = frames.Last();
        const std::vector<uint8_t> cells = ChangedCells(screen, nowSide, lastSide);
        EXPECT_EQ(cells[nearTopLeft] != 0, c.topLeft);
        EXPECT_EQ(cells[nearBottomRight] != 0, c.bottomRight);
        if (c.moved == 3 && !c.barAfter) {
            // None of the cells wholly on the kept corner's side of the shared edge (x + y <
            // 256.5 about the label) is drawn.
            size_t kept = 0;
            for (uint32_t cy = 64 / kCell; cy < 192 / kCell; ++cy)
                for (uint32_t cx = 64 / kCell; cx < 192 / kCell; ++cx)
                    if ((cx + 1) * kCell + (cy + 1) * kCell < 254) {
                        ++kept;
                        EXPECT_FALSE(cells[size_t(cy) * screen.cellCols + cx])
                            << "cell " << cx << "," << cy;
                    }
            EXPECT_GT(kept, 100u);
        }
    }
}

// A paint that moves under a picture drawn after it: where the picture's texels are opaque, a
// pixel shows the picture in both frames and changes not, whatever the paint beneath did; where
// they are clear, the paint shows through and its move changes pixels.
TEST(RedrawRegionOfAPicture, APaintMovedUnderAPictureChangesOnlyWhereItsTexelsAreClear) {
    // Opaque grey in the middle half of the texture, clear about it.
    auto texture =
        std::make_shared<d3d8::Texture>(0, 64, 64, d3d8::D3DFMT_A8R8G8B8, 0, d3d8::D3DPOOL_MANAGED);
    texture->Fill(0x00FFFFFF);
    for (uint32_t y = 16; y < 48; ++y)
        for (uint32_t x = 16; x < 48; ++x) texture->SetPixel(x, y, 0xFF808080);
    texture->MarkDirty();
    // A texel a pixel: the opaque texels cover pixels 116.25 .. 148.25 each way.
    VistrelDraw picture = DrawOf({100.25, 100.25, 164.25, 164.25, 0xFFFFFF});
    picture.texture = texture.get();
    picture.textureSerial = texture->Serial();
    picture.textureGeneration = texture->Generation();
    struct PictureCase {
        const char* name;
        Flat last, now;
        bool changes;
    };
    const PictureCase cases[] = {
        {"under the opaque texels",
         {124.5, 124.5, 134.5, 134.5, 0xFF0000},
         {127.5, 126.5, 137.5, 136.5, 0xFF0000},
         false},
        {"turned under the opaque texels",
         {122.5, 122.5, 140.5, 140.5, 0xFF0000, 2},
         {122.5, 122.5, 140.5, 140.5, 0xFF0000, 7},
         false},
        {"under the clear texels",
         {102.5, 102.5, 110.5, 110.5, 0xFF0000},
         {104.5, 102.5, 112.5, 110.5, 0xFF0000},
         true},
        {"out from under the opaque texels",
         {130.5, 124.5, 140.5, 134.5, 0xFF0000},
         {142.5, 124.5, 152.5, 134.5, 0xFF0000},
         true},
    };
    const Screen screen(d3d8::MatrixIdentity(), kSide, kSide);
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VistrelDraw> last = {DrawOf(kGround), DrawOf(c.last), picture},
                                       now = {DrawOf(kGround), DrawOf(c.now), picture};
        const TwoFramesOf frames(now, last);
        const FrameSide nowSide = frames.Now(), lastSide = frames.Last();
        const Region region = FindRegion(screen, nowSide, lastSide, 0);
        ASSERT_TRUE(region.rects.has_value()) << "drawn in full";
        if (c.changes) {
            EXPECT_FALSE(region.rects->empty());
        } else {
            EXPECT_TRUE(region.rects->empty());
        }
    }
}

// A paint whose top edge runs from beyond the back buffer's left to beyond its right, rising by a
// step of the grid across and then by another: no pixel centre crosses the line between its
// corners, but along the left the centres of row 100 lie within 1/256 pixel of it. Where the
// device cuts such an edge at the buffer's bounds, it draws it from corners of its cut, rounded
// off the line by up to 1/362 pixel, and those centres may change: the region holds them. Where
// its corners lie within the box the device draws edges from their corners, the edge is judged
// as the rasteriser judges it, and nothing changes.
TEST(RedrawRegionOfACutEdge, AnEdgeCutAtTheBackBufferIsJudgedWithItsCutsRounding) {
    struct CutCase {
        const char* name;
        d3d8::Rect uncut;
        bool marked;
    };
    const CutCase cases[] = {
        {"cut at the back buffer", {0, 0, int32_t(kSide), int32_t(kSide)}, true},
        {"drawn from its corners", {-1024, -1024, 1280, 1280}, false},
    };
    auto paint = [](double rise) {
        VistrelDraw d = DrawOf({-20, 100, 276, 200.5, 0x00FF00});
        d.v[1].y = float(100 + rise);
        return d;
    };
    const std::vector<VistrelDraw> last = {DrawOf(kGround), paint(1.0 / 64)},
                                   now = {DrawOf(kGround), paint(2.0 / 64)};
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen(d3d8::MatrixIdentity(), kSide, kSide);
        screen.uncut = c.uncut;
        const TwoFramesOf frames(now, last);
        const FrameSide nowSide = frames.Now(), lastSide = frames.Last();
        const std::vector<uint8_t> cells = ChangedCells(screen, nowSide, lastSide);
        size_t marked = 0, elsewhere = 0;
        for (uint32_t cy = 0; cy < screen.cellRows; ++cy)
            for (uint32_t cx = 0; cx < screen.cellCols; ++cx) {
                const bool mark = cells[size_t(cy) * screen.cellCols + cx] != 0;
                marked += mark;
                // Row 100's centres within 1/256 pixel of the edge lie left of x = 55.
                elsewhere +=
                    mark && !(cy * kCell <= 100 && 100 < (cy + 1) * kCell && cx * kCell < 56);
            }
        EXPECT_EQ(elsewhere, 0u);
        if (c.marked) {
            EXPECT_GT(marked, 0u);
        } else {
            EXPECT_EQ(marked, 0u);
        }
    }
}

#if SKYREND_HAVE_D3D8GL
// A label drawn again a hair off through the OpenGL ES device, its text of every alpha, drawn
// filtered over a ground: the frame drawn in part (the last frame's pixels, the region's cells
// drawn again) must be the frame drawn afresh, pixel for pixel, whatever rasteriser draws it
// (the test runs again on another of Mesa's paths). The moves: each corner a step, across and
// down, a corner of the shared edge three steps, the whole label a step, scaled by 1/256, and a
// step of a corner of a label seen tilted in perspective.
TEST(RedrawRegionOfAPicture, ALabelDrawnAgainAHairOffIsDrawnInPartAsAfresh) {
    if (!d3d8::gl::Available())
        GTEST_SKIP() << "no OpenGL ES context: " << d3d8::gl::UnavailableReason();
    d3d8::PresentParameters pp;
    pp.BackBufferWidth = kSide;
    pp.BackBufferHeight = kSide;
    auto dev = d3d8::gl::CreateGlDevice(pp);
    dev->SetVertexShader(d3d8::Vertex::Fvf);
    dev->SetRenderState(d3d8::D3DRS_LIGHTING, 0);
    dev->SetRenderState(d3d8::D3DRS_ALPHABLENDENABLE, 1);
    dev->SetRenderState(d3d8::D3DRS_SRCBLEND, d3d8::D3DBLEND_SRCALPHA);
    dev->SetRenderState(d3d8::D3DRS_DESTBLEND, d3d8::D3DBLEND_INVSRCALPHA);
    dev->SetTextureStageState(0, d3d8::D3DTSS_MINFILTER, d3d8::D3DTEXF_LINEAR);
    dev->SetTextureStageState(0, d3d8::D3DTSS_MAGFILTER, d3d8::D3DTEXF_LINEAR);
    dev->SetTransform(d3d8::D3DTS_VIEW, d3d8::MatrixIdentity());
    Screen screen(d3d8::MatrixIdentity(), kSide, kSide);
    screen.uncut = dev->UncutBox();

    // Text of two digits' strokes, its alpha falling off over a texel and a half, as a font's.
    constexpr uint32_t kW = 48, kH = 24;
    auto texture =
        d3d8::CreateTexture(*dev, kW, kH, 1, 0, d3d8::D3DFMT_A8R8G8B8, d3d8::D3DPOOL_MANAGED);
    const double strokes[][4] = {{8, 5, 8, 19},     {8, 5, 19, 5},  {19, 5, 19, 19},
                                 {8, 19, 19, 19},   {28, 5, 39, 5}, {39, 5, 30, 19.5},
                                 {31.5, 12, 37, 12}};
    for (uint32_t y = 0; y < kH; ++y)
        for (uint32_t x = 0; x < kW; ++x) {
            double nearest = 1e9;
            for (const auto& s : strokes) {
                const double dx = s[2] - s[0], dy = s[3] - s[1];
                const double t =
                    std::clamp(((x - s[0]) * dx + (y - s[1]) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                nearest = std::min(nearest, std::hypot(x - s[0] - t * dx, y - s[1] - t * dy));
            }
            const double a = std::clamp(1.75 - nearest, 0.0, 1.0);
            texture->SetPixel(x, y, (uint32_t(std::lround(a * 255)) << 24) | 0xFFFFFF);
        }
    texture->MarkDirty();

    constexpr double kStep = 1.0 / 64;
    struct Move {
        const char* name;
        int corner;  // -1: every corner
        double dx, dy, scale = 1;
        bool tilted = false;
    };
    const Move moves[] = {
        {"corner 0 across", 0, kStep, 0},
        {"corner 1 across", 1, kStep, 0},
        {"corner 1 down", 1, 0, kStep},
        {"corner 2 across", 2, kStep, 0},
        {"corner 2 down", 2, 0, kStep},
        {"corner 3 down", 3, 0, kStep},
        {"corner 1 three steps", 1, 3 * kStep, -3 * kStep},
        {"the whole label a step", -1, kStep, kStep},
        {"scaled", -1, 0, 0, 1 + 1.0 / 256},
        {"tilted, corner 1 down", 1, 0, kStep, 1, true},
        {"tilted, corner 2 across", 2, kStep, 0, 1, true},
    };
    // The label at 1.25 pixels a texel, its corners on the grid; tilted, seen in perspective
    // (its corners' clip w from 1 to 1.4, the vertices their screen positions times w).
    d3d8::Matrix perspective;
    perspective(0, 0) = 2.0f / kSide, perspective(1, 1) = -2.0f / kSide;
    perspective(2, 0) = -1, perspective(2, 1) = 1, perspective(2, 2) = 0.5f;
    perspective(2, 3) = 1;
    auto label = [&](const Move* m, bool tilted) {
        const double x0 = 100.25, y0 = 110.5, x1 = x0 + kW * 1.25, y1 = y0 + kH * 1.25;
        VistrelDraw d = DrawOf({x0, y0, x1, y1, 0xFFFFFF});
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float w[4] = {1.0f, 1.25f, 1.125f, 1.375f};
        for (int i = 0; i < 4; ++i) {
            double x = d.v[i].x, y = d.v[i].y;
            if (m) {
                x = cx + (x - cx) * m->scale, y = cy + (y - cy) * m->scale;
                if (m->corner < 0 || m->corner == i) x += m->dx, y += m->dy;
            }
            d.v[i].x = float(std::round(x * 64) / 64);
            d.v[i].y = float(std::round(y * 64) / 64);
            if (tilted) d.v[i].x *= w[i], d.v[i].y *= w[i], d.v[i].z = w[i];
        }
        if (tilted) d.projection = perspective;
        d.texture = texture.get();
        d.textureSerial = texture->Serial();
        d.textureGeneration = texture->Generation();
        return d;
    };
    auto draw = [&](const std::vector<VistrelDraw>& frame) {
        dev->BeginScene();
        for (const VistrelDraw& d : frame) {
            dev->SetTransform(d3d8::D3DTS_WORLD, d.world);
            dev->SetTransform(d3d8::D3DTS_PROJECTION, d.projection);
            dev->SetTexture(0, d.texture);
            dev->DrawPrimitiveUP(d3d8::D3DPT_TRIANGLESTRIP, 2, std::span<const d3d8::Vertex>(d.v));
        }
        dev->EndScene();
        dev->Present(nullptr, nullptr, 0, nullptr);
        return dev->PresentedImage();
    };
    auto fresh = [&](const std::vector<VistrelDraw>& frame) {
        dev->SetClipRects({});
        dev->Clear(0, nullptr, d3d8::D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        return draw(frame);
    };
    // White text over black: a pixel takes the alpha of its sample, so every sample that changes
    // changes its pixel.
    VistrelDraw ground = DrawOf({-8, -8, kSide + 8, kSide + 8, 0x000000});
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        const std::vector<VistrelDraw> last = {ground, label(nullptr, m.tilted)},
                                       now = {ground, label(&m, m.tilted)};
        const TwoFramesOf frames(now, last);
        const FrameSide nowSide = frames.Now(), lastSide = frames.Last();
        const std::vector<uint8_t> cells = ChangedCells(screen, nowSide, lastSide);
        const d3d8::Image before = fresh(last), after = fresh(now);
        // In part: the last frame's pixels, the marked cells drawn again.
        fresh(last);
        std::vector<d3d8::Rect> rects;
        for (uint32_t cy = 0; cy < screen.cellRows; ++cy)
            for (uint32_t cx = 0; cx < screen.cellCols; ++cx)
                if (cells[size_t(cy) * screen.cellCols + cx])
                    rects.push_back({int32_t(cx * kCell), int32_t(cy * kCell),
                                     int32_t((cx + 1) * kCell), int32_t((cy + 1) * kCell)});
        if (!rects.empty()) {
            dev->SetClipRects(rects);
            draw(now);
            dev->SetClipRects({});
        }
        const d3d8::Image inPart = dev->PresentedImage();
        size_t changed = 0, differ = 0;
        for (int32_t y = 0; y < int32_t(kSide); ++y)
            for (int32_t x = 0; x < int32_t(kSide); ++x) {
                changed += before.ArgbAt(x, y) != after.ArgbAt(x, y);
                differ += inPart.ArgbAt(x, y) != after.ArgbAt(x, y);
            }
        EXPECT_EQ(differ, 0u) << "of " << changed << " changed pixels";
    }
}
#endif

}  // namespace
