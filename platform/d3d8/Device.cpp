/*
 * Implements the common half of a Direct3D 8 style device. CreateDevice checks its arguments and
 * asks the registered factory for a device, or makes a RecordingDevice when none is set.
 * BasicDevice holds the state, refuses bad calls by throwing Error, and passes the real work to
 * Do... hooks that a concrete device fills in. Clears, draws and layer draws note the back buffer
 * rectangles they change; Present reads back those alone, at once or by a read that FinishRead
 * ends later. Textures keep their pixels as own, shared or still to be made, and cache alpha
 * summaries that hold for one generation of the pixels.
 */
#include "platform/d3d8/Device.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/RecordingDevice.h"

namespace d3d8 {

namespace {

// Longest side of a back buffer or a texture. At most 4096 x 4096 = 16,777,216 pixels come of it,
// so checked sizes and coordinates fit an int32_t wherever they are cast to one.
constexpr uint32_t MaxSize = 4096;

// Both counters start at 1, so 0 is not given out as an id or a serial, and they are atomic so
// that two threads cannot draw the same number.
std::atomic<uint64_t> nextDeviceId{1};
std::atomic<uint64_t> nextTextureSerial{1};

// A static inside a function is built at its first use, so a factory can be registered even while
// other files' globals are still being constructed.
std::mutex& FactoryMutex() {
    static std::mutex m;
    return m;
}

// Read or replace the returned factory only with FactoryMutex held, as SetDeviceFactory and
// CreateDevice do.
DeviceFactory& Factory() {
    static DeviceFactory f;
    return f;
}

// Maps a device id to its device without owning it: the BasicDevice constructor adds the entry and
// the destructor takes it out, each under the mutex.
struct Registry {
    std::mutex mutex;
    std::unordered_map<uint64_t, Device*> devices;
};

Registry& Devices() {
    static Registry r;
    return r;
}

// A range test is enough because the primitive types are consecutive numbers from point list to
// triangle fan.
bool KnownPrimitive(uint32_t type) {
    return type >= D3DPT_POINTLIST && type <= D3DPT_TRIANGLEFAN;
}

// Past this many changed rectangles a present would spend more on reading pieces than on a few
// more pixels: the two whose box adds the least are merged.
constexpr size_t MaxTouched = 32;

// The product is taken in 64 bits; a rectangle's sides must not be inverted or the area turns
// negative.
int64_t Area(const Rect& r) {
    return int64_t(r.right - r.left) * (r.bottom - r.top);
}

// The smallest rectangle around both, so it also covers any gap between them: that gap is the cost
// Touch weighs when it merges.
Rect Box(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Equal edges count as contained, so a rectangle contains itself and Touch drops exact repeats.
bool Contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

// Allocates no pixels: they come with the first read, write, Fill or share.
Texture::Texture(uint64_t deviceId, uint32_t width, uint32_t height, D3DFORMAT format,
                 uint32_t usage, D3DPOOL pool)
    : deviceId_(deviceId),
      width_(width),
      height_(height),
      format_(format),
      usage_(usage),
      pool_(pool),
      serial_(nextTextureSerial++) {}

// Runs a pending maker, if there is one, and keeps its result as the shared pixels. Whatever reads
// pixels must come through here first, or it would miss those not made yet.
void Texture::MakeShared() const {
    if (!make_) return;
    // The maker is taken out before it runs, so it runs once at most. If it throws or gives the
    // wrong size, the texture is left without pixels and the next read finds zeros.
    PixelMaker make = std::move(make_);
    make_ = nullptr;
    auto pixels = make();
    if (!pixels || pixels->size() != size_t(width_) * height_)
        throw Error(D3DERR_INVALIDCALL, "SharePixelsWhenRead: not the texture's size");
    shared_ = std::move(pixels);
}

// Shared pixels win over own ones; a texture that has neither gets zeros at this first read. The
// pointer is good only until the pixels are next replaced.
const D3DCOLOR* Texture::Pixels() const {
    MakeShared();
    if (shared_) return shared_->data();
    if (pixels_.empty()) pixels_.assign(size_t(width_) * height_, 0u);
    return pixels_.data();
}

// Gives null when the texture has its own pixels or none yet; it does not turn own pixels into
// shared ones.
std::shared_ptr<const std::vector<D3DCOLOR>> Texture::SharedPixels() const {
    MakeShared();
    return shared_;
}

// The writing form. Shared pixels are copied into the texture's own storage first, so that a write
// does not show in other textures holding the same vector. It does not mark the texture dirty: a
// caller that writes must do so afterwards, as Clear does.
D3DCOLOR* Texture::Pixels() {
    MakeShared();
    if (shared_) {
        pixels_.assign(shared_->begin(), shared_->end());
        shared_.reset();
    } else if (pixels_.empty()) {
        pixels_.assign(size_t(width_) * height_, 0u);
    }
    return pixels_.data();
}

void Texture::SharePixels(std::shared_ptr<const std::vector<D3DCOLOR>> pixels) {
    // Tested before anything changes, so a refused call leaves the texture as it was. The vector
    // must hold exactly width times height colours, 8192 for a 128 x 64 texture.
    if (!pixels || pixels->size() != size_t(width_) * height_)
        throw Error(D3DERR_INVALIDCALL, "SharePixels: not the texture's size");
    shared_ = std::move(pixels);
    make_ = nullptr;
    pixels_ = {};
    MarkDirty();
}

// Puts off the work until something reads the pixels. The size can only be checked then, so a
// maker that gives the wrong number of pixels throws from that later read, not from here.
void Texture::SharePixelsWhenRead(PixelMaker make) {
    if (!make) throw Error(D3DERR_INVALIDCALL, "SharePixelsWhenRead: nothing to make them");
    shared_.reset();
    make_ = std::move(make);
    pixels_ = {};
    MarkDirty();
}

// Gives the lowest and highest alpha in the texture, worked out once for each generation. Texels
// with alphas 0, 128 and 255 give {0, 255}.
Texture::AlphaRange Texture::Alpha() const {
    if (alphaGeneration_ == generation_) return alpha_;
    if (format_ != D3DFMT_X8R8G8B8) MakeShared();  // an opaque texture needs no pixels for it
    // Stays the answer for a format without alpha and for a texture without texels.
    AlphaRange range{255, 255};
    size_t n = size_t(width_) * height_;
    if (format_ != D3DFMT_X8R8G8B8 && n > 0 && shared_) {
        // Shared pixels keep one summary for all their textures.
        const AlphaBlocks& b = Blocks();
        range = {*std::min_element(b.lo.begin(), b.lo.end()),
                 *std::max_element(b.hi.begin(), b.hi.end())};
    } else if (format_ != D3DFMT_X8R8G8B8 && n > 0) {
        const D3DCOLOR* p = Pixels();
        // The bounds start at the wrong ends so that the first texel sets both.
        uint32_t lo = 255, hi = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t a = p[i] >> 24;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        range = {uint8_t(lo), uint8_t(hi)};
    }
    alpha_ = range;
    alphaGeneration_ = generation_;
    return range;
}

namespace {

// The alpha summaries of pixels that textures share (a picture many gauges show), made once.
struct SharedBlocks {
    std::mutex mutex;
    // The key is only the vector's address, which can be used again once the vector is freed. The
    // weak pointer beside it tells whether the entry still speaks of the same pixels, without
    // keeping them alive.
    std::map<const void*, std::pair<std::weak_ptr<const std::vector<D3DCOLOR>>,
                                    std::shared_ptr<Texture::AlphaBlocks>>>
        byPixels;
};
SharedBlocks& TheSharedBlocks() {
    static SharedBlocks s;
    return s;
}

}  // namespace

// Gives the lowest and highest alpha of each kBlock-sided square, and the box around all texels
// whose alpha is above 0. It tries the texture's own cache, then the summary kept for shared
// pixels, and scans only if both fail. The reference lasts until this texture's summary is next
// replaced.
const Texture::AlphaBlocks& Texture::Blocks() const {
    if (blocks_ && blocksGeneration_ == generation_) return *blocks_;
    if (format_ != D3DFMT_X8R8G8B8) MakeShared();
    if (shared_) {
        SharedBlocks& sb = TheSharedBlocks();
        // Held for the lookup only, not for the scan below. Two threads may thus scan the same
        // pixels at once, and the later one's entry replaces the earlier.
        std::lock_guard<std::mutex> lock(sb.mutex);
        auto it = sb.byPixels.find(shared_.get());
        if (it != sb.byPixels.end() && it->second.first.lock() == shared_ &&
            it->second.second->cols == (width_ + AlphaBlocks::kBlock - 1) / AlphaBlocks::kBlock &&
            format_ != D3DFMT_X8R8G8B8) {
            blocks_ = it->second.second;
            blocksGeneration_ = generation_;
            return *blocks_;
        }
    }
    auto b = std::make_shared<AlphaBlocks>();
    const uint32_t k = AlphaBlocks::kBlock;
    // Rounded up so that a partly filled block at the right or bottom edge counts: with k at 32, a
    // width of 70 would give (70 + 31) / 32 = 3 columns.
    b->cols = (width_ + k - 1) / k;
    b->rows = (height_ + k - 1) / k;
    size_t n = size_t(b->cols) * b->rows;
    const bool opaque = format_ == D3DFMT_X8R8G8B8;
    b->lo.assign(n, 255);
    // For a format without alpha these are the final values and nothing is scanned; otherwise hi
    // starts at 0 and the scan raises it.
    b->hi.assign(n, opaque ? 255 : 0);
    // Starts as an inside-out box, so the first visible texel sets all four sides; if there is
    // none it stays inside out and is zeroed after the scan.
    uint32_t x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    if (opaque) {
        x0 = y0 = 0;
        x1 = width_;
        y1 = height_;
    } else if (width_ && height_) {
        const D3DCOLOR* p = Pixels();
        // A block's row of texels at a time; the box from each row's first and last texel whose
        // alpha is above 0.
        for (uint32_t y = 0; y < height_; ++y) {
            // The k texel rows of one block row share these entries, so each row goes on from the
            // bounds the rows above it left.
            uint8_t* lo = &b->lo[size_t(y / k) * b->cols];
            uint8_t* hi = &b->hi[size_t(y / k) * b->cols];
            const D3DCOLOR* row = p + size_t(y) * width_;
            uint32_t first = width_, last = 0;
            // x is not reset between blocks: the inner loop leaves it at the start of the next
            // one, and end cuts the last block at the texture's width.
            for (uint32_t c = 0, x = 0; x < width_; ++c) {
                const uint32_t end = std::min(width_, x + k);
                uint32_t l = lo[c], h = hi[c];
                for (; x < end; ++x) {
                    const uint32_t a = row[x] >> 24;
                    l = std::min(l, a);
                    h = std::max(h, a);
                }
                lo[c] = uint8_t(l);
                hi[c] = uint8_t(h);
            }
            for (uint32_t x = 0; x < width_; ++x)
                if (row[x] >> 24) {
                    first = x;
                    break;
                }
            // A row with no visible texel must not widen the box.
            if (first == width_) continue;
            // The test comes before the decrement, so the last x looked at is first itself. That
            // texel is visible, so the search always finds one.
            for (uint32_t x = width_; x-- > first;)
                if (row[x] >> 24) {
                    last = x;
                    break;
                }
            x0 = std::min(x0, first);
            // The right and bottom sides are exclusive: visible texels 2 to 5 in a row give x0 = 2
            // and x1 = 6.
            x1 = std::max(x1, last + 1);
            y0 = std::min(y0, y);
            // Needs no max, since y only grows.
            y1 = y + 1;
        }
    }
    if (x1 <= x0 || y1 <= y0) x0 = y0 = x1 = y1 = 0;
    b->x0 = x0, b->y0 = y0, b->x1 = x1, b->y1 = y1;
    // A summary of an opaque format is not shared: it ignores the alpha in the pixels, so it would
    // be wrong for an A8R8G8B8 texture with the same vector.
    if (shared_ && !opaque) {
        SharedBlocks& sb = TheSharedBlocks();
        std::lock_guard<std::mutex> lock(sb.mutex);
        // Entries whose pixels are gone are swept out before each insertion, so the map does not
        // keep growing with dead addresses.
        for (auto it = sb.byPixels.begin(); it != sb.byPixels.end();)
            it = it->second.first.expired() ? sb.byPixels.erase(it) : std::next(it);
        sb.byPixels[shared_.get()] = {shared_, b};
    }
    blocks_ = std::move(b);
    blocksGeneration_ = generation_;
    return *blocks_;
}

// Drops shared pixels without copying them and a pending maker without running it, as every texel
// is overwritten. Others holding the shared vector keep it unchanged.
void Texture::Fill(D3DCOLOR c) {
    shared_.reset();
    make_ = nullptr;
    pixels_.assign(size_t(width_) * height_, c);
    MarkDirty();
}

// The surface shares ownership of the texture, so the texture must itself be held by a shared_ptr.
// Each call makes a new Surface over the same texture.
std::shared_ptr<Surface> Texture::GetSurfaceLevel(uint32_t level) {
    if (level != 0) throw Error(D3DERR_INVALIDCALL, "GetSurfaceLevel: the texture has one level");
    return std::make_shared<Surface>(shared_from_this());
}

// Checks that the span holds enough vertices, then goes on to the untyped overload with the size
// of Vertex as stride. Two triangles as a list need 6 vertices; spare ones are allowed and
// ignored.
void Device::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount,
                             std::span<const Vertex> vertices) {
    if (primitiveCount > MaxPrimitiveCount)
        throw Error(D3DERR_INVALIDCALL, "DrawPrimitiveUP: too many primitives");
    uint32_t needed = VerticesForPrimitives(type, primitiveCount);
    if (needed > vertices.size())
        throw Error(D3DERR_INVALIDCALL, "DrawPrimitiveUP: " + std::to_string(primitiveCount) +
                                            " primitives need " + std::to_string(needed) +
                                            " vertices, " + std::to_string(vertices.size()) +
                                            " given");
    DrawPrimitiveUP(type, primitiveCount, static_cast<const void*>(vertices.data()),
                    uint32_t(sizeof(Vertex)));
}

// True when the runs add up to exactly the triangles drawn and none splits a triangle. For 4
// triangles, runs of 6 and 6 pass; 5 and 7 also make 12 but fail, as 5 is no multiple of 3. The
// sum is 64 bits wide so that large counts cannot wrap into a match.
bool Device::RunsAreTheTriangles(uint32_t primitiveCount, std::span<const TextureRun> runs) {
    uint64_t total = 0;
    for (const TextureRun& r : runs) total += r.vertexCount;
    return total == uint64_t(primitiveCount) * 3 &&
           std::none_of(runs.begin(), runs.end(),
                        [](const TextureRun& r) { return r.vertexCount % 3; });
}

// Draws the runs in order, one texture change and one triangle list each, and leaves the last
// run's texture set on stage 0. The runs are checked as a whole first, so a bad list draws
// nothing.
void Device::DrawTextureRuns(uint32_t primitiveCount, const void* vertices, uint32_t stride,
                             std::span<const TextureRun> runs) {
    if (!RunsAreTheTriangles(primitiveCount, runs))
        throw Error(D3DERR_INVALIDCALL, "DrawTextureRuns: the runs are not the triangles drawn");
    const auto* at = static_cast<const uint8_t*>(vertices);
    for (const TextureRun& r : runs) {
        SetTexture(0, r.texture);
        DrawPrimitiveUP(D3DPT_TRIANGLELIST, r.vertexCount / 3, at, stride);
        // Runs lie one behind the other in the vertex memory: after a run of 6 vertices with a
        // stride of 24 the next starts 144 bytes on.
        at += size_t(r.vertexCount) * stride;
    }
}

// The viewport turned from position and size into edges, with no regard to clip rectangles: X 10
// and Width 100 give left 10 and right 110.
Rect Device::UncutBox() const {
    const Viewport v = GetViewport();
    return {int32_t(v.X), int32_t(v.Y), int32_t(v.X + v.Width), int32_t(v.Y + v.Height)};
}

// Affects devices created from now on; an empty factory brings back the RecordingDevice.
void SetDeviceFactory(DeviceFactory factory) {
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = std::move(factory);
}

// Everything is checked before the factory is called, so a factory sees only parameters that
// passed. The window handle is not used.
std::unique_ptr<Device> CreateDevice(uint32_t adapter, D3DDEVTYPE type, uintptr_t,
                                     uint32_t behaviorFlags, const PresentParameters& params) {
    if (adapter != 0) throw Error(D3DERR_INVALIDCALL, "CreateDevice: only adapter 0 exists");
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF && type != D3DDEVTYPE_SW)
        throw Error(D3DERR_INVALIDCALL, "CreateDevice: unknown device type");
    if ((behaviorFlags &
         (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING)) == 0)
        throw Error(D3DERR_INVALIDCALL, "CreateDevice: no vertex processing given");
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0 ||
        params.BackBufferWidth > MaxSize || params.BackBufferHeight > MaxSize)
        throw Error(D3DERR_INVALIDCALL,
                    "CreateDevice: back buffer " + std::to_string(params.BackBufferWidth) + "x" +
                        std::to_string(params.BackBufferHeight) + " is not 1..4096 square pixels");
    // An unknown format is let through because the BasicDevice constructor turns it into X8R8G8B8.
    if (params.BackBufferFormat != D3DFMT_X8R8G8B8 && params.BackBufferFormat != D3DFMT_A8R8G8B8 &&
        params.BackBufferFormat != D3DFMT_UNKNOWN)
        throw Error(D3DERR_INVALIDCALL, "CreateDevice: back buffer format not supported");
    // The factory is copied under the lock but called after it is released. A factory that itself
    // set the factory or created a device would otherwise wait for itself for ever.
    DeviceFactory f;
    {
        std::lock_guard<std::mutex> lock(FactoryMutex());
        f = Factory();
    }
    if (!f) return std::make_unique<RecordingDevice>(params);
    auto device = f(params);
    if (!device) throw Error(D3DERR_NOTAVAILABLE, "CreateDevice: no device could be made");
    return device;
}

