#pragma once

// The navigation database (brantec.mdb) and the temporary planning database (temp.mdb): their
// schema, the index and version members, the program-wide handles and the map object clsNav.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/Dao.h"

class clsApt;

namespace planning {

// --- brantec.mdb ------------------------------------------------------------------------------

// The five tables the AIRAC import rebuilds, in import order.
inline constexpr std::array<const char*, 5> kNavTables = {"Navaids", "Airports", "Runways", "Fixes",
                                                          "Routes"};
// "CREATE TABLE <name> (... , PRIMARY KEY (Nr))" of one of the five tables.
std::string CreateTableStatement(const std::string& table);
// The fifteen index statements in their order, and the ten drops.
const std::vector<std::string>& CreateIndexStatements();
const std::vector<std::string>& DropIndexStatements();

void CreateUpdNavaidsTable(dao::Database& db);
void CreateUpdAirportsTable(dao::Database& db);
void CreateUpdRunwaysTable(dao::Database& db);
void CreateUpdFixesTable(dao::Database& db);
void CreateUpdRteTable(dao::Database& db);
// Runs the fifteen statements, ignoring each failure.
void CreateIndexes(dao::Database& db);
// Runs the ten drops; the first failure is raised and the rest not run.
void DropIndexes(dao::Database& db);
// Props: delete the first record if any, add Version "8.1".
void WriteDbVersion(dao::Database& db);
inline constexpr const char* kDbVersion = "8.1";
inline constexpr int kProgramMajorVersion = 8;

// The version rule: Props holds a record whose Version is not Null and whose first character,
// taken as a number, is 8. A Props without a record, or a Version not starting with a digit, is
// a conflict too.
bool DatabaseVersionAccepted(dao::Database& db);

// The World and Props tables a delivered file carries (for the tools that make one).
void CreateWorldAndProps(dao::Database& db);

// Why a navigation database cannot serve the planner, empty when it can: a table it lacks (a
// zero-length file opens as a database without any) or what reading it raised. The maps need
// only their three tables.
std::string NavDatabaseFault(dao::Database& db);
std::string MapDatabaseFault(dao::Database& db);
// The page check (SQLite's quick_check) of a navigation database file, on a thread of its own:
// started when the planner or the map opens the file (again only once the file has changed),
// and its finding, "" while it runs (unless waited for), when the file is sound, or when the
// file is no longer the one checked. The faults above include it.
void StartNavDatabaseCheck(const std::string& path);
std::string NavDatabaseCheckFault(const std::string& path, bool wait = false);
// Why a database that was open cannot serve when its file is no longer there.
inline constexpr const char* kFileGoneText = "it is gone (the file was moved away or deleted)";
// What the user is told of a navigation database that cannot serve: the file, the fault and
// what to do about it; of one whose mount refuses its lock (the file is sound), that.
std::string DamagedNavDatabaseText(const std::string& path, const std::string& fault);
// What is said of a database file (opened at this PC's path, named as shown) that could not
// be used because the mount it lies on carries no file locks; empty when that is not why.
std::string LockRefusalText(const std::string& opened, const std::string& shown);
// Why the navigation database is not open: what the planner's last open of it said, else "The
// navigation database is not open.".
std::string NavDatabaseNotOpenText();
// The planner and the displays read the same files: a damage one of them has told the user of
// (this text for this file) is not told again by the other while the file stays as it was.
void NoteDamageTold(const std::string& path, const std::string& text);
bool DamageTold(const std::string& path, const std::string& text);
// The planner's open of the navigation database: the handle, or null and that text when the
// file cannot be opened or cannot serve (the version is checked apart, after it).
std::shared_ptr<dao::Database> OpenNavDatabaseChecked(const std::string& path,
                                                      dao::OpenOptions options,
                                                      std::string& refusal);
// What the planner says of a database whose version is not this program's.
inline constexpr const char* kVersionConflictText =
    "Database version conflict\r\nPlease update your database from AIRAC";
// The same for the temporary planning database of the FMC master's share (Waypoints, PerfData
// and Runways are what the displays read).
std::string TempDatabaseFault(dao::Database& db);
std::string DamagedTempDatabaseText(const std::string& path, const std::string& fault);
// Counts the navigation databases the import has put in place during this run: a holder of its
// own handle on the file opens it again when the count has moved on.
uint32_t NavDatabaseGeneration();
// The import has put a new file in place.
void NavDatabaseReplaced();

// --- temp.mdb ---------------------------------------------------------------------------------

// The template's four tables (empty.mdb) and its message texts.
void CreateTempTables(dao::Database& db);
struct FmcMessage {
    int32_t Id;
    const char* msg;
};
const std::vector<FmcMessage>& FmcMessages();

// --- Handles ----------------------------------------------------------------------------------

// The box query of a map table: lat and lon bounds bound as floats, lower in, upper out.
std::string BoxQuery(const std::string& table);
// The longitude spans a box from minLon to maxLon asks for: itself, or, when it runs over the
// 180-degree meridian (a bound beyond -180 or 180), its two halves on either side of it; the
// whole circle when it is 360 degrees wide or more.
std::vector<std::pair<float, float>> LongitudeSpans(float minLon, float maxLon);

// App.Path + "\FMS\db\brantec.mdb" as a native path.
std::string NavDatabasePath();
// <FMC share>db\temp.mdb as a native path; on a panel that is not the master, this PC's copy
// of it (empty while there is none).
std::string TempDatabasePath();

// The planner's handles, opened by ConfigFms; null until then. The navigation handle follows
// its file: replaced under it, it is opened again on the new one; found damaged by the page
// check, it is let go of (null) until the file changes.
std::shared_ptr<dao::Database>& NavDatabase();
std::shared_ptr<dao::Database>& TempDatabase();

// While one lives the navigation handle is not looked at again (neither followed nor let go
// of): a calculation reads one file from its start to its end, and its hundred look-ups spare
// a look at the file each. The handle is looked at once when the first hold is made.
class NavFileHold {
  public:
    NavFileHold();
    ~NavFileHold();
    NavFileHold(const NavFileHold&) = delete;
    NavFileHold& operator=(const NavFileHold&) = delete;
};

// The FMC master's temporary database is its own: its start replaces the file with a new one,
// and its exit removes it. A handle of another panel follows the file at the path: opened
// again when the file was replaced, closed (null) while there is none. A handle inside a
// transaction is left alone. True when a handle is open afterwards; a file that cannot be
// opened raises.
bool FollowTempFile(std::shared_ptr<dao::Database>& handle, const std::string& nativePath);
// The planner's handle on a panel that is not the master, after the file at TempDatabasePath().
void FollowTempDatabase();
// A Runways row of a temporary database: what it says of one of the trip's airports (the
// departure, the destination, the alternate, in that order), put over that airport's own.
struct AirportRow {
    std::string id, name, rwy;
    float lat = 0, lon = 0;
    int16_t var = 0, hdg = 0, elev = 0, len = 0;
    bool isDisc = false, isMod = false;
    void PutInto(clsApt& airport) const;
};
// The rows, at most the trip's three; none when the table is empty.
std::vector<AirportRow> ReadAirportRows(dao::Database& temp);
// The rows name the departure and the destination: not empty, nor the name an airport holds
// before one is set (which a trip without airports writes).
bool NameTheTripsAirports(const std::vector<AirportRow>& rows);
// The rows over the trip's departure, destination and alternate, in that order.
void PutIntoTrip(const std::vector<AirportRow>& rows);
// The trip's departure, destination and alternate airports (planning::Trip()) from the
// Runways rows of a temporary database; false when it has none.
bool ReadTripAirports(dao::Database& temp);
// The aircraft's values the PerfData row of a temporary database holds (its N1 figures, FMC
// speed and reference speed: what the master's pages show of its aircraft before a route
// gives others) into planning::Trip().Acft(); false when it has no row.
bool ReadAircraftRow(dao::Database& temp);
// The word that the FMC master's data (its temporary database, at the path) are not there yet.
std::string MasterDataText(const std::string& path);
// On the master itself (its map): says once, in the log and the status bar, that its data are
// not there yet (there = false), and once more only after they were there again; once they are
// there, the word leaves the status bar where it still shows. A panel of another PC's master
// says it as a view of what it follows (fms::FollowMaster).
void NoteMasterData(bool there, const std::string& path);

}  // namespace planning

