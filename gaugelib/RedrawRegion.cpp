// Where a frame differs from the last one: the cells a changed draw of either frame may change.

#include "gaugelib/RedrawRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "gaugelib/DrawCoverage.h"
#include "gaugelib/PixelStacks.h"

namespace VistrelFrame {

namespace {

// The colour an element gives every pixel it covers, where that is the same wherever its quad
// lies: an opaque texture of one colour throughout (or none), the same colours at every corner.
// Two elements of one paint leave a pixel that each covers the same.
struct Paint {
    uint64_t serial = 0, generation = 0;
    d3d8::D3DCOLOR diffuse = 0, specular = 0;
    bool operator==(const Paint&) const = default;
};

// The paint of an element whose corners share their colours (whether its texture is of one
// opaque colour is for the caller to tell: a texture of an earlier frame may be gone). A draw's
// alpha comes of its texture alone (the states every pass sets up), so the corners' alpha is no
// part of its paint: a bar drawn twice, once with its diffuse alpha 0, is one paint.
bool CornersAlike(const VistrelDraw& d, Paint& paint) {
    if (d.kind != Kind::Element) return false;
    constexpr d3d8::D3DCOLOR kColour = 0xFFFFFFu;
    for (int i = 1; i < 4; ++i)
        if ((d.v[i].diffuse & kColour) != (d.v[0].diffuse & kColour) ||
            d.v[i].specular != d.v[0].specular)
            return false;
    paint = {d.textureSerial, d.textureGeneration, d.v[0].diffuse & kColour, d.v[0].specular};
    return true;
}

// Whether a texture reads one opaque colour at every texel, so that a filtered sample anywhere
// reads it too (only small textures are read through: the uniform-colour ones are 8 texels
// square).
bool OneOpaqueColour(const d3d8::Texture* t) {
    if (!t) return true;  // alpha from the texture: opaque white where there is none
    if (uint64_t(t->Width()) * t->Height() > 4096 || t->Alpha().min != 255) return false;
    const d3d8::D3DCOLOR* px = std::as_const(*t).Pixels();
    const size_t n = size_t(t->Width()) * t->Height();
    for (size_t i = 1; i < n; ++i)
        if ((px[i] & 0xFFFFFFu) != (px[0] & 0xFFFFFFu)) return false;
    return n > 0;
}

// The side of a line (a * x + b * y + c > 0, in pixels) beyond which a changed draw gives each
// pixel centre what its match in the other frame gives (see KeptSideOf), but for the boxes of the
// judged paint drawn after it among the same changed draws (`later`), which may cover a centre
// in one frame only.
struct KeptSide {
    double a = 0, b = 0, c = -1;
    std::vector<d3d8::Rect> later;
    // Whether every centre of x0..x1, y0..y1 lies on it by more than a step of the grid, and
    // none in a later paint's box.
    bool Holds(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) const {
        constexpr double kMargin = 1.0 / 64;
        for (const uint32_t x : {x0, x1})
            for (const uint32_t y : {y0, y1})
                if (!(a * x + b * y + c > kMargin)) return false;
        const d3d8::Rect box{int32_t(x0), int32_t(y0), int32_t(x1) + 1, int32_t(y1) + 1};
        return std::none_of(later.begin(), later.end(),
                            [&](const d3d8::Rect& r) { return Overlaps(r, box); });
    }
};

// Marks the cells of its box in which a draw may change a pixel: where its quad (and, for a draw
// of this frame, the alpha of its texture) leaves a cell clear, or where later opaque layers of its
// frame hide it (`hidden`, by tiles), it changes none there. A quad too thin to judge by its
// square (a line) marks the cells its triangles reach. Each tile is judged whole first: one that
// the draw leaves clear (or covers throughout) needs no look at its cells.
void Mark(const Screen& screen, const VistrelDraw& d, const VistrelRenderState::Shows* shows,
          const std::vector<uint8_t>* hidden, std::vector<uint8_t>& dirty, bool fewChanged,
          const d3d8::Texture* same = nullptr, const KeptSide* unchanged = nullptr) {
    const d3d8::Matrix& view = screen.view;
    const uint32_t width = screen.width, height = screen.height;
    d3d8::Rect box;
    if (!ScreenBox(d, d3d8::MatrixMultiply(view, d.projection), width, height, box)) return;
    Coverage cover;
    const bool judged = same ? cover.Set(d, view, width, height, same, true)
                             : cover.Set(d, view, width, height, !shows);
    cover.SetShows(shows);
    // A picture whose alpha varies (a label's text) is judged at each pixel centre of a cell its
    // box and alpha blocks leave open: a sample there reads only texels of alpha 0, which leave
    // the pixel as it is, or it may change it. Its text fills a small part of its box, and the
    // blocks of texels that tell it at a glance are coarser than the cells. Where many draws
    // changed (a map whose symbols all moved), the frame is drawn in full or in many pieces
    // anyway, and the look at every pixel centre of theirs would cost the main thread more than
    // it spares (the map of 500 symbols: 60 ms a render).
    const bool byCentre = fewChanged && judged && cover.AlphaVaries();
    // The centres on the side it draws as its match does change nothing.
    auto asMatch = [&](const TileBox& b) {
        return unchanged && unchanged->Holds(b.x0, b.y0, b.x1, b.y1);
    };
    auto clearThroughout = [&](const TileBox& b) {
        // Most cells a label's box leaves open are clear throughout: told from its texels at
        // once, else centre by centre.
        if (cover.ClearThroughout(b.x0, b.y0, b.x1, b.y1)) return true;
        for (uint32_t y = b.y0; y <= b.y1; ++y)
            for (uint32_t x = b.x0; x <= b.x1; ++x)
                if (cover.At(x, y) != Cover::Clear && !asMatch({x, y, x, y})) return false;
        return true;
    };
    double sx[4], sy[4];
    const bool placed = !judged && OnScreen(d, view, width, height, sx, sy);
    const double tx0[3] = {sx[0], sx[1], sx[2]}, ty0[3] = {sy[0], sy[1], sy[2]};
    const double tx1[3] = {sx[1], sx[3], sx[2]}, ty1[3] = {sy[1], sy[3], sy[2]};
    // 1: the draw may change a pixel of the box, 0: none, 2: it cannot tell. Inside the
    // quad, a texture that mixes with the tile's pixels mixes with its cells' too, but
    // for gaps a few pixels wide that a cut quad leaves little of: its cells are not judged.
    auto touches = [&](const TileBox& b) -> int {
        if (judged) {
            bool within = false;
            const Cover c = cover.Tile(b.x0, b.y0, b.x1, b.y1, &within);
            return c == Cover::Clear ? 0 : c == Cover::Opaque || within ? 1 : 2;
        }
        if (!placed) return 1;
        // A pixel beyond a triangle's edge by less than one may still be touched.
        const double x0 = b.x0 - 1.5, y0 = b.y0 - 1.5, x1 = b.x1 + 1.5, y1 = b.y1 + 1.5;
        return TriangleReaches(tx0, ty0, x0, y0, x1, y1) ||
                       TriangleReaches(tx1, ty1, x0, y0, x1, y1)
                   ? 2
                   : 0;
    };
    const uint32_t cx0 = uint32_t(box.left) / kCell, cx1 = uint32_t(box.right - 1) / kCell;
    const uint32_t cy0 = uint32_t(box.top) / kCell, cy1 = uint32_t(box.bottom - 1) / kCell;
    for (auto ty = uint32_t(box.top) / kTile; ty <= uint32_t(box.bottom - 1) / kTile; ++ty)
        for (auto tx = uint32_t(box.left) / kTile; tx <= uint32_t(box.right - 1) / kTile; ++tx) {
            if (hidden && (*hidden)[size_t(ty) * screen.cols + tx]) continue;
            // The cells of the tile within the box, and whether any is still open.
            const uint32_t x0 = std::max(cx0, tx * kCellsPerTile),
                           x1 = std::min(cx1, (tx + 1) * kCellsPerTile - 1);
            const uint32_t y0 = std::max(cy0, ty * kCellsPerTile),
                           y1 = std::min(cy1, (ty + 1) * kCellsPerTile - 1);
            auto open = [&](size_t at) { return !dirty[at]; };
            bool any = false;
            for (uint32_t cy = y0; cy <= y1 && !any; ++cy)
                for (uint32_t cx = x0; cx <= x1 && !any; ++cx)
                    any = open(size_t(cy) * screen.cellCols + cx);
            if (!any) continue;
            const TileBox tile = TileAt(tx, ty, width, height);
            if (asMatch(tile)) continue;
            const int whole = touches(tile);
            if (whole == 0) continue;
            for (uint32_t cy = y0; cy <= y1; ++cy)
                for (uint32_t cx = x0; cx <= x1; ++cx) {
                    const size_t at = size_t(cy) * screen.cellCols + cx;
                    if (!open(at)) continue;
                    const TileBox cell = TileAt(cx, cy, width, height, kCell);
                    dirty[at] = !asMatch(cell) && (whole == 1 || touches(cell) != 0) &&
                                !(byCentre && clearThroughout(cell));
                }
        }
}

// The changed elements of one opaque paint between the same two unchanged draws, in this frame and
// the last; the cells where what they cover changed, and those they may reach (see PaintChange).
struct PaintGroup {
    size_t gap;
    Paint paint;
    std::vector<const VistrelDraw*> now, last;
    std::vector<size_t> nowAt, lastAt;  // where they lie in their frames, in order
    std::vector<uint32_t> reach;        // the cells they may touch in either frame, in order
    bool judged = false;                // false: its draws mark their cells themselves
    // Whether all of this group's draws come before all of another's, in both frames.
    bool Below(const PaintGroup& o) const {
        return !nowAt.empty() && !o.nowAt.empty() && !lastAt.empty() && !o.lastAt.empty() &&
               nowAt.back() < o.nowAt.front() && lastAt.back() < o.lastAt.front();
    }
};

// The groups of paint, and the group of each changed draw of either frame (SIZE_MAX: none).
struct Paints {
    std::vector<PaintGroup> groups;
    std::vector<size_t> nowGroup, lastGroup;
    bool Judged(size_t g) const { return g != SIZE_MAX && groups[g].judged; }
};

// Groups the changed elements of one opaque paint by the unchanged draws before them. The gap of
// a changed draw: how many unchanged draws come before it, in either frame.
Paints GroupPaints(const FrameSide& now, const FrameSide& last) {
    Paints s;
    std::vector<PaintGroup>& groups = s.groups;
    s.nowGroup.assign(now.draws.size(), SIZE_MAX);
    s.lastGroup.assign(last.draws.size(), SIZE_MAX);
    // The groups by their gap and paint.
    std::unordered_map<uint64_t, std::vector<size_t>> byKey;
    auto key = [](size_t gap, const Paint& p) {
        return (uint64_t(gap) * 0x9E3779B97F4A7C15ull) ^ (p.serial * 0xC2B2AE3D27D4EB4Full) ^
               (p.generation << 17) ^ (uint64_t(p.diffuse) << 32) ^ p.specular;
    };
    auto find = [&](size_t gap, const Paint& p) {
        const auto at = byKey.find(key(gap, p));
        if (at != byKey.end())
            for (size_t g : at->second)
                if (groups[g].gap == gap && groups[g].paint == p) return g;
        return SIZE_MAX;
    };
    size_t gap = 0;
    for (size_t k = 0; k < now.draws.size(); ++k) {
        Paint p;
        if (!now.changed[k]) {
            ++gap;
        } else if ((*now.effects)[k].opaque && CornersAlike(now.draws[k], p) &&
                   OneOpaqueColour(now.draws[k].texture)) {
            size_t g = find(gap, p);
            if (g == SIZE_MAX) {
                groups.push_back({gap, p, {}, {}, {}, {}, {}, false});
                g = groups.size() - 1;
                byKey[key(gap, p)].push_back(g);
            }
            groups[g].now.push_back(&now.draws[k]);
            groups[g].nowAt.push_back(k);
            s.nowGroup[k] = g;
        }
    }
    // A draw of the last frame of a paint that one of this frame shows: the texture is the same
    // (its serial and generation say so), so it was of one opaque colour then too.
    gap = 0;
    for (size_t k = 0; k < last.draws.size(); ++k) {
        Paint p;
        if (!last.changed[k]) {
            ++gap;
        } else if (CornersAlike(last.draws[k], p)) {
            const size_t g = find(gap, p);
            if (g == SIZE_MAX) continue;
            groups[g].last.push_back(&last.draws[k]);
            groups[g].lastAt.push_back(k);
            s.lastGroup[k] = g;
        }
    }
    return s;
}

// The tiles that later opaque layers hide for every draw of a group, in both frames (nullptr:
// none).
std::shared_ptr<std::vector<uint8_t>> HiddenForAll(const PaintGroup& g, const FrameSide& now,
                                                   const FrameSide& last) {
    std::shared_ptr<std::vector<uint8_t>> all;
    // Draws of a frame mostly share a few: each is folded in once.
    std::vector<const std::vector<uint8_t>*> seen;
    for (const auto& [at, side] : {std::pair{&g.nowAt, &now}, std::pair{&g.lastAt, &last}})
        for (size_t k : *at) {
            const std::vector<uint8_t>* h = side->hiddenAt[k].get();
            if (!h) return nullptr;
            if (std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
            seen.push_back(h);
            if (!all) {
                all = std::make_shared<std::vector<uint8_t>>(*h);
            } else {
                uint8_t* out = all->data();
                const uint8_t* in = h->data();
                const size_t n = std::min(all->size(), h->size());
                for (size_t t = 0; t < n; ++t) out[t] &= in[t];
            }
        }
    return all;
}

// Where elements of one paint that changed may change a pixel: a pixel that the changed elements
// of one paint between the same two unchanged draws cover in both frames holds that paint after
// them in both, whatever lay beneath (the sky of an attitude ball, turned a little: only where
// its edge moved does a pixel change); one they reach in neither frame is as the other draws
// leave it. Draws of another paint between the same two unchanged draws mark their cells
// themselves; where the elements of two paints there may both reach a cell, the order of the two
// may differ, and it is marked, unless one group's draws all come before the other's in both
// frames (the ground drawn over the sky).
// Whether a group's cover is worth judging pixel centre by pixel centre: where its quads crept by
// a quarter of a pixel at most (the drift of a steady flight), or where one of them is wide enough
// to cover cells in both frames (the sky of an attitude ball). Thin quads that moved further (a
// map's dashes as it turns) cover nothing for sure in both frames, and their draws mark their cells
// themselves at less cost.
bool WorthJudging(const PaintGroup& g, const Screen& screen) {
    constexpr double kCreep = 0.25, kWide = 8.0;
    for (const std::vector<const VistrelDraw*>* side : {&g.now, &g.last})
        for (const VistrelDraw* d : *side) {
            double sx[4], sy[4];
            if (!OnScreen(*d, screen.view, screen.width, screen.height, sx, sy)) return true;
            double narrowest = 1e300;  // squared
            for (const auto& [a, b] : {std::pair{0, 1}, {1, 3}, {3, 2}, {2, 0}}) {
                const double dx = sx[b] - sx[a], dy = sy[b] - sy[a];
                narrowest = std::min(narrowest, dx * dx + dy * dy);
            }
            if (narrowest >= kWide * kWide) return true;
        }
    if (g.now.size() != g.last.size()) return false;
    for (size_t k = 0; k < g.now.size(); ++k) {
        double nx[4], ny[4], lx[4], ly[4];
        if (!OnScreen(*g.now[k], screen.view, screen.width, screen.height, nx, ny) ||
            !OnScreen(*g.last[k], screen.view, screen.width, screen.height, lx, ly))
            return true;
        for (int i = 0; i < 4; ++i)
            if (std::fabs(nx[i] - lx[i]) > kCreep || std::fabs(ny[i] - ly[i]) > kCreep)
                return false;
    }
    return true;
}

void MarkPaints(const Screen& screen, const FrameSide& now, const FrameSide& last, Paints& paints,
                std::vector<uint8_t>& dirty) {
    std::vector<PaintGroup>& groups = paints.groups;
    // A group's reach is asked for only where another group of its gap may come in another order
    // against it (neither lies wholly below the other in both frames); the others are spared the
    // look at the pixel centres of hidden tiles.
    std::vector<uint8_t> reachAsked(groups.size(), 0);
    for (size_t a = 0; a < groups.size(); ++a)
        for (size_t b = a + 1; b < groups.size() && groups[b].gap == groups[a].gap; ++b)
            if (!groups[a].Below(groups[b]) && !groups[b].Below(groups[a]))
                reachAsked[a] = reachAsked[b] = 1;
    for (size_t k = 0; k < groups.size(); ++k) {
        PaintGroup& g = groups[k];
        g.judged = false;
        g.reach.clear();
        if (!WorthJudging(g, screen)) continue;
        const auto hidden = HiddenForAll(g, now, last);
        g.judged = PaintChange(g.now, g.last, screen, PaintMargins{}, hidden.get(), dirty,
                               reachAsked[k] ? &g.reach : nullptr);
    }
    // Pairs of one gap whose order may differ: where both may reach a cell.
    for (size_t a = 0; a < groups.size(); ++a)
        for (size_t b = a + 1; b < groups.size() && groups[b].gap == groups[a].gap; ++b) {
            const PaintGroup &ga = groups[a], &gb = groups[b];
            if (!ga.judged || !gb.judged || ga.Below(gb) || gb.Below(ga)) continue;
            for (size_t i = 0, j = 0; i < ga.reach.size() && j < gb.reach.size();) {
                if (ga.reach[i] < gb.reach[j]) {
                    ++i;
                } else if (gb.reach[j] < ga.reach[i]) {
                    ++j;
                } else {
                    dirty[ga.reach[i]] = 1;
                    ++i, ++j;
                }
            }
        }
}

std::vector<d3d8::Rect> LaterPaintBoxes(const Paints& paints, const FrameSide& now,
                                        const FrameSide& last, const Screen& screen, size_t nowFrom,
                                        size_t nowTo, size_t lastFrom, size_t lastTo) {
    std::vector<d3d8::Rect> boxes;
    ViewProjection m(screen.view);
    const std::tuple<const FrameSide*, const std::vector<size_t>*, size_t, size_t> sides[2] = {
        {&now, &paints.nowGroup, nowFrom, nowTo}, {&last, &paints.lastGroup, lastFrom, lastTo}};
    for (const auto& [side, groups, from, to] : sides)
        for (size_t k = from; k < to; ++k) {
            const VistrelDraw& d = side->draws[k];
            d3d8::Rect box;
            if (paints.Judged((*groups)[k]) &&
                ScreenBox(d, m.Of(d.projection), screen.width, screen.height, box))
                boxes.push_back(box);
        }
    return boxes;
}

// A changed element drawn again with one of its quad's two triangles (0, 1, 2) and (2, 1, 3) as
// it was, bit for bit (a label on the ladder whose one corner moved a step of the grid): that
// triangle is rasterised and sampled as before, and the other lies beyond their shared edge in
// both frames, so beyond that edge on the first one's side each pixel centre is either the first
// triangle's, as before, or neither's. Drawn between the same unchanged draws as its match and in
// the same order against the other changed draws there, the element changes no pixel there.
// The side of the shared edge that holds, or none.
std::optional<KeptSide> KeptSideOf(const VistrelDraw& n, const VistrelDraw& l,
                                   const Screen& screen) {
    if (n.kind != Kind::Element || l.kind != Kind::Element || n.texture != l.texture ||
        n.textureSerial != l.textureSerial || n.textureGeneration != l.textureGeneration ||
        std::memcmp(&n.world, &l.world, sizeof n.world) != 0 ||
        std::memcmp(&n.projection, &l.projection, sizeof n.projection) != 0 ||
        !(n.clip ? l.clip && *n.clip == *l.clip : !l.clip))
        return std::nullopt;
    auto same = [&](int i) { return std::memcmp(&n.v[i], &l.v[i], sizeof n.v[i]) == 0; };
    if (!same(1) || !same(2)) return std::nullopt;
    // The corner of the triangle kept, and the other triangle's.
    int kept, moved;
    if (same(0) && !same(3))
        kept = 0, moved = 3;
    else if (same(3) && !same(0))
        kept = 3, moved = 0;
    else
        return std::nullopt;
    double nx[4], ny[4], lx[4], ly[4];
    if (!OnScreen(n, screen.view, screen.width, screen.height, nx, ny) ||
        !OnScreen(l, screen.view, screen.width, screen.height, lx, ly))
        return std::nullopt;
    // The shared edge's line, its distance in pixels, positive on the kept corner's side.
    const double ex = nx[2] - nx[1], ey = ny[2] - ny[1], len = std::hypot(ex, ey);
    if (!(len > 0) || !std::isfinite(len)) return std::nullopt;
    KeptSide h;
    h.a = -ey / len, h.b = ex / len, h.c = (ey * nx[1] - ex * ny[1]) / len;
    auto side = [&](double x, double y) { return h.a * x + h.b * y + h.c; };
    if (side(nx[kept], ny[kept]) < 0) h.a = -h.a, h.b = -h.b, h.c = -h.c;
    if (!(side(nx[kept], ny[kept]) > 0 && side(nx[moved], ny[moved]) < 0 &&
          side(lx[moved], ly[moved]) < 0))
        return std::nullopt;
    return h;
}

// The changed draws of each frame matched by KeptSideOf, for each draw its match's side (none: it
// has no match). The changed draws between the same two unchanged draws are matched in order,
// where they are as many in both frames and each is a draw of the same picture as its match, so
// that the order of what each pixel there is drawn with is the same in both. A judged paint
// drawn after a match among them may cover a centre in one frame and not in the other, where the
// pixel still holds the paint in both (PaintChange leaves it): its box is left to the match to
// mark.
void MatchKeptSides(const FrameSide& now, const FrameSide& last, const Paints& paints,
                    const Screen& screen, std::vector<std::optional<KeptSide>>& nowKept,
                    std::vector<std::optional<KeptSide>>& lastKept) {
    nowKept.assign(now.draws.size(), std::nullopt);
    lastKept.assign(last.draws.size(), std::nullopt);
    size_t i = 0, j = 0;
    while (i < now.draws.size() || j < last.draws.size()) {
        // The changed draws of one gap in each frame: up to the next unchanged draw.
        const size_t i0 = i, j0 = j;
        while (i < now.draws.size() && now.changed[i]) ++i;
        while (j < last.draws.size() && last.changed[j]) ++j;
        if (i - i0 == j - j0 && i > i0) {
            bool alike = true;
            for (size_t k = 0; k < i - i0 && alike; ++k) {
                const VistrelDraw &n = now.draws[i0 + k], &l = last.draws[j0 + k];
                alike = n.kind == l.kind && n.textureSerial == l.textureSerial &&
                        n.textureGeneration == l.textureGeneration;
            }
            for (size_t k = 0; k < i - i0 && alike; ++k) {
                const VistrelDraw &n = now.draws[i0 + k], &l = last.draws[j0 + k];
                if ((nowKept[i0 + k] = KeptSideOf(n, l, screen))) {
                    nowKept[i0 + k]->later =
                        LaterPaintBoxes(paints, now, last, screen, i0 + k + 1, i, j0 + k + 1, j);
                    lastKept[j0 + k] = nowKept[i0 + k];
                }
            }
        }
        // Past the unchanged draw that ends the gap, in both frames.
        if (i < now.draws.size()) ++i;
        if (j < last.draws.size()) ++j;
    }
}

}  // namespace

std::vector<uint8_t> ChangedCells(const Screen& screen, const FrameSide& now,
                                  const FrameSide& last) {
    Paints paints = GroupPaints(now, last);
    std::vector<uint8_t> dirty(size_t(screen.cellCols) * screen.cellRows, 0);
    MarkPaints(screen, now, last, paints, dirty);
    constexpr size_t kFewChanged = 64;
    size_t changed = 0;
    for (uint8_t c : now.changed) changed += c;
    for (uint8_t c : last.changed) changed += c;
    const bool few = changed <= kFewChanged;
    std::vector<std::optional<KeptSide>> nowKept, lastKept;
    MatchKeptSides(now, last, paints, screen, nowKept, lastKept);
    for (size_t k = 0; k < now.draws.size(); ++k)
        if (now.changed[k] && !paints.Judged(paints.nowGroup[k]))
            Mark(screen, now.draws[k], nullptr, now.hiddenAt[k].get(), dirty, few, nullptr,
                 nowKept[k] ? &*nowKept[k] : nullptr);
    // A texture is known by its serial and generation: a draw of the last frame whose texture a
    // draw of this frame reads is judged by its texels too (loaded textures never change; one
    // whose pixels change takes a new generation).
    // (Gathered at the first such draw: most frames that changed in a few places have few.)
    // By their keys, the first draw's texture of each key first.
    std::vector<std::pair<uint64_t, const d3d8::Texture*>> textures;
    bool gathered = false;
    auto textureKey = [](const VistrelDraw& d) {
        return d.textureSerial * 0x9E3779B97F4A7C15ull ^ d.textureGeneration;
    };
    auto byKey = [](const auto& l, const auto& r) { return l.first < r.first; };
    for (size_t k = 0; k < last.draws.size(); ++k) {
        if (!last.changed[k] || paints.Judged(paints.lastGroup[k])) continue;
        const VistrelDraw& d = last.draws[k];
        const d3d8::Texture* same = nullptr;
        if (few && d.textureSerial != 0 && !gathered) {
            for (const VistrelDraw& n : now.draws)
                if (n.texture) textures.emplace_back(textureKey(n), n.texture);
            std::stable_sort(textures.begin(), textures.end(), byKey);
            gathered = true;
        }
        if (d.textureSerial != 0) {
            const std::pair<uint64_t, const d3d8::Texture*> key{textureKey(d), nullptr};
            const auto at = std::lower_bound(textures.begin(), textures.end(), key, byKey);
            if (at != textures.end() && at->first == key.first &&
                at->second->Serial() == d.textureSerial &&
                at->second->Generation() == d.textureGeneration)
                same = at->second;
        }
        Mark(screen, d, &(*last.shows)[k], last.hiddenAt[k].get(), dirty, few, same,
             lastKept[k] ? &*lastKept[k] : nullptr);
    }
    return dirty;
}

Region FindRegion(const Screen& screen, const FrameSide& now, const FrameSide& last, size_t from) {
    Region region;
    std::vector<uint8_t> cells = ChangedCells(screen, now, last);
    region.boxes = DrawBoxes(now.draws, screen, from);
    UnmarkIfAllShownAlike(screen, now, last, region.boxes, from, cells);
    region.rects = CheapestRects(cells, now.draws, region.boxes, from, screen);
    return region;
}

}  // namespace VistrelFrame
