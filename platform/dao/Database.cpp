#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/dao/Dao.h"
#include "platform/dao/DaoInternal.h"
#include "platform/dao/JetSql.h"
#include "platform/win32/Cp1252.h"
#include "platform/win32/FileLocks.h"

namespace dao {

namespace fs = std::filesystem;

namespace {

// The device and inode of the file at a path; false when there is none.
bool FileIdentity(const std::string& path, unsigned long long& device, unsigned long long& inode) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    device = static_cast<unsigned long long>(st.st_dev);
    inode = static_cast<unsigned long long>(st.st_ino);
    return true;
}

// The database file of a connection as SQLite holds it open: what is asked of the file goes
// through SQLite's own descriptor. A descriptor of our own, closed again, would drop every POSIX
// lock this process holds on the file, the write lock of another handle among them.
sqlite3_file* MainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return nullptr;
    return file && file->pMethods ? file : nullptr;
}

// The errno with which the file system refused SQLite's own test of the file's write lock
// (ENOLCK, EOPNOTSUPP, ENOSYS), 0 when it took the question. SQLite itself says such a refusal
// as "database is locked", but keeps the errno of the test on its file.
int LockErrorOf(sqlite3* db) {
    sqlite3_file* file = MainFile(db);
    if (!file || !file->pMethods->xCheckReservedLock) return 0;
    int reserved = 0;
    if (file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK) return 0;
    int error = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
    return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS ? error : 0;
}

int JetTextCollation(void*, int na, const void* a, int nb, const void* b) {
    return CompareJetText(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                          std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

}  // namespace

Database::~Database() {
    Close();
}

void Database::Throw(int rc, std::string_view context) const {
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DaoError(err::CouldNotLock, "Could not lock the database file: " + msg);
    if (primary == SQLITE_READONLY) throw DaoError(err::ReadOnly, "The database is read-only.");
    // What the user reads of a full disk is the file, not the statement that met it.
    if (primary == SQLITE_FULL)
        throw DaoError(err::DiskFull, "disk full: " + path_ + " could not be written");
    // A file cut short or overwritten under its reader reads as damaged pages.
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ||
        rc == SQLITE_IOERR_SHORT_READ)
        throw DaoError(err::Damaged, "the file is damaged or cut short (" + msg + ")");
    if (msg.rfind("no such table: ", 0) == 0)
        throw DaoError(err::NoSuchTable,
                       "Cannot find the input table or query '" + msg.substr(15) + "'.");
    if (msg.find("already exists") != std::string::npos) throw DaoError(err::TableExists, msg);
    if (msg.find("syntax error") != std::string::npos)
        throw DaoError(err::SyntaxError, "Syntax error in " + std::string(context) + ": " + msg);
    throw DaoError(err::General, msg + " (" + std::string(context) + ")");
}

std::shared_ptr<Database> Database::Open(const std::string& nativePath, OpenOptions options) {
    std::error_code ec;
    if (nativePath.empty() || !fs::is_regular_file(nativePath, ec))
        throw DaoError(err::CannotFindFile, "Could not find file '" + nativePath + "'.");
    std::shared_ptr<Database> db(new Database());
    db->path_ = nativePath;
    db->readOnly_ = options.readOnly;
    // Taken before the open: a file replaced in between is then seen as replaced, never the
    // other way round.
    FileIdentity(nativePath, db->fileDevice_, db->fileInode_);
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                      (options.oneThread ? SQLITE_OPEN_NOMUTEX : 0);
    int rc = sqlite3_open_v2(nativePath.c_str(), &db->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db->db_ ? sqlite3_errmsg(db->db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db->db_);
        db->db_ = nullptr;
        throw DaoError(err::CannotFindFile, "Could not open '" + nativePath + "': " + msg);
    }
    // On a mount that refuses every lock SQLite would wait out its time-out for a lock nobody
    // holds, then call the file locked. Asked of SQLite's own descriptor, never of one opened
    // and closed beside it.
    if (const int refused = LockErrorOf(db->db_)) {
        db->Close();
        throw DaoError(err::CouldNotLock, "Could not lock the database file: the mount refuses "
                                          "file locks (errno " + std::to_string(refused) + ")");
    }
    sqlite3_create_collation_v2(db->db_, "JETTEXT", SQLITE_UTF8, nullptr, JetTextCollation,
                                nullptr);
    // Other panels read while the master rewrites: a locked file is waited for a moment.
    sqlite3_busy_timeout(db->db_, options.busyTimeoutMs);
    sqlite3_extended_result_codes(db->db_, 1);
    // The databases are read far more than written: a larger page cache. A memory map would
    // spare a system call per page, but only a file no one else changes may be mapped.
    sqlite3_exec(db->db_, "PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    if (options.mapped)
        sqlite3_exec(db->db_, "PRAGMA mmap_size=268435456", nullptr, nullptr, nullptr);
    if (options.bulk) {
        db->Execute("PRAGMA journal_mode=OFF");
        db->Execute("PRAGMA synchronous=OFF");
    }
    // A file that is not a database fails here rather than at its first query.
    rc = sqlite3_exec(db->db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db->db_);
        const int code = sqlite3_extended_errcode(db->db_);
        db->Close();
        // A journal of a write that never ended is beside the file: only a handle that may
        // write plays it back, and until then the file is not whole.
        if (code == SQLITE_READONLY_ROLLBACK)
            throw DaoError(err::CannotFindFile,
                           "'" + nativePath + "' has a write that never ended: its journal " +
                               nativePath + "-journal is played back only by a program that " +
                               "may write the file");
        throw DaoError(err::CannotFindFile, "'" + nativePath + "' is not a database: " + msg);
    }
    return db;
}

