#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dao/Dao.h"

namespace fs = std::filesystem;
using dao::DaoError;
using dao::Database;
using dao::RecordsetType;
using dao::Value;

namespace {

class DaoFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("dao_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        path_ = (dir_ / "brantec.mdb").string();
        db_ = Database::Create(path_);
        db_->Execute(
            "CREATE TABLE Navaids (Nr COUNTER, Name char(40), Id char(4), Type char(11), Lat "
            "SINGLE, Lon SINGLE, Var SINGLE, Elev INT, Freq char(7), Range INT, PRIMARY KEY (Nr))");
        db_->Execute(
            "CREATE TABLE Routes (Nr COUNTER, Id char(5), Pos char(3), FixId char(5), Lat SINGLE, "
            "Lon SINGLE, PRIMARY KEY (Nr))");
    }
    void TearDown() override {
        db_.reset();
        fs::remove_all(dir_);
    }
    void AddNavaid(const std::string& id, float lat, float lon, const Value& name = Value::Null()) {
        auto rs = db_->OpenRecordset("Navaids", RecordsetType::Table);
        rs->AddNew();
        rs->SetField("Id", id);
        rs->SetField("Lat", lat);
        rs->SetField("Lon", lon);
        rs->SetField("Name", name);
        rs->Update();
    }
    static int ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const DaoError& e) {
            return e.Number();
        }
        return 0;
    }
    fs::path dir_;
    std::string path_;
    std::shared_ptr<Database> db_;
};

TEST(JetSql, StatementsAreTranslated) {
    struct Case {
        const char* jet;
        const char* sqlite;
    } cases[] = {
        {"DELETE * FROM Waypoints", "DELETE FROM Waypoints"},
        {"delete  *  from PerfData;", "DELETE FROM PerfData"},
        {"CREATE INDEX IdNdx ON Airports(Id)", "CREATE INDEX Airports_IdNdx ON Airports(Id)"},
        {"CREATE INDEX DblNdx ON Fixes(Id,Name,Lat,Lon)",
         "CREATE INDEX Fixes_DblNdx ON Fixes(Id,Name,Lat,Lon)"},
        {"DROP INDEX LatNdx ON Navaids", "DROP INDEX Navaids_LatNdx"},
        {"CREATE TABLE Fixes (Nr COUNTER, Id char(5), Name char(5), Lat SINGLE, Lon SINGLE, "
         "PRIMARY KEY (Nr))",
         "CREATE TABLE Fixes (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Id char(5) COLLATE JETTEXT, "
         "Name char(5) COLLATE JETTEXT, Lat SINGLE, Lon SINGLE)"},
        // Pos is compared character by character; a key that is no counter stays a key.
        {"CREATE TABLE R (Pos char(3), K LONG, PRIMARY KEY (K))",
         "CREATE TABLE R (Pos char(3), K LONG, PRIMARY KEY (K))"},
        {"SELECT * FROM Navaids", "SELECT * FROM Navaids"},
    };
    for (const auto& c : cases) EXPECT_EQ(Database::TranslateSql(c.jet), c.sqlite) << c.jet;
}

TEST(JetSql, TextComparesWithoutCaseAndTrailingBlanks) {
    EXPECT_EQ(dao::CompareJetText("ABC ", "abc"), 0);
    EXPECT_EQ(dao::CompareJetText("ABC", "abc   "), 0);
    EXPECT_LT(dao::CompareJetText("AB", "ABC"), 0);
    EXPECT_LT(dao::CompareJetText(" ABC", "ABC"), 0);  // leading blanks count
    EXPECT_EQ(dao::CompareJetText("\xC9TAIN", "\xE9tain"), 0);
}

TEST_F(DaoFile, CounterNumbersRowsFromOne) {
    AddNavaid("AAA", 1, 1);
    AddNavaid("BBB", 2, 2);
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    EXPECT_EQ(rs->Fields("Nr").ToLong(), 1);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("nr").ToLong(), 2);
}

