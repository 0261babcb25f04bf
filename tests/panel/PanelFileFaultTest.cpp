// Damaged panel and gauge files met by the running program: a gauge picture emptied under it, a
// panel file and a gauge file cut short. Each is said once, with its first cause, and nothing
// the display cycle does afterwards is raised because of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "mainwindow/modClientStart.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "shell/clsSystem.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/panel/PanelTestSupport.h"

namespace {

namespace fs = std::filesystem;
using shelltest::ReadFile;
using shelltest::WriteFile;

class PanelFileFault : public shelltest::ProgramFolder {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        // A plain frame of the simulator's, so that the gauges are shown (the panel holds them
        // off until its first frame); not one left by another test's link, which would make the
        // tick run the planner on this folder.
        FlightData().SimDataFrame = paneltest::FrameBuilder().Text();
        // What an earlier test said counts against the log's lines a minute, on a clock that
        // starts again with each test.
        panel::ResetErrorLog();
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

// The sample cockpit, whole: its panel files, gauge files, repository and pictures.
class SampleCockpitFault : public PanelFileFault {
  protected:
    void SetUp() override {
        PanelFileFault::SetUp();
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder : {"Cockpits", "Repository", "MBmp", "AGauge"})
            fs::copy(data / folder, dir.Native(folder),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Without its glass gauges, which want an FMC master: every other gauge of the sample.
        const std::string file = dir.Native("Cockpits/Generic/panel1.ini");
        std::string panel = ReadFile(file);
        const std::string glass = "PFD=1\r\nND=1\r\nCDU=1\r\n";
        panel.replace(panel.find(glass), glass.size(), "PFD=0\r\nND=0\r\nCDU=0\r\n");
        WriteFile(file, panel);
    }
    // Cuts the file to the first half of its bytes, as a copy or a save that did not end.
    void CutInHalf(const std::string& relative) {
        const std::string text = ReadFile(dir.Native(relative));
        WriteFile(dir.Native(relative), text.substr(0, text.size() / 2));
    }
};

// The panel file cut in half under the running program, then Reload: the load stops at the
// first key it cannot go on without, and that is said once, as the file ending early; the
// display cycle, which ran the panel before, raises nothing about the half-made panel after it.
TEST_F(SampleCockpitFault, APanelFileCutShortIsSaidOnceAndNothingAfterIt) {
    ASSERT_TRUE(RunStart());
    RunCycles();
    ASSERT_EQ(LinesWith("rror"), 0) << testing::PrintToString(LogLines());
    const size_t before = LogLines().size();
    CutInHalf("Cockpits/Generic/panel1.ini");
    Main().cmdReload_Click();
    RunCycles();
    const std::vector<std::string> after = LinesAfter(before);
    const std::string said = "Init panel: PanelColor is missing (the file ends early) in " +
                             dir.Native("Cockpits/Generic/panel1.ini") +
                             ": mend the file or choose another panel, then reload the panel";
    int told = 0;
    for (const std::string& l : after) {
        if (l == said) {
            ++told;
            continue;
        }
        EXPECT_EQ(l.find("Error"), std::string::npos) << l;
        EXPECT_EQ(l.find("rror:"), std::string::npos) << l;
    }
    EXPECT_EQ(told, 1) << testing::PrintToString(after);
    EXPECT_EQ(Main().sbStatusBar.PanelText(2), said);
}

// A gauge file cut short under the running program, then Reload: the gauge is left off the
// panel, and that is said once, with the file and its first cause (the file ends early, at the
// first key it lacks), never a bare "Type mismatch"; the rest of the panel is drawn, and the
// display cycle raises nothing about the gauge.
TEST_F(SampleCockpitFault, AGaugeFileCutShortIsSaidOnceAndNothingAfterIt) {
    ASSERT_TRUE(RunStart());
    RunCycles();
    ASSERT_EQ(LinesWith("rror"), 0) << testing::PrintToString(LogLines());
    const size_t before = LogLines().size();
    const std::string asi = dir.Native("Cockpits/Generic/gauges1/Asi.ini");
    CutInHalf("Cockpits/Generic/gauges1/Asi.ini");
    Main().cmdReload_Click();
    RunCycles();
    const std::vector<std::string> after = LinesAfter(before);
    std::vector<std::string> told;
    for (const std::string& l : after) {
        if (l.find(asi) != std::string::npos) {
            told.push_back(l);
            continue;
        }
        EXPECT_EQ(l.find("rror"), std::string::npos) << l;
    }
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(after);
    EXPECT_NE(told[0].find(" is missing (the file ends early) in gauge file " + asi), std::string::npos)
        << told[0];
    EXPECT_EQ(told[0].find("Type mismatch"), std::string::npos) << told[0];
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    EXPECT_FALSE(panel.Asi.Visible());
    EXPECT_TRUE(panel.Alti.Visible()) << "the rest of the panel is there";
}

// A gauge file with a word where a number belongs: the set-up names the file, the key and what
// it reads, once, and the rest of the panel is there.
TEST_F(SampleCockpitFault, AWordWhereANumberBelongsIsNamedWithItsFileAndKey) {
    const std::string asi = dir.Native("Cockpits/Generic/gauges1/Asi.ini");
    std::string text = ReadFile(asi);
    const size_t at = text.find("Width=", text.find("[Panel]"));
    text.replace(at, text.find("\r\n", at) - at, "Width=wide");
    WriteFile(asi, text);
    ASSERT_TRUE(RunStart());
    RunCycles();
    std::vector<std::string> told;
    for (const std::string& l : LogLines())
        if (l.find("Asi") != std::string::npos) told.push_back(l);
    ASSERT_EQ(told.size(), 1u) << testing::PrintToString(LogLines());
    EXPECT_EQ(told[0], "Init Acf: Asi: [Panel] Width reads \"wide\", which is not a number in "
                       "gauge file " + asi + ": write a number there, then reload the panel");
    frmPanel& panel = forms::Forms::Get<frmPanel>();
    EXPECT_TRUE(panel.Alti.Visible()) << "the rest of the panel is there";
}

}  // namespace

namespace {

// Each panel of the sample cockpit, started as a user starts it: the settings name it, the
// program starts on the sample program folder as shipped.
class SampleCockpitStart : public PanelFileFault, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        PanelFileFault::SetUp();
        fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data", dir.Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // A still twin-jet's frame, its ND range the link's start value.
        FlightData().SimDataFrame = paneltest::FrameBuilder(2).Slot(191, "10").Text();
        std::string ini = ReadFile(dir.Native("Avionel.ini"));
        ini.replace(ini.find("Panel=panel1"), 12, std::string("Panel=") + GetParam());
        WriteFile(dir.Native("Avionel.ini"), ini);
    }
};

// The panel comes up without a box, and the log holds the start's own lines and nothing else.
TEST_P(SampleCockpitStart, ShowsNoBoxAndLogsNothingButItsStart) {
    d3d8::gl::UseGlDevices();
    if (!d3d8::gl::Available()) GTEST_SKIP() << d3d8::gl::UnavailableReason();
    ASSERT_TRUE(RunStart());
    RunCycles();
    EXPECT_TRUE(forms::Forms::Get<frmPanel>().PFD.Visible());
    for (const auto& box : ui.History()) ADD_FAILURE() << "a box: " << box.text;
    const std::set<std::string> start = {"SetBrantecSeparators",
                                         "Initialise",
                                         "Get CPU speed",
                                         "Master machine TESTPC: this PC is the FMC master",
                                         "Init panel setup",
                                         "Init panel",
                                         "Remove border",
                                         "Ready init"};
    for (const std::string& l : LogLines()) EXPECT_TRUE(start.count(l)) << l;
}

INSTANTIATE_TEST_SUITE_P(Panels, SampleCockpitStart, ::testing::Values("panel1", "panel2"));

}  // namespace
