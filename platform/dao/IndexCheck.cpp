// The index half of SQLite's integrity check, read in index order.
//
// "PRAGMA integrity_check" proves an index whole by seeking every row of its table in it: one
// descent of the index per row and index, each step a comparison under the index's collation.
// For a file of a few hundred thousand rows and a dozen and a half indexes that is some ten
// million comparisons. The same guarantee follows from one ordered pass over each index beside
// one pass over its table: every entry names a row of the table, no row twice, with the row's
// own values, the entries strictly in the index's order, and as many entries as rows. With
// "PRAGMA quick_check" for the pages, their cells and links, that is what integrity_check
// proves, read in order instead of sought.
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dao/Dao.h"

namespace dao {

namespace {

// One value as SQLite gives it back, without conversion.
struct Cell {
    int type = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string bytes;
};

void ReadCell(sqlite3_stmt* stmt, int column, Cell& c) {
    c.type = sqlite3_column_type(stmt, column);
    switch (c.type) {
        case SQLITE_INTEGER:
            c.i = sqlite3_column_int64(stmt, column);
            break;
        case SQLITE_FLOAT:
            c.d = sqlite3_column_double(stmt, column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = c.type == SQLITE_TEXT ? static_cast<const void*>(
                                                        sqlite3_column_text(stmt, column))
                                                  : sqlite3_column_blob(stmt, column);
            c.bytes.assign(static_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
            break;
        }
        default:
            break;
    }
}

bool Numeric(const Cell& c) {
    return c.type == SQLITE_INTEGER || c.type == SQLITE_FLOAT;
}

// An integer against a real as SQLite orders them (exactly, beyond 2^53 too).
int CompareIntReal(int64_t i, double r) {
    if (r < -9223372036854775808.0) return 1;
    if (r >= 9223372036854775808.0) return -1;
    const auto y = static_cast<int64_t>(r);
    if (i != y) return i < y ? -1 : 1;
    const auto s = static_cast<double>(i);
    if (s != r) return s < r ? -1 : 1;
    return 0;
}

int CompareBytes(const std::string& a, const std::string& b) {
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c != 0) return c < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

enum class Collation { Binary, JetText };

// Two values in SQLite's order: NULL, numbers, text (by the collation), blobs.
int CompareCells(const Cell& a, const Cell& b, Collation coll) {
    auto rank = [](const Cell& c) {
        return c.type == SQLITE_NULL ? 0 : Numeric(c) ? 1 : c.type == SQLITE_TEXT ? 2 : 3;
    };
    const int ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
        case 0:
            return 0;
        case 1:
            if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER)
                return a.i == b.i ? 0 : a.i < b.i ? -1 : 1;
            if (a.type == SQLITE_FLOAT && b.type == SQLITE_FLOAT)
                return a.d == b.d ? 0 : a.d < b.d ? -1 : 1;
            return a.type == SQLITE_INTEGER ? CompareIntReal(a.i, b.d) : -CompareIntReal(b.i, a.d);
        case 2:
            if (coll == Collation::JetText) return CompareJetText(a.bytes, b.bytes);
            return CompareBytes(a.bytes, b.bytes);
        default:
            return CompareBytes(a.bytes, b.bytes);
    }
}

// A value of the table as it was read, packed small, a row's values side by side: the index
// entries visit the rows in their own order, so each row is reached at random, and one row
// should be one read of memory. Numbers and text of up to 8 bytes (the idents) in place,
// longer text and blobs in one buffer of the table's.
struct Stored {
    int32_t type = SQLITE_NULL;
    uint32_t size = 0;
    union {
        int64_t i = 0;
        double d;
        uint64_t at;
        char inPlace[8];
    };
};

Stored Store(sqlite3_stmt* stmt, int column, std::string& buffer) {
    Stored v;
    v.type = sqlite3_column_type(stmt, column);
    switch (v.type) {
        case SQLITE_INTEGER:
            v.i = sqlite3_column_int64(stmt, column);
            break;
        case SQLITE_FLOAT:
            v.d = sqlite3_column_double(stmt, column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const void* p = v.type == SQLITE_TEXT ? static_cast<const void*>(
                                                        sqlite3_column_text(stmt, column))
                                                  : sqlite3_column_blob(stmt, column);
            v.size = static_cast<uint32_t>(sqlite3_column_bytes(stmt, column));
            if (v.size <= sizeof v.inPlace) {
                if (v.size > 0) std::memcpy(v.inPlace, p, v.size);
            } else {
                v.at = buffer.size();
                buffer.append(static_cast<const char*>(p), v.size);
            }
            break;
        }
        default:
            break;
    }
    return v;
}

// The entry's value is the row's: numbers equal as numbers, text and blobs byte for byte.
bool SameValue(const Stored& row, const std::string& buffer, const Cell& entry) {
    if (row.type == SQLITE_INTEGER || row.type == SQLITE_FLOAT) {
        if (!Numeric(entry)) return false;
        Cell number;
        number.type = row.type;
        number.i = row.type == SQLITE_INTEGER ? row.i : 0;
        number.d = row.type == SQLITE_FLOAT ? row.d : 0;
        return CompareCells(number, entry, Collation::Binary) == 0;
    }
    if (row.type != entry.type) return false;
    if (row.type == SQLITE_NULL) return true;
    const std::string_view bytes = row.size <= sizeof row.inPlace
                                       ? std::string_view(row.inPlace, row.size)
                                       : std::string_view(buffer).substr(row.at, row.size);
    return bytes == entry.bytes;
}

std::string Quoted(const std::string& name) {
    std::string q = "\"";
    for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

struct IndexShape {
    std::string name;
    bool unique = false;
    std::vector<int> columns;  // the table columns of its keys, in order
    std::vector<Collation> collations;
};

class Query {
  public:
    Query(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(stmt_, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string Errmsg(sqlite3* db) {
    return sqlite3_errmsg(db);
}

// The table's indexes as this check can read them; false (with nothing read) where one is of
// a kind it leaves to integrity_check: on an expression, partial, descending, or under a
// collation other than BINARY and JETTEXT; or a table without rowids.
bool ReadShapes(sqlite3* db, const std::string& table, std::vector<std::string>& columnNames,
                std::vector<IndexShape>& indexes, std::string& fault) {
    {
        Query cols(db, "SELECT name, pk FROM pragma_table_info(?) ORDER BY cid");
        if (!cols) {
            fault = Errmsg(db);
            return true;
        }
        sqlite3_bind_text(cols.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(cols.get()) == SQLITE_ROW) columnNames.push_back(cols.Text(0));
    }
    Query list(db, "SELECT name, \"unique\", partial FROM pragma_index_list(?)");
    if (!list) {
        fault = Errmsg(db);
        return true;
    }
    sqlite3_bind_text(list.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(list.get()) == SQLITE_ROW) {
        IndexShape shape;
        shape.name = list.Text(0);
        shape.unique = sqlite3_column_int(list.get(), 1) != 0;
        if (sqlite3_column_int(list.get(), 2) != 0) return false;
        Query info(db,
                       "SELECT cid, \"desc\", coll, key FROM pragma_index_xinfo(?) ORDER BY seqno");
        if (!info) return false;
        sqlite3_bind_text(info.get(), 1, shape.name.c_str(), -1, SQLITE_TRANSIENT);
        bool rowid = false;
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const int cid = sqlite3_column_int(info.get(), 0);
            if (sqlite3_column_int(info.get(), 3) == 0) {
                // The entry's last field: the rowid of its row (a table without rowids has
                // its primary key there).
                rowid = cid == -1;
                continue;
            }
            const std::string coll = info.Text(2);
            if (cid < 0 || static_cast<size_t>(cid) >= columnNames.size() ||
                sqlite3_column_int(info.get(), 1) != 0)
                return false;
            if (sqlite3_stricmp(coll.c_str(), "BINARY") == 0)
                shape.collations.push_back(Collation::Binary);
            else if (coll == "JETTEXT")
                shape.collations.push_back(Collation::JetText);
            else
                return false;
            shape.columns.push_back(cid);
        }
        if (!rowid || shape.columns.empty()) return false;
        indexes.push_back(std::move(shape));
    }
    return true;
}

// Whether SQLite reads the statement from the index alone, in the index's order.
bool ReadsIndexInOrder(sqlite3* db, const std::string& sql, const std::string& index) {
    Query plan(db, "EXPLAIN QUERY PLAN " + sql);
    if (!plan) return false;
    bool covering = false;
    while (sqlite3_step(plan.get()) == SQLITE_ROW) {
        const std::string detail = plan.Text(3);
        if (detail.find("TEMP B-TREE") != std::string::npos) return false;
        const std::string uses = "COVERING INDEX " + index;
        const size_t at = detail.find(uses);
        const size_t end = at + uses.size();
        if (at != std::string::npos &&
            (end == detail.size() || detail[end] == ' ' || detail[end] == '('))
            covering = true;
    }
    return covering;
}

}  // namespace

std::string Database::IndexContentCheck(const std::string& table) {
    if (!db_) return "the database is closed";
    std::vector<std::string> names;
    std::vector<IndexShape> indexes;
    std::string fault;
    if (!ReadShapes(db_, table, names, indexes, fault)) {
        // An index of a kind the ordered pass does not read: SQLite checks the table itself.
        return IntegrityCheck(table) ? std::string() : "PRAGMA integrity_check(" + table + ") fails";
    }
    if (!fault.empty() || indexes.empty()) return fault;

    // The columns any index holds, read from the table itself (never through an index) in
    // rowid order.
    std::vector<int> wanted;
    for (const IndexShape& x : indexes) wanted.insert(wanted.end(), x.columns.begin(), x.columns.end());
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    std::vector<int> slotOf(names.size(), -1);
    std::string sql = "SELECT rowid";
    for (size_t k = 0; k < wanted.size(); ++k) {
        slotOf[static_cast<size_t>(wanted[k])] = static_cast<int>(k);
        sql += ", " + Quoted(names[static_cast<size_t>(wanted[k])]);
    }
    sql += " FROM " + Quoted(table) + " NOT INDEXED ORDER BY rowid";
    std::vector<int64_t> rowids;
    std::vector<Stored> values;  // row after row, wanted.size() to a row
    std::string buffer;
    {
        Query rows(db_, sql);
        if (!rows) return Errmsg(db_);
        int rc;
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            rowids.push_back(sqlite3_column_int64(rows.get(), 0));
            for (size_t k = 0; k < wanted.size(); ++k)
                values.push_back(Store(rows.get(), static_cast<int>(k + 1), buffer));
        }
        if (rc != SQLITE_DONE) return Errmsg(db_);
    }
    // Rows numbered without gaps, as a table filled once is: a row is found by its number.
    const bool dense =
        !rowids.empty() && rowids.back() - rowids.front() == static_cast<int64_t>(rowids.size()) - 1;

    for (const IndexShape& x : indexes) {
        std::string select = "SELECT ", order;
        for (size_t k = 0; k < x.columns.size(); ++k) {
            const std::string col = Quoted(names[static_cast<size_t>(x.columns[k])]);
            select += col + ", ";
            order += col + (x.collations[k] == Collation::JetText ? " COLLATE JETTEXT, "
                                                                  : " COLLATE BINARY, ");
        }
        select += "rowid FROM " + Quoted(table) + " INDEXED BY " + Quoted(x.name) + " ORDER BY " +
                  order + "rowid";
        if (!ReadsIndexInOrder(db_, select, x.name))
            return IntegrityCheck(table) ? std::string()
                                         : "PRAGMA integrity_check(" + table + ") fails";
        Query entries(db_, select);
        if (!entries) return Errmsg(db_);
        const int keys = static_cast<int>(x.columns.size());
        std::vector<Cell> previous(x.columns.size()), current(x.columns.size());
        int64_t previousRowid = 0;
        std::vector<bool> seen(rowids.size(), false);
        size_t count = 0;
        int rc;
        while ((rc = sqlite3_step(entries.get())) == SQLITE_ROW) {
            for (int k = 0; k < keys; ++k)
                ReadCell(entries.get(), k, current[static_cast<size_t>(k)]);
            const int64_t rowid = sqlite3_column_int64(entries.get(), keys);
            size_t row;
            if (dense) {
                row = static_cast<size_t>(rowid - rowids.front());
                if (rowid < rowids.front() || row >= rowids.size()) row = rowids.size();
            } else {
                row = static_cast<size_t>(std::lower_bound(rowids.begin(), rowids.end(), rowid) -
                                          rowids.begin());
                if (row < rowids.size() && rowids[row] != rowid) row = rowids.size();
            }
            if (row == rowids.size())
                return "index " + x.name + " has an entry for row " + std::to_string(rowid) +
                       ", which " + table + " does not have";
            if (seen[row])
                return "index " + x.name + " has row " + std::to_string(rowid) + " twice";
            seen[row] = true;
            for (int k = 0; k < keys; ++k) {
                const auto slot = static_cast<size_t>(
                    slotOf[static_cast<size_t>(x.columns[static_cast<size_t>(k)])]);
                if (!SameValue(values[row * wanted.size() + slot], buffer,
                               current[static_cast<size_t>(k)]))
                    return "index " + x.name + " holds other values than row " +
                           std::to_string(rowid) + " of " + table;
            }
            if (count > 0) {
                int c = 0;
                bool nullKey = false;
                for (int k = 0; k < keys && c == 0; ++k) {
                    const auto kk = static_cast<size_t>(k);
                    nullKey = nullKey || current[kk].type == SQLITE_NULL;
                    c = CompareCells(previous[kk], current[kk], x.collations[kk]);
                }
                if (c > 0 || (c == 0 && previousRowid >= rowid))
                    return "index " + x.name + " is out of order at row " + std::to_string(rowid);
                if (c == 0 && x.unique && !nullKey)
                    return "non-unique entry in index " + x.name;
            }
            std::swap(previous, current);
            previousRowid = rowid;
            ++count;
        }
        if (rc != SQLITE_DONE) return Errmsg(db_);
        if (count != rowids.size())
            return "wrong # of entries in index " + x.name + ": " + std::to_string(count) +
                   " for " + std::to_string(rowids.size()) + " rows of " + table;
    }
    return {};
}

}  // namespace dao
