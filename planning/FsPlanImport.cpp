#include "planning/FsPlanImport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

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

std::string TripNameFromTitle(std::string title) {
    std::string w1 = NextToken(title, " ");
    NextToken(title, " ");
    std::string w3 = NextToken(title, " ");
    return SanitiseTripName(w1 + w3);
}

// An altitude no Long can hold is read as none, like one that is no number, rather than
// ending the import with an overflow.
int32_t Altitude(const std::string& text) {
    auto v = PlanNumber(text);
    return v && std::fabs(*v) < 2147483647.5 ? vb::CLng(*v) : 0;
}

bool Departure(const std::string& icao, float lat, float lon, const std::string& altText) {
    clsApt& dep = Trip().dep();
    dep.AptIcao = icao;
    std::unique_ptr<dao::Recordset> rs;
    if (!Navigate::FindRecordById("Runways", icao, rs, lat, lon)) {
        Warn("Airport " + icao + " not found");
        return false;
    }
    dep.AptName = rs->Fields("Name").ToString();
    dep.rwlat = rs->Fields("Lat").ToSingle();
    dep.rwlon = rs->Fields("Lon").ToSingle();
    const int32_t elevation = Altitude(altText);
    dep.RwElev = elevation >= -32768 && elevation <= 32767 ? static_cast<int16_t>(elevation) : 0;
    return true;
}

// One route point i of TripWaypoints; false (after the message) when an airport is unknown.
bool HandlePoint(size_t i, float lat, float lon, const std::string& altText) {
    std::vector<RouteEntry>& route = TripWaypoints();
    RouteEntry& e = route[i];
    std::unique_ptr<dao::Recordset> rs;
    if (e.Type != "APT") {
        if (Navigate::FindWaypointRecord(static_cast<int16_t>(i), rs, lat, lon)) {
            // The database's own position: the route's later look-ups match it exactly.
            e.Lat = rs->Fields("Lat").ToSingle();
            e.Lon = rs->Fields("Lon").ToSingle();
            e.Altitude = Altitude(altText);
            e.Via = "DIRECT";
        }
        return true;
    }
    if (!Navigate::FindRecordById("Runways", e.ID, rs, lat, lon)) {
        Warn("Airport " + e.ID + " not found");
        return false;
    }
    clsApt& des = Trip().Des();
    des.AptIcao = rs->Fields("Id").ToString();
    des.RwNr = vb::Trim(rs->Fields("Rwy").ToString());
    des.RwAzim = vb::CInt(rs->Fields("Hdg").ToDouble());
    des.rwlat = rs->Fields("Lat").ToSingle();
    des.rwlon = rs->Fields("Lon").ToSingle();
    des.AptName = rs->Fields("Name").ToString();
    route.resize(i);
    return true;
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
    if (b.size() >= 3 && b.substr(0, 3) == "\xEF\xBB\xBF")
        return win32::Cp1252::FromUtf8(b.substr(3));
    if (b.size() >= 2 && b.substr(0, 2) == "\xFF\xFE") return FromUtf16(b.substr(2), true);
    if (b.size() >= 2 && b.substr(0, 2) == "\xFE\xFF") return FromUtf16(b.substr(2), false);
    if (b.size() >= 2 && b[0] == '<' && b[1] == 0) return FromUtf16(b, true);
    if (b.size() >= 2 && b[0] == 0 && b[1] == '<') return FromUtf16(b, false);
    const std::string head = win32::Cp1252::ToLower(b.substr(0, std::min<size_t>(b.size(), 200)));
    const size_t enc = head.find("encoding=");
    if (enc != std::string::npos) {
        // The name after the quote; a file that ends at "encoding=" names none.
        const std::string name = head.substr(std::min(enc + 10, head.size()), 12);
        if (name.rfind("windows-125", 0) == 0 || name.rfind("iso-8859", 0) == 0)
            return std::string(b);
    }
    return win32::Cp1252::FromUtf8(b);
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
    for (size_t p = text.find("<ATCWaypoint"); p != std::string::npos && p < end;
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
        if (w.ident.empty()) w.ident = w.id;
        plan.waypoints.push_back(std::move(w));
        p = close;
    }
    return plan;
}

