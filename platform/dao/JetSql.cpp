// The Jet statements the program writes, turned into what SQLite runs.
#include <regex>

#include "platform/dao/Dao.h"
#include "platform/dao/JetSql.h"
#include "platform/win32/Cp1252.h"

namespace dao {

namespace {

constexpr auto kIcase = std::regex::icase | std::regex::ECMAScript | std::regex::optimize;

// A string of blanks alone comes back empty: b runs up to e and the second loop has nothing left
// to do.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return std::string(s.substr(b, e - b));
}

// Only a to z change, one byte for one byte, and bytes above 127 stay as they are. Callers search
// the result for keywords and take the text they pass on from the original spelling.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// Splits a column list at the commas outside parentheses.
std::vector<std::string> SplitTopLevel(std::string_view list) {
    std::vector<std::string> parts;
    // With the depth counted, "Price NUMERIC(10, 2), Id LONG" gives two parts: the comma inside
    // the parentheses is met at depth 1 and stays in the text.
    int depth = 0;
    std::string cur;
    for (char c : list) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(Trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last part has no comma after it. A blank remainder, as after a closing comma, adds no
    // part.
    if (!Trim(cur).empty()) parts.push_back(Trim(cur));
    return parts;
}

// Takes the match of createTable from TranslateSql: the table's name in group 1, the column list
// in group 2. "Id COUNTER, Name CHAR(20), PRIMARY KEY (Id)" becomes "Id INTEGER PRIMARY KEY
// AUTOINCREMENT, Name CHAR(20) COLLATE JETTEXT".
std::string TranslateCreateTable(const std::smatch& m) {
    const std::string table = m[1];
    std::vector<std::string> defs = SplitTopLevel(m[2].str());
    std::vector<std::string> counters;
    std::vector<std::string> out;
    static const std::regex colRe(R"(^(\[?\w+\]?)\s+(.+)$)", kIcase);
    static const std::regex pkRe(R"(^PRIMARY\s+KEY\s*\(\s*(\w+)\s*\)$)", kIcase);
    for (const std::string& d : defs) {
        std::smatch pk;
        if (std::regex_match(d, pk, pkRe)) {
            // SQLite refuses a table with two primary keys, and a counter column already declares
            // one. Counters are gathered as the definitions are read, so the column has to stand
            // before its key clause to be found here.
            bool isCounter = false;
            for (const auto& c : counters)
                if (win32::Cp1252::EqualsNoCase(c, pk[1].str())) isCounter = true;
            // A COUNTER key already is the row key; any other key stays a key.
            if (!isCounter) out.push_back(d);
            continue;
        }
        std::smatch cm;
        if (!std::regex_match(d, cm, colRe)) {
            out.push_back(d);
            continue;
        }
        const std::string name = cm[1];
        const std::string type = Trim(cm[2].str());
        const std::string utype = Upper(type);
        if (utype == "COUNTER" || utype == "AUTOINCREMENT") {
            counters.push_back(name);
            out.push_back(name + " INTEGER PRIMARY KEY AUTOINCREMENT");
            continue;
        }
        // utype holds everything after the column's name, so a collation written behind a length
        // or a constraint is seen too and is left in force.
        if (KindOfDeclType(type) == ColumnKind::Text && !win32::Cp1252::EqualsNoCase(name, "Pos") &&
            utype.find("COLLATE") == std::string::npos) {
            // Pos is a sequence number that readers compare character by character.
            out.push_back(name + " " + type + " COLLATE JETTEXT");
            continue;
        }
        out.push_back(d);
    }
    std::string sql = "CREATE TABLE " + table + " (";
    for (size_t i = 0; i < out.size(); ++i) sql += (i ? ", " : "") + out[i];
    return sql + ")";
}

}  // namespace

// Looks for words anywhere in the declared type, and the first test that hits decides, so the
// narrower names must come first. "SMALLINT" and "INTEGER2" contain INT and would otherwise be
// Long; "FLOAT4" contains FLOAT and would be Double. An empty type is Other.
ColumnKind KindOfDeclType(std::string_view declType, int32_t* maxLength) {
    const std::string t = Upper(declType);
    if (maxLength) *maxLength = 0;
    auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
    if (has("CHAR") || has("TEXT") || has("MEMO") || has("STRING")) {
        if (maxLength) {
            auto p = t.find('(');
            // For "CHAR(20)" atoi starts at "20)" and stops at the parenthesis. Without a length
            // the result stays 0, which ToColumn takes as no limit.
            if (p != std::string::npos) *maxLength = std::atoi(t.c_str() + p + 1);
        }
        return ColumnKind::Text;
    }
    if (has("YESNO") || has("BIT") || has("BOOL") || has("LOGICAL")) return ColumnKind::YesNo;
    if (has("SINGLE") || has("FLOAT4") || t == "REAL") return ColumnKind::Single;
    if (has("DOUBLE") || has("FLOAT") || has("NUMBER") || has("NUMERIC") || has("CURRENCY"))
        return ColumnKind::Double;
    if (has("SHORT") || has("SMALLINT") || has("INTEGER2") || has("BYTE")) return ColumnKind::Short;
    if (has("INT") || has("LONG") || has("COUNTER")) return ColumnKind::Long;
    return ColumnKind::Other;
}

// The patterns are tried in turn and the first that fits rewrites the statement. One that fits
// none is returned as it came, less its outer blanks and closing semicolons.
std::string Database::TranslateSql(std::string_view sqlIn) {
    std::string sql = Trim(sqlIn);
    while (!sql.empty() && sql.back() == ';') sql.pop_back();

    static const std::regex deleteStar(R"(^DELETE\s+\*\s+FROM\s+)", kIcase);
    // [\s\S] stands where a dot would stop at a line end, so the column list may run over several
    // lines.
    static const std::regex createTable(R"(^CREATE\s+TABLE\s+(\[?\w+\]?)\s*\(([\s\S]*)\)$)",
                                        kIcase);
    static const std::regex createIndex(
        R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+(\w+)\s*\(([^)]*)\)\s*$)", kIcase);
    static const std::regex dropIndex(R"(^DROP\s+INDEX\s+(\w+)\s+ON\s+(\w+)\s*$)", kIcase);

