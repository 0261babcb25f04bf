/*
 * Builds a list of radio stations from three navigation data files and works out what receivers at
 * a given position would show. Load reads the World table first, because the navaids take range,
 * elevation and variation from it, and the runways last, because they complete the ILS stations
 * already listed or add new ones. Nav and Adf then pick a station through Nearest and turn the
 * geometry into needle and bearing values, while Markers goes through the ILS stations itself.
 * These queries are const and leave the list as Load built it.
 */
#include "tools/simserver/RadioStations.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "planning/AiracImport.h"
#include "platform/vb/Error.h"
#include "platform/vb/FileIO.h"
#include "platform/win32/Path.h"

namespace simserver {

namespace {

using geodesy::kFeetPerNm;
using geodesy::kRad;
using geodesy::Wrap360;

// The glideslope's full-scale deflection, sector and range, the localiser's and the VOR's
// full-scale deflection and the localiser's sector, as the receivers of the sample aircraft
// take them.
constexpr double kGlideslopeFullScaleDeg = 0.7;
constexpr double kGlideslopeSectorDeg = 8;
constexpr double kGlideslopeRangeNm = 10;
constexpr double kLocaliserFullScaleDeg = 2.5;
constexpr double kLocaliserSectorDeg = 35;
constexpr double kVorFullScaleDeg = 10;

std::string NoBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// Needle values run from -127 to 127 at full scale; a larger deflection stays pinned at the end.
double Clamp127(double v) {
    return std::clamp(v, -127.0, 127.0);
}


// The position is kept to tell apart stations that share an ident.
struct WorldEntry {
    double lat, lon, variation, elevationFt, rangeNm;
};

}  // namespace


// Places the antenna on the localiser's line, kGlideslopeAntennaNm from the point abeam the
// threshold towards the localiser. The cosine projects the threshold onto that line, so an offset
// localiser works too: 2 nm away and 5 degrees off the line counts as 1.99 nm along it. The course
// must be true, as the bearings are.
void GlideslopeAntenna(double locLat, double locLon, double course, double thresholdLat,
                       double thresholdLon, double& lat, double& lon) {
    const double out = course + 180;
    const double nm = geodesy::DistanceNm(locLat, locLon, thresholdLat, thresholdLon);
    const double rel = (geodesy::CourseDeg(locLat, locLon, thresholdLat, thresholdLon) - out) * kRad;
    const geodesy::Position p =
        geodesy::PointOnCourse(locLat, locLon, out, nm * std::cos(rel) - kGlideslopeAntennaNm);
    lat = p.lat;
    lon = p.lon;
}

RadioStations RadioStations::Load(const std::string& programFolder, std::string* error) {
    RadioStations out;
    std::string problems;
    auto note = [&](const std::string& why) {
        if (!problems.empty()) problems += "; ";
        problems += why;
    };
    // A file that cannot be read adds a note and returns false, and the load goes on with the
    // other files.
    auto read = [&](const char* relative, std::string& bytes) {
        const std::string path = win32::Path::Native(programFolder + "\\" + relative);
        try {
            bytes = vb::ReadAllBytes(path);
            return true;
        } catch (const vb::Error&) {
            note(path + " cannot be read");
            return false;
        }
    };

    // The World table: a station's range, elevation and variation where it lists the station.
    std::multimap<std::string, WorldEntry> world;
    std::string bytes;
    if (read("FMS\\db\\world.txt", bytes)) {
        for (const planning::SourceLine& l : planning::SourceLines(bytes, false)) {
            const auto p = planning::ParseWorldLine(l.text);
            if (!p.value) continue;
            world.emplace(p.value->Id, WorldEntry{p.value->Lat, p.value->Lon, p.value->Var,
                                                  static_cast<double>(p.value->Elev),
                                                  static_cast<double>(p.value->Range)});
        }
    }
    auto worldOf = [&](const std::string& ident, double lat, double lon) -> const WorldEntry* {
        auto [from, to] = world.equal_range(ident);
        // The same ident can occur in several places, so an entry counts only within 1 nm of the
        // station. The pointer refers into world, which must not change while it is in use.
        for (auto it = from; it != to; ++it)
            if (geodesy::DistanceNm(lat, lon, it->second.lat, it->second.lon) < 1) return &it->second;
        return nullptr;
    };

    std::map<std::string, double> variations;  // of the ILSs, for their courses
    if (read("Data\\wpNavAid.txt", bytes)) {
        for (const planning::SourceLine& l : planning::SourceLines(bytes)) {
            const auto p = planning::ParseNavaidLine(l.text);
            if (!p.value || p.value->Skip) continue;
            const planning::NavaidLine& n = *p.value;
            Station s;
            // The order matters: "VOR-DME" and "DME-ILS" also begin with "VOR" and "DME" and would
            // be taken for plain stations if those prefixes were tested first.
            if (n.Type == "VOR-DME")
                s.kind = Station::Kind::VorDme;
            else if (n.Type == "DME-ILS" || n.Type.rfind("ILS", 0) == 0)
                s.kind = Station::Kind::Ils;
            else if (n.Type.rfind("VOR", 0) == 0)
                s.kind = Station::Kind::Vor;
            else if (n.Type.rfind("DME", 0) == 0)
                s.kind = Station::Kind::Dme;
            else if (n.Type.rfind("NDB", 0) == 0)
                s.kind = Station::Kind::Ndb;
            else
                continue;
            s.ident = NoBlanks(n.Id);
            s.lat = n.Lat;
            s.lon = n.Lon;
            s.freq = n.Freq;
            s.rangeNm = planning::RangeOfClass(n.RangeClass);
            if (const WorldEntry* w = worldOf(s.ident, s.lat, s.lon)) {
                // The range by class stands unless the World table gives one above zero.
                if (w->rangeNm > 0) s.rangeNm = w->rangeNm;
                s.elevationFt = w->elevationFt;
                if (s.kind == Station::Kind::Ils) variations[s.ident] = w->variation;
            }
            out.Add(s);
        }
    }

    // The ILS runways: each localiser gets its runway's course and threshold; a runway whose
    // ILS the navaid list does not give has its localiser beyond the far end.
    if (read("Data\\wpNavApt.txt", bytes)) {
        for (const planning::SourceLine& l : planning::SourceLines(bytes)) {
            const auto p = planning::ParseRunwayLine(l.text);
            if (!p.value || p.value->Freq <= 0) continue;
            const planning::RunwayLine& r = *p.value;
            Station* ils = nullptr;
            // A localiser belongs to the runway when the frequencies agree within 0.005 and it
            // lies less than 5 nm from the threshold.
            for (Station& s : out.stations_)
                if (s.kind == Station::Kind::Ils && std::abs(s.freq - r.Freq) < 0.005 &&
                    geodesy::DistanceNm(s.lat, s.lon, r.Lat, r.Lon) < 5)
                    ils = &s;
            if (!ils) {
                Station s;
                s.kind = Station::Kind::Ils;
                s.ident = 'I';
                s.ident += NoBlanks(r.Rwy);
                s.freq = r.Freq;
                s.rangeNm = planning::RangeOfClass('T');
                const geodesy::Position at =
                    geodesy::PointOnCourse(r.Lat, r.Lon, r.IlsHdg, (r.Len + 1000) / kFeetPerNm);
                s.lat = at.lat;
                s.lon = at.lon;
                out.Add(s);
                // Points at the stored station, since the local s ends with this block and the
                // fields below must reach the list.
                ils = &out.stations_.back();
            }
            // The data gives the course magnetic; the localiser lies along it in true.
            const auto v = variations.find(ils->ident);
            // An ILS without a World entry gets no variation. With one of 5, a course of 358
            // becomes 363 and wraps to 3.
            ils->courseTrue = Wrap360(r.IlsHdg + (v == variations.end() ? 0 : v->second));
            ils->thresholdLat = r.Lat;
            ils->thresholdLon = r.Lon;
            // The runway's elevation replaces the World table's, and the glideslope and marker
            // heights are measured from it.
            ils->elevationFt = r.Elev;
            GlideslopeAntenna(ils->lat, ils->lon, ils->courseTrue, r.Lat, r.Lon, ils->glideslopeLat,
                              ils->glideslopeLon);
        }
    }
    // Set to empty when all three files were read, so an old text does not linger.
    if (error) *error = problems;
    return out;
}

// Returns the closest accepted station on the frequency and within its own range, or null. On
// equal distances the earlier one stays. The pointer refers into stations_ and holds only while
// the list is unchanged.
template <typename Accept>
const Station* RadioStations::Nearest(double freq, const Position& at, Accept accept) const {
    const Station* best = nullptr;
    double bestNm = 0;
    for (const Station& s : stations_) {
        // The tolerance grows with the frequency, so one rule serves both MHz and kHz: 0.0044 at
        // 110, 0.014 at 350.
        if (!accept(s) || std::abs(s.freq - freq) > 0.004 * std::max(1.0, s.freq / 100)) continue;
        const double nm = geodesy::DistanceNm(at.lat, at.lon, s.lat, s.lon);
        if (nm > s.rangeNm || (best && nm >= bestNm)) continue;
        best = &s;
        bestNm = nm;
    }
    return best;
}

NavReading RadioStations::Nav(double mhz, double obsMag, const Position& at, double variation) const {
    NavReading r;
    // Distance and bearing are searched separately, so two stations sharing a frequency can each
    // supply their part. The ident of the bearing station replaces that of the DME.
    const Station* dme = Nearest(mhz, at, [](const Station& s) { return s.HasDme(); });
    if (dme) {
        const double gc = geodesy::DistanceNm(at.lat, at.lon, dme->lat, dme->lon);
        const double up = (at.altitudeFt - dme->elevationFt) / kFeetPerNm;
        // Slant range, not ground distance: 3 nm away and 4 nm above the station reads 5 nm.
        r.dmeNm = std::sqrt(gc * gc + up * up);
        r.ident = dme->ident;
    }
    const Station* s = Nearest(mhz, at, [](const Station& x) {
        return x.HasBearing() || x.kind == Station::Kind::Ils;
    });
    if (!s) return r;
    r.ident = s->ident;
    const double from = geodesy::CourseDeg(s->lat, s->lon, at.lat, at.lon);
    r.radialMag = Wrap360(from - variation);
    if (s->kind != Station::Kind::Ils) {
        // The course deviation against the selected course, to or from the station.
        const bool fromSide = std::abs(geodesy::Wrap180(r.radialMag - obsMag)) < 90;
        r.toFrom = fromSide ? 2 : 1;
        // With 90 selected, radial 95 is on the from side and gives -5 degrees, a needle of -63.5.
        // Radial 265 is on the to side and gives 265 + 180 - 90 = 355, which wraps to the same -5.
        const double e = fromSide ? geodesy::Wrap180(obsMag - r.radialMag)
                                  : geodesy::Wrap180(r.radialMag + 180 - obsMag);
        r.needle = Clamp127(e / kVorFullScaleDeg * 127);
        return r;
    }
    // A localiser: the angle off its course seen from the antenna, on the approach side.
    r.ils = true;
    r.inverseCourseTrue = Wrap360(s->courseTrue + 180);
    // With a course of 90 the approach side is 270; an aircraft at bearing 271 from the antenna is
    // 1 degree off, a needle of 50.8.
    const double off = geodesy::Wrap180(from - r.inverseCourseTrue);
    if (std::abs(off) > kLocaliserSectorDeg) {
        // Outside the sector the ident and radial are withdrawn, but a DME distance found above
        // stays.
        r.ident.clear();
        r.radialMag = 0;
        return r;
    }
    r.toFrom = 1;
    r.needle = Clamp127(off / kLocaliserFullScaleDeg * 127);
    // The glideslope from its antenna, in front of it only.
    const double gsLat = s->glideslopeLat, gsLon = s->glideslopeLon;
    const double gsNm = geodesy::DistanceNm(gsLat, gsLon, at.lat, at.lon);
    const double gsFrom = geodesy::CourseDeg(gsLat, gsLon, at.lat, at.lon);
    const double gsOff = geodesy::Wrap180(gsFrom - r.inverseCourseTrue);
    if (std::abs(gsOff) <= kGlideslopeSectorDeg && gsNm <= kGlideslopeRangeNm && gsNm > 0) {
        // The height is taken above the runway. An angle 0.35 degrees below kGlideslopeDeg gives a
        // needle of 63.5; above the path it turns negative.
        const double angle =
            std::atan2(at.altitudeFt - s->elevationFt, gsNm * kFeetPerNm) / kRad;
        r.glideslopeActive = true;
        r.glideslopeNeedle = Clamp127((kGlideslopeDeg - angle) / kGlideslopeFullScaleDeg * 127);
    }
    return r;
}

AdfReading RadioStations::Adf(double khz, const Position& at, double trueHeading) const {
    AdfReading r;
    const Station* s = Nearest(khz, at, [](const Station& x) { return x.kind == Station::Kind::Ndb; });
    if (!s) return r;
    r.ident = s->ident;
    // Both angles are true. A station at bearing 30 with heading 350 gives -320, which wraps to
    // 40.
    r.relativeBearing = Wrap360(geodesy::CourseDeg(at.lat, at.lon, s->lat, s->lon) - trueHeading);
    return r;
}

MarkerReading RadioStations::Markers(const Position& at) const {
    MarkerReading m;
    for (const Station& s : stations_) {
        // A threshold at 0, 0 counts as not set, and without one there is no centre line to
        // measure along.
        if (s.kind != Station::Kind::Ils || (s.thresholdLat == 0 && s.thresholdLon == 0)) continue;
        // Where the aircraft is against the extended centre line: before the threshold and to
        // the side.
        const double nm = geodesy::DistanceNm(s.thresholdLat, s.thresholdLon, at.lat, at.lon);
        // Rejects distant runways before the bearing is worked out.
        if (nm > 6) continue;
        const double rel =
            (geodesy::CourseDeg(s.thresholdLat, s.thresholdLon, at.lat, at.lon) - (s.courseTrue + 180)) * kRad;
        // before is positive on the approach side and negative once past the threshold.
        const double before = nm * std::cos(rel), side = nm * std::sin(rel);
        if (std::abs(side) > 1) continue;
        // A beacon's cone opens 40 degrees either side of the vertical.
        const double height = std::max(0.0, at.altitudeFt - s.elevationFt);
        // The 500 ft floor applies up to about 596 ft of height. At 3000 ft the reach is about
        // 2517 ft, or 0.41 nm.
        const double reach = std::max(500.0, height * std::tan(40 * kRad)) / kFeetPerNm;
        auto over = [&](double distanceNm) { return std::abs(before - distanceNm) <= reach; };
        // Flags add up over the runways, and one position can set several: at 3000 ft, 2000 ft
        // before the threshold lies within reach of both middle and inner.
        m.outer = m.outer || over(4.5);
        m.middle = m.middle || over(3500 / kFeetPerNm);
        m.inner = m.inner || over(1000 / kFeetPerNm);
    }
    return m;
}

}  // namespace simserver
