// The runs of layers and the underlay of a frame.

#include "gaugelib/UnderlayPlan.h"

#include <algorithm>

namespace VistrelFrame {

namespace {

// Frames a run of draws must have led unchanged before a frame drawn in part is drawn in full to
// take an underlay after it: two, so that renders alternating between a new state and a small
// step judge by the shorter run of the two.
constexpr size_t kHeldFrames = 2;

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
    const VistrelRenderState::Underlay& under = st.underlay;
    if (under.taken && under.backColor == back && under.draws.size() <= draws.size() &&
        std::equal(under.draws.begin(), under.draws.end(), draws.begin()))
        plan.from = under.draws.size();
    // How many draws have led the frames unchanged for the last few of them.
    auto& history = st.stillHistory;
    if (!hadLast) history.clear();
    history.push_back(still);
    if (history.size() > kHeldFrames) history.erase(history.begin());
    const size_t held =
        history.size() < kHeldFrames ? 0 : *std::min_element(history.begin(), history.end());
    plan.takeAtAny = TakeAt(draws, segments, plan.from, still);
    plan.takeAtHeld = TakeAt(draws, segments, plan.from, held);
    return plan;
}

}  // namespace VistrelFrame
