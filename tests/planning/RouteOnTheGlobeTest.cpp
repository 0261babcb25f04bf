// Routes on world data: airways that pass two fixes of one name, profile points near the pole
// and over 180 degrees, and entries the route could not hold. Distances are checked against a
// haversine and bearings of this file's own, on the planner's sphere of 60 NM to the degree.
#include <cmath>

#include "PlanningFixture.h"
#include "planning/Geodesy.h"
#include "planning/Planner.h"
#include "platform/vb/Strings.h"

using namespace planning;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;
constexpr double kEarthNm = 60.0 * 180.0 / kPi;

double Haversine(double lat1, double lon1, double lat2, double lon2) {
    const double a = std::pow(std::sin((lat2 - lat1) * kRad / 2), 2) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) *
                         std::pow(std::sin((lon2 - lon1) * kRad / 2), 2);
    return 2 * kEarthNm * std::asin(std::min(1.0, std::sqrt(a)));
}

double Bearing(double lat1, double lon1, double lat2, double lon2) {
    const double dl = (lon2 - lon1) * kRad;
    return std::atan2(std::sin(dl) * std::cos(lat2 * kRad),
                      std::cos(lat1 * kRad) * std::sin(lat2 * kRad) -
                          std::sin(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos(dl));
}

// How far a point lies off the great circle through two others, NM.
double CrossTrack(const FlightplanLeg& from, const FlightplanLeg& to, const FlightplanLeg& p) {
    const double d13 = Haversine(from.Lat, from.Lon, p.Lat, p.Lon) / kEarthNm;
    return std::abs(
        std::asin(std::sin(d13) * std::sin(Bearing(from.Lat, from.Lon, p.Lat, p.Lon) -
                                           Bearing(from.Lat, from.Lon, to.Lat, to.Lon))) *
        kEarthNm);
}

std::string Ids(size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i <= to && i < FlightplanLegs().size(); ++i)
        s += FlightplanLegs()[i].TrimmedID() + " ";
    return s;
}

}  // namespace

TEST(GlobeGeometry, AgreesWithAHaversineAndAKnownCityPair) {
    // New York JFK to London Heathrow: 2,999 NM on the ellipsoid, 0.3 % less on this sphere.
    EXPECT_NEAR(Navigate::DistanceNm(40.6413, -73.7781, 51.4700, -0.4543), 2991, 9);
    const double cases[][4] = {{40.6413, -73.7781, 51.4700, -0.4543},
                               {-17.755, 177.443, -14.331, -170.711},
                               {78.246, 15.466, 89.9, 0},
                               {89.9, 0, 71.285, -156.766},
                               {10, 179.5, 10, -179.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<double>(c, c + 4)));
        const double whole = Haversine(c[0], c[1], c[2], c[3]);
        EXPECT_NEAR(Navigate::DistanceNm(c[0], c[1], c[2], c[3]), whole, 1e-6 * whole + 1e-6);
        for (double f : {0.0, 0.3, 1.0}) {
            const Navigate::LatLon p = Navigate::PointAlong(c[0], c[1], c[2], c[3], f);
            EXPECT_NEAR(Haversine(c[0], c[1], p.lat, p.lon), f * whole, 0.05);
            EXPECT_NEAR(Haversine(p.lat, p.lon, c[2], c[3]), (1 - f) * whole, 0.05);
            EXPECT_LE(std::abs(p.lon), 180.0f);
        }
        const double course = Bearing(c[0], c[1], c[2], c[3]) / kRad;
        // The course the simulator stand-in flies and points its radios by.
        EXPECT_NEAR(std::remainder(geodesy::CourseDeg(c[0], c[1], c[2], c[3]) - course, 360), 0, 1e-9);
        const Navigate::LatLon q = Navigate::PointOnCourse(c[0], c[1], course, 0.25 * whole);
        const Navigate::LatLon r = Navigate::PointAlong(c[0], c[1], c[2], c[3], 0.25);
        EXPECT_NEAR(Haversine(q.lat, q.lon, r.lat, r.lon), 0, 0.05);
    }
}

