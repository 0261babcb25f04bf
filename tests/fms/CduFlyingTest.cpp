// What a pilot reads flying the sample route on the CDU: the LEGS distances around the profile
// points, deletes that must be refused, takeoff flaps before there is a route, and the reload
// of the saved situation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>

#include "fms/ExchangeFiles.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Strings.h"
#include "shell/clsIniRw.h"
#include "tests/fms/CduSessionSupport.h"
#include "tests/shell/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class CduFlying : public cdutest::CduSession {
  protected:
    // The legs as the LEGS sub-pages show them: ident and distance in NM, in order, from row 2
    // on (row 1 shows the distance to the active waypoint).
    std::vector<std::pair<std::string, int>> LegsDistances() {
        Press("LEGS");
        std::vector<std::pair<std::string, int>> legs;
        const std::regex distance(R"(^\S+\s+(\d+) NM)");
        const int pages = Page("Legs").PAGES();
        for (int p = 1; p <= pages; ++p) {
            for (int n = 1; n <= 5; ++n) {
                std::smatch m;
                const std::string label = Row(2 * n - 1), value = Row(2 * n);
                if (std::regex_search(label, m, distance))
                    legs.emplace_back(value.substr(0, value.find(' ')), std::stoi(m[1]));
            }
            Press("NEXT_PAGE");
        }
        return legs;
    }
    std::string Legs() const {
        std::string ids;
        for (const FlightplanLeg& g : planning::FlightplanLegs()) ids += g.ID + "|";
        return ids;
    }
    std::string TempTrip() const { return session.Folder() + "/FMS/plan/temp.trp"; }
};

TEST_F(CduFlying, LegsDistancesAreTheGreatCircleAndAddUpToTheRoute) {
    Press(cdutest::kPreflightKeys + ",EXEC");
    // Great circles between the sample fixes (wpNavAid.txt, wpNavFix.txt), worked out apart with
    // the haversine formula on a sphere of 60 NM per degree. T/C lies between ZUMIR and TAV,
    // T/D between BRL and ZETEL, E/D between MRB and the runway.
    const std::map<std::string, double> greatCircle = {
        {"ZOBIK", 31.90}, {"KRS", 33.31},   {"ZUMIR", 38.20}, {"TAV", 43.21}, {"ZALOR", 38.66},
        {"BRL", 41.06},   {"ZETEL", 46.10}, {"ZIRUN", 32.84}, {"MRB", 34.57}};
    const auto legs = LegsDistances();
    ASSERT_GE(legs.size(), greatCircle.size() + 1) << Screen();
    int sum = planning::FlightplanLegs()[1].DxInt;  // FLW, on row 1
    bool runway = false;
    for (const auto& [ident, nm] : legs) {
        if (const auto gc = greatCircle.find(ident); gc != greatCircle.end()) {
            // The legs are whole miles.
            EXPECT_NEAR(nm, gc->second, 0.5 + 1e-9) << ident;
        } else if (ident == "RW32" && !runway) {
            // From MRB over E/D to the runway: no shorter than the 3.3 NM straight in.
            runway = true;
            EXPECT_GE(nm, 3.3) << ident;
        } else {
            continue;  // the alternate
        }
        sum += nm;
    }
    EXPECT_TRUE(runway);
    // The route's total: the destination's distance in the profile, T/C, T/D and E/D included.
    float total = 0;
    for (const FlightplanLeg& g : fms::FMS().Route().ProfileLegs)
        if (vb::Trim(g.ID) == "32") {
            total = g.DxAc;
            break;
        }
    EXPECT_GT(total, 340.0f);
    EXPECT_EQ(sum, total);
}

