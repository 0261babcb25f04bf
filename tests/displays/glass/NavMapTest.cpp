// The moving map: its content from a small navigation database (both sides of the 180 degree
// meridian, the declutter levels, routes of two and of many legs, the master's route rows),
// the visibility, declutter and centreline rules, the route exchange between this panel and
// the FMC master's share, the rebuild thresholds and plan-mode stepping.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GlassTestSupport.h"
#include "displays/glass/GlassSupport.h"
#include "fms/ExchangeFiles.h"
#include "fms/MasterRoute.h"
#include "panel/ShareValueReader.h"
#include "performance/PerfTables.h"
#include "performance/clsCfg.h"
#include "planning/Navigate.h"
#include "planning/Planner.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Strings.h"
#include "platform/win32/ManualLoop.h"
#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/MasterShare.h"
#include "shell/modMain.h"

namespace {

using namespace glasstest;

class NavMap : public GlassTest {
  protected:
    void SetUp() override {
        GlassTest::SetUp();
        db = folder.NewNavData();
        S().ShowStations = S().ShowWaypoints = S().ShowAirports = -1;
        S().NdRange = 40;
    }
    // A panel knows another PC's master only from the reader's looks at its share: the first
    // is begun, waited for and taken.
    void FollowTheMaster() {
        for (int i = 0; i < 2; ++i) {
            (void)fms::FollowMaster();
            fms::WaitForMasterLook(10000);
        }
        (void)fms::FollowMaster();
    }
    void Navaid(const std::string& id, float lat, float lon, int16_t range = 130,
                const std::string& type = "VOR-DME") {
        db->Execute(
            "INSERT INTO Navaids (Name, Id, Type, Lat, Lon, Var, Elev, Freq, Range) VALUES (?, "
            "?, ?, ?, ?, 0, 0, '112.00', ?)",
            {id, id, type, lat, lon, static_cast<int32_t>(range)});
    }
    void Fix(const std::string& id, float lat, float lon) {
        db->Execute("INSERT INTO Fixes (Id, Name, Lat, Lon) VALUES (?, ?, ?, ?)",
                    {id, id, lat, lon});
    }
    void Airport(const std::string& id, float lat, float lon) {
        db->Execute(
            "INSERT INTO Airports (Name, Id, Rwy, Len, Hdg, Lat, Lon, Var, Freq, ILSHdg, Elev) "
            "VALUES (?, ?, '09', 9000, 90, ?, ?, 0, '', 0, 100)",
            {id, id, lat, lon});
    }
    // One build around the centre at the ND's scale for the range (heading up outside plan
    // mode), with the route of FlightplanLegs when useLegs is 1.
    void Build(UserVistrel& nd, float lat, float lon, int16_t useLegs = 0) {
        S().MapLatValue = lat;
        S().MapLonValue = lon;
        glass::SetUpNavMap(nd);
        if (useLegs == 0) return;
        glass::WindowState& w = glass::Window();
        float px = 0, py = 0;
        glass::InitNavData(nd, useLegs, lat, lon, w.MapRadiusNm, w.MapSymbolCount, w.MapLineCount,
                           w.MapLimitX, w.MapLimitY, lat, lon, px, py);
    }
    // The log's lines that hold the text.
    size_t LogLinesWith(const std::string& part) const {
        std::istringstream log(folder.Log());
        size_t n = 0;
        for (std::string line; std::getline(log, line);) n += line.find(part) != std::string::npos;
        return n;
    }
    // The index of the shown symbol of that ident, -1 when none.
    static int Shown(const std::string& id) {
        const glass::NavMapData& m = glass::Window().Map;
        for (size_t i = 0; i < m.NavID.size(); ++i)
            if (m.NavID[i] == id && m.Valid[i]) return static_cast<int>(i);
        return -1;
    }

