#pragma once
// How far apart two frames of one size are: the largest difference of any channel, and the
// first pixel where it lies, for tests that hold two ways of drawing to the same picture.

#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "platform/d3d8/D3D8Types.h"

namespace rendertest {

struct Worst {
    int diff = 0;
    int32_t x = 0, y = 0;
};

inline Worst WorstChannel(const d3d8::Image& a, const d3d8::Image& b) {
    Worst w;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
        int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        if (d > w.diff) {
            w.diff = d;
            w.x = int32_t((i / 4) % size_t(a.width));
            w.y = int32_t((i / 4) / size_t(a.width));
        }
    }
    return w;
}

inline std::ostream& operator<<(std::ostream& out, const Worst& w) {
    return out << w.diff << " at pixel (" << w.x << ", " << w.y << ")";
}

}  // namespace rendertest