bool Database::FileReplaced() const {
    unsigned long long device = 0, inode = 0;
    if (!FileIdentity(path_, device, inode)) return true;
    return device != fileDevice_ || inode != fileInode_;
}

std::shared_ptr<Database> Database::Create(const std::string& nativePath, OpenOptions options) {
    std::error_code ec;
    fs::remove(nativePath, ec);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(nativePath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close_v2(raw);
        throw DaoError(err::CannotFindFile, "Could not create '" + nativePath + "': " + msg);
    }
    // The file is only made when something is written to it.
    sqlite3_exec(raw, "PRAGMA user_version=1", nullptr, nullptr, nullptr);
    sqlite3_close_v2(raw);
    return Open(nativePath, options);
}

void Database::Close() {
    if (!db_) return;
    for (Recordset* rs : std::vector<Recordset*>(open_)) rs->Close();
    open_.clear();
    for (auto& s : statements_) sqlite3_finalize(s->stmt);
    statements_.clear();
    if (transactionDepth_ > 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    transactionDepth_ = 0;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::Register(Recordset* rs) {
    open_.push_back(rs);
}

void Database::Unregister(Recordset* rs) {
    open_.erase(std::remove(open_.begin(), open_.end(), rs), open_.end());
}

Database::Statement& Database::Prepared(const std::string& sql) {
    for (auto& s : statements_)
        if (s->sql == sql) {
            sqlite3_reset(s->stmt);
            sqlite3_clear_bindings(s->stmt);
            return *s;
        }
    auto s = std::make_unique<Statement>();
    s->sql = sql;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &s->stmt, nullptr);
    if (rc != SQLITE_OK) Throw(rc, sql);
    // A few statements run per row of a bulk write; keep them, newest first.
    statements_.insert(statements_.begin(), std::move(s));
    if (statements_.size() > 32) {
        sqlite3_finalize(statements_.back()->stmt);
        statements_.pop_back();
    }
    return *statements_.front();
}

namespace detail {

void Bind(sqlite3_stmt* stmt, int index, const Value& v) {
    switch (v.Type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null:
            sqlite3_bind_null(stmt, index);
            break;
        case vb::VarType::Integer:
        case vb::VarType::Long:
            sqlite3_bind_int64(stmt, index, v.ToLong());
            break;
        case vb::VarType::Boolean:
            sqlite3_bind_int64(stmt, index, v.ToBool() ? -1 : 0);
            break;
        case vb::VarType::Single:
            sqlite3_bind_double(stmt, index, static_cast<double>(v.ToSingle()));
            break;
        case vb::VarType::Double:
            sqlite3_bind_double(stmt, index, v.ToDouble());
            break;
        case vb::VarType::String: {
            const std::string& s = v.StringValue();
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

Value Read(sqlite3_stmt* stmt, int index, ColumnKind kind) {
    const int type = sqlite3_column_type(stmt, index);
    if (type == SQLITE_NULL) return Value::Null();
    switch (kind) {
        case ColumnKind::Single:
            return Value(static_cast<float>(sqlite3_column_double(stmt, index)));
        case ColumnKind::Double:
            return Value(sqlite3_column_double(stmt, index));
        case ColumnKind::Short:
            return Value(static_cast<int16_t>(sqlite3_column_int64(stmt, index)));
        case ColumnKind::Long:
            return Value(static_cast<int32_t>(sqlite3_column_int64(stmt, index)));
        case ColumnKind::YesNo:
            return Value(sqlite3_column_int64(stmt, index) != 0);
        case ColumnKind::Text:
        case ColumnKind::Other:
            break;
    }
    if (kind == ColumnKind::Other) {
        if (type == SQLITE_INTEGER) {
            const int64_t i = sqlite3_column_int64(stmt, index);
            if (i >= INT32_MIN && i <= INT32_MAX) return Value(static_cast<int32_t>(i));
            return Value(static_cast<double>(i));
        }
        if (type == SQLITE_FLOAT) return Value(sqlite3_column_double(stmt, index));
    }
    const unsigned char* text = sqlite3_column_text(stmt, index);
    const int n = sqlite3_column_bytes(stmt, index);
    return Value(std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(n)));
}

}  // namespace detail

void Database::Execute(std::string_view sql, const std::vector<Value>& params) {
    if (!db_) throw DaoError(err::General, "The database is closed.");
    const std::string translated = TranslateSql(sql);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, translated.c_str(), static_cast<int>(translated.size()), &stmt,
                                nullptr);
    if (rc != SQLITE_OK) Throw(rc, translated);
    for (size_t i = 0; i < params.size(); ++i)
        detail::Bind(stmt, static_cast<int>(i + 1), params[i]);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) Throw(rc, translated);
    // DDL changes what the record sets know of the tables.
    const std::string head = translated.substr(0, 6);
    if (win32::Cp1252::EqualsNoCase(head, "CREATE") ||
        win32::Cp1252::EqualsNoCase(head, "DROP I") ||
        win32::Cp1252::EqualsNoCase(head, "DROP T") || win32::Cp1252::EqualsNoCase(head, "ALTER "))
        ForgetSchema();
}

void Database::ForgetSchema() {
    schema_.clear();
    for (auto& s : statements_) sqlite3_finalize(s->stmt);
    statements_.clear();
}

const std::vector<Column>& Database::TableColumns(const std::string& table) {
    for (auto& [name, cols] : schema_)
        if (win32::Cp1252::EqualsNoCase(name, table)) return cols;
    std::vector<Column> cols;
    if (db_) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = "SELECT name, type FROM pragma_table_info(?)";
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                Column c;
                c.name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                c.kind = KindOfDeclType(t ? t : "", &c.maxLength);
                cols.push_back(std::move(c));
            }
        }
        sqlite3_finalize(stmt);
    }
    schema_.emplace_back(table, std::move(cols));
    return schema_.back().second;
}

