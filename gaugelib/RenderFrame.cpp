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
//
// The stages live in modules of their own: DrawGeometry (where a draw lands, what it can do),
// DrawCoverage (what a quad does to a tile, a cell, a pixel), LayerOcclusion (what the layers
// hide), DrawMatching (this frame's draws against the last's), RedrawRegion (where the frame
// changed, and the rectangles to draw it within), UnderlayPlan (the runs of layers and the
// underlay) and DrawSubmitter (the batched hand-over to the device). This file only sequences
// them.

#include <algorithm>
#include <memory>
#include <utility>

#include "gaugelib/DrawGeometry.h"
#include "gaugelib/DrawMatching.h"
#include "gaugelib/DrawSubmitter.h"
#include "gaugelib/LayerOcclusion.h"
#include "gaugelib/RedrawRegion.h"
#include "gaugelib/RegionRects.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UnderlayPlan.h"

namespace VistrelFrame {
namespace {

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

// The draws that can change a pixel, from the last opaque one that covers the whole back buffer
// (it hides all before it) on, copied so that each can carry where it is clipped; elements cut
// to where their textures show anything.
KeptDraws KeepDraws(const std::vector<VistrelDraw>& frame, const Screen& screen, uint32_t cull) {
    std::vector<Effect> effects(frame.size());
    size_t start = 0;
    ViewProjection m(screen.view);
    for (size_t i = 0; i < frame.size(); ++i) {
        effects[i] = Judge(frame[i], m.Of(frame[i].projection), screen.width, screen.height, cull);
        if (effects[i].coversAll) start = i;
    }
    KeptDraws kept;
    for (size_t i = start; i < frame.size(); ++i)
        if (!effects[i].none) {
            kept.draws.push_back(frame[i]);
            TrimQuad(kept.draws.back());
            kept.effects.push_back(effects[i]);
        }
    return kept;
}

// Where the frame is drawn: within the region's rectangles (none: in full; none of them: nothing
// changed), the draws' boxes the region was worked out from (none: not worked out), and the
// draws the underlay stands in for.
struct Within {
    std::shared_ptr<const std::vector<d3d8::Rect>> rects;
    std::vector<d3d8::Rect> boxes;
    size_t from = 0;
    bool forced = false;  // drawn in full to take an underlay
};

// Where this frame differs from the last one. A new underlay needs a frame drawn in full (a copy
// of a back buffer drawn in part would hold the last frame's pixels outside the region): one is
// taken where the frame is drawn in full anyway, and otherwise only once its draws have led two
// frames in a row, so that a display whose renders alternate between a new state and a small
// step (a cycle that runs twice per change) is not drawn in full on every render to take an
// underlay it loses on the next.
//
// Working the region out costs the main thread about as much for each changed draw as sending
// it: where it found that the frame is to be drawn in full (a map whose symbols all moved), the
// frames after it that change about as many draws are drawn in full too, without working it out,
// for up to kWholeFrames frames; then it is worked out again. Drawn in full, a frame holds the
// pixels it would hold drawn in part: only the cost is judged from the frames before.
Within WhereChanged(const Screen& screen, const KeptDraws& kept, VistrelRenderState& st,
                    const UnderlayPlan& plan, bool comparable) {
    constexpr uint32_t kWholeFrames = 7;
    Within within;
    within.from = plan.from;
    VistrelRenderState::WholeFrames& whole = st.whole;
    if (!comparable) {
        whole = {};
    } else {
        const DrawMatch match = MatchDraws(kept.draws, st.lastKept);
        auto count = [](const std::vector<uint8_t>& c) {
            return size_t(std::count(c.begin(), c.end(), 1));
        };
        const size_t changed = count(match.nowChanged) + count(match.lastChanged);
        if (whole.changed != 0 && changed * 4 >= whole.changed * 3 && whole.since < kWholeFrames) {
            ++whole.since;
            ++st.counts.wholeAsBefore;
            return within;
        }
        const FrameSide now{kept.draws, match.nowChanged, kept.hiddenAt, &kept.effects, nullptr};
        const FrameSide last{st.lastKept, match.lastChanged, st.lastHiddenAt, nullptr,
                             &st.lastShows};
        Region region = FindRegion(screen, now, last, plan.from);
        within.boxes = std::move(region.boxes);
        if (region.rects)
            within.rects = std::make_shared<const std::vector<d3d8::Rect>>(std::move(*region.rects));
        whole = {region.rects ? 0 : changed, 0};
    }
    // A frame drawn in full to take an underlay costs the whole frame: it must pay within the
    // frames the underlay is counted on to stand in for (under a second of the display cycle).
    constexpr size_t kUnderlayFrames = 16;
    if (within.rects && plan.takeAtHeld != 0 &&
        UnderlayPays(*within.rects, kept.draws, within.boxes, plan.from, plan.takeAtHeld,
                     kUnderlayFrames, screen)) {
        within.rects.reset();
        within.forced = true;
    }
    return within;
}

// Sends a frame's kept draws, within its region: a draw outside it is left out and the others
// are clipped to it; a run of layers composed once it holds still, then drawn as one.
class FrameSender {
  public:
    FrameSender(d3d8::Device& dev, Submitter& out, const KeptDraws& kept, const Within& within,
                const Screen& screen)
        : dev_(dev), out_(out), kept_(kept), within_(within), screen_(screen) {}

