/*
 * Builds on disk and in the program-wide planning state what the route engine reads, and takes it
 * down again afterwards. A NavData value is written to the navigation database, while its navaids
 * and fixes are also kept in memory, so that a test can turn an ident into a RouteEntry. LoadTrip
 * writes such entries to a trip file and has the planner load it, after which the route and the
 * pages are reached through the FMS object. Because the planning state is global, two worlds must
 * not be alive at the same time.
 */
#pragma once

// A small world for the route engine: an FMC share in a temporary folder with the sample
// aircraft and plan.cfg, a navigation database of our own region (two airports, a handful of
// navaids, fixes and two airways), the temporary database, a trip, and a fresh FMS object on
// text pages. The benchmarks build their larger route on the same builder.
#include <filesystem>
#include <string>
#include <vector>

#include "fms/FmsHost.h"
#include "fms/clsFMS.h"
#include "performance/PerfTables.h"
#include "performance/clsCfg.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/dao/Dao.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Path.h"
#include "tests/shell/TempFolder.h"

namespace fmstest {

// A navaid or fix. The type goes into route entries and the Navaids table; the Fixes table has no
// column for it.
struct Point {
    std::string id, name, type;
    float lat, lon;
};

// The navigation database's content.
struct NavData {
    // lat and lon are the threshold, not the middle of the runway; the middle is worked out from
    // len, in feet, and hdg when the record is copied into an airport. freq also decides the
    // default runway, as the highest one is listed first.
    struct Runway {
        std::string airport, name, rwy;
        int32_t len;
        float hdg, lat, lon;
        std::string freq;
    };
    std::vector<Runway> runways;
    std::vector<Point> navaids;  // type VOR, NDB ...
    std::vector<Point> fixes;
    // pos gives the order along the airway. It is text, so its zero-padded form keeps 020 ahead of
    // 100 when sorted. The coordinates repeat those of the navaid or fix and have to agree with
    // them.
    struct AirwayFix {
        std::string airway, pos, fix;
        float lat, lon;
    };
    std::vector<AirwayFix> routes;
};

// ZXAA (runways 27 and 09) to ZXBB (32 and 14), navaids AAA BBB CCC EEE (VOR) and DDD (NDB), a
// second AAA far away, fixes FIXA FIXB FIXC, airway UA1 AAA FIXA BBB FIXB CCC and airway UB2
// CCC FIXC DDD.
inline NavData SampleRegion() {
    NavData d;
    // The frequencies make 27 the default at ZXAA, 110.30 against 109.50, and 32 the default at
    // ZXBB.
    d.runways = {{"ZXAA", "ALDERBY", "27", 10000, 270, 50.0f, 8.0f, "110.30"},
                 {"ZXAA", "ALDERBY", "09", 10000, 90, 50.0f, 7.95f, "109.50"},
                 {"ZXBB", "BRACKWELL", "32", 9000, 320, 48.0f, 6.0f, "111.10"},
                 {"ZXBB", "BRACKWELL", "14", 9000, 140, 48.03f, 5.97f, "000.00"}};
    // The near AAA must stay ahead of the far one, because FmsWorld::At returns the first match
    // and the routes in the tests rely on it.
    d.navaids = {
        {"AAA", "ASHCOMBE", "VOR", 49.8f, 7.7f}, {"BBB", "BARLOW", "VOR", 49.5f, 7.4f},
        {"CCC", "CARNFORD", "VOR", 49.0f, 7.0f}, {"DDD", "DUNMORE", "NDB", 48.5f, 6.5f},
        {"EEE", "ELMSTEAD", "VOR", 49.3f, 7.8f}, {"AAA", "ASHCOMBE SOUTH", "VOR", 10.0f, 10.0f}};
    d.fixes = {{"FIXA", "FIXA", "INT", 49.65f, 7.55f},
               {"FIXB", "FIXB", "INT", 49.25f, 7.2f},
               {"FIXC", "FIXC", "INT", 48.75f, 6.75f}};
    // CCC ends UA1 and begins UB2, which lets a route change airways there.
    d.routes = {{"UA1", "010", "AAA", 49.8f, 7.7f},    {"UA1", "020", "FIXA", 49.65f, 7.55f},
                {"UA1", "030", "BBB", 49.5f, 7.4f},    {"UA1", "040", "FIXB", 49.25f, 7.2f},
                {"UA1", "050", "CCC", 49.0f, 7.0f},    {"UB2", "010", "CCC", 49.0f, 7.0f},
                {"UB2", "020", "FIXC", 48.75f, 6.75f}, {"UB2", "030", "DDD", 48.5f, 6.5f}};
    return d;
}

// Fills an empty database: tables and indexes come first, then the rows, with the version last. It
// takes any NavData, so a test can add points to the sample region or write a second file.
inline void WriteNavDatabase(dao::Database& db, const NavData& d) {
    // One transaction spans the whole build, so the many small inserts are not committed one by
    // one.
    dao::Transaction t(db);
    for (const char* table : planning::kNavTables)
        db.Execute(planning::CreateTableStatement(table));
    planning::CreateWorldAndProps(db);
    planning::CreateIndexes(db);
    for (const auto& r : d.runways) {
        // Variation and elevation are the same for each runway, and the ILS heading equals the
        // runway heading. The elevation of 300 agrees with the one LoadTrip writes for both
        // airports.
        db.Execute(
            "INSERT INTO Runways (Name, Id, Rwy, Len, Hdg, Lat, Lon, Var, Freq, ILSHdg, Elev) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {r.name, r.airport, r.rwy, r.len, r.hdg, r.lat, r.lon, 1.0f, r.freq, r.hdg,
             int32_t{300}});
    }
    // An airport gets one row, placed at its first listed runway, so ZXAA lies at 50.0, 8.0. The
    // break prevents a second row for the other runway. Runways a test adds for further airports
    // get no row in Airports.
    for (const std::string& apt : {std::string("ZXAA"), std::string("ZXBB")})
        for (const auto& r : d.runways)
            if (r.airport == apt) {
                db.Execute("INSERT INTO Airports (Id, Lat, Lon) VALUES (?, ?, ?)",
                           {apt, r.lat, r.lon});
                break;
            }
    for (const Point& p : d.navaids)
        db.Execute(
            "INSERT INTO Navaids (Name, Id, Type, Lat, Lon, Var, Elev, Freq, Range) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?)",
            {p.name, p.id, p.type, p.lat, p.lon, 1.0f, int32_t{0}, std::string("115.00"),
             int32_t{100}});
    for (const Point& p : d.fixes)
        db.Execute("INSERT INTO Fixes (Id, Name, Lat, Lon) VALUES (?, ?, ?, ?)",
                   {p.id, p.name, p.lat, p.lon});
    for (const auto& r : d.routes)
        db.Execute("INSERT INTO Routes (Id, Pos, FixId, Lat, Lon) VALUES (?, ?, ?, ?, ?)",
                   {r.airway, r.pos, r.fix, r.lat, r.lon});
    db.Execute("INSERT INTO Props (Version) VALUES (?)", {std::string(planning::kDbVersion)});
    t.Commit();
}

