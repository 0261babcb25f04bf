// The navigation database file as SQLite keeps it: a journal beside it, damage inside it, an
// exit during its update, files beside it that are the user's, a full disk, a link and the
// file's mode. Each drives the real import into the real file.
#include <grp.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "platform/win32/ExitSignals.h"
#include "platform/win32/MessageLoop.h"
#include "tests/planning/PlanningFixture.h"
#include "tests/support/FolderSnapshot.h"

using namespace planning;

namespace {

const std::string kSource = (fs::path(SKYREND_SOURCE_DIR) / "data" / "Data").string();

// A child process runs the statements on the file and dies without closing it, as a program
// killed in the middle of its work does.
void DieWriting(const std::string& path, const char* sql) {
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

// Leaves a hot journal beside a database, as a program killed in the middle of a write does:
// a child rewrites a table of many pages with a cache too small to hold them, so that changed
// pages reach the file before the commit, and dies without committing.
void KillAWriterOf(const std::string& path) {
    {
        auto db = dao::Database::Open(path);
        db->Execute("CREATE TABLE Filler (x BLOB)");
        dao::Transaction t(*db);
        for (int i = 0; i < 400; ++i)
            db->Execute("INSERT INTO Filler (x) VALUES (?)", {std::string(300, 'f')});
        t.Commit();
    }
    DieWriting(path,
               "PRAGMA cache_size=2; BEGIN; UPDATE Filler SET x = randomblob(300); DELETE FROM "
               "Navaids; DELETE FROM Routes; UPDATE Filler SET x = randomblob(300);");
}

// The tables of the sample as a whole import gives them.
void ExpectWholeSample(const std::string& path, bool withWorld) {
    std::string refusal;
    auto db = OpenNavDatabaseChecked(path, {}, refusal);
    ASSERT_TRUE(db) << refusal;
    EXPECT_TRUE(db->IntegrityCheck());
    const std::pair<const char*, int> counts[] = {
        {"Navaids", 10}, {"Airports", 4}, {"Runways", 7}, {"Fixes", 8}, {"Routes", 14}};
    for (const auto& [t, n] : counts)
        EXPECT_EQ(db->OpenRecordset(t, dao::RecordsetType::Table)->RecordCount(), n) << t;
    if (withWorld) {
        EXPECT_EQ(db->OpenRecordset("World", dao::RecordsetType::Table)->RecordCount(), 14);
    }
    EXPECT_TRUE(DatabaseVersionAccepted(*db));
}

bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(what) != std::string::npos; });
}

}  // namespace

