#include "planning/NavDatabase.h"

#include <sys/stat.h>

#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "performance/clsAcft.h"
#include "planning/PlanningHost.h"
#include "planning/clsTrip.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "platform/win32/MessageLoop.h"
#include "platform/win32/Path.h"
#include "shell/modMain.h"

namespace planning {

namespace {

constexpr const char* kAptColumns =
    "Nr COUNTER, Name char(40), Id char(4), Rwy char(3), Len LONG, Hdg SINGLE, Lat SINGLE, Lon "
    "SINGLE, Var SINGLE, Freq char(7), ILSHdg SINGLE, Elev INT";

}  // namespace

std::string CreateTableStatement(const std::string& table) {
    std::string cols;
    if (table == "Airports" || table == "Runways")
        cols = kAptColumns;
    else if (table == "Navaids")
        cols =
            "Nr COUNTER, Name char(40), Id char(4), Type char(11), Lat SINGLE, Lon SINGLE, Var "
            "SINGLE, Elev INT, Freq char(7), Range INT";
    else if (table == "Fixes")
        cols = "Nr COUNTER, Id char(5), Name char(5), Lat SINGLE, Lon SINGLE";
    else if (table == "Routes")
        cols = "Nr COUNTER, Id char(5), Pos char(3), FixId char(5), Lat SINGLE, Lon SINGLE";
    return "CREATE TABLE " + table + " (" + cols + ", PRIMARY KEY (Nr))";
}

const std::vector<std::string>& CreateIndexStatements() {
    static const std::vector<std::string> s = {
        "CREATE INDEX IdNdx ON Airports(Id)",
        "CREATE INDEX LatNdx ON Airports(Lat)",
        "CREATE INDEX IdNdx ON Runways(Id)",
        "CREATE INDEX LatNdx ON Runways(Lat)",
        "CREATE INDEX NameNdx ON Runways(Name)",
        "CREATE INDEX IdNdx ON Navaids(Id)",
        "CREATE INDEX LatNdx ON Navaids(Lat)",
        "CREATE INDEX NameNdx ON Navaids(Name)",
        "CREATE INDEX DblNdx ON Navaids(Id,Name,Lat,Lon,Type)",
        "CREATE INDEX IdNdx ON Fixes(Id)",
        "CREATE INDEX LatNdx ON Fixes(Lat)",
        "CREATE INDEX NameNdx ON Fixes(Name)",
        "CREATE INDEX DblNdx ON Fixes(Id,Name,Lat,Lon)",
        "CREATE INDEX IdNdx ON Routes(Id)",
        "CREATE INDEX FixNdx ON Routes(FixId)",
    };
    return s;
}

const std::vector<std::string>& DropIndexStatements() {
    static const std::vector<std::string> s = {
        "DROP INDEX IdNdx ON Airports",  "DROP INDEX LatNdx ON Airports",
        "DROP INDEX IdNdx ON Navaids",   "DROP INDEX LatNdx ON Navaids",
        "DROP INDEX NameNdx ON Navaids", "DROP INDEX DblNdx ON Navaids",
        "DROP INDEX IdNdx ON Fixes",     "DROP INDEX LatNdx ON Fixes",
        "DROP INDEX NameNdx ON Fixes",   "DROP INDEX DblNdx ON Fixes",
    };
    return s;
}

void CreateUpdNavaidsTable(dao::Database& db) {
    db.Execute(CreateTableStatement("Navaids"));
}
void CreateUpdAirportsTable(dao::Database& db) {
    db.Execute(CreateTableStatement("Airports"));
}
void CreateUpdRunwaysTable(dao::Database& db) {
    db.Execute(CreateTableStatement("Runways"));
}
void CreateUpdFixesTable(dao::Database& db) {
    db.Execute(CreateTableStatement("Fixes"));
}
void CreateUpdRteTable(dao::Database& db) {
    db.Execute(CreateTableStatement("Routes"));
}

void CreateIndexes(dao::Database& db) {
    for (const std::string& s : CreateIndexStatements()) {
        try {
            db.Execute(s);
        } catch (const dao::DaoError&) {
            // An index that exists already, or a missing table: the next one is built anyway.
        }
    }
}

void DropIndexes(dao::Database& db) {
    for (const std::string& s : DropIndexStatements()) db.Execute(s);
}

void WriteDbVersion(dao::Database& db) {
    auto rs = db.OpenRecordset("Props", dao::RecordsetType::Table);
    if (!rs->Eof()) rs->Delete();
    rs->AddNew();
    rs->SetField("Version", std::string(kDbVersion));
    rs->Update();
    rs->Close();
}

bool DatabaseVersionAccepted(dao::Database& db) {
    auto rs = db.OpenRecordset("Props", dao::RecordsetType::Table);
    if (rs->Eof()) return false;
    vb::Variant v = rs->Fields("Version");
    if (v.IsNull()) return false;
    const std::string text = v.ToString();
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    return text[0] - '0' == kProgramMajorVersion;
}

void CreateWorldAndProps(dao::Database& db) {
    db.Execute(
        "CREATE TABLE World (Nr COUNTER, Id char(5), Name char(40), Lat SINGLE, Lon SINGLE, Var "
        "SINGLE, Elev INT, Range INT, PRIMARY KEY (Nr))");
    // The import looks World up by ident and box for every navaid and runway.
    db.Execute("CREATE INDEX IdLatNdx ON World(Id,Lat)");
    db.Execute("CREATE INDEX LatNdx ON World(Lat)");
    db.Execute("CREATE TABLE Props (Version char(10))");
}

namespace {

// A file shorter than its own header says: cut off while it was copied or written. SQLite
// may open it and read the first pages; the rest fails query by query.
std::string CutShort(const std::string& path) {
    // Read through SQLite: a descriptor of our own, closed again, would drop the locks this
    // process holds on the file.
    const std::optional<dao::FileHead> head = dao::ReadFileHead(path, 100);
    if (!head) return {};
    const auto* h = reinterpret_cast<const unsigned char*>(head->bytes.data());
    auto be32 = [&](int at) {
        return static_cast<uint64_t>(h[at]) << 24 | static_cast<uint64_t>(h[at + 1]) << 16 |
               static_cast<uint64_t>(h[at + 2]) << 8 | h[at + 3];
    };
    const uint64_t pageSize = h[16] == 0 && h[17] == 1 ? 65536 : (h[16] << 8 | h[17]);
    // The page count in the header holds only while its change counter matches.
    if (be32(24) != be32(92) || be32(28) == 0) return {};
    const uint64_t expected = be32(28) * pageSize;
    const uint64_t size = head->size;
    if (size >= expected) return {};
    return "it is cut short (" + std::to_string(size) + " of " + std::to_string(expected) +
           " bytes)";
}

std::string MissingTable(dao::Database& db, std::initializer_list<const char*> tables) {
    if (std::string cut = CutShort(db.Name()); !cut.empty()) return cut;
    try {
        for (const char* t : tables)
            if (!db.TableExists(t)) return std::string("it has no table ") + t;
    } catch (const vb::Error& e) {
        return e.Description();
    }
    return {};
}

}  // namespace

std::string NavDatabaseFault(dao::Database& db) {
    std::string fault =
        MissingTable(db, {"Navaids", "Airports", "Runways", "Fixes", "Routes", "Props"});
    return fault.empty() ? NavDatabaseCheckFault(db.Name()) : fault;
}

std::string MapDatabaseFault(dao::Database& db) {
    std::string fault = MissingTable(db, {"Navaids", "Fixes", "Airports"});
    return fault.empty() ? NavDatabaseCheckFault(db.Name()) : fault;
}

namespace {

// A file as it lies on the disk: another file renamed over it, or a write into it, changes it.
struct FileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = -1, mtime = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
    struct stat st {};
    FileStamp s;
    if (::stat(path.c_str(), &st) != 0) return s;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<long long>(st.st_size);
    s.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return s;
}

// The page check of the navigation database the program opened: a file damaged in its middle
// opens and answers the first queries, and fails only at the pages it reaches, perhaps never
// at those the plan reads. SQLite's quick_check of a world-size file takes a tenth of a second
// or more (more from a cold disk), so it runs on a thread of its own, which nothing ever waits
// for but a caller that asks to (a child forked meanwhile has no such thread); its finding
// holds for the file it checked.
struct CheckOutcome {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::string fault;
};

struct PageCheck {
    std::string path;
    FileStamp stamp;
    std::shared_ptr<CheckOutcome> outcome;
};

PageCheck& Check() {
    static PageCheck check;
    return check;
}

constexpr long long kInlineCheckBytes = 4 << 20;

std::string CheckPages(const std::string& path) {
    try {
        auto db = dao::Database::Open(path, {.readOnly = true, .oneThread = true});
        const std::string finding = db->QuickCheck();
        return finding.empty()
                   ? std::string()
                   : "it is damaged inside (SQLite's check of its pages finds: " + finding + ")";
    } catch (const vb::Error& e) {
        return e.Description();
    }
}

}  // namespace

