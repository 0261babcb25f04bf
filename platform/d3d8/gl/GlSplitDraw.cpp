#include "platform/d3d8/gl/GlSplitDraw.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/d3d8/gl/EglContext.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/d3d8/gl/GlPrograms.h"

namespace d3d8::gl {

namespace {

// Every draw of triangles passes a geometry stage (see GeometryStageOn); one not split goes to
// viewport 0 through this one, which passes each triangle unchanged.
const char* PassGeometrySource = R"(#version 320 es
#extension GL_OES_viewport_array : require
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
flat in uint sRect[];
in vec4 sDiffuse[];
in vec4 sSpecular[];
in vec2 sTex[];
flat in float sLayer[];
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTex;
flat out float vLayer;
void main() {
    for (int i = 0; i < 3; ++i) {
        gl_Position = gl_in[i].gl_Position;
        gl_ViewportIndex = 0;
        vDiffuse = sDiffuse[i];
        vSpecular = sSpecular[i];
        vTex = sTex[i];
        vLayer = sLayer[i];
        EmitVertex();
    }
    EndPrimitive();
}
)";

// A draw clipped to several rectangles goes up in one call per 16 of them, each triangle once:
// it carries the rectangles of the call it reaches, a bit each, and goes to the viewport of each,
// whose scissor is the rectangle. The triangle itself passes unchanged, so its pixels are those of
// the same triangle drawn scissored to the rectangle alone; the rectangles do not overlap, so a
// pixel gets the triangles that reach its rectangle in the draw's order. (A stage of its own: its
// room for 16 copies of a triangle costs the software rasteriser's front end on every triangle.)
const char* SpreadGeometrySource = R"(#version 320 es
#extension GL_OES_viewport_array : require
layout(triangles) in;
layout(triangle_strip, max_vertices = 48) out;
flat in uint sRect[];
in vec4 sDiffuse[];
in vec4 sSpecular[];
in vec2 sTex[];
flat in float sLayer[];
out vec4 vDiffuse;
out vec4 vSpecular;
out vec2 vTex;
flat out float vLayer;
void main() {
    uint rects = sRect[0];
    for (int r = 0; r < 16; ++r) {
        if ((rects & (1u << uint(r))) == 0u) continue;
        for (int i = 0; i < 3; ++i) {
            gl_Position = gl_in[i].gl_Position;
            gl_ViewportIndex = r;
            vDiffuse = sDiffuse[i];
            vSpecular = sSpecular[i];
            vTex = sTex[i];
            vLayer = sLayer[i];
            EmitVertex();
        }
        EndPrimitive();
    }
}
)";

// Off unless turned on (SetSplitDrawsInOneCall): OpenGL promises a scissor leaves the pixels
// within it as drawn unclipped, but promises nothing of a triangle sent to another viewport of
// the same rectangle, and Mesa's llvmpipe without SSE (GALLIUM_NOSSE=1) does place one there
// otherwise: a frame drawn in part showed pixels a frame drawn whole did not.
bool splitInOneCall = false;

