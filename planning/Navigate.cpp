#include "planning/Navigate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "planning/Geodesy.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "shell/modClient.h"
#include "shell/modMain.h"

namespace Navigate {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kRadToDeg = 57.295777918682;

dao::Database& Nav() {
    auto& db = planning::NavDatabase();
    if (!db) throw vb::Error(vb::err::ObjectVariableNotSet, planning::NavDatabaseNotOpenText());
    return *db;
}

float RHU(double x) {
    return modClient::RoundHalfUp(static_cast<float>(x));
}

int FloorCell(float v) {
    return static_cast<int>(std::floor(v));
}

// Whole-degree cells next to each other, the cells either side of 180 degrees included.
bool NeighbourCells(float rowLat, float rowLon, float lat, float lon) {
    if (std::abs(FloorCell(rowLat) - FloorCell(lat)) > 1) return false;
    int d = std::abs(FloorCell(rowLon) - FloorCell(lon));
    return d <= 1 || 360 - d <= 1;
}

double Distance2(float rowLat, float rowLon, float lat, float lon) {
    double dlon = std::fmod(std::abs(static_cast<double>(rowLon) - lon), 360.0);
    if (dlon > 180) dlon = 360 - dlon;
    const double c = std::cos(lat * kPi / 180.0);
    const double dlat = static_cast<double>(rowLat) - lat;
    return dlat * dlat + dlon * dlon * c * c;
}

// A runway leg: the airport's runway reference point under the given identifier.
void RunwayLegFrom(FlightplanLeg& g, const clsApt& a, const std::string& id) {
    g.SetID(id);
    g.Name = a.AptName;
    g.Freq = static_cast<float>(vb::Val(a.AptAtis));
    g.Var = a.AptVar;
    g.Type = kTypeRunway;
    g.Lat = a.rwlat;
    g.Lon = a.rwlon;
}

// An airway fix among the legs: the leg it is and its ident as the airway names it.
struct AirwayFix {
    size_t leg;
    std::string fix;
};

// Each airway fix is what the database has at its place: the navaid of its ident there (its
// type and frequency), else a fix. One look-up for a batch of idents rather than one per fix,
// which cost a route's recalculation a fifth of its time.
void TypeAirwayFixes(std::vector<FlightplanLeg>& legs, const std::vector<AirwayFix>& fixes) {
    struct Navaid {
        std::string id, type;
        float lat, lon, freq;
    };
    constexpr size_t kBatch = 100;
    for (size_t from = 0; from < fixes.size(); from += kBatch) {
        const size_t to = std::min(fixes.size(), from + kBatch);
        std::vector<dao::Value> ids;
        std::string marks;
        for (size_t k = from; k < to; ++k) {
            if (std::any_of(fixes.begin() + static_cast<std::ptrdiff_t>(from),
                            fixes.begin() + static_cast<std::ptrdiff_t>(k),
                            [&](const AirwayFix& f) { return f.fix == fixes[k].fix; }))
                continue;
            ids.emplace_back(fixes[k].fix);
            marks += marks.empty() ? "?" : ", ?";
        }
        // In table order, as a look-up of one ident gives its rows.
        std::vector<Navaid> navaids;
        auto rs = Nav().OpenRecordset(
            "SELECT Id, Type, Lat, Lon, Freq FROM Navaids WHERE Id IN (" + marks + ")",
            dao::RecordsetType::Snapshot, ids);
        for (; !rs->Eof(); rs->MoveNext()) {
            Navaid n{rs->Fields("Id").ToString(), rs->Fields("Type").ToString(),
                     rs->Fields("Lat").ToSingle(), rs->Fields("Lon").ToSingle(), 0};
            try {
                n.freq = rs->Fields("Freq").ToSingle();
            } catch (const vb::Error&) {
            }
            navaids.push_back(std::move(n));
        }
        // The airway's row and the navaid's own may give one place a little apart; a box of
        // degrees would reach a shorter way east and west the farther north the place lies.
        constexpr double kSamePlaceNm = 0.5;
        for (size_t k = from; k < to; ++k) {
            FlightplanLeg& g = legs[fixes[k].leg];
            g.Type = kTypeIntersection;
            g.Freq = 0;
            double nearest = kSamePlaceNm;
            bool found = false;
            for (const Navaid& n : navaids) {
                if (dao::CompareJetText(n.id, fixes[k].fix) != 0 || vb::Trim(n.type).empty())
                    continue;
                const double d = geodesy::DistanceNm(g.Lat, g.Lon, n.lat, n.lon);
                if (d > kSamePlaceNm || (found && d >= nearest)) continue;
                found = true;
                nearest = d;
                g.Type = n.type;
                g.Freq = n.freq;
            }
        }
    }
}

// A leg of a route entry at a position (the entry's own or its record's).
void EntryLeg(FlightplanLeg& g, const RouteEntry& e, float lat, float lon, const std::string& id,
              float freq, int16_t var, const std::string& type) {
    g.Lat = lat;
    g.Lon = lon;
    g.SetID(id);
    g.Name = e.Name;
    g.Freq = freq;
    g.Var = var;
    g.Type = type;
    g.IsDisc = e.IsDisc;
    g.IsMod = e.IsMod;
    g.Via = e.Via;
}

float NormaliseLon(float lon) {
    while (lon > 180.0f) lon -= 360.0f;
    while (lon < -180.0f) lon += 360.0f;
    return lon;
}

}  // namespace

