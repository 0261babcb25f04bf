#pragma once

// The Direct3D 8 device subset: textures, surfaces, vertex buffers and the device itself.
//
// `Device` is the interface a gauge draws through. `BasicDevice` keeps the states with
// Direct3D's defaults, checks every call as the runtime does and leaves the pixels to a concrete
// device: `RecordingDevice` (records calls, draws nothing; platform/d3d8/RecordingDevice.h) or the
// OpenGL ES device (target d3d8gl, platform/d3d8/gl/GlDevice.h).
//
// Direct3D's defaults where a caller sets none: CULLMODE CCW (clockwise triangles are drawn),
// ZENABLE only with an automatic depth buffer, LIGHTING TRUE, alpha blending off with ONE/ZERO,
// stage 0 colour = MODULATE(TEXTURE, CURRENT) and alpha = SELECTARG1(TEXTURE), other stages
// DISABLE, ADDRESSU/V WRAP, MIN/MAG filter POINT, MIPFILTER NONE. A stage with no texture reads
// opaque white. Every failing call throws d3d8::Error.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/D3DXMath.h"

namespace d3d8 {

class Surface;

// A texture with one level of ARGB pixels kept in memory (the managed pool): whoever fills it
// writes Pixels() and calls MarkDirty(); a device uploads the pixels again when it next draws
// with the texture. Textures belong to the device that made them.
class Texture : public std::enable_shared_from_this<Texture> {
  public:
    Texture(uint64_t deviceId, uint32_t width, uint32_t height, D3DFORMAT format, uint32_t usage,
            D3DPOOL pool);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    uint32_t Usage() const { return usage_; }
    D3DPOOL Pool() const { return pool_; }
    uint32_t LevelCount() const { return 1; }
    uint64_t DeviceId() const { return deviceId_; }

    // Row-major, top row first, Width() pixels per row. A new texture reads transparent black.
    // The pixels are made when first read or written, and a texture may read pixels it shares
    // with others (SharePixels) until it is first written, so a picture that many textures show
    // is held once and a buffer that is filled at once is never cleared first.
    D3DCOLOR* Pixels();
    const D3DCOLOR* Pixels() const;
    D3DCOLOR PixelAt(uint32_t x, uint32_t y) const { return Pixels()[size_t(y) * width_ + x]; }
    void SetPixel(uint32_t x, uint32_t y, D3DCOLOR c) { Pixels()[size_t(y) * width_ + x] = c; }
    void Fill(D3DCOLOR c);
    // Reads `pixels` (Width() x Height() of them, which nobody changes) from now on; a later
    // write takes a copy of its own first. Marks the texture dirty.
    void SharePixels(std::shared_ptr<const std::vector<D3DCOLOR>> pixels);
    // As SharePixels, with the pixels made by `make` when they are first read: a picture loaded
    // at a size is resampled only once something draws it (or reads it), not at load.
    using PixelMaker = std::function<std::shared_ptr<const std::vector<D3DCOLOR>>()>;
    void SharePixelsWhenRead(PixelMaker make);

    // The pixels this texture reads and shares with others (made now if still to be made), or
    // null while it holds pixels of its own: textures that return one buffer show one picture.
    std::shared_ptr<const std::vector<D3DCOLOR>> SharedPixels() const;

    // Counts changes to the pixels; a device compares it with what it uploaded.
    void MarkDirty() { ++generation_; }
    uint64_t Generation() const { return generation_; }
    // Unique among the textures of the process, so a texture made where a released one lay
    // is still told apart from it.
    uint64_t Serial() const { return serial_; }

    // The lowest and highest alpha of the pixels as of the last MarkDirty (an X8R8G8B8 texture
    // reads opaque): with both 0 the texture draws nothing under source-alpha blending, with
    // both 255 it hides what it covers.
    struct AlphaRange {
        uint8_t min = 0, max = 0;
    };
    AlphaRange Alpha() const;

