#pragma once

// Look-ups in the navigation database, the leg geometry and the flight-plan leg builder.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "planning/FlightplanLeg.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Variant.h"

class clsApt;
struct RouteEntry;

namespace Navigate {

// Module state kept from one calculation to the next.
struct State {
    std::string MagVarText;
    int16_t MagVar = 0;
    std::string LegTypeText;
    int32_t ItemCount = 0;
};
State& ModuleState();
void ResetState();

// The navaid item table: rows of Id, Type, Lat, Lon, Name, Freq, Elev, Var (columns 8 and 9
// and the two last rows empty).
using ItemTable = std::vector<std::vector<vb::Variant>>;

// The record of route entry `index` of TripWaypoints in the table of its kind (APT Airports,
// INT Fixes, RWY Runways, any other Navaids). Of the rows with that identifier in the entry's
// whole-degree cell or a neighbouring one (cells taken across the 180-degree meridian too), the
// nearest is taken. True and the entry's Name set from the row (its Id when Name is Null), the
// set on that row; False with the set past its end.
bool FindWaypointRecord(int16_t index, std::unique_ptr<dao::Recordset>& rs, const float& lat,
                        const float& lon);
// The same for an entry that is not (yet) one of the trip's.
bool FindWaypointRecord(RouteEntry& entry, std::unique_ptr<dao::Recordset>& rs, float lat,
                        float lon);
// The rows of a fixed table with that identifier; of them the one within 0.002 degrees of the
// position given when there is one, else the first by lat and lon.
bool FindRecordById(const std::string& table, const std::string& id,
                    std::unique_ptr<dao::Recordset>& rs, float lat, float lon);
// A position as what is said names it: "61.17N 149.98W".
std::string Where(float lat, float lon);
struct LatLon {
    float lat = 0, lon = 0;
};

// The fixes of an airway after the entry fix up to the exit fix, in the order of flight, taken
// from one piece of the airway (a piece: the airway's rows in table order while their positions
// rise, compared as numbers). An airway may pass two fixes of one name: with the entry's
// position (the row its look-up matched) the segment starts at the airway's row of that name
// nearest it, and with the exit's position only the rows of the exit's name in reach of it end
// it; of those, the one nearest the entry along the chain. Without positions every row of the
// entry's name may start it, the shortest run wins. When no piece holds both the segment is
// empty (count 0), and `why` (when given) says what was missing.
std::unique_ptr<dao::Recordset> OpenAirwaySegment(const std::string& airway,
                                                  const std::string& entryFix,
                                                  const std::string& exitFix, int32_t& count,
                                                  std::optional<LatLon> entryAt = std::nullopt,
                                                  std::optional<LatLon> exitAt = std::nullopt,
                                                  std::string* why = nullptr);
// The navaids of the box (lower bounds in, upper out); a box over 180 degrees is read in its two
// halves.
bool Fillitemarray(float latMin, float latMax, float lonMin, float lonMax, ItemTable& items);

// The box of the route's own extent (legs 0..L and the destination runway, half a degree
// around; across 180 degrees its east bound lies beyond 180, and the navaids are read in the two
// halves) and the E/D leg at L+1, placed from the destination runway whatever the box holds.
// The area lists hold legs 0..U and two zeros, sorted.
void ReadArea(int16_t L, std::vector<float>& latList, std::vector<float>& lonList, float& latMin,
              float& latMax, float& lonMin, float& lonMax, ItemTable& items);
// The great-circle leg from leg n (start in radians) to the airport's runway reference point,
// written at n+1.
void AddRunwayLeg(clsApt& apt, int16_t& n, const int32_t& total, double& lat1, double& lon1,
                  double& lat2, double& lon2);

// The point where the entered course from leg 1 meets the aircraft's track (Panel().
// CurrentTrack) through the map centre, in a plane whose longitudes are scaled by
// cos(latitude). False, and the arguments untouched, when the course is no number, there is
// no leg 1, or the two lines are parallel (within a tenth of a degree).
bool CalcInterceptPoint(const std::string& course, float& lat, float& lon);

// The leg builder.
struct AreaScratch {
    std::vector<float> latList, lonList;
    float latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
    ItemTable items;
};
void BuildFlightplanLegs(AreaScratch& area, int32_t& total, int16_t& lastLeg);
// The route entries the last BuildFlightplanLegs built no leg for, each as "<ident>: <why>"
// (the builder itself stays silent; the plan text names them).
const std::vector<std::string>& LeftOutEntries();

// The point at `fraction` (0 to 1) of the great circle from the first position to the second,
// degrees; its longitude within -180..180.
LatLon PointAlong(double lat1, double lon1, double lat2, double lon2, double fraction);
// The point `distance` NM from a position on a true course, along the course's great circle.
LatLon PointOnCourse(double lat, double lon, double course, double distance);
// The great-circle distance between two positions in degrees, NM (60 to the degree of arc).
double DistanceNm(double lat1, double lon1, double lat2, double lon2);

// The great-circle segment between two points (radians): courses out and in (true, whole
// degrees), the arc (radians, never 0) and the vertex. Segments crossing the 180-degree
// meridian take their direction from the shorter way round.
struct Segment {
    double d = 0;      // arc, radians
    float D = 0;       // NM
    float CrsOut = 0;  // at the start
    float CrsIn = 0;   // at the end
    float VertexLat = 0, VertexLon = 0;
};
Segment GreatCircle(double lat1, double lon1, double lat2, double lon2, bool builderVertex);

// The great-circle distance (NM, 60 to the degree of arc) from a position (degrees) to the
// active waypoint, leg 1 of the legs, whose position goes to wpLat/wpLon; none while the legs
// have no route leg 1.
std::optional<float> DistanceToActiveWaypoint(double lat, double lon, float& wpLat, float& wpLon);

// Whether an aircraft at (lat, lon), `gsKt` over the ground, has passed the active waypoint `to`
// of the leg from `from`, `next` the waypoint after it: abeam it (past the line square to the
// leg's course through it), inside the lead of the turn onto the leg to `next` (a fly-by turn
// at 25 degrees of bank), or already on that leg: past `to` along it, within 2 NM of it and
// nearer it than the leg from `from`.
bool PassedWaypoint(double lat, double lon, double gsKt, const FlightplanLeg& from,
                    const FlightplanLeg& to, const FlightplanLeg& next);

// Leg 0 no longer lies at the departure runway: the route was moved on past a waypoint, or
// built or sent direct since the aircraft took off.
bool IsPassedWaypoint(const FlightplanLeg& leg0);
// The aircraft has taken off: the frame's on-ground flag where a frame has given one (the FS
// link sends no flight phase, so the phase reads INIT all through the flight), else the flight
// phase beyond TAKEOFF.
bool HasTakenOff();
// The legs start at the departure runway: the aircraft has not taken off and the route has not
// been moved on past a waypoint.
bool RouteStartsAtRunway();

// What leg 0, the point the route is flown from, is set for.
enum class LegZero : uint8_t {
    Built,            // the legs built or put back as executed
    Passed,           // the route moved on past the waypoint given
    PresentPosition,  // a direct-to onto leg 1
    NewRoute,         // a route loaded or cleared: no waypoint of it passed yet
};
// The one rule for leg 0, which every path that sets it calls. Until the aircraft has taken off
// and while no waypoint has been passed the route is built from the departure runway. A
// waypoint passed takes leg 0, whatever the phase; a direct-to puts it at the aircraft's
// position, named `kPresentPositionIdent` (on the ground the route built for EXEC starts at the
// runway all the same). Once in the air a route built keeps leg 0 where it lies. `id`, `lat`
// and `lon` are the waypoint passed (for `Passed` only).
void SetLegZero(FlightplanLeg& leg0, LegZero what, const std::string& id = {}, float lat = 0,
                float lon = 0);

// What is still to fly of the first leg: the distance to the active waypoint where one is known
// for the waypoint at leg 1 now, else the whole leg (no frame yet, no position, a waypoint
// changed since the last frame); never none of it.
float FirstLegStillToFly(const FlightplanLeg& leg1);

}  // namespace Navigate
