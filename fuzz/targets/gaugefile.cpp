// Gauge definition files: a file read into the control, saved, read again and saved again, then
// drawn on the recording device. What must hold: the load fails, if at all, with a Basic error;
// a gauge saved and read back saves to the same bytes; saving an unchanged gauge again leaves
// its file byte for byte as it was; drawing a loaded gauge never breaks memory.
//
// Input: the file's bytes.

#include "fuzz/FuzzSupport.h"
#include "gaugelib/UserVistrel.h"
#include "platform/d3d8/D3D8Types.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/vb/Error.h"
#include "platform/win32/PrivateProfile.h"

namespace {

std::string Program() {
    return fuzz::ScratchFolder() + "/program";
}

std::string GaugePath(const std::string& name) {
    return Program() + "/Cockpits/Fuzz/" + name + ".ini";
}

void Prepare(UserVistrel& c) {
    c.AvionelPath(Program());
    c.CockpitPath("\\Cockpits\\Fuzz\\");
}

template <typename F>
bool Runs(F&& f) {
    try {
        f();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The sample pictures, so that a gauge naming them draws with real textures.
    fuzz::CopyFromSource("data/GBmp", "program/GBmp");
    fuzz::CopyFromSource("data/Imagery", "program/Imagery");
    fuzz::CopyFromSource("data/MBmp", "program/MBmp");
    d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    for (const char* name : {"g", "s1", "s2"}) std::remove(GaugePath(name).c_str());
    fuzz::WriteFile(GaugePath("g"), std::string_view(reinterpret_cast<const char*>(data), size));
    win32::FlushPrivateProfileCache();

    UserVistrel a;
    Prepare(a);
    if (!Runs([&] { a.ReadIniFile("g"); })) return 0;
    bool saved = false;
    if (Runs([&] { saved = a.WriteIniFile("s1", true); }) && saved) {
        const std::string first = fuzz::ReadFile(GaugePath("s1"));
        // An unchanged gauge saved again: the same bytes.
        bool again = false;
        FUZZ_CHECK(Runs([&] { again = a.WriteIniFile("s1", false); }));
        FUZZ_CHECK(again);
        FUZZ_CHECK(fuzz::ReadFile(GaugePath("s1")) == first);
        // Read back, it is the same gauge: its own fresh save is the same file.
        UserVistrel b;
        Prepare(b);
        FUZZ_CHECK(Runs([&] { b.ReadIniFile("s1"); }));
        bool second = false;
        FUZZ_CHECK(Runs([&] { second = b.WriteIniFile("s2", true); }));
        FUZZ_CHECK(second);
        FUZZ_CHECK(fuzz::ReadFile(GaugePath("s2")) == first);
    }
    // A family folder without tic.png or ann.png still fails the render with the device's error
    // (being mended with the gauge pictures' checks); until then that error ends the draw here.
    try {
        Runs([&] {
            a.RenderWidth(24);
            a.RenderHeight(24);
            a.RelativeResolution(1.0f);
            a.DirectionX(0);
            a.DirectionY(1);
            if (!a.Initialise()) return;
            a.InitScale();
            a.Render();
        });
    } catch (const d3d8::Error&) {
    }
    return 0;
}
