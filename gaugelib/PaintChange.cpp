// Where the pixel centres a paint covers differ between two frames, each quad judged against its
// edges as the rasteriser draws it (PaintChange), and one quad of paint judged at single pixel
// centres (PaintEdges).

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "gaugelib/DrawCoverage.h"

namespace VistrelFrame {

namespace {

// The grid steps from the origin a corner worked out exactly may lie (a million pixels): an
// edge's products stay within 64 bits.
constexpr int64_t kMostSteps = int64_t(1) << 26;

// The part of a quad the rasteriser draws, as the half-planes inside its edges (c * x + e * y +
// f: the signed distance in pixels, positive inside), over the rows of pixel centres it may reach:
// the quad cut to the depth range (z from 0 to w), a convex polygon of up to 6 edges.
struct Edges {
    static constexpr int kMost = 8;
    double c[kMost], e[kMost], f[kMost], inv[kMost];  // inv: 1 / c, or 0 where c is 0
    int n = 0;
    // An edge between corners on the grid within the back buffer, in whole steps of the grid (a
    // pixel centre at (x, y) lies ic * x + ie * y + ifs steps squared inside it), judged without
    // a margin.
    bool exact[kMost];
    int64_t ic[kMost], ie[kMost], ifs[kMost];
    // An exact edge's bound on the row at hand, carried from row to row: the quotient of its
    // steps by its slope (rounded down) and what is left, and what one row down adds to each. A
    // quad's rows are taken one after another, so a division is made only on its first.
    int64_t bound[kMost], left[kMost], rowBound[kMost], rowLeft[kMost];
    int32_t boundY = INT32_MIN;  // the row `bound` holds
    // The same edges, where every one is judged in whole steps, sorted for the rows' loop: those
    // that bound the row's centres from the left and from the right (with their slope), and the
    // level ones, which bound the rows alone.
    struct Slope {
        int64_t bound, left, rowBound, rowLeft, by, ie, ifs;
        bool fromLeft;
    };
    Slope slopes[kMost];
    int nSlopes = 0, nLevel = 0;
    int64_t levelE[kMost], levelF[kMost];
    bool allExact = false;
    // Its bounds on the row last looked at (SpansOf): the centres it may reach and those inside
    // it for sure, whole columns before the clip.
    int32_t spanY = INT32_MIN;
    bool spanAny = false;
    int64_t aOut = 0, bOut = 0, aIn = 0, bIn = 0;
    // The quad of the other frame in the same place of its paint's order, where there is one.
    const Edges* partner = nullptr;
    double edgeMargin[kMost];  // for an edge not judged in whole steps
    int32_t y0, y1;
    const std::vector<d3d8::Rect>* clip;
    bool now;  // a quad of this frame (or of the last)
};

// Whether a screen position lies on the grid the corners are put on (VistrelRender::kPixelGrid
// steps a pixel), up to the roundings of single precision, and near enough for its edges to be
// worked out in whole steps of 64 bits.
// `whole`: the nearest whole step.
bool OnGrid(double v, double& whole) {
    const double steps = v * VistrelRender::kPixelGrid;
    whole = std::nearbyint(steps);
    return std::fabs(steps) < double(kMostSteps) && std::fabs(steps - whole) < 1.0 / 64;
}

// Whole quotients rounded down and up, for a divisor above 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b != 0 && a < 0);
}
int64_t CeilDiv(int64_t a, int64_t b) {
    return a / b + (a % b != 0 && a > 0);
}

// A convex polygon in clip space: a quad cut by two planes has at most six corners.
struct ClipRing {
    static constexpr size_t kMost = 8;
    Clip p[kMost];
    size_t n = 0;
};

// The quad's corners in clip space, in their order round it, cut by the planes z >= 0 and
// z <= w; false when nothing is left.
bool CutToDepth(const VistrelDraw& d, const d3d8::Matrix& m, ClipRing& out) {
    const int ring[4] = {0, 1, 3, 2};
    ClipRing in;
    for (int k : ring) in.p[in.n++] = ToClip(d.v[k], m);
    for (int plane = 0; plane < 2; ++plane) {
        auto distance = [plane](const Clip& p) { return plane == 0 ? p.z : p.w - p.z; };
        out.n = 0;
        for (size_t k = 0; k < in.n; ++k) {
            const Clip& a = in.p[k];
            const Clip& b = in.p[(k + 1) % in.n];
            const double da = distance(a), db = distance(b);
            if (da >= 0) out.p[out.n++] = a;
            if ((da >= 0) != (db >= 0)) {
                const float t = float(da / (da - db));
                out.p[out.n++] = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y),
                                  a.z + t * (b.z - a.z), a.w + t * (b.w - a.w)};
            }
        }
        std::swap(in, out);
        if (in.n == 0) return false;
    }
    out = in;
    return true;
}

