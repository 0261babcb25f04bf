/*
 * Gives SQLite rows the manner of a DAO cursor: rows are copied into rows_, their rowids beside
 * them in rowids_, and pos_ walks the copy from -1, before the first row, to rows_.size(), past
 * the last. LoadAll copies a whole result at once, while table-type sets are read in pages by
 * FetchMore, from the place and in the order that Seek and SetIndex leave behind. A false loaded_
 * makes the next access read a table-type set afresh, and a true complete_ stops further fetching.
 * Writes need AddNew or Edit first, then SetField, then Update, which sends the changed columns to
 * the table and brings the copy into line.
 */
#include <sqlite3.h>

#include <algorithm>

#include "platform/dao/Dao.h"
#include "platform/dao/DaoInternal.h"
#include "platform/dao/JetSql.h"
#include "platform/win32/Cp1252.h"

namespace dao {

namespace {

// A page with fewer rows than this tells FetchMore that the end has been reached.
constexpr int kPageRows = 512;
constexpr int errRecordDeleted = 3167;
constexpr int errObjectInvalid = 3420;
constexpr int errConversion = 3421;
constexpr int errNoIndex = 3015;

}  // namespace

// Converts a value to the kind its column holds; Null and Empty both become Null. SetField asks
// for the length check, while Seek and SameKey do without it, since their values are only compared
// and not stored.
Value detail::ToColumn(const Column& c, const Value& v, bool checkLength) {
    if (v.IsNull() || v.IsEmpty()) return Value::Null();
    try {
        switch (c.kind) {
            case ColumnKind::Text: {
                std::string s = v.ToString();
                // The length is counted in bytes, and a maxLength of 0 sets no limit.
                if (checkLength && c.maxLength > 0 && static_cast<int32_t>(s.size()) > c.maxLength)
                    throw DaoError(err::FieldTooSmall,
                                   "The field '" + c.name +
                                       "' is too small to accept the amount of data you "
                                       "attempted to add.");
                return Value(std::move(s));
            }
            case ColumnKind::Single:
                return Value(v.ToSingle());
            case ColumnKind::Double:
                return Value(v.ToDouble());
            case ColumnKind::Short:
                return Value(v.ToInteger());
            case ColumnKind::Long:
                return Value(v.ToLong());
            case ColumnKind::YesNo:
                return Value(v.ToBool());
            case ColumnKind::Other:
                return v;
        }
    } catch (const DaoError&) {
        // Errors already in DAO form, such as FieldTooSmall above, go out unchanged.
        throw;
    } catch (const vb::Error& e) {
        // An overflow keeps its own number; any other failed conversion is reported as 3421.
        throw DaoError(e.Number() == vb::err::Overflow ? vb::err::Overflow : errConversion,
                       "Data type conversion error in field '" + c.name + "': " + e.Description());
    }
    return v;
}

namespace {

using detail::ToColumn;

// Decides whether the row a "=" Seek landed on really has the key. A stored NULL matches nothing,
// and text is compared without regard to case or trailing spaces.
bool SameKey(const Column& c, const Value& stored, const Value& key) {
    if (stored.IsNull()) return false;
    if (c.kind == ColumnKind::Text) return CompareJetText(stored.ToString(), key.ToString()) == 0;
    // The comparison as doubles lets the same number match where the two values do not compare
    // equal as they stand.
    return ToColumn(c, key, false) == stored ||
           ToColumn(c, key, false).ToDouble() == stored.ToDouble();
}

}  // namespace

Recordset::Recordset(std::shared_ptr<Database> db, RecordsetType type)
    : db_(std::move(db)), type_(type) {}

Recordset::~Recordset() {
    Close();
}

// A second call returns at once, so an explicit Close followed by the destructor unregisters the
// set only once.
void Recordset::Close() {
    if (!open_) return;
    open_ = false;
    rows_.clear();
    rowids_.clear();
    if (db_) db_->Unregister(this);
}

// A set also becomes unusable when its database is closed, even if Close was not called on the set
// itself.
void Recordset::RequireOpen() const {
    if (!open_ || !db_->IsOpen())
        throw DaoError(errObjectInvalid, "Object invalid or no longer set.");
}

// Runs the statement to its end and keeps every row. When table_ is set, the statement must select
// the rowid as its first column: it goes to rowids_ and is not shown as a field.
void Recordset::LoadAll(const std::string& sql, const std::vector<Value>& params) {
    // Statements a loop runs once per row (the import's World look-ups) are prepared once.
    Database::Statement& st = db_->Prepared(sql);
    sqlite3_stmt* stmt = st.stmt;
    for (size_t i = 0; i < params.size(); ++i)
        detail::Bind(stmt, static_cast<int>(i + 1), params[i]);
    const bool withRowid = !table_.empty();
    const int first = withRowid ? 1 : 0;
    const int n = sqlite3_column_count(stmt);
    columns_.clear();
    writable_.clear();
    const std::vector<Column>* tableCols = withRowid ? &db_->TableColumns(table_) : nullptr;
    for (int i = first; i < n; ++i) {
        Column c;
        c.name = sqlite3_column_name(stmt, i);
        const char* decl = sqlite3_column_decltype(stmt, i);
        c.kind = KindOfDeclType(decl ? decl : "", &c.maxLength);
        // The place of the column in the table, or -1 for one that is not the table's, such as an
        // expression. SetField refuses those, and Update uses the number to find the column's real
        // name.
        int mapped = -1;
        if (tableCols)
            for (size_t t = 0; t < tableCols->size(); ++t)
                if (win32::Cp1252::EqualsNoCase((*tableCols)[t].name, c.name)) {
                    mapped = static_cast<int>(t);
                    c = (*tableCols)[t];
                    // Kind and length come from the table, but the field keeps the name the
                    // statement gave it, as FieldName returns it.
                    c.name = sqlite3_column_name(stmt, i);
                }
        columns_.push_back(std::move(c));
        writable_.push_back(mapped);
    }
    rows_.clear();
    rowids_.clear();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(columns_.size());
        for (int i = first; i < n; ++i)
            row.push_back(detail::Read(stmt, i, columns_[static_cast<size_t>(i - first)].kind));
        rows_.push_back(std::move(row));
        if (withRowid) rowids_.push_back(sqlite3_column_int64(stmt, 0));
    }
    // The statement is kept for the next use, so it is reset on success and failure alike, before
    // an error can leave the method.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) db_->Throw(rc, sql);
    loaded_ = true;
    complete_ = true;
    pos_ = 0;
    // Counts as the highest row visited, not the highest loaded: opening stands on row 0, so
    // RecordCount starts at 1, or at 0 for an empty set.
    maxReached_ = rows_.empty() ? -1 : 0;
}

