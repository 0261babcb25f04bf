// The gauge widget showing what its gauge presents: a glass-sized gauge (800 x 800 pixels, a
// 400 px display at twice the resolution) in a 400 x 400 widget on screen, its needle moving on
// every frame, the frame rendered and the widget's repaint run. Run with LP_NUM_THREADS=2 (and
// taskset) for the figures of a two-thread software rasteriser.
//
//   GaugeWidget/Moving   the needle moves: a frame drawn where it changed
//   GaugeWidget/Redraw   the background colour flips: the whole frame drawn

// The gauge library's headers first: Qt defines "slots" as a keyword macro.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"

// Qt from here on.
#include <QApplication>

#include "gaugelib/qt/UserVistrelWidget.h"

namespace {

void BM_GaugeWidget(benchmark::State& state, bool redraw) {
    if (!d3d8::gl::Available()) {
        state.SkipWithError(("no OpenGL ES: " + d3d8::gl::UnavailableReason()).c_str());
        return;
    }
    d3d8::gl::UseGlDevices();
    UserVistrel c;
    c.AvionelPath(std::string(SKYREND_FIXTURES) + "/data");
    c.CockpitPath("\\Cockpits\\Test\\");
    c.ReadIniFile("Speed1");
    c.RenderWidth(400);
    c.RenderHeight(400);
    c.RelativeResolution(2.0f);
    c.DirectionX(0);
    c.DirectionY(1);
    c.Initialise();
    c.InitScale();
    auto widget = std::make_unique<UserVistrelWidget>(c);
    widget->resize(400, 400);
    widget->show();
    c.NeedleID(0);
    c.NeedleValue(120);
    c.Render();
    QApplication::processEvents();
    int64_t i = 0;
    for (auto _ : state) {
        ++i;
        if (redraw) {
            c.BackColor(i % 2 ? 0x000001 : 0);
        } else {
            c.NeedleID(0);
            c.NeedleValue(60.0 + double(i % 100));
        }
        c.Render();
        QApplication::processEvents();
    }
    widget.reset();
}
BENCHMARK_CAPTURE(BM_GaugeWidget, Moving, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GaugeWidget, Redraw, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
