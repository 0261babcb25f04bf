// The program as a user runs it, the main window hidden, the sample cockpit's panel on the
// screen, against the simulator stand-in through each link (FS and X-Plane): before the first
// flight data the panel reads nothing, lights no caution and says that it waits; a value that
// goes bad in flight shows no reading, and the panel's own status line says which instrument's
// value it refused, while the main window's status bar keeps every fault within reach.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "gaugelib/UserVistrel.h"
#include "panel/PanelState.h"
#include "platform/agauge/AGauge.h"
#include "shell/clsSystem.h"
#include "simlink/FlightDataGlobals.h"
#include "simlink/modSkyrend.h"
#include "tests/mainwindow/ProgramFolder.h"
#include "tests/simlink/LinkSettle.h"
#include "tests/support/PanelReadings.h"
#include "tools/simserver/SimServer.h"

namespace {

namespace fs = std::filesystem;
using simserver::SimKind;
using namespace readings;

class PanelSays : public shelltest::ProgramFolder, public ::testing::WithParamInterface<SimKind> {
  protected:
    void SetUp() override {
        ProgramFolder::SetUp();
        clsSystem::SetCPUSpeedForTests(2400);
        // The sample program folder's cockpit, gauges, pictures and FMS data.
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        for (const char* folder :
             {"Cockpits", "Repository", "GBmp", "Imagery", "MBmp", "FMS", "AGauge"})
            fs::copy(data / folder, dir.Native(folder),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(dir.Native("run"));
        ::setenv("SKYREND_RUNTIME_DIR", dir.Native("run").c_str(), 1);
        simlink::ResetLink();
        // As at a program's start: no frame yet.
        FlightData() = FlightDataGlobals{};
        frmPanel::StartSimLinkHook() = [] { modSkyrend::StartSimLink(); };
        simserver::ServerOptions options;
        options.kind = GetParam();
        server = std::make_unique<simserver::SimServer>(options);
        // A twin-jet in cruise, as the sample cockpit's own tests fly it.
        std::string why;
        const auto cruise = simserver::ParseAssignmentFile(
            std::string(SKYREND_SOURCE_DIR) + "/tests/gaugeart/fixtures/cruise.set", &why);
        ASSERT_TRUE(cruise) << why;
        for (const simserver::Assignment& a : *cruise) server->Set(a);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        server->Release();
        simlink::ResetLink();
        server->Stop();
        ::unsetenv("SKYREND_RUNTIME_DIR");
        clsSystem::SetCPUSpeedForTests(-1);
        ProgramFolder::TearDown();
    }
    frmPanel& Panel() { return *forms::Forms::Peek<frmPanel>(); }
    // Engine 1 reports these EGT and fuel flow doubles (through X-Plane its N1 for the EGT: a
    // turbine of type 5 gives it as a double).
    void Engine1(double egt, double ff) {
        server->Set(Double(0x0918, ff));
        if (GetParam() == SimKind::FS) {
            server->Set(Double(0x3B70, egt));
        } else {
            server->Set({0x0609, {5}});
            server->Set(Double(0x2000, egt));
        }
    }
    // The data clock's exchanges and the panel's ticks for a while. Three of them (180 ms of the
    // test clock) take what the stand-in sends onto the panel: the exchange that reads it and a
    // panel cycle (100 ms) after its answer; more only costs a panel cycle each.
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) ASSERT_TRUE(linktest::Tick(loop));
    }
    std::string StatusLine() {
        frmPanel& p = Panel();
        return p.lblStatus.Visible() ? p.lblStatus.Caption() : std::string();
    }
    std::unique_ptr<simserver::SimServer> server;
};

TEST_P(PanelSays, BeforeTheFirstFrameItWaitsAndReadsNothing) {
    // The held answer is what the test reads: no send may end on its own however slowly the
    // machine runs the program's start.
    simlink::Link().Timing.sendTimeoutMs = 60000;
    server->Hold();
    ASSERT_TRUE(RunStart());
    loop.DoEvents();
    ASSERT_TRUE(simlink::Link().ExchangeInFlight()) << "the start asks the simulator";
    // Less than the second after which the link says the simulator does not answer.
    loop.Advance(600);
    ASSERT_FALSE(Main().Visible());
    frmPanel& p = Panel();
    ASSERT_TRUE(p.WaitingForFlightData());
    EXPECT_EQ(StatusLine(), std::string(" ") + frmPanel::kWaitingText);
    // No gauge reads, no lamp is lit: every one is held off.
    for (panel::PanelGauge g : p.AllGauges()) EXPECT_FALSE(g.Visible()) << g.Name();

    server->Release();
    ASSERT_TRUE(linktest::SettleStart(loop));
    Run(3);
    EXPECT_FALSE(p.WaitingForFlightData());
    EXPECT_EQ(StatusLine().find(frmPanel::kWaitingText), std::string::npos) << StatusLine();
    EXPECT_TRUE(p.dgFF(0).Visible());
    EXPECT_NE(Readout(p.dgFF(0)), panel::kNoReading);
    EXPECT_TRUE(p.Asi.Visible());
}