    rendertest::RecordingDevices devices;
    MapFolder folder;
    std::shared_ptr<dao::Database> db;
};

TEST_F(NavMap, BoxesOnBothSidesOfTheMeridian) {
    Navaid("EAS", 10, -179.8f);  // 0.3 degrees east of the centre, across the meridian
    Navaid("WES", 10, 179.6f);
    Navaid("FAR", 10, 170);
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    S().SmoothHeading = 0;
    Build(nd, 10, 179.9f);
    const glass::NavMapData& m = glass::Window().Map;
    const int east = Shown("EAS"), west = Shown("WES");
    ASSERT_GE(east, 0);
    ASSERT_GE(west, 0);
    EXPECT_EQ(Shown("FAR"), -1);
    EXPECT_GT(m.X[static_cast<size_t>(east)], 0);
    EXPECT_LT(m.X[static_cast<size_t>(west)], 0);
    EXPECT_NEAR(m.X[static_cast<size_t>(east)], -m.X[static_cast<size_t>(west)], 0.01)
        << "0.3 degrees either way";
    EXPECT_EQ(folder.Log(), "");
    // The same from the other side of the meridian.
    Build(nd, 10, -179.9f);
    EXPECT_GE(Shown("EAS"), 0);
    EXPECT_GE(Shown("WES"), 0);
}

TEST_F(NavMap, DeclutterByRange) {
    Navaid("BIG", 50.1f, 8.1f, 130);
    Navaid("MID", 50.1f, 7.0f, 60);  // apart from BIG at every range: no overprint
    Navaid("LOW", 49.9f, 8.1f, 40);
    Fix("FIXXA", 49.9f, 7.9f);
    Airport("ZXAP", 50.05f, 8.0f);
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    struct Case {
        int16_t range;
        std::vector<std::string> shown, hidden;
    };
    const Case cases[] = {
        {40, {"BIG", "MID", "LOW", "FIXXA", "ZXAP"}, {}},
        {80, {"BIG", "MID", "ZXAP"}, {"LOW", "FIXXA"}},
        {160, {"BIG", "MID"}, {"LOW", "FIXXA", "ZXAP"}},
    };
    for (const Case& c : cases) {
        S().NdRange = c.range;
        Build(nd, 50, 8);
        for (const std::string& id : c.shown) EXPECT_GE(Shown(id), 0) << c.range << " " << id;
        for (const std::string& id : c.hidden) EXPECT_EQ(Shown(id), -1) << c.range << " " << id;
        EXPECT_EQ(glass::Window().MapSymbolCount, 5) << "every row of the box counts";
    }
    // No overlay: one invalid symbol, nothing counted.
    S().ShowStations = S().ShowWaypoints = S().ShowAirports = 0;
    Build(nd, 50, 8);
    EXPECT_EQ(glass::Window().MapSymbolCount, 0);
    ASSERT_EQ(glass::Window().Map.Valid.size(), 1u);
    EXPECT_FALSE(glass::Window().Map.Valid[0]);
    EXPECT_EQ(glass::Window().MapLineCount, -1) << "no route: no line";
}

// KERSEY's VOR and its separate DME stand 0.9 NM apart (the sample data's KRS and KRD): at
// 20 and 40 NM their symbols and labels would print over each other, so the one placed first
// shows; at 5 NM, where they stand apart, both do. A station elsewhere always shows.
TEST_F(NavMap, StationsThatWouldOverprintShowOnce) {
    Navaid("KRS", 49.2f, 7.6f, 130, "VOR");
    Navaid("KRD", 49.21f, 7.62f, 130, "DME");
    Navaid("FLW", 49.25f, 7.7f, 130);  // 4.3 NM from them
    UserVistrel nd;
    LoadSample(nd, "ND3", 200);  // the expanded map, heading north
    S().SmoothHeading = 0;
    for (const auto& [range, both] :
         {std::pair{int16_t{40}, false}, {int16_t{20}, false}, {int16_t{5}, true}}) {
        S().NdRange = range;
        Build(nd, 49.19f, 7.61f);
        const bool krs = Shown("KRS") >= 0, krd = Shown("KRD") >= 0;
        EXPECT_TRUE(krs || krd) << range << " NM: one of the two";
        EXPECT_EQ(krs && krd, both) << range << " NM";
        if (range >= 20) {
            EXPECT_GE(Shown("FLW"), 0) << range << " NM: a station apart";
        }
    }
}

TEST_F(NavMap, RoutesOfTwoAndOfManyLegs) {
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8, 90), Leg("ZOBIK", 50, 8.5f)};
    Build(nd, 50, 8, 1);
    const glass::NavMapData& m = glass::Window().Map;
    EXPECT_EQ(glass::Window().MapLineCount, 0);
    ASSERT_EQ(m.LX1.size(), 1u) << "a two-leg route draws its one line";
    EXPECT_NEAR(m.LX1[0], 0, 1e-4);
    EXPECT_GT(m.LX2[0], 0);
    EXPECT_EQ(m.LId[0], "ZXFA ");

    std::vector<FlightplanLeg> legs;
    for (int i = 0; i < 100; ++i)
        legs.push_back(Leg("W" + std::to_string(i), 50 + i * 0.05f, 8 + i * 0.05f, 45));
    legs.emplace_back();  // the array's empty end
    planning::FlightplanLegs() = legs;
    Build(nd, 50, 8, 1);
    EXPECT_EQ(glass::Window().MapLineCount, 98);
    EXPECT_EQ(m.LX1.size(), 99u);
    EXPECT_EQ(glass::Window().MapRouteLegs.size(), 100u);
    EXPECT_TRUE(std::all_of(m.LValid.begin(), m.LValid.end(), [](bool v) { return v; }));
}

// A damaged navigation database (here a zero-length file) is reported once, naming the file and
// what to do; the map goes on drawing the route without navigation data and without further
// errors, and takes the database again once the file has been built anew. The master's planning
// database missing likewise costs the route rows alone.
TEST_F(NavMap, ADamagedDatabaseIsReportedOnceAndTheMapGoesOnWithoutIt) {
    db->Close();
    db.reset();
    std::ofstream(folder.NavPath(), std::ios::binary | std::ios::trunc).close();
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8, 90), Leg("ZOBIK", 50, 8.5f)};
    auto lines = [this](const std::string& part) { return LogLinesWith(part); };
    for (int cycle = 0; cycle < 3; ++cycle) {
        Build(nd, 50, 8, 1);
        glass::SetPfdForFlightPhase(nd);
    }
    EXPECT_EQ(lines(folder.NavPath()), 1u) << folder.Log();
    EXPECT_EQ(lines("Run Update AIRAC"), 1u);
    EXPECT_EQ(lines("InitNavData"), 0u) << folder.Log();
    EXPECT_EQ(glass::Window().Map.LX1.size(), 1u) << "the route is drawn";
    EXPECT_EQ(glass::Window().MapSymbolCount, 0);

    // Built anew: the map has its navaids again.
    db = folder.NewNavData();
    Navaid("NEW", 50.1f, 8.1f);
    Build(nd, 50, 8, 1);
    EXPECT_GE(Shown("NEW"), 0);
    EXPECT_EQ(lines(folder.NavPath()), 1u);

    // The master's planning database gone: one report, and the map keeps its navaids.
    folder.MakeMaster("MASTERPC");
    const auto temp = folder.ShareFile("db/temp.mdb");
    std::filesystem::remove(temp);
    FollowTheMaster();
    for (int cycle = 0; cycle < 3; ++cycle) {
        Build(nd, 50, 8, 1);
        glass::SetPfdForFlightPhase(nd);
    }
    EXPECT_EQ(lines(temp.string()), 1u) << folder.Log();
    EXPECT_GE(Shown("NEW"), 0);
    EXPECT_EQ(lines("InitNavData"), 0u) << folder.Log();
}