// What the rasteriser draws of the quad, as its edges: false when that cannot be told by edges
// (behind the eye, not convex on the screen); true with no edges when it draws nothing (cut away,
// of no area, or facing the way the cull mode leaves out).
bool EdgesOf(const VistrelDraw& d, const Screen& screen, const PaintMargins& margins,
             ClipMatrix& matrix, Edges& q) {
    q.n = q.nSlopes = q.nLevel = 0;
    q.allExact = false;
    q.y0 = 1, q.y1 = 0;
    q.clip = d.clip ? d.clip.get() : nullptr;
    ClipRing ring;
    if (!CutToDepth(d, matrix.Of(d, screen.view), ring)) return true;
    const Clip* cut = ring.p;
    const size_t n = ring.n;
    double sx[Edges::kMost], sy[Edges::kMost];
    for (size_t k = 0; k < n; ++k) {
        if (!(cut[k].w > 0.0f)) return false;
        sx[k] = (cut[k].x / cut[k].w + 1.0) / 2.0 * screen.width;
        sy[k] = (1.0 - cut[k].y / cut[k].w) / 2.0 * screen.height;
        if (!std::isfinite(sx[k]) || !std::isfinite(sy[k])) return false;
    }
    // Corners on the grid lie on the rasteriser's own sub-pixel steps: only the roundings of
    // the transforms part where it puts them from where they fall here.
    bool onGrid = n == 4;
    double wx[Edges::kMost], wy[Edges::kMost];
    for (size_t k = 0; k < n && onGrid; ++k)
        onGrid = OnGrid(sx[k], wx[k]) && OnGrid(sy[k], wy[k]);
    double area = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t b = (k + 1) % n;
        area += sx[k] * sy[b] - sx[b] * sy[k];
    }
    // Screen y runs down: a clockwise polygon has a positive area.
    if (area == 0.0 || (screen.cull == d3d8::D3DCULL_CCW && area < 0) ||
        (screen.cull == d3d8::D3DCULL_CW && area > 0))
        return true;
    const double sign = area > 0 ? 1.0 : -1.0;
    for (size_t k = 0; k < n; ++k) {
        const size_t b = (k + 1) % n, c = (k + 2) % n;
        const double t = (sx[b] - sx[k]) * (sy[c] - sy[b]) - (sy[b] - sy[k]) * (sx[c] - sx[b]);
        if (sign * t < 0) return false;
    }
    // On the grid, the rasteriser's corners are the grid's points themselves (the roundings of
    // the transforms are far below the half step of its own it rounds them to), and whether a
    // pixel centre lies inside an edge is worked out as it does, in whole steps: only a centre on
    // an edge is left to its rule of ties.
    int64_t gx[Edges::kMost], gy[Edges::kMost];
    // A quad that reaches beyond where the device draws edges from their corners is cut to it
    // on the way: an edge between two corners within it is drawn from those corners, one that
    // leaves it from a corner of the cut, rounded to a step of the rasteriser's own off its line.
    const d3d8::Rect& uncut = screen.uncut;
    bool inside[Edges::kMost];
    for (size_t k = 0; k < n; ++k)
        inside[k] = onGrid && sx[k] >= uncut.left && sx[k] <= uncut.right - 1.0 &&
                    sy[k] >= uncut.top && sy[k] <= uncut.bottom - 1.0;
    if (onGrid) {
        for (size_t k = 0; k < n; ++k) {
            gx[k] = int64_t(wx[k]);
            gy[k] = int64_t(wy[k]);
        }
    }
    const int64_t steps = VistrelRender::kPixelGrid;
    for (size_t k = 0; k < n; ++k) {
        const size_t b = (k + 1) % n;
        const double ex = sx[b] - sx[k], ey = sy[b] - sy[k];
        // An edge judged in whole steps needs no length (most of them).
        const bool exact = inside[k] && inside[b];
        const double len = exact ? 0.0 : std::hypot(ex, ey);
        if (onGrid ? gx[b] == gx[k] && gy[b] == gy[k] : !(len > 0))
            continue;  // corners that fell together
        const int i = q.n++;
        q.exact[i] = exact;
        q.edgeMargin[i] = !onGrid ? margins.any : q.exact[i] ? 0.0 : margins.cut;
        if (!exact) {
            q.c[i] = -sign * ey / len;
            q.e[i] = sign * ex / len;
            q.f[i] = sign * (ey * sx[k] - ex * sy[k]) / len;
            q.inv[i] = q.c[i] != 0.0 ? 1.0 / q.c[i] : 0.0;
        }
        if (q.exact[i]) {
            const int64_t s = sign > 0 ? 1 : -1, dx = gx[b] - gx[k], dy = gy[b] - gy[k];
            q.ic[i] = -s * steps * dy;
            q.ie[i] = s * steps * dx;
            q.ifs[i] = s * (dy * gx[k] - dx * gy[k]);
            if (q.ic[i] != 0) {
                const int64_t by = q.ic[i] > 0 ? q.ic[i] : -q.ic[i];
                const int64_t down = q.ic[i] > 0 ? -q.ie[i] : q.ie[i];
                q.rowBound[i] = FloorDiv(down, by);
                q.rowLeft[i] = down - q.rowBound[i] * by;
            }
        }
    }
    if (q.n < 3) {
        q.n = 0;
        return true;
    }
    q.allExact = std::all_of(q.exact, q.exact + q.n, [](bool b) { return b; });
    if (q.allExact) {
        for (int i = 0; i < q.n; ++i) {
            if (q.ic[i] == 0) {
                q.levelE[q.nLevel] = q.ie[i];
                q.levelF[q.nLevel++] = q.ifs[i];
                continue;
            }
            Edges::Slope& e = q.slopes[q.nSlopes++];
            e = {0, 0, q.rowBound[i], q.rowLeft[i], q.ic[i] > 0 ? q.ic[i] : -q.ic[i], q.ie[i],
                 q.ifs[i], q.ic[i] > 0};
        }
    }
    double top = sy[0], bottom = sy[0];
    for (size_t k = 1; k < n; ++k) top = std::min(top, sy[k]), bottom = std::max(bottom, sy[k]);
    if (onGrid) {
        // A corner of the cut may lie a step of the grid beyond the corners' rows.
        int64_t gTop = gy[0], gBottom = gy[0];
        for (size_t k = 1; k < n; ++k)
            gTop = std::min(gTop, gy[k]), gBottom = std::max(gBottom, gy[k]);
        const int64_t slack = std::all_of(inside, inside + n, [](bool b) { return b; }) ? 0 : 1;
        q.y0 = int32_t(std::clamp<int64_t>(CeilDiv(gTop - slack, steps), 0, screen.height));
        q.y1 = int32_t(
            std::clamp<int64_t>(FloorDiv(gBottom + slack, steps), -1, int64_t(screen.height) - 1));
        return true;
    }
    q.y0 = int32_t(std::max(0.0, std::ceil(top - margins.any)));
    q.y1 = int32_t(std::min(double(screen.height) - 1, std::floor(bottom + margins.any)));
    return true;
}

