#pragma once

// Texture sheets (internal to d3d8gl): the pixels of small textures of one size lie as layers of
// texture arrays, so that draws of many of them go to the driver as one. Each device has sheets
// of its own (see GlSheets.cpp), although the context is the process's. A sheet is a few arrays,
// each twice as deep as the one before up to 8 MB, the first 4 to 32 layers of at most 256 KB
// (every gauge grows its own, and most show a few labels of a size): none is ever copied into a
// deeper one (a load that makes hundreds of labels touches little more memory than their own
// textures would), and draws of pictures of one size split only where the pictures lie in
// different arrays. A layer may be given back on any thread.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/d3d8/Device.h"

namespace d3d8::gl {

// Deletes a texture object when its owner goes; without the context it goes with the context.
void DropTexture(GLuint id);

// One array of a sheet.
struct GlArray {
    GLuint id = 0;
    uint32_t depth = 0, used = 0;  // layers, and layers ever handed out
    std::vector<uint32_t> freed;   // layers given back, taken again first
    ~GlArray() { DropTexture(id); }
};

// Whether textures of this size go on sheets (while sheets are in use, UseSheets): a label, a
// symbol, a digit strip's cell; a gauge's picture stays a texture of its own.
bool OnSheet(uint32_t width, uint32_t height);

// The key Device::SheetOf gives for the texture: the same for textures that can be drawn in one
// call (one device, one size, and one format, as an opaque one is read by another program), 0 for
// one that goes on no sheet.
uint64_t SheetKey(const Texture& t);

// A layer of a sheet's array.
struct SheetLayer {
    std::shared_ptr<GlArray> array;
    uint32_t layer = 0;
};
// A layer for a picture of the size on the device's sheet: a freed one, one never used, or the
// first of a new array; none when the driver allows no array. The context is current.
std::optional<SheetLayer> TakeLayer(uint64_t device, uint32_t width, uint32_t height);
// Forgets the device's sheets as it goes: an array lives on while a picture still holds a layer.
void DropSheets(uint64_t device);
// Gives a layer back once no draw holds it: the next picture of its size may have it.
void GiveBackLayer(GlArray& array, uint32_t layer);

}  // namespace d3d8::gl
