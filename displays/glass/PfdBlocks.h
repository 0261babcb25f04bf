#pragma once
// The primary flight displays' cycles in their blocks. Each block sets its own elements of the
// gauge it is given from the panel state, and takes off the parts whose values have no reading
// by its own rule; a cycle runs its family's blocks in turn and renders. Reachable on their own
// so that a block can be read and tested apart from the others.

#include <span>

class UserVistrel;

namespace panel {
struct PanelState;
}

namespace glass {

struct GlassState;

// A block of a cycle; the state is the panel's and the glass displays' (panel::State(),
// glass::State()).
using PfdBlock = void (*)(UserVistrel& g, panel::PanelState& s, GlassState& gs);
struct NamedPfdBlock {
    const char* name;  // "SpeedTape", "AltitudeTape", "Attitude", "Heading", ...
    PfdBlock block;
};

// The Boeing family's blocks (smoothed speed and altitude) and the Cessna family's
// (unsmoothed), in the order their cycles run them.
std::span<const NamedPfdBlock> BoeingPfdBlocks();
std::span<const NamedPfdBlock> CessnaPfdBlocks();

// One cycle of a PFD: the blocks in turn, then the render.
void RunPfdBlocks(UserVistrel& g, std::span<const NamedPfdBlock> blocks);

}  // namespace glass