void StartNavDatabaseCheck(const std::string& path) {
    PageCheck& c = Check();
    const FileStamp now = StampOf(path);
    if (c.path == path && c.stamp == now && c.outcome) return;
    c.path = path;
    c.stamp = now;
    c.outcome = std::make_shared<CheckOutcome>();
    // A small file is checked at once (a millisecond a megabyte); only a large one is worth a
    // thread, which a process that forks without exec (the tests' second program) is better
    // without.
    if (now.size >= 0 && now.size < kInlineCheckBytes) {
        c.outcome->fault = CheckPages(path);
        c.outcome->done = true;
        return;
    }
    std::thread([outcome = c.outcome, path] {
        std::string fault = CheckPages(path);
        std::lock_guard lock(outcome->mutex);
        outcome->fault = std::move(fault);
        outcome->done = true;
        outcome->ended.notify_all();
    }).detach();
    // The finding is taken on the interface thread: by the map's next cycle, the planner's next
    // look-up, or this timer, whichever comes first, so that a panel without a map says it too.
    win32::Loop().SetTimer(&c, 1, 250, [outcome = c.outcome] {
        {
            std::lock_guard lock(outcome->mutex);
            if (!outcome->done) return;
        }
        win32::Loop().KillTimer(&Check(), 1);
        (void)NavDatabase();
    });
}

