// The D3DX work of a render pass that changed: a 6-character readout made into a text texture,
// and a picture texture made again from the image cache (the file decoded once).

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>

#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/RecordingDevice.h"

namespace {

using namespace d3d8;

RecordingDevice& TheDevice() {
    static RecordingDevice device([] {
        PresentParameters p;
        p.BackBufferWidth = p.BackBufferHeight = 256;
        return p;
    }());
    return device;
}

void TextTexture(benchmark::State& state) {
    Device& d = TheDevice();
    const uint32_t size = 64;
    int i = 0;
    for (auto _ : state) {
        std::string text = std::to_string(100000 + (i++ % 1000));
        auto font = CreateFont(d, FontDesc{"Arial", 26.4f, false, false});
        Rect r{0, 0, 0, 0};
        font->DrawTextW(text, -1, r, DT_CALCRECT, 0);
        uint32_t w = 2 * size;
        while (w < uint32_t(r.right) * size / uint32_t(std::max(1, r.bottom - r.top))) w *= 2;
        auto t = CreateTexture(d, w, size, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        auto rts = CreateRenderToSurface(d, w, size, D3DFMT_A8R8G8B8, false, D3DFMT_UNKNOWN);
        rts->BeginScene(t->GetSurfaceLevel(0).get(), nullptr);
        d.Clear(0, nullptr, D3DCLEAR_TARGET, 0x33FFFFFF, 1.0f, 0);
        font->DrawTextW(text, -1, r, DT_CENTER, 0xFFFFFFFF);
        rts->EndScene();
        benchmark::DoNotOptimize(t->Pixels());
    }
}
BENCHMARK(TextTexture)->Unit(benchmark::kMicrosecond);

// A 512 x 512 picture written once for the whole run (removed at exit).
const std::string& PicturePath() {
    static struct Picture {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("d3d8-bench-" + std::to_string(::getpid()));
        std::string path;
        Picture() {
            std::filesystem::create_directories(dir);
            path = (dir / "back.png").string();
            std::vector<uint8_t> rgb(512 * 512 * 3);
            for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 7);
            stbi_write_png(path.c_str(), 512, 512, 3, rgb.data(), 512 * 3);
        }
        ~Picture() { std::filesystem::remove_all(dir); }
    } picture;
    return picture.path;
}

void PictureFromCache(benchmark::State& state) {
    Device& d = TheDevice();
    for (auto _ : state) {
        auto t =
            CreateTextureFromFileEx(d, PicturePath(), 640, 640, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                    D3DPOOL_MANAGED, D3DX_FILTER_BOX, D3DX_FILTER_BOX, 0xFFFF0000);
        benchmark::DoNotOptimize(t->Pixels());
    }
    // A label, not a counter: the CSV output wants every benchmark of the program to carry the
    // same counters, and the others have no decodes to count.
    state.SetLabel("decodes " + std::to_string(ImageDecodeCount()));
}
BENCHMARK(PictureFromCache)->Unit(benchmark::kMicrosecond);

}  // namespace
