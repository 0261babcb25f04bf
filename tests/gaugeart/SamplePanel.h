#pragma once
// The sample cockpit's panel loaded as the program loads it (SampleCockpit.h), once per test
// program, with the instruments, engine and glass displays installed. Show() puts it in one of
// the fixed simulator states of fixtures/, ShowFlight() at a moment of the simulator stand-in's
// scripted flight (SKYREND_SAMPLE_SHOTS=<folder> leaves the pictures of its attitude, airspeed,
// flap and compass gauges there).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
#include "platform/vb/FileIO.h"
#include "platform/win32/PrivateProfile.h"
#include "shell/ShellGlobals.h"
#include "simlink/FlightDataGlobals.h"
#include "tests/simlink/DecodeTestSupport.h"
#include "tools/simserver/Assignment.h"
#include "tools/simserver/OffsetSpace.h"
#include "tools/simserver/ScriptedFlight.h"

namespace sampletest {

// The sample cockpit with every display family, this PC its own FMC master.
class SamplePanel : public SampleCockpit {
  public:
    using Prepare = std::function<void(const std::filesystem::path&)>;
    explicit SamplePanel(const Prepare& prepare = {})
        : SampleCockpit(
              [] {
                  shell::G().Fmc.HasMaster = true;
                  shell::G().Fmc.IsMaster = true;
                  FlightData().SimVersionCode = 8;
                  instruments::Install();
                  engine::Install();
                  glass::InstallGlassDisplays();
              },
              prepare) {}
};

// The one panel of the test program at a time, loaded on first use and unloaded at its end:
// the sample cockpit as shipped, or a variant of it named `variant` whose copied folder
// `prepare` changed first. Asking for another one unloads the one loaded.
inline SamplePanel& SampleOf(const std::string& variant, const SamplePanel::Prepare& prepare) {
    struct Slot {
        std::unique_ptr<SamplePanel> panel;
        std::string variant;
    };
    static Slot slot;
    static bool unloadAtEnd = false;
    if (slot.panel && slot.variant != variant) slot.panel.reset();
    if (!slot.panel) {
        slot.panel = std::make_unique<SamplePanel>(prepare);
        slot.variant = variant;
    }
    if (!unloadAtEnd) {
        unloadAtEnd = true;
        struct Unload : ::testing::Environment {
            Slot* s;
            explicit Unload(Slot* q) : s(q) {}
            void TearDown() override { s->panel.reset(); }
        };
        ::testing::AddGlobalTestEnvironment(new Unload(&slot));
    }
    return *slot.panel;
}

// The sample cockpit as shipped.
inline SamplePanel& Sample() {
    return SampleOf("", {});
}

// The offsets of a simulator through the link's decoders into the frame the panel reads: a
// link of the kind, started afresh, hands the panel its frame.
inline void ServeSpace(const simserver::OffsetSpace& space, simserver::SimKind kind) {
    FlightDataGlobals g;
    g.SimVersionCode = 8;
    g.EngineCount = 2;
    decodetest::DecodeTick(space, kind == simserver::SimKind::XPlane, g, 12 * 3600);
    FlightData().SimDataFrame = g.SimDataFrame;
}

// One fixed simulator state of fixtures/; `more` is set over the state's own values.
inline void Serve(const std::string& state, simserver::SimKind kind,
                  const std::vector<simserver::Assignment>& more = {}) {
    std::string why;
    const auto sets = simserver::ParseAssignmentFile(
        std::string(SKYREND_FIXTURES) + "/" + state + ".set", &why);
    ASSERT_TRUE(sets) << why;
    simserver::OffsetSpace space(kind);
    for (const simserver::Assignment& a : *sets)
        space.Write(a.offset, a.bytes.data(), a.bytes.size());
    for (const simserver::Assignment& a : more)
        space.Write(a.offset, a.bytes.data(), a.bytes.size());
    ServeSpace(space, kind);
}

// What the sample program's log holds now (it takes every text the status bar shows).
inline std::string LogText() {
    const std::filesystem::path log = Sample().Root() / "txt" / "log.txt";
    std::error_code ec;
    return std::filesystem::exists(log, ec) ? vb::ReadAllBytes(log.string()) : std::string();
}

// The sample program folder's stations, as the simulator stand-in's radios hear them.
inline const simserver::RadioStations& SampleStations() {
    static const simserver::RadioStations stations =
        simserver::RadioStations::Load(std::string(SKYREND_SOURCE_DIR) + "/data");
    return stations;
}

// The panel takes the frame as it takes the link's frames: ticks until its smoothing has
// settled, then the display cycle's routines of the gauges read here. `name` names the pictures
// SKYREND_SAMPLE_SHOTS asks for.
inline frmPanel& Settle(const std::string& name, simserver::SimKind kind) {
    frmPanel& p = Sample().Panel();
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
        const std::string stem = std::string(dir) + "/" + name + (kind == simserver::SimKind::FS ? "-fs-" : "-xp-");
        const std::pair<panel::VistrelControl*, const char*> shots[] = {
            {&p.PFD, "PFD"}, {&p.Hori, "Hori"}, {&p.Asi, "Asi"}, {&p.FlapInd, "FlapInd"},
            {&p.WetComp, "WetComp"}};
        for (const auto& [c, shot] : shots)
            d3d8::WritePng(VistrelRender::PresentedImage(c->Gauge()), stem + shot + ".png");
    }
    return p;
}

// The flap layout follows the increment the link reports (the stand-in's 2047 on either link);
// it is set up from it here as the program's own flap set-up does when the increment changes.
inline void FlapsOf(simserver::SimKind) {
    EXPECT_TRUE(Sample().Loaded());
    const int16_t increment = 2047;
    if (panel::FlapIncrement() != increment) {
        panel::FlapIncrement() = increment;
        panel::DoFlaps();
        win32::FlushPrivateProfileCache();
    }
}

// The panel in one of the fixed states of fixtures/.
inline frmPanel& Show(const std::string& state, simserver::SimKind kind) {
    FlapsOf(kind);
    Serve(state, kind);
    return Settle(state, kind);
}

// The same with offsets of its own over the state's, each as a line of a set file
// ("0574=S32:3048"); `name` names its pictures.
inline frmPanel& ShowWith(const std::string& state, simserver::SimKind kind,
                          const std::vector<std::string>& sets, const std::string& name) {
    std::vector<simserver::Assignment> more;
    for (const std::string& text : sets) {
        std::string why;
        if (const auto a = simserver::ParseAssignment(text, &why))
            more.push_back(*a);
        else
            ADD_FAILURE() << text << ": " << why;
    }
    FlapsOf(kind);
    Serve(state, kind, more);
    return Settle(name, kind);
}

// The panel at a moment of the stand-in's scripted flight, its radios hearing the sample
// stations.
inline frmPanel& ShowFlight(double seconds, simserver::SimKind kind) {
    FlapsOf(kind);
    simserver::ScriptedFlight flight(kind, SampleStations());
    simserver::OffsetSpace space(kind);
    flight.Update(seconds, space);
    ServeSpace(space, kind);
    return Settle("flight-" + std::to_string(static_cast<int>(seconds)), kind);
}

}  // namespace sampletest
