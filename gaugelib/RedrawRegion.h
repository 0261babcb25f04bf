#pragma once
// Where a frame differs from the last one, as pure functions of the two frames' draws: the cells
// of the back buffer that a draw of either frame without a match in the other may change, and the
// rectangles within which drawing the frame costs the least (RegionRects). Elsewhere the back
// buffer already holds this frame's pixels.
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
#include "gaugelib/RegionRects.h"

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

// The region to draw this frame within, and the boxes of its draws that it was worked out from.
// No rectangles: the frame is drawn in full; none at all: nothing changed.
struct Region {
    std::optional<std::vector<d3d8::Rect>> rects;
    std::vector<d3d8::Rect> boxes;
};
// `from`: the draws an underlay stands in for (they are not drawn, so they cost nothing).
Region FindRegion(const Screen& screen, const FrameSide& now, const FrameSide& last, size_t from);

}  // namespace VistrelFrame
