// The flight, navigation and radio instruments in the display cycle of the sample panel (the
// sample cockpit loaded as the program loads it, a cruise frame taken, the aircraft turning and
// climbing a little between cycles so that every gauge has new values):
//
//   FlightNavUpdates      DisplayAcf and DisplayNav, element updates only (no gauge drawn)
//   FlightNavCycle        the same with the gauges drawn (OpenGL ES: a GPU where there is one,
//                         Mesa's software rasteriser with 2 threads where there is none)
//   FlightNavSteady       the cycle on an unchanged frame: a gauge whose values did not change
//                         keeps its last picture
//   PanelDisplays2D       the 2D displays of the cycle: labels, radios, status, autopilots and
//                         the controls bar (their gauges repaint themselves when shown)
//
// The display cycle runs about 20 times a second: against its 50 ms, the time of one
// iteration is the share of the cycle the instruments take.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "displays/instruments/InstrumentCommon.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FrameIntake.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "tests/gaugeart/SampleCockpit.h"

namespace {

// The sample cockpit loaded with the instruments installed, a cruise frame taken.
class SamplePanel : public sampletest::SampleCockpit {
  public:
    SamplePanel() : SampleCockpit([] { instruments::Install(); }) {
        if (Loaded()) TakeCruiseFrame();
    }
    ~SamplePanel() { instruments::SetRenderHook({}); }

    // The aircraft moves on: heading, attitude, altitude, speeds and the radios' needles.
    void Step(int i) {
        panel::PanelState& s = panel::State();
        const float d = static_cast<float>(i % 40) * 0.25f;
        s.SmoothHeading = 90 + d;
        s.SmoothPitch = 2 + d / 10;
        s.SmoothBank = -10 + d;
        s.CurrentAlt = 11000 + 10 * d;
        s.CurrentIAS = 250 + d;
        s.CurrentVS = 500 + 10 * d;
        s.TurnRate = 100 + 10 * d;
        s.FrameFields[16] = std::to_string(250 + i % 40);
        s.NavRadios[1].Needle = static_cast<int16_t>(i % 40 - 20);
        s.NavRadios[1].Dme = 20 - d / 10;
        s.ClockSeconds = static_cast<int16_t>(i % 60);
    }

  private:
    void TakeCruiseFrame() {
        std::ifstream in(std::string(SKYREND_SOURCE_DIR) +
                         "/tests/simlink/fixtures/fs_cruise.point.frame");
        std::string frame((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        panel::FrameIntakeActions actions;
        panel::TakeFrame(frame, panel::State(), {}, actions);
        panel::SmoothValues(panel::State());
    }
};

void FlightAndNav(frmPanel& p) {
    panel::PanelState& s = panel::State();
    instruments::DisplayAcf(p, s);
    instruments::DisplayNav(p, s);
}

void BM_FlightNavUpdates(benchmark::State& state) {
    SamplePanel sample;
    if (!sample.Loaded()) return state.SkipWithError("the sample panel did not load");
    int64_t drawn = 0;
    instruments::SetRenderHook([&drawn](UserVistrel&) { ++drawn; });
    int i = 0;
    for (auto _ : state) {
        sample.Step(++i);
        FlightAndNav(sample.Panel());
    }
    // The gauges driven each cycle (the sample panel's flight and navigation instruments).
    state.counters["gauges"] = static_cast<double>(drawn) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FlightNavUpdates)->Unit(benchmark::kMicrosecond);

void BM_FlightNavCycle(benchmark::State& state) {
    SamplePanel sample;
    if (!sample.Loaded()) return state.SkipWithError("the sample panel did not load");
    int i = 0;
    for (auto _ : state) {
        sample.Step(++i);
        FlightAndNav(sample.Panel());
    }
}
BENCHMARK(BM_FlightNavCycle)->Unit(benchmark::kMillisecond);

void BM_FlightNavSteady(benchmark::State& state) {
    SamplePanel sample;
    if (!sample.Loaded()) return state.SkipWithError("the sample panel did not load");
    sample.Step(1);
    FlightAndNav(sample.Panel());
    for (auto _ : state) FlightAndNav(sample.Panel());
}
BENCHMARK(BM_FlightNavSteady)->Unit(benchmark::kMillisecond);

void BM_PanelDisplays2D(benchmark::State& state) {
    SamplePanel sample;
    if (!sample.Loaded()) return state.SkipWithError("the sample panel did not load");
    frmPanel& p = sample.Panel();
    panel::PanelState& s = panel::State();
    int i = 0;
    for (auto _ : state) {
        sample.Step(++i);
        instruments::DisplayLabel(p, s);
        instruments::DisplayRadio(p, s);
        instruments::DisplayMisc(p, s);
        instruments::DisplayAP(p, s);
        instruments::DisplayCntls(p, s);
    }
}
BENCHMARK(BM_PanelDisplays2D)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Mesa's software rasteriser with two threads, as on a machine without a GPU.
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
