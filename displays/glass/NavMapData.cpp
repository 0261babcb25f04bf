// The moving map's content: the navaids, fixes and airports of the navigation database in the
// map box (each kind under its overlay, decluttered and kept to the visible part of the map),
// the master's route rows, the route lines, the intercept and "resolved" lines and the runway
// centrelines; and the three rules the build applies (visibility, declutter, centreline).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include "displays/glass/GlassDisplays.h"
#include "displays/glass/GlassState.h"
#include "displays/glass/GlassSupport.h"
#include "panel/PanelState.h"
#include "planning/NavDatabase.h"
#include "planning/PlanningHost.h"
#include "planning/clsApt.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Path.h"
#include "shell/modMain.h"

namespace glass {

namespace {

constexpr int32_t kCyan = 0xFFFF00, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kMagenta = 0xFF00FF;

// One database row of the map box.
struct BoxRow {
    float lat = 0, lon = 0;
    std::string type, id;
    int16_t range = 0;
};

// The index of a field by name, letter case ignored; -1 when the row set has none.
int FieldIndex(const dao::Recordset& rs, std::string_view name) {
    for (int i = 0; i < rs.FieldCount(); ++i)
        if (vb::StrComp(rs.FieldName(i), name, vb::Compare::Text) == 0) return i;
    return -1;
}

int RequiredField(const dao::Recordset& rs, std::string_view name) {
    const int i = FieldIndex(rs, name);
    if (i < 0) vb::Raise(vb::err::InvalidProcedureCall, "no field " + std::string(name));
    return i;
}

// The rows of one table in the map object's box; a box across the 180 degree meridian is
// asked for in its two halves. Rows are read only for kinds that can show (others are only
// counted: the build's count includes them whatever the declutter makes of them).
int32_t ReadBox(clsNav& nav, const std::string& table, bool withType, bool readRows,
                std::vector<BoxRow>& out) {
    // The box is the map object's again however the reads end.
    struct Restore {
        clsNav& nav;
        const float minLon, maxLon;
        ~Restore() {
            nav.SetMinLongitude(minLon);
            nav.SetMaxLongitude(maxLon);
        }
    } restore{nav, nav.MinLongitude(), nav.MaxLongitude()};
    const float minLon = restore.minLon, maxLon = restore.maxLon;
    int32_t total = 0;
    for (const auto& [lo, hi] : planning::LongitudeSpans(minLon, maxLon)) {
        nav.SetMinLongitude(lo);
        nav.SetMaxLongitude(hi);
        if (!readRows) {
            auto rs = nav.Nav().OpenRecordset(
                "SELECT COUNT(*) FROM " + table +
                    " WHERE lat >= ? AND lat < ? AND lon >= ? AND lon < ?",
                dao::RecordsetType::Snapshot,
                {nav.MinLatitude(), nav.MaxLatitude(), nav.MinLongitude(), nav.MaxLongitude()});
            total += rs->Fields(0).ToLong();
            continue;
        }
        std::unique_ptr<dao::Recordset> rs;
        int32_t count = 0;
        if (!nav.GetMapElements(table, rs, count)) continue;
        total += count;
        const int lat = RequiredField(*rs, "Lat"), lon = RequiredField(*rs, "Lon"),
                  id = RequiredField(*rs, "id");
        const int type = withType ? RequiredField(*rs, "Type") : -1;
        const int range = withType ? RequiredField(*rs, "range") : -1;
        for (; !rs->Eof(); rs->MoveNext()) {
            BoxRow r;
            r.lat = rs->Fields(lat).ToSingle();
            r.lon = rs->Fields(lon).ToSingle();
            r.id = rs->Fields(id).ToString();
            if (withType) {
                r.type = vb::Trim(rs->Fields(type).ToString());
                r.range = rs->Fields(range).ToInteger();
            }
            out.push_back(std::move(r));
        }
    }
    return total;
}

void ReadRouteRows(clsNav& nav, std::vector<RouteRow>& rows, bool& found) {
    std::unique_ptr<dao::Recordset> rs;
    int32_t count = 0;
    rows.clear();
    found = nav.GetProfElements("Waypoints", rs, count);
    if (!found) return;
    const int id = RequiredField(*rs, "id"), name = RequiredField(*rs, "name"),
              type = RequiredField(*rs, "Type"), lat = RequiredField(*rs, "Lat"),
              lon = RequiredField(*rs, "Lon"), var = RequiredField(*rs, "var"),
              freq = RequiredField(*rs, "Freq"), hdg = RequiredField(*rs, "Hdg"),
              color = RequiredField(*rs, "Color"), mod = RequiredField(*rs, "IsMod"),
              disc = RequiredField(*rs, "IsDisc"), lgt = RequiredField(*rs, "lgt");
    for (; !rs->Eof(); rs->MoveNext()) {
        RouteRow r;
        r.id = rs->Fields(id).ToString();
        r.name = rs->Fields(name).ToString();
        r.Type = rs->Fields(type).ToString();
        r.Lat = rs->Fields(lat).ToSingle();
        r.Lon = rs->Fields(lon).ToSingle();
        r.var = rs->Fields(var).ToSingle();
        r.Freq = rs->Fields(freq).ToSingle();
        r.Hdg = rs->Fields(hdg).ToDouble();
        r.Color = rs->Fields(color).ToLong();
        r.IsMod = rs->Fields(mod).ToBool();
        r.IsDisc = rs->Fields(disc).ToBool();
        vb::Variant l = rs->Fields(lgt);
        if (!l.IsNull() && !l.IsEmpty()) r.lgt = l.ToDouble();
        rows.push_back(std::move(r));
    }
}

}  // namespace

namespace {

// One of the map's databases, or none when it cannot serve: then the watch reports it once and
// keeps it from being opened again until the file changes. A file that was open (wasOpen) and
// has gone from its path was moved away or deleted under the program.
std::shared_ptr<dao::Database> OpenWatched(
    const std::string& path, panel::SourceWatch& watch, dao::OpenOptions options,
    std::string (*fault)(dao::Database&),
    std::string (*text)(const std::string&, const std::string&), bool wasOpen = false) {
    if (!watch.ShouldTry(path)) return nullptr;
    std::string why;
    std::shared_ptr<dao::Database> db;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = wasOpen ? planning::kFileGoneText : "there is no such file";
    } else {
        try {
            db = dao::Database::Open(path, options);
            why = fault(*db);
        } catch (const vb::Error& e) {
            why = e.Description();
        }
    }
    if (why.empty()) {
        watch.Served();
        return db;
    }
    if (db) db->Close();
    const std::string said = text(path, why);
    const bool tell = !planning::DamageTold(path, said);
    watch.Failed(path, said, tell);
    // The planner reads the navigation database too: what is said here is not said again.
    if (tell && text == &planning::DamagedNavDatabaseText) planning::NoteDamageTold(path, said);
    return nullptr;
}

// A database that fails while the map reads it (cut short or rewritten under the program, as
// copying a new file over the one in use does) is said once, as one that is bad at start, and
// left out until its file changes again.
void LeaveOutNav(WindowState& w, const std::string& why) {
    const std::string path = planning::NavDatabasePath();
    w.Nav->DropNav();
    w.NavWatch.Failed(path, planning::DamagedNavDatabaseText(path, why));
}

// The FMC master's planning database: on a panel that is not the master, this PC's copy of it
// (a file call on the share itself could wait for as long as the share's server does); what is
// said names the master's file.
std::string MasterTempPath() {
    return panel::IsMaster() ? planning::TempDatabasePath() : planning::Panel().MasterTempCopy;
}
std::string MasterTempShown() {
    return panel::IsMaster() ? planning::TempDatabasePath() : planning::Panel().MasterTempShown;
}

void LeaveOutTemp(WindowState& w, const std::string& why) {
    w.Nav->DropTemp();
    // The file opened is always this PC's own (the master's, or a panel's copy of it).
    const std::string locks = planning::LockRefusalText(MasterTempPath(), MasterTempShown());
    w.TempWatch.Failed(MasterTempPath(),
                       locks.empty() ? planning::DamagedTempDatabaseText(MasterTempShown(), why)
                                     : "The FMC master's planning database " + locks);
}

}  // namespace