// A damaged navigation database that the planner's set-up has told the user of (its box, the
// status bar and the log) is left out by the map, which reads the same file, without a second
// line in the log.
TEST_F(NavMap, ADamageThePlannerHasToldIsNotLoggedAgainByTheMap) {
    namespace fs = std::filesystem;
    db->Close();
    db.reset();
    std::ofstream(folder.NavPath(), std::ios::binary | std::ios::trunc).close();
    const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data" / "FMS";
    fs::copy(data / "acft", folder.Root() / "FMS" / "acft", fs::copy_options::recursive);
    fs::copy_file(data / "plan.cfg", folder.Root() / "FMS" / "plan.cfg");
    planning::Panel().FMCShare = (folder.Root() / "FMS").string() + "/";
    performance::SetShareFolderOverride((folder.Root() / "FMS").string());
    win32::ScriptedUi ui;
    win32::UiScope uiScope(ui);
    int16_t counter = 0;
    planning::ThePlanner().ConfigFms(counter);
    ASSERT_TRUE(planning::ThePlanner().NavDatabaseRefused()) << folder.Log();
    ASSERT_EQ(ui.History().size(), 1u);
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8, 90), Leg("ZOBIK", 50, 8.5f)};
    for (int cycle = 0; cycle < 3; ++cycle) Build(nd, 50, 8, 1);
    EXPECT_EQ(LogLinesWith(folder.NavPath()), 1u) << folder.Log();
    EXPECT_EQ(glass::Window().Map.LX1.size(), 1u) << "the route is drawn";
    planning::Panel().FMCShare.clear();
    performance::SetShareFolderOverride(std::nullopt);
    planning::ResetTrip();
    ResetCfg();
}

// A navigation database cut short in place while the map's handle reads it (as copying a new
// file over the one in use does): the read fails with an error the map can report, and the
// program goes on. A file read through a memory map ends the process instead (SIGBUS).
TEST_F(NavMap, ADatabaseCutWhileItIsReadFailsTheReadNotTheProgram) {
    {
        dao::Transaction t(*db);
        for (int i = 0; i < 1500; ++i) Navaid("N" + std::to_string(i), 50, 8 + i * 1e-4f);
        t.Commit();
    }
    const auto navaidsEnd = std::filesystem::file_size(folder.NavPath());
    {
        dao::Transaction t(*db);
        for (int i = 0; i < 1500; ++i) Fix("F" + std::to_string(i), 50, 8 + i * 1e-4f);
        t.Commit();
    }
    db->Close();
    db.reset();
    EXPECT_EXIT(
        {
            dao::Database& nav = glass::NavObject().Nav();
            nav.BeginTrans();
            nav.OpenRecordset("SELECT * FROM Navaids", dao::RecordsetType::Snapshot);
            std::filesystem::resize_file(folder.NavPath(), navaidsEnd);
            int code = 1;
            try {
                nav.OpenRecordset("SELECT * FROM Fixes", dao::RecordsetType::Snapshot);
            } catch (const dao::DaoError& e) {
                code = e.Description().find("cut short") != std::string::npos ? 0 : 2;
            }
            std::_Exit(code);
        },
        testing::ExitedWithCode(0), "");
}

// Cut short under the running map, the navigation database is said once, naming the file and
// what to do; the map goes on drawing the route without it, and takes the file again once it
// has been written anew. The master's planning database cut short costs the route rows alone.
TEST_F(NavMap, ADatabaseCutUnderTheMapIsSaidOnceAndTheMapDrawsWithoutIt) {
    for (int i = 0; i < 400; ++i) Navaid("N" + std::to_string(i), 50.1f, 8 + i * 1e-3f);
    db->Close();
    db.reset();
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8, 90), Leg("ZOBIK", 50, 8.5f)};
    auto lines = [this](const std::string& part) { return LogLinesWith(part); };
    Build(nd, 50, 8, 1);
    ASSERT_GE(Shown("N0"), 0);
    std::filesystem::resize_file(folder.NavPath(),
                                 std::filesystem::file_size(folder.NavPath()) / 2);
    for (int cycle = 0; cycle < 3; ++cycle) {
        Build(nd, 50, 8, 1);
        glass::SetPfdForFlightPhase(nd);
    }
    EXPECT_EQ(lines(folder.NavPath()), 1u) << folder.Log();
    EXPECT_EQ(lines("cut short"), 1u) << folder.Log();
    EXPECT_EQ(lines("Run Update AIRAC"), 1u);
    EXPECT_EQ(lines("InitNavData"), 0u) << folder.Log();
    EXPECT_EQ(glass::Window().Map.LX1.size(), 1u) << "the route is drawn";
    EXPECT_EQ(glass::Window().MapSymbolCount, 0);
    EXPECT_EQ(Shown("N0"), -1);

    // Written anew in place: the map has its navaids again.
    db = folder.NewNavData();
    Navaid("NEW", 50.1f, 8.1f);
    Build(nd, 50, 8, 1);
    EXPECT_GE(Shown("NEW"), 0);
    EXPECT_EQ(lines(folder.NavPath()), 1u);

    // The master's planning database cut short: one report, the navaids stay.
    auto temp = folder.MakeMaster("MASTERPC");
    for (int i = 0; i < 400; ++i)
        AddWaypoint(*temp, "W" + std::to_string(i), "WPT", 50.2f, 8 + i * 1e-3f, 0, 0xFF00FF);
    temp->Close();
    temp.reset();
    const auto tempPath = folder.ShareFile("db/temp.mdb");
    Build(nd, 50, 8, 1);
    std::filesystem::resize_file(tempPath, std::filesystem::file_size(tempPath) / 2);
    FollowTheMaster();
    for (int cycle = 0; cycle < 3; ++cycle) Build(nd, 50, 8, 1);
    EXPECT_EQ(lines(tempPath.string()), 1u) << folder.Log();
    EXPECT_GE(Shown("NEW"), 0);
    EXPECT_EQ(lines("InitNavData"), 0u) << folder.Log();
}