TEST_P(PanelSays, AValueGoneBadShowsNoReadingAndThePanelSaysWhich) {
    const bool fs = GetParam() == SimKind::FS;
    Engine1(fs ? 1400 : 85, 4650);
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(linktest::SettleStart(loop));
    Run(3);
    frmPanel& p = Panel();
    ASSERT_FALSE(Main().Visible());
    ASSERT_EQ(Readout(p.dgFF(0)), "4650");

    Engine1(fs ? -kInf : kNaN, kNaN);
    Run(3);
    EXPECT_EQ(Readout(p.dgFF(0)), panel::kNoReading);
    EXPECT_FALSE(NeedleShown(p.FFlow(0)));
    if (fs) {
        EXPECT_EQ(Readout(p.dgEGT(0)), panel::kNoReading);
    } else {
        EXPECT_EQ(Readout(p.dgN1(0)), panel::kNoReading);
    }
    const std::string ff =
        "Skyrend data: FF 1 (flight-data engine 1 field 8) reads \"-1.#IND\", "
        "which does not fit: no reading until one does";
    const std::string other = fs ? "Skyrend data: EGT 1 (flight-data engine 1 field 7) reads "
                                   "\"-1.#INF\", which does not fit: no reading until one does"
                                 : "Skyrend data: N1 1 (flight-data engine 1 field 2) reads "
                                   "\"-1.#IND\", which does not fit: no reading until one does";
    // The panel's user reads the latest fault on the panel itself with the count of the
    // others, every one on hover; the status bar has every one.
    const std::string line = StatusLine();
    EXPECT_TRUE(line.rfind(" " + ff, 0) == 0 || line.rfind(" " + other, 0) == 0) << line;
    EXPECT_NE(line.find(" more]"), std::string::npos) << line;
    EXPECT_NE(p.lblStatus.ToolTipText().find(ff), std::string::npos);
    EXPECT_NE(p.lblStatus.ToolTipText().find(other), std::string::npos);
    const std::vector<std::string>& said = Main().FaultsSaid();
    EXPECT_NE(std::find(said.begin(), said.end(), ff), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), other), said.end());
    EXPECT_NE(Main().sbStatusBar.PanelToolTipText(2).find(ff), std::string::npos);
    EXPECT_NE(Main().sbStatusBar.PanelToolTipText(2).find(other), std::string::npos);

    // Good again: it reads again, and what was said of it goes.
    Engine1(fs ? 1400 : 85, 4700);
    Run(3);
    EXPECT_EQ(Readout(p.dgFF(0)), "4700");
    EXPECT_EQ(StatusLine().find("FF 1"), std::string::npos) << StatusLine();
    EXPECT_EQ(Main().sbStatusBar.PanelText(2).find(" 1 (flight-data engine 1"), std::string::npos)
        << Main().sbStatusBar.PanelText(2);
    EXPECT_TRUE(
        Logged("Skyrend data: FF 1 (flight-data engine 1 field 8) reads a value that fits again"));
}