std::string NavDatabaseCheckFault(const std::string& path, bool wait) {
    PageCheck& c = Check();
    if (c.path != path || !c.outcome) return {};
    std::string fault;
    {
        std::unique_lock lock(c.outcome->mutex);
        if (wait) c.outcome->ended.wait(lock, [&] { return c.outcome->done; });
        if (!c.outcome->done || c.outcome->fault.empty()) return {};
        fault = c.outcome->fault;
    }
    return StampOf(path) == c.stamp ? fault : std::string();
}

std::string LockRefusalText(const std::string& opened, const std::string& shown) {
    const int error = opened.empty() ? 0 : dao::LockRefusal(opened);
    if (error == 0) return {};
    return modMain::NoFileLocksText(shown, error) +
           "; the file itself may well be sound, and nothing is gained by building it again";
}

namespace {

// A cause as the middle of a sentence: the database's own words end with a full stop of their
// own ("... query 'Navaids'."), which the sentence around them must not double.
std::string Cause(std::string fault) {
    while (!fault.empty() && (fault.back() == '.' || fault.back() == ' ')) fault.pop_back();
    return fault;
}

std::string& LastNavRefusal() {
    static std::string refusal;
    return refusal;
}

}  // namespace

std::string NavDatabaseNotOpenText() {
    const std::string& why = LastNavRefusal();
    return why.empty() ? "The navigation database is not open." : why;
}

