#pragma once

// Fields of a navigation-database record set that may lack them (a table of another PC's
// database, an older layout): what the CDU pages read of a row.
#include <string>
#include <string_view>

namespace dao {
class Recordset;
}

namespace fms {

// The field's text without its outer blanks; empty, and *isNull true, when the field is null or
// the record set has no field of that name (compared without case).
std::string FieldText(dao::Recordset& rs, std::string_view name, bool* isNull = nullptr);
// The field as a Single; 0 when it is null or not there.
float FieldSingle(dao::Recordset& rs, std::string_view name);

}  // namespace fms