// A table dropped from the navigation database under the running map: the read fails with the
// database's own words, which the message carries into its one sentence without a second full
// stop.
TEST_F(NavMap, ATableGoneFromUnderTheMapIsSaidInWholeSentences) {
    Navaid("N1", 50.1f, 8.1f);
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    Build(nd, 50, 8);
    ASSERT_GE(Shown("N1"), 0);
    db->Execute("DROP TABLE Navaids");
    Build(nd, 50, 8);
    EXPECT_EQ(Shown("N1"), -1);
    EXPECT_EQ(LogLinesWith("'Navaids'. Run Update AIRAC"), 1u) << folder.Log();
    EXPECT_EQ(LogLinesWith(".."), 0u) << folder.Log();
}

// The intercept line ends at leg 1 and starts 20 units back along its track: due north it
// runs straight up, and a track of 0 divides by nothing.
TEST_F(NavMap, InterceptLineRunsBackAlongTheTrack) {
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    for (const auto& [track, dx, dy] : {std::tuple{0.0f, 0.0f, -20.0f}, {90.0f, -20.0f, 0.0f}}) {
        planning::FlightplanLegs() = {Leg("ZXFA", 50, 8, 0), Leg("INTCR", 50.1f, 8, track),
                                      Leg("ZOBIK", 50.3f, 8.2f)};
        Build(nd, 50, 8, 1);
        const glass::NavMapData& m = glass::Window().Map;
        ASSERT_EQ(m.LId.size(), 3u);
        EXPECT_EQ(m.LId[2], "intcrs1");
        EXPECT_NEAR(m.LX1[2] - m.LX2[2], dx, 1e-3) << track;
        EXPECT_NEAR(m.LY1[2] - m.LY2[2], dy, 1e-3) << track;
        EXPECT_EQ(folder.Log(), "");
    }
}

// The master's route rows: every row shown, profile points green, the active waypoint in its
// row's colour; a Runways table of one row fills the departure only.
TEST_F(NavMap, TheMastersRouteRows) {
    auto temp = folder.MakeMaster();
    AddWaypoint(*temp, "ZXFA ", "RWY    ", 50, 8, 250, 0xFFFFFF);
    AddWaypoint(*temp, "T/C  ", "PRF    ", 50.2f, 8.2f, 0, 0x00FF00);
    AddWaypoint(*temp, "ZOBIK", "WPT", 50.4f, 8.4f, 0, 0xFF00FF);
    AddWaypoint(*temp, "KRS  ", "WPT", 45, 2, 0, 0xFF00FF);  // far off the map
    temp->Execute(
        "INSERT INTO Runways (id, name, rwy, Lat, Lon, var, Hdg, Elev, Len, IsDisc, IsMod) "
        "VALUES ('ZXFA', 'ZXFA', '25R', 50.05, 8.55, 1, 249, 364, 13100, 0, 0)");
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    Build(nd, 50, 8);
    EXPECT_EQ(folder.Log(), "") << "one runway row is enough";
    EXPECT_EQ(planning::Trip().dep().RwElev, 364);
    const glass::NavMapData& m = glass::Window().Map;
    for (const char* id : {"ZXFA ", "T/C  ", "ZOBIK", "KRS  "}) EXPECT_GE(Shown(id), 0) << id;
    EXPECT_EQ(m.Clr[static_cast<size_t>(Shown("T/C  "))], 0x00FF00);
    EXPECT_EQ(m.NavType[static_cast<size_t>(Shown("ZXFA "))], "RWY");
    EXPECT_EQ(S().ActiveWaypoint, "ZOBIK") << "the first row after the first that is no PRF";
    // A route whose frame names no active waypoint, after one whose active waypoint it does not
    // hold: the same rule as on a panel, the active row in its own colour.
    S().ActiveWaypoint = "FLW";
    Build(nd, 50, 8);
    EXPECT_EQ(S().ActiveWaypoint, "ZOBIK");
    EXPECT_EQ(m.Clr[static_cast<size_t>(Shown("ZOBIK"))], 0xFF00FF);
    // The map route is made of the rows less the profile points.
    EXPECT_EQ(glass::Window().MapRouteLegs.size(), 3u);
    // Only profile points after the first: no active waypoint, no search past the end.
    temp->Execute("DELETE FROM Waypoints WHERE Type <> 'PRF    ' AND id <> 'ZXFA '");
    S().ActiveWaypoint.clear();
    Build(nd, 50, 8);
    EXPECT_EQ(S().ActiveWaypoint, "");
}

