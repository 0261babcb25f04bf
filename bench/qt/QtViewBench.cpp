/*
 * Times the control writes of a shown form under Qt, without running the event loop between
 * iterations, so paints that Qt leaves to its event queue are not in the figure.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/qt/QtRuntime.h"

using namespace forms;

namespace {

struct frmStick : Form {
    ControlArray<TextBox> txtValue{this, "txtValue"};
    ControlArray<Shape> shpOnOff{this, "shpOnOff"};
    frmStick() : Form("frmStick") {
        for (int16_t i = 0; i < 4; ++i) txtValue.Create(i).Move(120, 120 + i * 400, 1200, 300);
        for (int16_t i = 0; i < 15; ++i) shpOnOff.Create(i).Move(1500 + i * 300, 120, 255, 255);
    }
};

// One poll's writes with the dialog on screen: model plus widget updates.
void BM_PollWritesWithView(benchmark::State& state) {
    qtviews::QtRuntime runtime;
    frmStick& f = Forms::Get<frmStick>();
    f.Show();
    int v = 0;
    for (auto _ : state) {
        for (int16_t i = 0; i < 4; ++i) f.txtValue(i).SetText(std::to_string(v + i));
        // As v grows by one per iteration, each shape swaps red and white every time, so no write
        // repeats the colour already set.
        for (int16_t i = 0; i < 15; ++i)
            f.shpOnOff(i).SetFillColor((v + i) & 1 ? RGB(255, 0, 0) : RGB(255, 255, 255));
        ++v;
    }
}
BENCHMARK(BM_PollWritesWithView);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform plugin when constructed; a value
    // already set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    auto* app = new QApplication(argc, argv);
    (void)app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
