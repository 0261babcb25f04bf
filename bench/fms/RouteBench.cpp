// The route engine on a 60-waypoint route: EXEC end to end (recalculation with the
// performance model, RTE and LEGS fills, temporary database, EXEC, PROF and status files) and
// two edits, one that recalculates and one that does not.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "tests/fms/FmsFixture.h"

namespace {

constexpr int kWaypoints = 60;

std::string Name(const char* prefix, int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s%02d", prefix, i);
    return buf;
}

// Navaids N01..N60 from ZXAA south-west to ZXBB, an airway fix between each pair of them on
// airway UJ<n>, and 20000 other fixes in the region as a full database has them.
fmstest::NavData Region() {
    fmstest::NavData d;
    d.runways = {{"ZXAA", "ALDERBY", "27", 10000, 270, 50.0f, 8.0f, "110.30"},
                 {"ZXBB", "BRACKWELL", "32", 9000, 320, 41.0f, -1.0f, "111.10"}};
    auto at = [](double t) { return std::pair<float, float>(50.0 - 9.0 * t, 8.0 - 9.0 * t); };
    for (int i = 1; i <= kWaypoints; ++i) {
        const auto [lat, lon] = at(i / (kWaypoints + 1.0));
        d.navaids.push_back({Name("N", i), "NAVAID " + Name("N", i), "VOR", lat, lon});
        if (i > 1) {
            const auto [flat, flon] = at((i - 0.5) / (kWaypoints + 1.0));
            const std::string fix = Name("FX", i) + "A";
            const std::string airway = Name("UJ", i);
            d.fixes.push_back({fix, fix, "INT", flat, flon});
            const auto [plat, plon] = at((i - 1) / (kWaypoints + 1.0));
            d.routes.push_back({airway, "010", Name("N", i - 1), plat, plon});
            d.routes.push_back({airway, "020", fix, flat, flon});
            d.routes.push_back({airway, "030", Name("N", i), lat, lon});
        }
    }
    for (int k = 0; k < 20000; ++k) {
        char id[8];
        std::snprintf(id, sizeof id, "Q%04d", k);
        d.fixes.push_back({id, id, "INT", 40.0f + (k % 200) * 0.05f, -2.0f + (k / 200) * 0.1f});
    }
    return d;
}

// The route loaded, activated and executed once, with three panels listening.
struct Flight {
    Flight() : world(Region()) {
        std::vector<RouteEntry> route;
        for (int i = 1; i <= kWaypoints; ++i)
            route.push_back(world.E(Name("N", i), i % 2 == 0 ? Name("UJ", i) : "DIRECT"));
        world.LoadTrip(route);
        for (const char* flag : {"ND_PANEL1", "ND_PANEL2", "ND_PANEL3"})
            shelltest::WriteFile(world.Share() + flag, "0\r\n");
        world.Route().ShowRtePage();
        world.Route().LoadRouteFromTrip();
        world.Route().RecalculateRoute(true);
        world.Route().ExecuteRoute();
    }
    fmstest::FmsWorld world;
};

void BM_ExecuteRoute(benchmark::State& state) {
    Flight f;
    for (auto _ : state) f.world.Route().ExecuteRoute();
    state.counters["legs"] = static_cast<double>(planning::FlightplanLegs().size());
}
BENCHMARK(BM_ExecuteRoute)->Unit(benchmark::kMillisecond);

// The recalculation alone (ACTIVATE): planner, pages and temporary database, no files.
void BM_RecalculateRoute(benchmark::State& state) {
    Flight f;
    for (auto _ : state) f.world.Route().RecalculateRoute(true);
}
BENCHMARK(BM_RecalculateRoute)->Unit(benchmark::kMillisecond);

// The arrays an edit changes, put back between iterations.
struct Saved {
    explicit Saved(fms::FmsRoute& r)
        : trip(planning::TripWaypoints()),
          legs(planning::FlightplanLegs()),
          entries(r.RouteEntries) {}
    void Restore(fms::FmsRoute& r) const {
        planning::TripWaypoints() = trip;
        planning::FlightplanLegs() = legs;
        r.RouteEntries = entries;
        planning::Trip().Des().IsDisc = false;
    }
    std::vector<RouteEntry> trip;
    std::vector<FlightplanLeg> legs;
    std::vector<RouteEntry> entries;
};

// An RTE entry inserted before entry 2: a discontinuity, so the route is recalculated.
void BM_InsertOnRte(benchmark::State& state) {
    Flight f;
    fms::FmsRoute& r = f.world.Route();
    fms::TextFmsCdu& cdu = f.world.Cdu();
    const Saved saved(r);
    const fmstest::Point p = f.world.At("Q0100");  // a fix off the route
    for (auto _ : state) {
        cdu.SetCduActive(&cdu.rte);
        cdu.rte.SetPAGE(2);
        cdu.rte.SetRSK(2, p.id);
        float lat = p.lat, lon = p.lon;
        std::string type = p.type;
        r.InsertWaypoint(2, p.id, p.name, lat, lon, type);
        state.PauseTiming();
        saved.Restore(r);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InsertOnRte)->Unit(benchmark::kMillisecond);

// A LEGS delete of leg 2: the route entries are rebuilt from the legs, airway fixes checked.
void BM_DeleteOnLegs(benchmark::State& state) {
    Flight f;
    fms::FmsRoute& r = f.world.Route();
    fms::TextFmsCdu& cdu = f.world.Cdu();
    const Saved saved(r);
    for (auto _ : state) {
        cdu.SetCduActive(&cdu.legs);
        cdu.legs.SetPAGE(1);
        r.DeleteLineEntry(true, 2);
        state.PauseTiming();
        saved.Restore(r);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteOnLegs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