// Table-type sets read their rows a page at a time, in the order of the current index (or
// table order), so that a Seek walk or an AddNew never copies a whole table.
void Recordset::EnsureTableRows() {
    if (type_ != RecordsetType::Table || loaded_) return;
    rows_.clear();
    rowids_.clear();
    // Without a page key FetchMore starts from the Seek condition, or from the table's beginning,
    // instead of going on after the last row of the old reading.
    pageKey_.clear();
    complete_ = false;
    loaded_ = true;
    FetchMore();
    pos_ = 0;
    maxReached_ = rows_.empty() ? -1 : 0;
}

// Reads the next page by continuing after the last key instead of by an offset. With an index on
// Area and Pos the second page is "WHERE (Area, Pos, rowid) > (?, ?, ?) ORDER BY Area, Pos, rowid
// LIMIT 512". Returns false when no row was added, which ends the callers' loops.
bool Recordset::FetchMore() {
    if (complete_) return false;
    const std::vector<Column>& cols = db_->TableColumns(table_);
    std::string order, tuple;
    std::vector<size_t> keyIdx;
    for (const auto& name : orderColumns_) {
        for (size_t i = 0; i < cols.size(); ++i)
            if (win32::Cp1252::EqualsNoCase(cols[i].name, name)) keyIdx.push_back(i);
        order += name + ", ";
        tuple += name + ", ";
    }
    // The rowid makes the order definite among equal keys, so a run of them can be split between
    // two pages.
    order += "rowid";
    tuple += "rowid";
    std::string sql = "SELECT rowid, * FROM " + table_;
    std::vector<Value> params;
    // Once a page has been read its last key replaces the Seek condition, which lies before that
    // key and need not be tested again.
    if (!pageKey_.empty()) {
        sql += " WHERE (" + tuple + ") > (";
        for (size_t i = 0; i < pageKey_.size(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        params = pageKey_;
    } else if (!pageSql_.empty()) {
        sql += " WHERE " + pageSql_;
        params = seekParams_;
    }
    sql += " ORDER BY " + order + " LIMIT " + std::to_string(kPageRows);
    Database::Statement& st = db_->Prepared(sql);
    for (size_t i = 0; i < params.size(); ++i)
        detail::Bind(st.stmt, static_cast<int>(i + 1), params[i]);
    int rc;
    int got = 0;
    const int n = sqlite3_column_count(st.stmt);
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
        std::vector<Value> row;
        row.reserve(cols.size());
        for (int i = 1; i < n; ++i)
            row.push_back(detail::Read(st.stmt, i, cols[static_cast<size_t>(i - 1)].kind));
        rowids_.push_back(sqlite3_column_int64(st.stmt, 0));
        rows_.push_back(std::move(row));
        ++got;
    }
    sqlite3_reset(st.stmt);
    if (rc != SQLITE_DONE) db_->Throw(rc, sql);
    // A table of exactly 512 rows fills its first page, so the end is noticed only by a second
    // fetch that finds nothing.
    if (got < kPageRows) complete_ = true;
    if (got > 0) {
        pageKey_.clear();
        // The rows come from SELECT *, so a column's place in the table is also its place in the
        // row.
        for (size_t k : keyIdx) pageKey_.push_back(rows_.back()[k]);
        pageKey_.push_back(Value(static_cast<double>(rowids_.back())));
    }
    return got > 0;
}

bool Recordset::Eof() {
    RequireOpen();
    EnsureTableRows();
    if (rows_.empty()) return true;
    // Being past the loaded rows is not yet the end: pages are fetched until the position is
    // covered or nothing more comes.
    while (pos_ >= static_cast<int64_t>(rows_.size()) && FetchMore()) {
    }
    return pos_ >= static_cast<int64_t>(rows_.size());
}

bool Recordset::Bof() {
    RequireOpen();
    EnsureTableRows();
    // An empty set is at Bof and Eof at once.
    return rows_.empty() || pos_ < 0;
}

int32_t Recordset::RecordCount() {
    RequireOpen();
    if (type_ == RecordsetType::Table) {
        Database::Statement& st = db_->Prepared("SELECT count(*) FROM " + table_);
        int32_t n = 0;
        if (sqlite3_step(st.stmt) == SQLITE_ROW)
            n = static_cast<int32_t>(sqlite3_column_int64(st.stmt, 0));
        sqlite3_reset(st.stmt);
        return n;
    }
    // Rows reached so far, as in DAO: a query of 10 rows reports 1 after opening and 10 after
    // MoveLast.
    return static_cast<int32_t>(maxReached_ + 1);
}

void Recordset::MoveFirst() {
    RequireOpen();
    // Moving drops an edit in progress without an error, here and in the other Move methods.
    mode_ = EditMode::None;
    if (type_ == RecordsetType::Table && !pageSql_.empty()) {
        // After a Seek the rows start at the sought one: the first is read again.
        pageSql_.clear();
        seekParams_.clear();
        loaded_ = false;
    }
    EnsureTableRows();
    deletedCurrent_ = false;
    if (rows_.empty()) throw DaoError(err::NoCurrentRecord, "No current record.");
    pos_ = 0;
    maxReached_ = std::max<int64_t>(maxReached_, 0);
}

void Recordset::MoveLast() {
    RequireOpen();
    mode_ = EditMode::None;
    EnsureTableRows();
    // Every remaining page is read and kept, so on a table-type set this loads all rows from the
    // current start to the end.
    while (FetchMore()) {
    }
    deletedCurrent_ = false;
    if (rows_.empty()) throw DaoError(err::NoCurrentRecord, "No current record.");
    pos_ = static_cast<int64_t>(rows_.size()) - 1;
    maxReached_ = std::max(maxReached_, pos_);
}

void Recordset::MoveNext() {
    RequireOpen();
    mode_ = EditMode::None;
    EnsureTableRows();
    // Delete has already let the following row slide into pos_, so this step only makes it
    // current. After deleting the second of five rows, pos_ is still 1 and holds what was the
    // third.
    if (deletedCurrent_) {
        deletedCurrent_ = false;
    } else {
        // Stepping from the last row to Eof is allowed; another step from there is the error.
        if (Eof()) throw DaoError(err::NoCurrentRecord, "No current record.");
        ++pos_;
    }
    while (pos_ >= static_cast<int64_t>(rows_.size()) && FetchMore()) {
    }
    if (pos_ < static_cast<int64_t>(rows_.size())) maxReached_ = std::max(maxReached_, pos_);
}

void Recordset::MovePrevious() {
    RequireOpen();
    mode_ = EditMode::None;
    EnsureTableRows();
    deletedCurrent_ = false;
    if (Bof()) throw DaoError(err::NoCurrentRecord, "No current record.");
    // From Eof this lands on the last row, and from the first row on -1, where Bof is true. After
    // a Delete it gives the row before the deleted one.
    --pos_;
}

void Recordset::RequireCurrent() {
    RequireOpen();
    EnsureTableRows();
    // Tested before the position, since after a Delete pos_ may already hold the next row, which
    // must not be taken for the deleted one.
    if (deletedCurrent_) throw DaoError(errRecordDeleted, "Record is deleted.");
    if (pos_ < 0 || Eof()) throw DaoError(err::NoCurrentRecord, "No current record.");
}

int Recordset::ColumnIndex(std::string_view name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (win32::Cp1252::EqualsNoCase(columns_[i].name, name)) return static_cast<int>(i);
    throw DaoError(err::ItemNotFound, "Item not found in this collection: " + std::string(name));
}

const std::string& Recordset::FieldName(int index) const {
    if (index < 0 || index >= FieldCount())
        throw DaoError(err::ItemNotFound, "Item not found in this collection.");
    return columns_[static_cast<size_t>(index)].name;
}

Value Recordset::Fields(std::string_view name) {
    return Fields(ColumnIndex(name));
}

Value Recordset::Fields(int index) {
    RequireOpen();
    if (index < 0 || index >= FieldCount())
        throw DaoError(err::ItemNotFound, "Item not found in this collection.");
    // During AddNew or Edit the fields come from the edit buffer, so values just set can be read
    // back, and a new record can be read without a current row.
    if (mode_ != EditMode::None) return editRow_[static_cast<size_t>(index)];
    RequireCurrent();
    return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(index)];
}