// Gives null for an id whose device is gone. The lock ends with the call and the pointer owns
// nothing, so it may be used only while the device's owner keeps it alive.
Device* LiveDevice(uint64_t id) {
    Registry& r = Devices();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.devices.find(id);
    return it == r.devices.end() ? nullptr : it->second;
}

// A fixed answer that does not ask the real display.
DisplayMode GetAdapterDisplayMode(uint32_t adapter) {
    if (adapter != 0) throw Error(D3DERR_INVALIDCALL, "GetAdapterDisplayMode: only adapter 0");
    return DisplayMode{1920, 1080, 60, D3DFMT_X8R8G8B8};
}

// Answers by result code where the other checks here throw, since a program asks this to find out
// what it may use. With depth usage only a D16 surface passes, so a D16 texture does not; without
// it the two 32-bit colour formats pass for any resource type.
HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE, D3DFORMAT adapterFormat, uint32_t usage,
                          D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) {
    if (adapter != 0 || adapterFormat != D3DFMT_X8R8G8B8) return D3DERR_NOTAVAILABLE;
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return (checkFormat == D3DFMT_D16 && resourceType == D3DRTYPE_SURFACE)
                   ? D3D_OK
                   : D3DERR_NOTAVAILABLE;
    if (checkFormat == D3DFMT_A8R8G8B8 || checkFormat == D3DFMT_X8R8G8B8) return D3D_OK;
    return D3DERR_NOTAVAILABLE;
}

