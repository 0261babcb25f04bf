#pragma once

#include <optional>
#include <string>
#include <vector>

#include "planning/Geodesy.h"

// The ground stations the simulated receivers hear: the VORs, DMEs, NDBs and ILSs of a program
// folder's navigation data (its AIRAC source set, Data\wpNavAid.txt and Data\wpNavApt.txt,
// with ranges and elevations from FMS\db\world.txt where it lists the station), and what a
// receiver tuned to one of them reads at a position: bearing, radial, course deviation, DME,
// localiser and glideslope deviations, marker beacons.
namespace simserver {


// The glideslope of every ILS: its angle, and where its antenna stands, down the runway from
// the threshold.
inline constexpr double kGlideslopeDeg = 3;
inline constexpr double kGlideslopeAntennaNm = 1000 / geodesy::kFeetPerNm;
// The glideslope antenna of a localiser (true course `course`) and its runway's threshold: on
// the localiser's line, abeam kGlideslopeAntennaNm down the runway, so that the two beams meet
// whatever way the data lays the runway.
void GlideslopeAntenna(double locLat, double locLon, double course, double thresholdLat,
                       double thresholdLon, double& lat, double& lon);

struct Station {
    enum class Kind { Vor, VorDme, Dme, Ndb, Ils };
    Kind kind = Kind::Vor;
    std::string ident;  // as the data gives it, blanks removed
    double lat = 0, lon = 0;
    double freq = 0;       // MHz (kHz for an NDB)
    double rangeNm = 0;    // 0: never received
    double elevationFt = 0;
    // An ILS: the localiser's course (true) and the runway it serves (threshold, elevation).
    double courseTrue = 0;
    double thresholdLat = 0, thresholdLon = 0;
    double glideslopeLat = 0, glideslopeLon = 0;
    bool HasDme() const { return kind == Kind::VorDme || kind == Kind::Dme || kind == Kind::Ils; }
    bool HasBearing() const { return kind == Kind::Vor || kind == Kind::VorDme; }
};

// Where the aircraft is, as the receivers need it.
struct Position {
    double lat = 0, lon = 0;
    double altitudeFt = 0;  // above mean sea level
};

// A NAV receiver's reading. Angles are magnetic where a pilot reads them so.
struct NavReading {
    std::string ident;    // empty: nothing received
    int toFrom = 0;       // 0 no signal, 1 TO, 2 FROM
    double radialMag = 0;  // the radial the aircraft is on (an ILS: the bearing from the localiser)
    double needle = 0;     // course deviation, -127 (course to the left) to 127 (to the right)
    bool ils = false;
    bool glideslopeActive = false;
    double glideslopeNeedle = 0;  // -127 (fly down) to 127 (fly up)
    double inverseCourseTrue = 0;  // an ILS: the localiser course turned about, else 0
    std::optional<double> dmeNm;   // slant range, when the station has a DME in range
};

struct AdfReading {
    std::string ident;
    double relativeBearing = 90;  // degrees 0..360; a needle with no station rests at 90
};

struct MarkerReading {
    bool outer = false, middle = false, inner = false;
};

class RadioStations {
  public:
    // Reads the navigation data below a program folder (native path). A missing or unreadable
    // file leaves its stations out and says so in `error`; the stations read are kept.
    static RadioStations Load(const std::string& programFolder, std::string* error = nullptr);

    void Add(Station s) { stations_.push_back(std::move(s)); }
    const std::vector<Station>& All() const { return stations_; }

    // A NAV receiver tuned to `mhz` with the course selector at `obsMag`, at a position, with
    // the magnetic variation there (east positive).
    NavReading Nav(double mhz, double obsMag, const Position& at, double variation) const;
    // An ADF tuned to `khz`, on an aircraft heading `trueHeading`.
    AdfReading Adf(double khz, const Position& at, double trueHeading) const;
    // The marker beacons of the ILS approaches: the outer, middle and inner marker 4.5 NM,
    // 3500 ft and 1000 ft before each ILS runway's threshold, each heard inside its cone.
    MarkerReading Markers(const Position& at) const;

  private:
    // The nearest station of the frequency that `accept` takes, within its range.
    template <typename Accept>
    const Station* Nearest(double freq, const Position& at, Accept accept) const;

    std::vector<Station> stations_;
};

}  // namespace simserver
