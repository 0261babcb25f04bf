#include <cmath>

#include "PlanningFixture.h"
#include "planning/Planner.h"

using namespace planning;

TEST_F(PlanningFixture, MapBoxQueries) {
    BuildSampleDatabase();
    OpenTemp();
    clsNav nav(NavPath(), (root_ / "FMS" / "db" / "temp.mdb").string());
    nav.SetMapLatitude(52.0f);
    nav.SetMapLongitude(4.0f);
    nav.SetMapRadius(0.5f);
    EXPECT_FLOAT_EQ(nav.MinLatitude(), 51.5f);
    EXPECT_FLOAT_EQ(nav.MaxLatitude(), 52.5f);
    EXPECT_NEAR(nav.MinLongitude(), 3.188f, 1e-3);
    EXPECT_NEAR(nav.MaxLongitude(), 4.812f, 1e-3);
    // Radius before centre: the box stays around the old centre until the radius is set again.
    nav.SetMapLatitude(50.0f);
    EXPECT_FLOAT_EQ(nav.MinLatitude(), 51.5f);

    // A navaid on the upper edge is out, one on the lower edge in.
    nav.SetMapLatitude(50.07f);
    nav.SetMapLongitude(8.43f);
    nav.SetMapRadius(0.0001f);
    nav.SetMinLatitude(50.07f);
    nav.SetMaxLatitude(50.08f);
    std::unique_ptr<dao::Recordset> rs;
    int32_t count = -1;
    ASSERT_TRUE(nav.GetMapElements("Navaids", rs, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rs->Fields("Id").ToString(), "FA  ");
    nav.SetMinLatitude(50.06f);
    nav.SetMaxLatitude(50.07f);
    count = -1;
    EXPECT_FALSE(nav.GetMapElements("Navaids", rs, count));
    EXPECT_EQ(count, -1);
    EXPECT_TRUE(rs->Eof());
    EXPECT_THROW(nav.GetMapElements("Props; DROP TABLE Fixes", rs, count), vb::Error);

    // The trip's airports from the temporary Runways rows, in their order.
    dao::Database& temp = *nav.Temp();
    const char* ids[] = {"ZXFA", "ZXMB", "ZXLN"};
    for (const char* id : ids)
        temp.Execute(
            "INSERT INTO Runways (id, name, rwy, Lat, Lon, var, Hdg, Elev, Len, IsDisc) "
            "VALUES (?, 'N', '09', 1, 2, -1, 90, 100, 8000, -1)",
            {std::string(id)});
    ASSERT_TRUE(nav.GetTripElements());
    EXPECT_EQ(Trip().dep().AptIcao, "ZXFA");
    EXPECT_EQ(Trip().Des().AptIcao, "ZXMB");
    EXPECT_EQ(Trip().ALT().AptIcao, "ZXLN");
    EXPECT_TRUE(Trip().ALT().IsDisc);
    EXPECT_EQ(Trip().ALT().RwLgt, 8000);
}

TEST_F(PlanningFixture, PlannerSetUpWritesTheDefaultRowAndChecksTheVersion) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    OpenTemp();
    TempDatabase()->Close();
    for (const char* f : {"Default.trp", "temp.trp"})
        Write(root_ / "FMS" / "plan" / f, "[General]\r\n");
    Write(root_ / "FMS" / "ND_PANEL2.txt", "0");
    Planner& p = ThePlanner();
    EXPECT_TRUE(p.InitPlannerData());
    EXPECT_EQ(p.Caption(), "Edit: ZXFAZXMB, Twinjet");
    clsAcft& a = Trip().Acft();
    EXPECT_EQ(a.ClimbN1, 85.0f);
    EXPECT_EQ(a.TakeoffN1, 93.0f);
    EXPECT_EQ(a.VelocityFmc, 216);
    // Listing order: Default, temp, ZXFAZXMB, ZXLNZXQT: the two skipped keep their places.
    auto& files = Fms().FlightplanFiles;
    ASSERT_GE(files.size(), 5u);
    EXPECT_TRUE(files[1].empty());
    EXPECT_TRUE(files[2].empty());
    EXPECT_EQ(files[3], "ZXFAZXMB");
    EXPECT_EQ(files[4], "ZXLNZXQT");
    EXPECT_EQ(Fms().StatusFiles[0], "ND_PANEL2.txt");
    auto perf =
        TempDatabase()->OpenRecordset("SELECT * FROM PerfData", dao::RecordsetType::Snapshot);
    EXPECT_EQ(perf->Fields("vft15").ToLong(), 166);

    // A database of another version: the conflict, and False.
    NavDatabase()->Execute("DELETE * FROM Props");
    NavDatabase()->Execute("INSERT INTO Props (Version) VALUES ('7.0')");
    EXPECT_FALSE(p.InitPlannerData());
    EXPECT_NE(ui_.History()[ui_.History().size() - 1].text.find("Database version conflict"),
              std::string::npos);

    // No plan.cfg: reported, and the program goes on.
    fs::remove(root_ / "FMS" / "plan.cfg");
    int16_t counter = 0;
    p.ConfigFms(counter);
    EXPECT_EQ(counter, 0);
    EXPECT_NE(ui_.Last().text.find("plan.cfg not found"), std::string::npos);
}