// The route replaced in flight (a direct-to, a new route executed) while the active waypoint
// of the route before is one of the new route's too: the map's active waypoint is the ND
// corner's, the new route's first leg after its origin, on the master as on every panel; only
// a waypoint the simulator's frame names (its "0" names none) stands instead.
TEST_F(NavMap, TheActiveWaypointIsTheCornersAfterTheRouteIsReplacedInFlight) {
    struct Case {
        const char* frameNames;
        const char* active;
    };
    for (const Case c : {Case{"", "FA"}, Case{"0", "FA"}, Case{"ZOBIK", "ZOBIK"}}) {
        SCOPED_TRACE(std::string("the frame names \"") + c.frameNames + "\"");
        auto temp = folder.MakeMaster();
        temp->Execute(
            "INSERT INTO Runways (id, name, rwy, Lat, Lon, var, Hdg, Elev, Len, IsDisc, IsMod) "
            "VALUES ('ZXFA', 'ZXFA', '25R', 50.05, 8.55, 1, 249, 364, 13100, 0, 0)");
        UserVistrel nd;
        LoadSample(nd, "ND3", 200);
        // A waypoint the frame names is the active one (the master's tick takes it).
        S().FrameActiveWaypoint = c.frameNames;
        if (std::string(c.frameNames) == "ZOBIK") S().ActiveWaypoint = "ZOBIK";
        // The route before: ZOBIK active.
        for (const char* id : {"ZXFA ", "ZOBIK", "FA   "})
            AddWaypoint(*temp, id, id[0] == 'Z' && id[1] == 'X' ? "RWY    " : "WPT", 50.1f, 8.3f, 0,
                        0xFF00FF);
        planning::FlightplanLegs() = {Leg("ZXFA", 50, 8.5f), Leg("ZOBIK", 50.1f, 8.3f),
                                      Leg("FA", 50.2f, 8.4f)};
        Build(nd, 50, 8.4f, 1);
        EXPECT_EQ(S().ActiveWaypoint, "ZOBIK");
        // Replaced in flight: from the aircraft's position direct to FA, then ZOBIK.
        temp->Execute("DELETE FROM Waypoints");
        for (const char* id : {"PPOS ", "FA   ", "ZOBIK"})
            AddWaypoint(*temp, id, "WPT", 50.1f, 8.3f, 0, 0xFF00FF);
        planning::FlightplanLegs() = {Leg("PPOS", 50.05f, 8.4f), Leg("FA", 50.2f, 8.4f),
                                      Leg("ZOBIK", 50.1f, 8.3f)};
        Build(nd, 50, 8.4f, 1);
        EXPECT_EQ(S().ActiveWaypoint, c.active);
        if (std::string(c.frameNames) != "ZOBIK") {
            glass::SetVorAdfDisplay1(nd);
            EXPECT_EQ(vb::Trim(CaptionOf(nd, glass::el::nd::kCorner0)), S().ActiveWaypoint)
                << "the corner's";
        }
        temp.reset();
    }
}

TEST_F(NavMap, VisibilityRules) {
    struct Case {
        const char* file;
        float x, y;
        bool on;
    };
    const Case cases[] = {
        {"ND7", 14.9f, 0, true},   {"ND7", 15, 0, false},       {"ND7", 10.7f, 10.7f, false},
        {"ND6", 0, -16.9f, true},  {"ND6", 16.4f, 15.9f, true}, {"ND6", 0, 16, false},
        {"ND6", -16.5f, 0, false}, {"ND3", 0, 16.4f, true},     {"ND3", 10, 13, true},
        {"ND3", 0, 0, false},      {"ND3", 12, 12, false},
    };
    for (const Case& c : cases) {
        UserVistrel nd;
        LoadSample(nd, c.file, 200);
        nd.ScaleID(0);
        nd.ScaleOriginY(0);
        EXPECT_EQ(glass::IsOnMap(nd, c.x, c.y), c.on) << c.file << " " << c.x << "," << c.y;
    }
    UserVistrel other;
    LoadSample(other, "ND6", 200);
    for (const char* type : {"", "MAP"}) {
        other.DispType(type);
        EXPECT_FALSE(glass::IsOnMap(other, 0, 1)) << "no map display type, no map: " << type;
    }
}

TEST_F(NavMap, DeclutterRules) {
    struct Case {
        int16_t range;
        const char* kind;
        int16_t value;
        bool passes;
    };
    const Case cases[] = {
        {40, "INT", 0, true},    {40, "VOR", 0, true},    {80, "INT", 0, false},
        {80, "VOR", 49, false},  {80, "VOR", 50, true},   {80, "APT", 80, true},
        {160, "APT", 80, false}, {160, "APT", 100, true}, {160, "VOR", 60, true},
    };
    for (const Case& c : cases) {
        S().NdRange = c.range;
        EXPECT_EQ(glass::PassesDeclutter(c.kind, 1, 1, 10, 10, c.value), c.passes)
            << c.range << " " << c.kind << " " << c.value;
    }
    EXPECT_FALSE(glass::PassesDeclutter("VOR", 10, 1, 10, 10, 130)) << "on the box's edge";
    S().ShowStations = 0;
    EXPECT_FALSE(glass::PassesDeclutter("VOR", 1, 1, 10, 10, 130));
}

TEST_F(NavMap, RunwayCentreline) {
    clsApt rw;
    rw.rwlat = 0;
    rw.rwlon = 10;
    rw.RwAzim = 90;
    rw.RwLgt = 0;
    float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, heading = 0;
    glass::GetRunwayLine(rw, lat1, lon1, lat2, lon2, heading);
    EXPECT_NEAR(lat1, 0, 1e-5);
    EXPECT_NEAR(lon1, 10 + 15.0 / 60, 1e-5);
    EXPECT_NEAR(lon2, 10 - 15.0 / 60, 1e-5) << "30 nm centred on the threshold";
    EXPECT_EQ(heading, 90);
}

