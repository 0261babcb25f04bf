// Where a frame differs from the last one: the cells a changed draw of either frame may change.

#include "gaugelib/RedrawRegion.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gaugelib/DrawCoverage.h"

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
// opaque colour is for the caller to tell: a texture of an earlier frame may be gone).
bool CornersAlike(const VistrelDraw& d, Paint& paint) {
    if (d.kind != Kind::Element) return false;
    for (int i = 1; i < 4; ++i)
        if (d.v[i].diffuse != d.v[0].diffuse || d.v[i].specular != d.v[0].specular) return false;
    paint = {d.textureSerial, d.textureGeneration, d.v[0].diffuse, d.v[0].specular};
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

// Marks the cells of its box in which a draw may change a pixel: where its quad (and, for a draw
// of this frame, the alpha of its texture) leaves a cell clear, or where later opaque layers of its
// frame hide it (`hidden`, by tiles), it changes none there. A quad too thin to judge by its
// square (a line) marks the cells its triangles reach. `settled`: cells that its paint leaves as
// they were (see Settle). Each tile is judged whole first: one that the draw leaves clear (or
// covers throughout) needs no look at its cells.
void Mark(const Screen& screen, const VistrelDraw& d, const VistrelRenderState::Shows* shows,
          const std::vector<uint8_t>* hidden, const std::vector<uint8_t>* settled,
          std::vector<uint8_t>& dirty) {
    const d3d8::Matrix& view = screen.view;
    const uint32_t width = screen.width, height = screen.height;
    d3d8::Rect box;
    if (!ScreenBox(d, d3d8::MatrixMultiply(view, d.projection), width, height, box)) return;
    Coverage cover;
    const bool judged = cover.Set(d, view, width, height, !shows);
    cover.SetShows(shows);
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
        for (auto tx = uint32_t(box.left) / kTile; tx <= uint32_t(box.right - 1) / kTile;
             ++tx) {
            if (hidden && (*hidden)[size_t(ty) * screen.cols + tx]) continue;
            // The cells of the tile within the box, and whether any is still open.
            const uint32_t x0 = std::max(cx0, tx * kCellsPerTile),
                           x1 = std::min(cx1, (tx + 1) * kCellsPerTile - 1);
            const uint32_t y0 = std::max(cy0, ty * kCellsPerTile),
                           y1 = std::min(cy1, (ty + 1) * kCellsPerTile - 1);
            auto open = [&](size_t at) { return !dirty[at] && !(settled && (*settled)[at]); };
            bool any = false;
            for (uint32_t cy = y0; cy <= y1 && !any; ++cy)
                for (uint32_t cx = x0; cx <= x1 && !any; ++cx)
                    any = open(size_t(cy) * screen.cellCols + cx);
            if (!any) continue;
            const int whole = touches(TileAt(tx, ty, width, height));
            if (whole == 0) continue;
            for (uint32_t cy = y0; cy <= y1; ++cy)
                for (uint32_t cx = x0; cx <= x1; ++cx) {
                    const size_t at = size_t(cy) * screen.cellCols + cx;
                    if (open(at))
                        dirty[at] =
                            whole == 1 || touches(TileAt(cx, cy, width, height, kCell)) != 0;
                }
        }
}

// The changed elements of one paint between the same two unchanged draws, in this frame and the
// last, and the cells they leave as they were (see Settle).
struct PaintGroup {
    size_t gap;
    Paint paint;
    std::vector<const VistrelDraw*> now, last;
    std::vector<size_t> nowAt, lastAt;  // where they lie in their frames, in order
    std::vector<uint8_t> cells, unsettle;
    // Whether all of this group's draws come before all of another's, in both frames.
    bool Below(const PaintGroup& o) const {
        return nowAt.back() < o.nowAt.front() && lastAt.back() < o.lastAt.front();
    }
};

// The groups of paint, and the group of each changed draw of either frame (SIZE_MAX: none).
struct Settled {
    std::vector<PaintGroup> groups;
    std::vector<size_t> nowGroup, lastGroup;
    // The cells a draw of group `g` need not mark (nullptr: none).
    const std::vector<uint8_t>* Of(size_t g) const {
        return g == SIZE_MAX || groups[g].cells.empty() ? nullptr : &groups[g].cells;
    }
};

// Groups the changed elements of one opaque paint by the unchanged draws before them. The gap of
// a changed draw: how many unchanged draws come before it, in either frame.
void GroupPaints(const FrameSide& now, const FrameSide& last, Settled& s) {
    std::vector<PaintGroup>& groups = s.groups;
    s.nowGroup.assign(now.draws.size(), SIZE_MAX);
    s.lastGroup.assign(last.draws.size(), SIZE_MAX);
    auto find = [&](size_t gap, const Paint& p) {
        for (size_t g = 0; g < groups.size(); ++g)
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
                groups.push_back({gap, p, {}, {}, {}, {}, {}, {}});
                g = groups.size() - 1;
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
}

// Where elements of one paint that changed leave the pixels as they were: a pixel that the
// changed elements of one paint between the same two unchanged draws cover in both frames holds
// that paint after them in both, whatever lay beneath. Draws of another paint between the same
// two unchanged draws mark their cells themselves; where the elements of two paints there both
// cover a cell, the order of the two may differ, and neither settles it.
Settled Settle(const Screen& screen, const FrameSide& now, const FrameSide& last) {
    Settled s;
    GroupPaints(now, last, s);
    std::vector<PaintGroup>& groups = s.groups;
    const size_t cells = size_t(screen.cellCols) * screen.cellRows;
    for (PaintGroup& g : groups) {
        if (g.now.empty() || g.last.empty()) continue;
        g.cells = CoveredCells(g.now, screen.view, screen.width, screen.height, screen.cellCols,
                               screen.cellRows, kCell);
        const std::vector<uint8_t> before = CoveredCells(
            g.last, screen.view, screen.width, screen.height, screen.cellCols, screen.cellRows, kCell);
        for (size_t t = 0; t < cells; ++t) g.cells[t] &= before[t];
    }
    // Where the paints of two groups between the same two draws both settle a cell, which of
    // them lies on top may differ between the frames: neither settles it, unless one group's
    // draws all come before the other's in both frames (the ground drawn over the sky).
    for (size_t a = 0; a < groups.size(); ++a) {
        if (groups[a].cells.empty()) continue;
        for (size_t b = 0; b < groups.size(); ++b)
            if (b != a && groups[b].gap == groups[a].gap && !groups[b].cells.empty() &&
                !groups[a].Below(groups[b]) && !groups[b].Below(groups[a])) {
                std::vector<uint8_t>& twice = groups[a].unsettle;
                if (twice.empty()) twice.assign(cells, 0);
                for (size_t t = 0; t < cells; ++t) twice[t] |= groups[b].cells[t];
            }
    }
    for (PaintGroup& g : groups)
        for (size_t t = 0; t < g.unsettle.size(); ++t)
            if (g.unsettle[t]) g.cells[t] = 0;
    return s;
}

}  // namespace

std::vector<uint8_t> ChangedCells(const Screen& screen, const FrameSide& now,
                                  const FrameSide& last) {
    const Settled settled = Settle(screen, now, last);
    std::vector<uint8_t> dirty(size_t(screen.cellCols) * screen.cellRows, 0);
    for (size_t k = 0; k < now.draws.size(); ++k)
        if (now.changed[k])
            Mark(screen, now.draws[k], nullptr, now.hiddenAt[k].get(),
                 settled.Of(settled.nowGroup[k]), dirty);
    for (size_t k = 0; k < last.draws.size(); ++k)
        if (last.changed[k])
            Mark(screen, last.draws[k], &(*last.shows)[k], last.hiddenAt[k].get(),
                 settled.Of(settled.lastGroup[k]), dirty);
    return dirty;
}

Region FindRegion(const Screen& screen, const FrameSide& now, const FrameSide& last,
                  size_t from) {
    Region region;
    const std::vector<uint8_t> cells = ChangedCells(screen, now, last);
    region.boxes = DrawBoxes(now.draws, screen, from);
    region.rects = CheapestRects(cells, now.draws, region.boxes, from, screen);
    return region;
}

}  // namespace VistrelFrame
