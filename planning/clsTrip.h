#pragma once

// The trip: its name, airports, aircraft, planning values and route, and its .trp file.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "performance/clsAcft.h"
#include "planning/clsApt.h"

struct RouteEntry {
    std::string ID;
    std::string Via;
    std::string Name;
    std::string Type;
    float Lat = 0;
    float Lon = 0;
    int32_t Altitude = 0;
    bool IsDisc = false;
    bool IsMod = false;
};

class clsTrip {
  public:
    std::string name;
    int16_t NumOfWaypts = 0;
    clsApt& dep();
    clsApt& Des();
    clsApt& ALT();
    clsAcft& Acft();
    void SetDep(std::unique_ptr<clsApt> a) { dep_ = std::move(a); }
    void SetDes(std::unique_ptr<clsApt> a) { des_ = std::move(a); }
    void SetALT(std::unique_ptr<clsApt> a) { alt_ = std::move(a); }
    void SetAcft(std::unique_ptr<clsAcft> a) { acft_ = std::move(a); }

    // The getter appends ".mdb"; the setter drops the last four characters.
    std::string TrpDb() const { return db_ + ".mdb"; }
    void SetTrpDb(const std::string& v) { db_ = v.size() < 4 ? "" : v.substr(0, v.size() - 4); }
    const std::string& StoredDatabase() const { return db_; }

    int32_t ZeroFw = 0;
    int16_t AltFu = 0;
    // The runway extension fix's distance from the destination threshold, NM to a tenth.
    float FAFdx = 0;
    int32_t TransAltitude = 0;
    std::string FltRules;
    std::string FltDate;
    int16_t ToFlap = 0;
    int16_t LdFlap = 0;
    std::string WxType;
    std::string WxSeason;

    // Loads <FMC share>plan\<name>.trp. False when the name cannot be a file name (nothing is
    // read) or the file does not exist (read as a file of empty keys, as ever).
    bool Init(const std::string& tripName);
    // Stores the trip under the same rule: written to a temporary file beside it and renamed
    // over the old one, so a failed save keeps the old trip. False (and a message) on failure.
    bool Save(const std::string& tripName);

    void ReadTripSection(const std::string& file, const std::string& section);
    void WriteTripSection(const std::string& file, const std::string& section);
    // Reads the ten sections of an aircraft file into the trip's aircraft; errors reach the
    // caller.
    void LoadAircraftFile(const std::string& path);

    // <FMC share>plan\<name>.trp, or nullopt when the name holds a separator, a wildcard, a
    // character no file name may hold, "..", or more than 64 characters.
    static std::optional<std::string> TripPath(const std::string& tripName);
    // The same name in the folder the master's files are read from (Init reads it there).
    static std::optional<std::string> TripReadPath(const std::string& tripName);

  private:
    std::unique_ptr<clsApt> dep_, des_, alt_;
    std::unique_ptr<clsAcft> acft_;
    std::string db_;
};

namespace planning {

// The one trip of the run and its route (entries 1..upper bound; entry 0 is never used).
clsTrip& Trip();
void ResetTrip();
std::vector<RouteEntry>& TripWaypoints();

// A trip name from outside (a plan title, plan.cfg) made safe to become a file name: the
// characters \ / : * ? " < > | and control characters are dropped, ".." removed, cut to 64.
std::string SanitiseTripName(const std::string& name);

}  // namespace planning