TEST_F(DaoFile, IndexNamesArePerTable) {
    db_->Execute("CREATE INDEX IdNdx ON Navaids(Id)");
    db_->Execute("CREATE INDEX IdNdx ON Routes(Id)");  // the same name on another table
    EXPECT_EQ(ErrorOf([&] { db_->Execute("CREATE INDEX IdNdx ON Navaids(Id)"); }),
              dao::err::TableExists);
    EXPECT_EQ(db_->TableIndexes("Navaids"), std::vector<std::string>{"IdNdx"});
    db_->Execute("DROP INDEX IdNdx ON Navaids");
    EXPECT_TRUE(db_->TableIndexes("Navaids").empty());
    EXPECT_EQ(db_->TableIndexes("Routes"), std::vector<std::string>{"IdNdx"});
    EXPECT_NE(ErrorOf([&] { db_->Execute("DROP INDEX IdNdx ON Navaids"); }), 0);
}

TEST_F(DaoFile, KeyColumnsIgnoreCaseAndTrailingBlanks) {
    AddNavaid("ABC ", 10, 10);  // a three-letter ident keeps the blank after it
    AddNavaid("abd", 11, 11);
    db_->Execute("CREATE INDEX IdNdx ON Navaids(Id)");
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids WHERE Id = ?", RecordsetType::Dynaset,
                                 {Value("abc")});
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->Fields("Id").ToString(), "ABC ");
    auto sorted =
        db_->OpenRecordset("SELECT * FROM Navaids ORDER BY Id DESC", RecordsetType::Snapshot);
    EXPECT_EQ(sorted->Fields("Id").ToString(), "abd");
}

TEST_F(DaoFile, PosComparesAsPlainText) {
    auto rs = db_->OpenRecordset("Routes", RecordsetType::Table);
    for (const char* pos : {"10", "9", "005"}) {
        rs->AddNew();
        rs->SetField("Id", "UL1");
        rs->SetField("Pos", pos);
        rs->Update();
    }
    auto seg = db_->OpenRecordset("SELECT * FROM Routes WHERE Id = ? AND Pos > ? ORDER BY Pos",
                                  RecordsetType::Snapshot, {Value("ul1"), Value("10")});
    ASSERT_FALSE(seg->Eof());
    EXPECT_EQ(seg->Fields("Pos").ToString(), "9");  // "9" sorts after "10"
    seg->MoveNext();
    EXPECT_TRUE(seg->Eof());
}

TEST_F(DaoFile, SingleColumnsHoldFloats) {
    AddNavaid("LO", 51.5f, 3.3f);
    AddNavaid("ON", 52.3f, 4.1f);  // exactly on the box's upper edge
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids ORDER BY Nr", RecordsetType::Snapshot);
    Value lat = rs->Fields("Lat");
    EXPECT_EQ(lat.Type(), vb::VarType::Single);
    EXPECT_EQ(lat.ToSingle(), 51.5f);
    // Box edges are bound as the floats they are: the lower edge is in, the upper one out.
    auto box = db_->OpenRecordset("SELECT * FROM Navaids WHERE lat >= ? AND lat < ?",
                                  RecordsetType::Snapshot, {Value(51.5f), Value(52.3f)});
    EXPECT_EQ(box->Fields("Id").ToString(), "LO");
    box->MoveNext();
    EXPECT_TRUE(box->Eof());
    auto on = db_->OpenRecordset("SELECT * FROM Navaids WHERE lat >= ?", RecordsetType::Snapshot,
                                 {Value(52.3f)});
    EXPECT_EQ(on->Fields("Id").ToString(), "ON");
}

TEST_F(DaoFile, RowsComeBackInTableOrder) {
    for (const char* id : {"ZZZ", "AAA", "MMM", "AAA"}) AddNavaid(id, 0, 0);
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    std::string seen;
    for (; !rs->Eof(); rs->MoveNext())
        seen += rs->Fields("Id").ToString() + rs->Fields("Nr").ToString() + " ";
    EXPECT_EQ(seen, "ZZZ1 AAA2 MMM3 AAA4 ");
    auto byId = db_->OpenRecordset("SELECT * FROM Navaids ORDER BY Id", RecordsetType::Snapshot);
    seen.clear();
    for (; !byId->Eof(); byId->MoveNext()) seen += byId->Fields("Nr").ToString();
    EXPECT_EQ(seen, "2431");  // ties in table order
}