// A journal beside the database, its own (a writer killed) or another database's under its
// name: the import has SQLite play it back into the file it lies beside before anything is
// copied, and the new file never meets it. After the import and the planner's own open the
// file is sound and every table whole.
TEST_F(PlanningFixture, AJournalBesideTheDatabaseNeverEntersTheNewFile) {
    struct Case {
        const char* what;
        bool foreign;
    } cases[] = {{"its own hot journal", false}, {"another database's journal", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSampleDatabase();
        NavDatabase()->Close();
        NavDatabase().reset();
        const std::string journal = NavPath() + "-journal";
        if (c.foreign) {
            const std::string other = (root_ / "other.mdb").string();
            fs::copy_file(NavPath(), other, fs::copy_options::overwrite_existing);
            KillAWriterOf(other);
            ASSERT_TRUE(fs::exists(other + "-journal"));
            fs::rename(other + "-journal", journal);
        } else {
            KillAWriterOf(NavPath());
        }
        ASSERT_TRUE(fs::exists(journal));
        ASSERT_GT(fs::file_size(journal), 0u);
        {
            // A reader cannot play the journal back, and says so rather than "not a database".
            std::string refusal;
            EXPECT_FALSE(OpenNavDatabaseChecked(NavPath(), {.readOnly = true}, refusal));
            EXPECT_NE(refusal.find("has a write that never ended: its journal " + journal),
                      std::string::npos)
                << refusal;
            EXPECT_NE(refusal.find("Run Update AIRAC"), std::string::npos) << refusal;
        }
        ImportReport r = ImportAirac(kSource, NavPath());
        ASSERT_TRUE(r.ok) << testing::PrintToString(r.errors);
        EXPECT_FALSE(fs::exists(journal));
        // The foreign journal, played into the old file, may leave it unsound: then its World
        // is lost, and the import says so.
        const bool worldKept = !Mentions(r.errors, "cannot be read");
        EXPECT_TRUE(worldKept || c.foreign) << testing::PrintToString(r.errors);
        ExpectWholeSample(NavPath(), worldKept);
        EXPECT_FALSE(fs::exists(journal));
    }
}

// A journal where there is no database SQLite could play it back into would pair with the new
// file: the import refuses, naming it, and leaves it where it is. (Beside a file of any other
// content SQLite plays it back at the first open that may write, as every program would.)
TEST_F(PlanningFixture, AJournalWithoutItsDatabaseIsRefusedAndKept) {
    const std::string journal = NavPath() + "-journal";
    const std::string other = (root_ / "other.mdb").string();
    auto db = dao::Database::Create(other);
    db->Execute("CREATE TABLE Navaids (x)");
    db->Execute("CREATE TABLE Routes (x)");
    db->Close();
    KillAWriterOf(other);
    ASSERT_TRUE(fs::exists(other + "-journal"));
    fs::rename(other + "-journal", journal);
    const std::string bytes = ReadAll(journal);
    ImportReport r = ImportAirac(kSource, NavPath());
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors.back().find(journal), std::string::npos) << r.errors.back();
    EXPECT_NE(r.errors.back().find("Move it away"), std::string::npos) << r.errors.back();
    EXPECT_TRUE(ReadAll(journal) == bytes);
    EXPECT_FALSE(fs::exists(NavPath()));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(NavPath()).parent_path()))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"brantec.mdb-journal"});
}

namespace {

// A writer of another program that put the file in WAL mode and died with its committed frames
// in the log, not yet written into the file (no checkpoint): the log and its shared memory stay
// beside the file. With `reader` a child keeps the file open in a read transaction until a
// byte comes down the pipe it returns (the write end), then reads again and exits with 0 when
// it still reads the old file whole.
int WalOf(const std::string& path, bool reader, pid_t& child) {
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
    DieWriting(path,
               "PRAGMA wal_autocheckpoint=0; CREATE TABLE Filler (x BLOB); WITH RECURSIVE n(i) AS "
               "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) INSERT INTO Filler SELECT "
               "randomblob(300) FROM n; DELETE FROM Navaids;");
    child = -1;
    if (!reader) return -1;
    int go[2], ready[2];
    if (::pipe(go) != 0 || ::pipe(ready) != 0) return -1;
    child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        auto count = [&](const char* sql) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
            const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return n;
        };
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const int before = count("SELECT count(*) FROM Filler");
        char b = 1;
        (void)!::write(ready[1], &b, 1);
        (void)!::read(go[0], &b, 1);
        const bool same = count("SELECT count(*) FROM Filler") == before && before == 400 &&
                          count("SELECT count(*) FROM Navaids") == 0;
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        ::_exit(same ? 0 : 1);
    }
    char b = 0;
    (void)!::read(ready[0], &b, 1);
    ::close(go[0]);
    ::close(ready[0]);
    ::close(ready[1]);
    return go[1];
}

}  // namespace

