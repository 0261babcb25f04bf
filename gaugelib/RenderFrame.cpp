// Handing a collected frame to the device, the way the control's draw path says: every draw in
// the passes' order (layered), or with the draws that can change no pixel left out and the
// full-gauge layers that stand together composed into one off-screen layer (composited).
//
// Why a frame, or part of one, takes the layered path:
//  - the host asked for it (VistrelRender::SetDrawPath);
//  - the device offers no layers: a device without them is one that records what a Direct3D 8
//    device would be asked, and it gets every draw as the passes make it;
//  - the device's blend or texture-stage states are not the ones every pass sets up (source-alpha
//    blending, alpha from the texture): what can be left out, and how a layer composes, follows
//    from those states alone;
//  - a full-gauge layer that stands alone between elements: there is nothing to compose it with;
//  - a run of layers that changed since the last frame: it may change again on the next one, and
//    composing costs one blend more than drawing the run, so it is composed only once it holds
//    still for a frame;
//  - a run that would not compose exactly: each blend on the back buffer rounds to whole steps,
//    so where two or more translucent layers of a run lie over what may change (no opaque layer
//    of the run beneath them), one blend of their composite parts from the layers by a step or
//    two. A backlight overlay and a dark glare are translucent everywhere, so a lit gauge's run
//    over changing content stays layered; over content that holds still the underlay folds them
//    in, exactly.
// Elements (rings, labels, needles, captions, the map) are never composed: any of them can change
// on every frame, and they are small.
//
// What else the composited path spares the rasteriser, none of it changing a pixel:
//  - the pixels a draw cannot change: an element is cut to the part of its quad where its texture
//    has any alpha (the layered path cuts it the same way), a full-gauge layer is clipped to the
//    tiles where it shows anything;
//  - the pixels that did not change: the draws of the frame are matched with the last frame's,
//    and only the tiles that a draw without a match touches (where it is now or where it was;
//    for elements of one flat colour, only where that colour did not cover the tile in both)
//    are cleared and drawn again, the back buffer keeping the rest (unless those tiles would
//    send many elements to the rasteriser in pieces, one per rectangle each reaches: then the
//    frame is drawn in full);
//  - the draw calls: elements of one texture are sent as one list of triangles, the world
//    transform folded into their vertices; an element joins the last such list before it when
//    its box meets none of the draws between them (the symbols of one kind on a map). Elements
//    of textures that the device keeps on one sheet (Device::SheetOf: pictures of one size, a
//    layer each, read at their own coordinates) join the same way, as runs of one draw (a map's
//    labels).
//
// The small textures of a frame are not gathered into one atlas to batch more: a draw that reads
// its picture from a cell of a larger texture samples other texel positions, rounded another
// way, and differs from the layered path by a step or two at the edges of what it shows. That
// holds even for a cell whose texels lie whole and in place across (a texture as wide as the
// picture, pictures stacked down it, the rows its edges wrap to copied beside it): the
// coordinate down the texture alone, interpolated from other values, moves a sample's weight by
// one part in 256 often enough for two steps after the blend.
// Folding the world into the vertices moves where an edge falls by a rounding too, so the
// layered path folds the same way on a device that offers layers: the two paths give the device
// the same vertices.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>

#include "gaugelib/DrawCoverage.h"
#include "gaugelib/DrawGeometry.h"
#include "gaugelib/DrawMatching.h"
#include "gaugelib/DrawSubmitter.h"
#include "gaugelib/RenderState.h"

