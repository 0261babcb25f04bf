// The PFD pitch ladder's window: its rungs and numbers within a band of pitch about the
// aircraft's.

#include <algorithm>
#include <cmath>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"

namespace glass {

namespace {

// The sample PFD's attitude window about the attitude's centre, and where a rung's drawing
// reaches: the drum of radius 14 (15 as the camera sees its front), the numbers 3.75 either
// side of the ladder's middle and about 0.9 wide beyond that.
constexpr double kDrumRadius = 15.0;
constexpr double kRungReach = 4.65;
constexpr double kWindowHalfWidth = 8.4, kWindowTop = 8.2, kWindowBottom = -8.0;

// Whether a rung `offsetDeg` from the drum's front, turned with the bank, lies in the window
// with its numbers at both ends.
bool InWindow(double offsetDeg, double bankDeg) {
    if (std::fabs(offsetDeg) >= 90) return false;
    const double y = kDrumRadius * std::sin(offsetDeg * kDegToRad);
    const double c = std::cos(bankDeg * kDegToRad), s = std::sin(bankDeg * kDegToRad);
    for (const double x : {-kRungReach, kRungReach}) {
        const double sx = x * c + y * s, sy = -x * s + y * c;
        if (std::fabs(sx) > kWindowHalfWidth || sy > kWindowTop || sy < kWindowBottom) return false;
    }
    return true;
}

int Steps(double fromDeg, double toDeg, double delta) {
    return static_cast<int>(std::floor((toDeg - fromDeg) / delta + 0.5));
}

}  // namespace

void ClipPitchLadder(UserVistrel& g, int16_t first, int16_t last, double bankDeg) {
    WindowState& w = Window();
    const size_t rings = static_cast<size_t>(last - first + 1);
    // Each ring as its definition gives it, taken once per gauge: the range of rungs, the turn
    // that puts its first rung in place, and the numbers.
    if (w.Ladder.gauge != &g || w.Ladder.rings.size() != rings) {
        w.Ladder.gauge = &g;
        w.Ladder.rings.assign(rings, {});
        for (size_t r = 0; r < rings; ++r) {
            g.TicID(static_cast<int16_t>(first + r));
            LadderRing& ring = w.Ladder.rings[r];
            ring.startDeg = g.TicStartValue() * kRadToDeg;
            ring.stopDeg = g.TicStopValue() * kRadToDeg;
            ring.delta = g.TicDelta();
            ring.offset = g.TicFloatOffset();
            ring.labelled = g.TicLabel();
            ring.labels = g.TicLabels();
            ring.shownFrom = ring.startDeg;
            ring.shownTo = ring.stopDeg;
            if (!(ring.delta > 0) || ring.stopDeg <= ring.startDeg) continue;
            const int n = Steps(ring.startDeg, ring.stopDeg, ring.delta) + 1;
            for (int k = 0; ring.labelled && k < n; ++k)
                ring.texts.push_back(g.LabelValue(vb::Variant(static_cast<int32_t>(k))));
        }
    }
    for (size_t r = 0; r < rings; ++r) {
        LadderRing& ring = w.Ladder.rings[r];
        if (!(ring.delta > 0) || ring.stopDeg <= ring.startDeg) continue;
        g.TicID(static_cast<int16_t>(first + r));
        // The ring turns with the pitch: a rung of value v stands v + turn from the front. The
        // rungs shown run from the first to the last in the window.
        const double turn = g.TicValue();
        const int n = Steps(ring.startDeg, ring.stopDeg, ring.delta);
        int from = -1, to = -1;
        for (int k = 0; k <= n; ++k)
            if (InWindow(ring.startDeg + k * ring.delta + turn, bankDeg)) {
                if (from < 0) from = k;
                to = k;
            }
        if (from < 0) continue;  // none in the window: the ring stays as it is
        const double fromDeg = ring.startDeg + from * ring.delta, toDeg = ring.startDeg + to * ring.delta;
        if (fromDeg == ring.shownFrom && toDeg == ring.shownTo) continue;
        ring.shownFrom = fromDeg;
        ring.shownTo = toDeg;
        // The rungs from..to only; the ring's first rung is drawn at its turn, so the turn
        // follows the first rung shown.
        g.TicStartValue(fromDeg);  // let in degrees, read in radians
        g.TicStopValue(toDeg);
        g.TicFloatOffset(ring.offset + (fromDeg - ring.startDeg) * kDegToRad);
        // A ring that names its numbers has as many as it shows.
        if (ring.labels != 0) g.TicLabels(static_cast<int16_t>(to - from + 1));
        for (int k = from; ring.labelled && k <= to; ++k)
            g.LabelValue(vb::Variant(static_cast<int32_t>(k - from)), ring.texts[static_cast<size_t>(k)]);
        g.TicFlag(true);
    }
}

}  // namespace glass
