#pragma once

// The data-access objects the planner, the FMS and the displays use, over SQLite. The files
// keep their Jet names (brantec.mdb, temp.mdb, empty.mdb); their content is SQLite. What Jet
// does differently from SQLite is bridged here, so that callers can write the statements as
// the program always did:
//
//   - statements: "DELETE * FROM T", "Nr COUNTER ... PRIMARY KEY (Nr)", "CREATE INDEX n ON T"
//     and "DROP INDEX n ON T" (index names are per table in Jet, database-wide in SQLite);
//   - text: every text column but Pos compares as Jet compares, without regard to case and to
//     trailing blanks (collation JETTEXT); char(n) limits hold (error 3163);
//   - SINGLE columns hold 32-bit floats: values are rounded to float when written and come
//     back as float; SHORT as 16-bit, LONG/INT/COUNTER as 32-bit, YESNO as Boolean (-1/0);
//   - rows come back in table order (rowid) where a statement gives no order, and ties under
//     an ORDER BY are broken by table order;
//   - record sets: snapshot (read-only copy), dynaset (updatable), table (updatable, Index and
//     Seek); EOF/BOF, RecordCount as Jet counts it, "No current record" (3021); Null distinct
//     from the empty text;
//   - values from outside are bound parameters ("?"), never spliced into a statement;
//   - bulk writes run in one transaction (Transaction); a busy file is waited for.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

struct sqlite3;

namespace dao {

using Value = vb::Variant;

// Jet's error numbers for what the callers trap or report.
namespace err {
constexpr int General = 3000;
constexpr int TableExists = 3010;
constexpr int UpdateWithoutAddNew = 3020;
constexpr int NoCurrentRecord = 3021;
constexpr int CannotFindFile = 3024;
constexpr int DiskFull = 3026;
constexpr int Damaged = 3049;
constexpr int ReadOnly = 3027;
constexpr int NoSuchTable = 3078;
constexpr int FieldTooSmall = 3163;
constexpr int NotSupported = 3251;
constexpr int CouldNotLock = 3260;
constexpr int ItemNotFound = 3265;
constexpr int SyntaxError = 3075;
}  // namespace err

// A database error: Jet's number and a description; a vb::Error, so callers that trap Basic
// errors trap these too.
class DaoError : public vb::Error {
  public:
    DaoError(int number, std::string description) : vb::Error(number, std::move(description)) {}
};

enum class RecordsetType { Table = 1, Dynaset = 2, Snapshot = 4 };

// How a column's values are typed, from its declared type.
enum class ColumnKind { Text, Single, Double, Short, Long, YesNo, Other };

struct Column {
    std::string name;
    ColumnKind kind = ColumnKind::Other;
    int32_t maxLength = 0;  // char(n): n; 0 = no limit
};

class Database;
class Recordset;

struct OpenOptions {
    bool readOnly = false;
    // For a file that is being built and swapped in only when complete: no journal, no sync.
    bool bulk = false;
    int busyTimeoutMs = 2000;
    // Reads through a memory map: only for a file no other program can cut short or write
    // while it is open (one being built under a name of its own). A mapped file that shrinks
    // under a reader ends the process (SIGBUS) instead of failing the read.
    bool mapped = false;
    // Used by one thread at a time, as a handle of the AIRAC import's own: SQLite then takes
    // no lock of its own around every call (a tenth of an ordered read's time).
    bool oneThread = false;
};

class Database : public std::enable_shared_from_this<Database> {
  public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file; a missing one is error 3024, as Jet cannot create on open.
    static std::shared_ptr<Database> Open(const std::string& nativePath, OpenOptions options = {});
    // Makes a new, empty database file (an existing one is replaced).
    static std::shared_ptr<Database> Create(const std::string& nativePath,
                                            OpenOptions options = {});

    // Runs one statement (Jet syntax accepted, see above) with bound parameters.
    void Execute(std::string_view sql, const std::vector<Value>& params = {});

    // A record set on a table name (RecordsetType::Table, or any kind) or a SELECT statement.
    std::unique_ptr<Recordset> OpenRecordset(std::string_view source,
                                             RecordsetType type = RecordsetType::Dynaset,
                                             const std::vector<Value>& params = {});

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const { return transactionDepth_ > 0; }

    // Closes every record set still open on the handle, then the handle; idempotent.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    bool ReadOnly() const { return readOnly_; }
    const std::string& Name() const { return path_; }
    // True when the file at the path is no longer the one this handle opened: another program
    // replaced it (a new file renamed over it) or removed it. The handle keeps reading the old
    // file until it is opened again.
    bool FileReplaced() const;