// A row of pixel centres as bits, 64 to a word, a cell to a byte of it.
using Word = uint64_t;
constexpr uint32_t kWordBits = 64;
static_assert(kCell == 8, "a cell is a byte of a row's bits");

// Sets the bits of pixel centres a..b (a <= b) of a row.
void Fill(Word* bits, int32_t a, int32_t b) {
    const auto wa = uint32_t(a) / kWordBits, wb = uint32_t(b) / kWordBits;
    const Word first = ~Word(0) << (uint32_t(a) % kWordBits);
    const Word last = ~Word(0) >> (kWordBits - 1 - uint32_t(b) % kWordBits);
    if (wa == wb) {
        bits[wa] |= first & last;
        return;
    }
    bits[wa] |= first;
    // Stored one by one: the compiler would make a call of a loop that fills the words, which
    // costs more than the dozen of them a row holds, and leaves the next quad's read of them
    // waiting for its wide stores.
    volatile Word* whole = bits;
    for (uint32_t w = wa + 1; w < wb; ++w) whole[w] = ~Word(0);
    bits[wb] |= last;
}

// The words a row's bits were set in: only those are combined and cleared.
struct Touched {
    uint32_t lo = UINT32_MAX, hi = 0;
    bool Any() const { return lo <= hi; }
    void Add(int32_t a, int32_t b) {
        lo = std::min(lo, uint32_t(a) / kWordBits);
        hi = std::max(hi, uint32_t(b) / kWordBits);
    }
};

