/*
 * Builds a log of device calls that a test can read back afterwards. State setters, clears, scene
 * brackets and presents pass through the base class and then append a record of their own. Draws
 * and layer operations are logged from the Do hooks instead, where the vertices, clip and open
 * layer are at hand. The log grows in call order until it is cleared. Beside it the device keeps
 * the last clear colour, which stands in for pixels when the back buffer is read.
 */
#include "platform/d3d8/RecordingDevice.h"

#include <cstring>

namespace d3d8 {

RecordingDevice::RecordingDevice(const PresentParameters& params, bool layers)
    : BasicDevice(params), layers_(layers) {}

// The lambda captures the flag by value, so the factory can be kept and called long after this
// returns.
DeviceFactory RecordingDevice::Factory(bool layers) {
    return [layers](const PresentParameters& params) -> std::unique_ptr<Device> {
        return std::make_unique<RecordingDevice>(params, layers);
    };
}

// The reference points into the vector and the next Add may move its elements, so callers fill the
// record in before anything else is logged.
RecordedCall& RecordingDevice::Add(CallKind kind) {
    calls_.emplace_back();
    calls_.back().kind = kind;
    return calls_.back();
}

// Each override lets the base check and apply the call first, so only calls that succeeded are
// in the log.

void RecordingDevice::SetVertexShader(uint32_t fvf) {
    BasicDevice::SetVertexShader(fvf);
    Add(CallKind::SetVertexShader).value = fvf;
}

void RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    BasicDevice::SetRenderState(state, value);
    auto& c = Add(CallKind::SetRenderState);
    // Render states, stage states and transforms share this field, so a reader must check kind
    // before interpreting the number.
    c.state = state;
    c.value = value;
}

void RecordingDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                           uint32_t value) {
    BasicDevice::SetTextureStageState(stage, type, value);
    auto& c = Add(CallKind::SetTextureStageState);
    c.stage = stage;
    c.state = type;
    c.value = value;
}

void RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const Matrix& matrix) {
    BasicDevice::SetTransform(state, matrix);
    auto& c = Add(CallKind::SetTransform);
    c.state = state;
    c.matrix = matrix;
}

void RecordingDevice::SetTexture(uint32_t stage, Texture* texture) {
    BasicDevice::SetTexture(stage, texture);
    auto& c = Add(CallKind::SetTexture);
    c.stage = stage;
    // Read back after the base has bound it: this yields the shared pointer the record needs to
    // keep the texture alive, which the raw argument does not.
    c.texture = BoundTexture(stage);
}

void RecordingDevice::SetViewport(const Viewport& viewport) {
    BasicDevice::SetViewport(viewport);
    Add(CallKind::SetViewport).viewport = viewport;
}

void RecordingDevice::SetRenderTarget(Surface* target) {
    BasicDevice::SetRenderTarget(target);
    auto& c = Add(CallKind::SetRenderTarget);
    // A null target leaves the record's texture null.
    if (target) c.texture = target->TexturePtr();
}

void RecordingDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, D3DCOLOR color,
                            float z, uint32_t stencil) {
    BasicDevice::Clear(count, rects, flags, color, z, stencil);
    auto& c = Add(CallKind::Clear);
    c.flags = flags;
    c.value = color;
    if (GetRenderTarget()) c.texture = GetRenderTarget()->TexturePtr();
}

void RecordingDevice::BeginScene() {
    BasicDevice::BeginScene();
    Add(CallKind::BeginScene);
}

void RecordingDevice::EndScene() {
    BasicDevice::EndScene();
    Add(CallKind::EndScene);
}

void RecordingDevice::Present(const Rect* source, const Rect* dest, uintptr_t window,
                              const void* dirtyRegion) {
    BasicDevice::Present(source, dest, window, dirtyRegion);
    Add(CallKind::Present);
}

void RecordingDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                      uint32_t stride) {
    // Set before the base call because DoDraw writes the record and is not told which entry point
    // was used. Nothing is added here, so a draw that never reaches DoDraw leaves no record.
    drawKind_ = CallKind::DrawPrimitiveUP;
    BasicDevice::DrawPrimitiveUP(type, primitiveCount, vertices, stride);
}

void RecordingDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    BasicDevice::SetStreamSource(stream, buffer, stride);
    auto& c = Add(CallKind::SetStreamSource);
    c.stride = stride;
}

void RecordingDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    drawKind_ = CallKind::DrawPrimitive;
    BasicDevice::DrawPrimitive(type, startVertex, primitiveCount);
}

