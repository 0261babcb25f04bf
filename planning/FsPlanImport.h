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
    std::string position;  // WorldPosition
    std::string ident;     // ICAOIdent, or the id when the element has none
};
struct FsxPlan {
    bool isXml = false;
    std::string title;
    std::vector<FsxWaypoint> waypoints;
};
FsxPlan ParseFsxPlan(std::string_view bytes);

// The parts of an FS2004 plan the import takes, from the file's bytes (an ini file, read as
// the private-profile functions read it).
struct Fs9Plan {
    std::string appVersion;
    std::string title;
    std::vector<std::string> waypoints;  // waypoint.0, waypoint.1, ... up to the first empty
};
Fs9Plan ParseFs9Plan(std::string_view bytes);

// The readers: True on success, False after a message. The path is native.
bool ReadFS9Flightplan(const std::string& path);
bool ReadFSXFlightplan(const std::string& path);

// The menu command (kind 0 FS2004, 1 FSX).
void ImportFsFlightplan(int kind);

}  // namespace planning
