#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "PlanningFixture.h"
#include "platform/win32/NumberFormat.h"
#include "tests/support/FolderSnapshot.h"

using namespace planning;

TEST(AiracLines, NavaidColumns) {
    const std::string good = "FALLOW                  FLW  VORD 50.053000   8.638000114.20H";
    auto n = ParseNavaidLine(good);
    ASSERT_TRUE(n.value);
    EXPECT_EQ(n.value->Id, "FLW ");  // the blank after a three-letter ident stays
    EXPECT_EQ(n.value->Type, "VOR-DME");
    EXPECT_FLOAT_EQ(n.value->Lat, 50.053f);
    EXPECT_EQ(n.value->RangeClass, 'H');
    struct Case {
        std::string line;
        bool ok;
        const char* type;
    } cases[] = {
        {"ZXFA 25L ILS            IFAW ILSD 50.046000   8.533000110.30T", true, "DME-ILS"},
        {"KERSEY                  KRS  VOR  49.200000   7.600000113.35H", true, "VOR "},
        {"GONE                    XXX  -999 48.000000   5.000000117.00H", true, "-999"},
        {"SHORT                   XXX  VOR  48.0", false, ""},
        {"BADLAT                  XXX  VOR  4x.000000   5.000000117.00H", false, ""},
        {"FAR                     XXX  VOR  95.000000   5.000000117.00H", false, ""},
    };
    for (const auto& c : cases) {
        auto p = ParseNavaidLine(c.line);
        EXPECT_EQ(p.value.has_value(), c.ok) << c.line;
        if (p.value) {
            EXPECT_EQ(p.value->Type, c.type);
        }
        if (!p.value) {
            EXPECT_FALSE(p.error.empty());
        }
    }
    EXPECT_TRUE(ParseNavaidLine(cases[2].line).value->Skip);
}

TEST(AiracLines, RunwayFixAndRouteColumns) {
    auto r = ParseRunwayLine(
        "FALLOWMEAD INTL         ZXFA25L13100249 50.054000   8.578000110.30249  364");
    ASSERT_TRUE(r.value);
    EXPECT_EQ(r.value->Rwy, "25L");
    EXPECT_EQ(r.value->Len, 13100);
    EXPECT_EQ(r.value->Elev, 364);
    EXPECT_FALSE(ParseRunwayLine(
                     "HUGE                    ZXFA25L99999249 50.054000   8.578000110.30249  364")
                     .value);
    auto f = ParseFixLine("  ZOBIK                 ZOBIK 49.650000   8.100000");
    ASSERT_TRUE(f.value);
    EXPECT_EQ(f.value->Name, "ZOBIK");
    auto one = ParseRouteLine("UZ10 010 FLW 50.053 8.638");
    auto many = ParseRouteLine("UZ10   010     FLW  50.053    8.638  ");
    ASSERT_TRUE(one.value && many.value);
    EXPECT_EQ(one.value->FixId, many.value->FixId);
    EXPECT_EQ(one.value->Pos, "010");
    EXPECT_FALSE(ParseRouteLine("UZ10 010 FLW 50.053").value);
    EXPECT_FALSE(ParseRouteLine("UZ10 010 FLW 50.053 8.638 extra").value);
}

TEST(AiracLines, SourceLinesSkipTheFirstAndComments) {
    auto lines = SourceLines("header\r\n;comment\rone\ntwo\r\n\r\n  \nthree");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "one");
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[2].text, "three");
    EXPECT_TRUE(SourceLines("only the header").empty());
    EXPECT_TRUE(SourceLines("").empty());
}

TEST(AiracLines, FrequencyTextAndRangeClasses) {
    EXPECT_EQ(FormatFreq(114.3f), "114.30");
    EXPECT_EQ(FormatFreq(75), "075.00");
    {
        win32::NumberFormat::Scope comma(',', '.');
        EXPECT_EQ(FormatFreq(114.3f), "114,30");
        // The fixed columns are read with "." whatever the locale.
        EXPECT_FLOAT_EQ(ParseAirportLine("ZXFA 50.050000  8.550000").value->Lat, 50.05f);
    }
    EXPECT_EQ(RangeOfClass('H'), 100);
    EXPECT_EQ(RangeOfClass('L'), 25);
    EXPECT_EQ(RangeOfClass('T'), 18);
    EXPECT_EQ(RangeOfClass('0'), 0);
}

