// CDU key presses that redraw a page, on the sample data with the route ZXFA - MRB - ZXMB: the
// page model and the forty caption writes on the sample CDU gauge, without its render.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "fms/CduScreen.h"
#include "fms/clsFMS.h"
#include "gaugelib/UserVistrel.h"
#include "tests/fms/CduSessionSupport.h"
#include "tools/cdu/CduSession.h"

namespace {

// The session with its pages drawn on a CDU gauge read from the sample cockpit.
struct OnGauge {
    cdutool::Session session{SKYREND_SOURCE_DIR "/data"};
    UserVistrel gauge;
    fms::VistrelCduScreen screen{[this] { return &gauge; }};
    OnGauge() {
        gauge.AvionelPath(SKYREND_SOURCE_DIR "/data");
        gauge.CockpitPath("Cockpits\\Generic\\gauges1");
        gauge.ReadIniFile("CDU");
        session.Press(cdutest::kRouteKeys);
        fms::FMS().Pages().SetCduDisplay(&screen);
    }
    ~OnGauge() { fms::FMS().Pages().SetCduDisplay(nullptr); }
};

// NEXT PAGE on the three sub-pages of LEGS: the step and a full redraw.
void BM_CduNextPageOnLegs(benchmark::State& state) {
    OnGauge cdu;
    cdu.session.Press("LEGS");
    fms::CduPages& pages = fms::FMS().Pages();
    cdu.gauge.CaptionID(fms::kCaptionTitle);
    if (cdu.gauge.Caption().find("LEGS") == std::string::npos)
        state.SkipWithError("LEGS is not on the gauge");
    for (auto _ : state) pages.TypeSpecificCduCommands(127);
}
BENCHMARK(BM_CduNextPageOnLegs)->Unit(benchmark::kMicrosecond);

// A function key that builds its page afresh and draws it: CLB with the performance values.
void BM_CduClbKey(benchmark::State& state) {
    OnGauge cdu;
    fms::CduPages& pages = fms::FMS().Pages();
    for (auto _ : state) pages.TypeSpecificCduCommands(116);
}
BENCHMARK(BM_CduClbKey)->Unit(benchmark::kMicrosecond);

// A typed character and CLR: the scratchpad caption only.
void BM_CduTypeAndClear(benchmark::State& state) {
    OnGauge cdu;
    fms::CduPages& pages = fms::FMS().Pages();
    for (auto _ : state) {
        pages.TypeScratchpad('A');
        pages.TypeSpecificCduCommands(129);
    }
}
BENCHMARK(BM_CduTypeAndClear)->Unit(benchmark::kMicrosecond);

// The distance to the active waypoint from a frame, with LEGS sub-page 1 shown (every tick).
void BM_CduDistanceOnLegs(benchmark::State& state) {
    OnGauge cdu;
    cdu.session.Press("LEGS");
    fms::CduPages& pages = fms::FMS().Pages();
    float d = 10;
    for (auto _ : state) pages.SetDxToActiveWaypoint(d += 0.1f);
}
BENCHMARK(BM_CduDistanceOnLegs)->Unit(benchmark::kMicrosecond);

// RELOAD on a fresh copy of the sample share: the saved pre-flight read, the route loaded,
// recalculated and executed, the performance pages filled (the heaviest key of all).
void BM_CduReload(benchmark::State& state) {
    cdutool::Session session{SKYREND_SOURCE_DIR "/data"};
    std::string error;
    const auto reload = cdutool::ParseKeys("RELOAD", error);
    for (auto _ : state) session.Press(reload->front());
    if (session.Screen()[7].find("PRE-FLT COMPLETE") == std::string::npos)
        state.SkipWithError("RELOAD did not complete the pre-flight");
}
BENCHMARK(BM_CduReload)->Unit(benchmark::kMillisecond);

// A whole pre-flight typed key by key (the route with an airway and the runway, PERF INIT,
// N1 LIMIT, TAKEOFF REF, EXEC), each time on a fresh copy of the share.
void BM_CduPreflightKeys(benchmark::State& state) {
    std::string error;
    const auto keys = cdutool::ParseKeys(cdutest::kPreflightKeys + ",EXEC,RTE", error);
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<cdutool::Session>(SKYREND_SOURCE_DIR "/data");
        state.ResumeTiming();
        for (const cdutool::Key& key : *keys) session->Press(key);
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys->size()));
}
BENCHMARK(BM_CduPreflightKeys)->Unit(benchmark::kMillisecond);

}  // namespace