    // The columns of a table as the bridges type them (cached); empty when there is no table.
    const std::vector<Column>& TableColumns(const std::string& table);
    bool TableExists(const std::string& table);
    // The index names of a table as the program knows them (without the table prefix).
    std::vector<std::string> TableIndexes(const std::string& table);
    // The columns of an index given by its program name.
    std::vector<std::string> IndexColumns(const std::string& table, const std::string& index);
    // Runs "PRAGMA integrity_check"; true when the file is sound. With a table: that table and
    // its indexes alone (several handles may check the tables of one file side by side).
    bool IntegrityCheck(const std::string& table = {});
    // Runs "PRAGMA quick_check" (the pages and their links, not the index entries): "" when
    // the file is sound, else SQLite's first finding (one line).
    std::string QuickCheck();
    // The index half of integrity_check for one table, in one ordered pass over each index and
    // one over the table rather than a seek per row and index: every row has exactly one entry
    // in each index, with the row's own values, the entries strictly in the index's order (and
    // a unique index's keys distinct). "" when they are, else the first finding. With
    // QuickCheck() of the whole file it proves what integrity_check proves; an index it cannot
    // read so (on an expression, partial, descending, under another collation) is left to
    // integrity_check of the table.
    std::string IndexContentCheck(const std::string& table);
    // Copies the database, as one consistent state, into a new file at targetPath (replaced),
    // through SQLite's backup interface, which reads under this handle's own locks: never a
    // copy of the file's bytes, which takes a writer's half-done transaction with it and leaves
    // its journal behind. The target gets no journal of its own (a file being built under a
    // name of its own). A full disk is error 3026 naming the target; nothing is left at the
    // target when the copy fails.
    void CopyTo(const std::string& targetPath);

    sqlite3* Handle() const { return db_; }

    // The statement as SQLite runs it (exposed for the bridges' tests).
    static std::string TranslateSql(std::string_view sql);

  private:
    friend class Recordset;
    friend class BulkInsert;
    Database() = default;
    void Throw(int rc, std::string_view context) const;
    void ForgetSchema();
    void Register(Recordset* rs);
    void Unregister(Recordset* rs);
    struct Statement;
    Statement& Prepared(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::string path_;
    // The file's identity (device, inode) as the open found it.
    unsigned long long fileDevice_ = 0, fileInode_ = 0;
    bool readOnly_ = false;
    int transactionDepth_ = 0;
    std::vector<std::pair<std::string, std::vector<Column>>> schema_;
    std::vector<Recordset*> open_;
    std::vector<std::unique_ptr<Statement>> statements_;
};

// A record set. Rows are held as read (snapshot and dynaset take all rows when opened, so no
// statement stays open on the file); a table-type set reads lazily and never for AddNew alone.
class Recordset {
  public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType Type() const { return type_; }
    bool Eof();
    bool Bof();
    // Jet's count: for a snapshot or dynaset the rows reached so far (exact after MoveLast);
    // for a table all rows.
    int32_t RecordCount();
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // The current row's value; 3021 without a current row, 3265 for an unknown name. Inside
    // AddNew/Edit the value being edited.
    Value Fields(std::string_view name);
    Value Fields(int index);
    int FieldCount() const { return static_cast<int>(columns_.size()); }
    const std::string& FieldName(int index) const;

    // Editing (dynaset and table only; a snapshot is 3027).
    void AddNew();
    void Edit();
    void SetField(std::string_view name, const Value& value);
    void Update();
    void CancelUpdate();
    void Delete();

    // Table-type sets: the index by its program name ("IdNdx") and Seek on it with "=", ">=",
    // ">", "<=" or "<". After a Seek, MoveNext walks on in index order.
    void SetIndex(std::string_view name);
    const std::string& Index() const { return index_; }
    void Seek(std::string_view comparison, const std::vector<Value>& keys);
    bool NoMatch() const { return noMatch_; }

    // FindFirst/FindNext with a condition in code (no criteria text to splice values into).
    using Criteria = std::function<bool(Recordset&)>;
    void FindFirst(const Criteria& criteria);
    void FindNext(const Criteria& criteria);

    void Close();

  private:
    friend class Database;
    Recordset(std::shared_ptr<Database> db, RecordsetType type);
    void LoadAll(const std::string& sql, const std::vector<Value>& params);
    void EnsureTableRows();
    bool FetchMore();
    void FindFrom(int64_t start, const Criteria& criteria);
    void RequireCurrent();
    int ColumnIndex(std::string_view name) const;
    void RequireOpen() const;

