#pragma once

// The shader programs of the OpenGL ES device (internal to d3d8gl): Direct3D 8's fixed-function
// stage 0 compiled per combination of stage operations, the program that draws a layer and the
// one that fills rectangles.
// The context is the process's, so every device shares them.

#include <GLES3/gl3.h>

#include <compare>
#include <cstdint>
#include <string>

namespace d3d8::gl {

// The values a program's uniforms hold as last set: uniforms belong to the program, so a draw
// that switches back to it finds them as they were, whichever device set them (the context is
// the process's), and sets only those that differ. Each a change of the software rasteriser's
// constants, which it copies for the draws that follow.
struct UniformValues {
    bool set = false;
    float wvp[16] = {}, viewport[4] = {}, tfactor[4] = {};
    float shrink = 0;
    GLint preTransformed = 0, lighting = 0, alphaRef = 0;
};

struct Program {
    GLuint id = 0;
    GLint wvp, viewport, shrink, preTransformed, lighting, tex, tfactor, alphaRef;
    mutable UniformValues values;
};

// What a program is compiled for: the stage operations, and the geometry stage it takes (0 none,
// 1 the one that passes a triangle on, 2 the one that spreads it among viewports).
struct FragmentKey {
    uint32_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    uint32_t hasTex, texOpaque, specular, alphaFunc, split;
    auto operator<=>(const FragmentKey&) const = default;
};

// A compiled shader of `type`; throws Error(D3DERR_NOTAVAILABLE), with the driver's log, when it
// does not compile.
GLuint Compile(GLenum type, const std::string& src);

// The program for the key, made on first use; a key with a geometry stage links `splitGeometry`.
const Program& ProgramFor(const FragmentKey& k, GLuint splitGeometry);

// The program that draws layers, its sampler on unit 0.
GLuint LayerProgram();

// The program that fills rectangles with one colour (its uniform `color`), from the same
// vertices as a layer's.
struct FillProgram {
    GLuint id = 0;
    GLint color = -1;
};
const FillProgram& TheFillProgram();

}  // namespace d3d8::gl
