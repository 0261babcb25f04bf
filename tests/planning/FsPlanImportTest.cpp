// Flight plans as the planners pilots use write them (tests/planning/plans), imported into the
// sample trip: what each becomes, what is said of each point the route does not take, and that
// a plan refused leaves the trip as it was.
#include <algorithm>
#include <cmath>

#include "PlanningFixture.h"
#include "planning/FsPlanImport.h"
#include "planning/Planner.h"
#include "platform/vb/Strings.h"

using namespace planning;

namespace {

fs::path PlanFile(const std::string& name) {
    return fs::path(SKYREND_SOURCE_DIR) / "tests" / "planning" / "plans" / name;
}

// What the trip must hold after the import, written from the file (and the sample database's
// runways) apart from the import.
struct AirportWant {
    const char *icao, *name, *runway;
    float lat, lon;
    int azimuth, length, elevation;
};
struct EntryWant {
    const char *ident, *kind;
    float lat, lon;
    int altitude;
};
struct PlanCase {
    const char* file;
    bool fsx;
    const char* name;
    AirportWant dep, des;
    std::vector<EntryWant> entries;
    // Each point the route does not take, by ident, with the start of what is said of it.
    std::vector<std::pair<const char*, const char*>> said;
};

// The sample region's runways, as its AIRAC source gives them.
constexpr AirportWant kZxfa25L{"ZXFA", "FALLOWMEAD INTL", "25L", 50.054f, 8.578f, 249, 13100, 364};
constexpr AirportWant kZxfa07R{"ZXFA", "FALLOWMEAD INTL", "07R", 50.046f, 8.522f, 69, 13100, 364};
constexpr AirportWant kZxmb32{"ZXMB", "MARBRIDGE", "32", 45.400f, 3.706f, 322, 11500, 1978};
constexpr AirportWant kZxmb14{"ZXMB", "MARBRIDGE", "14", 45.440f, 3.674f, 142, 11500, 1978};
constexpr AirportWant kZxln18{"ZXLN", "LINDENHOLT", "18", 48.370f, 6.080f, 180, 9800, 1110};
constexpr AirportWant kZxln36{"ZXLN", "LINDENHOLT", "36", 48.330f, 6.080f, 360, 9800, 1110};
constexpr AirportWant kZxqt09{"ZXQT", "QUARTON", "09", 46.800f, 7.283f, 90, 8200, 1600};
// A strip the test adds, its three-letter ident stored with the column's trailing blank.
constexpr AirportWant kZq404{"ZQ4", "ZEQUIN STRIP", "04", 46.200f, 5.500f, 40, 3200, 920};

const std::vector<PlanCase>& Cases() {
    static const std::vector<PlanCase> cases = {
        // The older simulator's planner: UTF-8 with its mark, the departure runway as its
        // departure position; navaids at the database's places, not the plan's.
        {"simulator-ifr.pln",
         true,
         "ZXFAZXMB",
         kZxfa07R,
         kZxmb32,
         {{"FLW", "VOR", 50.053f, 8.638f, 20000},
          {"ZOBIK", "INT", 49.65f, 8.1f, 24000},
          {"KRS", "VOR", 49.2f, 7.6f, 33000},
          {"TAV", "VOR", 48.1f, 6.4f, 33000},
          {"BRL", "VOR", 47.0f, 5.3f, 30000},
          {"MRB", "VOR", 45.45f, 3.74f, 10000}},
         {}},
        // A departure position naming a runway the database does not hold at the field.
        {"simulator-runway-unknown.pln",
         true,
         "ZXQTZXLN",
         kZxqt09,
         kZxln36,
         {{"QT", "NDB", 46.805f, 7.22f, 5000}},
         {{"27",
           "Left out: runway 27 of ZXQT: not in the navigation database, which gives 09 "
           "as the departure runway"}}},
        // The newer simulator's planner: runways at its airports, SID and airway elements,
        // its own climb and descent points.
        {"newer-simulator.pln",
         true,
         "ZXLNZXFA",
         kZxln18,
         kZxfa25L,
         {{"LN", "NDB", 48.42f, 6.09f, 4000},
          {"ZOPAX", "INT", 49.1f, 6.9f, 24000},
          {"KRS", "VOR", 49.2f, 7.6f, 24000},
          {"ZOBIK", "INT", 49.65f, 8.1f, 11000}},
         {{"TIMECLIMB", "Left out: TIMECLIMB: the plan's own climb or descent point"},
          {"TIMEDSCNT", "Left out: TIMEDSCNT: the plan's own climb or descent point"}}},
        // A desktop planner: a title of its own, runway points at both ends (the departure's
        // before its airport), top of climb and descent, a fix the database lacks, a user point.
        {"desktop-ifr.pln",
         true,
         "ZXFAZXMB",
         kZxfa25L,
         kZxmb14,
         {{"ZOBIK", "INT", 49.65f, 8.1f, 12000},
          {"ZAMBO", "CUS", 48.5f, 6.5f, 31000},
          {"WP7", "CUS", 47.25f, 5.75f, 31000}},
         {{"RW25L", "Left out: RW25L: the departure runway, ZXFA 25L"},
          {"TOC", "Left out: TOC: the plan's own climb or descent point"},
          {"ZAMBO", "Kept as a position: ZAMBO: not among the fixes of the navigation database"},
          {"TOD", "Left out: TOD: the plan's own climb or descent point"},
          {"RW14", "Left out: RW14: the destination runway, ZXMB 14"}}},
        // A VFR plan with a stop on the way, in the Windows code page under a declaration of
        // UTF-8, to a strip with a three-letter ident.
        {"vfr-stops-cp1252.pln",
         true,
         "ZXLNZQ4",
         kZxln36,
         kZq404,
         {{"LAKE", "CUS", 48.0f, 6.5f, 3500}, {"BRIDGE", "CUS", 46.5f, 6.0f, 4500}},
         {{"ZXQT", "Left out: ZXQT: an airport in the middle of the plan"}}},
        // An FS2004 plan saved as UTF-16, with a user point.
        {"fs2004-utf16.pln",
         false,
         "ZXLNZXQT",
         kZxln36,
         kZxqt09,
         {{"ZEMKO", "INT", 47.9f, 7.05f, 9000},
          {"HILL", "CUS", 47.2f, 7.5f, 9000},
          {"QT", "NDB", 46.805f, 7.22f, 5000}},
         {}},
        // A mission tool's round trip of user points.
        {"mission-roundtrip.pln",
         true,
         "ZXMBZXMB",
         kZxmb32,
         kZxmb32,
         {{"MSN1", "CUS", 45.5f, 3.5f, 2500},
          {"MSN2", "CUS", 45.75f, 3.25f, 2500},
          {"MSN3", "CUS", 46.0f, 3.75f, 2500},
          {"MSN4", "CUS", 45.75f, 4.25f, 2500},
          {"MSN5", "CUS", 45.5f, 4.0f, 2500}},
         {}},
    };
    return cases;
}

// The trip as a whole: its file as Save writes it, and every member of its route and airports
// the file leaves out.
std::string TripSnapshot(const fs::path& root) {
    clsTrip& trip = Trip();
    const int16_t count = trip.NumOfWaypts;
    EXPECT_TRUE(trip.Save("SNAPSHOT"));
    trip.NumOfWaypts = count;
    std::ostringstream s;
    std::ifstream file(root / "FMS" / "plan" / "SNAPSHOT.trp", std::ios::binary);
    s << file.rdbuf() << count << "\n";
    for (const RouteEntry& e : TripWaypoints())
        s << e.ID << "|" << e.Via << "|" << e.Name << "|" << e.Type << "|" << e.Lat << "|" << e.Lon
          << "|" << e.Altitude << "|" << e.IsDisc << e.IsMod << "\n";
    for (clsApt* a : {&trip.dep(), &trip.Des(), &trip.ALT()})
        s << a->AptIcao << a->RwNr << a->RwElev << a->RwLgt << a->RwAzim << a->rwlat << a->rwlon
          << a->AptVar << a->RwFreq << a->AptAtis << a->IsDisc << a->IsMod << a->Color << "\n";
    return s.str();
}

}  // namespace