void RecordingDevice::DoClear(const std::vector<Rect>&, D3DCOLOR color, bool target, bool, float) {
    // A clear of depth alone keeps the earlier colour. The rectangles are ignored, so a partial
    // clear sets the colour for the whole read-back.
    if (target) lastClear_ = color;
}

void RecordingDevice::DoDraw(uint32_t type, uint32_t primitiveCount, const uint8_t* vertices,
                             uint32_t stride, uint32_t vertexCount) {
    auto& c = Add(drawKind_);
    c.primitiveType = type;
    c.primitiveCount = primitiveCount;
    c.stride = stride;
    c.value = GetVertexShader();
    // The bytes are copied so that the record does not depend on the caller's memory. Widening
    // before the multiplication avoids 32-bit overflow; 3 vertices of stride 28 give 84 bytes.
    if (vertexCount > 0) c.vertexBytes.assign(vertices, vertices + size_t(vertexCount) * stride);
    // The raw copy into Vertex is valid only when format and size both match; otherwise vertices
    // stays empty and vertexBytes alone holds the data.
    if (vertexCount > 0 && GetVertexShader() == Vertex::Fvf && stride == sizeof(Vertex)) {
        c.vertices.resize(vertexCount);
        std::memcpy(c.vertices.data(), vertices, size_t(vertexCount) * sizeof(Vertex));
    }
    c.world = GetTransform(D3DTS_WORLD);
    c.view = GetTransform(D3DTS_VIEW);
    c.projection = GetTransform(D3DTS_PROJECTION);
    c.texture0 = BoundTexture(0);
    c.layer = OpenLayer();
    if (Clip()) c.rects = *Clip();
}

void RecordingDevice::DoBeginLayer(Layer& layer) {
    // The record shares ownership, so a logged layer outlives its other owners until the log is
    // cleared. The layer must already be held by a shared pointer.
    Add(CallKind::BeginLayer).layer = layer.shared_from_this();
}

void RecordingDevice::DoEndLayer() {
    // Names the ended layer only because it is still open when this hook runs.
    Add(CallKind::EndLayer).layer = OpenLayer();
}

void RecordingDevice::DoCopyToLayer(Layer& layer) {
    Add(CallKind::CopyToLayer).layer = layer.shared_from_this();
}

void RecordingDevice::DoDrawLayer(Layer& layer, const std::vector<Rect>& rects) {
    auto& c = Add(CallKind::DrawLayer);
    c.layer = layer.shared_from_this();
    c.rects = rects;
}

void RecordingDevice::DoReadBack(Image& image) {
    const auto width = int32_t(BackBufferWidth()), height = int32_t(BackBufferHeight());
    const size_t bytes = size_t(width) * size_t(height) * 4;
    // An image this device filled with the same colour already reads so: the recorder draws no
    // pixels, and a frame of a display cycle would write its whole picture again for nothing.
    if (image.width == width && image.height == height && image.rgba.size() == bytes &&
        image.rgba.data() == filled_.data && filled_.color == lastClear_)
        return;
    image.width = width;
    image.height = height;
    image.rgba.resize(bytes);
    // The colour is packed as ARGB and the image wants RGBA bytes: 0x00102030 becomes 0x10, 0x20,
    // 0x30, 255. The clear's own alpha is dropped.
    const uint8_t pixel[4] = {uint8_t(lastClear_ >> 16), uint8_t(lastClear_ >> 8),
                              uint8_t(lastClear_), 255};
    for (size_t i = 0; i < bytes; i += 4) std::memcpy(&image.rgba[i], pixel, 4);
    // Taken after the resize, which may move the buffer. The pointer is only compared, never read
    // through.
    filled_ = {image.rgba.data(), lastClear_};
}

// Returns copies, which stay valid when the log grows or is cleared, unlike references into
// Calls().
std::vector<RecordedCall> RecordingDevice::CallsOf(CallKind kind) const {
    std::vector<RecordedCall> out;
    for (const auto& c : calls_)
        if (c.kind == kind) out.push_back(c);
    return out;
}

// One pass over both kinds keeps their relative order, which joining two CallsOf results would
// lose.
std::vector<RecordedCall> RecordingDevice::Draws() const {
    std::vector<RecordedCall> out;
    for (const auto& c : calls_)
        if (c.kind == CallKind::DrawPrimitiveUP || c.kind == CallKind::DrawPrimitive)
            out.push_back(c);
    return out;
}

}  // namespace d3d8