namespace {
std::vector<std::string>& LeftOut() {
    static std::vector<std::string> v;
    return v;
}
}  // namespace

const std::vector<std::string>& LeftOutEntries() {
    return LeftOut();
}

State& ModuleState() {
    static State s;
    return s;
}

void ResetState() {
    ModuleState() = State{};
}

bool FindWaypointRecord(int16_t index, std::unique_ptr<dao::Recordset>& rs, const float& lat,
                        const float& lon) {
    return FindWaypointRecord(planning::TripWaypoints().at(static_cast<size_t>(index)), rs, lat,
                              lon);
}

bool FindWaypointRecord(RouteEntry& e, std::unique_ptr<dao::Recordset>& rs, float lat, float lon) {
    const std::string kind = vb::Trim(e.Type);
    std::string sql;
    std::vector<vb::Variant> params;
    std::string matchedId = e.ID;
    if (kind == "APT") {
        sql = "SELECT * FROM Airports WHERE Id = ? ORDER BY Id";
    } else if (kind == "INT") {
        sql = "SELECT * FROM Fixes WHERE Id = ? ORDER BY Id";
    } else if (kind == "RWY") {
        matchedId = vb::Left(e.ID, 4);
        sql = "SELECT * FROM Runways WHERE Id = ? AND Rwy = ? ORDER BY Id";
    } else {
        sql = "SELECT * FROM Navaids WHERE Id = ? ORDER BY Id";
    }
    params.emplace_back(matchedId);
    if (kind == "RWY") params.emplace_back(e.ID.size() > 2 ? e.ID.substr(2) : std::string());
    rs = Nav().OpenRecordset(sql, dao::RecordsetType::Dynaset, params);
    // Of the rows in the cell or a neighbouring one, the nearest: idents repeat worldwide.
    int best = -1, row = 0;
    double bestD = std::numeric_limits<double>::max();
    for (; !rs->Eof(); rs->MoveNext(), ++row) {
        const float rlat = rs->Fields("Lat").ToSingle();
        const float rlon = rs->Fields("Lon").ToSingle();
        if (!NeighbourCells(rlat, rlon, lat, lon)) continue;
        const double d = Distance2(rlat, rlon, lat, lon);
        if (d < bestD) {
            bestD = d;
            best = row;
        }
    }
    if (best < 0) return false;
    rs->MoveFirst();
    for (int i = 0; i < best; ++i) rs->MoveNext();
    vb::Variant name = rs->Fields("Name");
    e.Name = name.IsNull() ? matchedId : name.ToString();
    return true;
}

bool FindRecordById(const std::string& table, const std::string& id,
                    std::unique_ptr<dao::Recordset>& rs, float lat, float lon) {
    if (table != "Airports" && table != "Runways" && table != "Navaids" && table != "Fixes")
        throw vb::Error(vb::err::InvalidProcedureCall, "No look-up table: " + table);
    rs = Nav().OpenRecordset("SELECT * FROM " + table + " WHERE id = ? ORDER BY lat, lon",
                             dao::RecordsetType::Snapshot, {id});
    if (rs->Eof()) return false;
    rs->MoveLast();
    rs->MoveFirst();
    // A row at the position the caller expects names the place meant among same-named rows.
    for (int i = 0; !rs->Eof(); rs->MoveNext(), ++i) {
        if (std::abs(rs->Fields("Lat").ToSingle() - lat) <= 0.002f &&
            std::abs(rs->Fields("Lon").ToSingle() - lon) <= 0.002f)
            return true;
    }
    rs->MoveFirst();
    return true;
}

namespace {

// A sequence number as a number where it is one ("9" before "10"), else its text.
bool PosBefore(const std::string& a, const std::string& b) {
    int32_t x = 0, y = 0;
    const auto rx = std::from_chars(a.data(), a.data() + a.size(), x);
    const auto ry = std::from_chars(b.data(), b.data() + b.size(), y);
    if (rx.ec == std::errc() && rx.ptr == a.data() + a.size() && ry.ec == std::errc() &&
        ry.ptr == b.data() + b.size())
        return x < y;
    return a < b;
}

}  // namespace

std::string Where(float lat, float lon) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f%c %.2f%c", std::abs(lat), lat < 0 ? 'S' : 'N',
                  std::abs(lon), lon < 0 ? 'W' : 'E');
    return buf;
}