// The box of back-buffer pixels each triangle of a draw may touch (a pixel beyond its edge by
// less than one included); a triangle that reaches behind the eye may touch any. Lists of
// triangles are judged triangle by triangle, other primitives as a whole. A triangle of a list
// keeps its corners on the screen too (`corners`), so that a rectangle its box reaches but that
// lies wholly beyond one of its edges is told apart: a long strip turned across the frame boxes
// many rectangles it never comes near.
struct PixelBox {
    double x0, y0, x1, y1;
    bool corners = false;
    double x[3] = {}, y[3] = {};
};
std::vector<PixelBox> PrimitiveBoxes(const VertexPlacement& s, GLenum mode, const uint8_t* vertices,
                                     uint32_t vertexCount) {
    const bool rhw = (s.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const uint32_t per = mode == GL_TRIANGLES ? 3 : vertexCount;
    std::vector<PixelBox> out;
    out.reserve(vertexCount / per);
    const Matrix& m = s.wvp;
    const double vx = s.viewport.X, vy = s.viewport.Y, vw = s.viewport.Width,
                 vh = s.viewport.Height;
    for (uint32_t first = 0; first + per <= vertexCount; first += per) {
        PixelBox b{1e30, 1e30, -1e30, -1e30};
        bool behind = false;
        for (uint32_t i = first; i < first + per && !behind; ++i) {
            float p[4];
            std::memcpy(p, vertices + size_t(i) * s.stride, rhw ? 16 : 12);
            double sx, sy;
            if (rhw) {
                sx = p[0], sy = p[1];
            } else {
                double x = p[0] * m(0, 0) + p[1] * m(1, 0) + p[2] * m(2, 0) + m(3, 0);
                double y = p[0] * m(0, 1) + p[1] * m(1, 1) + p[2] * m(2, 1) + m(3, 1);
                double w = p[0] * m(0, 3) + p[1] * m(1, 3) + p[2] * m(2, 3) + m(3, 3);
                if (!(w > 0.0)) {
                    behind = true;
                    break;
                }
                sx = vx + (x / w + 1.0) / 2.0 * vw;
                sy = vy + (1.0 - y / w) / 2.0 * vh;
            }
            if (!std::isfinite(sx) || !std::isfinite(sy)) {
                behind = true;
                break;
            }
            b.x0 = std::min(b.x0, sx), b.x1 = std::max(b.x1, sx);
            b.y0 = std::min(b.y0, sy), b.y1 = std::max(b.y1, sy);
            if (per == 3) b.x[i - first] = sx, b.y[i - first] = sy;
        }
        PixelBox grown{b.x0 - 1, b.y0 - 1, b.x1 + 2, b.y1 + 2};
        if (behind) {
            grown = {-1e30, -1e30, 1e30, 1e30};
        } else if (per == 3) {
            grown.corners = true;
            std::copy(b.x, b.x + 3, grown.x);
            std::copy(b.y, b.y + 3, grown.y);
        }
        out.push_back(grown);
    }
    return out;
}

// Whether a triangle whose box reaches a rectangle may touch a pixel of it: no edge of the
// triangle has the rectangle, grown by two pixels (more than the box's margin, and than the half
// pixel between the screen's and the rasteriser's pixel centres), wholly on its outer side.
bool CornersReach(const PixelBox& b, const Rect& q) {
    if (!b.corners) return true;
    const double l = q.left - 2.0, t = q.top - 2.0, r = q.right + 2.0, bo = q.bottom + 2.0;
    const double cx[4] = {l, r, l, r}, cy[4] = {t, t, bo, bo};
    for (int e = 0; e < 3; ++e) {
        const int f = (e + 1) % 3, g = (e + 2) % 3;
        const double ex = b.x[f] - b.x[e], ey = b.y[f] - b.y[e];
        const double in = ex * (b.y[g] - b.y[e]) - ey * (b.x[g] - b.x[e]);
        if (in == 0.0) return true;  // no area: its box alone judges it
        bool beyond = true;
        for (int k = 0; k < 4 && beyond; ++k) {
            const double side = ex * (cy[k] - b.y[e]) - ey * (cx[k] - b.x[e]);
            beyond = in > 0.0 ? side < 0.0 : side > 0.0;
        }
        if (beyond) return false;
    }
    return true;
}

}  // namespace

const Viewports& TheViewports() {
    static Viewports v = [] {
        Viewports out;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        int major = 0, minor = 0;
        if (!version || std::sscanf(version, "OpenGL ES %d.%d", &major, &minor) != 2 ||
            major * 10 + minor < 32)
            return out;
        bool extension = false;
        GLint n = 0;
        glGetIntegerv(GL_NUM_EXTENSIONS, &n);
        for (GLint i = 0; i < n && !extension; ++i) {
            const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
            extension = e && std::strcmp(e, "GL_OES_viewport_array") == 0;
        }
        constexpr GLenum kMaxViewports = 0x825B, kGeometryShader = 0x8DD9;
        GLint most = 0;
        if (extension) glGetIntegerv(kMaxViewports, &most);
        out.scissorArray = reinterpret_cast<void (*)(GLuint, GLsizei, const GLint*)>(
            eglGetProcAddress("glScissorArrayvOES"));
        if (most < 2 || !out.scissorArray) return out;
        try {
            out.geometry = Compile(kGeometryShader, PassGeometrySource);
            out.spread = Compile(kGeometryShader, SpreadGeometrySource);
        } catch (const Error&) {
            return out;
        }
        out.count = uint32_t(std::min(most, 16));
        out.offered = true;
        return out;
    }();
    return v;
}

bool GeometryStageOn() {
    return splitInOneCall && TheViewports().offered;
}

// A rasteriser shades a call's vertices in vectors of a few, a lane each, and need not give a
// vertex the same position in every lane: Mesa's llvmpipe without SSE (GALLIUM_NOSSE=1) works the
// four lanes of its vectors one by one and rounds some lanes' sums where it keeps others' wider,
// so a triangle at another place in its call than in the draw made whole lands a depth or an edge
// a hair apart. Each rectangle's call therefore keeps every vertex at its place in the draw modulo
// this: whole triangles, and whole vectors of one, two or four lanes (a rasteriser that works a
// wider vector as one gives each lane the same).
constexpr uint32_t kLanePeriod = 12;