std::string DamagedNavDatabaseText(const std::string& path, const std::string& fault) {
    if (std::string locks = LockRefusalText(path, path); !locks.empty())
        return "The navigation database " + locks + ".";
    return "The navigation database " + path + " cannot be used: " + Cause(fault) +
           ". Run Update AIRAC in the Flightplan menu (or navdb import) to build it again; until "
           "then the maps show no navigation data and the FMS finds no waypoints.";
}

std::shared_ptr<dao::Database> OpenNavDatabaseChecked(const std::string& path,
                                                      dao::OpenOptions options,
                                                      std::string& refusal) {
    std::shared_ptr<dao::Database> db;
    // A cut file is told as such before SQLite trips over its missing pages.
    std::string fault = CutShort(path);
    if (fault.empty()) {
        try {
            db = dao::Database::Open(path, options);
            // Done at once for a small file, which is then refused here as any other damage.
            StartNavDatabaseCheck(path);
            fault = NavDatabaseFault(*db);
        } catch (const vb::Error& e) {
            fault = e.Description();
        }
    }
    LastNavRefusal().clear();
    if (fault.empty()) return db;
    if (db) db->Close();
    refusal = DamagedNavDatabaseText(path, fault);
    LastNavRefusal() = refusal;
    return nullptr;
}

namespace {

struct ToldDamage {
    std::string path, text;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
};

ToldDamage& Told() {
    static ToldDamage told;
    return told;
}

ToldDamage DamageOf(const std::string& path, const std::string& text) {
    std::error_code ec;
    ToldDamage d{path, text, std::filesystem::file_size(path, ec), {}};
    d.time = std::filesystem::last_write_time(path, ec);
    return d;
}

}  // namespace

void NoteDamageTold(const std::string& path, const std::string& text) {
    Told() = DamageOf(path, text);
}

bool DamageTold(const std::string& path, const std::string& text) {
    const ToldDamage now = DamageOf(path, text);
    const ToldDamage& told = Told();
    return told.path == now.path && told.text == now.text && told.size == now.size &&
           told.time == now.time;
}

std::string TempDatabaseFault(dao::Database& db) {
    return MissingTable(db, {"Waypoints", "PerfData", "Runways"});
}

std::string DamagedTempDatabaseText(const std::string& path, const std::string& fault) {
    return "The FMC master's planning database " + path + " cannot be read: " + Cause(fault) +
           ". The displays show no route until the master writes it again (check the master's "
           "share).";
}

namespace {
uint32_t& Generation() {
    static uint32_t n = 0;
    return n;
}
}  // namespace

uint32_t NavDatabaseGeneration() {
    return Generation();
}

void NavDatabaseReplaced() {
    ++Generation();
}