// Fills in the states a program finds before it sets any.
BasicDevice::BasicDevice(const PresentParameters& params) : id_(nextDeviceId++), params_(params) {
    if (params_.BackBufferFormat == D3DFMT_UNKNOWN) params_.BackBufferFormat = D3DFMT_X8R8G8B8;
    uint32_t* rs = renderStates_;
    // Depth testing starts on only if the device was asked to make a depth buffer.
    rs[D3DRS_ZENABLE] = params_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = 1;
    rs[D3DRS_ALPHATESTENABLE] = 0;
    rs[D3DRS_LASTPIXEL] = 1;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAREF] = 0;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_ALPHABLENDENABLE] = 0;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_LIGHTING] = 1;
    rs[D3DRS_AMBIENT] = 0;
    rs[D3DRS_COLORVERTEX] = 1;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    for (uint32_t s = 0; s < MaxTextureStages; ++s) {
        uint32_t* ts = stageStates_[s];
        // Only stage 0 starts in use; a disabled colour operation ends the chain of stages there.
        ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the texture coordinates of its own number.
        ts[D3DTSS_TEXCOORDINDEX] = s;
        ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        ts[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        ts[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        ts[D3DTSS_MAXANISOTROPY] = 1;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    world_ = view_ = projection_ = MatrixIdentity();
    viewport_ = Viewport{0, 0, params_.BackBufferWidth, params_.BackBufferHeight, 0.0f, 1.0f};
    // Registered last, so LiveDevice cannot hand out the device before the state above is set.
    Registry& r = Devices();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.devices[id_] = this;
}

// Ids only count up, so an id kept after this finds null and not some newer device.
BasicDevice::~BasicDevice() {
    Registry& r = Devices();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.devices.erase(id_);
}

// Always throws, which is why the checks that call it go straight on without a return.
void BasicDevice::Fail(HRESULT code, const std::string& what) {
    throw Error(code, what);
}

void BasicDevice::SetVertexShader(uint32_t fvf) {
    // A stride of 0 stands for a format that is not supported. Refusing it here lets CheckTarget
    // take fvf_ == 0 as no format set.
    if (FvfStride(fvf) == 0)
        Fail(D3DERR_INVALIDCALL,
             "SetVertexShader: vertex format " + std::to_string(fvf) + " not supported");
    fvf_ = fvf;
}

// Only the state's index is checked, as it picks an array element; the value is stored as given.
void BasicDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
    if (state >= D3DRS_MAX) Fail(D3DERR_INVALIDCALL, "SetRenderState: unknown state");
    renderStates_[state] = value;
}

uint32_t BasicDevice::GetRenderState(D3DRENDERSTATETYPE state) const {
    if (state >= D3DRS_MAX) Fail(D3DERR_INVALIDCALL, "GetRenderState: unknown state");
    return renderStates_[state];
}

void BasicDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type,
                                       uint32_t value) {
    if (stage >= MaxTextureStages || type >= D3DTSS_MAX)
        Fail(D3DERR_INVALIDCALL, "SetTextureStageState: unknown stage or state");
    stageStates_[stage][type] = value;
}

