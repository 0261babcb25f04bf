// cold_gauge_frame DATA_FOLDER PIXELS [LIST]: the gauge path's first frame in a fresh process,
// as gaugeshot draws it: the sample airspeed gauge read, its device and scene made, one frame
// rendered and read back (the PNG is not written: its encoding is no part of the frame). With
// LIST, it also writes there what the frame draws, for cold_egl_frame to draw the same: a line
// "T n width height" per texture and "Q n" per quad (n -1: no texture) followed by its four
// corners, each as clip-space x y z w and texture u v.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"

namespace {

bool WriteList(UserVistrel& gauge, const char* path) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) return false;
    VistrelRenderState& st = VistrelRenderer::State(gauge);
    const d3d8::Matrix view = st.device->GetTransform(d3d8::D3DTS_VIEW);
    std::map<const d3d8::Texture*, int> ids;
    for (const VistrelDraw& d : st.frame) {
        int id = -1;
        if (d.texture) {
            auto [at, fresh] = ids.emplace(d.texture, int(ids.size()));
            id = at->second;
            if (fresh)
                std::fprintf(out, "T %d %u %u\n", id, d.texture->Width(), d.texture->Height());
        }
        const d3d8::Matrix m =
            d3d8::MatrixMultiply(d3d8::MatrixMultiply(d.world, view), d.projection);
        std::fprintf(out, "Q %d", id);
        for (const d3d8::Vertex& v : d.v) {
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = v.x * m(0, k) + v.y * m(1, k) + v.z * m(2, k) + m(3, k);
            std::fprintf(out, " %g %g %g %g %g %g", c[0], c[1], c[2], c[3], v.tu, v.tv);
        }
        std::fprintf(out, "\n");
    }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: cold_gauge_frame DATA_FOLDER PIXELS [LIST]\n");
        return 2;
    }
    const auto pixels = static_cast<int16_t>(std::atoi(argv[2]));
    d3d8::gl::UseGlDevices();
    try {
        UserVistrel gauge;
        gauge.AvionelPath(argv[1]);
        gauge.CockpitPath("\\Cockpits\\Generic\\gauges1\\");
        gauge.ReadIniFile("Asi");
        gauge.RenderWidth(pixels);
        gauge.RenderHeight(pixels);
        gauge.RelativeResolution(1.0f);
        gauge.DirectionX(0);
        gauge.DirectionY(1);
        if (!gauge.Initialise()) return 1;
        gauge.InitScale();
        gauge.Render();
        const d3d8::Image& image = VistrelRender::PresentedImage(gauge);
        if (image.width != pixels || image.rgba.empty()) return 1;
        if (argc == 4 && !WriteList(gauge, argv[3])) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cold_gauge_frame: %s\n", e.what());
        return 1;
    }
    return 0;
}
