// Textures from image files, with the decode cache, the D3DX resampling filters and the colour
// key; empty textures; render-to-surface.

#include <stb/stb_image.h>
#include <sys/stat.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <list>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/d3d8/D3DX.h"

namespace d3d8 {

namespace {

struct PictureInfo {
    uint32_t width = 0, height = 0;
    bool hasAlpha = false;
};
struct Decoded : PictureInfo {
    std::shared_ptr<const std::vector<D3DCOLOR>> pixels;  // ARGB
};

// A file as the file system knows it: one picture reached by two spellings of its path (case,
// "..", links) is one file, decoded once.
struct FileStamp {
    int64_t size = -1;
    int64_t mtimeNs = 0;
    uint64_t device = 0, inode = 0;
    bool operator==(const FileStamp&) const = default;
};
using FileId = std::pair<uint64_t, uint64_t>;

// A decoded picture lives while a texture still has to make its pixels from it, and while it is
// among the last used (RecentDecodedLimit) until the panel's load that used it is over, or, used
// outside one, until the next frame is presented (PictureLoad, PicturesPresented): once its
// textures hold their pixels made (kept among the results, which a texture of the picture at a size
// made before takes as they are), the decoded copy of a file pays only for a texture of it at a new
// size, and a panel's gauges that show one picture load one after another. Its size is kept for as
// long as the file is unchanged.
struct DecodedEntry {
    FileStamp stamp;
    PictureInfo info;
    std::weak_ptr<const Decoded> image;
};

// File, size, filter, colour key, format.
using ResultKey = std::tuple<FileId, uint32_t, uint32_t, uint32_t, D3DCOLOR, D3DFORMAT>;
struct ResultEntry {
    FileStamp stamp;
    std::shared_ptr<const std::vector<D3DCOLOR>> pixels;
};

// The cache holds at most this many bytes of resampled pixels; past it the resampled results
// are dropped.
constexpr size_t ResultCacheLimit = size_t(256) << 20;
// The decoded pictures kept though nothing else holds them, the last used first: a few of the
// largest gauge pictures (1024 x 1024).
constexpr size_t RecentDecodedLimit = size_t(8) << 20;
// The largest picture decoded (8192 x 8192): gauge pictures are a few hundred pixels wide.
constexpr int64_t MaxDecodedPixels = int64_t(8192) * 8192;

struct Cache {
    std::mutex mutex;
    std::map<FileId, DecodedEntry> decoded;
    std::list<std::shared_ptr<const Decoded>> recent;  // the last used first
    size_t recentBytes = 0;
    std::map<ResultKey, ResultEntry> results;
    size_t resultBytes = 0;
    uint64_t decodeCount = 0;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

std::atomic<int> picturesLoading{0};

bool Stamp(const std::string& path, FileStamp& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    out.size = int64_t(st.st_size);
    out.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out.device = uint64_t(st.st_dev);
    out.inode = uint64_t(st.st_ino);
    return true;
}

std::shared_ptr<const Decoded> DecodeFile(const std::string& path, const FileStamp& stamp) {
    if (stamp.size <= 0 || stamp.size > int64_t(INT32_MAX))
        throw Error(D3DXERR_INVALIDDATA, "empty or oversized image file " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(D3DERR_NOTFOUND, "cannot read image file " + path);
    // Read in one go into a buffer that is not cleared first.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(stamp.size)]);
    in.read(reinterpret_cast<char*>(bytes.get()), stamp.size);
    const int length = int(in.gcount());
    if (length <= 0) throw Error(D3DXERR_INVALIDDATA, "empty image file " + path);
    int w = 0, h = 0, channels = 0;
    // Look at the header first: a damaged or hostile file must not make us allocate gigabytes.
    if (!stbi_info_from_memory(bytes.get(), length, &w, &h, &channels))
        throw Error(D3DXERR_INVALIDDATA, "not an image file: " + path);
    if (w <= 0 || h <= 0) throw Error(D3DXERR_INVALIDDATA, "image size out of range in " + path);
    if (w > 16384 || h > 16384 || int64_t(w) * h > MaxDecodedPixels)
        throw PictureTooLarge(w, h, "image size out of range in " + path);
    unsigned char* data = stbi_load_from_memory(bytes.get(), length, &w, &h, &channels, 4);
    if (!data) {
        throw Error(D3DXERR_INVALIDDATA, "cannot decode image file " + path + ": " +
                                             (stbi_failure_reason() ? stbi_failure_reason() : ""));
    }
    bytes.reset();
    auto d = std::make_shared<Decoded>();
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        stbi_image_free(data);
        throw Error(D3DXERR_INVALIDDATA, "image size out of range in " + path);
    }
    d->width = uint32_t(w);
    d->height = uint32_t(h);
    d->hasAlpha = channels == 2 || channels == 4;
    // R, G, B, A bytes to ARGB words. Sized first and written through a plain pointer: a
    // push_back per pixel costs a capacity check each, which dominates a picture's load in a
    // build without optimisation; clearing the words first costs one memset.
    const size_t n = size_t(w) * h;
    std::vector<D3DCOLOR> argb(n);
    D3DCOLOR* out = argb.data();
    for (const unsigned char* p = data; p != data + n * 4; p += 4)
        *out++ = (D3DCOLOR(p[3]) << 24) | (D3DCOLOR(p[0]) << 16) | (D3DCOLOR(p[1]) << 8) | p[2];
    d->pixels = std::make_shared<const std::vector<D3DCOLOR>>(std::move(argb));
    stbi_image_free(data);
    return d;
}

size_t Bytes(const Decoded& d) {
    return d.pixels->size() * sizeof(D3DCOLOR);
}

// Puts the picture first among the recent ones, and lets the oldest go past the limit (the last
// used always stays). The cache's mutex is held.
void KeepRecent(Cache& c, const std::shared_ptr<const Decoded>& image) {
    auto it = std::find(c.recent.begin(), c.recent.end(), image);
    if (it != c.recent.end()) {
        c.recent.splice(c.recent.begin(), c.recent, it);
        return;
    }
    c.recent.push_front(image);
    c.recentBytes += Bytes(*image);
    while (c.recentBytes > RecentDecodedLimit && c.recent.size() > 1) {
        c.recentBytes -= Bytes(*c.recent.back());
        c.recent.pop_back();
    }
}

std::shared_ptr<const Decoded> LoadDecoded(const std::string& path, FileStamp& stamp) {
    if (!Stamp(path, stamp)) throw Error(D3DERR_NOTFOUND, "image file not found: " + path);
    Cache& c = TheCache();
    const FileId id{stamp.device, stamp.inode};
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.decoded.find(id);
        if (it != c.decoded.end() && it->second.stamp == stamp) {
            if (auto image = it->second.image.lock()) {
                KeepRecent(c, image);
                return image;
            }
        }
    }
    auto image = DecodeFile(path, stamp);
    std::lock_guard<std::mutex> lock(c.mutex);
    c.decoded[id] = DecodedEntry{stamp, *image, image};
    KeepRecent(c, image);
    ++c.decodeCount;
    return image;
}

// The picture's size and alpha, decoded only when the file is new or changed.
PictureInfo ReadInfo(const std::string& path, FileStamp& stamp) {
    if (!Stamp(path, stamp)) throw Error(D3DERR_NOTFOUND, "image file not found: " + path);
    {
        Cache& c = TheCache();
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.decoded.find(FileId{stamp.device, stamp.inode});
        if (it != c.decoded.end() && it->second.stamp == stamp) return it->second.info;
    }
    return *LoadDecoded(path, stamp);
}

// One output sample: source indices and their weights (summing to 1).
struct Tap {
    std::vector<std::pair<uint32_t, float>> taps;
};

uint32_t WrapIndex(int64_t i, uint32_t n, bool mirror) {
    if (mirror) {
        int64_t period = 2 * int64_t(n);
        int64_t m = ((i % period) + period) % period;
        return uint32_t(m < int64_t(n) ? m : period - 1 - m);
    }
    return uint32_t(((i % int64_t(n)) + int64_t(n)) % int64_t(n));
}

std::vector<Tap> MakeTaps(uint32_t src, uint32_t dst, uint32_t filter, bool mirror) {
    std::vector<Tap> out(dst);
    double scale = double(src) / double(dst);
    for (uint32_t d = 0; d < dst; ++d) {
        auto& taps = out[d].taps;
        if (filter == D3DX_FILTER_POINT) {
            int64_t s = int64_t(std::floor((d + 0.5) * scale));
            taps.emplace_back(WrapIndex(s, src, mirror), 1.0f);
        } else if (filter == D3DX_FILTER_BOX) {
            // The source area the output pixel covers, each source pixel weighted by overlap.
            double a = d * scale, b = (d + 1) * scale;
            double total = 0;
            std::vector<std::pair<uint32_t, double>> w;
            for (int64_t s = int64_t(std::floor(a)); double(s) < b; ++s) {
                double lo = std::max(a, double(s)), hi = std::min(b, double(s + 1));
                if (hi > lo) {
                    w.emplace_back(WrapIndex(s, src, mirror), hi - lo);
                    total += hi - lo;
                }
            }
            for (auto& [i, x] : w) taps.emplace_back(i, float(x / total));
        } else {  // LINEAR, TRIANGLE: a tent as wide as a source pixel or an output pixel
            double centre = (d + 0.5) * scale - 0.5;
            double radius = std::max(1.0, scale);
            double total = 0;
            std::vector<std::pair<uint32_t, double>> w;
            for (int64_t s = int64_t(std::floor(centre - radius)) + 1; double(s) < centre + radius;
                 ++s) {
                double x = 1.0 - std::fabs(double(s) - centre) / radius;
                if (x > 0) {
                    w.emplace_back(WrapIndex(s, src, mirror), x);
                    total += x;
                }
            }
            if (w.empty()) {
                w.emplace_back(WrapIndex(int64_t(std::lround(centre)), src, mirror), 1.0);
                total = 1.0;
            }
            for (auto& [i, x] : w) taps.emplace_back(i, float(x / total));
        }
    }
    return out;
}

// The colour key (0: none) is applied to the source pixels as they are read, so a keyed
// picture is not copied first.
std::vector<D3DCOLOR> Resample(const std::vector<D3DCOLOR>& src, uint32_t sw, uint32_t sh,
                               uint32_t dw, uint32_t dh, uint32_t filterValue, D3DCOLOR colorKey) {
    auto keyed = [colorKey](D3DCOLOR c) { return colorKey != 0 && c == colorKey ? 0u : c; };
    uint32_t filter = filterValue & 0xFF;
    if (filterValue == D3DX_DEFAULT || filter == 0 || filter > D3DX_FILTER_BOX)
        filter = D3DX_FILTER_TRIANGLE;
    if (filter == D3DX_FILTER_NONE) {
        std::vector<D3DCOLOR> out(size_t(dw) * dh, 0u);  // what the picture does not reach is 0
        for (uint32_t y = 0; y < std::min(sh, dh); ++y)
            std::transform(src.begin() + size_t(y) * sw,
                           src.begin() + size_t(y) * sw + std::min(sw, dw),
                           out.begin() + size_t(y) * dw, keyed);
        return out;
    }
    if (sw == dw && sh == dh) {
        std::vector<D3DCOLOR> out;
        out.reserve(src.size());
        std::transform(src.begin(), src.end(), std::back_inserter(out), keyed);
        return out;
    }
    // Both passes write every value of their buffers once, in order: nothing is cleared first.
    std::vector<D3DCOLOR> out;
    out.reserve(size_t(dw) * dh);
    bool mirrorU = (filterValue & 0x10000) != 0, mirrorV = (filterValue & 0x20000) != 0;
    auto tx = MakeTaps(sw, dw, filter, mirrorU);
    auto ty = MakeTaps(sh, dh, filter, mirrorV);
    // Horizontal pass into floats, then vertical pass; channels are filtered straight (not
    // premultiplied), as D3DX filters them. The filtered source rows are held in a ring of as
    // many as one output row reads (and one more), each made when an output row first needs it:
    // a buffer of every filtered row would be the size of the picture four times over, its pages
    // touched once and thrown away.
    size_t ringRows = 1;
    for (const Tap& t : ty) ringRows = std::max(ringRows, t.taps.size() + 1);
    ringRows = std::min(ringRows, size_t(sh));
    std::unique_ptr<float[]> ring(new float[ringRows * dw * 4]);
    std::vector<int64_t> ringRow(ringRows, -1);   // the source row each slot holds
    std::vector<int64_t> ringUsed(ringRows, -1);  // the output row that last read it
    std::vector<const float*> rows;
    auto filtered = [&](uint32_t sy, int64_t y) -> const float* {
        size_t slot = ringRows;
        for (size_t k = 0; k < ringRows; ++k)
            if (ringRow[k] == int64_t(sy)) slot = k;
        if (slot == ringRows) {
            // The slot read longest ago, never one this output row reads.
            slot = 0;
            for (size_t k = 1; k < ringRows; ++k)
                if (ringUsed[k] < ringUsed[slot]) slot = k;
            float* m = &ring[slot * dw * 4];
            const D3DCOLOR* row = src.data() + size_t(sy) * sw;
            for (uint32_t x = 0; x < dw; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (auto& [i, w] : tx[x].taps) {
                    const D3DCOLOR c = keyed(row[i]);
                    acc[0] += w * float(c >> 24);
                    acc[1] += w * float((c >> 16) & 0xFF);
                    acc[2] += w * float((c >> 8) & 0xFF);
                    acc[3] += w * float(c & 0xFF);
                }
                std::copy_n(acc, 4, m + size_t(x) * 4);
            }
            ringRow[slot] = sy;
        }
        ringUsed[slot] = y;
        return &ring[slot * dw * 4];
    };
    for (uint32_t y = 0; y < dh; ++y) {
        rows.clear();
        for (auto& [i, w] : ty[y].taps) rows.push_back(filtered(i, y));
        for (uint32_t x = 0; x < dw; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t t = 0; t < rows.size(); ++t) {
                const float w = ty[y].taps[t].second;
                const float* m = rows[t] + size_t(x) * 4;
                for (int k = 0; k < 4; ++k) acc[k] += w * m[k];
            }
            // Rounded half away from zero into 0..255, as lround and a clamp give it: v + 0.5 is
            // exact in double, and its whole part is the rounding of a value not below 0. Four
            // calls of the library's lround per texel were a fifth of a cold panel load.
            auto b = [](float v) {
                const double d = double(v) + 0.5;
                return d < 1.0 ? D3DCOLOR(0) : d >= 255.0 ? D3DCOLOR(255) : D3DCOLOR(uint32_t(d));
            };
            out.push_back((b(acc[0]) << 24) | (b(acc[1]) << 16) | (b(acc[2]) << 8) | b(acc[3]));
        }
    }
    return out;
}

// The decoded pixels as a texture shows them unchanged: the texture holds the whole picture, so
// that the file's next texture finds it decoded.
std::shared_ptr<const std::vector<D3DCOLOR>> Shown(const std::shared_ptr<const Decoded>& d) {
    return {d, d->pixels.get()};
}

// Keeps pixels made for a picture at a size for its next textures. The cache's mutex is held.
void Remember(Cache& c, const ResultKey& key, const FileStamp& stamp,
              const std::shared_ptr<const std::vector<D3DCOLOR>>& pixels) {
    size_t bytes = pixels->size() * sizeof(D3DCOLOR);
    if (c.resultBytes + bytes > ResultCacheLimit) {
        c.results.clear();
        c.resultBytes = 0;
    }
    auto& slot = c.results[key];
    if (slot.pixels) c.resultBytes -= slot.pixels->size() * sizeof(D3DCOLOR);
    slot = ResultEntry{stamp, pixels};
    c.resultBytes += bytes;
}

uint32_t SizeOrDefault(uint32_t requested, uint32_t own) {
    return (requested == 0 || requested == D3DX_DEFAULT) ? own : requested;
}

}  // namespace

