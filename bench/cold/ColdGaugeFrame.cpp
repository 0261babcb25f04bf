// cold_gauge_frame DATA_FOLDER PIXELS: the gauge path's first frame in a fresh process, as
// gaugeshot draws it: the sample airspeed gauge read, its device and scene made, one frame
// rendered and read back (the PNG is not written: its encoding is no part of the frame).

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/gl/GlDevice.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cold_gauge_frame DATA_FOLDER PIXELS\n");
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
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cold_gauge_frame: %s\n", e.what());
        return 1;
    }
    return 0;
}
