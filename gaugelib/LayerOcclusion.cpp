// What the full-gauge layers of a frame hide and show, by tiles of the back buffer.

#include "gaugelib/LayerOcclusion.h"

#include <algorithm>
#include <cmath>

#include "gaugelib/DrawCoverage.h"

namespace VistrelFrame {

namespace {

// Whether a quad lies wholly in hidden tiles.
bool Under(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
           uint32_t height, const std::vector<uint8_t>& hidden, uint32_t cols, uint32_t rows) {
    // Tests the box around the quad's corners on the screen, not the quad itself, so a slanted
    // quad may be kept although it is hidden, but one that shows is not dropped.
    d3d8::Matrix m = d3d8::MatrixMultiply(d.world, viewProjection);
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const d3d8::Vertex& v : d.v) {
        Clip p = ToClip(v, m);
        // A corner at or behind the eye has no usable screen position, so the quad counts as
        // visible. Written as a negation, the test also catches NaN.
        if (!(p.w > 0.0f)) return false;
        // Maps -1..1 to pixels, with y turned over because rows count downwards: at a width of
        // 640, an x of 0 after the division gives 320.
        double sx = (p.x / p.w + 1.0) / 2.0 * width, sy = (1.0 - p.y / p.w) / 2.0 * height;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
    // A pixel beyond the box's edge by less than one may still be touched.
    double tx0 = std::floor((x0 - 1) / kTile), tx1 = std::floor((x1 + 1) / kTile);
    double ty0 = std::floor((y0 - 1) / kTile), ty1 = std::floor((y1 + 1) / kTile);
    // A box that reaches past the tile grid counts as visible. This also keeps the casts and the
    // index into hidden below within range.
    if (!(tx0 >= 0 && ty0 >= 0 && tx1 < cols && ty1 < rows)) return false;
    for (auto ty = uint32_t(ty0); ty <= uint32_t(ty1); ++ty)
        for (auto tx = uint32_t(tx0); tx <= uint32_t(tx1); ++tx)
            if (!hidden[size_t(ty) * cols + tx]) return false;
    return true;
}

}  // namespace

VistrelRenderState::Occluder LayerTiles(const VistrelDraw& d, const Screen& screen) {
    const uint32_t width = screen.width, height = screen.height, cols = screen.cols,
                   rows = screen.rows;
    VistrelRenderState::Occluder o{d, std::vector<uint8_t>(size_t(cols) * rows, 0),
                                   std::vector<uint8_t>(size_t(cols) * rows, 0)};
    Coverage cover;
    // When the coverage cannot be set up, both maps stay zero: the layer then hides nothing and is
    // taken to show everywhere.
    if (!cover.Set(d, screen.view, width, height)) return o;
    for (uint32_t ty = 0; ty < rows; ++ty)
        for (uint32_t tx = 0; tx < cols; ++tx) {
            TileBox t = TileAt(tx, ty, width, height);
            Cover c = cover.Tile(t.x0, t.y0, t.x1, t.y1);
            // A tile covered only in part gets 0 in both maps, so it neither hides what lies
            // beneath nor lets the layer be left out there.
            o.tiles[size_t(ty) * cols + tx] = c == Cover::Opaque;
            o.clear[size_t(ty) * cols + tx] = c == Cover::Clear;
        }
    return o;
}

namespace {

// The rectangles of the open tiles by bands of `band` tile rows: in each band the runs of columns
// that hold an open tile, runs a narrow gap apart taken as one (the gap costs less than the
// rectangle it would take), each joined to the rectangle above it where that spans the same
// columns.
std::vector<d3d8::Rect> BandRects(const std::vector<uint8_t>& hidden, const Screen& screen,
                                  uint32_t band, int64_t& area) {
    const uint32_t width = screen.width, height = screen.height, cols = screen.cols,
                   rows = screen.rows;
    std::vector<d3d8::Rect> out;
    std::vector<size_t> above, now;  // the rectangles the band above ended, and this one's
    std::vector<uint8_t> open(cols);
    // The pixels in one tile column of a full band, by which a gap's width in columns is weighed
    // against the price of a rectangle.
    const int64_t bandPixels = int64_t(band) * kTile * kTile;
    area = 0;
    for (uint32_t b0 = 0; b0 < rows; b0 += band) {
        const uint32_t b1 = std::min(rows, b0 + band);
        std::fill(open.begin(), open.end(), 0);
        // One open tile opens its column for the whole band. A rectangle may therefore take in
        // hidden tiles, but it misses no open one.
        for (uint32_t ty = b0; ty < b1; ++ty)
            for (uint32_t tx = 0; tx < cols; ++tx) open[tx] |= !hidden[size_t(ty) * cols + tx];
        const auto top = int32_t(b0 * kTile), bottom = int32_t(std::min(height, b1 * kTile));
        now.clear();
        for (uint32_t tx = 0; tx < cols;) {
            if (!open[tx]) {
                ++tx;
                continue;
            }
            uint32_t end = tx + 1;
            for (uint32_t next = end; next < cols; ++next) {
                if (!open[next]) continue;
                // The gap is counted from the end of the run so far: with columns 2 and 5 open,
                // end is 3 and the gap is 2 columns. As end moves only on an open column, closed
                // ones after the last are not taken in.
                if (int64_t(next - end) * bandPixels > kOpenRectPixels) break;
                end = next + 1;
            }
            const d3d8::Rect r{int32_t(tx * kTile), top, int32_t(std::min(width, end * kTile)),
                               bottom};
            auto same = std::find_if(above.begin(), above.end(), [&](size_t k) {
                return out[k].left == r.left && out[k].right == r.right && out[k].bottom == r.top;
            });
            if (same != above.end()) {
                // The rectangle is lengthened in place and its index passed on, so the next band
                // can lengthen it again.
                out[*same].bottom = r.bottom;
                now.push_back(*same);
            } else {
                out.push_back(r);
                now.push_back(out.size() - 1);
            }
            // Only this band's share is added, so a rectangle joined over several bands is not
            // counted twice.
            area += int64_t(r.right - r.left) * (r.bottom - r.top);
            tx = end;
        }
        above.swap(now);
    }
    return out;
}

}  // namespace

std::vector<d3d8::Rect> OpenRects(const std::vector<uint8_t>& hidden, const Screen& screen) {
    const int64_t whole = int64_t(screen.width) * screen.height;
    std::vector<d3d8::Rect> best;
    int64_t bestCost = 0, bestArea = 0;
    // Tries bands of 1, 2, 4 and so on tile rows, up to the first that spans all rows. Tall bands
    // need fewer rectangles but take in more hidden tiles. Two rectangles of 10000 pixels together
    // cost 10000 + 2 * 512 = 11024 and beat a single one of 10800, which costs 11312.
    for (uint32_t band = 1;; band *= 2) {
        int64_t area = 0;
        std::vector<d3d8::Rect> rects = BandRects(hidden, screen, band, area);
        const int64_t cost = area + int64_t(rects.size()) * kOpenRectPixels;
        if (band == 1 || cost < bestCost) {
            best = std::move(rects);
            bestCost = cost;
            bestArea = area;
        }
        if (band >= screen.rows) break;
    }
    // At 640 by 480, of 307200 pixels, more than 276480 to draw gives the whole screen. With no
    // open tile the list stays empty.
    if (!best.empty() && bestArea * 10 > whole * 9)
        return {{0, 0, int32_t(screen.width), int32_t(screen.height)}};
    return best;
}

void Occlude(KeptDraws& kept, const Screen& screen,
             std::vector<VistrelRenderState::Occluder>& known) {
    std::vector<VistrelDraw>& keep = kept.draws;
    std::vector<uint8_t> hidden(size_t(screen.cols) * screen.rows, 0);
    bool anyHidden = false;
    std::vector<uint8_t> gone(keep.size(), 0);
    std::vector<VistrelRenderState::Occluder> occluders;
    kept.hiddenAt.assign(keep.size(), nullptr);
    std::shared_ptr<const std::vector<uint8_t>> snapshot;
    ViewProjection m(screen.view);
    // Runs from the last draw to the first, so that hidden holds what the later, upper layers
    // cover by the time a draw is judged. Draws to drop are only marked in gone, because the
    // positions must hold until the walk is over.
    for (size_t k = keep.size(); k-- > 0;) {
        VistrelDraw& d = keep[k];
        // Draws between two changes of hidden share one snapshot; the pointer is null as long as
        // nothing above hides a tile.
        kept.hiddenAt[k] = snapshot;
        // Elements are tested against the layers above them but hide nothing themselves.
        if (d.kind == Kind::Element) {
            if (anyHidden)
                gone[k] = Under(d, m.Of(d.projection), screen.width,
                                screen.height, hidden, screen.cols, screen.rows);
            continue;
        }
        // The clip depends on what lies above in this frame. Without it the layer can be matched
        // with the last frame's, and its tiles describe all of it.
        VistrelDraw bare = d;
        bare.clip.reset();
        auto same = std::find_if(known.begin(), known.end(), [&](const VistrelRenderState::Occluder& o) {
            return o.draw == bare;
        });
        occluders.push_back(same != known.end() ? std::move(*same) : LayerTiles(bare, screen));
        const VistrelRenderState::Occluder& o = occluders.back();
        std::vector<uint8_t> off(hidden);
        bool shows = false;
        // A tile needs no drawing if a later layer hides it or this layer is clear there; a layer
        // left with no other tile is dropped. Its tiles stay in occluders all the same, for the
        // next frame to reuse.
        for (size_t t = 0; t < off.size(); ++t) {
            off[t] |= o.clear[t];
            shows = shows || !off[t];
        }
        if (!shows) {
            gone[k] = 1;
            continue;
        }
        auto open = OpenRects(off, screen);
        if (!(open.size() == 1 && open[0] == screen.Whole()))
            d.clip = std::make_shared<const std::vector<d3d8::Rect>>(std::move(open));
        // Only a texture whose alpha reaches 255 can add to the hidden tiles.
        if (!d.texture || d.texture->Alpha().max != 255) continue;
        bool more = false;
        for (size_t t = 0; t < o.tiles.size(); ++t)
            if (o.tiles[t] && !hidden[t]) {
                hidden[t] = 1;
                anyHidden = more = true;
            }
        // A fresh copy is made only when a tile was added, so the snapshots already given to upper
        // draws do not change.
        if (more) snapshot = std::make_shared<const std::vector<uint8_t>>(hidden);
    }
    known = std::move(occluders);
    // Draws, effects and hiddenAt belong together by position, so one write index n serves all
    // three, and the drawing order is kept.
    size_t n = 0;
    for (size_t k = 0; k < keep.size(); ++k)
        if (!gone[k]) {
            keep[n] = std::move(keep[k]);
            kept.effects[n] = kept.effects[k];
            kept.hiddenAt[n] = std::move(kept.hiddenAt[k]);
            ++n;
        }
    keep.resize(n);
    kept.effects.resize(n);
    kept.hiddenAt.resize(n);
}

bool ComposesExactly(const std::vector<const VistrelDraw*>& run, const Screen& screen) {
    const d3d8::Matrix& view = screen.view;
    const uint32_t width = screen.width, height = screen.height;
    std::vector<Coverage> layers(run.size());
    // A layer whose coverage cannot be worked out makes the answer false.
    for (size_t i = 0; i < run.size(); ++i)
        if (!layers[i].Set(*run[i], view, width, height)) return false;
    // At most one translucent layer over what may change, in the order the covers come.
    auto exact = [&](auto cover) {
        // Counts the translucent layers since the last opaque one, in the order of the run. Part,
        // Opaque, Part gives 1, 0, 1 and passes; Part, Part fails at the second, even if an opaque
        // layer follows.
        int changing = 0;
        for (size_t i = 0; i < layers.size(); ++i) {
            Cover c = cover(layers[i]);
            if (c == Cover::Opaque)
                changing = 0;
            else if (c == Cover::Part && ++changing > 1)
                return false;
        }
        return true;
    };
    // Rounded up, so that a strip narrower than a tile at the right or bottom edge is judged too.
    const uint32_t cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    for (uint32_t ty = 0; ty < rows; ++ty)
        for (uint32_t tx = 0; tx < cols; ++tx) {
            TileBox t = TileAt(tx, ty, width, height);
            if (exact([&](const Coverage& l) { return l.Tile(t.x0, t.y0, t.x1, t.y1); }))
                continue;
            // The tile's bounds are inclusive. Two layers that each cover part of a tile can still
            // pass here, if no pixel is translucent in both.
            for (uint32_t y = t.y0; y <= t.y1; ++y)
                for (uint32_t x = t.x0; x <= t.x1; ++x)
                    if (!exact([&](const Coverage& l) { return l.At(x, y); })) return false;
        }
    return true;
}

}  // namespace VistrelFrame