bool Database::TableExists(const std::string& table) {
    return !TableColumns(table).empty();
}

std::vector<std::string> Database::TableIndexes(const std::string& table) {
    std::vector<std::string> names;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=? "
                           "COLLATE NOCASE AND sql IS NOT NULL ORDER BY name",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return names;
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const std::string prefix = table + "_";
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string n = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (n.size() > prefix.size() &&
            win32::Cp1252::EqualsNoCase(n.substr(0, prefix.size()), prefix))
            n = n.substr(prefix.size());
        names.push_back(n);
    }
    sqlite3_finalize(stmt);
    return names;
}

std::vector<std::string> Database::IndexColumns(const std::string& table,
                                                const std::string& index) {
    std::vector<std::string> cols;
    sqlite3_stmt* stmt = nullptr;
    const std::string full = table + "_" + index;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", -1, &stmt,
                           nullptr) != SQLITE_OK)
        return cols;
    sqlite3_bind_text(stmt, 1, full.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    return cols;
}

bool Database::IntegrityCheck(const std::string& table) {
    const std::string sql =
        table.empty() ? std::string("PRAGMA integrity_check") : "PRAGMA integrity_check(" + table + ")";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(stmt) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    return ok;
}

void Database::BeginTrans() {
    if (!db_) throw DaoError(err::General, "The database is closed.");
    if (transactionDepth_++ == 0) {
        // The write lock is taken at once, so two writers never deadlock on an upgrade.
        int rc =
            sqlite3_exec(db_, readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            transactionDepth_ = 0;
            Throw(rc, "BEGIN");
        }
    }
}

void Database::CommitTrans() {
    if (transactionDepth_ == 0) return;
    if (--transactionDepth_ == 0) {
        int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Throw(rc, "COMMIT");
        }
    }
}