std::unique_ptr<dao::Recordset> OpenAirwaySegment(const std::string& airway,
                                                  const std::string& entryFix,
                                                  const std::string& exitFix, int32_t& count,
                                                  std::optional<LatLon> entryAt,
                                                  std::optional<LatLon> exitAt, std::string* why) {
    dao::Database& db = Nav();
    count = 0;
    // Airway names repeat across regions, and a source may number each piece from the start
    // again: a piece is a run of the airway's rows in table order whose positions rise. Only
    // a piece that holds both fixes is flown. One piece may also pass two fixes of one name
    // far apart, so a fix is told by where it lies as well as by its name.
    struct Row {
        int32_t nr;
        std::string pos, fix;
        float lat, lon;
        size_t piece;
    };
    std::vector<Row> rows;
    {
        auto rs =
            db.OpenRecordset("SELECT Nr, Pos, FixId, Lat, Lon FROM Routes WHERE Id = ? ORDER BY Nr",
                             dao::RecordsetType::Snapshot, {airway});
        for (; !rs->Eof(); rs->MoveNext()) {
            Row r{rs->Fields(0).ToLong(),
                  vb::Trim(rs->Fields(1).ToString()),
                  vb::Trim(rs->Fields(2).ToString()),
                  rs->Fields(3).ToSingle(),
                  rs->Fields(4).ToSingle(),
                  0};
            if (!rows.empty())
                r.piece = rows.back().piece + (PosBefore(rows.back().pos, r.pos) ? 0 : 1);
            rows.push_back(std::move(r));
        }
    }
    auto same = [](const std::string& a, const std::string& b) {
        return vb::StrComp(a, b, vb::Compare::Text) == 0;
    };
    const std::string entry = vb::Trim(entryFix), exit = vb::Trim(exitFix);
    auto empty = [&](const std::string& reason) {
        if (why) *why = reason;
        return db.OpenRecordset("SELECT * FROM Routes WHERE 0 = 1", dao::RecordsetType::Snapshot);
    };
    if (rows.empty()) return empty("airway " + airway + " is not in the navigation database");
    // The rows that may start the segment: of the entry's name, and with a position the one
    // nearest it in reach (with any other at the same place, where two pieces meet).
    std::vector<size_t> starts;
    double nearest = std::numeric_limits<double>::max();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!same(rows[i].fix, entry)) continue;
        if (entryAt) {
            if (!NeighbourCells(rows[i].lat, rows[i].lon, entryAt->lat, entryAt->lon)) continue;
            nearest = std::min(nearest, std::sqrt(Distance2(rows[i].lat, rows[i].lon, entryAt->lat,
                                                            entryAt->lon)));
        }
        starts.push_back(i);
    }
    if (entryAt)
        std::erase_if(starts, [&](size_t i) {
            return std::sqrt(Distance2(rows[i].lat, rows[i].lon, entryAt->lat, entryAt->lon)) >
                   nearest + 0.05;
        });
    if (starts.empty())
        return empty(entry + " is not on airway " + airway +
                     (entryAt ? " near " + Where(entryAt->lat, entryAt->lon) : std::string()));
    // The exit: a row of its name on the same piece, in reach of its position, nearest along
    // the chain; the entry's own row is no exit.
    size_t bestFrom = 0, bestTo = 0, bestSpan = SIZE_MAX;
    for (size_t a : starts)
        for (size_t j = 0; j < rows.size(); ++j) {
            if (j == a || rows[j].piece != rows[a].piece || !same(rows[j].fix, exit)) continue;
            if (exitAt && !NeighbourCells(rows[j].lat, rows[j].lon, exitAt->lat, exitAt->lon))
                continue;
            const size_t span = a < j ? j - a : a - j;
            if (span < bestSpan) {
                bestSpan = span;
                bestFrom = a;
                bestTo = j;
            }
        }
    if (bestSpan == SIZE_MAX) {
        if (same(entry, exit)) return empty("the exit is the entry fix");
        const bool onAirway = std::any_of(rows.begin(), rows.end(), [&](const Row& r) {
            return same(r.fix, exit) &&
                   (!exitAt || NeighbourCells(r.lat, r.lon, exitAt->lat, exitAt->lon));
        });
        return empty(
            onAirway ? exit + " is not on the piece of airway " + airway + " through " + entry
                     : exit + " is not on airway " + airway +
                           (exitAt ? " near " + Where(exitAt->lat, exitAt->lon) : std::string()));
    }
    // After the entry fix up to the exit fix, in the order of flight.
    const int32_t from = rows[bestFrom].nr, to = rows[bestTo].nr;
    std::unique_ptr<dao::Recordset> seg =
        from < to ? db.OpenRecordset(
                        "SELECT * FROM Routes WHERE Id = ? AND Nr > ? AND Nr <= ? ORDER BY Nr",
                        dao::RecordsetType::Snapshot, {airway, from, to})
                  : db.OpenRecordset(
                        "SELECT * FROM Routes WHERE Id = ? AND Nr >= ? AND Nr < ? ORDER BY Nr DESC",
                        dao::RecordsetType::Snapshot, {airway, to, from});
    if (!seg->Eof()) {
        seg->MoveLast();
        seg->MoveFirst();
        count = seg->RecordCount();
    }
    return seg;
}