Fs9Plan ParseFs9Plan(std::string_view bytes) {
    win32::ProfileDocument doc(bytes);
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

bool ReadFS9Flightplan(const std::string& path) {
    std::vector<RouteEntry>& route = TripWaypoints();
    route.assign(2, RouteEntry{});
    std::string bytes;
    ReadBytes(path, bytes);
    const Fs9Plan plan = ParseFs9Plan(bytes);
    if (plan.appVersion.empty() || plan.appVersion[0] != '9') {
        Warn("This is not an FS9 flightplan");
        return false;
    }
    Trip().name = TripNameFromTitle(plan.title);
    auto position = [&](const std::vector<std::string>& f, float& lat, float& lon) {
        auto a = f.size() > 5 ? ParseFs9Coordinate(f[5]) : std::nullopt;
        auto b = f.size() > 6 ? ParseFs9Coordinate(f[6]) : std::nullopt;
        if (!a || !b) {
            Warn("Cannot read the position of " +
                 (f.size() > 1 ? f[1] : std::string("a waypoint")));
            return false;
        }
        lat = *a;
        lon = *b;
        return true;
    };
    if (plan.waypoints.empty()) {
        Warn("This FS9 flightplan holds no departure");
        return false;
    }
    std::vector<std::string> f = Fields(plan.waypoints[0]);
    float lat = 0, lon = 0;
    if (!position(f, lat, lon)) return false;
    if (!Departure(f.size() > 1 ? f[1] : "", lat, lon, f.size() > 7 ? f[7] : "")) return false;
    for (size_t n = 1; n < plan.waypoints.size(); ++n) {
        if (route.size() <= n) route.resize(n + 1);
        f = Fields(plan.waypoints[n]);
        route[n].ID = f.size() > 1 ? f[1] : "";
        route[n].Type = WaypointKindFromLetter(f.size() > 4 ? f[4] : "");
        if (!position(f, lat, lon)) return false;
        if (!HandlePoint(n, lat, lon, f.size() > 7 ? f[7] : "")) return false;
    }
    return true;
}

bool ReadFSXFlightplan(const std::string& path) {
    std::vector<RouteEntry>& route = TripWaypoints();
    route.assign(2, RouteEntry{});
    std::string bytes;
    FsxPlan plan;
    if (ReadBytes(path, bytes)) plan = ParseFsxPlan(bytes);
    if (!plan.isXml) {
        Warn("This is not an FSX flightplan");
        return false;
    }
    std::string title = plan.title;
    const std::string depId = NextToken(title, " ");
    Trip().name = TripNameFromTitle(plan.title);
    if (plan.waypoints.empty()) {
        Warn("This FSX flightplan holds no waypoint");
        return false;
    }
    size_t depIndex = 0;
    for (size_t i = 0; i < plan.waypoints.size(); ++i)
        if (plan.waypoints[i].id == depId) {
            depIndex = i;
            break;
        }
    auto position = [&](const FsxWaypoint& w, float& lat, float& lon, std::string& alt) {
        std::string t = w.position;
        std::string a = NextToken(t, ","), b = t == w.position ? "" : NextToken(t, ",");
        alt = t == b ? "" : t;
        auto pa = ParseFsxCoordinate(a), pb = ParseFsxCoordinate(b);
        if (!pa || !pb) {
            Warn("Cannot read the position of " + w.ident);
            return false;
        }
        lat = *pa;
        lon = *pb;
        return true;
    };
    float lat = 0, lon = 0;
    std::string alt;
    const FsxWaypoint& dep = plan.waypoints[depIndex];
    if (!position(dep, lat, lon, alt) || !Departure(dep.ident, lat, lon, alt)) return false;
    size_t n = 0;
    for (size_t i = 0; i < plan.waypoints.size(); ++i) {
        if (i == depIndex) continue;
        const FsxWaypoint& w = plan.waypoints[i];
        ++n;
        if (route.size() <= n) route.resize(n + 1);
        route[n].ID = w.ident;
        route[n].Type = WaypointKindFromLetter(w.type.substr(0, 1));
        if (!position(w, lat, lon, alt)) return false;
        if (!HandlePoint(n, lat, lon, alt)) return false;
    }
    return true;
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
    Planner& p = ThePlanner();
    if (!p.InitPlannerData()) return;
    std::string folder = modMain::MyDocumentsFolder();
    std::string filter = "PLN (*.pln);*.pln";
    std::string title = "select flightplan";
    const std::string path = modMain::ShowOpenFileDialog(folder, filter, title);
    if (path.empty()) return;
    const std::string native = win32::Path::Native(path);
    const bool ok = kind == 1 ? ReadFSXFlightplan(native) : ReadFS9Flightplan(native);
    if (!ok) return;
    p.Show();
    try {
        p.Command2.SetValue(true);
    } catch (const vb::Error& e) {
        Log("Import: " + e.Description());
        StatusText(2, "Import: " + e.Description());
    }
}

}  // namespace planning
