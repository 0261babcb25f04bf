// The PFD pitch ladder's window: its rungs and numbers within a band of pitch about the
// aircraft's, the band the gauge's own attitude window leaves open.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "gaugelib/RenderState.h"

namespace glass {

namespace {

int Steps(double fromDeg, double toDeg, double delta) {
    return static_cast<int>(std::floor((toDeg - fromDeg) / delta + 0.5));
}

// The turn one step of the ring's scale gives one TicDelta, as its rebuild lays the tics out.
double StepOf(UserVistrel& g) {
    const int16_t scale = g.TicScaleID();
    if (scale < 0 || scale >= g.Scales()) return 0;
    g.ScaleID(scale);
    double span = static_cast<float>(g.ScaleStopAngle() - g.ScaleStartAngle());
    if (span < 0) span += 2 * std::numbers::pi;
    const double range = g.ScaleMaxValue() - g.ScaleMinValue();
    return range == 0 ? 0 : std::fabs(span * g.TicDelta() / range);
}

// How far across the drum the rungs of the drum rings reach, with their numbers at their own
// offsets: the width of the widest number in the ring's font either side of it. False while the
// gauge cannot measure its letters (no device yet).
bool MeasureReach(UserVistrel& g, int16_t first, PitchLadderWindow& ladder) {
    bool any = false;
    double from = 0, to = 0;
    auto take = [&](double a, double b) {
        from = any ? std::min(from, a) : a;
        to = any ? std::max(to, b) : b;
        any = true;
    };
    for (size_t r = 0; r < ladder.rings.size(); ++r) {
        const LadderRing& ring = ladder.rings[r];
        if (!ring.drum) continue;
        g.TicID(static_cast<int16_t>(first + r));
        // The tic and label quads stand at their offsets, taken off across the drum.
        const double half = (g.TicOuterRadius() - g.TicInnerRadius()) / 2;
        take(-g.TicOffset() - half, -g.TicOffset() + half);
        if (!ring.labelled) continue;
        double widest = 0;
        for (const std::string& text : ring.texts) {
            VistrelRender::Span span;
            if (!VistrelRender::CaptionSpan(g, g.TicFontID(), text, "C", 0, "", span)) return false;
            widest = std::max({widest, std::fabs(span.left), std::fabs(span.right)});
        }
        take(-g.TicLabelOffset() - widest, -g.TicLabelOffset() + widest);
    }
    ladder.acrossFrom = from;
    ladder.acrossTo = to;
    return any;
}

// The attitude window: the opening of the mask picture about the first drum's centre.
bool FindWindow(UserVistrel& g, int16_t first, PitchLadderWindow& ladder) {
    for (size_t r = 0; r < ladder.rings.size(); ++r) {
        if (!ladder.rings[r].drum) continue;
        VistrelRender::PlanePoint centre;
        if (!VistrelRender::TicCentreOnPlane(g, static_cast<int16_t>(first + r), centre))
            return false;
        const std::optional<VistrelRender::PlaneBox> box =
            VistrelRender::MaskOpeningAround(g, centre.x, centre.y);
        if (!box) return false;
        ladder.left = box->left, ladder.right = box->right;
        ladder.bottom = box->bottom, ladder.top = box->top;
        return true;
    }
    return false;
}

// Whether rung `k` of the ring as it now stands lies in the window with its numbers: both ends
// of its reach inside it, and kept by the drum's clip. Nothing where the render cannot place it.
std::optional<bool> InWindow(UserVistrel& g, int16_t tic, double k, const PitchLadderWindow& w) {
    auto inside = [&](const VistrelRender::PlanePoint& p) {
        return !p.cut && p.x >= w.left && p.x <= w.right && p.y >= w.bottom && p.y <= w.top;
    };
    VistrelRender::PlanePoint a, b;
    if (!VistrelRender::TicPointOnPlane(g, tic, k, w.acrossFrom, a) ||
        !VistrelRender::TicPointOnPlane(g, tic, k, w.acrossTo, b))
        return std::nullopt;
    return inside(a) && inside(b);
}

}  // namespace

void ClipPitchLadder(UserVistrel& g, int16_t first, int16_t last) {
    WindowState& w = Window();
    const size_t rings = static_cast<size_t>(last - first + 1);
    // Each ring as its definition gives it, taken once per gauge: the range of rungs, the turn
    // that puts its first rung in place, and the numbers.
    if (w.Ladder.gauge != &g || w.Ladder.rings.size() != rings) {
        w.Ladder = {};
        w.Ladder.gauge = &g;
        w.Ladder.rings.assign(rings, {});
        for (size_t r = 0; r < rings; ++r) {
            g.TicID(static_cast<int16_t>(first + r));
            LadderRing& ring = w.Ladder.rings[r];
            ring.startDeg = g.TicStartValue() * kRadToDeg;
            ring.stopDeg = g.TicStopValue() * kRadToDeg;
            ring.delta = g.TicDelta();
            ring.step = StepOf(g);
            ring.offset = g.TicFloatOffset();
            ring.labelled = g.TicLabel();
            ring.labels = g.TicLabels();
            ring.shownFrom = ring.startDeg;
            ring.shownTo = ring.stopDeg;
            if (!(ring.delta > 0) || ring.stopDeg <= ring.startDeg || !(ring.step > 0)) continue;
            ring.drum = g.TicON() && g.TicNormal() == 3;
            const int n = Steps(ring.startDeg, ring.stopDeg, ring.delta) + 1;
            for (int k = 0; ring.labelled && k < n; ++k)
                ring.texts.push_back(g.LabelValue(vb::Variant(static_cast<int32_t>(k))));
        }
    }
    // Sought again each cycle until found: the mask is made, and the letters measured, once
    // the gauge has a device; a gauge without a mask picture gives up at the first step.
    if (!w.Ladder.found)
        w.Ladder.found = FindWindow(g, first, w.Ladder) && MeasureReach(g, first, w.Ladder);
    for (size_t r = 0; r < rings; ++r) {
        LadderRing& ring = w.Ladder.rings[r];
        if (!ring.drum) continue;
        const int16_t tic = static_cast<int16_t>(first + r);
        g.TicID(tic);
        // The ring as it stands now begins at the first rung shown: rung k of the definition is
        // its rung k - shown.
        const int n = Steps(ring.startDeg, ring.stopDeg, ring.delta);
        const int shown = Steps(ring.startDeg, ring.shownFrom, ring.delta);
        int from = -1, to = -1;
        bool window = w.Ladder.found;
        for (int k = 0; window && k <= n; ++k) {
            const std::optional<bool> in = InWindow(g, tic, k - shown, w.Ladder);
            if (!in)
                window = false;
            else if (*in) {
                if (from < 0) from = k;
                to = k;
            }
        }
        // A gauge that gives no window shows every rung of the definition.
        if (!window) from = 0, to = n;
        if (from < 0) continue;  // none in the window: the ring stays as it is
        const double fromDeg = ring.startDeg + from * ring.delta,
                     toDeg = ring.startDeg + to * ring.delta;
        if (fromDeg == ring.shownFrom && toDeg == ring.shownTo) continue;
        ring.shownFrom = fromDeg;
        ring.shownTo = toDeg;
        // The rungs from..to only; the ring's first rung is drawn at its turn, so the turn
        // follows the first rung shown.
        g.TicStartValue(fromDeg);  // let in degrees, read in radians
        g.TicStopValue(toDeg);
        g.TicFloatOffset(ring.offset + from * ring.step);
        // A ring that names its numbers has as many as it shows.
        if (ring.labels != 0) g.TicLabels(static_cast<int16_t>(to - from + 1));
        for (int k = from; ring.labelled && k <= to; ++k)
            g.LabelValue(vb::Variant(static_cast<int32_t>(k - from)),
                         ring.texts[static_cast<size_t>(k)]);
        g.TicFlag(true);
    }
}

}  // namespace glass