TEST_F(DaoFile, RecordCountAndNoCurrentRecord) {
    auto empty = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    EXPECT_TRUE(empty->Eof());
    EXPECT_TRUE(empty->Bof());
    EXPECT_EQ(empty->RecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { empty->Fields("Id"); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { empty->MoveFirst(); }), dao::err::NoCurrentRecord);
    for (int i = 0; i < 3; ++i) AddNavaid("N" + std::to_string(i), 0, 0);
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Dynaset);
    EXPECT_EQ(rs->RecordCount(), 1);  // Jet counts the rows reached
    rs->MoveLast();
    rs->MoveFirst();
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->MoveLast();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs->Fields("Nope"); }), dao::err::ItemNotFound);
    EXPECT_EQ(db_->OpenRecordset("Navaids", RecordsetType::Table)->RecordCount(), 3);
}

TEST_F(DaoFile, NullYesNoAndDefaults) {
    db_->Execute(
        "CREATE TABLE Waypoints (id char(5), name char(40), Color LONG DEFAULT 0, lgt DOUBLE, "
        "IsMod YESNO DEFAULT 0, IsDisc YESNO DEFAULT 0)");
    auto rs = db_->OpenRecordset("Waypoints", RecordsetType::Dynaset);
    rs->AddNew();
    rs->SetField("id", "ABC  ");
    rs->SetField("name", "");
    rs->Update();
    rs->AddNew();
    rs->SetField("IsDisc", true);
    rs->Update();
    auto back = db_->OpenRecordset("SELECT * FROM Waypoints", RecordsetType::Snapshot);
    EXPECT_EQ(back->Fields("Color").ToLong(), 0);
    EXPECT_EQ(back->Fields("IsMod").Type(), vb::VarType::Boolean);
    EXPECT_FALSE(back->Fields("IsMod").ToBool());
    EXPECT_TRUE(back->Fields("lgt").IsNull());
    EXPECT_TRUE(back->Fields("name").IsString());  // the empty text is not Null
    back->MoveNext();
    EXPECT_TRUE(back->Fields("IsDisc").ToBool());
    EXPECT_TRUE(back->Fields("name").IsNull());
    auto raw = db_->OpenRecordset("SELECT IsDisc + 0 AS v FROM Waypoints WHERE IsDisc <> 0",
                                  RecordsetType::Snapshot);
    EXPECT_EQ(raw->Fields("v").ToLong(), -1);  // True is stored as -1
}

TEST_F(DaoFile, TextLimitsHold) {
    auto rs = db_->OpenRecordset("Navaids", RecordsetType::Table);
    rs->AddNew();
    EXPECT_EQ(ErrorOf([&] { rs->SetField("Id", "ABCDE"); }), dao::err::FieldTooSmall);
    rs->SetField("Id", "ABCD");
    rs->Update();
}

TEST_F(DaoFile, SnapshotsAreReadOnlyDynasetsEdit) {
    AddNavaid("ABC", 1, 1);
    auto snap = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    EXPECT_EQ(ErrorOf([&] { snap->AddNew(); }), dao::err::ReadOnly);
    auto dyn = db_->OpenRecordset("SELECT Id, Lat FROM Navaids WHERE Id = ?",
                                  RecordsetType::Dynaset, {Value("ABC")});
    EXPECT_EQ(ErrorOf([&] { dyn->SetField("Lat", 5.0); }), dao::err::UpdateWithoutAddNew);
    dyn->Edit();
    dyn->SetField("Lat", 5.25);
    dyn->Update();
    EXPECT_EQ(dyn->Fields("Lat").ToSingle(), 5.25f);
    auto again = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    EXPECT_EQ(again->Fields("Lat").ToSingle(), 5.25f);
    auto props = db_->OpenRecordset("Navaids", RecordsetType::Table);
    props->Delete();
    props->MoveNext();
    EXPECT_TRUE(props->Eof());
    EXPECT_EQ(db_->OpenRecordset("Navaids", RecordsetType::Table)->RecordCount(), 0);
}

