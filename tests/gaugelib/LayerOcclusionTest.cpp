// Where a full-gauge layer is still drawn, from the tiles that later opaque layers hide or that
// its own texture leaves clear: for each case of a table of tile maps, the rectangles must hold
// every tile the layer can change, never overlap (a blended layer drawn twice over a pixel would
// change it), and leave out what the case says a few rectangles can leave out.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "gaugelib/DrawGeometry.h"
#include "gaugelib/LayerOcclusion.h"

namespace {

using namespace VistrelFrame;

constexpr uint32_t kSide = 800;  // the map's back buffer: 50 tiles square

struct Case {
    std::string name;
    // Whether tile (tx, ty) is off: hidden, or clear in the layer's texture.
    std::function<bool(uint32_t, uint32_t)> off;
    // Tiles that no rectangle may hold.
    std::function<bool(uint32_t, uint32_t)> leftOut;
    // At most this many rectangles (0: the whole back buffer, one rectangle).
    size_t most;
};

bool Within(const d3d8::Rect& r, uint32_t tx, uint32_t ty) {
    const int32_t x = int32_t(tx * kTile), y = int32_t(ty * kTile);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// How far a tile's centre lies from the back buffer's centre, in tiles.
double FromCentre(uint32_t tx, uint32_t ty) {
    const double dx = tx + 0.5 - 25, dy = ty + 0.5 - 25;
    return std::sqrt(dx * dx + dy * dy);
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // A mask: clear in a round window of 20 tiles' radius, opaque about it out to the
        // corners, which it leaves clear. The window's middle is in no band's ends.
        {"RoundWindow",
         [](uint32_t tx, uint32_t ty) {
             return FromCentre(tx, ty) < 20 || FromCentre(tx, ty) > 30;
         },
         [](uint32_t tx, uint32_t ty) { return FromCentre(tx, ty) < 16; }, 64},
        // A square window in a frame two tiles wide.
        {"SquareWindow",
         [](uint32_t tx, uint32_t ty) { return tx >= 2 && tx < 48 && ty >= 2 && ty < 48; },
         [](uint32_t tx, uint32_t ty) { return tx >= 2 && tx < 48 && ty >= 2 && ty < 48; }, 4},
        // Two far corners open: two rectangles, not the box of both.
        {"TwoCorners", [](uint32_t tx, uint32_t ty) { return !(tx + ty < 4 || tx + ty > 94); },
         [](uint32_t tx, uint32_t) { return tx > 10 && tx < 40; }, 8},
        // Nothing off: the whole back buffer.
        {"NothingOff", [](uint32_t, uint32_t) { return false; },
         [](uint32_t, uint32_t) { return false; }, 0},
        // Every other tile of every other row off: the gaps are narrower than a rectangle is
        // worth, so all is drawn.
        {"ScatteredSpecks", [](uint32_t tx, uint32_t ty) { return tx % 2 == 0 && ty % 2 == 0; },
         [](uint32_t, uint32_t) { return false; }, 0},
        // A thin band open across the middle.
        {"OneBand", [](uint32_t, uint32_t ty) { return ty != 25; },
         [](uint32_t, uint32_t ty) { return ty != 25; }, 1},
    };
    return cases;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class OpenRectsOf : public ::testing::TestWithParam<Case> {};

TEST_P(OpenRectsOf, HoldEveryTileTheLayerChangesOnceAndLeaveOutTheRest) {
    const Case& c = GetParam();
    const Screen screen(d3d8::MatrixIdentity(), kSide, kSide);
    std::vector<uint8_t> off(size_t(screen.cols) * screen.rows);
    for (uint32_t ty = 0; ty < screen.rows; ++ty)
        for (uint32_t tx = 0; tx < screen.cols; ++tx)
            off[size_t(ty) * screen.cols + tx] = c.off(tx, ty);
    const std::vector<d3d8::Rect> rects = OpenRects(off, screen);
    if (c.most == 0) {
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0], screen.Whole());
        return;
    }
    EXPECT_LE(rects.size(), c.most);
    for (const d3d8::Rect& r : rects) {
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= int32_t(kSide) &&
                    r.bottom <= int32_t(kSide) && r.left < r.right && r.top < r.bottom);
    }
    for (uint32_t ty = 0; ty < screen.rows; ++ty)
        for (uint32_t tx = 0; tx < screen.cols; ++tx) {
            size_t holding = 0;
            for (const d3d8::Rect& r : rects) holding += Within(r, tx, ty);
            SCOPED_TRACE("tile " + std::to_string(tx) + ", " + std::to_string(ty));
            EXPECT_LE(holding, 1u);
            if (!c.off(tx, ty)) {
                EXPECT_EQ(holding, 1u);
            }
            if (c.leftOut(tx, ty)) {
                EXPECT_EQ(holding, 0u);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(TileMaps, OpenRectsOf, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
