// The glass cockpit's share of the display cycle and the moving map's build:
//
//   GlassUpdates/<px>   one cycle of the sample Boeing PFD, ND (expanded map) and CDU with the
//                       aircraft moving, on the recording device: the element updates and the
//                       scene build, nothing rasterised
//   GlassCycle/<px>     the same cycle drawn (OpenGL ES: a GPU where there is one, Mesa's
//                       software rasteriser with 2 threads where there is none) and its three
//                       pictures taken as the host takes them to show them; the difference to
//                       GlassUpdates is what Render costs
//   PfdTurn/<px>        the Boeing PFD alone in the scripted flight's standard-rate turn, render
//                       by render as the program's display cycle draws it (bank and heading
//                       changing on every tick, a render with the values held between ticks)
//   PfdDrift/<px>       the same PFD in level flight with pitch, bank and heading drifting by a
//                       ten-thousandth of a degree a tick, as the simulator sends them
//   NdRenderMap/<symbols>/<labels>/<lines>
//                       Render of an ND holding 500 map symbols, 200 labels and 50 dashed
//                       lines (and 3,000, 1,000 and 300), the map turned a little between
//                       renders
//   (<px> is the gauges' RenderWidth; the sample files set RelativeResolution=2, so /400, the
//   sample cockpit's size, draws 800 pixels square and /800 draws 1,600.)
//   InitNavData/<nm>    one map build on a navigation database of 60,000 rows (indexed on
//                       latitude and longitude) at ranges 10, 40, 160 and 640 with a 100-leg
//                       route of the FMC master (plan mode builds on every call)
//
// The drawn cycles count, per cycle, the pixels that changed (changed_px), those of the 16-pixel
// tiles that hold them (tiles_px: the least a frame drawn where it changed can draw), the
// pixels the frames were drawn over (drawn_px) and the triangles the draw calls gave OpenGL.
//
// The display cycle runs about 20 times a second, the glass gauges' target being under 30% of
// a 100 ms cycle.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "gaugelib/RenderState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/PanelErrors.h"
#include "panel/PanelState.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/d3d8/gl/GlDevice.h"
#include "platform/dao/Dao.h"
#include "platform/win32/NumberFormat.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "shell/ShellGlobals.h"
#include "bench/displays/glass/GlassBenchSupport.h"
#include "tests/displays/glass/GlassFlight.h"

namespace {

namespace fs = std::filesystem;

using glassbench::Folder;
using glassbench::LoadSample;

void Cruise(panel::PanelState& s) {
    glassflight::Fly(s, glassflight::kCruise);
}

using glassflight::Move;

// The pixels in which two frames of one size differ, and those of the 16-pixel tiles that hold
// any of them: what a frame drawn only where it changed cannot do with less.
struct Change {
    uint64_t pixels = 0, tiles = 0;
};
Change Changed(const d3d8::Image& a, const d3d8::Image& b) {
    Change c;
    if (a.rgba.size() != b.rgba.size() || a.width <= 0) return c;
    const auto w = static_cast<size_t>(a.width), h = a.rgba.size() / 4 / w;
    const size_t cols = (w + 15) / 16, rows = (h + 15) / 16;
    std::vector<uint8_t> tiles(cols * rows, 0);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t i = (y * w + x) * 4;
            if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) == 0) continue;
            ++c.pixels;
            tiles[(y / 16) * cols + x / 16] = 1;
        }
    for (size_t ty = 0; ty < rows; ++ty)
        for (size_t tx = 0; tx < cols; ++tx)
            if (tiles[ty * cols + tx])
                c.tiles += (std::min(w, tx * 16 + 16) - tx * 16) * (std::min(h, ty * 16 + 16) - ty * 16);
    return c;
}