uint32_t BasicDevice::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const {
    if (stage >= MaxTextureStages || type >= D3DTSS_MAX)
        Fail(D3DERR_INVALIDCALL, "GetTextureStageState: unknown stage or state");
    return stageStates_[stage][type];
}

void BasicDevice::SetTransform(D3DTRANSFORMSTATETYPE state, const Matrix& matrix) {
    switch (state) {
        case D3DTS_WORLD:
            world_ = matrix;
            break;
        case D3DTS_VIEW:
            view_ = matrix;
            break;
        case D3DTS_PROJECTION:
            projection_ = matrix;
            break;
        default:
            Fail(D3DERR_INVALIDCALL, "SetTransform: transform state not supported");
    }
}

Matrix BasicDevice::GetTransform(D3DTRANSFORMSTATETYPE state) const {
    switch (state) {
        case D3DTS_WORLD:
            return world_;
        case D3DTS_VIEW:
            return view_;
        case D3DTS_PROJECTION:
            return projection_;
        default:
            Fail(D3DERR_INVALIDCALL, "GetTransform: transform state not supported");
    }
    // Not reached, since Fail throws; it only satisfies the compiler.
    return {};
}

void BasicDevice::SetTexture(uint32_t stage, Texture* texture) {
    if (stage >= MaxTextureStages) Fail(D3DERR_INVALIDCALL, "SetTexture: stage out of range");
    if (texture && texture->DeviceId() != id_)
        Fail(D3DERR_INVALIDCALL, "SetTexture: the texture belongs to another device");
    // The device shares ownership, so a texture stays alive while it is set even if the program
    // lets go of it.
    textures_[stage] = texture ? texture->shared_from_this() : nullptr;
}

