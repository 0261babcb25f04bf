#pragma once
// Helpers of the glass display tests: a fresh panel and glass state for each test, the sample
// cockpit's glass gauges loaded as the panel loads them (on the recording device, or on the
// OpenGL ES device for pictures), and readers of what a cycle wrote.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassElements.h"
#include "displays/glass/GlassState.h"
#include "gaugelib/UserVistrel.h"
#include "panel/FlapDetents.h"
#include "panel/PanelErrors.h"
#include "panel/PanelServices.h"
#include "panel/PanelState.h"
#include "planning/FlightplanLeg.h"
#include "planning/PlanningHost.h"
#include "platform/d3d8/RecordingDevice.h"
#include "platform/win32/NumberFormat.h"
#include "shell/ShellGlobals.h"
#include "tests/displays/glass/GlassFlight.h"
#include "tests/render/RenderTestSupport.h"

namespace glasstest {

inline std::string SampleRoot() {
    return std::string(SKYREND_SOURCE_DIR) + "/data";
}

// A fresh panel, glass, planning and FMS state for each test, "." as decimal separator.
class GlassTest : public ::testing::Test {
  protected:
    void SetUp() override {
        panel::ResetState();
        panel::ResetServices();
        // The glass displays' tests install what they look at; the rest is left out.
        panel::FillAbsentServices();
        panel::ResetErrorLog();
        shell::ResetGlobals();
        glass::ResetState();
        planning::ResetHost();
        planning::FlightplanLegs().assign(1, FlightplanLeg{});
        FlapDetents() = {};
    }
    void TearDown() override {
        glass::ResetState();
        panel::ResetState();
        panel::ResetServices();
        planning::ResetHost();
        planning::FlightplanLegs().assign(1, FlightplanLeg{});
        FlapDetents() = {};
        shell::ResetGlobals();
    }
    panel::PanelState& S() { return panel::State(); }
    win32::NumberFormat::Scope locale{'.', ','};
};

// A sample glass gauge (PFD, ND1 .. ND7, CDU of the sample cockpit) read and built as the panel
// builds it, on whatever device factory is installed.
inline void LoadSample(UserVistrel& g, const std::string& file, int16_t pixels = 260,
                       const std::string& gauges = "gauges1",
                       const std::function<void(UserVistrel&)>& edit = {}) {
    ASSERT_TRUE(glassflight::LoadSampleGauge(g, file, pixels, gauges, edit));
}

// What a cycle left in the gauge.
inline std::string CaptionOf(UserVistrel& g, int16_t id) {
    g.CaptionID(id);
    return g.Caption();
}
// Whether bug id stands at the value (the control keeps the angle its scale makes of a value).
inline ::testing::AssertionResult BugAt(UserVistrel& g, int16_t id, double value) {
    g.BugID(id);
    const double angle = g.BugValue();
    g.BugValue(value + 0.01);
    const double step = g.BugValue();
    g.BugValue(value);
    const double expected = g.BugValue();
    if (std::fabs(angle - expected) <= std::fabs(step - expected) + 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "bug " << id << " at angle " << angle << ", " << value << " is " << expected;
}
inline bool BugShown(UserVistrel& g, int16_t id) {
    g.BugID(id);
    return g.BugOn();
}

}  // namespace glasstest

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "planning/NavDatabase.h"
#include "platform/dao/Dao.h"
#include "platform/win32/Path.h"
#include "platform/win32/System.h"
#include "shell/modMain.h"

namespace glasstest {

// A program folder of its own with a navigation database, and the FMC master's share (this PC
// or another) with its temporary database: the map's databases.
class MapFolder : public glassflight::ProgramFolder {
  public:
    // What the program logged.
    std::string Log() const {
        std::ifstream in(Root() / "txt" / "log.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The sample navigation database.
    void UseSampleNavData() {
        std::filesystem::copy_file(SampleRoot() + "/FMS/db/brantec.mdb", NavPath(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // An empty navigation database of the navigation schema, with the box index of the map
    // queries (at the program's path, or at the one given).
    std::shared_ptr<dao::Database> NewNavData(const std::string& path = {}) {
        auto db = dao::Database::Create(path.empty() ? NavPath() : path);
        for (const char* t : planning::kNavTables) db->Execute(planning::CreateTableStatement(t));
        planning::CreateIndexes(*db);
        for (const char* t : {"Navaids", "Fixes", "Airports"})
            db->Execute(std::string("CREATE INDEX BoxNdx ON ") + t + " (Lat, Lon)");
        return db;
    }

    // The FMC master: this PC (a single-PC cockpit) or the host named; its share's temporary
    // database made from the template's tables.
    std::shared_ptr<dao::Database> MakeMaster(const std::string& host = "PANEL") {
        shell::SetFMC(host);
        shell::G().Fmc.HasMaster = true;
        shell::G().Fmc.IsMaster = host == "PANEL";
        const std::string share = win32::Path::Native(panel::FMCShare());
        std::filesystem::create_directories(std::filesystem::path(share) / "db");
        auto db =
            dao::Database::Create((std::filesystem::path(share) / "db" / "temp.mdb").string());
        planning::CreateTempTables(*db);
        // Another PC's master program runs: it holds its running mark.
        running_.reset();
        if (host != "PANEL")
            running_ = std::make_unique<modMain::RunningMark>(
                (std::filesystem::path(share) / modMain::kRunningFile).string());
        return db;
    }
    // A file in the master's share.
    std::filesystem::path ShareFile(const std::string& name) const {
        return std::filesystem::path(win32::Path::Native(panel::FMCShare())) / name;
    }

  private:
    std::unique_ptr<modMain::RunningMark> running_;
};

// One route row of the master's Waypoints table.
inline void AddWaypoint(dao::Database& db, const std::string& id, const std::string& type,
                        float lat, float lon, double hdg = 0, int32_t color = 0xFFFF00,
                        bool mod = false, bool disc = false) {
    db.Execute(
        "INSERT INTO Waypoints (id, name, Freq, var, Type, Color, Lat, Lon, Hdg, IsMod, "
        "IsDisc) VALUES (?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?)",
        {id, id, type, color, lat, lon, hdg, mod ? -1 : 0, disc ? -1 : 0});
}

// A leg of a route as the planner and the EXEC file hold it.
inline FlightplanLeg Leg(const std::string& id, float lat, float lon, float tt = 0,
                         const std::string& type = "WPT", int32_t color = 0xFF00FF) {
    FlightplanLeg g;
    g.SetID(id);
    g.Name = id;
    g.Lat = lat;
    g.Lon = lon;
    g.TT = tt;
    g.Type = type;
    g.Color = color;
    return g;
}

}  // namespace glasstest