TEST_F(DaoFile, SeekWalksTheIndexToItsEnd) {
    {
        dao::Transaction t(*db_);
        // More rows than one page, so the walk reads on past it.
        for (int i = 0; i < 700; ++i) AddNavaid(i % 2 ? "KKK" : "BBB", static_cast<float>(i), 0);
        AddNavaid("AAA", 0, 0);
        AddNavaid("kkk ", 1000, 0);
        t.Commit();
    }
    db_->Execute("CREATE INDEX IdNdx ON Navaids(Id)");
    auto rs = db_->OpenRecordset("Navaids", RecordsetType::Table);
    rs->SetIndex("IdNdx");
    rs->Seek("=", {Value("kkk")});
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Lat").ToSingle(), 1.0f);
    int n = 0;
    float last = 0;
    for (; !rs->Eof(); rs->MoveNext()) {
        ++n;
        last = rs->Fields("Lat").ToSingle();
    }
    EXPECT_EQ(n, 351);
    EXPECT_EQ(last, 1000.0f);  // index order, ties in table order
    rs->Seek("=", {Value("CCC")});
    EXPECT_TRUE(rs->NoMatch());
    rs->Seek(">=", {Value("C")});
    EXPECT_EQ(rs->Fields("Id").ToString(), "KKK");
    rs->Seek("<", {Value("BBB")});
    EXPECT_EQ(rs->Fields("Id").ToString(), "AAA");
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("Id").ToString(), "AAA");
    EXPECT_EQ(ErrorOf([&] { rs->SetIndex("NoNdx"); }), 3015);
}