// Per drawn cycle, over the gauges given: the pixels that changed, those of their tiles, and
// the pixels the frames were drawn over.
class PixelWork {
  public:
    explicit PixelWork(std::vector<UserVistrel*> gauges) : gauges_(std::move(gauges)) {
        for (UserVistrel* g : gauges_) {
            last_.push_back(VistrelRender::PresentedImage(*g));
            drawn_ += VistrelRender::Counts(*g).pixels;
        }
    }
    // The host taking the cycle's pictures to show them, as a paint does: timed with the
    // cycle, since a present may leave the pixels to be read here.
    void Take() const {
        for (UserVistrel* g : gauges_) benchmark::DoNotOptimize(VistrelRender::PresentedImage(*g));
    }
    void After() {
        for (size_t k = 0; k < gauges_.size(); ++k) {
            const d3d8::Image& now = VistrelRender::PresentedImage(*gauges_[k]);
            const Change c = Changed(last_[k], now);
            changed_ += c.pixels;
            tiles_ += c.tiles;
            last_[k] = now;
        }
        ++cycles_;
    }
    void Report(benchmark::State& state) const {
        if (cycles_ == 0) return;
        uint64_t drawn = 0;
        for (UserVistrel* g : gauges_) drawn += VistrelRender::Counts(*g).pixels;
        const double n = static_cast<double>(cycles_);
        state.counters["changed_px"] = static_cast<double>(changed_) / n;
        state.counters["tiles_px"] = static_cast<double>(tiles_) / n;
        state.counters["drawn_px"] = static_cast<double>(drawn - drawn_) / n;
    }

  private:
    std::vector<UserVistrel*> gauges_;
    std::vector<d3d8::Image> last_;
    uint64_t drawn_ = 0, changed_ = 0, tiles_ = 0, cycles_ = 0;
};

void GlassCycle(benchmark::State& state, bool draw) {
    panel::ResetState();
    glass::ResetState();
    win32::NumberFormat::Scope locale{'.', ','};
    Folder folder;
    fs::copy_file(std::string(SKYREND_SOURCE_DIR) + "/data/FMS/db/brantec.mdb", folder.NavPath());
    if (draw) {
        if (!d3d8::gl::Available()) {
            state.SkipWithError("no OpenGL ES context");
            return;
        }
        d3d8::gl::UseGlDevices();
    } else {
        d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory());
    }
    const auto px = static_cast<int16_t>(state.range(0));
    panel::PanelState& s = panel::State();
    Cruise(s);
    UserVistrel pfd, nd, cdu;
    LoadSample(pfd, "PFD", px);
    LoadSample(nd, "ND3", px);
    LoadSample(cdu, "CDU", px);
    glass::SetUpNavMap(nd);
    int64_t i = 0;
    uint64_t draws = 0;
    auto sent = [&] {
        uint64_t n = 0;
        for (UserVistrel* g : {&pfd, &nd, &cdu}) n += VistrelRender::Counts(*g).draws;
        return n;
    };
    auto taken = [&] {
        uint64_t n = 0;
        for (UserVistrel* g : {&pfd, &nd, &cdu}) n += VistrelRender::Counts(*g).underlaysTaken;
        return n;
    };
    // The first cycles make the programs, textures and layers the later ones reuse.
    for (int k = 0; k < 3; ++k) {
        Move(s, ++i);
        glass::DisplayPfdBoeing(pfd);
        glass::DisplayND(nd);
        glass::DisplayCDU(cdu);
    }
    draws = sent();
    const uint64_t calls = draw ? d3d8::gl::DrawCalls() : 0, underlays = taken();
    const uint64_t vertices = draw ? d3d8::gl::VerticesSent() : 0;
    const uint64_t raster = glassbench::RasteriserNs();
    const int64_t first = i;
    PixelWork work({&pfd, &nd, &cdu});
    for (auto _ : state) {
        Move(s, ++i);
        glass::DisplayPfdBoeing(pfd);
        glass::DisplayND(nd);
        cdu.CaptionID(glass::el::cdu::kScratchpad);
        cdu.Caption(std::to_string(i % 1000));
        glass::DisplayCDU(cdu);
        if (draw) {
            work.Take();
            state.PauseTiming();
            work.After();
            state.ResumeTiming();
        }
    }
    // Draws sent to the device per cycle, the three gauges together, the draw calls they made
    // to OpenGL, the underlays taken (each a copy of a whole frame), the rasteriser threads'
    // processor time (ms) and the pixel work.
    if (draw && i > first) {
        state.counters["draws"] = static_cast<double>(sent() - draws) / double(i - first);
        state.counters["calls"] =
            static_cast<double>(d3d8::gl::DrawCalls() - calls) / double(i - first);
        state.counters["underlays"] = static_cast<double>(taken() - underlays) / double(i - first);
        state.counters["triangles"] =
            static_cast<double>(d3d8::gl::VerticesSent() - vertices) / 3 / double(i - first);
        state.counters["raster_ms"] =
            static_cast<double>(glassbench::RasteriserNs() - raster) / 1e6 / double(i - first);
        work.Report(state);
    }
    d3d8::SetDeviceFactory({});
}