// Moves the start of each of a rectangle's runs back over the triangles before it, those its box
// does not reach and the scissor keeps from the rectangle anyway, until the run stands at the
// place modulo kLanePeriod it has in the draw, whether the rectangle's runs go up a call each or
// one after another in one call (GatherPieces); runs that come to touch become one. No run
// reaches back past the one before it: the call's place and the draw's agree at that run's end.
void KeepLanes(std::vector<SplitDraw::Piece>& pieces, size_t firstOfRect) {
    uint32_t at = 0;  // the place in the rectangle's call the run goes to
    size_t kept = firstOfRect;
    for (size_t k = firstOfRect; k < pieces.size(); ++k) {
        SplitDraw::Piece piece = pieces[k];
        const uint32_t back = (piece.first + kLanePeriod - at % kLanePeriod) % kLanePeriod;
        piece.first -= back, piece.count += back;
        at += piece.count;
        if (kept > firstOfRect && pieces[kept - 1].first + pieces[kept - 1].count == piece.first)
            pieces[kept - 1].count += piece.count;
        else
            pieces[kept++] = piece;
    }
    pieces.resize(kept);
}

// Per rectangle, the runs of primitives whose boxes reach into it.
void SplitByRects(SplitDraw& d, const std::vector<Rect>& rects, const VertexPlacement& placement,
                  GLenum mode, const uint8_t* vertices, uint32_t vertexCount) {
    std::vector<PixelBox> boxes = PrimitiveBoxes(placement, mode, vertices, vertexCount);
    const uint32_t per = mode == GL_TRIANGLES ? 3 : vertexCount;
    // One call per group of rectangles sends each triangle once, not at its place (GroupPieces).
    const bool keepLanes = mode == GL_TRIANGLES && !GeometryStageOn();
    for (uint32_t r = 0; r < rects.size(); ++r) {
        const Rect& q = rects[r];
        auto reaches = [&](const PixelBox& b) {
            return b.x0 < q.right && q.left < b.x1 && b.y0 < q.bottom && q.top < b.y1 &&
                   CornersReach(b, q);
        };
        const size_t firstOfRect = d.pieces.size();
        for (size_t k = 0; k < boxes.size();) {
            if (!reaches(boxes[k])) {
                ++k;
                continue;
            }
            size_t end = k + 1;
            while (end < boxes.size() && reaches(boxes[end])) ++end;
            d.pieces.push_back({r, uint32_t(k * per), uint32_t((end - k) * per)});
            k = end;
        }
        if (keepLanes) KeepLanes(d.pieces, firstOfRect);
    }
    d.cut = true;
}

GroupedUpload GroupPieces(SplitDraw& d, const uint8_t* vertices, uint32_t stride,
                          const std::vector<float>& layers, std::vector<uint8_t>& upload) {
    const uint32_t perCall = TheViewports().count;
    // For each group of rectangles, the rectangles of it each triangle reaches, a bit each.
    const uint32_t triangles = d.pieces.empty() ? 0 : [&] {
        uint32_t end = 0;
        for (const SplitDraw::Piece& piece : d.pieces)
            end = std::max(end, piece.first + piece.count);
        return end / 3;
    }();
    std::vector<std::pair<uint32_t, std::vector<uint16_t>>> groups;  // first rectangle, bits
    for (const SplitDraw::Piece& piece : d.pieces) {
        const uint32_t firstRect = piece.rect - piece.rect % perCall;
        if (groups.empty() || groups.back().first != firstRect)
            groups.emplace_back(firstRect, std::vector<uint16_t>(triangles, 0));
        std::vector<uint16_t>& bits = groups.back().second;
        const auto bit = uint16_t(1u << (piece.rect - firstRect));
        for (uint32_t t = piece.first / 3; t < (piece.first + piece.count) / 3; ++t) bits[t] |= bit;
    }
    uint32_t total = 0;
    for (const auto& [firstRect, bits] : groups) {
        uint32_t count = 0, highest = 0;
        for (uint16_t b : bits)
            if (b) {
                count += 3;
                highest = std::max<uint32_t>(highest, 32 - uint32_t(__builtin_clz(b)));
            }
        d.groups.push_back({firstRect, highest, total, count});
        total += count;
    }
    GroupedUpload at;
    at.vertices = upload.size();
    upload.resize(at.vertices + size_t(total) * stride + size_t(total) * sizeof(uint16_t));
    uint8_t* out = upload.data() + at.vertices;
    uint8_t* tag = out + size_t(total) * stride;
    for (const auto& [firstRect, bits] : groups)
        for (uint32_t t = 0; t < triangles; ++t) {
            if (!bits[t]) continue;
            std::memcpy(out, vertices + size_t(t) * 3 * stride, size_t(3) * stride);
            out += size_t(3) * stride;
            for (int i = 0; i < 3; ++i, tag += sizeof(uint16_t))
                std::memcpy(tag, &bits[t], sizeof(uint16_t));
        }
    d.tags = at.vertices + size_t(total) * stride;
    // The next draw's vertices start on a word, as their floats must.
    upload.resize((upload.size() + 3) & ~size_t(3));
    if (layers.empty()) return at;
    at.layers = upload.size();
    upload.resize(at.layers + size_t(total) * sizeof(float));
    uint8_t* layer = upload.data() + at.layers;
    for (const auto& [firstRect, bits] : groups)
        for (uint32_t t = 0; t < triangles; ++t) {
            if (!bits[t]) continue;
            std::memcpy(layer, layers.data() + size_t(t) * 3, 3 * sizeof(float));
            layer += 3 * sizeof(float);
        }
    return at;
}

