/*
 * Turns Direct3D 8 state numbers into the OpenGL ES enums that play the same part, by plain
 * switches that keep no state and make no GL call, so they need no current context and no order of
 * calls. A number no case lists gets the default's value instead of an error, so a new state value
 * needs a case of its own.
 */
#include "platform/d3d8/gl/GlStates.h"

#include "platform/d3d8/D3D8Types.h"

namespace d3d8::gl {

// Unlisted factors give one for the source and zero for the destination, which under addition
// writes the source unchanged.
GLenum GlBlendFactor(uint32_t b, bool source) {
    switch (b) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        // One D3D value stands for a pair of factors, so `source` picks the half: 12 gives source
        // alpha on the source side, one minus it on the destination's.
        case 12:
            return source ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;  // BOTHSRCALPHA
        case 13:
            return source ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;  // BOTHINVSRCALPHA
        default:
            return source ? GL_ONE : GL_ZERO;
    }
}

// Both APIs subtract in the same order: source 0.75 and destination 0.25 give 0.5 by SUBTRACT, and
// -0.5 by REVSUBTRACT, which a normalised target clamps to 0.
GLenum GlBlendEquation(uint32_t op) {
    switch (op) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

GLenum GlCompareFunc(uint32_t f) {
    switch (f) {
        case D3DCMP_NEVER:
            return GL_NEVER;
        case D3DCMP_LESS:
            return GL_LESS;
        case D3DCMP_EQUAL:
            return GL_EQUAL;
        case D3DCMP_LESSEQUAL:
            return GL_LEQUAL;
        case D3DCMP_GREATER:
            return GL_GREATER;
        case D3DCMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case D3DCMP_GREATEREQUAL:
            return GL_GEQUAL;
        // D3DCMP_ALWAYS lands here too.
        default:
            return GL_ALWAYS;
    }
}

GLenum GlAddressMode(uint32_t a) {
    switch (a) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
        // OpenGL ES 3.0 has no border mode, so the edge texel is repeated and no border colour
        // shows.
        case D3DTADDRESS_BORDER:
            return GL_CLAMP_TO_EDGE;
        default:
            return GL_REPEAT;
    }
}

// Neither result names a mipmap mode, so either is valid for magnifying and minifying; as a
// minifying filter it reads the base level alone.
GLenum GlFilter(uint32_t f) {
    return f == D3DTEXF_POINT || f == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR;
}

GLenum GlPrimitiveMode(uint32_t type) {
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLELIST:
            return GL_TRIANGLES;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        // Triangle fans come here; SplitByRects judges them, like strips, as a whole, and only
        // GL_TRIANGLES triangle by triangle.
        default:
            return GL_TRIANGLE_FAN;
    }
}

}  // namespace d3d8::gl
