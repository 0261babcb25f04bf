// Render of a representative gauge (three tic rings with labels, an annular, two needles with
// readouts, two captions, a hub, 640 x 640 back picture, mask and frame, backlight overlay and
// dark glare) on the OpenGL ES device, and a panel of 20 of them per display cycle.
//
//   Unchanged        the inputs did not change: the last frame stands
//   Redraw           every layer drawn again, no texture rebuilt (the background colour flips)
//   ReadoutRebuild   a needle moves each frame: its readout's text texture is remade, then all
//                    is drawn
// For the panel cases the time of one iteration is one display cycle of the panel (of 100 ms).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

std::unique_ptr<UserVistrel> MakeGauge(int16_t pixels) {
    auto c = std::make_unique<UserVistrel>();
    c->AvionelPath(std::string(SKYREND_FIXTURES) + "/data");
    c->CockpitPath("\\Cockpits\\Test\\");
    c->ReadIniFile("Speed1");
    c->RenderWidth(pixels);
    c->RenderHeight(pixels);
    c->RelativeResolution(1.0f);
    c->DirectionX(0);
    c->DirectionY(1);
    c->Initialise();
    c->InitScale();
    c->Overlays(1);
    c->OverlayID(0);
    c->OverlayOn(true);
    c->OverlayColor(0x40A0FF);
    c->BacklightOpacity(60);
    c->Glares(1);
    c->GlareID(0);
    c->GlareOn(true);
    c->DarkGlareOpacity(25);
    c->NeedleID(0);
    c->NeedleValue(120);
    c->NeedleID(1);
    c->NeedleValue(45.5);
    c->Render();
    return c;
}

bool Gl(benchmark::State& state) {
    if (!d3d8::gl::Available()) {
        state.SkipWithError(("no OpenGL ES: " + d3d8::gl::UnavailableReason()).c_str());
        return false;
    }
    d3d8::gl::UseGlDevices();
    return true;
}

enum class Change { Unchanged, Redraw, ReadoutRebuild };

void Step(UserVistrel& c, Change change, int64_t i) {
    if (change == Change::Redraw) {
        c.BackColor(i % 2 ? 0x000001 : 0);
    } else if (change == Change::ReadoutRebuild) {
        c.NeedleID(0);
        c.NeedleValue(60.0 + double(i % 100));
    }
    c.Render();
}

void BM_Render(benchmark::State& state, Change change) {
    if (!Gl(state)) return;
    auto c = MakeGauge(static_cast<int16_t>(state.range(0)));
    int64_t i = 0;
    uint64_t uploads = d3d8::gl::VertexUploads();
    for (auto _ : state) Step(*c, change, ++i);
    auto counts = VistrelRender::Counts(*c);
    state.counters["drawn"] = double(counts.drawn);
    state.counters["skipped"] = double(counts.skipped);
    // Vertex uploads per drawn frame: one when the frame's draws go up together.
    if (counts.drawn > 1)
        state.counters["uploads"] =
            double(d3d8::gl::VertexUploads() - uploads) / double(counts.drawn - 1);
}
BENCHMARK_CAPTURE(BM_Render, Unchanged, Change::Unchanged)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, Redraw, Change::Redraw)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Render, ReadoutRebuild, Change::ReadoutRebuild)
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

// 20 gauges of 256 px per display cycle, of which range(0) get a new value.
void BM_Panel20(benchmark::State& state) {
    if (!Gl(state)) return;
    std::vector<std::unique_ptr<UserVistrel>> panel;
    for (int g = 0; g < 20; ++g) panel.push_back(MakeGauge(256));
    int64_t changing = state.range(0), i = 0;
    for (auto _ : state) {
        ++i;
        for (int g = 0; g < 20; ++g)
            Step(*panel[g], g < changing ? Change::ReadoutRebuild : Change::Unchanged, i);
    }
    // The time per iteration is one display cycle; against its 100 ms it is the share.
    state.counters["changing"] = double(changing);
}
BENCHMARK(BM_Panel20)->Arg(0)->Arg(4)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
