// Decode and frame build of one data-clock tick from a fixed snapshot of the scripted flight,
// FS and X-Plane, with two and four engines.

#include <benchmark/benchmark.h>

#include "platform/win32/NumberFormat.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/modFSDecode.h"
#include "simlink/modFSRead.h"
#include "simlink/modXPlaneDecode.h"
#include "simlink/modXPlaneRead.h"
#include "tools/simserver/ScriptedFlight.h"

namespace {

// The scripted flight in cruise, as the module serves it.
simserver::OffsetSpace Snapshot(simserver::SimKind kind, int engines) {
    simserver::OffsetSpace space(kind);
    simserver::ScriptedFlight flight(kind);
    flight.Update(600, space);
    space.SetU8(0x0AEC, static_cast<uint8_t>(engines));
    return space;
}

void BM_FsTickDecodeAndFrame(benchmark::State& state) {
    win32::NumberFormat::Scope locale('.');
    const int engines = static_cast<int>(state.range(0));
    const simserver::OffsetSpace space = Snapshot(simserver::SimKind::FS, engines);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    modFSRead::QueueReadSet(g.Fs, 0x07CC, [&](int32_t o, int32_t n, void* d) {
        space.Read(static_cast<uint32_t>(o), d, static_cast<size_t>(n));
    });
    for (auto _ : state) {
        modFSDecode::Decode(g);
        benchmark::DoNotOptimize(g.SimDataFrame.data());
    }
}
BENCHMARK(BM_FsTickDecodeAndFrame)->Arg(2)->Arg(4);

void BM_XPlaneTickDecodeAndFrame(benchmark::State& state) {
    win32::NumberFormat::Scope locale('.');
    const simserver::OffsetSpace space = Snapshot(simserver::SimKind::XPlane, 2);
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = static_cast<int16_t>(state.range(0));
    modXPlaneRead::QueueReadSet(g.Xp, g.Fs, 0x07CC, [&](int32_t o, int32_t n, void* d) {
        space.Read(static_cast<uint32_t>(o), d, static_cast<size_t>(n));
    });
    const modXPlaneDecode::TimeOfDay now{14, 10, 0};
    for (auto _ : state) {
        modXPlaneDecode::Decode(g, now);
        benchmark::DoNotOptimize(g.SimDataFrame.data());
    }
}
BENCHMARK(BM_XPlaneTickDecodeAndFrame)->Arg(2)->Arg(4);

// Filling the receive buffers from the served bytes, as the link's reply copies do.
void BM_FsReadSetCopies(benchmark::State& state) {
    const simserver::OffsetSpace space = Snapshot(simserver::SimKind::FS, 2);
    FlightDataGlobals g;
    for (auto _ : state) {
        modFSRead::QueueReadSet(g.Fs, 0x07CC, [&](int32_t o, int32_t n, void* d) {
            space.Read(static_cast<uint32_t>(o), d, static_cast<size_t>(n));
        });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FsReadSetCopies);

}  // namespace

// The folder's other benchmark file carries BENCHMARK_MAIN.
