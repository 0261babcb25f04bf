// The hand-over of a frame's draws to the device.

#include "gaugelib/DrawSubmitter.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "gaugelib/DrawGeometry.h"

namespace VistrelFrame {

// Gathers a frame's quads into joint device calls where their states and their order allow it.
// Submitter::Draw turns a draw into a state and four vertices, then adds them to a pending draw of
// a joining state or queues a new one; the boxes kept in DrawReach decide which pending draws it
// may pass on the way. SendFirst takes the queue from the front and goes through DeviceStates,
// which compares each state with the last one set. Submitter::Finish must follow the last Draw, as
// quads may still be waiting until then.
void DrawReach::Add(const d3d8::Rect* box) {
    if (!box) {
        anywhere_ = true;
        return;
    }
    const d3d8::Rect& b = *box;
    if (b.right <= b.left || b.bottom <= b.top) return;
    if (boxes_.empty()) {
        all_ = b;
    } else {
        all_.left = std::min(all_.left, b.left), all_.top = std::min(all_.top, b.top);
        all_.right = std::max(all_.right, b.right);
        all_.bottom = std::max(all_.bottom, b.bottom);
    }
    boxes_.push_back(b);
}

// The box around all the boxes is tested first, so a distant draw costs one comparison instead of
// one for each quad. With no box added, any_of finds nothing and the answer is false, whatever
// all_ holds.
bool DrawReach::Overlaps(const d3d8::Rect& b) const {
    auto meet = [&](const d3d8::Rect& a) { return VistrelFrame::Overlaps(a, b); };
    return anywhere_ || (meet(all_) && std::any_of(boxes_.begin(), boxes_.end(), meet));
}

namespace {

// Where a quad lies: its corners' positions, bit for bit.
uint64_t PlaceOf(const d3d8::Vertex* v) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (int i = 0; i < 4; ++i)
        for (float f : {v[i].x, v[i].y, v[i].z}) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 0x100000001b3ull;
        }
    return h;
}

}  // namespace

void PendingDraw::Add(const d3d8::Vertex (&v)[4]) {
    quads.insert(quads.end(), std::begin(v), std::end(v));
    // Until DropCovered has built the index there is nothing to keep in step; from then on each
    // added quad has to be counted here.
    if (indexed_) ++placed_[PlaceOf(v)];
}

// Removes the quads already waiting at exactly the corners of v, which an opaque quad is about to
// replace. It has to run before v itself is added, or v would be removed too.
void PendingDraw::DropCovered(const d3d8::Vertex (&v)[4]) {
    // The index is built at the first opaque quad, so a pending draw that never gets one doesn't
    // pay for it.
    if (!indexed_) {
        for (size_t q = 0; q < quads.size(); q += 4) ++placed_[PlaceOf(&quads[q])];
        indexed_ = true;
    }
    const auto at = placed_.find(PlaceOf(v));
    // A count of 0 stays in the map after the last quad of a place is erased, so it is treated
    // like a missing entry.
    if (at == placed_.end() || at->second == 0) return;
    auto same = [&](size_t q) {
        for (int i = 0; i < 4; ++i)
            if (quads[q + i].x != v[i].x || quads[q + i].y != v[i].y || quads[q + i].z != v[i].z)
                return false;
        return true;
    };
    size_t run = 0, inRun = 0;  // the run of the quad at hand, and its place in it
    for (size_t q = 0; q < quads.size();) {
        if (!same(q)) {
            q += 4;
            if (++inRun == runs[run].second) ++run, inRun = 0;
            continue;
        }
        // q stays where it is, since the erase moves the next quad into its place.
        quads.erase(quads.begin() + ptrdiff_t(q), quads.begin() + ptrdiff_t(q) + 4);
        const bool none = --at->second == 0;  // no other quad lies there
        // The next quad: further on in this run, the first of the next, or, where the run held
        // this one alone, of the runs on either side now joined when they read one texture.
        if (--runs[run].second == 0) {
            runs.erase(runs.begin() + ptrdiff_t(run));
            inRun = 0;
            // With runs A 2, B 1, A 3 and B's quad erased, both A runs become one of 5, and the
            // next quad is number 2 in it, counted from 0. That is why inRun takes the left run's
            // length before the sum.
            if (run > 0 && run < runs.size() && runs[run - 1].first == runs[run].first) {
                inRun = runs[run - 1].second;
                runs[run - 1].second += runs[run].second;
                runs.erase(runs.begin() + ptrdiff_t(run));
                --run;
            }
        } else if (runs[run].second == inRun) {
            ++run, inRun = 0;
        }
        if (none) return;
    }
}

// The first call sets both transforms and the texture whatever set_ holds; blend and clip are
// compared with set_ from the start. With `textures`, the draw brings its own textures by runs, so
// none is bound here and lastRead is recorded as the one left bound.
void DeviceStates::Apply(const DrawState& s, bool textures, d3d8::Texture* lastRead) {
    if (first_ || !(s.world == set_.world)) {
        dev_.SetTransform(d3d8::D3DTS_WORLD, set_.world = s.world);
        ++counts_.transforms;
    }
    if (first_ || !(s.projection == set_.projection)) {
        dev_.SetTransform(d3d8::D3DTS_PROJECTION, set_.projection = s.projection);
        ++counts_.transforms;
    }
    if (first_ || s.texture != set_.texture || textures) {
        if (!textures) dev_.SetTexture(0, s.texture);
        set_.texture = textures ? lastRead : s.texture;
        ++counts_.binds;
    }
    if (s.blend != set_.blend)
        dev_.SetRenderState(d3d8::D3DRS_ALPHABLENDENABLE, set_.blend = s.blend);
    if (s.clip != set_.clip) {
        set_.clip = s.clip;
        dev_.SetClipRects(set_.clip ? std::span<const d3d8::Rect>(*set_.clip)
                                    : std::span<const d3d8::Rect>());
    }
    first_ = false;
}