    // The alpha of the pixels in blocks of 8 x 8 texels (the lowest and the highest alpha of
    // each block, row by row, the last row and column of blocks possibly narrower) and the box
    // of the texels whose alpha is above 0 (empty when there are none), as of the last
    // MarkDirty: what a caller that judges coverage region by region needs, made once per
    // change of the pixels (a texture loaded from a file never changes).
    struct AlphaBlocks {
        static constexpr uint32_t kBlock = 8;
        uint32_t cols = 0, rows = 0;
        std::vector<uint8_t> lo, hi;
        uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the box of alpha above 0: [x0, x1) x [y0, y1)
    };
    const AlphaBlocks& Blocks() const;

    // Level 0 only (textures have no mip chain); other levels throw D3DERR_INVALIDCALL.
    std::shared_ptr<Surface> GetSurfaceLevel(uint32_t level);

    // The device-side copy, kept and interpreted only by the device that uploads it.
    std::shared_ptr<void> deviceData;
    uint64_t deviceGeneration = ~0ull;

  private:
    uint64_t deviceId_;
    uint32_t width_, height_;
    D3DFORMAT format_;
    uint32_t usage_;
    D3DPOOL pool_;
    mutable std::vector<D3DCOLOR> pixels_;  // its own pixels, empty until made
    mutable std::shared_ptr<const std::vector<D3DCOLOR>> shared_;
    mutable PixelMaker make_;  // makes shared_ when the pixels are first read
    uint64_t generation_ = 0;
    uint64_t serial_;
    mutable AlphaRange alpha_;
    mutable uint64_t alphaGeneration_ = ~0ull;
    mutable std::shared_ptr<AlphaBlocks> blocks_;
    mutable uint64_t blocksGeneration_ = ~0ull;

    void MakeShared() const;
};

// An off-screen layer of the back buffer's size. Ours: Direct3D 8 has nothing like it. It holds
// premultiplied colour and alpha and is transparent black when it is begun. Draws between
// BeginLayer and EndLayer go into it instead of the back buffer; their colour blends as the
// render states say and their alpha as ONE, INVSRCALPHA (with blending off it replaces). So a run
// of source-alpha blends composed in a layer, then drawn with DrawLayer, gives what the run gives
// drawn on the back buffer, for one blend per pixel in place of one per draw. A layer belongs to
// the device that made it and keeps its pixels until it is begun again.
class Layer : public std::enable_shared_from_this<Layer> {
  public:
    Layer(uint64_t deviceId, uint32_t width, uint32_t height)
        : deviceId_(deviceId), width_(width), height_(height) {}
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    uint64_t DeviceId() const { return deviceId_; }
    uint32_t Width() const { return width_; }
    uint32_t Height() const { return height_; }

    // The device-side pixels, kept and interpreted only by the device that made the layer.
    std::shared_ptr<void> deviceData;

  private:
    uint64_t deviceId_;
    uint32_t width_, height_;
};

// Level 0 of a texture, usable as a render target (Clear, D3DX text).
class Surface {
  public:
    explicit Surface(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}
    Texture& GetTexture() const { return *texture_; }
    const std::shared_ptr<Texture>& TexturePtr() const { return texture_; }
    uint32_t Width() const { return texture_->Width(); }
    uint32_t Height() const { return texture_->Height(); }

  private:
    std::shared_ptr<Texture> texture_;
};

// Vertices in memory for SetStreamSource/DrawPrimitive.
class VertexBuffer : public std::enable_shared_from_this<VertexBuffer> {
  public:
    VertexBuffer(uint64_t deviceId, uint32_t length, uint32_t fvf)
        : deviceId_(deviceId), fvf_(fvf), bytes_(length) {}
    uint32_t Length() const { return uint32_t(bytes_.size()); }
    uint32_t Fvf() const { return fvf_; }
    uint64_t DeviceId() const { return deviceId_; }
    uint8_t* Data() { return bytes_.data(); }
    const uint8_t* Data() const { return bytes_.data(); }

  private:
    uint64_t deviceId_;
    uint32_t fvf_;
    std::vector<uint8_t> bytes_;
};

class Device {
  public:
    virtual ~Device() = default;

