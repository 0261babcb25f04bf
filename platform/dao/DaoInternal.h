#pragma once

// Internal to the DAO: value binding and reading by column kind.
#include "platform/dao/Dao.h"

struct sqlite3_stmt;

namespace dao {

struct Database::Statement {
    std::string sql;
    sqlite3_stmt* stmt = nullptr;
};

}  // namespace dao

namespace dao::detail {

void Bind(sqlite3_stmt* stmt, int index, const Value& v);
Value Read(sqlite3_stmt* stmt, int index, ColumnKind kind);
// A value as a column of its kind stores it (3163 for a text longer than the column where
// checkLength; a conversion error names the column).
Value ToColumn(const Column& c, const Value& v, bool checkLength);

}  // namespace dao::detail