bool NavDatabaseReplaced(const WindowState& w) {
    return w.Nav && w.Nav->HasNav() && w.Nav->Nav().FileReplaced();
}

clsNav& NavObject() {
    WindowState& w = Window();
    const std::string navPath = planning::NavDatabasePath();
    // A navigation database left out is tried again only once its file has changed.
    const bool retry = w.Nav && !w.Nav->HasNav() && w.NavWatch.ShouldTry(navPath);
    // The map reads the file at the database's path: one that another file was moved over, or
    // that was deleted, is let go of, whatever the open handle could still read of it.
    const bool replaced = NavDatabaseReplaced(w);
    if (!w.Nav || w.NavGeneration != planning::NavDatabaseGeneration() || retry || replaced) {
        w.Nav.reset();
        w.NavGeneration = planning::NavDatabaseGeneration();
        auto nav = OpenWatched(navPath, w.NavWatch, {}, planning::MapDatabaseFault,
                               planning::DamagedNavDatabaseText, replaced);
        if (nav) planning::StartNavDatabaseCheck(navPath);
        w.Nav = std::make_unique<clsNav>(std::move(nav), nullptr);
    } else if (w.Nav->HasNav()) {
        // The page check runs on a thread of its own; a damage it finds is said once, by the
        // map or the planner, whichever meets it first.
        if (const std::string fault = planning::NavDatabaseCheckFault(navPath); !fault.empty()) {
            const std::string said = planning::DamagedNavDatabaseText(navPath, fault);
            const bool tell = !planning::DamageTold(navPath, said);
            w.Nav->DropNav();
            w.NavWatch.Failed(navPath, said, tell);
            if (tell) planning::NoteDamageTold(navPath, said);
        }
    }
    // The master's route rows come from the file that is there now: never from one its
    // restart replaced, and from none while it is not there. One that cannot serve is said once
    // and left out until the file changes.
    if (panel::HasMaster()) {
        const std::string temp = MasterTempPath();
        bool there = true;
        // Nothing is known of another PC's master until its share has been looked at, off the
        // interface thread; the file a master that has stopped left behind is none of its data.
        const std::optional<bool> running = planning::Panel().MasterRunning;
        if (!panel::IsMaster() && !running) {
            if (w.Nav->Temp()) w.Nav->DropTemp();
            return *w.Nav;
        }
        if (!panel::IsMaster() && running == false) {
            if (w.Nav->Temp()) w.Nav->DropTemp();
            there = false;
        } else if (w.TempWatch.ShouldTry(temp)) {
            const dao::Database* before = w.Nav->Temp();
            std::string why;
            try {
                there = w.Nav->FollowTemp(temp);
                if (there && w.Nav->Temp() != before)
                    why = planning::TempDatabaseFault(*w.Nav->Temp());
            } catch (const vb::Error& e) {
                why = e.Description();
            }
            if (!why.empty()) {
                LeaveOutTemp(w, why);
            } else if (there) {
                w.TempWatch.Served();
            }
        }
        // A panel of another PC's master says it as a view of what it follows
        // (fms::FollowMaster).
        if (panel::IsMaster()) planning::NoteMasterData(there, MasterTempShown());
    }
    return *w.Nav;
}

