#include "planning/FsPlanImport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "planning/NavDatabase.h"
#include "planning/Navigate.h"
#include "planning/Planner.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/Path.h"
#include "platform/win32/ProfileDocument.h"
#include "platform/win32/UiService.h"
#include "shell/modMain.h"

namespace planning {

namespace {

void Warn(const std::string& text) {
    win32::MsgBox(text, win32::MsgBoxButtons::OK, win32::MsgBoxIcon::Exclamation, "Avionel");
}

// A number of a plan file: "." is its decimal point, and so is the local separator.
std::optional<double> PlanNumber(std::string t) {
    t = vb::Trim(t);
    for (char& c : t)
        if (c == ',') c = '.';
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    double v;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    // "inf" and "nan" are no numbers of a plan.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::vector<std::string> Fields(const std::string& value) {
    std::vector<std::string> f;
    std::string rest = value;
    for (;;) {
        size_t p = rest.find(',');
        f.push_back(vb::Trim(rest.substr(0, p)));
        if (p == std::string::npos) break;
        rest = rest.substr(p + 1);
    }
    return f;
}

// An altitude no Long can hold is read as none, like one that is no number, rather than
// ending the import with an overflow.
int32_t Altitude(const std::string& text) {
    auto v = PlanNumber(text);
    return v && std::fabs(*v) < 2147483647.5 ? vb::CLng(*v) : 0;
}

bool ReadBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

std::string NextToken(std::string& text, const std::string& separator) {
    size_t p = text.find(separator);
    if (p == std::string::npos) return text;
    std::string token = text.substr(0, p);
    text = text.substr(p + separator.size());
    return token;
}

std::string WaypointKindFromLetter(const std::string& letter) {
    if (letter == "V") return "VOR";
    if (letter == "N") return "NDB";
    if (letter == "A") return "APT";
    if (letter == "I") return "INT";
    return "";
}

namespace {

std::optional<float> ParseCoordinate(std::string text, char degreeMark, bool withSeconds) {
    std::string clean;
    for (char c : text)
        if (c != '\xC2') clean += c;  // the first byte of a UTF-8 degree sign read byte-wise
    text = vb::Trim(clean);
    if (text.size() < 4) return std::nullopt;
    const double sign = (text[0] == 'W' || text[0] == 'S') ? -1 : 1;
    const size_t mark = text.find(degreeMark);
    if (mark == std::string::npos || mark < 2 || mark > 4) return std::nullopt;
    auto deg = PlanNumber(text.substr(1, mark - 1));
    if (!deg) return std::nullopt;
    std::string rest = text;
    NextToken(rest, " ");
    if (rest == text) return std::nullopt;
    rest = vb::Trim(rest);
    std::string minText = rest;
    std::string after;
    if (size_t sp = rest.find(' '); sp != std::string::npos) {
        minText = rest.substr(0, sp);
        after = vb::Trim(rest.substr(sp + 1));
    }
    if (minText.empty() || minText.back() != '\'') return std::nullopt;
    auto minutes = PlanNumber(minText.substr(0, minText.size() - 1));
    if (!minutes) return std::nullopt;
    double seconds = 0;
    if (withSeconds && !after.empty()) {
        while (!after.empty() && (after.back() == '"' || after.back() == '\'')) after.pop_back();
        auto s = PlanNumber(after);
        if (!s) return std::nullopt;
        seconds = *s;
    }
    // Beyond half a turn the text is no position (and no float could hold some of them).
    const double degrees = (*minutes / 60.0 + *deg + seconds / 3600.0) * sign;
    if (!(std::fabs(degrees) <= 180)) return std::nullopt;
    return static_cast<float>(degrees);
}

// UTF-16 units to Windows-1252.
std::string FromUtf16(std::string_view b, bool little) {
    std::string out;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        char32_t u =
            little ? (static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8)
                   : (static_cast<unsigned char>(b[i]) << 8 | static_cast<unsigned char>(b[i + 1]));
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            i += 2;
            u = '?';
        }
        out += win32::Cp1252::FromUnicode(u);
    }
    return out;
}

// Whether the bytes are well-formed UTF-8, as a file declaring UTF-8 promises: planners that
// write in the Windows code page often declare UTF-8 all the same.
bool PlanBytesAreUtf8(std::string_view b) {
    for (size_t i = 0; i < b.size();) {
        const auto c = static_cast<unsigned char>(b[i]);
        size_t more = 0;
        char32_t least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            least = 0x10000;
        } else {
            return false;
        }
        if (i + more >= b.size()) return false;
        char32_t u = c & (0x3F >> more);
        for (size_t k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(b[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            u = u << 6 | (d & 0x3F);
        }
        if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

// A plan in UTF-16 (by its byte-order mark, or by the zero byte beside its first character)
// or in UTF-8 with its mark, as Windows-1252 text; nullopt for a file of neither.
std::optional<std::string> UnicodeByMark(std::string_view b) {
    if (b.substr(0, 3) == "\xEF\xBB\xBF") return win32::Cp1252::FromUtf8(b.substr(3));
    if (b.substr(0, 2) == "\xFF\xFE") return FromUtf16(b.substr(2), true);
    if (b.substr(0, 2) == "\xFE\xFF") return FromUtf16(b.substr(2), false);
    if (b.size() >= 2 && b[0] != 0 && static_cast<unsigned char>(b[0]) < 0x80 && b[1] == 0)
        return FromUtf16(b, true);
    if (b.size() >= 2 && b[0] == 0 && b[1] != 0 && static_cast<unsigned char>(b[1]) < 0x80)
        return FromUtf16(b, false);
    return std::nullopt;
}

std::string Between(const std::string& text, size_t from, size_t to, const std::string& tag) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    size_t a = text.find(open, from);
    if (a == std::string::npos || a >= to) return {};
    a += open.size();
    size_t b = text.find(close, a);
    if (b == std::string::npos || b > to) return {};
    return vb::Trim(text.substr(a, b - a));
}

}  // namespace

std::optional<float> ParseFs9Coordinate(std::string text) {
    return ParseCoordinate(std::move(text), '*', false);
}

std::optional<float> ParseFsxCoordinate(std::string text) {
    return ParseCoordinate(std::move(text), '\xB0', true);
}

std::string DecodeXmlText(std::string_view b) {
    if (auto text = UnicodeByMark(b)) return *text;
    const std::string head = win32::Cp1252::ToLower(b.substr(0, std::min<size_t>(b.size(), 200)));
    const size_t enc = head.find("encoding=");
    if (enc != std::string::npos) {
        // The name after the quote; a file that ends at "encoding=" names none.
        const std::string name = head.substr(std::min(enc + 10, head.size()), 12);
        if (name.rfind("windows-125", 0) == 0 || name.rfind("iso-8859", 0) == 0)
            return std::string(b);
    }
    // Declared UTF-8 (or nothing) but not written so: the single bytes of the code page.
    return PlanBytesAreUtf8(b) ? win32::Cp1252::FromUtf8(b) : std::string(b);
}

std::string RunwayNamed(const std::string& text, const std::string& designator) {
    std::string t = win32::Cp1252::ToUpper(vb::Trim(text));
    if (t.rfind("RWY", 0) == 0)
        t.erase(0, 3);
    else if (t.rfind("RW", 0) == 0)
        t.erase(0, 2);
    t = vb::Trim(t);
    size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    if (digits == 0 || digits > 2) return {};
    const int number = std::stoi(t.substr(0, digits));
    if (number < 1 || number > 36) return {};
    std::string side = t.substr(digits);
    if (side.empty()) {
        const std::string d = win32::Cp1252::ToUpper(vb::Trim(designator));
        side = d == "LEFT" ? "L" : d == "RIGHT" ? "R" : d == "CENTER" || d == "CENTRE" ? "C" : "";
    }
    if (!side.empty() && side != "L" && side != "R" && side != "C") return {};
    return (number < 10 ? "0" : "") + std::to_string(number) + side;
}

FsxPlan ParseFsxPlan(std::string_view bytes) {
    FsxPlan plan;
    const std::string text = DecodeXmlText(bytes);
    const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
    plan.isXml = firstLine.find("xml") != std::string::npos;
    if (!plan.isXml) return plan;
    size_t end = text.find("</FlightPlan.FlightPlan>");
    if (end == std::string::npos) end = text.size();
    plan.title = Between(text, 0, end, "Title");
    const size_t first = text.find("<ATCWaypoint");
    plan.departurePosition =
        Between(text, 0, first == std::string::npos ? end : first, "DeparturePosition");
    for (size_t p = first; p != std::string::npos && p < end;
         p = text.find("<ATCWaypoint", p + 1)) {
        const char next = p + 12 < text.size() ? text[p + 12] : '>';
        if (next != ' ' && next != '>' && next != '\t' && next != '\r' && next != '\n') continue;
        const size_t tagEnd = text.find('>', p);
        size_t close = text.find("</ATCWaypoint>", p);
        if (tagEnd == std::string::npos) break;
        if (close == std::string::npos) close = end;
        FsxWaypoint w;
        const std::string tag = text.substr(p, tagEnd - p);
        if (size_t a = tag.find("id=\""); a != std::string::npos) {
            size_t q = tag.find('"', a + 4);
            w.id = tag.substr(a + 4, q == std::string::npos ? std::string::npos : q - a - 4);
        }
        // Each waypoint is read to its own end tag: a user point without an ident keeps its id.
        w.type = Between(text, tagEnd, close, "ATCWaypointType");
        w.position = Between(text, tagEnd, close, "WorldPosition");
        w.ident = Between(text, tagEnd, close, "ICAOIdent");
        w.runwayNumber = Between(text, tagEnd, close, "RunwayNumberFP");
        w.runwayDesignator = Between(text, tagEnd, close, "RunwayDesignatorFP");
        if (w.ident.empty()) w.ident = w.id;
        plan.waypoints.push_back(std::move(w));
        p = close;
    }
    return plan;
}

Fs9Plan ParseFs9Plan(std::string_view bytes) {
    // Saved as Unicode (UTF-16, or UTF-8 with its mark), the plan is read as its characters.
    const std::optional<std::string> unicode = UnicodeByMark(bytes);
    win32::ProfileDocument doc(unicode ? std::string_view(*unicode) : bytes);
    auto value = [&](const std::string& key) {
        const std::string* v = doc.Value("flightplan", key);
        if (!v) return std::string();
        std::string t = *v;
        // As the profile functions give it: one pair of quotes dropped, 255 characters at most.
        if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
            t = t.substr(1, t.size() - 2);
        if (t.size() > 255) t.resize(255);
        return t;
    };
    Fs9Plan plan;
    plan.appVersion = value("AppVersion");
    plan.title = value("title");
    for (size_t n = 0;; ++n) {
        std::string w = value("waypoint." + std::to_string(n));
        if (w.empty()) break;
        plan.waypoints.push_back(std::move(w));
    }
    return plan;
}

namespace {

// One point as the plan's file gives it, before the navigation database is asked.
struct PlanPoint {
    std::string ident;
    std::string kind;  // VOR, NDB, APT, INT, or empty: a position of the plan alone
    std::string latText, lonText, altText;
    bool positionGiven = false;
    std::string runway;  // the runway the plan names at this airport
};
struct PlanFile {
    std::string departureRunway;
    std::vector<PlanPoint> points;
    std::optional<float> (*coordinate)(std::string) = nullptr;
    // As CheckPlan finds them: each point's position, the departure's and destination's index.
    std::vector<float> lat, lon;
    size_t first = 0, last = 0;
};

// The trip a plan makes, built beside the active one and taken only when whole.
struct ImportedTrip {
    std::string name;
    clsApt dep, des;
    std::vector<RouteEntry> route;
    std::vector<std::string> said;
};

bool IsRunwayPoint(const PlanPoint& p) {
    const std::string id = win32::Cp1252::ToUpper(vb::Trim(p.ident));
    return p.kind.empty() && id.rfind("RW", 0) == 0 && !RunwayNamed(id).empty();
}

// The climb and descent points the planners write among the route's: the planner places its
// own T/C and T/D from the aircraft's performance.
bool IsProfilePoint(const PlanPoint& p) {
    if (!p.kind.empty()) return false;
    const std::string id = win32::Cp1252::ToUpper(vb::Trim(p.ident));
    for (const char* name : {"TOC", "TOD", "T/C", "T/D", "TIMECLIMB", "TIMECRUIS", "TIMEDSCNT",
                             "TIMEVERT", "TIMEAPPROACH"})
        if (id == name) return true;
    return false;
}

std::string KindWords(const PlanPoint& p) {
    if (p.kind == "VOR") return "a VOR";
    if (p.kind == "NDB") return "an NDB";
    if (p.kind == "INT") return "an intersection";
    if (p.kind == "APT") return "an airport";
    return "a user point";
}

// The airport's runway: the one the plan names where the database has it, else the look-up's
// own (the row at the plan's position, else the first). False when the airport has none.
bool AirportRunway(const std::string& icao, float lat, float lon, const std::string& named,
                   std::unique_ptr<dao::Recordset>& rs, bool& namedFound) {
    namedFound = false;
    if (!Navigate::FindRecordById("Runways", icao, rs, lat, lon)) return false;
    if (named.empty()) return true;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (vb::StrComp(vb::Trim(rs->Fields("Rwy").ToString()), named, vb::Compare::Text) == 0) {
            namedFound = true;
            return true;
        }
    return Navigate::FindRecordById("Runways", icao, rs, lat, lon);
}

std::string TextOf(dao::Recordset& rs, const char* column, const std::string& none) {
    const vb::Variant v = rs.Fields(column);
    const std::string t = v.IsNull() ? std::string() : vb::Trim(v.ToString());
    return t.empty() ? none : t;
}

// The airport and its runway as the navigation database has them. Its other frequencies and
// the ILS code are not in the database, and those of the trip's former airport are not this
// one's; the weather assumed there stays.
void TakeAirport(clsApt& a, dao::Recordset& rs, const std::string& planElevation) {
    a.AptIcao = TextOf(rs, "Id", "");
    a.AptName = TextOf(rs, "Name", a.AptIcao);
    a.RwNr = TextOf(rs, "Rwy", "0");
    a.RwAzim = vb::CInt(rs.Fields("Hdg").ToDouble());
    const vb::Variant len = rs.Fields("Len");
    a.RwLgt = len.IsNull() ? 0 : static_cast<int16_t>(std::clamp<int32_t>(len.ToLong(), 0, 32767));
    a.rwlat = rs.Fields("Lat").ToSingle();
    a.rwlon = rs.Fields("Lon").ToSingle();
    const vb::Variant elev = rs.Fields("Elev");
    // A database without the field's elevation leaves the plan's own.
    const int32_t e = elev.IsNull() ? Altitude(planElevation) : elev.ToLong();
    a.RwElev = static_cast<int16_t>(std::clamp<int32_t>(e, -32768, 32767));
    const vb::Variant var = rs.Fields("Var");
    a.AptVar = var.IsNull() ? 0 : vb::CInt(var.ToDouble());
    a.RwFreq = TextOf(rs, "Freq", "000.00");
    a.AptAtis = a.AptTower = "000.00";
    a.RwILS = "None";
    a.IsDisc = a.IsMod = false;
}

// Why the plan can make no trip, whatever the navigation database holds; the points'
// positions and the two airports' places into the plan.
std::optional<std::string> CheckPlan(PlanFile& plan) {
    const std::vector<PlanPoint>& pts = plan.points;
    if (pts.empty()) return std::string("This flight plan holds no points.");
    const bool anyPosition =
        std::any_of(pts.begin(), pts.end(), [](const PlanPoint& p) { return p.positionGiven; });
    if (!anyPosition)
        return std::string("This flight plan gives no position for its points (" +
                           vb::Trim(pts[0].ident) +
                           " has none): it is in the form of a newer simulator, which names each "
                           "point without saying where it lies. The import reads FS2004 plans and "
                           "FSX plans, which give the position of every point.");
    std::vector<float>& lat = plan.lat;
    std::vector<float>& lon = plan.lon;
    lat.assign(pts.size(), 0);
    lon.assign(pts.size(), 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        const PlanPoint& p = pts[i];
        const std::string id =
            vb::Trim(p.ident).empty() ? "point " + std::to_string(i + 1) : vb::Trim(p.ident);
        if (!p.positionGiven)
            return std::string("This flight plan gives no position for " + id + ".");
        const auto a = plan.coordinate(p.latText), b = plan.coordinate(p.lonText);
        if (!a || !b)
            return std::string("Cannot read the position of " + id + " (\"" + p.latText + ", " +
                               p.lonText + "\").");
        lat[i] = *a;
        lon[i] = *b;
    }
    const auto firstApt =
        std::find_if(pts.begin(), pts.end(), [](const PlanPoint& p) { return p.kind == "APT"; });
    if (firstApt == pts.end())
        return std::string(
            "This flight plan names no airport: a trip needs a departure and a destination "
            "airport.");
    const size_t first = static_cast<size_t>(firstApt - pts.begin()), last = pts.size() - 1;
    if (first == last)
        return std::string("This flight plan names one airport, " + vb::Trim(pts[first].ident) +
                           ": a trip needs a departure and a destination airport.");
    if (pts[last].kind != "APT")
        return std::string("This flight plan ends at " + vb::Trim(pts[last].ident) + ", " +
                           KindWords(pts[last]) +
                           ", not at an airport: a trip needs a destination airport.");
    plan.first = first;
    plan.last = last;
    return std::nullopt;
}

// The trip a checked plan makes, or why it makes none.
std::optional<std::string> BuildTrip(const PlanFile& plan, ImportedTrip& t) {
    const std::vector<PlanPoint>& pts = plan.points;
    const std::vector<float>&lat = plan.lat, &lon = plan.lon;
    const size_t first = plan.first, last = plan.last;
    // The runways the plan names: at the airport itself (the newer planners), as the departure
    // position, or as a runway point beside the airport.
    const size_t depRunwayPoint = first > 0 && IsRunwayPoint(pts[first - 1])          ? first - 1
                                  : first + 1 < last && IsRunwayPoint(pts[first + 1]) ? first + 1
                                                                                      : pts.size();
    const size_t desRunwayPoint =
        last - 1 > first && last - 1 != depRunwayPoint && IsRunwayPoint(pts[last - 1]) ? last - 1
                                                                                       : pts.size();
    auto named = [&](const PlanPoint& apt, const std::string& also, size_t point) {
        std::string r = RunwayNamed(apt.runway);
        if (r.empty()) r = RunwayNamed(also);
        if (r.empty() && point < pts.size()) r = RunwayNamed(pts[point].ident);
        return r;
    };
    const std::string depNamed = named(pts[first], plan.departureRunway, depRunwayPoint);
    const std::string desNamed = named(pts[last], {}, desRunwayPoint);
    std::unique_ptr<dao::Recordset> rs;
    bool namedFound = false;
    auto airport = [&](size_t i, const std::string& wanted, clsApt& a, const char* role) {
        const std::string id = vb::Trim(pts[i].ident);
        if (!AirportRunway(id, lat[i], lon[i], wanted, rs, namedFound))
            return std::optional<std::string>("The " + std::string(role) + " airport " + id +
                                              " is not in the navigation database.");
        TakeAirport(a, *rs, pts[i].altText);
        if (!wanted.empty() && !namedFound)
            t.said.push_back("Left out: runway " + wanted + " of " + a.AptIcao +
                             ": not in the navigation database, which gives " + a.RwNr +
                             " as the " + role + " runway");
        return std::optional<std::string>();
    };
    if (auto no = airport(first, depNamed, t.dep, "departure")) return no;
    if (auto no = airport(last, desNamed, t.des, "destination")) return no;

    t.route.assign(1, RouteEntry{});
    auto leaveOut = [&](size_t i, const std::string& why) {
        const std::string id = vb::Trim(pts[i].ident);
        t.said.push_back("Left out: " + (id.empty() ? "point " + std::to_string(i + 1) : id) +
                         ": " + why);
    };
    for (size_t i = 0; i < last; ++i) {
        if (i == first) continue;
        const PlanPoint& p = pts[i];
        const std::string id = vb::Trim(p.ident);
        if (i == depRunwayPoint) {
            leaveOut(i, "the departure runway, " + t.dep.AptIcao + " " + t.dep.RwNr +
                            ", not a route point");
        } else if (i == desRunwayPoint) {
            leaveOut(i, "the destination runway, " + t.des.AptIcao + " " + t.des.RwNr +
                            ", not a route point");
        } else if (i < first) {
            leaveOut(i, "before the departure airport " + t.dep.AptIcao + " in the plan");
        } else if (p.kind == "APT") {
            leaveOut(i,
                     "an airport in the middle of the plan: the trip flies to one "
                     "destination, " +
                         t.des.AptIcao);
        } else if (IsRunwayPoint(p)) {
            leaveOut(i, "a runway point away from the plan's airports");
        } else if (IsProfilePoint(p)) {
            leaveOut(i,
                     "the plan's own climb or descent point: the planner places its T/C and "
                     "T/D from the aircraft's performance");
        } else if (id.empty()) {
            leaveOut(i, "the plan gives it no name");
        } else {
            RouteEntry e;
            e.ID = id;
            e.Type = p.kind;
            e.Via = "DIRECT";
            e.Altitude = Altitude(p.altText);
            if (!p.kind.empty()) {
                // The database's own position: the CDU's route keeps an entry only where the
                // database holds it.
                if (Navigate::FindWaypointRecord(e, rs, lat[i], lon[i])) {
                    e.Lat = rs->Fields("Lat").ToSingle();
                    e.Lon = rs->Fields("Lon").ToSingle();
                    t.route.push_back(std::move(e));
                    continue;
                }
                t.said.push_back(
                    "Kept as a position: " + id + ": not among the " +
                    (p.kind == "INT" ? "fixes" : "navaids") + " of the navigation database near " +
                    Navigate::Where(lat[i], lon[i]) + " (the plan marks it " + KindWords(p) + ")");
            }
            // A position of the plan alone: the route flies it as a custom point.
            e.Type = "CUS";
            e.Name = id;
            e.Lat = lat[i];
            e.Lon = lon[i];
            t.route.push_back(std::move(e));
        }
    }
    // Named as the simulators title their plans ("ZXFA to ZXMB" names ZXFAZXMB), whatever
    // words the plan's writer put in its title.
    t.name = SanitiseTripName(t.dep.AptIcao + t.des.AptIcao);
    return std::nullopt;
}

// A plan refused: said in a box and the log; false.
bool Refuse(const std::string& why) {
    Log("Flight plan not loaded: " + why);
    Warn(why + " The trip is as it was.");
    return false;
}

// The trip of a checked plan built beside the active one, or why there is none (a failure of
// the database's included).
std::optional<std::string> TryBuildTrip(const PlanFile& plan, ImportedTrip& t) {
    clsTrip& trip = Trip();
    t = ImportedTrip{{}, trip.dep(), trip.Des(), {}, {}};
    try {
        return BuildTrip(plan, t);
    } catch (const vb::Error& e) {
        return "The flight plan cannot be looked up in the navigation database: " + e.Description();
    }
}

// The plan becomes the active trip as a whole, or the trip stays as it was.
bool ImportPlan(const PlanFile& plan) {
    clsTrip& trip = Trip();
    ImportedTrip t;
    if (const auto refusal = TryBuildTrip(plan, t)) return Refuse(*refusal);
    trip.name = t.name;
    trip.dep() = t.dep;
    trip.Des() = t.des;
    TripWaypoints() = std::move(t.route);
    // What the import before said of its plan is not said of this one.
    static std::string saidLast;
    if (!saidLast.empty()) ClearStatusText(2, saidLast);
    saidLast = SayEach(t.said);
    return true;
}

// The plan of a file in the form of the menu item's simulator, checked; nullopt after the
// message.
std::optional<PlanFile> ReadPlanFile(const std::string& path, bool fsxForm) {
    std::string bytes;
    const bool read = ReadBytes(path, bytes);
    PlanFile plan;
    if (!fsxForm) {
        const Fs9Plan fs9 = ParseFs9Plan(bytes);
        if (fs9.appVersion.empty() || fs9.appVersion[0] != '9') {
            Warn("This is not an FS9 flightplan");
            return std::nullopt;
        }
        plan.coordinate = ParseFs9Coordinate;
        for (const std::string& value : fs9.waypoints) {
            const std::vector<std::string> f = Fields(value);
            auto field = [&](size_t n) { return f.size() > n ? f[n] : std::string(); };
            PlanPoint p;
            p.ident = field(1);
            p.kind = WaypointKindFromLetter(field(4));
            p.latText = field(5);
            p.lonText = field(6);
            p.altText = field(7);
            p.positionGiven = !p.latText.empty() || !p.lonText.empty();
            plan.points.push_back(std::move(p));
        }
    } else {
        FsxPlan fsx;
        if (read) fsx = ParseFsxPlan(bytes);
        if (!fsx.isXml) {
            Warn("This is not an FSX flightplan");
            return std::nullopt;
        }
        plan.departureRunway = fsx.departurePosition;
        plan.coordinate = ParseFsxCoordinate;
        for (const FsxWaypoint& w : fsx.waypoints) {
            PlanPoint p;
            p.ident = w.ident;
            p.kind = WaypointKindFromLetter(w.type.substr(0, 1));
            std::string t = w.position;
            p.positionGiven = !vb::Trim(t).empty();
            p.latText = vb::Trim(NextToken(t, ","));
            if (t != w.position) {
                const std::string rest = t;
                p.lonText = vb::Trim(NextToken(t, ","));
                if (t != rest) p.altText = vb::Trim(t);
            }
            p.runway = RunwayNamed(w.runwayNumber, w.runwayDesignator);
            plan.points.push_back(std::move(p));
        }
    }
    if (const auto why = CheckPlan(plan)) {
        Refuse(*why);
        return std::nullopt;
    }
    return plan;
}

}  // namespace

bool ReadFS9Flightplan(const std::string& path) {
    const std::optional<PlanFile> plan = ReadPlanFile(path, false);
    return plan && ImportPlan(*plan);
}

bool ReadFSXFlightplan(const std::string& path) {
    const std::optional<PlanFile> plan = ReadPlanFile(path, true);
    return plan && ImportPlan(*plan);
}

void ImportFsFlightplan(int kind) {
    if (!Panel().HasMaster) {
        win32::MsgBox("Impossible to load due to missing FMC machine");
        return;
    }
    if (Panel().NavModeFMS) {
        win32::MsgBox("You cannot load an FS flightplan when displaying the CDU");
        return;
    }
    // The file is chosen and read before the planner is set up again: a dialog cancelled or a
    // file that holds no plan of the form leaves the trip and the panels' route as they are.
    std::string folder = modMain::MyDocumentsFolder();
    std::string filter = "PLN (*.pln);*.pln";
    std::string title = "select flightplan";
    const std::string path = modMain::ShowOpenFileDialog(folder, filter, title);
    if (path.empty()) return;
    const std::optional<PlanFile> plan = ReadPlanFile(win32::Path::Native(path), kind == 1);
    if (!plan) return;
    // Where the planner has the navigation database open already, a plan it cannot place is
    // refused before the set-up, too; the trip is then built on the trip the set-up loads.
    if (NavDatabase()) {
        ImportedTrip trial;
        if (const auto refusal = TryBuildTrip(*plan, trial)) {
            Refuse(*refusal);
            return;
        }
    }
    Planner& p = ThePlanner();
    if (!p.InitPlannerData()) return;
    if (!ImportPlan(*plan)) return;
    p.CaptionFromTrip();
    p.Show();
    try {
        p.Command2.SetValue(true);
    } catch (const vb::Error& e) {
        Log("Import: " + e.Description());
        StatusText(2, "Import: " + e.Description());
    }
}

}  // namespace planning
