// The device: it takes each draw's states when the draw is asked for, queues the draws of a frame
// and replays them when the frame's pixels are needed. Its parts lie beside it: the shader
// programs (GlPrograms), the textures' device-side copies (GlTextures) and the sheets small ones
// lie on (GlSheets), the draws clipped to several rectangles (GlSplitDraw), the read-back
// (GlReadBack), and the device's states in OpenGL's terms (GlStates).

#include "platform/d3d8/gl/GlDevice.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/d3d8/gl/EglContext.h"
#include "platform/d3d8/gl/GlPrograms.h"
#include "platform/d3d8/gl/GlReadBack.h"
#include "platform/d3d8/gl/GlSplitDraw.h"
#include "platform/d3d8/gl/GlStates.h"
#include "platform/d3d8/gl/GlTextures.h"

namespace d3d8::gl {

namespace {

uint64_t vertexUploads = 0, drawCalls = 0, verticesSent = 0;

// The device-side pixels of a layer: a texture of the back buffer's size and its framebuffer.
struct GlLayer {
    GLuint texture = 0, fbo = 0;
    uint32_t width = 0, height = 0;
    // Holds a copy of the back buffer (alpha 1 throughout), as of the replay so far: drawing it
    // back is a copy.
    bool copy = false;
    ~GlLayer() {
        EglContext* ctx = EglContext::Get();
        if (!ctx || (!texture && !fbo)) return;
        try {
            ctx->MakeCurrent();
            if (fbo) glDeleteFramebuffers(1, &fbo);
            if (texture) glDeleteTextures(1, &texture);
        } catch (const Error&) {
            // The context cannot be had any more: the layer goes with it.
        }
    }
};

// Everything a draw depends on, taken when the draw is asked for; the draws of a frame are
// uploaded in one go and replayed when the frame's pixels are needed.
struct DrawState {
    Matrix wvp;
    Viewport viewport;
    uint32_t fvf = 0, stride = 0;
    uint32_t cull = 0, blend = 0, srcBlend = 0, destBlend = 0, blendOp = 0;
    uint32_t zEnable = 0, zWrite = 0, zFunc = 0;
    uint32_t alphaTest = 0, alphaFunc = 0, alphaRef = 0;
    uint32_t lighting = 0, specular = 0, tfactor = 0;
    uint32_t colorOp = 0, colorArg1 = 0, colorArg2 = 0, alphaOp = 0, alphaArg1 = 0, alphaArg2 = 0;
    uint32_t addressU = 0, addressV = 0, magFilter = 0, minFilter = 0;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<GlTexture> glTexture;  // the uploaded pixels this draw shows
    std::shared_ptr<GlArray> array;        // the sheet's array they lie in
    float layer = 0;                       // and their layer (a draw of one picture)
    bool wash = false;                     // every texel it reads holds one colour
    bool intoLayer = false;                // alpha is composed, not kept
    std::shared_ptr<const std::vector<Rect>> clip;
};

struct Command {
    enum class Type : uint8_t { Draw, BeginLayer, CopyToLayer, DrawLayer, Fill };
    Type type = Type::Draw;
    DrawState state;
    GLenum mode = GL_TRIANGLES;
    size_t offset = 0;
    uint32_t vertexCount = 0;
    // Draw: the layer drawn into (nullptr: the back buffer); BeginLayer: the layer cleared;
    // CopyToLayer: the layer copied into; DrawLayer: the layer drawn, within `rects`.
    std::shared_ptr<GlLayer> layer;
    std::vector<Rect> rects;
    // Fill: the back buffer's rectangles (two triangles each in the vertex upload) set to this
    // colour, alpha 1.
    D3DCOLOR fill = 0;
    // A draw clipped to several rectangles, cut among them; grouped, its vertices, tags and
    // layers lie where GroupPieces put them.
    SplitDraw split;
    // Drawn through the geometry stage (see GeometryStageOn).
    bool geometry = false;
    // Each triangle replaces the pixels it covers; its triangles are queued last first and each
    // pixel keeps the first that covers it in the run of such draws (see GlDevice::Queue).
    bool firstWins = false;
    // A draw of many pictures of one sheet: where each vertex's layer lies in the vertex upload
    // (0: none, the draw's one layer serves), and the pictures it holds until it is replayed.
    size_t layers = 0;
    std::vector<std::shared_ptr<GlTexture>> held;
};

class GlDevice : public BasicDevice {
  public:
    explicit GlDevice(const PresentParameters& params) : BasicDevice(params) {
        ctx_ = EglContext::Get();
        if (!ctx_)
            throw Error(D3DERR_NOTAVAILABLE, "no OpenGL ES 3 context: " + EglContext::Reason());
        ctx_->MakeCurrent();
        uint32_t w = BackBufferWidth(), h = BackBufferHeight();
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(w), GLsizei(h));
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        if (params.EnableAutoDepthStencil) {
            glGenRenderbuffers(1, &depth_);
            glBindRenderbuffer(GL_RENDERBUFFER, depth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(w), GLsizei(h));
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        } else {
            // A stencil of the device's own, for the draws whose triangles each replace what
            // they cover (see Queue); without one they go up as given.
            glGenRenderbuffers(1, &stencil_);
            glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, GLsizei(w), GLsizei(h));
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      stencil_);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          0);
                glDeleteRenderbuffers(1, &stencil_);
                stencil_ = 0;
            }
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            throw Error(D3DERR_OUTOFVIDEOMEMORY, "cannot make the back buffer");
        }
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenSamplers(1, &sampler_);
        TheViewports();  // found while the context is current
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_);
        // A new back buffer holds black, as a new Direct3D one may hold anything.
        glViewport(0, 0, GLsizei(w), GLsizei(h));
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClearDepthf(1.0f);
        glDepthMask(GL_TRUE);
        glClearStencil(0);
        glStencilMask(0xFF);
        glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT : 0) |
                (stencil_ ? GL_STENCIL_BUFFER_BIT : 0));
    }

    ~GlDevice() override {
        if (ctx_->IsCurrent() || TryCurrent()) Release();
        DropSheets(Id());
    }

    bool OffersLayers() const override { return true; }

    Rect UncutBox() const override {
        const Viewport v = GetViewport();
        const Grown g = GrownOf(v);
        if (g.factor == 1) return BasicDevice::UncutBox();
        // The grown viewport's pixel centres: half a pixel inside its clip volume.
        return {g.x, g.y, g.x + g.w, g.y + g.h};
    }

  protected:
    void DoClear(const std::vector<Rect>& rects, D3DCOLOR color, bool target, bool zbuffer,
                 float z) override {
        // The software rasteriser clears a part of the back buffer by drawing it, one call with
        // its state set and put back for each rectangle: the rectangles of a region go as two
        // triangles each of one draw, in turn with the frame's other draws. The whole back
        // buffer it clears as such, and a depth buffer only so.
        const bool whole = rects.size() == 1 && rects[0].left == 0 && rects[0].top == 0 &&
                           uint32_t(rects[0].right) == BackBufferWidth() &&
                           uint32_t(rects[0].bottom) == BackBufferHeight();
        if (target && !(zbuffer && depth_) && !whole) {
            Command c;
            c.type = Command::Type::Fill;
            c.fill = color;
            c.offset = QueueRects(rects);
            c.vertexCount = uint32_t(rects.size() * 6);
            commands_.push_back(std::move(c));
            return;
        }
        Flush();
        Bind();
        glEnable(GL_SCISSOR_TEST);
        // The back buffer has no alpha (X8R8G8B8): its alpha is kept at 1 so that destination
        // alpha reads as opaque.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                     float(color & 0xFF) / 255.0f, 1.0f);
        glDepthMask(GL_TRUE);
        glClearDepthf(z);
        GLbitfield bits =
            (target ? GL_COLOR_BUFFER_BIT : 0) | (zbuffer && depth_ ? GL_DEPTH_BUFFER_BIT : 0);
        for (const Rect& r : rects) {
            glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
            if (bits) glClear(bits);
        }
        glDisable(GL_SCISSOR_TEST);
        applied_ = false;
    }

    void DoDraw(uint32_t type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride,
                uint32_t vertexCount) override {
        if (primitiveCount == 0 || vertexCount == 0) return;
        Command c;
        Capture(c.state, stride);
        c.state.intoLayer = glLayer_ != nullptr;
        c.state.clip = Clip();
        c.layer = glLayer_;
        c.mode = GlPrimitiveMode(type);
        if (!runs_.empty()) {
            DrawRuns(std::move(c), vertices, stride);
        } else {
            Texture* t = c.state.texture.get();
            if (t) Take(c.state, *t);
            Queue(std::move(c), vertices, vertexCount, {});
        }
        if (pending_.size() > (size_t(8) << 20)) Flush();
    }

    uint64_t SheetOf(const Texture& t) const override { return SheetKey(t); }

    void DrawTextureRuns(uint32_t primitiveCount, const void* vertices, uint32_t stride,
                         std::span<const TextureRun> runs) override {
        for (const TextureRun& r : runs)
            if (r.texture && r.texture->DeviceId() != Id())
                Fail(D3DERR_INVALIDCALL, "DrawTextureRuns: a texture belongs to another device");
        if (!RunsAreTheTriangles(primitiveCount, runs))
            Fail(D3DERR_INVALIDCALL, "DrawTextureRuns: the runs are not the triangles drawn");
        if (runs.empty()) return;
        SetTexture(0, runs.back().texture);
        runs_ = runs;
        try {
            DrawPrimitiveUP(D3DPT_TRIANGLELIST, primitiveCount, vertices, stride);
        } catch (...) {
            runs_ = {};
            throw;
        }
        runs_ = {};
    }

    // The draw's texture, uploaded now if it is new or changed: into a texture object of its
    // own, or a layer of its own, that draws already queued do not read, so nothing is flushed
    // and the frame's vertices still go up in one piece.
    void Take(DrawState& s, Texture& t) {
        if (!t.deviceData || t.deviceGeneration != t.Generation()) {
            ctx_->MakeCurrent();
            Upload(t);
        }
        s.glTexture = std::static_pointer_cast<GlTexture>(t.deviceData);
        s.wash = s.glTexture->uniform;
        if (s.glTexture->sheet) {
            s.array = s.glTexture->sheet;
            s.layer = float(s.glTexture->layer);
        }
    }

    // Queues a draw of `count` vertices; `layers`, when not empty, gives each vertex's layer.
    //
    // A list of triangles each of which replaces every pixel it covers ends with each pixel as the
    // last triangle over it left it, which is the first over it when they go up last first. So
    // they go so (and such draws that follow one another go last first too, see Flush), under a
    // stencil test that lets a pixel be written once: where triangles overlap (a paint's strips,
    // a bar over them) each pixel is shaded once, the hidden fragments rejected before they are
    // shaded, and the pixels are those of the triangles drawn in order.
    void Queue(Command&& c, const uint8_t* vertices, uint32_t count,
               const std::vector<float>& given) {
        c.vertexCount = count;
        c.firstWins = stencil_ && c.mode == GL_TRIANGLES && Replaces(c);
        std::vector<float> reversedLayers;
        if (c.firstWins && count >= 6) {
            const size_t triangle = size_t(3) * c.state.stride;
            reversed_.resize(size_t(count / 3) * triangle);
            for (size_t t = 0, n = count / 3; t < n; ++t)
                std::memcpy(reversed_.data() + t * triangle, vertices + (n - 1 - t) * triangle,
                            triangle);
            vertices = reversed_.data();
            for (size_t t = given.size() / 3; t-- > 0;)
                reversedLayers.insert(reversedLayers.end(), given.begin() + ptrdiff_t(3 * t),
                                      given.begin() + ptrdiff_t(3 * t + 3));
        }
        const std::vector<float>& layers = c.firstWins && count >= 6 ? reversedLayers : given;
        c.geometry = GeometryStageOn() && (c.mode == GL_TRIANGLES || c.mode == GL_TRIANGLE_STRIP ||
                                           c.mode == GL_TRIANGLE_FAN);
        if (c.state.clip && c.state.clip->size() > 1)
            SplitByRects(
                c.split, *c.state.clip,
                VertexPlacement{c.state.wvp, c.state.viewport, c.state.fvf, c.state.stride}, c.mode,
                vertices, count);
        std::optional<GroupedUpload> gathered;
        if (c.split.cut && c.geometry && c.mode == GL_TRIANGLES)
            gathered = GroupPieces(c.split, vertices, c.state.stride, layers, pending_);
        else if (c.split.cut && c.mode == GL_TRIANGLES)
            gathered = GatherPieces(c.split, vertices, c.state.stride, layers, pending_);
        if (gathered) {
            c.offset = gathered->vertices;
            c.layers = gathered->layers;
        } else {
            c.offset = pending_.size();
            pending_.insert(pending_.end(), vertices, vertices + size_t(count) * c.state.stride);
            if (!layers.empty()) {
                pending_.resize((pending_.size() + 3) & ~size_t(3));
                c.layers = pending_.size();
                auto* p = reinterpret_cast<const uint8_t*>(layers.data());
                pending_.insert(pending_.end(), p, p + layers.size() * sizeof(float));
            }
        }
        commands_.push_back(std::move(c));
    }

    // Whether each triangle of the draw replaces every pixel it covers, whatever the pixel held:
    // drawn on the back buffer without a depth or alpha test, and either without blending or
    // blending by a source alpha that is 1 wherever it samples (the stage's alpha is the
    // texture's, and every texel of every texture the draw reads has alpha 255).
    bool Replaces(const Command& c) const {
        const DrawState& s = c.state;
        if (c.layer || s.zEnable || s.alphaTest) return false;
        if (!s.blend) return true;
        if (s.srcBlend != D3DBLEND_SRCALPHA || s.destBlend != D3DBLEND_INVSRCALPHA ||
            s.blendOp != D3DBLENDOP_ADD || s.colorOp == D3DTOP_DISABLE)
            return false;
        if (!((s.alphaOp == D3DTOP_SELECTARG1 && s.alphaArg1 == D3DTA_TEXTURE) ||
              (s.alphaOp == D3DTOP_SELECTARG2 && s.alphaArg2 == D3DTA_TEXTURE)))
            return false;
        // A stage without a texture reads opaque white.
        if (!s.texture || s.texture->Format() == D3DFMT_X8R8G8B8) return true;
        if (c.held.empty()) return s.glTexture && s.glTexture->opaque;
        return std::all_of(c.held.begin(), c.held.end(),
                           [](const std::shared_ptr<GlTexture>& t) { return t && t->opaque; });
    }

    // Sets the stencil test for the next run of draws whose first triangle over a pixel wins: it
    // passes where no triangle of the run has yet written (a value below the run's own), and
    // writes the run's value. The values rise from run to run; the stencil is cleared when they
    // run out.
    void FirstWins() {
        glStencilMask(0xFF);
        if (lastWinner_ == 0xFF) {
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            lastWinner_ = 0;
        }
        ++lastWinner_;
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_GREATER, lastWinner_, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }

    // The runs of a DrawTextureRuns: those that follow each other on one sheet's array go as one
    // draw, each vertex taking its picture's layer; any other run goes alone.
    void DrawRuns(Command&& model, const uint8_t* vertices, uint32_t stride) {
        std::vector<float> layers;
        for (size_t k = 0; k < runs_.size();) {
            Command c;
            c.state = model.state;
            c.layer = model.layer;
            c.mode = model.mode;
            Texture* t = runs_[k].texture;
            c.state.texture = t ? t->shared_from_this() : nullptr;
            if (t) Take(c.state, *t);
            const uint8_t* from = vertices;
            uint32_t count = runs_[k].vertexCount;
            vertices += size_t(count) * stride;
            layers.clear();
            size_t end = k + 1;
            if (c.state.array) {
                layers.assign(count, c.state.layer);
                c.held.push_back(c.state.glTexture);
                for (; end < runs_.size(); ++end) {
                    Texture* u = runs_[end].texture;
                    if (!u || u->Format() != t->Format()) break;
                    DrawState next;
                    Take(next, *u);
                    if (next.array != c.state.array) break;
                    c.state.wash = c.state.wash && next.wash;
                    c.held.push_back(next.glTexture);
                    layers.insert(layers.end(), runs_[end].vertexCount, next.layer);
                    count += runs_[end].vertexCount;
                    vertices += size_t(runs_[end].vertexCount) * stride;
                }
                if (end == k + 1) layers.clear();  // one picture: the draw's layer serves
            }
            k = end;
            Queue(std::move(c), from, count, layers);
        }
    }

    void DoBeginLayer(Layer& layer) override {
        auto gl = Pixels(layer);
        Command c;
        c.type = Command::Type::BeginLayer;
        c.layer = gl;
        commands_.push_back(std::move(c));
        glLayer_ = gl;
    }

    void DoEndLayer() override { glLayer_.reset(); }

    void DoCopyToLayer(Layer& layer) override {
        Command c;
        c.type = Command::Type::CopyToLayer;
        c.layer = Pixels(layer);
        commands_.push_back(std::move(c));
    }

    // The layer's texture and framebuffer, made on first use.
    std::shared_ptr<GlLayer> Pixels(Layer& layer) {
        auto gl = std::static_pointer_cast<GlLayer>(layer.deviceData);
        if (!gl) {
            ctx_->MakeCurrent();
            gl = std::make_shared<GlLayer>();
            gl->width = layer.Width();
            gl->height = layer.Height();
            glGenTextures(1, &gl->texture);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, gl->texture);
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GLsizei(gl->width), GLsizei(gl->height));
            glGenFramebuffers(1, &gl->fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture,
                                   0);
            bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
            applied_ = false;
            if (!complete) throw Error(D3DERR_OUTOFVIDEOMEMORY, "cannot make the layer");
            layer.deviceData = gl;
        }
        return gl;
    }

    void DoDrawLayer(Layer& layer, const std::vector<Rect>& rects) override {
        auto gl = std::static_pointer_cast<GlLayer>(layer.deviceData);
        if (!gl) return;  // never begun: it holds nothing
        Command c;
        c.type = Command::Type::DrawLayer;
        c.layer = gl;
        c.offset = QueueRects(rects);
        c.vertexCount = uint32_t(rects.size() * 6);
        c.rects = rects;
        commands_.push_back(std::move(c));
    }

    // Appends two triangles for each rectangle of the back buffer to the vertex upload, in
    // normalised device coordinates (x and y, 8 bytes a vertex), and returns where they start.
    size_t QueueRects(const std::vector<Rect>& rects) {
        const size_t offset = pending_.size();
        float w = float(BackBufferWidth()), h = float(BackBufferHeight());
        // Rows run top down in the framebuffer as in the back buffer, so no flip.
        for (const Rect& r : rects) {
            float x0 = 2.0f * float(r.left) / w - 1.0f, x1 = 2.0f * float(r.right) / w - 1.0f;
            float y0 = 2.0f * float(r.top) / h - 1.0f, y1 = 2.0f * float(r.bottom) / h - 1.0f;
            const float v[12] = {x0, y0, x1, y0, x0, y1, x1, y0, x1, y1, x0, y1};
            auto* p = reinterpret_cast<const uint8_t*>(v);
            pending_.insert(pending_.end(), p, p + sizeof v);
        }
        return offset;
    }

    // The frame's last draws go to the rasteriser's threads now, and the pixels are read when
    // the image is taken: reading at once would hold the caller until the rasteriser is done.
    // Reading into a pixel-pack buffer does not help here, as the software rasteriser fills
    // one at the call as well. Until the read the back buffer keeps the frame: it changes only
    // after the base has completed the read.
    bool DoStartReadBack() override {
        Flush();
        Bind();
        glFlush();
        return true;
    }

    void DoReadBack(Image& image) override {
        Flush();
        Bind();
        ReadAll(image, BackBufferWidth(), BackBufferHeight());
    }

    bool DoReadBackRects(Image& image, const std::vector<Rect>& rects) override {
        Flush();
        Bind();
        ReadRects(image, rects);
        return true;
    }

  private:
    // The viewport the rasteriser is given: a viewport that is the whole back buffer grown
    // about its centre by a power of two, the clip coordinates shrunk by the same in the vertex
    // stage, so that every position lands where it did, bit for bit (a power of two scales
    // without rounding), and the framebuffer's own bounds keep the pixels within the back
    // buffer. A triangle is then cut only where it leaves the grown viewport: cut at the back
    // buffer's edge, it got corners of the rasteriser's own there, each rounded to its steps of
    // 1/256 pixel off the edge's line, and its edges inside moved by up to 1/362 pixel whenever
    // the triangle moved by a hair; drawn from its own corners, an edge lies where they put it.
    // A viewport within the back buffer clips what lies beyond it, so it is given as it is, as
    // is one of an odd size (its centre would fall between pixels).
    struct Grown {
        GLint x, y;
        GLsizei w, h;
        uint32_t factor;
    };
    Grown GrownOf(const Viewport& v) const {
        const uint32_t w = BackBufferWidth(), h = BackBufferHeight();
        uint32_t factor = 1;
        if (v.X == 0 && v.Y == 0 && v.Width == w && v.Height == h && w % 2 == 0 && h % 2 == 0)
            while (factor < kMostGrowth && uint64_t(w) * factor * 2 <= uint64_t(maxViewport_[0]) &&
                   uint64_t(h) * factor * 2 <= uint64_t(maxViewport_[1]))
                factor *= 2;
        const auto grow = [&](uint32_t at, uint32_t size) {
            return GLint(int64_t(at) - int64_t(size / 2) * int64_t(factor - 1));
        };
        return {grow(v.X, v.Width), grow(v.Y, v.Height), GLsizei(v.Width * factor),
                GLsizei(v.Height * factor), factor};
    }
    static constexpr uint32_t kMostGrowth = 8;

    bool TryCurrent() {
        try {
            ctx_->MakeCurrent();
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    void Release() {
        if (sampler_) glDeleteSamplers(1, &sampler_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        if (stencil_) glDeleteRenderbuffers(1, &stencil_);
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        sampler_ = vbo_ = vao_ = depth_ = stencil_ = color_ = fbo_ = 0;
    }

    void Bind() {
        ctx_->MakeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }

    void Capture(DrawState& s, uint32_t stride) {
        s.wvp = MatrixMultiply(MatrixMultiply(GetTransform(D3DTS_WORLD), GetTransform(D3DTS_VIEW)),
                               GetTransform(D3DTS_PROJECTION));
        s.viewport = GetViewport();
        s.fvf = GetVertexShader();
        s.stride = stride;
        s.cull = GetRenderState(D3DRS_CULLMODE);
        s.blend = GetRenderState(D3DRS_ALPHABLENDENABLE);
        s.srcBlend = GetRenderState(D3DRS_SRCBLEND);
        s.destBlend = GetRenderState(D3DRS_DESTBLEND);
        s.blendOp = GetRenderState(D3DRS_BLENDOP);
        s.zEnable = depth_ ? GetRenderState(D3DRS_ZENABLE) : 0;
        s.zWrite = GetRenderState(D3DRS_ZWRITEENABLE);
        s.zFunc = GetRenderState(D3DRS_ZFUNC);
        s.alphaTest = GetRenderState(D3DRS_ALPHATESTENABLE);
        s.alphaFunc = GetRenderState(D3DRS_ALPHAFUNC);
        s.alphaRef = GetRenderState(D3DRS_ALPHAREF) & 0xFF;
        s.lighting = GetRenderState(D3DRS_LIGHTING);
        s.specular = GetRenderState(D3DRS_SPECULARENABLE);
        s.tfactor = GetRenderState(D3DRS_TEXTUREFACTOR);
        s.colorOp = GetTextureStageState(0, D3DTSS_COLOROP);
        s.colorArg1 = GetTextureStageState(0, D3DTSS_COLORARG1);
        s.colorArg2 = GetTextureStageState(0, D3DTSS_COLORARG2);
        s.alphaOp = GetTextureStageState(0, D3DTSS_ALPHAOP);
        s.alphaArg1 = GetTextureStageState(0, D3DTSS_ALPHAARG1);
        s.alphaArg2 = GetTextureStageState(0, D3DTSS_ALPHAARG2);
        s.addressU = GetTextureStageState(0, D3DTSS_ADDRESSU);
        s.addressV = GetTextureStageState(0, D3DTSS_ADDRESSV);
        s.magFilter = GetTextureStageState(0, D3DTSS_MAGFILTER);
        s.minFilter = GetTextureStageState(0, D3DTSS_MINFILTER);
        s.texture = BoundTexture(0);
    }

    // `split`: 0 no geometry stage, 1 the one that passes a triangle on, 2 the one that spreads
    // it among the viewports of its bits.
    void Apply(const DrawState& s, uint32_t split, bool force) {
        FragmentKey key{s.colorOp,
                        s.colorArg1,
                        s.colorArg2,
                        s.alphaOp,
                        s.alphaArg1,
                        s.alphaArg2,
                        s.array     ? 2u
                        : s.texture ? 1u
                                    : 0u,
                        s.texture && s.texture->Format() == D3DFMT_X8R8G8B8 ? 1u : 0u,
                        s.specular ? 1u : 0u,
                        s.alphaTest ? s.alphaFunc : 0u,
                        split};
        const Program& p =
            ProgramFor(key, split == 2 ? TheViewports().spread : TheViewports().geometry);
        if (force || &p != program_) {
            glUseProgram(p.id);
            program_ = &p;
        }
        const DrawState& o = last_;
        const Grown grown = GrownOf(s.viewport);
        if (force || !(s.viewport == o.viewport)) {
            glViewport(grown.x, grown.y, grown.w, grown.h);
            glDepthRangef(s.viewport.MinZ, s.viewport.MaxZ);
        }
        SetUniforms(p, s, grown);
        if (force || s.cull != o.cull) {
            if (s.cull == D3DCULL_CW || s.cull == D3DCULL_CCW) {
                // With rows running top down, Direct3D's clockwise is OpenGL's counter-clockwise.
                glEnable(GL_CULL_FACE);
                glFrontFace(GL_CCW);
                glCullFace(s.cull == D3DCULL_CCW ? GL_BACK : GL_FRONT);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (force || s.blend != o.blend || s.srcBlend != o.srcBlend || s.destBlend != o.destBlend ||
            s.blendOp != o.blendOp || s.intoLayer != o.intoLayer) {
            if (s.blend) {
                glEnable(GL_BLEND);
                // In a layer the alpha is composed the way the colour is: source over layer.
                if (s.intoLayer)
                    glBlendFuncSeparate(GlBlendFactor(s.srcBlend, true),
                                        GlBlendFactor(s.destBlend, false), GL_ONE,
                                        GL_ONE_MINUS_SRC_ALPHA);
                else
                    glBlendFunc(GlBlendFactor(s.srcBlend, true), GlBlendFactor(s.destBlend, false));
                glBlendEquation(GlBlendEquation(s.blendOp));
            } else {
                glDisable(GL_BLEND);
            }
        }
        if (force || s.zEnable != o.zEnable || s.zWrite != o.zWrite || s.zFunc != o.zFunc) {
            if (s.zEnable) {
                glEnable(GL_DEPTH_TEST);
                glDepthFunc(GlCompareFunc(s.zFunc));
                glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
        }
        bool wash = s.glTexture && s.wash;
        bool lastWash = o.glTexture && o.wash;
        GLenum mag = wash ? GL_NEAREST : GlFilter(s.magFilter);
        GLenum min = wash ? GL_NEAREST : GlFilter(s.minFilter);
        if (force || s.addressU != o.addressU || s.addressV != o.addressV || wash != lastWash ||
            s.magFilter != o.magFilter || s.minFilter != o.minFilter) {
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GLint(GlAddressMode(s.addressU)));
            glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GLint(GlAddressMode(s.addressV)));
            glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GLint(mag));
            // No mip filter: only level 0 is ever sampled.
            glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GLint(min));
        }
        if (s.array) {
            if (force || s.array != o.array) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D_ARRAY, s.array->id);
            }
        } else if ((force || s.glTexture != o.glTexture) && s.glTexture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, s.glTexture->id);
        }
        last_ = s;
    }

    // The program's uniforms for the draw, those that differ from what it holds.
    static void SetUniforms(const Program& p, const DrawState& s, const Grown& grown) {
        UniformValues& u = p.values;
        const bool all = !u.set;
        if (all) glUniform1i(p.tex, 0);
        u.set = true;
        auto change = [&](auto& held, const auto& now) {
            if (!all && std::memcmp(&held, &now, sizeof held) == 0) return false;
            std::memcpy(&held, &now, sizeof held);
            return true;
        };
        if (change(u.wvp, s.wvp.m)) glUniformMatrix4fv(p.wvp, 1, GL_FALSE, u.wvp);
        const float viewport[4] = {float(s.viewport.X), float(s.viewport.Y),
                                   float(s.viewport.Width), float(s.viewport.Height)};
        if (change(u.viewport, viewport)) glUniform4fv(p.viewport, 1, u.viewport);
        if (change(u.shrink, 1.0f / float(grown.factor))) glUniform1f(p.shrink, u.shrink);
        const bool rhw = (s.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
        if (change(u.preTransformed, GLint(rhw))) glUniform1i(p.preTransformed, u.preTransformed);
        const bool lit = s.lighting && (s.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ;
        if (change(u.lighting, GLint(lit))) glUniform1i(p.lighting, u.lighting);
        if (change(u.alphaRef, GLint(s.alphaRef))) glUniform1i(p.alphaRef, u.alphaRef);
        const Color c(s.tfactor);
        const float tfactor[4] = {c.r, c.g, c.b, c.a};
        if (change(u.tfactor, tfactor)) glUniform4fv(p.tfactor, 1, u.tfactor);
    }

    void Attributes(const DrawState& s, size_t offset, size_t tags, size_t layers) {
        if (tags) {
            if (!tagged_) glEnableVertexAttribArray(4);
            glVertexAttribIPointer(4, 1, GL_UNSIGNED_SHORT, 2, reinterpret_cast<const void*>(tags));
        } else if (tagged_) {
            glDisableVertexAttribArray(4);
            glVertexAttribI4ui(4, 0, 0, 0, 0);
        }
        tagged_ = tags != 0;
        if (layers) {
            glEnableVertexAttribArray(5);
            glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, 4,
                                  reinterpret_cast<const void*>(layers));
        } else {
            glDisableVertexAttribArray(5);
            glVertexAttrib4f(5, s.layer, 0, 0, 1);
        }
        uint32_t fvf = s.fvf;
        size_t at = offset;
        GLsizei stride = GLsizei(s.stride);
        bool rhw = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, rhw ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(at));
        at += rhw ? 16 : 12;
        if (fvf & D3DFVF_NORMAL) at += 12;
        if (fvf & D3DFVF_DIFFUSE) {
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(at));
            at += 4;
        } else {
            glDisableVertexAttribArray(1);
            glVertexAttrib4f(1, 1, 1, 1, 1);  // no diffuse colour: opaque white
        }
        if (fvf & D3DFVF_SPECULAR) {
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<const void*>(at));
            at += 4;
        } else {
            glDisableVertexAttribArray(2);
            glVertexAttrib4f(2, 0, 0, 0, 0);
        }
        if ((fvf & D3DFVF_TEXCOUNT_MASK) == D3DFVF_TEX1) {
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(at));
        } else {
            glDisableVertexAttribArray(3);
            glVertexAttrib4f(3, 0, 0, 0, 0);
        }
    }

    // Copies the rectangles (back-buffer pixels, rows top down as in both framebuffers) from one
    // framebuffer to another; the draw framebuffer is bound again afterwards.
    void Blit(GLuint from, GLuint to, const std::vector<Rect>& rects) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        for (const Rect& r : rects)
            glBlitFramebuffer(r.left, r.top, r.right, r.bottom, r.left, r.top, r.right, r.bottom,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }

    void ReplayDrawLayer(const Command& c, const std::vector<Rect>& rects) {
        if (c.layer->copy) {  // opaque throughout: the blend would give the layer itself
            Blit(c.layer->fbo, fbo_, rects);
            return;
        }
        glUseProgram(LayerProgram());
        glViewport(0, 0, GLsizei(BackBufferWidth()), GLsizei(BackBufferHeight()));
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBlendEquation(GL_FUNC_ADD);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, c.layer->texture);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void*>(c.offset));
        for (GLuint a = 1; a <= 5; ++a) glDisableVertexAttribArray(a);
        tagged_ = false;
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(c.vertexCount));
    }

    // The rectangles of a clear, filled as a clear fills them: every channel written, alpha 1,
    // nothing blended or tested.
    void ReplayFill(const Command& c) {
        const FillProgram& p = TheFillProgram();
        glUseProgram(p.id);
        glUniform4f(p.color, float((c.fill >> 16) & 0xFF) / 255.0f,
                    float((c.fill >> 8) & 0xFF) / 255.0f, float(c.fill & 0xFF) / 255.0f, 1.0f);
        glViewport(0, 0, GLsizei(BackBufferWidth()), GLsizei(BackBufferHeight()));
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, reinterpret_cast<const void*>(c.offset));
        for (GLuint a = 1; a <= 5; ++a) glDisableVertexAttribArray(a);
        tagged_ = false;
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(c.vertexCount));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }

    // Replays the queued draws: the pictures taken for them, one vertex upload, then state
    // changes only where they differ. A large frame's draws go to the rasteriser's threads in
    // pieces (kPieceBytes of vertices), so that they draw the first while the rest are set up on
    // this thread: sent at the end only, its setup and its drawing would run one after the other.
    // A piece also ends after kCallsPerPiece calls.
    void Flush() {
        if (commands_.empty()) return;
        Bind();
        SendUploads();
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending_.size()), pending_.data(), GL_STREAM_DRAW);
        ++vertexUploads;
        glBindSampler(0, sampler_);
        glVertexAttribI4ui(4, 0, 0, 0, 0);                 // a draw not split goes to no bits
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);  // keep the back buffer's alpha at 1
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        bool force = !applied_;
        GLuint bound = fbo_;
        auto target = [&](GLuint fbo) {
            if (fbo == bound) return;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            // A layer keeps its alpha; the back buffer's stays 1.
            GLboolean alpha = fbo == fbo_ ? GL_FALSE : GL_TRUE;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, alpha);
            bound = fbo;
        };
        size_t nextPiece = kPieceBytes;  // where in the vertex upload the next piece starts
        uint32_t calls = 0;              // the calls in this piece
        auto cut = [&] {
            glFlush();
            calls = 0;
        };
        const std::function<void()> called = [&] {
            if (++calls >= kCallsPerPiece) cut();
        };
        auto draw = [&](const Command& c) {
            target(c.layer ? c.layer->fbo : fbo_);
            const bool grouped = !c.split.groups.empty();
            Apply(c.state, !c.geometry ? 0u : grouped ? 2u : 1u, force);
            force = false;
            Attributes(c.state, c.offset, grouped ? c.split.tags : 0, c.layers);
            if (grouped) {
                drawCalls += DrawGroups(c.split, *c.state.clip, called);
                for (const SplitDraw::Group& g : c.split.groups) verticesSent += g.count;
            } else if (c.split.cut) {
                drawCalls += DrawPieces(c.split, c.mode, *c.state.clip, called);
                for (const SplitDraw::Piece& p : c.split.pieces) verticesSent += p.count;
            } else if (c.state.clip) {
                glEnable(GL_SCISSOR_TEST);
                for (const Rect& r : *c.state.clip) {
                    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
                    glDrawArrays(c.mode, 0, GLsizei(c.vertexCount));
                    ++drawCalls;
                    verticesSent += c.vertexCount;
                    called();
                }
                glDisable(GL_SCISSOR_TEST);
            } else {
                glDrawArrays(c.mode, 0, GLsizei(c.vertexCount));
                ++drawCalls;
                verticesSent += c.vertexCount;
                called();
            }
        };
        for (size_t k = 0; k < commands_.size(); ++k) {
            const Command& c = commands_[k];
            if (c.type == Command::Type::Draw && c.offset >= nextPiece) {
                cut();
                nextPiece = c.offset + kPieceBytes;
            }
            if (c.type == Command::Type::BeginLayer) {
                target(c.layer->fbo);
                glClearColor(0, 0, 0, 0);
                glClear(GL_COLOR_BUFFER_BIT);
                c.layer->copy = false;
                continue;
            }
            if (c.type == Command::Type::CopyToLayer) {
                target(fbo_);
                Blit(fbo_, c.layer->fbo,
                     {Rect{0, 0, int32_t(BackBufferWidth()), int32_t(BackBufferHeight())}});
                c.layer->copy = true;
                continue;
            }
            if (c.type == Command::Type::DrawLayer || c.type == Command::Type::Fill) {
                target(fbo_);
                if (c.type == Command::Type::Fill)
                    ReplayFill(c);
                else
                    ReplayDrawLayer(c, c.rects);
                // The layer's or the fill's program and states are not the draws': the next draw
                // sets all.
                force = true;
                last_ = DrawState{};
                program_ = nullptr;
                continue;
            }
            if (!c.firstWins) {
                draw(c);
                continue;
            }
            // The draws that follow one another each replacing what it covers end as the last
            // triangle over each pixel left it: they go last first, under one stencil value.
            size_t end = k + 1;
            while (end < commands_.size() && commands_[end].type == Command::Type::Draw &&
                   commands_[end].firstWins)
                ++end;
            target(fbo_);
            FirstWins();
            for (size_t j = end; j-- > k;) draw(commands_[j]);
            glDisable(GL_STENCIL_TEST);
            k = end - 1;
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        // Other devices share the context's state, so the next flush starts afresh.
        applied_ = false;
        last_ = DrawState{};
        program_ = nullptr;
        commands_.clear();
        pending_.clear();
        if (glGetError() == GL_OUT_OF_MEMORY)
            throw Error(E_OUTOFMEMORY, "drawing ran out of memory");
    }

    // The vertices of a piece of a frame sent to the rasteriser on its own: each piece costs the
    // rasteriser a pass of its own, which a small frame's setup does not win back. A run of draws
    // that each replace what they cover is not cut by its bytes: it goes up under one stencil
    // value.
    static constexpr size_t kPieceBytes = size_t(32) << 10;
    // The calls a piece holds at most. Each call after a change of state (a scissor, a texture, a
    // blend) costs the software rasteriser a copy of its whole state in the piece, some 60 KB
    // (room for every texture slot), held until the piece is drawn and its room taken again: a
    // frame split among the redraw region's rectangles makes a call per rectangle, and a few
    // hundred calls in one piece held tens of megabytes.
    static constexpr uint32_t kCallsPerPiece = 32;

    EglContext* ctx_ = nullptr;
    const Program* program_ = nullptr;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, stencil_ = 0, vao_ = 0, vbo_ = 0, sampler_ = 0;
    GLint maxViewport_[2] = {0, 0};
    // The stencil value the last run of draws whose first triangle over a pixel wins wrote (0:
    // the stencil is clear), and the vertices of such a draw being queued, last triangle first.
    uint8_t lastWinner_ = 0;
    std::vector<uint8_t> reversed_;
    std::vector<uint8_t> pending_;
    std::vector<Command> commands_;
    DrawState last_;
    bool applied_ = false;
    bool tagged_ = false;               // the vertex array reads each vertex's viewport
    std::shared_ptr<GlLayer> glLayer_;  // the layer draws go into, nullptr: the back buffer
    std::span<const TextureRun> runs_;  // the runs of the DrawTextureRuns being drawn
};

}  // namespace

bool Available() {
    return EglContext::Get() != nullptr;
}

std::string UnavailableReason() {
    return EglContext::Get() ? std::string() : EglContext::Reason();
}

std::string RendererName() {
    EglContext* c = EglContext::Get();
    return c ? c->Renderer() : std::string();
}

uint64_t VertexUploads() {
    return vertexUploads;
}

uint64_t DrawCalls() {
    return drawCalls;
}

uint64_t VerticesSent() {
    return verticesSent;
}

std::unique_ptr<Device> CreateGlDevice(const PresentParameters& params) {
    return std::make_unique<GlDevice>(params);
}

void UseGlDevices() {
    SetDeviceFactory(&CreateGlDevice);
}

}  // namespace d3d8::gl