// Sets identity, way in and position; the remaining fields of the entry keep their defaults.
inline RouteEntry Entry(const std::string& id, const std::string& via, const Point& p) {
    RouteEntry e;
    e.ID = id;
    e.Via = via;
    e.Name = p.name;
    e.Type = p.type;
    e.Lat = p.lat;
    e.Lon = p.lon;
    return e;
}

// Resets the program-wide planning state; runs before the FMS object is made.
struct FreshGlobals {
    FreshGlobals() {
        planning::ResetHost();
        planning::ResetTrip();
        planning::ResetLegs();
        Navigate::ResetState();
        ResetCfg();
        // This assignment discards callbacks left by an earlier test, so the two services below
        // have to be set after it.
        fms::Host() = fms::FmsHostServices{};
        // No panel: a command the FMS queues stays in Host().PendingCommand, and the date is
        // the computer's.
        fms::Host().SetPendingCommand = [](const std::string&) {};
        fms::Host().Today = fms::ComputerDate;
    }
};

// Owns the temporary folder and the FMS object, and installs the global paths, settings and
// database handles that go with them.
class FmsWorld {
  public:
    explicit FmsWorld(const NavData& nav = SampleRegion()) {
        namespace fs = std::filesystem;
        // The trailing slash matters, because file names are appended to the share path directly.
        share_ = tmp_.Native("FMS") + "/";
        fs::create_directories(tmp_.Native("FMS/plan"));
        fs::create_directories(tmp_.Native("FMS/db"));
        // The sample files are copied, not used in place, so tests that write to plan.cfg leave
        // the source tree unchanged.
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data" / "FMS";
        fs::copy(data / "acft", tmp_.Native("FMS/acft"), fs::copy_options::recursive);
        fs::copy_file(data / "plan.cfg", tmp_.Native("FMS/plan.cfg"));
        win32::App::SetPath(tmp_.Root());
        // The panel and the performance code hold the share path separately, so both have to be
        // told.
        planning::Panel().FMCShare = share_;
        performance::SetShareFolderOverride(share_);
        // The sections are read from the copy, so this has to follow the copying above.
        for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
            Cfg().ReadCfgSection(share_ + "plan.cfg", s);

        auto navDb = dao::Database::Create(tmp_.Native("FMS/db/brantec.mdb"));
        // The database is filled before the planner gets the handle, so it does not meet missing
        // tables.
        WriteNavDatabase(*navDb, nav);
        planning::NavDatabase() = navDb;
        auto temp = dao::Database::Create(tmp_.Native("FMS/db/temp.mdb"));
        planning::CreateTempTables(*temp);
        planning::TempDatabase() = temp;
        // Navaids go in ahead of fixes, so an ident found in both would resolve to the navaid.
        for (const auto& r : nav.navaids) points_.push_back(r);
        for (const auto& r : nav.fixes) points_.push_back(r);
    }
    // Takes things down in order of dependence: the FMS object, the forms, then the databases. The
    // members are destroyed after this body, so the database files are closed before tmp_ goes.
    ~FmsWorld() {
        fms_.reset();
        forms::Forms::UnloadAll();
        for (auto* db : {&planning::NavDatabase(), &planning::TempDatabase()}) {
            if (*db) (*db)->Close();
            db->reset();
        }
        // Without removing the two overrides, later code would still look in this folder.
        performance::SetShareFolderOverride(std::nullopt);
        win32::App::SetPath(std::nullopt);
        planning::ResetHost();
        planning::ResetTrip();
        planning::ResetLegs();
    }
    // The globals refer to this object's folder and databases, so a copy would tear them down
    // twice.
    FmsWorld(const FmsWorld&) = delete;
    FmsWorld& operator=(const FmsWorld&) = delete;