void BM_GlassUpdates(benchmark::State& state) {
    GlassCycle(state, false);
}
void BM_GlassCycle(benchmark::State& state) {
    GlassCycle(state, true);
}
BENCHMARK(BM_GlassUpdates)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlassCycle)->Arg(400)->Arg(800)->Arg(1600)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Boeing PFD alone in the scripted turn, render by render as the program draws it (two
// renders per frame of the link, the values smoothed before the first).
// The Boeing PFD rendered as the program's display cycle renders it, `step` setting the state of
// the i-th render (the same kept between ticks); the pixels drawn and the renders that kept
// their last frame.
void RunPfdCycle(benchmark::State& state, float mcpHeading, int64_t first,
                 const std::function<void(panel::PanelState&, int64_t)>& step) {
    panel::ResetState();
    glass::ResetState();
    win32::NumberFormat::Scope locale{'.', ','};
    Folder folder;
    if (!d3d8::gl::Available()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    d3d8::gl::UseGlDevices();
    panel::PanelState& s = panel::State();
    glassflight::Fly(s, glassflight::Level(mcpHeading));
    UserVistrel pfd;
    LoadSample(pfd, "PFD", static_cast<int16_t>(state.range(0)));
    int64_t i = first;
    for (int k = 0; k < 4; ++k) {
        step(s, ++i);
        glass::DisplayPfdBoeing(pfd);
    }
    const VistrelRender::RenderCounts before = VistrelRender::Counts(pfd);
    const uint64_t calls = d3d8::gl::DrawCalls(), vertices = d3d8::gl::VerticesSent();
    PixelWork work({&pfd});
    for (auto _ : state) {
        step(s, ++i);
        glass::DisplayPfdBoeing(pfd);
        work.Take();
        state.PauseTiming();
        work.After();
        state.ResumeTiming();
    }
    work.Report(state);
    const VistrelRender::RenderCounts after = VistrelRender::Counts(pfd);
    state.counters["skipped"] = static_cast<double>(after.skipped - before.skipped);
    state.counters["drawn"] = static_cast<double>(after.drawn - before.drawn);
    const double renders = static_cast<double>(std::max<uint64_t>(1, after.drawn - before.drawn));
    state.counters["partial"] = static_cast<double>(after.partial - before.partial) / renders;
    state.counters["calls"] = static_cast<double>(d3d8::gl::DrawCalls() - calls) / renders;
    state.counters["triangles"] =
        static_cast<double>(d3d8::gl::VerticesSent() - vertices) / 3 / renders;
    state.counters["underlays"] = static_cast<double>(after.underlaysTaken - before.underlaysTaken);
    d3d8::SetDeviceFactory({});
}

void BM_PfdTurn(benchmark::State& state) {
    // From well into the turn.
    RunPfdCycle(state, 220, 100, [](panel::PanelState& s, int64_t i) { glassflight::Turn(s, i); });
}
// A fixed run of the turn: the figures per cycle follow the states it runs through, which a run
// length set by the timing would change (the bank and pitch settle after the roll-in).
BENCHMARK(BM_PfdTurn)
    ->Arg(260)
    ->Arg(400)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The Boeing PFD in level flight as the simulator sends it: the pitch, the bank and the heading
// drift by a hair each tick (a ten-thousandth of a degree), a render with the values held between
// ticks.
void BM_PfdDrift(benchmark::State& state) {
    RunPfdCycle(state, 66, 0, glassflight::Drift);
}
BENCHMARK(BM_PfdDrift)->Arg(400)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NdRenderMap(benchmark::State& state) {
    if (!d3d8::gl::Available()) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    d3d8::gl::UseGlDevices();
    panel::ResetState();
    UserVistrel nd;
    LoadSample(nd, "ND6", 400);
    const auto n = static_cast<size_t>(state.range(0));
    const auto labels = static_cast<size_t>(state.range(1));
    const auto lines = static_cast<size_t>(state.range(2));
    glassflight::MapSymbols map(n);
    const char* kinds[] = {"VOR", "NDB", "INT", "APT", "WPT"};
    for (size_t k = 0; k < n; ++k) {
        map.x[k] = static_cast<float>(std::fmod(static_cast<double>(k) * 7.3, 32.0) - 16);
        map.y[k] = static_cast<float>(std::fmod(static_cast<double>(k) * 3.1, 32.0) - 16);
        map.type[k] = kinds[k % 5];
        // The first symbols carry labels, the others none.
        map.id[k] = k < labels ? "ID" + std::to_string(k) : "";
    }
    map.Load(nd);
    std::vector<float> x1(lines), y1(lines), x2(lines), y2(lines), crs(lines, 45);
    std::vector<int16_t> lopa(lines, 255), multi(lines, 1);
    std::vector<int32_t> lclr(lines, 0xFF00FF);
    std::vector<std::string> lid(lines, "LEG");
    std::vector<bool> lvalid(lines, true);
    const float step = 30.0f / static_cast<float>(lines);
    for (size_t k = 0; k < lines; ++k) {
        x1[k] = static_cast<float>(k) * step - 15;
        y1[k] = -15;
        x2[k] = 15 - static_cast<float>(k) * step;
        y2[k] = 15;
    }
    nd.SetLines_6(x1, y1, x2, y2, crs, lopa, lclr, lid, multi, lvalid);
    nd.Render();
    const VistrelRender::RenderCounts before = VistrelRender::Counts(nd);
    const uint64_t calls = d3d8::gl::DrawCalls();
    const uint64_t raster = glassbench::RasteriserNs();
    int64_t i = 0;
    for (auto _ : state) {
        nd.SetMapTransformationXYR(0, 0, static_cast<float>(++i % 360) * 0.1f);
        nd.Render();
    }
    // Per render: the draws sent to the device, the draw calls they made to OpenGL, the world
    // or projection changes and the texture binds they took, the rasteriser threads' processor
    // time (ms).
    const double rasterMs = static_cast<double>(glassbench::RasteriserNs() - raster) / 1e6;
    const VistrelRender::RenderCounts after = VistrelRender::Counts(nd);
    const double renders = static_cast<double>(std::max<uint64_t>(1, after.drawn - before.drawn));
    state.counters["raster_ms"] = rasterMs / renders;
    // The renders drawn in part, and those drawn in full as the one before them was, their
    // region not worked out.
    state.counters["partial"] = static_cast<double>(after.partial - before.partial) / renders;
    state.counters["whole_as_before"] =
        static_cast<double>(after.wholeAsBefore - before.wholeAsBefore) / renders;
    state.counters["draws"] = static_cast<double>(after.draws - before.draws) / renders;
    state.counters["calls"] = static_cast<double>(d3d8::gl::DrawCalls() - calls) / renders;
    state.counters["transforms"] =
        static_cast<double>(after.transforms - before.transforms) / renders;
    state.counters["binds"] = static_cast<double>(after.binds - before.binds) / renders;
    d3d8::SetDeviceFactory({});
}
// Symbols, labels, lines: a busy sample area, and a busy area of real navigation data at a
// long range.
// The first renders make the textures: a run of at least 3 s times the renders
// after them, not those alone.
BENCHMARK(BM_NdRenderMap)
    ->Args({500, 200, 50})
    ->Args({3000, 1000, 300})
    ->MinTime(3.0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A navigation database of 20,000 navaids, fixes and airports each on a grid over Europe.
void FillNavData(const std::string& path) {
    auto db = dao::Database::Create(path);
    for (const char* t : planning::kNavTables) db->Execute(planning::CreateTableStatement(t));
    planning::CreateIndexes(*db);
    for (const char* t : {"Navaids", "Fixes", "Airports"})
        db->Execute(std::string("CREATE INDEX BoxNdx ON ") + t + " (Lat, Lon)");
    dao::Transaction tx(*db);
    for (int k = 0; k < 20000; ++k) {
        const float lat = 40 + static_cast<float>(k / 200) * 0.2f;
        const float lon = -5 + static_cast<float>(k % 200) * 0.15f;
        const std::string id = "N" + std::to_string(k);
        db->Execute(
            "INSERT INTO Navaids (Name, Id, Type, Lat, Lon, Var, Elev, Freq, Range) VALUES (?, "
            "?, 'VOR-DME', ?, ?, 0, 0, '112.00', ?)",
            {id, id.substr(0, 4), lat, lon, int32_t{k % 3 == 0 ? 130 : 40}});
        db->Execute("INSERT INTO Fixes (Id, Name, Lat, Lon) VALUES (?, ?, ?, ?)",
                    {id.substr(0, 5), id.substr(0, 5), lat + 0.1f, lon + 0.07f});
        db->Execute(
            "INSERT INTO Airports (Name, Id, Rwy, Len, Hdg, Lat, Lon, Var, Freq, ILSHdg, Elev) "
            "VALUES (?, ?, '09', 9000, 90, ?, ?, 0, '', 0, 100)",
            {id, id.substr(0, 4), lat + 0.05f, lon + 0.12f});
    }
    tx.Commit();
}

void BM_InitNavData(benchmark::State& state) {
    panel::ResetState();
    glass::ResetState();
    planning::ResetHost();
    shell::ResetGlobals();
    win32::NumberFormat::Scope locale{'.', ','};
    Folder folder;
    FillNavData(folder.NavPath());
    // The FMC master is this PC: its share's temporary database holds the 100 route rows.
    shell::SetFMC("PANEL");
    shell::G().Fmc.HasMaster = true;
    shell::G().Fmc.IsMaster = true;
    const std::string share = win32::Path::Native(panel::FMCShare());
    fs::create_directories(fs::path(share) / "db");
    {
        auto temp = dao::Database::Create((fs::path(share) / "db" / "temp.mdb").string());
        planning::CreateTempTables(*temp);
        dao::Transaction tx(*temp);
        std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
        legs.clear();
        for (int k = 0; k < 100; ++k) {
            const float lat = 50 - k * 0.05f, lon = 8 - k * 0.05f;
            const std::string id = "R" + std::to_string(k);
            temp->Execute(
                "INSERT INTO Waypoints (id, name, Freq, var, Type, Color, Lat, Lon, Hdg, IsMod, "
                "IsDisc) VALUES (?, ?, 0, 0, 'WPT', 16711935, ?, ?, 225, 0, 0)",
                {id, id, lat, lon});
            FlightplanLeg g;
            g.SetID(id);
            g.Lat = lat;
            g.Lon = lon;
            g.TT = 225;
            g.Type = "WPT";
            legs.push_back(g);
        }
        tx.Commit();
    }
    d3d8::SetDeviceFactory(d3d8::RecordingDevice::Factory());
    panel::PanelState& s = panel::State();
    Cruise(s);
    s.NdRange = static_cast<int16_t>(state.range(0));
    UserVistrel nd;
    LoadSample(nd, "ND7", 400);
    glass::SetUpNavMap(nd);
    glass::WindowState& w = glass::Window();
    int64_t symbols = 0;
    for (auto _ : state) {
        float px = 0, py = 0;
        glass::InitNavData(nd, 1, 49.5f, 7.5f, w.MapRadiusNm, w.MapSymbolCount, w.MapLineCount,
                           w.MapLimitX, w.MapLimitY, 49.5f, 7.5f, px, py);
        symbols = w.MapSymbolCount;
    }
    state.counters["rows"] = static_cast<double>(symbols);
    state.counters["shown"] = static_cast<double>(w.Map.NavID.size());
    d3d8::SetDeviceFactory({});
    shell::ResetGlobals();
    planning::ResetHost();
}
BENCHMARK(BM_InitNavData)->Arg(10)->Arg(40)->Arg(160)->Arg(640)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