    std::shared_ptr<Database> db_;
    RecordsetType type_;
    std::string table_;  // the one table an updatable set writes to; empty when not updatable
    std::vector<Column> columns_;
    std::vector<int> writable_;  // column index -> table column index, -1 for none
    std::vector<std::vector<Value>> rows_;
    std::vector<int64_t> rowids_;
    int64_t pos_ = -1;  // -1: BOF; rows_.size(): EOF
    int64_t maxReached_ = -1;
    bool loaded_ = false;   // table sets: rows read
    bool complete_ = true;  // table sets read in pages
    std::string pageSql_;   // the Seek's start condition
    std::vector<Value> seekParams_;
    std::vector<Value> pageKey_;  // the last row read: where the next page starts
    std::vector<std::string> orderColumns_;
    std::string index_;
    bool noMatch_ = false;
    bool deletedCurrent_ = false;
    enum class EditMode { None, AddNew, Edit } mode_ = EditMode::None;
    std::vector<Value> editRow_;
    std::vector<bool> editSet_;
    bool open_ = true;
};

// Rows added at the end of one table, many to a statement: each row stored as AddNew, SetField
// and Update of a table-type record set store it, the file the same to the byte, at a fraction
// of the cost per row (a bulk write of a file being built: the import's tables).
//
// A table whose Nr counts (AUTOINCREMENT) keeps its count in sqlite_sequence, in a row that is
// rewritten at the end of each statement and moved within its page where it grows by a byte.
// So that the page comes out as row by row leaves it, whatever SQLite makes of a row that
// grows, the first row goes in alone and at most kRows rows share a statement: the count then
// takes every size it takes row by row (1; 2 to 127; 128 to 32767; ...), in the same order.
class BulkInsert {
  public:
    static constexpr size_t kRows = 64;
    // The columns by name (as Fields names them); 3265 for one the table does not have.
    BulkInsert(Database& db, const std::string& table, std::vector<std::string> columns);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    // One row: the values of the columns named, in their order, converted and checked as
    // SetField does (3163 for a text too long for its column, a conversion error naming the
    // column). A row that fails is not taken; nothing is written to the file here.
    void Add(std::initializer_list<Value> values);
    // Writes the rows taken once a statement's worth is waiting (the first row at once).
    // An error here is the file's, not a row's.
    void StoreFull();
    // Writes every row taken and not yet written.
    void Finish();

  private:
    void Store(size_t rows);

    Database& db_;
    std::string table_;
    std::vector<Column> columns_;
    std::vector<Value> waiting_;  // rows taken, not yet written, column after column
    size_t stored_ = 0;
    struct Prepared;
    std::vector<std::unique_ptr<Prepared>> statements_;  // by the count of rows they insert
};

// One transaction, committed by Commit(), rolled back when left without it.
class Transaction {
  public:
    explicit Transaction(Database& db) : db_(db) { db_.BeginTrans(); }
    ~Transaction();
    void Commit();

  private:
    Database& db_;
    bool done_ = false;
};

// Copies a database file as one consistent state, read under the source's own read lock (a
// writer's transaction is waited for up to busyTimeoutMs), into a new file at the target,
// which it replaces. Nothing is left at the target when the copy fails: "" on success, else
// SQLite's reason, with the errno of the file call that failed where there is one.
std::string CopyDatabase(const std::string& sourcePath, const std::string& targetPath,
                         int busyTimeoutMs, int* fileError = nullptr);

// Puts a database file built under a name of its own (`built`, on the target's file system) in
// place of the one at `target`, by a rename, so that a reader of the old file keeps reading it
// whole. A database file and its journal are one state: before the rename the old file is taken
// with SQLite's write lock, which plays back (and removes) a journal a writer left when it died;
// a journal still there after that belongs to no write and is removed, so that no journal of the
// old file can ever pair with the new one. A journal SQLite cannot play back (no database to
// take it, a file it may not write) is refused, naming it, and left where it is; so is a target
// another program is writing (3260). A write-ahead log of the old file (another program put it in
// WAL mode) has its frames written into the old file first, and neither it nor the old file's
// shared memory is left beside the new one; one beside a file SQLite cannot open is refused and
// left. The new file keeps the old one's mode and group, and its owner where the administrator
// runs the replacement. Its pages
// are synced to the disk before the rename and the folder after it, so that a power cut leaves
// one whole file under the name, the old or the new.
void ReplaceDatabase(const std::string& built, const std::string& target,
                     int busyTimeoutMs = 2000);

// The errno with which the file system refuses a lock on the file (ENOLCK: an NFS mount whose
// lock service does not run; EOPNOTSUPP, ENOSYS), 0 when it takes locks or cannot be asked.
// SQLite reports such a refusal as "database is locked", as if another program held the file.
// Asked through a connection of SQLite's own (see Database::Open): a plain descriptor opened and
// closed on a database file drops every lock the process holds on it.
int LockRefusal(const std::string& nativePath);

// The first bytes of a database file and its size, read through SQLite's own descriptor for the
// same reason; nullopt when the file cannot be opened or is shorter than the bytes asked for.
struct FileHead {
    std::string bytes;
    uint64_t size = 0;
};
std::optional<FileHead> ReadFileHead(const std::string& nativePath, size_t bytes);
// Tests: every lock SQLite, LockRefusal and win32::FileLockControl ask for on a file under the
// folder (on any file where it is empty) is refused with ENOLCK, as on such a mount; false puts
// things back.
void RefuseFileLocksForTests(bool refuse, const std::string& under = {});

// Text comparison as Jet does it: case-insensitive (Windows-1252 folding), trailing blanks
// ignored. Negative, zero or positive.
int CompareJetText(std::string_view a, std::string_view b);

}  // namespace dao