TEST_F(DaoFile, TransactionsRollBackWhenLeft) {
    try {
        dao::Transaction t(*db_);
        AddNavaid("ABC", 1, 1);
        throw std::runtime_error("import failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db_->OpenRecordset("Navaids", RecordsetType::Table)->RecordCount(), 0);
}

TEST_F(DaoFile, OpenFailsForMissingOrForeignFiles) {
    EXPECT_EQ(ErrorOf([&] { Database::Open((dir_ / "none.mdb").string()); }),
              dao::err::CannotFindFile);
    const std::string junk = (dir_ / "junk.mdb").string();
    FILE* f = fopen(junk.c_str(), "wb");
    fputs("Standard Jet DB, not really", f);
    fclose(f);
    EXPECT_EQ(ErrorOf([&] { Database::Open(junk); }), dao::err::CannotFindFile);
    EXPECT_EQ(ErrorOf([&] { db_->OpenRecordset("Nowhere"); }), dao::err::NoSuchTable);
}

// A write the disk has no room for (here a file allowed no more pages, as a full disk refuses
// them) fails as Jet's "not enough space on disk", naming the file: the statement written is no
// part of what the user reads, whichever way the rows went in.
TEST_F(DaoFile, AWriteOnAFullDiskIsSaidAsSuchWithTheFile) {
    const std::string name(40, 'N');
    const std::function<void()> ways[] = {
        [&] {
            for (int i = 0; i < 2000; ++i)
                db_->Execute("INSERT INTO Navaids (Id, Name, Lat, Lon) VALUES (?, ?, ?, ?)",
                             {std::string("X"), name, 1.0f, 2.0f});
        },
        [&] {
            for (int i = 0; i < 2000; ++i) AddNavaid("Y", 1, 2, name);
        },
        [&] {
            dao::Transaction t(*db_);
            for (int i = 0; i < 2000; ++i) AddNavaid("Z", 1, 2, name);
            t.Commit();
        },
    };
    db_->Execute("PRAGMA max_page_count = 6");
    for (size_t w = 0; w < std::size(ways); ++w) {
        SCOPED_TRACE(w);
        try {
            ways[w]();
            ADD_FAILURE() << "the rows went in";
        } catch (const DaoError& e) {
            EXPECT_EQ(e.Number(), dao::err::DiskFull);
            EXPECT_EQ(e.Description(), "disk full: " + path_ + " could not be written");
        }
    }
}

TEST_F(DaoFile, ClosingTheDatabaseClosesItsRecordsets) {
    AddNavaid("ABC", 1, 1);
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    db_->Close();
    EXPECT_EQ(ErrorOf([&] { rs->Fields("Id"); }), 3420);
}

TEST_F(DaoFile, AReaderOfAnotherHandleSeesWholeRewrites) {
    AddNavaid("OLD", 1, 1);
    auto reader = Database::Open(path_, {.readOnly = true});
    auto snap = reader->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    {
        // A snapshot holds no lock, so the writer is not kept waiting.
        dao::Transaction t(*db_);
        db_->Execute("DELETE * FROM Navaids");
        AddNavaid("NEW", 2, 2);
        auto during = reader->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
        EXPECT_EQ(during->Fields("Id").ToString(), "OLD");
        t.Commit();
    }
    EXPECT_EQ(snap->Fields("Id").ToString(), "OLD");
    auto after = reader->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    EXPECT_EQ(after->Fields("Id").ToString(), "NEW");
    EXPECT_EQ(ErrorOf([&] { reader->Execute("DELETE * FROM Navaids"); }), dao::err::ReadOnly);
}

// Another program replaces the file by renaming a new one over it, or removes it: the handle
// still reads the file it opened, and says that it is no longer the one at the path.
TEST_F(DaoFile, AHandleKnowsWhenItsFileWasReplaced) {
    AddNavaid("OLD", 1, 1);
    auto reader = Database::Open(path_, {.readOnly = true});
    EXPECT_FALSE(reader->FileReplaced());
    AddNavaid("TWO", 2, 2);  // written in place: the same file
    EXPECT_FALSE(reader->FileReplaced());

    const std::string fresh = (dir_ / "brantec.mdb.new").string();
    fs::copy_file(path_, fresh);
    auto other = Database::Open(fresh);
    other->Execute("DELETE * FROM Navaids");
    other->Close();
    fs::rename(fresh, path_);
    EXPECT_TRUE(reader->FileReplaced());
    auto old = reader->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
    EXPECT_EQ(old->Fields("Id").ToString(), "OLD");
    EXPECT_FALSE(Database::Open(path_)->FileReplaced());

    fs::remove(path_);
    EXPECT_FALSE(Database::Create(path_)->FileReplaced());
    auto gone = Database::Open(path_);
    fs::remove(path_);
    EXPECT_TRUE(gone->FileReplaced());
}

// Cut short in place under an open handle (a new file copied over the one in use), the file
// reads as damaged: error 3049 that says so, on the handle's next read.
TEST_F(DaoFile, AFileCutShortUnderItsReaderReadsAsDamaged) {
    {
        dao::Transaction t(*db_);
        for (int i = 0; i < 2000; ++i) AddNavaid(std::to_string(i), 1, i * 1e-3f);
        t.Commit();
    }
    auto reader = Database::Open(path_, {.readOnly = true});
    EXPECT_EQ(reader->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot)->Fields("Id")
                  .ToString(),
              "0");
    fs::resize_file(path_, fs::file_size(path_) / 2);
    try {
        reader->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Snapshot);
        ADD_FAILURE() << "read a file cut in half";
    } catch (const DaoError& e) {
        EXPECT_EQ(e.Number(), dao::err::Damaged);
        EXPECT_EQ(e.Description().rfind("the file is damaged or cut short (", 0), 0u)
            << e.Description();
    }
}

