// The first frame of a fresh process, at 512 pixels square:
//
//   ColdFirstFrame/Gauge   the gauge path: the sample airspeed gauge read, set up, rendered and
//                          read back, as gaugeshot draws it (cold_gauge_frame)
//   ColdFirstFrame/Egl     a bare EGL program drawing one textured, blended frame of the same
//                          size and reading it back (cold_egl_frame)
//   ColdPair               the gauge path and the bare program drawing what the gauge's first
//                          frame draws (its textures at their sizes, its quads where it draws
//                          them, as cold_gauge_frame lists them), one of each per iteration;
//                          `ratio` is the gauge path's time over the bare program's
//
// Each program is started anew per iteration (its start, the rasteriser's set-up and its exit
// included). Run with LP_NUM_THREADS=2 and taskset -c 0,1 for the figures of a two-thread
// software rasteriser.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string kPixels = "512";

// Runs the program to its end; its wall time in seconds, or a negative number when it failed.
double Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The two programs lie in cold/ beside this one, so a copied build folder runs its own.
std::string Beside(const char* name) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "cold" / name).string();
}

const std::vector<std::string> kGauge = {Beside("cold_gauge_frame"), SKYREND_SOURCE_DIR "/data",
                                         kPixels};
const std::vector<std::string> kEgl = {Beside("cold_egl_frame"), kPixels};

void BM_ColdFirstFrame(benchmark::State& state, const std::vector<std::string>* program) {
    for (auto _ : state) {
        double t = Run(*program);
        if (t < 0) {
            state.SkipWithError(("the program failed: " + (*program)[0]).c_str());
            return;
        }
        state.SetIterationTime(t);
    }
}
BENCHMARK_CAPTURE(BM_ColdFirstFrame, Gauge, &kGauge)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColdFirstFrame, Egl, &kEgl)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// One of each in turn, so a change in the machine's load falls on both alike.
void BM_ColdPair(benchmark::State& state) {
    const std::string list = (std::filesystem::temp_directory_path() /
                              ("skyrend-cold-frame-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    std::vector<std::string> lister = kGauge;
    lister.push_back(list);
    const std::vector<std::string> same = {kEgl[0], kPixels, list};
    if (Run(lister) < 0) {
        state.SkipWithError("cold_gauge_frame could not list its frame");
        return;
    }
    double gauge = 0, egl = 0;
    for (auto _ : state) {
        double g = Run(kGauge), e = Run(same);
        if (g < 0 || e < 0) {
            state.SkipWithError("a cold program failed");
            return;
        }
        gauge += g;
        egl += e;
        state.SetIterationTime(g + e);
    }
    state.counters["gauge_ms"] = 1000 * gauge / double(state.iterations());
    state.counters["egl_ms"] = 1000 * egl / double(state.iterations());
    state.counters["ratio"] = gauge / egl;
    std::error_code ec;
    std::filesystem::remove(list, ec);
}
BENCHMARK(BM_ColdPair)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
