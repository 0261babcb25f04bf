#pragma once
// Helpers shared by the render tests: the fixture data folder, gauges set up as a panel sets them
// up, the two devices, and PNG comparison.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/D3DX.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/vb/Error.h"

namespace rendertest {

inline std::string DataRoot() {
    return std::string(SKYREND_FIXTURES) + "/data";
}
inline std::string Fixture(const std::string& name) {
    return std::string(SKYREND_FIXTURES) + "/" + name;
}

// The Basic error number a call raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        return e.Number();
    }
    return 0;
}

// Every test starts from the module-wide font values of a fresh process.
inline void ResetModuleValues() {
    VistrelRender::CurrentFontResolution = 0;
    VistrelRender::CurrentFontScale = 0.0;
}

// Reads a gauge of the fixture cockpit and sets it up: device, scene.
inline void SetUpGauge(UserVistrel& c, const std::string& file, int16_t pixels) {
    c.AvionelPath(DataRoot());
    c.CockpitPath("\\Cockpits\\Test\\");
    c.ReadIniFile(file);
    c.RenderWidth(pixels);
    c.RenderHeight(pixels);
    c.RelativeResolution(1.0f);
    c.DirectionX(0);
    c.DirectionY(1);
    ASSERT_TRUE(c.Initialise());
    c.InitScale();
}

// The speed gauge with both needles set, a backlight overlay and a dark glare, as a panel shows it.
inline void SetUpSpeedGauge(UserVistrel& c, int16_t pixels, double speed = 120,
                            double second = 45.5) {
    SetUpGauge(c, "Speed1", pixels);
    c.Overlays(1);
    c.OverlayID(0);
    c.OverlayOn(false);
    c.OverlayColor(0x40A0FF);
    c.BacklightOpacity(60);
    c.Glares(1);
    c.GlareID(0);
    c.GlareOn(true);
    c.DarkGlareOpacity(25);
    c.NeedleID(0);
    c.NeedleValue(speed);
    c.NeedleID(1);
    c.NeedleValue(second);
}

// Installs the recording device for the test's lifetime.
class RecordingDevices {
  public:
    RecordingDevices() { d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory()); }
    ~RecordingDevices() { d3d8::SetDeviceFactory({}); }
};

inline d3d8::RecordingDevice& Recorder(UserVistrel& c) {
    auto* r = dynamic_cast<d3d8::RecordingDevice*>(VistrelRender::DeviceOf(c));
    if (!r) throw std::runtime_error("the control has no recording device");
    return *r;
}

// The OpenGL ES device, or a skip when the machine has no EGL display at all.
#define RENDERTEST_REQUIRE_GL()                                                        \
    do {                                                                               \
        if (!d3d8::gl::Available())                                                    \
            GTEST_SKIP() << "no OpenGL ES context: " << d3d8::gl::UnavailableReason(); \
        d3d8::gl::UseGlDevices();                                                      \
    } while (0)

// A PNG file as an image (through the texture loader at the file's own size).
inline d3d8::Image ReadPng(const std::string& path) {
    d3d8::PresentParameters pp;
    pp.BackBufferWidth = 1;
    pp.BackBufferHeight = 1;
    d3d8::RecordingDevice device(pp);
    auto t = d3d8::CreateTextureFromFileEx(device, path, d3d8::D3DX_DEFAULT, d3d8::D3DX_DEFAULT, 1,
                                           0, d3d8::D3DFMT_UNKNOWN, d3d8::D3DPOOL_MANAGED,
                                           d3d8::D3DX_FILTER_NONE, d3d8::D3DX_FILTER_NONE, 0);
    d3d8::Image image;
    image.width = static_cast<int32_t>(t->Width());
    image.height = static_cast<int32_t>(t->Height());
    image.rgba.resize(size_t(image.width) * image.height * 4);
    for (uint32_t y = 0; y < t->Height(); ++y)
        for (uint32_t x = 0; x < t->Width(); ++x) {
            d3d8::D3DCOLOR c = t->PixelAt(x, y);
            uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
        }
    return image;
}

// Compares with a reference PNG: a pixel differs when one of its channels is off by more than
// `tolerance`; at most `share` of the pixels may differ. With SKYREND_UPDATE_REFERENCES set the
// reference is written instead (to be checked by eye before it is committed).
inline void ExpectLooksLike(const d3d8::Image& image, const std::string& reference,
                            int tolerance = 40, double share = 0.004) {
    if (std::getenv("SKYREND_UPDATE_REFERENCES")) {
        d3d8::WritePng(image, reference);
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
    d3d8::Image ref = ReadPng(reference);
    ASSERT_EQ(ref.width, image.width);
    ASSERT_EQ(ref.height, image.height);
    size_t differing = 0;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(int(image.rgba[i + k]) - int(ref.rgba[i + k])));
        if (worst > tolerance) ++differing;
    }
    size_t pixels = image.rgba.size() / 4;
    EXPECT_LE(double(differing), share * double(pixels))
        << differing << " of " << pixels << " pixels differ from " << reference;
}

}  // namespace rendertest