bool Fillitemarray(float latMin, float latMax, float lonMin, float lonMax, ItemTable& items) {
    State& st = ModuleState();
    st.ItemCount = 0;
    std::vector<std::unique_ptr<dao::Recordset>> sets;
    int32_t n = 0;
    for (const auto& [lo, hi] : planning::LongitudeSpans(lonMin, lonMax)) {
        auto rs = Nav().OpenRecordset(planning::BoxQuery("Navaids"), dao::RecordsetType::Dynaset,
                                      {latMin, latMax, lo, hi});
        if (rs->Eof()) continue;
        rs->MoveLast();
        rs->MoveFirst();
        n += rs->RecordCount();
        sets.push_back(std::move(rs));
    }
    if (n == 0) return false;
    items.assign(static_cast<size_t>(n) + 2, std::vector<vb::Variant>(10));
    static const char* cols[] = {"Id", "Type", "Lat", "Lon", "Name", "Freq", "Elev", "Var"};
    for (auto& rs : sets)
        for (; !rs->Eof(); rs->MoveNext()) {
            for (int c = 0; c < 8; ++c)
                items[static_cast<size_t>(st.ItemCount)][static_cast<size_t>(c)] =
                    rs->Fields(cols[c]);
            ++st.ItemCount;
        }
    return true;
}

namespace {

// The smallest longitude range that holds every one of the longitudes: the circle less its
// widest gap between two of them, so that a route over 180 degrees gets a range running over
// it (its east end beyond 180) instead of one round the rest of the world.
std::pair<float, float> LongitudeExtent(std::vector<float> lons) {
    for (float& l : lons) l = NormaliseLon(l);
    std::sort(lons.begin(), lons.end());
    float lo = lons.front(), hi = lons.back();
    float widest = lons.front() + 360 - lons.back();
    for (size_t i = 0; i + 1 < lons.size(); ++i)
        if (lons[i + 1] - lons[i] > widest) {
            widest = lons[i + 1] - lons[i];
            lo = lons[i + 1];
            hi = lons[i] + 360;
        }
    return {lo, hi};
}

}  // namespace

void ReadArea(int16_t L, std::vector<float>& latList, std::vector<float>& lonList, float& latMin,
              float& latMax, float& lonMin, float& lonMax, ItemTable& items) {
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    const int U = static_cast<int>(legs.size()) - 1;
    auto fill = [&](std::vector<float>& list, bool lat, float gapStart) {
        list.assign(static_cast<size_t>(U) + 7, 0.0f);
        for (int i = 0; i <= U; ++i)
            list[static_cast<size_t>(i) + 1] =
                lat ? legs[static_cast<size_t>(i)].Lat : legs[static_cast<size_t>(i)].Lon;
        float gap = gapStart;
        int16_t count = static_cast<int16_t>(U + 3);
        modMain::SortAngles(list, gap, count);
    };
    fill(latList, true, 90);
    fill(lonList, false, 180);
    clsApt& des = planning::Trip().Des();
    // The box is the route's own: its legs and the destination runway, half a degree around.
    // The lists above hold zeros besides the legs; a box drawn round them would always reach
    // out to 0/0 and take in half the world's navaids.
    std::vector<float> lats, lons;
    for (int i = 0; i <= std::min<int>(L, U); ++i) {
        const FlightplanLeg& g = legs[static_cast<size_t>(i)];
        if (vb::Trim(g.ID).empty() && g.Lat == 0 && g.Lon == 0) continue;
        lats.push_back(g.Lat);
        lons.push_back(g.Lon);
    }
    if (!vb::Trim(des.AptIcao).empty()) {
        lats.push_back(des.rwlat);
        lons.push_back(des.rwlon);
    }
    if (lats.empty()) {
        lats.push_back(0);
        lons.push_back(0);
    }
    const auto [south, north] = std::minmax_element(lats.begin(), lats.end());
    latMin = *south - 0.5f;
    latMax = *north + 0.5f;
    const auto [west, east] = LongitudeExtent(lons);
    lonMin = west - 0.5f;
    lonMax = east + 0.5f;
    // The navaids of the box are scratch: E/D stands before the destination runway whether the
    // box holds a navaid or not.
    if (!Fillitemarray(latMin, latMax, lonMin, lonMax, items))
        planning::Log("Fillitemarray failed in ReadArea");
    legs.resize(legs.size() + 1);
    FlightplanLeg& ed = legs[static_cast<size_t>(L) + 1];
    ed = FlightplanLeg{};
    // Half a runway length out on the reciprocal of the runway heading, on the globe.
    const float e = static_cast<float>(des.RwLgt * 0.305f / 3704.0f);
    const LatLon at = PointOnCourse(des.rwlat, des.rwlon, des.RwAzim + 180.0, e);
    ed.Lat = at.lat;
    ed.Lon = at.lon;
    ed.SetID("E/D");
    ed.Name = "End Of Descent";
    ed.Freq = 0;
    ed.Var = des.AptVar;
    ed.Alt = des.RwElev;
    ed.Type = kTypeProfile;
    ed.Color = legs[static_cast<size_t>(L)].Color;
    ed.IsDisc = legs[static_cast<size_t>(L)].IsDisc;
    ed.TT = des.RwAzim;
}

