#include "platform/d3d8/gl/GlSheets.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/d3d8/gl/EglContext.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace d3d8::gl {

namespace {

bool sheetsInUse = true;

// Guards the sheets' books: a texture may be let go of on any thread.
std::mutex sheetsMutex;

// The sheets of the process (the context is shared by every device), by size.
std::map<std::pair<uint32_t, uint32_t>, std::vector<std::shared_ptr<GlArray>>>& Sheets() {
    static std::map<std::pair<uint32_t, uint32_t>, std::vector<std::shared_ptr<GlArray>>> sheets;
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
    return (uint64_t(1) << 63) | (uint64_t(t.Width()) << 32) | (uint64_t(t.Height()) << 8) |
           (t.Format() == D3DFMT_X8R8G8B8 ? 1u : 0u);
}

std::optional<SheetLayer> TakeLayer(uint32_t width, uint32_t height) {
    std::lock_guard<std::mutex> lock(sheetsMutex);
    auto& arrays = Sheets()[{width, height}];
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
    const uint32_t depth =
        std::min({arrays.empty() ? 32u : arrays.back()->depth * 2, cap, uint32_t(most)});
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