    std::smatch m;
    if (std::regex_search(sql, m, deleteStar)) return "DELETE FROM " + m.suffix().str();
    if (std::regex_match(sql, m, createTable)) return TranslateCreateTable(m);
    // Jet keeps index names per table; SQLite per file: the table's name goes in front.
    if (std::regex_match(sql, m, createIndex))
        return "CREATE " + m[1].str() + "INDEX " + m[3].str() + "_" + m[2].str() + " ON " +
               m[3].str() + "(" + m[4].str() + ")";
    // The name has to be built just as for CREATE INDEX: "DROP INDEX Key ON World" becomes "DROP
    // INDEX World_Key".
    if (std::regex_match(sql, m, dropIndex)) return "DROP INDEX " + m[2].str() + "_" + m[1].str();
    return sql;
}

// Each early return leaves only sql filled in. An empty table is therefore the sign that
// orderedSql is empty too and sql must be run as it is.
SelectShape ShapeOfSelect(std::string_view sqlIn) {
    SelectShape shape;
    const std::string sql = Trim(sqlIn);
    static const std::regex selectRe(R"(^SELECT\s+([\s\S]+?)\s+FROM\s+(\[?\w+\]?)(\s+[\s\S]*)?$)",
                                     kIcase);
    std::smatch m;
    shape.sql = sql;
    if (!std::regex_match(sql, m, selectRe)) return shape;
    const std::string list = Upper(m[1].str());
    const std::string rest = Upper(m[3].matched ? m[3].str() : "");
    if (list.find('(') != std::string::npos || list.find("DISTINCT") != std::string::npos)
        return shape;
    for (const char* w : {" JOIN ", "GROUP BY", " LIMIT ", " UNION ", "SELECT "})
        if (rest.find(w) != std::string::npos) return shape;
    // Catches a second table in "FROM A , B". "FROM A, B" has failed the pattern already, which
    // wants a blank after the first name.
    if (!rest.empty() && Trim(rest)[0] == ',') return shape;
    shape.table = m[2].str();
    if (shape.table.front() == '[') shape.table = shape.table.substr(1, shape.table.size() - 2);
    shape.columns = m[1].str();
    shape.tail = m[3].matched ? m[3].str() : "";
    // Rows in table order where no order is asked for; ties under an order in table order.
    // "+rowid" keeps the table order from steering the query plan: a box on an indexed column
    // is searched through its index and the few rows found are sorted, not the table scanned.
    if (rest.find("ORDER BY") != std::string::npos)
        shape.orderedSql = sql + ", rowid";
    else
        shape.orderedSql = sql + " ORDER BY +rowid";
    return shape;
}

// Orders by lower-cased bytes with trailing spaces left out: "Abc  " equals "ABC", and "ab" comes
// before "abc". IndexContentCheck expects JETTEXT indexes in this order and Seek matches text keys
// by it, so the two change together with this function.
int CompareJetText(std::string_view a, std::string_view b) {
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) {
            ca = static_cast<unsigned char>(win32::Cp1252::ToLower(static_cast<char>(ca)));
            cb = static_cast<unsigned char>(win32::Cp1252::ToLower(static_cast<char>(cb)));
            if (ca != cb) return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace dao