std::optional<GroupedUpload> GatherPieces(SplitDraw& d, const uint8_t* vertices, uint32_t stride,
                                          const std::vector<float>& layers,
                                          std::vector<uint8_t>& upload) {
    // SplitByRects gives each rectangle's pieces together, in the draw's order.
    bool many = false;
    uint32_t total = 0;
    for (size_t k = 0; k < d.pieces.size(); ++k) {
        many = many || (k > 0 && d.pieces[k].rect == d.pieces[k - 1].rect);
        total += d.pieces[k].count;
    }
    if (!many) return std::nullopt;
    GroupedUpload at;
    at.vertices = upload.size();
    upload.resize(at.vertices + size_t(total) * stride);
    uint8_t* out = upload.data() + at.vertices;
    for (const SplitDraw::Piece& piece : d.pieces) {
        std::memcpy(out, vertices + size_t(piece.first) * stride, size_t(piece.count) * stride);
        out += size_t(piece.count) * stride;
    }
    // The next draw's vertices start on a word, as their floats must.
    upload.resize((upload.size() + 3) & ~size_t(3));
    if (!layers.empty()) {
        at.layers = upload.size();
        upload.resize(at.layers + size_t(total) * sizeof(float));
        uint8_t* layer = upload.data() + at.layers;
        for (const SplitDraw::Piece& piece : d.pieces) {
            std::memcpy(layer, layers.data() + piece.first, size_t(piece.count) * sizeof(float));
            layer += size_t(piece.count) * sizeof(float);
        }
    }
    std::vector<SplitDraw::Piece> gathered;
    uint32_t first = 0;
    for (const SplitDraw::Piece& piece : d.pieces) {
        if (!gathered.empty() && gathered.back().rect == piece.rect)
            gathered.back().count += piece.count;
        else
            gathered.push_back({piece.rect, first, piece.count});
        first += piece.count;
    }
    d.pieces = std::move(gathered);
    return at;
}

uint64_t DrawGroups(const SplitDraw& d, const std::vector<Rect>& clip,
                    const std::function<void()>& called) {
    glEnable(GL_SCISSOR_TEST);
    GLint boxes[4 * 16];
    for (const SplitDraw::Group& g : d.groups) {
        for (uint32_t i = 0; i < g.rects; ++i) {
            const Rect& r = clip[g.firstRect + i];
            GLint* b = boxes + 4 * i;
            b[0] = r.left, b[1] = r.top, b[2] = r.right - r.left;
            b[3] = r.bottom - r.top;
        }
        TheViewports().scissorArray(0, GLsizei(g.rects), boxes);
        glDrawArrays(GL_TRIANGLES, GLint(g.first), GLsizei(g.count));
        called();
    }
    glDisable(GL_SCISSOR_TEST);
    return d.groups.size();
}

uint64_t DrawPieces(const SplitDraw& d, GLenum mode, const std::vector<Rect>& clip,
                    const std::function<void()>& called) {
    glEnable(GL_SCISSOR_TEST);
    uint32_t scissor = ~0u;
    for (const SplitDraw::Piece& piece : d.pieces) {
        if (piece.rect != scissor) {
            const Rect& r = clip[piece.rect];
            glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
            scissor = piece.rect;
        }
        glDrawArrays(mode, GLint(piece.first), GLsizei(piece.count));
        called();
    }
    glDisable(GL_SCISSOR_TEST);
    return d.pieces.size();
}

bool SplitDrawsInOneCall() {
    EglContext* c = EglContext::Get();
    if (!c) return false;
    c->MakeCurrent();
    return GeometryStageOn();
}

void SetSplitDrawsInOneCall(bool on) {
    splitInOneCall = on;
}

}  // namespace d3d8::gl
