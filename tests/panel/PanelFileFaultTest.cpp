// Damaged panel and gauge files met by the running program: a gauge picture emptied under it, a
// panel file and a gauge file cut short. Each is said once, with its first cause, and nothing
// the display cycle does afterwards is raised because of it.
#include <gtest/gtest.h>

#include <filesystem>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "mainwindow/modClient.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "shell/clsSystem.h"
#include "tests/mainwindow/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ReadFile;
using shelltest::WriteFile;

class PanelFileFault : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder : {"GBmp", "Imagery"})
            fs::copy(data / folder, dir.Native(folder), fs::copy_options::recursive);
        fs::copy_file(data / "Cockpits" / "Generic" / "gauges1" / "Asi.ini",
                      dir.Native("Cockpits/Generic/gauges1/Asi.ini"));
        std::string panel = ReadFile(dir.Native("Cockpits/Generic/panel1.ini"));
        panel.replace(panel.find("[Gauges]\r\n"), 10, "[Gauges]\r\nAsi=1\r\n");
        WriteFile(dir.Native("Cockpits/Generic/panel1.ini"), panel);
    }
    void TearDown() override {
        d3d8::SetDeviceFactory({});
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    // A second of display cycles (the display timer's period is 100 ms).
    void RunCycles() { loop.Advance(1000); }
    // The log's lines that hold the text.
    int LinesWith(const std::string& part) const {
        int n = 0;
        for (const std::string& l : LogLines()) n += l.find(part) != std::string::npos;
        return n;
    }
    // The log's lines after the first n.
    std::vector<std::string> LinesAfter(size_t n) const {
        std::vector<std::string> lines = LogLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(n, lines.size())),
                lines.end()};
    }
    // The airspeed indicator's last drawn picture: how many of its pixels are not black.
    size_t LitPixelsOfAsi() {
        const d3d8::Image& image =
            VistrelRender::PresentedImage(forms::Forms::Get<frmPanel>().Asi.Gauge());
        size_t lit = 0;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            lit += image.rgba[i] > 40 || image.rgba[i + 1] > 40 || image.rgba[i + 2] > 40;
        return lit;
    }
};

// Pictures the airspeed indicator's file names are emptied or cut short while the program runs (a
// copy that did not end), then the panel is reloaded, twice: the gauge is drawn without them, as
// without pictures that are missing; each is named once, in the log and the status bar, and the
// display cycle raises nothing.
TEST_F(PanelFileFault, APictureEmptiedWhileRunningIsDrawnWithoutAfterReload) {
    d3d8::gl::UseGlDevices();
    if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
    ASSERT_TRUE(RunStart());
    RunCycles();
    ASSERT_EQ(LinesWith("Error"), 0) << testing::PrintToString(LogLines());
    const size_t whole = LitPixelsOfAsi();
    ASSERT_GT(whole, 0u);

    // The face emptied, the needle's picture cut short.
    const std::string face = dir.Native("GBmp/Generic/Asi_A_1/face.png");
    const std::string needle = dir.Native("GBmp/Generic/Asi_A_1/needle.png");
    WriteFile(face, "");
    const std::string png = ReadFile(needle);
    WriteFile(needle, png.substr(0, png.size() / 2));
    const size_t before = LogLines().size();
    Main().cmdReload_Click();
    RunCycles();
    const std::string status = Main().sbStatusBar.PanelText(2);
    EXPECT_EQ(status.rfind("Gauge picture ", 0), 0u) << status;
    Main().cmdReload_Click();
    RunCycles();
    const std::vector<std::string> after = LinesAfter(before);
    for (const std::string& l : after) EXPECT_EQ(l.find("Error"), std::string::npos) << l;
    for (const auto& [picture, why] : {std::pair{face, "is empty"},
                                       std::pair{needle, "cannot be read as a picture"}}) {
        std::vector<std::string> named;
        for (const std::string& l : after)
            if (l.find(picture) != std::string::npos) named.push_back(l);
        ASSERT_EQ(named.size(), 1u) << picture << testing::PrintToString(after);
        EXPECT_NE(named[0].find(std::string(why) + "; drawn without it"), std::string::npos)
            << named[0];
    }
    EXPECT_TRUE(forms::Forms::Get<frmPanel>().Asi.Visible());
    EXPECT_GT(LitPixelsOfAsi(), 0u) << "the gauge is drawn, without its face";
}

}  // namespace