// The pixel centres of a row that are looked at: within the back buffer, and where the tiles
// later layers hide need no look, within the first and the last tile of the row they leave open.
struct Columns {
    int32_t lo, hi;
};

// Sets the pixel centres a..b of row y (clipped to the columns looked at and to the quad's clip).
inline void AddSpan(const Edges& q, int32_t y, int64_t a, int64_t b, Columns cols, Word* bits,
                    Touched& touched) {
    const auto xa = int32_t(std::clamp<int64_t>(a, cols.lo, int64_t(cols.hi) + 1));
    const auto xb = int32_t(std::clamp<int64_t>(b, int64_t(cols.lo) - 1, cols.hi));
    if (xa > xb) return;
    if (!q.clip) {
        Fill(bits, xa, xb);
        touched.Add(xa, xb);
        return;
    }
    for (const d3d8::Rect& r : *q.clip)
        if (r.top <= y && y < r.bottom) {
            const int32_t l = std::max(xa, r.left), h = std::min(xb, r.right - 1);
            if (l <= h) {
                Fill(bits, l, h);
                touched.Add(l, h);
            }
        }
}

// The first and the last pixel centre strictly beyond a bound of an edge not judged in whole
// steps, as a whole column (bounds brought to just beyond the back buffer first, so that the
// whole parts are those of floor and ceil and stay within range).
int64_t FirstAfter(double lo, uint32_t width) {
    lo = std::clamp(lo, -1.0, double(width));
    auto x = int64_t(lo);
    if (double(x) > lo) --x;  // floor
    return x + 1;
}
int64_t LastBefore(double hi, uint32_t width) {
    hi = std::clamp(hi, -1.0, double(width));
    auto x = int64_t(hi);
    if (double(x) < hi) ++x;  // ceil
    return x - 1;
}