// Sets the given transforms, no texture, blending on and no clip, skipping what set_ shows to be
// so already. set_ isn't updated, so this belongs after the last Apply.
void DeviceStates::Finish(const d3d8::Matrix& world, const d3d8::Matrix& projection) {
    if (first_ || !(world == set_.world)) dev_.SetTransform(d3d8::D3DTS_WORLD, world);
    if (first_ || !(projection == set_.projection))
        dev_.SetTransform(d3d8::D3DTS_PROJECTION, projection);
    if (first_ || set_.texture) dev_.SetTexture(0, nullptr);
    if (!set_.blend) dev_.SetRenderState(d3d8::D3DRS_ALPHABLENDENABLE, 1);
    if (set_.clip) dev_.SetClipRects({});
}

DrawState Submitter::StateOf(const VistrelDraw& d, bool blend, bool fold) {
    const bool element = d.kind == Kind::Element;
    DrawState s;
    s.texture = d.texture;
    s.sheet = batch_ && element && d.texture ? states_.Device().SheetOf(*d.texture) : 0;
    // A folded draw has its world in its vertices already; the identity keeps it from being
    // applied twice and lets elements with different worlds have equal states.
    s.world = fold ? d3d8::MatrixIdentity() : d.world;
    s.projection = d.projection;
    s.blend = blend;
    s.clip = d.clip;
    s.folded = fold;
    s.element = element;
    return s;
}

void Submitter::Draw(const VistrelDraw& d, bool blend, const d3d8::Rect* box, bool opaque) {
    d3d8::Vertex v[4];
    std::copy(std::begin(d.v), std::end(d.v), v);
    const bool element = d.kind == Kind::Element;
    const bool fold = fold_ && element && Affine(d.world);
    if (fold)
        for (d3d8::Vertex& x : v) x = Folded(x, d.world);
    DrawState key = StateOf(d, blend, fold);
    if (batch_ && element) {
        // Searches from the newest pending draw back. With A, B and C waiting, a quad that joins A
        // gets there only if its box meets neither C's reach nor B's, because it will be drawn
        // before both.
        for (size_t j = pending_.size(); j-- > 0;) {
            PendingDraw& p = pending_[j];
            // Tested before the overlap: joining puts the quad after those already in p, so it may
            // share pixels with them.
            if (p.state.Joins(key)) {
                if (opaque) p.DropCovered(v);
                p.Add(v);
                p.Read(key.texture);
                p.reach.Add(box);
                return;
            }
            // Without a box the draw stays behind the last one; it may not pass a draw whose
            // pixels it may share.
            if (!box || p.reach.Overlaps(*box)) break;
        }
        // Sending the oldest keeps the queue, and with it the search above, bounded.
        if (pending_.size() >= kMostPending) SendFirst();
        pending_.emplace_back();
        PendingDraw& p = pending_.back();
        p.state = std::move(key);
        p.Add(v);
        p.Read(p.state.texture);
        p.reach.Add(box);
        return;
    }
    // What isn't batched goes out alone: the first Flush sends everything queued before it, the
    // second the draw itself, so nothing later can join or pass it.
    Flush();
    pending_.emplace_back();
    pending_.back().state = std::move(key);
    pending_.back().quads.assign(std::begin(v), std::end(v));
    Flush();
}

void Submitter::Finish(const d3d8::Matrix& world, const d3d8::Matrix& projection) {
    Flush();
    states_.Finish(world, projection);
}

void Submitter::Flush() {
    while (!pending_.empty()) SendFirst();
}

// Needs a non-empty queue. p refers to the front element, so the erase has to come last.
void Submitter::SendFirst() {
    PendingDraw& p = pending_.front();
    // A draw that Submitter::Draw queued without Read has no runs and takes the single-texture
    // path.
    const bool many = p.runs.size() > 1;
    states_.Apply(p.state, many, many ? p.runs.back().first : nullptr);
    d3d8::Device& dev = states_.Device();
    ++states_.Counts().draws;
    if (!batch_) {
        dev.DrawPrimitiveUP(d3d8::D3DPT_TRIANGLESTRIP, 2, p.quads.data(), sizeof(d3d8::Vertex));
    } else {
        // Each quad's strip (0, 1, 2), (1, 3, 2) as two triangles of the same turn, a quad
        // drawn alone too: the rasteriser interpolates from the corners in the order given,
        // so a quad's pixels do not depend on what it is batched with.
        list_.clear();
        for (size_t q = 0; q < p.quads.size(); q += 4)
            for (size_t i : {0, 1, 2, 2, 1, 3}) list_.push_back(p.quads[q + i]);
        if (!many) {
            dev.DrawPrimitiveUP(d3d8::D3DPT_TRIANGLELIST, uint32_t(list_.size() / 3), list_.data(),
                                sizeof(d3d8::Vertex));
        } else {
            runs_.clear();
            // Runs count quads, the device call takes vertices: a run of 3 quads becomes 18.
            for (const auto& [t, quads] : p.runs) runs_.push_back({t, quads * 6});
            dev.DrawTextureRuns(uint32_t(list_.size() / 3), list_.data(), sizeof(d3d8::Vertex),
                                runs_);
        }
    }
    pending_.erase(pending_.begin());
}

}  // namespace VistrelFrame