void Recordset::AddNew() {
    RequireOpen();
    if (type_ == RecordsetType::Snapshot || table_.empty())
        throw DaoError(err::ReadOnly, "Cannot update. Database or object is read-only.");
    editRow_.assign(columns_.size(), Value::Null());
    // Marks the columns that SetField touches. Update names only those, so in a new record the
    // others get the table's defaults and not the Null shown in the buffer.
    editSet_.assign(columns_.size(), false);
    mode_ = EditMode::AddNew;
}

void Recordset::Edit() {
    RequireOpen();
    if (type_ == RecordsetType::Snapshot || table_.empty())
        throw DaoError(err::ReadOnly, "Cannot update. Database or object is read-only.");
    RequireCurrent();
    editRow_ = rows_[static_cast<size_t>(pos_)];
    editSet_.assign(columns_.size(), false);
    mode_ = EditMode::Edit;
}

void Recordset::SetField(std::string_view name, const Value& value) {
    RequireOpen();
    if (mode_ == EditMode::None)
        throw DaoError(err::UpdateWithoutAddNew, "Update or CancelUpdate without AddNew or Edit.");
    const int i = ColumnIndex(name);
    if (writable_[static_cast<size_t>(i)] < 0)
        throw DaoError(err::ReadOnly, "Field '" + std::string(name) + "' is not updatable.");
    // Converted here and not in Update, so a value that does not fit is reported at the field that
    // caused it.
    editRow_[static_cast<size_t>(i)] = ToColumn(columns_[static_cast<size_t>(i)], value, true);
    editSet_[static_cast<size_t>(i)] = true;
}