Segment GreatCircle(double lat1, double lon1, double lat2, double lon2, bool /*builderVertex*/) {
    Segment s;
    const double s1 = std::sin(lat1), c1 = std::cos(lat1), s2 = std::sin(lat2), c2 = std::cos(lat2);
    double cosd = s1 * s2 + c1 * c2 * std::cos(lon2 - lon1);
    double d = modMain::ArcCos(cosd);
    if (d == 0) d = 7e-7;
    s.d = d;
    s.D = static_cast<float>(d * 60 * 180 / kPi);
    auto ratio = [&](double num, double den) {
        double r = num / den;
        return std::isfinite(r) ? r : (num >= 0 ? 1.0 : -1.0);
    };
    double r1 = ratio(s2 - cosd * s1, std::sin(d) * c1);
    double r2 = ratio(s1 - cosd * s2, std::sin(d) * c2);
    const float C1 = static_cast<float>(modMain::ArcCos(r1) * kRadToDeg);
    const float C2 = static_cast<float>(modMain::ArcCos(r2) * kRadToDeg);
    // East or west by the shorter way round, so a leg over 180 degrees keeps its true courses.
    double dlon = std::remainder(lon2 - lon1, 2 * kPi);
    if (dlon > 0) {
        s.CrsOut = RHU(C1);
        s.CrsIn = RHU(180.0 - C2);
    } else {
        s.CrsOut = RHU(360.0 - C1);
        s.CrsIn = RHU(C2 + 180.0);
    }
    // The vertex: the point of the great circle nearest the north pole, from the circle's pole.
    const double ax = c1 * std::cos(lon1), ay = c1 * std::sin(lon1), az = s1;
    const double bx = c2 * std::cos(lon2), by = c2 * std::sin(lon2), bz = s2;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double nn = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (nn < 1e-12 || std::abs(nz / nn) > 1 - 1e-12) {
        // One point, opposite points or the equator: the circle's vertex is the start point's
        // latitude on the equator case, with tan(lat) = 0 everywhere.
        s.VertexLat = 0;
        s.VertexLon = static_cast<float>(lon1);
        return s;
    }
    nx /= nn;
    ny /= nn;
    nz /= nn;
    const double vx = -nz * nx, vy = -nz * ny, vz = 1 - nz * nz;
    s.VertexLat = static_cast<float>(std::atan2(vz, std::sqrt(vx * vx + vy * vy)));
    s.VertexLon = static_cast<float>(std::atan2(vy, vx));
    return s;
}

namespace {

LatLon Narrowed(const geodesy::Position& p) {
    return {static_cast<float>(p.lat), NormaliseLon(static_cast<float>(p.lon))};
}

}  // namespace

double DistanceNm(double lat1, double lon1, double lat2, double lon2) {
    return geodesy::DistanceNm(lat1, lon1, lat2, lon2);
}

LatLon PointAlong(double lat1, double lon1, double lat2, double lon2, double fraction) {
    return Narrowed(geodesy::PointAlong(lat1, lon1, lat2, lon2, fraction));
}

LatLon PointOnCourse(double lat, double lon, double course, double distance) {
    return Narrowed(geodesy::PointOnCourse(lat, lon, course, distance));
}

std::optional<float> DistanceToActiveWaypoint(double lat, double lon, float& wpLat, float& wpLon) {
    const std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    // Without a route leg 1 is the empty leg after the start.
    if (legs.size() < 2 || legs[1].TrimmedID().empty()) return std::nullopt;
    wpLat = legs[1].Lat;
    wpLon = legs[1].Lon;
    return static_cast<float>(DistanceNm(lat, lon, wpLat, wpLon));
}

bool PassedWaypoint(double lat, double lon, double gsKt, const FlightplanLeg& from,
                    const FlightplanLeg& to, const FlightplanLeg& next) {
    using geodesy::CourseDeg;
    const double outbound = CourseDeg(to.Lat, to.Lon, next.Lat, next.Lon);
    // The course the leg arrives on; a leg of no length arrives on the next one's.
    const double inbound = geodesy::DistanceNm(from.Lat, from.Lon, to.Lat, to.Lon) < 1e-3
                               ? outbound
                               : CourseDeg(to.Lat, to.Lon, from.Lat, from.Lon) + 180;
    if (std::abs(geodesy::Wrap180(CourseDeg(to.Lat, to.Lon, lat, lon) - inbound)) < 90) return true;
    // Already on the leg after it: past the waypoint along that leg, within a turn's width of
    // it, and nearer to it than to the leg into the waypoint. An aircraft that joined the route beyond the waypoint (or
    // whose route was loaded after it had passed it) never crosses the line square to the
    // leg in, where the airway turns sharply there.
    {
        // A plane of NM around the waypoint: east and north.
        const double k = std::cos(to.Lat * geodesy::kRad) * geodesy::kNmPerDegree;
        auto east = [&](double lo) { return std::remainder(lo - to.Lon, 360.0) * k; };
        auto north = [&](double la) { return (la - to.Lat) * geodesy::kNmPerDegree; };
        const double px = east(lon), py = north(lat);
        auto toSegment = [&](double ax, double ay, double bx, double by) {
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            const double t =
                len2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0) : 0.0;
            return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
        };
        const double nx = east(next.Lon), ny = north(next.Lat);
        constexpr double kOnTheLegNm = 2;
        const bool pastAlongNext = px * nx + py * ny > 0;
        const double offNext = toSegment(0, 0, nx, ny);
        if (pastAlongNext && offNext <= kOnTheLegNm &&
            offNext < toSegment(east(from.Lon), north(from.Lat), 0, 0))
            return true;
    }
    constexpr double kBankDeg = 25, kG = 9.80665;
    const double mps = gsKt * geodesy::kMetresPerNm / 3600;
    const double radiusNm = mps * mps / (kG * std::tan(kBankDeg * geodesy::kRad)) / geodesy::kMetresPerNm;
    const double turn = std::min(std::abs(geodesy::Wrap180(outbound - inbound)), 120.0);
    return geodesy::DistanceNm(lat, lon, to.Lat, to.Lon) < radiusNm * std::tan(turn / 2 * geodesy::kRad);
}