void Database::Rollback() {
    if (transactionDepth_ == 0) return;
    transactionDepth_ = 0;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The record sets may hold rows that were never stored.
    for (Recordset* rs : open_) rs->loaded_ = false;
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit() {
    done_ = true;
    db_.CommitTrans();
}

std::unique_ptr<Recordset> Database::OpenRecordset(std::string_view source, RecordsetType type,
                                                   const std::vector<Value>& params) {
    if (!db_) throw DaoError(err::General, "The database is closed.");
    std::string src(source);
    while (!src.empty() && src.back() == ' ') src.pop_back();
    const bool isTableName = src.find(' ') == std::string::npos;
    std::unique_ptr<Recordset> rs(new Recordset(shared_from_this(), type));
    if (isTableName) {
        if (TableColumns(src).empty())
            throw DaoError(err::NoSuchTable, "Cannot find the input table or query '" + src + "'.");
        rs->table_ = src;
        rs->columns_ = TableColumns(src);
        for (size_t i = 0; i < rs->columns_.size(); ++i)
            rs->writable_.push_back(static_cast<int>(i));
        if (type == RecordsetType::Table) {
            rs->loaded_ = false;
        } else {
            rs->LoadAll("SELECT rowid, * FROM " + src + " ORDER BY rowid", params);
        }
    } else {
        if (type == RecordsetType::Table)
            throw DaoError(err::NotSupported, "A table-type set opens on a table, not a query.");
        SelectShape shape = ShapeOfSelect(src);
        std::string sql = shape.table.empty() ? src : shape.orderedSql;
        if (!shape.table.empty() && type == RecordsetType::Dynaset && TableExists(shape.table)) {
            rs->table_ = shape.table;
            sql = "SELECT rowid, " + sql.substr(sql.find(shape.columns));
        }
        try {
            rs->LoadAll(sql, params);
        } catch (const DaoError& e) {
            if (shape.table.empty() || e.Number() == err::NoSuchTable ||
                e.Number() == err::CouldNotLock)
                throw;
            // A statement the rewrite does not fit runs as written.
            rs->table_.clear();
            rs->LoadAll(src, params);
        }
    }
    Register(rs.get());
    return rs;
}

namespace {

// Copies the database of an open connection through SQLite's backup interface: the pages come
// from one read transaction of the source, so a writer's half-done transaction never enters the
// copy, as it would a copy of the file's bytes. The target, a file of the caller's own, is made
// afresh; nothing is left of it when the copy fails.
std::string Backup(sqlite3* from, const std::string& targetPath, bool bulkTarget, int& rcOut,
                   int* fileError) {
    std::error_code ec;
    fs::remove(targetPath, ec);
    sqlite3* to = nullptr;
    std::string why;
    int rc = sqlite3_open_v2(targetPath.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(to, 1);
        // A file being built under a name of its own needs no journal of its own.
        if (bulkTarget) sqlite3_exec(to, "PRAGMA journal_mode=OFF", nullptr, nullptr, nullptr);
        // One step for the whole file: the pages come from one read transaction.
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        if (!backup) {
            rc = sqlite3_extended_errcode(to);
            why = sqlite3_errmsg(to);
        } else {
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            if (rc != SQLITE_OK) {
                why = sqlite3_errstr(rc);
                if (fileError) {
                    *fileError = sqlite3_system_errno(to);
                    if (*fileError == 0) *fileError = sqlite3_system_errno(from);
                }
            }
            sqlite3_backup_finish(backup);
        }
    } else {
        why = to ? sqlite3_errmsg(to) : sqlite3_errstr(rc);
        if (fileError && to) *fileError = sqlite3_system_errno(to);
    }
    sqlite3_close_v2(to);
    if (rc != SQLITE_OK) {
        fs::remove(targetPath, ec);
        fs::remove(targetPath + "-journal", ec);
        if (why.empty()) why = sqlite3_errstr(rc);
    }
    rcOut = rc;
    return rc == SQLITE_OK ? std::string() : why;
}

}  // namespace

std::string CopyDatabase(const std::string& sourcePath, const std::string& targetPath,
                         int busyTimeoutMs, int* fileError) {
    if (fileError) *fileError = 0;
    sqlite3* from = nullptr;
    std::string why;
    int rc = sqlite3_open_v2(sourcePath.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(from, 1);
        sqlite3_busy_timeout(from, busyTimeoutMs);
        why = Backup(from, targetPath, false, rc, fileError);
    } else {
        why = from ? sqlite3_errmsg(from) : sqlite3_errstr(rc);
        if (fileError && from) *fileError = sqlite3_system_errno(from);
    }
    sqlite3_close_v2(from);
    return why;
}

void Database::CopyTo(const std::string& targetPath) {
    if (!db_) throw DaoError(err::General, "The database is closed.");
    int rc = SQLITE_OK;
    int fileError = 0;
    const std::string why = Backup(db_, targetPath, true, rc, &fileError);
    if (rc == SQLITE_OK) return;
    const int primary = rc & 0xFF;
    if (primary == SQLITE_FULL || fileError == ENOSPC)
        throw DaoError(err::DiskFull, "disk full: " + targetPath + " could not be written");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DaoError(err::CouldNotLock, "Could not lock the database file: " + why);
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw DaoError(err::Damaged, "the file is damaged or cut short (" + why + ")");
    throw DaoError(err::General, "cannot copy " + path_ + " to " + targetPath + ": " + why +
                                     (fileError ? std::string(" (") + std::strerror(fileError) + ")"
                                                : std::string()));
}

std::string Database::QuickCheck() {
    if (!db_) return "the database is closed";
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return sqlite3_errmsg(db_);
    std::string fault;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const char* first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!first || std::string(first) != "ok") fault = first ? first : "not sound";
        // SQLite gives every finding of the check in one text, headed by the schema it
        // checked: the first finding is what a person can be told.
        constexpr std::string_view kHead = "*** in database main ***";
        if (fault.rfind(kHead, 0) == 0) fault.erase(0, kHead.size());
        while (!fault.empty() && (fault.front() == '\n' || fault.front() == ' '))
            fault.erase(0, 1);
        if (const size_t end = fault.find('\n'); end != std::string::npos) fault.resize(end);
    } else {
        fault = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return fault;
}

