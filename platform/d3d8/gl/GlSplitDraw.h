#pragma once

// A draw clipped to several rectangles (internal to d3d8gl). Its primitives are cut into the runs
// that reach each rectangle, so that each rectangle costs the rasteriser only what lies in it.
// Where the context offers viewport arrays (OpenGL ES 3.2 with OES_viewport_array) a list of
// triangles then goes up in one call per 16 rectangles, each triangle that reaches any of them
// once, its vertices carrying a bit for each of the call's rectangles it reaches, and a geometry
// stage passes the triangle unchanged to the viewport of each, whose scissor is that rectangle.
// Elsewhere each rectangle's pieces of a list of triangles are gathered into one, a call under
// its rectangle's scissor. Either way a pixel within a rectangle is the one the draw gives
// unclipped.

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/D3DXMath.h"

namespace d3d8::gl {

// Viewports, each with its own scissor, that a geometry stage picks per triangle. The context is
// the process's, so this is found once, on first call, with the context current.
struct Viewports {
    bool offered = false;
    uint32_t count = 0;   // viewports a call can pick among
    GLuint geometry = 0;  // passes each triangle to viewport 0
    GLuint spread = 0;    // passes each triangle to the viewports of its bits
    void (*scissorArray)(GLuint, GLsizei, const GLint*) = nullptr;
};
const Viewports& TheViewports();

// Whether draws of triangles asked for now take the geometry stage: offered, and not turned off
// (SetSplitDrawsInOneCall). Every draw of triangles takes it then, split or not: OpenGL places the
// vertices out of a geometry stage apart from those straight out of the vertex stage, and the two
// can round an edge or a depth differently, so a draw in a part of the frame would not give the
// pixels it gives drawn whole.
bool GeometryStageOn();

// Where a draw's vertices land on the back buffer: the part of its state that places them.
struct VertexPlacement {
    const Matrix& wvp;
    const Viewport& viewport;
    uint32_t fvf, stride;
};

// A draw cut among its clip rectangles.
struct SplitDraw {
    // Cut: the pieces are all it draws (none when it reaches no rectangle). Not cut: every
    // vertex is drawn within every rectangle.
    bool cut = false;
    // For each rectangle, the runs of the draw's vertices whose primitives may touch it (a run of
    // a list of triangles begun up to three triangles early, so that its call gives each vertex
    // the place modulo four it has in the draw, see KeepLanes).
    struct Piece {
        uint32_t rect, first, count;
    };
    std::vector<Piece> pieces;
    // The pieces sent in one call per group of rectangles that one call's viewports can hold:
    // each triangle that reaches any of the group's rectangles once, in the draw's order, each
    // vertex with the bits of the group's viewports it goes to in 16 bits from `tags` of the
    // vertex upload (`rects`: the viewports up to the highest any triangle goes to).
    struct Group {
        uint32_t firstRect, rects, first, count;
    };
    std::vector<Group> groups;
    size_t tags = 0;
};

// Cuts a draw of `mode` among the rectangles: lists of triangles triangle by triangle (a triangle
// reaches a rectangle its box meets unless the rectangle lies wholly beyond one of its edges),
// other primitives as a whole, by their box. Rectangles no primitive reaches are left out.
void SplitByRects(SplitDraw& d, const std::vector<Rect>& rects, const VertexPlacement& placement,
                  GLenum mode, const uint8_t* vertices, uint32_t vertexCount);

// Where a grouped draw's data lie in the vertex upload.
struct GroupedUpload {
    size_t vertices = 0;
    size_t layers = 0;  // 0: no layer per vertex
};
// Groups a cut list of triangles for one call per group, appending to `upload` the vertices of
// the triangles each group's pieces hold, their viewport bits and, when `layers` (one per vertex
// of the draw) is not empty, their layers. Within each rectangle the triangles keep their order,
// as they would have with a call each.
GroupedUpload GroupPieces(SplitDraw& d, const uint8_t* vertices, uint32_t stride,
                          const std::vector<float>& layers, std::vector<uint8_t>& upload);

// Gathers each rectangle's pieces of a cut list of triangles into one, appending to `upload` the
// vertices of each rectangle's pieces in turn and, when `layers` (one per vertex of the draw) is
// not empty, their layers: a call per rectangle the draw reaches, not one per run of its
// triangles that reaches it. Within each rectangle the triangles keep their order. Leaves a draw
// whose rectangles each have one piece as it is (returns nothing then).
std::optional<GroupedUpload> GatherPieces(SplitDraw& d, const uint8_t* vertices, uint32_t stride,
                                          const std::vector<float>& layers,
                                          std::vector<uint8_t>& upload);

// Replays a grouped draw (the vertex attributes set, the tags among them), one call per group;
// `clip` is the draw's rectangles; `called` is told of each call. Returns the calls made.
uint64_t DrawGroups(const SplitDraw& d, const std::vector<Rect>& clip,
                    const std::function<void()>& called);
// Replays a cut draw a call per piece, under its rectangle's scissor; `called` is told of each
// call. Returns the calls made.
uint64_t DrawPieces(const SplitDraw& d, GLenum mode, const std::vector<Rect>& clip,
                    const std::function<void()>& called);

}  // namespace d3d8::gl
