#pragma once

// The AIRAC import: the five source files into the five navigation tables, built into a new
// database file that replaces brantec.mdb only when it is complete and sound.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Dao.h"

namespace planning {

// One parsed line of each source file. Parsers take the line's bytes as they stand (no
// decimal conversion: the fixed columns are read with "." whatever the locale) and return
// nullopt with a reason for a line they cannot take.
struct NavaidLine {
    std::string Name, Id, Type;
    float Lat = 0, Lon = 0, Freq = 0;
    char RangeClass = ' ';
    bool Skip = false;  // type code "-999"
};
struct AirportLine {
    std::string Id;
    float Lat = 0, Lon = 0;
};
struct RunwayLine {
    std::string Name, Id, Rwy;
    int16_t Len = 0, Hdg = 0, IlsHdg = 0, Elev = 0;
    float Lat = 0, Lon = 0, Freq = 0;
};
struct FixLine {
    std::string Name, Id;
    float Lat = 0, Lon = 0;
};
struct RouteLine {
    std::string Id, Pos, FixId;
    float Lat = 0, Lon = 0;
};
struct WorldLine {
    std::string Id;
    float Lat = 0, Lon = 0, Var = 0;
    int32_t Elev = 0, Range = 0;
};

using ParseError = std::string;
template <class T>
struct Parsed {
    std::optional<T> value;
    ParseError error;
};
Parsed<NavaidLine> ParseNavaidLine(std::string_view line);
Parsed<AirportLine> ParseAirportLine(std::string_view line);
Parsed<RunwayLine> ParseRunwayLine(std::string_view line);
Parsed<FixLine> ParseFixLine(std::string_view line);
Parsed<RouteLine> ParseRouteLine(std::string_view line);
// A line of a World text file: Id Lat Lon Var Elev Range, separated by blanks or tabs.
Parsed<WorldLine> ParseWorldLine(std::string_view line);

// Blank-separated fields (runs count as one), at most `pieces`; the last piece holds the rest.
std::vector<std::string> SplitFields(std::string_view text, size_t pieces = 5);

// The lines of a source file: ended by CR, CR LF or LF; the first line dropped (an AIRAC file's
// header; a World text file has none), comment lines (";") dropped. Each with its line number.
struct SourceLine {
    int32_t number;
    std::string_view text;
};
std::vector<SourceLine> SourceLines(std::string_view bytes, bool headerLine = true);

// "000.00" with the local decimal separator.
std::string FormatFreq(float f);
// Range from the class letter when World has none: H U N 100, L 25, T 18, 0 0, others 25.
int16_t RangeOfClass(char c);

struct ImportReport {
    bool ok = false;
    // Another import of the same database was under way: this one did nothing.
    bool refused = false;
    // An ending signal (the program's exit) came during the import: it stopped there, and the
    // database is as it was. `errors` says only that.
    bool abandoned = false;
    std::vector<std::pair<std::string, int32_t>> rows;  // table, rows written
    std::vector<std::string> errors;                    // every problem, as "file:line: reason"
    std::vector<std::string> notes;                     // what was cleared up on the way
};

// Builds a navigation database from a source folder (native path) into dbPath (native): a copy
// of the existing file (its World and Props), or, with a World text file, a new file with the
// World table read from it; the five tables rebuilt in one transaction each, the indexes, the
// version, a check of the result, and then the swap. The existing file is untouched when
// anything fails. Progress texts go to `status`.
// One import at a time per database: while another holds the database's lock ("<db>.import-lock",
// removed when the import ends) the call is refused (`refused`); imports of other databases, in
// the same folder too, are not held up. Each import builds in a file of its own
// ("<db>.new-XXXXXX", named in the lock), removed when the import fails or is ended by a signal;
// one left by an import that was killed outright is cleared by the next import, which says so
// in `notes`, and no other file beside the database is touched. The database in use is opened
// through SQLite before anything is read of it (a journal of a write that never ended is played
// back into it), copied through SQLite's backup interface, checked, and built afresh when it
// is not sound; the new file replaces it through dao::ReplaceDatabase. A database path that is a
// link: the file it names is replaced, mode and group kept.
ImportReport ImportAirac(const std::string& sourceFolder, const std::string& dbPath,
                         const std::function<void(const std::string&)>& status = {},
                         const std::string& worldFile = {});

// The menu command: the share check, the import, and only after success dbase.ini and the
// Copyright folder. Reports every error and returns.
void UpdateAiracDatabase(const std::string& host);

}  // namespace planning