namespace {

// The built file is written without syncs (nothing reads it until it is checked and renamed);
// its pages must be on the disk before the rename is, or a power cut after the rename leaves
// the database's name on a file that is not all there and the old file gone. Through SQLite's
// own descriptor, for the reason MainFile gives. Returns the errno of a failed sync, else 0.
int SyncBuiltFile(const std::string& built) {
    sqlite3* db = nullptr;
    int error = 0;
    if (sqlite3_open_v2(built.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (sqlite3_file* file = MainFile(db);
            file && file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
            sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &error);
            if (error == 0) error = EIO;
        }
    }
    sqlite3_close_v2(db);
    return error;
}

// The rename itself is an entry of the folder, on the disk only once the folder is synced.
void SyncFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void ReplaceDatabase(const std::string& built, const std::string& target, int busyTimeoutMs) {
    const std::string journal = target + "-journal";
    std::error_code ec;
    sqlite3* old = nullptr;
    bool held = false;  // a write lock on the old file: no write of another is under way
    struct stat was {};
    const bool existed = ::stat(target.c_str(), &was) == 0 && S_ISREG(was.st_mode);
    if (existed &&
        sqlite3_open_v2(target.c_str(), &old, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(old, 1);
        if (const int refused = LockErrorOf(old)) {
            sqlite3_close_v2(old);
            throw DaoError(err::CouldNotLock, "cannot replace " + target +
                                                  ": the mount refuses file locks (errno " +
                                                  std::to_string(refused) + ")");
        }
        sqlite3_busy_timeout(old, busyTimeoutMs);
        // Taking the write lock reads the file's state first: a journal a writer left when it
        // died is played back into the file it belongs to, by SQLite, and removed.
        const int rc = sqlite3_exec(old, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        held = rc == SQLITE_OK;
        const int primary = rc & 0xFF;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            sqlite3_close_v2(old);
            throw DaoError(err::CouldNotLock, "cannot replace " + target +
                                                  ": another program is writing it");
        }
    }
    auto release = [&] {
        if (held) sqlite3_exec(old, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(old);
        old = nullptr;
    };
    const std::string wal = target + "-wal";
    const bool walThere = fs::exists(fs::symlink_status(wal, ec));
    if (walThere && !held) {
        release();
        throw DaoError(err::General,
                       "cannot replace " + target + ": the write-ahead log " + wal +
                           " lies beside it, and SQLite could not write its frames into " +
                           (existed ? "the database" : "a database (there is none)") +
                           "; they would be played into the new file. Move it away (it was left "
                           "as it is) and try again");
    }
    if (walThere) {
        // The old file's committed frames go into the old file, by SQLite, so that a reader
        // still on it, or a copy of it, has them; with no other handle on it the log and its
        // shared memory are removed by SQLite as it leaves WAL mode.
        // A reader still on the old file is not waited for: its frames stay in its log.
        sqlite3_exec(old, "ROLLBACK", nullptr, nullptr, nullptr);
        held = false;
        sqlite3_busy_timeout(old, 0);
        sqlite3_exec(old, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr);
        sqlite3_exec(old, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        sqlite3_busy_timeout(old, busyTimeoutMs);
        held = sqlite3_exec(old, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!held) {
            release();
            throw DaoError(err::CouldNotLock, "cannot replace " + target +
                                                  ": another program is writing it");
        }
    }
    if (fs::exists(fs::symlink_status(journal, ec))) {
        if (!held) {
            release();
            throw DaoError(err::General,
                           "cannot replace " + target + ": the journal " + journal +
                               " of a write that never ended lies beside it, and SQLite could "
                               "not play it back into " +
                               (existed ? "the database" : "a database (there is none)") +
                               "; it would be played back into the new file. Move it away (it "
                               "was left as it is) and try again");
        }
        // With the write lock held and the journal still there, SQLite found it belongs to no
        // write of this file (an empty or finished journal): it must not meet the new file.
        fs::remove(journal, ec);
    }
    // The new file takes the old one's mode, group and owner, as a file written in place keeps
    // them: only the administrator can give a file to another user, and an update run so
    // leaves the user's file the user's.
    if (existed) {
        ::chmod(built.c_str(), was.st_mode & 07777);
        const uid_t owner = ::geteuid() == 0 ? was.st_uid : static_cast<uid_t>(-1);
        if (::chown(built.c_str(), owner, was.st_gid) != 0) {
            // A group the process is no member of stays the process's own.
        }
    }
    if (const int error = SyncBuiltFile(built)) {
        release();
        throw DaoError(error == ENOSPC ? err::DiskFull : err::General,
                       "cannot replace " + target + ": the new file could not be written to the "
                       "disk (" + std::strerror(error) + "); " + target + " is as it was");
    }
    fs::rename(built, target, ec);
    release();
    if (ec)
        throw DaoError(err::General, "cannot replace " + target + ": " + ec.message());
    // A log or shared memory of the old file still there (a reader of it kept them open, or a
    // program that died left them) would be taken up by the next open of the new file, which
    // plays a log's frames into whatever file bears its name. The readers of the old file keep
    // theirs open and read on; the names are the new file's.
    for (const std::string& leftover : {wal, target + "-shm"}) fs::remove(leftover, ec);
    SyncFolderOf(target);
}

std::optional<FileHead> ReadFileHead(const std::string& nativePath, size_t bytes) {
    // Through SQLite's own descriptor, for the reason MainFile gives; no statement runs, so a
    // journal beside the file is neither read nor played back.
    sqlite3* db = nullptr;
    std::optional<FileHead> head;
    if (sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (sqlite3_file* file = MainFile(db)) {
            sqlite3_int64 size = 0;
            FileHead h;
            h.bytes.resize(bytes);
            if (file->pMethods->xFileSize(file, &size) == SQLITE_OK &&
                static_cast<uint64_t>(size) >= bytes &&
                file->pMethods->xRead(file, h.bytes.data(), static_cast<int>(bytes), 0) ==
                    SQLITE_OK) {
                h.size = static_cast<uint64_t>(size);
                head = std::move(h);
            }
        }
    }
    sqlite3_close_v2(db);
    return head;
}

namespace {

bool IsLockCommand(int cmd) {
    return cmd == F_GETLK || cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_GETLK ||
           cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
}

// fcntl as a mount that carries no file locks answers it.
int RefusingFcntl(int fd, int cmd, ...) {
    va_list args;
    va_start(args, cmd);
    void* arg = va_arg(args, void*);
    va_end(args);
    if (IsLockCommand(cmd) && win32::FileLockRefused(fd)) {
        errno = ENOLCK;
        return -1;
    }
    return ::fcntl(fd, cmd, arg);
}

}  // namespace

int LockRefusal(const std::string& nativePath) {
    sqlite3* db = nullptr;
    int error = 0;
    if (sqlite3_open_v2(nativePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        error = LockErrorOf(db);
    sqlite3_close_v2(db);
    return error;
}

void RefuseFileLocksForTests(bool refuse, const std::string& under) {
    win32::RefuseFileLocksUnder(refuse, under);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || !vfs->xSetSystemCall) return;
    vfs->xSetSystemCall(vfs, "fcntl",
                        refuse ? reinterpret_cast<sqlite3_syscall_ptr>(&RefusingFcntl) : nullptr);
}

}  // namespace dao
