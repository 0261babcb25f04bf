// The matching of one frame's draws against the last one's.

#include "gaugelib/DrawMatching.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace VistrelFrame {

namespace {

// Pairs of draws compared in a matching, at most.
constexpr size_t kMostCompared = 1000000;

}  // namespace

uint64_t Summary(const VistrelDraw& d) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ uint64_t(d.kind);
    auto mix = [&h](uint64_t x) {
        h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
    };
    mix(d.textureSerial);
    mix(d.textureGeneration);
    // The transforms' translation and scale: enough to tell most draws apart, the rest of them
    // left to the whole comparison.
    for (const d3d8::Matrix* m : {&d.world, &d.projection})
        for (const auto& [r, c] : {std::pair{0, 0}, {1, 1}, {3, 0}, {3, 1}}) {
            const float f = (*m)(r, c) == 0.0f ? 0.0f : (*m)(r, c);
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            mix(bits);
        }
    static_assert(sizeof d.v % sizeof(uint64_t) == 0);
    const auto* bytes = reinterpret_cast<const unsigned char*>(d.v);
    for (size_t k = 0; k < sizeof d.v; k += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + k, sizeof word);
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
    if (n == 0 || m == 0) return match;
    // The longest common subsequence of the middles, from the pairs of equal draws alone (Hunt
    // and Szymanski): a draw of this frame matches few of the last one's, so the pairs are about
    // as many as the draws, where a table of every pair would cost their product. Draws are told
    // apart by their summaries first, and compared whole only where those agree.
    std::vector<std::pair<uint64_t, uint32_t>> lastBySummary(m);
    for (size_t j = 0; j < m; ++j) lastBySummary[j] = {Summary(last[head + j]), uint32_t(j)};
    std::sort(lastBySummary.begin(), lastBySummary.end());
    // For each length of a common subsequence, the pair that ends the one found so far with the
    // smallest index into the last frame; each pair with the one before it in its subsequence.
    struct Pair {
        uint32_t i, j, before;
    };
    constexpr uint32_t kNone = ~0u;
    std::vector<Pair> pairs;
    std::vector<uint32_t> ends;  // indices into pairs
    size_t compared = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t h = Summary(now[head + i]);
        auto first = std::lower_bound(lastBySummary.begin(), lastBySummary.end(),
                                      std::pair<uint64_t, uint32_t>{h, 0});
        auto end = first;
        while (end != lastBySummary.end() && end->first == h) ++end;
        // The last frame's draws equal to this one, from the latest back, so that this draw
        // ends at most one subsequence.
        for (auto at = end; at != first;) {
            const uint32_t j = (--at)->second;
            // Draws repeated many times over would make the pairs many: nothing is matched
            // then.
            if (++compared > kMostCompared) {
                std::fill(nowChanged.begin() + ptrdiff_t(head), nowChanged.end() - ptrdiff_t(tail), 1);
                std::fill(lastChanged.begin() + ptrdiff_t(head), lastChanged.end() - ptrdiff_t(tail), 1);
                return match;
            }
            if (!(now[head + i] == last[head + j])) continue;
            const auto k = size_t(std::lower_bound(ends.begin(), ends.end(), j,
                                                   [&](uint32_t p, uint32_t jj) {
                                                       return pairs[p].j < jj;
                                                   }) -
                                  ends.begin());
            pairs.push_back({uint32_t(i), j, k == 0 ? kNone : ends[k - 1]});
            if (k == ends.size())
                ends.push_back(uint32_t(pairs.size() - 1));
            else
                ends[k] = uint32_t(pairs.size() - 1);
        }
    }
    for (uint32_t p = ends.empty() ? kNone : ends.back(); p != kNone; p = pairs[p].before)
        nowChanged[head + pairs[p].i] = lastChanged[head + pairs[p].j] = 0;
    return match;
}

}  // namespace VistrelFrame