namespace {

bool IsEmptyLeg(const FlightplanLeg& g) {
    return vb::Trim(g.ID).empty() && g.Lat == 0 && g.Lon == 0;
}

double LonDelta(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

// The course of line k from its start to its end on the map, in degrees clockwise from north:
// the display draws a line's width across its course, so a course that does not join the two
// ends (a runway row's heading, a departure leg's track) would draw it thin or not at all. A
// line of no length keeps the course given.
float CourseBetween(const NavMapData& m, size_t k, float given) {
    const double dx = static_cast<double>(m.LX2[k]) - m.LX1[k];
    const double dy = static_cast<double>(m.LY2[k]) - m.LY1[k];
    if (dx == 0 && dy == 0) return given;
    double course = std::atan2(dx, dy) / kDegToRad;
    if (course < 0) course += 360;
    return static_cast<float>(course);
}

// How near two stations' points may stand on the map, in its units: the width of a station's
// sign (the DME's square is 2.6 across, the VOR's hexagon 2.5, in a picture of 4.42), with its
// label beside it. The expanded map at 20 NM has 1.4 units to the mile.
constexpr float kStationsApart = 2.5f;

// The points taken so far, on a grid of cells as wide as the spacing: a point is taken when no
// point taken stands nearer than the spacing.
class StationSpacing {
  public:
    explicit StationSpacing(float apart) : apart_(apart) {}
    bool Take(float x, float y) {
        const int64_t cx = Cell(x), cy = Cell(y);
        for (int64_t i = cx - 1; i <= cx + 1; ++i)
            for (int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto it = cells_.find(Key(i, j));
                if (it == cells_.end()) continue;
                for (const auto& [px, py] : it->second)
                    if (std::hypot(px - x, py - y) < apart_) return false;
            }
        cells_[Key(cx, cy)].emplace_back(x, y);
        return true;
    }

  private:
    int64_t Cell(float v) const { return static_cast<int64_t>(std::floor(v / apart_)); }
    static int64_t Key(int64_t i, int64_t j) { return i * 1000003 + j; }
    float apart_;
    std::unordered_map<int64_t, std::vector<std::pair<float, float>>> cells_;
};

struct Projection {
    float lat0, lon0, cosMid, zoom;
    float X(float lon) const { return static_cast<float>(LonDelta(lon, lon0) * cosMid * zoom); }
    float Y(float lat) const { return (lat - lat0) * zoom; }
};

// The map build's layers share the map object, the projection around the centre and the
// arrays they fill.
struct MapBuild {
    UserVistrel& nd;
    panel::PanelState& s;
    WindowState& w;
    NavMapData& m;
    clsNav& nav;
    Projection at;

    // Line k from point 1 to point 2, shown.
    void PlaceLine(size_t k, float lat1, float lon1, float lat2, float lon2) const {
        m.LX1[k] = at.X(lon1);
        m.LY1[k] = at.Y(lat1);
        m.LX2[k] = at.X(lon2);
        m.LY2[k] = at.Y(lat2);
        m.LOpa[k] = 255;
        m.LValid[k] = true;
    }
};

// The map object's box and zoom.
float MapBox(UserVistrel& nd, clsNav& nav, float centreLat, float centreLon, float radiusNm) {
    nav.SetMapLatitude(centreLat);
    nav.SetMapLongitude(centreLon);
    nav.SetMapRadius(radiusNm / 60);
    if (nav.MapRadius() == 0) vb::Raise(vb::err::DivisionByZero);
    const float zoom = (nd.MapSize() - nd.MapYOffset()) / nav.MapRadius();
    nav.SetZoomFactor(zoom);
    return zoom;
}

struct RouteRowsRead {
    bool found = false;     // the map has content to show
    bool rowsRead = false;  // the route rows and the trip came from the master
};

// The master's route rows and runways.
RouteRowsRead MasterRouteRows(MapBuild& b) {
    WindowState& w = b.w;
    clsNav& nav = b.nav;
    bool found = false, rowsRead = false;
    const bool follower = panel::HasMaster() && !panel::IsMaster();
    if (panel::HasMaster() && nav.Temp()) {
        try {
            // A panel of another PC's master keeps the rows of the route it took until it takes
            // or drops one (WindowState::RouteRowsDue).
            bool rowsFound = follower && !w.RouteRowsDue;
            // So does the trip of a route it shows, whose airports came with it: those the
            // master's database holds meanwhile (of an EXEC this panel did not take, or of a
            // copy made since) are no part of it.
            const bool keepsTrip = follower && planning::Fms().IsExecuted;
            if (!rowsFound) ReadRouteRows(nav, w.MapRouteRows, rowsFound);
            if (follower) w.RouteRowsDue = false;
            const bool tripFound = keepsTrip ? nav.HasTripElements() : nav.GetTripElements();
            rowsRead = rowsFound && tripFound;
            found = rowsRead;
        } catch (const dao::DaoError& e) {
            LeaveOutTemp(w, e.Description());
        }
    }
    // Without a route taken from the master there are no route rows to show.
    if (follower && !planning::Fms().IsExecuted) w.MapRouteRows.clear();
    // The master's data are not there (yet), or cannot serve: the map shows no route rows.
    if (panel::HasMaster() && !nav.Temp()) {
        w.MapRouteRows.clear();
        rowsRead = found = false;
    }
    return {found, rowsRead};
}

struct LegMarks {
    int32_t modified = 0, discontinuities = 0;
};

// The route legs: the flight plan's (useLegs), else those of the master's route rows.
LegMarks RouteLegs(MapBuild& b, int16_t useLegs, bool rowsRead) {
    WindowState& w = b.w;
    int32_t modified = 0, discontinuities = 0;
    std::vector<FlightplanLeg>& legs = w.MapRouteLegs;
    if (useLegs != 0) {
        legs = planning::FlightplanLegs();
        // The leg array ends in empty legs that are no part of the route.
        while (legs.size() > 1 && IsEmptyLeg(legs.back())) legs.pop_back();
        if (legs.empty()) legs.resize(1);
    } else if (rowsRead) {
        legs.clear();
        for (const RouteRow& r : w.MapRouteRows) {
            if (vb::Trim(r.Type) == "PRF") continue;
            FlightplanLeg g;
            g.SetID(r.id);
            g.Name = r.name;
            g.Type = r.Type;
            g.Lat = r.Lat;
            g.Lon = r.Lon;
            g.Var = r.var;
            g.Freq = r.Freq;
            g.TT = static_cast<float>(r.Hdg);
            g.Color = r.Color;
            g.IsMod = r.IsMod;
            g.IsDisc = r.IsDisc;
            if (g.IsMod) ++modified;
            if (g.IsDisc) ++discontinuities;
            legs.push_back(std::move(g));
        }
        if (legs.empty()) legs.resize(1);
    } else {
        legs.assign(1, FlightplanLeg{});
    }
    return {modified, discontinuities};
}

// The database rows of the selected overlays.
struct OverlayRows {
    std::vector<BoxRow> navaids, fixes, airports;
    int32_t navaidRows = 0, fixRows = 0, airportRows = 0;
};

// A kind that no declutter rule lets through at this range is only counted.
OverlayRows ReadOverlays(MapBuild& b) {
    const panel::PanelState& s = b.s;
    clsNav& nav = b.nav;
    OverlayRows o;
    // Without a usable navigation database the map shows the route alone.
    if (nav.HasNav()) {
        try {
            if (s.ShowStations) o.navaidRows = ReadBox(nav, "Navaids", true, true, o.navaids);
            if (s.ShowWaypoints) o.fixRows = ReadBox(nav, "Fixes", false, s.NdRange <= 40, o.fixes);
            if (s.ShowAirports)
                o.airportRows = ReadBox(nav, "Airports", false, s.NdRange <= 80, o.airports);
        } catch (const dao::DaoError& e) {
            o.navaids.clear();
            o.fixes.clear();
            o.airports.clear();
            o.navaidRows = o.fixRows = o.airportRows = 0;
            LeaveOutNav(b.w, e.Description());
        }
    }
    return o;
}

// Database elements from symbol n on. Whether one shows is asked of the point as the display
// draws it: turned by the map's rotation (heading up outside plan mode).
void PlaceDatabaseSymbols(MapBuild& b, const OverlayRows& o, float limitX, float limitY,
                          size_t& n) {
    NavMapData& m = b.m;
    UserVistrel& nd = b.nd;
    const Projection& at = b.at;
    const double turn = MapRotation(nd) * kDegToRad;
    const double cosT = std::cos(turn), sinT = std::sin(turn);
    // Two stations nearer each other on the map than their symbols and labels reach (a VOR
    // and the separate DME 0.9 NM beside it, at 20 NM range and more) would print over each
    // other: the one placed first shows.
    StationSpacing stations(kStationsApart);
    auto place = [&](const BoxRow& r, const std::string& kind, int16_t value,
                     const std::string& type, StationSpacing* spacing) {
        const float x = at.X(r.lon), y = at.Y(r.lat);
        m.X[n] = x;
        m.Y[n] = y;
        const auto sx = static_cast<float>(x * cosT + y * sinT);
        const auto sy = static_cast<float>(-x * sinT + y * cosT);
        if (!PassesDeclutter(kind, sx, sy, limitX, limitY, value) || !IsOnMap(nd, sx, sy)) return;
        if (spacing && !spacing->Take(sx, sy)) return;
        m.NavType[n] = type;
        m.Opa[n] = 255;
        m.Clr[n] = kCyan;
        m.BClr[n] = -1;
        m.NavID[n] = r.id;
        m.Valid[n] = true;
        ++n;
    };
    for (const BoxRow& r : o.navaids) place(r, r.type, r.range, r.type, &stations);
    for (const BoxRow& r : o.fixes) place(r, "INT", 0, "INT", nullptr);
    for (const BoxRow& r : o.airports) place(r, "APT", 80, "APT", nullptr);
}

// The route rows, all of them, from symbol n on, and the active waypoint among them.
void PlaceRouteSymbols(MapBuild& b, size_t& n) {
    WindowState& w = b.w;
    NavMapData& m = b.m;
    const Projection& at = b.at;
    const float zoom = at.zoom;
    const size_t R = w.MapRouteRows.size();
    std::string& active = b.s.ActiveWaypoint;
    const std::vector<FlightplanLeg>& legs = w.MapRouteLegs;
    // One rule on the master and on every panel, the ND corner's: unless the simulator's
    // frame names it (its "0" names none), the active waypoint is the route's first leg
    // after its origin, which moves on as waypoints are passed and is another one when the
    // route is replaced in flight. One that is none of this route's is looked for in it.
    const std::string named = vb::Trim(b.s.FrameActiveWaypoint);
    if ((named.empty() || named == "0") && legs.size() > 1 && !legs[1].TrimmedID().empty())
        active = legs[1].TrimmedID();
    if (!active.empty() && (named.empty() || named == "0") &&
        std::none_of(w.MapRouteRows.begin(), w.MapRouteRows.end(),
                     [&](const RouteRow& r) { return vb::Trim(r.id) == active; }))
        active.clear();
    for (size_t i = 0; i < R; ++i) {
        const RouteRow& r = w.MapRouteRows[i];
        m.X[n] = at.X(r.Lon);
        m.Y[n] = at.Y(r.Lat);
        m.NavType[n] = vb::Trim(r.Type);
        if (m.NavType[n] == "RWY") {
            m.NavRot[n] = static_cast<float>(r.Hdg);
            m.NavLgt[n] = r.lgt ? static_cast<float>(*r.lgt * zoom) : zoom * 0.02f;
        }
        m.Valid[n] = true;
        m.Opa[n] = 255;
        m.Clr[n] = m.NavType[n] == "PRF" ? kGreen : kWhite;
        m.BClr[n] = -1;
        m.NavID[n] = r.id;
        if (active.empty()) {
            // The first row after the first that is no profile point; none leaves it empty.
            for (size_t k = 1; k < R; ++k)
                if (vb::Trim(w.MapRouteRows[k].Type) != "PRF") {
                    active = vb::Trim(w.MapRouteRows[k].id);
                    break;
                }
        } else if (vb::Trim(m.NavID[n]) == active) {
            m.Clr[n] = r.Color;
        }
        ++n;
    }
}

// Route lines, leg l to leg l + 1, and the symbols of the legs' fixes marked as the route's.
void RouteLines(MapBuild& build, int32_t symbolCount, int16_t lineCount) {
    NavMapData& m = build.m;
    const std::vector<FlightplanLeg>& legs = build.w.MapRouteLegs;
    const size_t R = build.w.MapRouteRows.size();
    m.SizeLines(static_cast<size_t>(lineCount) + 1);
    const int32_t L = static_cast<int32_t>(m.NavID.size()) - 1;
    const int32_t firstRoute = L - static_cast<int32_t>(R) + 1;
    for (int32_t l = 0; l <= lineCount; ++l) {
        const FlightplanLeg& a = legs[static_cast<size_t>(l)];
        const FlightplanLeg& b = legs[static_cast<size_t>(l) + 1];
        const size_t k = static_cast<size_t>(l);
        build.PlaceLine(k, a.Lat, a.Lon, b.Lat, b.Lon);
        m.LCrs[k] = CourseBetween(m, k, a.TT);
        m.LClr[k] = b.Color;
        m.LId[k] = FixedId5(a.ID);
        m.LMulti[k] = b.IsMod ? 1 : 0;

        const std::string& ident = m.LId[k];
        const bool runway = vb::Trim(a.Type) == "RWY";
        if (symbolCount > 0) {
            for (int32_t i = 0; i < firstRoute; ++i)
                if (m.NavID[static_cast<size_t>(i)] == ident) {
                    m.Valid[static_cast<size_t>(i)] = false;
                    break;
                }
            for (int32_t i = std::max(firstRoute, 0); i <= L; ++i) {
                const size_t e = static_cast<size_t>(i);
                if (m.NavID[e] != ident) continue;
                m.NavType[e] = runway ? "RWY" : "WPT";
                m.Clr[e] = runway ? kWhite : kMagenta;
                break;
            }
        } else {
            const std::string lastIdent = FixedId5(legs[static_cast<size_t>(lineCount)].ID);
            for (int32_t i = 0; i <= L; ++i) {
                const size_t e = static_cast<size_t>(i);
                if (m.NavID[e] == ident) {
                    if (runway) {
                        m.NavType[e] = "RWY";
                        m.Clr[e] = kWhite;
                    } else if (vb::Trim(a.Type) != "NOTHING") {
                        m.NavType[e] = "WPT";
                    }
                    break;
                }
                if (m.NavID[e] == lastIdent) m.Clr[e] = kWhite;
            }
        }
    }
}

// The intercept line: 20 units back along the intercept leg's track, to leg 1.
void InterceptLine(MapBuild& b, int16_t lineCount) {
    NavMapData& m = b.m;
    const Projection& at = b.at;
    const std::vector<FlightplanLeg>& legs = b.w.MapRouteLegs;
    if (legs.size() > 1 && legs[1].ID == "INTCR") {
        const FlightplanLeg& g = legs[1];
        const double t = g.TT * kDegToRad;
        const size_t k = m.AddLine();
        m.LX2[k] = at.X(g.Lon);
        m.LY2[k] = at.Y(g.Lat);
        m.LX1[k] = static_cast<float>(m.LX2[k] - 20 * std::sin(t));
        m.LY1[k] = static_cast<float>(m.LY2[k] - 20 * std::cos(t));
        m.LCrs[k] = m.LCrs[1 <= lineCount ? 1 : 0];
        m.LClr[k] = m.LClr[1 <= lineCount ? 1 : 0];
        m.LOpa[k] = 255;
        m.LValid[k] = true;
        m.LId[k] = "intcrs1";
        m.LMulti[0] = 0;
        const int16_t dashed = g.IsMod ? 1 : 0;
        m.LMulti[k] = dashed;
        if (lineCount >= 1) m.LMulti[1] = dashed;
    }
}

// The "resolved" line across a modified stretch.
void ResolvedLine(MapBuild& build, LegMarks marks) {
    NavMapData& m = build.m;
    const std::vector<FlightplanLeg>& legs = build.w.MapRouteLegs;
    const int32_t last = static_cast<int32_t>(legs.size()) - 1;
    if (marks.discontinuities == 0 && marks.modified >= 1 && marks.modified < last) {
        int32_t S = 0, E = 0;
        for (int32_t i = 1; i <= last - 1; ++i)
            if (!legs[static_cast<size_t>(i)].IsMod) {
                S = i - 1;
                break;
            }
        for (int32_t i = S + 1; i <= last; ++i)
            if (legs[static_cast<size_t>(i)].IsMod) {
                E = i - 1;
                break;
            }
        const FlightplanLeg& a = legs[static_cast<size_t>(S)];
        const FlightplanLeg& b = legs[static_cast<size_t>(E)];
        const size_t k = m.AddLine();
        build.PlaceLine(k, a.Lat, a.Lon, b.Lat, b.Lon);
        m.LCrs[k] = CourseBetween(m, k, (b.TT + a.TT) / 2);
        m.LId[k] = "resolved";
        m.LClr[k] = kWhite;
        m.LMulti[k] = 1;
    }
}

// Runway centrelines, at the short ranges.
void RunwayCentrelines(MapBuild& b, float centreLat, float centreLon) {
    NavMapData& m = b.m;
    if (b.s.NdRange < 40) {
        clsTrip& trip = planning::Trip();
        std::vector<const clsApt*> runways = {&trip.dep(), &trip.Des()};
        if (trip.Des().IsDisc) runways.push_back(&trip.ALT());
        for (const clsApt* rw : runways) {
            if (!(std::fabs(rw->rwlat - centreLat) < 2) ||
                !(std::fabs(LonDelta(rw->rwlon, centreLon)) < 2))
                continue;
            float lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0, heading = 0;
            GetRunwayLine(*rw, lat1, lon1, lat2, lon2, heading);
            const size_t k = m.AddLine();
            b.PlaceLine(k, lat2, lon2, lat1, lon1);
            m.LCrs[k] = heading;
            m.LClr[k] = kWhite;
            m.LId[k] = "RWY";
            m.LMulti[k] = 1;
        }
    }
}

void Build(UserVistrel& nd, int16_t useLegs, float centreLat, float centreLon, float radiusNm,
           int32_t& symbolCount, int16_t& lineCount, float limitX, float limitY, float pointLat,
           float pointLon, float& pointX, float& pointY) {
    WindowState& w = Window();
    NavMapData& m = w.Map;
    clsNav& nav = NavObject();
    const float zoom = MapBox(nd, nav, centreLat, centreLon, radiusNm);
    MapBuild b{nd, panel::State(), w, m, nav, {centreLat, centreLon, nav.CosMidLatitude(), zoom}};

    RouteRowsRead route = MasterRouteRows(b);
    const size_t R = w.MapRouteRows.size();
    const LegMarks marks = RouteLegs(b, useLegs, route.rowsRead);
    const OverlayRows overlays = ReadOverlays(b);
    const int32_t rows = overlays.navaidRows + overlays.fixRows + overlays.airportRows;
    if (rows > 0) route.found = true;

    // The symbol arrays: the database's, then the route's.
    symbolCount = rows;
    size_t n = 0;
    if (!route.found) {
        m.SizeSymbols(1);
    } else {
        m.SizeSymbols(static_cast<size_t>(symbolCount) + R);
        PlaceDatabaseSymbols(b, overlays, limitX, limitY, n);
        PlaceRouteSymbols(b, n);
        if (n > 0) m.ShrinkSymbols(n);
    }

    // The lines.
    const int32_t last = static_cast<int32_t>(w.MapRouteLegs.size()) - 1;
    lineCount = static_cast<int16_t>(last - 1);
    if (HasRouteLines(lineCount)) {
        RouteLines(b, symbolCount, lineCount);
        InterceptLine(b, lineCount);
        ResolvedLine(b, marks);
        RunwayCentrelines(b, centreLat, centreLon);
    }

    // The aircraft on the plan map.
    if (nd.Mode() == "PLAN") {
        pointX = b.at.X(pointLon);
        pointY = b.at.Y(pointLat);
    }
}

}  // namespace

float MapRotation(UserVistrel& nd) {
    if (nd.Mode() == "PLAN") return 0;
    const panel::PanelState& s = panel::State();
    return -(s.SmoothHeading + s.MagVariation);
}

void InitNavData(UserVistrel& nd, int16_t useLegs, float centreLat, float centreLon, float radiusNm,
                 int32_t& symbolCount, int16_t& lineCount, float limitX, float limitY,
                 float pointLat, float pointLon, float& pointX, float& pointY) {
    Trapped("InitNavData: ", [&] {
        Build(nd, useLegs, centreLat, centreLon, radiusNm, symbolCount, lineCount, limitX, limitY,
              pointLat, pointLon, pointX, pointY);
    });
}

bool IsOnMap(UserVistrel& nd, float x, float y) {
    const std::string type = nd.DispType();
    const double dx = x, dy = y;
    if (type == "1") return std::sqrt(dx * dx + dy * dy) < 15;
    if (type == "CENT") return -16.5 < dx && dx < 16.5 && -17 < dy && dy < 16;
    if (type == "EXP") {
        const double off = nd.MapYOffset();
        const double cy = dy + 2 * off;
        return -16.5 < dx && dx < 16.5 && dy > off && std::sqrt(dx * dx + cy * cy) < 16.5;
    }
    return false;
}

bool PassesDeclutter(const std::string& kind, float x, float y, float limitX, float limitY,
                     int16_t value) {
    const panel::PanelState& s = panel::State();
    const bool airport = kind == "APT", fix = kind == "INT";
    const int16_t overlay = airport ? s.ShowAirports : fix ? s.ShowWaypoints : s.ShowStations;
    if (overlay == 0) return false;
    if (!(std::fabs(x) < limitX) || !(std::fabs(y) < limitY)) return false;
    if (airport) return s.NdRange <= 80 || value >= 100;
    if (fix) return s.NdRange <= 40;
    return s.NdRange <= 40 || value >= 50;
}

void GetRunwayLine(const clsApt& runway, float& lat1, float& lon1, float& lat2, float& lon2,
                   float& heading) {
    constexpr double pi = 3.14159265358979;
    const float d = static_cast<float>(0.305 * runway.RwLgt / 3704);
    const double c = std::cos(pi * runway.rwlat / 180);
    const double a = pi + pi * runway.RwAzim / 180;
    lat1 = static_cast<float>(runway.rwlat - std::cos(a) * (d + 15) / 60);
    lon1 = static_cast<float>(runway.rwlon - (d + 15) * std::sin(a) / (c * 60));
    lat2 = static_cast<float>(runway.rwlat - std::cos(a) * (d - 15) / 60);
    lon2 = static_cast<float>(runway.rwlon - (d - 15) * std::sin(a) / (c * 60));
    heading = runway.RwAzim;
}

}  // namespace glass
