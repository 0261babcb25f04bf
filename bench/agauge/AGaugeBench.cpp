// A 2D gauge control drawn anew at its usual size, as its widget does after a member changed:
// a radio display, an N1 tape and the jet autopilot panel, each from its design file.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "platform/agauge/AGauge.h"
#include "platform/agauge/qt/AGaugePainter.h"
#include "platform/forms/Form.h"

namespace {

void BM_Redraw(benchmark::State& state, const char* design) {
    forms::Form form("frmPanel");
    agauge::AGauge g(&form, "Gauge");
    g.LoadDesign(std::string(SKYREND_SOURCE_DIR) + "/data/AGauge/" + design);
    g.Needles(std::max<int16_t>(g.Needles(), 1));
    int i = 0;
    for (auto _ : state) {
        // What a display cycle changes: one value.
        g.NeedleID(0);
        g.NeedleValue(118.0 + (++i % 100) * 0.025);
        QImage image = agauge::Render(g);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = g.PixelWidth();
    state.counters["height"] = g.PixelHeight();
}
BENCHMARK_CAPTURE(BM_Redraw, Radio, "NavCom0.ini")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Redraw, TapeN1, "TapeEPR.ini")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Redraw, Autopilot, "AutoP.ini")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Redraw, ControlsBar, "Cntls.ini")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