TEST_F(PlanningFixture, SampleImportFillsEveryTable) {
    BuildSampleDatabase();
    dao::Database& db = *NavDatabase();
    const std::pair<const char*, int> counts[] = {
        {"Navaids", 10}, {"Airports", 4}, {"Runways", 7}, {"Fixes", 8}, {"Routes", 14}};
    for (const auto& [t, n] : counts)
        EXPECT_EQ(db.OpenRecordset(t, dao::RecordsetType::Table)->RecordCount(), n) << t;
    auto flw = db.OpenRecordset("SELECT * FROM Navaids WHERE Id = ?", dao::RecordsetType::Snapshot,
                                {"flw"});
    EXPECT_EQ(flw->Fields("Type").ToString(), "VOR-DME");
    EXPECT_EQ(flw->Fields("Freq").ToString(), "114.20");
    EXPECT_EQ(flw->Fields("Var").ToSingle(), -1.0f);  // from World
    EXPECT_EQ(flw->Fields("Range").ToLong(), 130);
    auto apt = db.OpenRecordset("SELECT * FROM Airports", dao::RecordsetType::Snapshot);
    EXPECT_TRUE(apt->Fields("Name").IsNull());
    EXPECT_TRUE(DatabaseVersionAccepted(db));
    EXPECT_EQ(db.TableIndexes("Navaids").size(), 5u);  // the four and the box index
    EXPECT_EQ(db.TableIndexes("Routes").size(), 2u);
    // CreateIndexes twice raises nothing; DropIndexes leaves Runways and Routes theirs.
    CreateIndexes(db);
    DropIndexes(db);
    EXPECT_EQ(db.TableIndexes("Navaids"), std::vector<std::string>{"BoxNdx"});
    EXPECT_EQ(db.TableIndexes("Runways").size(), 3u);
    EXPECT_THROW(DropIndexes(db), dao::DaoError);
}

TEST_F(PlanningFixture, AFailedImportLeavesTheDatabaseAlone) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    const auto before = fs::file_size(NavPath());
    const fs::path src = root_ / "src";
    fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data" / "Data", src);
    fs::remove(src / "wpNavFix.txt");
    ImportReport r = ImportAirac(src.string(), NavPath());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.errors.back().find("wpNavFix.txt"), std::string::npos);
    EXPECT_EQ(fs::file_size(NavPath()), before);
    EXPECT_FALSE(fs::exists(NavPath() + ".new"));
    // Malformed lines are reported one by one and the rest goes in.
    fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data" / "Data" / "wpNavFix.txt", src / "wpNavFix.txt");
    std::ofstream(src / "wpNavFix.txt", std::ios::app)
        << "BROKEN LINE\r\nTOOLONGNAME             ZLONG 47.000000   5.000000\r\n";
    r = ImportAirac(src.string(), NavPath());
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_NE(r.errors[0].find("wpNavFix.txt:"), std::string::npos);
    EXPECT_NE(r.errors[1].find("too small"), std::string::npos);  // Name char(5)
}