// Several faults at once: every one stays within reach, taking one back leaves the others on
// the line and in the status bar, and the line covers none of the gauges.
TEST_P(PanelSays, EveryCurrentFaultStaysInSightAndOnlyWhatCameBackGoes) {
    const bool fs = GetParam() == SimKind::FS;
    Engine1(fs ? 1400 : 85, 4650);
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(linktest::SettleStart(loop));
    Run(3);
    frmPanel& p = Panel();
    ASSERT_FALSE(Main().Visible());
    const std::string ff = "Skyrend data: FF 1 (flight-data engine 1 field 8)";
    const std::string other = fs ? "Skyrend data: EGT 1 (flight-data engine 1 field 7)"
                                 : "Skyrend data: N1 1 (flight-data engine 1 field 2)";
    Engine1(kNaN, kNaN);
    Run(3);
    ASSERT_NE(p.lblStatus.ToolTipText().find(ff), std::string::npos) << p.lblStatus.ToolTipText();
    ASSERT_NE(p.lblStatus.ToolTipText().find(other), std::string::npos);
    // The other engine value bad and good again, ten times over: the fuel flow stays said.
    for (int spell = 0; spell < 10; ++spell) {
        Engine1(fs ? 1400 : 85, kNaN);
        Run(3);
        EXPECT_EQ(Readout(p.dgFF(0)), panel::kNoReading);
        EXPECT_EQ(p.lblStatus.ToolTipText().find(other), std::string::npos) << "spell " << spell;
        EXPECT_NE(StatusLine().find(ff), std::string::npos) << "spell " << spell << StatusLine();
        EXPECT_NE(Main().sbStatusBar.PanelText(2).find(ff), std::string::npos)
            << Main().sbStatusBar.PanelText(2);
        Engine1(kNaN, kNaN);
        Run(3);
        EXPECT_NE(StatusLine().find(" more]"), std::string::npos) << StatusLine();
    }
    // What came back goes; what did not stays.
    Engine1(kNaN, 4700);
    Run(3);
    EXPECT_EQ(Readout(p.dgFF(0)), "4700");
    EXPECT_EQ(p.lblStatus.ToolTipText().find(ff), std::string::npos) << StatusLine();
    EXPECT_NE(p.lblStatus.ToolTipText().find(other), std::string::npos) << StatusLine();
    // The count on the line is of the others still current.
    const size_t current = Main().FaultsSaid().size();
    ASSERT_GE(current, 1u);
    if (current > 1) {
        EXPECT_NE(StatusLine().find("[" + std::to_string(current - 1) + " more]"),
                  std::string::npos)
            << StatusLine();
    }
    // The line lies where no gauge that shows is.
    const forms::Control& line = p.lblStatus;
    ASSERT_TRUE(line.Visible());
    for (panel::PanelGauge g : p.AllGauges()) {
        const forms::Control& c = g.Control();
        if (!c.Visible()) continue;
        const bool apart = c.Left() >= line.Left() + line.Width() ||
                           line.Left() >= c.Left() + c.Width() ||
                           c.Top() >= line.Top() + line.Height() ||
                           line.Top() >= c.Top() + c.Height();
        EXPECT_TRUE(apart) << g.Name() << " under the status line";
    }
}

// A value the link cannot convert (an altitude word out of the radio altitude's range on FS, a
// pitch the X-Plane plug-in sends as the word 0x80000000) has no reading, is said by
// instrument in each spell, and reads again when it fits.
TEST_P(PanelSays, AValueTheLinkCannotConvertHasNoReadingAndIsSaidEachSpell) {
    const bool fs = GetParam() == SimKind::FS;
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(linktest::SettleStart(loop));
    Run(3);
    const panel::PanelState& s = panel::State();
    const int32_t field = fs ? 7 : 10;
    const std::string said = fs ? "Skyrend data: radio altitude (flight-data field 7) reads "
                                : "Skyrend data: pitch (flight-data field 10) reads ";
    ASSERT_TRUE(s.FieldHasReading(field));
    const std::vector<uint8_t> bad = fs ? std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x7F}
                                        : std::vector<uint8_t>{0x00, 0x00, 0x00, 0x80};
    const std::vector<uint8_t> good = fs ? std::vector<uint8_t>{0x10, 0x27, 0x00, 0x00}
                                         : std::vector<uint8_t>{0x00, 0x00, 0x00, 0x01};
    const uint32_t offset = fs ? 0x0574 : 0x0578;
    for (int spell = 1; spell <= 2; ++spell) {
        server->Set({offset, bad});
        Run(3);
        EXPECT_FALSE(s.FieldHasReading(field)) << "spell " << spell;
        auto saidNow = [&] {
            for (const std::string& f : Main().FaultsSaid())
                if (f.rfind(said, 0) == 0) return true;
            return false;
        };
        EXPECT_TRUE(saidNow()) << "spell " << spell;
        server->Set({offset, good});
        Run(3);
        EXPECT_TRUE(s.FieldHasReading(field)) << "spell " << spell;
        EXPECT_FALSE(saidNow()) << "spell " << spell;
    }
    EXPECT_TRUE(Logged(said + "a value that fits again"));
}

// The panel file cut in half and the program started as a user starts it: with no panel to
// show, the main window comes up with the cause, and stays up while the link runs.
TEST_P(PanelSays, APanelFileCutShortAtTheStartIsSaidInTheMainWindow) {
    const std::string file = dir.Native("Cockpits/Generic/panel1.ini");
    const std::string text = shelltest::ReadFile(file);
    shelltest::WriteFile(file, text.substr(0, text.size() / 2));
    ASSERT_TRUE(RunStart());
    ASSERT_TRUE(linktest::SettleStart(loop));
    Run(3);
    EXPECT_TRUE(Main().Visible());
    // In status panel 2's faults, within reach while it is current.
    bool said = false;
    for (const std::string& f : Main().FaultsSaid())
        said = said || (f.rfind("Init panel: ", 0) == 0 &&
                        f.find(" (the file ends early) in " + file + ": ") != std::string::npos);
    EXPECT_TRUE(said) << Main().sbStatusBar.PanelToolTipText(2);
}

INSTANTIATE_TEST_SUITE_P(Links, PanelSays, ::testing::Values(SimKind::FS, SimKind::XPlane),
                         [](const auto& info) {
                             return info.param == SimKind::FS ? "FS" : "XPlane";
                         });

}  // namespace