// --- the rebuild and the route exchange -----------------------------------------------------

class MovingMap : public NavMap {
  protected:
    void SetUp() override {
        NavMap::SetUp();
        scope.emplace(loop);
        LoadSample(nd, "ND3", 200);
        S().MapLatValue = 50;
        S().MapLonValue = 8;
        glass::SetUpNavMap(nd);
    }
    void TearDown() override {
        scope.reset();
        NavMap::TearDown();
    }
    // Cycles until the share's looks (which run aside) have come back and been acted on: the
    // first finds the flag and takes the route, the second writes the flag back and reads it.
    // Each look is waited for, however long the loaded machine takes to make it.
    void Update() {
        for (int i = 0; i < 3; ++i) {
            glass::UpdateNavMap(nd);
            fms::WaitForMasterLook(10000);
            loop.Advance(shell::MasterShareReader::kRefreshMs);
        }
        glass::UpdateNavMap(nd);
    }
    win32::ManualLoop loop{1000};
    std::optional<win32::LoopScope> scope;
    UserVistrel nd;
};

TEST_F(MovingMap, RebuildsPastTheThresholds) {
    glass::WindowState& w = glass::Window();
    const float zoom = w.Nav->ZoomFactor();
    ASSERT_GT(zoom, 0);
    glass::UpdateNavMap(nd);
    const float refLat = w.MapRefLat;
    // North by just under and just over 0.4 map units at range 40.
    S().MapLatValue = 50 + 0.39 / zoom;
    glass::UpdateNavMap(nd);
    EXPECT_EQ(w.MapRefLat, refLat);
    S().MapLatValue = 50 + 0.41 / zoom;
    glass::UpdateNavMap(nd);
    EXPECT_NE(w.MapRefLat, refLat);
    // A turn of exactly 1 degree does not rebuild, 1.01 does.
    const float rot = w.MapRefRotation;
    S().SmoothHeading -= 1;
    glass::UpdateNavMap(nd);
    EXPECT_EQ(w.MapRefRotation, rot);
    S().SmoothHeading -= 0.01f;
    glass::UpdateNavMap(nd);
    EXPECT_NE(w.MapRefRotation, rot);
}

// The aircraft on the plan map points by the true heading, the heading made true with the
// variation: without a reading of either it is taken off, and put back when both read.
TEST_F(MovingMap, ThePlanAircraftNeedsTheHeadingAndTheVariation) {
    UserVistrel plan;
    LoadSample(plan, "ND7", 200);
    glass::SetUpNavMap(plan);
    const auto shown = [&] {
        plan.IconID(glass::el::nd::kPlanAircraft);
        return plan.IconOn();
    };
    glass::UpdateNavMap(plan);
    ASSERT_TRUE(shown());
    for (const auto& [what, field] : {std::pair{"the heading", 12}, {"the variation", 8}}) {
        SCOPED_TRACE(what);
        bool& bad = S().FieldBad[panel::FrameFieldKey(field, S().FrameEngines)];
        bad = true;
        glass::UpdateNavMap(plan);
        EXPECT_FALSE(shown());
        bad = false;
        glass::UpdateNavMap(plan);
        EXPECT_TRUE(shown());
    }
}

// The moving map lies about the aircraft's position and turns by its heading made true: while
// the latitude, the longitude, the heading or the variation has no reading, its stations, labels
// and route are taken off, and put back, built afresh, when it reads again. The plan map, about
// its own centre, north up, stays; only its aircraft goes.
TEST_F(MovingMap, TheMovingMapNeedsThePositionAndTheHeadingMadeTrue) {
    Navaid("EAS", 50.02f, 8.12f);
    glass::SetUpNavMap(nd);
    Update();
    ASSERT_GT(nd.Symbols(), 0);
    const int16_t symbols = nd.Symbols();
    const struct {
        const char* what;
        int field;
    } kFields[] = {
        {"the latitude", 4}, {"the longitude", 5}, {"the heading", 12}, {"the variation", 8}};
    for (const auto& c : kFields) {
        SCOPED_TRACE(c.what);
        bool& bad = S().FieldBad[panel::FrameFieldKey(c.field, S().FrameEngines)];
        bad = true;
        Update();
        EXPECT_EQ(nd.Symbols(), 0);
        EXPECT_EQ(nd.MapLabels(), 0);
        EXPECT_EQ(nd.Lines(), 0);
        Update();
        EXPECT_EQ(nd.Symbols(), 0) << "a second cycle keeps it off";
        bad = false;
        Update();
        EXPECT_EQ(nd.Symbols(), symbols);
        EXPECT_GE(Shown("EAS"), 0);
    }
}

