#include "platform/d3d8/gl/GlTextures.h"

#include <mutex>
#include <unordered_map>

namespace d3d8::gl {

namespace {

// The texture objects that hold shared pixels (a picture that many textures of many gauges
// show), by their pixels and, for a picture on a sheet, the device: a texture object is uploaded
// once for all of them, as the context is the process's own, but a layer only for its device's
// pictures, as a device's sheets are its own (GlSheets.cpp).
struct SharedKey {
    const void* pixels;
    uint64_t device;  // 0 for a picture of a texture object of its own
    bool operator==(const SharedKey&) const = default;
};
struct SharedKeyHash {
    size_t operator()(const SharedKey& k) const {
        return std::hash<const void*>()(k.pixels) ^ std::hash<uint64_t>()(k.device) * 31;
    }
};
struct SharedUploads {
    std::mutex mutex;
    std::unordered_map<SharedKey, std::weak_ptr<GlTexture>, SharedKeyHash> byPixels;
};
SharedUploads& TheSharedUploads() {
    static SharedUploads s;
    return s;
}

// The pixels of textures taken since the last flush, still to go up (see SendUploads): the
// driver holds a write to a texture that a frame it was given may read until every frame it was
// given has been drawn, so written as the draw is queued, a changed label would hold the
// building of this gauge's frame until the rasteriser has drawn the last gauge's. Written when
// this frame goes to the driver, they hold it only there, the frame built beside the last one's
// drawing. A texture's own pixels are copied, as it may change again before then (pixels it
// shares never change); the copies are sent early once they pass kMostQueuedBytes, so a load
// that makes hundreds of labels before its first frame holds little more than their textures.
struct QueuedUpload {
    std::shared_ptr<GlTexture> holder;
    bool fresh = false;
    std::shared_ptr<const std::vector<D3DCOLOR>> pixels;
};
struct UploadQueue {
    std::vector<QueuedUpload> uploads;
    size_t copiedBytes = 0;
};
constexpr size_t kMostQueuedBytes = size_t(8) << 20;
// Only touched with the context current, on the thread that draws.
UploadQueue& TheUploadQueue() {
    static UploadQueue q;
    return q;
}

void SendUpload(const QueuedUpload& u) {
    const GlTexture& holder = *u.holder;
    const D3DCOLOR* p = u.pixels->data();
    glActiveTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // ARGB words are stored B, G, R, A; the shader swizzles them back.
    if (holder.sheet) {
        glBindTexture(GL_TEXTURE_2D_ARRAY, holder.sheet->id);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, GLint(holder.layer), GLsizei(holder.width),
                        GLsizei(holder.height), 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    } else {
        glBindTexture(GL_TEXTURE_2D, holder.id);
        // Storage of the one level: a texture given its pixels by glTexImage2D, with the
        // object's own filters left as they start (the draws filter through a sampler), is
        // given room for a whole chain of smaller levels too, a third more, never drawn. A
        // fresh upload is the first of a holder of its own, so its storage is made once.
        if (u.fresh) {
            glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, GLsizei(holder.width),
                           GLsizei(holder.height));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GLsizei(holder.width), GLsizei(holder.height),
                        GL_RGBA, GL_UNSIGNED_BYTE, p);
    }
}

void QueueUpload(const std::shared_ptr<GlTexture>& holder, bool fresh,
                 std::shared_ptr<const std::vector<D3DCOLOR>> shared, const D3DCOLOR* own) {
    UploadQueue& q = TheUploadQueue();
    QueuedUpload u{holder, fresh, std::move(shared)};
    if (!u.pixels) {
        const size_t n = size_t(holder->width) * holder->height;
        u.pixels = std::make_shared<const std::vector<D3DCOLOR>>(own, own + n);
        q.copiedBytes += n * sizeof(D3DCOLOR);
    }
    q.uploads.push_back(std::move(u));
    if (q.copiedBytes > kMostQueuedBytes) SendUploads();
}

}  // namespace

GlTexture::~GlTexture() {
    // No draw holds the layer any more (a queued one holds this): the next picture may have it.
    if (sheet) GiveBackLayer(*sheet, layer);
    DropTexture(id);
}

void Upload(Texture& t) {
    // Pixels another texture has uploaded already: its object serves this one too (it is
    // never written again while another holds it: see `fresh`).
    auto shared = t.SharedPixels();
    SharedUploads& su = TheSharedUploads();
    const bool onSheet = OnSheet(t.Width(), t.Height());
    const SharedKey key{shared.get(), onSheet ? t.DeviceId() : 0};
    if (shared) {
        std::lock_guard<std::mutex> lock(su.mutex);
        auto it = su.byPixels.find(key);
        if (it != su.byPixels.end()) {
            auto known = it->second.lock();
            if (known && known->pixels == shared && known->width == t.Width() &&
                known->height == t.Height()) {
                t.deviceData = std::move(known);
                t.deviceGeneration = t.Generation();
                return;
            }
        }
    }
    auto holder = std::static_pointer_cast<GlTexture>(t.deviceData);
    // t.deviceData and `holder` itself: no queued draw reads it, it may be written in place.
    bool fresh = !holder || holder.use_count() > 2 || (holder->sheet != nullptr) != onSheet;
    if (fresh) {
        holder = std::make_shared<GlTexture>();
        if (onSheet) {
            if (auto taken = TakeLayer(t.DeviceId(), t.Width(), t.Height())) {
                holder->sheet = std::move(taken->array);
                holder->layer = taken->layer;
            }
        }
        if (!holder->sheet) glGenTextures(1, &holder->id);
        t.deviceData = holder;
    }
    // Read, not written: pixels the texture shares stay shared.
    const Texture& pixels = t;
    const D3DCOLOR* p = pixels.Pixels();
    size_t n = size_t(t.Width()) * t.Height();
    // One pass over the texels for both: a label is uploaded again each time its text changes.
    bool uniform = n > 0, opaque = n > 0;
    for (size_t i = 0; i < n && (uniform || opaque); ++i) {
        uniform = uniform && p[i] == p[0];
        opaque = opaque && (p[i] >> 24) == 0xFF;
    }
    holder->uniform = uniform;
    holder->opaque = opaque;
    holder->pixels = shared;
    holder->width = t.Width();
    holder->height = t.Height();
    QueueUpload(holder, fresh, shared, p);
    if (shared) {
        std::lock_guard<std::mutex> lock(su.mutex);
        for (auto it = su.byPixels.begin(); it != su.byPixels.end();)
            it = it->second.expired() ? su.byPixels.erase(it) : std::next(it);
        su.byPixels[key] = holder;
    }
    t.deviceGeneration = t.Generation();
}

void SendUploads() {
    UploadQueue& q = TheUploadQueue();
    // Taken out first: a failed call leaves no half-sent queue behind.
    std::vector<QueuedUpload> uploads = std::exchange(q.uploads, {});
    q.copiedBytes = 0;
    for (const QueuedUpload& u : uploads) SendUpload(u);
}

}  // namespace d3d8::gl