void CreateTempTables(dao::Database& db) {
    dao::Transaction t(db);
    db.Execute(
        "CREATE TABLE Waypoints (id char(5), name char(40), Freq SINGLE, var SINGLE, Type "
        "char(11), Color LONG DEFAULT 0, Lat SINGLE, Lon SINGLE, Hdg DOUBLE, lgt DOUBLE, Nr SHORT, "
        "LinkTo SHORT, IsMod YESNO DEFAULT 0, IsDisc YESNO DEFAULT 0)");
    db.Execute(
        "CREATE TABLE PerfData (ClimbN1 SINGLE, MaxCruiseAlt LONG, CruiseAlt LONG, CruiseIAS "
        "SHORT, FuelReserve SINGLE, TripFuel SINGLE, ZeroFuelWeight SINGLE, LandingWeight SINGLE, "
        "TakeoffWeight SINGLE, TakeoffN1 SINGLE, Velocity1 SHORT, Velocity2 SHORT, VelocityR "
        "SHORT, VelocityRef SHORT, vft0 SHORT, vft1 SHORT, vft2 SHORT, vft5 SHORT, vft10 SHORT, "
        "vft15 SHORT, VGD SHORT, FMCspeed SHORT, apias0 SHORT, apias1 SHORT, apias2 SHORT, fias "
        "SHORT, ClimbMach SINGLE, DescentMach SINGLE)");
    db.Execute(
        "CREATE TABLE Runways (id char(5), name char(40), rwy char(3), Lat SINGLE, Lon SINGLE, var "
        "SHORT, Hdg SHORT, Elev SHORT, Len SHORT, IsDisc YESNO DEFAULT 0, IsMod YESNO DEFAULT 0)");
    db.Execute("CREATE TABLE FMCMsg (Id LONG, msg char(24))");
    auto rs = db.OpenRecordset("FMCMsg", dao::RecordsetType::Table);
    for (const FmcMessage& m : FmcMessages()) {
        rs->AddNew();
        rs->SetField("Id", m.Id);
        rs->SetField("msg", std::string(m.msg));
        rs->Update();
    }
    t.Commit();
}

const std::vector<FmcMessage>& FmcMessages() {
    // Our own texts, at most 24 characters: one CDU scratchpad line.
    static const std::vector<FmcMessage> m = {
        {1, "VERIFY TAKEOFF SPEEDS"},
        {2, "TAKEOFF SPEEDS DELETED"},
        {3, "CHECK ALT TARGET"},
        {4, "UNABLE CRZ ALT"},
        {5, "DRAG REQUIRED"},
        {6, "VERIFY POSITION"},
        {7, "INSUFFICIENT FUEL"},
        {8, "ROUTE DISCONTINUITY"},
        {9, "NOT IN DATA BASE"},
        {10, "INVALID ENTRY"},
        {11, "NOT ON INTERCEPT HEADING"},
        {12, "RESET MCP ALT"},
        {13, "END OF ROUTE"},
        {14, "CYCLE IRS OFF-NAV"},
        {15, "SELECT ACTIVE WPT/LEG"},
        {16, "DES PATH UNACHIEVABLE"},
        {17, "VERIFY RNP"},
        {18, "FMC DATA LOADED"},
    };
    return m;
}

std::string BoxQuery(const std::string& table) {
    // The rows are picked out in the covering box index (BoxNdx on Lat, Lon, which the import
    // builds), then read by row number: table order, and no row outside the box is read.
    return "SELECT * FROM " + table + " WHERE rowid IN (SELECT rowid FROM " + table +
           " WHERE lat >= ? AND lat < ? AND lon >= ? AND lon < ?) ORDER BY rowid";
}

std::vector<std::pair<float, float>> LongitudeSpans(float minLon, float maxLon) {
    // The east edge is taken a little beyond 180 so that a row on the meridian itself is in.
    if (maxLon - minLon >= 360) return {{-180.0f, 180.001f}};
    if (minLon < -180) return {{minLon + 360, 180.001f}, {-180.0f, maxLon}};
    if (maxLon > 180) return {{minLon, 180.001f}, {-180.0f, maxLon - 360}};
    return {{minLon, maxLon}};
}

std::string NavDatabasePath() {
    return win32::Path::Native(win32::App::Path() + "\\FMS\\db\\brantec.mdb");
}

std::string TempDatabasePath() {
    // A panel that is not the master reads this PC's copy: a file call on the share itself
    // could wait for as long as the share's server does.
    if (Panel().HasMaster && !Panel().IsMaster) return Panel().MasterTempCopy;
    return win32::Path::Native(Panel().Share() + "db\\temp.mdb");
}