// A new World replaces the database only with the whole import: a failure or an interruption
// half-way leaves the file in use as it was; a bad World line is reported by file and line and
// skipped, as the AIRAC lines are.
TEST_F(PlanningFixture, ANewWorldIsBuiltAsideAndItsBadLinesSkipped) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    auto rows = [this](const char* table) {
        auto db = dao::Database::Open(NavPath(), {.readOnly = true});
        return db->OpenRecordset(table, dao::RecordsetType::Table)->RecordCount();
    };
    const int32_t worldBefore = rows("World"), navaidsBefore = rows("Navaids");
    ASSERT_EQ(worldBefore, 14);
    const fs::path src = root_ / "src";
    fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data" / "Data", src);
    const std::string world = (root_ / "world.txt").string();
    Write(world,
          "FLW 50.053 8.638 -1 800 130\n"
          "; a comment\n"
          "TOOLONG 50.0 8.0 -1 800 130\n"
          "KRS 49.2 7.6\n"
          "TAV 48.1 north -2 781 130\n"
          "BRL\t47.0\t5.3\t-2\t770\t40\r\n"
          "MRB 45.45 3.74 1e39 1978 130\n");
    const std::string dir = (root_ / "FMS" / "db").string();
    auto leftovers = [&dir] {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir))
            n += e.path().filename() != "brantec.mdb" && e.path().extension() != ".txt";
        return n;
    };

    // A source file missing: nothing of the new World reaches the file.
    fs::rename(src / "wpNavRTE.txt", root_ / "wpNavRTE.txt");
    ImportReport r = ImportAirac(src.string(), NavPath(), {}, world);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(rows("World"), worldBefore);
    EXPECT_EQ(rows("Navaids"), navaidsBefore);
    EXPECT_EQ(leftovers(), 0);
    fs::rename(root_ / "wpNavRTE.txt", src / "wpNavRTE.txt");

    // Interrupted half-way (the process ends while the runways go in).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ImportAirac(
            src.string(), NavPath(),
            [](const std::string& step) {
                if (step == "Updating Runways...") ::_exit(0);
            },
            world);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(rows("World"), worldBefore);
    EXPECT_EQ(rows("Navaids"), navaidsBefore);

    // The whole import: three of the World lines are reported and the others go in.
    r = ImportAirac(src.string(), NavPath(), {}, world);
    ASSERT_TRUE(r.ok) << r.errors.back();
    ASSERT_EQ(r.errors.size(), 4u) << testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find(world + ":3: "), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("too small"), std::string::npos);  // Id char(5)
    EXPECT_EQ(r.errors[1], world + ":4: fewer than six fields");
    EXPECT_EQ(r.errors[2], world + ":5: longitude is no number");
    // A Single holds no 1e39: stored, it would be infinity in every navaid and runway near.
    EXPECT_EQ(r.errors[3], world + ":7: variation is too large for its column");
    EXPECT_EQ(r.rows.front(), std::make_pair(std::string("World"), int32_t{2}));
    EXPECT_EQ(rows("World"), 2);
    EXPECT_EQ(rows("Navaids"), navaidsBefore);
    EXPECT_EQ(leftovers(), 0);
    auto db = dao::Database::Open(NavPath(), {.readOnly = true});
    EXPECT_TRUE(DatabaseVersionAccepted(*db));
    // The navaids took their variation from the new World: BRL's line had tabs.
    auto brl = db->OpenRecordset("SELECT Var, Range FROM Navaids WHERE Id = ?",
                                 dao::RecordsetType::Snapshot, {"BRL"});
    EXPECT_EQ(brl->Fields("Range").ToLong(), 40);
    auto tav = db->OpenRecordset("SELECT Var FROM Navaids WHERE Id = ?",
                                 dao::RecordsetType::Snapshot, {"TAV"});
    EXPECT_EQ(tav->Fields("Var").ToSingle(), 0.0f);  // its World line was refused
    auto finite = db->OpenRecordset("SELECT count(*) FROM Runways WHERE Var > 1e30 OR Var < -1e30",
                                    dao::RecordsetType::Snapshot);
    EXPECT_EQ(finite->Fields(0).ToLong(), 0);
}

