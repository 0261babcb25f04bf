#include "platform/d3d8/gl/GlReadBack.h"

#include <GLES3/gl3.h>

namespace d3d8::gl {

void ReadAll(Image& image, uint32_t width, uint32_t height) {
    image.width = int32_t(width);
    image.height = int32_t(height);
    image.rgba.resize(size_t(image.width) * image.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // The back buffer is opaque: its alpha is cleared to 1 and never written (the draws
    // mask it, copies back from a layer bring 1), so the pixels read need no alpha pass.
    if (glGetError() != GL_NO_ERROR)
        throw Error(D3DERR_DEVICELOST, "reading the back buffer failed");
}

void ReadRects(Image& image, const std::vector<Rect>& rects) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, image.width);
    for (const Rect& r : rects)
        glReadPixels(
            r.left, r.top, r.right - r.left, r.bottom - r.top, GL_RGBA, GL_UNSIGNED_BYTE,
            image.rgba.data() + (size_t(r.top) * size_t(image.width) + size_t(r.left)) * 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (glGetError() != GL_NO_ERROR)
        throw Error(D3DERR_DEVICELOST, "reading the back buffer failed");
}

}  // namespace d3d8::gl
