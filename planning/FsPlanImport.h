#pragma once

// Flight plans of the two simulators into the active trip: FS2004 (.pln as an ini file) and
// FSX (.pln as XML, in any of the encodings the simulator writes).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planning {

std::string NextToken(std::string& text, const std::string& separator);
std::string WaypointKindFromLetter(const std::string& letter);
// Degrees, or nullopt when the text is not of the form (N52* 18.48' / N47\xB0 26' 56.00").
std::optional<float> ParseFs9Coordinate(std::string text);
std::optional<float> ParseFsxCoordinate(std::string text);

// An FSX plan: the text decoded to Windows-1252 by its byte-order mark or declared encoding.
std::string DecodeXmlText(std::string_view bytes);

// The parts of an FSX plan the import takes, read element by element.
struct FsxWaypoint {
    std::string id;        // the element's id attribute
    std::string type;      // ATCWaypointType
    std::string position;  // WorldPosition (none in the newest simulator's plans)
    std::string ident;     // ICAOIdent, or the id when the element has none
    // An airport's runway as the newer planners write it: RunwayNumberFP, RunwayDesignatorFP.
    std::string runwayNumber, runwayDesignator;
};
struct FsxPlan {
    bool isXml = false;
    std::string title;
    std::string departurePosition;  // DeparturePosition: a runway, or a parking place
    std::vector<FsxWaypoint> waypoints;
};

// The runway a plan's text names, as the navigation database writes it ("27L", "09"): a
// number of one or two digits with L, R or C, after "RW", "RWY" or nothing ("RW27L", "RWY 9",
// "27"), the side also as a designator word (LEFT, RIGHT, CENTER); empty when it names none
// (a parking place, "NONE").
std::string RunwayNamed(const std::string& text, const std::string& designator = {});
FsxPlan ParseFsxPlan(std::string_view bytes);

// The parts of an FS2004 plan the import takes, from the file's bytes (an ini file, read as
// the private-profile functions read it).
struct Fs9Plan {
    std::string appVersion;
    std::string title;
    std::vector<std::string> waypoints;  // waypoint.0, waypoint.1, ... up to the first empty
};
Fs9Plan ParseFs9Plan(std::string_view bytes);

// The readers: True when the plan is the active trip, False after a message with the trip as it
// was. The path is native. What the plan gives is taken as a whole or not at all: the
// departure and the destination are its first and last points, each an airport of the
// navigation database, with its runway (the one the plan names, else the database's) and the
// field's elevation from there; every point between them is a route entry (a navaid or fix at
// the database's position, a position of the plan alone as a custom point), and each point the
// route does not take is said in the log and status panel 2, by ident and why.
bool ReadFS9Flightplan(const std::string& path);
bool ReadFSXFlightplan(const std::string& path);

// The menu command (kind 0 FS2004, 1 FSX).
void ImportFsFlightplan(int kind);

}  // namespace planning