TEST(AiracLines, NumbersTooLargeForASingle) {
    const std::pair<std::string, std::string> cases[] = {
        {ParseWorldLine("MRB 45.45 3.74 1e39 1978 130").error,
         "variation is too large for its column"},
        {ParseNavaidLine("MARBRIDGE               MRB  VOR  45.450000   3.740000  1e39H").error,
         "frequency is too large for its column"},
        {ParseRunwayLine(
             "MARBRIDGE               ZXMB32 11500322 45.400000   3.706000  1e39322 1978")
             .error,
         "ILS frequency is too large for its column"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    EXPECT_TRUE(ParseWorldLine("MRB 45.45 3.74 -3.4e38 1978 130").value);
}

// Two imports of one database at once: the second, in this process or in another, is refused
// with a clear word and changes nothing; the first finishes alone, and what it leaves is
// complete and sound. The next import then runs as usual.
TEST_F(PlanningFixture, OneImportAtATimeOnADatabase) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const std::string src = (fs::path(SKYREND_SOURCE_DIR) / "data" / "Data").string();
    ImportReport second;
    std::string tool;
    int toolStatus = -2;
    ImportReport first = ImportAirac(src, NavPath(), [&](const std::string& step) {
        if (step != "Updating Routes...") return;
        second = ImportAirac(src, NavPath());
        tool = Run(Navdb() + " import '" + src + "' '" + NavPath() + "'", toolStatus);
    });
    ASSERT_TRUE(first.ok) << testing::PrintToString(first.errors);
    EXPECT_TRUE(first.errors.empty()) << testing::PrintToString(first.errors);
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(second.refused);
    ASSERT_EQ(second.errors.size(), 1u);
    EXPECT_EQ(second.errors[0], "another import of " + NavPath() +
                                    " is running: this one is refused and changed nothing");
    EXPECT_EQ(toolStatus, 1) << tool;
    EXPECT_NE(tool.find("import refused: another import of the database is running"),
              std::string::npos)
        << tool;
    EXPECT_EQ(tool.find("import finished"), std::string::npos) << tool;
    auto sound = [this] {
        auto db = dao::Database::Open(NavPath(), {.readOnly = true});
        EXPECT_TRUE(db->IntegrityCheck());
        EXPECT_TRUE(DatabaseVersionAccepted(*db));
        const std::pair<const char*, int> counts[] = {{"Navaids", 10}, {"Airports", 4},
                                                      {"Runways", 7},  {"Fixes", 8},
                                                      {"Routes", 14},  {"World", 14}};
        for (const auto& [t, n] : counts)
            EXPECT_EQ(db->OpenRecordset(t, dao::RecordsetType::Table)->RecordCount(), n) << t;
        for (const auto& e : fs::directory_iterator(fs::path(NavPath()).parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".new"), std::string::npos) << e.path();
    };
    sound();
    // The lock went with the first: both ways in work again.
    EXPECT_TRUE(ImportAirac(src, NavPath()).ok);
    tool = Run(Navdb() + " import '" + src + "' '" + NavPath() + "'", toolStatus);
    EXPECT_EQ(toolStatus, 0) << tool;
    EXPECT_NE(tool.find("import finished"), std::string::npos) << tool;
    sound();
}

// An import ended by a signal takes its build file with it and leaves the database as it was;
// one killed outright cannot, and the next import clears its file and says so.
TEST_F(PlanningFixture, AnInterruptedImportLeavesNoBuildFile) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const std::string src = (fs::path(SKYREND_SOURCE_DIR) / "data" / "Data").string();
    const std::string before = ReadAll(NavPath());
    auto buildFiles = [this] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(fs::path(NavPath()).parent_path()))
            if (e.path().filename().string().rfind("brantec.mdb.new", 0) == 0)
                names.push_back(e.path().string());
        return names;
    };
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(sig);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ImportAirac(src, NavPath(), [sig](const std::string& step) {
                if (step == "Updating Routes...") ::raise(sig);
            });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(ReadAll(NavPath()) == before);
        EXPECT_EQ(buildFiles().size(), sig == SIGKILL ? 1u : 0u);
    }
    const std::vector<std::string> left = buildFiles();
    ASSERT_EQ(left.size(), 1u);
    ImportReport r = ImportAirac(src, NavPath());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.notes, std::vector<std::string>{"an interrupted import's build file " + left[0] +
                                                " was cleared"});
    EXPECT_TRUE(buildFiles().empty());
    EXPECT_TRUE(ImportAirac(src, NavPath()).notes.empty());
}

