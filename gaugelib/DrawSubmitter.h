#pragma once
// The hand-over of a frame's draws to the device, setting only what changed between them.
// Batching (the composited path): elements with the same texture, projection and clip go to the
// device as one list of triangles, those that follow each other and those that a draw given its
// screen box may join by moving ahead of the draws between them, when its box overlaps none of
// theirs (a pixel that only one of two draws can touch gets the same blends whichever goes
// first). Folding (both paths on a device that offers layers): each element's affine world
// transform goes into its vertices, which are drawn untransformed, so that a draw gives the
// device the same vertices whatever path it takes and whatever it is sent with.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gaugelib/RenderState.h"

namespace VistrelFrame {

// The state a draw's quads share on the device, and whether another draw's quads may join it.
struct DrawState {
    d3d8::Texture* texture = nullptr;
    // Textures the device reads in one draw (0: this texture alone).
    uint64_t sheet = 0;
    d3d8::Matrix world, projection;
    bool blend = true, folded = false, element = false;
    std::shared_ptr<const std::vector<d3d8::Rect>> clip;

    bool Joins(const DrawState& o) const {
        return element && o.element &&
               (texture == o.texture || (sheet != 0 && sheet == o.sheet)) &&
               projection == o.projection && blend == o.blend && clip == o.clip &&
               folded == o.folded && world == o.world;
    }
};

// The pixels the quads of a pending draw may touch: their boxes, and the box about them all.
class DrawReach {
  public:
    // Without a box the quad may touch any pixel.
    void Add(const d3d8::Rect* box);
    bool Overlaps(const d3d8::Rect& b) const;

  private:
    std::vector<d3d8::Rect> boxes_;
    d3d8::Rect all_{0, 0, 0, 0};
    bool anywhere_ = false;  // a quad came without a box
};

// A draw waiting to be sent: its state, its quads, the textures they read in turn (as runs of
// quads), and where they may touch.
struct PendingDraw {
    DrawState state;
    std::vector<d3d8::Vertex> quads;
    std::vector<std::pair<d3d8::Texture*, uint32_t>> runs;
    DrawReach reach;

    void Read(d3d8::Texture* t) {
        if (runs.empty() || runs.back().first != t)
            runs.emplace_back(t, 1);
        else
            ++runs.back().second;
    }
    // Leaves out a quad of this draw whose corners lie where an opaque quad that joins it puts
    // its own (an element drawn twice in one place): the later one replaces every pixel the
    // earlier one gives, so the call shades them once.
    void DropCovered(const d3d8::Vertex (&v)[4]);
    // Appends a quad.
    void Add(const d3d8::Vertex (&v)[4]);

  private:
    // How many of the quads lie at each place (a hash of their corners), made at the first
    // opaque quad that joins, so that a draw of many quads none of them opaque (a map's symbols)
    // never pays for it, and one of many opaque ones (its dashes) looks up each in one step.
    std::unordered_map<uint64_t, uint32_t> placed_;
    bool indexed_ = false;
};

// What the device has set, so that a draw sets only what differs (and counts what it sets).
class DeviceStates {
  public:
    DeviceStates(d3d8::Device& device, VistrelRender::RenderCounts& counts)
        : dev_(device), counts_(counts) {}
    // Sets what the draw needs; `textures`: the draw reads several (bound by the draw itself).
    void Apply(const DrawState& s, bool textures, d3d8::Texture* lastRead);
    // Leaves the device as the passes left their state: the last transforms, stage 0 unbound,
    // blending on.
    void Finish(const d3d8::Matrix& world, const d3d8::Matrix& projection);
    d3d8::Device& Device() { return dev_; }
    VistrelRender::RenderCounts& Counts() { return counts_; }

  private:
    d3d8::Device& dev_;
    VistrelRender::RenderCounts& counts_;
    bool first_ = true;
    DrawState set_;
};

class Submitter {
  public:
    Submitter(d3d8::Device& device, VistrelRender::RenderCounts& counts, bool batch, bool fold)
        : states_(device, counts), batch_(batch), fold_(fold) {}

    // `box`: the pixels the draw may touch (ScreenBox), for an element that may move ahead of
    // the draws pending before it; without one it goes after all of them. `opaque`: the draw
    // replaces every pixel it covers.
    void Draw(const VistrelDraw& d, bool blend = true, const d3d8::Rect* box = nullptr,
              bool opaque = false);
    // Sends what is pending and leaves the device as the passes left it (DeviceStates::Finish).
    void Finish(const d3d8::Matrix& world, const d3d8::Matrix& projection);
    // Sends what is pending (before a call that is not a draw).
    void Flush();

  private:
    // Draws that may wait for others to join them: enough for the kinds of symbol a map mixes,
    // few enough that a draw's look back over them stays cheap.
    static constexpr size_t kMostPending = 32;

    DrawState StateOf(const VistrelDraw& d, bool blend, bool fold);
    void SendFirst();

    DeviceStates states_;
    bool batch_, fold_;
    std::vector<PendingDraw> pending_;
    // Reused between sends: the triangles of a draw and the texture runs among them.
    std::vector<d3d8::Vertex> list_;
    std::vector<d3d8::Device::TextureRun> runs_;
};

}  // namespace VistrelFrame