bool IsPassedWaypoint(const FlightplanLeg& leg0) {
    return vb::Trim(leg0.Type) == kTypeInFlight;
}

bool HasTakenOff() {
    const std::optional<bool>& onGround = planning::Panel().OnGround;
    return onGround ? !*onGround : planning::Fms().PhaseOfFlightEnum > 2;
}

bool RouteStartsAtRunway() {
    const std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    return !HasTakenOff() && (legs.empty() || !IsPassedWaypoint(legs[0]));
}

namespace {

// Something has said where the aircraft is: the panel's position is 0N 0E until then, and a
// frame whose position did not fit leaves it there while its on-ground flag is read.
bool AircraftPlaced() {
    const planning::PanelServices& panel = planning::Panel();
    return panel.MapLat != 0 || panel.MapLon != 0;
}

}  // namespace

void SetLegZero(FlightplanLeg& leg0, LegZero what, const std::string& id, float lat, float lon) {
    switch (what) {
        case LegZero::NewRoute:
            // No waypoint of this route has been passed: the next build decides.
            if (IsPassedWaypoint(leg0)) leg0.Type.clear();
            return;
        case LegZero::Passed:
            leg0.SetID(vb::Trim(id));
            leg0.Lat = lat;
            leg0.Lon = lon;
            leg0.Type = kTypeInFlight;
            return;
        case LegZero::PresentPosition: {
            // Named for where it now lies, not for the runway or the waypoint passed it was.
            // Until a frame has placed the aircraft it stays the point last flown from.
            if (!AircraftPlaced()) return;
            const planning::PanelServices& panel = planning::Panel();
            leg0.SetID(kPresentPositionIdent);
            leg0.Lat = panel.MapLat;
            leg0.Lon = panel.MapLon;
            // On the ground the route built for EXEC starts at the runway again.
            if (HasTakenOff()) leg0.Type = kTypeInFlight;
            return;
        }
        case LegZero::Built: {
            // In flight leg 0 stays where it lies (the waypoint passed, the aircraft at a
            // direct-to); one that lies nowhere yet (a route first built in flight) is the
            // aircraft where a frame has placed it, else the runway: never a point nobody set.
            const bool placed = leg0.Lat != 0 || leg0.Lon != 0;
            if (placed && (IsPassedWaypoint(leg0) || HasTakenOff())) {
                leg0.Type = kTypeInFlight;
            } else if (HasTakenOff() && planning::Panel().OnGround && AircraftPlaced()) {
                leg0.SetID(kPresentPositionIdent);
                leg0.Lat = planning::Panel().MapLat;
                leg0.Lon = planning::Panel().MapLon;
                leg0.Type = kTypeInFlight;
            } else {
                RunwayLegFrom(leg0, planning::Trip().dep(), planning::Trip().dep().AptIcao);
            }
            return;
        }
    }
}

float FirstLegStillToFly(const FlightplanLeg& leg1) {
    const planning::FmsServices& f = planning::Fms();
    switch (f.DxFrom) {
        case planning::DxSource::Frame:
            return f.DxToActiveWaypoint;
        case planning::DxSource::Position:
            if (f.DxWaypointLat == leg1.Lat && f.DxWaypointLon == leg1.Lon)
                return f.DxToActiveWaypoint;
            break;
        case planning::DxSource::None:
            break;
    }
    return leg1.DxInt;
}

