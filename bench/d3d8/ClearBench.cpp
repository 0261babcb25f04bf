// A back buffer cleared within many small rectangles, as a frame drawn in part clears its region
// before drawing it again, then presented and its pixels taken. Arguments: the rectangles (each
// 24 px square, spread over a 520 px back buffer as a region's are).
//
//   ClearRects/<n>   n rectangles cleared, nothing drawn over them

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/d3d8/gl/GlDevice.h"

namespace {

using namespace d3d8;

void ClearRects(benchmark::State& state) {
    if (!gl::Available()) {
        state.SkipWithError(("no OpenGL ES context: " + gl::UnavailableReason()).c_str());
        return;
    }
    PresentParameters p;
    p.BackBufferWidth = p.BackBufferHeight = 520;
    auto dev = gl::CreateGlDevice(p);
    Device& d = *dev;
    std::vector<Rect> rects;
    for (int i = 0; i < int(state.range(0)); ++i) {
        const int x = (i * 7 % 20) * 26, y = (i * 11 % 20) * 26;
        rects.push_back({x, y, x + 24, y + 24});
    }
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    d.Present();
    int64_t i = 0;
    for (auto _ : state) {
        d.BeginScene();
        d.Clear(uint32_t(rects.size()), rects.data(), D3DCLEAR_TARGET, ++i % 2 ? 0xFF102030 : 0,
                1.0f, 0);
        d.EndScene();
        d.Present();
        benchmark::DoNotOptimize(d.PresentedImage().rgba.data());
    }
}
BENCHMARK(ClearRects)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
