// The control's display-cycle input and the gauge file load a panel does per 3D gauge.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gaugelib/UserVistrel.h"
#include "platform/win32/PrivateProfile.h"

namespace {

void SetUpNeedle(UserVistrel& c) {
    c.Scales(1);
    c.Needles(1);
    c.NeedleID(0);
    c.NeedleDigital(true);
    c.NeedleSmoothing(true);
}

// 10,000 needle values through the typed member.
void BM_NeedleValueTyped(benchmark::State& state) {
    UserVistrel c;
    SetUpNeedle(c);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) c.NeedleValue(i * 0.01);
        benchmark::DoNotOptimize(c.NeedleValue());
    }
}
BENCHMARK(BM_NeedleValueTyped)->Unit(benchmark::kMillisecond);

// The same through the automation layer by dispatch id, as the panel drives its gauges.
void BM_NeedleValueById(benchmark::State& state) {
    UserVistrel c;
    SetUpNeedle(c);
    int32_t id = *UserVistrel::DispIdOfName("NeedleValue");
    std::vector<vb::Variant> args(1);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            args[0] = vb::Variant(i * 0.01);
            c.Invoke(id, InvokeKind::Let, args);
        }
        benchmark::DoNotOptimize(c.NeedleValue());
    }
}
BENCHMARK(BM_NeedleValueById)->Unit(benchmark::kMillisecond);

// A 40-section gauge: 8 rings with 12 labels each, 8 needles, 8 captions, 4 scales, 4 annulars,
// 2 fonts, a hub, and the five fixed sections.
struct GaugeOnDisk {
    std::filesystem::path root;
    GaugeOnDisk() {
        root = std::filesystem::temp_directory_path() /
               ("vistrel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Cockpits" / "Bench");
        UserVistrel c;
        Prepare(c);
        c.QuadSize(2);
        c.GaugeFieldOfView(45);
        for (int i = 0; i < 4; ++i) c.AddScale(vb::Variant(int16_t{1}));
        for (int i = 0; i < 2; ++i) c.AddFont(vb::Variant(int16_t{1}));
        for (int i = 0; i < 4; ++i) c.AddAnnular(vb::Variant(int16_t{1}));
        c.AddHub(vb::Variant(int16_t{1}));
        for (int i = 0; i < 8; ++i) {
            c.AddTic(vb::Variant(int16_t{1}));
            c.TicLabelRepeat(1);
            c.TicLabels(12);
            for (int j = 0; j < 12; ++j)
                c.LabelValue(vb::Variant(int16_t(j)), std::to_string(j * 10));
            c.AddNeedle(vb::Variant(int16_t{1}));
            c.AddCaption(vb::Variant(int16_t{1}));
        }
        c.WriteIniFile("Gauge40", true);
    }
    ~GaugeOnDisk() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Prepare(UserVistrel& c) const {
        c.AvionelPath(root.string());
        c.CockpitPath("Cockpits\\Bench");
    }
};

void BM_ReadIniFile40Sections(benchmark::State& state) {
    GaugeOnDisk gauge;
    for (auto _ : state) {
        UserVistrel c;
        gauge.Prepare(c);
        c.ReadIniFile("Gauge40");
        benchmark::DoNotOptimize(c.tics());
    }
}
BENCHMARK(BM_ReadIniFile40Sections)->Unit(benchmark::kMillisecond);

// The same with the file read from disk each time (a panel loading many different gauges).
void BM_ReadIniFile40SectionsCold(benchmark::State& state) {
    GaugeOnDisk gauge;
    for (auto _ : state) {
        win32::FlushPrivateProfileCache();
        UserVistrel c;
        gauge.Prepare(c);
        c.ReadIniFile("Gauge40");
        benchmark::DoNotOptimize(c.tics());
    }
}
BENCHMARK(BM_ReadIniFile40SectionsCold)->Unit(benchmark::kMillisecond);

void BM_WriteIniFile40Sections(benchmark::State& state) {
    GaugeOnDisk gauge;
    UserVistrel c;
    gauge.Prepare(c);
    c.ReadIniFile("Gauge40");
    for (auto _ : state) benchmark::DoNotOptimize(c.WriteIniFile("Copy40", true));
}
BENCHMARK(BM_WriteIniFile40Sections)->Unit(benchmark::kMillisecond);

// The panel program's save: every group in turn into the gauge's existing file.
void BM_WriteIniSectionEveryGroup(benchmark::State& state) {
    GaugeOnDisk gauge;
    UserVistrel c;
    gauge.Prepare(c);
    c.ReadIniFile("Gauge40");
    std::string path = gauge.root.string() + "\\Cockpits\\Bench\\Gauge40.ini";
    const char* groups[] = {"Meta",  "Panel", "Annulars", "Back",    "Bugs",   "Captions", "Fonts",
                            "Frame", "Hubs",  "Icons",    "Needles", "Scales", "Tics"};
    for (auto _ : state) {
        c.GaugeName(c.GaugeName() == "A" ? "B" : "A");
        for (const char* g : groups) c.WriteIniSection(g, path);
    }
}
BENCHMARK(BM_WriteIniSectionEveryGroup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