void AddRunwayLeg(clsApt& apt, int16_t& n, const int32_t& total, double& lat1, double& lon1,
                  double& lat2, double& lon2) {
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    const size_t i = static_cast<size_t>(n);
    if (legs.size() < i + 2) legs.resize(i + 2);
    legs.resize(legs.size() + 1);
    lat2 = apt.rwlat * kPi / 180.0;
    lon2 = apt.rwlon * kPi / 180.0;
    Segment s = GreatCircle(lat1, lon1, lat2, lon2, false);
    FlightplanLeg& from = legs[i];
    FlightplanLeg& to = legs[i + 1];
    from.CrsOut = s.CrsOut;
    to.CrsIn = s.CrsIn;
    from.TT = RHU((to.CrsIn + from.CrsOut) / 2.0);
    from.MH = from.TT - from.Var;
    to.DxInt = RHU(s.D);
    to.DxAc = to.DxInt + static_cast<float>(total);
    RunwayLegFrom(to, apt, apt.RwNr);
    to.IsMod = apt.IsMod;
    if (i >= 1) legs[i - 1].IsDisc = apt.IsDisc;
    to.VertexLat = s.VertexLat;
    to.VertexLon = s.VertexLon;
}

bool CalcInterceptPoint(const std::string& course, float& lat, float& lon) {
    const std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    if (legs.size() < 2) return false;
    float c;
    try {
        c = vb::CSng(course);
    } catch (const vb::Error&) {
        return false;
    }
    const planning::PanelServices& p = planning::Panel();
    const double X1 = legs[1].Lon, Y1 = legs[1].Lat;
    const double k = std::cos(Y1 * kPi / 180.0);
    const double cr = c * kPi / 180.0, tr = p.CurrentTrack * kPi / 180.0;
    // Course lines in a plane of east and north distances, both in degrees of latitude.
    const double d1x = std::sin(cr), d1y = std::cos(cr);
    const double d2x = std::sin(tr), d2y = std::cos(tr);
    double dlon = std::remainder(static_cast<double>(p.MapLon) - X1, 360.0);
    const double px = dlon * k, py = p.MapLat - Y1;
    const double det = d2x * d1y - d1x * d2y;
    if (std::abs(det) < std::sin(0.1 * kPi / 180.0) || k < 1e-9) return false;
    const double t = (d2x * py - d2y * px) / det;
    lat = static_cast<float>(Y1 + t * d1y);
    lon = NormaliseLon(static_cast<float>(X1 + t * d1x / k));
    return true;
}

