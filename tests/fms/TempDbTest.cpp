// The temporary database following the route: waypoint rows from the legs and from the route
// entries, the runway rows, each update whole or not at all.
#include <gtest/gtest.h>

#include "FmsFixture.h"
#include "RouteText.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"

namespace {

// Fills the Waypoints table of the temporary database by hand, runs one of the FmsRoute updates
// and compares the rows read back. UpdateTempDb takes its flags from the legs,
// UpdateTempWaypointsFromRoute from the route entries and the destination, and UpdateRwyObjects
// rewrites the Runways table from the trip's airports. The rows are compared in the order in which
// they were added, so that order is part of each expectation.
class TempDb : public ::testing::Test {
  protected:
    dao::Database& Temp() { return *planning::TempDatabase(); }
    void AddRow(const std::string& id, const std::string& type, int32_t color = 0,
                bool disc = false) {
        // IsMod is left out, so a row reads as not modified until an update sets it.
        Temp().Execute("INSERT INTO Waypoints (id, Type, Color, IsDisc) VALUES (?, ?, ?, ?)",
                       {id, type, color, disc});
    }
    struct Row {
        std::string id;
        int32_t color;
        bool mod, disc;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> Rows() {
        std::vector<Row> out;
        auto rs = Temp().OpenRecordset("Waypoints", dao::RecordsetType::Snapshot);
        for (; !rs->Eof(); rs->MoveNext())
            out.push_back({rs->Fields("id").ToString(), rs->Fields("Color").ToLong(),
                           rs->Fields("IsMod").ToBool(), rs->Fields("IsDisc").ToBool()});
        return out;
    }
    fmstest::FmsWorld world;
    fms::FmsRoute& r = world.Route();
};

TEST_F(TempDb, LegFlagsFollowTheLegsInOrder) {
    r.UpdateTempDb();  // an empty table: nothing to do
    EXPECT_TRUE(Rows().empty());

    AddRow("ORIG ", kTypeRunway);
    AddRow("XXXXX", "VOR", 7);
    AddRow("A    ", "PRF    ", 7);  // a profile point is never touched
    AddRow("A    ", "VOR");
    AddRow("B    ", "VOR");
    AddRow("B    ", "VOR", 7);  // every leg matched: the rest stays
    planning::FlightplanLegs() = fmstest::Legs("A! B+");
    // Drops the runway and the empty trailing leg, which leaves ORIG, A and B with colours 1, 2
    // and 3.
    planning::FlightplanLegs().resize(3);
    int32_t colour = 1;
    for (FlightplanLeg& g : planning::FlightplanLegs()) g.Color = colour++;
    r.UpdateTempDb();
    // Rows and legs advance together. XXXXX matches no leg and keeps colour 7, without using up
    // the leg that waits for A; the profile row is passed over in the same way. The first B takes
    // the last leg, so the second finds none left.
    const std::vector<Row> expected = {{"ORIG ", 1, false, false}, {"XXXXX", 7, false, false},
                                       {"A    ", 7, false, false}, {"A    ", 2, false, true},
                                       {"B    ", 3, true, false},  {"B    ", 7, false, false}};
    EXPECT_EQ(Rows(), expected);
}

TEST_F(TempDb, RouteFlagsAndTheRunwayRule) {
    planning::Trip().dep().RwNr = "27";
    planning::Trip().Des().RwNr = "32";
    AddRow("A    ", "VOR", 5);
    AddRow("B    ", "VOR", 5);
    AddRow("B    ", "PRF    ", 5);
    AddRow("27   ", kTypeRunway, 5);
    // Starts with the break set while 27 starts without it, so equal flags at the end must come
    // from the destination.
    AddRow("32   ", kTypeRunway, 5, true);
    r.RouteEntries = fmstest::Route("A! B");

    // Nothing counted: every matching row is saved as it was.
    r.UpdateTempWaypointsFromRoute(kColorExecuted);
    EXPECT_EQ(Rows()[0], (Row{"A    ", 5, false, false}));

    // A count above zero is what lets the update change rows at all. Whether a row counts as
    // modified is decided by the entry before it: slot 0 has no break, so A is modified, while A
    // breaks, so B is not and takes the colour passed in.
    r.DiscontinuityCount = 1;
    planning::Trip().Des().IsDisc = true;
    r.UpdateTempWaypointsFromRoute(kColorExecuted);
    const std::vector<Row> expected = {
        {"A    ", kColorModified, true, true},    // the entry before it has no break
        {"B    ", kColorExecuted, false, false},  // the entry before it breaks
        {"B    ", 5, false, false},
        {"27   ", kColorExecuted, true, true},  // both runways follow the destination
        {"32   ", kColorExecuted, true, true}};
    EXPECT_EQ(Rows(), expected);

    r.DiscontinuityCount = 0;
    r.ModifiedCount = 1;
    planning::Trip().Des().IsDisc = false;
    planning::Trip().Des().IsMod = false;
    world.Cdu().entryReplacesValue = true;
    // Removes the breaks written by the update before, so the false values expected below start
    // from cleared rows.
    Temp().Execute("UPDATE Waypoints SET IsDisc = 0");
    r.RouteEntries[1].IsMod = true;
    r.UpdateTempWaypointsFromRoute(kColorExecuted);
    EXPECT_EQ(Rows()[1], (Row{"B    ", kColorModified, true, false})) << "an entry replaced";
    EXPECT_EQ(Rows()[3], (Row{"27   ", kColorModified, true, false}));
}

TEST_F(TempDb, RunwayRowsAreRewrittenWhole) {
    r.UpdateRwyObjects();  // the trip's airports still hold their defaults
    // Returns the idents in table order, not a number, so both the row count and the order are
    // checked.
    auto count = [&] {
        auto rs = Temp().OpenRecordset("SELECT * FROM Runways", dao::RecordsetType::Snapshot);
        std::vector<std::string> ids;
        for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields("id").ToString());
        return ids;
    };
    EXPECT_EQ(count(), (std::vector<std::string>{"Icao", "Icao", "Icao"}));

    planning::Trip().dep().AptIcao = "ZXAA";
    planning::Trip().Des().AptIcao = "ZXBB";
    // The departure row would fit and the destination row fails, so the old three rows can remain
    // only if the whole rewrite is undone.
    planning::Trip().Des().AptName = std::string(60, 'N');  // longer than the column
    EXPECT_THROW(r.UpdateRwyObjects(), dao::DaoError);
    EXPECT_EQ(count(), (std::vector<std::string>{"Icao", "Icao", "Icao"}))
        << "a failed rewrite leaves the rows as they were, never an empty or half table";

    planning::Trip().Des().AptName = "BRACKWELL";
    // The same call works once the name fits, so the failed one must leave the database ready for
    // use. The third row still holds its default.
    r.UpdateRwyObjects();
    EXPECT_EQ(count(), (std::vector<std::string>{"ZXAA", "ZXBB", "Icao"}));
}

}  // namespace