// The navigation database replaced by another file moved over it, or deleted, under the running
// map: the map reads the file at the database's path, not the one it had open. With the
// aircraft standing still the next cycle draws the new file's stations; a database deleted is
// said once, naming the file, and the map draws on without stations until a file is there again.
TEST_F(MovingMap, ADatabaseMovedOverOrDeletedUnderTheMapIsFollowed) {
    namespace fs = std::filesystem;
    Navaid("OLD", 50.1f, 8.1f);
    db->Execute("CREATE TABLE Props (Version char(10))");
    db->Close();
    db.reset();
    glass::SetUpNavMap(nd);
    ASSERT_GE(Shown("OLD"), 0);
    const int32_t before = glass::Window().MapSymbolCount;
    // The planner's handle, which its look-ups and the CDU's read, on the same file.
    std::string refusal;
    planning::NavDatabase() = planning::OpenNavDatabaseChecked(folder.NavPath(), {}, refusal);
    ASSERT_TRUE(planning::NavDatabase()) << refusal;
    // What the planner's look-up finds of an ident: the navaid's longitude, 0 for none.
    auto plannerFinds = [](const char* id) {
        std::unique_ptr<dao::Recordset> rs;
        if (!planning::NavDatabase() || !Navigate::FindRecordById("Navaids", id, rs, 50.1f, 8))
            return 0.0f;
        return rs->Fields("Lon").ToSingle();
    };
    ASSERT_EQ(plannerFinds("OLD"), 8.1f);

    // mv: a whole new file takes the database's name; every reader reads it.
    const std::string incoming = folder.NavPath() + ".incoming";
    db = folder.NewNavData(incoming);
    Navaid("NEW", 50.1f, 8.2f);
    db->Execute("CREATE TABLE Props (Version char(10))");
    db->Close();
    db.reset();
    fs::rename(incoming, folder.NavPath());
    Update();
    EXPECT_GE(Shown("NEW"), 0);
    EXPECT_EQ(Shown("OLD"), -1);
    EXPECT_EQ(glass::Window().MapSymbolCount, before);
    EXPECT_EQ(plannerFinds("NEW"), 8.2f);
    EXPECT_EQ(plannerFinds("OLD"), 0.0f);
    EXPECT_FALSE(planning::NavDatabase()->FileReplaced());
    EXPECT_EQ(LogLinesWith(folder.NavPath()), 0u) << folder.Log();

    // rm: the map and the planner let go of it; it is said once, and the map goes on without
    // it.
    fs::remove(folder.NavPath());
    for (int cycle = 0; cycle < 3; ++cycle) Update();
    EXPECT_EQ(plannerFinds("NEW"), 0.0f);
    EXPECT_FALSE(planning::NavDatabase());
    EXPECT_EQ(Shown("NEW"), -1);
    EXPECT_EQ(glass::Window().MapSymbolCount, 0);
    EXPECT_EQ(LogLinesWith(folder.NavPath()), 1u) << folder.Log();
    EXPECT_EQ(LogLinesWith("moved away or deleted"), 1u) << folder.Log();
    EXPECT_EQ(LogLinesWith("Run Update AIRAC"), 1u) << folder.Log();
    EXPECT_EQ(LogLinesWith("UpdateNavMap"), 0u) << folder.Log();

    // A file there again is taken at the next build, and by the planner at its next look-up.
    db = folder.NewNavData(incoming);
    Navaid("BACK", 50.1f, 8.3f);
    db->Execute("CREATE TABLE Props (Version char(10))");
    db->Close();
    db.reset();
    fs::rename(incoming, folder.NavPath());
    glass::SetUpNavMap(nd);
    EXPECT_GE(Shown("BACK"), 0);
    EXPECT_EQ(plannerFinds("BACK"), 8.3f);
    planning::NavDatabase().reset();
    EXPECT_EQ(LogLinesWith(folder.NavPath()), 1u) << folder.Log();
}

// What the master writes at an EXEC: the runway rows of the trip's airports in its database,
// then the legs, their profile and the figures.
void WriteExecFiles(const std::string& exec, const std::vector<FlightplanLeg>& profile) {
    {
        const std::string temp =
            (std::filesystem::path(win32::Path::Native(panel::FMCShare())) / "db" / "temp.mdb")
                .string();
        std::shared_ptr<dao::Database> db = dao::Database::Open(temp);
        db->Execute("DELETE FROM Runways");
        for (const char* row : {"('ZXFA', 'ZXFA', '25R', 50.05, 8.55, 1, 249, 364, 13100, 0, 0)",
                                "('ZXMB', 'ZXMB', '32', 49.5, 11.0, 2, 320, 1200, 9000, 0, 0)"})
            db->Execute(
                std::string("INSERT INTO Runways (id, name, rwy, Lat, Lon, var, Hdg, Elev, Len, "
                            "IsDisc, IsMod) VALUES ") +
                row);
        db->Close();
    }
    modMain::WriteFmsShareFile("EXEC", exec);
    modMain::WriteFmsShareFile("PROF", fms::FormatExchangeFile(profile));
    modMain::WriteFmsShareFile("PERF", fms::FormatFiguresFile(fms::MasterFigures{}));
}

TEST_F(MovingMap, ANonMasterTakesTheExecutedRoute) {
    folder.MakeMaster("MASTERPC");
    const std::vector<FlightplanLeg> route = {
        Leg("ZXFA", 50, 8, 90, "RWY    "), Leg("ZOBIK", 50.2f, 8.3f, 45), Leg("KRS", 50.4f, 8.6f)};
    WriteExecFiles(fms::FormatExchangeFile(route), route);
    modMain::WriteFmsShareFile(panel::NDFile(), " 1 ");
    Update();
    ASSERT_EQ(planning::FlightplanLegs().size(), 3u);
    EXPECT_EQ(planning::FlightplanLegs()[1].ID, "ZOBIK");
    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile(panel::NDFile())), "0");
    EXPECT_EQ(glass::Window().MapLineCount, 1) << "the map drew the route";
}

