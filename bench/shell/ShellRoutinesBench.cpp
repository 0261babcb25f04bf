// The shell routines that run many times per display cycle or panel load: the readout rounding
// and dotted number text of the displays, and ini reads of a panel load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/NumberFormat.h"
#include "platform/win32/PrivateProfile.h"
#include "shell/clsIniRw.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace {

// A frame's worth of readout values: about 300 numbers of mixed size.
std::vector<float> FrameValues() {
    // The two factors add up to a step of 37.14, so the values run from -4000 at i = 0 to about
    // 7104.86 at i = 299, and the first 108 are negative.
    std::vector<float> v;
    for (int i = 0; i < 300; ++i) v.push_back(static_cast<float>(i * 37.123 - 4000.0 + i * 0.017));
    return v;
}

void BM_RoundAndDotTextOfAFrame(benchmark::State& state) {
    win32::NumberFormat::Scope comma(',', '.');
    const std::vector<float> values = FrameValues();
    for (auto _ : state) {
        size_t total = 0;
        for (float v : values) {
            float r = modClient::RoundToDecimals(v, 2);
            // Adding up the lengths gives every text a use, so the formatting cannot be dropped as
            // dead work.
            total += modMain::NumToDotText(r).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_RoundAndDotTextOfAFrame);

class IniFile {
  public:
    IniFile() {
        // The process id in the name keeps two runs at the same time from overwriting or deleting
        // each other's file.
        path_ = std::filesystem::temp_directory_path() /
                ("skyrend-bench-" + std::to_string(::getpid()) + ".ini");
        // The stream closes when the constructor returns, so the file is complete before the first
        // read. Binary mode keeps each \r\n as written.
        std::ofstream out(path_, std::ios::binary);
        for (int s = 0; s < 40; ++s) {
            out << "[Gauge" << s << "]\r\n";
            for (int k = 0; k < 25; ++k) out << "Key" << k << "=" << (s * 100 + k) * 0.25 << "\r\n";
        }
    }
    ~IniFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

void BM_HundredIniReads(benchmark::State& state) {
    IniFile file;
    win32::FlushPrivateProfileCache();
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < 100; ++i) {
            // The pairs of section and key repeat only after 200 steps, so the 100 reads all
            // differ and all exist in the file. For example, i = 99 reads Key24 of Gauge19, which
            // holds 1924 * 0.25 = 481.
            vb::Variant v = clsIniRw::ReadIniValue("Gauge" + std::to_string(i % 40),
                                                   "Key" + std::to_string(i % 25), file.Path());
            sum += v.ToDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_HundredIniReads);

}  // namespace

BENCHMARK_MAIN();