std::shared_ptr<Texture> CreateTexture(Device& device, uint32_t width, uint32_t height,
                                       uint32_t mipLevels, uint32_t usage, D3DFORMAT format,
                                       D3DPOOL pool) {
    if (width == 0 || width == D3DX_DEFAULT) width = 1;
    if (height == 0 || height == D3DX_DEFAULT) height = 1;
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    return device.CreateTexture(width, height, mipLevels, usage, format, pool);
}

ImageInfo GetImageInfoFromFile(const std::string& path) {
    FileStamp stamp;
    const PictureInfo d = ReadInfo(path, stamp);
    ImageInfo info;
    info.Width = d.width;
    info.Height = d.height;
    info.Format = d.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return info;
}

std::shared_ptr<Texture> CreateTextureFromFileEx(Device& device, const std::string& path,
                                                 uint32_t width, uint32_t height, uint32_t,
                                                 uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                                 uint32_t filter, uint32_t, D3DCOLOR colorKey,
                                                 ImageInfo* srcInfo) {
    FileStamp stamp;
    const PictureInfo info = ReadInfo(path, stamp);
    uint32_t w = SizeOrDefault(width, info.width);
    uint32_t h = SizeOrDefault(height, info.height);
    if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
    auto texture = device.CreateTexture(w, h, 1, usage, format, pool);
    if (srcInfo) {
        srcInfo->Width = info.width;
        srcInfo->Height = info.height;
        srcInfo->Depth = 1;
        srcInfo->MipLevels = 1;
        srcInfo->Format = info.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }

    // Every texture of one picture at one size shares the pixels, made once: the decoded ones
    // themselves where there is nothing to key, resample or make opaque.
    Cache& c = TheCache();
    auto keyOf = [&](const FileStamp& s) {
        return ResultKey{FileId{s.device, s.inode}, w, h, filter, colorKey, format};
    };
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        auto it = c.results.find(keyOf(stamp));
        if (it != c.results.end() && it->second.stamp == stamp) {
            texture->SharePixels(it->second.pixels);
            return texture;
        }
    }
    auto decoded = LoadDecoded(path, stamp);
    const ResultKey key = keyOf(stamp);
    const bool resample = w != decoded->width || h != decoded->height;
    const bool opaque = format == D3DFMT_X8R8G8B8;
    if (colorKey == 0 && !resample && !opaque) {
        auto pixels = Shown(decoded);
        std::lock_guard<std::mutex> lock(c.mutex);
        Remember(c, key, stamp, pixels);
        texture->SharePixels(std::move(pixels));
        return texture;
    }
    // Keyed, resampled or made opaque when first read: a texture loaded and never drawn costs no
    // pass over its pixels, and one drawn costs it then, once per picture and size.
    texture->SharePixelsWhenRead([decoded, key, stamp, resample, opaque, filter, colorKey] {
        Cache& c = TheCache();
        {
            std::lock_guard<std::mutex> lock(c.mutex);
            auto it = c.results.find(key);
            if (it != c.results.end() && it->second.stamp == stamp) return it->second.pixels;
        }
        const uint32_t w = std::get<1>(key), h = std::get<2>(key);
        // A picture at its own size with no pixel of the key colour keys to itself: its decoded
        // pixels serve, not a copy of them (most pictures hold no pixel of the key).
        const std::vector<D3DCOLOR>& own = *decoded->pixels;
        std::shared_ptr<const std::vector<D3DCOLOR>> made;
        if (!resample && !opaque && std::find(own.begin(), own.end(), colorKey) == own.end()) {
            made = Shown(decoded);
        } else {
            std::vector<D3DCOLOR> out =
                resample ? Resample(own, decoded->width, decoded->height, w, h, filter, colorKey)
                         : Resample(own, w, h, w, h, D3DX_FILTER_POINT, colorKey);
            if (opaque)
                for (auto& p : out) p |= 0xFF000000u;
            made = std::make_shared<const std::vector<D3DCOLOR>>(std::move(out));
        }
        std::lock_guard<std::mutex> lock(c.mutex);
        Remember(c, key, stamp, made);
        return made;
    });
    return texture;
}