    // The point of that ident (the first one listed).
    const Point& At(const std::string& id) const {
        for (const Point& p : points_)
            if (p.id == id) return p;
        // A misspelt ident fails the test at once instead of yielding a point at 0, 0.
        throw std::runtime_error("no point " + id);
    }
    RouteEntry E(const std::string& id, const std::string& via) const {
        return Entry(id, via, At(id));
    }

    // Writes the trip file ZXAAZXBB (runways 27 and 32) with the route and loads it.
    void LoadTrip(const std::vector<RouteEntry>& route, const std::string& name = "ZXAAZXBB") {
        // The trip file is INI text with CRLF line ends. The Waypoints count has to match the
        // numbered keys that follow.
        std::string t = "[General]\r\nTripName=" + name +
                        "\r\nDatabase=\r\nZeroFuelWeight=52000\r\nAlternateFuel=0\r\n"
                        "FAFDistance=5\r\nTransAltitude=18000\r\nFuelReserve=0\r\nCruiseFL=0\r\n"
                        "DerateTakeoff=1\r\nDerateClimb=1\r\nFlightRules=IFR\r\nFlightDate=\r\n"
                        "TakeoffFlap=5\r\nLandingFlap=30\r\nSeason=\r\nWeather=\r\nWaypoints=" +
                        std::to_string(route.size()) + "\r\n[Waypoints]\r\n";
        for (size_t i = 0; i < route.size(); ++i) {
            // Keys are numbered from 1, so the first entry gives ID1, Name1, Lat1 and so on.
            const std::string n = std::to_string(i + 1);
            const RouteEntry& e = route[i];
            t += "ID" + n + "=" + e.ID + "\r\nName" + n + "=" + e.Name + "\r\nLat" + n + "=" +
                 Dot(e.Lat) + "\r\nLon" + n + "=" + Dot(e.Lon) + "\r\nType" + n + "=" + e.Type +
                 "\r\nVia" + n + "=" + e.Via + "\r\n";
        }
        // Both airports are fixed whatever name is passed; the name changes just the file name and
        // TripName.
        t += "[Departure]\r\nIcaocode=ZXAA\r\nName=ALDERBY\r\nElevation=300\r\nRwNumber=27\r\n"
             "RwLength=10000\r\nRwDir=270\r\n[Destination]\r\nIcaocode=ZXBB\r\nName=BRACKWELL\r\n"
             "Elevation=300\r\nRwNumber=32\r\nRwLength=9000\r\nRwDir=320\r\n";
        // Init gets the name alone, so the file must be in the plan folder before the call.
        shelltest::WriteFile(share_ + "plan/" + name + ".trp", t);
        planning::Trip().Init(name);
    }

    clsFMS& Fms() { return *fms_; }
    fms::FmsRoute& Route() { return fms_->Route(); }
    fms::TextFmsCdu& Cdu() { return fms_->TextCdu(); }
    const std::string& Share() const { return share_; }
    std::string ShareFile(const std::string& name) const {
        return shelltest::ReadFile(share_ + name);
    }
    shelltest::TempFolder& Folder() { return tmp_; }

  private:
    static std::string Dot(float v) {
        char buf[32];
        // Nine significant digits bring a float back exactly: 49.8f is written as 49.7999992 and
        // reads back as the same value.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
        return buf;
    }

    // First among the members, so its constructor resets the globals before clsFMS is made further
    // down.
    FreshGlobals fresh_;
    shelltest::TempFolder tmp_;
    std::string share_;
    std::vector<Point> points_;
    // Made before the constructor body runs, at a time when the share files and databases are not
    // yet in place. The clsFMS constructor therefore must not depend on them.
    std::unique_ptr<clsFMS> fms_ = std::make_unique<clsFMS>();
};

}  // namespace fmstest
