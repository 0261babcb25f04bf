#pragma once
// The matching of one frame's draws against the last one's: which draws of either have a match
// in the other (the same draw, in the same order among the matched ones). A pixel that only
// matched draws touch holds what it held; the rest, of both frames, is what changed.

#include <cstdint>
#include <vector>

#include "gaugelib/RenderState.h"

namespace VistrelFrame {

// A summary of what VistrelDraw's comparison compares, the same for draws that compare equal
// (a zero of either sign counts as one).
uint64_t Summary(const VistrelDraw& d);

// For each draw of this frame and of the last, 1 where it has no match in the other: the draws
// that lead and end both frames alike, and between them a longest common subsequence. Nothing
// between them is matched when draws repeated many times over would make too many pairs to
// compare.
struct DrawMatch {
    std::vector<uint8_t> nowChanged, lastChanged;
};
DrawMatch MatchDraws(const std::vector<VistrelDraw>& now, const std::vector<VistrelDraw>& last);

}  // namespace VistrelFrame