namespace {

// The planner's handle follows the file at its path, as the map's does: one that another file
// was renamed over (an import from outside, navdb import), or that the page check found
// damaged, is let go of (record sets still open on it read on); a file that could not serve is
// tried again once it has changed. What cannot serve is said once, in the log and the status
// bar, with what to do.
struct Followed {
    std::string path;
    dao::OpenOptions options;
    FileStamp stamp;  // of a file let go of that could not serve
};

int& Holds() {
    static int holds = 0;
    return holds;
}

void FollowNavFile(std::shared_ptr<dao::Database>& db) {
    if (Holds() > 0) return;
    static Followed left;
    // The handle let go of last lives on until the next is: a caller inside a calculation may
    // hold it by reference across a look-up that lets go of it.
    static std::shared_ptr<dao::Database> retired;
    std::string refusal, path;
    // A handle set by the planner's set-up takes the place of one let go of.
    if (db && !left.path.empty()) left.path.clear();
    if (db && db->IsOpen()) {
        if (db->InTransaction()) return;
        std::string fault = NavDatabaseCheckFault(db->Name());
        // What every look-up pays: a look at the file's identity, nothing more.
        if (fault.empty() && !db->FileReplaced()) return;
        path = db->Name();
        const dao::OpenOptions options{.readOnly = db->ReadOnly()};
        retired = std::move(db);
        std::error_code ec;
        if (!fault.empty()) {
            refusal = DamagedNavDatabaseText(path, fault);
        } else if (std::filesystem::is_regular_file(path, ec)) {
            db = OpenNavDatabaseChecked(path, options, refusal);
        } else {
            refusal = DamagedNavDatabaseText(path, kFileGoneText);
        }
        left = {db ? std::string() : path, options, StampOf(path)};
    } else if (!db && !left.path.empty()) {
        const FileStamp now = StampOf(left.path);
        if (now == left.stamp || now.size < 0) return;
        path = left.path;
        db = OpenNavDatabaseChecked(path, left.options, refusal);
        left.stamp = now;
        if (db) left.path.clear();
    } else {
        return;
    }
    if (refusal.empty() || DamageTold(path, refusal)) return;
    NoteDamageTold(path, refusal);
    Log(refusal);
    StatusText(2, refusal);
}

}  // namespace

std::shared_ptr<dao::Database>& NavDatabase() {
    static std::shared_ptr<dao::Database> db;
    FollowNavFile(db);
    return db;
}

NavFileHold::NavFileHold() {
    (void)NavDatabase();
    ++Holds();
}

NavFileHold::~NavFileHold() {
    --Holds();
}

std::shared_ptr<dao::Database>& TempDatabase() {
    static std::shared_ptr<dao::Database> db;
    return db;
}

bool FollowTempFile(std::shared_ptr<dao::Database>& handle, const std::string& nativePath) {
    if (handle && handle->IsOpen()) {
        if (handle->InTransaction() || !handle->FileReplaced()) return true;
    }
    if (handle) handle->Close();
    handle.reset();
    std::error_code ec;
    if (nativePath.empty() || !std::filesystem::is_regular_file(nativePath, ec)) return false;
    handle = dao::Database::Open(nativePath);
    return true;
}

void FollowTempDatabase() {
    const std::string path = TempDatabasePath();
    try {
        // Nothing is known of the master until its share has been looked at.
        if (Panel().HasMaster && !Panel().IsMaster && !Panel().MasterRunning) return;
        // The file a stopped master left behind is none of its data.
        if (Panel().MasterRunning == false) {
            if (TempDatabase() && !TempDatabase()->InTransaction()) {
                TempDatabase()->Close();
                TempDatabase().reset();
            }
            return;
        }
        // Whether the master's data are there is the panel's to say, as a view of what it
        // follows (fms::FollowMaster).
        (void)FollowTempFile(TempDatabase(), path);
    } catch (const dao::DaoError&) {
        // Reported by the map, which reads the same file; the planner tries again later.
        TempDatabase().reset();
    }
}

std::string MasterDataText(const std::string& path) {
    return "The FMC master's data are not there yet (" + path + "): no route until they are";
}

