// The FMS's look-ups in the navigation database and the runway record copied into an airport.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "FmsFixture.h"
#include "planning/clsApt.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"

namespace {

// The added runways point due north and due east, so the shift to mid-runway falls on one
// coordinate at a time. The O'K navaid brings a quote into an ident.
fmstest::NavData WithTestRunways() {
    fmstest::NavData d = fmstest::SampleRegion();
    d.runways.push_back({"ZXNN", "NORTHFIELD", "36", 6000, 0, 45.0f, 3.0f, "108.10"});
    d.runways.push_back({"ZXEE", "EASTHOLM", "09", 6000, 90, 60.0f, 3.0f, "108.20"});
    d.navaids.push_back({"O'K", "QUOTED", "NDB", 47.0f, 4.0f});
    return d;
}

class Lookups : public ::testing::Test {
  protected:
    fmstest::FmsWorld world{WithTestRunways()};
    fms::FmsRoute& route = world.Route();
};

// The CDU's look-ups read the planner's handle, which follows its file: a new file moved over
// the database in use (navdb import from outside) is what the next look-up reads.
TEST_F(Lookups, ANewFileMovedOverTheDatabaseIsWhatTheNextLookUpReads) {
    namespace fs = std::filesystem;
    const std::string path = planning::NavDatabase()->Name();
    // Starting from a value no look-up returns shows that the count is really written, even when
    // it is 0.
    int32_t count = -1;
    route.LookupTable = "Navaids";
    // This look-up reads the old file first, so the file is in use when it is replaced.
    route.OpenNavRecordsById("NEW", count);
    ASSERT_EQ(count, 0);
    fmstest::NavData d = WithTestRunways();
    d.navaids.push_back({"NEW", "NEWLY ADDED", "VOR", 48.0f, 5.0f});
    {
        // The block closes the new database before it is renamed, so its content is complete on
        // disk by then.
        auto incoming = dao::Database::Create(path + ".incoming");
        fmstest::WriteNavDatabase(*incoming, d);
    }
    fs::rename(path + ".incoming", path);
    // The test does not reopen anything: the handle has to notice by itself that its file was
    // replaced.
    auto rs = route.OpenNavRecordsById("NEW", count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rs->Fields("Name").ToString(), "NEWLY ADDED");
}

TEST_F(Lookups, IdentsAreBoundValues) {
    int32_t count = -1;
    route.LookupTable = "Navaids";
    route.OpenNavRecordsById("XYZ", count);
    EXPECT_EQ(count, 0);
    auto rs = route.OpenNavRecordsById("AAA", count);
    EXPECT_EQ(count, 2) << "both navaids of that ident, counted in full";
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Id").ToString(), "AAA") << "left on the first row";
    route.OpenNavRecordsById("O'K", count);
    EXPECT_EQ(count, 1) << "a quote in an ident does not end anything";
    // Pasted into the statement, this text would make the condition true for the whole table. As a
    // bound value it is just an ident that no row has.
    route.OpenNavRecordsById("AAA' OR '1'='1", count);
    EXPECT_EQ(count, 0);

    route.LookupTable = "Runways";
    // In Runways the key is airport and designator joined, so one of the two ZXAA rows matches.
    route.OpenNavRecordsById("ZXAA09", count);
    EXPECT_EQ(count, 1) << "airport and runway";

    // A table name cannot be bound as a value, so it is checked instead. A table of the temporary
    // database, a name with a second statement and an empty name are all refused with an error
    // before anything is run.
    for (const char* table : {"Waypoints", "Navaids; DROP TABLE Fixes", ""}) {
        route.LookupTable = table;
        try {
            route.OpenNavRecordsById("AAA", count);
            ADD_FAILURE() << "table " << table << " taken";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.Number(), vb::err::InvalidProcedureCall);
        }
    }
    EXPECT_TRUE(planning::NavDatabase()->TableExists("Fixes"));
}

TEST_F(Lookups, RunwaysByFrequencyOrByDesignator) {
    int32_t count = 0;
    auto rs = route.OpenRunwayRecords("ZXAA", "", count);
    // An empty designator selects both runways of the airport.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(rs->Fields("Rwy").ToString(), "27") << "highest Freq first: the default runway";
    rs = route.OpenRunwayRecords("ZXAA", "09", count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rs->Fields("Rwy").ToString(), "09");
    // A designator the airport does not have gives an empty set; it does not fall back to the
    // default runway.
    route.OpenRunwayRecords("ZXAA", "18", count);
    EXPECT_EQ(count, 0);
}

TEST_F(Lookups, AirwayFixes) {
    EXPECT_TRUE(route.IsFixOnAirway("UA1", "FIXB"));
    // FIXC exists but lies on UB2, so being a known fix is not enough.
    EXPECT_FALSE(route.IsFixOnAirway("UA1", "FIXC"));
    EXPECT_FALSE(route.IsFixOnAirway("DIRECT", "AAA"));
}

