#pragma once

// The Direct3D 8 device drawn with OpenGL ES 3 (target d3d8gl).
//
// One EGL context serves the whole process; it is made on first use, without any window
// (Mesa's surfaceless platform first, then the EGL device platform, then the default display),
// so it works with no display at all, on a GPU or on the software rasteriser. It is made current
// on the thread that draws (the UI thread). Each device draws into its own framebuffer of the
// back-buffer size. Present sends the frame to the rasteriser and returns: the pictures its draws
// took first (they are not written to the driver while the frame is built, so building it never
// waits for the rasteriser to finish the frame before), then its draws, a few at a time so that
// the rasteriser starts on them while the rest are set up. The framebuffer is read back into the
// RGBA image the host shows when the host takes it (PresentedImage), or before the device draws
// again, so the caller's next work runs while the frame is rasterised.
// A device made without a depth buffer keeps a stencil of its own, with which the draws that
// replace what they cover are shaded a pixel once (each pixel shows what it would have shown
// drawn in order).

#include <memory>
#include <string>

#include "platform/d3d8/Device.h"

namespace d3d8::gl {

// True when an OpenGL ES 3 context can be had; the first call tries to make it.
bool Available();
// Why Available() is false (empty when it is true).
std::string UnavailableReason();
// The renderer's name, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
std::string RendererName();

// How many times the devices of the process have sent their queued vertices to OpenGL: a frame
// whose draws all fit the queue goes up once, when its pixels are first needed.
uint64_t VertexUploads();
// How many draw calls they have made to OpenGL: a draw clipped to several rectangles makes one
// per 16 rectangles its triangles reach where the context offers viewport arrays (OpenGL ES 3.2
// with OES_viewport_array) and that is turned on, else one per rectangle a list of triangles
// reaches (its triangles for each gathered), or per rectangle another primitive reaches.
uint64_t DrawCalls();
// How many vertices those calls gave OpenGL: a triangle of a draw clipped to several rectangles
// goes once per call that reaches any of them (where the context offers viewport arrays), else
// once for each rectangle it reaches.
uint64_t VerticesSent();

// Whether a draw of triangles clipped to several rectangles goes up in one call per 16 of them
// (where the context offers it and it is turned on; off by default, see GlSplitDraw.cpp). Every
// draw of triangles then passes a geometry stage, split or not, so that a draw clipped gives within
// its rectangles the pixels it gives drawn whole.
bool SplitDrawsInOneCall();
// Turns that on or off again for the draws asked for from now on: off, draws skip the geometry
// stage and a split draw makes a call per run of triangles, as where the context does not offer
// viewport arrays.
void SetSplitDrawsInOneCall(bool on);

// Whether the devices keep small textures of one size on sheets (a texture array each), so that
// DrawTextureRuns draws many of them in one call (on by default; off, every texture is a 2D
// texture of its own). Textures uploaded before a change keep their storage until they change.
void UseSheets(bool use);
bool SheetsInUse();

// Installs the OpenGL ES device as the process's device factory (d3d8::CreateDevice).
void UseGlDevices();

// Makes an OpenGL ES device; throws Error(D3DERR_NOTAVAILABLE) when no context can be had.
std::unique_ptr<Device> CreateGlDevice(const PresentParameters& params);

}  // namespace d3d8::gl