Texture* BasicDevice::GetTexture(uint32_t stage) const {
    if (stage >= MaxTextureStages) Fail(D3DERR_INVALIDCALL, "GetTexture: stage out of range");
    return textures_[stage].get();
}

// The limits are those of the current render target, so a viewport for a texture must be set after
// SetRenderTarget.
void BasicDevice::SetViewport(const Viewport& vp) {
    uint32_t w = target_ ? target_->Width() : params_.BackBufferWidth;
    uint32_t h = target_ ? target_->Height() : params_.BackBufferHeight;
    // Compares with what is left beyond X instead of adding, as a sum could wrap: X 10 with Width
    // 4294967295 would add up to 9 and seem to fit. The depth tests are written as a negated range
    // so that a NaN is refused too.
    if (vp.Width == 0 || vp.Height == 0 || vp.X > w || vp.Y > h || vp.Width > w - vp.X ||
        vp.Height > h - vp.Y || !(vp.MinZ >= 0.0f && vp.MinZ <= 1.0f) ||
        !(vp.MaxZ >= 0.0f && vp.MaxZ <= 1.0f))
        Fail(D3DERR_INVALIDCALL, "SetViewport: the viewport lies outside the render target");
    viewport_ = vp;
}

void BasicDevice::SetRenderTarget(Surface* target) {
    if (layer_) Fail(D3DERR_INVALIDCALL, "SetRenderTarget: a layer is open");
    if (target && target->GetTexture().DeviceId() != id_)
        Fail(D3DERR_INVALIDCALL, "SetRenderTarget: the surface belongs to another device");
    // Keeps a Surface of its own over the same texture, so the caller's may be destroyed. Null
    // goes back to the back buffer.
    target_ = target ? std::make_shared<Surface>(target->TexturePtr()) : nullptr;
    uint32_t w = target_ ? target_->Width() : params_.BackBufferWidth;
    uint32_t h = target_ ? target_->Height() : params_.BackBufferHeight;
    // Every change of target resets the viewport to the whole of it, since the old one might not
    // fit.
    viewport_ = Viewport{0, 0, w, h, 0.0f, 1.0f};
}

// A texture target is cleared right here in memory; a clear of the back buffer is noted with Touch
// and left to DoClear. The stencil value is ignored, as stencil clears are refused.
void BasicDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, D3DCOLOR color, float z,
                        uint32_t) {
    if (flags == 0 || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        Fail(D3DERR_INVALIDCALL, "Clear: no or unknown flags");
    // A texture target has no depth buffer, so a depth clear fails there even on a device that has
    // one.
    if ((flags & D3DCLEAR_STENCIL) ||
        ((flags & D3DCLEAR_ZBUFFER) && (target_ || !params_.EnableAutoDepthStencil)))
        Fail(D3DERR_INVALIDCALL, "Clear: there is no depth or stencil buffer to clear");
    if (count > 0 && !rects) Fail(D3DERR_INVALIDCALL, "Clear: rectangles missing");
    if (layer_) Fail(D3DERR_INVALIDCALL, "Clear: a layer is open");
    // Everything is clipped to the viewport, as Direct3D clears.
    Rect vp{int32_t(viewport_.X), int32_t(viewport_.Y), int32_t(viewport_.X + viewport_.Width),
            int32_t(viewport_.Y + viewport_.Height)};
    std::vector<Rect> list;
    if (count == 0) {
        list.push_back(vp);
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            // A rectangle from -10 to 50 in a viewport from 0 to 100 becomes 0 to 50; one that
            // lies wholly outside comes out inverted and is dropped.
            Rect r{std::max(rects[i].left, vp.left), std::max(rects[i].top, vp.top),
                   std::min(rects[i].right, vp.right), std::min(rects[i].bottom, vp.bottom)};
            if (r.left < r.right && r.top < r.bottom) list.push_back(r);
        }
    }
    if (target_) {
        Texture& t = target_->GetTexture();
        if ((flags & D3DCLEAR_TARGET) && list.size() == 1 && list[0].left == 0 &&
            list[0].top == 0 && uint32_t(list[0].right) == t.Width() &&
            uint32_t(list[0].bottom) == t.Height()) {
            // The whole texture: its pixels are written once, not cleared to 0 first.
            t.Fill(color);
        } else if (flags & D3DCLEAR_TARGET) {
            for (const Rect& r : list)
                for (int32_t y = r.top; y < r.bottom; ++y)
                    std::fill_n(t.Pixels() + size_t(y) * t.Width() + r.left, r.right - r.left,
                                color);
            t.MarkDirty();
        }
        return;
    }
    // A read begun by the last Present must end before the back buffer changes, or it would pick
    // up the new pixels. A failure of that read is raised here too.
    RaiseFailedRead();
    // Rectangles were given but none is visible. This must not reach the device as an empty list.
    if (list.empty()) return;
    // A clear of depth alone changes no colour, so there is nothing to read back for it.
    if (flags & D3DCLEAR_TARGET)
        for (const Rect& r : list) Touch(r);
    DoClear(list, color, (flags & D3DCLEAR_TARGET) != 0, (flags & D3DCLEAR_ZBUFFER) != 0,
            std::clamp(z, 0.0f, 1.0f));
}