    // An opaque full-gauge layer replaces what it covers: it needs no blend.
    void Send(size_t k, bool inLayer = false) {
        const VistrelDraw& d = kept_.draws[k];
        const bool opaque = kept_.effects[k].opaque;
        bool blend = !(opaque && d.kind != Kind::Element);
        // An element may be sent ahead of the draws before it that its box does not meet. The
        // box the region's cost worked out, when it did.
        d3d8::Rect box{0, 0, 0, 0};
        bool touches;
        if (k < within_.boxes.size() && k >= within_.from) {
            box = within_.boxes[k];
            touches = box.right > box.left;
        } else {
            touches = ScreenBox(d, d3d8::MatrixMultiply(screen_.view, d.projection), screen_.width,
                                screen_.height, box);
        }
        const d3d8::Rect* ahead = d.kind == Kind::Element ? &box : nullptr;
        const auto& region = within_.rects;
        if (!region || inLayer) return out_.Draw(d, blend, inLayer ? nullptr : ahead, opaque);
        if (!touches || std::none_of(region->begin(), region->end(),
                                     [&](const d3d8::Rect& r) { return Overlaps(r, box); }))
            return;
        VistrelDraw clipped = d;
        if (d.clip) {
            auto both = Intersect(*d.clip, *region);
            if (both.empty()) return;
            clipped.clip = std::make_shared<const std::vector<d3d8::Rect>>(std::move(both));
        } else {
            clipped.clip = region;
        }
        out_.Draw(clipped, blend, ahead, opaque);
    }

    void SendLayer(d3d8::Layer& layer) {
        out_.Flush();
        if (within_.rects)
            dev_.DrawLayer(layer, *within_.rects);
        else
            dev_.DrawLayer(layer);
    }

    // A run of layers: composed once it holds still, then drawn as one.
    void SendRun(const Segment& g, VistrelRenderState::Run& r, VistrelRender::RenderCounts& counts) {
        std::vector<VistrelDraw> draws(kept_.draws.begin() + ptrdiff_t(g.from),
                                       kept_.draws.begin() + ptrdiff_t(g.to));
        const bool same = r.draws == draws;
        using Verdict = VistrelRenderState::Run::Verdict;
        if (same && r.verdict == Verdict::Unknown) {
            std::vector<const VistrelDraw*> parts;
            for (size_t k = g.from; k < g.to; ++k) parts.push_back(&kept_.draws[k]);
            const bool exact = ComposesExactly(parts, screen_);
            r.verdict = exact ? Verdict::Exact : Verdict::Inexact;
            if (!exact) ++counts.layersRefused;
        }
        if (same && r.verdict == Verdict::Inexact) {
            for (size_t k = g.from; k < g.to; ++k) Send(k);
        } else if (same && r.composed) {
            SendLayer(*r.layer);
            ++counts.layersReused;
        } else if (same) {
            if (!r.layer) r.layer = dev_.CreateLayer();
            out_.Flush();
            dev_.BeginLayer(*r.layer);
            for (size_t k = g.from; k < g.to; ++k) Send(k, true);
            out_.Flush();
            dev_.EndLayer();
            SendLayer(*r.layer);
            r.composed = true;
            ++counts.layersComposed;
        } else {
            for (size_t k = g.from; k < g.to; ++k) Send(k);
            r.draws = std::move(draws);
            r.composed = false;
            r.verdict = Verdict::Unknown;
        }
    }

    // A copy of the back buffer as the draws before `takeAt` left it.
    void TakeUnderlay(VistrelRenderState::Underlay& under, size_t takeAt, int32_t back,
                      bool forced) {
        if (!under.layer) under.layer = dev_.CreateLayer();
        out_.Flush();
        dev_.CopyToLayer(*under.layer);
        under.backColor = back;
        under.draws.assign(kept_.draws.begin(), kept_.draws.begin() + ptrdiff_t(takeAt));
        under.taken = true;
        under.forced = forced;
        under.uses = 0;
    }

