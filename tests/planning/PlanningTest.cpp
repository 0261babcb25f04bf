/*
 * Checks route planning from single great-circle legs up to whole trips, and the reading of
 * simulator flight plans into a route. The calculating tests build the navigation database and
 * open the temporary one first, then load a trip or fill the legs and route by hand and call the
 * planner. Input and result share the same globals: Trip(), TripWaypoints() and FlightplanLegs()
 * are filled, changed in place and read back. The published plan is read from the Waypoints table
 * of the temporary database. Expected values are worked out independently where possible, by
 * spherical formulas or from the positions inserted by the test.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <sys/wait.h>
#include <unistd.h>

#include "PlanningFixture.h"
#include "planning/FsPlanImport.h"
#include "planning/Planner.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Cp1252.h"

using namespace planning;

namespace {
constexpr double kRad = 3.14159265358979 / 180.0;

// All angles are in radians. The vertex is the circle's point farthest from the equator: with one
// at 60 N, a point 60 degrees of longitude away has tan(lat) = 1.732 * 0.5 = 0.866, so it lies at
// about 40.9 N.
void ExpectOnCircle(const Navigate::Segment& s, double lat, double lon) {
    // The display's test: tan(lat) = tan(VertexLat) cos(lon - VertexLon).
    EXPECT_NEAR(std::tan(lat), std::tan(s.VertexLat) * std::cos(lon - s.VertexLon), 1e-4);
}
}  // namespace

TEST(LegGeometry, CoursesAndVertices) {
    // Courses are compared exactly. North is 360 and not 0, and a leg without direction gets 270
    // at both ends. Along 10 N over one degree of longitude a true great circle would leave at
    // about 89.9 and arrive at about 90.1; the expected value is 90 for both.
    struct Case {
        double lat1, lon1, lat2, lon2;
        float out, in;
    } cases[] = {
        {50, 8, 51, 8, 360, 360},           // due north along a meridian
        {10, 179.5, 10, -179.5, 90, 90},    // eastward over 180 degrees: true courses
        {10, -179.5, 10, 179.5, 270, 270},  // and back
        {50, 8, 50, 8, 270, 270},           // the same point twice
    };
    for (const auto& c : cases) {
        auto s =
            Navigate::GreatCircle(c.lat1 * kRad, c.lon1 * kRad, c.lat2 * kRad, c.lon2 * kRad, true);
        EXPECT_EQ(s.CrsOut, c.out) << c.lat1 << "," << c.lon1;
        EXPECT_EQ(s.CrsIn, c.in) << c.lat1 << "," << c.lon1;
    }
    // A leg from a point to itself has a small length above zero. One degree of longitude at 10 N
    // is 60 * cos(10) = 59.1 NM; taking the long way round from 179.5 to -179.5 would give
    // thousands.
    auto same = Navigate::GreatCircle(50 * kRad, 8 * kRad, 50 * kRad, 8 * kRad, true);
    EXPECT_NEAR(same.D, 0.0024f, 1e-4);
    auto over = Navigate::GreatCircle(10 * kRad, 179.5 * kRad, 10 * kRad, -179.5 * kRad, true);
    EXPECT_NEAR(over.D, 59.1f, 0.2f);
    // Near the pole nothing is Not-a-Number.
    auto polar = Navigate::GreatCircle(89.99 * kRad, 0, 89.99 * kRad, 179 * kRad, true);
    // The two points lie 179 degrees of longitude apart and 0.01 degrees from the pole, so the
    // track passes almost over it. There the tangent of the latitude grows without bound and
    // rounding can push an arc cosine out of its domain, hence the check for finite values only.
    EXPECT_TRUE(std::isfinite(polar.CrsOut) && std::isfinite(polar.VertexLat));
    // One ordinary pair, one whose longitudes change sign over 180 degrees and one in the southern
    // hemisphere. Both ends of each must lie on the circle that the returned vertex describes.
    for (const auto& p :
         {std::array<double, 4>{50, 8, 45, 3}, {10, 179.5, 11, -178}, {-30, 20, -35, 40}}) {
        auto s = Navigate::GreatCircle(p[0] * kRad, p[1] * kRad, p[2] * kRad, p[3] * kRad, true);
        ExpectOnCircle(s, p[0] * kRad, p[1] * kRad);
        ExpectOnCircle(s, p[2] * kRad, p[3] * kRad);
    }
}

TEST_F(PlanningFixture, EndOfDescentStandsBeforeTheRunway) {
    BuildSampleDatabase();
    clsApt& des = Trip().Des();
    des.RwLgt = 10000;
    des.RwAzim = 90;
    des.rwlat = 10;
    des.rwlon = -179.999f;
    auto& legs = FlightplanLegs();
    // ReadArea gets 1 as the last route leg and inserts the end of descent behind it, at index 2,
    // which makes three legs four.
    legs.assign(3, FlightplanLeg{});
    legs[1].Lat = 10;
    legs[1].Lon = 179;
    Navigate::AreaScratch a;
    Navigate::ReadArea(1, a.latList, a.lonList, a.latMin, a.latMax, a.lonMin, a.lonMax, a.items);
    ASSERT_EQ(legs.size(), 4u);
    const FlightplanLeg& ed = legs[2];
    EXPECT_EQ(ed.TrimmedID(), "E/D");
    EXPECT_EQ(ed.Type, "PRF    ");
    // The runway heads 090, so the point before it keeps its latitude. The runway's -179.999 is
    // 180.001 counted eastward, and 0.8234 NM at 10 N is 0.0139 degrees: 180.001 - 0.0139 =
    // 179.987, a positive longitude although the runway's is negative.
    EXPECT_FLOAT_EQ(ed.Lat, 10);
    // 0.8234 NM west of the runway, brought back into -180..180.
    EXPECT_NEAR(ed.Lon, 180.0 - 0.001 - 0.8234 / (60 * std::cos(10 * kRad)) + 0.002, 1e-3);
    EXPECT_LE(ed.Lon, 180.0f);
}

TEST_F(PlanningFixture, LookUpsTakeTheNearestRowAndSegmentsInFlightOrder) {
    BuildSampleDatabase();
    dao::Database& db = *NavDatabase();
    for (const auto& [lat, lon] : {std::pair{50.0f, 1.0f}, {51.5f, 1.2f}, {50.2f, 179.9f}}) {
        db.Execute("INSERT INTO Fixes (Id, Name, Lat, Lon) VALUES ('ZDUP', 'ZDUP', ?, ?)",
                   {lat, lon});
    }
    auto& route = TripWaypoints();
    // Entry 0 of the route stays blank; waypoints count from 1, so a route of one waypoint has
    // size 2.
    route.assign(2, RouteEntry{});
    route[1].ID = "ZDUP";
    route[1].Type = "INT";
    std::unique_ptr<dao::Recordset> rs;
    EXPECT_TRUE(Navigate::FindWaypointRecord(1, rs, 51.99f, 1.0f));
    EXPECT_FLOAT_EQ(rs->Fields("Lat").ToSingle(), 51.5f);  // the nearer of two in reach
    // The row at 51.5 is only 1.5 degrees from here and is still not found, while the look-up
    // above reached one 1.99 degrees away. Reach goes by whole-degree cells and their neighbours,
    // not by a fixed distance: cell 51 takes in 50 to 52, cell 53 only 52 to 54.
    EXPECT_FALSE(Navigate::FindWaypointRecord(1, rs, 53.0f, 1.0f));
    EXPECT_TRUE(Navigate::FindWaypointRecord(1, rs, 50.5f, -179.9f));  // cells across 180
    EXPECT_FLOAT_EQ(rs->Fields("Lon").ToSingle(), 179.9f);
    // The count starts at -1 so that a call which leaves it alone shows up. The segment leaves out
    // the fix where the airway is entered, BRL, and ends with the exit fix, KRS.
    int32_t n = -1;
    auto seg = Navigate::OpenAirwaySegment("UZ10", "BRL", "KRS", n);
    ASSERT_EQ(n, 4);
    std::string order;
    for (; !seg->Eof(); seg->MoveNext()) order += vb::Trim(seg->Fields("FixId").ToString()) + " ";
    EXPECT_EQ(order, "ZALOR TAV ZUMIR KRS ");
    // Entering and leaving at the same fix, or naming a fix that is not on the airway, gives a
    // count of zero and not an error.
    Navigate::OpenAirwaySegment("UZ10", "TAV", "TAV", n);
    EXPECT_EQ(n, 0);
    Navigate::OpenAirwaySegment("UZ10", "TAV", "NOWHERE", n);
    EXPECT_EQ(n, 0);
}

// Airway names repeat across regions and sources number each piece from 1 again; positions may
// come unpadded. A segment is the run of the one piece that holds both fixes, in flight order.
TEST_F(PlanningFixture, AirwaySegmentsComeFromThePieceHoldingBothFixes) {
    BuildSampleDatabase();
    dao::Database& db = *NavDatabase();
    struct Row {
        const char *airway, *pos, *fix;
        float lat, lon;
    };
    const std::vector<Row> rows = {
        // UL607 over Ireland and Wales, then again from 1 over Belgium; both have a KOK.
        {"UL607", "001", "LAPMO", 52.60f, -9.00f},
        {"UL607", "002", "KOK", 52.30f, -6.50f},
        {"UL607", "003", "STU30", 52.00f, -4.50f},
        {"UL607", "004", "FERDI", 51.80f, -3.20f},
        {"UZ22", "050", "ZOPEX", 47.00f, 7.00f},
        {"UL607", "001", "INLAK", 51.30f, 2.10f},
        {"UL607", "002", "KOK", 51.09f, 2.65f},
        {"UL607", "003", "KONAN", 51.00f, 3.30f},
        {"UL607", "004", "EVRIN", 50.90f, 4.20f},
        {"UL607", "005", "REMBA", 50.70f, 5.80f},
        // V16 numbered 1 to 12 without padding, eastward along 20 N.
        {"V16", "1", "HI01", 20, -157.0f},
        {"V16", "2", "HI02", 20, -156.8f},
        {"V16", "3", "HI03", 20, -156.6f},
        {"V16", "4", "HI04", 20, -156.4f},
        {"V16", "5", "HI05", 20, -156.2f},
        {"V16", "6", "HI06", 20, -156.0f},
        {"V16", "7", "HI07", 20, -155.8f},
        {"V16", "8", "HI08", 20, -155.6f},
        {"V16", "9", "HI09", 20, -155.4f},
        {"V16", "10", "HI10", 20, -155.2f},
        {"V16", "11", "HI11", 20, -155.0f},
        {"V16", "12", "HI12", 20, -154.8f},
    };
    // Rows go in as listed, so the two UL607 pieces share the numbers 001 to 004 and a row of
    // another airway is inserted between them. Neither name nor number alone tells the pieces
    // apart.
    for (const Row& r : rows)
        db.Execute("INSERT INTO Routes (Id, Pos, FixId, Lat, Lon) VALUES (?, ?, ?, ?, ?)",
                   {r.airway, r.pos, r.fix, r.lat, r.lon});
    // Finds the listed row of a fix within 4 degrees of the given longitude, which separates the
    // two KOKs: for the piece around 4 E, the one at 2.65 is 1.35 away and the one at -6.5 is 10.5
    // away. A fix not found marks the test failed but lets it go on with the first row.
    auto where = [&](const std::string& airway, const std::string& fix, float nearLon) {
        for (const Row& r : rows)
            if (r.airway == airway && r.fix == fix && std::abs(r.lon - nearLon) < 4) return r;
        ADD_FAILURE() << fix;
        return rows[0];
    };
    // The V16 cases catch positions compared as text. Sorted that way they run 1, 10, 11, 12, 2 up
    // to 9, so HI10 to HI09 would pass through nearly the whole airway; by number the two are
    // neighbours and the answer is HI09 alone.
    struct Case {
        const char *airway, *entry, *exit;
        std::vector<std::string> fixes;
        float lon;  // where the piece lies
    } cases[] = {
        {"UL607", "INLAK", "REMBA", {"KOK", "KONAN", "EVRIN", "REMBA"}, 4},
        {"UL607", "REMBA", "INLAK", {"EVRIN", "KONAN", "KOK", "INLAK"}, 4},
        {"UL607", "KOK", "REMBA", {"KONAN", "EVRIN", "REMBA"}, 4},
        {"UL607", "LAPMO", "FERDI", {"KOK", "STU30", "FERDI"}, -6},
        {"UL607", "INLAK", "FERDI", {}, 0},  // no piece holds both
        {"V16", "HI10", "HI09", {"HI09"}, -155},
        {"V16",
         "HI02",
         "HI11",
         {"HI03", "HI04", "HI05", "HI06", "HI07", "HI08", "HI09", "HI10", "HI11"},
         -155},
        {"V16", "HI12", "HI08", {"HI11", "HI10", "HI09", "HI08"}, -155},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.airway) + " " + c.entry + " " + c.exit);
        int32_t n = -1;
        auto seg = Navigate::OpenAirwaySegment(c.airway, c.entry, c.exit, n);
        EXPECT_EQ(n, static_cast<int32_t>(c.fixes.size()));
        std::vector<std::string> got;
        const Row start = where(c.airway, c.entry, c.lon);
        // The distance from the entry fix, an angle in radians from the spherical law of cosines,
        // must grow strictly with every row. A fix listed twice or flown backwards fails here even
        // if the idents happen to match.
        double fromEntry = 0;
        for (; !seg->Eof(); seg->MoveNext()) {
            got.push_back(vb::Trim(seg->Fields("FixId").ToString()));
            const Row r = where(c.airway, got.back(), c.lon);
            const float lat = seg->Fields("Lat").ToSingle(), lon = seg->Fields("Lon").ToSingle();
            EXPECT_FLOAT_EQ(lat, r.lat) << got.back();
            EXPECT_FLOAT_EQ(lon, r.lon) << got.back();
            // Flown in order: each fix lies further from the entry fix than the one before.
            const double d = std::acos(std::sin(start.lat * kRad) * std::sin(lat * kRad) +
                                       std::cos(start.lat * kRad) * std::cos(lat * kRad) *
                                           std::cos((lon - start.lon) * kRad));
            EXPECT_GT(d, fromEntry) << got.back();
            fromEntry = d;
        }
        // For the pair that shares no piece the loop above does not run, so this comparison and
        // the count carry the case.
        EXPECT_EQ(got, c.fixes);
    }
}

// The navaids the planner reads are those of the route's own box: legs and destination, half a
// degree around, and over 180 degrees the box runs over the meridian instead of round the world.
TEST_F(PlanningFixture, ThePlannersBoxIsTheRoutesOwn) {
    BuildSampleDatabase();  // its navaids lie between 45 and 51 N, 3 and 9 E
    dao::Database& db = *NavDatabase();
    // On the Pacific routes GUM and HNL lie within the longitudes but south of the box, and ENM at
    // 62.78 is just north of its edge at 61.67. ZEQ is far from all the routes. They show that
    // latitude limits hold as well as longitudes.
    const std::pair<const char*, std::array<float, 2>> navaids[] = {
        {"NRT", {35.80f, 140.40f}},  {"SYA", {52.72f, 174.11f}},  {"ADK", {51.87f, -176.67f}},
        {"ENM", {62.78f, -164.49f}}, {"ANC", {61.15f, -150.21f}}, {"GUM", {13.45f, 144.73f}},
        {"HNL", {21.31f, -157.93f}}, {"ZEQ", {1.0f, 1.0f}},
    };
    for (const auto& [id, p] : navaids)
        db.Execute(
            "INSERT INTO Navaids (Name, Id, Type, Lat, Lon, Var, Elev, Freq, Range) VALUES "
            "(?, ?, 'VOR', ?, ?, 0, 0, '113.00', 130)",
            {id, id, p[0], p[1]});
    // Over 180 degrees the east edge counts on beyond it: -149.9964 + 360 + 0.5 = 210.50, with the
    // west edge at 139.89. ADK at -176.67 is then 183.33 and lies inside. Flying the route the
    // other way must give the same box.
    struct Case {
        const char* name;
        std::vector<std::array<float, 2>> legs;  // leg 0 to L
        std::array<float, 2> des;
        std::array<float, 4> box;  // south, north, west, east (east beyond 180 over it)
        std::vector<std::string> ids;
    } cases[] = {
        {"RJAA to PANC",
         {{35.7647f, 140.3864f},
          {45.0f, 160.0f},
          {52.0f, 175.0f},
          {53.0f, -175.0f},
          {60.0f, -160.0f}},
         {61.1744f, -149.9964f},
         {35.7647f - 0.5f, 61.1744f + 0.5f, 140.3864f - 0.5f, -149.9964f + 360 + 0.5f},
         {"NRT", "SYA", "ADK", "ANC"}},
        {"PANC to RJAA",
         {{61.1744f, -149.9964f}, {60.0f, -160.0f}, {53.0f, -175.0f}, {52.0f, 175.0f}},
         {35.7647f, 140.3864f},
         {35.7647f - 0.5f, 61.1744f + 0.5f, 140.3864f - 0.5f, -149.9964f + 360 + 0.5f},
         {"NRT", "SYA", "ADK", "ANC"}},
        {"ZXFA to ZXMB",
         {{50.05f, 8.55f}, {50.053f, 8.638f}, {48.1f, 6.4f}, {45.45f, 3.74f}},
         {45.42f, 3.69f},
         {45.42f - 0.5f, 50.053f + 0.5f, 3.69f - 0.5f, 8.638f + 0.5f},
         {"FLW", "KRS", "TAV", "BRL", "MRB", "FA", "LN", "QT", "IFAW", "KRD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& legs = FlightplanLegs();
        // One blank leg is kept behind the route, and the index passed to ReadArea is that of the
        // last filled leg. The end of descent is therefore expected right after it, at index
        // c.legs.size().
        legs.assign(c.legs.size() + 1, FlightplanLeg{});
        for (size_t i = 0; i < c.legs.size(); ++i) {
            legs[i].SetID("P" + std::to_string(i));
            legs[i].Lat = c.legs[i][0];
            legs[i].Lon = c.legs[i][1];
        }
        clsApt& des = Trip().Des();
        des.AptIcao = "DEST";
        des.rwlat = c.des[0];
        des.rwlon = c.des[1];
        des.RwLgt = 10000;
        Navigate::AreaScratch a;
        Navigate::ReadArea(static_cast<int16_t>(c.legs.size() - 1), a.latList, a.lonList, a.latMin,
                           a.latMax, a.lonMin, a.lonMax, a.items);
        EXPECT_NEAR(a.latMin, c.box[0], 1e-4);
        EXPECT_NEAR(a.latMax, c.box[1], 1e-4);
        EXPECT_NEAR(a.lonMin, c.box[2], 1e-4);
        EXPECT_NEAR(a.lonMax, c.box[3], 1e-4);
        std::vector<std::string> ids;
        // ItemCount tells how many rows of the scratch array were filled by this call; column 0
        // holds the ident. Both lists are sorted before comparing, so the order in which navaids
        // are read does not matter.
        for (int32_t i = 0; i < Navigate::ModuleState().ItemCount; ++i)
            ids.push_back(vb::Trim(a.items[static_cast<size_t>(i)][0].ToString()));
        std::sort(ids.begin(), ids.end());
        std::vector<std::string> want = c.ids;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(ids, want);
        EXPECT_EQ(legs[c.legs.size()].TrimmedID(), "E/D");
    }
}

// The profile is flown at the level the climb and the descent were planned for: T/C and every
// row to T/D read it, whatever level the weight would allow at the end of the cruise (a heavy
// aircraft climbs to FL350 and could step up to FL390 later; no row may read the latter).
TEST_F(PlanningFixture, TheCruiseRowsReadThePlannedLevel) {
    BuildSampleDatabase();
    OpenTemp();
    for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
        Cfg().ReadCfgSection((root_ / "FMS" / "plan.cfg").string(), s);
    // A trip long enough for the aircraft's highest initial level, beside the two short ones.
    WriteTrip("ZXFAZXMD", {"ZXFA", 50.054f, 8.578f, 249}, {"ZXMD", 40.47f, -3.56f, 320},
              {{"MID01", "CUS", "DIRECT", 45.0f, 3.0f}});
    int stepClimbs = 0;
    for (const char* trip : {"ZXFAZXMB", "ZXLNZXQT", "ZXFAZXMD"}) {
        // Eighteen payloads on three trips make 54 calculations. The payload changes the weight
        // and with it the levels, so planned and later cruise levels coincide on some flights and
        // differ on others.
        for (int32_t payload = 0; payload <= 17000; payload += 1000) {
            Cfg().AcftPld = payload;
            ASSERT_TRUE(Trip().Init(trip));
            Planner& p = ThePlanner();
            p.CalcFlightPlan(true);
            const clsAcft& a = Trip().Acft();
            const std::string what = std::string(trip) + " payload " + std::to_string(payload) +
                                     ": FL" + std::to_string(a.MaxCruiseFL) + " to FL" +
                                     std::to_string(a.CalculatedCruiseFL);
            ASSERT_GT(a.CruiseFL(), 0) << what;
            // Counts the flights where the two levels differ. Without at least one of them the
            // check on the rows could pass even if the wrong level were read.
            stepClimbs += a.CalculatedCruiseFL != a.MaxCruiseFL;
            const auto& legs = FlightplanLegs();
            // The flag is set before a row is checked and cleared after it, so the T/C and T/D
            // rows are themselves held to the planned level. Flight levels are hundreds of feet:
            // FL350 must read 35000.
            bool inCruise = false, sawTc = false, sawTd = false;
            for (int i = 0; i <= p.fp_top && i < static_cast<int>(legs.size()); ++i) {
                const std::string id = legs[static_cast<size_t>(i)].TrimmedID();
                if (id == "T/C") inCruise = sawTc = true;
                if (inCruise) {
                    EXPECT_EQ(legs[static_cast<size_t>(i)].Alt, a.CruiseFL() * 100)
                        << what << ", " << id;
                }
                if (id == "T/D") inCruise = false, sawTd = true;
            }
            EXPECT_TRUE(sawTc && sawTd) << what;
            // The plan text says the same level on its T/C line.
            const std::string level = vb::Left(std::to_string(a.CruiseFL() * 100) + "      ", 6);
            // The altitude stands at column 33, left-aligned and six wide, so FL350 is looked for
            // as "35000 ". Matching only at position 0 keeps lines that merely contain T/C out.
            for (const auto& l : p.LastPlanText()) {
                if (l.rfind("T/C", 0) == 0) {
                    EXPECT_EQ(l.substr(33, 6), level) << what;
                }
            }
        }
    }
    // The sweep holds trips whose level at the end of the cruise lies above the planned one.
    EXPECT_GT(stepClimbs, 0);
}

TEST_F(PlanningFixture, SampleTripsCalculateToTheirPlans) {
    BuildSampleDatabase();
    OpenTemp();
    {
        for (const char* s : {"General", "Company", "Flight", "Units", "Position"})
            Cfg().ReadCfgSection((root_ / "FMS" / "plan.cfg").string(), s);
    }
    ASSERT_TRUE(Trip().Init("ZXFAZXMB"));
    Planner& p = ThePlanner();
    p.CalcFlightPlan(true);
    const auto& text = p.LastPlanText();
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text[0], "From:   ZXFA  FALLOWMEAD INTL   to:    32    MARBRIDGE");
    EXPECT_EQ(text[1], kPlanHeader);
    EXPECT_EQ(std::string(kPlanHeader).size(), 93u);
    // FLW to ZOBIK: 0.403 degrees south, 0.538 west at 49.9 N: 32 NM on a track of 221.
    EXPECT_EQ(text[3].substr(0, 26), "FLW       FALLOW          ");
    // At 49.9 N, 0.538 degrees west is 0.347 degrees of arc. With 0.403 south that is 41 degrees
    // past south, the track of 221, and a distance of 0.532 degrees, or 32 NM, which is looked for
    // on ZOBIK's own line.
    EXPECT_EQ(text[3].substr(33, 12), "584   221 0 ");
    EXPECT_NE(text[4].find("ZOBIK"), std::string::npos);
    EXPECT_EQ(text[4].substr(55, 12), "32    34    ");
    bool tc = false, td = false;
    for (const auto& l : text) {
        tc |= l.rfind("T/C", 0) == 0;
        td |= l.rfind("T/D", 0) == 0;
    }
    EXPECT_TRUE(tc && td);
    EXPECT_EQ(text[3].size(), 107u);
    // The plan is published: one Waypoints row per leg, in leg order, the runways' headings.
    auto wp =
        TempDatabase()->OpenRecordset("SELECT * FROM Waypoints", dao::RecordsetType::Snapshot);
    // A DAO recordset counts only the rows visited so far, so it must be moved to its last row
    // before RecordCount is the full number, and back to the first before the fields are read.
    wp->MoveLast();
    EXPECT_EQ(wp->RecordCount(), p.fp_top + 2);
    wp->MoveFirst();
    EXPECT_EQ(wp->Fields("Hdg").ToLong(), 249);
    EXPECT_EQ(wp->Fields("Color").ToLong(), kColorNotExecuted);
    // A second calculation replaces the list instead of adding to it.
    p.CalcFlightPlan(true);
    // The list begins with the column header, whereas LastPlanText has the From line ahead of it.
    // Exactly one header may be found after two calculations.
    EXPECT_EQ(p.PlanList.List(0), kPlanHeader);
    EXPECT_NE(p.PlanList.List(1), kPlanHeader);
    int headers = 0;
    for (int16_t i = 0; i < p.PlanList.ListCount(); ++i)
        headers += p.PlanList.List(i) == kPlanHeader;
    EXPECT_EQ(headers, 1);
    std::ifstream planTxt(root_ / "FMS" / "plan" / "plan.txt", std::ios::binary);
    std::string first;
    std::getline(planTxt, first);
    // The file is read in binary and getline stops at "\n", so the carriage return of the line
    // ending is still on the string.
    EXPECT_EQ(first, text[0] + "\r");

    // The direct trip: an intersection and an NDB, no airway.
    ASSERT_TRUE(Trip().Init("ZXLNZXQT"));
    p.CalcFlightPlan(true);
    // Types are joined as stored, padding included: "INT" has three characters and "NDB " four.
    // The comma in the searched text makes the whole type count, so a change of padding fails.
    std::string types;
    for (const auto& g : FlightplanLegs()) types += g.TrimmedID() + ":" + g.Type + ",";
    EXPECT_NE(types.find("ZEMKO:INT,"), std::string::npos) << types;
    EXPECT_NE(types.find("QT:NDB ,"), std::string::npos) << types;
}

// An airway fix that is a navaid is typed and tuned as the navaid where the navaid's own row
// lies within half a mile of the airway's, however far north (a tenth of a mile east at 49 N is
// 0.003 degrees of longitude); farther off it is an intersection.
TEST_F(PlanningFixture, AnAirwayNavaidWithinHalfAMileIsTheNavaid) {
    BuildSampleDatabase();
    OpenTemp();
    // At 49.2 N a degree of longitude is about 39 NM. The 0.003 degrees are 0.12 NM and keep the
    // navaid, while 0.02 degrees are 0.78 NM, beyond the half mile, and leave an intersection with
    // frequency 0.
    const struct Case {
        float east;  // degrees of longitude the navaid's row is moved east of the airway's
        const char* type;
        float freq;
    } cases[] = {{0, "VOR ", 113.35f}, {0.003f, "VOR ", 113.35f}, {0.02f, "INT", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.east);
        // Each case sets the position outright from the airway's 7.6 and does not add to the last
        // one, so the order of the cases has no influence.
        NavDatabase()->Execute("UPDATE Navaids SET Lon = ? WHERE Id = 'KRS' AND Type = 'VOR'",
                               {7.6f + c.east});
        ASSERT_TRUE(Trip().Init("ZXFAZXMB"));
        ThePlanner().CalcFlightPlan(true);
        const auto& legs = FlightplanLegs();
        auto krs = std::find_if(legs.begin(), legs.end(),
                                [](const FlightplanLeg& g) { return g.TrimmedID() == "KRS"; });
        ASSERT_NE(krs, legs.end());
        EXPECT_EQ(krs->Type, c.type);
        EXPECT_FLOAT_EQ(krs->Freq, c.freq);
    }
}

TEST_F(PlanningFixture, AnEmptyRouteCalculatesTheSameEveryTime) {
    BuildSampleDatabase();
    OpenTemp();
    auto& legs = FlightplanLegs();
    // Five legs are more than an empty route needs. The first calculation must cut them to two and
    // the next ones must start from those two without growing them, with the ident of leg 0 kept
    // throughout.
    legs.assign(5, FlightplanLeg{});
    legs[0].SetID("START");
    // The single entry is the blank one at index 0, so the route has no waypoints.
    TripWaypoints().assign(1, RouteEntry{});
    Planner& p = ThePlanner();
    for (int i = 0; i < 3; ++i) {
        p.CalcFlightPlan(false);
        ASSERT_EQ(legs.size(), 2u);
        EXPECT_EQ(legs[0].TrimmedID(), "START");
        auto wp =
            TempDatabase()->OpenRecordset("SELECT * FROM Waypoints", dao::RecordsetType::Snapshot);
        wp->MoveLast();
        EXPECT_EQ(wp->RecordCount(), 2);
    }
}

TEST_F(PlanningFixture, TripSavesThroughATemporaryFileAndRefusesUnsafeNames) {
    ASSERT_TRUE(Trip().Init("ZXFAZXMB"));
    EXPECT_EQ(TripWaypoints().size(), 3u);
    // The count is made wrong on purpose. Save takes it from the route instead, three entries less
    // the blank one, and puts 2 both in memory and in the file.
    Trip().NumOfWaypts = 5;
    ASSERT_TRUE(Trip().Save("COPY"));
    EXPECT_EQ(Trip().NumOfWaypts, 2);
    const std::string saved = (root_ / "FMS" / "plan" / "COPY.trp").string();
    EXPECT_EQ(clsIniRw::ReadIniValue("General", "Waypoints", saved).ToLong(), 2);
    EXPECT_FALSE(fs::exists(saved + ".tmp"));
    // The trip in memory is dropped first, so the values checked below can only come from the
    // saved file.
    ResetTrip();
    ASSERT_TRUE(Trip().Init("COPY"));
    ASSERT_EQ(TripWaypoints().size(), 3u);
    EXPECT_EQ(TripWaypoints()[2].Via, "UZ10");
    EXPECT_FLOAT_EQ(TripWaypoints()[2].Lat, 45.45f);
    EXPECT_EQ(Trip().dep().RwNr, "25L");
    // Refused are names with a path separator of either kind, a colon or a wildcard, and the empty
    // name; no path comes back for them. SanitiseTripName takes the other way and drops such
    // characters, keeping the letters around them.
    for (const char* bad : {"../../etc/x", "a\\b", "c:d", "*", ""})
        EXPECT_FALSE(clsTrip::TripPath(bad)) << bad;
    EXPECT_EQ(SanitiseTripName("EH/AM..EG*LL"), "EHAMEGLL");
}

TEST(FsPlans, Coordinates) {
    // The first form has degrees and decimal minutes, 52 + 18.48 / 60 = 52.308; the second adds
    // seconds, 47 + 26 / 60 + 56 / 3600 = 47.44889. The sign comes from the letter, which matters
    // for W0, where the degrees alone could not carry it. The degree sign may arrive as one byte
    // or as its two UTF-8 bytes.
    struct Case {
        const char* text;
        float deg;
        bool fsx;
    } cases[] = {
        {"N52* 18.48'", 52.308f, false},
        {"W0* 27.68'", -0.4613333f, false},
        {"E4* 45.80'", 4.763333f, false},
        {"N47\xB0 26' 56.00\"", 47.44889f, true},
        {"W122\xB0 18' 33.00\"", -122.3092f, true},
        {"N47\xC2\xB0 26' 56.00\"", 47.44889f, true},
    };
    for (const auto& c : cases) {
        auto v = c.fsx ? ParseFsxCoordinate(c.text) : ParseFs9Coordinate(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_NEAR(*v, c.deg, 1e-4) << c.text;
    }
    for (const char* bad : {"", "N", "N123456* 1'", "N52 18.48'", "N52* x'"})
        EXPECT_FALSE(ParseFs9Coordinate(bad)) << bad;
    // Beyond half a turn, or no finite number: no position (the import says it cannot read it).
    for (const char* bad : {"N476* 48.00'", "E180* 0.01'", "N52* 1e300'", "N52* inf'", "Nnan* 1'"})
        EXPECT_FALSE(ParseFs9Coordinate(bad)) << bad;
    EXPECT_FALSE(ParseFsxCoordinate("N47\xB0 26' 1e308\""));
    // The limit itself is a valid position: 180 degrees exactly is read, while 0.01 minutes more
    // is refused above.
    EXPECT_TRUE(ParseFs9Coordinate("W180* 0.00'"));
}

namespace {
// The user waypoint has no ICAOIdent and is followed by one that has, so a reader searching past
// the end tag would give USERPT the ident KRS. Elements stand both on one line and spread over
// several.
const char* kFsxPlan =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AceXML\">\r\n"
    "<FlightPlan.FlightPlan>\r\n<Title>ZXFA to ZXMB</Title>\r\n"
    "<ATCWaypoint id=\"ZXFA\"><ATCWaypointType>Airport</ATCWaypointType>"
    "<WorldPosition>N50\xC2\xB0 3' 14.40\",E8\xC2\xB0 34' 40.80\",+000364.00</WorldPosition>"
    "<ICAO><ICAOIdent>ZXFA</ICAOIdent></ICAO></ATCWaypoint>\r\n"
    "<ATCWaypoint id=\"USERPT\">\r\n<ATCWaypointType>User</ATCWaypointType>\r\n"
    "<WorldPosition>N49\xC2\xB0 0' 0.00\",E7\xC2\xB0 0' 0.00\",+020000.00</WorldPosition>\r\n"
    "</ATCWaypoint>\r\n"
    "<ATCWaypoint id=\"KRS\"><ATCWaypointType>VOR</ATCWaypointType>"
    "<WorldPosition>N49\xC2\xB0 12' 0.00\",E7\xC2\xB0 36' 0.00\",+030000.00</WorldPosition>"
    "<ICAO><ICAOIdent>KRS</ICAOIdent></ICAO></ATCWaypoint>\r\n"
    "<ATCWaypoint id=\"ZXMB\"><ATCWaypointType>Airport</ATCWaypointType>"
    "<WorldPosition>N45\xC2\xB0 24' 0.00\",E3\xC2\xB0 42' 21.60\",+001978.00</WorldPosition>"
    "<ICAO><ICAOIdent>ZXMB</ICAOIdent></ICAO></ATCWaypoint>\r\n"
    "</FlightPlan.FlightPlan>\r\n</SimBase.Document>\r\n";

// Puts the byte order mark first, then each character as two bytes, the low one first: the degree
// sign becomes B0 00. Going through code page 1252 limits the input to its characters, and none of
// those needs more than two bytes in UTF-16.
std::string Utf16Le(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char c : win32::Cp1252::FromUtf8(utf8)) {
        char32_t u = win32::Cp1252::ToUnicode(static_cast<unsigned char>(c));
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}
}  // namespace

TEST(FsPlans, FsxWaypointsReadToTheirEndTags) {
    // The same plan in UTF-8 and in UTF-16 must parse alike, so the encoding is settled before the
    // tags are searched.
    for (const std::string& bytes : {std::string(kFsxPlan), Utf16Le(kFsxPlan)}) {
        FsxPlan plan = ParseFsxPlan(bytes);
        ASSERT_TRUE(plan.isXml);
        EXPECT_EQ(plan.title, "ZXFA to ZXMB");
        ASSERT_EQ(plan.waypoints.size(), 4u);
        EXPECT_EQ(plan.waypoints[1].ident, "USERPT");  // no ICAOIdent: its id
        EXPECT_EQ(plan.waypoints[2].ident, "KRS");     // the next one keeps its own
        EXPECT_EQ(plan.waypoints[3].type, "Airport");
    }
    EXPECT_FALSE(ParseFsxPlan("[flightplan]\r\nAppVersion=9\r\n").isXml);
    // A file that ends at its declaration's "encoding=" is read as UTF-8, not out of its end.
    for (const char* cut : {"<?xml encoding=", "<?xml encoding=\"", "encoding="})
        EXPECT_EQ(DecodeXmlText(cut), cut);
}

TEST_F(PlanningFixture, FlightPlansOfBothSimulatorsBecomeTheRoute) {
    BuildSampleDatabase();
    const fs::path fsx = root_ / "plan.pln";
    Write(fsx, Utf16Le(kFsxPlan));
    ASSERT_TRUE(ReadFSXFlightplan(fsx.string()));
    EXPECT_EQ(Trip().name, "ZXFAZXMB");
    auto& route = TripWaypoints();
    // Four waypoints in the plan make two route entries behind the blank one: the first and last
    // are airports and go to the trip's departure and destination instead.
    ASSERT_EQ(route.size(), 3u);
    EXPECT_EQ(route[2].ID, "KRS");
    EXPECT_EQ(route[2].Via, "DIRECT");
    EXPECT_FLOAT_EQ(route[2].Lat, 49.2f);  // the database's position, not the plan's
    EXPECT_EQ(route[2].Altitude, 30000);
    EXPECT_EQ(Trip().Des().AptIcao, "ZXMB");
    EXPECT_EQ(Trip().dep().RwElev, 364);

    const fs::path fs9 = root_ / "fs9.pln";
    Write(fs9,
          "[flightplan]\r\nAppVersion=9.1.40901\r\ntitle=ZXLN to ZXQT\r\n"
          "waypoint.0=, ZXLN, , ZXLN, A, N48* 21.00', E6* 4.80', +001110.00\r\n"
          "waypoint.1=, ZEMKO, , ZEMKO, I, N47* 54.00', E7* 3.00', +020000.00\r\n"
          "waypoint.2=, QT, , QT, N, N46* 48.30', E7* 13.20', +010000.00\r\n"
          "waypoint.3=, ZXQT, , ZXQT, A, N46* 48.00', E7* 17.00', +001600.00\r\n");
    ASSERT_TRUE(ReadFS9Flightplan(fs9.string()));
    EXPECT_EQ(Trip().name, "ZXLNZXQT");
    ASSERT_EQ(TripWaypoints().size(), 3u);
    EXPECT_EQ(TripWaypoints()[2].Type, "NDB");
    // The plan names no runway, so the destination's has to be found by the import.
    EXPECT_EQ(Trip().Des().RwNr, "09");
    // Altitudes no Long holds are read as none instead of ending the import with an overflow;
    // the field's elevation is the database's, whatever the plan gives.
    Write(fs9,
          "[flightplan]\r\nAppVersion=9.1.40901\r\ntitle=ZXLN to ZXQT\r\n"
          "waypoint.0=, ZXLN, , ZXLN, A, N48* 21.00', E6* 4.80', +040000.00\r\n"
          "waypoint.1=, ZEMKO, , ZEMKO, I, N47* 54.00', E7* 3.00', +1e300\r\n"
          "waypoint.2=, ZXQT, , ZXQT, A, N46* 48.00', E7* 17.00', +001600.00\r\n");
    ASSERT_TRUE(ReadFS9Flightplan(fs9.string()));
    EXPECT_EQ(Trip().dep().RwElev, 1110);
    ASSERT_EQ(TripWaypoints().size(), 2u);
    EXPECT_EQ(TripWaypoints()[1].Altitude, 0);
    // The section is well formed, but its version is not 9, and that alone makes the import return
    // false and tell the user.
    Write(fs9, "[flightplan]\r\nAppVersion=10\r\n");
    EXPECT_FALSE(ReadFS9Flightplan(fs9.string()));
    EXPECT_EQ(ui_.Last().text, "This is not an FS9 flightplan");
}

TEST_F(PlanningFixture, TwoProcessesShareTheTemporaryDatabase) {
    // The master writes temp.mdb on its share; a panel of another PC reads the same file.
    const fs::path share = root_ / "shares" / "MASTER" / "Avionel" / "FMS" / "db";
    fs::create_directories(share);
    const std::string file = (share / "temp.mdb").string();
    {
        // The block ends before the fork, so no SQLite connection is open across it; one must not
        // be carried into a child process. Reader and writer each open their own afterwards.
        auto db = dao::Database::Create(file);
        CreateTempTables(*db);
    }
    pid_t child = fork();
    if (child == 0) {
        int bad = 0;
        try {
            auto reader = dao::Database::Open(file, {.readOnly = true, .busyTimeoutMs = 5000});
            // Nothing keeps the two processes in step. The reader may find the table empty before
            // the first commit or full after any later one, so 0 and 40 are the two good counts.
            // The timeout lets it wait up to five seconds for a lock held by the writer.
            for (int i = 0; i < 200; ++i) {
                auto rs =
                    reader->OpenRecordset("SELECT * FROM Waypoints", dao::RecordsetType::Snapshot);
                int n = 0;
                for (; !rs->Eof(); rs->MoveNext()) ++n;
                if (n != 0 && n != 40) ++bad;  // never a half-written plan
            }
        } catch (...) {
            bad = 100;
        }
        // The child must leave without returning into the test framework; otherwise it would run
        // TearDown and delete the folder the parent is still using. Its result travels only in the
        // exit status.
        _exit(bad == 0 ? 0 : 1);
    }
    auto writer = dao::Database::Open(file);
    for (int round = 0; round < 20; ++round) {
        // Deleting the old rows and adding the forty new ones form one transaction. Committed
        // separately, the delete or any single row would be visible to the reader as a partial
        // plan.
        dao::Transaction t(*writer);
        writer->Execute("DELETE * FROM Waypoints");
        auto rs = writer->OpenRecordset("Waypoints", dao::RecordsetType::Dynaset);
        for (int i = 0; i < 40; ++i) {
            rs->AddNew();
            rs->SetField("id", FixedId5("W" + std::to_string(i)));
            rs->SetField("Nr", i);
            rs->Update();
        }
        t.Commit();
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FsPlans, Fs9PlanFromBytes) {
    // Keys match in either case and the title loses its quotes, but waypoint values stay raw,
    // leading comma included. Number 2 stands only in another section and does not count, so
    // reading stops after 0 and 1 and number 3 is left out.
    Fs9Plan p = ParseFs9Plan(
        "[flightplan]\r\nAppVersion=9.1.40901\r\ntitle=\"ZXFA to ZXMB\"\r\nwaypoint.0=, ZXFA, , "
        "ZXFA, A\r\n"
        "WAYPOINT.1=, FLW, , FLW, V\r\nwaypoint.3=, MRB\r\n[other]\r\nwaypoint.2=x\r\n");
    EXPECT_EQ(p.appVersion, "9.1.40901");
    EXPECT_EQ(p.title, "ZXFA to ZXMB");
    ASSERT_EQ(p.waypoints.size(), 2u);  // up to the first missing number
    EXPECT_EQ(p.waypoints[1], ", FLW, , FLW, V");
    EXPECT_TRUE(ParseFs9Plan("").waypoints.empty());
}
