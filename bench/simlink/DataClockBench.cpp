// One data-clock tick against the in-process server: the whole exchange (queue, one message,
// checked replies) and, for the full tick, the hand-over to the link thread and back, the
// decoding and the frame. The counters give the median per tick and its share of the 60 ms
// clock period.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/ManualLoop.h"
#include "platform/win32/MessageLoop.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/SimExchanges.h"
#include "simlink/modSkyrend.h"
#include "tools/simserver/SimServer.h"

namespace {

// The link thread posts each answer to the loop; the benchmark waits for it (blocking, not
// spinning, so that the wait takes no processor from the link thread) on a manual loop, whose
// clock moves only to reach the pauses of the start.
win32::ManualLoop& Loop() {
    static win32::ManualLoop loop;
    return loop;
}

void Settle() {
    win32::ManualLoop& loop = Loop();
    for (;;) {
        loop.DoEvents();
        if (simlink::Link().ExchangeInFlight()) {
            loop.WaitForPosted(10000);
            continue;
        }
        if (!modSkyrend::StartInProgress()) return;
        const auto next = loop.NextDue();
        if (!next) return;
        loop.Advance(*next > loop.Now() ? *next - loop.Now() : 0);
    }
}

struct Rig {
    std::string dir;
    std::unique_ptr<simserver::SimServer> server;
    win32::LoopScope scope{Loop()};

    explicit Rig(simserver::SimKind kind) {
        dir = (std::filesystem::temp_directory_path() / "simlink-bench-XXXXXX").string();
        if (!::mkdtemp(dir.data())) return;
        ::setenv("SKYREND_RUNTIME_DIR", dir.c_str(), 1);
        simserver::ServerOptions o;
        o.kind = kind;
        o.simCode = 2;  // no readiness wait
        server = std::make_unique<simserver::SimServer>(o);
        server->Start();
        server->SetValue<uint8_t>(0x0AEC, 2);
        simlink::Host().End = [] {};
        SimExchanges::Install();
        simlink::ResetLink();
        modSkyrend::StartSimLink();
        Settle();
        // The benchmark runs the ticks itself.
        Loop().KillTimer(simlink::Host().MainWindow, 0);
    }
    ~Rig() {
        simlink::ResetLink();
        server->Stop();
        std::filesystem::remove_all(dir);
    }
};

void Report(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::nth_element(us.begin(), us.begin() + us.size() / 2, us.end());
    const double median = us[us.size() / 2];
    state.counters["median_us"] = median;
    state.counters["share_of_60ms_pct"] = median / 60000.0 * 100.0;
}

template <typename F>
void Measure(benchmark::State& state, F&& f) {
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Report(state, us);
}

void BM_TickFs(benchmark::State& state) {
    Rig rig(simserver::SimKind::FS);
    Measure(state, [] {
        modSkyrend::SimTick();
        Settle();
    });
    benchmark::DoNotOptimize(FlightData().SimDataFrame.size());
}

void BM_TickXPlane(benchmark::State& state) {
    Rig rig(simserver::SimKind::XPlane);
    Measure(state, [] {
        modSkyrend::SimTick();
        Settle();
    });
    benchmark::DoNotOptimize(FlightData().SimDataFrame.size());
}

void BM_ExchangeFs(benchmark::State& state) {
    Rig rig(simserver::SimKind::FS);
    Measure(state, [] { simlink::Link().PeekAll(); });
}

void BM_ExchangeXPlane(benchmark::State& state) {
    Rig rig(simserver::SimKind::XPlane);
    Measure(state, [] { simlink::Link().PeekAllXPlane(); });
}

}  // namespace

BENCHMARK(BM_TickFs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TickXPlane)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExchangeFs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExchangeXPlane)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
