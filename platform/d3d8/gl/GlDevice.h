#pragma once

// The Direct3D 8 device drawn with OpenGL ES 3 (target d3d8gl).
//
// One EGL context serves the whole process; it is made on first use, without any window
// (Mesa's surfaceless platform first, then the EGL device platform, then the default display),
// so it works with no display at all, on a GPU or on the software rasteriser. It is made current
// on the thread that draws (the UI thread). Each device draws into its own framebuffer of the
// back-buffer size, and Present reads it back into the RGBA image the host shows.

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
// per run of its triangles that reaches one of them.
uint64_t DrawCalls();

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
