// The matching of one frame's draws against the last one's.

#include "gaugelib/DrawMatching.h"

#include <algorithm>
#include <cstring>

namespace VistrelFrame {

uint64_t Summary(const VistrelDraw& d) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t x) { h = (h ^ x) * 1099511628211ull; };
    mix(uint64_t(d.kind));
    mix(d.textureSerial);
    mix(d.textureGeneration);
    for (const d3d8::Matrix* m : {&d.world, &d.projection})
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                const float f = (*m)(r, c) == 0.0f ? 0.0f : (*m)(r, c);
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                mix(bits);
            }
    const auto* bytes = reinterpret_cast<const unsigned char*>(d.v);
    for (size_t k = 0; k < sizeof d.v; k += sizeof(uint32_t)) {
        uint32_t word = 0;
        std::memcpy(&word, bytes + k, std::min(sizeof word, sizeof d.v - k));
        mix(word);
    }
    return h;
}

DrawMatch MatchDraws(const std::vector<VistrelDraw>& now, const std::vector<VistrelDraw>& last) {
    DrawMatch match;
    std::vector<uint8_t>& nowChanged = match.nowChanged;
    std::vector<uint8_t>& lastChanged = match.lastChanged;
    nowChanged.assign(now.size(), 1);
    lastChanged.assign(last.size(), 1);
    size_t head = 0;
    while (head < now.size() && head < last.size() && now[head] == last[head]) {
        nowChanged[head] = lastChanged[head] = 0;
        ++head;
    }
    size_t tail = 0;
    while (tail < now.size() - head && tail < last.size() - head &&
           now[now.size() - 1 - tail] == last[last.size() - 1 - tail]) {
        nowChanged[now.size() - 1 - tail] = lastChanged[last.size() - 1 - tail] = 0;
        ++tail;
    }
    const size_t n = now.size() - head - tail, m = last.size() - head - tail;
    if (n == 0 || m == 0 || n * m > 1000000) return match;
    // The longest common subsequence of the middles. Draws are told apart by their summaries
    // first: most pairs differ, and a whole comparison of each pair would cost more than the rest.
    std::vector<uint64_t> hn(n), hl(m);
    for (size_t i = 0; i < n; ++i) hn[i] = Summary(now[head + i]);
    for (size_t j = 0; j < m; ++j) hl[j] = Summary(last[head + j]);
    auto same = [&](size_t i, size_t j) { return hn[i] == hl[j] && now[head + i] == last[head + j]; };
    std::vector<uint16_t> table((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return table[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            at(i, j) = same(i, j) ? uint16_t(at(i + 1, j + 1) + 1)
                                  : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (same(i, j)) {
            nowChanged[head + i] = lastChanged[head + j] = 0;
            ++i, ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

}  // namespace VistrelFrame
