// The curve editor's drag: each mouse move over the graph refits the parabola and draws the
// picture again, on a wide scale (30 000 units) and a narrow one.
#include <benchmark/benchmark.h>

#include "platform/forms/Forms.h"
#include "setup/frmXY.h"

namespace {

void Drag(benchmark::State& state, const input::SensitivityCurve& curve) {
    frmXY& xy = forms::Forms::Get<frmXY>();
    xy.InitForStick(0, 16000, curve);
    // A stick's graph spans 0 to 100; a wide one is made by its last point.
    if (state.range(0) > 100) {
        xy.PointX[3] = static_cast<float>(state.range(0));
        xy.PointX[2] = static_cast<float>(state.range(0) / 2);
        xy.Redraw();
    }
    xy.Pic1_MouseDown(forms::vbLeftButton, 0, xy.PicX[2], xy.PicY[2]);
    const float x = xy.PicX[2], y = xy.PicY[2];
    int step = 0;
    for (auto _ : state) {
        xy.Pic1_MouseMove(forms::vbLeftButton, 0, x + static_cast<float>(step % 40),
                          y - static_cast<float>(step % 60));
        ++step;
    }
    state.counters["commands"] = static_cast<double>(xy.Pic1.Drawing().size());
    forms::Forms::UnloadAll();
    forms::Forms::ReleaseUnloaded();
}

void BM_QuadraticDrag(benchmark::State& state) {
    Drag(state, {0, 50, 0, 0.004f, 0.6f, 0});
}
BENCHMARK(BM_QuadraticDrag)->Arg(100)->Arg(30000);

void BM_LinearDrag(benchmark::State& state) {
    Drag(state, {0, 33, 66, 1, 1, 1});
}
BENCHMARK(BM_LinearDrag)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