void Recordset::CancelUpdate() {
    // Only the mode ends; the buffer's contents no longer count, and the next AddNew or Edit fills
    // it again.
    mode_ = EditMode::None;
}

// Builds an INSERT or UPDATE from the columns marked in editSet_, runs it, then carries the change
// over to the loaded rows. The mode is cleared only at the end, so the edit is still pending if
// the statement fails with an exception.
void Recordset::Update() {
    RequireOpen();
    if (mode_ == EditMode::None)
        throw DaoError(err::UpdateWithoutAddNew, "Update or CancelUpdate without AddNew or Edit.");
    const std::vector<Column>& tcols = db_->TableColumns(table_);
    std::vector<Value> params;
    std::string sql;
    if (mode_ == EditMode::AddNew) {
        std::string names, marks;
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (!editSet_[i]) continue;
            if (!names.empty()) {
                names += ", ";
                marks += ", ";
            }
            // The table's own column name, found through writable_, since the field's name is the
            // one the statement gave it.
            names += tcols[static_cast<size_t>(writable_[i])].name;
            marks += "?";
            params.push_back(editRow_[i]);
        }
        sql = names.empty() ? "INSERT INTO " + table_ + " DEFAULT VALUES"
                            : "INSERT INTO " + table_ + " (" + names + ") VALUES (" + marks + ")";
    } else {
        std::string sets;
        for (size_t i = 0; i < columns_.size(); ++i) {
            if (!editSet_[i]) continue;
            if (!sets.empty()) sets += ", ";
            sets += tcols[static_cast<size_t>(writable_[i])].name + " = ?";
            params.push_back(editRow_[i]);
        }
        // An Edit without a SetField has nothing to write, and an UPDATE with an empty SET list
        // would not parse.
        if (sets.empty()) {
            mode_ = EditMode::None;
            return;
        }
        sql = "UPDATE " + table_ + " SET " + sets + " WHERE rowid = ?";
        params.push_back(Value(static_cast<double>(rowids_[static_cast<size_t>(pos_)])));
    }
    Database::Statement& st = db_->Prepared(sql);
    for (size_t i = 0; i < params.size(); ++i)
        detail::Bind(st.stmt, static_cast<int>(i + 1), params[i]);
    const int rc = sqlite3_step(st.stmt);
    sqlite3_reset(st.stmt);
    if (rc != SQLITE_DONE) db_->Throw(rc, sql);
    if (mode_ == EditMode::Edit) {
        // The row keeps its place in the loaded rows, even where the edit changed a column of the
        // current index.
        rows_[static_cast<size_t>(pos_)] = editRow_;
    } else if (type_ != RecordsetType::Table || loaded_) {
        // A dynaset shows the rows it added at its end, with the defaults the table gave them.
        const int64_t rowid = sqlite3_last_insert_rowid(db_->Handle());
        Database::Statement& back = db_->Prepared("SELECT * FROM " + table_ + " WHERE rowid = ?");
        sqlite3_bind_int64(back.stmt, 1, rowid);
        std::vector<Value> row(columns_.size(), Value::Null());
        if (sqlite3_step(back.stmt) == SQLITE_ROW)
            for (size_t i = 0; i < columns_.size(); ++i)
                if (writable_[i] >= 0)
                    row[i] = detail::Read(back.stmt, writable_[i], columns_[i].kind);
        sqlite3_reset(back.stmt);
        // While pages are still to come the row is not added here, as a later page reads it if it
        // sorts after the last row fetched.
        if (complete_) {
            rows_.push_back(std::move(row));
            rowids_.push_back(rowid);
        }
    }
    mode_ = EditMode::None;
}

