#pragma once
// The choice of the rectangles a frame is drawn within, from the cells in which it may differ
// from the last one (RedrawRegion): runs of changed cells on grids of cells and tiles, and the
// cost of drawing within them against drawing the frame in full.

#include <cstdint>
#include <optional>
#include <vector>

#include "gaugelib/DrawGeometry.h"

namespace VistrelFrame {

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

// Whether drawing a frame in full, where it would be drawn within `rects`, to take an underlay
// after the draws before `takeAt` pays within `frames` frames drawn within rectangles like them:
// what the underlay spares each of them (the draws it stands in for, their pixels within the
// rectangles and their calls) against what drawing in full costs beyond them.
bool UnderlayPays(const std::vector<d3d8::Rect>& rects, const std::vector<VistrelDraw>& draws,
                  const std::vector<d3d8::Rect>& boxes, size_t from, size_t takeAt, size_t frames,
                  const Screen& screen);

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

}  // namespace VistrelFrame
