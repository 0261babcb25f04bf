/*
 * Times the conversions between numbers and text in both directions over one fixed set of 300
 * numbers. The set is built once and shared, so the results of the four benchmarks can be
 * compared. Two of them turn the numbers into text, and the other two parse texts made from the
 * same numbers before their timing starts.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/vb/Conversions.h"

namespace {

// A flight-data frame's worth of numbers: 300 values, two in three Singles, of the magnitudes a
// frame carries (positions, altitudes, small rates, whole counts, frequencies).
struct FrameNumbers {
    std::vector<float> singles;
    std::vector<double> doubles;
    FrameNumbers() {
        for (int k = 0; k < 300; ++k) {
            // The exponent cycles from -2 to 4, and the sine varies the sign and the digits. Every
            // fifth value becomes a whole number: k = 10 gives sin(7) * 10 = 6.57, stored as the
            // Single 657.
            double base = std::sin(k * 0.7) * std::pow(10.0, (k % 7) - 2);
            if (k % 5 == 0) base = std::round(base * 100);
            if (k % 3 == 2)
                doubles.push_back(base * 1.000123456789);
            else
                singles.push_back(static_cast<float>(base));
        }
    }
};

const FrameNumbers& Numbers() {
    static const FrameNumbers n;
    return n;
}

void BM_CStrFrame(benchmark::State& state) {
    const FrameNumbers& n = Numbers();
    std::string frame;
    for (auto _ : state) {
        // Clearing normally keeps the string's capacity, so later passes measure the appending and
        // not the growth of the buffer.
        frame.clear();
        for (float f : n.singles) {
            vb::AppendCStr(frame, f);
            frame.push_back(' ');
        }
        for (double d : n.doubles) {
            vb::AppendCStr(frame, d);
            frame.push_back(' ');
        }
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_CStrFrame);

void BM_CStrStringsFrame(benchmark::State& state) {
    const FrameNumbers& n = Numbers();
    for (auto _ : state) {
        // Here each number gets a string of its own, so the cost of creating it is part of the
        // time, unlike in BM_CStrFrame.
        for (float f : n.singles) benchmark::DoNotOptimize(vb::CStr(f));
        for (double d : n.doubles) benchmark::DoNotOptimize(vb::CStr(d));
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_CStrStringsFrame);

std::vector<std::string> FrameTexts() {
    std::vector<std::string> texts;
    const FrameNumbers& n = Numbers();
    for (float f : n.singles) texts.push_back(vb::CStr(f));
    for (double d : n.doubles) texts.push_back(vb::CStr(d));
    return texts;
}

void BM_ValFrame(benchmark::State& state) {
    std::vector<std::string> texts = FrameTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& t : texts) sum += vb::Val(t);
        benchmark::DoNotOptimize(sum);
    }
    // The 300 is 200 Singles plus 100 Doubles and has to follow the loop count in FrameNumbers.
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_ValFrame);

void BM_CDblFrame(benchmark::State& state) {
    std::vector<std::string> texts = FrameTexts();
    for (auto _ : state) {
        double sum = 0;
        for (const auto& t : texts) sum += vb::CDbl(t);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_CDblFrame);

}  // namespace

BENCHMARK_MAIN();