std::shared_ptr<Texture> CreateTextureFromFile(Device& device, const std::string& path) {
    return CreateTextureFromFileEx(device, path, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                   D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0);
}

void ReleaseDecodedPictures() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.recent.clear();
    c.recentBytes = 0;
}

PictureLoad::PictureLoad() {
    ++picturesLoading;
}

PictureLoad::~PictureLoad() {
    if (--picturesLoading != 0) return;
    ReleaseDecodedPictures();
#if defined(__GLIBC__)
    // The heap keeps what is freed for the next buffers (EglContext.cpp); a load's decoded
    // files and their resampling are not followed by more of their kind, so its free pages go.
    malloc_trim(0);
#endif
}

void PicturesPresented() {
    if (picturesLoading == 0) ReleaseDecodedPictures();
}

uint64_t ImageDecodeCount() {
    std::lock_guard<std::mutex> lock(TheCache().mutex);
    return TheCache().decodeCount;
}

void ClearImageCache() {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.decoded.clear();
    c.recent.clear();
    c.recentBytes = 0;
    c.results.clear();
    c.resultBytes = 0;
    c.decodeCount = 0;
}

RenderToSurface::RenderToSurface(Device& device, uint32_t width, uint32_t height, D3DFORMAT format,
                                 bool depthStencil, D3DFORMAT)
    : device_(device), width_(width), height_(height) {
    if (width == 0 || height == 0)
        throw Error(D3DERR_INVALIDCALL, "CreateRenderToSurface: empty size");
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_UNKNOWN)
        throw Error(D3DERR_INVALIDCALL, "CreateRenderToSurface: format not supported");
    if (depthStencil)
        throw Error(D3DERR_NOTAVAILABLE, "CreateRenderToSurface: no depth buffer for surfaces");
}