// SQLite's list of the ways a file and its journal come apart, each on the real file: a hot
// journal, a write-ahead log with committed frames with and without a reader still on the old
// file, a shared-memory file alone. The import then puts the new file in place with no journal,
// log or shared memory beside it, says it finished, and the next open that may write (the
// panel's next start) finds every table whole and the file sound.
TEST_F(PlanningFixture, NoJournalLogOrSharedMemoryOfTheOldFilePairsWithTheNew) {
    enum class Left { HotJournal, Wal, WalWithReader, SharedMemory };
    const struct Case {
        const char* what;
        Left left;
        bool newWorld = false;  // navdb import --world: the new file made afresh, not a copy
    } cases[] = {{"a hot journal", Left::HotJournal},
                 {"a log of committed frames", Left::Wal},
                 {"a log, and a new World", Left::Wal, true},
                 {"a log with a reader on the old file", Left::WalWithReader},
                 {"a shared-memory file alone", Left::SharedMemory}};
    const std::string world =
        (fs::path(SKYREND_SOURCE_DIR) / "data" / "FMS" / "db" / "world.txt").string();
    const std::string beside[] = {NavPath() + "-journal", NavPath() + "-wal", NavPath() + "-shm"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSampleDatabase();
        NavDatabase()->Close();
        NavDatabase().reset();
        pid_t reader = -1;
        int go = -1;
        switch (c.left) {
            case Left::HotJournal:
                KillAWriterOf(NavPath());
                break;
            case Left::Wal:
            case Left::WalWithReader:
                go = WalOf(NavPath(), c.left == Left::WalWithReader, reader);
                ASSERT_GT(fs::file_size(NavPath() + "-wal"), 100000u);
                break;
            case Left::SharedMemory:
                Write(NavPath() + "-shm", std::string(32768, '\x7f'));
                break;
        }
        ImportReport r = ImportAirac(kSource, NavPath(), {}, c.newWorld ? world : "");
        EXPECT_TRUE(r.ok) << testing::PrintToString(r.errors);
        EXPECT_TRUE(r.errors.empty()) << testing::PrintToString(r.errors);
        for (const std::string& f : beside) EXPECT_FALSE(fs::exists(f)) << f;
        if (reader > 0) {
            // The reader read the old file whole to its end.
            char b = 1;
            (void)!::write(go, &b, 1);
            ::close(go);
            int status = -1;
            ::waitpid(reader, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        ExpectWholeSample(NavPath(), true);
        {
            auto db = dao::Database::Open(NavPath());
            EXPECT_EQ(db->QuickCheck(), "");
        }
        for (const std::string& f : beside) EXPECT_FALSE(fs::exists(f)) << f;
    }
}

// Damage in each region of the file: its header, a table's pages, an index's, World's, its last
// page cut off. The next open (the planner's at the program's start; the page check runs aside)
// names the file, the fault and "Run Update AIRAC", and the planner lets go of the file; the
// next import builds it sound again, World read back from the World text file beside it.
TEST_F(PlanningFixture, DamageInEachRegionIsFoundAtTheOpenAndMendedByTheImport) {
    const fs::path world = fs::path(SKYREND_SOURCE_DIR) / "data" / "FMS" / "db" / "world.txt";
    fs::copy_file(world, root_ / "FMS" / "db" / "world.txt");
    const struct Case {
        const char* what;
        const char* page;  // the table or index whose first page is zeroed; null: see below
        bool cut;          // the last page cut off; else without a page the header is zeroed
        bool large = false;  // a file large enough that its check runs on a thread of its own
    } cases[] = {{"the header", nullptr, false},
                 {"a table", "Navaids", false},
                 {"an index", "Fixes_IdNdx", false},
                 {"an index of a large file", "Fixes_IdNdx", false, true},
                 {"the World table", "World", false},
                 {"the last page cut off", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSampleDatabase();
        NavDatabase()->Close();
        NavDatabase().reset();
        if (c.large) {
            auto db = dao::Database::Open(NavPath());
            db->Execute("CREATE TABLE Filler (x BLOB)");
            dao::Transaction t(*db);
            for (int i = 0; i < 600; ++i)
                db->Execute("INSERT INTO Filler (x) VALUES (?)", {std::string(8000, 'f')});
            t.Commit();
        }
        const auto size = fs::file_size(NavPath());
        {
            const int64_t page = c.page ? RootPage(NavPath(), c.page) : 1;
            ASSERT_GT(page, 0);
            std::fstream f(NavPath(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>((page - 1) * 4096));
            const std::string zeros(c.page ? 4096 : 100, '\0');
            if (!c.cut) f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        }
        if (c.cut) fs::resize_file(NavPath(), size - 4096);
        std::vector<std::string> log;
        Shell().WriteLog = [&](const std::string& line) { log.push_back(line); };
        std::string said;
        {
            // A small file is checked at once and refused as any other damage; a large one
            // opens, and is let go of once its check, on a thread of its own, has found it.
            std::string refusal;
            auto db = OpenNavDatabaseChecked(NavPath(), {}, refusal);
            EXPECT_EQ(db != nullptr, c.large) << refusal;
            NavDatabase() = std::move(db);
            if (c.large) {
                EXPECT_NE(NavDatabaseCheckFault(NavPath(), true), "");
                EXPECT_FALSE(NavDatabase()) << "the planner lets go of the file";
                ASSERT_EQ(log.size(), 1u) << testing::PrintToString(log);
                said = log.front();
            } else {
                said = refusal;
            }
        }
        Shell().WriteLog = nullptr;
        EXPECT_NE(said.find(NavPath()), std::string::npos) << said;
        EXPECT_NE(said.find("Run Update AIRAC"), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), std::string::npos) << said;

        ImportReport r = ImportAirac(kSource, NavPath());
        ASSERT_TRUE(r.ok) << testing::PrintToString(r.errors);
        EXPECT_TRUE(Mentions(r.errors, NavPath() + " cannot be read ("))
            << testing::PrintToString(r.errors);
        EXPECT_TRUE(Mentions(r.notes, "World read from")) << testing::PrintToString(r.notes);
        ExpectWholeSample(NavPath(), true);
    }
}

// Update AIRAC, the program's only way to mend the database it calls damaged, rebuilds a file
// damaged inside (zeroed or random pages in the middle) from nothing, says what it found, and
// where even that fails names the real cause.
TEST_F(PlanningFixture, UpdateAiracRebuildsADatabaseDamagedInside) {
    const fs::path share = [this] {
        const fs::path s = root_ / "shares" / "SIMPC" / "Skyrend" / "Data";
        fs::create_directories(s);
        fs::copy(kSource, s, fs::copy_options::recursive);
        ::setenv("SKYREND_SHARES", (root_ / "shares").string().c_str(), 1);
        return s;
    }();
    struct Case {
        const char* what;
        char fill;  // 0: zeros, else random bytes
        bool sourceMissing;
    } cases[] = {{"zeroed", 0, false}, {"random", 'r', false}, {"zeroed, no fixes", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildSampleDatabase();
        NavDatabase()->Close();
        NavDatabase().reset();
        {
            // Pages enough that the middle third holds tables and indexes.
            auto db = dao::Database::Open(NavPath());
            db->Execute("CREATE TABLE Filler (x BLOB)");
            for (int i = 0; i < 200; ++i)
                db->Execute("INSERT INTO Filler (x) VALUES (?)", {std::string(300, 'f')});
            db->Execute("INSERT INTO Navaids (Id) SELECT substr(x, 1, 4) FROM Filler");
        }
        const auto size = fs::file_size(NavPath());
        {
            std::fstream f(NavPath(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(size / 3 / 4096 * 4096));
            std::srand(7);
            for (uintmax_t i = 0; i < size / 3; ++i)
                f.put(c.fill ? static_cast<char>(std::rand()) : '\0');
        }
        EXPECT_NE(dao::Database::Open(NavPath(), {.readOnly = true})->QuickCheck(), "");
        if (c.sourceMissing) fs::rename(share / "wpNavFix.txt", root_ / "wpNavFix.txt");
        std::vector<std::string> log;
        Shell().WriteLog = [&](const std::string& line) { log.push_back(line); };
        UpdateAiracDatabase("SIMPC");
        Shell().WriteLog = nullptr;
        if (c.sourceMissing) {
            fs::rename(root_ / "wpNavFix.txt", share / "wpNavFix.txt");
            EXPECT_NE(ui_.Last().text.find("wpNavFix.txt not found"), std::string::npos)
                << ui_.Last().text;
            EXPECT_FALSE(Mentions(log, "already exists")) << testing::PrintToString(log);
            continue;
        }
        EXPECT_TRUE(Mentions(log, "Update AIRAC: " + NavPath() + " cannot be read ("))
            << testing::PrintToString(log);
        EXPECT_FALSE(Mentions(log, "already exists")) << testing::PrintToString(log);
        // The box says it in one line that fits the screen; the log keeps the whole.
        const std::string box = ui_.Last().text;
        EXPECT_NE(box.find("Update AIRAC finished"), std::string::npos) << box;
        EXPECT_NE(box.find("damaged"), std::string::npos) << box;
        EXPECT_EQ(box.find_first_of("\r\n"), std::string::npos) << box;
        EXPECT_LE(box.size(), 600u) << box;
        ExpectWholeSample(NavPath(), false);
    }
    ::unsetenv("SKYREND_SHARES");
}

// The program's exit asked for by a signal (a logout's SIGTERM) during Update AIRAC: the import
// stops at once, the database in use is as it was to the byte, nothing is asked, and the log
// says only that the import was abandoned; the exit itself then runs.
TEST_F(PlanningFixture, AnExitDuringUpdateAiracAbandonsItAndKeepsTheDatabase) {
    BuildSampleDatabase();
    const fs::path share = root_ / "shares" / "SIMPC" / "Skyrend" / "Data";
    fs::create_directories(share);
    fs::copy(kSource, share, fs::copy_options::recursive);
    ::setenv("SKYREND_SHARES", (root_ / "shares").string().c_str(), 1);
    const std::string before = ReadAll(NavPath());
    int exits = 0, exitSignal = 0;
    win32::TakeExitSignals([&](int signal) {
        ++exits;
        exitSignal = signal;
    });
    std::vector<std::string> steps, log;
    Shell().SetStatusText = [&](int16_t, const std::string& text) {
        steps.push_back(text);
        if (text == "Updating Runways...") ::raise(SIGTERM);
    };
    Shell().WriteLog = [&](const std::string& line) { log.push_back(line); };
    const size_t boxes = ui_.History().size();
    UpdateAiracDatabase("SIMPC");
    Shell().SetStatusText = nullptr;
    Shell().WriteLog = nullptr;
    win32::Loop().DoEvents();
    win32::ReleaseExitSignals();
    ::unsetenv("SKYREND_SHARES");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(exitSignal, SIGTERM);
    // Nothing after the step the signal came in.
    EXPECT_EQ(steps.back(), "Updating Runways...");
    EXPECT_TRUE(ReadAll(NavPath()) == before);
    EXPECT_EQ(ui_.History().size(), boxes + 1);  // the notice alone
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Checking file/directory access on AIRAC path...",
                       "Update AIRAC: the import was abandoned on SIGTERM, as the program is "
                       "ending: " + NavPath() + " is as it was"}));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(NavPath()).parent_path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"brantec.mdb"});
    // The planner's handle reads the file as before.
    ASSERT_TRUE(NavDatabase() && NavDatabase()->IsOpen());
    EXPECT_EQ(NavDatabase()->OpenRecordset("Routes", dao::RecordsetType::Table)->RecordCount(), 14);
}