void BasicDevice::BeginScene() {
    if (inScene_) Fail(D3DERR_INVALIDCALL, "BeginScene: a scene is already begun");
    // Draws need an open scene, so ending the pending read here keeps all of them from changing
    // the pixels it still has to take.
    RaiseFailedRead();
    inScene_ = true;
}

void BasicDevice::EndScene() {
    if (!inScene_) Fail(D3DERR_INVALIDCALL, "EndScene: no scene was begun");
    if (layer_) Fail(D3DERR_INVALIDCALL, "EndScene: a layer is still open");
    inScene_ = false;
}

// Callers must expect null from a device without layers. A layer is always as large as the back
// buffer.
std::shared_ptr<Layer> BasicDevice::CreateLayer() {
    if (!OffersLayers()) return nullptr;
    return std::make_shared<Layer>(id_, params_.BackBufferWidth, params_.BackBufferHeight);
}

void BasicDevice::BeginLayer(Layer& layer) {
    if (!inScene_) Fail(D3DERR_INVALIDCALL, "BeginLayer: not inside BeginScene/EndScene");
    if (layer_) Fail(D3DERR_INVALIDCALL, "BeginLayer: a layer is already open");
    if (layer.DeviceId() != id_)
        Fail(D3DERR_INVALIDCALL, "BeginLayer: the layer belongs to another device");
    if (target_) Fail(D3DERR_INVALIDCALL, "BeginLayer: a texture surface is the render target");
    // The layer counts as open only once the hook has succeeded; if it throws, layer_ stays empty
    // and EndLayer is not due. From then on draws go into the layer, so TouchByDraw notes nothing.
    DoBeginLayer(layer);
    layer_ = layer.shared_from_this();
}

void BasicDevice::EndLayer() {
    if (!layer_) Fail(D3DERR_INVALIDCALL, "EndLayer: no layer is open");
    DoEndLayer();
    // Released after the hook, so the layer is still held while the device finishes it.
    layer_.reset();
}

// The conditions CopyToLayer and DrawLayer have in common; call is the name put at the front of
// the message.
void BasicDevice::CheckLayerCall(const char* call, const Layer& layer) const {
    if (!inScene_) Fail(D3DERR_INVALIDCALL, std::string(call) + ": not inside BeginScene/EndScene");
    if (layer_) Fail(D3DERR_INVALIDCALL, std::string(call) + ": a layer is open");
    if (layer.DeviceId() != id_)
        Fail(D3DERR_INVALIDCALL, std::string(call) + ": the layer belongs to another device");
    if (target_)
        Fail(D3DERR_INVALIDCALL, std::string(call) + ": a texture surface is the render target");
}

void BasicDevice::CopyToLayer(Layer& layer) {
    CheckLayerCall("CopyToLayer", layer);
    DoCopyToLayer(layer);
}

// An empty list turns clipping off; to draw nothing, pass a rectangle without area, which is
// allowed. All are checked before the old clip is replaced.
void BasicDevice::SetClipRects(std::span<const Rect> rects) {
    if (rects.empty()) {
        clip_.reset();
        return;
    }
    for (const Rect& r : rects)
        if (r.right < r.left || r.bottom < r.top)
            Fail(D3DERR_INVALIDCALL, "SetClipRects: a rectangle ends before it begins");
    // Each call makes a new vector, even for equal rectangles, so TouchByDraw can tell a new clip
    // by comparing pointers.
    clip_ = std::make_shared<const std::vector<Rect>>(rects.begin(), rects.end());
}

// No rectangles means the whole back buffer, while rectangles that all lie outside it mean nothing
// is drawn.
void BasicDevice::DrawLayer(Layer& layer, std::span<const Rect> rects) {
    CheckLayerCall("DrawLayer", layer);
    Rect whole{0, 0, int32_t(params_.BackBufferWidth), int32_t(params_.BackBufferHeight)};
    std::vector<Rect> list;
    if (rects.empty()) {
        list.push_back(whole);
    } else {
        for (const Rect& r : rects) {
            Rect c{std::max(r.left, whole.left), std::max(r.top, whole.top),
                   std::min(r.right, whole.right), std::min(r.bottom, whole.bottom)};
            if (c.left < c.right && c.top < c.bottom) list.push_back(c);
        }
        // Needed to keep those two cases apart.
        if (list.empty()) return;
    }
    for (const Rect& r : list) Touch(r);
    DoDrawLayer(layer, list);
}

