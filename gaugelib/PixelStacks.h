#pragma once
// Whether the few cells a region marks may show other pixels in this frame than in the last,
// judged pixel centre by pixel centre from what each frame's draws do there. The region marks a
// cell where a changed draw may change a pixel, each draw judged apart: a paint's edge that
// crossed a pixel centre under an opaque draw that holds still (the ground's edge under the
// horizon line, a ladder bar's under the aircraft symbol or the mask), or a needle's tip that
// left a pixel of a label of its own colour, change no pixel, yet were drawn on every tick of a
// steady turn.

#include <cstdint>
#include <vector>

#include "gaugelib/RedrawRegion.h"

namespace VistrelFrame {

// Unmarks the marked cells (kCell pixels square, row by row) where both frames show alike at
// every pixel centre of every one of them: looking down from the last draw, the draws that may
// touch the centre down to one that covers it opaquely for sure (or the back colour) are the
// same draws in both frames, or differ only in that last one, which gives the same colour in
// both. A draw of the last frame is judged by a texture of this frame of the same serial and
// generation, or not at all. A frame with a cell that may show otherwise is drawn anyway: the
// look stops there and leaves the cells as they are (looking on would cost the main thread
// about what it spares the rasteriser). Only where few cells are marked: where many are, the
// frame has most likely changed, and the look would cost more than it may spare. `boxes`: the
// boxes of this frame's draws `from` on (DrawBoxes).
void UnmarkIfAllShownAlike(const Screen& screen, const FrameSide& now, const FrameSide& last,
                           const std::vector<d3d8::Rect>& boxes, size_t from,
                           std::vector<uint8_t>& cells);

}  // namespace VistrelFrame
