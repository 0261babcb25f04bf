#pragma once
// Flight states that the glass display tests and benchmarks draw: a climb and a cruise as the
// panel state holds them after a frame, the aircraft moving in every value, and the scripted
// flight's standard-rate turn as the program's display cycle sees it; and a map's symbols as the
// host hands them over.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gaugelib/UserVistrel.h"

#include "panel/FrameIntake.h"
#include "panel/PanelState.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"

namespace glassflight {

// A sample glass gauge (PFD, ND1 .. ND7, CDU of the sample cockpit, in `gauges`) read and built
// as the panel builds it, on whatever device factory is installed; `edit` changes the definition
// before it is built. False when the gauge's device could not be made.
inline bool LoadSampleGauge(UserVistrel& g, const std::string& file, int16_t pixels,
                            const std::string& gauges = "gauges1",
                            const std::function<void(UserVistrel&)>& edit = {}) {
    g.AvionelPath(std::string(SKYREND_SOURCE_DIR) + "/data");
    g.CockpitPath("Cockpits\\Generic\\" + gauges);
    g.QuadSize(2);
    g.RelativeResolution(1.0f);
    g.ReadIniFile(file);
    if (edit) edit(g);
    g.RenderWidth(pixels);
    g.RenderHeight(pixels);
    g.DirectionX(0);
    g.DirectionY(1);
    g.Enabled(true);
    g.ControlInitialised(true);
    if (!g.Initialise()) return false;
    if (g.HasNavMap()) g.InitData();
    g.InitScale();
    return true;
}

// A program folder of its own (its navigation database's folder and its log's), this PC named
// PANEL, for as long as it lives.
class ProgramFolder {
  public:
    ProgramFolder() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("skyrend-glass-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "FMS" / "db");
        std::filesystem::create_directories(root_ / "txt");
        win32::App::SetPath(root_.string());
        win32::SetHostName("PANEL");
    }
    ~ProgramFolder() {
        win32::App::SetPath(std::nullopt);
        win32::SetHostName(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::filesystem::path Root() const { return root_; }
    std::string NavPath() const { return (root_ / "FMS" / "db" / "brantec.mdb").string(); }

  private:
    std::filesystem::path root_;
};

// The parallel arrays of a map's symbols and their labels (a label of no text shows none).
struct MapSymbols {
    explicit MapSymbols(size_t n)
        : x(n), y(n), rot(n, 0), lgt(n, 0), valid(n, true), type(n), id(n), opa(n, 255),
          clr(n, 0xFFFF00), bclr(n, -1) {}
    std::vector<float> x, y, rot, lgt;
    std::vector<bool> valid;
    std::vector<std::string> type, id;
    std::vector<int16_t> opa;
    std::vector<int32_t> clr, bclr;
    float course = 0;

    void Load(UserVistrel& nd) {
        nd.SetSymbols_6(opa, clr, x, y, type, rot, course, lgt, valid);
        nd.SetMapLabels(clr, bclr, x, y, id, type, course, valid);
    }
};

// What a state sets; the rest keeps the panel state's defaults.
struct Flight {
    float ias = 0, alt = 0;
    int32_t radioAlt = 0;
    float pitch = 0, bank = 0, heading = 0, vs = 0;
    float mcpSpeed = 0, mcpAlt = 0, mcpHeading = 0;
    int16_t gs = 0;
    float tas = 0, mach = 0, barberPole = 0, baro = 0;
    int16_t fd = 0;
    float fdPitch = 0, fdBank = 0;
    const char* thrust = "";
    const char* roll = "";
    const char* pitchMode = "";
    int16_t yawDamper = 0;
    double lat = 0, lon = 0;
    int16_t range = 0;
    float windDirection = 0, windSpeed = 0;
    int16_t nav1ToFrom = 0, nav1Course = 0;
};

inline void Fly(panel::PanelState& s, const Flight& f) {
    s.SmoothIAS = s.CurrentIAS = f.ias;
    s.SmoothAlt = s.CurrentAlt = f.alt;
    s.CurrentGAltValue = f.radioAlt;
    s.SmoothPitch = f.pitch;
    s.SmoothBank = f.bank;
    s.SmoothHeading = f.heading;
    s.CurrentVS = f.vs;
    s.McpSpeed = f.mcpSpeed;
    s.McpAlt = f.mcpAlt;
    s.McpHeading = f.mcpHeading;
    s.CurrentGSValue = f.gs;
    s.CurrentTAS = f.tas;
    s.CurrentMach = f.mach;
    s.BarberPole = f.barberPole;
    s.EfisBaroValue = f.baro;
    s.FdSwitch = f.fd;
    s.FdPitchSmooth = f.fdPitch;
    s.FdBankSmooth = f.fdBank;
    s.FmaThrustMode = f.thrust;
    s.FmaRollMode = f.roll;
    s.FmaPitchMode = f.pitchMode;
    s.McpYawDamper = f.yawDamper;
    s.MapLatValue = f.lat;
    s.MapLonValue = f.lon;
    s.NdRange = f.range;
    s.ShowStations = s.ShowWaypoints = s.ShowAirports = -1;
    s.WindDirection = f.windDirection;
    s.WindSpeed = f.windSpeed;
    s.NavRadios[1].ToFrom = f.nav1ToFrom;
    s.NavRadios[1].SelectedCourse = f.nav1Course;
}

// clang-format off
inline const Flight kClimb{
    .ias = 236.4f, .alt = 12340, .radioAlt = 11940, .pitch = 6.5f, .bank = 14, .heading = 58.3f,
    .vs = 1850, .mcpSpeed = 250, .mcpAlt = 17000, .mcpHeading = 75, .gs = 256, .tas = 261,
    .mach = 0.37f, .barberPole = 340, .baro = 1013, .fd = 1, .fdPitch = -2.5f, .fdBank = 4,
    .thrust = "MCP_SPD", .roll = "LNAV", .pitchMode = "VNAV_SPD", .yawDamper = 1, .lat = 49.78,
    .lon = 8.27, .range = 40, .windDirection = 280, .windSpeed = 35};

inline const Flight kCruise{
    .ias = 280, .alt = 24000, .heading = 224, .mcpSpeed = 290, .mcpAlt = 26000,
    .mcpHeading = 230, .gs = 410, .tas = 390, .mach = 0.62f, .thrust = "MCP_SPD", .roll = "LNAV",
    .pitchMode = "VNAV_PTH", .lat = 49.78, .lon = 8.27, .range = 40, .windDirection = 280,
    .windSpeed = 35, .nav1ToFrom = 1, .nav1Course = 236};
// clang-format on

// The aircraft moves between cycles: every gauge has new values and the map moves and turns.
inline void Move(panel::PanelState& s, int64_t i) {
    const float t = static_cast<float>(i % 600);
    s.SmoothIAS = s.CurrentIAS = 280 + 0.1f * t;
    s.SmoothAlt = s.CurrentAlt = 24000 + 3 * t;
    s.SmoothHeading = 224 + 0.05f * t;
    s.SmoothPitch = 2 + 0.01f * t;
    s.SmoothBank = 5 * std::sin(t / 50);
    s.CurrentVS = 1200;
    s.MapLatValue = 49.78 - 0.0015 * t;
    s.MapLonValue = 8.27 - 0.0015 * t;
}

// Render `i` of the scripted flight's right turn at standard rate, level at 6,000 ft, as the
// program's display cycle draws it: a frame every 100 ms, after which the panel tick smooths
// the values and draws, and the display timer draws again between two frames with the values
// held (the needles of the gauge still move on towards them). The turn rolls in over 5 s, holds
// about 24 degrees of bank, and rolls out again after 50 s. So bank and heading change on every
// tick. True when the render is a tick's (the values smoothed just before).
inline bool Turn(panel::PanelState& s, int64_t i) {
    if (i % 2 != 0) return false;
    const double t = static_cast<double>((i / 2) % 600) * 0.1;  // seconds into the turn
    const double in = std::clamp(t / 5, 0.0, 1.0), out = std::clamp((55 - t) / 5, 0.0, 1.0);
    const double roll = std::min(in, out);
    s.CurrentBank = static_cast<float>(24 * roll);
    s.CurrentPitch = static_cast<float>(2.5 + 0.6 * roll);
    s.CurrentHeading = static_cast<float>(std::fmod(66.5 + 3 * std::clamp(t - 2.5, 0.0, 50.0), 360));
    s.CurrentIAS = 250;
    s.CurrentAlt = 6000;
    s.CurrentVS = 0;
    // The smoothing the panel's start sets.
    s.SlowSmoothing = 0.1f;
    s.FastSmoothing = 0.35f;
    panel::SmoothValues(s);
    return true;
}

// Level at 6,000 ft and 250 kt on heading 066.5, the autopilot holding the altitude and turning to
// `mcpHeading`: where the scripted turn and the level drift start.
inline Flight Level(float mcpHeading) {
    return {.ias = 250, .alt = 6000, .heading = 66.5f, .mcpSpeed = 250, .mcpAlt = 6000,
            .mcpHeading = mcpHeading, .gs = 270, .tas = 275, .mach = 0.42f, .baro = 1013,
            .thrust = "MCP_SPD", .roll = "HDG_SEL", .pitchMode = "ALT_HOLD", .range = 40};
}

// Render `i` in level flight as the simulator sends it: the pitch, the bank and the heading drift
// by a hair each tick (a ten-thousandth of a degree), a render with the values held between
// ticks.
inline void Drift(panel::PanelState& s, int64_t i) {
    if (i % 2 != 0) return;
    const float k = static_cast<float>(i / 2);
    s.SmoothPitch = s.CurrentPitch = 2.5f + 1e-4f * k;
    s.SmoothBank = s.CurrentBank = 0.3f + 1e-4f * k;
    s.SmoothHeading = s.CurrentHeading = 66.5f + 1e-4f * k;
}

}  // namespace glassflight