    virtual uint64_t Id() const = 0;
    virtual const PresentParameters& GetPresentParameters() const = 0;

    virtual void SetVertexShader(uint32_t fvf) = 0;
    virtual uint32_t GetVertexShader() const = 0;
    virtual void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
    virtual uint32_t GetRenderState(D3DRENDERSTATETYPE state) const = 0;
    virtual void SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                      uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const = 0;
    virtual void SetTransform(D3DTRANSFORMSTATETYPE state, const Matrix& matrix) = 0;
    virtual Matrix GetTransform(D3DTRANSFORMSTATETYPE state) const = 0;
    // The device keeps a reference to a bound texture; nullptr unbinds the stage.
    virtual void SetTexture(uint32_t stage, Texture* texture) = 0;
    virtual Texture* GetTexture(uint32_t stage) const = 0;
    virtual void SetViewport(const Viewport& viewport) = 0;
    virtual Viewport GetViewport() const = 0;
    // nullptr is the back buffer. Setting a target resets the viewport to the whole target.
    virtual void SetRenderTarget(Surface* target) = 0;
    virtual Surface* GetRenderTarget() const = 0;

    // count 0 / rects nullptr clears the whole viewport.
    virtual void Clear(uint32_t count, const Rect* rects, uint32_t flags, D3DCOLOR color, float z,
                       uint32_t stencil) = 0;
    // A nested BeginScene fails, as does EndScene without a scene.
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool InScene() const = 0;
    // Hands the back buffer to the host as an RGBA image (PresentedImage and the present
    // callback). The rectangles and window stand for the whole buffer and the device's window.
    // A device that rasterises on threads of its own may only start reading the pixels here and
    // complete the image when it is first taken (PresentedImage), or before the back buffer next
    // changes (the next BeginScene, Clear or Present), so that the caller's work up to then runs
    // beside the rasteriser's. A read that fails then is raised by that next BeginScene, Clear
    // or Present; until then PresentedImage is empty.
    virtual void Present(const Rect* source = nullptr, const Rect* dest = nullptr,
                         uintptr_t window = 0, const void* dirtyRegion = nullptr) = 0;