// Adds a rectangle to those the next Present reads back. No rectangle in the list lies inside
// another, there are never more than MaxTouched after a call, and once everything is touched the
// list no longer matters.
void BasicDevice::Touch(const Rect& r) {
    if (touchedAll_) return;
    const Rect c{std::max(r.left, 0), std::max(r.top, 0),
                 std::min(r.right, int32_t(params_.BackBufferWidth)),
                 std::min(r.bottom, int32_t(params_.BackBufferHeight))};
    if (c.left >= c.right || c.top >= c.bottom) return;
    if (c == Rect{0, 0, int32_t(params_.BackBufferWidth), int32_t(params_.BackBufferHeight)})
        return TouchAll();
    for (const Rect& t : touched_)
        if (Contains(t, c)) return;
    // The reverse case: the new rectangle makes those inside it needless.
    std::erase_if(touched_, [&](const Rect& t) { return Contains(c, t); });
    touched_.push_back(c);
    while (touched_.size() > MaxTouched) {
        size_t a = 0, b = 1;
        int64_t best = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < touched_.size(); ++i)
            for (size_t j = i + 1; j < touched_.size(); ++j) {
                // The pixels a merge would read in vain. Two 10 x 10 squares side by side give 200
                // - 100 - 100 = 0; overlapping by half they give 150 - 200 = -50, so overlapping
                // pairs are merged first.
                const int64_t added =
                    Area(Box(touched_[i], touched_[j])) - Area(touched_[i]) - Area(touched_[j]);
                if (added < best) best = added, a = i, b = j;
            }
        const Rect m = Box(touched_[a], touched_[b]);
        // b is always above a, so erasing it first leaves a pointing at the right element.
        touched_.erase(touched_.begin() + ptrdiff_t(b));
        touched_.erase(touched_.begin() + ptrdiff_t(a));
        // The merged box may have grown over others, which would break the rule that none lies
        // inside another.
        std::erase_if(touched_, [&](const Rect& t) { return Contains(m, t); });
        touched_.push_back(m);
    }
}

// A draw into the back buffer changes pixels only within its clip rectangles and its viewport
// (a pixel more on each side of the viewport, for lines and points on its edge).
void BasicDevice::TouchByDraw() {
    if (layer_ || touchedAll_) return;
    // With a clip set, the clip must be the one last noted; without one, the last noted draw must
    // have been unclipped too. The viewport must match in both cases.
    if (clip_ ? clip_ == clipTouched_ && viewport_ == viewportTouched_
              : unclippedTouched_ && viewport_ == viewportTouched_)
        return;
    const Rect vp{int32_t(viewport_.X) - 1, int32_t(viewport_.Y) - 1,
                  int32_t(viewport_.X + viewport_.Width) + 1,
                  int32_t(viewport_.Y + viewport_.Height) + 1};
    if (!clip_) {
        if (vp.left <= 0 && vp.top <= 0 && vp.right >= int32_t(params_.BackBufferWidth) &&
            vp.bottom >= int32_t(params_.BackBufferHeight))
            return TouchAll();
        Touch(vp);
    } else {
        // A clip rectangle outside the viewport comes out inverted here, and Touch drops it.
        for (const Rect& r : *clip_)
            Touch({std::max(r.left, vp.left), std::max(r.top, vp.top), std::min(r.right, vp.right),
                   std::min(r.bottom, vp.bottom)});
    }
    clipTouched_ = clip_;
    unclippedTouched_ = !clip_;
    viewportTouched_ = viewport_;
}

// Reads back only what was drawn since the last present: in a frame drawn in part the rest of
// the presented image already holds the back buffer's pixels. A first present, or one after a
// draw or a clear over everything or a failed one, reads it all.
void BasicDevice::Present(const Rect*, const Rect*, uintptr_t, const void*) {
    if (inScene_) Fail(D3DERR_INVALIDCALL, "Present: the scene has not been ended");
    // The earlier read still needs presentedRects_ and presented_, which are about to be replaced.
    // If it failed, this call throws and presents nothing.
    RaiseFailedRead();
    const Rect whole{0, 0, int32_t(params_.BackBufferWidth), int32_t(params_.BackBufferHeight)};
    // Four bytes a pixel: 640 x 480 needs 1,228,800. An image of any other size cannot be brought
    // up to date in parts.
    const bool sized = presented_.width == whole.right && presented_.height == whole.bottom &&
                       presented_.rgba.size() == size_t(whole.right) * whole.bottom * 4;
    const bool all = touchedAll_ || !sized;
    try {
        if (all)
            presentedRects_.assign(1, whole);
        else
            presentedRects_ = touched_;
        // When nothing was drawn the image is already right and nothing is read.
        if (!presentedRects_.empty()) {
            if (DoStartReadBack()) {
                // The pixels come later, in FinishRead; readWhole_ keeps the choice for it, as
                // touchedAll_ is reset below.
                readPending_ = true;
                readWhole_ = all;
            } else if (ReadPresented(all)) {
                // The device could not read parts and read everything, so the list must say that
                // the whole image is new.
                presentedRects_.assign(1, whole);
            }
        }
    } catch (...) {
        readPending_ = false;
        TouchAll();  // what the image holds now is not known
        throw;
    }
    // Reached only if reading or starting to read succeeded. The remembered clip must go along
    // with the list, or the next frame's first draw with the same clip would be taken as noted and
    // never read back.
    touchedAll_ = false;
    touched_.clear();
    clipTouched_.reset();
    unclippedTouched_ = false;
    PicturesPresented();
    if (presentCallback_) presentCallback_();
}

// Tries the parts unless the whole is asked for, and falls back to a full read if the device
// declines. True means the whole buffer was read.
bool BasicDevice::ReadPresented(bool whole) {
    if (!whole && DoReadBackRects(presented_, presentedRects_)) return false;
    DoReadBack(presented_);
    return true;
}

// Ends a read that Present began and does nothing if there is none. It does not throw a failed
// read but keeps it for RaiseFailedRead.
void BasicDevice::FinishRead() {
    if (!readPending_) return;
    // Cleared first, so a read that fails is not tried again.
    readPending_ = false;
    try {
        // A device that reads only whole buffers reads the rest too: it holds what the last
        // present left.
        ReadPresented(readWhole_);
    } catch (...) {
        readFailure_ = std::current_exception();
        // An empty image no longer has the right size, which by itself makes the next Present read
        // everything.
        presented_ = Image{};
        presentedRects_.clear();
        TouchAll();  // what the image holds now is not known
    }
}

void BasicDevice::RaiseFailedRead() {
    FinishRead();
    // The failure is taken out before it is thrown, so it is reported once and the next call can
    // go on.
    if (readFailure_) std::rethrow_exception(std::exchange(readFailure_, nullptr));
}

