#pragma once
// The parts of a frame that stand in for draws: the runs of full-gauge layers that are composed
// into one off-screen layer once they hold still, and the underlay, a copy of the back buffer
// after the draws that lead the frame unchanged, drawn in their place while they keep still.

#include <cstddef>
#include <vector>

#include "gaugelib/RenderState.h"

namespace VistrelFrame {

// The kept draws in segments: single draws, and runs of two or more full-gauge layers that stand
// together (`run`).
struct Segment {
    size_t from, to;
    bool run;
};
std::vector<Segment> Segments(const std::vector<VistrelDraw>& draws);

// Which draws the underlay in use stands in for, and where a new one would be taken.
struct UnderlayPlan {
    size_t from = 0;        // the underlay in use stands in for the draws before this one
    size_t takeAtAny = 0;   // where one would be taken after the draws that held still (0: none)
    // Where a frame drawn in part is drawn in full to take one, after the draws that held still
    // for the last few frames (0: none).
    size_t takeAtHeld = 0;
};

// The draws that lead this frame as they led the last one held still; the underlay stands in for
// the draws it was taken after while they lead the frame. A new underlay is taken after still
// draws (at the end of a segment), when it would stand in for more than the one in use and for at
// least one full-gauge layer: a copy costs about what drawing one such layer does, while small
// draws cost less than a copy. `comparable`: the last frame's kept draws are this frame's base
// (drawn in full, the same background); `hadLast`: there was a last frame at all. Keeps the
// history of draws held still in `st`.
UnderlayPlan PlanUnderlay(const std::vector<VistrelDraw>& draws,
                          const std::vector<Segment>& segments, VistrelRenderState& st,
                          bool hadLast, bool comparable, int32_t back);

}  // namespace VistrelFrame