// Files beside the database whose names only begin like a build file's, or match its pattern,
// are the user's: an import leaves them as they were. Only the build file a killed import named
// in the lock it left (and that file's journal) is cleared, and said. A file or folder of the
// lock's name that is no import's lock is left alone, and the import says why it cannot run.
TEST_F(PlanningFixture, AnImportClearsOnlyBuildFilesAndLeavesNeighboursAlone) {
    BuildSampleDatabase();
    NavDatabase()->Close();
    NavDatabase().reset();
    const std::string src = (fs::path(SKYREND_SOURCE_DIR) / "data" / "Data").string();
    const fs::path folder = fs::path(NavPath()).parent_path();
    const std::vector<std::string> neighbours = {
        "brantec.mdb.newcycle",   "brantec.mdb.new.backup",     "brantec.mdb.new-copy.mdb",
        "brantec.mdb.new-",       "brantec.mdb.new-AB12cd.old", "brantec.mdb.newer-journal",
        "brantec.mdb.new-backup", "brantec.mdb.new-cycle2",     "brantec.mdb.new",
        "brantec.mdb.new-journal"};
    const std::vector<std::string> leftovers = {"brantec.mdb.new-AB12cd",
                                                "brantec.mdb.new-AB12cd-journal"};
    for (const std::string& n : neighbours) Write(folder / n, "kept: " + n);
    for (const std::string& n : leftovers) Write(folder / n, "left by a killed import");
    // The lock a killed import leaves: its mark and its build file.
    Write(folder / "brantec.mdb.import-lock",
          "Skyrend AIRAC import lock\n" + (folder / leftovers[0]).string() + "\n");
    ImportReport r = ImportAirac(src, NavPath());
    ASSERT_TRUE(r.ok) << testing::PrintToString(r.errors);
    for (const std::string& n : neighbours) {
        EXPECT_TRUE(fs::exists(folder / n)) << n;
        EXPECT_EQ(ReadAll((folder / n).string()), "kept: " + n);
    }
    std::vector<std::string> cleared;
    for (const std::string& n : leftovers) {
        EXPECT_FALSE(fs::exists(folder / n)) << n;
        cleared.push_back("an interrupted import's build file " + (folder / n).string() +
                          " was cleared");
    }
    EXPECT_EQ(r.notes, cleared);
    EXPECT_FALSE(fs::exists(folder / "brantec.mdb.import-lock"));

    // The lock's name taken by something of the user's.
    const fs::path lock = folder / "brantec.mdb.import-lock";
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"a file of the user's", [&] { Write(lock, "my notes"); }},
        {"a lock naming another file", [&] {
             Write(lock, "Skyrend AIRAC import lock\n" + (folder / neighbours[0]).string() + "\n");
         }},
        {"a folder", [&] { fs::create_directories(lock / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const std::string before = ReadAll(NavPath());
        const testsupport::FolderSnapshot snapshot(folder);
        ImportReport refused = ImportAirac(src, NavPath());
        if (std::string(c.what) == "a lock naming another file") {
            // The mark is the import's: taken over, and a name not of the pattern cleared never.
            EXPECT_TRUE(refused.ok) << testing::PrintToString(refused.errors);
            EXPECT_TRUE(refused.notes.empty()) << testing::PrintToString(refused.notes);
            EXPECT_EQ(ReadAll(folder / neighbours[0]), "kept: " + neighbours[0]);
            continue;
        }
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.refused);
        ASSERT_EQ(refused.errors.size(), 1u) << testing::PrintToString(refused.errors);
        EXPECT_EQ(refused.errors[0], "cannot import into " + NavPath() + ": " + lock.string() +
                                         " is not an import's lock file (move it away)");
        EXPECT_EQ(snapshot.ChangesSince(), std::set<std::string>{});
        EXPECT_TRUE(ReadAll(NavPath()) == before);
        fs::remove_all(lock);
    }
}

// The lock is the database's, not its folder's: imports into two databases of one folder run
// side by side, each ending with a whole database of its own, in this process and through the
// tool alike.
TEST_F(PlanningFixture, ImportsIntoTwoDatabasesOfOneFolderRunSideBySide) {
    const std::string src = (fs::path(SKYREND_SOURCE_DIR) / "data" / "Data").string();
    const std::string other = (fs::path(NavPath()).parent_path() / "other.mdb").string();
    const std::string third = (fs::path(NavPath()).parent_path() / "third.mdb").string();
    ImportReport second;
    std::string tool;
    int toolStatus = -2;
    ImportReport first = ImportAirac(src, NavPath(), [&](const std::string& step) {
        if (step != "Updating Routes...") return;
        second = ImportAirac(src, other);
        tool = Run(Navdb() + " import '" + src + "' '" + third + "'", toolStatus);
    });
    EXPECT_TRUE(first.ok) << testing::PrintToString(first.errors);
    EXPECT_TRUE(second.ok) << testing::PrintToString(second.errors);
    EXPECT_FALSE(second.refused);
    EXPECT_EQ(toolStatus, 0) << tool;
    EXPECT_NE(tool.find("import finished"), std::string::npos) << tool;
    for (const std::string& path : {NavPath(), other, third}) {
        auto db = dao::Database::Open(path, {.readOnly = true});
        EXPECT_TRUE(DatabaseVersionAccepted(*db)) << path;
        EXPECT_EQ(db->OpenRecordset("Routes", dao::RecordsetType::Table)->RecordCount(), 14)
            << path;
    }
    // Nothing of the imports' own is left beside the databases.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(NavPath()).parent_path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"brantec.mdb", "other.mdb", "third.mdb"}));
}

