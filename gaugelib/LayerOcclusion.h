#pragma once
// What the full-gauge layers of a frame (back picture, mask, overlay, glare, frame) hide and
// show, by tiles of the back buffer: an element wholly under the opaque parts of later layers is
// left out, a layer is clipped to the tiles where it shows anything and that nothing opaque above
// it hides; and whether a run of layers composes into one off-screen layer exactly.

#include <cstdint>
#include <vector>

#include "gaugelib/DrawGeometry.h"

namespace VistrelFrame {

// The tiles of the back buffer in which a full-gauge layer replaces every pixel, and those in
// which it changes none.
VistrelRenderState::Occluder LayerTiles(const VistrelDraw& d, const Screen& screen);

// Where a layer still has to be drawn: the tiles that neither later opaque layers hide nor its
// own texture leaves clear, as bands of tile rows, each band's runs of such tiles a rectangle (a
// mask's clear window in the middle of a band is left out, not only the band's ends). A
// rectangle costs about what kOpenRectPixels pixels do (the layer's two triangles set up once
// more; the device sends up to 16 rectangles in one call), so the bands are as tall and the gaps
// bridged as wide as pays; all of the back buffer when they would spare less than a tenth of it.
inline constexpr int64_t kOpenRectPixels = 512;
std::vector<d3d8::Rect> OpenRects(const std::vector<uint8_t>& hidden, const Screen& screen);

// Leaves out the kept draws that the opaque parts of later layers hide, clips the layers to what
// is left of them, and sets each draw's hidden tiles. `occluders`: the layers' tiles as the last
// frame found them, reused for the same layers and replaced by this frame's.
void Occlude(KeptDraws& kept, const Screen& screen,
             std::vector<VistrelRenderState::Occluder>& occluders);

// Whether drawing these layers as one blend of their composite gives every pixel exactly what
// drawing them one by one gives: at every pixel at most one of them is translucent over what may
// change beneath the run (an opaque layer of the run resets that: above it all is known). Judged
// tile by tile, and pixel by pixel only in the tiles where that leaves it open; conservatively.
bool ComposesExactly(const std::vector<const VistrelDraw*>& run, const Screen& screen);

}  // namespace VistrelFrame