// Where the flight data name no active waypoint, the master's FMS moves its route on by the
// aircraft's position: not before the waypoint, nor on the ground; abeam it on the next leg,
// or inside the lead of the turn onto it. The LEGS page's first line, the RTE page, the legs
// the displays read and the EXEC file the other panels load all move on together. The places
// are worked out here apart (FLW and ZOBIK of the sample data, a haversine destination on the
// sphere of 60 NM to the degree).
TEST_F(CduFlying, TheRouteMovesOnPastTheActiveWaypoint) {
    constexpr double kRad = 3.14159265358979323846 / 180, kEarthNm = 60 / kRad;
    auto from = [&](double lat, double lon, double course, double nm) {
        const double d = nm / kEarthNm, p = lat * kRad, c = course * kRad;
        const double p2 = std::asin(std::sin(p) * std::cos(d) + std::cos(p) * std::sin(d) * std::cos(c));
        const double l2 = lon * kRad + std::atan2(std::sin(c) * std::sin(d) * std::cos(p),
                                                  std::cos(d) - std::sin(p) * std::sin(p2));
        return std::pair{p2 / kRad, l2 / kRad};
    };
    auto course = [&](double lat1, double lon1, double lat2, double lon2) {
        const double dl = (lon2 - lon1) * kRad;
        return std::atan2(std::sin(dl) * std::cos(lat2 * kRad),
                          std::cos(lat1 * kRad) * std::sin(lat2 * kRad) -
                              std::sin(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos(dl)) / kRad;
    };
    const double flwLat = 50.053, flwLon = 8.638, zobikLat = 49.65, zobikLon = 8.1;
    Press(cdutest::kPreflightKeys + ",EXEC");
    ASSERT_TRUE(planning::Fms().IsExecuted);
    ASSERT_EQ(planning::FlightplanLegs()[1].TrimmedID(), "FLW");
    ASSERT_EQ(planning::FlightplanLegs()[2].TrimmedID(), "ZOBIK");
    const FlightplanLeg start = planning::FlightplanLegs()[0];
    const double inbound = course(start.Lat, start.Lon, flwLat, flwLon);
    const double airway = course(flwLat, flwLon, zobikLat, zobikLon);
    auto activeAt = [&](std::pair<double, double> at, double gs, bool onGround) {
        planning::SequencePassedWaypoint(at.first, at.second, gs, 250, onGround);
        return planning::FlightplanLegs()[1].TrimmedID();
    };
    // Short of FLW: 8 NM out on the leg to it, the turn onto the airway still ahead.
    EXPECT_EQ(activeAt(from(flwLat, flwLon, inbound + 180, 8), 250, false), "FLW");
    // Past it, but standing on the ground: nothing moves.
    EXPECT_EQ(activeAt(from(flwLat, flwLon, airway, 1), 0, true), "FLW");
    // In the air 2 NM short of FLW, inside the lead of the turn onto the airway (at 250 kt and
    // 25 degrees of bank a radius of 1.9 NM; the turn of 130 degrees leads by 3.4 NM): ZOBIK
    // is the active waypoint everywhere.
    EXPECT_EQ(activeAt(from(flwLat, flwLon, inbound + 180, 2), 250, false), "ZOBIK");
    Press("LEGS");
    EXPECT_NE(Row(0).find("ACT RTE LEGS"), std::string::npos) << Screen();
    EXPECT_EQ(Row(2).substr(0, 5), "ZOBIK") << Screen();
    const auto exec = fms::ReadExchangeFile(session.Folder() + "/FMS/EXEC");
    ASSERT_TRUE(exec) << "the file the other panels load";
    ASSERT_GE(exec->size(), 2u);
    EXPECT_EQ((*exec)[1].TrimmedID(), "ZOBIK");
    EXPECT_EQ(planning::Panel().ActiveWaypoint, "ZOBIK") << "the map's highlight";
    // On towards ZOBIK, where the airway bends by a few degrees only (a lead of a tenth of a
    // mile): still the active one half a mile out, and passed once abeam.
    EXPECT_EQ(activeAt(from(zobikLat, zobikLon, airway + 180, 10), 250, false), "ZOBIK");
    EXPECT_EQ(activeAt(from(zobikLat, zobikLon, airway + 180, 0.5), 250, false), "ZOBIK");
    EXPECT_EQ(activeAt(from(zobikLat, zobikLon, airway, 0.3), 250, false), "KRS");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

TEST_F(CduFlying, DeleteNeverTakesTheDestinationOrTheBlankLinesAfterIt) {
    Press(std::string(cdutest::kRouteKeys) + ",LEGS,PREV_PAGE");
    // The last sub-page: the destination runway, the alternate, then blank lines.
    ASSERT_EQ(Row(2).substr(0, 4), "RW32") << Screen();
    const std::string legs = Legs();
    for (const char* key : {"LSK1L", "LSK2L", "LSK3L", "LSK5L"}) {
        const std::string before = Screen();
        Press(std::string("DEL,") + key);
        EXPECT_EQ(Scratchpad(), "INVALID DELETE          ") << key;
        EXPECT_EQ(Legs(), legs) << key;
        Press("CLR");
        EXPECT_EQ(Screen(), before) << key;
    }
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    // A leg of the route is still deleted.
    Press("PREV_PAGE,DEL,LSK1L");
    EXPECT_NE(Legs(), legs);
}

TEST_F(CduFlying, TakeoffEntriesBeforeAnyRouteAreStoredAndShown) {
    Press("INIT_REF,LSK4L,15,LSK1L,137,LSK1R");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    EXPECT_EQ(Row(2), "15" + std::string(17, ' ') + "137KT") << Screen();
    EXPECT_EQ(Scratchpad(), std::string(24, ' '));
    EXPECT_EQ(planning::Trip().ToFlap, 15);
    EXPECT_FALSE(planning::Fms().IsExecuted);
    // With an origin and no destination there is no route either.
    Press("RTE,ZXFA,LSK1L,INIT_REF,LSK4L,5,LSK1L");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    EXPECT_EQ(planning::Trip().ToFlap, 5);
}

TEST_F(CduFlying, TheSampleSituationReloads) {
    Press("RELOAD");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
    EXPECT_TRUE(planning::Fms().IsExecuted);
    EXPECT_EQ(Row(0), "       TAKEOFF REF   1/1");
    Press("RTE");
    EXPECT_EQ(Row(2), "ZXFA                ZXMB") << Screen();
    Press("LEGS,DEL,LSK2L");
    EXPECT_TRUE(session.Messages().empty()) << session.Messages().front();
}

TEST_F(CduFlying, AReloadThatCannotBeDoneChangesNothingAndSaysWhy) {
    const std::string trip = session.Folder() + "\\FMS\\plan\\temp.trp";
    auto write = [&](const char* section, const char* key, const char* value) {
        return [=] { clsIniRw::WriteIniValue(section, key, value, trip); };
    };
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* says;        // in the status bar
        const char* scratchpad;  // on the CDU
    };
    const Case cases[] = {
        {"no saved situation", [&] { fs::remove(TempTrip()); }, "no saved situation",
         "NO SAVED SITUATION"},
        {"an empty file", [&] { shelltest::WriteFile(TempTrip(), ""); }, "is empty or no trip file",
         "SITUATION FILE INVALID"},
        {"a junk file", [&] { shelltest::WriteFile(TempTrip(), "\x01\x02junk\r\nno=trip\r\n"); },
         "is empty or no trip file", "SITUATION FILE INVALID"},
        {"no origin", write("Departure", "Icaocode", ""), "has no Departure airport",
         "SITUATION FILE INVALID"},
        {"an unknown destination", write("Destination", "Icaocode", "ZZZZ"),
         "destination ZZZZ with its runways is not in the navigation database",
         "ZZZZ NOT IN DATABASE"},
        {"a runway the origin does not have", write("Departure", "RwNumber", "09"),
         "departure runway 09 at ZXFA is not in the navigation database", "RW09 NOT IN DATABASE"},
        {"a runway the destination does not have", write("Destination", "RwNumber", "05"),
         "arrival runway 05 at ZXMB", "RW05 NOT IN DATABASE"},
        {"an unknown first waypoint", write("Waypoints", "ID1", "ZZZZZ"),
         "waypoint 1 ZZZZZ at its place", "ZZZZZ NOT IN DATABASE"},
        {"a waypoint away from its place", write("Waypoints", "Lat2", "45.6"),
         "waypoint 2 MRB at its place", "MRB NOT IN DATABASE"},
        {"an airway the database does not have", write("Waypoints", "Via2", "UZ99"),
         "airway UZ99 to waypoint 2 MRB is not in the navigation database", "UZ99 NOT IN DATABASE"},
        {"an airway the waypoint is not on", write("Waypoints", "Via2", "UZ22"),
         "waypoint MRB is not on airway UZ22", "MRB NOT ON UZ22"},
        // The first waypoint's airway is checked as the later ones are.
        {"a procedure as the first waypoint's airway", write("Waypoints", "Via1", "FLW1A"),
         "airway FLW1A to waypoint 1 FLW is not in the navigation database",
         "FLW1A NOT IN DATABASE"},
        {"an airway the first waypoint is not on", write("Waypoints", "Via1", "UZ22"),
         "waypoint FLW is not on airway UZ22", "FLW NOT ON UZ22"},
        {"an airway from the departure runway", write("Waypoints", "Via1", "UZ10"),
         "first waypoint FLW is reached via airway UZ10 from the departure runway",
         "UZ10 FROM RUNWAY"},
    };
    for (const Case& c : cases) {
        const std::string saved = shelltest::ReadFile(TempTrip());
        c.spoil();
        // A route begun: origin, destination and runway.
        Press("RTE,ZXFA,LSK1L,ZXMB,LSK1R,25L,LSK3L");
        const std::vector<std::string> before = session.Screen();
        const size_t messages = session.Messages().size();
        Press("RELOAD");
        const std::vector<std::string> after = session.Screen();
        for (int row = 0; row < 13; ++row) EXPECT_EQ(after[row], before[row]) << c.what;
        EXPECT_EQ(vb::RTrim(Scratchpad()), c.scratchpad) << c.what;
        EXPECT_EQ(planning::Trip().dep().AptIcao, "ZXFA") << c.what;
        EXPECT_FALSE(fs::exists(session.Folder() + "/FMS/EXEC")) << c.what << ": executed";
        ASSERT_EQ(session.Messages().size(), messages + 1) << c.what;
        EXPECT_EQ(session.Messages().back().rfind("Reload: ", 0), 0u) << session.Messages().back();
        EXPECT_NE(session.Messages().back().find(c.says), std::string::npos)
            << session.Messages().back();
        // The keys after it work on the route as it was.
        Press("CLR,NEXT_PAGE,FLW,LSK1R,LEGS,DEL,LSK2L,RTE");
        EXPECT_EQ(session.Messages().size(), messages + 1) << session.Messages().back();
        Press("CLR");
        shelltest::WriteFile(TempTrip(), saved);
    }
    // The sample's own situation still reloads.
    Press("RELOAD");
    EXPECT_EQ(Row(0), "       TAKEOFF REF   1/1") << Screen();
}

}  // namespace
