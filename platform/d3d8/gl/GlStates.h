#pragma once

// The device's render and texture states in OpenGL's terms (internal to d3d8gl).

#include <GLES3/gl3.h>

#include <cstdint>

namespace d3d8::gl {

// A D3DBLEND factor, for the source or the destination side.
GLenum GlBlendFactor(uint32_t blend, bool source);
// A D3DBLENDOP.
GLenum GlBlendEquation(uint32_t op);
// A D3DCMP function.
GLenum GlCompareFunc(uint32_t func);
// A D3DTADDRESS mode.
GLenum GlAddressMode(uint32_t address);
// A D3DTEXF filter: nearest for point and none, linear for the rest.
GLenum GlFilter(uint32_t filter);
// A D3DPRIMITIVETYPE.
GLenum GlPrimitiveMode(uint32_t type);

}  // namespace d3d8::gl