void NoteMasterData(bool there, const std::string& path) {
    bool& missing = Panel().MasterDataMissing;
    if (there) {
        // The word is over once the data are there: it leaves the status bar where it shows.
        if (missing) ClearStatusText(2, MasterDataText(path));
        missing = false;
        return;
    }
    if (missing) return;
    missing = true;
    const std::string text = MasterDataText(path);
    Log(text);
    StatusText(2, text);
}

}  // namespace planning

// --- clsNav -----------------------------------------------------------------------------------

clsNav::clsNav()
    : clsNav(planning::NavDatabasePath(),
             planning::Panel().HasMaster ? planning::TempDatabasePath() : std::string()) {}

clsNav::clsNav(const std::string& navPath, const std::string& tempPath) {
    nav_ = dao::Database::Open(navPath);
    if (!tempPath.empty()) temp_ = dao::Database::Open(tempPath);
}

clsNav::clsNav(std::shared_ptr<dao::Database> nav, std::shared_ptr<dao::Database> temp)
    : nav_(std::move(nav)), temp_(std::move(temp)) {}

dao::Database& clsNav::Nav() {
    if (!nav_) throw vb::Error(vb::err::ObjectVariableNotSet, planning::NavDatabaseNotOpenText());
    return *nav_;
}

clsNav::~clsNav() {
    if (nav_) nav_->Close();
    if (temp_) temp_->Close();
}

void clsNav::SetMapLatitude(float v) {
    lat_ = v;
    cosMid_ = static_cast<float>(std::cos(v * 3.14159265358979 / 180.0));
}

void clsNav::SetMapRadius(float r) {
    radius_ = r;
    minLat_ = lat_ - r;
    maxLat_ = lat_ + r;
    minLon_ = lon_ - r / cosMid_;
    maxLon_ = lon_ + r / cosMid_;
}

bool clsNav::GetMapElements(const std::string& table, std::unique_ptr<dao::Recordset>& rs,
                            int32_t& count) {
    // The table name goes into the statement: only the three map tables are taken.
    if (table != "Navaids" && table != "Fixes" && table != "Airports")
        throw vb::Error(vb::err::InvalidProcedureCall, "No map table: " + table);
    // The bounds are bound as the floats they are, so a position on an edge compares exactly.
    rs = Nav().OpenRecordset(planning::BoxQuery(table), dao::RecordsetType::Snapshot,
                             {minLat_, maxLat_, minLon_, maxLon_});
    if (rs->Eof()) return false;
    rs->MoveLast();
    rs->MoveFirst();
    count = rs->RecordCount();
    return true;
}

namespace {

dao::Database& TempHandle(dao::Database* temp) {
    if (!temp)
        throw vb::Error(vb::err::ObjectVariableNotSet, "No temporary database: no FMC master.");
    return *temp;
}

}  // namespace

bool clsNav::GetProfElements(const std::string& table, std::unique_ptr<dao::Recordset>& rs,
                             int32_t& count) {
    if (table != "Waypoints" && table != "Runways" && table != "PerfData" && table != "FMCMsg")
        throw vb::Error(vb::err::InvalidProcedureCall, "No planning table: " + table);
    rs = TempHandle(temp_.get())
             .OpenRecordset("SELECT * FROM " + table, dao::RecordsetType::Snapshot);
    if (rs->Eof()) return false;
    rs->MoveLast();
    rs->MoveFirst();
    count = rs->RecordCount();
    return true;
}

bool clsNav::GetTripElements() {
    return planning::ReadTripAirports(TempHandle(temp_.get()));
}

bool clsNav::HasTripElements() {
    return !TempHandle(temp_.get())
                .OpenRecordset("SELECT * FROM Runways", dao::RecordsetType::Snapshot)
                ->Eof();
}