// A disk that fills during the update in place (a small tmpfs holding the database with room
// for little more) is said as a full disk, naming the file that could not be written; the
// database is as it was and nothing of the import is left.
TEST_F(PlanningFixture, AFullDiskDuringTheUpdateIsSaidAsSuch) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const fs::path small = root_ / "small";
    fs::create_directories(small);
    const auto size = fs::file_size(NavPath());
    const std::string options = "size=" + std::to_string(size + size / 2);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, options.c_str()) != 0)
        GTEST_SKIP() << "no small tmpfs can be mounted here: " << std::strerror(errno);
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{small};
    const std::string db = (small / "brantec.mdb").string();
    fs::copy_file(NavPath(), db);
    const std::string before = ReadAll(db);
    ImportReport r = ImportAirac(kSource, db);
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    const std::string& said = r.errors.back();
    EXPECT_EQ(said.rfind("disk full: " + db + ".new-", 0), 0u) << said;
    EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
    EXPECT_EQ(said.find("Input/output"), std::string::npos) << said;
    EXPECT_TRUE(ReadAll(db) == before);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(small)) names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"brantec.mdb"});
}

// A database named through a link: the file the link names takes the new cycle and the link
// stays a link; the file keeps its mode and group, as one written in place would.
TEST_F(PlanningFixture, AnImportThroughALinkReplacesTheFileItNamesAndKeepsItsModeGroupAndOwner) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const fs::path realFolder = root_ / "real";
    fs::create_directories(realFolder);
    const fs::path real = realFolder / "brantec.mdb";
    {
        // The file in use says it is the old one: a Routes table of its own.
        auto db = dao::Database::Open(NavPath());
        db->Execute("DELETE * FROM Routes");
    }
    fs::rename(NavPath(), real);
    fs::create_symlink(real, NavPath());
    ASSERT_EQ(::chmod(real.c_str(), 0664), 0);
    gid_t group = ::getegid();
    if (::geteuid() == 0)
        if (const struct group* g = ::getgrnam("users")) group = g->gr_gid;
    // Run as root (an update made by the administrator), the user's file stays the user's.
    const uid_t owner = ::geteuid() == 0 ? 4321 : ::geteuid();
    ASSERT_EQ(::chown(real.c_str(), owner, group), 0);
    ImportReport r = ImportAirac(kSource, NavPath());
    ASSERT_TRUE(r.ok) << testing::PrintToString(r.errors);
    EXPECT_TRUE(fs::is_symlink(NavPath()));
    EXPECT_EQ(fs::read_symlink(NavPath()), real);
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(st.st_uid, owner);
    auto db = dao::Database::Open(real.string(), {.readOnly = true});
    EXPECT_EQ(db->OpenRecordset("Routes", dao::RecordsetType::Table)->RecordCount(), 14);
    for (const fs::path& folder : {realFolder, fs::path(NavPath()).parent_path()})
        for (const auto& e : fs::directory_iterator(folder))
            EXPECT_EQ(e.path().filename(), "brantec.mdb") << e.path();
}