// The map object of the panel and of the AIRAC import: its own navigation handle and, with a
// master FMC share, a handle on the temporary database.
class clsNav {
  public:
    // Opens the program's brantec.mdb (and temp.mdb of the FMC share when there is a master);
    // errors go to the caller.
    clsNav();
    // Opens the given files (tests, the headless tool); an empty temp path opens none.
    clsNav(const std::string& navPath, const std::string& tempPath);
    // On handles opened already; either may be absent (a database that cannot serve), and the
    // members that read it cannot serve either.
    clsNav(std::shared_ptr<dao::Database> nav, std::shared_ptr<dao::Database> temp);
    ~clsNav();

    dao::Database& Nav();
    bool HasNav() const { return nav_ != nullptr; }
    dao::Database* Temp() { return temp_.get(); }
    // The temporary database after the file at the path (planning::FollowTempFile).
    bool FollowTemp(const std::string& nativePath) {
        return planning::FollowTempFile(temp_, nativePath);
    }
    // Leaves out a navigation database that cannot serve.
    void DropNav() {
        if (nav_) nav_->Close();
        nav_.reset();
    }
    // Leaves out a temporary database that cannot serve.
    void DropTemp() {
        if (temp_) temp_->Close();
        temp_.reset();
    }

    // The rows of Navaids, Fixes or Airports inside the box (lower bounds in, upper out); False
    // and count untouched when there is none. Any other table name is refused (error 5).
    bool GetMapElements(const std::string& table, std::unique_ptr<dao::Recordset>& rs,
                        int32_t& count);
    // Every row of a temporary-database table (Waypoints, Runways, PerfData, FMCMsg).
    bool GetProfElements(const std::string& table, std::unique_ptr<dao::Recordset>& rs,
                         int32_t& count);
    // The temporary Runways rows into the trip's departure, destination and alternate; rows
    // beyond those present leave their airport alone.
    bool GetTripElements();
    // Whether the temporary database holds a trip's Runways rows, the trip left as it is.
    bool HasTripElements();
    // Always False; callers go by count.
    bool ReadPerformanceData(std::unique_ptr<dao::Recordset>& rs, int16_t& count);
    // Index of the first "PRF" row after the first row of Waypoints; False always (the result
    // is the index), index untouched when the table is empty.
    bool GetActiveWpt(int32_t& index);

    float MapRadius() const { return radius_; }
    void SetMapRadius(float r);
    float ZoomFactor() const { return zoom_; }
    void SetZoomFactor(float z) { zoom_ = z; }
    float MapLatitude() const { return lat_; }
    void SetMapLatitude(float v);
    float MapLongitude() const { return lon_; }
    void SetMapLongitude(float v) { lon_ = v; }
    float MinLatitude() const { return minLat_; }
    float MaxLatitude() const { return maxLat_; }
    float MinLongitude() const { return minLon_; }
    float MaxLongitude() const { return maxLon_; }
    void SetMinLatitude(float v) { minLat_ = v; }
    void SetMaxLatitude(float v) { maxLat_ = v; }
    void SetMinLongitude(float v) { minLon_ = v; }
    void SetMaxLongitude(float v) { maxLon_ = v; }
    float CosMidLatitude() const { return cosMid_; }

  private:
    std::shared_ptr<dao::Database> nav_;
    std::shared_ptr<dao::Database> temp_;
    float cosMid_ = 1, radius_ = 0, lat_ = 0, lon_ = 0;
    float minLat_ = 0, maxLat_ = 0, minLon_ = 0, maxLon_ = 0, zoom_ = 0;
};