TEST_F(Lookups, RecordAtItsPosition) {
    route.LookupTable = "Navaids";
    RouteEntry e = world.E("AAA", "DIRECT");
    int16_t flag = -1;
    // The offset is added to both coordinates, and the limit lies just under 0.0001 degrees.
    // Floats near 49.8 are about 0.000004 apart, so a value this close to the limit depends on
    // rounding.
    const std::pair<float, bool> cases[] = {
        {0.0f, true}, {0.00009f, true}, {0.0001f, false}, {-0.0002f, false}};
    for (const auto& [offset, match] : cases) {
        SCOPED_TRACE(offset);
        auto rs = route.FindNavRecordAtPosition(e, 49.8f + offset, 7.7f + offset, flag);
        // A known ident gives a set even when no position matches; flag tells the two cases apart.
        ASSERT_TRUE(rs);
        EXPECT_EQ(flag, match ? 1 : 0);
        if (match) {
            EXPECT_EQ(rs->Fields("Name").ToString(), "ASHCOMBE");
        } else {
            EXPECT_TRUE(rs->Eof()) << "no match leaves the set at its end";
        }
    }
    auto far = route.FindNavRecordAtPosition(e, 10.0f, 10.0f, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(far->Fields("Name").ToString(), "ASHCOMBE SOUTH") << "the one at that place";
    e.ID = "QQQ";
    // An unknown ident gives a null result, so callers have to test the pointer before using it.
    EXPECT_FALSE(route.FindNavRecordAtPosition(e, 10.0f, 10.0f, flag)) << "absent: no set";

    // The name is compared without regard to case or surrounding blanks.
    auto byName = route.FindWaypointByIdAndNAme("AAA", "  ashcombe south ", "VOR", flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(byName->Fields("Lat").ToSingle(), 10.0f);
    // LookupTable was set to Navaids above, yet the fix is found, so the type given here decides
    // where to look. Blanks around the type do not matter.
    byName = route.FindWaypointByIdAndNAme("FIXB", "fixb", " INT ", flag);
    EXPECT_EQ(flag, 1);
    byName = route.FindWaypointByIdAndNAme("XX", "FIXB", "INT", flag);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(byName) << "the set is returned in any case";
}

TEST_F(Lookups, RunwayReferencePointFromTheThreshold) {
    int32_t count = 0;
    clsApt apt;
    auto rs = route.OpenRunwayRecords("ZXNN", "", count);
    fms::FmsRoute::RunwayRecordToAirport(apt, *rs);
    // 3000 ft is about 0.494 NM, and a sixtieth of that is 0.0082 degrees of latitude. Heading 0
    // leaves the longitude as it was.
    EXPECT_NEAR(apt.rwlat, 45.0 + 0.0082343, 4e-6) << "half of 6000 ft north";
    EXPECT_NEAR(apt.rwlon, 3.0, 1e-6);
    EXPECT_EQ(apt.AptIcao, "ZXNN");
    EXPECT_EQ(apt.AptName, "NORTHFIELD");
    EXPECT_EQ(apt.RwNr, "36");
    EXPECT_EQ(apt.RwLgt, 6000);
    EXPECT_EQ(apt.RwElev, 300);
    EXPECT_EQ(apt.RwFreq, "108.10");

    rs = route.OpenRunwayRecords("ZXEE", "", count);
    fms::FmsRoute::RunwayRecordToAirport(apt, *rs);
    // The cosine of 60 degrees is one half, so the same 3000 ft take twice as many degrees of
    // longitude as of latitude.
    EXPECT_NEAR(apt.rwlon, 3.0 + 0.0164687, 4e-6) << "east, at latitude 60";
    EXPECT_NEAR(apt.rwlat, 60.0, 1e-5);

    clsApt copy;
    fms::FmsRoute::CopyAirportRunway(apt, copy);
    EXPECT_EQ(copy.AptIcao, "ZXEE");
    // Exactly equal, because the reference point is copied and not worked out again.
    EXPECT_EQ(copy.rwlon, apt.rwlon);
    EXPECT_EQ(copy.RwAzim, 90);

    // No record: the engine's error, and the airport stays whole.
    rs = route.OpenRunwayRecords("ZXQQ", "", count);
    try {
        fms::FmsRoute::RunwayRecordToAirport(apt, *rs);
        ADD_FAILURE();
    } catch (const dao::DaoError& e) {
        EXPECT_EQ(e.Number(), dao::err::NoCurrentRecord);
    }
    // The airport still holds the previous record, so the read has to fail before AptIcao is
    // assigned.
    EXPECT_EQ(apt.AptIcao, "ZXEE");
}

}  // namespace
