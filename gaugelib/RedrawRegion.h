#pragma once
// Where a frame differs from the last one, as pure functions of the two frames' draws: the cells
// of the back buffer that a draw of either frame without a match in the other may change, and the
// rectangles within which drawing the frame costs the least. Elsewhere the back buffer already
// holds this frame's pixels.
//
// A pixel that no changed draw of either frame may change has the same draws from the last
// opaque layer over it up, in both frames: that layer did not change, or it would be marked. So a
// changed draw marks the cells of its box where its quad (and, for a draw of this frame, the alpha
// of its texture) may change a pixel, but for those that later opaque layers of its frame hide;
// the changed elements of one opaque paint mark only the cells where the pixel centres they cover
// differ between the frames (the sky of an attitude ball, turned a little: only where its edge
// crossed a pixel centre does a pixel change).

#include <cstdint>
#include <optional>
#include <vector>

#include "gaugelib/DrawGeometry.h"

namespace VistrelFrame {

// One frame's side of the comparison.
struct FrameSide {
    const std::vector<VistrelDraw>& draws;
    // 1 for each draw without a match in the other frame (DrawMatching).
    const std::vector<uint8_t>& changed;
    // For each draw, the tiles later opaque layers of its frame hide (nullptr: none).
    const std::vector<std::shared_ptr<const std::vector<uint8_t>>>& hiddenAt;
    // This frame, whose textures are at hand: what each draw does to the pixels.
    const std::vector<Effect>* effects = nullptr;
    // The last frame, whose textures may be gone or hold other pixels now: where in its texture
    // each draw showed anything.
    const std::vector<VistrelRenderState::Shows>* shows = nullptr;
};

// The cells (kCell pixels square, row by row) in which this frame may differ from the last.
std::vector<uint8_t> ChangedCells(const Screen& screen, const FrameSide& now,
                                  const FrameSide& last);

// The box each draw from `from` on may touch (ScreenBox; none: an empty box), the draws before
// `from` given none: an underlay stands in for them.
std::vector<d3d8::Rect> DrawBoxes(const std::vector<VistrelDraw>& draws, const Screen& screen,
                                  size_t from);

// What drawing only within some rectangles costs, against drawing the frame in full. An element
// clipped to several rectangles goes to the rasteriser once for each one it reaches (elements of
// one texture that follow each other once per rectangle any of them reaches), each time costing
// about what shading kCallPixels pixels does (measured on the software rasteriser); in full it
// goes once, over its whole box. A layer goes once per rectangle too, over the part of its box
// inside each.
inline constexpr int64_t kCallPixels = 2048;
struct RegionCost {
    int64_t calls = 0;   // calls beyond one per draw
    int64_t inside = 0;  // pixels of the draws' boxes inside the rectangles
    int64_t area = 0;    // pixels of the rectangles (cleared, or the underlay drawn there)
    int64_t Pixels() const { return calls * kCallPixels + inside + area; }
};
RegionCost CostWithin(const std::vector<d3d8::Rect>& rects, const std::vector<VistrelDraw>& draws,
                      const std::vector<d3d8::Rect>& boxes, size_t from, const Screen& screen);

// The rectangles that cover the cells (of `side` pixels) marked in `dirty` and little else: runs
// of cells row by row, a gap of up to `gap` cells bridged, stacked into one rectangle while the
// runs of the next rows span the same cells. They never overlap, so a draw clipped to them draws
// each pixel once. All of the back buffer when they would spare less than a tenth of it.
std::vector<d3d8::Rect> CellRects(const std::vector<uint8_t>& dirty, uint32_t cols, uint32_t rows,
                                  uint32_t width, uint32_t height, uint32_t side, uint32_t gap);

// The rectangles within which the frame costs the least to draw (see RegionCost), from the
// changed cells; none when drawing in full costs less. `boxes`: DrawBoxes of the draws.
std::optional<std::vector<d3d8::Rect>> CheapestRects(const std::vector<uint8_t>& cells,
                                                     const std::vector<VistrelDraw>& draws,
                                                     const std::vector<d3d8::Rect>& boxes,
                                                     size_t from, const Screen& screen);

// The region to draw this frame within, and the boxes of its draws that it was worked out from.
// No rectangles: the frame is drawn in full; none at all: nothing changed.
struct Region {
    std::optional<std::vector<d3d8::Rect>> rects;
    std::vector<d3d8::Rect> boxes;
};
// `from`: the draws an underlay stands in for (they are not drawn, so they cost nothing).
Region FindRegion(const Screen& screen, const FrameSide& now, const FrameSide& last, size_t from);

}  // namespace VistrelFrame
