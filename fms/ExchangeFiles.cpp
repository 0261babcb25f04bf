/*
 * Turns route legs and performance figures into text and back, so that a master PC and its panels
 * can share them. Legs are comma-separated lines under a leading count; figures are name=value
 * lines driven by one table, which also ties each figure to its place in the trip. The writers
 * keep numbers and texts free of the user's separator and of line breaks, and the parsers return a
 * complete result or none, with the reason in error. Parsing leaves the trip alone: the figures
 * reach it only through TakeFiguresIntoTrip.
 */
#include "fms/ExchangeFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "performance/clsAcft.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/NumberFormat.h"

namespace fms {

namespace {

// The factor the exchange files have always used for the vertex (not quite 180 / pi).
constexpr double kVertexDegrees = 57.295777918682;

// Basic's general form, with "." whatever the user's separator.
template <typename T>
std::string DotText(T v) {
    std::string s = vb::CStr(v);
    const char sep = win32::NumberFormat::DecimalSeparator();
    // With a comma as the user's separator 3.5 arrives as "3,5", which would split into two fields
    // in a leg line. A separator of 0 means there is none to replace.
    if (sep != '.' && sep != 0)
        for (char& c : s)
            if (c == sep) c = '.';
    return s;
}

// A text field that cannot break the line into more fields or lines.
std::string TextField(const std::string& s) {
    std::string out = s;
    // One character replaces one character, so the length stays the same, but the change is final:
    // "A,B" is read back as "A;B".
    for (char& c : out) {
        if (c == ',') c = ';';
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

// A number as the writer puts it: optional sign, digits with at most one ".", an optional
// exponent. Blanks, separators and anything after the number make it no number.
bool IsDotNumber(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    // Counts the digits on both sides of the point together, so ".5" and "5." are numbers while
    // "." and "-" are not.
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
        size_t exp = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exp;
        // An exponent needs a digit of its own: "1E5" and "1E-5" pass, "1E" and "1E-" do not.
        if (exp == 0) return false;
    }
    return i == s.size();
}

// Takes an optional "-" and 1 to 11 digits, no "+". The limit keeps std::stoll from overflowing,
// but 99999999999 still passes, so callers check the range of their own type.
bool IsWhole(std::string_view s) {
    size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 11) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Returns at least one piece, even for an empty line, and keeps empty ones: "a,,b," gives "a", "",
// "b" and "". The pieces are views into the line, so its text has to outlive them.
std::vector<std::string_view> Split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t p = line.find(sep, start);
        // At the last piece p is npos, which substr takes as everything up to the end.
        out.push_back(line.substr(start, p == std::string_view::npos ? p : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

std::vector<std::string_view> Lines(std::string_view bytes) {
    std::vector<std::string_view> lines = Split(bytes, '\n');
    // Both "\r\n" and "\n" end a line. A text that ends with a line break yields one more, empty
    // line, which the parsers have to tolerate.
    for (std::string_view& l : lines)
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return lines;
}

}  // namespace

// The order of the fields is the file format. They are counted from 1 as in ParseExchangeFile:
// texts 1 to 3, singles 4 to 17, altitude 18, wind correction field 19, MHInt 20, type 21, colour
// 22, position 23 and 24, vertex 25 and 26. Moving one here means moving it there.
std::string FormatExchangeLine(const FlightplanLeg& g) {
    std::string s;
    s.reserve(160);
    auto add = [&](const std::string& field) {
        // The comma depends on s not being empty, so the first field must hold text; an empty one
        // would lose its comma and shift all the fields after it.
        if (!s.empty()) s += ',';
        s += field;
    };
    s = TextField(FixedId5(g.ID));
    add(TextField(g.Name));
    // Field 3 carries SpareText if there is one and Via otherwise. The reader puts it into Via in
    // both cases, so the two are not told apart again.
    add(TextField(g.SpareText.empty() ? g.Via : g.SpareText));
    for (float v : {g.Freq, g.CrsOut, g.CrsIn, g.TT, g.Var, g.MH, g.DxInt, g.DxAc, g.Time, g.TmAc,
                    g.GS, g.SpareA, g.SpareB, g.TAS})
        add(DotText(v));
    add(std::to_string(g.Alt));
    add(DotText(g.WCA));
    add(std::to_string(g.MHInt));
    add(TextField(g.Type));
    add(std::to_string(g.Color));
    add(DotText(g.Lat));
    add(DotText(g.Lon));
    // Widened to double before the multiplication, so the product is not rounded to single
    // precision before it is written.
    add(DotText(static_cast<double>(g.VertexLat) * kVertexDegrees));
    add(DotText(static_cast<double>(g.VertexLon) * kVertexDegrees));
    return s;
}

std::string FormatExchangeFile(const std::vector<FlightplanLeg>& legs) {
    // Writes the highest index, not the number of legs: three legs give 2. Str puts a blank before
    // a number that is not negative, which the parser trims. An empty list gives -1, which
    // ParseExchangeFile refuses.
    std::string out = vb::Str(static_cast<int32_t>(legs.size()) - 1) + " \r\n";
    for (const FlightplanLeg& g : legs) {
        out += FormatExchangeLine(g);
        out += "\r\n";
    }
    return out;
}

std::optional<std::vector<FlightplanLeg>> ParseExchangeFile(std::string_view bytes,
                                                            std::string* error) {
    // Lets each check leave in one statement; error may be null when the caller does not want the
    // reason.
    auto fail = [&](const std::string& why) -> std::optional<std::vector<FlightplanLeg>> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::vector<std::string_view> lines = Lines(bytes);
    // There is a first line even for empty bytes, as Split returns at least one piece; it is then
    // empty and fails the check below.
    const std::string head = vb::Trim(std::string(lines[0]));
    if (!IsWhole(head) || head[0] == '-') return fail("line 1: no leg count");
    const long long top = std::stoll(head);
    // Checked before the count sizes anything, so a wrong head line cannot ask for a huge vector.
    if (top > kMaxExchangeLegs) return fail("line 1: " + head + " legs is more than a route holds");
    const size_t count = static_cast<size_t>(top) + 1;
    if (lines.size() < count + 1) return fail("the file holds fewer legs than its count");
    // Empty lines after the last leg are accepted, because the writer ends each leg with a line
    // break.
    for (size_t i = count + 1; i < lines.size(); ++i)
        if (!lines[i].empty()) return fail("the file holds more legs than its count");

    std::vector<FlightplanLeg> legs(count);
    for (size_t k = 0; k < count; ++k) {
        // Leg 0 stands on the second line of the file, and the message counts lines from 1, hence
        // k + 2.
        const std::string where = "line " + std::to_string(k + 2) + ": ";
        const std::vector<std::string_view> f = Split(lines[k + 1], ',');
        // The number of fields must match exactly; with one missing or too many, the values behind
        // it would land in the wrong members.
        if (f.size() != static_cast<size_t>(kExchangeFields))
            return fail(where + std::to_string(f.size()) + " fields, " +
                        std::to_string(kExchangeFields) + " expected");
        FlightplanLeg& g = legs[k];
        // Reads a field by its number, counted from 1. The form is checked first, since Basic's
        // Val reads as far as it can and would take "12abc" as 12.
        auto number = [&](int field, double& out) {
            const std::string_view t = f[static_cast<size_t>(field - 1)];
            if (!IsDotNumber(t)) return false;
            // A number beyond a Double ("1E999") is no number of a leg.
            try {
                out = vb::Val(t);
            } catch (const vb::Error&) {
                return false;
            }
            return std::isfinite(out);
        };
        auto single = [&](int field, float& out) {
            double v = 0;
            // The range is checked before the cast, as a double beyond the range of a float has no
            // defined result there: "1E39" is a valid Double but is refused here.
            if (!number(field, v) || std::fabs(v) > FLT_MAX) return false;
            out = static_cast<float>(v);
            return true;
        };
        // IsWhole limits the length, so std::stoll cannot overflow; lo and hi then bound the value
        // to the member it goes into, which keeps the casts below from changing it.
        auto whole = [&](int field, long long lo, long long hi, long long& out) {
            const std::string_view t = f[static_cast<size_t>(field - 1)];
            if (!IsWhole(t)) return false;
            out = std::stoll(std::string(t));
            return out >= lo && out <= hi;
        };
        g.SetID(f[0]);
        g.Name = std::string(f[1]);
        g.Via = std::string(f[2]);
        // Must name the members in the order of the writer's list: entry 0 is field 4 and entry 13
        // is field 17. A swap in only one of the two would still parse and give wrong legs.
        float* singles[] = {&g.Freq, &g.CrsOut, &g.CrsIn, &g.TT, &g.Var,    &g.MH,     &g.DxInt,
                            &g.DxAc, &g.Time,   &g.TmAc,  &g.GS, &g.SpareA, &g.SpareB, &g.TAS};
        for (int i = 0; i < 14; ++i)
            if (!single(4 + i, *singles[i]))
                return fail(where + "field " + std::to_string(4 + i) + " is no number");
        long long v = 0;
        if (!whole(18, INT32_MIN, INT32_MAX, v)) return fail(where + "field 18 is no altitude");
        g.Alt = static_cast<int32_t>(v);
        if (!single(19, g.WCA)) return fail(where + "field 19 is no number");
        // MHInt has 16 bits, so 40000 is refused here although it would pass as an altitude.
        if (!whole(20, INT16_MIN, INT16_MAX, v)) return fail(where + "field 20 is no heading");
        g.MHInt = static_cast<int16_t>(v);
        g.Type = std::string(f[20]);
        if (!whole(22, INT32_MIN, INT32_MAX, v)) return fail(where + "field 22 is no colour");
        g.Color = static_cast<int32_t>(v);
        if (!single(23, g.Lat) || std::fabs(g.Lat) > 90)
            return fail(where + "field 23 is no latitude");
        // Up to 360 with either sign: 190 and -170 are both accepted, and each is kept as it is
        // written, not brought to one form.
        if (!single(24, g.Lon) || std::fabs(g.Lon) > 360)
            return fail(where + "field 24 is no longitude");
        // The vertex is only checked, not taken over: both fields are read into the same local,
        // and the leg's VertexLat and VertexLon keep their initial values.
        double vertex = 0;
        if (!number(25, vertex) || !number(26, vertex))
            return fail(where + "fields 25 and 26 are no vertex");
    }
    return legs;
}

std::optional<std::vector<FlightplanLeg>> ReadExchangeFile(const std::string& nativePath,
                                                           std::string* error) {
    // Binary keeps the bytes as they were written; Lines removes the "\r" itself.
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + nativePath;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseExchangeFile(ss.str(), error);
}

namespace {

// The figures of PERF, in the order they are written: each one's name and kind, its place in
// MasterFigures, and where this PC's FMS keeps it (the trip, its aircraft, the ratings), read
// when the master writes the file and set when a panel takes it. The route's own flags have no
// place in the trip: the route gives them and the pages read them. A figure an older master
// did not write yet (optional) reads as none (0); an older reader skips the names it does not
// know, so new figures go at the end.
struct FigureField {
    const char* name = "";
    // The kind tells the writer and the parser which member pointer to follow. Place sets the two
    // together; for Whole, either long_ or short_ is set, and the one that is not null gives the
    // width.
    enum class Kind { Text, Whole, Number, Flag } kind = Kind::Text;
    std::string MasterFigures::*text = nullptr;
    int32_t MasterFigures::*long_ = nullptr;
    int16_t MasterFigures::*short_ = nullptr;
    float MasterFigures::*number = nullptr;
    bool MasterFigures::*flag = nullptr;
    bool optional = false;
    // Both functions stay empty for a figure that has no place in the trip, so they are tested
    // before each call.
    std::function<void(MasterFigures&)> fromTrip;
    std::function<void(const MasterFigures&)> intoTrip;
};

using K = FigureField::Kind;
using M = MasterFigures;

// The overload is chosen by the member's type, so the kind and the pointer cannot disagree. A
// member of another type does not compile until it has its own overload and kind.
FigureField Place(FigureField f, std::string M::*m) { f.kind = K::Text; f.text = m; return f; }
FigureField Place(FigureField f, int32_t M::*m) { f.kind = K::Whole; f.long_ = m; return f; }
FigureField Place(FigureField f, int16_t M::*m) { f.kind = K::Whole; f.short_ = m; return f; }
FigureField Place(FigureField f, float M::*m) { f.kind = K::Number; f.number = m; return f; }
FigureField Place(FigureField f, bool M::*m) { f.kind = K::Flag; f.flag = m; return f; }

// A figure of the trip: how it is read from this PC's FMS and how it is set there.
template <typename T>
FigureField Figure(const char* name, T M::*m, T (*get)(), void (*set)(T), bool optional = false) {
    // get and set are plain function pointers, so the lambdas of the table must not capture
    // anything. The table names T itself because the compiler cannot deduce a function pointer's
    // type from a lambda.
    FigureField f;
    f.name = name;
    f = Place(f, m);
    f.optional = optional;
    f.fromTrip = [m, get](M& x) { x.*m = get(); };
    f.intoTrip = [m, set](const M& x) { set(x.*m); };
    return f;
}
// A flag of the route, which the route itself gives.
FigureField RouteFlag(const char* name, bool M::*m) {
    // optional stays false, so a file without one of these flags is refused by ParseFiguresFile.
    FigureField f;
    f.name = name;
    return Place(f, m);
}

// A figure a page of the master's shows that the trip does not keep: the route's writer and
// the panel's pages read it; written by newer masters only.
template <typename T>
FigureField PageFigure(const char* name, T M::*m) {
    FigureField f;
    f.name = name;
    f.optional = true;
    return Place(f, m);
}

// Asked for at each call, so the static table below holds no reference to one particular trip or
// aircraft.
clsTrip& T() { return planning::Trip(); }
clsAcft& A() { return planning::Trip().Acft(); }

const std::vector<FigureField>& FigureFields() {
    // Built once, at the first call. The order here is the order of the lines in the file and also
    // the order in which the setters run on the trip; the names are compared exactly when a file
    // is read.
    static const std::vector<FigureField> fields = {
        Figure<std::string>("TripName", &M::TripName, [] { return T().name; },
                            [](std::string v) { T().name = std::move(v); }),
        Figure<int32_t>("TransAltitude", &M::TransAltitude, [] { return T().TransAltitude; },
                        [](int32_t v) { T().TransAltitude = v; }),
        Figure<int16_t>("TakeoffFlap", &M::TakeoffFlap, [] { return T().ToFlap; },
                        [](int16_t v) { T().ToFlap = v; }),
        Figure<int16_t>("DerateTakeoff", &M::DerateTakeoff,
                        [] { return planning::Fms().DerateTakeoff; },
                        [](int16_t v) { planning::Fms().DerateTakeoff = v; }),
        Figure<int16_t>("DerateClimb", &M::DerateClimb, [] { return planning::Fms().DerateClimb; },
                        [](int16_t v) { planning::Fms().DerateClimb = v; }),
        RouteFlag("RouteModified", &M::RouteModified),
        RouteFlag("PerfInitComplete", &M::PerfInitComplete),
        RouteFlag("TakeoffRefComplete", &M::TakeoffRefComplete),
        Figure<float>("TakeoffWeight", &M::TakeoffWeight, [] { return A().TakeoffWeight; },
                      [](float v) { A().TakeoffWeight = v; }),
        Figure<float>("TripFuel", &M::TripFuel, [] { return A().TripFuel; },
                      [](float v) { A().TripFuel = v; }),
        Figure<float>("ZeroFuelWeight", &M::ZeroFuelWeight, [] { return A().ZeroFuelWeight; },
                      [](float v) { A().ZeroFuelWeight = v; }),
        Figure<float>("FuelReserve", &M::FuelReserve, [] { return A().FuelReserve(); },
                      [](float v) { A().SetFuelReserve(v); }),
        Figure<float>("LandingWeight", &M::LandingWeight, [] { return A().LandingWeight; },
                      [](float v) { A().LandingWeight = v; }),
        Figure<float>("FuelAtDestination", &M::FuelAtDestination,
                      [] { return A().FuelAtDestination; },
                      [](float v) { A().FuelAtDestination = v; }),
        Figure<int32_t>("MaxCruiseFL", &M::MaxCruiseFL, [] { return A().MaxCruiseFL; },
                        [](int32_t v) { A().MaxCruiseFL = v; }),
        Figure<int32_t>("CruiseFL", &M::CruiseFL, [] { return A().CruiseFL(); },
                        [](int32_t v) { A().SetCruiseFL(v); }),
        Figure<float>("TimeToTC", &M::TimeToTC, [] { return A().TimeToTC; },
                      [](float v) { A().TimeToTC = v; }),
        Figure<float>("DistanceToTC", &M::DistanceToTC, [] { return A().DistanceToTCValue; },
                      [](float v) { A().DistanceToTCValue = v; }),
        Figure<float>("TimeToTD", &M::TimeToTD, [] { return A().TimeToTD; },
                      [](float v) { A().TimeToTD = v; }),
        Figure<float>("DistanceToTD", &M::DistanceToTD, [] { return A().DistanceToTDValue; },
                      [](float v) { A().DistanceToTDValue = v; }),
        Figure<int16_t>("InitialCruiseIAS", &M::InitialCruiseIAS,
                        [] { return A().InitialCruiseIAS; },
                        [](int16_t v) { A().InitialCruiseIAS = v; }),
        Figure<int16_t>("CruiseIAS", &M::CruiseIAS, [] { return A().CruiseIAS; },
                        [](int16_t v) { A().CruiseIAS = v; }),
        Figure<int16_t>("VelocityFmc", &M::VelocityFmc, [] { return A().VelocityFmc; },
                        [](int16_t v) { A().VelocityFmc = v; }),
        Figure<float>("VelocityMachFmc", &M::VelocityMachFmc, [] { return A().VelocityMachFmc; },
                      [](float v) { A().VelocityMachFmc = v; }),
        Figure<float>("ClimbMach", &M::ClimbMach, [] { return A().ClimbMach; },
                      [](float v) { A().ClimbMach = v; }),
        Figure<float>("CruiseMach", &M::CruiseMach, [] { return A().CruiseMach; },
                      [](float v) { A().CruiseMach = v; }),
        Figure<float>("DescentMach", &M::DescentMach, [] { return A().DescentMach; },
                      [](float v) { A().DescentMach = v; }),
        Figure<int16_t>("V1", &M::V1, [] { return A().Velocity1(); },
                        [](int16_t v) { A().SetVelocity1(v); }),
        Figure<int16_t>("VR", &M::VR, [] { return A().VelocityR(); },
                        [](int16_t v) { A().SetVelocityR(v); }),
        Figure<int16_t>("V2", &M::V2, [] { return A().Velocity2(); },
                        [](int16_t v) { A().SetVelocity2(v); }),
        Figure<float>("TakeoffN1", &M::TakeoffN1, [] { return A().TakeoffN1; },
                      [](float v) { A().TakeoffN1 = v; }, true),
        Figure<float>("ClimbN1", &M::ClimbN1, [] { return A().ClimbN1; },
                      [](float v) { A().ClimbN1 = v; }, true),
        PageFigure("PerfInitFuel", &M::PerfInitFuel),
        PageFigure("RtePerfInitPrompt", &M::RtePerfInitPrompt),
    };
    return fields;
}

}  // namespace

MasterFigures FiguresOfTheTrip() {
    MasterFigures f;
    // Route flags and page figures have no fromTrip and keep the initial values of MasterFigures;
    // whoever writes the file has to fill them in afterwards.
    for (const FigureField& d : FigureFields())
        if (d.fromTrip) d.fromTrip(f);
    return f;
}

void TakeFiguresIntoTrip(const MasterFigures& figures) {
    // Sets every figure that has a place in the trip. An optional one that was absent from the
    // file is set too, with the initial value it kept, since the figures do not record what was
    // present.
    for (const FigureField& d : FigureFields())
        if (d.intoTrip) d.intoTrip(figures);
}

std::string FormatFiguresFile(const MasterFigures& f) {
    std::string out;
    for (const FigureField& d : FigureFields()) {
        out += d.name;
        out += '=';
        switch (d.kind) {
            // An "=" in the text needs no replacement, because the parser splits at the first one,
            // which follows the name.
            case K::Text: out += TextField(f.*d.text); break;
            case K::Whole:
                // The pointer that is set decides whether the 32-bit or the 16-bit member is read.
                out += d.long_ ? std::to_string(f.*d.long_) : std::to_string(f.*d.short_);
                break;
            case K::Number: out += DotText(f.*d.number); break;
            case K::Flag: out += f.*d.flag ? "1" : "0"; break;
        }
        out += "\r\n";
    }
    return out;
}

std::optional<MasterFigures> ParseFiguresFile(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<MasterFigures> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::vector<std::pair<std::string_view, std::string_view>> values;
    for (std::string_view line : Lines(bytes)) {
        const size_t eq = line.find('=');
        // A line without "=" is passed over, among them the empty one after the last line break.
        // Name and value are views into bytes and are copied only when a figure takes them.
        if (eq != std::string_view::npos) values.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
    MasterFigures f;
    for (const FigureField& d : FigureFields()) {
        // The search goes from the table to the file, so the order of the lines does not matter
        // and unknown names are never looked at. If a name appears twice, the first line counts.
        const auto at = std::find_if(values.begin(), values.end(),
                                     [&](const auto& v) { return v.first == d.name; });
        if (at == values.end()) {
            // Leaves the member at its initial value; a missing figure that is not optional ends
            // the parse.
            if (d.optional) continue;
            return fail(std::string(d.name) + " is missing");
        }
        const std::string_view t = at->second;
        const std::string no = std::string(d.name) + " is no number";
        switch (d.kind) {
            case K::Text: f.*d.text = std::string(t); break;
            case K::Whole: {
                if (!IsWhole(t)) return fail(no);
                const long long v = std::stoll(std::string(t));
                // The member's width sets the range: 40000 is accepted for TransAltitude, which
                // has 32 bits, and refused for V1, which has 16.
                if (d.long_) {
                    if (v < INT32_MIN || v > INT32_MAX) return fail(no);
                    f.*d.long_ = static_cast<int32_t>(v);
                } else {
                    if (v < INT16_MIN || v > INT16_MAX) return fail(no);
                    f.*d.short_ = static_cast<int16_t>(v);
                }
                break;
            }
            case K::Number: {
                double v = 0;
                if (!IsDotNumber(t)) return fail(no);
                // The form alone does not bound the size: "1E999" is well formed, and Val may
                // throw on it, which must end as a refusal and not leave the parser.
                try {
                    v = vb::Val(t);
                } catch (const vb::Error&) {
                    return fail(no);
                }
                // Checked before the cast for the same reason as in a leg's single fields.
                if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return fail(no);
                f.*d.number = static_cast<float>(v);
                break;
            }
            case K::Flag:
                // Exactly one character is accepted, so "true", " 1" and an empty value are
                // refused rather than read as false.
                if (t != "0" && t != "1") return fail(std::string(d.name) + " is no flag");
                f.*d.flag = t == "1";
                break;
        }
    }
    // Reached only when each required figure was found and valid, so a caller never gets a
    // half-filled set.
    return f;
}

}  // namespace fms
