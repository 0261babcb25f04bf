#pragma once

// Shared pieces of the decoder tests: a raw offset space as the simulator holds it, the read
// sets filled from it as the link would fill them, and the frame split into its tokens.

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/NumberFormat.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimDataFrame.h"
#include "simlink/modFSDecode.h"
#include "simlink/modFSRead.h"
#include "simlink/modXPlaneDecode.h"
#include "simlink/modXPlaneRead.h"

namespace decodetest {

// One raw value at an IPC offset: `size` bytes of `value`, least significant first.
struct Poke {
    int32_t offset;
    uint64_t value;
    int size;
};

// A double at an offset.
inline Poke Dbl(int32_t offset, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return {offset, bits, 8};
}
inline Poke B(int32_t offset, uint64_t v) {
    return {offset, v, 1};
}
inline Poke W(int32_t offset, uint64_t v) {
    return {offset, v, 2};
}
inline Poke L(int32_t offset, uint64_t v) {
    return {offset, v, 4};
}

class RawSpace {
  public:
    RawSpace() : bytes_(0x10000, 0) {}
    void Put(const Poke& p) {
        for (int i = 0; i < p.size; ++i)
            bytes_[static_cast<size_t>(p.offset + i)] = static_cast<uint8_t>(p.value >> (8 * i));
    }
    void Put(const std::vector<Poke>& pokes) {
        for (const Poke& p : pokes) Put(p);
    }
    void PutText(int32_t offset, const std::string& s) {
        std::memcpy(&bytes_[static_cast<size_t>(offset)], s.data(), s.size());
    }
    // Serves one read as the module does: the bytes at the offset, copied in request order.
    void Read(int32_t offset, int32_t count, void* dest) const {
        std::memcpy(dest, &bytes_[static_cast<size_t>(offset)], static_cast<size_t>(count));
    }