    // Draws `primitiveCount` primitives from user memory, `stride` bytes per vertex, in the
    // current vertex format. The caller guarantees the vertices exist (see the checked form).
    // As in Direct3D, stream 0 is unset afterwards.
    virtual void DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                 uint32_t stride) = 0;
    // Checked form: fails with D3DERR_INVALIDCALL, drawing nothing, when the primitives would
    // read past the end of `vertices`.
    void DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, std::span<const Vertex> vertices);

    // Ours: many textures in one draw. A device that keeps pictures of one size together says
    // which textures it can read in one call: those for which SheetOf gives the same key other
    // than 0 (0: the texture is drawn on its own). DrawTextureRuns draws a list of triangles
    // (D3DPT_TRIANGLELIST) from user memory whose runs of vertices, in order, each read their own
    // texture on stage 0, every pixel as the run would give drawn alone with its texture bound;
    // the last run's texture stays bound. A device without sheets draws the runs one by one.
    struct TextureRun {
        Texture* texture = nullptr;
        uint32_t vertexCount = 0;  // a whole number of triangles
    };
    // Whether the runs are whole triangles and all of them the draw's.
    static bool RunsAreTheTriangles(uint32_t primitiveCount, std::span<const TextureRun> runs);
    virtual uint64_t SheetOf(const Texture&) const { return 0; }
    virtual void DrawTextureRuns(uint32_t primitiveCount, const void* vertices, uint32_t stride,
                                 std::span<const TextureRun> runs);

    virtual void SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) = 0;
    virtual void DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;

    // Only A8R8G8B8 / X8R8G8B8 / UNKNOWN (taken as A8R8G8B8) and one level; levels 0 also
    // gives one level. Sizes must be 1 to 4096.
    virtual std::shared_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                                   uint32_t usage, D3DFORMAT format,
                                                   D3DPOOL pool) = 0;
    virtual std::shared_ptr<VertexBuffer> CreateVertexBuffer(uint32_t length, uint32_t usage,
                                                             uint32_t fvf, D3DPOOL pool) = 0;

    // Layers (see Layer). CreateLayer returns nullptr on a device that offers none. BeginLayer,
    // CopyToLayer and DrawLayer work inside a scene; a layer is ended before the scene is, and
    // nothing is cleared or presented while one is open. CopyToLayer, outside a layer: the layer
    // takes a copy of the back buffer as it is now, opaque. DrawLayer, outside a layer: back
    // buffer = layer + back buffer x (1 - layer alpha), pixel for pixel, within `rects`
    // (back-buffer pixels; none: the whole back buffer), so a copy puts back exactly what was
    // copied.
    virtual bool OffersLayers() const = 0;
    virtual std::shared_ptr<Layer> CreateLayer() = 0;
    virtual void BeginLayer(Layer& layer) = 0;
    virtual void EndLayer() = 0;
    virtual bool InLayer() const = 0;
    virtual void CopyToLayer(Layer& layer) = 0;
    virtual void DrawLayer(Layer& layer, std::span<const Rect> rects = {}) = 0;
    // Ours too: the draws that follow change only the pixels within these rectangles
    // (back-buffer pixels); none: all of them. Clears and layer draws are not clipped.
    virtual void SetClipRects(std::span<const Rect> rects) = 0;
    // Ours too: where the corners of a triangle drawn now may lie for an edge between two of
    // them to be drawn as the line between those corners. Screen positions, the back buffer's
    // pixel centres on whole coordinates: a corner (x, y) with left <= x <= right - 1 and
    // top <= y <= bottom - 1. An edge that reaches beyond is cut on the way to the rasteriser,
    // at a corner of the rasteriser's own, rounded to its sub-pixel steps off the edge's line.
    // The viewport's pixels where a device says nothing more.
    virtual Rect UncutBox() const;

    // The image of the last Present (empty before the first, and after a read that failed).
    // Waits for the pixels when the present only started reading them.
    virtual const Image& PresentedImage() = 0;
    // The rectangles of that image the last Present may have changed (back-buffer pixels, within
    // the image): the whole image when it took it all, none when nothing was drawn since the
    // present before. The rest of the image is as that present left it.
    virtual const std::vector<Rect>& PresentedRects() const = 0;
    // Called on every Present once PresentedRects holds what it may have changed, and before
    // its pixels may have been read: the host schedules a repaint of those rectangles and takes
    // the pixels (PresentedImage) when it paints them.
    virtual void SetPresentCallback(std::function<void()> callback) = 0;
    // The back buffer as it is now, without presenting (tools and tests).
    virtual Image ReadBackBuffer() = 0;
};

// Begins a scene and ends it when it goes out of scope, also when a draw in it throws, so a
// failed pass does not leave the device in a scene for good (every later BeginScene would fail).
class SceneGuard {
  public:
    explicit SceneGuard(Device& device) : device_(device) { device_.BeginScene(); }
    ~SceneGuard() {
        if (device_.InScene()) {
            try {
                if (device_.InLayer()) device_.EndLayer();
                device_.EndScene();
            } catch (const Error&) {
                // Nothing to report from a destructor; the scene is closed either way.
            }
        }
    }
    // Ends the scene now, reporting a failure.
    void End() {
        if (device_.InScene()) device_.EndScene();
    }
    SceneGuard(const SceneGuard&) = delete;
    SceneGuard& operator=(const SceneGuard&) = delete;

  private:
    Device& device_;
};

// Makes devices. The process has one factory; the default makes RecordingDevice instances, so
// the core runs without a GPU. A program that shows pixels installs the OpenGL ES device at
// start (d3d8::gl::UseGlDevices(), target d3d8gl).
using DeviceFactory = std::function<std::unique_ptr<Device>(const PresentParameters&)>;
void SetDeviceFactory(DeviceFactory factory);  // empty = back to the default
// Direct3D 8 CreateDevice: throws D3DERR_INVALIDCALL for a zero or oversized back buffer.
std::unique_ptr<Device> CreateDevice(uint32_t adapter, D3DDEVTYPE type, uintptr_t focusWindow,
                                     uint32_t behaviorFlags, const PresentParameters& params);
