/*
 * Inserts rows into one table through multi-row INSERT statements that are prepared once and
 * reused. Add converts each row against the table's columns and appends it to a flat queue;
 * StoreFull and Finish decide how many rows go next, and Store binds that many from the front,
 * runs the statement and removes them. The queue holds whole rows only, which the row counts rely
 * on. Finish must come last, because the destructor writes nothing. No transaction is opened here,
 * so grouping the statements is up to the caller.
 */
#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/dao/Dao.h"
#include "platform/dao/DaoInternal.h"
#include "platform/win32/Cp1252.h"

namespace dao {

struct BulkInsert::Prepared {
    sqlite3_stmt* stmt = nullptr;
    ~Prepared() { sqlite3_finalize(stmt); }
};

BulkInsert::BulkInsert(Database& db, const std::string& table, std::vector<std::string> columns)
    : db_(db), table_(table) {
    const std::vector<Column>& all = db.TableColumns(table);
    if (all.empty())
        throw DaoError(err::NoSuchTable, "Cannot find the input table or query '" + table + "'.");
    for (const std::string& name : columns) {
        const Column* found = nullptr;
        for (const Column& c : all)
            if (win32::Cp1252::EqualsNoCase(c.name, name)) found = &c;
        if (!found) throw DaoError(err::ItemNotFound, "Item not found in this collection: " + name);
        // Keeps the table's own column entry, so the SQL uses the declared spelling and Add has
        // the kind and length to convert by.
        columns_.push_back(*found);
    }
    waiting_.reserve(kRows * columns_.size());
}

// Defined here because destroying the statements needs the complete Prepared type, which the
// header only declares.
BulkInsert::~BulkInsert() = default;

void BulkInsert::Add(std::initializer_list<Value> values) {
    if (values.size() != columns_.size())
        throw DaoError(err::General, "BulkInsert: " + std::to_string(values.size()) +
                                         " values for " + std::to_string(columns_.size()) +
                                         " columns of " + table_);
    const size_t start = waiting_.size();
    try {
        size_t i = 0;
        for (const Value& v : values) waiting_.push_back(detail::ToColumn(columns_[i++], v, true));
    } catch (...) {
        // Drops the values already queued from the failed row, so the next row starts at the first
        // column again.
        waiting_.resize(start);
        throw;
    }
}

void BulkInsert::StoreFull() {
    const size_t rows = waiting_.size() / columns_.size();
    // Writes at most one statement per call. Called after each Add, 150 rows go in as 1, 64 and
    // 64, and Finish writes the last 21.
    if (rows >= (stored_ == 0 ? 1 : kRows)) Store(stored_ == 0 ? 1 : kRows);
}

void BulkInsert::Finish() {
    while (!waiting_.empty()) {
        const size_t rows = waiting_.size() / columns_.size();
        Store(stored_ == 0 ? 1 : std::min(rows, kRows));
    }
}

void BulkInsert::Store(size_t rows) {
    if (!db_.IsOpen()) throw DaoError(err::General, "The database is closed.");
    // The row count is itself the index, so 64 rows need 65 slots.
    if (statements_.size() <= rows) statements_.resize(rows + 1);
    std::unique_ptr<Prepared>& p = statements_[rows];
    if (!p) {
        std::string names, row = "(";
        for (size_t i = 0; i < columns_.size(); ++i) {
            names += (i ? ", " : "") + columns_[i].name;
            row += i ? ", ?" : "?";
        }
        row += ")";
        std::string sql = "INSERT INTO " + table_ + " (" + names + ") VALUES " + row;
        for (size_t r = 1; r < rows; ++r) sql += ", " + row;
        p = std::make_unique<Prepared>();
        const int rc = sqlite3_prepare_v2(db_.Handle(), sql.c_str(), static_cast<int>(sql.size()),
                                          &p->stmt, nullptr);
        if (rc != SQLITE_OK) {
            // Empties the slot, so a later call prepares again instead of finding a null
            // statement.
            p.reset();
            db_.Throw(rc, sql);
        }
    }
    const size_t n = rows * columns_.size();
    // Text is bound where it lies, not copied: the values stay put until the statement has run,
    // and every parameter is bound again before it runs next.
    for (size_t i = 0; i < n; ++i) {
        const Value& v = waiting_[i];
        if (v.Type() == vb::VarType::String)
            sqlite3_bind_text(p->stmt, static_cast<int>(i + 1), v.StringValue().data(),
                              static_cast<int>(v.StringValue().size()), SQLITE_STATIC);
        else
            detail::Bind(p->stmt, static_cast<int>(i + 1), v);
    }
    const int rc = sqlite3_step(p->stmt);
    sqlite3_reset(p->stmt);
    // Only now may the values go, as the bound text pointed into them.
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(n));
    if (rc != SQLITE_DONE) db_.Throw(rc, "INSERT INTO " + table_);
    stored_ += rows;
}

}  // namespace dao