// A damaged navigation database is named with what to do; once Update AIRAC has built it
// again the planner is set up on it.
TEST_F(PlanningFixture, ADamagedNavigationDatabaseIsNamedAndUpdateAiracMendsIt) {
    OpenTemp();
    TempDatabase()->Close();
    const fs::path share = root_ / "shares" / "SIMPC" / "Skyrend" / "Data";
    fs::create_directories(share);
    fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data" / "Data", share, fs::copy_options::recursive);
    Planner& p = ThePlanner();
    for (const std::string& bytes : {std::string(), std::string("cut short \x01\x02", 12)}) {
        SCOPED_TRACE(bytes.size());
        Write(NavPath(), bytes);
        int16_t counter = 0;
        p.ConfigFms(counter);
        EXPECT_EQ(counter, 0);
        const std::string text = ui_.Last().text;
        EXPECT_NE(text.find(NavPath()), std::string::npos) << text;
        EXPECT_NE(text.find("Run Update AIRAC"), std::string::npos) << text;
        EXPECT_EQ(text.find("Planner: "), std::string::npos) << text;
        EXPECT_FALSE(NavDatabase());
        EXPECT_TRUE(p.NavDatabaseRefused());
    }
    // The import's new file replaces the damaged one, and the planner takes it.
    ::setenv("SKYREND_SHARES", (root_ / "shares").string().c_str(), 1);
    UpdateAiracDatabase("SIMPC");
    ::unsetenv("SKYREND_SHARES");
    ASSERT_TRUE(NavDatabase());
    EXPECT_FALSE(p.NavDatabaseRefused());
    EXPECT_TRUE(DatabaseVersionAccepted(*NavDatabase()));
}

TEST_F(PlanningFixture, RunwayLegAndInterceptPoint) {
    auto& legs = FlightplanLegs();
    legs.assign(3, FlightplanLeg{});
    legs[1].Lat = 50;
    legs[1].Lon = 8;
    clsApt apt;
    apt.rwlat = 50.05f;
    apt.rwlon = 8;
    apt.RwNr = "09";
    int16_t n = 1;
    int32_t total = 100;
    double lat1 = 50 * 3.14159265358979 / 180, lon1 = 8 * 3.14159265358979 / 180, lat2, lon2;
    Navigate::AddRunwayLeg(apt, n, total, lat1, lon1, lat2, lon2);
    ASSERT_EQ(legs.size(), 4u);
    EXPECT_EQ(legs[2].DxInt, 3);  // 3.0 NM due north
    EXPECT_EQ(legs[2].DxAc, 103);
    EXPECT_EQ(total, 100);
    EXPECT_EQ(legs[1].TT, 360);
    EXPECT_EQ(legs[2].ID, "09   ");
    EXPECT_EQ(legs[2].Type, "RWY    ");

    // The entered course from leg 1 meets the aircraft's track through the map centre.
    Panel().MapLat = 50;
    Panel().MapLon = 9;
    Panel().CurrentTrack = 0;
    float lat = 0, lon = 0;
    ASSERT_TRUE(Navigate::CalcInterceptPoint("45", lat, lon));
    EXPECT_NEAR(lon, 9.0f, 1e-4);
    // 1 degree of longitude at 50 N is 0.643 degrees of latitude east of leg 1.
    EXPECT_NEAR(lat, 50 + std::cos(50 * 3.14159265358979 / 180), 1e-3);
    Panel().MapLon = 8;
    Panel().MapLat = 50;
    ASSERT_TRUE(Navigate::CalcInterceptPoint("90", lat, lon));  // the centre on line 1
    EXPECT_NEAR(lat, 50, 1e-4);
    EXPECT_NEAR(lon, 8, 1e-4);
    lat = lon = -1;
    EXPECT_FALSE(Navigate::CalcInterceptPoint("180", lat, lon));  // parallel to the track
    EXPECT_FALSE(Navigate::CalcInterceptPoint("abc", lat, lon));
    EXPECT_EQ(lat, -1);
}

TEST_F(PlanningFixture, PerformanceRefreshDeratesTheClimbN1) {
    BuildSampleDatabase();
    OpenTemp();
    TempDatabase()->Execute("INSERT INTO PerfData (ClimbN1, TakeoffN1) VALUES (1, 1)");
    Trip().LoadAircraftFile(Cfg().AircraftFile());
    PanelServices& panel = Panel();
    panel.NavModeFMS = true;
    panel.CurrentAlt = 12500;
    panel.CurrentOAT = 10;
    panel.CurrentTAT = 12;
    Fms().DerateClimb = 2;  // 0.97: fades out between 10000 and 15000 ft
    Fms().DerateTakeoff = 3;
    ReCalcFlightplanAndperfdata();
    const float n1 = Trip().Acft().ClimbN1;
    ASSERT_GT(n1, 0);
    auto rs = TempDatabase()->OpenRecordset("SELECT * FROM PerfData", dao::RecordsetType::Snapshot);
    EXPECT_NEAR(rs->Fields("ClimbN1").ToSingle(), (1 - 2500.0f / 5000.0f * 0.03f) * n1, 1e-3);
    EXPECT_NEAR(rs->Fields("TakeoffN1").ToSingle(), Trip().Acft().TakeoffN1 * 0.94f, 1e-3);
    EXPECT_TRUE(panel.UpdateMap);
    // Once the route is executed nothing changes.
    Fms().IsExecuted = true;
    panel.CurrentAlt = 3000;
    ReCalcFlightplanAndperfdata();
    EXPECT_EQ(Trip().Acft().ClimbN1, n1);
}
