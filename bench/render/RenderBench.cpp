// Render of a representative gauge (three tic rings with labels, an annular, two needles with
// readouts, two captions, a hub, 640 x 640 back picture, mask and frame, backlight overlay and
// dark glare) on the OpenGL ES device, and a panel of 20 of them per display cycle, each both
// ways: Layered (every draw as the passes make it) and Composited (the default: draws that change
// no pixel left out, the layers that stand together composed into one).
//
//   Unchanged        the inputs did not change: the last frame stands
//   Redraw           everything drawn again, no texture rebuilt (the background colour flips)
//   ReadoutRebuild   a needle moves each frame: its readout's text texture is remade, then all
//                    is drawn
// For the panel cases the time of one iteration is one display cycle of the panel (of 100 ms).
// Glass is one glass-sized gauge, 800 x 800 pixels (a 400 px display at twice the resolution),
// drawn again in full on every frame, or with its value moving on every frame. Run with
// LP_NUM_THREADS=2 (and taskset -c 0,1) for the figures of a two-thread software rasteriser.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

using VistrelRender::DrawPath;

std::unique_ptr<UserVistrel> MakeGauge(DrawPath path, int16_t pixels, float resolution = 1.0f) {
    auto c = std::make_unique<UserVistrel>();
    VistrelRender::SetDrawPath(*c, path);
    c->AvionelPath(std::string(SKYREND_FIXTURES) + "/data");
    c->CockpitPath("\\Cockpits\\Test\\");
    c->ReadIniFile("Speed1");
    c->RenderWidth(pixels);
    c->RenderHeight(pixels);
    c->RelativeResolution(resolution);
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
    c->BackColor(1);  // a second frame, so the runs of layers that hold still are composed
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

void Report(benchmark::State& state, UserVistrel& c, uint64_t uploadsBefore,
            VistrelRender::RenderCounts before) {
    auto counts = VistrelRender::Counts(c);
    uint64_t drawn = counts.drawn - before.drawn;
    state.counters["drawn"] = double(drawn);
    state.counters["skipped"] = double(counts.skipped - before.skipped);
    if (drawn == 0) return;
    // Vertex uploads per drawn frame: one when the frame's draws go up together.
    state.counters["uploads"] = double(d3d8::gl::VertexUploads() - uploadsBefore) / double(drawn);
    // Draws sent and left out per drawn frame.
    state.counters["draws"] = double(counts.draws - before.draws) / double(drawn);
    state.counters["dropped"] = double(counts.dropped - before.dropped) / double(drawn);
}

void Run(benchmark::State& state, DrawPath path, Change change, int16_t pixels, float resolution) {
    if (!Gl(state)) return;
    auto c = MakeGauge(path, pixels, resolution);
    int64_t i = 0;
    uint64_t uploads = d3d8::gl::VertexUploads();
    auto before = VistrelRender::Counts(*c);
    for (auto _ : state) Step(*c, change, ++i);
    Report(state, *c, uploads, before);
}

void BM_Render(benchmark::State& state, DrawPath path, Change change) {
    Run(state, path, change, static_cast<int16_t>(state.range(0)), 1.0f);
}
#define RENDER_CASE(path, change)                                                 \
    BENCHMARK_CAPTURE(BM_Render, path##_##change, DrawPath::path, Change::change) \
        ->Arg(256)                                                                \
        ->Arg(512)                                                                \
        ->Arg(1024)                                                               \
        ->Unit(benchmark::kMillisecond)
RENDER_CASE(Layered, Unchanged);
RENDER_CASE(Composited, Unchanged);
RENDER_CASE(Layered, Redraw);
RENDER_CASE(Composited, Redraw);
RENDER_CASE(Layered, ReadoutRebuild);
RENDER_CASE(Composited, ReadoutRebuild);

// One glass-sized gauge, drawn again in full on every frame (Redraw) or with a value that moves
// on every frame (ReadoutRebuild).
void BM_Glass(benchmark::State& state, DrawPath path, Change change) {
    Run(state, path, change, 400, 2.0f);
}
#define GLASS_CASE(path, change)                                                 \
    BENCHMARK_CAPTURE(BM_Glass, path##_##change, DrawPath::path, Change::change) \
        ->Unit(benchmark::kMillisecond)
GLASS_CASE(Layered, Redraw);
GLASS_CASE(Composited, Redraw);
GLASS_CASE(Layered, ReadoutRebuild);
GLASS_CASE(Composited, ReadoutRebuild);

// 20 gauges of 256 px per display cycle, of which range(0) get a new value.
void BM_Panel20(benchmark::State& state, DrawPath path) {
    if (!Gl(state)) return;
    std::vector<std::unique_ptr<UserVistrel>> panel;
    for (int g = 0; g < 20; ++g) panel.push_back(MakeGauge(path, 256));
    int64_t changing = state.range(0), i = 0;
    for (auto _ : state) {
        ++i;
        for (int g = 0; g < 20; ++g)
            Step(*panel[g], g < changing ? Change::ReadoutRebuild : Change::Unchanged, i);
    }
    // The time per iteration is one display cycle; against its 100 ms it is the share.
    state.counters["changing"] = double(changing);
}
BENCHMARK_CAPTURE(BM_Panel20, Layered, DrawPath::Layered)
    ->Arg(0)
    ->Arg(4)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Panel20, Composited, DrawPath::Composited)
    ->Arg(0)
    ->Arg(4)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