// The bounds of row y (see SpansOf) for a quad whose every edge is judged in whole steps (most of
// them): the level edges bound the rows, the others are carried from row to row. False where the
// row lies beyond a level edge.
bool ExactSpansOf(Edges& q, int32_t y) {
    constexpr int64_t kNone = int64_t(1) << 40;  // beyond any back buffer
    int64_t aOut = -kNone, bOut = kNone, aIn = -kNone, bIn = kNone;
    for (int k = 0; k < q.nLevel; ++k) {
        const int64_t rest = q.levelE[k] * y + q.levelF[k];
        if (rest < 0) {
            q.boundY = INT32_MIN;  // its edges were not carried to this row
            return false;
        }
        if (rest == 0) aIn = kNone;  // on the edge throughout
    }
    const bool next = q.boundY != INT32_MIN && y == q.boundY + 1;
    const bool fresh = !next && y != q.boundY;
    q.boundY = y;
    for (int k = 0; k < q.nSlopes; ++k) {
        Edges::Slope& e = q.slopes[k];
        if (fresh) {
            const int64_t rest = e.ie * y + e.ifs, steps = e.fromLeft ? -rest : rest;
            e.bound = FloorDiv(steps, e.by);
            e.left = steps - e.bound * e.by;
        } else if (next) {
            const int64_t left = e.left + e.rowLeft;
            const int64_t carry = left >= e.by;
            e.bound += e.rowBound + carry;
            e.left = left - carry * e.by;
        }
        const int64_t floor = e.bound, ceil = floor + (e.left != 0);
        if (e.fromLeft) {
            aOut = std::max(aOut, ceil);
            aIn = std::max(aIn, floor + 1);
        } else {
            bOut = std::min(bOut, floor);
            bIn = std::min(bIn, ceil - 1);
        }
    }
    q.aOut = aOut, q.bOut = bOut, q.aIn = aIn, q.bIn = bIn;
    return true;
}

// The same for any quad.
bool Bounds(Edges& q, int32_t y, uint32_t width) {
    if (q.allExact) return ExactSpansOf(q, y);
    constexpr int64_t kNone = int64_t(1) << 40;  // beyond any back buffer
    int64_t aOut = -kNone, bOut = kNone, aIn = -kNone, bIn = kNone;
    const bool next = q.boundY != INT32_MIN && y == q.boundY + 1;
    const bool fresh = !next && y != q.boundY;
    q.boundY = y;
    for (int k = 0; k < q.n; ++k) {
        if (q.exact[k]) {
            // Inside the edge, or on it (its rule of ties decides): the first or last such
            // centre, whole (a centre on the bound counts to the outer span only).
            const int64_t c = q.ic[k];
            if (c == 0) {
                const int64_t rest = q.ie[k] * y + q.ifs[k];
                if (rest < 0) {
                    q.boundY = INT32_MIN;  // the edges after this one were not carried
                    return false;
                }
                if (rest == 0) aIn = kNone;  // on the edge throughout
                continue;
            }
            // The steps the edge's bound lies from x = 0, over the slope: floor and ceiling.
            const int64_t by = c > 0 ? c : -c;
            if (fresh) {
                const int64_t rest = q.ie[k] * y + q.ifs[k], steps = c > 0 ? -rest : rest;
                q.bound[k] = FloorDiv(steps, by);
                q.left[k] = steps - q.bound[k] * by;
            } else if (next) {
                // What is left stays below the slope: one carry at most, taken without a
                // branch (which way it goes changes from row to row along the edge).
                const int64_t left = q.left[k] + q.rowLeft[k];
                const int64_t carry = left >= by;
                q.bound[k] += q.rowBound[k] + carry;
                q.left[k] = left - carry * by;
            }
            const int64_t floor = q.bound[k], ceil = floor + (q.left[k] != 0);
            if (c > 0) {
                aOut = std::max(aOut, ceil);
                aIn = std::max(aIn, floor + 1);
            } else {
                bOut = std::min(bOut, floor);
                bIn = std::min(bIn, ceil - 1);
            }
            continue;
        }
        const double rest = q.e[k] * y + q.f[k], margin = q.edgeMargin[k];
        if (q.c[k] == 0.0) {
            if (rest <= -margin) {
                q.boundY = INT32_MIN;
                return false;
            }
            if (rest <= margin) aIn = kNone;  // nothing inside by the margin
        } else if (q.c[k] > 0) {
            aOut = std::max(aOut, FirstAfter((-margin - rest) * q.inv[k], width));
            aIn = std::max(aIn, FirstAfter((margin - rest) * q.inv[k], width));
        } else {
            bOut = std::min(bOut, LastBefore((-margin - rest) * q.inv[k], width));
            bIn = std::min(bIn, LastBefore((margin - rest) * q.inv[k], width));
        }
    }
    q.aOut = aOut, q.bOut = bOut, q.aIn = aIn, q.bIn = bIn;
    return true;
}