void Recordset::Delete() {
    RequireCurrent();
    if (type_ == RecordsetType::Snapshot || table_.empty())
        throw DaoError(err::ReadOnly, "Cannot update. Database or object is read-only.");
    Database::Statement& st = db_->Prepared("DELETE FROM " + table_ + " WHERE rowid = ?");
    sqlite3_bind_int64(st.stmt, 1, rowids_[static_cast<size_t>(pos_)]);
    const int rc = sqlite3_step(st.stmt);
    sqlite3_reset(st.stmt);
    if (rc != SQLITE_DONE) db_->Throw(rc, "DELETE");
    // rows_ and rowids_ are matched by position, so a row has to leave both together.
    rows_.erase(rows_.begin() + pos_);
    rowids_.erase(rowids_.begin() + pos_);
    // With five rows all visited maxReached_ is 4; four remain, so it drops to 3 and RecordCount
    // gives 4.
    if (maxReached_ >= static_cast<int64_t>(rows_.size())) --maxReached_;
    deletedCurrent_ = true;
}

// Only notes the new order; the rows are read at the next access, which then stands on the first
// row. Any earlier Seek position is dropped.
void Recordset::SetIndex(std::string_view name) {
    RequireOpen();
    if (type_ != RecordsetType::Table)
        throw DaoError(err::NotSupported, "Operation is not supported for this type of object.");
    std::vector<std::string> cols = db_->IndexColumns(table_, std::string(name));
    if (cols.empty())
        throw DaoError(errNoIndex, "'" + std::string(name) + "' isn't an index in this table.");
    index_ = std::string(name);
    orderColumns_ = std::move(cols);
    pageSql_.clear();
    seekParams_.clear();
    loaded_ = false;
}