// An import of the administrator's killed outright leaves its lock behind, a file the folder's
// owner may not write: the owner's next import removes it and runs. Where the owner may not
// remove it either (a folder with the sticky bit), the import says so, naming it.
TEST_F(PlanningFixture, AStaleLockOfAnotherUserIsTakenOverOrNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const uid_t user = 65534;  // nobody
    const gid_t userGroup = 65534;
    struct Case {
        const char* what;
        uid_t folderOwner;
        mode_t folderMode;
        bool ok;
    } cases[] = {{"the user's folder", user, 0755, true},
                 {"a sticky folder", 0, 01777, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root_ / ("shared-" + std::to_string(c.folderMode));
        fs::create_directories(folder);
        const std::string db = (folder / "brantec.mdb").string();
        fs::copy_file(NavPath(), db, fs::copy_options::overwrite_existing);
        ASSERT_EQ(::chown(db.c_str(), user, userGroup), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, userGroup), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
        const std::string lock = db + ".import-lock";
        Write(lock, "Skyrend AIRAC import lock\n" + db + ".new-Zz09Aa\n");
        ASSERT_EQ(::chmod(lock.c_str(), 0644), 0);
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(out[0]);
            if (::setgid(userGroup) != 0 || ::setuid(user) != 0) ::_exit(3);
            ImportReport r = ImportAirac(kSource, db);
            const std::string said = r.errors.empty() ? "" : r.errors.back();
            [[maybe_unused]] ssize_t n = ::write(out[1], said.data(), said.size());
            ::_exit(r.ok ? 0 : 1);
        }
        ::close(out[1]);
        std::string said;
        char buf[512];
        for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) said.append(buf, n);
        ::close(out[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), c.ok ? 0 : 1) << said;
        if (c.ok) {
            EXPECT_FALSE(fs::exists(lock));
        } else {
            EXPECT_EQ(said, "cannot import into " + db + ": the lock file " + lock +
                                " of an import of another user that did not end cannot be "
                                "removed (Operation not permitted); its owner or the "
                                "administrator must remove it");
            EXPECT_TRUE(fs::exists(lock));
        }
        EXPECT_EQ(said.find("Permission denied"), std::string::npos) << said;
    }
}
