#pragma once

// D3DX 8 subset beyond the maths: textures made empty or from image files, render-to-surface,
// and fonts that draw text into a texture surface. Everything here works on any Device (the
// recording device included): textures keep their pixels in memory and the device uploads them.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/d3d8/D3DXMath.h"
#include "platform/d3d8/Device.h"

namespace d3d8 {

constexpr uint32_t D3DX_DEFAULT = 0xFFFFFFFFu;

// Image filters (the low byte of a filter value; higher flag bits are accepted and ignored).
constexpr uint32_t D3DX_FILTER_NONE = 1;
constexpr uint32_t D3DX_FILTER_POINT = 2;
constexpr uint32_t D3DX_FILTER_LINEAR = 3;
constexpr uint32_t D3DX_FILTER_TRIANGLE = 4;
constexpr uint32_t D3DX_FILTER_BOX = 5;
constexpr uint32_t D3DX_FILTER_DITHER = 0x80000;

struct ImageInfo {
    uint32_t Width = 0, Height = 0, Depth = 1, MipLevels = 1;
    D3DFORMAT Format = D3DFMT_UNKNOWN;  // A8R8G8B8 for images with alpha, else X8R8G8B8
};

// A texture of one level, contents transparent black. Sizes of 0 or D3DX_DEFAULT become 1;
// format UNKNOWN becomes A8R8G8B8.
std::shared_ptr<Texture> CreateTexture(Device& device, uint32_t width, uint32_t height,
                                       uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                       D3DPOOL pool);

// A texture from a BMP, PNG, JPG or GIF file (first frame). `path` is a native path: callers
// translate the Windows paths they build with win32::Path::Native first.
// - width/height 0 or D3DX_DEFAULT take the image's own size; other values force that size,
//   resampled with `filter` (NONE: copied into the top-left corner, the rest transparent black;
//   POINT: nearest pixel; LINEAR and TRIANGLE: tent; BOX: area average). D3DX_DEFAULT is
//   TRIANGLE. Mip levels and the mip filter are accepted and ignored: textures have one level.
// - colorKey != 0: every pixel equal to it (as ARGB, images without alpha reading 0xFF) becomes
//   0x00000000, before resampling.
// - The decoded and the resampled pixels are cached by path (and file size and time), so a path
//   is decoded once however many textures are made from it.
// Fails with D3DERR_NOTFOUND for a file that cannot be read, D3DXERR_INVALIDDATA for one that
// cannot be decoded.
std::shared_ptr<Texture> CreateTextureFromFileEx(Device& device, const std::string& path,
                                                 uint32_t width, uint32_t height,
                                                 uint32_t mipLevels, uint32_t usage,
                                                 D3DFORMAT format, D3DPOOL pool, uint32_t filter,
                                                 uint32_t mipFilter, D3DCOLOR colorKey,
                                                 ImageInfo* srcInfo = nullptr);
std::shared_ptr<Texture> CreateTextureFromFile(Device& device, const std::string& path);
// The size and format of an image file without making a texture (same errors).
ImageInfo GetImageInfoFromFile(const std::string& path);

// Image cache (process-wide): how many files were decoded since the last reset, and a reset.
uint64_t ImageDecodeCount();
void ClearImageCache();
// Ends a load's hold on the pictures it decoded last: each goes once no texture still makes its
// pixels from it or shows it as decoded (the pixels made for a size stay for that size's next
// texture).
void ReleaseDecodedPictures();
// A panel's load of pictures: while one lives, the pictures decoded last stay decoded, however
// many frames its gauges draw; when the outermost one ends they are released
// (ReleaseDecodedPictures) and the memory the load freed goes back to the system. Loads nest.
class PictureLoad {
  public:
    PictureLoad();
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;
};
// A frame presented, by any device: while no PictureLoad lives, the pictures decoded last are
// released (ReleaseDecodedPictures). A gauge set up on its own (a new mode of the ND, a set-up
// dialog) reads its file's pictures, then builds its scene from them, then draws: by its first
// frame its textures hold what they make their pixels from.
void PicturesPresented();

// Renders into a texture surface: Clear and Font::DrawTextW between BeginScene and EndScene
// write the surface's pixels. The surface must be `width` x `height`.
class RenderToSurface {
  public:
    RenderToSurface(Device& device, uint32_t width, uint32_t height, D3DFORMAT format,
                    bool depthStencil, D3DFORMAT depthFormat);
    ~RenderToSurface();
    RenderToSurface(const RenderToSurface&) = delete;
    RenderToSurface& operator=(const RenderToSurface&) = delete;

    // viewport nullptr = the whole surface. Makes the surface the device's render target.
    void BeginScene(Surface* surface, const Viewport* viewport);
    // Puts the device's previous render target and viewport back; marks the texture changed.
    void EndScene();

  private:
    Device& device_;
    uint32_t width_, height_;
    bool active_ = false;
    std::shared_ptr<Surface> surface_;
    std::shared_ptr<Surface> savedTarget_;
    Viewport savedViewport_;
};
std::unique_ptr<RenderToSurface> CreateRenderToSurface(Device& device, uint32_t width,
                                                       uint32_t height, D3DFORMAT format,
                                                       bool depthStencil, D3DFORMAT depthFormat);

// DrawTextW formats.
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_EXPANDTABS = 0x40;
constexpr uint32_t DT_NOCLIP = 0x100;
constexpr uint32_t DT_CALCRECT = 0x400;

// A Windows font as a host describes it: face name, size in points, bold and italic.
// Underline and strikethrough are accepted and not drawn.
struct FontDesc {
    std::string name = "Arial";
    float points = 8.25f;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

// Pixel height of the em square for a point size at 96 dpi, rounded as GDI rounds it.
int32_t PointsToPixels(float points);

// The installed font file that stands in for a Windows face name (Arial, Times New Roman and
// Courier New: Liberation Sans, Serif and Mono; Verdana: DejaVu Sans; otherwise fontconfig's best
// match). Empty when no font at all is installed.
std::string MatchFontFile(const std::string& face, bool bold, bool italic);

// ID3DXFont: text drawn with FreeType glyphs in one face and pixel size. Text is Windows-1252.
class Font {
  public:
    virtual ~Font() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Draws `count` bytes of `text` (-1: all) into `rect` on the device's render target (a
    // texture surface), in the ARGB colour, blended over what is there. Lines break at CR LF or
    // LF unless DT_SINGLELINE. DT_CALCRECT draws nothing: it keeps left and top and sets right and
    // bottom to the box of the text (line height = the font's cell height). Without DT_NOCLIP the
    // text is clipped to `rect`. Returns the height of the text drawn (or measured).
    virtual int32_t DrawTextW(const std::string& text, int32_t count, Rect& rect, uint32_t format,
                              D3DCOLOR color) = 0;
    // As DrawTextW, into `pixels` (width x height ARGB, top row first) in place of the render
    // target: text that can be drawn when its texture is first read rather than when it is made.
    virtual int32_t DrawTextInto(D3DCOLOR* pixels, uint32_t width, uint32_t height,
                                 const std::string& text, int32_t count, Rect& rect,
                                 uint32_t format, D3DCOLOR color) = 0;
    // Cell height (ascent + descent) and the em size in pixels.
    virtual int32_t CellHeight() const = 0;
    virtual int32_t EmPixels() const = 0;
    // Width of one line of text in pixels.
    virtual int32_t TextWidth(const std::string& text) const = 0;
};
// Fails with D3DERR_NOTAVAILABLE when no font can be loaded.
std::shared_ptr<Font> CreateFont(Device& device, const FontDesc& desc);

}  // namespace d3d8