// The pixel centres of row y inside every edge of the quad for sure (`inner`: in whole steps, or
// by more than the edge's margin) and those it may reach (`outer`): the bounds, kept as the
// first and last whole centre each edge leaves in, so that an edge judged in whole steps needs
// no rounding at all.
void SpansOf(Edges& q, int32_t y, uint32_t width) {
    q.spanY = y;
    q.spanAny = Bounds(q, y, width);
}

// Whether a quad's row gives what its partner's gives and every centre it may reach lies inside
// it for sure: where each quad of a row is so, the paint covers the same centres in both frames
// there (the others' spans are the same too) and none is left to the rule of ties, so the row
// changes nothing (most rows of a paint that moved a step of the grid).
bool SameAsPartner(const Edges& q) {
    const Edges* p = q.partner;
    if (!p || p->spanY != q.spanY || p->spanAny != q.spanAny || p->clip != q.clip) return false;
    if (!q.spanAny) return true;
    return q.aOut == p->aOut && q.bOut == p->bOut && q.aIn == p->aIn && q.bIn == p->bIn &&
           q.aOut == q.aIn && q.bOut == q.bIn;
}

}  // namespace

bool PaintChange(const std::vector<const VistrelDraw*>& now,
                 const std::vector<const VistrelDraw*>& last, const Screen& screen,
                 const PaintMargins& margins, const std::vector<uint8_t>* hidden,
                 std::vector<uint8_t>& changed, std::vector<uint32_t>* reach) {
    if (reach) reach->clear();
    // Kept from call to call: a frame judges many groups of paint, each with few quads.
    struct Scratch {
        std::vector<Edges> quads;
        std::vector<Edges*> byRow, active;
        // The row at hand: what the quads may reach, what those of each frame cover for sure;
        // over the cell row at hand: what may differ, and what the paint may reach.
        std::vector<Word> outer, innerNow, innerLast, differ, reached;
        std::vector<Columns> open;  // by tile row, where the hidden tiles need no look
        std::vector<int> at;
        ClipMatrix matrix;
    };
    thread_local Scratch scratch;
    std::vector<Edges>& quads = scratch.quads;
    quads.clear();
    quads.reserve(now.size() + last.size());  // partners point into it
    // Where each of this frame's quads has its partner in the last, in the same place of the
    // paint's order.
    std::vector<int>& at = scratch.at;
    at.assign(now.size(), -1);
    for (const std::vector<const VistrelDraw*>* side : {&now, &last})
        for (size_t k = 0; k < side->size(); ++k) {
            Edges& q = quads.emplace_back();
            if (!EdgesOf(*(*side)[k], screen, margins, scratch.matrix, q)) return false;
            q.now = side == &now;
            if (q.n == 0 || q.y0 > q.y1) {
                quads.pop_back();
                continue;
            }
            if (q.now) at[k] = int(quads.size() - 1);
            if (!q.now && now.size() == last.size() && at[k] >= 0) {
                q.partner = &quads[size_t(at[k])];
                quads[size_t(at[k])].partner = &q;
            }
        }
    // The quads by their first rows, those that cross the row at hand kept apart.
    std::vector<Edges*>& byRow = scratch.byRow;
    byRow.clear();
    for (Edges& q : quads) byRow.push_back(&q);
    std::sort(byRow.begin(), byRow.end(), [](const Edges* l, const Edges* r) { return l->y0 < r->y0; });
    std::vector<Edges*>& active = scratch.active;
    active.clear();
    size_t next = 0;
    const size_t words = (size_t(screen.width) + kWordBits - 1) / kWordBits;
    for (std::vector<Word>* bits : {&scratch.outer, &scratch.innerNow, &scratch.innerLast,
                                    &scratch.differ, &scratch.reached})
        bits->assign(words, 0);
    Word *outer = scratch.outer.data(), *innerNow = scratch.innerNow.data(),
         *innerLast = scratch.innerLast.data(), *differ = scratch.differ.data(),
         *reached = scratch.reached.data();
    // The cells the paint may touch on the cell row at hand and those that may differ: gathered
    // over its rows of pixels and handed over once it is done, so that `reach` comes out in order.
    Touched gathered;
    uint32_t reachCy = 0;
    // Where no cell's reach is asked for, the pixel centres of hidden tiles need no look: a row
    // is looked at from the first tile it leaves open to the last (found for each tile row when
    // the quads first reach it).
    const bool skipHidden = hidden && !reach;
    constexpr Columns kUnknown{INT32_MAX, INT32_MIN};
    if (skipHidden) scratch.open.assign(screen.rows, kUnknown);
    auto columnsOf = [&](int32_t y) -> Columns {
        const Columns whole{0, int32_t(screen.width) - 1};
        if (!skipHidden) return whole;
        const uint32_t ty = uint32_t(y) / kTile;
        Columns& c = scratch.open[ty];
        if (c.lo == kUnknown.lo && c.hi == kUnknown.hi) {
            const uint8_t* row = hidden->data() + size_t(ty) * screen.cols;
            uint32_t lo = 0, hi = screen.cols;
            while (lo < screen.cols && row[lo]) ++lo;
            while (hi > lo && row[hi - 1]) --hi;
            c = lo < hi ? Columns{int32_t(lo * kTile),
                                  std::min(whole.hi, int32_t(hi * kTile) - 1)}
                        : Columns{0, -1};
        }
        return c;
    };
    auto handOver = [&] {
        const size_t row = size_t(reachCy) * screen.cellCols;
        const size_t tileRow = size_t(reachCy / kCellsPerTile) * screen.cols;
        for (uint32_t w = gathered.lo; w <= gathered.hi; ++w) {
            for (Word r = reached[w], d = differ[w]; r != 0;) {
                const auto bit = uint32_t(std::countr_zero(r));
                const uint32_t cx = w * (kWordBits / kCell) + bit / kCell;
                if (reach) reach->push_back(uint32_t(row + cx));
                if ((d >> (bit / kCell * kCell)) & 0xFF) {
                    if (!hidden || !(*hidden)[tileRow + cx / kCellsPerTile]) changed[row + cx] = 1;
                }
                r &= ~(Word(0xFF) << (bit / kCell * kCell));
            }
            reached[w] = differ[w] = 0;
        }
        gathered = {};
    };
    for (int32_t y = byRow.empty() ? 0 : byRow.front()->y0; next < byRow.size() || !active.empty();
         ++y) {
        if (active.empty()) y = std::max(y, byRow[next]->y0);  // to the next quad's first row
        while (next < byRow.size() && byRow[next]->y0 <= y) active.push_back(byRow[next++]);
        std::erase_if(active, [y](const Edges* q) { return q->y1 < y; });
        if (active.empty()) continue;  // past the last quad's rows
        const Columns cols = columnsOf(y);
        if (cols.lo > cols.hi) continue;  // every tile of the row hidden
        for (Edges* q : active) SpansOf(*q, y, screen.width);
        if (!reach && std::all_of(active.begin(), active.end(),
                                  [](const Edges* q) { return SameAsPartner(*q); }))
            continue;
        Touched touched;
        for (const Edges* q : active) {
            if (!q->spanAny) continue;
            AddSpan(*q, y, q->aOut, q->bOut, cols, outer, touched);
            AddSpan(*q, y, q->aIn, q->bIn, cols, q->now ? innerNow : innerLast, touched);
        }
        if (!touched.Any()) continue;
        // What may be covered in either frame, less what is covered for sure in both: a pixel
        // there may hold the paint in one frame and not in the other.
        const uint32_t cy = uint32_t(y) / kCell;
        if (cy != reachCy && gathered.Any()) handOver();
        reachCy = cy;
        for (uint32_t w = touched.lo; w <= touched.hi; ++w) {
            differ[w] |= outer[w] & ~(innerNow[w] & innerLast[w]);
            reached[w] |= outer[w];
            outer[w] = innerNow[w] = innerLast[w] = 0;
        }
        gathered.lo = std::min(gathered.lo, touched.lo);
        gathered.hi = std::max(gathered.hi, touched.hi);
    }
    if (gathered.Any()) handOver();
    return true;
}