TEST_F(MovingMap, ADamagedExecIsReportedKeptOutAndTriedAgain) {
    folder.MakeMaster("MASTERPC");
    const std::vector<FlightplanLeg> before = {Leg("OLD", 1, 1), Leg("OLDER", 2, 2)};
    planning::FlightplanLegs() = before;
    std::string damaged = fms::FormatExchangeFile({Leg("ZXFA", 50, 8), Leg("ZOBIK", 50, 9)});
    damaged.resize(damaged.size() - 20);  // the master was still writing
    WriteExecFiles(damaged, before);
    modMain::WriteFmsShareFile(panel::NDFile(), " 1 ");
    Update();
    EXPECT_EQ(planning::FlightplanLegs().size(), 2u);
    EXPECT_EQ(planning::FlightplanLegs()[0].ID, "OLD  ");
    EXPECT_FALSE(planning::Fms().IsExecuted);
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile(panel::NDFile())), "1") << "asks again";
    EXPECT_NE(folder.Log().find("EXEC not taken"), std::string::npos) << folder.Log();
    // The master finishes the file and writes the rest after it: a later cycle takes it.
    WriteExecFiles(fms::FormatExchangeFile({Leg("ZXFA", 50, 8), Leg("ZOBIK", 50, 9)}), before);
    loop.Advance(2000);
    Update();
    EXPECT_EQ(planning::FlightplanLegs()[1].ID, "ZOBIK");
    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_NE(folder.Log().find("UpdateNavMap: EXEC taken on a retry\r\n"), std::string::npos)
        << folder.Log();
}

TEST_F(MovingMap, MissingFilesAndTheMasterItself) {
    // A non-master without a flag file: nothing taken, nothing shown.
    folder.MakeMaster("MASTERPC");
    Update();
    EXPECT_FALSE(planning::Fms().IsExecuted);
    EXPECT_EQ(folder.Log(), "");
    // The master never reads or writes its flag file: its own route is the one.
    folder.MakeMaster("PANEL");
    glass::NewWindow();
    glass::SetUpNavMap(nd);
    modMain::WriteFmsShareFile(panel::NDFile(), " 1 ");
    planning::FlightplanLegs() = {Leg("ZXFA", 50, 8), Leg("ZOBIK", 50, 9)};
    S().UpdateMap = true;
    Update();
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile(panel::NDFile())), "1");
    EXPECT_FALSE(planning::Fms().IsExecuted);
    EXPECT_EQ(glass::Window().MapLineCount, 0) << "the master's own legs";
}

// --- plan mode --------------------------------------------------------------------------------

TEST_F(NavMap, PlanStepping) {
    auto legs = [](int prfAt) {
        std::vector<FlightplanLeg> l;
        for (int i = 0; i <= 5; ++i)
            l.push_back(Leg("W" + std::to_string(i), 50 + i, 8, 0, i == prfAt ? "PRF    " : "WPT"));
        return l;
    };
    struct Case {
        int prfAt;
        int16_t from, value, to;
    };
    const Case cases[] = {
        {-1, 4, 1, 0},                  // 5 (U) is never reached going on
        {-1, 0, -1, 4},                 // back from the first
        {-1, 3, 0, 1},                  // 0: leg 1 whatever the step was
        {3, 2, 1, 4},   {3, 4, -1, 2},  // a profile point is stepped over
        {4, 3, 1, 5},                   // and the last leg is as far as it goes
    };
    for (const Case& c : cases) {
        glass::Window().MapRouteLegs = legs(c.prfAt);
        glass::Window().PlanStep = c.from;
        const std::optional<int16_t> step = glass::CycleWaypoints(c.value);
        ASSERT_TRUE(step.has_value());
        EXPECT_EQ(*step, c.to) << c.from << " by " << c.value;
        EXPECT_EQ(S().PlanLat, 50 + c.to);
        EXPECT_TRUE(S().UpdateMap);
    }
    glass::Window().MapRouteLegs = {Leg("W0", 1, 1)};
    EXPECT_FALSE(glass::CycleWaypoints(1).has_value()) << "one leg: nothing to step";
}

TEST_F(NavMap, StepFromTheShareTakesOnlyALegNumber) {
    std::vector<FlightplanLeg> l;
    for (int i = 0; i <= 5; ++i) l.push_back(Leg("W" + std::to_string(i), 50 + i, 8));
    glass::Window().MapRouteLegs = l;
    const std::pair<const char*, std::optional<int16_t>> cases[] = {
        {"2", 2},
        {" 3 ", 3},
        {"5", 0},
        {"9", 0},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& [text, leg] : cases) {
        S().PlanLat = -1;
        EXPECT_EQ(glass::StepWaypoints(text), leg) << "'" << text << "'";
        if (leg)
            EXPECT_EQ(S().PlanLat, 50 + *leg);
        else
            EXPECT_EQ(S().PlanLat, -1);
    }
}

TEST_F(NavMap, ModeNumbersAndSwitching) {
    const std::pair<const char*, const char*> files[] = {{"ND1", "1"}, {"ND2", "2"}, {"ND3", "3"},
                                                         {"ND4", "4"}, {"ND5", "5"}, {"ND6", "6"},
                                                         {"ND7", "7"}};
    for (const auto& [file, number] : files) {
        UserVistrel nd;
        LoadSample(nd, file, 200);
        EXPECT_EQ(glass::GetNdModeNumber(nd), number) << file;
    }
    UserVistrel nd;
    LoadSample(nd, "ND6", 200);
    nd.Mode("PLAN");
    EXPECT_EQ(glass::GetNdModeNumber(nd), "") << "centred plan is no mode";
    // Without a panel window only the mode file is written, and only for a mode number.
    folder.MakeMaster();
    for (const char* bad : {"8", "0", "", "../x", "12"}) {
        glass::SwitchMode(bad);
        EXPECT_EQ(modMain::ReadFmsShareFile("NDMODE"), "") << bad;
    }
    glass::SwitchMode("7");
    EXPECT_EQ(vb::Trim(modMain::ReadFmsShareFile("NDMODE")), "7");
}

}  // namespace
