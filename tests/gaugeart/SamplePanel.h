#pragma once
// The sample cockpit's panel loaded as the program loads it (SampleCockpit.h), once per test
// program, with the instruments, engine and glass displays installed. Show() puts it in one of
// the fixed simulator states of fixtures/ (SKYREND_SAMPLE_SHOTS=<folder> leaves the pictures of
// its attitude, airspeed, flap and compass gauges there).

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <cstdlib>

#include "SampleCockpit.h"
#include "displays/engine/EngineDisplays.h"
#include "displays/glass/GlassDisplays.h"
#include "displays/instruments/Instruments.h"
#include "gaugelib/RenderState.h"
#include "panel/FlapDetents.h"
#include "panel/PanelLoader.h"
#include "panel/PanelState.h"
#include "panel/frmPanel.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/win32/PrivateProfile.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/simlink/DecodeTestSupport.h"
#include "tools/simserver/Assignment.h"
#include "tools/simserver/OffsetSpace.h"

namespace sampletest {

// The sample cockpit with every display family, this PC its own FMC master.
class SamplePanel : public SampleCockpit {
  public:
    SamplePanel()
        : SampleCockpit([] {
              shell::G().Fmc.HasMaster = true;
              shell::G().Fmc.IsMaster = true;
              FlightData().SimVersionCode = 8;
              instruments::Install();
              engine::Install();
              glass::InstallGlassDisplays();
          }) {}
};

// The one sample panel of the test program, loaded on first use and unloaded at its end.
inline SamplePanel& Sample() {
    static std::unique_ptr<SamplePanel> panel;
    if (!panel) {
        panel = std::make_unique<SamplePanel>();
        struct Unload : ::testing::Environment {
            std::unique_ptr<SamplePanel>* p;
            explicit Unload(std::unique_ptr<SamplePanel>* q) : p(q) {}
            void TearDown() override { p->reset(); }
        };
        ::testing::AddGlobalTestEnvironment(new Unload(&panel));
    }
    return *panel;
}

// One simulator state through the link's decoders into the frame the panel reads.
inline void Serve(const std::string& state, simserver::SimKind kind) {
    std::string why;
    const auto sets = simserver::ParseAssignmentFile(
        std::string(SKYREND_FIXTURES) + "/" + state + ".set", &why);
    ASSERT_TRUE(sets) << why;
    simserver::OffsetSpace space(kind);
    for (const simserver::Assignment& a : *sets)
        space.Write(a.offset, a.bytes.data(), a.bytes.size());
    // A link of the state's kind, started afresh, hands the panel its frame.
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;
    decodetest::DecodeTick(space, kind == simserver::SimKind::XPlane, g, 12 * 3600);
    FlightData().SimDataFrame = g.SimDataFrame;
}

// The panel takes the state as it takes the link's frames: ticks until its smoothing has
// settled, then the display cycle's routines of the gauges read here.
inline frmPanel& Show(const std::string& state, simserver::SimKind kind) {
    sampletest::SamplePanel& sample = Sample();
    EXPECT_TRUE(sample.Loaded());
    frmPanel& p = sample.Panel();
    // The flap layout follows the increment the link reports (none from X-Plane); it is set up
    // from it here as the program's own flap set-up does when the increment changes.
    const int16_t increment = kind == simserver::SimKind::FS ? 2047 : 0;
    if (panel::FlapIncrement() != increment) {
        panel::FlapIncrement() = increment;
        panel::DoFlaps();
        win32::FlushPrivateProfileCache();
    }
    Serve(state, kind);
    // The heading follows at a tenth of the way a tick.
    for (int tick = 0; tick < 120; ++tick) p.StartPanel();
    panel::PanelState& s = panel::State();
    instruments::DisplayLabel(p, s);
    instruments::DisplayAcf(p, s);
    glass::DisplayPfdBoeing(p.PFD.Gauge());
    instruments::DisplayNav(p, s);
    instruments::DisplayMisc(p, s);
    if (const char* dir = std::getenv("SKYREND_SAMPLE_SHOTS")) {
        std::filesystem::create_directories(dir);
        const std::string stem = std::string(dir) + "/" + state + (kind == simserver::SimKind::FS ? "-fs-" : "-xp-");
        const std::pair<panel::VistrelControl*, const char*> shots[] = {
            {&p.PFD, "PFD"}, {&p.Hori, "Hori"}, {&p.Asi, "Asi"}, {&p.FlapInd, "FlapInd"},
            {&p.WetComp, "WetComp"}};
        for (const auto& [c, name] : shots)
            d3d8::WritePng(VistrelRender::PresentedImage(c->Gauge()), stem + name + ".png");
    }
    return p;
}

}  // namespace sampletest