  private:
    std::vector<uint8_t> bytes_;
};

// The frame split at single blanks; the separator after the last token ends it.
inline std::vector<std::string> Tokens(const std::string& frame) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : frame) {
        if (c == ' ') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// Positions in a frame with `blocks` engine blocks (1-based frame indices).
inline int EngineIndex(int engine, int k) {
    return SimDataFrame::EngineFieldIndex(engine, k);
}
inline int TailIndex(int blocks, int t) {
    return 44 + 34 * blocks + t;
}

// A decoding context on a fresh set of globals: the values the link start sets, as for FSX.
struct Decoder {
    FlightDataGlobals g;
    RawSpace space;

    explicit Decoder(int16_t simCode = 8) { g.SimVersionCode = simCode; }

    void RunFs() {
        modFSRead::QueueReadSet(g.Fs, 0x07CC,
                                [&](int32_t o, int32_t n, void* d) { space.Read(o, n, d); });
        modFSDecode::Decode(g);
    }
    void RunXPlane(modXPlaneDecode::TimeOfDay now = {12, 34, 56}) {
        modXPlaneRead::QueueReadSet(g.Xp, g.Fs, 0x07CC,
                                    [&](int32_t o, int32_t n, void* d) { space.Read(o, n, d); });
        modXPlaneDecode::Decode(g, now);
    }
    std::vector<std::string> Frame() const { return Tokens(g.SimDataFrame); }
    // Token at a 1-based frame index.
    std::string At(int index) const {
        auto t = Frame();
        return index >= 1 && index <= static_cast<int>(t.size()) ? t[index - 1] : "<none>";
    }
};

// An expected token written with "." as decimal separator, as the frame writes it in a locale
// with decimal separator `sep`.
inline std::string InLocale(std::string token, char sep) {
    for (char& c : token)
        if (c == '.') c = sep;
    return token;
}

// What a read set asked for: one entry per request.
struct Recorded {
    int32_t offset;
    int32_t count;
    const uint8_t* dest;
};

// The byte range of every buffer a read set may write.
template <class... Arrays>
std::vector<std::pair<const uint8_t*, const uint8_t*>> Ranges(const Arrays&... a) {
    return {{reinterpret_cast<const uint8_t*>(a.data()),
             reinterpret_cast<const uint8_t*>(a.data() + a.size())}...};
}

inline bool InsideOneOf(const std::vector<std::pair<const uint8_t*, const uint8_t*>>& ranges,
                        const Recorded& r) {
    for (auto [lo, hi] : ranges)
        if (r.dest >= lo && r.dest + r.count <= hi) return true;
    return false;
}

// A pattern that gives every offset its own byte.
inline uint8_t Pattern(int32_t o) {
    return static_cast<uint8_t>(o * 7 + (o >> 8) + 3);
}

inline void FillPattern(RawSpace& s) {
    for (int32_t o = 0; o < 0x10000; ++o) s.Put(B(o, Pattern(o)));
}

template <class T>
T At(int32_t o) {
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = Pattern(o + static_cast<int32_t>(i));
    T v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// One request of a link's read set, and what its bytes land in: a double's bits or a block of
// single bytes, rather than the longs and words the X-Plane plug-in writes its no-value long in.
struct ReadRequest {
    int32_t offset, count;
    bool doubles, bytes;
};
inline std::vector<ReadRequest> ReadSetRequests(bool xplane) {
    FlightDataGlobals g;
    auto within = [](const void* p, const auto& a) {
        const auto* b = reinterpret_cast<const uint8_t*>(&a);
        const auto* q = static_cast<const uint8_t*>(p);
        return q >= b && q < b + sizeof a;
    };
    std::vector<ReadRequest> out;
    auto record = [&](int32_t o, int32_t n, void* d) {
        out.push_back({o, n,
                       within(d, g.Fs.SimDoubles) || within(d, g.Fs.EngineDoubles) ||
                           within(d, g.Xp.XpEngineDouble),
                       within(d, g.Fs.Block3100) || within(d, g.Fs.Block3366)});
    };
    if (xplane)
        modXPlaneRead::QueueReadSet(g.Xp, g.Fs, 0x07CC, record);
    else
        modFSRead::QueueReadSet(g.Fs, 0x07CC, record);
    return out;
}

// What one link's frame of the scripted flight (two engine blocks) gives and the other's does
// not, so that no instrument can read it alike on both: the X-Plane link gives no DME distances
// and speeds (fields 33 to 36), no first officer's altimeter setting (slot 89), takes the clock
// from the PC (slots 145 to 147), and gives no ADF 2 ident, GPS switch or autobrake (slots 205
// to 207); the FS link never fills the right flaps (slot 140).
inline bool OneLinkOnly(int32_t index) {
    if (index >= 33 && index <= 36) return true;
    if (index <= 44 || SimDataFrame::InEngineBlocks(index, 2)) return false;
    const int32_t slot = SimDataFrame::TailSlot(index, 2);
    return slot == 89 || slot == 140 || (slot >= 145 && slot <= 147) || (slot >= 205 && slot <= 207);
}

// One tick of a link of either kind: the read set served from a simulator stand-in's offset
// space (FS or X-Plane), decoded into `g`'s frame; the X-Plane tick takes its clock from
// `seconds` of the day.
template <class Space>
void DecodeTick(const Space& space, bool xplane, FlightDataGlobals& g, int seconds = 0) {
    auto read = [&](int32_t o, int32_t n, void* d) {
        space.Read(static_cast<uint32_t>(o), d, static_cast<size_t>(n));
    };
    if (!xplane) {
        modFSRead::QueueReadSet(g.Fs, 0x07CC, read);
        modFSDecode::Decode(g);
    } else {
        modXPlaneRead::QueueReadSet(g.Xp, g.Fs, 0x07CC, read);
        modXPlaneDecode::Decode(g, {seconds / 3600, seconds / 60 % 60, seconds % 60});
    }
}

}  // namespace decodetest
