/*
 * Times two paths through the form controls: property writes to control arrays, and timer ticks on
 * a loop advanced by hand. Each benchmark sets up its loop and scope before its form, so the form
 * is destroyed first.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/forms/Controls.h"
#include "platform/win32/ManualLoop.h"

using namespace forms;

namespace {

// The stick dialog writes its four value boxes on every poll (10 ms at the fastest, up to eight
// sticks): the model side of one write.
struct frmStick : Form {
    ControlArray<TextBox> txtValue{this, "txtValue"};
    ControlArray<Shape> shpOnOff{this, "shpOnOff"};
    int changes = 0;
    frmStick() : Form("frmStick") {
        for (int16_t i = 0; i < 4; ++i) txtValue.Create(i);
        for (int16_t i = 0; i < 15; ++i) shpOnOff.Create(i);
        // One handler serves all four boxes and ignores the index, so changes is a total over the
        // array.
        txtValue.Handle(&TextBox::Change, [this](int16_t) { ++changes; });
        Load();
    }
};

void BM_PollWritesFourBoxes(benchmark::State& state) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    frmStick f;
    int v = 0;
    for (auto _ : state) {
        for (int16_t i = 0; i < 4; ++i) f.txtValue(i).SetText(std::to_string(v + i));
        // Parity flips with v, so every shape gets the other colour on each pass: shape 0 is white
        // at v = 0 and red at v = 1.
        for (int16_t i = 0; i < 15; ++i)
            f.shpOnOff(i).SetFillColor((v + i) & 1 ? RGB(255, 0, 0) : RGB(255, 255, 255));
        ++v;
    }
    benchmark::DoNotOptimize(f.changes);
}
BENCHMARK(BM_PollWritesFourBoxes);

void BM_TimerTicksOnTheLoop(benchmark::State& state) {
    win32::ManualLoop loop;
    win32::LoopScope scope(loop);
    struct frmClock : Form {
        Timer tmrShow{this, "tmrShow"};
        int ticks = 0;
        frmClock() : Form("frmClock") {
            tmrShow.SetInterval(100);
            tmrShow.Tick = [this] { ++ticks; };
            Load();
        }
    } f;
    // Each pass advances by exactly the timer's 100 ms interval.
    for (auto _ : state) loop.Advance(100);
    benchmark::DoNotOptimize(f.ticks);
}
BENCHMARK(BM_TimerTicksOnTheLoop);

}  // namespace

BENCHMARK_MAIN();
