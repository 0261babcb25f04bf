#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win32/PrivateProfile.h"

namespace {

// A panel-sized file: 40 sections of 25 keys, and the 100 reads a panel load makes of it
// (spread over the sections, some missing, names in another case than the file's).
struct PanelFile {
    PanelFile() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "win32-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl : std::string("/tmp");
        path = dir + "/Panel1.ini";
        std::ofstream out(path, std::ios::binary);
        out << "; panel\r\n";
        for (int s = 0; s < 40; ++s) {
            out << "[Gauge" << s << "]\r\n";
            for (int k = 0; k < 25; ++k) out << "Key" << k << " = " << (s * 100 + k) << ".5\r\n";
            out << "\r\n";
        }
        for (int i = 0; i < 100; ++i) {
            sections.push_back("GAUGE" + std::to_string((i * 7) % 40));
            keys.push_back(i % 10 == 9 ? "Missing" : "key" + std::to_string((i * 3) % 25));
        }
    }
    ~PanelFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        std::filesystem::remove(dir, ec);
    }
    std::string dir, path;
    std::vector<std::string> sections, keys;
};

PanelFile& File() {
    static PanelFile f;
    return f;
}

void ReadHundredKeys(benchmark::State& state, bool cold) {
    PanelFile& f = File();
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.keys.size(); ++i) {
            if (cold) win32::FlushPrivateProfileCache();
            benchmark::DoNotOptimize(
                win32::GetPrivateProfileString(f.sections[i], f.keys[i], "", f.path));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.keys.size()));
}

// Every read parses the file again (what a reader without a cache pays).
void BM_Read100KeysCold(benchmark::State& state) {
    ReadHundredKeys(state, true);
}
// Reads served from the parsed copy, checked against the file's stamp each time.
void BM_Read100KeysCached(benchmark::State& state) {
    ReadHundredKeys(state, false);
}

BENCHMARK(BM_Read100KeysCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read100KeysCached)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
