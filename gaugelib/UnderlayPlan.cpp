// The runs of layers and the underlay of a frame.

#include "gaugelib/UnderlayPlan.h"

#include <algorithm>

namespace VistrelFrame {

namespace {

// Frames a run of draws must have led unchanged before a frame drawn in part is drawn in full to
// take an underlay after it: two at first, so that renders alternating between a new state and a
// small step judge by the shorter run of the two. An underlay so taken that is lost (a draw it
// stands in for changed) before it stood in for as many frames as its run had held asks four
// times the frames of the next, up to kMostHeldFrames; one that stood in for longer halves them. A
// slow drift moves the leading draws (an attitude's sky) a step of the sub-pixel grid every few
// frames: each underlay taken after them cost a frame drawn in full, a hundred times the few
// pixels drawn in part, and was lost two frames later.
constexpr size_t kHeldFrames = 2;
constexpr size_t kMostHeldFrames = 64;

bool IsLayer(const VistrelDraw& d) {
    return d.kind != VistrelDraw::Kind::Element;
}

// Where a new underlay would be taken with the first `still` draws holding still (0: none).
size_t TakeAt(const std::vector<VistrelDraw>& draws, const std::vector<Segment>& segments,
              size_t from, size_t still) {
    size_t at = 0;
    bool wholeLayer = false;
    for (const Segment& g : segments) {
        if (g.to > still) break;
        for (size_t k = g.from; k < g.to; ++k) wholeLayer = wholeLayer || IsLayer(draws[k]);
        if (g.to > from && wholeLayer) at = g.to;
    }
    return at == draws.size() ? 0 : at;  // nothing would follow it
}

}  // namespace

std::vector<Segment> Segments(const std::vector<VistrelDraw>& draws) {
    std::vector<Segment> segments;
    for (size_t k = 0; k < draws.size();) {
        size_t end = k;
        while (end < draws.size() && IsLayer(draws[end])) ++end;
        if (end - k >= 2) {
            segments.push_back({k, end, true});
            k = end;
        } else {
            segments.push_back({k, k + 1, false});
            ++k;
        }
    }
    return segments;
}

UnderlayPlan PlanUnderlay(const std::vector<VistrelDraw>& draws,
                          const std::vector<Segment>& segments, VistrelRenderState& st,
                          bool hadLast, bool comparable, int32_t back) {
    UnderlayPlan plan;
    size_t still = 0;
    if (comparable)
        while (still < draws.size() && still < st.lastKept.size() &&
               draws[still] == st.lastKept[still])
            ++still;
    VistrelRenderState::Underlay& under = st.underlay;
    size_t& patience = st.underlayPatience;
    bool lost = false;
    patience = std::clamp(patience, kHeldFrames, kMostHeldFrames);
    if (under.taken && under.backColor == back && under.draws.size() <= draws.size() &&
        std::equal(under.draws.begin(), under.draws.end(), draws.begin())) {
        plan.from = under.draws.size();
        ++under.uses;
    } else if (under.forced && under.backColor == back) {
        patience = under.uses < patience ? std::min(4 * patience, kMostHeldFrames)
                                         : std::max(kHeldFrames, patience / 2);
        under.forced = false;
        lost = true;
    }
    // How many draws have led the frames unchanged for the last few of them (since the last
    // underlay taken so was lost).
    auto& history = st.stillHistory;
    if (!hadLast || lost) history.clear();
    history.push_back(still);
    while (history.size() > patience) history.erase(history.begin());
    const size_t held =
        history.size() < patience ? 0 : *std::min_element(history.begin(), history.end());
    plan.takeAtAny = TakeAt(draws, segments, plan.from, still);
    plan.takeAtHeld = TakeAt(draws, segments, plan.from, held);
    return plan;
}

}  // namespace VistrelFrame
