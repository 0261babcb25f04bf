// The route model: cuts and close-ups of the three route forms, the searches, the EXEC arming
// and the two text operations.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "FmsFixture.h"
#include "RouteText.h"
#include "fms/FmsHost.h"
#include "fms/FmsRoute.h"
#include "fms/TextCdu.h"
#include "planning/clsApt.h"

namespace {

using fmstest::Describe;
using fmstest::DescribeLegs;

// Calls FmsRoute directly, without pages or database, on routes and legs built from short texts.
// The edit tests put a text into the route entries, the legs or the trip, run one edit and compare
// the text that comes back; the others check searches, EXEC arming and the two text functions. The
// route works on the global trip and legs, so fresh is declared first and is constructed before
// cdu and route.
class RouteModel : public ::testing::Test {
  protected:
    fmstest::FreshGlobals fresh;
    fms::TextFmsCdu cdu;
    fms::FmsRoute route{cdu};
};

struct EntryCase {
    const char* name;
    const char* before;
    std::function<void(fms::FmsRoute&)> edit;
    const char* after;
    bool destinationBreak;
};

TEST_F(RouteModel, RouteEntryEdits) {
    // Deleting an entry puts the break on the one before it; deleting the last, or any number
    // beyond it, flags the destination instead. Truncating removes the named entry as well as what
    // follows. RemoveRouteEntriesBetween(5, 2) makes entry 5 follow entry 1: B, C and D go, E
    // loses J1 and A is marked modified. Setting ident 3 on a one-entry route leaves entry 2 with
    // an empty ident, hence the two blanks in "A  Z".
    const EntryCase cases[] = {
        {"delete the last entry", "A B C", [](auto& r) { r.DeleteRouteEntry(3); }, "A B", true},
        {"delete beyond the last", "A B C", [](auto& r) { r.DeleteRouteEntry(9); }, "A B", true},
        {"delete a middle entry", "A B C/J2", [](auto& r) { r.DeleteRouteEntry(2); }, "A!+ C",
         false},
        {"delete entry 1", "A B/J1 C", [](auto& r) { r.DeleteRouteEntry(1); }, "B C", false},
        {"truncate at an absent ident", "A B C", [](auto& r) { r.TruncateRouteAt("X"); }, "A B C",
         false},
        {"truncate is case-sensitive", "A B C", [](auto& r) { r.TruncateRouteAt("b"); }, "A B C",
         false},
        {"truncate at entry 1", "A B C", [](auto& r) { r.TruncateRouteAt("A"); }, "", false},
        {"truncate at entry 2", "A B C", [](auto& r) { r.TruncateRouteAt("B"); }, "A", false},
        {"direct-to close-up", "A B C D E/J1 F", [](auto& r) { r.RemoveRouteEntriesBetween(5, 2); },
         "A+ E F", false},
        {"close-up onto the last entry", "A B C",
         [](auto& r) { r.RemoveRouteEntriesBetween(3, 3); }, "A B C", false},
        {"close-up from beyond the route", "A B C",
         [](auto& r) { r.RemoveRouteEntriesBetween(7, 2); }, "A B C", false},
        {"ident set beyond the end grows the route", "A",
         [](auto& r) { r.SetRouteEntryIdent(3, "Z"); }, "A  Z", false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The destination is global and keeps its flag from case to case, so it is cleared before
        // each edit.
        planning::Trip().Des().IsDisc = false;
        route.RouteEntries = fmstest::Route(c.before);
        c.edit(route);
        EXPECT_EQ(Describe(route.RouteEntries), c.after);
        EXPECT_EQ(planning::Trip().Des().IsDisc, c.destinationBreak);
    }
}

// Entry 1 has no entry before it, so the marks land in slot 0. Describe starts at index 1 and
// would not show them.
TEST_F(RouteModel, DeletingEntryOneFlagsTheUnusedEntryZero) {
    route.RouteEntries = fmstest::Route("A B/J1 C");
    EXPECT_EQ(route.DeleteRouteEntry(1), 1);
    EXPECT_TRUE(route.RouteEntries[0].IsDisc);
    EXPECT_TRUE(route.RouteEntries[0].IsMod);
    EXPECT_EQ(route.RouteEntries[1].Via, "DIRECT");
}

struct LegCase {
    const char* name;
    const char* before;
    std::function<void(fms::FmsRoute&)> edit;
    const char* after;
};

TEST_F(RouteModel, LegAndTripEdits) {
    // In the first three cases leg 0 is ORIG, leg 4 the runway and leg 5 the empty trailing leg.
    // Deleting leg 0 or leg 5 has to leave the list as it is.
    const LegCase cases[] = {
        {"delete leg 2", "A B C/J1", [](auto& r) { r.DeleteLeg(2); }, "A!+ C 32"},
        {"delete leg 0", "A B C", [](auto& r) { r.DeleteLeg(0); }, "A B C 32"},
        {"delete the trailing leg", "A B C", [](auto& r) { r.DeleteLeg(5); }, "A B C 32"},
        {"legs close-up keeps the VIA", "A B C/J1 D", [](auto& r) { r.RemoveLegsBetween(3, 1); },
         "C/J1+ D 32"},
        {"legs close-up out of range", "A B C", [](auto& r) { r.RemoveLegsBetween(2, 2); },
         "A B C 32"},
    };
    for (const LegCase& c : cases) {
        SCOPED_TRACE(c.name);
        planning::FlightplanLegs() = fmstest::Legs(c.before);
        c.edit(route);
        EXPECT_EQ(DescribeLegs(planning::FlightplanLegs()), c.after);
    }
    planning::TripWaypoints() = fmstest::Route("A B C/J1 D");
    // The same cut as in the legs case above, but here C loses J1, while a leg keeps its VIA.
    route.RemoveTripWaypointsBetween(3, 1);
    EXPECT_EQ(Describe(planning::TripWaypoints()), "C+ D");
}

TEST_F(RouteModel, SearchesMatchExactly) {
    route.RouteEntries = fmstest::Route("A B C! D");
    planning::FlightplanLegs() = fmstest::Legs("A B C! D");
    // Entry 2 has latitude 2, its place in the text, and longitude 1; the legs are built with the
    // same positions.
    const float latB = route.RouteEntries[2].Lat;

    int16_t index = 0;
    std::string via;
    bool found = false;
    route.FindRouteEntryAtPosition("b", index, latB, 1.0f, via, found);
    EXPECT_FALSE(found) << "idents are compared with their case";
    route.FindRouteEntryAtPosition("B", index, latB, 1.0f, via, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(index, 2);
    // nextafter gives the closest larger float, so any tolerance in the comparison would make this
    // find B.
    EXPECT_FALSE(route.FindLegAtPosition("B", index, std::nextafter(latB, 99.0f), 1.0f))
        << "a latitude one bit away is another point";
    EXPECT_TRUE(route.FindLegAtPosition("B", index, latB, 1.0f));

    // Entry and leg correspond on trimmed idents and types and the exact position.
    planning::FlightplanLegs()[2].Type = "VOR    ";
    EXPECT_EQ(route.FindLegOfRouteEntry(2), 2);
    int16_t entry = 0;
    EXPECT_TRUE(route.FindRouteEntryOfLeg(3, entry, via));
    EXPECT_EQ(entry, 3);
    planning::FlightplanLegs()[3].Lat = std::nextafter(planning::FlightplanLegs()[3].Lat, 0.0f);
    EXPECT_FALSE(route.FindRouteEntryOfLeg(3, entry, via));

    // The route search includes the entry it starts from, the leg search begins one before it. B
    // is index 2 and C, which carries the break, index 3 in both lists.
    EXPECT_EQ(route.FindPrevRouteDiscontinuity(3), std::optional<int16_t>(3));
    EXPECT_EQ(route.FindPrevRouteDiscontinuity(2), std::nullopt);
    EXPECT_EQ(route.FindPrevLegDiscontinuity(3), std::nullopt) << "never the leg itself";
    EXPECT_EQ(route.FindPrevLegDiscontinuity(4), std::optional<int16_t>(3));
    // B is leg 2 and lies before the start, so the search returns 0, the value for not found.
    EXPECT_EQ(route.FindLegIdentFrom("B", 3), 0);
    EXPECT_EQ(route.FindLegIdentFrom("D", 2), 4);
    EXPECT_EQ(route.FindRouteIdentFrom("D", 1), 4);
}

TEST_F(RouteModel, ExecArmingWaitsForTheLastDiscontinuity) {
    route.RouteModified = true;  // activated, never executed: the route waits for EXEC
    route.DiscontinuityCount = 1;
    route.MarkModificationPending();
    EXPECT_FALSE(route.ExecPending);
    EXPECT_EQ(fms::Host().PendingCommand, "") << "no lamp command while a discontinuity is left";

    std::vector<std::string> sent;
    // Records the commands from here on. The check above needs no recorder, as PendingCommand
    // itself had to stay empty.
    fms::Host().SetPendingCommand = [&](const std::string& c) { sent.push_back(c); };
    route.DiscontinuityCount = 0;
    route.MarkModificationPending();
    EXPECT_TRUE(route.ExecPending);
    route.ClearModificationPending();
    EXPECT_FALSE(route.ExecPending);
    // Arming sends one command and clearing sends one, in this order and nothing besides.
    EXPECT_EQ(sent, (std::vector<std::string>{"T 67 1 ", "P 218 0 T 67 0 "}));
}

TEST_F(RouteModel, RunwayIdents) {
    // Two or three digits pass, and so do two digits with one of L, C or R. "9R" has too few
    // digits and "27LX" a character too many. An empty text also counts as a runway, so callers
    // cannot take true to mean that there is one.
    const std::pair<const char*, bool> cases[] = {{"27", true},    {"270", true},  {"09C", true},
                                                  {"09R", true},   {"", true},     {"9R", false},
                                                  {"27X", false},  {"L27", false}, {"27LL", false},
                                                  {"27LX", false}, {"2.5", false}, {"FIXA", false}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(fms::FmsRoute::IsRunwayIdent(text), expected) << text;
}

TEST_F(RouteModel, AltitudeText) {
    planning::Trip().TransAltitude = 18000;
    // The transition altitude itself is already a flight level, one foot below it is not. 35050 is
    // 350.5 hundreds and gives FL350, not FL351.
    EXPECT_EQ(route.FormatAltitude(17999), "17999");
    EXPECT_EQ(route.FormatAltitude(18000), "FL180");
    EXPECT_EQ(route.FormatAltitude(35000), "FL350");
    EXPECT_EQ(route.FormatAltitude(35050), "FL350");
}

}  // namespace