RenderToSurface::~RenderToSurface() {
    if (active_) {
        try {
            EndScene();
        } catch (const Error&) {
            // A destructor cannot report; the device keeps whatever target it could restore.
        }
    }
}

void RenderToSurface::BeginScene(Surface* surface, const Viewport* viewport) {
    if (active_) throw Error(D3DERR_INVALIDCALL, "RenderToSurface::BeginScene: already begun");
    if (!surface) throw Error(D3DERR_INVALIDCALL, "RenderToSurface::BeginScene: no surface");
    if (surface->Width() != width_ || surface->Height() != height_)
        throw Error(D3DERR_INVALIDCALL,
                    "RenderToSurface::BeginScene: the surface is not the size it was made for");
    Surface* old = device_.GetRenderTarget();
    savedTarget_ = old ? std::make_shared<Surface>(old->TexturePtr()) : nullptr;
    savedViewport_ = device_.GetViewport();
    device_.SetRenderTarget(surface);
    surface_ = std::make_shared<Surface>(surface->TexturePtr());
    active_ = true;
    if (viewport) device_.SetViewport(*viewport);
}

void RenderToSurface::EndScene() {
    if (!active_) throw Error(D3DERR_INVALIDCALL, "RenderToSurface::EndScene: not begun");
    active_ = false;
    surface_->GetTexture().MarkDirty();
    surface_.reset();
    device_.SetRenderTarget(savedTarget_.get());
    savedTarget_.reset();
    device_.SetViewport(savedViewport_);
}

std::unique_ptr<RenderToSurface> CreateRenderToSurface(Device& device, uint32_t width,
                                                       uint32_t height, D3DFORMAT format,
                                                       bool depthStencil, D3DFORMAT depthFormat) {
    return std::make_unique<RenderToSurface>(device, width, height, format, depthStencil,
                                             depthFormat);
}

}  // namespace d3d8
