// The render core's stages one by one, each on two frames of the sample Boeing PFD at 400 px
// (800 pixels square) in the level drift (/0) and in the standard-rate turn (/1), on a recording
// device that offers layers: what each costs the main thread per frame.
//
//   FrameSnap          the corners of the frame's elements put on the grid of 1/64 pixel, the
//                      frames given in turn (a draw made as in the last render reuses its place)
//   DrawMatching       the frame's kept draws matched against the last frame's
//   LayerOcclusion     what the full-gauge layers hide, the layers clipped to what shows
//   RedrawRegion       the cells the changed draws may change and the rectangles to draw within
//   DrawSubmitter      the kept draws handed to the device in batches, clipped to the region
//   CompositedFrame    the whole composited frame, the two frames given in turn: the stages in
//                      sequence, with the device's calls (recorded, not drawn)
//
// Counters: draws (the frame's kept draws), cells (changed cells), rects and region_px (the
// region), calls (draw calls the device was given).

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/frame/FrameSource.h"
#include "gaugelib/DrawMatching.h"
#include "gaugelib/DrawSubmitter.h"
#include "gaugelib/LayerOcclusion.h"
#include "gaugelib/RedrawRegion.h"

namespace {

using framebench::PfdFrames;
using framebench::Scene;

Scene SceneOf(const benchmark::State& state) {
    return static_cast<Scene>(state.range(0));
}

void BM_FrameSnap(benchmark::State& state) {
    PfdFrames f(SceneOf(state), 400);
    VistrelRenderState& st = f.State();
    int64_t i = 0;
    for (auto _ : state) {
        st.frame = (++i % 2 != 0) ? f.last.made : f.now.made;
        VistrelRenderer::SnapFrame(f.pfd);
    }
    state.counters["draws"] = static_cast<double>(f.now.made.size());
}
BENCHMARK(BM_FrameSnap)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawMatching(benchmark::State& state) {
    PfdFrames f(SceneOf(state), 400);
    size_t changed = 0;
    for (auto _ : state) {
        const VistrelFrame::DrawMatch m = VistrelFrame::MatchDraws(f.now.kept, f.last.kept);
        changed = 0;
        for (uint8_t c : m.nowChanged) changed += c;
        benchmark::DoNotOptimize(changed);
    }
    state.counters["draws"] = static_cast<double>(f.now.kept.size());
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_DrawMatching)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LayerOcclusion(benchmark::State& state) {
    PfdFrames f(SceneOf(state), 400);
    const VistrelFrame::Screen screen = f.ScreenOf();
    std::vector<VistrelRenderState::Occluder> occluders;
    VistrelFrame::KeptDraws kept;
    const std::vector<VistrelFrame::Effect> effects = f.EffectsOf(f.now.snapped);
    for (auto _ : state) {
        state.PauseTiming();
        kept.draws = f.now.snapped;
        kept.effects = effects;
        state.ResumeTiming();
        VistrelFrame::Occlude(kept, screen, occluders);
    }
    state.counters["draws"] = static_cast<double>(kept.draws.size());
}
BENCHMARK(BM_LayerOcclusion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_RedrawRegion(benchmark::State& state) {
    PfdFrames f(SceneOf(state), 400);
    const VistrelFrame::Screen screen = f.ScreenOf();
    const VistrelFrame::DrawMatch match = VistrelFrame::MatchDraws(f.now.kept, f.last.kept);
    const std::vector<VistrelFrame::Effect> effects = f.EffectsOf(f.now.kept);
    const VistrelFrame::FrameSide now{f.now.kept, match.nowChanged, f.now.hiddenAt, &effects,
                                      nullptr};
    const VistrelFrame::FrameSide last{f.last.kept, match.lastChanged, f.last.hiddenAt, nullptr,
                                       &f.last.shows};
    VistrelFrame::Region region;
    for (auto _ : state) {
        region = VistrelFrame::FindRegion(screen, now, last, 0);
        benchmark::DoNotOptimize(region.rects);
    }
    double pixels = 0;
    if (region.rects)
        for (const d3d8::Rect& r : *region.rects)
            pixels += double(r.right - r.left) * double(r.bottom - r.top);
    state.counters["rects"] = region.rects ? static_cast<double>(region.rects->size()) : -1;
    state.counters["region_px"] = region.rects ? pixels : double(screen.width) * screen.height;
}
BENCHMARK(BM_RedrawRegion)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DrawSubmitter(benchmark::State& state) {
    PfdFrames f(SceneOf(state), 400);
    const VistrelFrame::Screen screen = f.ScreenOf();
    auto& dev = static_cast<d3d8::RecordingDevice&>(VistrelRenderer::Dev(f.pfd));
    VistrelRender::RenderCounts counts;
    std::vector<d3d8::Rect> boxes;
    for (const VistrelDraw& d : f.now.kept) {
        d3d8::Rect box{0, 0, 0, 0};
        VistrelFrame::ScreenBox(d, d3d8::MatrixMultiply(screen.view, d.projection), screen.width,
                                screen.height, box);
        boxes.push_back(box);
    }
    for (auto _ : state) {
        dev.ClearLog();
        d3d8::SceneGuard scene(dev);
        VistrelFrame::Submitter out(dev, counts, true, true);
        for (size_t k = 0; k < f.now.kept.size(); ++k) {
            const VistrelDraw& d = f.now.kept[k];
            out.Draw(d, true, d.kind == VistrelDraw::Kind::Element ? &boxes[k] : nullptr);
        }
        out.Finish(d3d8::MatrixIdentity(), d3d8::MatrixIdentity());
        scene.End();
    }
    state.counters["draws"] = static_cast<double>(f.now.kept.size());
    state.counters["calls"] = static_cast<double>(dev.Draws().size());
}
BENCHMARK(BM_DrawSubmitter)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_CompositedFrame(benchmark::State& state) {
    PfdFrames f(SceneOf(state), 400);
    VistrelRenderState& st = f.State();
    auto& dev = static_cast<d3d8::RecordingDevice&>(VistrelRenderer::Dev(f.pfd));
    const VistrelRender::RenderCounts before = st.counts;
    int64_t i = 0;
    for (auto _ : state) {
        dev.ClearLog();
        st.frame = (++i % 2 != 0) ? f.last.snapped : f.now.snapped;
        VistrelRenderer::DrawFrame(f.pfd);
    }
    const double frames = static_cast<double>(std::max<int64_t>(1, i));
    state.counters["pixels"] = static_cast<double>(st.counts.pixels - before.pixels) / frames;
    state.counters["partial"] = static_cast<double>(st.counts.partial - before.partial) / frames;
}
BENCHMARK(BM_CompositedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
