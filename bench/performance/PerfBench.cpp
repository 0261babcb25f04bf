// The pre-flight calculation with all its passes and each in-flight recalculation, on the
// sample aircraft: every call reads its tables from the share folder, as the program does.
#include <benchmark/benchmark.h>

#include <array>
#include <optional>

#include "performance/PerfTables.h"
#include "performance/QuadReg.h"
#include "performance/clsAcft.h"
#include "performance/clsCfg.h"

namespace {

// The fixture the aircraft cases share: its constructor loads the aircraft, runs one pre-flight
// calculation and then sets an in-flight state. ctx.Settings points at this object's own cfg, so a
// copy of a Sample would still use the first one's settings.
struct Sample {
    clsCfg cfg;
    performance::PerfContext ctx;
    clsAcft acft;
    int32_t TRX = 600, ADX = 80;
    float THW = 0, TCW = 0, DHW = 0, DCW = 0, CLX = 0, DDX = 0, CRTI = 0, CRTF = 0;
    int16_t Clbgemtas = 0, Dscgemtas = 0;

    explicit Sample(int32_t trx) : TRX(trx) {
        // Has to come first: ShareFolder() below builds the aircraft's file name from the folder
        // in force.
        performance::SetShareFolderOverride(std::string(SKYREND_SOURCE_DIR) + "/data/FMS/");
        cfg.AcftPld = 12000;
        cfg.TFuelResPerc = 5;
        cfg.HoldTime = 30;
        ctx.Settings = &cfg;
        ctx.ToFlap = 5;
        ctx.LdFlap = 30;
        ctx.FlapDetents = performance::EvenFlapDetents({0, 1, 2, 5, 10, 15, 25, 30, 40});
        acft.filename = performance::ShareFolder() + "acft\\Twinjet\\Twinjet.acf";
        for (const char* s : clsAcft::SectionNames()) acft.ReadAcftSection(acft.filename, s);
        // Runs before the next line because the gross weight is derived from acft.TakeoffWeight.
        Preflight();
        ctx.GrossWeight = acft.TakeoffWeight - 2000;
        acft.ActualCruiseFL = 250;
        acft.ClimbRate = 2000;
        // Set after the constructor's own Preflight, so that call gets CRTI 0 and the first timed
        // one starts from 440.
        CRTI = 440;
    }
    void Preflight() {
        acft.Flightpars(ctx, TRX, ADX, THW, TCW, DHW, DCW, CLX, DDX, CRTI, CRTF, Clbgemtas,
                        Dscgemtas, 0);
    }
};

void BM_Flightpars(benchmark::State& state) {
    // Built outside the loop, so loading the aircraft file and the first calculation are not
    // timed. The argument is TRX, 600 or 60.
    Sample s(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        s.Preflight();
        benchmark::DoNotOptimize(s.acft.TakeoffWeight);
    }
    // Read once after the loop: the value left by the last call, not a sum or mean over the
    // iterations.
    state.counters["passes"] = s.acft.PreflightPasses;
}
// A normal trip (one pass) and a short one whose climb and descent need a second pass.
BENCHMARK(BM_Flightpars)->Arg(600)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_FlightparsClimb(benchmark::State& state) {
    // One Sample serves all iterations, so whatever a call changes in it is the next call's input.
    Sample s(600);
    for (auto _ : state)
        s.acft.FlightparsClimb(s.ctx, s.TRX, s.ADX, s.DHW, s.DCW, s.CLX, s.DDX, s.CRTI, s.CRTF,
                               s.Clbgemtas, s.Dscgemtas);
}
BENCHMARK(BM_FlightparsClimb)->Unit(benchmark::kMicrosecond);

void BM_FlightparsCruise(benchmark::State& state) {
    Sample s(600);
    for (auto _ : state)
        s.acft.FlightparsCruise(s.ctx, s.TRX, s.ADX, s.DHW, s.DCW, s.CLX, s.DDX, s.CRTI, s.CRTF,
                                s.Clbgemtas, s.Dscgemtas);
}
BENCHMARK(BM_FlightparsCruise)->Unit(benchmark::kMicrosecond);

void BM_FlightparsDescent(benchmark::State& state) {
    Sample s(600);
    for (auto _ : state)
        s.acft.FlightparsDescent(s.ctx, s.TRX, s.ADX, s.DHW, s.DCW, s.DDX, s.CRTI, s.CRTF,
                                 s.Clbgemtas, s.Dscgemtas);
}
BENCHMARK(BM_FlightparsDescent)->Unit(benchmark::kMicrosecond);

void BM_FlightparsApproach(benchmark::State& state) {
    Sample s(600);
    for (auto _ : state) s.acft.FlightparsApproach(s.ctx, s.DHW, s.DCW);
}
BENCHMARK(BM_FlightparsApproach)->Unit(benchmark::kMicrosecond);

void BM_ReadABC(benchmark::State& state) {
    // The loop never touches s; its constructor is needed for pointing the share folder at the
    // source tree's data, where the tables are read.
    Sample s(600);
    for (auto _ : state) benchmark::DoNotOptimize(clsAcft::ReadABC("Twinjet", "cfl", 310, 5));
}
BENCHMARK(BM_ReadABC)->Unit(benchmark::kMicrosecond);

// Pure arithmetic on fixed points, with no aircraft or share folder, hence no Sample.
void BM_QuadraticFit(benchmark::State& state) {
    const std::array<int32_t, 6> x = {0, 5, 10, 15, 20, 25},
                                 y = {1515, 1545, 1590, 1640, 1700, 1760};
    std::array<float, 3> r{};
    for (auto _ : state) benchmark::DoNotOptimize(QuadReg::QuadraticFit(x, y, 5, r));
}
BENCHMARK(BM_QuadraticFit);

}  // namespace

BENCHMARK_MAIN();