// The device with this id while it exists, else nullptr (objects that outlive their device, such
// as fonts, find it through this rather than keep a reference).
Device* LiveDevice(uint64_t id);
// Adapter 0's mode: the display format is X8R8G8B8 (the size and rate are nominal).
DisplayMode GetAdapterDisplayMode(uint32_t adapter);
// D3D_OK when the format can be made (A8R8G8B8, X8R8G8B8 textures and targets, D16 depth);
// D3DERR_NOTAVAILABLE otherwise. Returns the code rather than throwing, as callers test it.
HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                          uint32_t usage, D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat);

// The state keeping and call checking shared by every concrete device.
class BasicDevice : public Device {
  public:
    explicit BasicDevice(const PresentParameters& params);
    ~BasicDevice() override;

    uint64_t Id() const override { return id_; }
    const PresentParameters& GetPresentParameters() const override { return params_; }

    void SetVertexShader(uint32_t fvf) override;
    uint32_t GetVertexShader() const override { return fvf_; }
    void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    uint32_t GetRenderState(D3DRENDERSTATETYPE state) const override;
    void SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                              uint32_t value) override;
    uint32_t GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const override;
    void SetTransform(D3DTRANSFORMSTATETYPE state, const Matrix& matrix) override;
    Matrix GetTransform(D3DTRANSFORMSTATETYPE state) const override;
    void SetTexture(uint32_t stage, Texture* texture) override;
    Texture* GetTexture(uint32_t stage) const override;
    void SetViewport(const Viewport& viewport) override;
    Viewport GetViewport() const override { return viewport_; }
    void SetRenderTarget(Surface* target) override;
    Surface* GetRenderTarget() const override { return target_.get(); }

    void Clear(uint32_t count, const Rect* rects, uint32_t flags, D3DCOLOR color, float z,
               uint32_t stencil) override;
    void BeginScene() override;
    void EndScene() override;
    void Present(const Rect* source = nullptr, const Rect* dest = nullptr, uintptr_t window = 0,
                 const void* dirtyRegion = nullptr) override;
    using Device::DrawPrimitiveUP;
    void DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                         uint32_t stride) override;
    void SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
    void DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;

    std::shared_ptr<Texture> CreateTexture(uint32_t width, uint32_t height, uint32_t levels,
                                           uint32_t usage, D3DFORMAT format, D3DPOOL pool) override;
    std::shared_ptr<VertexBuffer> CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf,
                                                     D3DPOOL pool) override;

    // A concrete device that offers layers says so and does their work (DoBeginLayer and the
    // others below); the base checks the calls.
    bool OffersLayers() const override { return false; }
    std::shared_ptr<Layer> CreateLayer() override;
    void BeginLayer(Layer& layer) override;
    void EndLayer() override;
    bool InLayer() const override { return layer_ != nullptr; }
    void CopyToLayer(Layer& layer) override;
    void DrawLayer(Layer& layer, std::span<const Rect> rects = {}) override;
    void SetClipRects(std::span<const Rect> rects) override;

    const Image& PresentedImage() override {
        FinishRead();
        return presented_;
    }
    const std::vector<Rect>& PresentedRects() const override { return presentedRects_; }
    void SetPresentCallback(std::function<void()> callback) override;
    Image ReadBackBuffer() override;

    bool InScene() const override { return inScene_; }
    uint32_t BackBufferWidth() const { return params_.BackBufferWidth; }
    uint32_t BackBufferHeight() const { return params_.BackBufferHeight; }
    const std::shared_ptr<Texture>& BoundTexture(uint32_t stage) const { return textures_[stage]; }

  protected:
    // Concrete devices draw here. The base has checked the call and the states are current.
    // Clears of a texture surface are done by the base in memory; these see the back buffer.
    virtual void DoClear(const std::vector<Rect>& rects, D3DCOLOR color, bool target, bool zbuffer,
                         float z) = 0;
    virtual void DoDraw(uint32_t type, uint32_t primitiveCount, const uint8_t* vertices,
                        uint32_t stride, uint32_t vertexCount) = 0;
    // Fills `image` with the back buffer (RGBA, alpha 255).
    virtual void DoReadBack(Image& image) = 0;
    // Sends the work a read of the back buffer has to wait for (draws still queued) on its way
    // and returns without waiting; true when the device has done so, and the base then reads
    // the presented pixels (DoReadBack, DoReadBackRects) only when they are needed. A device
    // that returns false (the default) has them read at Present.
    virtual bool DoStartReadBack() { return false; }
    // Reads only the rectangles (within the back buffer) into `image`, which already has the
    // back buffer's size, leaving the rest of it; false when the device can only read it all.
    virtual bool DoReadBackRects(Image&, const std::vector<Rect>&) { return false; }
    // Layers, after the base has checked the call. DoDrawLayer gets the rectangles clipped to the
    // back buffer, never none.
    virtual void DoBeginLayer(Layer&) {}
    virtual void DoEndLayer() {}
    virtual void DoCopyToLayer(Layer&) {}
    virtual void DoDrawLayer(Layer&, const std::vector<Rect>&) {}
    const std::shared_ptr<Layer>& OpenLayer() const { return layer_; }
    // The clip rectangles in effect (nullptr: none), shared so a queued draw can keep them.
    const std::shared_ptr<const std::vector<Rect>>& Clip() const { return clip_; }

    static void Fail(HRESULT code, const std::string& what);

  private:
    void CheckTarget(const char* call) const;
    void CheckLayerCall(const char* call, const Layer& layer) const;
    // What the back buffer may have had changed since the last present, so that a present reads
    // back only that (see Present).
    void Touch(const Rect& r);
    void TouchAll() {
        touchedAll_ = true;
        touched_.clear();
    }
    void TouchByDraw();
    // Reads the presented rectangles, or the whole buffer, into the presented image; true when
    // it read the whole buffer.
    bool ReadPresented(bool whole);
    // Completes the read a present started, if one is still to be done; a failure leaves the
    // image empty and is kept for RaiseFailedRead.
    void FinishRead();
    // Completes the read a present started and raises its failure, once: called where the
    // back buffer is about to change, by the calls that draw.
    void RaiseFailedRead();

    uint64_t id_;
    PresentParameters params_;
    uint32_t fvf_ = 0;
    uint32_t renderStates_[D3DRS_MAX] = {};
    uint32_t stageStates_[MaxTextureStages][D3DTSS_MAX] = {};
    Matrix world_, view_, projection_;
    std::shared_ptr<Texture> textures_[MaxTextureStages];
    std::shared_ptr<Surface> target_;
    Viewport viewport_;
    bool inScene_ = false;
    std::shared_ptr<Layer> layer_;  // the layer draws go to, nullptr: the back buffer
    std::shared_ptr<const std::vector<Rect>> clip_;
    std::shared_ptr<VertexBuffer> stream_;
    uint32_t streamStride_ = 0;
    Image presented_;
    std::vector<Rect> presentedRects_;
    std::function<void()> presentCallback_;
    // A present whose pixels are still to be read (readWhole_: the whole buffer, else
    // presentedRects_), and the failure of one that was read after its present.
    bool readPending_ = false;
    bool readWhole_ = false;
    std::exception_ptr readFailure_;
    // The rectangles changed since the last present (touchedAll_: anything may have), kept to a
    // few dozen; and the clip and viewport last noted, as consecutive draws mostly share them.
    std::vector<Rect> touched_;
    bool touchedAll_ = true;
    std::shared_ptr<const std::vector<Rect>> clipTouched_;
    Viewport viewportTouched_;
    bool unclippedTouched_ = false;
};

}  // namespace d3d8