class FsPlanImport : public PlanningFixture {
  protected:
    void SetUp() override {
        PlanningFixture::SetUp();
        BuildSampleDatabase();
        NavDatabase()->Execute(
            "INSERT INTO Runways (Name, Id, Rwy, Len, Hdg, Lat, Lon, Var, Freq, ILSHdg, Elev) "
            "VALUES ('ZEQUIN STRIP', 'ZQ4 ', '04', 3200, 40, 46.2, 5.5, 1, '0.00', 0, 920)");
        Shell().WriteLog = [this](const std::string& t) { log_.push_back(t); };
        Shell().SetStatusText = [this](int16_t panel, const std::string& t) {
            if (panel == 2) status_ = t;
        };
        Shell().ClearStatusText = [this](int16_t panel, const std::string& t) {
            if (panel == 2 && status_ == t) status_.clear();
        };
    }
    // The status bar keeps what it shows from one import to the next.
    void StartFromTheSampleTrip() {
        ASSERT_TRUE(Trip().Init("ZXFAZXMB"));
        log_.clear();
        ui_.Clear();
    }
    std::vector<std::string> log_;
    std::string status_;
};

TEST_F(FsPlanImport, EachWritersPlanBecomesTheTripItDescribes) {
    for (const PlanCase& c : Cases()) {
        SCOPED_TRACE(c.file);
        StartFromTheSampleTrip();
        const std::string path = PlanFile(c.file).string();
        ASSERT_TRUE(c.fsx ? ReadFSXFlightplan(path) : ReadFS9Flightplan(path))
            << (ui_.History().empty() ? "" : ui_.Last().text);
        EXPECT_TRUE(ui_.History().empty());
        clsTrip& trip = Trip();
        EXPECT_EQ(trip.name, c.name);
        for (const auto& [a, want] : {std::pair{&trip.dep(), c.dep}, {&trip.Des(), c.des}}) {
            SCOPED_TRACE(want.icao);
            EXPECT_EQ(a->AptIcao, want.icao);
            EXPECT_EQ(a->AptName, want.name);
            EXPECT_EQ(a->RwNr, want.runway);
            EXPECT_NEAR(a->rwlat, want.lat, 1e-4);
            EXPECT_NEAR(a->rwlon, want.lon, 1e-4);
            EXPECT_EQ(a->RwAzim, want.azimuth);
            EXPECT_EQ(a->RwLgt, want.length);
            EXPECT_EQ(a->RwElev, want.elevation);
            // The former airports' frequencies are not the new ones'.
            EXPECT_EQ(a->AptAtis, "000.00");
        }
        const std::vector<RouteEntry>& route = TripWaypoints();
        ASSERT_EQ(route.size(), c.entries.size() + 1);
        for (size_t i = 0; i < c.entries.size(); ++i) {
            const EntryWant& w = c.entries[i];
            const RouteEntry& e = route[i + 1];
            SCOPED_TRACE(w.ident);
            EXPECT_EQ(e.ID, w.ident);
            EXPECT_EQ(e.Type, w.kind);
            EXPECT_EQ(e.Via, "DIRECT");
            EXPECT_NEAR(e.Lat, w.lat, 1e-4);
            EXPECT_NEAR(e.Lon, w.lon, 1e-4);
            EXPECT_EQ(e.Altitude, w.altitude);
        }
        // Every point the route does not take is said in the log, by ident and why, once; the
        // first in status panel 2 with how many more there are (and what was said of the plan
        // before is gone from there).
        ASSERT_EQ(log_.size(), c.said.size()) << (log_.empty() ? "" : log_[0]);
        for (size_t i = 0; i < c.said.size(); ++i) {
            EXPECT_EQ(log_[i].rfind(c.said[i].second, 0), 0u) << log_[i];
            EXPECT_NE(log_[i].find(c.said[i].first), std::string::npos) << log_[i];
        }
        if (c.said.empty()) {
            EXPECT_EQ(status_, "");
        } else {
            EXPECT_EQ(status_.rfind(log_[0], 0), 0u) << status_;
        }
        if (c.said.size() > 1) {
            EXPECT_NE(status_.find("(and " + std::to_string(c.said.size() - 1) + " more"),
                      std::string::npos)
                << status_;
        }
        // The route the calculation builds holds every entry: none is left out there.
        OpenTemp();
        ThePlanner().CalcFlightPlan(true);
        EXPECT_EQ(TripWaypoints().size(), c.entries.size() + 1);
        EXPECT_TRUE(Navigate::LeftOutEntries().empty()) << Navigate::LeftOutEntries()[0];
        const auto& legs = FlightplanLegs();
        const int16_t top = ThePlanner().fp_top;
        EXPECT_EQ(legs[0].TrimmedID(), c.dep.icao);
        EXPECT_EQ(legs[0].Alt, c.dep.elevation);
        EXPECT_EQ(legs[static_cast<size_t>(top)].TrimmedID(), c.des.runway);
        EXPECT_EQ(legs[static_cast<size_t>(top)].Alt, c.des.elevation);
        CloseTempDatabase();
    }
}