namespace {

using namespace VistrelFrame;

// The states every pass sets up: blending source over destination, stage 0 taking its alpha from
// the texture (white and opaque where there is none), no alpha test.
bool StatesAsSetUp(const d3d8::Device& dev) {
    return dev.GetRenderState(d3d8::D3DRS_ALPHABLENDENABLE) != 0 &&
           dev.GetRenderState(d3d8::D3DRS_SRCBLEND) == d3d8::D3DBLEND_SRCALPHA &&
           dev.GetRenderState(d3d8::D3DRS_DESTBLEND) == d3d8::D3DBLEND_INVSRCALPHA &&
           dev.GetRenderState(d3d8::D3DRS_BLENDOP) == d3d8::D3DBLENDOP_ADD &&
           dev.GetRenderState(d3d8::D3DRS_ALPHATESTENABLE) == 0 &&
           dev.GetTextureStageState(0, d3d8::D3DTSS_ALPHAOP) == d3d8::D3DTOP_SELECTARG1 &&
           dev.GetTextureStageState(0, d3d8::D3DTSS_ALPHAARG1) == d3d8::D3DTA_TEXTURE;
}

// Whether drawing these layers as one blend of their composite gives every pixel exactly what
// drawing them one by one gives: at every pixel at most one of them is translucent over what may
// change beneath the run (an opaque layer of the run resets that: above it all is known). Judged
// tile by tile, and pixel by pixel only in the tiles where that leaves it open; conservatively
// (see Coverage).
bool ComposesExactly(const std::vector<const VistrelDraw*>& run, const d3d8::Matrix& view,
                     uint32_t width, uint32_t height) {
    std::vector<Coverage> layers(run.size());
    for (size_t i = 0; i < run.size(); ++i)
        if (!layers[i].Set(*run[i], view, width, height)) return false;
    // At most one translucent layer over what may change, in the order the covers come.
    auto exact = [&](auto cover) {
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
    const uint32_t cols = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
    for (uint32_t ty = 0; ty < rows; ++ty)
        for (uint32_t tx = 0; tx < cols; ++tx) {
            TileBox t = TileAt(tx, ty, width, height);
            if (exact([&](const Coverage& l) { return l.Tile(t.x0, t.y0, t.x1, t.y1); }))
                continue;
            for (uint32_t y = t.y0; y <= t.y1; ++y)
                for (uint32_t x = t.x0; x <= t.x1; ++x)
                    if (!exact([&](const Coverage& l) { return l.At(x, y); })) return false;
        }
    return true;
}

// The tiles of the back buffer in which a full-gauge layer replaces every pixel, and those in
// which it changes none.
VistrelRenderState::Occluder LayerTiles(const VistrelDraw& d, const d3d8::Matrix& view,
                                        uint32_t width, uint32_t height, uint32_t cols,
                                        uint32_t rows) {
    VistrelRenderState::Occluder o{d, std::vector<uint8_t>(size_t(cols) * rows, 0),
                                   std::vector<uint8_t>(size_t(cols) * rows, 0)};
    Coverage cover;
    if (!cover.Set(d, view, width, height)) return o;
    for (uint32_t ty = 0; ty < rows; ++ty)
        for (uint32_t tx = 0; tx < cols; ++tx) {
            TileBox t = TileAt(tx, ty, width, height);
            Cover c = cover.Tile(t.x0, t.y0, t.x1, t.y1);
            o.tiles[size_t(ty) * cols + tx] = c == Cover::Opaque;
            o.clear[size_t(ty) * cols + tx] = c == Cover::Clear;
        }
    return o;
}

// Whether a quad lies wholly in hidden tiles.
bool Under(const VistrelDraw& d, const d3d8::Matrix& viewProjection, uint32_t width,
           uint32_t height, const std::vector<uint8_t>& hidden, uint32_t cols, uint32_t rows) {
    d3d8::Matrix m = d3d8::MatrixMultiply(d.world, viewProjection);
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const d3d8::Vertex& v : d.v) {
        Clip p = ToClip(v, m);
        if (!(p.w > 0.0f)) return false;
        double sx = (p.x / p.w + 1.0) / 2.0 * width, sy = (1.0 - p.y / p.w) / 2.0 * height;
        x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
    }
    // A pixel beyond the box's edge by less than one may still be touched.
    double tx0 = std::floor((x0 - 1) / kTile), tx1 = std::floor((x1 + 1) / kTile);
    double ty0 = std::floor((y0 - 1) / kTile), ty1 = std::floor((y1 + 1) / kTile);
    if (!(tx0 >= 0 && ty0 >= 0 && tx1 < cols && ty1 < rows)) return false;
    for (auto ty = uint32_t(ty0); ty <= uint32_t(ty1); ++ty)
        for (auto tx = uint32_t(tx0); tx <= uint32_t(tx1); ++tx)
            if (!hidden[size_t(ty) * cols + tx]) return false;
    return true;
}

// Where a layer under hidden tiles still has to be drawn: for each of about eight bands of tile
// rows, the box of the tiles not hidden in it. Each rectangle costs the rasteriser one more pass
// over the layer's triangles, so a few boxes do better than the exact outline; none when they
// would spare less than a tenth of the back buffer.
std::vector<d3d8::Rect> OpenRects(const std::vector<uint8_t>& hidden, uint32_t cols, uint32_t rows,
                                  uint32_t width, uint32_t height) {
    std::vector<d3d8::Rect> out;
    uint32_t band = std::max(1u, (rows + 7) / 8);
    int64_t area = 0;
    for (uint32_t b0 = 0; b0 < rows; b0 += band) {
        uint32_t b1 = std::min(rows, b0 + band);
        uint32_t x0 = cols, x1 = 0;
        for (uint32_t ty = b0; ty < b1; ++ty)
            for (uint32_t tx = 0; tx < cols; ++tx)
                if (!hidden[size_t(ty) * cols + tx])
                    x0 = std::min(x0, tx), x1 = std::max(x1, tx + 1);
        if (x0 >= x1) continue;
        d3d8::Rect r{int32_t(x0 * kTile), int32_t(b0 * kTile), int32_t(std::min(width, x1 * kTile)),
                     int32_t(std::min(height, b1 * kTile))};
        if (!out.empty() && out.back().left == r.left && out.back().right == r.right &&
            out.back().bottom == r.top)
            out.back().bottom = r.bottom;
        else
            out.push_back(r);
        area += int64_t(r.right - r.left) * (r.bottom - r.top);
    }
    if (!out.empty() && area * 10 > int64_t(width) * height * 9)
        return {{0, 0, int32_t(width), int32_t(height)}};
    return out;
}

// The rectangles that cover the cells (of `side` pixels) marked in `dirty` and little else: runs
// of cells row by row, a gap of up to `gap` cells bridged, stacked into one rectangle while the
// runs of the next rows span the same cells. They never overlap, so a draw clipped to them draws
// each pixel once. All of the back buffer when they would spare less than a tenth of it.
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
        for (uint32_t tx = 0; tx < cols;) {
            if (!dirty[size_t(ty) * cols + tx]) {
                ++tx;
                continue;
            }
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

// The rectangles (each within the back buffer) where both of two lists of rectangles lie.
std::vector<d3d8::Rect> Intersect(const std::vector<d3d8::Rect>& a,
                                  const std::vector<d3d8::Rect>& b) {
    std::vector<d3d8::Rect> out;
    for (const d3d8::Rect& x : a)
        for (const d3d8::Rect& y : b) {
            d3d8::Rect r{std::max(x.left, y.left), std::max(x.top, y.top),
                         std::min(x.right, y.right), std::min(x.bottom, y.bottom)};
            if (r.right > r.left && r.bottom > r.top) out.push_back(r);
        }
    return out;
}

// Every draw in the passes' order.
void DrawLayered(d3d8::Device& dev, VistrelRenderState& st, int32_t back) {
    dev.Clear(0, nullptr, d3d8::D3DCLEAR_TARGET, static_cast<d3d8::D3DCOLOR>(back), 1.0f, 0);
    const auto& pp = dev.GetPresentParameters();
    st.counts.pixels += uint64_t(pp.BackBufferWidth) * pp.BackBufferHeight;
    d3d8::SceneGuard scene(dev);
    const bool fold = dev.OffersLayers();
    Submitter out(dev, st.counts, false, fold);
    for (const VistrelDraw& d : st.frame) {
        if (!fold || d.kind != Kind::Element || !d.texture) {
            out.Draw(d);
            continue;
        }
        VistrelDraw cut = d;
        TrimQuad(cut);
        out.Draw(cut);
    }
    out.Finish(st.world, st.projection);
    scene.End();
    dev.Present(nullptr, nullptr, 0, nullptr);
}

// One frame on the composited path, in the stages it runs through: what each draw does to the
// pixels, the draws that can change any, what later opaque layers hide of them, the runs of
// layers that stand together, the underlay, where the frame differs from the last one, and the
// draws sent to the device.
class CompositedFrame {
  public:
    CompositedFrame(d3d8::Device& dev, VistrelRenderState& st, int32_t back)
        : dev_(dev),
          st_(st),
          frame_(st.frame),
          back_(back),
          pp_(dev.GetPresentParameters()),
          view_(dev.GetTransform(d3d8::D3DTS_VIEW)),
          width_(pp_.BackBufferWidth),
          height_(pp_.BackBufferHeight),
          cols_((width_ + kTile - 1) / kTile),
          rows_((height_ + kTile - 1) / kTile),
          cellCols_((width_ + kCell - 1) / kCell),
          cellRows_((height_ + kCell - 1) / kCell) {
        // Until this frame is drawn in full, the back buffer is no base for the next one.
        hadLast_ = st.haveLastKept;
        st.haveLastKept = false;
    }

    // Judges every draw; an opaque one that covers the whole back buffer hides all before it.
    void Judge() {
        const uint32_t cull = dev_.GetRenderState(d3d8::D3DRS_CULLMODE);
        effects_.resize(frame_.size());
        for (size_t i = 0; i < frame_.size(); ++i) {
            effects_[i] = ::Judge(frame_[i], d3d8::MatrixMultiply(view_, frame_[i].projection),
                                  width_, height_, cull);
            if (effects_[i].coversAll) start_ = i;
        }
    }

    // Copies of the draws that can change a pixel, so that each can carry where it is clipped;
    // elements cut to where their textures show anything.
    void Keep() {
        for (size_t i = start_; i < frame_.size(); ++i)
            if (!effects_[i].none) {
                keep_.push_back(frame_[i]);
                TrimQuad(keep_.back());
                keepEffects_.push_back(effects_[i]);
            }
    }

    // What the opaque parts of later full-gauge layers hide, by tiles: an element wholly under
    // them is left out, a layer is clipped to the rest, and to where it shows anything at all.
    void Occlude() {
        std::vector<uint8_t> hidden(size_t(cols_) * rows_, 0);
        bool anyHidden = false;
        std::vector<uint8_t> gone(keep_.size(), 0);
        std::vector<VistrelRenderState::Occluder> occluders;
        hiddenAt_.assign(keep_.size(), nullptr);
        std::shared_ptr<const std::vector<uint8_t>> snapshot;
        for (size_t k = keep_.size(); k-- > 0;) {
            VistrelDraw& d = keep_[k];
            hiddenAt_[k] = snapshot;
            if (d.kind == Kind::Element) {
                if (anyHidden)
                    gone[k] = Under(d, d3d8::MatrixMultiply(view_, d.projection), width_, height_,
                                    hidden, cols_, rows_);
                continue;
            }
            VistrelDraw bare = d;
            bare.clip.reset();
            auto known =
                std::find_if(st_.occluders.begin(), st_.occluders.end(),
                             [&](const VistrelRenderState::Occluder& o) { return o.draw == bare; });
            occluders.push_back(known != st_.occluders.end()
                                    ? std::move(*known)
                                    : LayerTiles(bare, view_, width_, height_, cols_, rows_));
            const VistrelRenderState::Occluder& o = occluders.back();
            std::vector<uint8_t> off(hidden);
            bool shows = false;
            for (size_t t = 0; t < off.size(); ++t) {
                off[t] |= o.clear[t];
                shows = shows || !off[t];
            }
            if (!shows) {
                gone[k] = 1;
                continue;
            }
            auto open = OpenRects(off, cols_, rows_, width_, height_);
            if (!(open.size() == 1 && open[0] == Whole()))
                d.clip = std::make_shared<const std::vector<d3d8::Rect>>(std::move(open));
            if (!d.texture || d.texture->Alpha().max != 255) continue;
            bool more = false;
            for (size_t t = 0; t < o.tiles.size(); ++t)
                if (o.tiles[t] && !hidden[t]) {
                    hidden[t] = 1;
                    anyHidden = more = true;
                }
            if (more) snapshot = std::make_shared<const std::vector<uint8_t>>(hidden);
        }
        st_.occluders = std::move(occluders);
        size_t n = 0;
        for (size_t k = 0; k < keep_.size(); ++k)
            if (!gone[k]) {
                keep_[n] = std::move(keep_[k]);
                keepEffects_[n] = keepEffects_[k];
                hiddenAt_[n] = std::move(hiddenAt_[k]);
                ++n;
            }
        keep_.resize(n);
        keepEffects_.resize(n);
        hiddenAt_.resize(n);
        st_.counts.dropped += frame_.size() - keep_.size();
    }

    // Single draws, and runs of two or more full-gauge layers that stand together.
    void Segment() {
        for (size_t k = 0; k < keep_.size();) {
            size_t end = k;
            while (end < keep_.size() && IsLayer(end)) ++end;
            if (end - k >= 2) {
                segments_.push_back({k, end, true});
                k = end;
            } else {
                segments_.push_back({k, k + 1, false});
                ++k;
            }
        }
    }

    // The draws that lead this frame as they led the last one held still; the underlay stands in
    // for the draws it was taken after while they lead the frame. A new underlay is taken after
    // still draws (at the end of a segment), when it would stand in for more than the one in use
    // and for at least one full-gauge layer: a copy costs about what drawing one such layer does,
    // while small draws cost less than a copy.
    void PlanUnderlay() {
        if (hadLast_ && st_.lastKeptBackColor == back_)
            while (still_ < keep_.size() && still_ < st_.lastKept.size() &&
                   keep_[still_] == st_.lastKept[still_])
                ++still_;
        const VistrelRenderState::Underlay& under = st_.underlay;
        if (under.taken && under.backColor == back_ && under.draws.size() <= keep_.size() &&
            std::equal(under.draws.begin(), under.draws.end(), keep_.begin()))
            from_ = under.draws.size();
        // How many draws have led the frames unchanged for the last few of them.
        auto& history = st_.stillHistory;
        if (!hadLast_) history.clear();
        history.push_back(still_);
        if (history.size() > kHeldFrames) history.erase(history.begin());
        const size_t held = history.size() < kHeldFrames
                                ? 0
                                : *std::min_element(history.begin(), history.end());
        takeAtAny_ = TakeAt(still_);
        takeAtHeld_ = TakeAt(held);
    }

    // Where this frame differs from the last one: the tiles that the draws of either that have no
    // match in the other may change. Elsewhere the back buffer already holds this frame's pixels,
    // so only that region is drawn, unless it is nearly all of the back buffer. A new underlay needs a
    // frame drawn in full (a copy of a back buffer drawn in part would hold the last frame's
    // pixels outside the region): one is taken where the frame is drawn in full anyway, and
    // otherwise only once its draws have led two frames in a row, so that a display whose
    // renders alternate between a new state and a small step (a cycle that runs twice per
    // change) is not drawn in full on every render to take an underlay it loses on the next.
    void FindRegion() {
        if (hadLast_ && st_.lastKeptBackColor == back_) {
            const DrawMatch match = MatchDraws(keep_, st_.lastKept);
            const std::vector<uint8_t>& nowChanged = match.nowChanged;
            const std::vector<uint8_t>& lastChanged = match.lastChanged;
            std::vector<const std::vector<uint8_t>*> nowSettled, lastSettled;
            Settle(nowChanged, lastChanged, nowSettled, lastSettled);
            std::vector<uint8_t> dirty(size_t(cellCols_) * cellRows_, 0);
            for (size_t k = 0; k < keep_.size(); ++k)
                if (nowChanged[k])
                    Mark(keep_[k], nullptr, hiddenAt_[k].get(), nowSettled[k], dirty);
            for (size_t k = 0; k < st_.lastKept.size(); ++k)
                if (lastChanged[k])
                    Mark(st_.lastKept[k], &st_.lastShows[k], st_.lastHiddenAt[k].get(),
                         lastSettled[k], dirty);
            if (auto cheapest = CheapestRects(dirty))
                region_ = std::make_shared<const std::vector<d3d8::Rect>>(std::move(*cheapest));
        }
        if (region_ && takeAtHeld_ != 0) region_.reset();
        takeAt_ = region_ ? 0 : takeAtAny_;
        if (region_) ++st_.counts.partial;
    }

    // Clears (or draws the underlay), sends the draws segment by segment, composing the runs of
    // layers that held still and taking the underlay where planned, and presents.
    void Submit() {
        const bool nothing = region_ && region_->empty();
        const auto backColor = static_cast<d3d8::D3DCOLOR>(back_);
        if (!region_) st_.counts.pixels += uint64_t(width_) * height_;
        if (region_)
            for (const d3d8::Rect& r : *region_)
                st_.counts.pixels += uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
        VistrelRenderState::Underlay& under = st_.underlay;
        Submitter out(dev_, st_.counts, true, true);
        d3d8::SceneGuard scene(dev_);
        if (from_ > 0 && !nothing) {
            if (region_)
                dev_.DrawLayer(*under.layer, *region_);
            else
                dev_.DrawLayer(*under.layer);
            ++st_.counts.underlaysReused;
        } else if (region_) {
            if (!nothing)
                dev_.Clear(uint32_t(region_->size()), region_->data(), d3d8::D3DCLEAR_TARGET,
                           backColor, 1.0f, 0);
        } else {
            dev_.Clear(0, nullptr, d3d8::D3DCLEAR_TARGET, backColor, 1.0f, 0);
        }
        size_t run = 0;
        for (const SegmentOf& g : segments_) {
            VistrelRenderState::Run* r = nullptr;
            if (g.run) {
                if (st_.runs.size() <= run) st_.runs.resize(run + 1);
                r = &st_.runs[run++];
            }
            if (g.to <= from_ || nothing) continue;  // the underlay holds it, or nothing changed
            if (!r || g.from < from_) {
                for (size_t k = std::max(g.from, from_); k < g.to; ++k) Send(out, k);
            } else {
                SendRun(out, g, *r);
            }
            if (g.to == takeAt_) TakeUnderlay(out, under);
        }
        st_.runs.resize(run);
        st_.lastShows.clear();
        for (const VistrelDraw& d : keep_) st_.lastShows.push_back(ShowsOf(d));
        st_.lastKept = std::move(keep_);
        st_.lastHiddenAt = std::move(hiddenAt_);
        st_.lastKeptBackColor = back_;
        out.Finish(st_.world, st_.projection);
        scene.End();
        dev_.Present(nullptr, nullptr, 0, nullptr);
        st_.haveLastKept = true;
    }

  private:
    struct SegmentOf {
        size_t from, to;
        bool run;
    };

    // Frames a run of draws must have led unchanged before a frame drawn in part is drawn in
    // full to take an underlay after it: two, so that renders alternating between a new state
    // and a small step judge by the shorter run of the two.
    static constexpr size_t kHeldFrames = 2;

    // Where a new underlay would be taken with the first `still` draws holding still (0: none).
    size_t TakeAt(size_t still) const {
        size_t at = 0;
        bool wholeLayer = false;
        for (const SegmentOf& g : segments_) {
            if (g.to > still) break;
            for (size_t k = g.from; k < g.to; ++k) wholeLayer = wholeLayer || IsLayer(k);
            if (g.to > from_ && wholeLayer) at = g.to;
        }
        return at == keep_.size() ? 0 : at;  // nothing would follow it
    }

    // Marks the cells of its box in which a draw may change a pixel: where its quad (and, for a
    // draw of this frame, the alpha of its texture) leaves a cell clear, or where later opaque
    // layers of its frame hide it (`hidden`, by tiles), it changes none there. A pixel that no
    // changed draw of either frame may change has the same draws from the last opaque layer over
    // it up, in both frames: that layer did not change, or it would be marked. A quad too thin to
    // judge by its square (a line) marks the cells its triangles reach. `settled`: cells that its
    // paint leaves as they were (see Settle). Each tile is judged whole first: one that the draw
    // leaves clear (or covers throughout) needs no look at its cells.
    void Mark(const VistrelDraw& d, const VistrelRenderState::Shows* shows,
              const std::vector<uint8_t>* hidden, const std::vector<uint8_t>* settled,
              std::vector<uint8_t>& dirty) const {
        d3d8::Rect box;
        if (!ScreenBox(d, d3d8::MatrixMultiply(view_, d.projection), width_, height_, box)) return;
        Coverage cover;
        const bool judged = cover.Set(d, view_, width_, height_, !shows);
        cover.SetShows(shows);
        double sx[4], sy[4];
        const bool placed = !judged && OnScreen(d, view_, width_, height_, sx, sy);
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
                if (hidden && (*hidden)[size_t(ty) * cols_ + tx]) continue;
                // The cells of the tile within the box, and whether any is still open.
                const uint32_t x0 = std::max(cx0, tx * kCellsPerTile),
                               x1 = std::min(cx1, (tx + 1) * kCellsPerTile - 1);
                const uint32_t y0 = std::max(cy0, ty * kCellsPerTile),
                               y1 = std::min(cy1, (ty + 1) * kCellsPerTile - 1);
                auto open = [&](size_t at) { return !dirty[at] && !(settled && (*settled)[at]); };
                bool any = false;
                for (uint32_t cy = y0; cy <= y1 && !any; ++cy)
                    for (uint32_t cx = x0; cx <= x1 && !any; ++cx)
                        any = open(size_t(cy) * cellCols_ + cx);
                if (!any) continue;
                const int whole = touches(TileAt(tx, ty, width_, height_));
                if (whole == 0) continue;
                for (uint32_t cy = y0; cy <= y1; ++cy)
                    for (uint32_t cx = x0; cx <= x1; ++cx) {
                        const size_t at = size_t(cy) * cellCols_ + cx;
                        if (open(at))
                            dirty[at] =
                                whole == 1 || touches(TileAt(cx, cy, width_, height_, kCell)) != 0;
                    }
            }
    }

    // Where elements of one paint that changed leave the pixels as they were: a pixel that the
    // changed elements of one paint between the same two unchanged draws cover in both frames
    // holds that paint after them in both, whatever lay beneath (the sky of an attitude ball,
    // turned a little: only where its edge moved does a pixel change). For each changed draw,
    // the cells it need not mark (nullptr: none). Draws of another paint between the same two
    // unchanged draws mark their cells themselves; where the elements of two paints there both
    // cover a cell, the order of the two may differ, and neither settles it.
    void Settle(const std::vector<uint8_t>& nowChanged, const std::vector<uint8_t>& lastChanged,
                std::vector<const std::vector<uint8_t>*>& nowSettled,
                std::vector<const std::vector<uint8_t>*>& lastSettled) {
        std::vector<PaintGroup>& groups = groups_;
        std::vector<size_t> nowGroup(keep_.size(), SIZE_MAX),
            lastGroup(st_.lastKept.size(), SIZE_MAX);
        auto find = [&](size_t gap, const Paint& p) {
            for (size_t g = 0; g < groups.size(); ++g)
                if (groups[g].gap == gap && groups[g].paint == p) return g;
            return SIZE_MAX;
        };
        // The gap of a changed draw: how many unchanged draws come before it, in either frame.
        size_t gap = 0;
        for (size_t k = 0; k < keep_.size(); ++k) {
            Paint p;
            if (!nowChanged[k]) {
                ++gap;
            } else if (keepEffects_[k].opaque && CornersAlike(keep_[k], p) &&
                       OneOpaqueColour(keep_[k].texture)) {
                size_t g = find(gap, p);
                if (g == SIZE_MAX) {
                    groups.push_back({gap, p, {}, {}, {}, {}, {}, {}});
                    g = groups.size() - 1;
                }
                groups[g].now.push_back(&keep_[k]);
                groups[g].nowAt.push_back(k);
                nowGroup[k] = g;
            }
        }
        // A draw of the last frame of a paint that one of this frame shows: the texture is the
        // same (its serial and generation say so), so it was of one opaque colour then too.
        gap = 0;
        for (size_t k = 0; k < st_.lastKept.size(); ++k) {
            Paint p;
            if (!lastChanged[k]) {
                ++gap;
            } else if (CornersAlike(st_.lastKept[k], p)) {
                const size_t g = find(gap, p);
                if (g == SIZE_MAX) continue;
                groups[g].last.push_back(&st_.lastKept[k]);
                groups[g].lastAt.push_back(k);
                lastGroup[k] = g;
            }
        }
        const size_t tiles = size_t(cellCols_) * cellRows_;
        for (PaintGroup& g : groups) {
            if (g.now.empty() || g.last.empty()) continue;
            g.tiles = CoveredCells(g.now, view_, width_, height_, cellCols_, cellRows_, kCell);
            const std::vector<uint8_t> last =
                CoveredCells(g.last, view_, width_, height_, cellCols_, cellRows_, kCell);
            for (size_t t = 0; t < tiles; ++t) g.tiles[t] &= last[t];
        }
        // Where the paints of two groups between the same two draws both settle a cell, which of
        // them lies on top may differ between the frames: neither settles it, unless one group's
        // draws all come before the other's in both frames (the ground drawn over the sky).
        for (size_t a = 0; a < groups.size(); ++a) {
            if (groups[a].tiles.empty()) continue;
            for (size_t b = 0; b < groups.size(); ++b)
                if (b != a && groups[b].gap == groups[a].gap && !groups[b].tiles.empty() &&
                    !groups[a].Below(groups[b]) && !groups[b].Below(groups[a])) {
                    std::vector<uint8_t>& twice = groups[a].unsettle;
                    if (twice.empty()) twice.assign(tiles, 0);
                    for (size_t t = 0; t < tiles; ++t) twice[t] |= groups[b].tiles[t];
                }
        }
        for (PaintGroup& g : groups)
            for (size_t t = 0; t < g.unsettle.size(); ++t)
                if (g.unsettle[t]) g.tiles[t] = 0;
        auto of = [&](size_t g) -> const std::vector<uint8_t>* {
            return g == SIZE_MAX || groups[g].tiles.empty() ? nullptr : &groups[g].tiles;
        };
        nowSettled.assign(keep_.size(), nullptr);
        lastSettled.assign(st_.lastKept.size(), nullptr);
        for (size_t k = 0; k < keep_.size(); ++k) nowSettled[k] = of(nowGroup[k]);
        for (size_t k = 0; k < st_.lastKept.size(); ++k) lastSettled[k] = of(lastGroup[k]);
    }

    // What drawing only within `rects` costs, against drawing the frame in full. An element
    // clipped to several rectangles goes to the rasteriser once for each one it reaches (elements
    // of one texture that follow each other once per rectangle any of them reaches), each time
    // costing about what shading kCallPixels pixels does (measured on the software rasteriser);
    // in full it goes once, over its whole box. A layer goes once per rectangle too, over the
    // part of its box inside each.
    static constexpr int64_t kCallPixels = 2048;
    struct RegionCost {
        int64_t calls = 0;   // calls beyond one per draw
        int64_t inside = 0;  // pixels of the draws' boxes inside the rectangles
        int64_t area = 0;    // pixels of the rectangles (cleared, or the underlay drawn there)
        int64_t Pixels() const { return calls * kCallPixels + inside + area; }
    };
    RegionCost Cost(const std::vector<d3d8::Rect>& rects) const {
        RegionCost c;
        for (const d3d8::Rect& q : rects) c.area += int64_t(q.right - q.left) * (q.bottom - q.top);
        // The rectangles by the tile rows they span, so that a small draw looks at few.
        std::vector<std::vector<uint32_t>> byRow(rows_);
        for (uint32_t r = 0; r < rects.size(); ++r)
            for (auto ty = uint32_t(rects[r].top) / kTile;
                 ty <= uint32_t(rects[r].bottom - 1) / kTile; ++ty)
                byRow[ty].push_back(r);
        std::vector<uint32_t> reached, seen(rects.size(), ~0u);
        uint32_t stamp = 0;
        auto group = [&] {
            c.calls += std::max<int64_t>(int64_t(reached.size()), 1) - 1;
            reached.clear();
            ++stamp;
        };
        const d3d8::Texture* last = nullptr;
        for (size_t k = from_; k < keep_.size(); ++k) {
            const d3d8::Rect& box = boxes_[k];
            if (box.right <= box.left) continue;
            const bool element = keep_[k].kind == Kind::Element;
            if (!element || keep_[k].texture != last) group();
            last = element ? keep_[k].texture : nullptr;
            for (auto ty = uint32_t(box.top) / kTile; ty <= uint32_t(box.bottom - 1) / kTile; ++ty)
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
            if (!element) group();  // a layer is a draw of its own
        }
        group();
        return c;
    }

    // What drawing the frame in full shades: every draw over its box.
    int64_t WholeCost() const {
        int64_t whole = int64_t(width_) * height_;
        for (size_t k = from_; k < keep_.size(); ++k) {
            const d3d8::Rect& box = boxes_[k];
            if (box.right > box.left)
                whole += int64_t(box.right - box.left) * (box.bottom - box.top);
        }
        return whole;
    }

    // The rectangles that cost the least to draw within (see Cost), from the runs of changed
    // cells, on grids of coarser and coarser cells, with wider and wider gaps bridged: each gap
    // bridged and each coarser grid adds pixels and spares the calls of rectangles (a thin line
    // across the back buffer is many small rectangles of cells, or a few of tiles). Each
    // rectangle is then cut down to the changed cells inside it. None when drawing in full costs
    // less: a region that many elements of their own textures reach in pieces (a map whose
    // symbols all moved) is drawn in full, when the pieces are more than a few dozen and cost
    // more than the pixels the region spares.
    std::optional<std::vector<d3d8::Rect>> CheapestRects(const std::vector<uint8_t>& dirty) {
        constexpr int64_t kFewPieces = 64;
        boxes_.assign(keep_.size(), d3d8::Rect{0, 0, 0, 0});
        for (size_t k = from_; k < keep_.size(); ++k) {
            d3d8::Rect box;
            if (ScreenBox(keep_[k], d3d8::MatrixMultiply(view_, keep_[k].projection), width_,
                          height_, box))
                boxes_[k] = box;
        }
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
            const uint32_t fineCols = (width_ + side / 2 - 1) / (side / 2),
                           fineRows = (height_ + side / 2 - 1) / (side / 2);
            const uint32_t cols = (width_ + side - 1) / side, rows = (height_ + side - 1) / side;
            std::vector<uint8_t> coarse(size_t(cols) * rows, 0);
            for (uint32_t y = 0; y < fineRows; ++y) {
                const uint8_t* from = fine.data() + size_t(y) * fineCols;
                uint8_t* to = coarse.data() + size_t(y / 2) * cols;
                for (uint32_t x = 0; x < fineCols; ++x) to[x / 2] |= from[x];
            }
            grids.push_back(std::move(coarse));
        }
        for (uint32_t side = kTile, level = uint32_t(grids.size()); side >= kCell; side /= 2) {
            const std::vector<uint8_t>& grid = level == 0 ? dirty : grids[level - 1];
            --level;
            const uint32_t cols = (width_ + side - 1) / side, rows = (height_ + side - 1) / side;
            bool better = false, bridged = false;
            for (uint32_t gap = 0; gap * side <= kWidestGap;
                 gap = std::max(kTile / side, gap * 2)) {
                auto rects = CellRects(grid, cols, rows, width_, height_, side, gap);
                if (rects.size() == 1 && rects[0] == Whole()) break;
                if (side > kCell) Shrink(rects, dirty);
                const RegionCost c = Cost(rects);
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
            bestCost.calls * kCallPixels < WholeCost() - bestCost.inside - bestCost.area)
            return best;
        return std::nullopt;
    }

    // Cuts each rectangle (on whole cells) down to the box of the changed cells inside it; one
    // that holds none goes.
    void Shrink(std::vector<d3d8::Rect>& rects, const std::vector<uint8_t>& dirty) const {
        size_t n = 0;
        for (const d3d8::Rect& r : rects) {
            const uint32_t x0 = uint32_t(r.left) / kCell, x1 = (uint32_t(r.right) + kCell - 1) / kCell;
            const uint32_t y0 = uint32_t(r.top) / kCell, y1 = (uint32_t(r.bottom) + kCell - 1) / kCell;
            uint32_t l = x1, t = y1, rt = x0, b = y0;
            for (uint32_t cy = y0; cy < y1; ++cy)
                for (uint32_t cx = x0; cx < x1; ++cx)
                    if (dirty[size_t(cy) * cellCols_ + cx]) {
                        l = std::min(l, cx), rt = std::max(rt, cx + 1);
                        t = std::min(t, cy), b = std::max(b, cy + 1);
                    }
            if (l >= rt) continue;
            rects[n++] = {int32_t(l * kCell), int32_t(t * kCell),
                          int32_t(std::min(width_, rt * kCell)), int32_t(std::min(height_, b * kCell))};
        }
        rects.resize(n);
    }

    d3d8::Rect Whole() const { return {0, 0, int32_t(width_), int32_t(height_)}; }
    bool IsLayer(size_t k) const { return keep_[k].kind != Kind::Element; }

    // An opaque full-gauge layer replaces what it covers: it needs no blend. In a frame drawn
    // in part, a draw outside the region is left out and the others are clipped to it.
    void Send(Submitter& out, size_t k, bool inLayer = false) {
        const VistrelDraw& d = keep_[k];
        bool blend = !(keepEffects_[k].opaque && d.kind != Kind::Element);
        // An element may be sent ahead of the draws before it that its box does not meet.
        // The box the region's cost worked out, when it did.
        d3d8::Rect box{0, 0, 0, 0};
        bool touches;
        if (k < boxes_.size() && k >= from_) {
            box = boxes_[k];
            touches = box.right > box.left;
        } else {
            touches = ScreenBox(d, d3d8::MatrixMultiply(view_, d.projection), width_, height_, box);
        }
        const d3d8::Rect* ahead = d.kind == Kind::Element ? &box : nullptr;
        if (!region_ || inLayer) return out.Draw(d, blend, inLayer ? nullptr : ahead);
        if (!touches || std::none_of(region_->begin(), region_->end(),
                                     [&](const d3d8::Rect& r) { return Overlaps(r, box); }))
            return;
        VistrelDraw clipped = d;
        if (d.clip) {
            auto both = Intersect(*d.clip, *region_);
            if (both.empty()) return;
            clipped.clip = std::make_shared<const std::vector<d3d8::Rect>>(std::move(both));
        } else {
            clipped.clip = region_;
        }
        out.Draw(clipped, blend, ahead);
    }

    void SendLayer(Submitter& out, d3d8::Layer& layer) {
        out.Flush();
        if (region_)
            dev_.DrawLayer(layer, *region_);
        else
            dev_.DrawLayer(layer);
    }

    // A run of layers: composed once it holds still, then drawn as one.
    void SendRun(Submitter& out, const SegmentOf& g, VistrelRenderState::Run& r) {
        std::vector<VistrelDraw> draws(keep_.begin() + ptrdiff_t(g.from),
                                       keep_.begin() + ptrdiff_t(g.to));
        const bool same = r.draws == draws;
        using Verdict = VistrelRenderState::Run::Verdict;
        if (same && r.verdict == Verdict::Unknown) {
            std::vector<const VistrelDraw*> parts;
            for (size_t k = g.from; k < g.to; ++k) parts.push_back(&keep_[k]);
            const bool exact = ComposesExactly(parts, view_, width_, height_);
            r.verdict = exact ? Verdict::Exact : Verdict::Inexact;
            if (!exact) ++st_.counts.layersRefused;
        }
        if (same && r.verdict == Verdict::Inexact) {
            for (size_t k = g.from; k < g.to; ++k) Send(out, k);
        } else if (same && r.composed) {
            SendLayer(out, *r.layer);
            ++st_.counts.layersReused;
        } else if (same) {
            if (!r.layer) r.layer = dev_.CreateLayer();
            out.Flush();
            dev_.BeginLayer(*r.layer);
            for (size_t k = g.from; k < g.to; ++k) Send(out, k, true);
            out.Flush();
            dev_.EndLayer();
            SendLayer(out, *r.layer);
            r.composed = true;
            ++st_.counts.layersComposed;
        } else {
            for (size_t k = g.from; k < g.to; ++k) Send(out, k);
            r.draws = std::move(draws);
            r.composed = false;
            r.verdict = Verdict::Unknown;
        }
    }

    void TakeUnderlay(Submitter& out, VistrelRenderState::Underlay& under) {
        if (!under.layer) under.layer = dev_.CreateLayer();
        out.Flush();
        dev_.CopyToLayer(*under.layer);
        under.backColor = back_;
        under.draws.assign(keep_.begin(), keep_.begin() + ptrdiff_t(takeAt_));
        under.taken = true;
        ++st_.counts.underlaysTaken;
    }

    d3d8::Device& dev_;
    VistrelRenderState& st_;
    const std::vector<VistrelDraw>& frame_;
    const int32_t back_;
    const d3d8::PresentParameters& pp_;
    const d3d8::Matrix view_;
    const uint32_t width_, height_, cols_, rows_, cellCols_, cellRows_;
    bool hadLast_ = false;
    std::vector<Effect> effects_;
    size_t start_ = 0;
    std::vector<VistrelDraw> keep_;
    std::vector<Effect> keepEffects_;
    std::vector<SegmentOf> segments_;
    size_t still_ = 0, from_ = 0, takeAt_ = 0, takeAtAny_ = 0, takeAtHeld_ = 0;
    std::shared_ptr<const std::vector<d3d8::Rect>> region_;
    // For each kept draw, the tiles that later opaque layers hide (nullptr: none).
    std::vector<std::shared_ptr<const std::vector<uint8_t>>> hiddenAt_;
    // The changed elements of one paint between the same two unchanged draws, in this frame and
    // the last, and the cells they leave as they were (see Settle).
    struct PaintGroup {
        size_t gap;
        Paint paint;
        std::vector<const VistrelDraw*> now, last;
        std::vector<size_t> nowAt, lastAt;  // where they lie in their frames, in order
        std::vector<uint8_t> tiles, unsettle;
        // Whether all of this group's draws come before all of another's, in both frames.
        bool Below(const PaintGroup& o) const {
            return nowAt.back() < o.nowAt.front() && lastAt.back() < o.lastAt.front();
        }
    };
    std::vector<PaintGroup> groups_;
    // The screen box of each kept draw (none: empty), for the cost of a region.
    std::vector<d3d8::Rect> boxes_;
};

}  // namespace

