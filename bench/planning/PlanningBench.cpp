// The AIRAC import of a world-size source set, the look-ups and map box queries on the result,
// and the flight-plan calculation of a 60-leg route.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "planning/AiracImport.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Root() {
    static fs::path root = fs::temp_directory_path() / ("navbench-" + std::to_string(::getpid()));
    return root;
}

std::string Ident(int i, int len) {
    std::string s;
    for (int k = 0; k < len; ++k) {
        s += static_cast<char>('A' + i % 26);
        i /= 26;
    }
    return s;
}

// A source set of the given size: navaids, airports with `runwaysPerAirport` runways each
// (the last airports take what is left), fixes and airway rows.
struct SourceSize {
    int navaids, airports, runways, fixes, routes;
};

void MakeSource(const fs::path& dir, const SourceSize& n) {
    fs::create_directories(dir);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> la(-60, 70), lo(-180, 180);
    char buf[160];
    std::ofstream nav(dir / "wpNavAid.txt", std::ios::binary),
        apt(dir / "airports.dat", std::ios::binary), rwy(dir / "wpNavApt.txt", std::ios::binary),
        fix(dir / "wpNavFix.txt", std::ios::binary), rte(dir / "wpNavRTE.txt", std::ios::binary);
    for (auto* f : {&nav, &apt, &rwy, &fix, &rte}) *f << "generated\r\n";
    for (int i = 0; i < n.navaids; ++i) {
        std::snprintf(buf, sizeof buf, "%-24s%-5s%-4s%10.6f%11.6f%6.2fH\r\n",
                      ("NAV" + std::to_string(i)).c_str(), Ident(i, 3).c_str(),
                      i % 3 ? "VOR " : "NDB ", la(rng), lo(rng), 108.0 + i % 100 / 10.0);
        nav << buf;
    }
    int runways = 0;
    for (int i = 0; i < n.airports; ++i) {
        const double a = la(rng), b = lo(rng);
        std::snprintf(buf, sizeof buf, "%-4s%10.6f%10.6f\r\n", Ident(i, 4).c_str(), a, b);
        apt << buf;
        const int left = n.airports - i;
        const int here = (n.runways - runways + left - 1) / left;
        for (int k = 0; k < here; ++k, ++runways) {
            std::snprintf(buf, sizeof buf, "%-24s%-4s%02d %5d%3d%10.6f%11.6f%6.2f%3d%5d\r\n",
                          "AIRPORT", Ident(i, 4).c_str(), 1 + k * 9 % 36, 9000, 90, a + k * 1e-3,
                          b, 110.1, 90, 100);
            rwy << buf;
        }
    }
    std::vector<std::pair<double, double>> fixes;
    for (int i = 0; i < n.fixes; ++i) {
        const double a = la(rng), b = lo(rng);
        fixes.emplace_back(a, b);
        std::snprintf(buf, sizeof buf, "%-24s%-5s%10.6f%11.6f\r\n", Ident(i, 5).c_str(),
                      Ident(i, 5).c_str(), a, b);
        fix << buf;
    }
    for (int i = 0; i < n.routes; ++i) {
        const int f = static_cast<int>((static_cast<int64_t>(i) * 7919) % n.fixes);
        std::snprintf(buf, sizeof buf, "U%s %03d %s %.6f %.6f\r\n", Ident(i / 20, 4).c_str(),
                      i % 20 * 10, Ident(f, 5).c_str(), fixes[static_cast<size_t>(f)].first,
                      fixes[static_cast<size_t>(f)].second);
        rte << buf;
    }
}

// 20,000 navaids, 30,000 airports with one runway each, 150,000 fixes, 300,000 airway rows.
void MakeWorldSource(const fs::path& dir) {
    MakeSource(dir, {20000, 30000, 30000, 150000, 300000});
}

void MakeWorldTable(const std::string& db) {
    auto d = dao::Database::Create(db);
    planning::CreateWorldAndProps(*d);
    dao::Transaction t(*d);
    auto rs = d->OpenRecordset("World", dao::RecordsetType::Table);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> la(-60, 70), lo(-180, 180);
    for (int i = 0; i < 50000; ++i) {
        rs->AddNew();
        rs->SetField("Id", Ident(i % 20000, 3));
        rs->SetField("Lat", la(rng));
        rs->SetField("Lon", lo(rng));
        rs->SetField("Var", i % 20 - 10);
        rs->SetField("Elev", 100);
        rs->SetField("Range", 100);
        rs->Update();
    }
    t.Commit();
}