// An airway may pass two fixes of one name far apart (A411's two BNA), and pieces numbered on
// may put a far namesake of the exit first in the table (G10's two EEL): the segment starts at
// the row of the fix the route matched and ends at the exit nearest it along the chain.
TEST_F(PlanningFixture, AnAirwayIsJoinedWhereItsEntryFixLies) {
    BuildSampleDatabase();
    OpenTemp();
    dao::Database& db = *NavDatabase();
    struct Row {
        const char *airway, *pos, *fix;
        float lat, lon;
    };
    const Row rows[] = {
        {"A411", "010", "ZWA01", 36.80f, 1.00f},  {"A411", "020", "BNA", 36.50f, 3.00f},
        {"A411", "030", "ZWA03", 35.50f, 6.00f},  {"A411", "040", "ZWA04", 34.50f, 9.50f},
        {"A411", "050", "ZWA05", 33.50f, 13.00f}, {"A411", "060", "ZWA06", 32.80f, 16.50f},
        {"A411", "070", "BNA", 32.10f, 20.27f},   {"A411", "080", "BRN", 31.60f, 22.50f},
        {"A411", "090", "ZWA09", 31.00f, 25.00f}, {"G10", "010", "ZAK01", 61.00f, -150.00f},
        {"G10", "020", "EEL", 61.50f, -149.00f},  {"G10", "030", "ZAK03", 62.00f, -148.00f},
        {"G10", "040", "SPY", 52.50f, 4.80f},     {"G10", "050", "ZEU05", 52.90f, 5.80f},
        {"G10", "060", "EEL", 53.20f, 6.70f},
    };
    for (const Row& r : rows)
        db.Execute("INSERT INTO Routes (Id, Pos, FixId, Lat, Lon) VALUES (?, ?, ?, ?, ?)",
                   {r.airway, r.pos, r.fix, r.lat, r.lon});
    for (const Row& r : rows)
        if (std::string(r.fix).size() == 3)
            db.Execute(
                "INSERT INTO Navaids (Name, Id, Type, Lat, Lon, Var, Freq) VALUES (?, ?, "
                "'VOR ', ?, ?, 2, '112.00')",
                {r.fix, r.fix, r.lat, r.lon});
    using P = std::optional<Navigate::LatLon>;
    const P benina = Navigate::LatLon{32.10f, 20.27f}, west = Navigate::LatLon{36.50f, 3.00f},
            brn = Navigate::LatLon{31.60f, 22.50f}, none;
    struct Case {
        const char *airway, *entry, *exit;
        P entryAt, exitAt;
        const char* fixes;
        const char* why;
    } cases[] = {
        {"A411", "BNA", "BRN", benina, brn, "BRN ", ""},
        {"A411", "BRN", "BNA", brn, benina, "BNA ", ""},
        {"A411", "BNA", "BRN", west, brn, "ZWA03 ZWA04 ZWA05 ZWA06 BNA BRN ", ""},
        {"A411", "ZWA05", "BNA", none, none, "ZWA06 BNA ", ""},  // the nearer along the chain
        {"A411", "BNA", "BNA", west, benina, "ZWA03 ZWA04 ZWA05 ZWA06 BNA ", ""},
        {"A411", "BNA", "BNA", benina, benina, "", "the exit is the entry fix"},
        {"A411", "BNA", "BRN", Navigate::LatLon{10, 10}, brn, "", "BNA is not on airway A411 near"},
        {"G10", "SPY", "EEL", Navigate::LatLon{52.5f, 4.8f}, Navigate::LatLon{53.2f, 6.7f},
         "ZEU05 EEL ", ""},
        {"G10", "SPY", "EEL", Navigate::LatLon{52.5f, 4.8f}, Navigate::LatLon{40, 6.7f}, "",
         "EEL is not on airway G10 near 40.00N 6.70E"},
        {"Q99", "SPY", "EEL", none, none, "", "airway Q99 is not in the navigation database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.airway) + " " + c.entry + " " + c.exit);
        int32_t n = -1;
        std::string why;
        auto seg =
            Navigate::OpenAirwaySegment(c.airway, c.entry, c.exit, n, c.entryAt, c.exitAt, &why);
        std::string got;
        for (; !seg->Eof(); seg->MoveNext()) got += vb::Trim(seg->Fields("FixId").ToString()) + " ";
        EXPECT_EQ(got, c.fixes);
        EXPECT_EQ(n, static_cast<int32_t>(std::count(got.begin(), got.end(), ' ')));
        EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why);
    }

    // The whole route from the departure: on to Benina, then A411 east; never back west.
    WriteTrip("ZXLBZXBR", {"ZXLB", 32.89f, 13.28f, 90}, {"ZXBR", 31.30f, 23.80f, 90},
              {{"BNA", "VOR", "DIRECT", 32.10f, 20.27f}, {"BRN", "VOR", "A411", 31.60f, 22.50f}});
    ASSERT_TRUE(Trip().Init("ZXLBZXBR"));
    ThePlanner().CalcFlightPlan(false);
    const auto& legs = FlightplanLegs();
    EXPECT_EQ(Ids(0, 4), "ZXLB BNA BRN E/D 01 ");
    double flown = 0;
    for (size_t i = 1; i <= 4; ++i) {
        const double leg = Haversine(legs[i - 1].Lat, legs[i - 1].Lon, legs[i].Lat, legs[i].Lon);
        EXPECT_NEAR(legs[i].DxInt, leg, 0.5) << legs[i].TrimmedID();
        flown += leg;
    }
    EXPECT_LT(flown, Haversine(32.89, 13.28, 31.30, 23.80) * 1.03);
    // Pieces numbered on: from Amsterdam's SPY to the EEL nearby, not the one in Alaska.
    WriteTrip("ZXAMZXGR", {"ZXAM", 52.31f, 4.76f, 240}, {"ZXGR", 53.12f, 6.58f, 230},
              {{"SPY", "VOR", "DIRECT", 52.50f, 4.80f}, {"EEL", "VOR", "G10", 53.20f, 6.70f}});
    ASSERT_TRUE(Trip().Init("ZXAMZXGR"));
    ThePlanner().CalcFlightPlan(false);
    EXPECT_EQ(Ids(0, 5), "ZXAM SPY ZEU05 EEL E/D 01 ");
    for (size_t i = 1; i < FlightplanLegs().size() - 1; ++i)
        EXPECT_LT(FlightplanLegs()[i].DxInt, 100) << FlightplanLegs()[i].TrimmedID();
}