// Whether another process could take the write lock of a database at once (BEGIN IMMEDIATE):
// it must not while a handle of this process is inside a write transaction on it. The child
// asks the kernel for SQLite's reserved byte itself: SQLite carried across fork() would answer
// from the parent's memory of its locks rather than from the file.
bool AnotherProcessTakesTheWriteLock(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        l.l_start = 0x40000001;  // the reserved byte, after the pending byte at 1 GiB
        l.l_len = 1;
        if (fd < 0 || ::fcntl(fd, F_GETLK, &l) != 0) ::_exit(2);
        ::_exit(l.l_type == F_UNLCK ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// POSIX drops every lock a process holds on a file when any descriptor of it on that file is
// closed: whatever the layer asks of a database file while another handle of the process
// writes it goes through SQLite, which keeps the locks. The last case, a plain open and close,
// shows that the test sees a lock dropped.
TEST_F(DaoFile, AnotherLookAtTheFileKeepsAWritersLock) {
    AddNavaid("OLD", 1, 1);
    dao::Transaction writing(*db_);
    AddNavaid("NEW", 2, 2);
    ASSERT_FALSE(AnotherProcessTakesTheWriteLock(path_));
    const std::pair<const char*, std::function<void()>> looks[] = {
        {"a second handle", [&] { Database::Open(path_)->Close(); }},
        {"a read-only handle", [&] { Database::Open(path_, {.readOnly = true})->Close(); }},
        {"the lock question", [&] { EXPECT_EQ(dao::LockRefusal(path_), 0); }},
        {"the header", [&] {
             auto head = dao::ReadFileHead(path_, 100);
             ASSERT_TRUE(head);
             EXPECT_EQ(head->bytes.substr(0, 15), "SQLite format 3");
             EXPECT_EQ(head->size, fs::file_size(path_));
         }},
    };
    for (const auto& [what, look] : looks) {
        SCOPED_TRACE(what);
        look();
        EXPECT_FALSE(AnotherProcessTakesTheWriteLock(path_));
    }
    ::close(::open(path_.c_str(), O_RDONLY));
    EXPECT_TRUE(AnotherProcessTakesTheWriteLock(path_));
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rows through BulkInsert make the file that AddNew, SetField and Update make row by row, to
// the byte: past every size the counter's row in sqlite_sequence takes (1, 2 to 127, 128 to
// 32767, 32768 on), with an index kept up as the rows go in, rows a column refuses left out,
// and a second counting table sharing sqlite_sequence's page.
TEST_F(DaoFile, BulkInsertMakesTheFileThatRowByRowMakes) {
    db_.reset();
    auto make = [&](const std::string& path, bool bulk) {
        auto db = Database::Create(path, {.bulk = true});
        db->Execute(
            "CREATE TABLE Navaids (Nr COUNTER, Name char(40), Id char(4), Lat SINGLE, Lon SINGLE, "
            "Elev INT, Freq char(7), PRIMARY KEY (Nr))");
        db->Execute("CREATE INDEX IdNdx ON Navaids(Id, Lat)");
        db->Execute("CREATE TABLE Routes (Nr COUNTER, Id char(5), Pos char(3), PRIMARY KEY (Nr))");
        int refused = 0;
        for (const char* table : {"Routes", "Navaids"}) {
            const bool routes = std::strcmp(table, "Routes") == 0;
            const int rows = routes ? 300 : 33000;
            dao::Transaction t(*db);
            auto row = [&](int i) -> std::vector<Value> {
                const std::string id = i % 5000 == 7 ? "TOOLONG" : "N" + std::to_string(i % 997);
                if (routes) return {Value(id), Value(std::to_string(i % 20 * 10))};
                return {Value(i % 3 ? Value(std::string("NAV ") + std::to_string(i)) : Value::Null()),
                        Value(id), Value(static_cast<float>(i) * 0.001f),
                        Value(static_cast<float>(-i) * 0.002f), Value(static_cast<int32_t>(i % 4000)),
                        Value(std::to_string(108 + i % 10) + ".00")};
            };
            const std::vector<std::string> names =
                routes ? std::vector<std::string>{"Id", "Pos"}
                       : std::vector<std::string>{"Name", "Id", "Lat", "Lon", "Elev", "Freq"};
            if (bulk) {
                dao::BulkInsert in(*db, table, names);
                for (int i = 1; i <= rows; ++i) {
                    const std::vector<Value> v = row(i);
                    try {
                        if (routes)
                            in.Add({v[0], v[1]});
                        else
                            in.Add({v[0], v[1], v[2], v[3], v[4], v[5]});
                    } catch (const DaoError& e) {
                        EXPECT_EQ(e.Number(), dao::err::FieldTooSmall);
                        ++refused;
                    }
                    in.StoreFull();
                }
                in.Finish();
            } else {
                auto rs = db->OpenRecordset(table, RecordsetType::Table);
                for (int i = 1; i <= rows; ++i) {
                    const std::vector<Value> v = row(i);
                    rs->AddNew();
                    try {
                        for (size_t k = 0; k < names.size(); ++k) rs->SetField(names[k], v[k]);
                        rs->Update();
                    } catch (const DaoError& e) {
                        EXPECT_EQ(e.Number(), dao::err::FieldTooSmall);
                        rs->CancelUpdate();
                        ++refused;
                    }
                }
            }
            t.Commit();
        }
        EXPECT_EQ(refused, 1 + 7);  // one route, seven navaids
        EXPECT_EQ(db->OpenRecordset("Navaids", RecordsetType::Table)->RecordCount(), 33000 - 7);
        db->Close();
    };
    const std::string byRow = (dir_ / "by-row.mdb").string(), bulk = (dir_ / "bulk.mdb").string();
    make(byRow, false);
    make(bulk, true);
    const std::string a = FileBytes(byRow), b = FileBytes(bulk);
    ASSERT_GT(a.size(), 4096u * 100);
    EXPECT_TRUE(a == b) << "the files differ in size or bytes (" << a.size() << ", " << b.size()
                        << ")";
}

// Runs SQL on a connection of SQLite's own that knows JETTEXT as the given order.
void RawSql(const std::string& path, const std::string& sql,
            int (*jetText)(void*, int, const void*, int, const void*)) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_create_collation_v2(raw, "JETTEXT", SQLITE_UTF8, nullptr, jetText, nullptr);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(raw);
}

int JetOrder(void*, int na, const void* a, int nb, const void* b) {
    return dao::CompareJetText({static_cast<const char*>(a), static_cast<size_t>(na)},
                               {static_cast<const char*>(b), static_cast<size_t>(nb)});
}
int ReverseOrder(void* p, int na, const void* a, int nb, const void* b) {
    return -JetOrder(p, na, a, nb, b);
}
int ByteOrder(void*, int na, const void* a, int nb, const void* b) {
    const int c = std::memcmp(a, b, static_cast<size_t>(std::min(na, nb)));
    return c != 0 ? c : na - nb;
}

// The ordered check of a table's indexes finds what integrity_check finds, and says in its own
// words what is wrong; an index of a kind it does not read is left to integrity_check.
TEST_F(DaoFile, TheIndexCheckFindsWhatTheIntegrityCheckFinds) {
    db_.reset();
    struct Case {
        const char* what;
        // Run on the file after its rows are in, by SQLite's own connection knowing JETTEXT as
        // `order`.
        std::string sql;
        int (*order)(void*, int, const void*, int, const void*);
        const char* finding;  // "" for a sound table
        std::string before = {};  // run first, with JETTEXT as it is
    };
    // A twin table whose index takes the place of T's (writable_schema): T's index then holds
    // the twin's entries.
    const std::string twin =
        "CREATE TABLE U (Nr INTEGER PRIMARY KEY, Id char(5) COLLATE JETTEXT, Lat SINGLE, Lon "
        "SINGLE); INSERT INTO U SELECT * FROM T; %s; CREATE INDEX U_IdNdx ON U(Id, Lat); "
        "PRAGMA writable_schema=ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM "
        "sqlite_master WHERE name = 'U_IdNdx') WHERE name = 'T_IdNdx';";
    auto withTwin = [&](const std::string& change) {
        std::string s = twin;
        return s.replace(s.find("%s"), 2, change);
    };
    const Case cases[] = {
        {"a sound table", "", JetOrder, ""},
        {"an index on an expression and a descending one, sound", 
         "CREATE INDEX T_LowNdx ON T(lower(Id)); CREATE INDEX T_DescNdx ON T(Lat DESC)", JetOrder,
         ""},
        {"an index built under another order", "DROP INDEX T_IdNdx; CREATE INDEX T_IdNdx ON T(Id, Lat)",
         ReverseOrder, "index T_IdNdx is out of order"},
        {"an index short of a row", withTwin("DELETE FROM U WHERE Nr = 3"), JetOrder,
         "wrong # of entries in index T_IdNdx"},
        {"an index with a row the table does not have",
         withTwin("INSERT INTO U (Nr, Id, Lat) VALUES (99, 'ZZZ', 1)"), JetOrder,
         "index T_IdNdx has an entry for row 99"},
        {"an index with other values than its row", withTwin("UPDATE U SET Lat = 7.5 WHERE Nr = 2"),
         JetOrder, "index T_IdNdx holds other values than row 2"},
        // "ABC" and "ABC " are one key as Jet compares text, two byte by byte.
        {"a unique index with one key twice", "CREATE UNIQUE INDEX T_OneNdx ON T(Id)", ByteOrder,
         "non-unique entry in index T_OneNdx",
         "UPDATE T SET Id = 'ABC' || substr(' ', 1, Nr - 1) WHERE Nr <= 2; "
         "UPDATE T SET Id = 'c' WHERE Nr = 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = (dir_ / "check.mdb").string();
        {
            auto db = Database::Create(path);
            db->Execute(
                "CREATE TABLE T (Nr COUNTER, Id char(5), Lat SINGLE, Lon SINGLE, PRIMARY KEY "
                "(Nr))");
            db->Execute("CREATE INDEX IdNdx ON T(Id, Lat)");
            db->Execute("CREATE INDEX LatNdx ON T(Lat)");
            int i = 0;
            // Case and trailing blanks, no ident at all, whole and fractional positions.
            for (const char* id : {"abc", "ABC ", "AbD", "b", "B  ", "", "zz"}) {
                db->Execute("INSERT INTO T (Id, Lat, Lon) VALUES (?, ?, ?)",
                            {Value(std::string(id)), Value(static_cast<float>(i % 3) * 0.5f),
                             Value(static_cast<float>(i))});
                ++i;
            }
            db->Execute("INSERT INTO T (Id, Lat) VALUES (NULL, NULL)");
        }
        if (!c.before.empty()) RawSql(path, c.before, JetOrder);
        if (!c.sql.empty()) RawSql(path, c.sql, c.order);
        auto db = Database::Open(path, {.readOnly = true});
        const std::string finding = db->IndexContentCheck("T");
        EXPECT_EQ(finding.empty(), db->IntegrityCheck("T")) << finding;
        if (*c.finding == '\0')
            EXPECT_EQ(finding, "");
        else
            EXPECT_EQ(finding.rfind(c.finding, 0), 0u) << finding;
        db->Close();
        fs::remove(path);
    }
}

TEST_F(DaoFile, FindFirstAndNextWithACondition) {
    for (const char* id : {"A", "B", "A"}) AddNavaid(id, 0, 0);
    auto rs = db_->OpenRecordset("SELECT * FROM Navaids", RecordsetType::Dynaset);
    auto isA = [](dao::Recordset& r) { return r.Fields("Id").ToString() == "A"; };
    rs->FindFirst(isA);
    EXPECT_EQ(rs->Fields("Nr").ToLong(), 1);
    rs->FindNext(isA);
    EXPECT_EQ(rs->Fields("Nr").ToLong(), 3);
    rs->FindNext(isA);
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Fields("Nr").ToLong(), 3);
}

}  // namespace
