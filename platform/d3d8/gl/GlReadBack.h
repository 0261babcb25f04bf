#pragma once

// Reading a device's pixels back (internal to d3d8gl), from the framebuffer bound, the context
// current and the queued draws replayed: all of it, or only the rectangles a present may have
// changed, each straight into its place in an image that keeps the rest from before. Rows run
// top down in the framebuffer as in the image, so row y of the one is row y of the other. Both
// throw Error(D3DERR_DEVICELOST) when the driver fails the read.

#include <cstdint>
#include <vector>

#include "platform/d3d8/Device.h"

namespace d3d8::gl {

// The whole framebuffer, `width` × `height`, into `image` (made that size).
void ReadAll(Image& image, uint32_t width, uint32_t height);

// The rectangles (within the framebuffer) into `image`, which has the framebuffer's size.
void ReadRects(Image& image, const std::vector<Rect>& rects);

}  // namespace d3d8::gl