TEST_F(FsPlanImport, ARefusedPlanLeavesTheTripAsItWas) {
    const std::string simulator = ReadAll(PlanFile("simulator-ifr.pln"));
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = simulator;
        for (size_t p; (p = t.find(from)) != std::string::npos;) t.replace(p, from.size(), to);
        return t;
    };
    Write(root_ / "unknown-departure.pln", replaced("ZXFA", "ZZZA"));
    Write(root_ / "unknown-destination.pln", replaced("ZXMB", "ZZZB"));
    Write(root_ / "bad-position.pln", replaced("E7\xC2\xB0 36' 0.00\"", "E7 36' 0.00\""));
    struct Refused {
        std::string file;
        bool fsx;
        const char* said;
    } cases[] = {
        {PlanFile("ends-at-user-point.pln").string(), true,
         "This flight plan ends at END1, a user point, not at an airport: a trip needs a "
         "destination airport. The trip is as it was."},
        {PlanFile("newest-simulator.pln").string(), true,
         "This flight plan gives no position for its points (ZXFA has none): it is in the "
         "form of a newer simulator, which names each point without saying where it lies. The "
         "import reads FS2004 plans and FSX plans, which give the position of every point. The "
         "trip is as it was."},
        // The wrong menu item for the file.
        {PlanFile("fs2004-utf16.pln").string(), true, "This is not an FSX flightplan"},
        {PlanFile("simulator-ifr.pln").string(), false, "This is not an FS9 flightplan"},
        {(root_ / "unknown-departure.pln").string(), true,
         "The departure airport ZZZA is not in the navigation database. The trip is as it was."},
        {(root_ / "unknown-destination.pln").string(), true,
         "The destination airport ZZZB is not in the navigation database. The trip is as it "
         "was."},
        {(root_ / "bad-position.pln").string(), true,
         "Cannot read the position of KRS (\"N49\xB0 12' 0.00\", E7 36' 0.00\"\"). The trip is as "
         "it was."},
        {(root_ / "no-such-file.pln").string(), true, "This is not an FSX flightplan"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.file);
        StartFromTheSampleTrip();
        const std::string before = TripSnapshot(root_);
        EXPECT_FALSE(c.fsx ? ReadFSXFlightplan(c.file) : ReadFS9Flightplan(c.file));
        ASSERT_EQ(ui_.History().size(), 1u);
        EXPECT_EQ(ui_.Last().text, c.said);
        EXPECT_EQ(ui_.Last().title, "Avionel");
        EXPECT_EQ(TripSnapshot(root_), before);
    }
}