namespace {

// A quad of paint with the bounds of the rows last asked about, a row of each eight apart (a
// cell's rows).
struct PaintQuad : Edges {
    struct Row {
        int32_t y = INT32_MIN;
        bool any = false;
        int64_t aOut = 0, bOut = 0, aIn = 0, bIn = 0;
    };
    Row rows[8];
    ClipMatrix matrix;  // kept from quad to quad: a cell's draws mostly share their transforms
};

}  // namespace

bool PaintEdges::Set(const VistrelDraw& d, const Screen& screen, const PaintMargins& margins) {
    if (!quad_) quad_ = std::make_shared<PaintQuad>();
    auto& q = *static_cast<PaintQuad*>(quad_.get());
    width_ = screen.width;
    q.boundY = INT32_MIN;  // no row's bounds carried yet
    for (PaintQuad::Row& r : q.rows) r.y = INT32_MIN;
    return EdgesOf(d, screen, margins, q.matrix, q);
}

Cover PaintEdges::Over(int32_t x0, int32_t x1, int32_t y) {
    auto& q = *static_cast<PaintQuad*>(quad_.get());
    if (q.n == 0 || y < q.y0 || y > q.y1) return Cover::Clear;
    PaintQuad::Row& r = q.rows[uint32_t(y) % 8];
    if (r.y != y) {
        SpansOf(q, y, width_);
        r = {y, q.spanAny, q.aOut, q.bOut, q.aIn, q.bIn};
    }
    if (!r.any) return Cover::Clear;
    // The bounds within the back buffer, and within each of the clip's rectangles on the row:
    // the centres must lie inside one of them for sure to be covered for sure.
    const int64_t last = int64_t(width_) - 1;
    const int64_t oa = std::max<int64_t>(r.aOut, 0), ob = std::min(r.bOut, last);
    const int64_t ia = std::max<int64_t>(r.aIn, 0), ib = std::min(r.bIn, last);
    if (!q.clip) {
        if (ia <= x0 && x1 <= ib) return Cover::Opaque;
        return oa <= ob && oa <= x1 && x0 <= ob ? Cover::Part : Cover::Clear;
    }
    bool part = false;
    for (const d3d8::Rect& c : *q.clip) {
        if (y < c.top || y >= c.bottom) continue;
        if (std::max<int64_t>(ia, c.left) <= x0 && x1 <= std::min<int64_t>(ib, c.right - 1))
            return Cover::Opaque;
        const int64_t lo = std::max<int64_t>(oa, c.left), hi = std::min<int64_t>(ob, c.right - 1);
        part = part || (lo <= hi && lo <= x1 && x0 <= hi);
    }
    return part ? Cover::Part : Cover::Clear;
}

}  // namespace VistrelFrame
