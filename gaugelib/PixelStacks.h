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

// Unmarks each of the marked cells (kCell pixels square, row by row) at whose every pixel centre
// both frames show alike: looking down from the last draw, the draws that may touch the centre
// down to one that covers it opaquely for sure (or the back colour) are the same draws in both
// frames, or differ only in that last one, which gives the same colour in both. A draw of the
// last frame is judged by a texture of this frame of the same serial and generation, or not at
// all. Only where few cells are marked: a frame that changed in many places is drawn there
// anyway, and the look at each centre would cost more than it spares.
void UnmarkCellsShownAlike(const Screen& screen, const FrameSide& now, const FrameSide& last,
                           std::vector<uint8_t>& cells);

}  // namespace VistrelFrame