// An import into a folder that does not exist says so, and only that: it was not refused for
// another import.
TEST_F(PlanningFixture, AnImportIntoAFolderThatIsNotThereSaysOnlyThat) {
    const std::string src = (fs::path(SKYREND_SOURCE_DIR) / "data" / "Data").string();
    const fs::path missing = root_ / "no such folder";
    const std::string db = (missing / "brantec.mdb").string();
    ImportReport r = ImportAirac(src, db);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.refused);
    ASSERT_EQ(r.errors.size(), 1u) << testing::PrintToString(r.errors);
    EXPECT_NE(r.errors[0].find(missing.string()), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("does not exist"), std::string::npos) << r.errors[0];
    int status = -2;
    const std::string tool = Run(Navdb() + " import '" + src + "' '" + db + "'", status);
    EXPECT_EQ(status, 1) << tool;
    EXPECT_NE(tool.find("does not exist"), std::string::npos) << tool;
    EXPECT_NE(tool.find("import failed"), std::string::npos) << tool;
    EXPECT_EQ(tool.find("another import"), std::string::npos) << tool;
    EXPECT_EQ(tool.find("refused"), std::string::npos) << tool;
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PlanningFixture, VersionRule) {
    auto db = dao::Database::Create(NavPath());
    CreateWorldAndProps(*db);
    EXPECT_FALSE(DatabaseVersionAccepted(*db));  // no record
    struct Case {
        vb::Variant v;
        bool ok;
    } cases[] = {
        {vb::Variant::Null(), false}, {"7.2", false}, {"x8", false}, {"8.1", true}, {"8", true}};
    for (const auto& c : cases) {
        db->Execute("DELETE * FROM Props");
        db->Execute("INSERT INTO Props (Version) VALUES (?)", {c.v});
        EXPECT_EQ(DatabaseVersionAccepted(*db), c.ok) << c.v.ToString();
    }
    WriteDbVersion(*db);
    EXPECT_EQ(db->OpenRecordset("Props", dao::RecordsetType::Table)->RecordCount(), 1);
    EXPECT_TRUE(DatabaseVersionAccepted(*db));
}

namespace {

// The sample AIRAC source set on the simulator PC's share "SIMPC", which SKYREND_SHARES points
// at until the caller unsets it.
fs::path ShareTheSampleSources(const fs::path& root) {
    const fs::path share = root / "shares" / "SIMPC" / "Skyrend" / "Data";
    fs::create_directories(share);
    fs::copy(fs::path(SKYREND_SOURCE_DIR) / "data" / "Data", share, fs::copy_options::recursive);
    ::setenv("SKYREND_SHARES", (root / "shares").string().c_str(), 1);
    return share;
}

}  // namespace

// The notice before the update offers Cancel, which leaves every file as it was.
TEST_F(PlanningFixture, UpdateAiracCancelledAtItsNoticeChangesNothing) {
    BuildSampleDatabase();
    ShareTheSampleSources(root_);
    const testsupport::FolderSnapshot before(root_);
    ui_.AnswerMsgBox(win32::MsgBoxResult::Cancel);
    UpdateAiracDatabase("SIMPC");
    ::unsetenv("SKYREND_SHARES");
    ASSERT_FALSE(ui_.History().empty());
    EXPECT_EQ(ui_.Last().text, "About to update AIRAC, this will take some time, please wait...");
    EXPECT_EQ(ui_.Last().buttons, win32::MsgBoxButtons::OKCancel);
    EXPECT_EQ(before.ChangesSince(), std::set<std::string>{});
}

TEST_F(PlanningFixture, UpdateAiracWritesTheCycleOnlyAfterSuccess) {
    BuildSampleDatabase();
    const fs::path share = ShareTheSampleSources(root_);
    fs::remove(share / "wpNavRTE.txt");
    UpdateAiracDatabase("SIMPC");
    EXPECT_FALSE(fs::exists(root_ / "FMS" / "db" / "dbase.ini"));
    EXPECT_NE(ui_.Last().text.find("Update AIRAC failed"), std::string::npos);
    fs::copy_file(fs::path(SKYREND_SOURCE_DIR) / "data" / "Data" / "wpNavRTE.txt",
                  share / "wpNavRTE.txt");
    UpdateAiracDatabase("SIMPC");
    EXPECT_EQ(
        clsIniRw::ReadIniValue("Ident", "NavData", (root_ / "FMS" / "db" / "dbase.ini").string())
            .ToString(),
        "SKY2601");
    EXPECT_TRUE(fs::exists(root_ / "FMS" / "db" / "Copyright" / "cycle_info.txt"));
    ::unsetenv("SKYREND_SHARES");
}