// T/C, T/D and E/D lie on the great circle of the leg they cut, every point the planner writes
// keeps its latitude within -90..90 and its longitude within -180..180, near the pole and over
// the 180-degree meridian alike, in the legs and in the temporary database.
TEST_F(PlanningFixture, ProfilePointsStayOnTheGlobe) {
    BuildSampleDatabase();
    OpenTemp();
    struct Case {
        const char* name;
        TripAirport dep, des;
        TripEntry via;
    } cases[] = {
        {"ENSBPABR89",
         {"ENSB", 78.246f, 15.466f, 280},
         {"PABR", 71.285f, -156.766f, 70},
         {"NP89", "CUS", "DIRECT", 89.0f, 0.0f}},
        {"ENSBPABR899",
         {"ENSB", 78.246f, 15.466f, 280},
         {"PABR", 71.285f, -156.766f, 70},
         {"NP899", "CUS", "DIRECT", 89.9f, 0.0f}},
        {"ENSBPABR90",
         {"ENSB", 78.246f, 15.466f, 280},
         {"PABR", 71.285f, -156.766f, 70},
         {"NP90", "CUS", "DIRECT", 90.0f, 0.0f}},
        {"NFFNNSTU",
         {"NFFN", -17.755f, 177.443f, 20},
         {"NSTU", -14.331f, -170.711f, 50},
         {"W1795", "CUS", "DIRECT", -17.5f, 179.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteTrip(c.name, c.dep, c.des, {c.via});
        ASSERT_TRUE(Trip().Init(c.name));
        Planner& p = ThePlanner();
        p.CalcFlightPlan(true);
        const auto& legs = FlightplanLegs();
        const size_t top = static_cast<size_t>(p.fp_top);
        int profile = 0;
        for (size_t i = 0; i <= top + 1; ++i) {
            const FlightplanLeg& g = legs[i];
            EXPECT_TRUE(g.Lat >= -90 && g.Lat <= 90) << g.TrimmedID() << " " << g.Lat;
            EXPECT_TRUE(g.Lon >= -180 && g.Lon <= 180) << g.TrimmedID() << " " << g.Lon;
            const std::string id = g.TrimmedID();
            if (id != "T/C" && id != "T/D") continue;
            ++profile;
            // Between its neighbours on their great circle, DxInt from the one before.
            const FlightplanLeg &from = legs[i - 1], &to = legs[i + 1];
            const double whole = Haversine(from.Lat, from.Lon, to.Lat, to.Lon);
            const double a = Haversine(from.Lat, from.Lon, g.Lat, g.Lon);
            const double b = Haversine(g.Lat, g.Lon, to.Lat, to.Lon);
            EXPECT_NEAR(a + b, whole, 0.1) << id;
            EXPECT_NEAR(CrossTrack(from, to, g), 0, 0.1) << id;
            EXPECT_NEAR(a, std::min<double>(g.DxInt, whole), 0.1) << id;
        }
        EXPECT_EQ(profile, 2);
        // E/D: half the 9,000 ft runway before the threshold, on the extended centre line.
        const FlightplanLeg& ed = legs[top - 1];
        ASSERT_EQ(ed.TrimmedID(), "E/D");
        EXPECT_NEAR(Haversine(ed.Lat, ed.Lon, c.des.lat, c.des.lon), 9000 * 0.305 / 3704, 0.002);
        EXPECT_NEAR(
            std::remainder(
                Bearing(c.des.lat, c.des.lon, ed.Lat, ed.Lon) / kRad - (c.des.rwDir + 180), 360.0),
            0, 0.5);
        auto wp = TempDatabase()->OpenRecordset("SELECT Lat, Lon FROM Waypoints",
                                                dao::RecordsetType::Snapshot);
        for (; !wp->Eof(); wp->MoveNext()) {
            EXPECT_LE(std::abs(wp->Fields("Lat").ToSingle()), 90.0f);
            EXPECT_LE(std::abs(wp->Fields("Lon").ToSingle()), 180.0f);
        }
    }
}

// The builder leaves out what it cannot fly without a message box, as it always has; the plan
// text says which entry was left out and why.
TEST_F(PlanningFixture, APlanSaysWhichEntriesItLeftOut) {
    BuildSampleDatabase();
    OpenTemp();
    dao::Database& db = *NavDatabase();
    // UX5 in two pieces, each numbered from 1: ZUMIR on the first, ZETEL on the second.
    const std::tuple<const char*, const char*, float, float> ux5[] = {
        {"1", "ZUMIR", 48.70f, 7.00f},
        {"2", "ZUX02", 48.40f, 6.20f},
        {"1", "ZETEL", 47.00f, 4.60f},
        {"2", "ZUX04", 46.40f, 4.00f}};
    for (const auto& [pos, fix, lat, lon] : ux5)
        db.Execute("INSERT INTO Routes (Id, Pos, FixId, Lat, Lon) VALUES ('UX5', ?, ?, ?, ?)",
                   {pos, fix, lat, lon});
    db.Execute("INSERT INTO Fixes (Id, Name, Lat, Lon) VALUES ('ZETEL', 'ZETEL', 47.0, 4.6)");
    WriteTrip("LEFTOUT", {"ZXFA", 50.054f, 8.578f, 249}, {"ZXMB", 45.40f, 3.706f, 322},
              {{"ZUMIR", "INT", "DIRECT", 48.70f, 7.00f},
               {"ZETEL", "INT", "UX5", 47.00f, 4.60f},
               {"SIGME", "INT", "DIRECT", 46.20f, 4.20f},
               {"CUST1", "CUS", "UZ10", 46.00f, 4.00f}});
    ASSERT_TRUE(Trip().Init("LEFTOUT"));
    std::vector<std::string> log;
    std::string status;
    Shell().WriteLog = [&](const std::string& t) { log.push_back(t); };
    Shell().SetStatusText = [&](int16_t panel, const std::string& t) {
        if (panel == 2) status = t;
    };
    struct Restore {
        ~Restore() { Shell() = {}; }
    } restore;
    const size_t shown = ui_.History().size();
    Planner& p = ThePlanner();
    p.CalcFlightPlan(true);
    EXPECT_EQ(ui_.History().size(), shown);
    const std::string ids = Ids(0, FlightplanLegs().size());
    EXPECT_NE(ids.find(" ZUMIR "), std::string::npos) << ids;
    for (const char* gone : {"ZETEL", "SIGME", "CUST1"})
        EXPECT_EQ(ids.find(gone), std::string::npos) << ids;
    const std::vector<std::string> want = {
        "Left out: ZETEL via UX5: ZETEL is not on the piece of airway UX5 through ZUMIR",
        "Left out: SIGME: not among the fixes of the navigation database near 46.20N 4.20E "
        "(entry kind INT)",
        "Left out: CUST1 via UZ10: a custom point is not on an airway"};
    // Said in the log, each, and in the status bar; the plan text, which other PCs read, is the
    // title and the plan list alone.
    std::vector<std::string> logged;
    for (const std::string& l : log)
        if (l.rfind("Left out: ", 0) == 0) logged.push_back(l);
    EXPECT_EQ(logged, want);
    EXPECT_EQ(status, want[0] + " (and 2 more: see the log)");
    auto plan = [this] {
        std::ifstream planTxt(root_ / "FMS" / "plan" / "plan.txt", std::ios::binary);
        std::stringstream all;
        all << planTxt.rdbuf();
        return all.str();
    };
    const std::string text = plan();
    EXPECT_EQ(text.find("Left out"), std::string::npos) << text;
    std::string expected;
    for (const std::string& l : p.LastPlanText()) expected += l + "\r\n";
    EXPECT_EQ(text, expected);
    for (const std::string& l : p.LastPlanText()) EXPECT_EQ(l.find("Left out"), std::string::npos);
    // The same route calculated again says nothing new.
    p.CalcFlightPlan(false);
    size_t again = 0;
    for (const std::string& l : log) again += l.rfind("Left out: ", 0) == 0;
    EXPECT_EQ(again, want.size());
    // A route that holds every entry says nothing of the kind.
    ASSERT_TRUE(Trip().Init("ZXFAZXMB"));
    p.CalcFlightPlan(true);
    for (const std::string& l : p.LastPlanText())
        EXPECT_EQ(l.rfind("Left out", 0), std::string::npos);
    EXPECT_EQ(plan().find("Left out"), std::string::npos);
}