void planning::AirportRow::PutInto(clsApt& a) const {
    a.AptIcao = id;
    a.AptName = name;
    a.RwNr = rwy;
    a.rwlat = lat;
    a.rwlon = lon;
    a.AptVar = var;
    a.RwAzim = hdg;
    a.RwElev = elev;
    a.RwLgt = len;
    a.IsDisc = isDisc;
    a.IsMod = isMod;
}

std::vector<planning::AirportRow> planning::ReadAirportRows(dao::Database& temp) {
    auto rs = temp.OpenRecordset("SELECT * FROM Runways", dao::RecordsetType::Snapshot);
    std::vector<AirportRow> rows;
    for (; !rs->Eof() && rows.size() < 3; rs->MoveNext()) {
        AirportRow& r = rows.emplace_back();
        r.id = rs->Fields("id").ToString();
        r.name = rs->Fields("name").ToString();
        r.rwy = rs->Fields("rwy").ToString();
        r.lat = rs->Fields("Lat").ToSingle();
        r.lon = rs->Fields("Lon").ToSingle();
        r.var = static_cast<int16_t>(rs->Fields("var").ToInteger());
        r.hdg = static_cast<int16_t>(rs->Fields("Hdg").ToInteger());
        r.elev = static_cast<int16_t>(rs->Fields("Elev").ToInteger());
        r.len = static_cast<int16_t>(rs->Fields("Len").ToInteger());
        r.isDisc = rs->Fields("IsDisc").ToBool();
        r.isMod = rs->Fields("IsMod").ToBool();
    }
    return rows;
}

bool planning::NameTheTripsAirports(const std::vector<AirportRow>& rows) {
    if (rows.size() < 2) return false;
    for (size_t i = 0; i < 2; ++i) {
        const std::string id = vb::Trim(rows[i].id);
        if (id.empty() || id == clsApt::kUnnamedIcao) return false;
    }
    return true;
}

void planning::PutIntoTrip(const std::vector<AirportRow>& rows) {
    clsTrip& trip = planning::Trip();
    clsApt* apts[] = {&trip.dep(), &trip.Des(), &trip.ALT()};
    for (size_t i = 0; i < rows.size() && i < 3; ++i) rows[i].PutInto(*apts[i]);
}

bool planning::ReadTripAirports(dao::Database& temp) {
    const std::vector<AirportRow> rows = ReadAirportRows(temp);
    if (rows.empty()) return false;
    PutIntoTrip(rows);
    return true;
}

bool planning::ReadAircraftRow(dao::Database& temp) {
    auto rs = temp.OpenRecordset("PerfData", dao::RecordsetType::Snapshot);
    if (rs->Eof()) return false;
    clsAcft& acft = planning::Trip().Acft();
    acft.ClimbN1 = rs->Fields("ClimbN1").ToSingle();
    acft.TakeoffN1 = rs->Fields("TakeoffN1").ToSingle();
    acft.VelocityFmc = rs->Fields("FMCspeed").ToInteger();
    acft.SetVelocityRef(rs->Fields("VelocityRef").ToInteger());
    return true;
}

bool clsNav::ReadPerformanceData(std::unique_ptr<dao::Recordset>& rs, int16_t& count) {
    rs = TempHandle(temp_.get())
             .OpenRecordset("SELECT * FROM PerfData", dao::RecordsetType::Snapshot);
    if (!rs->Eof()) {
        rs->MoveLast();
        rs->MoveFirst();
        count = static_cast<int16_t>(rs->RecordCount());
    }
    return false;
}

bool clsNav::GetActiveWpt(int32_t& index) {
    auto rs = TempHandle(temp_.get())
                  .OpenRecordset("SELECT * FROM Waypoints", dao::RecordsetType::Snapshot);
    if (rs->Eof()) return false;
    // Profile rows hold "PRF" and four blanks: the test ignores the blanks.
    rs->MoveNext();
    while (!rs->Eof() && vb::Trim(rs->Fields("Type").ToString()) != "PRF") rs->MoveNext();
    index = 0;
    return false;
}
