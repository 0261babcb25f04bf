/*
 * Sizes vertices and counts them for draw calls, reads single pixels of an image and saves images
 * as PNG.
 */
#include "platform/d3d8/D3D8Types.h"

#include <stb/stb_image_write.h>

namespace d3d8 {

uint32_t FvfStride(uint32_t fvf) {
    uint32_t known = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_SPECULAR |
                     D3DFVF_TEXCOUNT_MASK;
    // A bit outside the known fields would add bytes not counted here, so the whole format is
    // refused.
    if (fvf & ~known) return 0;
    uint32_t size = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ:
            size = 12;
            break;
        case D3DFVF_XYZRHW:
            size = 16;
            break;
        default:
            return 0;
    }
    if (fvf & D3DFVF_NORMAL) size += 12;
    if (fvf & D3DFVF_DIFFUSE) size += 4;
    if (fvf & D3DFVF_SPECULAR) size += 4;
    switch (fvf & D3DFVF_TEXCOUNT_MASK) {
        case D3DFVF_TEX0:
            break;
        case D3DFVF_TEX1:
            size += 8;
            break;
        default:
            return 0;
    }
    // For 0x1C2 the sum is 12 (XYZ) + 4 (diffuse) + 4 (specular) + 8 (TEX1) = 28.
    return size;
}

uint32_t VerticesForPrimitives(uint32_t type, uint32_t count) {
    // Without this, a strip or fan of no triangles would ask for 2 vertices and an empty line
    // strip for 1.
    if (count == 0) return 0;
    switch (type) {
        case D3DPT_POINTLIST:
            return count;
        case D3DPT_LINELIST:
            return count * 2;
        case D3DPT_LINESTRIP:
            return count + 1;
        case D3DPT_TRIANGLELIST:
            return count * 3;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return count + 2;
        default:
            return 0;
    }
}

D3DCOLOR Image::ArgbAt(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    // Stored bytes 11 22 33 FF (R, G, B, A) come out as 0xFF112233.
    return (D3DCOLOR(p[3]) << 24) | (D3DCOLOR(p[0]) << 16) | (D3DCOLOR(p[1]) << 8) | p[2];
}

void WritePng(const Image& image, const std::string& path) {
    // The PNG writer reads width x height x 4 bytes unchecked, so a shorter buffer must stop here.
    if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
        throw Error(D3DERR_INVALIDCALL, "WritePng: empty image");
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4))
        throw Error(E_FAIL, "WritePng: cannot write " + path);
}

}  // namespace d3d8