namespace VistrelRender {

void SetDrawPath(UserVistrel& control, DrawPath path) {
    VistrelRenderState& st = VistrelRenderer::State(control);
    if (st.path == path) return;
    st.path = path;
    st.DropLayers();
    st.haveLast = false;  // the next render draws afresh the new way
}

}  // namespace VistrelRender

void VistrelRenderer::SnapFrame(UserVistrel& c) {
    d3d8::Device& dev = Dev(c);
    VistrelRenderState& st = State(c);
    if (!dev.OffersLayers()) return;
    const auto& pp = dev.GetPresentParameters();
    const double width = pp.BackBufferWidth, height = pp.BackBufferHeight;
    const double steps = VistrelRender::kPixelGrid;
    const d3d8::Matrix view = dev.GetTransform(d3d8::D3DTS_VIEW);
    const bool sameView = view == st.snapView && pp.BackBufferWidth == st.snapWidth &&
                          pp.BackBufferHeight == st.snapHeight;
    st.snapView = view;
    st.snapWidth = pp.BackBufferWidth;
    st.snapHeight = pp.BackBufferHeight;
    std::vector<VistrelDraw> from = st.frame;
    bool haveM = false;
    d3d8::Matrix m, projection;
    for (size_t k = 0; k < st.frame.size(); ++k) {
        VistrelDraw& d = st.frame[k];
        if (d.kind != Kind::Element || !VistrelFrame::Affine(d.world)) continue;
        if (sameView && k < st.snapFrom.size() && d == st.snapFrom[k]) {
            d = st.snapTo[k];
            continue;
        }
        for (d3d8::Vertex& x : d.v) x = VistrelFrame::Folded(x, d.world);
        d.world = d3d8::MatrixIdentity();
        // Cut while the quad is still the parallelogram the cut needs.
        VistrelFrame::TrimQuad(d);
        if (!haveM || !(projection == d.projection)) {
            m = d3d8::MatrixMultiply(view, projection = d.projection);
            haveM = true;
        }
        auto at = [&](int r, int col) { return static_cast<double>(m(r, col)); };
        d3d8::Vertex snapped[4];
        bool all = true;
        for (int i = 0; i < 4 && all; ++i) {
            const d3d8::Vertex& v = d.v[i];
            const double x = v.x, y = v.y, z = v.z;
            const double cw = x * at(0, 3) + y * at(1, 3) + z * at(2, 3) + at(3, 3);
            const double cx = x * at(0, 0) + y * at(1, 0) + z * at(2, 0) + at(3, 0);
            const double cy = x * at(0, 1) + y * at(1, 1) + z * at(2, 1) + at(3, 1);
            if (!(cw > 0)) {
                all = false;
                break;
            }
            // The corner's place on the back buffer, put on the grid, and the point of the
            // same depth that lands there.
            const double gx = std::round((cx / cw + 1) / 2 * width * steps) / steps;
            const double gy = std::round((1 - cy / cw) / 2 * height * steps) / steps;
            const double nx = 2 * gx / width - 1, ny = 1 - 2 * gy / height;
            const double wz = z * at(2, 3) + at(3, 3);
            const double a11 = at(0, 0) - nx * at(0, 3), a12 = at(1, 0) - nx * at(1, 3);
            const double a21 = at(0, 1) - ny * at(0, 3), a22 = at(1, 1) - ny * at(1, 3);
            const double b1 = nx * wz - (z * at(2, 0) + at(3, 0));
            const double b2 = ny * wz - (z * at(2, 1) + at(3, 1));
            const double det = a11 * a22 - a12 * a21;
            const double sx = (b1 * a22 - a12 * b2) / det, sy = (a11 * b2 - a21 * b1) / det;
            if (!(det != 0) || !std::isfinite(sx) || !std::isfinite(sy)) {
                all = false;
                break;
            }
            snapped[i] = v;
            snapped[i].x = static_cast<float>(sx);
            snapped[i].y = static_cast<float>(sy);
        }
        if (all) std::copy(std::begin(snapped), std::end(snapped), d.v);
    }
    st.snapFrom.swap(from);
    st.snapTo = st.frame;
}

void VistrelRenderer::DrawFrame(UserVistrel& c) {
    d3d8::Device& dev = Dev(c);
    VistrelRenderState& st = State(c);
    const int32_t back = c.backColorA_;
    if (!(st.path == VistrelRender::DrawPath::Composited && dev.OffersLayers() &&
          StatesAsSetUp(dev))) {
        DrawLayered(dev, st, back);
        return;
    }
    CompositedFrame frame(dev, st, back);
    frame.Judge();
    frame.Keep();
    frame.Occlude();
    frame.Segment();
    frame.PlanUnderlay();
    frame.FindRegion();
    frame.Submit();
}