  private:
    d3d8::Device& dev_;
    Submitter& out_;
    const KeptDraws& kept_;
    const Within& within_;
    const Screen& screen_;
};

// What the frame is drawn on: the underlay where it stands in for the leading draws, or the
// background colour, within the region (none of it when nothing changed).
void DrawBase(d3d8::Device& dev, VistrelRenderState& st, const Within& within, int32_t back) {
    const auto& region = within.rects;
    const bool nothing = region && region->empty();
    const auto backColor = static_cast<d3d8::D3DCOLOR>(back);
    if (within.from > 0 && !nothing) {
        if (region)
            dev.DrawLayer(*st.underlay.layer, *region);
        else
            dev.DrawLayer(*st.underlay.layer);
        ++st.counts.underlaysReused;
    } else if (region) {
        if (!nothing)
            dev.Clear(uint32_t(region->size()), region->data(), d3d8::D3DCLEAR_TARGET, backColor,
                      1.0f, 0);
    } else {
        dev.Clear(0, nullptr, d3d8::D3DCLEAR_TARGET, backColor, 1.0f, 0);
    }
}

// Clears (or draws the underlay), sends the draws segment by segment, composing the runs of
// layers that held still and taking the underlay at `takeAt` (0: none), keeps what the next
// frame is compared with, and presents.
void SendFrame(d3d8::Device& dev, VistrelRenderState& st, KeptDraws& kept,
               const std::vector<Segment>& segments, const Within& within, const Screen& screen,
               size_t takeAt, int32_t back) {
    const auto& region = within.rects;
    const bool nothing = region && region->empty();
    if (!region) st.counts.pixels += uint64_t(screen.width) * screen.height;
    if (region)
        for (const d3d8::Rect& r : *region)
            st.counts.pixels += uint64_t(r.right - r.left) * uint64_t(r.bottom - r.top);
    Submitter out(dev, st.counts, true, true);
    d3d8::SceneGuard scene(dev);
    DrawBase(dev, st, within, back);
    FrameSender sender(dev, out, kept, within, screen);
    size_t run = 0;
    for (const Segment& g : segments) {
        VistrelRenderState::Run* r = nullptr;
        if (g.run) {
            if (st.runs.size() <= run) st.runs.resize(run + 1);
            r = &st.runs[run++];
        }
        if (g.to <= within.from || nothing) continue;  // the underlay holds it, or nothing changed
        if (!r || g.from < within.from) {
            for (size_t k = std::max(g.from, within.from); k < g.to; ++k) sender.Send(k);
        } else {
            sender.SendRun(g, *r, st.counts);
        }
        if (g.to == takeAt) {
            sender.TakeUnderlay(st.underlay, takeAt, back, within.forced);
            ++st.counts.underlaysTaken;
        }
    }
    st.runs.resize(run);
    st.lastShows.clear();
    for (const VistrelDraw& d : kept.draws) st.lastShows.push_back(ShowsOf(d));
    st.lastKept = std::move(kept.draws);
    st.lastHiddenAt = std::move(kept.hiddenAt);
    st.lastKeptBackColor = back;
    out.Finish(st.world, st.projection);
    scene.End();
    dev.Present(nullptr, nullptr, 0, nullptr);
    st.haveLastKept = true;
}

// One frame on the composited path, in the stages it runs through: what each draw does to the
// pixels and the draws that can change any, what later opaque layers hide of them, the runs of
// layers that stand together and the underlay, where the frame differs from the last one, and
// the draws sent to the device.
void DrawComposited(d3d8::Device& dev, VistrelRenderState& st, int32_t back) {
    const auto& pp = dev.GetPresentParameters();
    Screen screen(dev.GetTransform(d3d8::D3DTS_VIEW), pp.BackBufferWidth, pp.BackBufferHeight,
                  dev.GetRenderState(d3d8::D3DRS_CULLMODE));
    screen.uncut = dev.UncutBox();
    // Until this frame is drawn in full, the back buffer is no base for the next one.
    const bool hadLast = st.haveLastKept;
    st.haveLastKept = false;
    const bool comparable = hadLast && st.lastKeptBackColor == back;
    KeptDraws kept = KeepDraws(st.frame, screen, screen.cull);
    Occlude(kept, screen, st.occluders);
    st.counts.dropped += st.frame.size() - kept.draws.size();
    const std::vector<Segment> segments = Segments(kept.draws);
    const UnderlayPlan plan = PlanUnderlay(kept.draws, segments, st, hadLast, comparable, back);
    const Within within = WhereChanged(screen, kept, st, plan, comparable);
    if (within.rects) ++st.counts.partial;
    // Drawn in full to take an underlay, it is taken after the draws that held still for it:
    // those that held only since the last frame may well change in the next.
    const size_t takeAt = within.rects ? 0 : within.forced ? plan.takeAtHeld : plan.takeAtAny;
    SendFrame(dev, st, kept, segments, within, screen, takeAt, back);
}

}  // namespace
}  // namespace VistrelFrame

namespace VistrelRender {

void SetDrawPath(UserVistrel& control, DrawPath path) {
    VistrelRenderState& st = VistrelRenderer::State(control);
    if (st.path == path) return;
    st.path = path;
    st.DropLayers();
    st.haveLast = false;  // the next render draws afresh the new way
}

}  // namespace VistrelRender

void VistrelRenderer::DrawFrame(UserVistrel& c) {
    d3d8::Device& dev = Dev(c);
    VistrelRenderState& st = State(c);
    const int32_t back = c.backColorA_;
    if (!(st.path == VistrelRender::DrawPath::Composited && dev.OffersLayers() &&
          VistrelFrame::StatesAsSetUp(dev))) {
        VistrelFrame::DrawLayered(dev, st, back);
        return;
    }
    VistrelFrame::DrawComposited(dev, st, back);
}
