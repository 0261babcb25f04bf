#pragma once

// A device that draws nothing and records what it is asked to do, in order, for tests: every
// state change, transform, texture binding, clear, scene bracket, present and draw, each draw with
// a copy of the vertices it read. It checks calls as every device does (a draw outside a scene or
// a nested BeginScene fails), so a test sees the errors a real device would raise. It offers
// layers only when asked to (layers are ours, not Direct3D's): by default it records what a
// Direct3D 8 device would be asked.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/d3d8/Device.h"

namespace d3d8 {

enum class CallKind {
    SetVertexShader,
    SetRenderState,
    SetTextureStageState,
    SetTransform,
    SetTexture,
    SetViewport,
    SetRenderTarget,
    Clear,
    BeginScene,
    EndScene,
    Present,
    DrawPrimitiveUP,
    SetStreamSource,
    DrawPrimitive,
    BeginLayer,
    EndLayer,
    CopyToLayer,
    DrawLayer,
};

struct RecordedCall {
    CallKind kind{};
    uint32_t stage = 0;  // SetTexture, SetTextureStageState
    uint32_t state = 0;  // render state, stage state type or transform state
    uint32_t value = 0;  // state value, FVF, clear colour
    uint32_t flags = 0;  // Clear flags
    Matrix matrix;       // SetTransform
    // SetTexture: the texture bound (kept alive), nullptr for an unbind.
    std::shared_ptr<Texture> texture;
    Viewport viewport;                 // SetViewport
    uint32_t primitiveType = 0;        // draws
    uint32_t primitiveCount = 0;       // draws
    uint32_t stride = 0;               // draws
    std::vector<uint8_t> vertexBytes;  // draws: the bytes the draw read
    // draws: the vertices decoded, when the format is the 28-byte vertex (stride 28, 0x1C2)
    std::vector<Vertex> vertices;
    // draws: the world, view and projection transforms in effect
    Matrix world, view, projection;
    // draws: the texture on stage 0 (nullptr when none)
    std::shared_ptr<Texture> texture0;
    // BeginLayer, EndLayer, CopyToLayer, DrawLayer: the layer; draws: the open layer they went into
    // (nullptr: the back buffer)
    std::shared_ptr<Layer> layer;
    std::vector<Rect> rects;  // DrawLayer: the rectangles drawn; draws: the clip rectangles
};

class RecordingDevice : public BasicDevice {
  public:
    explicit RecordingDevice(const PresentParameters& params, bool layers = false);

    // A factory for SetDeviceFactory; `layers`: its devices offer layers.
    static DeviceFactory Factory(bool layers = false);

    void SetVertexShader(uint32_t fvf) override;
    void SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                              uint32_t value) override;
    void SetTransform(D3DTRANSFORMSTATETYPE state, const Matrix& matrix) override;
    void SetTexture(uint32_t stage, Texture* texture) override;
    void SetViewport(const Viewport& viewport) override;
    void SetRenderTarget(Surface* target) override;
    void Clear(uint32_t count, const Rect* rects, uint32_t flags, D3DCOLOR color, float z,
               uint32_t stencil) override;
    void BeginScene() override;
    void EndScene() override;
    void Present(const Rect* source = nullptr, const Rect* dest = nullptr, uintptr_t window = 0,
                 const void* dirtyRegion = nullptr) override;
    using BasicDevice::DrawPrimitiveUP;
    void DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                         uint32_t stride) override;
    void SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) override;
    void DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override;

    bool OffersLayers() const override { return layers_; }

    const std::vector<RecordedCall>& Calls() const { return calls_; }
    // Only the calls of one kind, in order.
    std::vector<RecordedCall> CallsOf(CallKind kind) const;
    // The draws (DrawPrimitiveUP and DrawPrimitive), in order.
    std::vector<RecordedCall> Draws() const;
    void ClearLog() { calls_.clear(); }

  protected:
    void DoClear(const std::vector<Rect>& rects, D3DCOLOR color, bool target, bool zbuffer,
                 float z) override;
    void DoDraw(uint32_t type, uint32_t primitiveCount, const uint8_t* vertices, uint32_t stride,
                uint32_t vertexCount) override;
    // The recorder has no pixels: the back buffer reads as the last clear colour.
    void DoReadBack(Image& image) override;
    void DoBeginLayer(Layer& layer) override;
    void DoEndLayer() override;
    void DoCopyToLayer(Layer& layer) override;
    void DoDrawLayer(Layer& layer, const std::vector<Rect>& rects) override;

  private:
    RecordedCall& Add(CallKind kind);

    std::vector<RecordedCall> calls_;
    CallKind drawKind_ = CallKind::DrawPrimitiveUP;
    D3DCOLOR lastClear_ = 0;
    // The pixels of the image DoReadBack last filled, and the colour it filled them with.
    struct Filled {
        const uint8_t* data = nullptr;
        D3DCOLOR color = 0;
    } filled_;
    bool layers_;
};

}  // namespace d3d8
