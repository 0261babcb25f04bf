/*
 * Gives each planning test a program folder under the system's temporary path and points the
 * code's process-wide state at it. SetUp fills the folder, clears what an earlier test left in the
 * globals and loads the configuration; TearDown closes what was opened, undoes the redirections
 * and deletes the folder. The navigation and temporary databases are not opened by SetUp: a test
 * that needs them calls BuildSampleDatabase and OpenTemp, whose handles then sit in the globals
 * the planner itself uses. The remaining helpers write trip files, run command lines and read
 * files back.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "performance/PerfTables.h"
#include "performance/clsCfg.h"
#include "planning/AiracImport.h"
#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "planning/modPlanning.h"
#include "platform/forms/Forms.h"
#include "platform/win32/Path.h"
#include "platform/win32/ScriptedUi.h"
#include "shell/clsIniRw.h"

namespace fs = std::filesystem;

// A program folder of its own: FMS\db with the sample navigation database built through the
// import from data/Data, a temporary database from the template, plan\ with the sample trips.
class PlanningFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep test processes running side by side out of each
        // other's folder. The remove_all that follows clears what an aborted run with the same id
        // may have left.
        root_ = fs::temp_directory_path() /
                ("planning_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "FMS" / "db");
        fs::create_directories(root_ / "FMS" / "plan");
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        fs::copy(data / "FMS" / "acft", root_ / "FMS" / "acft", fs::copy_options::recursive);
        fs::copy_file(data / "FMS" / "plan.cfg", root_ / "FMS" / "plan.cfg");
        for (const char* t : {"ZXFAZXMB.trp", "ZXLNZXQT.trp"})
            fs::copy_file(data / "FMS" / "plan" / t, root_ / "FMS" / "plan" / t);
        // The redirections and resets come before the configuration is read, because ResetCfg must
        // not run after the sections are loaded. FMCShare is set after ResetHost for the same
        // reason, and it ends in a slash while the share folder override does not.
        win32::App::SetPath(root_.string());
        win32::SetUi(&ui_);
        planning::ResetHost();
        planning::ResetTrip();
        planning::ResetLegs();
        Navigate::ResetState();
        planning::Panel().FMCShare = (root_ / "FMS").string() + "/";
        performance::SetShareFolderOverride((root_ / "FMS").string());
        ResetCfg();
        for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
            Cfg().ReadCfgSection((root_ / "FMS" / "plan.cfg").string(), s);
    }
    void TearDown() override {
        // Forms go first and both databases are closed before the folder holding their files is
        // deleted. The user interface pointer is taken back because ui_ dies with this fixture
        // object, and the next test has its own.
        forms::Forms::UnloadAll();
        planning::CloseTempDatabase();
        if (planning::NavDatabase()) planning::NavDatabase()->Close();
        planning::NavDatabase().reset();
        win32::SetUi(nullptr);
        win32::App::SetPath(std::nullopt);
        performance::SetShareFolderOverride(std::nullopt);
        fs::remove_all(root_);
    }
    std::string NavPath() const { return (root_ / "FMS" / "db" / "brantec.mdb").string(); }
    // The sample database, World included.
    void BuildSampleDatabase() {
        const fs::path data = fs::path(SKYREND_SOURCE_DIR) / "data";
        planning::ImportReport r = planning::ImportAirac(
            (data / "Data").string(), NavPath(), {}, (data / "FMS" / "db" / "world.txt").string());
        // A failed ASSERT leaves only this helper, not the test that called it, and NavDatabase()
        // is then not assigned. The message after << is built only on failure, so front() is not
        // called on an empty list.
        ASSERT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors.back());
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        planning::NavDatabase() = dao::Database::Open(NavPath());
    }
    void OpenTemp() {
        auto temp = dao::Database::Create((root_ / "FMS" / "db" / "temp.mdb").string());
        planning::CreateTempTables(*temp);
        planning::TempDatabase() = temp;
    }
    void Write(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        // Binary mode keeps "\r\n" and odd bytes as given. An existing file is replaced, and the
        // stream closes at the end of the statement, so the bytes are in the file when Write
        // returns.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A trip file in the fixture's plan folder: the airports by their runway reference point
    // and heading, the route as entries of ident, kind, VIA and position.
    struct TripAirport {
        const char* icao;
        float lat, lon;
        int rwDir;
    };
    struct TripEntry {
        const char *id, *type, *via;
        float lat, lon;
    };
    void WriteTrip(const std::string& name, const TripAirport& dep, const TripAirport& des,
                   const std::vector<TripEntry>& route) {
        // Both airports get elevation 100, runway "01" and 9000 for its length, whatever heading
        // is passed; only name, position and RwDir vary.
        std::ostringstream t;
        t << "[General]\r\nTripName=" << name
          << "\r\nDatabase=\r\nZeroFuelWeight=52000\r\nAlternateFuel=0\r\nFAFDistance=8\r\n"
             "TransAltitude=5000\r\nFuelReserve=0\r\nCruiseFL=0\r\nDerateTakeoff=1\r\n"
             "DerateClimb=1\r\nFlightRules=IFR\r\nFlightDate=\r\nTakeoffFlap=5\r\n"
             "LandingFlap=30\r\nSeason=\r\nWeather=\r\nWaypoints="
          << route.size() << "\r\n\r\n[Waypoints]\r\n";
        for (size_t i = 0; i < route.size(); ++i) {
            const TripEntry& e = route[i];
            // The keys count from 1: the first entry becomes ID1, Lat1, Type1 and so on, and
            // Waypoints= above gives the last number.
            const size_t n = i + 1;
            t << "ID" << n << "=" << e.id << "\r\nName" << n << "=" << e.id << "\r\nLat" << n << "="
              << e.lat << "\r\nLon" << n << "=" << e.lon << "\r\nType" << n << "=" << e.type
              << "\r\nVia" << n << "=" << e.via << "\r\n";
        }
        for (const auto& [section, a] : {std::pair{"Departure", dep}, {"Destination", des}})
            t << "\r\n[" << section << "]\r\nName=" << a.icao << "\r\nIcaocode=" << a.icao
              << "\r\nLatitude=" << a.lat << "\r\nLongitude=" << a.lon
              << "\r\nElevation=100\r\nRwNumber=01\r\nRwDir=" << a.rwDir << "\r\nRwLength=9000\r\n";
        Write(root_ / "FMS" / "plan" / (name + ".trp"), t.str());
    }
    // Runs a command line, its standard output and error together; the exit status out.
    static std::string Run(const std::string& command, int& status) {
        std::string out;
        FILE* p = ::popen((command + " 2>&1").c_str(), "r");
        if (!p) {
            status = -1;
            return out;
        }
        char buf[4096];
        // Bytes are appended by count, so output holding a zero byte survives. The loop ends when
        // a read yields nothing.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        const int w = ::pclose(p);
        // A command ended by a signal has no exit status and reports -1, as does one that could
        // not be started.
        status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
        return out;
    }
    // The first page of a table or index of a database file, by its name in the file.
    static int64_t RootPage(const std::string& path, const std::string& name) {
        auto db = dao::Database::Open(path, {.readOnly = true});
        auto rs = db->OpenRecordset("SELECT rootpage FROM sqlite_master WHERE name = ?",
                                    dao::RecordsetType::Snapshot, {name});
        // SQLite numbers its pages from 1, so 0 for a name not found cannot be mistaken for a real
        // table's root page.
        return rs->Eof() ? 0 : rs->Fields(0).ToLong();
    }
    static std::string Navdb() { return std::string(SKYREND_BIN_DIR) + "/navdb"; }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        // A file that cannot be opened gives an empty string, the same as an empty file.
        s << in.rdbuf();
        return s.str();
    }
    fs::path root_;
    win32::ScriptedUi ui_;
};