// The same World as a text file, as `navdb import --world` reads it.
void MakeWorldText(const fs::path& file, int rows = 50000) {
    std::ofstream out(file, std::ios::binary);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> la(-60, 70), lo(-180, 180);
    char buf[96];
    out << "; Id Lat Lon Var Elev Range\n";
    for (int i = 0; i < rows; ++i) {
        const double a = la(rng), b = lo(rng);
        std::snprintf(buf, sizeof buf, "%s %.6f %.6f %d 100 100\n", Ident(i % 20000, 3).c_str(), a,
                      b, i % 20 - 10);
        out << buf;
    }
}

std::string DbPath() {
    return (Root() / "FMS" / "db" / "brantec.mdb").string();
}

void EnsureWorldDatabase() {
    static bool done = false;
    if (done) return;
    fs::create_directories(Root() / "FMS" / "db");
    fs::create_directories(Root() / "FMS" / "plan");
    MakeWorldSource(Root() / "src");
    MakeWorldTable(DbPath());
    auto r = planning::ImportAirac((Root() / "src").string(), DbPath());
    if (!r.ok) std::fprintf(stderr, "import failed: %s\n", r.errors.back().c_str());
    planning::NavDatabase() = dao::Database::Open(DbPath());
    done = true;
}

void BM_AiracImportWorld(benchmark::State& state) {
    fs::create_directories(Root() / "FMS" / "db");
    MakeWorldSource(Root() / "src");
    const std::string db = (Root() / "import.mdb").string();
    for (auto _ : state) {
        state.PauseTiming();
        MakeWorldTable(db);
        state.ResumeTiming();
        auto r = planning::ImportAirac((Root() / "src").string(), db);
        benchmark::DoNotOptimize(r.ok);
        if (!r.ok) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_AiracImportWorld)->Unit(benchmark::kMillisecond)->Iterations(1);

// The import with a new World from its text file (navdb import --world), into a new file.
void BM_AiracImportWorldText(benchmark::State& state) {
    fs::create_directories(Root() / "FMS" / "db");
    MakeWorldSource(Root() / "src");
    MakeWorldText(Root() / "world.txt");
    const std::string db = (Root() / "import-world.mdb").string();
    for (auto _ : state) {
        auto r = planning::ImportAirac((Root() / "src").string(), db, {},
                                       (Root() / "world.txt").string());
        benchmark::DoNotOptimize(r.ok);
        if (!r.ok || !r.errors.empty()) state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_AiracImportWorldText)->Unit(benchmark::kMillisecond)->Iterations(1);

// The world-size import (15,000 navaids, 23,000 airports, 58,000 runways, 120,000 fixes, 72,000
// airway rows, a World of 10,817 rows) with its new World into a new file, as `navdb import
// --world` runs it, and each of its phases (from the import's own steps): World, navaids,
// airports, runways, fixes, routes, the indexes, and the check with the swap. Per phase its
// time (seconds) and, as "<phase>.cpu", the CPU time of the importing thread in it, which a
// machine shared with other work sways less than the time; "cpu" is the CPU time of the whole
// process (every thread, user and system) per import.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](const timeval& v) {
        return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void BM_AiracImportWorldSizePhases(benchmark::State& state) {
    fs::create_directories(Root());
    MakeSource(Root() / "world-size", {15000, 23000, 58000, 120000, 72000});
    MakeWorldText(Root() / "world-size.txt", 10817);
    const std::string db = (Root() / "world-size.mdb").string();
    static const char* const kPhases[] = {"world", "navaids", "airports", "runways",
                                          "fixes", "routes",  "indexes",  "check"};
    std::vector<double> sums(std::size(kPhases), 0), cpu(std::size(kPhases), 0);
    double process = 0;
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        std::vector<std::pair<Clock::time_point, double>> marks;
        const double processBefore = ProcessCpuSeconds();
        auto r = planning::ImportAirac(
            (Root() / "world-size").string(), db,
            [&](const std::string& step) {
                if (step != "Update AIRAC finished")
                    marks.emplace_back(Clock::now(), ThreadCpuSeconds());
            },
            (Root() / "world-size.txt").string());
        marks.emplace_back(Clock::now(), ThreadCpuSeconds());
        process += ProcessCpuSeconds() - processBefore;
        if (!r.ok || !r.errors.empty() || marks.size() != std::size(kPhases) + 1) {
            state.SkipWithError("import failed");
            break;
        }
        for (size_t i = 0; i < std::size(kPhases); ++i) {
            sums[i] += std::chrono::duration<double>(marks[i + 1].first - marks[i].first).count();
            cpu[i] += marks[i + 1].second - marks[i].second;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    for (size_t i = 0; i < std::size(kPhases); ++i) {
        state.counters[kPhases[i]] = benchmark::Counter(sums[i] / n);
        state.counters[std::string(kPhases[i]) + ".cpu"] = benchmark::Counter(cpu[i] / n);
    }
    state.counters["cpu"] = benchmark::Counter(process / n);
    // The file's bytes as one number (FNV-1a), so that runs before and after a change show
    // whether the import still makes the same file.
    std::ifstream in(db, std::ios::binary);
    uint32_t hash = 2166136261u;
    for (char c; in.get(c);) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    state.counters["file.fnv"] = static_cast<double>(hash);
}
BENCHMARK(BM_AiracImportWorldSizePhases)->Unit(benchmark::kMillisecond)->Iterations(3);

// The page check the planner and the map start when they open the navigation database (on a
// thread of its own): SQLite's quick_check of the world-size file, as its own handle reads it.
void BM_NavDatabasePageCheck(benchmark::State& state) {
    const std::string db = (Root() / "world-size.mdb").string();
    if (!fs::exists(db)) {
        fs::create_directories(Root());
        MakeSource(Root() / "world-size", {15000, 23000, 58000, 120000, 72000});
        MakeWorldText(Root() / "world-size.txt", 10817);
        auto r = planning::ImportAirac((Root() / "world-size").string(), db, {},
                                       (Root() / "world-size.txt").string());
        if (!r.ok) {
            state.SkipWithError("import failed");
            return;
        }
    }
    for (auto _ : state) {
        auto nav = dao::Database::Open(db, {.readOnly = true, .oneThread = true});
        benchmark::DoNotOptimize(nav->QuickCheck());
    }
    state.counters["MB"] = static_cast<double>(fs::file_size(db)) / 1e6;
}
BENCHMARK(BM_NavDatabasePageCheck)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindWaypointRecord(benchmark::State& state) {
    EnsureWorldDatabase();
    auto& route = planning::TripWaypoints();
    route.assign(2, RouteEntry{});
    route[1].ID = Ident(1234, 5);
    route[1].Type = "INT";
    std::unique_ptr<dao::Recordset> rs;
    for (auto _ : state) {
        bool found = Navigate::FindWaypointRecord(1, rs, 10, 10);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindWaypointRecord)->Unit(benchmark::kMicrosecond);

void BM_MapBoxFixes(benchmark::State& state) {
    EnsureWorldDatabase();
    clsNav nav(DbPath(), "");
    nav.SetMapLatitude(50);
    nav.SetMapLongitude(5);
    nav.SetMapRadius(static_cast<float>(state.range(0)) / 60.0f);  // NM
    std::unique_ptr<dao::Recordset> rs;
    int32_t n = 0;
    for (auto _ : state) {
        nav.GetMapElements("Fixes", rs, n);
        benchmark::DoNotOptimize(n);
    }
    state.counters["rows"] = n;
}
BENCHMARK(BM_MapBoxFixes)->Arg(40)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond);

void BM_CalcFlightPlan60(benchmark::State& state) {
    EnsureWorldDatabase();
    static win32::ScriptedUi ui;
    win32::SetUi(&ui);
    win32::App::SetPath(Root().string());
    planning::Panel().FMCShare = (Root() / "FMS").string() + "/";
    auto temp = dao::Database::Create((Root() / "FMS" / "db" / "temp.mdb").string());
    planning::CreateTempTables(*temp);
    planning::TempDatabase() = temp;
    // 60 fixes of the database, DIRECT one after the other.
    auto rs = planning::NavDatabase()->OpenRecordset(
        "SELECT * FROM Fixes WHERE Lat > 40 AND Lat < 60 AND Lon > 0 AND Lon < 20",
        dao::RecordsetType::Snapshot);
    std::vector<RouteEntry> entries(1);
    for (int i = 0; i < 60 && !rs->Eof(); ++i, rs->MoveNext()) {
        RouteEntry e;
        e.ID = rs->Fields("Id").ToString();
        e.Type = "INT";
        e.Via = "DIRECT";
        e.Lat = rs->Fields("Lat").ToSingle();
        e.Lon = rs->Fields("Lon").ToSingle();
        entries.push_back(e);
    }
    clsTrip& trip = planning::Trip();
    trip.dep().rwlat = 50;
    trip.dep().rwlon = 1;
    trip.Des().rwlat = 45;
    trip.Des().rwlon = 19;
    trip.Des().RwLgt = 9000;
    Planner& p = planning::ThePlanner();
    for (auto _ : state) {
        planning::TripWaypoints() = entries;
        p.CalcFlightPlan(false);
    }
    state.counters["legs"] = static_cast<double>(planning::FlightplanLegs().size());
    forms::Forms::UnloadAll();
}
BENCHMARK(BM_CalcFlightPlan60)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    planning::CloseTempDatabase();
    if (planning::NavDatabase()) planning::NavDatabase()->Close();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
