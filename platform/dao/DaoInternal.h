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

}  // namespace dao::detail
