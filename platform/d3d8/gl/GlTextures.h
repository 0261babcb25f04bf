#pragma once

// The device-side copies of textures' pixels (internal to d3d8gl): a texture object of its own,
// or a layer of a sheet for a small one (GlSheets.h). Pixels that several textures share (a
// picture many gauges show) go up once for all of them, as the context is the process's own.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/Device.h"
#include "platform/d3d8/gl/GlSheets.h"

namespace d3d8::gl {

// The device-side copy of a texture's pixels. A draw keeps the copy it was asked with, so a
// texture whose pixels change later in the frame gets a new copy and the queued draws still
// show the old pixels.
struct GlTexture {
    GLuint id = 0;  // 0 for a picture on a sheet
    std::shared_ptr<GlArray> sheet;
    uint32_t layer = 0;
    // Every texel holds the same colour (a colour wash): any filter reads exactly that colour,
    // so the cheapest one is used.
    bool uniform = false;
    // Every texel's alpha is 255: a stage that takes its alpha from the texture gives 1 wherever
    // it samples, whatever the filter.
    bool opaque = false;
    // The shared pixels it holds (none when it holds a texture's own), and their size.
    std::shared_ptr<const std::vector<D3DCOLOR>> pixels;
    uint32_t width = 0, height = 0;
    ~GlTexture();
};

// Takes the texture's pixels for its GlTexture (t.deviceData), the context current; they go up
// with the next SendUploads. A texture that was taken before gets a fresh copy only while a
// queued draw or upload still holds the old one; otherwise its copy is written in place.
void Upload(Texture& t);

// Sends the pixels taken since the last call to the driver, the context current: before the
// draws that read them go up.
void SendUploads();

}  // namespace d3d8::gl