// An open layer is fine for drawing; a texture as render target is not.
void BasicDevice::CheckTarget(const char* call) const {
    if (!inScene_) Fail(D3DERR_INVALIDCALL, std::string(call) + ": not inside BeginScene/EndScene");
    if (target_)
        Fail(D3DERR_INVALIDCALL,
             std::string(call) + ": drawing primitives into a texture surface is not supported");
    if (fvf_ == 0) Fail(D3DERR_INVALIDCALL, std::string(call) + ": no vertex format set");
}

void BasicDevice::DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices,
                                  uint32_t stride) {
    CheckTarget("DrawPrimitiveUP");
    if (!KnownPrimitive(type)) Fail(D3DERR_INVALIDCALL, "DrawPrimitiveUP: unknown primitive type");
    if (primitiveCount > MaxPrimitiveCount)
        Fail(D3DERR_INVALIDCALL, "DrawPrimitiveUP: too many primitives");
    if (primitiveCount == 0) {  // draws nothing, but concrete devices still see the call
        DoDraw(type, 0, nullptr, stride, 0);
        // As in Direct3D 8, drawing from memory unsets stream 0, so DrawPrimitive needs a new
        // SetStreamSource afterwards.
        stream_.reset();
        streamStride_ = 0;
        return;
    }
    if (!vertices) Fail(D3DERR_INVALIDCALL, "DrawPrimitiveUP: no vertices");
    // A larger stride is allowed: the bytes after each vertex are skipped.
    if (stride < FvfStride(fvf_))
        Fail(D3DERR_INVALIDCALL, "DrawPrimitiveUP: the stride is smaller than the vertex");
    // Noted before the draw, so that pixels changed by a draw that then throws are still read
    // back.
    TouchByDraw();
    DoDraw(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride,
           VerticesForPrimitives(type, primitiveCount));
    stream_.reset();
    streamStride_ = 0;
}

void BasicDevice::SetStreamSource(uint32_t stream, VertexBuffer* buffer, uint32_t stride) {
    if (stream != 0) Fail(D3DERR_INVALIDCALL, "SetStreamSource: only stream 0 exists");
    if (buffer && buffer->DeviceId() != id_)
        Fail(D3DERR_INVALIDCALL, "SetStreamSource: the buffer belongs to another device");
    stream_ = buffer ? buffer->shared_from_this() : nullptr;
    // Kept unchecked, because the vertex format may still change; DrawPrimitive compares the two
    // when it draws.
    streamStride_ = stride;
}

// Unlike DrawPrimitiveUP it leaves the stream set, so one buffer can serve many draws.
void BasicDevice::DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) {
    CheckTarget("DrawPrimitive");
    if (!KnownPrimitive(type)) Fail(D3DERR_INVALIDCALL, "DrawPrimitive: unknown primitive type");
    if (primitiveCount > MaxPrimitiveCount)
        Fail(D3DERR_INVALIDCALL, "DrawPrimitive: too many primitives");
    if (!stream_) Fail(D3DERR_INVALIDCALL, "DrawPrimitive: no vertex buffer set");
    if (primitiveCount == 0) {
        DoDraw(type, 0, nullptr, streamStride_, 0);
        return;
    }
    if (streamStride_ < FvfStride(fvf_))
        Fail(D3DERR_INVALIDCALL, "DrawPrimitive: the stride is smaller than the vertex");
    uint64_t vertexCount = VerticesForPrimitives(type, primitiveCount);
    // The end of the last vertex in bytes: start 10 with 2 listed triangles and a stride of 20
    // gives (10 + 6) * 20 = 320. It is worked out in 64 bits so that a large start vertex is not
    // cut short before the comparison.
    uint64_t end = (uint64_t(startVertex) + vertexCount) * streamStride_;
    if (end > stream_->Length())
        Fail(D3DERR_INVALIDCALL, "DrawPrimitive: the primitives read past the vertex buffer");
    TouchByDraw();
    DoDraw(type, primitiveCount, stream_->Data() + size_t(startVertex) * streamStride_,
           streamStride_, uint32_t(vertexCount));
}

std::shared_ptr<Texture> BasicDevice::CreateTexture(uint32_t width, uint32_t height,
                                                    uint32_t levels, uint32_t usage,
                                                    D3DFORMAT format, D3DPOOL pool) {
    if (width == 0 || height == 0 || width > MaxSize || height > MaxSize)
        Fail(D3DERR_INVALIDCALL, "CreateTexture: size " + std::to_string(width) + "x" +
                                     std::to_string(height) + " is not 1..4096");
    if (levels > 1) levels = 1;  // one level: nothing samples a mip chain
    // An unknown format becomes one with alpha, unlike the back buffer's, which becomes X8R8G8B8.
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        Fail(D3DERR_INVALIDCALL, "CreateTexture: format not supported");
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
        Fail(D3DERR_INVALIDCALL, "CreateTexture: unknown pool");
    return std::make_shared<Texture>(id_, width, height, format, usage, pool);
}

std::shared_ptr<VertexBuffer> BasicDevice::CreateVertexBuffer(uint32_t length, uint32_t,
                                                              uint32_t fvf, D3DPOOL) {
    // At most 64 << 20 = 67,108,864 bytes. Usage and pool are ignored.
    if (length == 0 || length > (64u << 20))
        Fail(D3DERR_INVALIDCALL, "CreateVertexBuffer: length out of range");
    return std::make_shared<VertexBuffer>(id_, length, fvf);
}

// Replaces the earlier callback; an empty one turns it off. Present calls it last, when the record
// of changes is already reset.
void BasicDevice::SetPresentCallback(std::function<void()> callback) {
    presentCallback_ = std::move(callback);
}

// Reads the whole buffer into an image of its own, so the presented image and the record of
// changes stay as they are. It may be called inside a scene.
Image BasicDevice::ReadBackBuffer() {
    Image image;
    DoReadBack(image);
    return image;
}

}  // namespace d3d8