TEST(FsPlans, RunwaysNamedByPlans) {
    struct Case {
        const char *text, *designator, *runway;
    } cases[] = {
        {"27", "", "27"},        {"RW27L", "", "27L"}, {"RWY 9", "", "09"},  {"9", "LEFT", "09L"},
        {"36", "CENTER", "36C"}, {"18", "NONE", "18"}, {"rw07r", "", "07R"}, {"PARKING 3", "", ""},
        {"37", "", ""},          {"", "LEFT", ""},     {"27X", "", ""},      {"RW", "", ""},
        {"0", "", ""},           {"123", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunwayNamed(c.text, c.designator), c.runway) << c.text << " " << c.designator;
}

// The menu item as the pilot uses it: the planner set up, the file chosen in the dialog, the
// imported trip in the planner window and the route in the temporary database the panels read.
TEST_F(FsPlanImport, TheMenuImportShowsTheImportedTripAndPublishesIt) {
    OpenTemp();
    TempDatabase()->Close();
    TempDatabase().reset();
    NavDatabase()->Close();
    NavDatabase().reset();
    ui_.AnswerText(PlanFile("newer-simulator.pln").string());
    ImportFsFlightplan(1);
    Planner& p = ThePlanner();
    EXPECT_EQ(p.Caption(), "Edit: ZXLNZXFA, Twinjet");
    EXPECT_TRUE(p.Visible());
    ASSERT_GT(p.PlanList.ListCount(), 4);
    EXPECT_EQ(p.PlanList.List(0), kPlanHeader);
    EXPECT_EQ(p.PlanList.List(1).substr(0, 10), "ZXLN      ");
    EXPECT_NE(status_.find("TIMECLIMB"), std::string::npos) << status_;
    // The panels' route: the imported legs from the departure's runway to the destination's
    // (its leg named by the runway), with the destination's own elevation at its end.
    auto wp = TempDatabase()->OpenRecordset("SELECT id, Type FROM Waypoints ORDER BY Nr",
                                            dao::RecordsetType::Snapshot);
    std::vector<std::string> ids;
    for (; !wp->Eof(); wp->MoveNext()) ids.push_back(vb::Trim(wp->Fields("id").ToString()));
    ASSERT_GE(ids.size(), 6u);
    EXPECT_EQ(ids.front(), "ZXLN");
    for (const char* id : {"LN", "ZOPAX", "KRS", "ZOBIK", "E/D", "25L"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "TIMECLIMB"), ids.end());
    const auto& legs = FlightplanLegs();
    EXPECT_EQ(legs[static_cast<size_t>(p.fp_top)].Alt, 364);
    EXPECT_NEAR(legs[0].Lat, 48.37f, 1e-4);  // runway 18, as the plan names it

    // A refused plan through the menu, and the dialog cancelled: the trip, and the route the
    // panels read, as they were.
    auto published = [] {
        auto rs = TempDatabase()->OpenRecordset("SELECT id FROM Waypoints ORDER BY Nr",
                                                dao::RecordsetType::Snapshot);
        std::string ids;
        for (; !rs->Eof(); rs->MoveNext()) ids += rs->Fields("id").ToString() + ",";
        return ids;
    };
    const std::string route = published();
    const std::string before = TripSnapshot(root_);
    std::string unknown = ReadAll(PlanFile("newer-simulator.pln"));
    for (size_t at; (at = unknown.find("ZXLN")) != std::string::npos;)
        unknown.replace(at, 4, "ZZZA");
    Write(root_ / "unknown.pln", unknown);
    for (const std::string& answer : {PlanFile("ends-at-user-point.pln").string(),
                                      (root_ / "unknown.pln").string(), std::string()}) {
        SCOPED_TRACE(answer);
        ui_.Clear();
        ui_.AnswerText(answer);
        ImportFsFlightplan(1);
        if (answer.empty()) {
            EXPECT_EQ(ui_.History().size(), 1u);  // the dialog alone
        } else {
            ASSERT_EQ(ui_.History().size(), 2u);  // the dialog and the message
            EXPECT_NE(ui_.Last().text.find(answer.find("unknown") != std::string::npos
                                               ? "The departure airport ZZZA"
                                               : "This flight plan ends at END1"),
                      std::string::npos)
                << ui_.Last().text;
        }
        EXPECT_EQ(TripSnapshot(root_), before);
        EXPECT_EQ(published(), route);
    }
}