void BuildFlightplanLegs(AreaScratch& area, int32_t& total, int16_t& lastLeg) {
    // The route is built from one navigation database file, whatever takes its place meanwhile.
    planning::NavFileHold hold;
    std::vector<FlightplanLeg>& legs = planning::FlightplanLegs();
    std::vector<RouteEntry>& route = planning::TripWaypoints();
    clsTrip& trip = planning::Trip();
    State& st = ModuleState();
    if (legs.empty()) legs.resize(1);
    const FlightplanLeg keep = legs[0];
    const float keptTas = static_cast<float>(vb::CInt(static_cast<double>(keep.TAS)));

    legs.assign(2, FlightplanLeg{});
    FlightplanLeg& l0 = legs[0];
    l0.Lat = keep.Lat;
    l0.Lon = keep.Lon;
    l0.TAS = keptTas;
    l0.Alt = keep.Alt;
    l0.ID = keep.ID;
    l0.Type = keep.Type;
    SetLegZero(l0, LegZero::Built);

    std::unique_ptr<dao::Recordset> rs;
    size_t i = 1;
    auto append = [&]() -> FlightplanLeg& {
        legs.resize(legs.size() + 1);
        return legs[i++];
    };
    std::vector<std::string>& leftOut = LeftOut();
    leftOut.clear();
    std::vector<AirwayFix> airwayFixes;
    // Where the entry before lies: the leg built for it, else its own position. An airway is
    // joined at the row of its entry fix that lies there.
    LatLon previousAt{};
    for (size_t k = 1; k < route.size(); ++k) {
        RouteEntry& e = route[k];
        const size_t legsBefore = i;
        if (e.Via == "-----") e.Via = "DIRECT";
        if (rs) {
            try {
                vb::Variant v = rs->Fields("Var");
                std::string text = v.ToString();
                int16_t mv = vb::CInt(text);
                st.MagVarText = text;
                st.MagVar = mv;
            } catch (const vb::Error&) {
                // No record, no Var column, no number: the variation stays as it was.
            }
        }
        const std::string kind = vb::Trim(e.Type);
        const bool direct = e.Via == "DIRECT" || k == 1;
        auto fromRow = [&](float freq, const std::string& type) {
            const float lat = rs->Fields("Lat").ToSingle();
            const float lon = rs->Fields("Lon").ToSingle();
            const std::string id = rs->Fields("Id").ToString();
            EntryLeg(append(), e, lat, lon, id, freq, st.MagVar, type);
        };
        auto airway = [&]() {
            st.LegTypeText = e.Type;
            int32_t count = 0;
            // The exit's own row, as the look-up matched it.
            const LatLon exitAt{rs->Fields("Lat").ToSingle(), rs->Fields("Lon").ToSingle()};
            std::string why;
            rs = OpenAirwaySegment(e.Via, route[k - 1].ID, e.ID, count, previousAt, exitAt, &why);
            if (count == 0) leftOut.push_back(vb::Trim(e.ID) + " via " + e.Via + ": " + why);
            for (; !rs->Eof(); rs->MoveNext()) {
                const std::string fix = vb::Trim(rs->Fields("FixId").ToString());
                FlightplanLeg& g = append();
                g.Lat = rs->Fields("Lat").ToSingle();
                g.Lon = rs->Fields("Lon").ToSingle();
                g.SetID(fix);
                g.Name = rs->Fields("FixId").ToString();
                g.Var = st.MagVar;
                // Each fix is what the database has at its place (its type comes once the legs
                // are built): a rebuild of the route from these legs looks it up in its own
                // table again.
                airwayFixes.push_back({i - 1, fix});
                g.Via = e.Via;
            }
            // An airway that gives no leg leaves the flags of the leg before as they are.
            if (count == 0) return;
            legs[i - 1].IsDisc = e.IsDisc;
            legs[i - 1].IsMod = e.IsMod;
        };
        auto build = [&]() {
            if (kind == "CUS") {
                if (e.Via != "DIRECT") {
                    st.LegTypeText = e.Type;
                    leftOut.push_back(vb::Trim(e.ID) + " via " + e.Via +
                                      ": a custom point is not on an airway");
                    return;
                }
                EntryLeg(append(), e, e.Lat, e.Lon, e.ID, 0, st.MagVar, e.Type);
                return;
            }
            if (!FindWaypointRecord(static_cast<int16_t>(k), rs, e.Lat, e.Lon)) {
                e.Type = "NONE";
                // Each kind is looked for in its own table: an entry of the wrong kind (a fix
                // entered as a VOR) is not found, however near a fix of its name lies.
                const char* table = kind == "APT"   ? "airports"
                                    : kind == "INT" ? "fixes"
                                    : kind == "RWY" ? "runways"
                                                    : "navaids";
                leftOut.push_back(vb::Trim(e.ID) + ": not among the " + table +
                                  " of the navigation database near " + Where(e.Lat, e.Lon) +
                                  " (entry kind " + (kind.empty() ? "none" : kind) + ")");
                return;
            }
            if (!direct) {
                airway();
            } else if (kind == "INT") {
                st.LegTypeText = kTypeIntersection;
                fromRow(0, st.LegTypeText);
            } else if (kind == "APT" || kind == "RWY") {
                // Airports and runways have no type column: the leg carries the entry's own kind.
                fromRow(0, kind);
            } else {
                st.LegTypeText = rs->Fields("Type").ToString();
                float freq = 0;
                try {
                    freq = rs->Fields("Freq").ToSingle();
                } catch (const vb::Error&) {
                }
                fromRow(freq, st.LegTypeText);
            }
        };
        build();
        if (i == legsBefore && e.IsDisc && i > 1) legs[i - 1].IsDisc = true;
        previousAt =
            i > legsBefore ? LatLon{legs[i - 1].Lat, legs[i - 1].Lon} : LatLon{e.Lat, e.Lon};
    }
    TypeAirwayFixes(legs, airwayFixes);
    const int16_t L = static_cast<int16_t>(i - 1);
    // An entry left out hands its discontinuity to the entry before: the route never loses a
    // break the pilot still has to close.
    std::vector<RouteEntry> kept;
    for (size_t k = 0; k < route.size(); ++k) {
        if (k == 0 || route[k].Type != "NONE")
            kept.push_back(route[k]);
        else if (route[k].IsDisc && kept.size() > 1)
            kept.back().IsDisc = true;
    }
    route = std::move(kept);

    ReadArea(L, area.latList, area.lonList, area.latMin, area.latMax, area.lonMin, area.lonMax,
             area.items);
    double lat1 = legs[0].Lat * kPi / 180.0, lon1 = legs[0].Lon * kPi / 180.0;
    for (size_t j = 0; j <= static_cast<size_t>(L); ++j) {
        const double lat2 = legs[j + 1].Lat * kPi / 180.0, lon2 = legs[j + 1].Lon * kPi / 180.0;
        Segment s = GreatCircle(lat1, lon1, lat2, lon2, true);
        FlightplanLeg& a = legs[j];
        FlightplanLeg& b = legs[j + 1];
        a.VertexLat = s.VertexLat;
        a.VertexLon = s.VertexLon;
        a.CrsOut = s.CrsOut;
        b.CrsIn = s.CrsIn;
        a.TT = RHU((a.CrsOut + b.CrsIn) / 2.0);
        a.MH = a.TT - a.Var;
        a.MHInt = vb::CInt(static_cast<double>(a.MH));
        b.DxInt = RHU(s.D);
        total = vb::CLng(static_cast<double>(total) + s.D);
        b.DxAc = static_cast<float>(total);
        lat1 = lat2;
        lon1 = lon2;
    }
    int16_t edIndex = static_cast<int16_t>(L + 1);
    double lat2 = 0, lon2 = 0;
    AddRunwayLeg(trip.Des(), edIndex, total, lat1, lon1, lat2, lon2);
    total = vb::CLng(static_cast<double>(total) - (legs[1].DxInt - FirstLegStillToFly(legs[1])));
    lastLeg = static_cast<int16_t>(L + 2);
    if (rs) rs->Close();
}

}  // namespace Navigate
