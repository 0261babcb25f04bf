#pragma once

// Internal to the DAO: the statement shapes it rewrites.
#include <string>
#include <string_view>

#include "platform/dao/Dao.h"

namespace dao {

// The kind of a column from its declared type; char(n) gives n in maxLength.
ColumnKind KindOfDeclType(std::string_view declType, int32_t* maxLength = nullptr);

// A SELECT on one table: its table (empty when the statement is not that simple), its column
// list, the text after the table name, and the statement with table order made explicit.
struct SelectShape {
    std::string sql;
    std::string table;
    std::string columns;
    std::string tail;
    std::string orderedSql;
};
SelectShape ShapeOfSelect(std::string_view sql);

}  // namespace dao
