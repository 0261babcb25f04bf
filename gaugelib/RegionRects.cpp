// The choice of the rectangles a frame is drawn within: runs of changed cells on grids of cells
// and tiles, and the cost of drawing within them against drawing the frame in full.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "gaugelib/RegionRects.h"

namespace VistrelFrame {

namespace {

// What drawing the frame in full shades: every draw over its box.
int64_t WholeCost(const std::vector<VistrelDraw>& draws, const std::vector<d3d8::Rect>& boxes,
                  size_t from, const Screen& screen) {
    int64_t whole = int64_t(screen.width) * screen.height;
    for (size_t k = from; k < draws.size(); ++k) {
        const d3d8::Rect& box = boxes[k];
        if (box.right > box.left)
            whole += int64_t(box.right - box.left) * (box.bottom - box.top);
    }
    return whole;
}

// Cuts each rectangle (on whole cells) down to the box of the changed cells inside it; one that
// holds none goes.
void Shrink(std::vector<d3d8::Rect>& rects, const std::vector<uint8_t>& dirty,
            const Screen& screen) {
    size_t n = 0;
    for (const d3d8::Rect& r : rects) {
        const uint32_t x0 = uint32_t(r.left) / kCell, x1 = (uint32_t(r.right) + kCell - 1) / kCell;
        const uint32_t y0 = uint32_t(r.top) / kCell, y1 = (uint32_t(r.bottom) + kCell - 1) / kCell;
        uint32_t l = x1, t = y1, rt = x0, b = y0;
        for (uint32_t cy = y0; cy < y1; ++cy)
            for (uint32_t cx = x0; cx < x1; ++cx)
                if (dirty[size_t(cy) * screen.cellCols + cx]) {
                    l = std::min(l, cx), rt = std::max(rt, cx + 1);
                    t = std::min(t, cy), b = std::max(b, cy + 1);
                }
        if (l >= rt) continue;
        rects[n++] = {int32_t(l * kCell), int32_t(t * kCell),
                      int32_t(std::min(screen.width, rt * kCell)), int32_t(std::min(screen.height, b * kCell))};
    }
    rects.resize(n);
}

// The first marked cell of a row from `from` on (`to` when there is none): a frame that changed
// in a few places leaves most rows unmarked, so those are passed over eight cells at a time.
uint32_t NextMarked(const uint8_t* row, uint32_t from, uint32_t to) {
    while (from + 8 <= to) {
        uint64_t eight;
        std::memcpy(&eight, row + from, sizeof eight);
        if (eight != 0) break;
        from += 8;
    }
    while (from < to && !row[from]) ++from;
    return from;
}

}  // namespace

std::vector<d3d8::Rect> DrawBoxes(const std::vector<VistrelDraw>& draws, const Screen& screen,
                                  size_t from) {
    std::vector<d3d8::Rect> boxes(draws.size(), d3d8::Rect{0, 0, 0, 0});
    ViewProjection m(screen.view);
    // The world times the view and projection, as ScreenBox works it out, again only where the
    // world or the projection differs from the last draw's (most draws' world is folded in).
    d3d8::Matrix world{}, projection{}, product{};
    bool have = false;
    for (size_t k = from; k < draws.size(); ++k) {
        const VistrelDraw& d = draws[k];
        if (!have || std::memcmp(&d.world, &world, sizeof world) != 0 ||
            std::memcmp(&d.projection, &projection, sizeof projection) != 0) {
            world = d.world;
            projection = d.projection;
            product = d3d8::MatrixMultiply(d.world, m.Of(d.projection));
            have = true;
        }
        d3d8::Rect box;
        if (BoxOf(d, product, screen.width, screen.height, box)) boxes[k] = box;
    }
    return boxes;
}

RegionCost CostWithin(const std::vector<d3d8::Rect>& rects, const std::vector<VistrelDraw>& draws,
                      const std::vector<d3d8::Rect>& boxes, size_t from, const Screen& screen) {
    RegionCost c;
    for (const d3d8::Rect& q : rects) c.area += int64_t(q.right - q.left) * (q.bottom - q.top);
    // The rectangles by the tile rows they span, so that a small draw looks at few.
    // A draw beyond the box about them all (most, where a frame changed in a few places) reaches
    // none.
    std::vector<std::vector<uint32_t>> byRow(screen.rows);
    d3d8::Rect all{0, 0, 0, 0};
    for (uint32_t r = 0; r < rects.size(); ++r) {
        const d3d8::Rect& q = rects[r];
        all = r == 0 ? q
                     : d3d8::Rect{std::min(all.left, q.left), std::min(all.top, q.top),
                                  std::max(all.right, q.right), std::max(all.bottom, q.bottom)};
        for (auto ty = uint32_t(q.top) / kTile; ty <= uint32_t(q.bottom - 1) / kTile; ++ty)
            byRow[ty].push_back(r);
    }
    std::vector<uint32_t> reached, seen(rects.size(), ~0u);
    uint32_t stamp = 0;
    auto group = [&] {
        c.calls += std::max<int64_t>(int64_t(reached.size()), 1) - 1;
        reached.clear();
        ++stamp;
    };
    const d3d8::Texture* last = nullptr;
    for (size_t k = from; k < draws.size(); ++k) {
        const d3d8::Rect& box = boxes[k];
        if (box.right <= box.left) continue;
        const bool element = draws[k].kind == Kind::Element;
        if (!element || draws[k].texture != last) group();
        last = element ? draws[k].texture : nullptr;
        if (Overlaps(box, all)) {
            const auto rowFrom = uint32_t(std::max(box.top, all.top)) / kTile;
            const auto rowTo = uint32_t(std::min(box.bottom, all.bottom) - 1) / kTile;
            for (auto ty = rowFrom; ty <= rowTo; ++ty)
                for (uint32_t r : byRow[ty]) {
                    if (seen[r] == stamp) continue;
                    const d3d8::Rect& q = rects[r];
                    const int64_t w = std::min(box.right, q.right) - std::max(box.left, q.left);
                    const int64_t h = std::min(box.bottom, q.bottom) - std::max(box.top, q.top);
                    if (w <= 0 || h <= 0) continue;
                    seen[r] = stamp;
                    reached.push_back(r);
                    c.inside += w * h;
                }
        }
        if (!element) group();  // a layer is a draw of its own
    }
    group();
    return c;
}

bool UnderlayPays(const std::vector<d3d8::Rect>& rects, const std::vector<VistrelDraw>& draws,
                  const std::vector<d3d8::Rect>& boxes, size_t from, size_t takeAt, size_t frames,
                  const Screen& screen) {
    const int64_t within = CostWithin(rects, draws, boxes, from, screen).Pixels();
    int64_t spared = within - CostWithin(rects, draws, boxes, takeAt, screen).Pixels();
    // Each draw it stands in for that reaches a rectangle spares its call as well.
    for (size_t k = from; k < takeAt && k < draws.size(); ++k)
        if (std::any_of(rects.begin(), rects.end(),
                        [&](const d3d8::Rect& r) { return Overlaps(r, boxes[k]); }))
            spared += kCallPixels;
    const int64_t extra = WholeCost(draws, boxes, from, screen) - within;
    return spared * int64_t(frames) >= extra;
}

std::vector<d3d8::Rect> CellRects(const std::vector<uint8_t>& dirty, uint32_t cols, uint32_t rows,
                                  uint32_t width, uint32_t height, uint32_t side, uint32_t gap) {
    const d3d8::Rect whole{0, 0, int32_t(width), int32_t(height)};
    std::vector<d3d8::Rect> out;
    // The rectangles still open below the last row, by their tile columns.
    std::vector<std::pair<uint32_t, uint32_t>> open, next;
    std::vector<size_t> openAt, nextAt;
    int64_t area = 0;
    for (uint32_t ty = 0; ty < rows; ++ty) {
        next.clear();
        nextAt.clear();
        const uint8_t* row = dirty.data() + size_t(ty) * cols;
        for (uint32_t tx = NextMarked(row, 0, cols); tx < cols; tx = NextMarked(row, tx, cols)) {
            uint32_t end = tx + 1, last = tx + 1;
            while (end < cols && end - last <= gap) {
                if (dirty[size_t(ty) * cols + end]) last = end + 1;
                ++end;
            }
            const std::pair<uint32_t, uint32_t> run{tx, last};
            auto same = std::find(open.begin(), open.end(), run);
            const int32_t top = int32_t(ty * side),
                          bottom = int32_t(std::min(height, (ty + 1) * side));
            if (same != open.end()) {
                size_t at = openAt[size_t(same - open.begin())];
                area -= int64_t(out[at].right - out[at].left) * (out[at].bottom - out[at].top);
                out[at].bottom = bottom;
                area += int64_t(out[at].right - out[at].left) * (out[at].bottom - out[at].top);
                nextAt.push_back(at);
            } else {
                out.push_back(
                    {int32_t(tx * side), top, int32_t(std::min(width, last * side)), bottom});
                area += int64_t(out.back().right - out.back().left) * (bottom - top);
                nextAt.push_back(out.size() - 1);
            }
            next.push_back(run);
            tx = last;
        }
        open.swap(next);
        openAt.swap(nextAt);
    }
    if (area * 10 > int64_t(width) * height * 9) return {whole};
    return out;
}

// The rectangles that cost the least to draw within, from the runs of changed cells, on grids of
// coarser and coarser cells, with wider and wider gaps bridged: each gap bridged and each coarser
// grid adds pixels and spares the calls of rectangles (a thin line across the back buffer is many
// small rectangles of cells, or a few of tiles). Each rectangle is then cut down to the changed
// cells inside it. None when drawing in full costs less: a region that many elements of their own
// textures reach in pieces (a map whose symbols all moved) is drawn in full, when the pieces are
// more than a few dozen and cost more than the pixels the region spares.
std::optional<std::vector<d3d8::Rect>> CheapestRects(const std::vector<uint8_t>& dirty,
                                                     const std::vector<VistrelDraw>& draws,
                                                     const std::vector<d3d8::Rect>& boxes,
                                                     size_t from, const Screen& screen) {
    constexpr int64_t kFewPieces = 64;
    const uint32_t width = screen.width, height = screen.height;
    std::optional<std::vector<d3d8::Rect>> best;
    RegionCost bestCost;
    // Gaps of up to kWidestGap pixels: wider ones add more pixels than a rectangle's calls
    // cost.
    constexpr uint32_t kWidestGap = 8 * kTile;
    // The grids from the cells up to the tiles, each made from the next finer one. A finer
    // grid is tried only while the coarser one paid without bridging a gap: where bridging
    // pays, a rectangle's calls weigh more than the pixels a finer one would spare.
    std::vector<std::vector<uint8_t>> grids;
    for (uint32_t side = 2 * kCell; side <= kTile; side *= 2) {
        const std::vector<uint8_t>& fine = grids.empty() ? dirty : grids.back();
        const uint32_t fineCols = (width + side / 2 - 1) / (side / 2),
                       fineRows = (height + side / 2 - 1) / (side / 2);
        const uint32_t cols = (width + side - 1) / side, rows = (height + side - 1) / side;
        std::vector<uint8_t> coarse(size_t(cols) * rows, 0);
        for (uint32_t y = 0; y < fineRows; ++y) {
            const uint8_t* in = fine.data() + size_t(y) * fineCols;
            uint8_t* out = coarse.data() + size_t(y / 2) * cols;
            for (uint32_t x = 0; x < fineCols; ++x) out[x / 2] |= in[x];
        }
        grids.push_back(std::move(coarse));
    }
    for (uint32_t side = kTile, level = uint32_t(grids.size()); side >= kCell; side /= 2) {
        const std::vector<uint8_t>& grid = level == 0 ? dirty : grids[level - 1];
        --level;
        const uint32_t cols = (width + side - 1) / side, rows = (height + side - 1) / side;
        bool better = false, bridged = false;
        for (uint32_t gap = 0; gap * side <= kWidestGap;
             gap = std::max(kTile / side, gap * 2)) {
            auto rects = CellRects(grid, cols, rows, width, height, side, gap);
            if (rects.size() == 1 && rects[0] == screen.Whole()) break;
            if (side > kCell) Shrink(rects, dirty, screen);
            const RegionCost c = CostWithin(rects, draws, boxes, from, screen);
            if (!best || c.Pixels() < bestCost.Pixels()) {
                best = std::move(rects);
                bestCost = c;
                better = true;
                bridged = gap > 0;
            }
        }
        if (!better || bridged) break;
    }
    if (!best) return std::nullopt;
    if (bestCost.calls <= kFewPieces ||
        bestCost.calls * kCallPixels < WholeCost(draws, boxes, from, screen) - bestCost.inside - bestCost.area)
        return best;
    return std::nullopt;
}

}  // namespace VistrelFrame