// Turns the key into a condition for FetchMore and reads the set again from there, so that
// MoveNext goes on in index order beyond the sought row. The outcome is left in noMatch_.
void Recordset::Seek(std::string_view comparison, const std::vector<Value>& keys) {
    RequireOpen();
    if (type_ != RecordsetType::Table)
        throw DaoError(err::NotSupported, "Operation is not supported for this type of object.");
    if (index_.empty()) throw DaoError(3019, "Operation invalid without a current index.");
    const std::vector<Column>& tcols = db_->TableColumns(table_);
    std::vector<const Column*> keyCols;
    for (const auto& name : orderColumns_)
        for (const auto& c : tcols)
            if (win32::Cp1252::EqualsNoCase(c.name, name)) keyCols.push_back(&c);
    // Fewer keys than index columns search by the leading ones, and keys beyond the index's
    // columns are ignored.
    const size_t k = std::min(keys.size(), keyCols.size());
    if (k == 0) throw DaoError(errConversion, "Seek needs at least one key value.");
    std::string lhs = "(", rhs = "(";
    std::vector<Value> bound;
    for (size_t i = 0; i < k; ++i) {
        lhs += (i ? ", " : "") + keyCols[i]->name;
        rhs += i ? ", ?" : "?";
        bound.push_back(ToColumn(*keyCols[i], keys[i], false));
    }
    lhs += ")";
    rhs += ")";
    const std::string cmp(comparison);
    // "=" is read as ">=" and the first row is checked afterwards, so the walk can pass on to the
    // keys that follow.
    if (cmp == "=" || cmp == ">=" || cmp == ">") {
        pageSql_ = lhs + (cmp == ">" ? " > " : " >= ") + rhs;
        seekParams_ = bound;
    } else if (cmp == "<" || cmp == "<=") {
        // The last row before the key in index order, then on in index order from it.
        std::string order, all;
        // Every index column is reversed, and the rowid with them, so the nearest row comes first.
        // Seeking "<" 5 among the keys 1, 3, 3, 7 finds the 3 with the higher rowid.
        for (const auto* c : keyCols) {
            order += c->name + " DESC, ";
            all += c->name + ", ";
        }
        // The 0 in the column list only takes up the comma that all ends with.
        Database::Statement& st =
            db_->Prepared("SELECT rowid, " + all + "0 FROM " + table_ + " WHERE " + lhs + " " +
                          cmp + " " + rhs + " ORDER BY " + order + "rowid DESC LIMIT 1");
        for (size_t i = 0; i < bound.size(); ++i)
            detail::Bind(st.stmt, static_cast<int>(i + 1), bound[i]);
        std::vector<Value> start;
        if (sqlite3_step(st.stmt) == SQLITE_ROW) {
            for (size_t i = 0; i < keyCols.size(); ++i)
                start.push_back(detail::Read(st.stmt, static_cast<int>(i + 1), keyCols[i]->kind));
            // The rowid goes last to match the tuple in pageSql_, which then starts at this very
            // row and not at the first with an equal key.
            start.push_back(Value(static_cast<double>(sqlite3_column_int64(st.stmt, 0))));
        }
        sqlite3_reset(st.stmt);
        if (start.empty()) {
            noMatch_ = true;
            pos_ = static_cast<int64_t>(rows_.size());
            return;
        }
        pageSql_ = "(" + all + "rowid) >= (";
        for (size_t i = 0; i < start.size(); ++i) pageSql_ += i ? ", ?" : "?";
        pageSql_ += ")";
        seekParams_ = start;
    } else {
        throw DaoError(errConversion, "Seek comparison '" + cmp + "' is not one of = > >= < <=.");
    }
    mode_ = EditMode::None;
    deletedCurrent_ = false;
    loaded_ = false;
    EnsureTableRows();
    noMatch_ = rows_.empty();
    if (!noMatch_ && cmp == "=") {
        // The rows start at the key and run in index order, so one that has it would come first
        // and the others need no look.
        const std::vector<Value>& row = rows_.front();
        for (size_t i = 0; i < k; ++i) {
            // The search ends without a bound because keyCols points into tcols.
            size_t ci = 0;
            while (!win32::Cp1252::EqualsNoCase(tcols[ci].name, keyCols[i]->name)) ++ci;
            if (!SameKey(*keyCols[i], row[ci], bound[i])) noMatch_ = true;
        }
    }
    pos_ = noMatch_ ? static_cast<int64_t>(rows_.size()) : 0;
    // Stops Eof from fetching. With 512 rows loaded and pos_ at 512, another page would put a row
    // under the position and the failed Seek would look like a hit.
    if (noMatch_) complete_ = true;
}

// Tests the rows from start on, fetching pages as needed. The criteria read fields through the set
// itself, so pos_ is moved to each row in turn; they must not move it themselves.
void Recordset::FindFrom(int64_t start, const Criteria& criteria) {
    RequireOpen();
    EnsureTableRows();
    const int64_t keep = pos_;
    for (pos_ = start;; ++pos_) {
        while (pos_ >= static_cast<int64_t>(rows_.size()) && FetchMore()) {
        }
        if (pos_ >= static_cast<int64_t>(rows_.size())) break;
        if (criteria(*this)) {
            noMatch_ = false;
            maxReached_ = std::max(maxReached_, pos_);
            return;
        }
    }
    noMatch_ = true;
    // A failed search leaves the current row as it was before.
    pos_ = keep;
}

void Recordset::FindFirst(const Criteria& criteria) {
    FindFrom(0, criteria);
}

void Recordset::FindNext(const Criteria& criteria) {
    // Starts behind the current row, so repeated calls go from match to match; from before the
    // first row, at -1, it starts at row 0.
    FindFrom(pos_ + 1, criteria);
}

}  // namespace dao
