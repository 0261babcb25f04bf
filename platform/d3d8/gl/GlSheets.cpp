#include "platform/d3d8/gl/GlSheets.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/d3d8/gl/EglContext.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace d3d8::gl {

namespace {

bool sheetsInUse = true;

// Guards the sheets' books: a texture may be let go of on any thread.
std::mutex sheetsMutex;

// The sheets, by device and size. A device has sheets of its own although the context is shared:
// the driver lets a layer be written only once every frame queued that reads its array has been
// drawn, and another gauge's frame is often still being drawn when this one's labels change; the
// device's own last frame has been read by then.
using SheetBook =
    std::map<std::tuple<uint64_t, uint32_t, uint32_t>, std::vector<std::shared_ptr<GlArray>>>;
SheetBook& Sheets() {
    static SheetBook sheets;
    return sheets;
}

}  // namespace

void DropTexture(GLuint id) {
    EglContext* ctx = EglContext::Get();
    if (!id || !ctx) return;
    try {
        ctx->MakeCurrent();
        glDeleteTextures(1, &id);
    } catch (const Error&) {
    }
}

bool OnSheet(uint32_t width, uint32_t height) {
    return sheetsInUse && width <= 512 && height <= 512 && width * height <= 256u * 64u;
}

uint64_t SheetKey(const Texture& t) {
    if (!OnSheet(t.Width(), t.Height())) return 0;
    // Sizes take 10 bits each (up to 512); the device's id the bits above them.
    return (uint64_t(1) << 63) | ((t.DeviceId() & ((uint64_t(1) << 41) - 1)) << 22) |
           (uint64_t(t.Width()) << 11) | (uint64_t(t.Height()) << 1) |
           (t.Format() == D3DFMT_X8R8G8B8 ? 1u : 0u);
}

std::optional<SheetLayer> TakeLayer(uint64_t device, uint32_t width, uint32_t height) {
    std::lock_guard<std::mutex> lock(sheetsMutex);
    auto& arrays = Sheets()[{device, width, height}];
    for (const auto& a : arrays) {
        if (!a->freed.empty()) {
            uint32_t layer = a->freed.back();
            a->freed.pop_back();
            return SheetLayer{a, layer};
        }
        if (a->used < a->depth) return SheetLayer{a, a->used++};
    }
    GLint most = 256;
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &most);
    const uint32_t bytes = width * height * 4;
    const uint32_t cap = std::max(8u, (8u << 20) / bytes);
    // A device's first array of large labels would mostly stand empty: the driver gives the
    // whole array memory, and every gauge has arrays of its own.
    const uint32_t first = std::clamp((256u << 10) / bytes, 4u, 32u);
    const uint32_t depth =
        std::min({arrays.empty() ? first : arrays.back()->depth * 2, cap, uint32_t(most)});
    if (depth == 0) return std::nullopt;
    auto a = std::make_shared<GlArray>();
    a->depth = depth;
    glGenTextures(1, &a->id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, a->id);
    glTexStorage3D(GL_TEXTURE_2D_ARRAY, 1, GL_RGBA8, GLsizei(width), GLsizei(height),
                   GLsizei(depth));
    // An array without storage (the driver out of memory) would turn every later picture of the
    // size black for the life of the process; the picture takes a texture of its own instead.
    // The storage is asked after rather than the error flag, which the next flush reports.
    GLint stored = GL_FALSE;
    glGetTexParameteriv(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_IMMUTABLE_FORMAT, &stored);
    if (stored != GL_TRUE) {
        glDeleteTextures(1, &a->id);
        return std::nullopt;
    }
    arrays.push_back(a);
    return SheetLayer{a, a->used++};
}

void DropSheets(uint64_t device) {
    std::lock_guard<std::mutex> lock(sheetsMutex);
    SheetBook& sheets = Sheets();
    sheets.erase(sheets.lower_bound({device, 0, 0}),
                 sheets.upper_bound({device, UINT32_MAX, UINT32_MAX}));
}

void GiveBackLayer(GlArray& array, uint32_t layer) {
    std::lock_guard<std::mutex> lock(sheetsMutex);
    array.freed.push_back(layer);
}

void UseSheets(bool use) {
    sheetsInUse = use;
}

bool SheetsInUse() {
    return sheetsInUse;
}

}  // namespace d3d8::gl
